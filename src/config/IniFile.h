// INI files that people edit by hand and share with Windows programs.
//
// IniFile reads and writes the settings files with the rules of the Windows "private profile"
// functions, because the same files are read and written by Windows programs and by people in
// a text editor. QSettings is not usable here: it rewrites key spellings, escapes values and
// drops comments.
//
// What it promises:
// - Every line of the file is kept, in its order: section headers, key lines, comments (lines
//   starting with ";" or "#"), blank lines, and sections and keys nobody here knows. Writing
//   a document back changes only the lines of the values that were set to something new.
// - Section and key names match without regard to case and without their surrounding blanks
//   ("[ colours ]" is section "Colours"; "CQ Zone =" and "cq zone=" are the same key). When a
//   name occurs more than once, the first occurrence counts.
// - A value is the text after the first "=", without its surrounding blanks; a value enclosed
//   in a matching pair of double or single quotes loses them. There are no inline comments:
//   "x=1 ; one" has the value "1 ; one".
// - Setting a key that exists replaces its value in place, keeping the line's key spelling and
//   the blanks around "=". A new key goes to the end of its section, before the blank lines
//   that close it; a new section goes to the end of the file, after one blank line.
// - The text is read as UTF-8 when it is valid UTF-8, else as Windows-1252, and written as
//   UTF-8 (a byte-order mark is kept when the file had one). Line ends follow the file: the
//   style of its first line end, CRLF for a new file.
// - Nothing here throws; file errors are reported by a false result and an error text.
#pragma once

#include "core/Colour.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace qeb {

class IniFile {
public:
    IniFile() = default;

    // Reads the file at `path` and remembers the path for save(). A file that does not exist
    // gives an empty document and counts as success. When the file exists but cannot be read,
    // the result is false, `error` says why, and the document is empty.
    bool load(const QString& path, QString* error = nullptr);

    // Writes the whole document to the remembered path: a temporary file in the same
    // directory, flushed to the disk and renamed over the old file, so the file on disk is
    // either the old one or the new one. On failure the old file is untouched.
    bool save(QString* error = nullptr) const;

    const QString& path() const { return path_; }
    void setPath(const QString& path) { path_ = path; }

    // The document as text (its own line ends) and as the bytes save() writes; setText()
    // replaces the document by the parsed text.
    void setText(const QString& text);
    QString text() const;
    QByteArray toBytes() const;

    // Sections in file order, each name once, spelled as at its first occurrence.
    QStringList sections() const;
    // The keys of a section in file order, each name once, spelled as in the file (trimmed).
    QStringList keys(const QString& section) const;
    bool hasSection(const QString& section) const;
    bool hasKey(const QString& section, const QString& key) const;

    // Reads return `defaultValue` when the key is missing; the numeric reads also when the
    // value is not a signed decimal integer that fits in 32 bits ("yes", "1.5", "0x10").
    QString readString(const QString& section, const QString& key, const QString& defaultValue) const;
    int readInt(const QString& section, const QString& key, int defaultValue) const;
    // Any integer other than 0 is true.
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;
    // A colour is its 32-bit value in signed decimal (system colours are negative).
    Colour readColour(const QString& section, const QString& key, Colour defaultValue) const;

    // Text is stored as given; a value with blanks at either end, or one that is itself
    // enclosed in quotes, is written inside double quotes so that it reads back exactly. A
    // line break cannot be part of an INI value: it is stored as a blank.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInt(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value); // "1" or "0"
    void writeColour(const QString& section, const QString& key, Colour value);

    // Removes the first line of the key; false when there was none.
    bool removeKey(const QString& section, const QString& key);
    // Removes every occurrence of the section with all its lines; false when there was none.
    bool removeSection(const QString& section);

private:
    struct Line {
        enum class Kind { Other, Section, Key };
        Kind kind = Kind::Other; // Other: blank lines, comments, text outside the INI form
        QString raw;             // the line as in the file, without its line end
        QString name;            // Section and Key: the name without surrounding blanks
        qsizetype valueStart = 0; // Key: where the value text begins in raw
    };

    static Line parseLine(const QString& raw);
    static QString valueOf(const Line& line);
    qsizetype findKey(const QString& section, const QString& key) const;
    qsizetype findSection(const QString& section) const;
    qsizetype sectionEnd(qsizetype header) const;
    void insertLine(qsizetype at, const QString& raw);

    QString path_;
    std::vector<Line> lines_;
    QString lineEnd_ = QStringLiteral("\r\n");
    bool endsWithLineEnd_ = true;
    bool byteOrderMark_ = false;
};

} // namespace qeb
