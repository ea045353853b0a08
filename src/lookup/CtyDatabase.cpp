/*
 * Parses a country file into countries, prefixes and exact calls, and tells which country a call
 * belongs to. loadData reads line by line. A header line opens a country, and comma-separated
 * entries follow until ';'. Each entry is a prefix or an '='-marked exact call; it starts with the
 * country's values and may override them. A country and its entries enter the tables only at its
 * ';', so a load that fails keeps the complete countries before the failing line. lookup tries the
 * exact call first, then picks one part of a slashed call and matches its longest known prefix.
 */
#include "lookup/CtyDatabase.h"

#include "lookup/ReferenceFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <charconv>

namespace qeb {

namespace {

// The package's file is a third of a megabyte, the big variants with every exact call a few
// megabytes; anything much bigger is not a country file.
constexpr qint64 kMaxFileBytes = 64LL * 1024 * 1024;
// Lines of the file are under a hundred characters.
constexpr size_t kMaxLineBytes = 4096;

const char* const kPackageDir = "/usr/share/hamradio-files/";

// Trims only spaces and tabs; loadData has already removed the '\r' of CRLF lines.
std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }

// Accepts an optional leading '+', and the whole trimmed text must be the number. "+05" reads as
// 5, while "5 x" and "" fail, leaving `value` unusable to the caller.
template <typename T> bool readNumber(std::string_view s, T& value)
{
    s = trimmed(s);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty())
        return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() && end == s.data() + s.size();
}

bool isContinent(std::string_view c)
{
    static constexpr std::array<std::string_view, 7> kContinents{"AF", "AN", "AS", "EU", "NA", "OC", "SA"};
    for (std::string_view k : kContinents)
        if (c == k)
            return true;
    return false;
}

// Returns the stored text equal to `c`.
const QString& continentText(std::string_view c)
{
    static const std::array<QString, 7> kTexts{QStringLiteral("AF"), QStringLiteral("AN"), QStringLiteral("AS"),
                                               QStringLiteral("EU"), QStringLiteral("NA"), QStringLiteral("OC"),
                                               QStringLiteral("SA")};
    for (const QString& t : kTexts)
        if (t == QLatin1String(c.data(), static_cast<qsizetype>(c.size())))
            return t;
    return kTexts[0]; // callers have checked the text
}

QString latin1(std::string_view s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

// The file writes west-positive longitudes and UTC offsets; 0 stays +0.
double flipped(double v) { return 0.0 - v; }

// A country's header line into `e`; false with `why` when it does not read.
bool parseHeader(std::string_view line, CtyEntity& e, QString& why)
{
    // Splits the line at each ':'. f[0] is the name, f[1] the CQ zone, f[2] the ITU zone, f[3] the
    // continent, f[4] and f[5] the latitude and longitude, f[6] the UTC offset and f[7] the
    // primary prefix.
    std::array<std::string_view, 9> f;
    size_t n = 0;
    size_t start = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] != ':')
            continue;
        // A ninth ':' fails at once; text after the eighth ':' fails below.
        if (n == 8) {
            why = QStringLiteral("a country's first line has eight fields, this one more");
            return false;
        }
        f[n++] = line.substr(start, i - start);
        start = i + 1;
    }
    if (n != 8 || !trimmed(line.substr(start)).empty()) {
        why = QStringLiteral("a country's first line has eight fields, each ended by ':'; this one has %1").arg(n);
        return false;
    }
    const std::string_view name = trimmed(f[0]);
    const std::string_view continent = trimmed(f[3]);
    std::string_view prefix = trimmed(f[7]);
    double lat = 0, lon = 0, utc = 0;
    if (name.empty()) {
        why = QStringLiteral("the country has no name");
        return false;
    }
    if (!readNumber(f[1], e.cqZone) || e.cqZone < 1 || e.cqZone > 40) {
        why = QStringLiteral("the CQ zone '%1' is not a number from 1 to 40").arg(latin1(trimmed(f[1])));
        return false;
    }
    if (!readNumber(f[2], e.ituZone) || e.ituZone < 1 || e.ituZone > 90) {
        why = QStringLiteral("the ITU zone '%1' is not a number from 1 to 90").arg(latin1(trimmed(f[2])));
        return false;
    }
    if (!isContinent(continent)) {
        why = QStringLiteral("'%1' is not a continent (AF, AN, AS, EU, NA, OC, SA)").arg(latin1(continent));
        return false;
    }
    // Ranges are checked on the file's values, before the longitude's sign is flipped. A file
    // value of 0.13 is stored as −0.13.
    if (!readNumber(f[4], lat) || lat < -90 || lat > 90 || !readNumber(f[5], lon) || lon < -180 || lon > 180) {
        why = QStringLiteral("the position '%1', '%2' is not a latitude and longitude")
                  .arg(latin1(trimmed(f[4])), latin1(trimmed(f[5])));
        return false;
    }
    if (!readNumber(f[6], utc) || utc < -24 || utc > 24) {
        why = QStringLiteral("the UTC offset '%1' is not a number of hours").arg(latin1(trimmed(f[6])));
        return false;
    }
    // A leading '*' marks a country that is not a DXCC entity and is dropped from the prefix:
    // "*TA1" gives dxcc false and the prefix "TA1".
    e.dxcc = !(prefix.size() > 0 && prefix.front() == '*');
    if (!e.dxcc)
        prefix.remove_prefix(1);
    if (prefix.empty()) {
        why = QStringLiteral("the country has no primary prefix");
        return false;
    }
    e.name = latin1(name);
    e.primaryPrefix = latin1(prefix);
    e.continent = continentText(continent);
    e.lat = lat;
    e.lon = flipped(lon);
    e.utcOffset = flipped(utc);
    return true;
}

