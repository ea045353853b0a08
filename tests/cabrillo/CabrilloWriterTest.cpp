// The Cabrillo file: QSO-line layout, header lines, the whole file read back by a token reader,
// and real files of other programs accepted by the same reader.
#include "cabrillo/CabrilloReader.h"
#include "cabrillo/CabrilloTestLog.h"
#include "cabrillo/CabrilloWriter.h"
#include "fakes/TestHelpers.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>

using namespace qeb;
using namespace qeb::test;

namespace {

// Splits on CRLF; the piece after the final CRLF must be empty, which shows the file ends with
// one, and is dropped so only lines remain.
QStringList linesOf(const QByteArray& bytes)
{
    QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.takeLast(), QString()); // the last line ends in CRLF too
    return lines;
}

} // namespace

// With the start-up layout and every column on, the example QSO: each field at its position.
// The sent and received cells hold numbers only, so the two exchange columns (57 and 80) stay
// empty instead of repeating the numbers, and the line ends with the blanks up to position 79
// and the two closing blanks: 81 characters.
TEST(CabrilloQsoLine, ExampleLineAtTheStartUpPositions)
{
    CabrilloStation s;
    addQso(s.grid, {});
    // "14.195" MHz becomes 14195 kHz, SSB becomes PH and the date's slashes become dashes.
    EXPECT_EQ(createQSOline(s.grid, 1, s.st),
              placed("QSO:", {{6, "14195"}, {12, "PH"}, {15, "2024-03-15"}, {26, "1234"}, {31, "MYCALL"}, {45, "59"},
                              {49, "001"}, {60, "DXCALL"}, {70, "59"}, {74, "017"}},
                     81));
}

// A three-character exchange at 57 would touch the call at 60: the call moves one place on,
// and the received report is back at its own position 70 because there is room.
TEST(CabrilloQsoLine, ExchangesAreTakenApartAndNeverTouchTheNextField)
{
    CabrilloStation s;
    Qso q;
    q.stx = "001 NSW";
    // "017 VIC  3000" splits into the number 017 and the exchange "VIC 3000", its double blank
    // shrunk to one; the exchange runs from 80 to 87 and the two closing blanks make 89.
    q.srx = "017 VIC  3000";
    addQso(s.grid, q);
    EXPECT_EQ(createQSOline(s.grid, 1, s.st),
              placed("QSO:", {{6, "14195"}, {12, "PH"}, {15, "2024-03-15"}, {26, "1234"}, {31, "MYCALL"}, {45, "59"},
                              {49, "001"}, {57, "NSW"}, {61, "DXCALL"}, {70, "59"}, {74, "017"}, {80, "VIC 3000"}},
                     89));
}

// One layout case: a name for failures, a change to the station's layout, a change to the example
// QSO and the whole line expected.
struct LineCase {
    const char* name;
    std::function<void(CabrilloStation&)> layout;
    std::function<void(Qso&)> qso;
    QString expected;
};

