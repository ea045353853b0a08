#include "core/AdifReader.h"

#include "core/AdifWriter.h"
#include "core/TextCodec.h"
#include "core/TimeTexts.h"

#include <array>
#include <vector>
#include <cstring>

namespace qeb {

namespace {

bool isNameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool equalsIgnoreCase(QByteArrayView a, QByteArrayView upper)
{
    const qsizetype len = upper.size();
    if (a.size() != len)
        return false;
    for (qsizetype i = 0; i < len; ++i) {
        char c = a[i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c != upper[i])
            return false;
    }
    return true;
}

bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// What a "<" at position p starts, looking at the whole data.
struct TagShape {
    enum Kind { NotATag, Bare, Field, BadLength, Cut } kind = NotATag;
    qsizetype nameEnd = 0;  // one past the name
    qsizetype close = 0;    // position of the closing ">" (of the line end that cuts the tag)
    qint64 length = 0;      // declared length of a field
};

bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

TagShape parseTag(QByteArrayView d, qsizetype p)
{
    TagShape t;
    const qsizetype n = d.size();
    qsizetype q = p + 1;
    while (q < n && isNameChar(d[q]))
        ++q;
    if (q == p + 1 || q >= n)
        return t;
    t.nameEnd = q;
    if (d[q] == '>') {
        t.kind = TagShape::Bare;
        t.close = q;
        return t;
    }
    if (isLineEnd(d[q])) {
        t.kind = TagShape::Cut;
        t.close = q;
        return t;
    }
    if (d[q] != ':')
        return t;
    // From here on it is a field tag: its length must be a number, optionally followed by a
    // type indicator (<CALL:5:S>).
    qsizetype r = q + 1;
    qint64 length = 0;
    const qsizetype digitsStart = r;
    while (r < n && isDigit(d[r])) {
        if (length < (qint64(1) << 40))
            length = length * 10 + (d[r] - '0');
        ++r;
    }
    if (r < n && isLineEnd(d[r])) {
        t.kind = TagShape::Cut;
        t.close = r;
        return t;
    }
    if (r == digitsStart || r >= n) {
        t.kind = TagShape::BadLength;
        return t;
    }
    if (d[r] == ':') {
        ++r;
        while (r < n && isLetter(d[r]))
            ++r;
    }
    if (r < n && isLineEnd(d[r])) {
        t.kind = TagShape::Cut;
        t.close = r;
        return t;
    }
    if (r >= n || d[r] != '>') {
        t.kind = TagShape::BadLength;
        return t;
    }
    t.kind = TagShape::Field;
    t.close = r;
    t.length = length;
    return t;
}

// The fields of the working record that the reader fills, in the order they are read.
enum FieldSlot {
    SlotCall, SlotGridsquare, SlotMode, SlotSubmode, SlotRstSent, SlotRstRcvd, SlotQsoDate, SlotFreq,
    SlotTxPwr, SlotSatName, SlotName, SlotOperator, SlotQth, SlotTimeOn, SlotIota, SlotSigInfo, SlotSig,
    SlotStationCallsign, SlotMyGridsquare, SlotSrx, SlotStx, SlotState, SlotQslRcvd, SlotQslSent,
    SlotTimeOff, SlotBand, SlotQsoDateOff, SlotComment, SlotCount
};

struct SlotEntry {
    QByteArrayView name; // its length is known: the lookup runs for every field read
    FieldSlot slot;
};

constexpr SlotEntry kSlotNames[] = {
    {"CALL", SlotCall},           {"GRIDSQUARE", SlotGridsquare},
    {"MODE", SlotMode},           {"SUBMODE", SlotSubmode},
    {"RST_SENT", SlotRstSent},    {"RST_RCVD", SlotRstRcvd},
    {"QSO_DATE", SlotQsoDate},    {"FREQ", SlotFreq},
    {"TX_PWR", SlotTxPwr},        {"SAT_NAME", SlotSatName},
    {"NAME", SlotName},           {"OPERATOR", SlotOperator},
    {"QTH", SlotQth},             {"TIME_ON", SlotTimeOn},
    {"IOTA", SlotIota},           {"SIG_INFO", SlotSigInfo},
    {"SIG", SlotSig},             {"STATION_CALLSIGN", SlotStationCallsign},
    {"MY_GRIDSQUARE", SlotMyGridsquare}, {"SRX", SlotSrx},
    {"STX", SlotStx},             {"STATE", SlotState},
    {"QSL_RCVD", SlotQslRcvd},    {"QSL_SENT", SlotQslSent},
    {"TIME_OFF", SlotTimeOff},    {"BAND", SlotBand},
    {"QSO_DATE_OFF", SlotQsoDateOff}, {"COMMENT", SlotComment},
};

// Fields whose few distinct values repeat all through a log.
bool isRepeatingSlot(int slot)
{
    switch (slot) {
    case SlotQsoDate: case SlotTimeOn: case SlotBand: case SlotMode: case SlotSubmode: case SlotRstSent:
    case SlotRstRcvd: case SlotFreq: case SlotTxPwr: case SlotStationCallsign: case SlotMyGridsquare:
    case SlotState: case SlotQslRcvd: case SlotQslSent: case SlotSatName: case SlotQsoDateOff:
    case SlotTimeOff: case SlotSig:
        return true;
    default:
        return false;
    }
}

static_assert(SlotCount <= 32, "the value cache keeps one entry per field");

int slotOf(QByteArrayView name)
{
    // The names grouped by their length: most lengths have one or two names, so a field costs
    // a comparison or two instead of a walk through the whole list.
    static const auto byLength = [] {
        std::array<std::vector<SlotEntry>, 17> groups;
        for (const SlotEntry& s : kSlotNames)
            groups[static_cast<size_t>(s.name.size())].push_back(s);
        return groups;
    }();
    if (name.size() >= static_cast<qsizetype>(byLength.size()))
        return -1;
    for (const SlotEntry& s : byLength[static_cast<size_t>(name.size())])
        if (equalsIgnoreCase(name, s.name))
            return s.slot;
    return -1;
}

// YYYYMMDD -> YYYY/MM/DD; a shorter text gets its slashes at the end as far as it reaches.
QString insertDateSlashes(QString d)
{
    d.insert(std::min<qsizetype>(6, d.size()), QLatin1Char('/'));
    d.insert(std::min<qsizetype>(4, d.size()), QLatin1Char('/'));
    return d;
}

// Other programs put some fields at the start of the comment; take them out.
bool applyCommentConventions(AdifRecord& rec)
{
    struct Convention {
        const char* prefix;
        enum { Iota, Freq, State } field;
    };
    static constexpr Convention conventions[] = {
        {"IOTA ", Convention::Iota},   {"IOTA=", Convention::Iota},   {"FREQ ", Convention::Freq},
        {"FREQ=", Convention::Freq},   {"STATE=", Convention::State}, {"STATE ", Convention::State},
    };
    bool changed = false;
    for (const Convention& c : conventions) {
        const QString& comment = rec.ADIFComments;
        if (!comment.toUpper().startsWith(QLatin1String(c.prefix)))
            continue;
        QString rest;
        switch (c.field) {
        case Convention::Iota:
            rec.ADIFIOTA = comment.mid(5, 6).toUpper().trimmed();
            rest = comment.mid(11);
            break;
        case Convention::Freq:
            rec.ADIFFrequencyString = comment.mid(5, 6);
            rest = comment.mid(11);
            break;
        case Convention::State:
            rec.ADIFState = comment.mid(6, 3).trimmed();
            rest = comment.mid(9);
            break;
        }
        rec.ADIFComments = rest.contains(QLatin1Char(' ')) ? rest.mid(1) : QString();
        changed = true;
    }
    return changed;
}

// Slots of AdifValueCache::derived.
enum DerivedSlot { DerivedDate, DerivedDateOff, DerivedTime, DerivedTimeOff, DerivedBand };

void finishRecord(AdifRecord& rec, std::array<QString, SlotCount>& v, bool ignoreSeconds, ExtractResult& result,
                  AdifValueCache* cache)
{
    // The QSOs of a log share their dates and often their times: with a cache, equal texts
    // give one shared result instead of a new string per QSO.
    const auto derive = [cache](int slot, const QString& text, auto make) {
        return cache ? cache->derived(slot, text, make) : make(text);
    };
    const auto minutes = [](const QString& t) { return t.left(4); };
    // The read values are moved, not copied: each copy of a text costs two atomic counts.
    rec.ADIFCallsign = std::move(v[SlotCall]);
    rec.ADIFGridsquare = v[SlotGridsquare].toUpper();
    rec.ADIFMode = std::move(v[SlotMode]);
    rec.ADIFSubMode = std::move(v[SlotSubmode]);
    rec.ADIFTx = std::move(v[SlotRstSent]);
    rec.ADIFRx = std::move(v[SlotRstRcvd]);
    rec.ADIFDate = v[SlotQsoDate].isEmpty() ? QString() : derive(DerivedDate, v[SlotQsoDate], insertDateSlashes);
    rec.ADIFFrequencyString = std::move(v[SlotFreq]);
    rec.ADIFPower = std::move(v[SlotTxPwr]);
    rec.ADIFSATNAME = std::move(v[SlotSatName]);
    rec.ADIFName = std::move(v[SlotName]);
    rec.ADIFOperator = std::move(v[SlotOperator]);
    rec.ADIFQTH = std::move(v[SlotQth]);
    rec.ADIFTime = ignoreSeconds && v[SlotTimeOn].size() > 4 ? derive(DerivedTime, v[SlotTimeOn], minutes) : std::move(v[SlotTimeOn]);
    rec.ADIFIOTA = std::move(v[SlotIota]);
    rec.ADIFSigInfo = std::move(v[SlotSigInfo]);
    rec.ADIFSig = std::move(v[SlotSig]);
    rec.ADIFstation_callsign = std::move(v[SlotStationCallsign]);
    rec.ADIFMyGrid = std::move(v[SlotMyGridsquare]);
    rec.ADIFSrx = std::move(v[SlotSrx]);
    rec.ADIFstx = std::move(v[SlotStx]);
    rec.ADIFState = std::move(v[SlotState]);
    rec.ADIFqslreceived = std::move(v[SlotQslRcvd]);
    rec.ADIFqslsent = std::move(v[SlotQslSent]);
    rec.ADIFTimeOff = ignoreSeconds && v[SlotTimeOff].size() > 4 ? derive(DerivedTimeOff, v[SlotTimeOff], minutes) : v[SlotTimeOff];
    rec.ADIFband = derive(DerivedBand, v[SlotBand], [](const QString& b) { return normaliseBandName(b); });
    rec.ADIFDateOff = v[SlotQsoDateOff].isEmpty() ? QString() : derive(DerivedDateOff, v[SlotQsoDateOff], insertDateSlashes);
    rec.ADIFComments = std::move(v[SlotComment]);
    if (!rec.ADIFComments.isEmpty() && applyCommentConventions(rec))
        result.changed = true;
}

} // namespace

// ---------------------------------------------------------------------------------------------

AdifTokenizer::AdifTokenizer(QByteArrayView data, int firstLine) : data_(data), line_(firstLine) {}

void AdifTokenizer::advanceTo(qsizetype p) const
{
    // Count the line ends passed on the way, so that errors can name their line.
    if (p <= lineCountedTo_)
        return;
    const char* base = data_.data();
    qsizetype i = lineCountedTo_;
    while (i < p) {
        const void* hit = std::memchr(base + i, '\n', static_cast<size_t>(p - i));
        if (!hit)
            break;
        ++line_;
        i = static_cast<const char*>(hit) - base + 1;
    }
    lineCountedTo_ = p;
}

bool AdifTokenizer::atBoundary(qsizetype p) const
{
    if (p >= data_.size())
        return true;
    const char c = data_[p];
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '<';
}

qsizetype AdifTokenizer::valueEnd(qsizetype s, qsizetype declared) const
{
    const qsizetype n = data_.size();
    qsizetype end = std::min(n, s + declared);

    // A character count where we expected bytes: the byte count splits a character, or ends
    // inside a word that the character count ends cleanly.
    bool hasMultibyte = false;
    for (qsizetype i = s; i < end && !hasMultibyte; ++i)
        hasMultibyte = static_cast<unsigned char>(data_[i]) >= 0x80;
    const bool splits = end < n && isContinuationByte(data_[end]);
    if (hasMultibyte && (splits || !atBoundary(end))) {
        qsizetype i = s;
        for (qsizetype count = 0; count < declared && i < n; ++count) {
            const auto lead = static_cast<unsigned char>(data_[i]);
            i += lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
        }
        const qsizetype charEnd = std::min(i, n);
        if (isValidUtf8(data_.sliced(s, charEnd - s)) && (splits || atBoundary(charEnd)))
            end = charEnd;
    }

    // Tags inside the value. A value may quote a tag (a comment about ADIF), so a tag inside
    // it only counts when the length itself is plainly wrong.
    qsizetype straddling = -1; // a tag that the length cuts in two: the length is too long
    qsizetype firstEor = -1;   // the first <EOR> inside the value
    bool eorEndsLine = false;  // ... followed by a line end: a record's end, not quoted text
    for (qsizetype from = s; from < end;) {
        const void* hit = std::memchr(data_.data() + from, '<', static_cast<size_t>(end - from));
        if (!hit)
            break;
        const qsizetype lt = static_cast<const char*>(hit) - data_.data();
        from = lt + 1;
        const TagShape tag = parseTag(data_, lt);
        if (tag.kind != TagShape::Field && tag.kind != TagShape::Bare)
            continue;
        if (tag.close >= end) {
            straddling = lt; // no later "<" can start inside the value
            break;
        }
        if (firstEor < 0 && tag.kind == TagShape::Bare && tag.nameEnd == lt + 4
            && equalsIgnoreCase(data_.sliced(lt + 1, 3), "EOR")) {
            firstEor = lt;
            qsizetype q = tag.close + 1;
            while (q < n && (data_[q] == ' ' || data_[q] == '\t'))
                ++q;
            eorEndsLine = q == n || data_[q] == '\r' || data_[q] == '\n';
        }
    }
    const bool pastTheData = end == n && s + declared > n;
    const bool wrongLength = straddling >= 0 || pastTheData || !atBoundary(end) || eorEndsLine;
    if (!wrongLength)
        return end;
    // A length that is too long swallows the "<" of the next tag, or the record's <EOR>: the
    // value ends before it, so the fields and QSOs after it are not lost.
    qsizetype cut = end;
    if (straddling >= 0)
        cut = straddling;
    if (firstEor >= 0)
        cut = std::min(cut, firstEor);
    // Nor does it run over a line end into a line that begins with a tag: a line cut short
    // and the next QSO appended after it.
    for (qsizetype from = s; from < cut;) {
        const void* hit = std::memchr(data_.data() + from, '\n', static_cast<size_t>(cut - from));
        if (!hit)
            break;
        const qsizetype nl = static_cast<const char*>(hit) - data_.data();
        qsizetype q = nl + 1;
        while (q < n && (data_[q] == ' ' || data_[q] == '\t'))
            ++q;
        const TagShape tag = q < n && data_[q] == '<' ? parseTag(data_, q) : TagShape{};
        if (tag.kind == TagShape::Field || tag.kind == TagShape::Bare) {
            cut = nl;
            break;
        }
        from = nl + 1;
    }
    if (cut == end)
        return end;
    while (cut > s && (data_[cut - 1] == ' ' || data_[cut - 1] == '\t' || data_[cut - 1] == '\r' || data_[cut - 1] == '\n'))
        --cut;
    return cut;
}

AdifTokenizer::Token AdifTokenizer::next()
{
    const qsizetype n = data_.size();
    while (pos_ < n) {
        const void* hit = std::memchr(data_.data() + pos_, '<', static_cast<size_t>(n - pos_));
        if (!hit) {
            pos_ = n;
            break;
        }
        const qsizetype p = static_cast<const char*>(hit) - data_.data();
        const TagShape tag = parseTag(data_, p);
        if (tag.kind == TagShape::NotATag) {
            pos_ = p + 1;
            continue;
        }
        tagStart_ = p;
        name_ = data_.sliced(p + 1, tag.nameEnd - p - 1);
        if (tag.kind == TagShape::BadLength) {
            pos_ = n;
            return Token::BadLength;
        }
        if (tag.kind == TagShape::Cut) {
            value_ = {};
            pos_ = tag.close;
            return Token::CutTag;
        }
        if (tag.kind == TagShape::Bare) {
            value_ = {};
            pos_ = tag.close + 1;
            return Token::BareTag;
        }
        const qsizetype s = tag.close + 1;
        qsizetype end = valueEnd(s, static_cast<qsizetype>(tag.length));
        pos_ = end;
        // A value does not end in a line end: it is always the writer's line break.
        while (end > s && (data_[end - 1] == '\n' || data_[end - 1] == '\r'))
            --end;
        value_ = data_.sliced(s, end - s);
        return Token::Field;
    }
    return Token::Finished;
}

bool AdifTokenizer::isEndOfRecord() const
{
    return equalsIgnoreCase(name_, "EOR");
}

bool AdifTokenizer::isEndOfHeader() const
{
    return equalsIgnoreCase(name_, "EOH");
}

// ---------------------------------------------------------------------------------------------

QString decodeAdifValue(QByteArrayView bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return isValidUtf8(bytes) ? QString::fromUtf8(bytes) : decodeWindows1252(bytes);
    return QString::fromLatin1(bytes);
}

std::optional<QString> Getentry(const QString& line, const QString& tag)
{
    QString name = tag;
    if (name.startsWith(QLatin1Char('<')))
        name.remove(0, 1);
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    const QByteArray wanted = name.toUpper().toLatin1();
    const QByteArray bytes = line.toUtf8();
    AdifTokenizer tokens(bytes);
    for (;;) {
        switch (tokens.next()) {
        case AdifTokenizer::Token::Field:
            if (equalsIgnoreCase(tokens.name(), wanted.constData()))
                return decodeAdifValue(tokens.value());
            break;
        case AdifTokenizer::Token::BareTag:
        case AdifTokenizer::Token::CutTag:
            break;
        case AdifTokenizer::Token::Finished:
            return QString();
        case AdifTokenizer::Token::BadLength:
            return std::nullopt;
        }
    }
}

QString AdifValueCache::value(int field, QByteArrayView bytes)
{
    auto& last = lastBytes_[static_cast<size_t>(field)];
    if (last.data() == nullptr || last != bytes) {
        last = bytes;
        lastValue_[static_cast<size_t>(field)] = decodeAdifValue(bytes);
    }
    return lastValue_[static_cast<size_t>(field)];
}

bool readAdifRecord(AdifTokenizer& tokens, AdifRecord& rec, bool ignoreSeconds, ExtractResult& result,
                    AdifValueCache* cache)
{
    std::array<QString, SlotCount> values;
    std::array<bool, SlotCount> seen{};
    bool anyKnownField = false;
    const QString line = rec.ADIFLogLine;
    for (;;) {
        const AdifTokenizer::Token t = tokens.next();
        if (t == AdifTokenizer::Token::Field) {
            const int slot = slotOf(tokens.name());
            if (slot >= 0) {
                if (seen[slot]) {
                    // A record has each field once: its <EOR> is missing and this field already
                    // belongs to the next record.
                    tokens.pushBack();
                    result.end = ExtractResult::End::NextRecord;
                    break;
                }
                seen[slot] = true;
                values[slot] = cache && isRepeatingSlot(slot) ? cache->value(slot, tokens.value())
                                                              : decodeAdifValue(tokens.value());
                anyKnownField = true;
            }
            if (result.firstLine == 0)
                result.firstLine = tokens.line();
            continue;
        }
        if (t == AdifTokenizer::Token::BareTag) {
            if (tokens.isEndOfRecord())
                break;
            if (tokens.isEndOfHeader()) {
                // What came before was a header written as tags (a record sent with its header,
                // or a file that begins with "<ADIF_VER..."): none of it belongs to a QSO.
                values = {};
                seen = {};
                anyKnownField = false;
                result.cutTag = false;
                result.firstLine = 0;
            }
            continue; // a program's own marker such as <APP_X_EOF>
        }
        if (t == AdifTokenizer::Token::CutTag) {
            result.cutTag = true;
            if (result.firstLine == 0)
                result.firstLine = tokens.line();
            continue;
        }
        if (t == AdifTokenizer::Token::BadLength) {
            result.ok = false;
            result.badLine = tokens.line();
            if (result.firstLine == 0)
                result.firstLine = tokens.line();
            break;
        }
        // End of the data: text after the last <EOR> is a record only if it holds a field of ours
        // or a broken tag (a closing marker is no record).
        if (!anyKnownField && !result.cutTag)
            return false;
        result.end = ExtractResult::End::EndOfData;
        break;
    }
    rec = AdifRecord{};
    rec.ADIFLogLine = line;
    finishRecord(rec, values, ignoreSeconds, result, cache);
    return true;
}

ExtractResult MISC_extractlogdata(AdifRecord& rec, bool ignoreSeconds, bool& needToSave)
{
    ExtractResult result;
    const QByteArray bytes = rec.ADIFLogLine.toUtf8();
    AdifTokenizer tokens(bytes);
    if (!readAdifRecord(tokens, rec, ignoreSeconds, result))
        Misc_ClearADIFRecord(rec);
    if (result.changed)
        needToSave = true;
    return result;
}

std::optional<qsizetype> ProcessADIFheaderlines(QByteArrayView data, int* line)
{
    const qsizetype n = data.size();
    for (qsizetype p = 0; p + 5 <= n; ++p) {
        const void* hit = std::memchr(data.data() + p, '<', static_cast<size_t>(n - p));
        if (!hit)
            break;
        p = static_cast<const char*>(hit) - data.data();
        if (p + 5 <= n && equalsIgnoreCase(data.sliced(p + 1, 3), "EOH") && data[p + 4] == '>') {
            if (line) {
                int l = 1;
                for (qsizetype i = 0; i < p; ++i)
                    l += data[i] == '\n';
                *line = l;
            }
            return p + 5;
        }
    }
    return std::nullopt;
}

AdifRecordsStart findAdifRecords(QByteArrayView data)
{
    AdifRecordsStart start;
    const qsizetype afterMark = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    start.offset = afterMark;
    qsizetype p = afterMark;
    while (p < data.size() && (data[p] == ' ' || data[p] == '\t' || data[p] == '\r' || data[p] == '\n'))
        ++p;
    if (p == data.size() || data[p] == '<')
        return start;
    int line = 1;
    if (const std::optional<qsizetype> end = ProcessADIFheaderlines(data, &line)) {
        start.kind = AdifRecordsStart::Kind::Header;
        start.offset = *end;
        start.line = line;
    } else {
        start.kind = AdifRecordsStart::Kind::MissingHeaderEnd;
    }
    return start;
}

} // namespace qeb
