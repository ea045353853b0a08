/*
 * Tests for `DebugLog`. It decides, from debug mode and the tick boxes, which debug lines are
 * kept, and formats each one with the clock's time. It keeps the All/None boxes of each group in
 * line with their member boxes and finds text again and again through the collected lines. It also
 * saves or appends the lines to text files under a header, and stores the boxes and window bounds
 * in a settings file. The fixture gives each test a temporary directory to use as the application
 * and text-files directories, and a `FakeClock` with a fixed time. Table-driven cases build their
 * own `DebugLog` so that tick state never carries from one case to the next.
 */
#include "config/IniFile.h"
#include "fakes/FakeClock.h"
#include "fakes/RecordingPorts.h"
#include "fakes/TestHelpers.h"
#include "shell/DebugLog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace qeb;
using namespace qeb::test;

namespace {

// The fake clock's instant as the lines and file headers show it.
const QString kTime = QStringLiteral("03:07:09");
// This header starts every new file. It is followed by one empty line and then the lines, each
// ending in CRLF.
const QByteArray kDateHeader = "Created on 2024/05/18\r\n<EOH>\r\n";

class DebugLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The temporary directory is removed with the fixture, so files written by one test never
        // reach another.
        ASSERT_TRUE(dir.isValid());
        // The trailing slash is needed because the settings file name is made by appending a bare
        // name to `DirApplication`.
        st.DirApplication = dir.path() + QLatin1Char('/');
        st.DirTextFiles = dir.path() + QStringLiteral("/Files/");
        ASSERT_TRUE(QDir().mkpath(st.DirTextFiles));
        st.Mycall = QStringLiteral("VK2ABC");
        // A known error colour lets the dialog checks compare the colour directly.
        st.clError = rgbColour(0xC0, 0xC0, 0xC0);
        // `announced` collects every line the fixture's log emits through `lineAdded`.
        QObject::connect(&log, &DebugLog::lineAdded, [this](const QString& line) { announced.append(line); });
    }

    QString file(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
    // Builds the bytes expected in a file: each line in UTF-8 followed by CRLF, the last one
    // included. An empty list gives an empty array.
    static QByteArray crlfLines(const QStringList& lines)
    {
        QByteArray bytes;
        for (const QString& l : lines)
            bytes += l.toUtf8() + "\r\n";
        return bytes;
    }

    QTemporaryDir dir;
    SharedState st;
    FakeClock clock;
    // Members are built in declaration order, so `log` is built after the `st` and `clock` it is
    // given.
    DebugLog log{st, clock};
    QStringList announced;
};

struct FilterCase {
    const char* name;
    bool debug;
    std::vector<std::pair<QString, bool>> ticks; // boxes set before the line
    QString category;
    QString text;
    // These cases also fix the line forms. A known category is padded to 15 characters before the
    // colon: "Error" plus 10 spaces, "UDP out" plus 8. An unknown category is written unpadded,
    // followed by " : ELSE: ".
    QString expected; // empty: nothing collected
};

