/*
 * Presents the in-memory log grid as a flat Qt table, with model row i taken from grid row i + 1
 * and grid row 0 feeding the horizontal header. The grid calls this model as its listener, and
 * those calls turn into Qt insert, remove, reset or dataChanged notices, with rows_ holding the
 * count the views have been told. Colours are worked out on every data() call from the shared
 * state, by the normal rules or, once setPriorRules has installed a function, by the
 * prior-contacts rules. Edits go back into the grid through setData.
 */
#include "logbook/ui/LogTableModel.h"

#include "core/SharedState.h"
#include "core/ui/ColourConvert.h"

namespace qeb {

namespace {

const QColor kHeaderSilver(0xC0, 0xC0, 0xC0);
const QColor kDroppedMaroon(0x80, 0x00, 0x00);
const QColor kMarkedAqua(0x00, 0xFF, 0xFF);
const QColor kBandLime(0x00, 0xFF, 0x00);
const QColor kFoundYellow(0xFF, 0xFF, 0x00);

// Dark text on light rows, light text on dark ones (a maroon "D" row, a dark theme's button
// face), so every row stays readable whatever colours the operator has chosen.
QColor textOn(const QColor& background)
{
    // Lightness is (max + min) / 2 of the RGB parts: maroon (0x80, 0, 0) gives 64, so its text is
    // white; yellow, aqua and lime give 127 and silver 192, so their text is black.
    return background.lightness() < 110 ? QColor(Qt::white) : QColor(Qt::black);
}

} // namespace

// The grid counts its header row, so a grid of header, three QSOs and the empty row (RowCount 5)
// gives 4 model rows. The destructor unregisters, so the grid does not call back into a destroyed
// model.
LogTableModel::LogTableModel(LogGrid& grid, SharedState& st, QObject* parent, int SharedState::*selectedRow)
    : QAbstractTableModel(parent), grid_(grid), st_(st), selectedRow_(selectedRow), rows_(grid.RowCount() - 1)
{
    grid_.setListener(this);
}

LogTableModel::~LogTableModel()
{
    grid_.setListener(nullptr);
}

int LogTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int LogTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kLogColumnCount;
}

QColor LogTableModel::cellBackground(int column, int gridRow) const
{
    // The header shows the sort column in clsortedby only under the normal rules; under the prior
    // rules the whole header is silver.
    if (gridRow == 0)
        return column == st_.sortedby && !entryCallAndBand_ ? toQColor(st_.clsortedby) : kHeaderSilver;
    // Once prior rules are set they replace every normal rule, including the marker colours and
    // the selected band.
    if (entryCallAndBand_)
        return priorBackground(gridRow);
    // Later assignments win. The order is: alternating base (even rows clevenrow, odd rows
    // clBtnFace), then the debug marker, then the selected row, then the selected band. A selected
    // row on the selected band is therefore lime.
    QColor colour = toQColor(gridRow % 2 == 0 ? st_.clevenrow : clBtnFace);
    const QStringView marker = grid_.cellView(Coldebug, gridRow);
    if (marker == QLatin1String("D"))
        colour = kDroppedMaroon;
    else if (marker == QLatin1String("F"))
        colour = toQColor(st_.Clnewgridonband);
    else if (marker == QLatin1String("W"))
        colour = kMarkedAqua;
    // selectedRow_ is a pointer to member, so this reads whichever SharedState int the constructor
    // named (SGTestsr by default).
    if (gridRow == st_.*selectedRow_)
        colour = toQColor(st_.clselectedrow);
    if (!selectedBand_.isEmpty() && grid_.cellView(Colband, gridRow) == selectedBand_)
        colour = kBandLime;
    return colour;
}

QColor LogTableModel::priorBackground(int gridRow) const
{
    // The function is called again for every cell that is painted, so the entry's call and band
    // are always current.
    const auto [call, band] = entryCallAndBand_();
    const QStringView rowCall = grid_.cellView(Colcall, gridRow);
    QColor colour = gridRow % 2 == 0 ? toQColor(st_.clevenrow) : QColor(Qt::white);
    // A match needs a non-empty call equal to the row's call (case ignored) and an exactly equal
    // band. Any other row with a call is yellow, and only rows without a call fall through to the
    // marker colours.
    if (!call.isEmpty() && rowCall.compare(call, Qt::CaseInsensitive) == 0 && grid_.cellView(Colband, gridRow) == band) {
        colour = toQColor(st_.Clcallfound);
    } else if (!rowCall.isEmpty()) {
        colour = kFoundYellow;
    } else {
        const QStringView marker = grid_.cellView(Coldebug, gridRow);
        if (marker == QLatin1String("D"))
            colour = kDroppedMaroon;
        else if (marker == QLatin1String("F"))
            colour = kFoundYellow;
        else if (marker == QLatin1String("W"))
            colour = kMarkedAqua;
    }
    if (gridRow == st_.*selectedRow_)
        colour = toQColor(st_.clselectedrow);
    return colour;
}