struct PendingAlias {
    std::string key;
    bool exact = false;
    CtyDatabase::Alias values;
};

// One entry of a country's list ("VK9X", "=RI1ANA(39)[69]") into `a`, the country's values
// already in it; false with `why` when it does not read.
bool parseAlias(std::string_view token, PendingAlias& a, QString& why)
{
    std::string_view t = token;
    // The caller passes only trimmed, non-empty tokens, so front() always has a character to read.
    if (t.front() == '=') {
        a.exact = true;
        t.remove_prefix(1);
    }
    size_t i = 0;
    a.key.clear();
    // The key runs up to the first character that is not a letter, digit or '/', with lower-case
    // letters made capitals. Everything after it must be overrides.
    for (; i < t.size(); ++i) {
        char c = t[i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (!isUpper(c) && !isDigit(c) && c != '/')
            break;
        a.key += c;
    }
    if (a.key.empty()) {
        why = QStringLiteral("'%1' is neither a prefix nor a call").arg(latin1(token));
        return false;
    }
    // Each override opens with one of ( [ < { ~ and runs to its closing character. Any other
    // character, or a missing close, fails the entry. A repeated override replaces the earlier
    // one. In "=RI1ANA(39)[69]", the entry is exact with key RI1ANA, CQ 39 and ITU 69, and its
    // other values stay the country's.
    while (i < t.size()) {
        const char open = t[i];
        char close = 0;
        switch (open) {
        case '(': close = ')'; break;
        case '[': close = ']'; break;
        case '<': close = '>'; break;
        case '{': close = '}'; break;
        case '~': close = '~'; break;
        default: break;
        }
        const size_t end = close ? t.find(close, i + 1) : std::string_view::npos;
        if (end == std::string_view::npos) {
            why = QStringLiteral("'%1' is neither a prefix nor a call with (CQ zone), [ITU zone], <lat/lon>, "
                                 "{continent} or ~UTC offset~")
                      .arg(latin1(token));
            return false;
        }
        const std::string_view inner = t.substr(i + 1, end - i - 1);
        bool ok = true;
        switch (open) {
        case '(': ok = readNumber(inner, a.values.cqZone) && a.values.cqZone >= 1 && a.values.cqZone <= 40; break;
        case '[': ok = readNumber(inner, a.values.ituZone) && a.values.ituZone >= 1 && a.values.ituZone <= 90; break;
        case '<': {
            const size_t slash = inner.find('/');
            double lat = 0, lon = 0;
            // The position splits at the first '/', latitude before longitude; both must read and
            // lie in range before either is stored.
            ok = slash != std::string_view::npos && readNumber(inner.substr(0, slash), lat) &&
                 readNumber(inner.substr(slash + 1), lon) && lat >= -90 && lat <= 90 && lon >= -180 && lon <= 180;
            if (ok) {
                a.values.lat = lat;
                a.values.lon = flipped(lon);
            }
            break;
        }
        case '{':
            ok = isContinent(inner);
            if (ok)
                a.values.continent = continentText(inner);
            break;
        case '~': {
            double utc = 0;
            ok = readNumber(inner, utc) && utc >= -24 && utc <= 24;
            if (ok)
                a.values.utcOffset = flipped(utc);
            break;
        }
        default: break;
        }
        if (!ok) {
            why = QStringLiteral("'%1' has an override that does not read").arg(latin1(token));
            return false;
        }
        i = end + 1;
    }
    return true;
}

// The tail of a load error: how many complete countries stay usable.
QString keptText(int countries)
{
    return countries == 1 ? QStringLiteral("the country before it is kept")
                          : QStringLiteral("the %1 countries before it are kept").arg(countries);
}

// The words after a "/" that say how a station works rather than where: portable, mobile,
// portable low power, lighthouse, special event. Letters that no prefix of the file is are
// left out as well; these are here because some are a prefix ("M": England).
bool isOperatingWord(std::string_view part)
{
    static constexpr std::array<std::string_view, 7> kWords{"P", "M", "A", "QRP", "QRPP", "LH", "J"};
    for (std::string_view w : kWords)
        if (part == w)
            return true;
    return false;
}

bool hasDigit(std::string_view s)
{
    for (char c : s)
        if (isDigit(c))
            return true;
    return false;
}

// A complete call has a letter after a digit ("W1AW", "VP2E"); "VE3", "KH6", "F" do not.
bool looksLikeCall(std::string_view s)
{
    bool digit = false;
    for (char c : s) {
        if (isDigit(c))
            digit = true;
        else if (digit && isUpper(c))
            return true;
    }
    return false;
}

CtyResult notFound(const QString& why)
{
    CtyResult r;
    r.whyNot = why;
    return r;
}

} // namespace

