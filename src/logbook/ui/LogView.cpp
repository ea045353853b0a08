/*
 * Builds the log widget: a QTableView over LogTableModel, drawn by a delegate that keeps the log's
 * row colours, beside a column of paging, delete, edit and save buttons and a decimals spin box.
 * The selected grid row lives in SharedState::SGTestsr. Operator moves arrive through
 * currentChanged into SGtestSelectCell, while program moves go through moveTo with selecting_ set
 * so that handler is skipped. Each paging method hands the selection, row count, visible rows and
 * top row to a LogPaging function and applies the GridPosition it returns. Edit mode lives in
 * st_.sgeditmode, and sycsg3editmode mirrors it onto the edit triggers, the Edit button and the
 * Save button. Tuning, look-up, copying and saving go out as signals or owner-set callbacks.
 */
#include "logbook/ui/LogView.h"

#include "core/LogGrid.h"
#include "core/Ports.h"
#include "core/SharedState.h"
#include "logbook/LogSort.h"
#include "logbook/ui/LogTableModel.h"
#include "core/ui/ColourConvert.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace qeb {

namespace {

// Draws the cell as usual, then the vertical line along its right edge when so configured.
class CellDelegate final : public QStyledItemDelegate {
public:
    // Holds the shared state by reference and reads the vertical-line flag and colour at each
    // paint, so a settings change shows on the next redraw.
    CellDelegate(const SharedState& st, QObject* parent) : QStyledItemDelegate(parent), st_(st) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The row colours are the log's; the view's own selection highlight would hide them.
        QStyleOptionViewItem plain(option);
        // Without State_Selected the base paint draws no selection highlight, and the 2-pixel
        // inset keeps the text off the left edge.
        plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        plain.rect.adjust(2, 0, 0, 0);
        // The full cell rect is filled with the model's background first, so the row colour covers
        // the inset strip as well.
        painter->fillRect(option.rect, index.data(Qt::BackgroundRole).value<QColor>());
        QStyledItemDelegate::paint(painter, plain, index);
        if (st_.flag_showvertlines) {
            // save and restore keep the line pen from carrying over to the next cell painted with
            // this painter.
            painter->save();
            painter->setPen(toQColor(st_.CLVertlines));
            painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
            painter->restore();
        }
    }

private:
    const SharedState& st_;
};

} // namespace

