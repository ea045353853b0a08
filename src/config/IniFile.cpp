/*
 * Keeps an INI text as a list of parsed lines that each hold their raw text, so a save reproduces
 * the file unchanged except where values were written. load reads the bytes, notes a leading byte
 * order mark and hands the decoded text to setText, which splits it into lines, records the
 * line-end style and whether the text ended with one, and classifies each line with parseLine.
 * Reads find the first matching key in any section of that name, comparing names without case and
 * ASCII blanks. Writes rewrite the value part of an existing line, insert a new key before a
 * section's trailing blank lines, or append a new section. save writes text() back through
 * writeFileAtomically, with the same byte order mark and line ends.
 */
#include "config/IniFile.h"

#include "core/SafeFile.h"
#include "core/TextCodec.h"

#include <QFile>

#include <limits>

namespace qeb {

namespace {

// The UTF-8 byte order mark: load records whether the file began with it, and toBytes puts it
// back.
const QByteArray kByteOrderMark("\xEF\xBB\xBF");

// The blanks that Windows strips around names and values: ASCII white space only, so that a
// no-break space or another Unicode blank in a value survives.
bool isBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\v' || u == u'\f' || u == u'\r';
}

// Returns a view into s, not a copy. An all-blank or empty input gives an empty view.
QStringView trimBlanks(QStringView s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && isBlank(s[begin]))
        ++begin;
    while (end > begin && isBlank(s[end - 1]))
        --end;
    return s.sliced(begin, end - begin);
}

// Callers pass names that may carry blanks, so both sides are trimmed. For example "Call" matches
// " CALL ".
bool sameName(QStringView a, QStringView b)
{
    return trimBlanks(a).compare(trimBlanks(b), Qt::CaseInsensitive) == 0;
}

bool isQuote(QChar c)
{
    return c == u'"' || c == u'\'';
}

// Both ends must be the same quote character, so 'x" does not count, and a lone quote is too
// short.
bool enclosedInQuotes(QStringView v)
{
    return v.size() >= 2 && isQuote(v.front()) && v.back() == v.front();
}

// A signed decimal integer that fits in 32 bits: optional sign, digits, nothing else.
bool parseDecimal(QStringView text, int& out)
{
    // Only ASCII digits count, since each UTF-16 unit is checked against '0'..'9'. A bare sign, an
    // empty text, blanks or "0x10" all fail.
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == text.size())
        return false;
    qint64 magnitude = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        magnitude = magnitude * 10 + (c - u'0');
        // The limit is INT_MAX + 1 so that "-2147483648" can reach INT_MIN. "2147483648" passes
        // this check and is rejected below.
        if (magnitude > qint64(std::numeric_limits<int>::max()) + 1)
            return false;
    }
    const qint64 value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(value);
    return true;
}

// The text a value can be: one line.
QString storableValue(QString value)
{
    // Each CR and LF becomes a space, so a multi-line text such as "a\r\nb" is stored as "a  b"
    // and cannot split the line.
    return value.replace(u'\r', u' ').replace(u'\n', u' ');
}

// The value as it goes into the file, so that reading strips back to `value` exactly.
QString quotedIfNeeded(const QString& value)
{
    // valueOf trims blanks and strips one pair of matching quotes, so a value needing either is
    // wrapped. " x" is written as "\" x\"", and 'a' as "'a'" with outer double quotes, which
    // reading strips to 'a'. An empty value is left bare.
    const bool needsQuotes =
        !value.isEmpty() && (isBlank(value.front()) || isBlank(value.back()) || enclosedInQuotes(value));
    return needsQuotes ? u'"' + value + u'"' : value;
}

bool isBlankLine(QStringView raw)
{
    return trimBlanks(raw).isEmpty();
}

} // namespace

