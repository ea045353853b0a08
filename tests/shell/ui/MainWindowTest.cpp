/*
 * These tests drive the main window through a Station fixture. The fixture builds a temporary
 * station directory, shared state, a fake clock and recording dialog, trace and desktop ports,
 * then creates and shows the window and runs FormShow. Instead of waiting on the real timer, the
 * tests step the periodic update by calling Timer1Timer directly. They then check the child labels
 * and actions, looked up by object name. Dialog answers and any ini file must be set up before
 * start(), because starting asks for the call and reads the configuration. Each test builds its
 * own Station, so no state carries over between tests.
 */
#include "core/SharedState.h"
#include "fakes/FakeClock.h"
#include "fakes/RecordingDesktop.h"
#include "fakes/RecordingPorts.h"
#include "fakes/TestHelpers.h"
#include "shell/ui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace qeb;
using namespace qeb::test;

namespace {

// A main window on a fresh station directory, with recording ports and a fake clock.
struct Station {
    QTemporaryDir dir;
    SharedState st;
    // The clock starts at 03:07:09 UTC; advancing it four seconds gives the 03:07:13 that the
    // blinking test expects.
    FakeClock clock{QDateTime(QDate(2024, 5, 18), QTime(3, 7, 9), Qt::UTC)};
    RecordingDialog dialogs;
    RecordingTrace trace;
    RecordingDesktop desktop;
    // Declared last so it is destroyed first, while the state, clock and ports it was given are
    // still alive; the temporary directory, declared first, goes last.
    std::unique_ptr<MainWindow> window;

    // The trailing slash lets callers append subfolder and file names directly.
    QString home() const { return dir.path() + "/station/"; }

    MainWindow& start(const QString& helpFile = {})
    {
        MainWindow::Services services{st, clock, dialogs, trace, desktop, nullptr, nullptr, nullptr, home(), helpFile};
        window = std::make_unique<MainWindow>(services);
        window->show();
        // FormShow does the first-start work (folders, call prompt), so dialog answers have to be
        // set before start() is called.
        window->FormShow();
        return *window;
    }

    // findChild returns nullptr when no child has that name, and the tests dereference the result
    // directly, so a renamed widget crashes the test instead of failing it.
    QLabel* label(const char* name) const { return window->findChild<QLabel*>(name); }
    QAction* action(const char* name) const { return window->findChild<QAction*>(name); }
};

} // namespace

TEST(MainWindow, FirstStartCreatesTheWorkingFoldersAndAsksForTheCall)
{
    Station s;
    // The folders are still created when the prompt is cancelled, but the Contests folder is not.
    s.dialogs.nextAnswerYes = false; // the operator cancels the prompt
    MainWindow& w = s.start();
    for (const char* sub : {"Logs", "Files", "Rules", "Multipliers", "Cabrillo"})
        EXPECT_TRUE(QDir(s.home() + sub).exists()) << sub;
    EXPECT_FALSE(QDir(s.home() + "Contests").exists());
    ASSERT_EQ(s.dialogs.questions.size(), 1);
    EXPECT_EQ(s.dialogs.questions[0].caption, "G'day, enter your call below");
    EXPECT_TRUE(s.dialogs.questions[0].editable);
    // With no call entered, the caption falls back to the CALLSIGN placeholder.
    EXPECT_EQ(w.windowTitle(), "CALLSIGN's QEB Contest v  0.21.03");
    EXPECT_TRUE(w.timer()->isActive());
}

TEST(MainWindow, TheCallTypedAtTheFirstStartGoesIntoTheCaptionInCapitals)
{
    Station s;
    // Surrounding spaces and lower case must both be removed from the stored call.
    s.dialogs.typedAnswer = "  vk2abc ";
    MainWindow& w = s.start();
    EXPECT_EQ(s.st.Mycall, "VK2ABC");
    EXPECT_EQ(w.windowTitle(), "VK2ABC's QEB Contest v  0.21.03");

    // With a call in the configuration nobody is asked.
    Station again;
    // The home folder does not exist until start() creates it, so it is made here so the ini file
    // can be written first.
    QDir().mkpath(again.home());
    writeAll(again.home() + "zarozuzovo.ini", "[Operator]\r\nCallsign=G4XYZ\r\n");
    again.start();
    EXPECT_TRUE(again.dialogs.questions.isEmpty());
    EXPECT_EQ(again.window->windowTitle(), "G4XYZ's QEB Contest v  0.21.03");
}

