#include "contest/Multipliers.h"

#include "core/LogGrid.h"
#include "core/Ports.h"
#include "core/SharedState.h"
#include "core/TextCodec.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace qeb {

namespace {

const QString kInfo = QStringLiteral("Info");

// Letters of a call in either case: a call from another program's log may be in small letters.
bool isLetter(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

bool isBlank(QStringView text)
{
    for (const QChar c : text)
        if (!c.isSpace())
            return false;
    return true;
}

// --- Prefix of a call

qsizetype prefixLength(QStringView text)
{
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    if (slash >= 0)
        text = text.left(slash + 1);
    const qsizetype length = text.size();
    // 0-based index i stands for position i + 1; "position < length" becomes i + 1 < length.
    qsizetype i = 0;
    if (length >= 2 && isLetter(text[0])) {
        while (i < length && isLetter(text[i]))
            ++i;
        while (i + 1 < length && isDigit(text[i]))
            ++i;
    } else {
        while (i < length && isDigit(text[i]))
            ++i;
        while (i + 1 < length && isLetter(text[i]))
            ++i;
        while (i < length && isDigit(text[i]))
            ++i;
    }
    return i;
}

} // namespace

QString callPrefix(const QString& call)
{
    return call.left(prefixLength(call)).toUpper();
}

QStringView exchangeMultiplier(QStringView cell)
{
    qsizetype i = 0;
    while (i < cell.size() && isDigit(cell[i]))
        ++i;
    // Digits at the start, then blanks, then more text: the serial number is in front.
    if (i > 0 && i < cell.size() && cell[i].isSpace()) {
        const QStringView rest = cell.mid(i).trimmed();
        if (!rest.isEmpty())
            return rest;
    }
    return cell.trimmed();
}

// --- MultiplierList

namespace {

// True when upper-casing cannot change the text: ASCII without "a" to "z".
bool isPlainUpper(QStringView text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80 || (c >= QLatin1Char('a') && c <= QLatin1Char('z')))
            return false;
    return true;
}

std::array<std::uint64_t, 2> headOf(const QString& key)
{
    std::array<std::uint64_t, 2> head{};
    for (qsizetype i = 0; i < 8; ++i)
        head[static_cast<size_t>(i / 4)] = (head[static_cast<size_t>(i / 4)] << 16) | (i < key.size() ? key[i].unicode() : 0u);
    return head;
}

} // namespace

// Orders as QString's operator< on the keys (code unit by code unit, a shorter text first);
// padding the head with 0 keeps that order.
bool MultiplierList::keyLess(const Entry& a, const Entry& b)
{
    if (a.head != b.head)
        return a.head < b.head;
    return a.key < b.key;
}

QStringList MultiplierList::entries() const
{
    QStringList list;
    list.reserve(count());
    for (const Entry& e : entries_)
        list.append(e.text);
    return list;
}

const QString* MultiplierList::find(QStringView text) const
{
    auto it = byKey_.cend();
    if (isPlainUpper(text)) {
        it = byKey_.constFind(text);
    } else {
        const QString key = text.toString().toUpper();
        it = byKey_.constFind(QStringView(key));
    }
    return it == byKey_.cend() ? nullptr : &it.value().text;
}

int MultiplierList::indexOf(QStringView text) const
{
    const QString* entry = find(text);
    if (!entry)
        return -1;
    for (int i = 0; i < count(); ++i)
        if (at(i) == *entry)
            return i;
    return -1;
}

bool MultiplierList::add(const QString& text)
{
    if (contains(text))
        return false;
    Entry entry{text, text.toUpper()};
    entry.head = headOf(entry.key);
    byKey_.insert(QStringView(entry.key), Keyed{entry.key, entry.text});
    auto at = entries_.end();
    if (sorted_)
        at = std::upper_bound(entries_.begin(), entries_.end(), entry, keyLess);
    entries_.insert(at, std::move(entry));
    return true;
}

