/*
 * Checks the contest multiplier logic: call prefixes, the case-insensitive multiplier list, the
 * per-band table of QSO and multiplier counts, the scan that fills the list for one band under
 * each scheme, marking and searching log rows, the multipliers file, and the hint shown while
 * typing. Most cases build a log grid with makeLog and a Fixture whose Multipliers object works on
 * the fixture's SharedState and RecordingTrace. They then call Multipliers methods and compare
 * list entries, table cells, shared fields and recorded trace lines. Two longer cases check the
 * incremental and shortcut paths: one against a full recount after random logging, the other
 * against a row-by-row replay.
 */
#include "contest/Multipliers.h"
#include "contest/DupeCheck.h"
#include "core/LogGrid.h"
#include "core/SharedState.h"
#include "fakes/RecordingPorts.h"
#include "fakes/TestHelpers.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

using namespace qeb;
using qeb::test::RecordingDialog;
using qeb::test::RecordingTrace;
using qeb::test::TraceLine;

namespace {

// One contact as the cases write it; makeLog puts call, band and received exchange into Colcall,
// Colband and colSrx.
struct Qso {
    QString call;
    QString band;
    QString srx;
};

// Row 0 stays as the header, QSOs fill rows 1 to n, and one empty row is left at the end; three
// QSOs give RowCount 5. priorCalls and the band scan rely on that trailing empty row.
LogGrid makeLog(const std::vector<Qso>& qsos)
{
    LogGrid log;
    // The extra two rows are the header row 0 and the empty last row.
    log.setRowCount(static_cast<int>(qsos.size()) + 2);
    for (size_t i = 0; i < qsos.size(); ++i) {
        LogGrid::Row row;
        row[Colcall] = qsos[i].call;
        row[Colband] = qsos[i].band;
        row[colSrx] = qsos[i].srx;
        log.setRow(static_cast<int>(i) + 1, row);
    }
    return log;
}

// Collects the calls of rows whose Coldebug cell is exactly "F", in row order; starting at 1 skips
// the header, and the empty last row can only match if a case marks it.
QStringList markedCalls(const LogGrid& log)
{
    QStringList calls;
    for (int r = 1; r < log.RowCount(); ++r)
        if (log.cell(Coldebug, r) == QLatin1String("F"))
            calls << log.cell(Colcall, r);
    return calls;
}

// The calls of the QSO rows of the prior-contacts grid, in their order.
QStringList priorCalls(const LogGrid& prior)
{
    QStringList calls;
    // Stops before RowCount - 1 because a prior-contacts grid ends in an empty row, as the search
    // case checks.
    for (int r = 1; r < prior.RowCount() - 1; ++r)
        calls << prior.cell(Colcall, r);
    return calls;
}

// Columns 0, 1 and 2 hold band, QSO count and multiplier count, as the header row "Band", "QSOs",
// "Mult" shows.
QStringList bandTableRow(const MultiplierBandTable& table, int r)
{
    return {table.cell(0, r), table.cell(1, r), table.cell(2, r)};
}

// Members are initialised in declaration order, so st and trace must stay above mults, which is
// built from references to both.
struct Fixture {
    SharedState st;
    RecordingTrace trace;
    Multipliers mults{st, trace};

    // Keeps the recorded order, so cases can compare whole sequences of trace texts for one
    // category.
    QStringList traceTexts(const QString& category) const
    {
        QStringList texts;
        for (const TraceLine& line : trace.lines)
            if (line.category == category)
                texts << line.text;
        return texts;
    }
};

} // namespace

// Letter-first calls take their letters, then their digits, e.g. "QAB5XY" gives letters QAB and
// digit 5, so "QAB5". Digit-first calls take their digits, then their letters. Everything after
// the first "/" is ignored, and a result that is not A to Z or a digit ends the prefix.
TEST(Prefix, OfCallsByTheLetterAndDigitRules)
{
    const struct {
        const char* call;
        const char* prefix;
    } cases[] = {
        {"Q1ABC", "Q1"},
        {"QA3ABC", "QA3"},
        {"QAB5XY", "QAB5"},
        {"Q12ABC", "Q12"},
        {"Q1ABC/P", "Q1"},       // only the part up to the first "/"
        {"QA5/Q1ABC", "QA5"},
        {"Q1/QA5ABC/P", "Q1"},
        {"0Q1ABC", "0Q1"},
        {"0QA1Q", "0QA1"},
        {"0Q1", "0Q1"},          // digit-first: its final digit is kept
        {"12", "12"},
        {"1", "1"},
        {"0Q", "0"},             // the letter area never takes the last character
        {"0QA", "0Q"},
        {"Q1", "Q"},             // letter-first: the digit area never takes the last character
        {"QA12", "QA1"},
        {"TEST", "TEST"},
        {"Q", ""},               // one character: handled as a digit-first call
        {"q1abc", "Q1"},         // small letters are letters; the prefix is given in capitals
        {"Qa1", "QA"},
        {"w1aw/p", "W1"},
        {" Q1ABC", ""},
        {"/P", ""},
        {"", ""},
        {"\u00C41ABC", ""},      // a letter outside A to Z is no letter here
    };
    // Calls are decoded from UTF-8 so the non-ASCII case arrives as one character; expected
    // prefixes are plain ASCII.
    for (const auto& c : cases)
        EXPECT_EQ(callPrefix(QString::fromUtf8(c.call)), QString::fromLatin1(c.prefix)) << c.call;
}

// determineprefix adds a new prefix, keeps the list sorted (Q1 before QA3), selects the latest
// call's prefix, copies it to DXprefix and updates the label. Only new prefixes are traced, so
// Q1XYZ adds no line.
TEST(Prefix, DeterminePrefixAddsEachNewPrefixOnceAndSelectsTheLast)
{
    Fixture f;
    f.mults.determineprefix(QStringLiteral("QA3ABC"));
    f.mults.determineprefix(QStringLiteral("Q1ABC"));
    f.mults.determineprefix(QStringLiteral("Q1XYZ"));

    EXPECT_EQ(f.mults.ListBoxmultipliers.entries(), QStringList({"Q1", "QA3"}));
    EXPECT_EQ(f.mults.ListBoxmultipliers.selectedText(), QStringLiteral("Q1"));
    EXPECT_EQ(f.st.DXprefix, QStringLiteral("Q1"));
    EXPECT_EQ(f.mults.Label8multipliers, QStringLiteral("Band Multipliers: 2"));
    EXPECT_EQ(f.traceTexts("Info"), QStringList({"Adding prefix QA3", "Adding prefix Q1"}));

    // QA3 is already listed, so it is only selected again; no new entry or "Adding prefix" line
    // follows.
    f.mults.determineprefix(QStringLiteral("QA3XYZ"));
    EXPECT_EQ(f.mults.ListBoxmultipliers.selectedText(), QStringLiteral("QA3")) << "a known prefix is selected again";
}

