// The duplicate decision and the search the main window runs on each keystroke.
#include "contest/ContestTiming.h"
#include "contest/DupeCheck.h"
#include "core/LogGrid.h"
#include "core/SharedState.h"
#include "fakes/FakeClock.h"
#include "fakes/RecordingPorts.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace qeb;
using namespace qeb::test;

namespace {

// The text fields of one log row; every row is dated 2024/05/18.
struct Qso {
    const char* call;
    const char* band;
    const char* mode;
    const char* time; // on 2024/05/18
};

void addQso(LogGrid& grid, const Qso& q)
{
    // Writes into the grid's last row, then adds a row, so the grid always ends with an empty row
    // and the first QSO lands in row 1, as the row numbers expected below show.
    const int r = grid.RowCount() - 1;
    grid.setCell(Coldate, r, "2024/05/18");
    grid.setCell(Coltime, r, q.time);
    grid.setCell(Colcall, r, q.call);
    grid.setCell(Colband, r, q.band);
    grid.setCell(ColMode, r, q.mode);
    grid.setRowCount(grid.RowCount() + 1);
}

// Milliseconds since the epoch, the unit DupeTimes uses; at("1030") - at("1000") is 1,800,000,
// i.e. 30 × 60'000.
std::int64_t at(const char* hhmm)
{
    const QTime t = QTime::fromString(hhmm, "HHmm");
    return QDateTime(QDate(2024, 5, 18), t, Qt::UTC).toMSecsSinceEpoch();
}

// Rule names are matched as substrings, so "band+blackout" sets byBand and afterBlackout, and an
// empty string sets none. "blackout" does not contain "block", so the two stay apart.
DupeRules rulesFrom(const char* names)
{
    DupeRules r;
    const QString s(names);
    r.none = s.contains("none");
    r.byBand = s.contains("band");
    r.byMode = s.contains("mode");
    r.byPhoneCW = s.contains("phonecw");
    r.afterBlackout = s.contains("blackout");
    r.afterTimeBlock = s.contains("block");
    return r;
}

} // namespace