LogView::LogView(LogGrid& grid, SharedState& st, DialogPort& dialogs, TracePort& trace, QWidget* parent)
    : QWidget(parent), grid_(grid), st_(st), dialogs_(dialogs), trace_(trace)
{
    setObjectName(QStringLiteral("LogView"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);

    // The model is built with the default selected-row member, so its selected-row colour follows
    // SGTestsr, the same field moveTo and SGtestSelectCell write.
    model_ = new LogTableModel(grid_, st_, this);
    SGtest = new QTableView(this);
    SGtest->setObjectName(QStringLiteral("SGtest"));
    SGtest->setModel(model_);
    SGtest->setItemDelegate(new CellDelegate(st_, SGtest));
    SGtest->setShowGrid(false);
    SGtest->setWordWrap(false);
    SGtest->setSelectionMode(QAbstractItemView::SingleSelection);
    SGtest->setSelectionBehavior(QAbstractItemView::SelectItems);
    SGtest->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    SGtest->verticalHeader()->hide();
    // Fixed row heights: a 100,000-QSO log scrolls without measuring rows.
    SGtest->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Every row gets the font height plus 4 pixels. visibleRows() divides the viewport by this
    // same size.
    SGtest->verticalHeader()->setDefaultSectionSize(SGtest->fontMetrics().height() + 4);
    SGtest->horizontalHeader()->setSectionsClickable(true);
    SGtest->horizontalHeader()->setHighlightSections(false);
    // Editing starts off; sycsg3editmode, reached through GRIDinitialisecolumnumbers below, sets
    // the real triggers from the state.
    SGtest->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SGtest->setContextMenuPolicy(Qt::CustomContextMenu);
    row->addWidget(SGtest, 1);

    connect(SGtest->horizontalHeader(), &QHeaderView::sectionClicked, this, &LogView::SGtestFixedCellClick);
    connect(SGtest->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // moveTo sets selecting_ around its own setCurrentIndex, so a program move does
                // not re-run SGtestSelectCell and emit callSelected.
                if (!selecting_ && current.isValid())
                    SGtestSelectCell(current.column(), LogTableModel::gridRowOf(current.row()));
            });
    connect(SGtest, &QWidget::customContextMenuRequested, this, &LogView::showContextMenu);
    connect(SGtest, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        const int gridRow = LogTableModel::gridRowOf(index.row());
        // In edit mode a double click edits the cell instead.
        if (!st_.sgeditmode && index.column() == colfreq && gridRow >= 1 && gridRow < grid_.RowCount()
            && !grid_.cell(colfreq, gridRow).isEmpty() && radioConnected && radioConnected())
            emit tuneRequested(grid_.cell(colfreq, gridRow));
    });
    connect(model_, &LogTableModel::cellEdited, this, [this] {
        // A committed edit has set flagneedtosave, so the Save button is re-evaluated before the
        // owner is told.
        updateSaveButton();
        emit qsoEdited();
    });

    auto* box = new QGroupBox(tr("QSO selection"), this);
    box->setObjectName(QStringLiteral("GroupBoxQSOselection"));
    auto* buttons = new QVBoxLayout(box);
    buttons->setContentsMargins(2, 2, 2, 2);
    buttons->setSpacing(2);
    const auto addButton = [&](const char* name, const QString& caption, const QString& hint, auto handler) {
        auto* b = new QPushButton(caption, box);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        // NoFocus keeps a button click from taking the keyboard focus away from the table.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, handler);
        buttons->addWidget(b);
        return b;
    };
    addButton("SpeedButtonhome", tr("First"), tr("First page"), [this] { Gridgotofirstrecord(); });
    addButton("SpeedButton5back", tr("Pg up"), tr("Page up"), [this] { Gridbackuponescreen(); });
    addButton("SB3Back", tr("Up"), tr("Up one entry"), [this] { Gridbackuponerecord(); });
    addButton("SB3Fwd", tr("Down"), tr("Down one entry"), [this] { GridFwdonerecord(); });
    addButton("SpeedButton6fwrd", tr("Pg down"), tr("Page down"), [this] { GridFwdonescreen(); });
    addButton("SpeedButton4last", tr("Last"), tr("Last page"), [this] { Gridgotolastrecord(); });
    buttons->addSpacing(6);
    addButton("SpeedButtondeleterecord", tr("Del"), tr("Delete selected entry"),
              [this] { SpeedButtondeleterecordClick(); });
    // The Edit button is checkable so that sycsg3editmode can show the current mode on it.
    SpeedButton3 = addButton("SpeedButton3", tr("Edit"), tr("Edit enable/disable"), [this] { SpeedButton3Click(); });
    SpeedButton3->setCheckable(true);
    SpeedButton2 = addButton("SpeedButton2", tr("Save"), tr("Save changes"), [this] { SpeedButton2Click(); });
    buttons->addSpacing(6);
    auto* decimalsLabel = new QLabel(tr("F srch dec"), box);
    buttons->addWidget(decimalsLabel);
    SpinEdit3 = new QSpinBox(box);
    SpinEdit3->setObjectName(QStringLiteral("SpinEdit3"));
    SpinEdit3->setRange(0, 6);
    SpinEdit3->setToolTip(tr("Decimals compared when finding QSOs on a frequency"));
    decimalsLabel->setBuddy(SpinEdit3);
    // The spin box writes straight into the state, and showFrequencyDecimals copies the state back
    // into it. Its range is 0 to 6 decimals.
    connect(SpinEdit3, &QSpinBox::valueChanged, this, [this](int digits) { st_.FreqFindDecDigits = digits; });
    buttons->addWidget(SpinEdit3);
    buttons->addStretch(1);
    row->addWidget(box);

    GRIDinitialisecolumnumbers();
    updateSaveButton();
}

void LogView::GRIDinitialisecolumnumbers()
{
    // Widths come from the grid's defaults for the current state; a default of 0 or less hides the
    // column.
    for (int c = 0; c < kLogColumnCount; ++c)
        setColumnWidthOf(c, LogGrid::defaultWidth(c, st_));
    sycsg3editmode(st_.sgeditmode);
}

void LogView::setColumnWidthOf(int column, int width)
{
    // A hidden column keeps its last width, which Qt restores if it is shown again.
    SGtest->setColumnHidden(column, width <= 0);
    if (width > 0)
        SGtest->setColumnWidth(column, scaledWidth(width, SGtest->fontMetrics()));
}

int scaledWidth(int width, const QFontMetrics& metrics)
{
    // The stored widths are pixels for a small font of about 5 pixels a digit; larger fonts
    // widen the columns alike, so "Time" still shows "1407".
    const double digit = metrics.horizontalAdvance(QLatin1Char('0'));
    // The factor never drops below 1, so small fonts keep the stored widths. For example, with a
    // 7-pixel digit a stored 40 becomes 40 × 1.4 + 0.5, truncated to 56, while a 4-pixel digit
    // leaves it at 40.
    return static_cast<int>(width * std::max(1.0, digit / 5.0) + 0.5);
}