// A blank call returns before touching DXprefix, while "/P" has an empty prefix: DXprefix is
// cleared but no empty entry is added, and the label still counts one.
TEST(Prefix, BlankCallChangesNothingAndCallWithoutPrefixAddsNothing)
{
    Fixture f;
    f.mults.determineprefix(QStringLiteral("Q1ABC"));
    f.mults.determineprefix(QStringLiteral("   "));
    EXPECT_EQ(f.st.DXprefix, QStringLiteral("Q1"));
    EXPECT_EQ(f.mults.ListBoxmultipliers.entries(), QStringList({"Q1"}));

    f.mults.determineprefix(QStringLiteral("/P"));
    EXPECT_EQ(f.st.DXprefix, QString());
    EXPECT_EQ(f.mults.ListBoxmultipliers.entries(), QStringList({"Q1"})) << "no empty multiplier";
    EXPECT_EQ(f.mults.Label8multipliers, QStringLiteral("Band Multipliers: 1"));
}

// Duplicates are found ignoring case, so "Vic" and "nsw" are dropped and the first spelling stays.
// Sorting also ignores case, which puts "act" before "NSW".
TEST(MultipliersList, SortedIgnoringCaseAndOneEntryPerMultiplier)
{
    MultiplierList list;
    for (const char* text : {"vic", "NSW", "act", "Vic", "nsw", "QLD"})
        list.add(QString::fromLatin1(text));
    EXPECT_EQ(list.entries(), QStringList({"act", "NSW", "QLD", "vic"})) << "the first spelling stays";
    EXPECT_TRUE(list.contains(QStringLiteral("VIC")));
    EXPECT_EQ(list.indexOf(QStringLiteral("qld")), 2);
    EXPECT_EQ(list.indexOf(QStringLiteral("SA")), -1);

    // With sorting off, new entries are appended; turning it on again re-sorts everything, moving
    // "AB" to the front.
    list.setSorted(false);
    list.add(QStringLiteral("ZL"));
    list.add(QStringLiteral("AB"));
    EXPECT_EQ(list.entries(), QStringList({"act", "NSW", "QLD", "vic", "ZL", "AB"})) << "unsorted: appended";
    list.setSorted(true);
    EXPECT_EQ(list.entries(), QStringList({"AB", "act", "NSW", "QLD", "vic", "ZL"}));
}

// The selection follows its entry when an insertion shifts indexes. "A" sorts before "M", so M
// moves from 0 to 1 and stays selected.
TEST(MultipliersList, SelectionFollowsItsEntryAndLeavesWithIt)
{
    MultiplierList list;
    list.add(QStringLiteral("M"));
    list.select(QStringLiteral("m"));
    list.add(QStringLiteral("A")); // moves the selected entry down
    EXPECT_EQ(list.selectedIndex(), 1);
    EXPECT_EQ(list.selectedText(), QStringLiteral("M"));

    list.select(QStringLiteral("X"));
    EXPECT_EQ(list.selectedIndex(), -1) << "a text not in the list selects nothing";

    // remove matches ignoring case, returns whether anything was removed, and clears the selection
    // when the selected entry goes.
    list.select(QStringLiteral("A"));
    EXPECT_TRUE(list.remove(QStringLiteral("a")));
    EXPECT_EQ(list.selectedIndex(), -1);
    EXPECT_EQ(list.entries(), QStringList({"M"}));
    EXPECT_FALSE(list.remove(QStringLiteral("A")));
    EXPECT_FALSE(list.contains(QStringLiteral("A")));
}

// initializeSGmultipliers leaves only the header and an empty row, and an empty label.
// PutBandsinMultiplierMatrix replaces all rows after the header: three bands give 1 + 3 + 1 = 5
// rows, each band starting at "0" and "0".
TEST(MultipliersBandTable, BandsOfTheContestWithZeroCountsAndAnEmptyLastRow)
{
    Fixture f;
    f.mults.initializeSGmultipliers();
    EXPECT_EQ(f.mults.SGMultipliers.RowCount(), 2);
    EXPECT_EQ(bandTableRow(f.mults.SGMultipliers, 0), QStringList({"Band", "QSOs", "Mult"}));
    EXPECT_EQ(f.mults.Label8multipliers, QString());

    f.mults.PutBandsinMultiplierMatrix({"23c", "2", "20"});
    f.mults.PutBandsinMultiplierMatrix({"70c", "40", "160"}); // a new contest replaces the rows
    const MultiplierBandTable& t = f.mults.SGMultipliers;
    ASSERT_EQ(t.RowCount(), 5);
    EXPECT_EQ(bandTableRow(t, 0), QStringList({"Band", "QSOs", "Mult"}));
    EXPECT_EQ(bandTableRow(t, 1), QStringList({"70c", "0", "0"}));
    EXPECT_EQ(bandTableRow(t, 2), QStringList({"40", "0", "0"}));
    EXPECT_EQ(bandTableRow(t, 3), QStringList({"160", "0", "0"}));
    EXPECT_EQ(bandTableRow(t, 4), QStringList({"", "", ""}));
    EXPECT_EQ(MultiplierBandTable::columnWidth(200), 66);
}

// Bands are matched exactly, so "2" never counts a QSO for "20". An empty band is ignored. A band
// the contest does not list is appended before the empty last row with 1 QSO and 1 multiplier, and
// later QSOs raise only its QSO count.
TEST(MultipliersBandTable, CountingQsosPerBand)
{
    Fixture f;
    f.mults.PutBandsinMultiplierMatrix({"2", "20"});
    f.mults.AddQSOtoSGmultipliers(QStringLiteral("20"));
    f.mults.AddQSOtoSGmultipliers(QStringLiteral("20"));
    f.mults.AddQSOtoSGmultipliers(QString());                 // no band: nothing
    f.mults.AddQSOtoSGmultipliers(QStringLiteral("15"));      // not a band of the contest
    f.mults.AddQSOtoSGmultipliers(QStringLiteral("15"));

    const MultiplierBandTable& t = f.mults.SGMultipliers;
    ASSERT_EQ(t.RowCount(), 5);
    EXPECT_EQ(bandTableRow(t, 1), QStringList({"2", "0", "0"})) << "2 is not 20";
    EXPECT_EQ(bandTableRow(t, 2), QStringList({"20", "2", "0"}));
    EXPECT_EQ(bandTableRow(t, 3), QStringList({"15", "2", "1"})) << "a new row starts with 1 and 1";
    EXPECT_EQ(bandTableRow(t, 4), QStringList({"", "", ""}));
    EXPECT_TRUE(f.trace.lines.isEmpty());
}

TEST(MultipliersBandTable, IncrementingACell)
{
    const struct {
        const char* text;
        const char* result;
        bool error;
    } cases[] = {
        {"0", "1", false},
        {"41", "42", false},
        {"-1", "0", false},
        {"2147483647", "2147483648", false},
        {"", "???", true},
        {"abc", "???", true},
        {"4.5", "???", true},
        {"???", "???", true},
    };
    // A fresh Fixture per case keeps the trace limited to that case's lines.
    for (const auto& c : cases) {
        Fixture f;
        EXPECT_EQ(f.mults.incrementcellvalue(QString::fromLatin1(c.text)), QString::fromLatin1(c.result)) << c.text;
        const QList<TraceLine> expected = c.error
            ? QList<TraceLine>{{"Error", QStringLiteral("In Cell increment calcualtion for ") + QString::fromLatin1(c.text)}}
            : QList<TraceLine>{};
        EXPECT_EQ(f.trace.lines, expected) << c.text;
    }
}

