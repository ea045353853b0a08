// Reading ADIF: our own log lines, other programs' log files and records received over UDP.
//
// The reader is a tokenizer over bytes. A field is found only where a tag stands ("<",
// name, ":", length, optional ":" type, ">"), so a tag quoted inside a comment is part of the
// comment. Names match without regard to case. Lengths are taken as bytes; when the byte count
// would split a UTF-8 character, or end in the middle of a word that a character count ends
// cleanly, the length is taken as characters (some writers count characters). When a declared
// length is too long and swallows the "<" of the next tag, or the record's <EOR> (text deleted
// by hand), the value ends before that tag, so the following fields and QSOs are not lost; a
// tag quoted in a value whose length is right stays in the value. Values that are not valid
// UTF-8 read as Windows-1252.
#pragma once

#include "core/AdifRecord.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <optional>

namespace qeb {

class AdifTokenizer {
public:
    enum class Token {
        Field,     // a field with a value: name() and value()
        BareTag,   // a tag without length, such as <EOR>, <EOH> or <APP_X_EOF>: name()
        Finished,  // no more tags
        BadLength, // a tag whose length is not a number; line() tells where
        CutTag,    // a tag broken off by a line end ("<qso_da", "<mode:2"): a line cut short
    };

    explicit AdifTokenizer(QByteArrayView data, int firstLine = 1);

    Token next();
    // Gives the current tag back: the next call of next() returns it again.
    void pushBack() { pos_ = tagStart_; }

    QByteArrayView name() const { return name_; }
    QByteArrayView value() const { return value_; }
    // Whether the current bare tag is <EOR> (or <EOH>).
    bool isEndOfRecord() const;
    bool isEndOfHeader() const;
    // The file line (1-based) on which the current tag starts. Counted when asked (the line
    // ends are counted forward from where the last answer left off), not for every tag.
    int line() const
    {
        advanceTo(tagStart_);
        return line_;
    }
    qsizetype position() const { return pos_; }

private:
    bool atBoundary(qsizetype p) const;
    qsizetype valueEnd(qsizetype start, qsizetype declared) const;
    void advanceTo(qsizetype p) const;

    QByteArrayView data_;
    qsizetype pos_ = 0;
    qsizetype tagStart_ = 0;
    mutable qsizetype lineCountedTo_ = 0;
    mutable int line_ = 1; // the line at lineCountedTo_
    QByteArrayView name_;
    QByteArrayView value_;
};

// A value's bytes as text: UTF-8 when valid, else Windows-1252.
QString decodeAdifValue(QByteArrayView bytes);

// The value of the first field named `tag` in `line`. The tag is given as the writer spells it
// in capitals with its "<" and ":" ("<CALL:"). Empty when absent; std::nullopt when a tag's
// length is not a number.
std::optional<QString> Getentry(const QString& line, const QString& tag);

// The result of reading one record into the working QSO record.
struct ExtractResult {
    // How the record ended. Only a record closed by its <EOR> is whole; in a file the others
    // are damaged (a record received alone over the network may come without <EOR>).
    enum class End {
        EndOfRecord, // its <EOR>
        EndOfData,   // the data ended inside the record
        NextRecord,  // a field it already had came again: its <EOR> is missing and that field
                     // begins the next record
    };
    bool ok = true;          // false: a tag's length was not a number; the record is partly filled
    bool changed = false;    // a comment convention moved a field out of the comment
    int badLine = 0;         // with !ok: the line of the bad tag, counted from the record's first line
    End end = End::EndOfRecord;
    bool cutTag = false;     // a tag of the record breaks off at a line end
    int firstLine = 0;       // the line of the record's first tag

    bool whole() const { return ok && end == End::EndOfRecord && !cutTag; }
};

// Fills the record from rec.ADIFLogLine. `ignoreSeconds` cuts HHMMSS times to HHMM.
// Sets `needToSave` when a comment convention changed the record.
ExtractResult MISC_extractlogdata(AdifRecord& rec, bool ignoreSeconds, bool& needToSave);

// Shares one QString among equal values of consecutive QSOs (date, band, mode, reports, own
// call ...), which keeps a 100,000-QSO log small in memory at almost no cost in time. The
// views it keeps point into the data being read, so a cache lives no longer than that data.
class AdifValueCache {
public:
    QString value(int field, QByteArrayView bytes);
    // `make`(text) for a text shared with the last one seen in this slot (a date whose
    // slashes are put in, a time cut to minutes) is the last result again, without a new string.
    template <typename Make>
    QString derived(int slot, const QString& text, Make make)
    {
        Derived& d = derived_[static_cast<size_t>(slot)];
        if (d.from.isNull() || d.from.constData() != text.constData() || d.from.size() != text.size()) {
            d.from = text;
            d.to = make(text);
        }
        return d.to;
    }

private:
    static constexpr int kFields = 32;
    std::array<QByteArrayView, kFields> lastBytes_{};
    std::array<QString, kFields> lastValue_{};
    struct Derived {
        QString from;
        QString to;
    };
    std::array<Derived, 5> derived_{};
};

// Reads the fields of one record from a tokenizer up to and including its <EOR> into `rec`.
// A record also ends at the end of the data, and before a field that it already has (which
// is left in the tokenizer for the next record); `result.end` tells which. Returns false at
// the end of the data with no field of ours read. `result.ok` is false when a length was not
// a number.
bool readAdifRecord(AdifTokenizer& tokens, AdifRecord& rec, bool ignoreSeconds, ExtractResult& result,
                    AdifValueCache* cache = nullptr);

// Right after the first "<EOH>" (any case) in the data; std::nullopt when the data has none.
// `line` gets the line on which the "<EOH>" stands.
std::optional<qsizetype> ProcessADIFheaderlines(QByteArrayView data, int* line = nullptr);

// Where the records of log-file data begin. ADIF data whose first character is "<" has no
// header (a byte-order mark and blanks before it do not count); any other data has a header
// that ends with the first "<EOH>".
struct AdifRecordsStart {
    enum class Kind {
        NoHeader,       // records from the first byte, after a byte-order mark (or only blanks)
        Header,         // records right after the header's "<EOH>"
        MissingHeaderEnd, // text that does not begin with "<" and has no "<EOH>": no log we can read
    };
    Kind kind = Kind::NoHeader;
    qsizetype offset = 0; // where the records begin
    int line = 1;         // the line on which they begin
};
AdifRecordsStart findAdifRecords(QByteArrayView data);

} // namespace qeb