TEST_F(DebugLogTest, FilterAndLineForms)
{
    // Ten spaces pad "Error" (5 characters) to the 15 characters that known categories fill.
    const QString ten(10, QLatin1Char(' '));
    const std::vector<FilterCase> cases = {
        {"debug off: Info is not collected", false, {{"Information1", true}}, "Info", "loading", ""},
        {"debug off: Error is", false, {}, "Error", "disk full", "Error" + ten + ":" + kTime + " disk full"},
        {"Error with Errors unticked", true, {{"errors1", false}}, "Error", "disk full", ""},
        {"UDP out with QEB Contest unticked", true, {}, "UDP out", "HELLO", ""},
        {"UDP out with QEB Contest ticked", true, {{"Contest1", true}}, "UDP out", "HELLO",
         "UDP out        :" + kTime + " HELLO"},
        {"known category keeps every line of its text", true, {{"LoggedQSO1", true}}, "LoggedQSO", "a\nb\r\nc\rd",
         "LoggedQSO      :" + kTime + " a\nb\nc\nd"},
        {"unknown category: first line only", true, {}, "UDP RX", "<call:5>VK2AB\nsecond line",
         "UDP RX : ELSE: " + kTime + " <call:5>VK2AB"},
        {"unknown category: CRLF ends the first line", true, {}, "Peer", "one\r\ntwo",
         "Peer : ELSE: " + kTime + " one"},
        {"unknown category is never cut", true, {}, "AVeryLongCategoryName", "x",
         "AVeryLongCategoryName : ELSE: " + kTime + " x"},
        {"categories match case: 'info' is unknown", true, {}, "info", "x", "info : ELSE: " + kTime + " x"},
        {"debug off: unknown category is not collected", false, {}, "Peer", "x", ""},
        {"UDP Rx with UDP RX unticked", true, {}, "UDP Rx", "x", ""},
        {"UDP Rx with UDP RX ticked", true, {{"UDPrx1", true}}, "UDP Rx", "x", "UDP Rx         :" + kTime + " x"},
    };
    // With debug off, only Error lines are collected. A known category keeps all of its text, with
    // LF, CRLF and a lone CR each turned into one LF. An unknown category keeps only the text
    // before the first line break.
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh `SharedState` for each case, so one case's `Flag_debug` never leaks into the
        // next.
        SharedState state;
        state.Flag_debug = c.debug;
        DebugLog l(state, clock);
        for (const auto& [box, ticked] : c.ticks)
            l.setTicked(box, ticked);
        QStringList seen;
        QObject::connect(&l, &DebugLog::lineAdded, [&](const QString& line) { seen.append(line); });
        l.showdebugline(c.category, c.text);
        // A filtered line must be neither stored nor announced, so `lines()` and `lineAdded` are
        // checked against the same list.
        const QStringList expected = c.expected.isEmpty() ? QStringList() : QStringList{c.expected};
        EXPECT_EQ(l.lines(), expected);
        EXPECT_EQ(seen, expected);
    }
}

TEST_F(DebugLogTest, StartsWithOnlyErrorsAndInformationNoneTicked)
{
    // At start only `errors1` and `None2` are ticked; every other box, `None1` included, is not.
    for (const QString& box : DebugLog::boxNames()) {
        SCOPED_TRACE(box.toStdString());
        EXPECT_EQ(log.isTicked(box), box == "errors1" || box == "None2");
    }
}

struct Click {
    QString box;
    bool ticked;
};

struct RuleCase {
    const char* name;
    std::vector<Click> clicks;
    std::vector<std::pair<QString, bool>> expected;
};

TEST_F(DebugLogTest, AllAndNoneRules)
{
    // The five program boxes make up the set that `all1` stands for; the seven information boxes
    // below make up the set for `All2`.
    const QStringList programs = {"Cluster1", "Link1", "Log1", "radio1", "Contest1"};
    const QStringList information = {"Cabrillo1",    "Logged1",    "ContestCreate1", "CWSend1",
                                     "Information1", "LoggedQSO1", "TimeCalc1"};
    std::vector<Click> fourPrograms, fivePrograms, sevenInformation;
    for (const QString& b : programs)
        fivePrograms.push_back({b, true});
    // `fourPrograms` is the first four clicks of `fivePrograms`, which leaves `Contest1` out.
    fourPrograms.assign(fivePrograms.begin(), fivePrograms.end() - 1);
    for (const QString& b : information)
        sevenInformation.push_back({b, true});
    // Adds one (box, ticked) expectation for each box to `more` and returns the combined list.
    const auto every = [](const QStringList& boxes, bool ticked, std::vector<std::pair<QString, bool>> more) {
        for (const QString& b : boxes)
            more.emplace_back(b, ticked);
        return more;
    };

    // In these cases `all1` also ticks `tcp1`, and `None1` unticks it, but neither touches
    // `UDPrx1` or `errors1`. `errors1` belongs to neither group, and one group's clicks never
    // change the other group.
    const std::vector<RuleCase> cases = {
        {"All ticks the program boxes and TCP, unticks None; Errors and UDP RX untouched",
         {{"None1", true}, {"all1", true}},
         every(programs, true, {{"tcp1", true}, {"None1", false}, {"UDPrx1", false}, {"errors1", true}})},
        {"unticking QEB Log after All unticks All", {{"all1", true}, {"Log1", false}},
         every({"Cluster1", "Link1", "radio1", "Contest1"}, true, {{"all1", false}, {"None1", false}})},
        {"four of five program boxes: neither All nor None", fourPrograms, {{"all1", false}, {"None1", false}}},
        {"the fifth program box ticks All", fivePrograms, {{"all1", true}, {"None1", false}}},
        {"unticking the only program box ticks None", {{"Link1", true}, {"Link1", false}},
         {{"None1", true}, {"all1", false}}},
        {"None clears All and the program boxes, keeps UDP RX", {{"UDPrx1", true}, {"all1", true}, {"None1", true}},
         every(programs, false, {{"tcp1", false}, {"all1", false}, {"UDPrx1", true}, {"None1", true}})},
        {"unticking All leaves the boxes as they are", {{"all1", true}, {"all1", false}},
         every(programs, true, {{"all1", false}, {"None1", false}})},
        {"UDP RX alone does not make the group 'All'", {{"UDPrx1", true}}, {{"all1", false}, {"None1", true}}},
        {"information All ticks the seven, unticks None, leaves Errors", {{"errors1", false}, {"All2", true}},
         every(information, true, {{"None2", false}, {"errors1", false}})},
        {"information None clears the seven, leaves Errors", {{"All2", true}, {"None2", true}},
         every(information, false, {{"All2", false}, {"errors1", true}})},
        {"one information box unticks the starting None", {{"Cabrillo1", true}}, {{"None2", false}, {"All2", false}}},
        {"the seven one by one tick information All", sevenInformation, {{"All2", true}, {"None2", false}}},
        {"Errors is no member: unticking it keeps All", {{"All2", true}, {"errors1", false}},
         {{"All2", true}, {"errors1", false}}},
        {"the groups are separate", {{"all1", true}}, every(information, false, {{"All2", false}, {"None2", true}})},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new log, so every box starts from the defaults checked in the test
        // above.
        DebugLog l(st, clock);
        int changes = 0;
        QObject::connect(&l, &DebugLog::ticksChanged, [&] { ++changes; });
        for (const Click& click : c.clicks)
            l.boxClicked(click.box, click.ticked);
        // `ticksChanged` fires exactly once per click, even when a click changes several other
        // boxes.
        EXPECT_EQ(changes, static_cast<int>(c.clicks.size()));
        for (const auto& [box, ticked] : c.expected)
            EXPECT_EQ(l.isTicked(box), ticked) << box.toStdString();
    }
}

