/*
 * Checks the ADIF reader against hand-made lines, raw byte strings and the writer's own output.
 * Three helpers feed it. read puts a line into a record's ADIFLogLine and calls
 * MISC_extractlogdata. readBytes passes raw bytes through an AdifTokenizer to readAdifRecord for
 * one record. readRecords calls readAdifRecord until it returns false and flattens each record to
 * "CALL|COMMENT". Table-driven cases carry a label that is streamed into each failure message, so
 * a failing case names itself.
 */
#include "core/AdifReader.h"
#include "core/AdifWriter.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace qeb;

namespace {

// ignoreSeconds defaults to true because most cases expect four-figure times. When changed is
// given, it receives the needToSave flag from the extractor, which the comment-convention test
// checks against whether the comment text changed.
AdifRecord read(const QByteArray& line, bool ignoreSeconds = true, bool* changed = nullptr)
{
    AdifRecord r;
    r.ADIFLogLine = QString::fromUtf8(line);
    bool needToSave = false;
    const ExtractResult result = MISC_extractlogdata(r, ignoreSeconds, needToSave);
    // A failed parse counts as a test failure and prints the line, but the record is still
    // returned, so the caller's own field checks also run and report.
    EXPECT_TRUE(result.ok) << line.constData();
    if (changed)
        *changed = needToSave;
    return r;
}

// Reads raw bytes (not necessarily UTF-8) as one record.
AdifRecord readBytes(const QByteArray& bytes)
{
    // The tokenizer takes the bytes unconverted, so Windows-1252 text and deliberately wrong
    // lengths reach the reader exactly as written.
    AdifTokenizer tokens(bytes);
    AdifRecord r;
    ExtractResult result;
    EXPECT_TRUE(readAdifRecord(tokens, r, true, result));
    EXPECT_TRUE(result.ok);
    return r;
}

// Reads every record of the data: "CALL|COMMENT" per record.
QStringList readRecords(const QByteArray& bytes)
{
    AdifTokenizer tokens(bytes);
    QStringList records;
    // The loop stops only when readAdifRecord returns false. result.ok is not checked here, so the
    // record list alone decides the outcome.
    for (;;) {
        AdifRecord r;
        ExtractResult result;
        if (!readAdifRecord(tokens, r, true, result))
            break;
        // Joining with "|" lets one QStringList comparison check the call and comment of every
        // record in order; an empty comment shows as "AA1A|".
        records << r.ADIFCallsign + "|" + r.ADIFComments;
    }
    return records;
}

} // namespace

TEST(AdifReader, FindsFieldsByNameInAnyCaseWithTypeIndicatorsAndLeadingZeros)
{
    // Covers lower, upper and mixed case, a zero-padded length "06", a ":S" type indicator, and a
    // record spread over CRLF lines after another field.
    for (const char* line : {"<call:6>N0CALL <eor>", "<CALL:6>N0CALL<EOR>", "<CaLl:06>N0CALL", "<call:6:S>N0CALL <eor>",
                             "<mode:2>CW\r\n<call:6>N0CALL\r\n<eor>"})
        EXPECT_EQ(read(line).ADIFCallsign, "N0CALL") << line;
}

TEST(AdifReader, ReadsOwnWriterOutputBack)
{
    AdifRecord r;
    r.ADIFCallsign = "VK2ABC";
    r.ADIFDate = "20240518";
    r.ADIFTime = "0312";
    r.ADIFMode = "MFSK";
    r.ADIFSubMode = "FT4";
    r.ADIFband = "70c";
    // The comment quotes a call tag and an eor tag among non-ASCII text, so the round trip passes
    // only if the written length covers the whole comment and the reader keeps to it.
    r.ADIFComments = QString::fromUtf8("Grüße <call:5>FAKE1 <eor> from Zürich");
    r.ADIFName = QString::fromUtf8("Jürgen");
    r.ADIFDateOff = "2024/05/19";
    r.ADIFTimeOff = "0313";
    r.ADIFOperator = "VK2ZZ";
    r.ADIFSig = "POTA";
    r.ADIFSigInfo = "VK-0001";
    AdifRecord back;
    back.ADIFLogLine = Misc_CreateADIFline(r);
    bool needToSave = false;
    ASSERT_TRUE(MISC_extractlogdata(back, true, needToSave).ok);
    EXPECT_EQ(back.ADIFCallsign, "VK2ABC"); // the call tag quoted in the comment is not a field
    EXPECT_EQ(back.ADIFComments, r.ADIFComments);
    EXPECT_EQ(back.ADIFName, r.ADIFName);
    // The date written as "20240518" comes back in the slash form "2024/05/18", like the end date.
    EXPECT_EQ(back.ADIFDate, "2024/05/18");
    EXPECT_EQ(back.ADIFband, "70c");
    EXPECT_EQ(back.ADIFSubMode, "FT4");
    EXPECT_EQ(back.ADIFDateOff, "2024/05/19");
    EXPECT_EQ(back.ADIFOperator, "VK2ZZ");
    EXPECT_EQ(back.ADIFSig, "POTA");     // not confused with SIG_INFO
    EXPECT_EQ(back.ADIFSigInfo, "VK-0001");
}