TEST(CabrilloQsoLine, Cases)
{
    const auto resetLayout = [](CabrilloStation& s) { clearCabrilloSettings(s.st); };
    // The start-up layout already has every column on, so nothing changes.
    const auto allOn = [](CabrilloStation&) {};
    const auto noChange = [](Qso&) {};
    // Frequency, mode, date, time, my call and DX call (the reset layout), the rest blank to 79.
    const auto basic = [](const char* frequencyAt6) {
        // Padded to 79 only, without the two extra blanks the lines with every column on get.
        return placed("QSO:", {{6, frequencyAt6}, {12, "PH"}, {15, "2024-03-15"}, {26, "1234"}, {31, "MYCALL"}, {60, "DXCALL"}},
                      79);
    };
    // Every column on: a field that reaches the next one's position pushes the rest along.
    const QString pushedByBand2 = placed("QSO:", {{6, "144000"}, {13, "PH"}, {16, "2024-03-15"}, {27, "1234"},
                                                  {32, "MYCALL"}, {45, "59"}, {49, "001"}, {60, "DXCALL"}, {70, "59"},
                                                  {74, "017"}},
                                         81);
    // Throughout, a field that reaches the next one's position shifts it one blank beyond its end,
    // and later fields return to their own positions once there is room: the 20-character call
    // from 60 to 79 puts the received report at 81 and the number at 84, making 88 with the
    // closing blanks.
    const LineCase cases[] = {
        {"every flag off", [](CabrilloStation& s) { s.allColumns(false); }, noChange, placed("QSO:", {}, 79)},
        {"a position smaller than the one before",
         [](CabrilloStation& s) {
             clearCabrilloSettings(s.st);
             // Entry 9, the DX call, set to offset 20, before the own call ends at 36: the call is
             // written one blank after it, at 38.
             s.st.ColCabrillo[9] = 20;
         },
         noChange,
         placed("QSO:", {{6, "14195"}, {12, "PH"}, {15, "2024-03-15"}, {26, "1234"}, {31, "MYCALL"}, {38, "DXCALL"}}, 79)},
        {"160 without frequency", resetLayout,
         [](Qso& q) {
             // With no frequency, band 160 gives its default 1800 kHz, right-aligned in width 5 as
             // " 1800".
             q.freq = "";
             q.band = "160";
         },
         basic(" 1800")},
        {"band 2 at width 5", allOn,
         [](Qso& q) {
             // Band 2 gives 144000, six digits from 6 to 11, so the mode moves from 12 to 13 and
             // date, time and own call one place each; the TX report is back at 45. Width 6 in the
             // next case gives the same line.
             q.freq = "";
             q.band = "2";
         },
         pushedByBand2},
        {"band 2 at width 6", [](CabrilloStation& s) { s.st.CabrilloFreqdigts = 6; },
         [](Qso& q) {
             q.freq = "";
             q.band = "2";
         },
         pushedByBand2},
        {"width 6 pads a 5-digit frequency", [](CabrilloStation& s) {
             // Width 6 right-aligns 14195 as " 14195", and the mode follows at 13.
             clearCabrilloSettings(s.st);
             s.st.CabrilloFreqdigts = 6;
         },
         noChange,
         placed("QSO:", {{6, " 14195"}, {13, "PH"}, {16, "2024-03-15"}, {27, "1234"}, {32, "MYCALL"}, {60, "DXCALL"}}, 79)},
        {"1296 MHz is written whole", resetLayout,
         [](Qso& q) {
             // 1296.200 MHz is 1296200 kHz, seven digits from 6 to 12, so the mode goes to 14.
             q.freq = "1296.200";
             q.band = "23c";
         },
         placed("QSO:", {{6, "1296200"}, {14, "PH"}, {17, "2024-03-15"}, {28, "1234"}, {33, "MYCALL"}, {60, "DXCALL"}},
                79)},
        {"a frequency logged in kHz", resetLayout, [](Qso& q) { q.freq = "14195"; }, basic("14195")},
        {"decimals below 1 kHz are dropped, no rounding error", resetLayout, [](Qso& q) {
             // 7.074 MHz gives exactly 7074 kHz, right-aligned in width 5.
             q.freq = "7.074";
             q.band = "40";
         },
         basic(" 7074")},
        {"3.5255 MHz", resetLayout,
         [](Qso& q) {
             // 3.5255 MHz is 3525.5 kHz; the half kHz is dropped, giving 3525 and not 3526.
             q.freq = "3.5255";
             q.band = "80";
         },
         basic(" 3525")},
        {"no frequency, no band", resetLayout,
         [](Qso& q) {
             // With nothing to go on the frequency is "000000", six characters, so the mode moves
             // to 13.
             q.freq = "";
             q.band = "";
         },
         placed("QSO:", {{6, "000000"}, {13, "PH"}, {16, "2024-03-15"}, {27, "1234"}, {32, "MYCALL"}, {60, "DXCALL"}},
                79)},
        {"a frequency that does not read takes the band's", resetLayout,
         [](Qso& q) {
             // "7.0x" does not read, so band 40's default 7000 is written.
             q.freq = "7.0x";
             q.band = "40";
         },
         basic(" 7000")},
        {"a 20-character call pushes the received fields", allOn, [](Qso& q) { q.call = "PA/DL1ABCDEFGHIJ/QRP"; },
         placed("QSO:", {{6, "14195"}, {12, "PH"}, {15, "2024-03-15"}, {26, "1234"}, {31, "MYCALL"}, {45, "59"},
                         {49, "001"}, {60, "PA/DL1ABCDEFGHIJ/QRP"}, {81, "59"}, {84, "017"}},
                88)},
        {"an exchange with several blanks", allOn, [](Qso& q) { q.srx = "017   NSW   2000"; },
         placed("QSO:", {{6, "14195"}, {12, "PH"}, {15, "2024-03-15"}, {26, "1234"}, {31, "MYCALL"}, {45, "59"},
                         {49, "001"}, {60, "DXCALL"}, {70, "59"}, {74, "017"}, {80, "NSW 2000"}},
                89)},
        {"TX number column alone carries the whole sent cell",
         [](CabrilloStation& s) {
             // With only the TX number column on, the whole sent cell "001 NSW" goes there; the
             // next case does the same for the exchange column, whose text reaches 63 and pushes
             // the DX call to 65.
             clearCabrilloSettings(s.st);
             s.st.FlagCabrilloTXnumber = true;
         },
         [](Qso& q) { q.stx = "001 NSW"; },
         placed("QSO:", {{6, "14195"}, {12, "PH"}, {15, "2024-03-15"}, {26, "1234"}, {31, "MYCALL"}, {49, "001 NSW"}, {60, "DXCALL"}},
                79)},
        {"TX exchange column alone carries the whole sent cell",
         [](CabrilloStation& s) {
             clearCabrilloSettings(s.st);
             s.st.FlagCabrilloTXexchange = true;
         },
         [](Qso& q) { q.stx = "001 NSW"; },
         placed("QSO:", {{6, "14195"}, {12, "PH"}, {15, "2024-03-15"}, {26, "1234"}, {31, "MYCALL"}, {57, "001 NSW"}, {65, "DXCALL"}},
                79)},
        {"empty fields keep the positions of the rest", allOn,
         [](Qso& q) {
             // The report columns stay blank but every other field keeps its position.
             q.tx = "";
             q.stx = "";
             q.rx = "";
         },
         placed("QSO:", {{6, "14195"}, {12, "PH"}, {15, "2024-03-15"}, {26, "1234"}, {31, "MYCALL"}, {60, "DXCALL"},
                         {74, "017"}},
                81)},
        {"lower case, an empty own call, a date without separators", allOn,
         [](Qso& q) {
             // Mode and call are upper-cased and coded, the empty own call takes the station's
             // MYCALL, the 8-digit date gets its dashes and the six-digit time is cut to its first
             // four digits.
             q.mode = "usb";
             q.call = "dl1abc";
             q.mycall = "";
             q.date = "20240315";
             q.time = "123456";
         },
         placed("QSO:", {{6, "14195"}, {12, "PH"}, {15, "2024-03-15"}, {26, "1234"}, {31, "MYCALL"}, {45, "59"},
                         {49, "001"}, {60, "DL1ABC"}, {70, "59"}, {74, "017"}},
                81)},
    };
    // A fresh station per case, so one case's layout change never reaches the next.
    for (const LineCase& c : cases) {
        CabrilloStation s;
        c.layout(s);
        Qso q;
        c.qso(q);
        addQso(s.grid, q);
        EXPECT_EQ(createQSOline(s.grid, 1, s.st), c.expected) << c.name;
    }
}