// Blank lines, comments, lines without '=' and lines with an empty name keep only their raw text
// and are skipped by every lookup.
IniFile::Line IniFile::parseLine(const QString& raw)
{
    Line line;
    line.raw = raw;
    const QStringView t = trimBlanks(raw);
    if (t.isEmpty() || t.front() == u';' || t.front() == u'#')
        return line;
    if (t.front() == u'[') {
        // Text after the closing bracket is ignored, as Windows does; a header without one
        // still opens a section.
        const qsizetype close = t.indexOf(u']');
        line.kind = Line::Kind::Section;
        // For "[Main]" the close is at 5, so four characters from 1 give "Main".
        line.name = trimBlanks(close < 0 ? t.sliced(1) : t.sliced(1, close - 1)).toString();
        return line;
    }
    // The search is in raw, not t, so valueStart indexes raw. The name ends at the first '=', so a
    // value may contain '=' but a name may not.
    const qsizetype eq = raw.indexOf(u'=');
    if (eq < 0)
        return line;
    const QStringView name = trimBlanks(QStringView(raw).left(eq));
    if (name.isEmpty())
        return line;
    line.kind = Line::Kind::Key;
    line.name = name.toString();
    line.valueStart = eq + 1;
    while (line.valueStart < raw.size() && isBlank(raw[line.valueStart]))
        ++line.valueStart;
    return line;
}

QString IniFile::valueOf(const Line& line)
{
    // Blanks are trimmed before the quotes are stripped, so `x = "a b" ` gives "a b". Only one
    // pair of quotes is removed.
    QStringView v = trimBlanks(QStringView(line.raw).sliced(line.valueStart));
    if (enclosedInQuotes(v))
        v = v.sliced(1, v.size() - 2);
    return v.toString();
}

bool IniFile::load(const QString& path, QString* error)
{
    // State is reset before the file is opened. A missing file therefore leaves an empty document
    // bound to path and returns true, and save creates the file later.
    path_ = path;
    setText(QString());
    byteOrderMark_ = false;
    QFile file(path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    byteOrderMark_ = bytes.startsWith(kByteOrderMark);
    setText(decodeText(bytes));
    return true;
}

bool IniFile::save(QString* error) const
{
    if (path_.isEmpty()) {
        if (error)
            *error = QStringLiteral("No file name to write the settings to");
        return false;
    }
    return writeFileAtomically(path_, toBytes(), error);
}

void IniFile::setText(const QString& text)
{
    lines_.clear();
    const qsizetype firstBreak = text.indexOf(u'\n');
    // The first line end sets the style; a text without any (a new file) gets CRLF.
    const bool lf = firstBreak >= 0 && (firstBreak == 0 || text[firstBreak - 1] != u'\r');
    lineEnd_ = lf ? QStringLiteral("\n") : QStringLiteral("\r\n");
    // An empty text counts as ending with a line end, so split's single empty piece is dropped and
    // no lines remain.
    endsWithLineEnd_ = text.isEmpty() || text.endsWith(u'\n');
    QStringList raws = text.split(u'\n');
    if (endsWithLineEnd_)
        raws.removeLast(); // the empty piece after the final line end
    for (QString& raw : raws) {
        // Every trailing CR is chopped whatever the style. A file with mixed line ends is read
        // correctly but written back with the first line's style.
        if (raw.endsWith(u'\r'))
            raw.chop(1);
        lines_.push_back(parseLine(raw));
    }
}

QString IniFile::text() const
{
    QString out;
    for (size_t i = 0; i < lines_.size(); ++i) {
        out += lines_[i].raw;
        // The last line gets a line end only when the text it came from had one, or when a line
        // was later appended.
        if (i + 1 < lines_.size() || endsWithLineEnd_)
            out += lineEnd_;
    }
    return out;
}

QByteArray IniFile::toBytes() const
{
    const QByteArray utf8 = text().toUtf8();
    return byteOrderMark_ ? kByteOrderMark + utf8 : utf8;
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (const Line& line : lines_) {
        if (line.kind != Line::Kind::Section)
            continue;
        if (!names.contains(line.name, Qt::CaseInsensitive))
            names.append(line.name);
    }
    return names;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList names;
    bool inSection = false;
    for (const Line& line : lines_) {
        if (line.kind == Line::Kind::Section)
            inSection = sameName(line.name, section);
        else if (inSection && line.kind == Line::Kind::Key && !names.contains(line.name, Qt::CaseInsensitive))
            names.append(line.name);
    }
    return names;
}

bool IniFile::hasSection(const QString& section) const
{
    return findSection(section) >= 0;
}

bool IniFile::hasKey(const QString& section, const QString& key) const
{
    return findKey(section, key) >= 0;
}

qsizetype IniFile::findSection(const QString& section) const
{
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Line::Kind::Section && sameName(lines_[i].name, section))
            return static_cast<qsizetype>(i);
    return -1;
}