TEST(MultipliersBandTable, ABrokenQsoCountStaysBrokenAndSaysSoEachTime)
{
    Fixture f;
    f.mults.PutBandsinMultiplierMatrix({"20"});
    f.mults.SGMultipliers.setCell(MultiplierBandTable::ColQSOs, 1, QStringLiteral("x"));
    f.mults.AddQSOtoSGmultipliers(QStringLiteral("20"));
    f.mults.AddQSOtoSGmultipliers(QStringLiteral("20"));
    EXPECT_EQ(f.mults.SGMultipliers.cell(MultiplierBandTable::ColQSOs, 1), QStringLiteral("???"));
    EXPECT_EQ(f.traceTexts("Error"), QStringList({"In Cell increment calcualtion for x", "In Cell increment calcualtion for ???"}));
}

// The given count is stored, not added: the band cell " 20 " is trimmed before comparing, gets 7,
// and the label shows 7.
TEST(MultipliersBandTable, MultiplierCountOfABand)
{
    Fixture f;
    f.mults.PutBandsinMultiplierMatrix({"2", "20"});
    f.mults.SGMultipliers.setCell(MultiplierBandTable::ColBand, 2, QStringLiteral(" 20 "));

    f.mults.incrementmultipliersforband(QStringLiteral("20"), 7);
    EXPECT_EQ(f.mults.SGMultipliers.cell(MultiplierBandTable::ColMult, 2), QStringLiteral("7")) << "cells compared trimmed";
    EXPECT_EQ(f.mults.SGMultipliers.cell(MultiplierBandTable::ColMult, 1), QStringLiteral("0"));
    EXPECT_EQ(f.mults.Label8multipliers, QStringLiteral("Band Multipliers: 7"));

    // The argument is not trimmed, so " 2" matches no row just as "" and "15" do. When no row
    // matches, neither a cell nor the label changes.
    for (const char* band : {"", "15", " 2"}) {
        f.mults.incrementmultipliersforband(QString::fromLatin1(band), 9);
        EXPECT_EQ(f.mults.Label8multipliers, QStringLiteral("Band Multipliers: 7")) << '"' << band << '"';
        for (int r = 1; r < f.mults.SGMultipliers.RowCount(); ++r)
            EXPECT_NE(f.mults.SGMultipliers.cell(MultiplierBandTable::ColMult, r), QStringLiteral("9")) << band;
    }
}

// SGMultipliersSelectCell records column and row and keeps the selected band trimmed: " 40 "
// becomes "40". rowColour gives the header a fixed grey and the selected row clselectedrow. In
// these cases, a bandField equal to the row's band gives Clnewgridonband; otherwise even row 2
// gets clevenrow and odd row 1 the window colour.
TEST(MultipliersBandTable, SelectionAndRowColours)
{
    SharedState st;
    st.clevenrow = rgbColour(1, 1, 1);
    st.Clnewgridonband = rgbColour(2, 2, 2);
    st.clselectedrow = rgbColour(3, 3, 3);
    const Colour window = clBtnFace;
    MultiplierBandTable t;
    for (const char* band : {"2", "20", "40", "80"})
        t.appendRow(QString::fromLatin1(band), QStringLiteral("0"), QStringLiteral("0"));
    t.setCell(MultiplierBandTable::ColBand, 3, QStringLiteral(" 40 "));

    t.SGMultipliersSelectCell(2, 3);
    EXPECT_EQ(t.SGMultipliersSR, 3);
    EXPECT_EQ(t.SGMultipliersSelectedColumn, 2);
    EXPECT_EQ(t.SGMultipliersSelectedband, QStringLiteral("40"));

    const struct {
        int row;
        const char* bandField;
        Colour colour;
    } cases[] = {
        {0, "2", rgbColour(0xC0, 0xC0, 0xC0)},
        {1, "20", window},
        {2, "40", st.clevenrow},
        {2, "20", st.Clnewgridonband},
        {1, "2", st.Clnewgridonband},
        {3, " 40 ", st.clselectedrow}, // the selected row wins
        {5, "", window},               // the empty last row does not follow an empty band field
    };
    for (const auto& c : cases)
        EXPECT_EQ(t.rowColour(c.row, QString::fromLatin1(c.bandField), st, window), c.colour) << c.row << " " << c.bandField;

    // Row 9 lies past the table, so the selected band becomes empty.
    t.SGMultipliersSelectCell(0, 9);
    EXPECT_EQ(t.SGMultipliersSelectedband, QString());
}

// For each scheme, only rows whose band is exactly "20" count, so "20 " and an empty band are
// skipped. Prefix takes every call's prefix; Exchange takes non-blank exchanges ("NSW" folds into
// the earlier "nsw"); Countries takes the prefix only of rows with a non-blank exchange, which
// drops QB3 and the Q2XYZ row. The last counted QSO, Q2ZZ, decides the selection.
TEST(Multipliers, OfABandUnderEachScheme)
{
    const std::vector<Qso> qsos = {
        {"Q1ABC", "20", "001"},
        {"QA1ABC", "20", "001"},
        {"Q9ZZZ", "2", "007"},     // another band, a prefix of the band table's neighbour
        {"Q2XYZ", "20", ""},
        {"Q1DEF", "20", "nsw"},
        {"QB3XX", "20", "   "},
        {"Q4AAA", "", "009"},      // no band
        {"QC5BBB", "20 ", "010"},  // not exactly the band
        {"Q2ZZ", "20", "NSW"},
    };
    const struct {
        int scheme;
        QStringList entries;
        const char* selected;
    } cases[] = {
        {MultiplierNone, {}, ""},
        {MultiplierPrefix, {"Q1", "Q2", "QA1", "QB3"}, "Q2"},
        {MultiplierExchange, {"001", "nsw"}, "nsw"},
        {MultiplierDistance, {}, ""},
        {MultiplierCountries, {"Q1", "Q2", "QA1"}, "Q2"},
    };
    // The log is shared by all cases because the scan only reads it.
    const LogGrid log = makeLog(qsos);
    for (const auto& c : cases) {
        Fixture f;
        f.st.contestMultiplier = c.scheme;
        // The stale "OLD" entry shows that every scheme clears the list before scanning, and that
        // None and Distance leave it empty.
        f.mults.ListBoxmultipliers.add(QStringLiteral("OLD"));
        f.mults.DetermineMultipliersForBand(log, QStringLiteral("20"));
        EXPECT_EQ(f.mults.ListBoxmultipliers.entries(), c.entries) << "scheme " << c.scheme;
        EXPECT_EQ(f.mults.ListBoxmultipliers.selectedText(), QString::fromLatin1(c.selected)) << "scheme " << c.scheme;
        EXPECT_TRUE(f.mults.ListBoxmultipliers.sorted());
        EXPECT_EQ(f.mults.Label8multipliers, QStringLiteral("Band Multipliers: %1").arg(c.entries.size())) << "scheme " << c.scheme;
        const QStringList info = f.traceTexts("Info");
        ASSERT_GE(info.size(), 2);
        // Each scan starts its trace with an empty Info line and "Loading multipliers for <band>",
        // then one "Adding" line per entry.
        EXPECT_EQ(info.mid(0, 2), QStringList({"", "Loading multipliers for 20"}));
        EXPECT_EQ(info.size() - 2, c.entries.size()) << "one line per multiplier added, scheme " << c.scheme;
    }
}