bool MultiplierList::remove(QStringView text)
{
    const int index = indexOf(text);
    if (index < 0)
        return false;
    const Entry& entry = entries_[static_cast<size_t>(index)];
    if (selected_ == entry.text)
        selected_.clear();
    byKey_.remove(QStringView(entry.key));
    entries_.erase(entries_.begin() + index);
    return true;
}

void MultiplierList::clear()
{
    byKey_.clear();
    entries_.clear();
    selected_.clear();
}

void MultiplierList::setSorted(bool on)
{
    sorted_ = on;
    if (on)
        std::sort(entries_.begin(), entries_.end(), keyLess);
}

void MultiplierList::select(QStringView text)
{
    const QString* entry = find(text);
    selected_ = entry ? *entry : QString();
}

int MultiplierList::selectedIndex() const
{
    if (selected_.isEmpty())
        return -1;
    for (int i = 0; i < count(); ++i)
        if (at(i) == selected_)
            return i;
    return -1;
}

QString MultiplierList::selectedText() const
{
    return selectedIndex() < 0 ? QString() : selected_;
}

// --- MultiplierBandTable

MultiplierBandTable::MultiplierBandTable()
{
    clear();
}

void MultiplierBandTable::clear()
{
    rows_.assign(2, Row{});
    rows_[0] = Row{QStringLiteral("Band"), QStringLiteral("QSOs"), QStringLiteral("Mult")};
}

void MultiplierBandTable::appendRow(const QString& band, const QString& qsos, const QString& mults)
{
    rows_.back() = Row{band, qsos, mults};
    rows_.emplace_back();
}

qint64 MultiplierBandTable::columnTotal(int column) const
{
    qint64 total = 0;
    for (int row = 1; row < RowCount() - 1; ++row)
        total += cell(column, row).toLongLong();
    return total;
}

int MultiplierBandTable::findBand(const QString& band, bool trimCells) const
{
    for (int r = 1; r < RowCount(); ++r) {
        const QString& cellText = cell(ColBand, r);
        if (trimCells ? QStringView(cellText).trimmed() == band : cellText == band)
            return r;
    }
    return -1;
}

void MultiplierBandTable::SGMultipliersSelectCell(int column, int row)
{
    SGMultipliersSR = row;
    SGMultipliersSelectedColumn = column;
    SGMultipliersSelectedband = row >= 0 && row < RowCount() ? cell(ColBand, row).trimmed() : QString();
}

Colour MultiplierBandTable::rowColour(int row, const QString& bandField, const SharedState& st, Colour windowColour) const
{
    if (row == 0)
        return rgbColour(0xC0, 0xC0, 0xC0);
    if (row == SGMultipliersSR)
        return st.clselectedrow;
    // An empty band field would otherwise pick the empty last row.
    if (!bandField.isEmpty() && row < RowCount() && cell(ColBand, row) == bandField)
        return st.Clnewgridonband;
    return row % 2 == 0 ? st.clevenrow : windowColour;
}

// --- Multipliers

Multipliers::Multipliers(SharedState& st, TracePort& trace) : st_(st), trace_(trace) {}

void Multipliers::setLabelCount(int count)
{
    Label8multipliers = QStringLiteral("Band Multipliers: ") + QString::number(count);
}

void Multipliers::initializeSGmultipliers()
{
    listBand_.clear();
    SGMultipliers.clear();
    Label8multipliers.clear();
}

void Multipliers::PutBandsinMultiplierMatrix(const QStringList& bandList)
{
    SGMultipliers.clear();
    for (const QString& band : bandList)
        SGMultipliers.appendRow(band, QStringLiteral("0"), QStringLiteral("0"));
}