TEST(CabrilloQsoLine, ModeCodes)
{
    // FM and AM count as phone, blanks around a mode are ignored, and an unknown mode passes
    // through unchanged, which the checker reports.
    const std::pair<const char*, const char*> cases[] = {
        {"SSB", "PH"}, {"ssb", "PH"}, {"USB", "PH"}, {"LSB", "PH"},  {"FM", "PH"},    {"AM", "PH"},
        {"CW", "CW"},  {"cw", "CW"},  {"RTTY", "RY"}, {"FT8", "DG"}, {"ft4", "DG"},   {"PSK31", "DG"},
        {"MFSK", "DG"}, {"JT65", "DG"}, {"OLIVIA", "DG"}, {" DATA ", "DG"}, {"XYZ", "XYZ"}, {"", ""},
    };
    for (const auto& [mode, code] : cases)
        EXPECT_EQ(cabrilloModeCode(mode), code) << mode;
}

TEST(CabrilloQsoLine, FrequencyTexts)
{
    // Accepts a comma as decimal point and surrounding blanks, reads a whole number such as 144 as
    // MHz, and drops digits below 1 kHz (0.1375 MHz gives 137); text that does not read, a
    // negative value or two points give an empty string.
    const std::pair<const char*, const char*> kHz[] = {
        {"14.195", "14195"}, {"3,5255", "3525"}, {"7.074", "7074"}, {" 28.45 ", "28450"}, {"0.1375", "137"},
        {"10368.1", "10368100"}, {"144", "144000"}, {"", ""}, {"abc", ""}, {"-7.0", ""}, {"1.2.3", ""},
    };
    for (const auto& [cell, expected] : kHz)
        EXPECT_EQ(FudgeTheDefaultfreq(cell), expected) << cell;
    // A band's default frequency in kHz; a band it does not know, such as 13, gives "000000".
    EXPECT_EQ(setTheDefaultfreq("160"), "1800");
    EXPECT_EQ(setTheDefaultfreq("70CM"), "432000");
    EXPECT_EQ(setTheDefaultfreq("13"), "000000");
    // 10368 read as MHz is the 3 cm band, on no band of the log's list, and 10.368 MHz is on
    // 30 m: only a row on band "30" takes it as kHz.
    EXPECT_EQ(cabrilloFrequency("10368", "3c"), "10368000");
    EXPECT_EQ(cabrilloFrequency("10123", "30"), "10123");
}