QString defaultCtyPath(const QString& stationDir)
{
    // An empty station directory is never searched; the packaged file is used instead.
    const QString own = QDir(stationDir).filePath(QStringLiteral("cty.dat"));
    return !stationDir.isEmpty() && QFileInfo(own).isFile() ? own : QString::fromLatin1(kPackageDir) + QStringLiteral("cty.dat");
}

void CtyDatabase::clear()
{
    entities_.clear();
    prefixes_.clear();
    exactCalls_.clear();
    longestPrefix_ = 0;
}

bool CtyDatabase::load(const QString& path, QString* error)
{
    clear();
    const std::optional<QByteArray> text = readReferenceFile(path, kMaxFileBytes, QStringLiteral("country file"), error);
    return text && loadData(*text, path, error);
}

bool CtyDatabase::loadData(const QByteArray& text, const QString& sourceName, QString* error)
{
    clear();
    int lineNumber = 0;
    auto fail = [&](const QString& why) {
        if (error)
            *error = QStringLiteral("%1, line %2: %3; %4")
                         .arg(sourceName, QString::number(lineNumber), why, keptText(entityCount()));
        return false;
    };

    bool inCountry = false;
    int countryLine = 0;
    CtyEntity country;
    std::vector<PendingAlias> aliases;
    QString why;
    const std::string_view all(text.constData(), static_cast<size_t>(text.size()));
    size_t pos = 0;
    while (pos < all.size()) {
        size_t end = all.find('\n', pos);
        if (end == std::string_view::npos)
            end = all.size();
        std::string_view line = all.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.size() > kMaxLineBytes)
            return fail(QStringLiteral("the line is longer than %1 characters").arg(kMaxLineBytes));
        // Tabs are allowed. Any other control byte or byte above 0x7e fails the whole load,
        // reported in hex.
        for (char c : line)
            if ((c < 0x20 && c != '\t') || c > 0x7e)
                return fail(QStringLiteral("the line holds a byte that is not text (0x%1)")
                                .arg(static_cast<unsigned char>(c), 2, 16, QLatin1Char('0')));
        line = trimmed(line);
        if (line.empty())
            continue;
        // A line with ':' starts a new country, and so does any line while no country is open.
        // Stray text between countries therefore fails as a bad header.
        if (!inCountry || line.find(':') != std::string_view::npos) {
            if (inCountry)
                return fail(QStringLiteral("a new country starts before %1 (line %2) was ended by ';'")
                                .arg(country.name)
                                .arg(countryLine));
            country = CtyEntity();
            if (!parseHeader(line, country, why))
                return fail(why);
            inCountry = true;
            countryLine = lineNumber;
            aliases.clear();
            continue;
        }
        // The country's entries: separated by ',', the last ended by ';'.
        const size_t semicolon = line.find(';');
        // Entries end at ';', and anything but blanks after it fails. A line without ';' continues
        // the country on the next line.
        if (semicolon != std::string_view::npos && !trimmed(line.substr(semicolon + 1)).empty())
            return fail(QStringLiteral("there is text after the ';' that ends %1").arg(country.name));
        const std::string_view entries = line.substr(0, semicolon);
        size_t start = 0;
        // Splits at each ',' and at the end of the text. Empty tokens, from ",," or a trailing
        // ',', are skipped.
        for (size_t i = 0; i <= entries.size(); ++i) {
            if (i < entries.size() && entries[i] != ',')
                continue;
            const std::string_view token = trimmed(entries.substr(start, i - start));
            start = i + 1;
            if (token.empty())
                continue;
            PendingAlias a;
            // The index this country will get when it is pushed at its ';'.
            a.values.entity = entityCount();
            a.values.cqZone = country.cqZone;
            a.values.ituZone = country.ituZone;
            a.values.lat = country.lat;
            a.values.lon = country.lon;
            a.values.utcOffset = country.utcOffset;
            a.values.continent = country.continent;
            if (!parseAlias(token, a, why))
                return fail(why);
            aliases.push_back(std::move(a));
        }
        if (semicolon != std::string_view::npos) {
            // The country is complete: only now do its entries count.
            entities_.push_back(country);
            // Only prefixes set longestPrefix_, the longest key byPrefix tries. try_emplace keeps
            // the first country that lists a key; a later duplicate is ignored.
            for (PendingAlias& a : aliases) {
                if (!a.exact)
                    longestPrefix_ = std::max(longestPrefix_, a.key.size());
                (a.exact ? exactCalls_ : prefixes_).try_emplace(std::move(a.key), std::move(a.values));
            }
            aliases.clear();
            inCountry = false;
        }
    }
    // A country still open at the end fails, and the message points at its header line.
    if (inCountry) {
        lineNumber = countryLine;
        return fail(QStringLiteral("the last country, %1, is not ended by ';'").arg(country.name));
    }
    if (entities_.empty()) {
        if (error)
            *error = sourceName + (text.trimmed().isEmpty() ? QStringLiteral(" is empty") : QStringLiteral(" holds no country"));
        return false;
    }
    return true;
}