TEST_F(DebugLogTest, FindGoesFromMatchToMatchAndStartsAgainAfterNotFound)
{
    for (const char* text : {"one CQ", "two cq", "three Cq"})
        log.showdebugline("Error", text);
    // Turns a match back into its text through start and length, which shows which occurrence was
    // chosen and with what letter case.
    const auto found = [this](const QString& text) {
        const std::optional<TextMatch> m = log.findText(text);
        return m ? log.wholeText().mid(m->start, m->length) : QStringLiteral("<not found>");
    };

    // The search ignores letter case, and each call goes on from just after the previous match.
    EXPECT_EQ(found("cQ"), "CQ");
    EXPECT_EQ(found("cQ"), "cq");
    EXPECT_EQ(found("cQ"), "Cq");
    // Past the last match the search fails and sets the position back to 1, so the next call
    // starts again from the top.
    EXPECT_EQ(found("cQ"), "<not found>");
    EXPECT_EQ(log.it(), 1);
    EXPECT_EQ(found("cQ"), "CQ");
    EXPECT_EQ(found("cQ"), "cq");
    // Another text starts at the beginning, and so does the first text after it.
    EXPECT_EQ(found("THREE"), "three");
    EXPECT_EQ(found("cQ"), "CQ");
    // Both `texttofind` and `last_search` keep the most recent search text.
    EXPECT_EQ(log.texttofind(), "cQ");
    EXPECT_EQ(log.last_search(), "cQ");
}

TEST_F(DebugLogTest, FindSetsThePositionOnePastTheMatchStart)
{
    log.showdebugline("Error", "aaa");
    const std::optional<TextMatch> first = log.findText("aa");
    ASSERT_TRUE(first.has_value());
    // Example: a match at 0-based index 25 sets `it()` to 27, so the next search begins at index
    // 26, one character past the match start.
    EXPECT_EQ(log.it(), first->start + 2); // 1-based start, plus one
    // Overlapping occurrences are found: the next search starts one character on.
    const std::optional<TextMatch> second = log.findText("aa");
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->start, first->start + 1);
    // "aaa" holds only two overlapping "aa", so the third search fails.
    EXPECT_FALSE(log.findText("aa").has_value());
}

TEST_F(DebugLogTest, FindNothingInEmptyTextOrForEmptyText)
{
    EXPECT_FALSE(log.findText("x").has_value());
    log.showdebugline("Error", "x");
    // An empty search text never matches, and it sets the position back to 1 like any failed
    // search.
    EXPECT_FALSE(log.findText("").has_value());
    EXPECT_EQ(log.it(), 1);
}