TEST(AdifReader, LengthsInBytesOrCharactersAndOverrunsRecoverTheNextField)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        QString qth;
        QString name;
    };
    // "Montréal" is 9 UTF-8 bytes and 8 characters, and both lengths must give the whole word.
    // "<qth:7>Paris " covers "Paris <", so the reader must give the "<" back to the next tag. A
    // length of 6 against "Montr" plus a two-byte é ends inside é, yet "Montré" is expected.
    const Case cases[] = {
        {"UTF-8 byte count", "<qth:9>Montr\xc3\xa9" "al <name:3>Bob <eor>", QString::fromUtf8("Montréal"), "Bob"},
        {"character count of UTF-8 text", "<qth:8>Montr\xc3\xa9" "al <name:3>Bob <eor>", QString::fromUtf8("Montréal"), "Bob"},
        {"byte count that would split a character", "<qth:6>Montr\xc3\xa9<name:3>Bob <eor>", QString::fromUtf8("Montré"), "Bob"},
        {"Windows-1252 bytes", "<qth:8>Montr\xe9" "al <name:4>Jos\xe9 <eor>", QString::fromUtf8("Montréal"), QString::fromUtf8("José")},
        {"length swallows the next tag's <", "<qth:7>Paris <name:3>Bob <eor>", "Paris", "Bob"},
        {"line-end damage swallows a <", "<qth:8>a\nb\n<name:3>Bob <eor>", "a\nb", "Bob"},
        {"benign overrun over a line end", "<qth:3>VU\n<name:3>Bob\n<eor>", "VU", "Bob"},
        {"length beyond the end of the text", "<name:3>Bob <qth:40>Hobart", "Hobart", "Bob"},
        {"quoted tag inside a value stays in it", "<qth:18>see <name:3>Foo ok <name:3>Bob <eor>", "see <name:3>Foo ok", "Bob"},
        {"zero length", "<qth:0><name:3>Bob<eor>", "", "Bob"},
    };
    for (const Case& c : cases) {
        const AdifRecord r = readBytes(c.bytes);
        EXPECT_EQ(r.ADIFQTH, c.qth) << c.what;
        EXPECT_EQ(r.ADIFName, c.name) << c.what;
    }
}

TEST(AdifReader, FieldConversions)
{
    // With ignoreSeconds true, six-figure times are cut to hhmm (031209 → 0312), dates gain
    // slashes and the grid square is upper-cased.
    const AdifRecord r = read("<QSO_DATE:8>20240518 <TIME_ON:6>031209 <TIME_OFF:6>031500 <QSO_DATE_OFF:8>20240519 "
                              "<GRIDSQUARE:6>qf56oa <NAME:3>Bob <OPERATOR:5>VK2ZZ <eor>");
    EXPECT_EQ(r.ADIFDate, "2024/05/18");
    EXPECT_EQ(r.ADIFTime, "0312");
    EXPECT_EQ(r.ADIFTimeOff, "0315");
    EXPECT_EQ(r.ADIFDateOff, "2024/05/19");
    EXPECT_EQ(r.ADIFGridsquare, "QF56OA");
    EXPECT_EQ(r.ADIFName, "Bob");
    EXPECT_EQ(r.ADIFOperator, "VK2ZZ");
    EXPECT_EQ(read("<TIME_ON:6>031209", false).ADIFTime, "031209");
    // A field absent from the line stays empty.
    EXPECT_EQ(read("<OPERATOR:5>VK2ZZ").ADIFName, "");

    // The trailing M or m is dropped and CM becomes a lowercase c: "70CM" → "70c", "160M" → "160".
    // An empty band stays empty.
    const std::pair<const char*, const char*> bands[] = {
        {"20M", "20"}, {"20m", "20"}, {"2m", "2"}, {"70CM", "70c"}, {"70cm", "70c"}, {"23CM", "23c"}, {"160M", "160"}, {"", ""}};
    for (const auto& [in, out] : bands)
        EXPECT_EQ(read(QByteArray("<BAND:") + QByteArray::number(qstrlen(in)) + ">" + in).ADIFband, out) << in;
}