void Multipliers::LoadListBoxMultipliers()
{
    const QString& path = st_.FileContestMultipliers;
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        FlagMultiplerFileExists = false;
        return;
    }
    const QString text = decodeText(file.readAll());
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the line break that ends the last line
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    MultipliersStringlist = lines;
    FlagMultiplerFileExists = true;
    trace_.showdebugline(kInfo, QStringLiteral("Multipliers file ") + path + QStringLiteral("loaded"));
}

void Multipliers::determineprefix(const QString& call)
{
    if (takePrefix(call))
        setLabelCount(ListBoxmultipliers.count());
}

bool Multipliers::takePrefix(QStringView call)
{
    if (isBlank(call))
        return false;
    const QStringView prefix = call.left(prefixLength(call));
    // A call without a prefix (lower case, leading blank) is no multiplier.
    if (prefix.isEmpty()) {
        st_.DXprefix.clear();
        return false;
    }
    bool added = false;
    if (const QString* known = ListBoxmultipliers.find(prefix)) {
        st_.DXprefix = *known; // shares the entry's text: a known prefix costs no allocation
    } else {
        st_.DXprefix = prefix.toString().toUpper();
        ListBoxmultipliers.add(st_.DXprefix);
        trace_.showdebugline(kInfo, QStringLiteral("Adding prefix ") + st_.DXprefix);
        added = true;
    }
    ListBoxmultipliers.selectEntry(st_.DXprefix);
    return added;
}

namespace {

// How far ahead the band scans ask for a row's texts: a large log does not fit the caches, and
// the rows of one band are scattered over it, so a scan waits on memory far more than it
// computes unless those waits overlap.
constexpr int kPrefetchDistance = 16;

// A text of one to eight ASCII characters in capitals as one number (0 when the text is empty,
// longer or not ASCII): for such texts, equal numbers mean equal multipliers.
std::uint64_t packedUpper(QStringView text)
{
    if (text.isEmpty() || text.size() > 8)
        return 0;
    std::uint64_t key = 0;
    for (const QChar c : text) {
        char16_t u = c.unicode();
        if (u == 0 || u > 127)
            return 0;
        if (u >= u'a' && u <= u'z')
            u = static_cast<char16_t>(u - (u'a' - u'A'));
        key = (key << 8) | u;
    }
    return key;
}

// A set of nonzero numbers, open addressing: the band scan asks it once per row.
class PackedKeySet {
public:
    PackedKeySet() : slots_(1024, 0) {}
    // True when the key was not in the set (and is now).
    bool insert(std::uint64_t key)
    {
        if (2 * (count_ + 1) > slots_.size())
            grow();
        size_t i = slotOf(key);
        while (slots_[i] != 0) {
            if (slots_[i] == key)
                return false;
            i = (i + 1) & (slots_.size() - 1);
        }
        slots_[i] = key;
        ++count_;
        return true;
    }

private:
    size_t slotOf(std::uint64_t key) const
    {
        return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & (slots_.size() - 1);
    }
    void grow()
    {
        std::vector<std::uint64_t> old(slots_.size() * 2, 0);
        old.swap(slots_);
        count_ = 0;
        for (std::uint64_t key : old)
            if (key)
                insert(key);
    }

    std::vector<std::uint64_t> slots_;
    size_t count_ = 0;
};

// Rows 1 on whose band cell equals the band exactly, found by the grid's band numbers.
std::vector<int> rowsOnBand(const LogGrid& log, const QString& band)
{
    std::vector<int> rows;
    const int id = log.findBandId(band);
    if (id < 0)
        return rows;
    const int end = log.RowCount();
    for (int r = 1; r < end; ++r)
        if (log.bandId(r) == id && (id != LogGrid::kBandIdOverflow || log.cellView(Colband, r) == band))
            rows.push_back(r);
    return rows;
}

} // namespace

