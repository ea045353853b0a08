// The in-memory log: a table of text cells shaped like the log view.
//
// Row 0 is the header; rows 1 .. RowCount()-2 hold the QSOs in file order (until the operator
// sorts); the last row, RowCount()-1, is always empty and receives the next QSO. So an empty
// log has RowCount() == 2 and the number of QSOs is RowCount() - 2. Every part of the program
// that needs the log (duplicate checks, multipliers, Cabrillo, the log view's model) reads
// these rows. Columns are addressed by the Col... numbers below.
#pragma once

#include "core/AdifRecord.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace qeb {

struct SharedState;
class TracePort;

enum LogColumn : int {
    Coldate = 0,
    Coltime = 1,
    Colcall = 2,
    Colband = 3,
    Colrx = 4,
    Coltx = 5,
    ColMode = 6,
    ColPower = 7,
    Colgrid = 8,
    ColName = 9,
    colqth = 10,
    Colcomments = 11,
    coliota = 12,
    Colqslreceived = 13,
    Colqslsent = 14,
    colsubmode = 15,
    colfreq = 16,
    colmycall = 17,
    colsatname = 18,
    colmygrid = 19,
    colSrx = 20,
    colstx = 21,
    colstate = 22,
    ColSig = 23,
    ColSigInfo = 24,
    coldateoff = 25,
    coltimeoff = 26,
    Coldebug = 27, // marker: "D" deleted (dropped at the next rewrite), "F" found by a search, "W"
};

constexpr int kLogColumnCount = 28;

// Told about changes of a LogGrid, so that a view can follow (the log view's model).
class LogGridListener {
public:
    virtual ~LogGridListener() = default;
    virtual void gridReset() = 0;                          // anything may have changed
    virtual void rowsInserted(int first, int last) = 0;    // grid rows, after the insertion
    virtual void rowsRemoved(int first, int last) = 0;     // grid rows, after the removal
    virtual void cellChanged(int column, int row) = 0;
};

class LogGrid {
public:
    using Row = std::array<QString, kLogColumnCount>;

    LogGrid();

    int RowCount() const { return static_cast<int>(rows_.size()); }
    // Sets the number of rows (header included); new rows are empty. Never below 2.
    void setRowCount(int count);
    int qsoCount() const { return RowCount() - 2; }

    const QString& cell(int column, int row) const { return rows_[static_cast<size_t>(row)][static_cast<size_t>(column)]; }
    void setCell(int column, int row, const QString& text)
    {
        rows_[static_cast<size_t>(row)][static_cast<size_t>(column)] = text;
        notifyCellChanged(column, row);
    }

    // Counts every change to the QSOs other than adding rows at the end: cell edits (marker
    // cells apart: they are display state), removals, reordering, resets. An index over the
    // log (calls, multipliers) that knows this count and how many QSOs it has read is current
    // when the count is unchanged and it has read RowCount()-2 QSOs; new QSOs at the end can be
    // added to it without reading the rest again.
    std::uint64_t changeCount() const { return changes_; }
    const Row& row(int r) const { return rows_[static_cast<size_t>(r)]; }
    Row& row(int r) { return rows_[static_cast<size_t>(r)]; }

    // Removes row r (1 .. RowCount()-2); the empty last row stays.
    void removeRow(int r);
    void reserve(int rows) { rows_.reserve(static_cast<size_t>(rows)); }
    // Reorders rows 1 .. RowCount()-2 so that new row i is old row order[i - 1].
    void reorderQsoRows(const std::vector<int>& order);

    // Change notification. setRowCount, removeRow, reorderQsoRows and setCell tell the
    // listener; edits through row() do not (callers that change many cells that way hold a
    // BulkChange, which tells the listener once, as a reset, when it ends).
    void setListener(LogGridListener* listener) { listener_ = listener; }
    void notifyCellChanged(int column, int row);
    void notifyReset();

    class BulkChange {
    public:
        explicit BulkChange(LogGrid& grid) : grid_(grid), saved_(grid.listener_) { grid.listener_ = nullptr; }
        ~BulkChange()
        {
            grid_.listener_ = saved_;
            grid_.notifyReset();
        }
        BulkChange(const BulkChange&) = delete;
        BulkChange& operator=(const BulkChange&) = delete;

    private:
        LogGrid& grid_;
        LogGridListener* saved_;
    };

    static const QStringList& headerTexts();
    // The width of a column when the grid is set up; 0 for the hidden end-date, end-time and
    // marker columns.
    static int defaultWidth(int column, const SharedState& st);

private:
    std::vector<Row> rows_;
    LogGridListener* listener_ = nullptr;
    std::uint64_t changes_ = 0;
};

// Empties every QSO row: RowCount() becomes 2.
void GridClear_Stringgrid(LogGrid& grid);

// Empties the marker cell of rows 1 .. RowCount()-1 (the search marks "F"). A "D" stays: it is
// the operator's order to drop that QSO at the next save, not a search result.
void Grid_Cleardebugcolumn(LogGrid& grid);

// Marks a row as found by a search ("F"), unless the operator marked it "D".
void markFound(LogGrid& grid, int row);

// Copies the working QSO record into row `r` (normally the empty last row) and adds a row.
// Mode and submode cells follow the modes list (adjustforsubmode), which may learn a pair.
void loadSGtestrow(LogGrid& grid, int r, const AdifRecord& rec, QStringList& modesubmodelist);

// Fills the working QSO record from grid row `r` as the log writer does: date without "/",
// mode and submode through the modes list, trimmed texts where the log file wants them.
void recordFromGridRow(const LogGrid& grid, int r, AdifRecord& rec, const QStringList& modesubmodelist,
                       bool rr73filter, TracePort& trace);

// The 28 cells of a row as one line, tab-separated (the log tool's form); a tab or line break
// inside a cell becomes a blank, so that one QSO stays one line.
QString gridRowAsTabLine(const LogGrid& grid, int r);

} // namespace qeb