void LogTableModel::setPriorRules(std::function<std::pair<QString, QString>()> entryCallAndBand)
{
    // An empty function tests false in cellBackground, so passing one returns the view to the
    // normal rules.
    entryCallAndBand_ = std::move(entryCallAndBand);
    refresh();
}

QVariant LogTableModel::data(const QModelIndex& index, int role) const
{
    // An invalid index has row -1, which maps to grid row 0. The isValid test below rejects it
    // before the header row could be read as data.
    const int gridRow = gridRowOf(index.row());
    // The grid may already be shorter than the view believes while a change is announced.
    if (!index.isValid() || !inGrid(gridRow) || index.column() < 0 || index.column() >= kLogColumnCount)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return grid_.cell(index.column(), gridRow);
    case Qt::BackgroundRole: return cellBackground(index.column(), gridRow);
    // The foreground is derived from the same background the cell gets, so the text contrasts with
    // it.
    case Qt::ForegroundRole: return textOn(cellBackground(index.column(), gridRow));
    case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    default: return {};
    }
}

QVariant LogTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= kLogColumnCount)
        return {};
    switch (role) {
    case Qt::DisplayRole: return grid_.cell(section, 0);
    case Qt::BackgroundRole: return cellBackground(section, 0);
    case Qt::ForegroundRole: return textOn(cellBackground(section, 0));
    case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    default: return {};
    }
}

Qt::ItemFlags LogTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int gridRow = gridRowOf(index.row());
    // The last grid row is the empty entry row. With RowCount 5, rows 1 to 3 are editable and row
    // 4 is not.
    if (st_.sgeditmode && gridRow < grid_.RowCount() - 1)
        f |= Qt::ItemIsEditable;
    return f;
}

bool LogTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // setData goes through flags(), so edit mode and the empty-row rule apply to programmatic
    // writes too.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int gridRow = gridRowOf(index.row());
    // Calls are written in capitals, as the entry panel writes them.
    const QString text = index.column() == Colcall ? value.toString().toUpper() : value.toString();
    // Unchanged text counts as success but neither sets flagneedtosave nor emits cellEdited.
    if (grid_.cell(index.column(), gridRow) == text)
        return true;
    grid_.setCell(index.column(), gridRow, text); // the grid tells us; the view redraws
    st_.flagneedtosave = true;
    emit cellEdited(index.column(), gridRow);
    return true;
}

void LogTableModel::setSelectedBand(const QString& band)
{
    if (band == selectedBand_)
        return;
    selectedBand_ = band;
    refresh();
}

void LogTableModel::refreshRow(int gridRow)
{
    // Valid grid rows run from 1 to rows_. The header and rows the views do not yet know are
    // ignored.
    if (gridRow < 1 || gridRow > rows_)
        return;
    emit dataChanged(index(modelRowOf(gridRow), 0), index(modelRowOf(gridRow), kLogColumnCount - 1));
}

void LogTableModel::refresh()
{
    emit headerDataChanged(Qt::Horizontal, 0, kLogColumnCount - 1);
    // With no rows there is no valid index(0, 0) to announce, so only the header is refreshed.
    if (rows_ > 0)
        emit dataChanged(index(0, 0), index(rows_ - 1, kLogColumnCount - 1));
}

void LogTableModel::gridReset()
{
    beginResetModel();
    // rows_ changes between beginResetModel and endResetModel, so views read the new count only
    // after the reset.
    rows_ = grid_.RowCount() - 1;
    endResetModel();
}

void LogTableModel::rowsInserted(int first, int last)
{
    const int count = last - first + 1;
    // The grid must already have grown by exactly count rows. For example, with rows_ at 10 and
    // rows 11 to 12 inserted, RowCount must be 13. Touching the header row or any mismatch falls
    // back to a full reset.
    if (first < 1 || count < 1 || rows_ + count != grid_.RowCount() - 1) {
        gridReset(); // not a change we can follow row by row
        return;
    }
    beginInsertRows(QModelIndex(), modelRowOf(first), modelRowOf(last));
    rows_ += count;
    endInsertRows();
    // A new QSO is written into the empty row before the grid grows, without a cell notice.
    refreshRow(first - 1);
}

void LogTableModel::rowsRemoved(int first, int last)
{
    const int count = last - first + 1;
    // Mirrors the insertion check: with rows_ at 10 and one row removed, RowCount must now be 10.
    if (first < 1 || count < 1 || rows_ - count != grid_.RowCount() - 1) {
        gridReset();
        return;
    }
    beginRemoveRows(QModelIndex(), modelRowOf(first), modelRowOf(last));
    rows_ -= count;
    endRemoveRows();
}

void LogTableModel::cellChanged(int column, int row)
{
    if (row == 0) {
        emit headerDataChanged(Qt::Horizontal, column, column);
    } else if (column == Coldebug || column == Colband) {
        refreshRow(row); // the marker and the band colour the whole row
    } else if (row <= rows_) {
        const QModelIndex cell = index(modelRowOf(row), column);
        emit dataChanged(cell, cell);
    }
}

} // namespace qeb