TEST(CabrilloQsoLine, SentAndReceivedCellsTakenApart)
{
    // The cell splits at blanks into a leading number and the rest, runs of blanks shrinking to
    // one; "017NSW" yields no number at all and stays whole as the exchange.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"001 NSW", "001", "NSW"}, {" NSW", "", "NSW"}, {"001 ", "001", ""}, {"017   NSW   2000", "017", "NSW 2000"},
        {"017NSW", "", "017NSW"}, {"", "", ""},
    };
    for (const auto& [cell, number, exchange] : cases) {
        const CabrilloExchange e = splitCabrilloExchange(cell);
        EXPECT_EQ(e.number, number) << cell;
        EXPECT_EQ(e.exchange, exchange) << cell;
    }
}

TEST(CabrilloFile, HeaderLinesWithEveryRequirementAndATestSubmission)
{
    CabrilloStation s;
    CabrilloHeader h;
    // With testSubmission set, the expected lines include a DEBUG line right after START-OF-LOG.
    h.testSubmission = true;
    h.claimedScore = " 1234 ";
    h.name = " Jo Bloggs ";
    h.email = "jo@example.org";
    h.club = " Rag Chewers ";
    h.location = "NSW ";
    h.address1 = "1 Main St";
    h.address2 = "Flat 2";
    h.city = "Sydney";
    h.state = "NSW";
    h.postcode = "2000";
    h.country = "Australia";
    h.operators = "MYCALL OTHER";
    h.catAssisted = "ASSISTED ";
    h.soapbox = QStringList{"Fun contest"};
    // Score, name and club come out trimmed, while LOCATION and CATEGORY-ASSISTED keep their
    // trailing blanks.
    EXPECT_EQ(cabrilloHeaderLines(s.st, h),
              QStringList({"START-OF-LOG: 3.0", "DEBUG:  0.21.03", "CONTEST: SPRINT", "CATEGORY-STATION: FIXED",
                           "CALLSIGN: MYCALL", "LOCATION: NSW ", "CATEGORY-OPERATOR: SINGLE-OP",
                           "CATEGORY-ASSISTED: ASSISTED ", "CATEGORY-BAND: ALL", "CATEGORY-POWER: LOW",
                           "CATEGORY-MODE: SSB", "CATEGORY-TRANSMITTER: ONE", "GRID-LOCATOR: JO62QM",
                           "CATEGORY-OVERLAY: CLASSIC", "CLAIMED-SCORE: 1234", "NAME: Jo Bloggs", "ADDRESS: 1 Main St",
                           "ADDRESS: Flat 2", "ADDRESS-CITY: Sydney", "ADDRESS-STATE-PROVINCE: NSW",
                           "ADDRESS-POSTALCODE: 2000", "ADDRESS-COUNTRY: Australia", "OPERATORS: MYCALL OTHER",
                           "EMAIL: jo@example.org", "CLUB: Rag Chewers", "CREATED-BY: QEB Contest v  0.21.03",
                           "SOAPBOX: Fun contest"}));
}