TEST(MainWindow, ClockTicksAndSelectAContestBlinksEverySecond)
{
    Station s;
    s.start();
    QLabel* contest = s.label("Label1Contest");
    QList<bool> shown;
    // Each pass advances one second and ticks once; the pattern is compared with the first value
    // because the starting blink phase is not fixed.
    for (int i = 0; i < 4; ++i) {
        s.clock.advanceSeconds(1);
        s.window->Timer1Timer();
        EXPECT_EQ(contest->text(), "Select a contest");
        shown << contest->isVisibleTo(s.window.get());
    }
    EXPECT_EQ(shown, QList<bool>({shown[0], !shown[0], shown[0], !shown[0]}));
    EXPECT_EQ(s.label("LabelSBtime")->text(), "UTC: 03:07:13");
    EXPECT_EQ(s.label("Labeldate")->text(), "2024/05/18");

    // A selected contest stops the blinking.
    s.st.ContestName = "VK Shires";
    // Two ticks cover both blink phases, so the label must stay visible across a whole cycle.
    s.window->Timer1Timer();
    s.window->Timer1Timer();
    EXPECT_TRUE(contest->isVisibleTo(s.window.get()));
    EXPECT_EQ(contest->text(), "VK Shires");
}

TEST(MainWindow, LampsAndEntryCheckingPanel)
{
    Station s;
    s.start();
    // Lamp colours are read from the Window role of the label's palette.
    const auto colourOf = [&](const char* name) { return s.label(name)->palette().color(QPalette::Window); };
    for (const char* lamp : {"Editqebcluster", "Editqeblog", "Editqeblink", "Editqebradio"})
        EXPECT_EQ(colourOf(lamp), QColor(255, 0, 0)) << lamp;
    // The yellow lamp turns green only on the first tick after FlagUDPOK is set.
    EXPECT_EQ(colourOf("EditZAROzuzovo"), QColor(255, 255, 0));
    s.st.FlagUDPOK = true;
    s.window->Timer1Timer();
    EXPECT_EQ(colourOf("EditZAROzuzovo"), QColor(0, 255, 0));

    QLabel* panel7 = s.label("Panel7");
    EXPECT_EQ(panel7->text(), "Entry error checking enabled");
    QTest::mouseClick(panel7, Qt::LeftButton);
    EXPECT_FALSE(s.st.FLagcheckentrydata);
    EXPECT_EQ(panel7->text(), "Entry error checking disabled");
    QList<QColor> blink;
    // Two consecutive ticks must show different colours, one of them red, while checking is
    // disabled.
    for (int i = 0; i < 2; ++i) {
        s.window->Timer1Timer();
        blink << colourOf("Panel7");
    }
    EXPECT_NE(blink[0], blink[1]);
    EXPECT_TRUE(blink.contains(QColor(255, 0, 0)));

    QLabel* clock = s.label("LabelSBtime");
    // The bold state is recorded first, so the click is checked as a toggle whichever way it
    // starts.
    const bool bold = clock->font().bold();
    QTest::mouseClick(clock, Qt::LeftButton);
    EXPECT_NE(clock->font().bold(), bold);
}

TEST(MainWindow, TestMenuFollowsDebugModeAndEveryCommandIsThere)
{
    Station s;
    s.start();
    QAction* testMenu = s.window->findChild<QMenu*>("Test1")->menuAction();
    EXPECT_FALSE(s.st.Flag_debug);
    EXPECT_FALSE(testMenu->isVisible());
    s.action("Debug2")->trigger();
    EXPECT_TRUE(s.st.Flag_debug);
    EXPECT_TRUE(testMenu->isVisible());
    s.action("Debug2")->trigger();
    EXPECT_FALSE(testMenu->isVisible());

    // Every listed action must exist, or s.action returns null and the test crashes.
    for (const char* name : {"Exit1", "CreateNewlogbook1", "Backuplogbook1", "Debug2", "ShowDebuggungmessages1", "Help1", "About1",
                             "CreateCabrillofile1", "UDPHello1", "RunOmniRig1", "ConnecttoOmniRig1", "CWkeyboardpanel1",
                             "Editalogbook2", "Editinifile1", "Submitlog1", "WebURL1", "URL1c", "Settings1"})
        EXPECT_TRUE(s.action(name)->isEnabled()) << name;
}

