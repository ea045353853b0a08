/*
 * Loads a super-check-partial call list and answers per-keystroke searches over its calls and the
 * log's. ScpList parses the text into distinct upper-case calls in byte order, packed into one
 * string. CheckPartial copies them into its own packed buffer, where each call gets an id. Ids are
 * indexed two ways: by an open-addressed hash table for exact probes, and by one id list per
 * character pair for substring candidates. setScp rebuilds everything and re-adds the log's calls
 * after the file's, so file ids stay below scpCount_ and clearLogCalls can cut the log's calls off
 * the end.
 */
#include "lookup/CheckPartial.h"

#include "lookup/ReferenceFile.h"

#include "core/LogGrid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace qeb {

namespace {

// The package's file is half a megabyte.
constexpr qint64 kMaxFileBytes = 64LL * 1024 * 1024;

// Characters are indexed A-Z 0..25, 0-9 26..35, '/' 36, anything else 37.
constexpr int kCodes = 38;
// The characters nPlusOne tries at each position, in code order; any other character is never
// tried.
constexpr std::string_view kCallCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/";

// Maps A to 0 … Z to 25, 0 to 26 … 9 to 35 and '/' to 36. Every other byte maps to 37, so pairs
// with such bytes share lists. For example, codeOf('K') is 10 and codeOf('3') is 29.
constexpr int codeOf(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= '0' && c <= '9')
        return 26 + (c - '0');
    return c == '/' ? 36 : 37;
}

// An index into the 38 × 38 = 1444 pair lists; "K3" gives 10 × 38 + 29 = 409.
constexpr int pairOf(char a, char b) { return codeOf(a) * kCodes + codeOf(b); }

// XORs in and multiplies for each byte. The final shift folds high bits down because find and
// insertIntoTable keep only the low bits under the mask.
std::uint64_t hashOf(std::string_view s)
{
    std::uint64_t h = 14695981039346656037ull;
    for (char c : s) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h ^ (h >> 29);
}