TEST_F(DebugLogTest, ClearEmptiesTheListAndRestartsFind)
{
    log.showdebugline("Error", "CQ one");
    log.showdebugline("Error", "CQ two");
    ASSERT_TRUE(log.findText("CQ").has_value());
    ASSERT_TRUE(log.findText("CQ").has_value());
    int cleared = 0;
    QObject::connect(&log, &DebugLog::cleared, [&] { ++cleared; });
    // `clear` empties the list and emits `cleared` once. It also sets the find position back, so
    // "CQ three" is found even though the old position lay past it.
    log.clear();
    EXPECT_TRUE(log.lines().isEmpty());
    EXPECT_EQ(cleared, 1);
    log.showdebugline("Error", "CQ three");
    EXPECT_TRUE(log.findText("CQ").has_value());
}

TEST_F(DebugLogTest, ProposedFileName)
{
    // Each '/' in the call becomes '-', followed by the clock's date and " Debug.txt".
    const std::vector<std::pair<QString, QString>> cases = {
        {"VK2ABC", "VK2ABC 2024-05-18 Debug.txt"},
        {"VK2ABC/P", "VK2ABC-P 2024-05-18 Debug.txt"},
        {"W1/VK2ABC/MM", "W1-VK2ABC-MM 2024-05-18 Debug.txt"},
    };
    for (const auto& [call, name] : cases) {
        st.Mycall = call;
        EXPECT_EQ(log.proposedFileName(), name);
    }
}

TEST_F(DebugLogTest, SaveToNewFileWritesHeaderThenLines)
{
    // Info lines need debug mode and `Information1` ticked. The two-line text is one list entry,
    // but it is written to the file as two CRLF lines.
    st.Flag_debug = true;
    log.setTicked("Information1", true);
    log.showdebugline("Error", "first");
    log.showdebugline("Info", "two\nlines");
    const QString path = file("new.txt");
    ASSERT_TRUE(log.appendtoexistingautosavefile(path));
    EXPECT_EQ(readAll(path), kDateHeader + "\r\n" + crlfLines({log.lines()[0], "Info           :03:07:09 two", "lines"}));
}

TEST_F(DebugLogTest, SavingTwiceAppends)
{
    // The "é" checks that lines are written to the file in UTF-8.
    log.showdebugline("Error", "first é");
    const QString path = file("twice.txt");
    ASSERT_TRUE(log.appendtoexistingautosavefile(path));
    ASSERT_TRUE(log.appendtoexistingautosavefile(path));
    const QByteArray lines = crlfLines(log.lines());
    // Saving leaves the list in place. A second save appends an empty line, the marker line and
    // another empty line, then writes every line again.
    EXPECT_EQ(readAll(path), kDateHeader + "\r\n" + lines + "\r\n# Appending new data\r\n\r\n" + lines);
}

TEST_F(DebugLogTest, AppendingToFileWithoutFinalLineEndKeepsTheEmptyLine)
{
    log.showdebugline("Error", "x");
    const QString path = file("open.txt");
    // The old text has no final line end. It gets one first, so the empty line before the marker
    // still appears.
    writeAll(path, "old text");
    ASSERT_TRUE(log.appendtoexistingautosavefile(path));
    EXPECT_EQ(readAll(path), "old text\r\n\r\n# Appending new data\r\n\r\n" + crlfLines(log.lines()));
}