// A leading run of digits followed by a blank is dropped, then the rest is trimmed: "012  14 NSW "
// gives "14 NSW". A number with nothing after it, or a first word that is not all digits like
// "5NN", stays part of the exchange.
TEST(Multipliers, ExchangeMultiplierIsTheExchangeWithoutItsSerialNumber)
{
    const struct {
        const char* cell;
        const char* multiplier;
    } cases[] = {
        {"001 NSW", "NSW"},         // serial numbers on: number, blank, exchange
        {"002 nsw", "nsw"},
        {"012  14 NSW ", "14 NSW"},
        {" NSW", "NSW"},            // serial numbers off: blank, exchange
        {" 14", "14"},
        {" 14 NSW", "14 NSW"},      // no number in front: the whole exchange
        {"NSW", "NSW"},             // as other programs write it
        {"14", "14"},               // a number alone is the exchange
        {"001 ", "001"},
        {"5NN 14", "5NN 14"},
        {"   ", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(exchangeMultiplier(QString::fromLatin1(c.cell)), QString::fromLatin1(c.multiplier)) << '"' << c.cell << '"';
}

// On 20 the exchanges reduce to NSW, 14 and "14 VIC", so the list holds three entries; Q1H on 40
// is ignored, and the count 3 is stored in the band row.
TEST(Multipliers, SerialNumbersBlanksAndCaseMakeNoNewExchangeMultiplier)
{
    Fixture f;
    f.st.contestMultiplier = MultiplierExchange;
    LogGrid log = makeLog({{"Q1A", "20", "001 NSW"}, {"Q1B", "20", "002 nsw"}, {"Q1C", "20", " NSW"}, {"Q1D", "20", "NSW"},
                           {"Q1E", "20", "003 14"}, {"Q1F", "20", "14"}, {"Q1G", "20", " 14 VIC"}, {"Q1H", "40", "004 SA"}});
    f.mults.PutBandsinMultiplierMatrix({"20"});
    f.mults.DetermineMultipliersForBand(log, QStringLiteral("20"));
    f.mults.incrementmultipliersforband(QStringLiteral("20"), f.mults.ListBoxmultipliers.count());
    EXPECT_EQ(f.mults.ListBoxmultipliers.entries(), QStringList({"14", "14 VIC", "NSW"}));
    EXPECT_EQ(f.mults.SGMultipliers.cell(MultiplierBandTable::ColMult, 1), QStringLiteral("3"));

    // The check compares each row's exchange multiplier with the whole text, ignoring case, and
    // marks matches: all four NSW spellings. "VIC" is new because "14 VIC" is not equal to it.
    EXPECT_FALSE(f.mults.ItsaNewMuliplierinTheLog(log, QStringLiteral("nsw")));
    EXPECT_EQ(markedCalls(log), QStringList({"Q1A", "Q1B", "Q1C", "Q1D"}));
    EXPECT_TRUE(f.mults.ItsaNewMuliplierinTheLog(log, QStringLiteral("VIC")));

    // A click fills prior with the matching rows, newest first; the second click replaces the
    // first result instead of adding to it.
    LogGrid prior;
    f.mults.ListBoxmultipliersClick(log, prior, QStringLiteral("NSW"));
    EXPECT_EQ(priorCalls(prior), QStringList({"Q1D", "Q1C", "Q1B", "Q1A"}));
    f.mults.ListBoxmultipliersClick(log, prior, QStringLiteral("14"));
    EXPECT_EQ(priorCalls(prior), QStringList({"Q1F", "Q1E"}));
}

// Small-letter calls give capital prefixes, so "w1aw" and "W1XYZ" share W1. Marking and searching
// compare calls ignoring case, which finds "k1abc" for K1.
TEST(Multipliers, CallsInSmallLettersGiveThePrefixOfTheirCapitals)
{
    Fixture f;
    f.st.contestMultiplier = MultiplierPrefix;
    LogGrid log = makeLog({{"w1aw", "20", ""}, {"W1XYZ", "20", ""}, {"k1abc", "20", ""}});
    f.mults.DetermineMultipliersForBand(log, QStringLiteral("20"));
    EXPECT_EQ(f.mults.ListBoxmultipliers.entries(), QStringList({"K1", "W1"}));

    EXPECT_FALSE(f.mults.ItsaNewMuliplierinTheLog(log, QStringLiteral("W1")));
    EXPECT_EQ(markedCalls(log), QStringList({"w1aw", "W1XYZ"}));
    LogGrid prior;
    f.mults.ListBoxmultipliersClick(log, prior, QStringLiteral("K1"));
    EXPECT_EQ(priorCalls(prior), QStringList({"k1abc"}));
}

TEST(Multipliers, ExchangeSchemeTracesEachMultiplierAdded)
{
    Fixture f;
    f.st.contestMultiplier = MultiplierExchange;
    const LogGrid log = makeLog({{"Q1A", "40", "001"}, {"Q1B", "40", "001"}, {"Q1C", "40", ""}, {"Q1D", "40", "002"}});
    f.mults.DetermineMultipliersForBand(log, QStringLiteral("40"));
    EXPECT_EQ(f.mults.ListBoxmultipliers.entries(), QStringList({"001", "002"}));
    EXPECT_EQ(f.traceTexts("Info").mid(2), QStringList({"Adding multiplier 001", "Adding multiplier 002"}));

    // The last QSO on 40 has an empty exchange, so the final select finds nothing even though
    // "003" was added.
    f.mults.DetermineMultipliersForBand(makeLog({{"Q1A", "40", "003"}, {"Q1B", "40", ""}}), QStringLiteral("40"));
    EXPECT_EQ(f.mults.ListBoxmultipliers.selectedIndex(), -1) << "the last QSO's empty exchange selects nothing";
}

// A blank band returns before clearing the list or writing any trace line.
TEST(Multipliers, BlankBandLeavesTheListAlone)
{
    Fixture f;
    f.st.contestMultiplier = MultiplierPrefix;
    const LogGrid log = makeLog({{"Q1ABC", "20", ""}});
    f.mults.DetermineMultipliersForBand(log, QStringLiteral("20"));
    f.trace.lines.clear();
    f.mults.DetermineMultipliersForBand(log, QStringLiteral("  "));
    EXPECT_EQ(f.mults.ListBoxmultipliers.entries(), QStringList({"Q1"}));
    EXPECT_TRUE(f.trace.lines.isEmpty());
}

// Each call is "Q", a letter from i % 26 and a number from i % 37; every third QSO is on 40. The
// last is i = 498, since 499 % 3 is 1: 498 % 26 = 4 gives "E" and 498 % 37 = 17, so "QE17X" with
// prefix QE17.
TEST(Multipliers, ALongLogGivesEveryDistinctPrefixOfTheBandInOrder)
{
    // Long enough that the scan's read-ahead runs past both ends of its windows.
    std::vector<Qso> qsos;
    QSet<QString> expected;
    for (int i = 0; i < 500; ++i) {
        const QString call = QStringLiteral("Q%1%2X").arg(QChar(QLatin1Char('A' + i % 26))).arg(i % 37);
        const QString band = i % 3 == 0 ? QStringLiteral("40") : QStringLiteral("80");
        qsos.push_back({call, band, QString()});
        if (band == QLatin1String("40"))
            expected.insert(callPrefix(call));
    }
    Fixture f;
    f.st.contestMultiplier = MultiplierPrefix;
    const LogGrid log = makeLog(qsos);
    f.mults.DetermineMultipliersForBand(log, QStringLiteral("40"));

    // std::sort compares code units with case, which agrees with the list's case-insensitive order
    // here because every prefix is in capitals.
    QStringList sortedExpected(expected.begin(), expected.end());
    std::sort(sortedExpected.begin(), sortedExpected.end());
    EXPECT_EQ(f.mults.ListBoxmultipliers.entries(), sortedExpected);
    EXPECT_EQ(f.st.DXprefix, callPrefix(qsos[498].call)) << "the band's last QSO";
}

// PutMultipliersinMultiplierMatrix scans each listed band in turn. 20 gets Q1, Q2 and QA1 (3); 40
// gets Q7 (1). The QSO count appends the unlisted band 15 with 2 QSOs; its Mult of 1 is the
// starting value of an appended row, not the two prefixes Q8 and Q9.
TEST(Multipliers, LoadingALogFillsTheBandTable)
{
    Fixture f;
    f.st.contestMultiplier = MultiplierPrefix;
    const QStringList bands = {"2", "20", "40"};
    const LogGrid log = makeLog({
        {"Q1ABC", "20", ""},
        {"Q2XYZ", "20", ""},
        {"QA1ABC", "20", ""},
        {"Q1DEF", "20", ""},
        {"Q7AA", "40", ""},
        {"Q8BB", "15", ""},
        {"Q9CC", "15", ""},
    });
    f.mults.PutBandsinMultiplierMatrix(bands);
    f.mults.PutMultipliersinMultiplierMatrix(log, bands);
    f.mults.SetUpQSOcountforbandinSGmultipliers(log);

    const MultiplierBandTable& t = f.mults.SGMultipliers;
    ASSERT_EQ(t.RowCount(), 6);
    EXPECT_EQ(bandTableRow(t, 1), QStringList({"2", "0", "0"}));
    EXPECT_EQ(bandTableRow(t, 2), QStringList({"20", "4", "3"}));
    EXPECT_EQ(bandTableRow(t, 3), QStringList({"40", "1", "1"}));
    EXPECT_EQ(bandTableRow(t, 4), QStringList({"15", "2", "1"}));
    EXPECT_EQ(bandTableRow(t, 5), QStringList({"", "", ""}));
    // StrDebug and the list are left by the last band scanned, 40.
    EXPECT_EQ(f.st.StrDebug, QStringLiteral("40"));
    EXPECT_EQ(f.mults.ListBoxmultipliers.entries(), QStringList({"Q7"})) << "the list holds the last band worked";
}

TEST(Multipliers, LoggingAQsoUpdatesItsBand)
{
    Fixture f;
    f.st.contestMultiplier = MultiplierExchange;
    f.mults.PutBandsinMultiplierMatrix({"20"});
    std::vector<Qso> qsos;
    // Mirrors the logging steps: count the QSO on its band, rescan that band, then store the list
    // size as the band's count. Counts 1, 1 and 2 leave 2 on 20, since the value is stored, not
    // added.
    auto logQso = [&](const Qso& q) {
        qsos.push_back(q);
        const LogGrid log = makeLog(qsos);
        f.mults.AddQSOtoSGmultipliers(q.band);
        f.mults.DetermineMultipliersForBand(log, q.band);
        f.mults.incrementmultipliersforband(q.band, f.mults.ListBoxmultipliers.count());
    };
    logQso({"Q1A", "20", "001"});
    logQso({"Q1B", "20", "001"});
    logQso({"Q1C", "20", "002"});
    // The 6 row is appended with 1 and 1, then the rescan finds no exchange and stores 0 over the
    // 1.
    logQso({"Q1D", "6", ""}); // a band the contest does not list, no exchange
    EXPECT_EQ(bandTableRow(f.mults.SGMultipliers, 1), QStringList({"20", "3", "2"}));
    EXPECT_EQ(bandTableRow(f.mults.SGMultipliers, 2), QStringList({"6", "1", "0"}));
    EXPECT_EQ(f.mults.Label8multipliers, QStringLiteral("Band Multipliers: 0"));
}

// Under Prefix the text is compared with the start of each call, ignoring case, so "Q1" marks
// Q1ABC and Q12XY but not QA1ZZ. Under Exchange the whole exchange must match, so "00" finds
// nothing. Other schemes report new and mark nothing; a blank text reports not new.
TEST(Multipliers, NewMultiplierInTheLogMarksTheRowsThatHaveIt)
{
    const std::vector<Qso> qsos = {{"Q1ABC", "20", "001"}, {"Q12XY", "40", "0012"}, {"QA1ZZ", "20", "001"}};
    const struct {
        int scheme;
        const char* text;
        bool isNew;
        QStringList marked;
    } cases[] = {
        {MultiplierPrefix, "Q1", false, {"Q1ABC", "Q12XY"}},
        {MultiplierPrefix, "Q1ABC", false, {"Q1ABC"}},
        {MultiplierPrefix, "q1", false, {"Q1ABC", "Q12XY"}}, // case ignored
        {MultiplierPrefix, "Q2", true, {}},
        {MultiplierExchange, "001", false, {"Q1ABC", "QA1ZZ"}},
        {MultiplierExchange, "00", true, {}},
        {MultiplierExchange, "001 ", false, {"Q1ABC", "QA1ZZ"}}, // surrounding blanks ignored
        {MultiplierNone, "Q1", true, {}},
        {MultiplierDistance, "Q1", true, {}},
        {MultiplierCountries, "Q1", true, {}},
        {MultiplierPrefix, " ", false, {}},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.st.contestMultiplier = c.scheme;
        LogGrid log = makeLog(qsos);
        EXPECT_EQ(f.mults.ItsaNewMuliplierinTheLog(log, QString::fromLatin1(c.text)), c.isNew) << c.scheme << " " << c.text;
        EXPECT_EQ(markedCalls(log), c.marked) << c.scheme << " " << c.text;
    }
}

// Existing marks are not cleared, so the pre-marked Q2XYZ row stays alongside the new match.
TEST(Multipliers, NewMultiplierCheckKeepsEarlierMarks)
{
    Fixture f;
    f.st.contestMultiplier = MultiplierPrefix;
    LogGrid log = makeLog({{"Q1ABC", "20", ""}, {"Q2XYZ", "20", ""}});
    log.setCell(Coldebug, 2, QStringLiteral("F"));
    EXPECT_FALSE(f.mults.ItsaNewMuliplierinTheLog(log, QStringLiteral("Q1")));
    EXPECT_EQ(markedCalls(log), QStringList({"Q1ABC", "Q2XYZ"}));
}

// Searchlogforprefix first clears earlier marks, then marks rows whose given column begins with
// the text (Q12AA matches "Q1"). It rebuilds prior with copies of those rows, newest first, after
// the header and before an empty last row.
TEST(Multipliers, SearchListsTheQsosOfAMultiplierMostRecentFirst)
{
    Fixture f;
    LogGrid log = makeLog({{"Q1ABC", "20", "001"}, {"Q2XYZ", "20", "002"}, {"Q1DEF", "40", "001"}, {"Q12AA", "80", "003"}});
    log.setCell(Coldebug, 2, QStringLiteral("F")); // from an earlier search
    LogGrid prior = makeLog({{"OLD", "20", ""}});

    f.mults.Searchlogforprefix(log, prior, QStringLiteral("Q1"), Colcall);
    EXPECT_EQ(markedCalls(log), QStringList({"Q1ABC", "Q1DEF", "Q12AA"}));
    EXPECT_EQ(priorCalls(prior), QStringList({"Q12AA", "Q1DEF", "Q1ABC"}));
    // The copy is taken after marking, so it carries the "F" in Coldebug.
    EXPECT_EQ(prior.row(1), log.row(4)) << "all columns copied, the mark included";
    EXPECT_EQ(prior.row(prior.RowCount() - 1), LogGrid::Row{});
    EXPECT_EQ(prior.row(0), LogGrid().row(0));

    f.mults.Searchlogforprefix(log, prior, QStringLiteral("001"), colSrx);
    EXPECT_EQ(priorCalls(prior), QStringList({"Q1DEF", "Q1ABC"}));
    EXPECT_EQ(markedCalls(log), QStringList({"Q1ABC", "Q1DEF"}));

    // A blank text returns before clearing anything, so both grids keep the previous search.
    f.mults.Searchlogforprefix(log, prior, QStringLiteral(" "), colSrx);
    EXPECT_EQ(priorCalls(prior), QStringList({"Q1DEF", "Q1ABC"})) << "a blank text searches nothing";
    EXPECT_EQ(markedCalls(log), QStringList({"Q1ABC", "Q1DEF"}));
}

// Prefix searches Colcall and Exchange searches colSrx; Countries and None find nothing but still
// clear the earlier mark on row 2.
TEST(Multipliers, ClickOnAnEntrySearchesTheColumnOfTheScheme)
{
    const struct {
        int scheme;
        const char* entry;
        QStringList found;
    } cases[] = {
        {MultiplierPrefix, "Q1", {"Q1DEF", "Q1ABC"}},
        {MultiplierExchange, "002", {"Q2XYZ"}},
        {MultiplierCountries, "Q1", {}},
        {MultiplierNone, "Q1", {}},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.st.contestMultiplier = c.scheme;
        LogGrid log = makeLog({{"Q1ABC", "20", "001"}, {"Q2XYZ", "20", "002"}, {"Q1DEF", "40", "001"}});
        log.setCell(Coldebug, 2, QStringLiteral("F"));
        LogGrid prior;
        f.mults.ListBoxmultipliersClick(log, prior, QString::fromLatin1(c.entry));
        EXPECT_EQ(priorCalls(prior), c.found) << c.scheme;
        // Marks are read in log order, the reverse of prior's newest-first order.
        QStringList marked = c.found;
        std::reverse(marked.begin(), marked.end());
        EXPECT_EQ(markedCalls(log), marked) << "scheme " << c.scheme << ": earlier marks go";
    }
}

// After filling, Q2 is selected because Q2XYZ is the band's last QSO, giving the menu caption
// "Delete Q2". On yes, the entry is removed and the new count is stored in the band row and the
// label. On no, nothing changes. The dialog caption starts with a blank.
TEST(Multipliers, DeletingTheSelectedMultiplier)
{
    for (const bool yes : {true, false}) {
        Fixture f;
        RecordingDialog dialog;
        dialog.nextAnswerYes = yes;
        f.st.contestMultiplier = MultiplierPrefix;
        f.mults.PutBandsinMultiplierMatrix({"20"});
        const QStringList bands = {"20"};
        f.mults.PutMultipliersinMultiplierMatrix(makeLog({{"Q1ABC", "20", ""}, {"Q2XYZ", "20", ""}}), bands);
        ASSERT_EQ(f.mults.deleteMenuCaption(), QStringLiteral("Delete Q2"));

        EXPECT_EQ(f.mults.deleteSelectedMultiplier(dialog, QStringLiteral("20")), yes);
        ASSERT_EQ(dialog.questions.size(), 1);
        EXPECT_EQ(dialog.questions[0].caption, QStringLiteral(" Delete Q2"));
        EXPECT_EQ(dialog.questions[0].text, QStringLiteral("Are you sure ?"));
        EXPECT_EQ(dialog.questions[0].colour, clBtnFace);
        EXPECT_EQ(f.mults.ListBoxmultipliers.entries(), yes ? QStringList({"Q1"}) : QStringList({"Q1", "Q2"}));
        EXPECT_EQ(f.mults.SGMultipliers.cell(MultiplierBandTable::ColMult, 1), yes ? QStringLiteral("1") : QStringLiteral("2"));
        EXPECT_EQ(f.mults.Label8multipliers, yes ? QStringLiteral("Band Multipliers: 1") : QStringLiteral("Band Multipliers: 2"));
        // Removing the selected entry leaves nothing selected, so the caption is "Delete " and a
        // second delete returns false without asking.
        if (yes) {
            EXPECT_EQ(f.mults.deleteMenuCaption(), QStringLiteral("Delete "));
            EXPECT_FALSE(f.mults.deleteSelectedMultiplier(dialog, QStringLiteral("20"))) << "nothing selected";
            EXPECT_EQ(dialog.questions.size(), 1) << "and nothing asked";
        }
    }
}

// Each line of the file becomes one entry. CR LF and LF both end lines, a final break adds no
// empty entry, and inner empty lines stay. A UTF-8 byte-order mark is skipped, and bytes that are
// not UTF-8 are read as Windows-1252.
TEST(MultipliersFile, LoadsOneMultiplierPerLine)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char* what;
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"CR LF", "NSW\r\nVIC\r\nQLD\r\n", {"NSW", "VIC", "QLD"}},
        {"LF, no final line break", "NSW\nVIC", {"NSW", "VIC"}},
        {"inner empty line kept", "NSW\n\nVIC\n", {"NSW", "", "VIC"}},
        {"Windows-1252", "M\xFCnchen\r\n", {QStringLiteral("M\u00FCnchen")}},
        {"UTF-8 with byte-order mark", "\xEF\xBB\xBFK\xC3\xB6ln\n", {QStringLiteral("K\u00F6ln")}},
        {"empty file", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.st.FileContestMultipliers = dir.filePath(QStringLiteral("districts.txt"));
        test::writeAll(f.st.FileContestMultipliers, c.bytes);
        f.mults.LoadListBoxMultipliers();
        EXPECT_TRUE(f.mults.FlagMultiplerFileExists);
        EXPECT_EQ(f.mults.MultipliersStringlist, c.lines);
        // The trace text is the path followed directly by "loaded", as the code forms it.
        EXPECT_EQ(f.trace.lines, QList<TraceLine>({{"Info", "Multipliers file " + f.st.FileContestMultipliers + "loaded"}}));
    }
}