bool isCallByte(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/'; }

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The typed text in capitals without surrounding blanks; false when it holds a character outside
// printable ASCII, which no call has.
bool typedKey(QStringView typed, std::string& key)
{
    // Lower-case letters become capitals. Any blank or control character inside the trimmed text
    // rejects it: "k3lr " gives "K3LR", while "K3 LR" gives false.
    const QStringView t = typed.trimmed();
    key.clear();
    for (const QChar ch : t) {
        const char16_t u = ch.unicode();
        if (u < 0x21 || u > 0x7e)
            return false;
        key += upper(static_cast<char>(u));
    }
    return true;
}

// Each byte becomes one QChar, so packed calls convert without decoding.
QString latin1(std::string_view s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

} // namespace

QString defaultScpPath(const QString& stationDir)
{
    // An empty station directory is not searched, even if the current directory holds the file.
    const QString own = QDir(stationDir).filePath(QStringLiteral("MASTER.SCP"));
    return !stationDir.isEmpty() && QFileInfo(own).isFile() ? own : QStringLiteral("/usr/share/hamradio-files/MASTER.SCP");
}

// --- ScpList

void ScpList::clear()
{
    calls_.clear();
    starts_.clear();
    skipped_ = 0;
}

std::string_view ScpList::call(int index) const
{
    // A call ends at the '\n' that loadData writes after every call, so find always stops inside
    // the string. The index must lie in [0, count()).
    const size_t start = starts_[static_cast<size_t>(index)];
    const size_t end = calls_.find('\n', start);
    return std::string_view(calls_).substr(start, end - start);
}

bool ScpList::load(const QString& path, QString* error)
{
    clear();
    const std::optional<QByteArray> text = readReferenceFile(path, kMaxFileBytes, QStringLiteral("call list"), error);
    return text && loadData(*text, path, error);
}

bool ScpList::loadData(const QByteArray& text, const QString& sourceName, QString* error)
{
    clear();
    // The whole text is upper-cased first, so "k3lr" and "K3LR" collapse into one call at the
    // dedupe below.
    std::string upperText(text.constData(), static_cast<size_t>(text.size()));
    for (char& c : upperText)
        c = upper(c);
    std::vector<std::string_view> calls;
    // A guess of about seven bytes per line; it only sizes the reservation.
    calls.reserve(static_cast<size_t>(text.size() / 7));
    // The views pushed into calls point into upperText, which must outlive the packing loop below.
    const std::string_view all(upperText);
    int lineNumber = 0;
    int firstSkipped = 0;
    QString firstReason;
    size_t pos = 0;
    while (pos < all.size()) {
        size_t end = all.find('\n', pos);
        if (end == std::string_view::npos)
            end = all.size();
        std::string_view line = all.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        // Strips the '\r' of CRLF files along with trailing blanks, and then leading blanks. A
        // line is a comment only if '#' is its first character after the blanks.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        if (line.empty() || line.front() == '#')
            continue;
        QString reason;
        if (line.size() > static_cast<size_t>(kMaxCallLength))
            reason = QStringLiteral("longer than %1 characters").arg(kMaxCallLength);
        else if (!std::all_of(line.begin(), line.end(), isCallByte))
            reason = QStringLiteral("not a call: only letters, digits and '/' make one");
        if (reason.isEmpty()) {
            calls.push_back(line);
            continue;
        }
        // Every rejected line is counted, but only the first one's line number and reason are kept
        // for the message.
        if (skipped_++ == 0) {
            firstSkipped = lineNumber;
            firstReason = reason;
        }
    }
    // Sorting before unique puts duplicates next to each other, so each call is kept once;
    // duplicates do not count as skipped lines.
    std::sort(calls.begin(), calls.end());
    calls.erase(std::unique(calls.begin(), calls.end()), calls.end());
    size_t bytes = 0;
    for (std::string_view c : calls)
        bytes += c.size() + 1;
    calls_.reserve(bytes);
    starts_.reserve(calls.size());
    for (std::string_view c : calls) {
        // Offsets are stored as 32-bit values into calls_.
        starts_.push_back(static_cast<std::uint32_t>(calls_.size()));
        calls_ += c;
        calls_ += '\n';
    }
    if (skipped_ == 0 && count() > 0)
        return true;
    if (skipped_ == 0) {
        if (error)
            *error = sourceName + QStringLiteral(" holds no call");
        return false;
    }
    if (error)
        *error = QStringLiteral("%1: %2 skipped, the first at line %3 (%4); %5")
                     .arg(sourceName,
                          skipped_ == 1 ? QStringLiteral("1 line was") : QStringLiteral("%1 lines were").arg(skipped_),
                          QString::number(firstSkipped), firstReason,
                          count() == 1 ? QStringLiteral("the 1 call of the other lines is taken")
                                       : QStringLiteral("the %1 calls of the other lines are taken").arg(count()));
    return false;
}

// --- CheckPartial

CheckPartial::CheckPartial() : pairs_(static_cast<size_t>(kCodes * kCodes))
{
    // The table size must be a power of two, because find and insertIntoTable wrap slots with size
    // − 1 as a mask.
    rebuildTable(1024);
}

CallMatch CheckPartial::matchOf(std::uint32_t id) const
{
    return {latin1(entry(id)), (flags_[id] & InLog) != 0, (flags_[id] & InScp) != 0};
}

std::int64_t CheckPartial::find(std::string_view call) const
{
    // Linear probing that ends at the first free slot. add keeps at most half the slots taken, so
    // a free slot always exists and the loop ends.
    const size_t mask = table_.size() - 1;
    for (size_t slot = hashOf(call) & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t v = table_[slot];
        if (v == 0)
            return -1;
        // Slots hold id + 1, so 0 can mark a free slot and id 0 can still be stored.
        if (entry(v - 1) == call)
            return v - 1;
    }
}

void CheckPartial::insertIntoTable(std::uint32_t id)
{
    const size_t mask = table_.size() - 1;
    size_t slot = hashOf(entry(id)) & mask;
    while (table_[slot] != 0)
        slot = (slot + 1) & mask;
    table_[slot] = id + 1;
}

void CheckPartial::rebuildTable(size_t capacity)
{
    // Reinserts every id from scratch. Clearing single slots out of a linear-probe table would
    // break the chains of calls stored past them, so shrinking also goes through here.
    table_.assign(capacity, 0);
    for (std::uint32_t id = 0; id < starts_.size(); ++id)
        insertIntoTable(id);
}

void CheckPartial::add(std::string_view call, std::uint8_t flag)
{
    // For a known call, the flags are merged and the call gets no new pair entries. logCalls_
    // grows only the first time the call is marked as in the log.
    if (const std::int64_t known = find(call); known >= 0) {
        std::uint8_t& f = flags_[static_cast<size_t>(known)];
        if ((flag & InLog) && !(f & InLog))
            ++logCalls_;
        f |= flag;
        return;
    }
    const auto id = static_cast<std::uint32_t>(starts_.size());
    starts_.push_back(static_cast<std::uint32_t>(buf_.size()));
    // Lengths fit in a byte because file calls are at most 20 characters and log calls at most 32.
    lengths_.push_back(static_cast<std::uint8_t>(call.size()));
    flags_.push_back(flag);
    buf_ += call;
    if (flag & InLog)
        ++logCalls_;
    // Doubles the table once more than half of it would be taken, which keeps probe chains short
    // and find's loop finite.
    if ((starts_.size()) * 2 > table_.size())
        rebuildTable(table_.size() * 2);
    else
        insertIntoTable(id);
    // Lists every neighbouring pair of the call. This id is the newest in every list it joins, so
    // checking list.back() catches a repeat: "ABAB" holds AB twice but is listed under it once.
    // Ids in each list therefore ascend.
    for (size_t i = 0; i + 1 < call.size(); ++i) {
        std::vector<std::uint32_t>& list = pairs_[static_cast<size_t>(pairOf(call[i], call[i + 1]))];
        if (list.empty() || list.back() != id) // a call holding a pair twice is listed once
            list.push_back(id);
    }
}

void CheckPartial::setScp(const ScpList& scp)
{
    // The log's calls are copied out as strings before buf_ is cleared, because entry() views
    // point into buf_.
    std::vector<std::string> logCalls;
    for (std::uint32_t id = 0; id < starts_.size(); ++id)
        if (flags_[id] & InLog)
            logCalls.emplace_back(entry(id));
    buf_.clear();
    starts_.clear();
    lengths_.clear();
    flags_.clear();
    for (std::vector<std::uint32_t>& list : pairs_)
        list.clear();
    logCalls_ = 0;
    size_t capacity = 1024;
    // Sizes the table to at least twice all the calls, so no rebuild happens while filling it. For
    // 40,000 file calls and 1,000 log calls, 82,000 rounds up to 131,072 slots.
    while (capacity < static_cast<size_t>(scp.count() + static_cast<int>(logCalls.size())) * 2)
        capacity *= 2;
    table_.assign(capacity, 0);
    for (int i = 0; i < scp.count(); ++i)
        add(scp.call(i), InScp);
    // Taken after the file's calls and before the log's, so every id below it is a file call.
    scpCount_ = static_cast<std::uint32_t>(starts_.size());
    // A log call already in the file only gains the InLog flag and keeps its file id.
    for (const std::string& c : logCalls)
        add(c, InLog);
    trimPairLists();
}

// The pair lists grow by doubling; once a whole list of calls is in, the room left over goes.
void CheckPartial::trimPairLists()
{
    for (std::vector<std::uint32_t>& list : pairs_)
        list.shrink_to_fit();
}

void CheckPartial::clearLogCalls()
{
    // The file's calls come first; the log's own calls are cut off the end.
    const std::uint32_t keep = scpCount_;
    // Log-only calls are always appended after the file's calls, so they are exactly the ids from
    // keep up. Their bytes start at starts_[keep].
    if (keep < starts_.size())
        buf_.resize(starts_[keep]);
    starts_.resize(keep);
    lengths_.resize(keep);
    flags_.resize(keep);
    // File calls may also carry InLog, so their flags are reset to the file's alone.
    for (std::uint8_t& f : flags_)
        f = InScp;
    // Ids ascend in each pair list, so the removed ids all sit at the tail.
    for (std::vector<std::uint32_t>& list : pairs_)
        while (!list.empty() && list.back() >= keep)
            list.pop_back();
    logCalls_ = 0;
    rebuildTable(table_.size());
}

bool CheckPartial::addLogCall(QStringView call)
{
    std::string key;
    // Rejects text with a non-printable or non-ASCII character or a blank inside, empty text and
    // text over 32 characters. Other printable characters, such as '-', are still taken.
    if (!typedKey(call, key) || key.empty() || key.size() > static_cast<size_t>(kMaxLogCallLength))
        return false;
    add(key, InLog);
    return true;
}

void CheckPartial::setLogCalls(const QStringList& calls)
{
    clearLogCalls();
    for (const QString& c : calls)
        addLogCall(c);
}

void CheckPartial::setLogCalls(const LogGrid& log)
{
    clearLogCalls();
    // QSO rows run from 1 to qsoCount.
    for (int r = 1; r <= log.qsoCount(); ++r)
        addLogCall(log.cellView(Colcall, r));
    // Trimmed once after the bulk load; a single addLogCall leaves the pair lists' spare room in
    // place.
    trimPairLists();
}

std::vector<CallMatch> CheckPartial::partial(QStringView typed, int limit) const
{
    std::string key;
    // Texts shorter than two characters have no pair, so they have no candidate list.
    if (limit <= 0 || !typedKey(typed, key) || key.size() < 2)
        return {};
    // The calls holding the text's rarest pair of characters are the only candidates.
    const std::vector<std::uint32_t>* candidates = nullptr;
    // Every call holding the text holds each of its pairs, so any of these lists contains all
    // hits. The shortest list gives the fewest calls to check. For "K3L", the shorter of the lists
    // for K3 and 3L is used.
    for (size_t i = 0; i + 1 < key.size(); ++i) {
        const std::vector<std::uint32_t>& list = pairs_[static_cast<size_t>(pairOf(key[i], key[i + 1]))];
        if (!candidates || list.size() < candidates->size())
            candidates = &list;
    }
    struct Hit {
        std::uint32_t id;
        std::uint8_t rank; // 0 the text itself, 1 starts with it, 2 holds it
        std::uint8_t length;
    };
    std::vector<Hit> hits;
    const size_t n = key.size();
    // An id appears at most once in a pair list, so no call is reported twice.
    for (const std::uint32_t id : *candidates) {
        const size_t length = lengths_[id];
        if (length < n)
            continue;
        const std::string_view call = entry(id);
        const size_t at = call.find(key);
        if (at == std::string_view::npos)
            continue;
        // Ranks the hit: for the text "K3L", the call "K3L" gets 0, "K3LR" gets 1 and "WK3L" gets
        // 2.
        hits.push_back({id, static_cast<std::uint8_t>(length == n ? 0 : at == 0 ? 1 : 2), static_cast<std::uint8_t>(length)});
    }
    auto better = [this](const Hit& a, const Hit& b) {
        if (a.rank != b.rank)
            return a.rank < b.rank;
        if (a.length != b.length)
            return a.length < b.length;
        // The byte order tie-break makes the order fully determined, so equal inputs always give
        // the same list.
        return entry(a.id) < entry(b.id);
    };
    const size_t count = std::min(hits.size(), static_cast<size_t>(limit));
    // Only the first `count` hits are ordered; the rest are left unsorted.
    std::partial_sort(hits.begin(), hits.begin() + static_cast<std::ptrdiff_t>(count), hits.end(), better);
    std::vector<CallMatch> out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i)
        out.push_back(matchOf(hits[i].id));
    return out;
}