CtyResult CtyDatabase::answer(const Alias& alias, bool exact, std::string_view key) const
{
    // The name, primary prefix and DXCC flag come from the country. The zones, position, continent
    // and offset come from the entry, which may have overridden them. matchedBy shows "=" before
    // an exact call.
    const CtyEntity& e = entities_[static_cast<size_t>(alias.entity)];
    CtyResult r;
    r.found = true;
    r.entity = e.name;
    r.primaryPrefix = e.primaryPrefix;
    r.continent = alias.continent;
    r.cqZone = alias.cqZone;
    r.ituZone = alias.ituZone;
    r.lat = alias.lat;
    r.lon = alias.lon;
    r.utcOffset = alias.utcOffset;
    r.dxcc = e.dxcc;
    r.matchedBy = exact ? QLatin1Char('=') + latin1(key) : latin1(key);
    return r;
}

CtyResult CtyDatabase::byPrefix(std::string_view call) const
{
    // Tries the longest start of the call first. For "VP2EAA", when both VP2E and VP2 are listed,
    // VP2E wins. A call with no listed start gets "no prefix matches".
    for (size_t n = std::min(call.size(), longestPrefix_); n > 0; --n) {
        const auto it = prefixes_.find(call.substr(0, n));
        if (it != prefixes_.end())
            return answer(it->second, false, it->first);
    }
    return notFound(QStringLiteral("no prefix matches"));
}

