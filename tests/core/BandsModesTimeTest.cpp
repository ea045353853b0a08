/*
 * Tests band lookup by frequency, UTC time and date texts, small text helpers, the mode/submode
 * list and its file, first-run defaults, the delay helper and block time. FakeClock supplies a
 * chosen date-time and tick counter. RecordingTrace and RecordingDialog collect trace lines and
 * questions so the test can count and compare them.
 */
#include "core/Defaults.h"
#include "core/ModeList.h"
#include "core/TimeTexts.h"
#include "fakes/FakeClock.h"
#include "fakes/RecordingPorts.h"
#include "fakes/TestHelpers.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qeb;
using namespace qeb::test;

TEST(Bands, BoundariesIncludeTheLowerEdgeOnly)
{
    // Each band includes its lower edge and excludes its upper edge: 1.999 is "160" and 2.0 is "".
    // Gaps between bands, and frequencies below or above all bands, give an empty text.
    const std::pair<double, const char*> cases[] = {
        {0.5, ""},    {1.0, "160"}, {1.999, "160"}, {2.0, ""},    {3.9999, "80"}, {5.3, "60"},  {7.0, "40"},
        {10.1, "30"}, {14.0, "20"}, {15.0, ""},     {18.0, "17"}, {19.99, "17"},  {21.0, "15"}, {24.9, "12"},
        {28.0, "10"}, {29.999, "10"}, {30.0, ""},   {50.0, "6"},  {55.9, "6"},    {56.0, ""},   {70.2, "4"},
        {144.0, "2"}, {148.0, ""},  {420.0, "70c"}, {449.9, "70c"}, {1280.0, "23c"}, {1296.0, "23c"}, {1300.0, ""},
    };
    for (const auto& [f, band] : cases)
        EXPECT_EQ(MISC_determineband(f), band) << f;
}

TEST(TimeTexts, AlwaysUtcWithTwoDigitParts)
{
    FakeClock clock(QDateTime(QDate(2024, 5, 18), QTime(3, 7, 9), Qt::UTC));
    SharedState st;
    EXPECT_EQ(Misc_maketimestring(st, clock), "03:07:09");
    EXPECT_EQ(Misc_makehhmmtring(st, clock), "0307");
    EXPECT_EQ(Misc_makedatestring(st, clock, "/"), "2024/05/18");
    // The time-text calls also store the UTC parts into st.UTCTime.
    EXPECT_EQ(st.UTCTime.hour, 3);
    EXPECT_EQ(st.UTCTime.day, 18);
    // A clock that hands out local time must still give UTC texts.
    clock.set(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 0), Qt::UTC).toOffsetFromUtc(10 * 3600));
    EXPECT_EQ(Misc_makedatestring(st, clock, "/"), "2024/12/31");
    EXPECT_EQ(Misc_makehhmmtring(st, clock), "2359");
}

TEST(TextTests, SmallHelpers)
{
    EXPECT_EQ(converttodate(5), "05");
    EXPECT_EQ(converttodate(12), "12");
    // Only digits count as numeric and an empty text passes, so "-1" fails on its sign.
    EXPECT_TRUE(IsNumericEntry(""));
    EXPECT_TRUE(IsNumericEntry("0123"));
    EXPECT_FALSE(IsNumericEntry("12a"));
    EXPECT_FALSE(IsNumericEntry("-1"));
    EXPECT_EQ(Miscrootcall("N0CALL/P"), "N0CALL");
    EXPECT_EQ(Miscrootcall("N0CALL-1"), "N0CALL");
    EXPECT_EQ(Miscrootcall("N0CALL"), "N0CALL");
    // A call is cut at "/" or "-". For "VK2/N0CALL-1" the expected result is the part before the
    // first "/".
    EXPECT_EQ(Miscrootcall("VK2/N0CALL-1"), "VK2");
}