// The list is rebuilt from the rows each time, not kept in an index: every edit, sort and
// deletion of the log would have to keep an index right, and the scan is fast enough (a band
// of a 100,000-QSO log in a few milliseconds, see bench_multipliers): one pass finds the band's
// rows, a second reads their calls or exchanges.
// The trace gets one line per multiplier added, under every scheme; a line per QSO would put
// thousands of lines into the debug window at each band change.
// Under the countries scheme a QSO counts when its received exchange is not blank; whether the
// exchange happens to spell one of the prefixes already listed does not matter.
void Multipliers::DetermineMultipliersForBand(const LogGrid& log, const QString& band)
{
    if (isBlank(band))
        return;
    countBand(log, band, rowsOnBand(log, band));
}

void Multipliers::countBand(const LogGrid& log, const QString& band, const std::vector<int>& rows)
{
    ListBoxmultipliers.clear();
    ListBoxmultipliers.setSorted(false);
    listBand_ = band;
    trace_.showdebugline(kInfo, QString());
    trace_.showdebugline(kInfo, QStringLiteral("Loading multipliers for ") + band);

    const int scheme = st_.contestMultiplier;
    if (scheme == MultiplierPrefix || scheme == MultiplierCountries) {
        // Most rows bring a prefix already counted: those are told apart by a number in a
        // small set before any text is looked up or copied. The list's selection and
        // DXprefix end as the row-by-row way leaves them: from the last row with a prefix,
        // cleared when a later row has a call without one.
        PackedKeySet seen;
        int lastWithPrefix = -1;
        bool clearedSince = false;
        for (size_t i = 0; i < rows.size(); ++i) {
            if (i + kPrefetchDistance < rows.size())
                log.prefetchRow(rows[i + kPrefetchDistance]);
            const int r = rows[i];
            if (scheme == MultiplierCountries && isBlank(log.cellView(colSrx, r)))
                continue;
            const QStringView call = log.cellView(Colcall, r);
            if (isBlank(call))
                continue;
            const QStringView prefix = call.left(prefixLength(call));
            if (prefix.isEmpty()) {
                clearedSince = true;
                continue;
            }
            clearedSince = false;
            lastWithPrefix = r;
            const std::uint64_t key = packedUpper(prefix);
            if (key && !seen.insert(key))
                continue;
            takePrefix(call);
        }
        if (lastWithPrefix >= 0)
            takePrefix(log.cellView(Colcall, lastWithPrefix));
        if (clearedSince)
            st_.DXprefix.clear();
    } else if (scheme == MultiplierExchange) {
        PackedKeySet seen;
        for (size_t i = 0; i < rows.size(); ++i) {
            if (i + kPrefetchDistance < rows.size())
                log.prefetchRow(rows[i + kPrefetchDistance]);
            const std::uint64_t key = packedUpper(exchangeMultiplier(log.cellView(colSrx, rows[i])));
            if (key && !seen.insert(key))
                continue;
            takeRow(log, rows[i], scheme);
        }
        // The selection is the last row's multiplier, none when it has none.
        if (!rows.empty())
            ListBoxmultipliers.select(exchangeMultiplier(log.cellView(colSrx, rows.back())));
    }

    ListBoxmultipliers.setSorted(true);
    setLabelCount(ListBoxmultipliers.count());
}

void Multipliers::takeRow(const LogGrid& log, int r, int scheme)
{
    const QStringView exchange = log.cellView(colSrx, r);
    switch (scheme) {
    case MultiplierPrefix:
        takePrefix(log.cellView(Colcall, r));
        break;
    case MultiplierExchange: {
        const QStringView multiplier = exchangeMultiplier(exchange);
        if (!multiplier.isEmpty() && !ListBoxmultipliers.contains(multiplier)) {
            const QString text = multiplier.toString();
            ListBoxmultipliers.add(text);
            trace_.showdebugline(kInfo, QStringLiteral("Adding multiplier ") + text);
        }
        ListBoxmultipliers.select(multiplier);
        break;
    }
    case MultiplierCountries:
        if (!isBlank(exchange))
            takePrefix(log.cellView(Colcall, r));
        break;
    }
}