CtyResult CtyDatabase::bySlashedCall(const std::string& call) const
{
    // A call without '/' was already looked up exactly by lookup, so only prefixes remain.
    if (call.find('/') == std::string::npos)
        return byPrefix(call);
    std::vector<std::string_view> parts;
    const std::string_view all(call);
    size_t start = 0;
    // Also keeps empty parts, so "/P" yields an empty first part and then "P".
    for (size_t i = 0; i <= all.size(); ++i) {
        if (i < all.size() && all[i] != '/')
            continue;
        parts.push_back(all.substr(start, i - start)); // empty parts too: "/P" has no call
        start = i + 1;
    }
    // MM or AM after the first part gives no country at all.
    for (size_t i = 1; i < parts.size(); ++i) {
        if (parts[i] == "MM")
            return notFound(QStringLiteral("maritime mobile"));
        if (parts[i] == "AM")
            return notFound(QStringLiteral("aeronautical mobile"));
    }
    std::vector<std::string_view> kept;
    char areaDigit = 0;
    // A non-empty first part is always kept. A later single digit becomes the area digit. Later
    // parts that are operating words, or have no digit and are rejected by isPrefix, are dropped.
    // "G4ABC/P" keeps only "G4ABC", and "W1AW/4" keeps "W1AW" with area digit 4.
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string_view p = parts[i];
        if (p.empty())
            continue;
        if (i > 0) {
            if (p.size() == 1 && isDigit(p.front())) {
                areaDigit = p.front();
                continue;
            }
            if (isOperatingWord(p) || (!hasDigit(p) && !isPrefix(p)))
                continue;
        }
        kept.push_back(p);
    }
    if (kept.empty())
        return notFound(QStringLiteral("no call"));
    if (kept.size() == 1) {
        std::string base(kept.front());
        // The area digit replaces the call's last digit: "K1ABC/2" is looked up as "K2ABC". The
        // exact-call table is skipped because the changed text is not the call as worked.
        if (areaDigit) {
            const size_t d = base.find_last_of("0123456789");
            if (d != std::string::npos)
                base[d] = areaDigit;
            return byPrefix(base);
        }
        // The kept part may be an exact call, as in "RI1ANA/P", which lookup's whole-text probe
        // could not match.
        const auto it = exactCalls_.find(base);
        if (it != exactCalls_.end())
            return answer(it->second, true, it->first);
        return byPrefix(base);
    }
    size_t best = 0;
    // Among several kept parts, one without a letter after a digit beats one that looks like a
    // call; otherwise the shorter part wins, and on a tie the earlier one stays. Both "KH6/W1AW"
    // and "W1AW/KH6" are matched by "KH6".
    bool bestIsPrefix = !looksLikeCall(kept[0]);
    for (size_t i = 1; i < kept.size(); ++i) {
        const bool isPrefixPart = !looksLikeCall(kept[i]);
        if ((isPrefixPart && !bestIsPrefix) || (isPrefixPart == bestIsPrefix && kept[i].size() < kept[best].size())) {
            best = i;
            bestIsPrefix = isPrefixPart;
        }
    }
    return byPrefix(kept[best]);
}

CtyResult CtyDatabase::lookup(QStringView call) const
{
    const QStringView t = call.trimmed();
    std::string key;
    key.reserve(static_cast<size_t>(t.size()));
    for (const QChar ch : t) {
        const char16_t u = ch.unicode();
        // Lower-case letters become capitals and any non-ASCII character becomes '\x01', which
        // fails the character check below. Checks run in order: empty, not a call, then no country
        // file. Bad text is therefore reported before a missing file.
        key += u >= 'a' && u <= 'z' ? static_cast<char>(u - 'a' + 'A') : u < 0x80 ? static_cast<char>(u) : '\x01';
    }
    if (key.empty())
        return notFound(QStringLiteral("no call"));
    if (!std::all_of(key.begin(), key.end(), [](char c) { return isUpper(c) || isDigit(c) || c == '/'; }))
        return notFound(QStringLiteral("not a call"));
    if (entities_.empty())
        return notFound(QStringLiteral("no country file"));
    // The whole text is tried as an exact call first, slashes included.
    const auto it = exactCalls_.find(key);
    if (it != exactCalls_.end())
        return answer(it->second, true, it->first);
    return bySlashedCall(key);
}

} // namespace qeb