TEST(AdifReader, CommentConventionsMoveFieldsOutOfTheComment)
{
    struct Case {
        const char* comment;
        const char* iota;
        const char* freq;
        const char* state;
        const char* rest;
    };
    // IOTA, FREQ and STATE, followed by a blank or "=", move their value into its own field and
    // out of the comment, and iota values are upper-cased. Each row pins what text is left over,
    // for example "portable" after "STATE NSW" but nothing after "STATE=WA".
    const Case cases[] = {
        {"IOTA OC-001 worked via net", "OC-001", "", "", "worked via net"},
        {"iota=eu-005 x", "EU-005", "", "", "x"},
        {"FREQ 14.025 more words", "", "14.025", "", "more words"},
        {"FREQ=7.0251", "", "7.0251", "", ""},
        {"STATE=QLD", "", "", "QLD", ""},
        {"STATE NSW portable", "", "", "NSW", "portable"},
        {"IOTA OC-001 FREQ 14.025 STATE=NSW hello", "OC-001", "14.025", "NSW", "hello"},
        {"STATE=WA hello", "", "", "WA", ""},
        {"plain comment", "", "", "", "plain comment"},
    };
    for (const Case& c : cases) {
        const QByteArray comment(c.comment);
        bool changed = false;
        const AdifRecord r = read("<comment:" + QByteArray::number(comment.size()) + ">" + comment + " <eor>", true, &changed);
        EXPECT_EQ(r.ADIFIOTA, c.iota) << c.comment;
        EXPECT_EQ(r.ADIFFrequencyString, c.freq) << c.comment;
        EXPECT_EQ(r.ADIFState, c.state) << c.comment;
        EXPECT_EQ(r.ADIFComments, c.rest) << c.comment;
        // needToSave must be set exactly when the remaining comment differs from the input, so
        // "plain comment" leaves it false.
        EXPECT_EQ(changed, QByteArray(c.rest) != comment) << c.comment;
    }
    // A 120-character comment with no keyword and no eor comes back whole.
    EXPECT_EQ(read("<comment:120>" + QByteArray(120, 'x')).ADIFComments.size(), 120);
}

TEST(AdifReader, MalformedLengthIsAnError)
{
    // A length that is not a number, is empty, has trailing letters or lacks the closing ">" makes
    // the extraction report not ok.
    for (const char* line : {"<call:5>K1ABC <mode:X>CW <eor>", "<call:>K1ABC", "<call:5a>K1ABC", "<call:5"}) {
        AdifRecord r;
        r.ADIFLogLine = line;
        bool needToSave = false;
        EXPECT_FALSE(MISC_extractlogdata(r, true, needToSave).ok) << line;
    }
    // Getentry returns the value for a found tag and an empty text for a missing one. It returns
    // no value at all when an earlier tag in the line has a malformed length.
    EXPECT_EQ(Getentry("<call:5>K1ABC <mode:2>CW", "<MODE:").value_or("?"), "CW");
    EXPECT_EQ(Getentry("<call:5>K1ABC", "<MODE:").value_or("?"), "");
    EXPECT_FALSE(Getentry("<call:x>K1ABC <mode:2>CW", "<MODE:").has_value());
    // Text that merely contains "<" is not a tag.
    EXPECT_EQ(read("a < b <call:5>K1ABC <eor>").ADIFCallsign, "K1ABC");
}

TEST(AdifReader, HeaderEndsAtTheFirstEohInAnyCase)
{
    int line = 0;
    EXPECT_EQ(ProcessADIFheaderlines("Export\r\nline 2\r\n<eoh>\r\n<call:3>A1A<eor>", &line), 21);
    EXPECT_EQ(line, 3);
    // 17 bytes for "<ADIF_VERS:3>2.2\n" plus 5 for "<EOH>" gives 22.
    EXPECT_EQ(ProcessADIFheaderlines("<ADIF_VERS:3>2.2\n<EOH>\n").value_or(-1), 22);
    // Data with no eoh gives no value rather than an offset.
    EXPECT_FALSE(ProcessADIFheaderlines("just text\n<call:3>A1A <eor>\n").has_value());
}

// A length made too long by deleting text by hand must not carry the value over the record's
// <EOR> into the next QSO. A tag quoted in a value whose length is right stays in the value.
TEST(AdifReader, ValueWithAWrongLengthEndsBeforeItsRecordsEor)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        QStringList records;
    };
    const QByteArray next = "<call:4>BB1B <EOR>\r\n<call:4>CC1C <EOR>\r\n";
    // In the first cases, length 30 would run past " <EOR>" into the next records, so the expected
    // lists require the comment to stop before its record's eor. In the last case, 12 is exactly
    // "say <eor> ok", so the quoted tag stays in the comment.
    const Case cases[] = {
        {"text deleted", "<call:4>AA1A <comment:30> <EOR>\r\n" + next, {"AA1A|", "BB1B|", "CC1C|"}},
        {"text shortened", "<call:4>AA1A <comment:30>hi <EOR>\r\n" + next, {"AA1A|hi", "BB1B|", "CC1C|"}},
        {"length ending on a blank", "<call:4>AA1A <comment:20> <EOR>\r\n" + next, {"AA1A|", "BB1B|", "CC1C|"}},
        {"records on one line", "<call:4>AA1A <comment:30> <EOR> <call:4>BB1B <EOR> <call:4>CC1C <EOR>",
         {"AA1A|", "BB1B|", "CC1C|"}},
        {"length past the end of the data", "<call:4>AA1A <comment:90>x <eor>\r\n", {"AA1A|x"}},
        {"quoted <eor> with the right length", "<call:4>AA1A <comment:12>say <eor> ok <EOR>\r\n" + next,
         {"AA1A|say <eor> ok", "BB1B|", "CC1C|"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readRecords(c.bytes), c.records) << c.what;
}