TEST(ModeList, SubmodesShowInTheModeColumnAndWriteBackAsTheirPair)
{
    QStringList list = builtInModeSubmodePairs();
    AdifRecord rec;
    rec.ADIFMode = "MFSK";
    rec.ADIFSubMode = "FT4";
    // With a submode set, the mode cell shows the submode. With no submode, the mode shows
    // unchanged and the submode cell is empty.
    ModeCells cells = adjustforsubmode(rec, list);
    EXPECT_EQ(cells.mode, "FT4");
    EXPECT_EQ(cells.submode, "FT4");

    rec.ADIFSubMode.clear();
    rec.ADIFMode = "CW";
    cells = adjustforsubmode(rec, list);
    EXPECT_EQ(cells.mode, "CW");
    EXPECT_EQ(cells.submode, "");

    // An unknown pair is learned without a blank after the comma and shown like a known one.
    rec.ADIFMode = "SSB";
    rec.ADIFSubMode = "USB";
    cells = adjustforsubmode(rec, list);
    EXPECT_EQ(cells.mode, "USB");
    // The learned pair is appended as "submode,mode", making the built-in list one longer (5). A
    // second call with the same pair does not add it again.
    EXPECT_EQ(list.last(), "USB,SSB");
    EXPECT_EQ(list.size(), 5);
    adjustforsubmode(rec, list);
    EXPECT_EQ(list.size(), 5);

    RecordingTrace trace;
    struct Case {
        const char* mode;
        const char* submode;
        const char* outMode;
        const char* outSubmode;
    };
    // Each row maps a shown mode/submode back to the pair to store. "FT4" gives MFSK/FT4, "VARA"
    // gives DYNAMIC/"VARA HF", blanks around PSK31 are trimmed and "FT" resolves to MFSK/FT4. None
    // of these write a trace line.
    const Case cases[] = {
        {"FT4", "FT4", "MFSK", "FT4"},  {"USB", "USB", "SSB", "USB"},       {"SSB", "", "SSB", ""},
        {"VARA", "x", "DYNAMIC", "VARA HF"}, {" PSK31 ", " PSK31", "PSK", "PSK31"}, {"FT", "FT", "MFSK", "FT4"},
    };
    for (const Case& c : cases) {
        AdifRecord out;
        adjustsaveforsubmode(out, c.mode, c.submode, "2024/05/18", "0312", list, trace);
        EXPECT_EQ(out.ADIFMode, c.outMode) << c.mode << "/" << c.submode;
        EXPECT_EQ(out.ADIFSubMode, c.outSubmode) << c.mode << "/" << c.submode;
    }
    EXPECT_TRUE(trace.lines.isEmpty());

    AdifRecord out;
    // JT9 matches no pair, so the mode is stored as typed and exactly one "Error" trace line names
    // both texts, the date and the time.
    adjustsaveforsubmode(out, "JT9", "JT9", "2024/05/18", "0312", list, trace);
    EXPECT_EQ(out.ADIFMode, "JT9");
    ASSERT_EQ(trace.lines.size(), 1);
    EXPECT_EQ(trace.lines[0], (TraceLine{"Error", "Unkown mode/submode JT9 and submode JT9 on 2024/05/18 at 0312"}));
}

TEST(ModeList, FileOrBuiltInAndSavedOnlyWhenTheFileExists)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ModesSubmodes.txt");
    // Without a file, loading gives the built-in pairs, and saving returns false and creates
    // nothing.
    EXPECT_EQ(loadModeSubmodeList(path), builtInModeSubmodePairs());
    EXPECT_FALSE(saveModeSubmodeList(path, {"A,B"}));
    EXPECT_FALSE(QFile::exists(path));
    writeAll(path, "FT8, MFSK\r\nJS8,MFSK\r\n");
    // Lines are kept as written, including the blank after the comma, and saving writes each line
    // followed by CRLF.
    EXPECT_EQ(loadModeSubmodeList(path), QStringList({"FT8, MFSK", "JS8,MFSK"}));
    EXPECT_TRUE(saveModeSubmodeList(path, {"FT8, MFSK", "JS8,MFSK", "X,Y"}));
    EXPECT_EQ(readAll(path), "FT8, MFSK\r\nJS8,MFSK\r\nX,Y\r\n");
}

TEST(Defaults, FirstRunCreatesTheWorkingDirectoriesButNotContests)
{
    QTemporaryDir dir;
    const QString home = dir.path() + "/station/";
    SharedState st;
    FakeClock clock;
    Misc_initialisevariables(st, home, clock);
    for (const char* sub : {"Logs", "Files", "Rules", "Multipliers", "Cabrillo"})
        EXPECT_TRUE(QDir(home + sub).exists()) << sub;
    // Contests is not created, although Dircontestfiles already points into it.
    EXPECT_FALSE(QDir(home + "Contests").exists());
    EXPECT_EQ(st.Dircontestfiles, home + "Contests/");
    EXPECT_EQ(st.noncontestlog, home + "Logs/NON CONTEST LOG.adi");
    EXPECT_EQ(st.Mycall, "CALLSIGN");
    EXPECT_FALSE(st.Flag_debug);
}

TEST(Defaults, DelaySurvivesTheTickCounterWrapping)
{
    FakeClock clock;
    // The tick starts 256 ms below the 32-bit wrap and advances 100 ms per read, so a 500 ms wait
    // crosses zero. Unsigned subtraction still gives the elapsed time, which must be at least 500
    // and under 2000.
    clock.setTick(0xFFFFFF00u);
    clock.autoAdvanceMs = 100;
    EXPECT_TRUE(Misc_Delay(clock, 500));
    const std::uint32_t after = clock.tickMs();
    EXPECT_GE(after - 0xFFFFFF00u, 500u);
    EXPECT_LT(after - 0xFFFFFF00u, 2000u);
}

TEST(Defaults, BlockTimeAndFunctionNotImplemented)
{
    // The block time is a fraction of a day: 5:30 is 330 minutes out of 1440. An hour of 24 gives
    // no value.
    EXPECT_DOUBLE_EQ(MISC_Resetblocktime(5, 30).value_or(-1), 330.0 / 1440.0);
    EXPECT_DOUBLE_EQ(MISC_Resetblocktime(0, 0).value_or(-1), 0.0);
    EXPECT_FALSE(MISC_Resetblocktime(24, 0).has_value());
    SharedState st;
    MISC_Resetcolours(st);
    RecordingDialog dialog;
    Functionnotimplementedyet(st, dialog);
    // The helper asks exactly one question, which is not editable and carries the program caption.
    ASSERT_EQ(dialog.questions.size(), 1);
    EXPECT_EQ(dialog.questions[0].caption, "QEB Contest v  0.21.03");
    EXPECT_EQ(dialog.questions[0].text, "Function not implemented yet");
    EXPECT_FALSE(dialog.questions[0].editable);
}
