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
#include <QStringView>

#include <array>
#include <cstdint>
#include <memory>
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
    // One row as separate texts, the form in which whole rows are read and written.
    using Row = std::array<QString, kLogColumnCount>;

    LogGrid();
    LogGrid(const LogGrid& other);
    LogGrid& operator=(const LogGrid& other);
    LogGrid(LogGrid&& other) noexcept = default;
    LogGrid& operator=(LogGrid&& other) noexcept = default;
    ~LogGrid();

    int RowCount() const { return static_cast<int>(rows_.size()); }
    // Sets the number of rows (header included); new rows are empty. Never below 2.
    void setRowCount(int count);
    int qsoCount() const { return RowCount() - 2; }

    QString cell(int column, int row) const { return cellView(column, row).toString(); }
    // The cell's text without a copy; valid until the grid is next changed.
    QStringView cellView(int column, int row) const
    {
        if (column == Coldebug)
            return markers_[static_cast<size_t>(row)];
        const quint32* block = rows_[static_cast<size_t>(row)];
        if (!block)
            return {};
        const quint32 begin = column ? block[column - 1] : 0;
        return QStringView(textOf(block) + begin, static_cast<qsizetype>(block[column] - begin));
    }
    void setCell(int column, int row, const QString& text);

    // Counts every change to the QSOs other than adding rows at the end: cell edits (marker
    // cells apart: they are display state), removals, reordering, resets. An index over the
    // log (calls, multipliers) that knows this count and how many QSOs it has read is current
    // when the count is unchanged and it has read RowCount()-2 QSOs; new QSOs at the end can be
    // added to it without reading the rest again.
    std::uint64_t changeCount() const { return changes_; }

    // A copy of row r's texts, and the way to replace them all. setRow tells no listener
    // (callers that change many rows hold a BulkChange).
    Row row(int r) const;
    void setRow(int r, const Row& cells);
    using RowViews = std::array<QStringView, kLogColumnCount>;
    void setRowViews(int r, const RowViews& cells);

    // The band cell as a small number: equal numbers, equal texts (exact, case included). For
    // scans that look for one band's rows without reading every row's text.
    quint16 bandId(int row) const { return bandIds_[static_cast<size_t>(row)]; }
    // The number of rows whose band text did not fit the table (typing in the band column):
    // their texts must be compared.
    static constexpr quint16 kBandIdOverflow = 0xFFFF;
    // The number of a band text, or -1 when no row has ever held it.
    int findBandId(QStringView band) const;

    // Asks the memory for row r's texts ahead of a scan that will read them.
    void prefetchRow(int r) const { __builtin_prefetch(rows_[static_cast<size_t>(r)]); }

    // Removes row r (1 .. RowCount()-2); the empty last row stays.
    void removeRow(int r);
    void reserve(int rows);
    // Reorders rows 1 .. RowCount()-2 so that new row i is old row order[i - 1].
    void reorderQsoRows(const std::vector<int>& order);

    // Change notification. setRowCount, removeRow, reorderQsoRows and setCell tell the
    // listener; setRow does not (callers that change many cells that way hold a BulkChange,
    // which tells the listener once, as a reset, when it ends).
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

    // Bytes held for the rows' texts (for the benchmarks' memory figures and the tests of the
    // store's housekeeping).
    std::size_t textBytes() const { return arenaBytes_; }
    std::size_t unusedTextBytes() const { return garbageBytes_; }

private:
    // Row texts live in large chunks, one block per row: the end offset of each packed column's
    // text (kPacked numbers), then the UTF-16 characters of those columns one after another.
    // A changed row gets a new block; the old one is counted as unused and the chunks are
    // rewritten once the unused part grows as large as the used part. The marker column
    // changes on every search, so it is kept apart, one QString per row.
    static constexpr int kPacked = kLogColumnCount - 1; // every column but Coldebug
    static const char16_t* textOf(const quint32* block) { return reinterpret_cast<const char16_t*>(block + kPacked); }
    static std::size_t blockBytes(const quint32* block)
    {
        return block ? (kPacked * sizeof(quint32) + block[kPacked - 1] * sizeof(char16_t) + 3) & ~std::size_t(3) : 0;
    }

    template <typename TextOf>
    const quint32* pack(TextOf textOf);
    template <typename TextOf>
    void assignRow(int r, TextOf textOf);
    quint32* allocate(std::size_t bytes);
    void dropBlock(const quint32* block) { garbageBytes_ += blockBytes(block); }
    void compactIfWasteful();
    void copyFrom(const LogGrid& other);
    quint16 internBand(QStringView band);

    std::vector<const quint32*> rows_;
    std::vector<QString> markers_;
    std::vector<quint16> bandIds_;
    std::vector<QString> bandTexts_; // bandTexts_[id]; id 0 is the empty text
    std::vector<std::unique_ptr<quint32[]>> chunks_;
    quint32* free_ = nullptr;        // the unused tail of the last chunk
    std::size_t freeBytes_ = 0;
    std::size_t arenaBytes_ = 0;     // bytes of all blocks handed out
    std::size_t garbageBytes_ = 0;   // of those, the bytes of blocks no row uses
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
// The same line in UTF-8, added to `out` (no line break).
void appendRowAsTabLine(const LogGrid& grid, int r, QByteArray& out);

} // namespace qeb