TEST(MainWindow, HelpOpensThePageOrSaysNotFound)
{
    Station missing;
    // The help path points to a file that is never created in the temporary directory.
    missing.start(missing.dir.path() + "/qebcontest-help.html");
    missing.action("Help1")->trigger();
    // There are two questions here because this station has no typed call and no ini file, so the
    // call prompt comes first.
    ASSERT_EQ(missing.dialogs.questions.size(), 2); // the call prompt, then the help message
    EXPECT_EQ(missing.dialogs.questions[1].caption, "qebcontest-help.html");
    EXPECT_EQ(missing.dialogs.questions[1].text, "Not found");
    EXPECT_TRUE(missing.desktop.opened.isEmpty());

    Station present;
    const QString page = present.dir.path() + "/qebcontest-help.html";
    writeAll(page, "<html></html>");
    present.start(page);
    present.action("Help1")->trigger();
    EXPECT_EQ(present.desktop.opened, QStringList({"file:" + page}));

    // No browser or handler on this desktop: the operator is told where the page is.
    present.desktop.handlerFound = false;
    const auto asked = present.dialogs.questions.size();
    present.action("Help1")->trigger();
    ASSERT_EQ(present.dialogs.questions.size(), asked + 1);
    EXPECT_EQ(present.dialogs.questions.last().caption, "Help");
    EXPECT_TRUE(present.dialogs.questions.last().text.endsWith(page));
}

TEST(MainWindow, HandEditedWindowBoundsOpenWholeOnTheScreenAndTheInternetMenuHasItsCaptions)
{
    Station s;
    QDir().mkpath(s.home());
    // Out-of-range bounds: a huge width and height, and a top close to the lowest int value.
    writeAll(s.home() + "zarozuzovo.ini",
             "[Operator]\r\nCallsign=G4XYZ\r\n[Main]\r\nwidth=100000\r\nheight=100000\r\ntop=-2147483646\r\nleft=-7\r\n");
    s.start();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect shown = s.window->geometry();
    // The top-left corner must fall inside the available screen area, and the size may exceed the
    // screen only where the window's minimum size hint forces it.
    EXPECT_TRUE(screen.contains(shown.topLeft())) << shown.x() << "," << shown.y();
    EXPECT_LE(shown.width(), std::max(screen.width(), s.window->minimumSizeHint().width()));
    EXPECT_LE(shown.height(), std::max(screen.height(), s.window->minimumSizeHint().height()));
    // Ending the application writes the ini file, and the extreme values must not be written back.
    s.window->endapplication();
    const QByteArray ini = readAll(s.home() + "zarozuzovo.ini");
    EXPECT_FALSE(ini.contains("-2147483646"));
    EXPECT_FALSE(ini.contains("width=100000"));

    EXPECT_EQ(s.action("URL6c")->text(), "Cabrillo templates");
}

TEST(MainWindow, ClosingAsksTwiceWithUnsavedChangesAndNoKeepsItRunning)
{
    // Each case gives the unsaved flag, the queued answers in order, the number of questions
    // expected, and whether closing ends the application.
    struct Case {
        bool unsaved;
        QList<bool> answers;
        int questions;
        bool ends;
    };
    // With unsaved changes there are two confirmations, "Log changes will be lost" then "Are you
    // sure ?"; without them only the second is asked, and any No stops at once.
    const Case cases[] = {
        {true, {false}, 1, false},       // "Log changes will be lost" answered No
        {true, {true, false}, 2, false}, // "Are you sure ?" answered No
        {true, {true, true}, 2, true},
        {false, {false}, 1, false},
        {false, {true}, 1, true},
    };
    for (const Case& c : cases) {
        Station s;
        // A typed call lets the start prompt succeed; clearing the questions after start() leaves
        // only the closing questions to count.
        s.dialogs.typedAnswer = "VK2ABC";
        s.start();
        s.dialogs.questions.clear();
        s.st.flagneedtosave = c.unsaved;
        s.dialogs.answers = c.answers;
        s.window->close();
        EXPECT_EQ(s.dialogs.questions.size(), c.questions);
        EXPECT_EQ(s.window->hasEnded(), c.ends);
        EXPECT_EQ(s.window->isVisible(), !c.ends);
        // The ini file is written only when the application really ends.
        EXPECT_EQ(QFile::exists(s.home() + "zarozuzovo.ini"), c.ends);
        if (c.unsaved) {
            EXPECT_EQ(s.dialogs.questions[0].text, "Log changes will be lost");
            EXPECT_EQ(s.dialogs.questions[0].caption, "QEB Contest v  0.21.03");
        }
        // Whenever the second confirmation is reached, it is the last question asked.
        if (c.questions == 2 || !c.unsaved) {
            EXPECT_EQ(s.dialogs.questions.last().text, "Are you sure ?");
        }
    }
}