void LogView::showFrequencyDecimals()
{
    SpinEdit3->setValue(st_.FreqFindDecDigits);
}

void LogView::setBold(bool bold)
{
    QFont f = SGtest->font();
    f.setBold(bold);
    SGtest->setFont(f);
}

int LogView::visibleRows() const
{
    // Counts whole rows only: a 300-pixel viewport with 20-pixel rows gives 15. Both values are
    // kept at least 1, so paging always moves.
    const int rowHeight = std::max(1, SGtest->verticalHeader()->defaultSectionSize());
    return std::max(1, SGtest->viewport()->height() / rowHeight);
}

int LogView::topRow() const
{
    // In ScrollPerItem mode the scroll value is the top model row; adding 1 turns it into a grid
    // row.
    return SGtest->verticalScrollBar()->value() + 1;
}

int LogView::moveTo(const GridPosition& position)
{
    // The state is written first so the model colours the new selected row. The current column is
    // kept, or Colcall is used when there is none.
    st_.SGTestsr = position.selectedRow;
    selecting_ = true;
    const QModelIndex current = SGtest->currentIndex();
    const int column = current.isValid() ? current.column() : Colcall;
    SGtest->setCurrentIndex(model_->index(LogTableModel::modelRowOf(position.selectedRow), column));
    selecting_ = false;
    // topRow - 1 is the inverse of topRow(). Scrolling after setCurrentIndex lets the paging
    // result, not Qt's auto-scroll, decide the top row.
    SGtest->verticalScrollBar()->setValue(position.topRow - 1);
    redraw();
    return position.selectedRow;
}

int LogView::Gridgotofirstrecord()
{
    // Each paging method passes the selected row, the grid row count (header and empty row
    // included), the visible rows and the top row. GridGotorecord passes n instead of the
    // selection.
    return moveTo(qeb::Gridgotofirstrecord(st_.SGTestsr, grid_.RowCount(), visibleRows(), topRow()));
}

int LogView::Gridbackuponescreen()
{
    return moveTo(qeb::Gridbackuponescreen(st_.SGTestsr, grid_.RowCount(), visibleRows(), topRow()));
}

int LogView::Gridbackuponerecord()
{
    return moveTo(qeb::Gridbackuponerecord(st_.SGTestsr, grid_.RowCount(), visibleRows(), topRow()));
}

int LogView::GridFwdonerecord()
{
    return moveTo(qeb::GridFwdonerecord(st_.SGTestsr, grid_.RowCount(), visibleRows(), topRow()));
}

int LogView::GridFwdonescreen()
{
    return moveTo(qeb::GridFwdonescreen(st_.SGTestsr, grid_.RowCount(), visibleRows(), topRow()));
}

int LogView::Gridgotolastrecord()
{
    return moveTo(qeb::Gridgotolastrecord(st_.SGTestsr, grid_.RowCount(), visibleRows(), topRow()));
}

int LogView::GridGotorecord(int n)
{
    return moveTo(qeb::GridGotorecord(n, grid_.RowCount(), visibleRows(), topRow()));
}

void LogView::sycsg3editmode(bool on)
{
    st_.sgeditmode = on;
    // Any key, F2 or a double click opens an editor only while edit mode is on.
    SGtest->setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                     QAbstractItemView::AnyKeyPressed
                               : QAbstractItemView::NoEditTriggers);
    if (!on) {
        // An open cell editor commits its text when it loses the focus.
        if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
            focused->clearFocus();
    }
    // setChecked does not emit clicked, so this does not re-enter SpeedButton3Click.
    SpeedButton3->setChecked(on);
    updateSaveButton();
}

void LogView::updateSaveButton()
{
    // Save stays enabled while edit mode is on or while unsaved changes remain.
    SpeedButton2->setEnabled(st_.sgeditmode || st_.flagneedtosave);
}

void LogView::SGtestFixedCellClick(int column)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // sortedby is set before the sort so the header draws the new sort column in clsortedby.
    st_.sortedby = column;
    trace_.showdebugline(QStringLiteral("Info"), QStringLiteral("Sort on col ") + QString::number(column) +
                                                     QStringLiteral(" , ") + grid_.cell(column, 0));
    trace_.showdebugline(QStringLiteral("Info"),
                         QStringLiteral("Log pre-sort record count = ") + QString::number(grid_.RowCount() - 1));
    SortStringGrid(grid_, column);
    trace_.showdebugline(QStringLiteral("Info"),
                         QStringLiteral("Log post-sort record count = ") + QString::number(grid_.RowCount() - 1));
    // Sorting reorders the grid in memory, so it counts as an unsaved change and switches edit
    // mode on, which enables Save.
    sycsg3editmode(true);
    st_.flagneedtosave = true;
    updateSaveButton();
    redraw();
    QApplication::restoreOverrideCursor();
}