MultiplierHint Multipliers::hintFor(const LogGrid& log, const QString& call, const QString& exchange,
                                    const QString& band) const
{
    MultiplierHint hint;
    const int scheme = st_.contestMultiplier;
    if (isBlank(band))
        return hint;
    QString multiplier;
    if (scheme == MultiplierPrefix || scheme == MultiplierCountries) {
        const QStringView typed = QStringView(call).trimmed();
        multiplier = typed.left(prefixLength(typed)).toString().toUpper();
    } else if (scheme == MultiplierExchange) {
        // Stored as " " + exchange (after the serial number, if any): the same cut.
        multiplier = exchangeMultiplier(QString(QLatin1Char(' ') + exchange)).toString();
    } else {
        return hint;
    }
    if (multiplier.isEmpty())
        return hint;
    hint.multiplier = multiplier;

    bool worked = false;
    if (band == listBand_ && ListBoxmultipliers.sorted()) {
        worked = ListBoxmultipliers.contains(multiplier);
    } else {
        // Another band's list is on show: that band's rows say it.
        for (const int r : rowsOnBand(log, band)) {
            if (scheme == MultiplierExchange) {
                worked = exchangeMultiplier(log.cellView(colSrx, r)).compare(multiplier, Qt::CaseInsensitive) == 0;
            } else {
                if (scheme == MultiplierCountries && isBlank(log.cellView(colSrx, r)))
                    continue;
                const QStringView c = log.cellView(Colcall, r);
                worked = !isBlank(c) && c.left(prefixLength(c)).compare(multiplier, Qt::CaseInsensitive) == 0;
            }
            if (worked)
                break;
        }
    }
    hint.kind = worked ? MultiplierHint::Kind::Worked : MultiplierHint::Kind::New;
    return hint;
}

void Multipliers::addLoggedQso(const LogGrid& log, int row, const QString& band)
{
    AddQSOtoSGmultipliers(band);
    if (isBlank(band))
        return;
    const int scheme = st_.contestMultiplier;
    const bool counted = scheme == MultiplierPrefix || scheme == MultiplierExchange || scheme == MultiplierCountries;
    if (band != listBand_ || !ListBoxmultipliers.sorted()) {
        DetermineMultipliersForBand(log, band);
    } else if (counted && row >= 1 && row < log.RowCount() && log.cellView(Colband, row) == band) {
        takeRow(log, row, scheme);
        setLabelCount(ListBoxmultipliers.count());
    }
    incrementmultipliersforband(band, ListBoxmultipliers.count());
}

QString Multipliers::incrementcellvalue(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok) {
        trace_.showdebugline(QStringLiteral("Error"), QStringLiteral("In Cell increment calcualtion for ") + text);
        return QStringLiteral("???");
    }
    return QString::number(static_cast<qint64>(value) + 1);
}

void Multipliers::AddQSOtoSGmultipliers(const QString& band)
{
    if (band.isEmpty())
        return;
    const int row = SGMultipliers.findBand(band, false);
    if (row < 0) {
        SGMultipliers.appendRow(band, QStringLiteral("1"), QStringLiteral("1"));
        return;
    }
    using T = MultiplierBandTable;
    SGMultipliers.setCell(T::ColQSOs, row, incrementcellvalue(SGMultipliers.cell(T::ColQSOs, row)));
}

void Multipliers::incrementmultipliersforband(const QString& band, int count)
{
    if (band.isEmpty())
        return;
    const int row = SGMultipliers.findBand(band, true);
    if (row < 0)
        return;
    SGMultipliers.setCell(MultiplierBandTable::ColMult, row, QString::number(count));
    setLabelCount(count);
}

