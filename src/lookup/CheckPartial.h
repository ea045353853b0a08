// Check partial: the known calls that hold what the operator has typed so far, and the calls one
// typing error away from it ("n+1"), from a super-check-partial file (MASTER.SCP: one call per
// line, '#' comment lines; Debian's hamradio-files package installs one in
// /usr/share/hamradio-files/) and from the calls of the open log.
//
// ScpList reads the file. CheckPartial answers per keystroke from the file's calls and the log's:
// the caller hands it the log's calls when the log is opened (setLogCalls) and each new call
// when a QSO is logged (addLogCall). A call in both counts once.
//
// All calls are kept packed as Latin-1 bytes in one buffer. Every pair of neighbouring
// characters of a call lists the call, so a partial search only reads the calls that hold the
// typed text's rarest pair; the n+1 list tries every text one edit away from the typed call
// (one character dropped, changed or added, 37 characters A-Z, 0-9 and '/') in a hash table of
// all calls. A keystroke costs some tens of microseconds with the package's file and a
// 100,000-QSO log (bench_lookup).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qeb {

class LogGrid;

// The call list in the station directory (stationDir/MASTER.SCP) when there is one, else the
// one of the hamradio-files package.
QString defaultScpPath(const QString& stationDir);

// The calls of a super-check-partial file: upper case, each once, in byte order.
class ScpList {
public:
    // The longest line taken as a call; longer lines are skipped.
    static constexpr int kMaxCallLength = 20;

    // Reads the file; what the list held before is replaced. Lines starting with '#' and blank
    // lines are passed over; a line that is not a call (longer than kMaxCallLength, or holding
    // anything but letters, digits and '/', binary bytes included) is skipped and counted.
    // True when every line was read and there was a call. Otherwise `error` says why: the file
    // is missing, unreadable, too big or holds no call (the list is then empty), or how many
    // lines were skipped and the first of them (the calls of the other lines are kept).
    bool load(const QString& path, QString* error = nullptr);
    // The same from the file's text; `sourceName` names it in the error.
    bool loadData(const QByteArray& text, const QString& sourceName, QString* error = nullptr);
    void clear();

    int count() const { return static_cast<int>(starts_.size()); }
    std::string_view call(int index) const;
    int skippedLines() const { return skipped_; }

private:
    std::string calls_;                // each call followed by '\n'
    std::vector<std::uint32_t> starts_;
    int skipped_ = 0;
};

struct CallMatch {
    QString call;
    bool inLog = false;
    bool inScp = false;

    bool operator==(const CallMatch&) const = default;
};

class CheckPartial {
public:
    static constexpr int kDefaultLimit = 40;
    // Longer log calls are not taken (a log call is no check-partial search text).
    static constexpr int kMaxLogCallLength = 32;

    CheckPartial();

    // The file's calls, replacing those taken before; the log's calls stay.
    void setScp(const ScpList& scp);
    // The log's calls, replacing those taken before.
    void setLogCalls(const QStringList& calls);
    // The calls in the call column of the log's QSO rows.
    void setLogCalls(const LogGrid& log);
    // One more call from the log (a QSO was logged); a call known already is only marked as in
    // the log. Calls are taken in capitals without surrounding blanks; an empty call, one
    // longer than kMaxLogCallLength or holding anything but printable ASCII without blanks is
    // not taken (false).
    bool addLogCall(QStringView call);
    void clearLogCalls();

    int callCount() const { return static_cast<int>(starts_.size()); } // distinct calls, file and log
    int logCallCount() const { return logCalls_; }                      // distinct log calls

    // The known calls that hold the typed text (case and surrounding blanks ignored), at most
    // `limit`, best first: the call equal to the text, then the calls that start with it, then
    // the others; within each, shorter calls first, then in byte order. Nothing for a text of
    // fewer than two characters.
    std::vector<CallMatch> partial(QStringView typed, int limit = kDefaultLimit) const;
    // The known calls one edit away from the typed call: one character changed, added or
    // dropped. At most `limit`: the log's calls first, then the others, each in byte order.
    // Nothing for a text of fewer than two characters.
    std::vector<CallMatch> nPlusOne(QStringView typed, int limit = kDefaultLimit) const;

private:
    enum Flag : std::uint8_t { InScp = 1, InLog = 2 };

    std::string_view entry(std::uint32_t id) const
    {
        return std::string_view(buf_).substr(starts_[id], lengths_[id]);
    }
    CallMatch matchOf(std::uint32_t id) const;
    // The id of the call, or -1.
    std::int64_t find(std::string_view call) const;
    void add(std::string_view call, std::uint8_t flag);
    void insertIntoTable(std::uint32_t id);
    void rebuildTable(size_t capacity);
    void trimPairLists();

    std::string buf_;
    std::vector<std::uint32_t> starts_;
    std::vector<std::uint8_t> lengths_;
    std::vector<std::uint8_t> flags_;
    std::vector<std::uint32_t> table_;             // open addressing: id + 1, 0 = free
    std::vector<std::vector<std::uint32_t>> pairs_; // per character pair: the ids holding it
    std::uint32_t scpCount_ = 0;                   // ids below it came from the file
    int logCalls_ = 0;
};

} // namespace qeb
