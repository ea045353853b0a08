// The country of a call, from a country file in the CTY format (cty.dat; Debian's
// hamradio-files package installs one in /usr/share/hamradio-files/).
//
// The file lists one country (DXCC entity, or another area the file's makers count apart) after
// another. A country starts with a header line of eight fields, each ended by ':':
//   name: CQ zone: ITU zone: continent: latitude: longitude: UTC offset: primary prefix:
// A primary prefix that starts with '*' marks an area that is not a DXCC entity. The file
// writes longitudes west-positive and the UTC offset with the same inverted sign (Australia
// "-10.0"); this class answers both the usual way round: east positive, and local time = UTC +
// utcOffset.
// The country's prefixes follow on the next lines, separated by commas and ended by ';'. A
// prefix that starts with '=' is one exact call. Each may carry overrides of the country's
// values: (n) CQ zone, [n] ITU zone, <lat/lon> position (west-positive longitude again),
// {cc} continent, ~n~ UTC offset.
//
// Looking up a call (case and surrounding blanks ignored; a call holding anything but letters,
// digits and '/' has no country):
//   1. an exact-call entry for the whole call as typed, "/..." parts included;
//   2. a call with "/" parts:
//      - a part after the first that is "MM" (maritime mobile) or "AM" (aeronautical mobile):
//        no country;
//      - a part after the first that is a single digit replaces the base call's call-area
//        digit (its last digit): W1AW/4 is looked up as W4AW, by prefix only;
//      - a part after the first that is a word such as P, M, A, QRP, LH, or letters that are not
//        exactly a prefix of the file, is left out ("/P", "/QRP": portable, low power);
//      - of the parts left, when there are two or more, the prefix part is the one that is not a
//        complete call (no letter after a digit: "VE3", "KH6", "F"), the shortest such, the
//        first of equal length; when all look like complete calls, the shortest, the first of
//        equal length ("VP2E/W1AW": VP2E). The country is that of the prefix part.
//      - a single part left is looked up as a call on its own (exact call, then prefix);
//   3. the longest prefix of the file that the call starts with.
// A lookup is a few hash look-ups: one per prefix length, longest first.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qeb {

// The country file in the station directory (stationDir/cty.dat) when there is one, else the
// one of the hamradio-files package.
QString defaultCtyPath(const QString& stationDir);

struct CtyEntity {
    QString name;           // "Australia"
    QString primaryPrefix;  // "VK" (without the '*')
    QString continent;      // AF, AN, AS, EU, NA, OC, SA
    int cqZone = 0;
    int ituZone = 0;
    double lat = 0;         // degrees, north positive
    double lon = 0;         // degrees, east positive
    double utcOffset = 0;   // hours; local time = UTC + utcOffset
    bool dxcc = true;       // false: the file marks it with '*'
};

struct CtyResult {
    bool found = false;
    // When not found: "no call", "not a call", "no country file", "maritime mobile",
    // "aeronautical mobile", "no prefix matches".
    QString whyNot;
    QString entity;         // the country's name
    QString primaryPrefix;
    QString continent;
    int cqZone = 0;
    int ituZone = 0;
    double lat = 0;         // east-positive longitude, as in CtyEntity
    double lon = 0;
    double utcOffset = 0;
    bool dxcc = true;
    // The entry that answered: "=RI1ANA" for an exact call, else the prefix ("VK").
    QString matchedBy;
};

class CtyDatabase {
public:
    // Reads a country file; what it held before is replaced. True when read to its end. When
    // not, `error` says what could not be read: the file and line, and what is wrong; the
    // countries complete before that line are kept (none for a missing, empty or unreadable
    // file, or one too big to be a country file).
    bool load(const QString& path, QString* error = nullptr);
    // The same from the file's text; `sourceName` names it in the error.
    bool loadData(const QByteArray& text, const QString& sourceName, QString* error = nullptr);
    void clear();

    bool isEmpty() const { return entities_.empty(); }
    int entityCount() const { return static_cast<int>(entities_.size()); }
    const CtyEntity& entity(int index) const { return entities_[static_cast<size_t>(index)]; }
    int prefixCount() const { return static_cast<int>(prefixes_.size()); }
    int exactCallCount() const { return static_cast<int>(exactCalls_.size()); }

    CtyResult lookup(QStringView call) const;

    // The values one prefix or exact call gives: the country's, with the entry's overrides.
    struct Alias {
        int entity = -1;
        int cqZone = 0;
        int ituZone = 0;
        double lat = 0;
        double lon = 0;
        double utcOffset = 0;
        QString continent;
    };

private:
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using AliasMap = std::unordered_map<std::string, Alias, KeyHash, std::equal_to<>>;

    CtyResult answer(const Alias& alias, bool exact, std::string_view key) const;
    CtyResult byPrefix(std::string_view call) const;
    // A call without "/" parts, or with them: the rules above from step 2 on.
    CtyResult bySlashedCall(const std::string& call) const;
    bool isPrefix(std::string_view text) const { return prefixes_.find(text) != prefixes_.end(); }

    std::vector<CtyEntity> entities_;
    AliasMap prefixes_;
    AliasMap exactCalls_;
    size_t longestPrefix_ = 0;
};

} // namespace qeb