void LogView::SGtestSelectCell(int column, int gridRow)
{
    // The selection and redraw happen even for the header or an out-of-range row. Only real rows
    // go on to the call and frequency handling.
    st_.SGTestsr = gridRow;
    redraw();
    if (gridRow < 1 || gridRow >= grid_.RowCount())
        return;
    if (column == Colcall) {
        const QString call = grid_.cell(Colcall, gridRow);
        // DXCall labels the context menu's copy entry, and selectedcall1 is the call its look-up
        // entry uses.
        st_.DXCall = call;
        st_.selectedcall1 = call;
        emit callSelected(call);
    }
    if (column == colfreq && !grid_.cell(colfreq, gridRow).isEmpty())
        emit frequencySelected(grid_.cell(colfreq, gridRow));
}

void LogView::SpeedButtondeleterecordClick()
{
    const int r = st_.SGTestsr;
    // With RowCount 5 only rows 1 to 3 can be deleted; row 4 is the empty entry row.
    if (r < 1 || r > grid_.RowCount() - 2)
        return; // nothing selected, or the empty row
    if (!dialogs_.AskQuestion(QStringLiteral("Delete ") + grid_.cell(Colcall, r), QStringLiteral("Are you sure ?"), false,
                              clBtnFace))
        return;
    grid_.removeRow(r);
    st_.flagneedtosave = true; // the file still holds the QSO until the log is saved
    // Turning edit mode on keeps Save enabled for the unsaved deletion.
    sycsg3editmode(true);
    redraw();
    emit qsoDeleted();
}

void LogView::SpeedButton2Click()
{
    if (!dialogs_.AskQuestion(kVersionTitle, QStringLiteral("Are you sure ?"), false, clBtnFace))
        return;
    // flagneedtosave is cleared only when a saveLog callback exists and reports success. After a
    // failed save, Save stays enabled once edit mode is off.
    st_.sgeditmode = false;
    if (saveLog && saveLog())
        st_.flagneedtosave = false;
    sycsg3editmode(false);
}

void LogView::SpeedButton3Click()
{
    sycsg3editmode(!st_.sgeditmode);
}

void LogView::redraw()
{
    model_->refresh();
}

void LogView::showContextMenu(const QPoint& at)
{
    // The menu is local and exec blocks. The actions capture the frequency and call by value, as
    // they stood when the menu opened.
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("PopupMenuSGtest"));
    QAction* copy = menu.addAction(QStringLiteral("Copy ") + st_.DXCall + QStringLiteral(" to log panel"), this,
                                   [this] { emit copyCallRequested(); });
    copy->setObjectName(QStringLiteral("Copycalltologpanel2"));
    copy->setVisible(!st_.DXCall.isEmpty());
    // Setradiotofrequency1Click: the frequency of the selected row.
    const int r = st_.SGTestsr;
    // Rows outside the grid give an empty frequency, which the action reports as an error instead
    // of tuning.
    const QString frequency = r >= 1 && r < grid_.RowCount() ? grid_.cell(colfreq, r) : QString();
    QAction* tune = menu.addAction(QStringLiteral("Set radio to frequency"), this, [this, frequency] {
        if (frequency.isEmpty())
            dialogs_.AskQuestion(QStringLiteral("QEB Contest error"), QStringLiteral("No freqency"), false, st_.clError);
        else
            emit tuneRequested(frequency);
    });
    tune->setObjectName(QStringLiteral("Setradiotofrequency1"));
    // The tune entry is shown only for QSO rows, not the header or the empty row, and is enabled
    // only when the radioConnected callback is set and returns true.
    tune->setVisible(r >= 1 && r < grid_.RowCount() - 1);
    tune->setEnabled(radioConnected && radioConnected());
    // LookuponQRZ: the call of the row selected last; with none the owner says so.
    const QString call = st_.selectedcall1;
    // The look-up entry is shown even when selectedcall1 is empty; the receiver of lookUpRequested
    // gets the empty call.
    QAction* lookUp = menu.addAction(QStringLiteral("Look up ") + call, this, [this, call] { emit lookUpRequested(call); });
    lookUp->setObjectName(QStringLiteral("LookuponQRZ1"));
    // The request position is in viewport coordinates, so it is mapped from the viewport to the
    // screen.
    menu.exec(SGtest->viewport()->mapToGlobal(at));
}

} // namespace qeb