std::vector<CallMatch> CheckPartial::nPlusOne(QStringView typed, int limit) const
{
    std::string key;
    if (limit <= 0 || !typedKey(typed, key) || key.size() < 2)
        return {};
    std::vector<std::uint32_t> ids;
    auto probe = [&](std::string_view text) {
        if (const std::int64_t id = find(text); id >= 0)
            ids.push_back(static_cast<std::uint32_t>(id));
    };
    const size_t n = key.size();
    std::string text;
    text.reserve(n + 1);
    // Drops each character in turn: "K3LR" gives "3LR", "KLR", "K3R" and "K3L".
    for (size_t i = 0; i < n; ++i) { // one dropped
        text.assign(key, 0, i);
        text.append(key, i + 1);
        probe(text);
    }
    text = key;
    // Replaces each character in turn with the 36 other call characters, then restores it before
    // the next position.
    for (size_t i = 0; i < n; ++i) { // one changed
        for (const char c : kCallCharacters) {
            if (c == key[i])
                continue;
            text[i] = c;
            probe(text);
        }
        text[i] = key[i];
    }
    // Inserts a character at each of the n + 1 places; the placeholder blank is overwritten by
    // each of the 37 characters. For "K3LR" this makes 4 + 4 × 36 + 5 × 37 = 333 probes in all.
    // The typed call itself is never probed, so it never appears in this list.
    for (size_t i = 0; i <= n; ++i) { // one added
        text.assign(key, 0, i);
        text += ' ';
        text.append(key, i);
        for (const char c : kCallCharacters) {
            text[i] = c;
            probe(text);
        }
    }
    // Dropping either of two equal neighbours, or adding one beside them, gives the same call.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    auto better = [this](std::uint32_t a, std::uint32_t b) {
        // Calls in the log sort ahead of calls found only in the file.
        const bool logA = flags_[a] & InLog, logB = flags_[b] & InLog;
        if (logA != logB)
            return logA;
        return entry(a) < entry(b);
    };
    const size_t count = std::min(ids.size(), static_cast<size_t>(limit));
    std::partial_sort(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(count), ids.end(), better);
    std::vector<CallMatch> out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i)
        out.push_back(matchOf(ids[i]));
    return out;
}

} // namespace qeb
