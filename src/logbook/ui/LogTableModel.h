// The log view's model: the in-memory log (LogGrid) as a Qt table model.
//
// The grid's header row 0 gives the horizontal header; model row i is grid row i + 1, so the
// empty last row of the grid is the last row of the view. The model holds no copy of the log:
// every text comes straight from the grid, and the grid tells the model about its changes
// (the model is the grid's listener while it lives). Row colours follow the log view's rules
// and are read from the shared state at paint time, so a change of colour, sort column or
// selected row needs only a redraw (refresh()).
#pragma once

#include "core/LogGrid.h"
#include "core/SharedState.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QString>

#include <functional>
#include <utility>

namespace qeb {

class LogTableModel final : public QAbstractTableModel, private LogGridListener {
    Q_OBJECT
public:
    // `selectedRow` names the state variable holding the grid's selected row.
    LogTableModel(LogGrid& grid, SharedState& st, QObject* parent = nullptr,
                  int SharedState::*selectedRow = &SharedState::SGTestsr);
    ~LogTableModel() override;

    static int gridRowOf(int modelRow) { return modelRow + 1; }
    static int modelRowOf(int gridRow) { return gridRow - 1; }

    LogGrid& grid() const { return grid_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Cells are editable only in edit mode (sgeditmode), and never in the empty last row.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Writes the cell (a call in capitals); a changed text sets flagneedtosave and is announced
    // by cellEdited().
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The background of a grid cell (row 0 = header) by the drawing rules.
    QColor cellBackground(int column, int gridRow) const;

    // Draws by the prior-contacts rules: a row with the entry's call (case ignored) and band
    // (given by the function, both trimmed) in the "call found" colour, other rows with a call
    // yellow.
    void setPriorRules(std::function<std::pair<QString, QString>()> entryCallAndBand);

    // The band selected in the band table; rows on that band are drawn lime. Empty = none.
    void setSelectedBand(const QString& band);
    const QString& selectedBand() const { return selectedBand_; }

    // Redraws one grid row, or everything (colours, sort column, selected row changed).
    void refreshRow(int gridRow);
    void refresh();

signals:
    void cellEdited(int column, int gridRow);

private:
    void gridReset() override;
    void rowsInserted(int first, int last) override;
    void rowsRemoved(int first, int last) override;
    void cellChanged(int column, int row) override;
    QColor priorBackground(int gridRow) const;
    bool inGrid(int gridRow) const { return gridRow >= 0 && gridRow < grid_.RowCount(); }

    LogGrid& grid_;
    SharedState& st_;
    int SharedState::*selectedRow_;
    std::function<std::pair<QString, QString>()> entryCallAndBand_;
    QString selectedBand_;
    // The row count the views know; it follows the grid only inside the begin/end pairs, so
    // that views see every change as a proper insertion, removal or reset.
    int rows_ = 0;
};

} // namespace qeb