TEST(CabrilloFile, HeaderLinesWithoutTheOptionalOnes)
{
    CabrilloStation s;
    for (bool* f : {&s.st.Flag_CabrilloCatBand, &s.st.Flag_CabrilloCatMode, &s.st.Flag_CabrilloCatPower,
                    &s.st.Flag_CabrilloCattX, &s.st.Flag_CabrilloCatOperator, &s.st.Flag_CabrilloCatStation,
                    &s.st.Flag_CabrilloCatOverlay, &s.st.Flag_CabrilloCatAssisted, &s.st.Flag_CabrilloAddress})
        *f = false;
    CabrilloHeader h;
    // A club of blanks gives no CLUB line, and with the address flag off the filled address line
    // is not written; CALLSIGN, LOCATION, GRID-LOCATOR, CLAIMED-SCORE, NAME, OPERATORS and EMAIL
    // appear even when empty.
    h.club = "   ";
    h.address1 = "not written";
    EXPECT_EQ(cabrilloHeaderLines(s.st, h),
              QStringList({"START-OF-LOG: 3.0", "CONTEST: SPRINT", "CALLSIGN: MYCALL", "LOCATION: ",
                           "GRID-LOCATOR: JO62QM", "CLAIMED-SCORE: ", "NAME: ", "OPERATORS: ", "EMAIL: ",
                           "CREATED-BY: QEB Contest v  0.21.03"}));
}

TEST(CabrilloFile, EmptySoapboxLinesAreLeftOutAndTwoHundredLinesAllWritten)
{
    CabrilloStation s;
    CabrilloHeader h;
    // Empty and blank-only soapbox lines are dropped; a line with text keeps its trailing blanks.
    h.soapbox = QStringList{"first", "", "   ", "third  "};
    ReadLog read = readCabrillo(cabrilloFileBytes(s.st, h, s.grid), 3);
    EXPECT_EQ(read.valuesOf("SOAPBOX"), QStringList({"first", "third  "}));

    h.soapbox.clear();
    // All 200 soapbox lines come back, in order.
    for (int i = 1; i <= 200; ++i)
        h.soapbox << QStringLiteral("line %1").arg(i);
    addQso(s.grid, {});
    read = readCabrillo(cabrilloFileBytes(s.st, h, s.grid), 3);
    EXPECT_EQ(read.valuesOf("SOAPBOX"), h.soapbox);
    EXPECT_TRUE(read.errors.isEmpty()) << read.errors.join('\n').toStdString();
    EXPECT_EQ(read.qsos.size(), 1u);
    EXPECT_TRUE(read.started && read.ended);
}