void Multipliers::SetUpQSOcountforbandinSGmultipliers(const LogGrid& log)
{
    using T = MultiplierBandTable;
    // Counted as numbers and written once: the same cells as counting each QSO into the
    // table, without a text per QSO.
    std::vector<qint64> counts;
    for (int row = 1; row < SGMultipliers.RowCount() - 1; ++row) {
        bool ok = false;
        counts.push_back(SGMultipliers.cell(T::ColQSOs, row).toLongLong(&ok));
        if (!ok) {
            // A count that is no number is reported as each QSO is added.
            for (int r = 1; r < log.RowCount(); ++r)
                AddQSOtoSGmultipliers(log.cellView(Colband, r).trimmed().toString());
            return;
        }
    }
    QString lastBand;
    int lastRow = -1;
    for (int r = 1; r < log.RowCount(); ++r) {
        const QStringView band = log.cellView(Colband, r).trimmed();
        if (band.isEmpty())
            continue;
        if (lastRow < 0 || band != lastBand) {
            lastRow = SGMultipliers.findBand(band.toString(), false);
            if (lastRow < 0) {
                // A band the contest does not list gets a row of its own: one QSO, one multiplier.
                SGMultipliers.appendRow(band.toString(), QStringLiteral("1"), QStringLiteral("1"));
                lastRow = SGMultipliers.RowCount() - 2;
                counts.push_back(1);
                lastBand = band.toString();
                continue;
            }
            lastBand = band.toString();
        }
        ++counts[static_cast<size_t>(lastRow - 1)];
    }
    for (int row = 1; row < SGMultipliers.RowCount() - 1; ++row)
        SGMultipliers.setCell(T::ColQSOs, row, QString::number(counts[static_cast<size_t>(row - 1)]));
}

void Multipliers::PutMultipliersinMultiplierMatrix(const LogGrid& log, const QStringList& bandList)
{
    // One pass sorts the rows by band (by the grid's band numbers); each band is then counted
    // from its own rows.
    std::vector<std::vector<int>> rowsByBand(static_cast<size_t>(bandList.size()));
    std::vector<std::pair<int, size_t>> slotOfId; // band number -> the band's first place in the list
    for (qsizetype i = 0; i < bandList.size(); ++i) {
        const int id = log.findBandId(bandList[i]);
        if (id >= 0 && std::none_of(slotOfId.begin(), slotOfId.end(), [id](const auto& s) { return s.first == id; }))
            slotOfId.emplace_back(id, static_cast<size_t>(i));
    }
    const int end = log.RowCount();
    for (int r = 1; r < end; ++r) {
        const int id = log.bandId(r);
        for (const auto& [known, slot] : slotOfId) {
            if (known != id)
                continue;
            if (id == LogGrid::kBandIdOverflow) {
                // Bands beyond the grid's table: find the listed band by its text.
                const QStringView text = log.cellView(Colband, r);
                for (qsizetype i = 0; i < bandList.size(); ++i)
                    if (bandList[i] == text) {
                        rowsByBand[static_cast<size_t>(i)].push_back(r);
                        break;
                    }
            } else {
                rowsByBand[slot].push_back(r);
            }
            break;
        }
    }
    for (qsizetype i = 0; i < bandList.size(); ++i) {
        const QString& band = bandList[i];
        st_.StrDebug = band;
        const qsizetype first = bandList.indexOf(band);
        if (!isBlank(band))
            countBand(log, band, rowsByBand[static_cast<size_t>(first)]);
        incrementmultipliersforband(band, ListBoxmultipliers.count());
    }
}

bool Multipliers::ItsaNewMuliplierinTheLog(LogGrid& log, const QString& text)
{
    if (isBlank(text))
        return false;
    const int scheme = st_.contestMultiplier;
    if (scheme != MultiplierPrefix && scheme != MultiplierExchange)
        return true;
    const QStringView exchange = QStringView(text).trimmed();
    bool isNew = true;
    for (int r = 1; r < log.RowCount(); ++r) {
        const bool found = scheme == MultiplierPrefix
                               ? log.cellView(Colcall, r).startsWith(text, Qt::CaseInsensitive)
                               : exchangeMultiplier(log.cellView(colSrx, r)).compare(exchange, Qt::CaseInsensitive) == 0;
        if (found) {
            markFound(log, r);
            isNew = false;
        }
    }
    return isNew;
}

