/*
 * Stores the log's rows as packed UTF-16 blocks in a bump-allocated arena, and offers helpers that
 * move QSOs between grid rows, records and tab-separated text. A row's 27 text columns share one
 * block, written by pack and placed by allocate. Changing a row builds a new block and only counts
 * the old one as unused; compactIfWasteful copies the live blocks into fresh chunks once the waste
 * outgrows the use. The marker column sits in its own QString per row, and band texts are interned
 * to small ids kept beside the rows. Edits bump a change count and tell the listener, except
 * setRow, whose callers hold a BulkChange.
 */
#include "core/LogGrid.h"

#include "core/ModeList.h"
#include "core/SharedState.h"

#include <algorithm>
#include <cstring>

namespace qeb {

namespace {

// Chunks are this large unless one row needs more.
constexpr std::size_t kChunkBytes = std::size_t(1) << 20;

} // namespace

LogGrid::LogGrid()
{
    // Band id 0 must exist before any row is set, since internBand maps the empty text to it and
    // searches from id 1.
    bandTexts_.emplace_back();
    // setRowCount runs with no listener, so nothing is told. It leaves the header row and the
    // empty last row.
    setRowCount(2);
    Row header;
    const QStringList& texts = headerTexts();
    for (int c = 0; c < kLogColumnCount; ++c)
        header[static_cast<size_t>(c)] = texts[c];
    setRow(0, header);
    // Whatever the setup counted, a new grid starts at zero changes.
    changes_ = 0;
}

LogGrid::LogGrid(const LogGrid& other)
{
    copyFrom(other);
}

LogGrid& LogGrid::operator=(const LogGrid& other)
{
    if (this != &other) {
        // The grid's own listener is saved because copyFrom clears it, so a view attached to this
        // grid keeps receiving notices.
        LogGridListener* listener = listener_;
        copyFrom(other);
        listener_ = listener;
    }
    return *this;
}

LogGrid::~LogGrid() = default;

// Copies the rows into fresh chunks, packed in row order; the listener is not copied.
void LogGrid::copyFrom(const LogGrid& other)
{
    // The old chunks are released by clear before copying, which is why operator= refuses a
    // self-copy. The copy packs the used blocks one after another, so it starts with no unused
    // bytes even if the other grid had many.
    rows_.assign(other.rows_.size(), nullptr);
    chunks_.clear();
    free_ = nullptr;
    freeBytes_ = 0;
    arenaBytes_ = 0;
    garbageBytes_ = 0;
    for (size_t r = 0; r < rows_.size(); ++r) {
        // A null block stands for a row whose packed cells are all empty, and it is copied as
        // null.
        if (const quint32* block = other.rows_[r]) {
            const std::size_t bytes = blockBytes(block);
            quint32* copy = allocate(bytes);
            std::memcpy(copy, block, bytes);
            rows_[r] = copy;
        }
    }
    markers_ = other.markers_;
    bandIds_ = other.bandIds_;
    bandTexts_ = other.bandTexts_;
    listener_ = nullptr;
    changes_ = other.changes_;
}

// Bump allocation: when the request does not fit the tail, a new chunk of at least 1 MiB (more for
// a larger block) is started and the old tail is abandoned. The tail bytes are not counted in
// arenaBytes_, which sums only the blocks handed out. Sizes are multiples of 4, so free_ moves by
// whole quint32s.
quint32* LogGrid::allocate(std::size_t bytes)
{
    if (bytes > freeBytes_) {
        const std::size_t chunk = std::max(kChunkBytes, bytes);
        chunks_.push_back(std::make_unique_for_overwrite<quint32[]>(chunk / sizeof(quint32)));
        free_ = chunks_.back().get();
        freeBytes_ = chunk;
    }
    quint32* block = free_;
    free_ += bytes / sizeof(quint32);
    freeBytes_ -= bytes;
    arenaBytes_ += bytes;
    return block;
}

// textOf is called twice per column, once for the lengths and once for the copy, so it must return
// the same views both times. Example: texts of lengths 3 and 4 with all else empty give a total of
// 7, so bytes = 27*4 + 7*2 = 122, rounded up to 124.
template <typename TextOf>
const quint32* LogGrid::pack(TextOf textOf)
{
    quint32 ends[kPacked];
    quint32 total = 0;
    for (int c = 0; c < kPacked; ++c) {
        total += static_cast<quint32>(textOf(c).size());
        ends[c] = total;
    }
    // A row with no text takes no block; cellView treats the null pointer as all cells empty.
    if (total == 0)
        return nullptr;
    const std::size_t bytes = (kPacked * sizeof(quint32) + total * sizeof(char16_t) + 3) & ~std::size_t(3);
    quint32* block = allocate(bytes);
    std::memcpy(block, ends, sizeof ends);
    // The text starts right after the 27 end offsets. Column c spans from ends[c-1] (0 for column
    // 0) to ends[c].
    char16_t* text = reinterpret_cast<char16_t*>(block + kPacked);
    for (int c = 0; c < kPacked; ++c) {
        const QStringView t = textOf(c);
        std::memcpy(text, t.utf16(), static_cast<size_t>(t.size()) * sizeof(char16_t));
        text += t.size();
    }
    return block;
}

// Rewrites the chunks with only the blocks rows use, once the unused blocks take as much room
// as the used ones (and at least a few chunks' worth, so that small logs never bother).
void LogGrid::compactIfWasteful()
{
    // Example: with 10 MiB handed out and 5 MiB unused, the used part is 5 MiB, so the chunks are
    // rewritten. With 3 MiB unused nothing happens, whatever the ratio.
    if (garbageBytes_ < 4 * kChunkBytes || garbageBytes_ < arenaBytes_ - garbageBytes_)
        return;
    // The old chunks are moved aside, not freed, so each block can still be read while it is
    // copied. They go when old leaves scope, and every view taken from cellView before that is
    // then invalid.
    std::vector<std::unique_ptr<quint32[]>> old = std::move(chunks_);
    chunks_.clear();
    free_ = nullptr;
    freeBytes_ = 0;
    arenaBytes_ = 0;
    garbageBytes_ = 0;
    for (const quint32*& block : rows_) {
        if (!block)
            continue;
        const std::size_t bytes = blockBytes(block);
        quint32* copy = allocate(bytes);
        std::memcpy(copy, block, bytes);
        block = copy;
    }
}

quint16 LogGrid::internBand(QStringView band)
{
    // The search is exact and case-sensitive, starting from id 1. Once 256 ids (0 to 255) exist, a
    // text not yet in the table gets kBandIdOverflow, while texts already in it keep their ids.
    if (band.isEmpty())
        return 0;
    for (size_t id = 1; id < bandTexts_.size(); ++id)
        if (bandTexts_[id] == band)
            return static_cast<quint16>(id);
    // A log holds a handful of bands; a table that has filled up with typing in the band
    // column is searched by text from then on.
    if (bandTexts_.size() >= 256)
        return kBandIdOverflow;
    bandTexts_.push_back(band.toString());
    return static_cast<quint16>(bandTexts_.size() - 1);
}

int LogGrid::findBandId(QStringView band) const
{
    if (band.isEmpty())
        return 0;
    for (size_t id = 1; id < bandTexts_.size(); ++id)
        if (bandTexts_[id] == band)
            return static_cast<int>(id);
    // When the table is full, a text never interned may still sit in a row marked kBandIdOverflow.
    // So the overflow id is returned instead of -1, and the caller must compare those rows' texts.
    return bandTexts_.size() >= 256 ? kBandIdOverflow : -1;
}

void LogGrid::setCell(int column, int row, const QString& text)
{
    const size_t r = static_cast<size_t>(row);
    // The marker lives outside the blocks, so a marker edit builds no block and, in
    // notifyCellChanged, does not count as a change.
    if (column == Coldebug) {
        markers_[r] = text;
    } else {
        const quint32* old = rows_[r];
        const QStringView before = cellView(column, row);
        // The size must match and be non-zero, because an empty view has no storage to write into.
        // Each block belongs to one row only, so writing in place cannot alter another row.
        if (before.size() == text.size() && before.size() > 0) {
            // Same length: the text is overwritten where it stands.
            std::memcpy(const_cast<QChar*>(before.data()), text.constData(), static_cast<size_t>(text.size()) * sizeof(char16_t));
        } else {
            // The new block is packed while the old one is still intact, since the other columns
            // are read from it. Dropping it only counts its bytes, and compaction comes last.
            const quint32* block = pack([&](int c) { return c == column ? QStringView(text) : cellView(c, row); });
            dropBlock(old);
            rows_[r] = block;
        }
        // The band id is refreshed on both paths, so bandId never lags the band text.
        if (column == Colband)
            bandIds_[r] = internBand(text);
        compactIfWasteful();
    }
    notifyCellChanged(column, row);
}

LogGrid::Row LogGrid::row(int r) const
{
    // Each cell is copied into its own QString, so the Row stays valid after later edits or
    // compaction.
    Row cells;
    for (int c = 0; c < kLogColumnCount; ++c)
        cells[static_cast<size_t>(c)] = cell(c, r);
    return cells;
}

void LogGrid::setRow(int r, const Row& cells)
{
    assignRow(r, [&cells](int c) { return QStringView(cells[static_cast<size_t>(c)]); });
}

void LogGrid::setRowViews(int r, const RowViews& cells)
{
    assignRow(r, [&cells](int c) { return cells[static_cast<size_t>(c)]; });
}

template <typename TextOf>
void LogGrid::assignRow(int r, TextOf textOf)
{
    // Used by both setRow and setRowViews. The views from textOf may point into this row's old
    // block, which is why the row is packed before dropBlock.
    const size_t i = static_cast<size_t>(r);
    const quint32* block = pack(textOf);
    dropBlock(rows_[i]);
    rows_[i] = block;
    const QStringView marker = textOf(Coldebug);
    // The marker is assigned only when it differs, so a view into markers_[i] itself, as
    // loadSGtestrow passes, is never assigned to its own string.
    if (markers_[i] != marker)
        markers_[i] = marker.toString();
    bandIds_[i] = internBand(textOf(Colband));
    compactIfWasteful();
}

void LogGrid::setRowCount(int count)
{
    const int before = RowCount();
    // Example: going from 10 rows to 1 makes after 2 and drops rows 2 to 9. Growing adds null
    // blocks (empty rows) and does not count as a change, matching changeCount's rule for rows
    // added at the end.
    const int after = std::max(count, 2);
    if (after < before) {
        ++changes_;
        for (size_t r = static_cast<size_t>(after); r < rows_.size(); ++r)
            dropBlock(rows_[r]);
    }
    // The three per-row vectors are resized together, so rows_, markers_ and bandIds_ always hold
    // one entry per row.
    rows_.resize(static_cast<size_t>(after), nullptr);
    markers_.resize(static_cast<size_t>(after));
    bandIds_.resize(static_cast<size_t>(after), 0);
    if (after < before)
        compactIfWasteful();
    // The listener hears row numbers as they are after the change: the new rows when growing, the
    // span that used to exist when shrinking.
    if (!listener_ || after == before)
        return;
    if (after > before)
        listener_->rowsInserted(before, after - 1);
    else
        listener_->rowsRemoved(after, before - 1);
}

void LogGrid::reserve(int rows)
{
    // Reserves capacity only; RowCount is unchanged.
    rows_.reserve(static_cast<size_t>(rows));
    markers_.reserve(static_cast<size_t>(rows));
    bandIds_.reserve(static_cast<size_t>(rows));
}

void LogGrid::removeRow(int r)
{
    // The header and the empty last row cannot be removed, and any other out-of-range r is ignored
    // without notice.
    if (r < 1 || r >= RowCount() - 1)
        return;
    dropBlock(rows_[static_cast<size_t>(r)]);
    rows_.erase(rows_.begin() + r);
    markers_.erase(markers_.begin() + r);
    bandIds_.erase(bandIds_.begin() + r);
    compactIfWasteful();
    ++changes_;
    if (listener_)
        listener_->rowsRemoved(r, r);
}

namespace {

template <typename T>
void reorder(std::vector<T>& items, const std::vector<int>& order)
{
    // Keeps the first and last items in place and fills the middle from order, moving each named
    // item. order must name each of 1 .. size-2 exactly once. Example: five rows and order {3, 1,
    // 2} give header, old 3, old 1, old 2, last.
    std::vector<T> reordered;
    reordered.reserve(items.size());
    reordered.push_back(std::move(items[0]));
    for (int old : order)
        reordered.push_back(std::move(items[static_cast<size_t>(old)]));
    reordered.push_back(std::move(items.back()));
    items = std::move(reordered);
}

} // namespace

void LogGrid::reorderQsoRows(const std::vector<int>& order)
{
    // All three vectors take the same order, so each row keeps its marker and band id; the blocks
    // move as pointers only.
    reorder(rows_, order);
    reorder(markers_, order);
    reorder(bandIds_, order);
    // A reorder can touch every row, so the listener gets one reset instead of a notice per row.
    notifyReset();
}

void LogGrid::notifyCellChanged(int column, int row)
{
    // Marker edits are display state and leave changeCount alone.
    if (column != Coldebug)
        ++changes_;
    if (listener_)
        listener_->cellChanged(column, row);
}

void LogGrid::notifyReset()
{
    ++changes_;
    if (listener_)
        listener_->gridReset();
}

const QStringList& LogGrid::headerTexts()
{
    // Built once, on first use. The order follows the LogColumn numbers, 28 texts for 28 columns.
    static const QStringList texts = {
        QStringLiteral("Date"),     QStringLiteral("Time"),     QStringLiteral("Call"),    QStringLiteral("Band"),
        QStringLiteral("Rx"),       QStringLiteral("Tx"),       QStringLiteral("Mode"),    QStringLiteral("Power"),
        QStringLiteral("Grid"),     QStringLiteral("Name"),     QStringLiteral("QTH"),     QStringLiteral("Comments"),
        QStringLiteral("IOTA"),     QStringLiteral("R"),        QStringLiteral("S"),       QStringLiteral("Submode"),
        QStringLiteral("Freq"),     QStringLiteral("My call"),  QStringLiteral("Sat name"), QStringLiteral("My grid"),
        QStringLiteral("C rx"),     QStringLiteral("C tx"),     QStringLiteral("State"),   QStringLiteral("SIG"),
        QStringLiteral("SIG info"), QStringLiteral("Date off"), QStringLiteral("Time off"), QStringLiteral("DB"),
    };
    return texts;
}

int LogGrid::defaultWidth(int column, const SharedState& st)
{
    // Columns whose width the operator can set read it from the settings filled by
    // MISC_SetDefaultcolumnwidths. Date, time, call, Rx, Tx, mode and power use fixed values.
    switch (column) {
    case Coldate: return 62;
    case Coltime: return 29;
    case Colcall: return 70;
    case Colband: return st.DFcolband;
    case Colrx: return 24;
    case Coltx: return 24;
    case ColMode: return 45;
    case ColPower: return 40;
    case Colgrid: return st.DFcolgrid;
    case ColName: return st.DFcolname;
    case colqth: return st.DFcolQTH;
    case Colcomments: return st.DFcolcomments;
    case coliota: return st.DFcoliota;
    case Colqslreceived: return st.DFColqslreceived;
    case Colqslsent: return st.DFcolqslsent;
    case colsubmode: return st.DFcolsubmode;
    case colfreq: return st.DFcolfreq;
    case colmycall: return st.DFcolmycall;
    case colsatname: return st.DFcolsatname;
    case colmygrid: return st.DFcolmygrid;
    case colSrx: return st.DFcolSrx;
    case colstx: return st.DFcolstx;
    case colstate: return st.DFcolstate;
    case ColSig: return st.DFcolsig;
    case ColSigInfo: return st.DFcolsiginfo;
    default: return 0; // end date, end time and marker are hidden
    }
}

void GridClear_Stringgrid(LogGrid& grid)
{
    // setRowCount keeps rows 0 and 1, and row 1 may still hold a QSO, so it is emptied with
    // setRow, which also clears its marker. setRow tells no listener, hence the reset at the end.
    grid.setRowCount(2);
    grid.setRow(1, LogGrid::Row{}); // the row that stays must be empty too
    grid.notifyReset();
}

void Grid_Cleardebugcolumn(LogGrid& grid)
{
    // Starts at row 1, so the header's marker is left alone, and includes the empty last row.
    // Every marker other than "D", such as "F" or "W", is cleared, with one listener notice per
    // cleared cell.
    for (int r = 1; r < grid.RowCount(); ++r) {
        const QStringView marker = grid.cellView(Coldebug, r);
        if (!marker.isEmpty() && marker != QLatin1String("D"))
            grid.setCell(Coldebug, r, QString());
    }
}

void markFound(LogGrid& grid, int row)
{
    // Goes through setCell, so the listener is told but changeCount does not move.
    if (grid.cellView(Coldebug, row) != QLatin1String("D"))
        grid.setCell(Coldebug, row, QStringLiteral("F"));
}

void loadSGtestrow(LogGrid& grid, int r, const AdifRecord& rec, QStringList& modesubmodelist)
{
    // The mode and submode cells come from adjustforsubmode, not from the record's own fields.
    const ModeCells modes = adjustforsubmode(rec, modesubmodelist);
    LogGrid::RowViews row{};
    row[Coldate] = rec.ADIFDate;
    row[Coltime] = rec.ADIFTime;
    row[Colband] = rec.ADIFband;
    row[Colcall] = rec.ADIFCallsign;
    row[Colrx] = rec.ADIFRx;
    row[Coltx] = rec.ADIFTx;
    row[ColMode] = modes.mode;
    row[colsubmode] = modes.submode;
    row[ColPower] = rec.ADIFPower;
    row[Colgrid] = rec.ADIFGridsquare;
    row[ColName] = rec.ADIFName;
    row[colqth] = rec.ADIFQTH;
    row[Colcomments] = rec.ADIFComments;
    row[Colqslsent] = rec.ADIFqslsent;
    row[Colqslreceived] = rec.ADIFqslreceived;
    row[colfreq] = rec.ADIFFrequencyString;
    row[coliota] = rec.ADIFIOTA;
    row[colmycall] = rec.ADIFstation_callsign;
    row[colsatname] = rec.ADIFSATNAME;
    row[colmygrid] = rec.ADIFMyGrid;
    row[colSrx] = rec.ADIFSrx;
    row[colstx] = rec.ADIFstx;
    row[colstate] = rec.ADIFState;
    row[ColSig] = rec.ADIFSig;
    row[ColSigInfo] = rec.ADIFSigInfo;
    row[coldateoff] = rec.ADIFDateOff;
    row[coltimeoff] = rec.ADIFTimeOff;
    // The row's current marker is passed back in, so writing the row keeps it; assignRow skips the
    // assignment because the view is the marker itself.
    row[Coldebug] = grid.cellView(Coldebug, r);
    // The views point into rec and modes, which both outlive this call; the grid copies the texts
    // into its own block.
    grid.setRowViews(r, row);
    // Adding a row gives the grid a fresh empty last row when r was the old last row.
    grid.setRowCount(grid.RowCount() + 1);
}

void recordFromGridRow(const LogGrid& grid, int r, AdifRecord& rec, const QStringList& modesubmodelist,
                       bool rr73filter, TracePort& trace)
{
    // The row is copied first as Row strings, so the record fields own their texts.
    const LogGrid::Row row = grid.row(r);
    // ADIFLogLine is the only field carried over. Resetting to a default AdifRecord clears
    // everything else, so the line is saved before the reset and restored after it.
    const QString line = rec.ADIFLogLine;
    rec = AdifRecord{};
    rec.ADIFLogLine = line;
    // Every '/' is removed from the date. The mode, submode, date and time cells go to
    // adjustsaveforsubmode together.
    rec.ADIFDate = QString(row[Coldate]).remove(QLatin1Char('/'));
    rec.ADIFTime = row[Coltime];
    rec.ADIFband = row[Colband];
    rec.ADIFCallsign = row[Colcall];
    rec.ADIFRx = row[Colrx];
    rec.ADIFTx = row[Coltx];
    adjustsaveforsubmode(rec, row[ColMode], row[colsubmode], row[Coldate], row[Coltime], modesubmodelist, trace);
    rec.ADIFPower = row[ColPower];
    rec.ADIFGridsquare = row[Colgrid].trimmed();
    rec.ADIFName = row[ColName];
    rec.ADIFComments = row[Colcomments].trimmed();
    rec.ADIFqslsent = row[Colqslsent];
    rec.ADIFqslreceived = row[Colqslreceived];
    rec.ADIFFrequencyString = row[colfreq];
    rec.ADIFIOTA = row[coliota].trimmed();
    rec.ADIFstation_callsign = row[colmycall];
    rec.ADIFSATNAME = row[colsatname];
    rec.ADIFMyGrid = row[colmygrid];
    rec.ADIFSrx = row[colSrx];
    rec.ADIFstx = row[colstx];
    rec.ADIFState = row[colstate];
    rec.ADIFSig = row[ColSig];
    rec.ADIFSigInfo = row[ColSigInfo];
    rec.ADIFDateOff = row[coldateoff].trimmed();
    rec.ADIFTimeOff = row[coltimeoff].trimmed();
    rec.ADIFQTH = row[colqth].trimmed();
    // With the filter on, a grid cell holding exactly "-73-" is not written as a grid square.
    if (rr73filter && rec.ADIFGridsquare == QLatin1String("-73-"))
        rec.ADIFGridsquare.clear();
}

QString gridRowAsTabLine(const LogGrid& grid, int r)
{
    // Builds the UTF-8 line with the byte encoder and decodes it back, so both functions give the
    // same text.
    QByteArray line;
    appendRowAsTabLine(grid, r, line);
    return QString::fromUtf8(line);
}

void appendRowAsTabLine(const LogGrid& grid, int r, QByteArray& out)
{
    // One pass per cell, straight into the output: this runs for every QSO of a log that is
    // printed. A character takes at most three bytes in UTF-8 (a surrogate pair, two units,
    // takes four).
    qsizetype room = kLogColumnCount;
    // The first kLogColumnCount bytes cover the 27 tabs. Three bytes per UTF-16 unit covers every
    // case: a BMP character needs at most three, a pair of two units needs four, and a lone
    // surrogate becomes U+FFFD, which is three.
    for (int c = 0; c < kLogColumnCount; ++c)
        room += 3 * grid.cellView(c, r).size();
    const qsizetype start = out.size();
    // The buffer is grown once to the worst case and trimmed at the end, so the loop writes
    // through a raw pointer without size checks.
    out.resize(start + room);
    unsigned char* to = reinterpret_cast<unsigned char*>(out.data()) + start;
    for (int c = 0; c < kLogColumnCount; ++c) {
        if (c)
            *to++ = '\t';
        const QStringView cell = grid.cellView(c, r);
        for (qsizetype i = 0; i < cell.size(); ++i) {
            char32_t u = cell[i].unicode();
            if (u < 0x80) {
                // Tabs and line breaks become blanks: one QSO stays one line.
                *to++ = (u == '\t' || u == '\n' || u == '\r') ? ' ' : static_cast<unsigned char>(u);
                continue;
            }
            // A valid high-low pair is joined into one code point, and both units are consumed.
            if (QChar::isHighSurrogate(u) && i + 1 < cell.size() && cell[i + 1].isLowSurrogate()) {
                u = QChar::surrogateToUcs4(static_cast<char16_t>(u), cell[i + 1].unicode());
                ++i;
            } else if (QChar::isSurrogate(u)) {
                u = 0xFFFD; // a lone half of a pair: the replacement character
            }
            // Example: U+00DC is below 0x800, so it becomes 0xC0|(0xDC>>6) = 0xC3, and the shared
            // last byte is then 0x80|(0xDC&0x3F) = 0x9C.
            if (u < 0x800) {
                *to++ = static_cast<unsigned char>(0xC0 | (u >> 6));
            } else if (u < 0x10000) {
                *to++ = static_cast<unsigned char>(0xE0 | (u >> 12));
                *to++ = static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3F));
            } else {
                *to++ = static_cast<unsigned char>(0xF0 | (u >> 18));
                *to++ = static_cast<unsigned char>(0x80 | ((u >> 12) & 0x3F));
                *to++ = static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3F));
            }
            *to++ = static_cast<unsigned char>(0x80 | (u & 0x3F));
        }
    }
    // The size is cut back to the bytes actually written, dropping the unused reserve.
    out.resize(to - reinterpret_cast<unsigned char*>(out.data()));
}

} // namespace qeb