TEST(CabrilloFile, EmptyLogHasHeaderAndEndOnly)
{
    CabrilloStation s;
    CabrilloHeader h;
    // An empty log gives the header lines and then END-OF-LOG with its blank, nothing between.
    QStringList expected = cabrilloHeaderLines(s.st, h);
    expected << "END-OF-LOG: ";
    EXPECT_EQ(linesOf(cabrilloFileBytes(s.st, h, s.grid)), expected);
}

// Every QSO of the log comes back from the file through the token reader, whatever its
// fields' widths; deleted rows are not there, a row without a call is reported as left out.
TEST(CabrilloFile, ReadsBackIntoTheQsosOfTheLog)
{
    CabrilloStation s;
    const auto qso = [](const char* call, const char* band, const char* freq, const char* mode, const char* stx,
                        const char* srx) {
        Qso q;
        q.call = call;
        q.band = band;
        q.freq = freq;
        q.mode = mode;
        q.stx = stx;
        q.srx = srx;
        q.tx = q.rx = "599";
        return q;
    };
    // Row 1: band 160 without a frequency gives 1800; row 2: FT8 on 23c at 1296.2 MHz gives DG and
    // 1296200, and the 20-character call still reads as one token.
    addQso(s.grid, qso("W1AW", "160", "", "CW", "001 NSW", "017 CT"));
    addQso(s.grid, qso("PA/DL1ABCDEFGHIJ/QRP", "23c", "1296.2", "FT8", "002 NSW", "1 DL"));
    Qso deleted = qso("G4DEL", "20", "14.0", "CW", "003 NSW", "5 G");
    // A row marked D is left out of the file without being listed among the omissions.
    deleted.mark = "D";
    addQso(s.grid, deleted);
    // No call: left out and listed as an omission with its row 4 (rows counted from 1, the deleted
    // one included), its time and the reason.
    Qso noCall = qso("", "20", "14.0", "CW", "004 NSW", "");
    noCall.time = "1300";
    addQso(s.grid, noCall);
    // Lower case is raised, rtty becomes RY, 14.0255 MHz gives 14025 and the runs of blanks in
    // both cells shrink to one.
    addQso(s.grid, qso("vk2abc", "20", "14.0255", "rtty", "005   NSW", "123   NSW   2000"));

    std::vector<CabrilloOmission> omitted;
    const QByteArray bytes = cabrilloFileBytes(s.st, CabrilloHeader{}, s.grid, &omitted);
    // Equal counts mean every line feed is preceded by a carriage return.
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n')); // CRLF everywhere
    // Three sent tokens: report, number and exchange.
    const ReadLog read = readCabrillo(bytes, 3);
    EXPECT_TRUE(read.errors.isEmpty()) << read.errors.join('\n').toStdString();
    EXPECT_TRUE(read.started && read.ended);
    const std::vector<ReadQso> expected = {
        {"1800", "CW", "2024-03-15", "1234", "MYCALL", {"599", "001", "NSW"}, "W1AW", {"599", "017", "CT"}},
        {"1296200", "DG", "2024-03-15", "1234", "MYCALL", {"599", "002", "NSW"}, "PA/DL1ABCDEFGHIJ/QRP",
         {"599", "1", "DL"}},
        {"14025", "RY", "2024-03-15", "1234", "MYCALL", {"599", "005", "NSW"}, "VK2ABC",
         {"599", "123", "NSW", "2000"}},
    };
    EXPECT_EQ(read.qsos, expected);
    ASSERT_EQ(omitted.size(), 1u);
    EXPECT_EQ(omitted[0].row, 4);
    EXPECT_EQ(omitted[0].time, "1300");
    EXPECT_EQ(omitted[0].reason, "no call");
}