namespace {

// Empties `prior` and the log's marker column, then copies the rows that match into `prior`,
// most recent first, and marks them "F".
template <typename Matches>
void listMatchingRows(LogGrid& log, LogGrid& prior, Matches matches)
{
    Grid_Cleardebugcolumn(log);
    LogGrid::BulkChange priorChange(prior);
    GridClear_Stringgrid(prior);
    for (int r = log.RowCount() - 1; r >= 1; --r) {
        if (!matches(r))
            continue;
        markFound(log, r);
        const int last = prior.RowCount() - 1;
        prior.setRow(last, log.row(r));
        prior.setRowCount(last + 2);
    }
}

} // namespace

void Multipliers::Searchlogforprefix(LogGrid& log, LogGrid& prior, const QString& text, int column)
{
    if (isBlank(text))
        return;
    listMatchingRows(log, prior, [&](int r) { return log.cellView(column, r).startsWith(text, Qt::CaseInsensitive); });
}

void Multipliers::Searchlogforexchange(LogGrid& log, LogGrid& prior, const QString& text)
{
    if (isBlank(text))
        return;
    const QStringView wanted = QStringView(text).trimmed();
    listMatchingRows(log, prior, [&](int r) {
        return exchangeMultiplier(log.cellView(colSrx, r)).compare(wanted, Qt::CaseInsensitive) == 0;
    });
}

void Multipliers::ListBoxmultipliersClick(LogGrid& log, LogGrid& prior, const QString& entry)
{
    Grid_Cleardebugcolumn(log);
    if (st_.contestMultiplier == MultiplierPrefix)
        Searchlogforprefix(log, prior, entry, Colcall);
    else if (st_.contestMultiplier == MultiplierExchange)
        Searchlogforexchange(log, prior, entry);
}

QString Multipliers::deleteMenuCaption() const
{
    return QStringLiteral("Delete ") + ListBoxmultipliers.selectedText();
}

bool Multipliers::deleteSelectedMultiplier(DialogPort& dialogs, const QString& bandField)
{
    const QString entry = ListBoxmultipliers.selectedText();
    if (ListBoxmultipliers.selectedIndex() < 0)
        return false;
    if (!dialogs.AskQuestion(QStringLiteral(" Delete ") + entry, QStringLiteral("Are you sure ?"), false, clBtnFace))
        return false;
    ListBoxmultipliers.remove(entry);
    listBand_.clear(); // the list no longer matches the log: the next QSO counts the band afresh
    const int count = ListBoxmultipliers.count();
    setLabelCount(count);
    incrementmultipliersforband(bandField, count);
    return true;
}

std::optional<Colour> Multipliers::checkReceivedExchange(LogGrid& log, const QString& exchange, DialogPort& dialogs)
{
    if (isBlank(exchange) || st_.contestMultiplier == MultiplierNone || !FlagMultiplerFileExists)
        return std::nullopt;
    const QStringView wanted = QStringView(exchange).trimmed();
    const bool listed = std::any_of(MultipliersStringlist.cbegin(), MultipliersStringlist.cend(), [&](const QString& line) {
        return QStringView(line).trimmed().compare(wanted, Qt::CaseInsensitive) == 0;
    });
    if (!listed) {
        dialogs.AskQuestion(QStringLiteral("QEB Contest error"), exchange + QStringLiteral(" is not valid"), false, st_.clError);
        return std::nullopt;
    }
    return ItsaNewMuliplierinTheLog(log, exchange) ? st_.Clnewgridonband : st_.cllogpanel;
}

} // namespace qeb