TEST(DupeCheck, DecisionsUnderEachRuleAndTheirCombinations)
{
    LogGrid grid;
    for (const Qso& q : {Qso{"DL1ABC", "20", "CW", "1000"}, Qso{"DL1ABC", "40", "SSB", "1005"},
                         Qso{"K1AB", "20", "FM", "1010"}, Qso{"OK2XY", "20", "SSB", "0900"}})
        addQso(grid, q);
    CallIndex index(grid);
    // Now is 10:10, the window lasts 30 minutes, and time blocks count from midnight, as the block
    // cases in a later test show.
    const DupeTimes times{at("1010"), 30 * 60'000, at("0000")};

    struct Case {
        const char* rules;
        const char* call;
        const char* band;
        const char* mode;
        bool dupe;
    };
    const Case cases[] = {
        {"", "DL1ABC", "20", "CW", false},             // no rule: nothing is a duplicate
        {"none", "DL1ABC", "80", "RTTY", true},        // any earlier QSO
        {"band", "DL1ABC", "20", "SSB", true},         // worked on 20 earlier, then on 40
        {"band", "DL1ABC", "80", "CW", false},
        {"band", "DL1ABC", "2", "CW", false},          // "2" is not "20"
        {"mode", "DL1ABC", "80", "SSB", true},
        {"band+mode", "DL1ABC", "20", "SSB", false},   // 20 was CW, SSB was on 40: no single QSO
        {"band+mode", "DL1ABC", "40", "SSB", true},
        {"phonecw", "K1AB", "15", "USB", true},        // FM and USB are both phone
        {"phonecw", "K1AB", "15", "CW", false},
        {"band+phonecw", "DL1ABC", "20", "RTTY", true}, // CW and RTTY are both not phone
        {"blackout", "DL1ABC", "80", "CW", true},       // alone: every QSO with the call is a candidate
        {"blackout", "OK2XY", "20", "SSB", false},      // 70 minutes ago
        {"band+blackout", "DL1ABC", "40", "SSB", true}, // 5 minutes ago
        {"band+blackout", "DL1ABC", "20", "CW", true},  // 10 minutes ago, 30-minute blackout
        {"band", "G0XXX", "20", "CW", false},           // never worked
    };
    for (const Case& c : cases) {
        const DupeVerdict v = checkforduplicateQSO(index, grid, c.call, c.band, c.mode, rulesFrom(c.rules), times);
        EXPECT_EQ(v.duplicate, c.dupe) << c.rules << " " << c.call << " " << c.band << " " << c.mode;
    }

    // DL1ABC's QSO at 10:00 on 20 decides it, so its blackout ends at 10:00 + 30 min = 10:30.
    const DupeVerdict dl = checkforduplicateQSO(index, grid, "DL1ABC", "20", "CW", rulesFrom("band+blackout"), times);
    EXPECT_EQ(dl.priorRows, QList<int>({2, 1})); // most recent first
    EXPECT_EQ(dl.dupeRow, 1);
    EXPECT_EQ(dl.window, DupeWindow::Blackout);
    EXPECT_EQ(dl.windowEndsMs, at("1030"));
}

TEST(DupeCheck, CallsCompareWithoutRegardToCase)
{
    // "w1aw" and "Ea5yy" as other programs or an edit left them; "W1AW" is this program's.
    LogGrid grid;
    // "oh2äö": letters outside ASCII take the index's slow path to capitals.
    for (const Qso& q : {Qso{"w1aw", "20", "CW", "1000"}, Qso{"W1AW", "20", "CW", "1001"}, Qso{"Ea5yy", "40", "CW", "1002"},
                         Qso{"oh2\u00e4\u00f6", "40", "CW", "1003"}})
        addQso(grid, q);
    CallIndex index(grid);
    struct Case {
        const char* call;
        const char* band;
        int beforeRow;
        bool dupe;
        QList<int> prior;
    };
    // beforeRow limits the search to rows before it; INT_MAX searches the whole log.
    const Case cases[] = {
        {"W1AW", "20", 2, true, {1}},      // the log tool's replay of row 2: row 1 makes it a duplicate
        {"W1AW", "20", INT_MAX, true, {2, 1}},
        {"w1aw", "20", INT_MAX, true, {2, 1}},
        {"W1AW", "40", INT_MAX, false, {2, 1}},
        {"EA5YY", "40", INT_MAX, true, {3}},
        {"EA5Y", "40", INT_MAX, false, {}}, // whole calls only
        {"OH2\u00c4\u00d6", "40", INT_MAX, true, {4}},
        {"Oh2\u00e4\u00d6", "40", INT_MAX, true, {4}},
    };
    for (const Case& c : cases) {
        // No DupeTimes are given; only the band rule is on, so none are needed.
        const DupeVerdict v = checkforduplicateQSO(index, grid, c.call, c.band, "CW", rulesFrom("band"), {}, c.beforeRow);
        EXPECT_EQ(v.duplicate, c.dupe) << c.call << " " << c.band << " " << c.beforeRow;
        EXPECT_EQ(v.priorRows, c.prior) << c.call << " " << c.band << " " << c.beforeRow;
    }
    // Prefix search also ignores case and must handle letters outside ASCII; Å is a different
    // letter from Ä, so it finds nothing.
    EXPECT_TRUE(index.anyCallBeginsWith("EA5"));
    EXPECT_TRUE(index.anyCallBeginsWith("w1"));
    EXPECT_TRUE(index.anyCallBeginsWith("OH2\u00c4"));
    EXPECT_FALSE(index.anyCallBeginsWith("OH2\u00c5"));

    SharedState st;
    FakeClock clock;
    RecordingTrace trace;
    RecordingDialog dialogs;
    ContestTiming timing(st, clock, trace, dialogs);
    LogGrid prior;
    DupeChecker checker(st, grid, prior, timing, clock, trace, dialogs);
    // The first matching row is returned, not the latest: W1AW is in rows 1 and 2 and gives 1.
    EXPECT_EQ(checker.CheckifDXcallisinlog("EA5YY"), 3);
    EXPECT_EQ(checker.CheckifDXcallisinlog("W1AW"), 1);
    checker.Searchlog("EA5YY", "40", "CW");
    ASSERT_EQ(prior.qsoCount(), 1);
    EXPECT_EQ(prior.cell(Colcall, 1), "Ea5yy"); // found, and left as the log has it
    EXPECT_EQ(grid.cell(Colcall, 3), "Ea5yy");
}

TEST(DupeCheck, BlackoutAndTimeBlocksReopenTheCall)
{
    LogGrid grid;
    addQso(grid, {"W1AW", "20", "CW", "1000"});
    CallIndex index(grid);
    // Fixed call, band and mode; only the time and the rules change, with a 30-minute window and
    // blocks from midnight.
    const auto dupeAt = [&](const char* now, const char* rules) {
        return checkforduplicateQSO(index, grid, "W1AW", "20", "CW", rulesFrom(rules), DupeTimes{at(now), 30 * 60'000, at("0000")})
            .duplicate;
    };
    EXPECT_TRUE(dupeAt("1000", "band+blackout"));
    EXPECT_TRUE(dupeAt("1029", "band+blackout"));
    // At 10:30 exactly the blackout is over: the window covers 10:00 up to, but not including,
    // 10:30.
    EXPECT_FALSE(dupeAt("1030", "band+blackout"));
    EXPECT_FALSE(dupeAt("1031", "band+blackout"));
    // Blocks of 30 minutes from midnight: 10:00-10:30 holds the QSO.
    EXPECT_TRUE(dupeAt("1029", "band+block"));
    EXPECT_FALSE(dupeAt("1030", "band+block")); // the next block re-opens the call
    // 10:15 falls in the block 10:00 to 10:30, so the window ends at 10:30.
    const DupeVerdict v = checkforduplicateQSO(index, grid, "W1AW", "20", "CW", rulesFrom("block"),
                                          DupeTimes{at("1015"), 30 * 60'000, at("0000")});
    EXPECT_EQ(v.window, DupeWindow::TimeBlock);
    EXPECT_EQ(v.windowEndsMs, at("1030"));
    // A window of no length holds nothing.
    EXPECT_FALSE(checkforduplicateQSO(index, grid, "W1AW", "20", "CW", rulesFrom("band+blackout"),
                                 DupeTimes{at("1000"), 0, at("0000")})
                     .duplicate);
}

TEST(DupeCheck, ReplayOnlyLooksAtEarlierRows)
{
    LogGrid grid;
    addQso(grid, {"DL1ABC", "20", "CW", "1000"});
    addQso(grid, {"DL1ABC", "20", "CW", "1100"});
    CallIndex index(grid);
    // A zero window length and origin are enough here, since only the band rule is on.
    const DupeTimes times{at("1200"), 0, 0};
    // beforeRow 1 leaves no earlier row to search; beforeRow 2 sees row 1, which matches.
    EXPECT_FALSE(checkforduplicateQSO(index, grid, "DL1ABC", "20", "CW", rulesFrom("band"), times, 1).duplicate);
    EXPECT_TRUE(checkforduplicateQSO(index, grid, "DL1ABC", "20", "CW", rulesFrom("band"), times, 2).duplicate);
}

TEST(DupeCheck, IndexFollowsNewQsosEditsAndSorting)
{
    LogGrid grid;
    addQso(grid, {"Q1ABC", "20", "CW", "1000"});
    CallIndex index(grid);
    EXPECT_TRUE(index.anyCallBeginsWith("Q1"));
    EXPECT_FALSE(index.anyCallBeginsWith("Q2"));
    // An empty prefix matches nothing.
    EXPECT_FALSE(index.anyCallBeginsWith(""));
    addQso(grid, {"Q2XYZ", "40", "CW", "1001"}); // appended
    EXPECT_TRUE(index.anyCallBeginsWith("Q2"));
    EXPECT_EQ(index.rowsWithCall("Q2XYZ"), QList<int>({2}));
    grid.setCell(Colcall, 1, "Q3AAA"); // edited in the view
    EXPECT_FALSE(index.anyCallBeginsWith("Q1"));
    EXPECT_EQ(index.rowsWithCall("Q3AAA"), QList<int>({1}));
    // Row 2 becomes the first row, so Q3AAA moves from row 1 to row 2.
    grid.reorderQsoRows({2, 1}); // sorted
    EXPECT_EQ(index.rowsWithCall("Q3AAA"), QList<int>({2}));
    // Removing row 2 drops Q3AAA from the index, and Q2XYZ is then found at row 1.
    grid.removeRow(2);
    EXPECT_TRUE(index.rowsWithCall("Q3AAA").isEmpty());
    grid.setCell(Coldebug, 1, "F"); // markers are no change to the calls
    EXPECT_EQ(index.rowsWithCall("Q2XYZ"), QList<int>({1}));
}

TEST(DupeCheck, SmallRules)
{
    struct Modes {
        const char* a;
        const char* b;
        bool same;
    };
    // Modes match when both are phone or both are not; SSB and AM do not match, and "ssb" does not
    // match "SSB".
    for (const Modes& m : {Modes{"USB", "FM", true}, Modes{"SSB", "AM", false}, Modes{"CW", "RTTY", true},
                           Modes{"LSB", "SSB", true}, Modes{"ssb", "SSB", false}})
        EXPECT_EQ(VoiceorData(m.a, m.b), m.same) << m.a << " " << m.b;

    struct Freq {
        const char* text;
        const char* key;
    };
    // Decimals are cut to the given count, not rounded: "14025.4999" keys as "14025.499". Spaces
    // are trimmed, and an empty text stays empty.
    for (const Freq& f : {Freq{"7074.1234", "7074.123"}, Freq{"14025", "140"}, Freq{" 14025.4999 ", "14025.499"},
                          Freq{"", ""}, Freq{"3.5", "3.5"}})
        EXPECT_EQ(matchbits(f.text, 3), f.key) << f.text;
}

TEST(DupeCheck, SearchFillsThePriorGridMarksTheLogAndColoursThePanel)
{
    SharedState st;
    // Distinct colour numbers, so each result shows which case applied: 1 for a matching prefix, 2
    // for a found call, 3 for the plain panel.
    st.ClworkedPX = 1;
    st.Clcallfound = 2;
    st.cllogpanel = 3;
    st.DupebyBand = true;
    st.DupeAfterBlackoutTime = true;
    st.TimeblockDupDisplayTime = 5;
    FakeClock clock(QDateTime(QDate(2024, 5, 18), QTime(10, 10), Qt::UTC));
    RecordingTrace trace;
    RecordingDialog dialogs;
    ContestTiming timing(st, clock, trace, dialogs);
    // 30 minutes as a fraction of a day, the unit ContestTiming keeps.
    timing.Blackouttime = 30.0 / 1440.0;
    LogGrid log, prior;
    addQso(log, {"Q1ABC", "20", "CW", "1000"});
    addQso(log, {"K1AB", "20", "CW", "1001"});
    addQso(log, {"Q1ABC", "40", "CW", "1005"});
    DupeChecker checker(st, log, prior, timing, clock, trace, dialogs);

    // A prefix match only gives the prefix colour; the prior grid stays empty.
    EXPECT_EQ(checker.Searchlog("Q1", "20", "CW"), std::optional<Colour>(1)); // a logged call begins so
    EXPECT_EQ(prior.qsoCount(), 0);

    // The full call fills the prior grid with both Q1ABC rows and marks them "F" in the log. The
    // 10:00 QSO on 20 plus 30 minutes ends at 10:30; at 10:10 that leaves 00:20:00, shown for
    // TimeblockDupDisplayTime seconds.
    EXPECT_EQ(checker.Searchlog("Q1ABC", "20", "CW"), std::optional<Colour>(2));
    ASSERT_EQ(prior.qsoCount(), 2);
    EXPECT_EQ(prior.cell(Colband, 1), "40"); // most recent first
    EXPECT_EQ(log.cell(Coldebug, 1), "F");
    EXPECT_EQ(log.cell(Coldebug, 2), "");
    EXPECT_EQ(log.cell(Coldebug, 3), "F");
    ASSERT_EQ(dialogs.confirmations.size(), 1);
    EXPECT_EQ(dialogs.confirmations[0], " Blackout ends in 00:20:00");
    EXPECT_EQ(dialogs.lastSeconds, 5);

    // The new search clears the old marks, marks K1AB's row and refills the prior grid.
    EXPECT_EQ(checker.Searchlog("K1AB", "80", "CW"), std::optional<Colour>(3)); // worked, but on 20
    EXPECT_EQ(log.cell(Coldebug, 1), ""); // the earlier marks went
    EXPECT_EQ(log.cell(Coldebug, 2), "F");
    EXPECT_EQ(prior.qsoCount(), 1);
    // A call of only spaces gives no colour.
    EXPECT_EQ(checker.Searchlog("   ", "80", "CW"), std::nullopt);

    EXPECT_EQ(checker.CheckifDXcallisinlog("Q1ABC"), 1);
    EXPECT_EQ(checker.CheckifDXcallisinlog("Q1AB"), -1); // whole calls only
}

TEST(DupeCheck, DebugModeTracesEachCheckAndTheConclusion)
{
    SharedState st;
    st.DupebyBand = true;
    st.DupebyMode = true;
    FakeClock clock;
    RecordingTrace trace;
    RecordingDialog dialogs;
    ContestTiming timing(st, clock, trace, dialogs);
    LogGrid log, prior;
    addQso(log, {"K1AB", "20", "CW", "1000"});
    DupeChecker checker(st, log, prior, timing, clock, trace, dialogs);
    checker.Searchlog("K1AB", "20", "SSB");
    EXPECT_TRUE(trace.lines.isEmpty()); // not in debug mode

    st.Flag_debug = true;
    checker.Searchlog("K1AB", "20", "SSB");
    QStringList texts;
    for (const TraceLine& line : trace.lines)
        texts << line.text;
    // With band and mode rules, each check traces its heading and finding, then a conclusion and
    // an empty line.
    EXPECT_EQ(texts, QStringList({"Band check", "Previous QSO with K1AB on 20M", "Mode check",
                                  "No previous QSO with K1AB on 20M", "Conclusion is its a valid QSO", ""}));
}

TEST(DupeCheck, FrequencySearchComparesTheSetDecimals)
{
    SharedState st;
    st.FreqFindDecDigits = 3;
    st.DupebyBand = true;
    st.Clcallfound = 2;
    st.cllogpanel = 3;
    FakeClock clock;
    RecordingTrace trace;
    RecordingDialog dialogs;
    ContestTiming timing(st, clock, trace, dialogs);
    LogGrid log, prior;
    const struct {
        Qso qso;
        const char* freq;
    } rows[] = {{{"K1AB", "20", "CW", "1000"}, "14025.4999"},
                {{"K2AB", "20", "CW", "1001"}, "14025.5"},
                {{"K3AB", "40", "CW", "1002"}, "14025.499"},
                {{"K4AB", "20", "CW", "1003"}, ""}};
    for (const auto& row : rows) {
        addQso(log, row.qso);
        // RowCount() - 2 is the row addQso just filled, since it added one empty row after it.
        log.setCell(colfreq, log.RowCount() - 2, row.freq);
    }
    DupeChecker checker(st, log, prior, timing, clock, trace, dialogs);
    // The entry on 40: the QSO on 40 at this frequency makes it a duplicate.
    EXPECT_EQ(checker.FindQSOsonfrequency("14025.499", "40", "CW"), std::optional<Colour>(2));
    ASSERT_EQ(prior.qsoCount(), 2);
    EXPECT_EQ(prior.cell(Colcall, 1), "K3AB"); // most recent first
    EXPECT_EQ(prior.cell(Colcall, 2), "K1AB");
    EXPECT_EQ(log.cell(Coldebug, 1), "F");
    EXPECT_EQ(log.cell(Coldebug, 2), "");
    // Neither matching QSO is on 80, so only the panel colour comes back.
    EXPECT_EQ(checker.FindQSOsonfrequency("14025.499", "80", "CW"), std::optional<Colour>(3));
    EXPECT_EQ(checker.FindQSOsonfrequency("  ", "80", "CW"), std::nullopt);
}