TEST_F(DebugLogTest, EmptyListWritesNothing)
{
    const QString path = file("none.txt");
    // With no lines, saving reports success and creates no file.
    EXPECT_TRUE(log.appendtoexistingautosavefile(path));
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(DebugLogTest, FailedSaveIsReportedAndKeepsTheList)
{
    log.showdebugline("Error", "x");
    const QStringList before = log.lines();
    // The directory does not exist, so the file cannot be opened.
    const QString path = file("missing/dir/out.txt");
    QString error;
    EXPECT_FALSE(log.appendtoexistingautosavefile(path, &error));
    EXPECT_FALSE(error.isEmpty());

    RecordingDialog dialog;
    // `saveReporting` shows one error dialog, in the error colour, naming only the file, returns
    // false, and leaves the list as it was.
    EXPECT_FALSE(log.saveReporting(path, dialog));
    ASSERT_EQ(dialog.questions.size(), 1);
    EXPECT_EQ(dialog.questions[0].caption, "QEB Contest error");
    EXPECT_EQ(dialog.questions[0].text, "Appending to out.txt");
    EXPECT_EQ(dialog.questions[0].colour, st.clError);
    EXPECT_EQ(log.lines(), before);
}

TEST_F(DebugLogTest, AutosaveAtEndOnlyInDebugModeWithLines)
{
    struct Case {
        const char* name;
        bool debug;
        bool withLine;
        bool expectFile;
    };
    for (const Case& c : {Case{"debug with lines", true, true, true}, Case{"debug off", false, true, false},
                          Case{"no lines", true, false, false}}) {
        SCOPED_TRACE(c.name);
        // A copy of the fixture state keeps its directories while each case sets its own debug
        // flag.
        SharedState state = st;
        state.Flag_debug = c.debug;
        DebugLog l(state, clock);
        if (c.withLine)
            l.showdebugline("Error", "x");
        RecordingDialog dialog;
        const QString path = state.DirTextFiles + l.proposedFileName();
        // `autosaveAtEnd` returns true and shows no dialog in all three cases. It writes a file
        // only in debug mode when there are lines.
        EXPECT_TRUE(l.autosaveAtEnd(dialog));
        EXPECT_TRUE(dialog.questions.isEmpty());
        EXPECT_EQ(QFile::exists(path), c.expectFile);
        if (c.expectFile) {
            EXPECT_EQ(readAll(path), kDateHeader + "\r\n" + crlfLines(l.lines()));
        }
        // The file is removed so the next case does not append to it.
        QFile::remove(path);
    }
}

// Each box against its key in section "Checkboxes", in the file's order.
const std::vector<std::pair<QString, QString>> kBoxKeys = {
    {"UDP RX", "UDPrx1"},      {"QEB Cluster", "Cluster1"},
    {"QEB Contest", "Contest1"}, {"QEB Link", "Link1"},
    {"QEB Log", "Log1"},        {"QEB Radio", "radio1"},
    {"Cabrillo", "Cabrillo1"},  {"Contest Create", "ContestCreate1"},
    {"CW Send", "CWSend1"},     {"Errors", "errors1"},
    {"Info", "Information1"},   {"Logged", "Logged1"},
    {"Logged QSO", "LoggedQSO1"}, {"Time Calculation", "TimeCalc1"},
};

TEST_F(DebugLogTest, SettingsFileKeysAndRoundTrip)
{
    // The settings file name is the application directory followed by a fixed name.
    EXPECT_EQ(log.TestandDebugINIfilename(), st.DirApplication + "zarozuzovo-Test.ini");
    for (const auto& [key, box] : kBoxKeys) {
        SCOPED_TRACE(key.toStdString());
        QFile::remove(log.TestandDebugINIfilename());
        DebugLog writer(st, clock);
        for (const auto& other : kBoxKeys)
            writer.setTicked(other.second, other.second == box);
        // Judging by the check in the next test, the fields are width, height, top and left.
        const DebugWindowBounds bounds{701, 402, 33, 44};
        writer.setBounds(bounds);
        ASSERT_TRUE(writer.WriteTestandDebugINIdata());

        IniFile ini;
        ASSERT_TRUE(ini.load(log.TestandDebugINIfilename()));
        QStringList order;
        for (const auto& other : kBoxKeys) {
            order.append(other.first);
            EXPECT_EQ(ini.readString("Checkboxes", other.first, "missing"), other.first == key ? "1" : "0");
        }
        // The keys are written in the order of `kBoxKeys`.
        EXPECT_EQ(ini.keys("Checkboxes"), order);

        DebugLog reader(st, clock);
        // The reader starts with every box ticked, so only values truly read from the file can
        // untick the others.
        for (const auto& other : kBoxKeys)
            reader.setTicked(other.second, true);
        ASSERT_TRUE(reader.LoadTestandDebugINIdata());
        for (const auto& other : kBoxKeys)
            EXPECT_EQ(reader.isTicked(other.second), other.second == box) << other.second.toStdString();
        EXPECT_EQ(reader.bounds(), bounds);
    }
}

TEST_F(DebugLogTest, MissingKeysKeepTheCurrentValues)
{
    // The file holds only a width and one box. Every value missing from it keeps its current
    // setting.
    writeAll(log.TestandDebugINIfilename(), "[TestandDebug]\r\nwidth=640\r\n[Checkboxes]\r\nQEB Link=1\r\n");
    log.setTicked("Cabrillo1", true);
    const DebugWindowBounds before = log.bounds();
    ASSERT_TRUE(log.LoadTestandDebugINIdata());
    EXPECT_EQ(log.bounds(), (DebugWindowBounds{640, before.height, before.top, before.left}));
    EXPECT_TRUE(log.isTicked("Link1"));
    // The ticks on Cabrillo (set by hand) and Errors (set by default) survive, since the file has
    // no keys for them.
    EXPECT_TRUE(log.isTicked("Cabrillo1"));
    EXPECT_TRUE(log.isTicked("errors1"));
    EXPECT_FALSE(log.isTicked("Log1"));
}

TEST_F(DebugLogTest, LoadingBringsAllAndNoneInLine)
{
    struct Case {
        const char* name;
        QStringList tickedKeys;
        std::vector<std::pair<QString, bool>> expected;
    };
    const QStringList programs = {"QEB Cluster", "QEB Contest", "QEB Link", "QEB Log", "QEB Radio"};
    const QStringList information = {"Cabrillo", "Contest Create", "CW Send", "Info",
                                     "Logged",   "Logged QSO",     "Time Calculation"};
    const std::vector<Case> cases = {
        {"nothing ticked", {}, {{"all1", false}, {"None1", true}, {"All2", false}, {"None2", true}}},
        {"every program box and one information box", programs + QStringList{"Info"},
         {{"all1", true}, {"None1", false}, {"All2", false}, {"None2", false}}},
        {"every information box", information, {{"all1", false}, {"None1", true}, {"All2", true}, {"None2", false}}},
        {"only Errors and UDP RX", {"Errors", "UDP RX"},
         {{"all1", false}, {"None1", true}, {"All2", false}, {"None2", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every key is written: "=1" for the ticked ones and "=0" for the rest.
        QByteArray text = "[Checkboxes]\r\n";
        for (const auto& [key, box] : kBoxKeys)
            text += key.toUtf8() + (c.tickedKeys.contains(key) ? "=1\r\n" : "=0\r\n");
        writeAll(log.TestandDebugINIfilename(), text);
        DebugLog l(st, clock);
        int changes = 0;
        QObject::connect(&l, &DebugLog::ticksChanged, [&] { ++changes; });
        ASSERT_TRUE(l.LoadTestandDebugINIdata());
        // Loading emits `ticksChanged` once, with All and None already worked out from the loaded
        // boxes.
        EXPECT_EQ(changes, 1);
        // Errors and UDP RX count for neither group, so ticking only them leaves both None boxes
        // ticked.
        for (const auto& [box, ticked] : c.expected)
            EXPECT_EQ(l.isTicked(box), ticked) << box.toStdString();
    }
}

TEST_F(DebugLogTest, WritingKeepsOtherContentOfTheFile)
{
    // Writing changes only its own sections, so the comment and the other section must survive.
    writeAll(log.TestandDebugINIfilename(), "; kept\r\n[Other]\r\nx=5\r\n");
    ASSERT_TRUE(log.WriteTestandDebugINIdata());
    IniFile ini;
    ASSERT_TRUE(ini.load(log.TestandDebugINIfilename()));
    EXPECT_EQ(ini.readInt("Other", "x", 0), 5);
    EXPECT_TRUE(ini.text().startsWith("; kept"));
    EXPECT_EQ(ini.readInt("TestandDebug", "width", -1), log.bounds().width);
}

TEST_F(DebugLogTest, NoSettingsFileBeforeTheStationDirectoryIsKnown)
{
    const QString previous = QDir::currentPath();
    // The working directory is the temporary one, which shows that an empty `DirApplication` does
    // not fall back to a file found there.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const QByteArray inWorkingDirectory = "[Checkboxes]\r\nLogged=0\r\n";
    writeAll("zarozuzovo-Test.ini", inWorkingDirectory);
    st.DirApplication.clear();
    log.setTicked("Logged1", true);
    // Loading with no station directory reports success and changes nothing: `Logged1` stays
    // ticked even though that file says 0.
    EXPECT_TRUE(log.LoadTestandDebugINIdata());
    EXPECT_TRUE(log.isTicked("Logged1"));
    QString error;
    // Writing fails with an error message and leaves the file in the working directory as it was.
    EXPECT_FALSE(log.WriteTestandDebugINIdata(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readAll("zarozuzovo-Test.ini"), inWorkingDirectory);
    QDir::setCurrent(previous);
}

} // namespace
