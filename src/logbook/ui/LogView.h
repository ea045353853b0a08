// The log view: the in-memory log (SGtest) as a table with the "QSO selection" buttons beside
// it. Paging, sorting by a header click, edit mode and "Save changes", deleting the selected
// QSO, column widths and the grid's context menu. The rules live in LogPaging, LogSort and
// LogTableModel; this class wires them to the widgets.
#pragma once

#include "logbook/LogPaging.h"

#include <QWidget>

#include <functional>

class QFontMetrics;
class QMenu;
class QPushButton;
class QSpinBox;
class QTableView;

namespace qeb {

class DialogPort;
class LogGrid;
class LogTableModel;
class TracePort;
struct SharedState;

// A stored column width (pixels at the small font the widths were chosen for) for `metrics`.
int scaledWidth(int width, const QFontMetrics& metrics);

class LogView : public QWidget {
    Q_OBJECT
public:
    LogView(LogGrid& grid, SharedState& st, DialogPort& dialogs, TracePort& trace, QWidget* parent = nullptr);

    QTableView* table() const { return SGtest; }
    LogTableModel* model() const { return model_; }

    // Rewrites the log file from the grid and tells the operator when that fails; set by the
    // owner ("Save changes").
    std::function<bool()> saveLog;
    // Whether a radio can be tuned (rig control connected); set by the owner.
    std::function<bool()> radioConnected;

    // Column setup: header texts are the grid's; widths from the defaults, cell editing off.
    void GRIDinitialisecolumnumbers();
    // Width 0 hides the column.
    void setColumnWidthOf(int column, int width);
    void setBold(bool bold);
    // The "F srch dec" field shows FreqFindDecDigits (after the configuration was read).
    void showFrequencyDecimals();

    // Paging ("QSO selection" buttons); each returns the new selected grid row.
    int Gridgotofirstrecord();
    int Gridbackuponescreen();
    int Gridbackuponerecord();
    int GridFwdonerecord();
    int GridFwdonescreen();
    int Gridgotolastrecord();
    int GridGotorecord(int n);

    void sycsg3editmode(bool on);
    void SGtestFixedCellClick(int column);
    void SGtestSelectCell(int column, int gridRow);
    void SpeedButtondeleterecordClick();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void updateSaveButton();
    void redraw();

    int visibleRows() const;
    int topRow() const; // the grid row at the top of the view

signals:
    void callSelected(const QString& call);       // a call cell was selected
    void qsoDeleted();                            // a QSO row was removed from the grid
    void qsoEdited();                             // a cell was changed in edit mode
    void copyCallRequested();                     // "Copy call to log panel"
    void frequencySelected(const QString& frequency); // a frequency cell was selected
    // "Set radio to frequency", or a double click on a frequency cell: the active radio is to
    // be tuned there.
    void tuneRequested(const QString& frequency);
    // "Look up <call>": the call look-up page for the selected call (selectedcall1).
    void lookUpRequested(const QString& call);

private:
    int moveTo(const GridPosition& position);
    void showContextMenu(const QPoint& at);

    LogGrid& grid_;
    SharedState& st_;
    DialogPort& dialogs_;
    TracePort& trace_;
    LogTableModel* model_ = nullptr;
    QTableView* SGtest = nullptr;
    QPushButton* SpeedButton2 = nullptr;
    QPushButton* SpeedButton3 = nullptr;
    QSpinBox* SpinEdit3 = nullptr;
    bool selecting_ = false; // the selection is being moved by the program, not the operator
};

} // namespace qeb