TEST(CabrilloFile, TextOutsideAsciiIsWrittenAsUtf8)
{
    CabrilloStation s;
    CabrilloHeader h;
    h.name = QString::fromUtf8("Jürgen Müller");
    // ü goes into the file as its two UTF-8 bytes, C3 BC.
    EXPECT_TRUE(cabrilloFileBytes(s.st, h, s.grid).contains(QByteArray("NAME: J\xc3\xbcrgen M\xc3\xbcller\r\n")));
}

TEST(CabrilloFile, WrittenAtomicallyOrNotAtAll)
{
    CabrilloStation s;
    addQso(s.grid, {});
    const QString path = s.dir.filePath("entry.log");
    writeAll(path, "old");
    QString error;
    // An existing file is replaced by exactly the bytes cabrilloFileBytes gives; a path in a
    // directory that does not exist makes the call fail with an error text.
    EXPECT_TRUE(writeCabrilloFile(path, s.st, CabrilloHeader{}, s.grid, nullptr, &error)) << error.toStdString();
    EXPECT_EQ(readAll(path), cabrilloFileBytes(s.st, CabrilloHeader{}, s.grid));
    EXPECT_FALSE(writeCabrilloFile(s.dir.filePath("missing/entry.log"), s.st, CabrilloHeader{}, s.grid, nullptr, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(CabrilloFile, DebugRulersNumberThePositions)
{
    CabrilloStation s;
    s.st.CabrillReferenceLine = "QSO: 14000 CW";
    const QStringList lines = cabrilloDebugLines(s.st);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1], s.st.CabrillReferenceLine);
    ASSERT_EQ(lines[0].size(), 81);
    ASSERT_EQ(lines[2].size(), 81);
    // The first line holds each position's tens digit and the third its units, so position 45
    // shows 4 above 5, and 81 shows 8 above 1.
    for (int p = 1; p <= 81; ++p) {
        EXPECT_EQ(lines[0][p - 1], QChar('0' + (p / 10) % 10)) << p;
        EXPECT_EQ(lines[2][p - 1], QChar('0' + p % 10)) << p;
    }
}

TEST(CabrilloFile, ProposedNameAndTarget)
{
    CabrilloStation s;
    // Proposed name: the station call, a blank and the log's base name with ".log"; the target
    // keeps only the chosen file's name and puts it in the Cabrillo directory.
    s.st.contestlog = s.st.DirLogs + "2024_SPRINT.adi";
    EXPECT_EQ(proposedCabrilloFileName(s.st), "MYCALL 2024_SPRINT.log");
    EXPECT_EQ(cabrilloTargetPath(s.st, "/elsewhere/MYCALL.log"), s.st.DirCabrilloFiles + "MYCALL.log");
}

// The token reader of these tests accepts the entries other programs wrote.
TEST(CabrilloReader, AcceptsRealFilesOfOtherPrograms)
{
    struct Case {
        const char* file;
        int sentTokens;
        size_t qsos;
    };
    // Each file with the sent-token count its QSO lines use and the number of QSO lines it holds.
    const Case cases[] = {
        {"ham2k_arrlss-ssb.log", 4, 499}, {"ham2k_iaru-mixed.log", 2, 518}, {"ham2k_naqp-rtty.log", 2, 360},
        {"ham2k_wfd.log", 2, 165},        {"thxo_GB0WR.log", 2, 4},         {"thxo_CQWPX_bad_style.log", 2, 2},
    };
    for (const Case& c : cases) {
        const ReadLog read = readCabrillo(readAll(corpusPath(QStringLiteral("cabrillo/") + c.file)), c.sentTokens);
        EXPECT_TRUE(read.errors.isEmpty()) << c.file << ": " << read.errors.join('\n').toStdString();
        EXPECT_EQ(read.qsos.size(), c.qsos) << c.file;
        EXPECT_TRUE(read.started && read.ended) << c.file;
        // Exactly one CALLSIGN header line per file.
        EXPECT_EQ(read.valuesOf("CALLSIGN").size(), 1) << c.file;
    }
}