// A missing file, a directory and an empty path all clear the flag, leave the old list in place
// and trace nothing.
TEST(MultipliersFile, MissingFileKeepsTheOldListButClearsTheFlag)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QString& path : {dir.filePath(QStringLiteral("none.txt")), dir.path() + QLatin1Char('/'), QString()}) {
        Fixture f;
        f.mults.MultipliersStringlist = QStringList({"NSW"});
        f.mults.FlagMultiplerFileExists = true;
        f.st.FileContestMultipliers = path;
        f.mults.LoadListBoxMultipliers();
        EXPECT_FALSE(f.mults.FlagMultiplerFileExists) << path.toStdString();
        EXPECT_EQ(f.mults.MultipliersStringlist, QStringList({"NSW"})) << path.toStdString();
        EXPECT_TRUE(f.trace.lines.isEmpty()) << path.toStdString();
    }
}

// The exchange is trimmed and compared, ignoring case, with trimmed file lines, so " vic" matches
// "VIC ". A listed value not in the log gives Clnewgridonband; one in the log gives cllogpanel and
// marks its rows. An unlisted value gives no colour and an error dialog in clError. No file, no
// scheme or a blank exchange give nothing.
TEST(MultipliersFile, ReceivedExchangeCheckedAgainstTheFile)
{
    const Colour newColour = rgbColour(0, 0xFF, 0);
    const Colour panel = rgbColour(0xEE, 0xEE, 0xEE);
    const struct {
        const char* what;
        int scheme;
        bool fileLoaded;
        const char* exchange;
        // std::nullopt means the check sets no colour.
        std::optional<Colour> colour;
        bool notValid;
        QStringList marked;
    } cases[] = {
        {"listed and new", MultiplierExchange, true, "VIC", newColour, false, {}},
        {"listed and logged", MultiplierExchange, true, "NSW", panel, false, {"Q1ABC"}},
        {"listed ignoring case and blanks", MultiplierExchange, true, " vic", newColour, false, {}},
        {"not listed", MultiplierExchange, true, "XYZ", std::nullopt, true, {}},
        {"no file", MultiplierExchange, false, "XYZ", std::nullopt, false, {}},
        {"no multipliers", MultiplierNone, true, "XYZ", std::nullopt, false, {}},
        {"blank exchange", MultiplierExchange, true, "  ", std::nullopt, false, {}},
        {"prefix scheme compares calls", MultiplierPrefix, true, "Q1", panel, false, {"Q1ABC"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        RecordingDialog dialog;
        f.st.contestMultiplier = c.scheme;
        f.st.Clnewgridonband = newColour;
        f.st.cllogpanel = panel;
        f.st.clError = rgbColour(0xFF, 0, 0);
        f.mults.MultipliersStringlist = QStringList({"NSW", "VIC ", "Q1"});
        f.mults.FlagMultiplerFileExists = c.fileLoaded;
        LogGrid log = makeLog({{"Q1ABC", "20", "NSW"}});

        EXPECT_EQ(f.mults.checkReceivedExchange(log, QString::fromLatin1(c.exchange), dialog), c.colour);
        EXPECT_EQ(markedCalls(log), c.marked);
        if (c.notValid) {
            ASSERT_EQ(dialog.questions.size(), 1);
            EXPECT_EQ(dialog.questions[0].caption, QStringLiteral("QEB Contest error"));
            EXPECT_EQ(dialog.questions[0].text, QString::fromLatin1(c.exchange) + QStringLiteral(" is not valid"));
            EXPECT_EQ(dialog.questions[0].colour, f.st.clError);
        } else {
            EXPECT_TRUE(dialog.questions.isEmpty());
        }
    }
}

// Logging adds one QSO's multiplier instead of counting the band again; edits and deletes
// count afresh. After any sequence the list, the band table and the call index must be what a
// full count of the log gives.
TEST(Multipliers, IncrementalCountsEqualAFullRecountAfterRandomLogsEditsAndDeletes)
{
    const QStringList bands{"20", "40", "80"};
    const QStringList calls{"W1AW", "w1abc", "DL1ABC", "DL2XY", "VK2XYZ", "JA1AA", "G4ABC", "K1ABC", "OH2BH", "q1abc"};
    const QStringList exchanges{"001 NSW", "002 vic", " NSW", " 14", "", "003  QLD"};
    // Each scheme gets its own deterministic sequence from a fixed seed, so a failing step repeats
    // on every run. Actions 0 to 6 log a QSO, 7 deletes a row, 8 edits a call and 9 edits an
    // exchange; an empty log always logs.
    for (const int scheme : {int(MultiplierPrefix), int(MultiplierExchange), int(MultiplierCountries)}) {
        SharedState st;
        st.contestMultiplier = scheme;
        RecordingTrace trace;
        Multipliers running(st, trace);
        running.PutBandsinMultiplierMatrix(bands);
        LogGrid log;
        // The index is built on the empty grid and must follow every later append, delete and
        // edit, as the probe at the end of each step checks.
        CallIndex index(log);
        std::uint32_t seed = 12345u + static_cast<std::uint32_t>(scheme);
        // Linear congruential step; the top 24 bits are used for the choice, e.g. next(10) gives 0
        // to 9.
        const auto next = [&seed](int n) {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
        };
        QString entryBand = bands[0];
        for (int step = 0; step < 400; ++step) {
            const int action = next(10);
            if (action < 7 || log.qsoCount() == 0) {
                // Log a QSO at the end, as the entry panel does; sometimes on another band.
                if (next(4) == 0)
                    entryBand = bands[next(bands.size())];
                // The new QSO goes into the current empty last row, and the grid then grows by one
                // so an empty row stays last.
                const int r = log.RowCount() - 1;
                log.setRowCount(r + 2);
                log.setCell(Colcall, r, calls[next(calls.size())]);
                log.setCell(Colband, r, entryBand);
                log.setCell(colSrx, r, exchanges[next(exchanges.size())]);
                running.addLoggedQso(log, r, entryBand);
            } else {
                // An edit or a delete in the log view: everything is counted afresh.
                const int r = 1 + next(log.qsoCount());
                if (action == 7)
                    log.removeRow(r);
                else
                    log.setCell(action == 8 ? Colcall : colSrx, r,
                                action == 8 ? calls[next(calls.size())] : exchanges[next(exchanges.size())]);
                // After an edit or delete, the running object is rebuilt through the same full
                // sequence a fresh object uses.
                running.PutBandsinMultiplierMatrix(bands);
                running.PutMultipliersinMultiplierMatrix(log, bands);
                running.SetUpQSOcountforbandinSGmultipliers(log);
                running.DetermineMultipliersForBand(log, entryBand);
            }

            // A new Multipliers built from the whole log is the reference the running object must
            // equal after every step.
            Multipliers fresh(st, trace);
            fresh.PutBandsinMultiplierMatrix(bands);
            fresh.PutMultipliersinMultiplierMatrix(log, bands);
            fresh.SetUpQSOcountforbandinSGmultipliers(log);
            fresh.DetermineMultipliersForBand(log, entryBand);
            ASSERT_EQ(running.ListBoxmultipliers.entries(), fresh.ListBoxmultipliers.entries())
                << "scheme " << scheme << " step " << step;
            ASSERT_EQ(running.Label8multipliers, fresh.Label8multipliers) << "step " << step;
            // Only band rows are compared, skipping the header and the empty last row.
            for (int b = 1; b < fresh.SGMultipliers.RowCount() - 1; ++b)
                ASSERT_EQ(bandTableRow(running.SGMultipliers, b), bandTableRow(fresh.SGMultipliers, b))
                    << "scheme " << scheme << " step " << step;

            // rowsWithCall must list every QSO row whose call equals the probe ignoring case, in
            // row order; "w1abc" and "q1abc" cover small letters.
            const QString probe = calls[next(calls.size())];
            QList<int> expected;
            for (int r = 1; r <= log.qsoCount(); ++r)
                if (log.cell(Colcall, r).compare(probe, Qt::CaseInsensitive) == 0)
                    expected << r;
            ASSERT_EQ(index.rowsWithCall(probe), expected) << probe.toStdString() << " step " << step;
        }
    }
}

// The band scan skips rows whose multiplier it has counted already; the list, its selection,
// DXprefix and the trace must still end as taking every row in turn leaves them, whatever the
// last rows hold (a known prefix, a call without a prefix, a blank call, small letters,
// non-ASCII, a blank or missing exchange).
TEST(Multipliers, BandScanEndsAsTakingEveryRowInTurn)
{
    // Band 20 holds small letters, non-ASCII, a long prefix and a 40-band row in between. Each
    // ending tries a different last row: a known prefix, "/P", a blank call, a blank exchange or
    // small letters.
    const std::vector<Qso> body = {
        {"Q1ABC", "20", "001 NSW"}, {"QA1ABC", "20", "002 vic"}, {"q1xyz", "20", "003 nsw"},
        {"QÉ1AB", "20", "004 ÉTÉ"}, {"QVERYLONGPREFIX1A", "20", "005 ABCDEFGHIJ"}, {"Q1DEF", "40", "006 QLD"},
    };
    const std::vector<std::vector<Qso>> endings = {
        {},
        {{"QA1ZZZ", "20", "007 VIC"}},
        {{"QA1ZZZ", "20", "007 VIC"}, {"/P", "20", "008 NSW"}},
        {{"/P", "20", "008 NSW"}, {"Q1ZZ", "20", "009"}},
        {{"QA1ZZZ", "20", "007 VIC"}, {"   ", "20", "010 SA"}},
        {{"QA1ZZZ", "20", "007 VIC"}, {"Q7NEW", "20", "  "}},
        {{"q1low", "20", "011 Nsw"}},
    };
    for (const int scheme : {int(MultiplierPrefix), int(MultiplierExchange), int(MultiplierCountries)}) {
        for (size_t e = 0; e < endings.size(); ++e) {
            std::vector<Qso> qsos = body;
            qsos.insert(qsos.end(), endings[e].begin(), endings[e].end());
            const LogGrid log = makeLog(qsos);

            Fixture scan;
            scan.st.contestMultiplier = scheme;
            scan.st.DXprefix = QStringLiteral("BEFORE");
            scan.mults.DetermineMultipliersForBand(log, QStringLiteral("20"));

            // Row by row through the public steps the scan stands for.
            Fixture each;
            each.st.contestMultiplier = scheme;
            each.st.DXprefix = QStringLiteral("BEFORE");
            // The replay appends while unsorted and sorts once before comparing entries; the
            // selection follows its entry through the sort.
            each.mults.ListBoxmultipliers.setSorted(false);
            for (const Qso& q : qsos) {
                if (q.band != QLatin1String("20"))
                    continue;
                if (scheme == MultiplierExchange) {
                    const QStringView m = exchangeMultiplier(q.srx);
                    if (!m.isEmpty() && !each.mults.ListBoxmultipliers.contains(m)) {
                        each.mults.ListBoxmultipliers.add(m.toString());
                        each.trace.showdebugline(QStringLiteral("Info"), QStringLiteral("Adding multiplier ") + m.toString());
                    }
                    // The select runs even for an empty multiplier, which leaves nothing selected,
                    // matching the scan's handling of a last QSO without an exchange.
                    each.mults.ListBoxmultipliers.select(m);
                } else if (scheme == MultiplierPrefix || !q.srx.trimmed().isEmpty()) {
                    each.mults.determineprefix(q.call);
                }
            }
            each.mults.ListBoxmultipliers.setSorted(true);

            const std::string where = "scheme " + std::to_string(scheme) + ", ending " + std::to_string(e);
            EXPECT_EQ(scan.mults.ListBoxmultipliers.entries(), each.mults.ListBoxmultipliers.entries()) << where;
            EXPECT_EQ(scan.mults.ListBoxmultipliers.selectedText(), each.mults.ListBoxmultipliers.selectedText()) << where;
            EXPECT_EQ(scan.st.DXprefix, each.st.DXprefix) << where;
            // mid(2) drops the scan's blank line and its "Loading multipliers" line, which the
            // replay does not write.
            EXPECT_EQ(scan.traceTexts("Info").mid(2), each.traceTexts("Info")) << where;
        }
    }
}

// The hint while typing is the decision the band scan makes when the QSO is logged, whether
// the list shows the band or another one.
TEST(Multipliers, HintWhileTypingIsTheBandScansDecision)
{
    // Q3AA has a blank exchange, so under Countries it adds nothing to band 20's list.
    const LogGrid log = makeLog({{"Q1ABC", "20", "001 NSW"}, {"QA2X", "40", "002 VIC"}, {"Q3AA", "20", "  "}});
    using K = MultiplierHint::Kind;
    // On the list's band, a hint is Worked when its prefix or exchange is in the list and New
    // otherwise. On another band, the log decides: QA2X on 40 makes QA2 Worked there. No prefix,
    // no band, a blank exchange, None or Distance give the empty default hint.
    const struct {
        int scheme;
        const char* call;
        const char* exchange;
        const char* band;
        MultiplierHint expected;
    } cases[] = {
        {MultiplierPrefix, "q1xyz", "", "20", {K::Worked, "Q1"}},
        {MultiplierPrefix, "QA2ZZ", "", "20", {K::New, "QA2"}},
        {MultiplierPrefix, "QA2ZZ", "", "40", {K::Worked, "QA2"}}, // another band than the list's
        {MultiplierPrefix, "Q3BB", "", "20", {K::Worked, "Q3"}},
        {MultiplierCountries, "Q3BB", "", "20", {K::New, "Q3"}}, // Q3AA counted nothing: no exchange
        {MultiplierPrefix, "/P", "", "20", {}},                   // no prefix
        {MultiplierPrefix, "Q1ABC", "", " ", {}},                 // no band
        {MultiplierExchange, "Q9", " nsw ", "20", {K::Worked, "nsw"}},
        {MultiplierExchange, "Q9", "VIC", "20", {K::New, "VIC"}},
        {MultiplierExchange, "Q9", "VIC", "40", {K::Worked, "VIC"}},
        {MultiplierExchange, "Q9", "  ", "20", {}},
        {MultiplierNone, "Q1ABC", "NSW", "20", {}},
        {MultiplierDistance, "Q1ABC", "NSW", "20", {}},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.st.contestMultiplier = c.scheme;
        // The list is filled for 20 first, so hints on 40 must come from the log and not from the
        // list.
        f.mults.DetermineMultipliersForBand(log, QStringLiteral("20"));
        const QStringList before = f.mults.ListBoxmultipliers.entries();
        EXPECT_EQ(f.mults.hintFor(log, c.call, c.exchange, c.band), c.expected)
            << "scheme " << c.scheme << " " << c.call << " " << c.exchange << " on " << c.band;
        // hintFor only reads; the list shown must be the same before and after.
        EXPECT_EQ(f.mults.ListBoxmultipliers.entries(), before) << "the list stays";
    }
}