qsizetype IniFile::findKey(const QString& section, const QString& key) const
{
    bool inSection = false;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        if (line.kind == Line::Kind::Section)
            inSection = sameName(line.name, section);
        else if (inSection && line.kind == Line::Kind::Key && sameName(line.name, key))
            return static_cast<qsizetype>(i);
    }
    return -1;
}

// Answers the index of the next section header, or the line count when the section is last.
qsizetype IniFile::sectionEnd(qsizetype header) const
{
    qsizetype end = header + 1;
    while (end < static_cast<qsizetype>(lines_.size()) && lines_[end].kind != Line::Kind::Section)
        ++end;
    return end;
}

void IniFile::insertLine(qsizetype at, const QString& raw)
{
    // A line added after the last one is a whole line, with its line end.
    if (at == static_cast<qsizetype>(lines_.size()))
        endsWithLineEnd_ = true;
    lines_.insert(lines_.begin() + at, parseLine(raw));
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    // When a key appears more than once, in one section or in repeated sections of the same name,
    // the first occurrence wins.
    const qsizetype i = findKey(section, key);
    return i < 0 ? defaultValue : valueOf(lines_[i]);
}

int IniFile::readInt(const QString& section, const QString& key, int defaultValue) const
{
    const qsizetype i = findKey(section, key);
    int value = 0;
    // A value that is not a plain decimal, such as "1.5" or "yes", gives the default.
    if (i < 0 || !parseDecimal(valueOf(lines_[i]), value))
        return defaultValue;
    return value;
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const
{
    // Any nonzero integer is true. Text such as "true" is not a number, so it yields the default.
    return readInt(section, key, defaultValue ? 1 : 0) != 0;
}

Colour IniFile::readColour(const QString& section, const QString& key, Colour defaultValue) const
{
    // A colour is stored as a plain decimal integer.
    return readInt(section, key, defaultValue);
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    const QString stored = storableValue(value);
    const QString encoded = quotedIfNeeded(stored);
    const qsizetype existing = findKey(section, key);
    if (existing >= 0) {
        Line& line = lines_[existing];
        // Leave the line alone when it already holds the value, so that a hand-written form
        // ("x = 12   ") is not touched by a save that changes nothing.
        if (valueOf(line) == stored)
            return;
        // The prefix up to valueStart (name, '=' and the blanks after it) is kept, and the rest of
        // the line is replaced. The line is parsed again so that valueStart stays right.
        line = parseLine(line.raw.left(line.valueStart) + encoded);
        return;
    }
    const QString keyLine = key + u'=' + encoded;
    const qsizetype header = findSection(section);
    if (header >= 0) {
        qsizetype at = sectionEnd(header);
        // A new key goes before the section's trailing blank lines, so the blank gap before the
        // next header stays in place. With "[A]", "a=1", "", "[B]", the end is 3 and the key is
        // inserted at 2.
        while (at - 1 > header && isBlankLine(lines_[at - 1].raw))
            --at;
        insertLine(at, keyLine);
        return;
    }
    // For a new section, a blank separator line is added unless the document is empty or already
    // ends blank. Then the header and the key are appended.
    if (!lines_.empty() && !isBlankLine(lines_.back().raw))
        insertLine(static_cast<qsizetype>(lines_.size()), QString());
    insertLine(static_cast<qsizetype>(lines_.size()), u'[' + section + u']');
    insertLine(static_cast<qsizetype>(lines_.size()), keyLine);
}

void IniFile::writeInt(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::writeColour(const QString& section, const QString& key, Colour value)
{
    writeInt(section, key, value);
}

bool IniFile::removeKey(const QString& section, const QString& key)
{
    const qsizetype i = findKey(section, key);
    if (i < 0)
        return false;
    // Only the first matching line is removed. A later duplicate then becomes the one that reads
    // see.
    lines_.erase(lines_.begin() + i);
    return true;
}

bool IniFile::removeSection(const QString& section)
{
    bool removed = false;
    // The search restarts after each erase because indices shift. Every header with that name is
    // removed, together with its lines up to the next header.
    for (qsizetype header = findSection(section); header >= 0; header = findSection(section)) {
        lines_.erase(lines_.begin() + header, lines_.begin() + sectionEnd(header));
        removed = true;
    }
    return removed;
}

} // namespace qeb
