// The main window's own commands as the operator meets them in the menus: the rules and web
// links, the edit commands with their file chooser, the Cabrillo directory, the call look-up,
// the help page, the settings entry and the contest editor's buttons that the window does.
// What the desktop is asked to open is recorded by the fake desktop.
#include "cabrillo/ui/CabrilloWindow.h"
#include "contest/ui/ContestEditor.h"
#include "core/SharedState.h"
#include "fakes/FakeClock.h"
#include "fakes/RecordingDesktop.h"
#include "fakes/RecordingPorts.h"
#include "fakes/TestHelpers.h"
#include "link/LinkController.h"
#include "logbook/ui/LogView.h"
#include "config/ui/SettingsDialog.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/DebugWindow.h"
#include "shell/ui/MainWindowCommands.h"
#include "shell/DebugLog.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

using namespace qeb;
using namespace qeb::test;

namespace {

// Builds a main window in a temporary station directory, with recording fakes for the dialogs, the
// trace and the desktop and a fixed clock, then checks the commands behind its menus by triggering
// actions found by object name. Station writes a settings file with an operator callsign before
// the window exists. It replaces the file chooser with a hook that records each request and
// answers with chosen. It also shows the window and runs FormShow so the menus are in their
// running state. The desktop fake records each open as a string prefixed with url:, file:, dir: or
// edit:, and the dialog fake keeps each question asked, so the tests compare plain values.
struct Station {
    QTemporaryDir dir;
    SharedState st;
    FakeClock clock{QDateTime(QDate(2024, 5, 18), QTime(3, 7, 9), Qt::UTC)};
    RecordingDialog dialogs;
    RecordingTrace trace;
    RecordingDesktop desktop;
    QList<MainWindow::FileRequest> requests;
    QString chosen; // what the file chooser answers; empty = cancelled
    // Declared last, so it is destroyed first, before the fakes and the state it was handed and
    // before the requests and chosen that its chooser hook uses.
    std::unique_ptr<MainWindow> window;

    explicit Station(const QString& helpFile = {})
    {
        QDir().mkpath(home());
        writeAll(home() + "zarozuzovo.ini", "[Operator]\r\nCallsign=VK2XYZ\r\n");
        // The services are handed over in order; the three null entries stay empty for these
        // tests, and helpFile is the page the help commands open.
        MainWindow::Services services{st, clock, dialogs, trace, desktop, nullptr, nullptr, nullptr, home(), helpFile};
        window = std::make_unique<MainWindow>(services);
        window->chooseFile = [this](const MainWindow::FileRequest& request) {
            requests << request;
            return chosen;
        };
        window->show();
        window->FormShow();
    }

    QString home() const { return dir.path() + "/station/"; }
    QAction* action(const char* name) const
    {
        QAction* a = window->findChild<QAction*>(name);
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    // Opens a menu as the menu bar would: its "on opening" handler runs.
    void opening(const char* menuName) const { emit window->findChild<QMenu*>(menuName)->aboutToShow(); }
    MainWindowCommands& commands() const { return *window->commands(); }
    // Returns a default Question when none was asked, so callers can compare its fields without
    // checking the count first.
    Question lastQuestion() const { return dialogs.questions.isEmpty() ? Question{} : dialogs.questions.last(); }
};

// Every action under a menu, submenus included.
void collectActions(QMenu* menu, QList<QAction*>& into)
{
    for (QAction* a : menu->actions()) {
        if (a->isSeparator())
            continue;
        into << a;
        if (a->menu())
            collectActions(a->menu(), into);
    }
}

} // namespace

TEST(MainWindowCommands, NoMenuEntryIsDisabledButTheHiddenPointsColumn)
{
    Station s;
    s.action("Debug2")->trigger(); // a hidden action reads as disabled: show the "Test" menu
    QList<QAction*> all;
    for (QAction* top : s.window->menuBar()->actions()) {
        all << top;
        if (top->menu())
            collectActions(top->menu(), all);
    }
    // A lower bound on the count shows that the walk reached the entries inside the menus.
    ASSERT_GT(all.size(), 60);
    QStringList disabled;
    for (QAction* a : all)
        if (!a->isEnabled())
            disabled << (a->objectName().isEmpty() ? a->text() : a->objectName());
    EXPECT_EQ(disabled, QStringList({"Points1"}));
    EXPECT_FALSE(s.action("Points1")->isVisible());

    // "Settings" shows the settings dialog; without a hook the entry is disabled.
    s.action("Settings1")->trigger();
    ASSERT_NE(s.window->settingsDialog(), nullptr);
    EXPECT_TRUE(s.window->settingsDialog()->isVisible());
    // At start the entry shows the window's own dialog. setShowSettings replaces that behaviour,
    // and an empty function disables the entry so that triggering it does nothing.
    int shown = 0;
    s.commands().setShowSettings([&] { ++shown; });
    EXPECT_TRUE(s.action("Settings1")->isEnabled());
    s.action("Settings1")->trigger();
    EXPECT_EQ(shown, 1);
    s.commands().setShowSettings({});
    EXPECT_FALSE(s.action("Settings1")->isEnabled());
    s.action("Settings1")->trigger();
    EXPECT_EQ(shown, 1);
}

TEST(MainWindowCommands, TheRulesEntriesFollowTheContestsRules)
{
    struct Case {
        const char* url;
        const char* local;
        bool rules, web, file;
    };
    // Rules shows when either a URL or a local file is set, Web URL only with a URL, and the file
    // entry only with a local file. The local path is made absolute under the station directory.
    const Case cases[] = {
        {"", "", false, false, false},
        {"", "Rules/vkshires.pdf", true, false, true}, // only a local file: no "Web URL"
        {"https://example.org/rules", "", true, true, false},
        {"https://example.org/rules", "Rules/vkshires.pdf", true, true, true},
    };
    Station s;
    for (const Case& c : cases) {
        s.st.FileContestRulesURL = c.url;
        s.st.FileContestRulesLocal = *c.local ? s.home() + c.local : QString();
        // Visibility is set when the menu named Exit2 opens, so each row opens it again after
        // changing the state.
        s.opening("Exit2");
        EXPECT_EQ(s.action("Rulesofthecontest1")->isVisible(), c.rules) << c.url << " " << c.local;
        EXPECT_EQ(s.action("WebURL1")->isVisible(), c.web) << c.url << " " << c.local;
        EXPECT_EQ(s.action("WebURL2")->isVisible(), c.file) << c.url << " " << c.local;
    }
}

TEST(MainWindowCommands, RulesOpenWithTheDefaultHandler)
{
    Station s;
    // The questions asked so far are counted, so the later checks see only the ones these triggers
    // add.
    const auto asked = s.dialogs.questions.size();
    s.st.FileContestRulesURL = "https://example.org/rules";
    s.action("WebURL1")->trigger();
    EXPECT_EQ(s.desktop.opened, QStringList({"url:https://example.org/rules"}));

    s.st.FileContestRulesURL.clear();
    // With no URL set, the entry asks a Not found question in the error colour instead of opening
    // anything.
    s.action("WebURL1")->trigger();
    ASSERT_EQ(s.dialogs.questions.size(), asked + 1);
    EXPECT_EQ(s.lastQuestion().caption, "URL");
    EXPECT_EQ(s.lastQuestion().text, "Not found");
    EXPECT_EQ(s.lastQuestion().colour, s.st.clError);

    // The local file only when it is there; otherwise nothing at all.
    s.desktop.opened.clear();
    s.st.FileContestRulesLocal = s.st.DirRulesFiles + "vkshires.pdf";
    // The file does not exist yet, so nothing is opened and, unlike the URL case, no question is
    // asked.
    s.action("WebURL2")->trigger();
    EXPECT_TRUE(s.desktop.opened.isEmpty());
    writeAll(s.st.FileContestRulesLocal, "%PDF");
    s.action("WebURL2")->trigger();
    EXPECT_EQ(s.desktop.opened, QStringList({"file:" + s.st.FileContestRulesLocal}));
    EXPECT_EQ(s.dialogs.questions.size(), asked + 1);
}

TEST(MainWindowCommands, InternetLinksCabrilloDirectoryAndTheConfigurationFile)
{
    Station s;
    // Only index 2 is overwritten; the rest keep their defaults, which must all be non-empty, and
    // each of the six entries opens its own index.
    s.st.URL[2] = "https://example.org/spotter";
    const char* names[] = {"URL1c", "url2c", "url3c", "url4c", "url5c", "URL6c"};
    for (int i = 0; i < 6; ++i) {
        s.desktop.opened.clear();
        s.action(names[i])->trigger();
        EXPECT_EQ(s.desktop.opened, QStringList({"url:" + s.st.URL[static_cast<size_t>(i)]})) << names[i];
        EXPECT_FALSE(s.st.URL[static_cast<size_t>(i)].isEmpty());
    }
    EXPECT_EQ(s.action("URL6c")->text(), "Cabrillo templates");

    s.desktop.opened.clear();
    s.action("Submitlog1")->trigger();
    // Submit log opens the Cabrillo directory under the station home, and Edit ini file opens the
    // settings file Station wrote.
    s.action("Editinifile1")->trigger();
    EXPECT_EQ(s.desktop.opened, QStringList({"dir:" + s.home() + "Cabrillo/", "edit:" + s.home() + "zarozuzovo.ini"}));
}

TEST(MainWindowCommands, TheEditFileMenuNamesTheOpenContestFileAndLog)
{
    Station s;
    s.opening("Edit1");
    EXPECT_FALSE(s.action("Editthiscontestfile1")->isVisible()); // no contest loaded
    EXPECT_FALSE(s.action("Editthislogfile1")->isVisible());

    // Each entry shows only when its file is set, and its text carries the file name without the
    // directory.
    s.st.contestfile = s.st.Dircontestfiles + "VK Shires.ini";
    s.st.contestlog = s.st.DirLogs + "2024_VK Shires.adi";
    s.opening("Edit1");
    EXPECT_TRUE(s.action("Editthiscontestfile1")->isVisible());
    EXPECT_EQ(s.action("Editthiscontestfile1")->text(), "Edit VK Shires.ini");
    EXPECT_TRUE(s.action("Editthislogfile1")->isVisible());
    EXPECT_EQ(s.action("Editthislogfile1")->text(), "Edit 2024_VK Shires.adi");
}

TEST(MainWindowCommands, EditThisFileUsesTheFileOfTheSameNameInItsDirectory)
{
    // Member pointers let one loop drive both the log and the contest file entries. variable is
    // the SharedState path the entry edits, and directory is the folder its file name is moved
    // into.
    struct Case {
        const char* entry;
        QString SharedState::*variable;
        QString SharedState::*directory;
        bool there;
    };
    const Case cases[] = {
        {"Editthislogfile1", &SharedState::contestlog, &SharedState::DirLogs, true},
        {"Editthislogfile1", &SharedState::contestlog, &SharedState::DirLogs, false},
        {"Editthiscontestfile1", &SharedState::contestfile, &SharedState::Dircontestfiles, true},
        {"Editthiscontestfile1", &SharedState::contestfile, &SharedState::Dircontestfiles, false},
    };
    for (const Case& c : cases) {
        // Each row gets a fresh Station, so the files and questions from one row do not reach the
        // next.
        Station s;
        // Opened from outside the program's directory.
        const QString outside = s.dir.path() + "/elsewhere/Sprint.adi";
        QDir().mkpath(s.dir.path() + "/elsewhere");
        QDir().mkpath(s.st.*c.directory);
        writeAll(outside, "log");
        const QString inside = s.st.*c.directory + "Sprint.adi";
        if (c.there)
            writeAll(inside, "log");
        // The path points outside the directory. Triggering moves it to the same name inside,
        // Sprint.adi under the entry's directory, whether or not that file exists.
        s.st.*c.variable = outside;
        const auto asked = s.dialogs.questions.size();
        s.action(c.entry)->trigger();
        EXPECT_EQ(s.st.*c.variable, inside) << c.entry; // from now on the program uses this one
        if (c.there) {
            EXPECT_EQ(s.desktop.opened, QStringList({"edit:" + inside})) << c.entry;
            EXPECT_EQ(s.dialogs.questions.size(), asked);
        } else {
            EXPECT_TRUE(s.desktop.opened.isEmpty()) << c.entry;
            ASSERT_EQ(s.dialogs.questions.size(), asked + 1) << c.entry;
            EXPECT_EQ(s.lastQuestion().caption, inside);
            EXPECT_EQ(s.lastQuestion().text, " File not Found");
            EXPECT_EQ(s.lastQuestion().colour, s.st.clError);
        }
    }

    // With no file at all nothing is re-rooted and no directory goes to the editor.
    Station none;
    QDir().mkpath(none.st.Dircontestfiles);
    // Called directly, with contestfile still empty.
    none.commands().Editthiscontestfile1Click();
    EXPECT_TRUE(none.st.contestfile.isEmpty());
    EXPECT_TRUE(none.desktop.opened.isEmpty());
    EXPECT_EQ(none.lastQuestion().text, " File not Found");
}

TEST(MainWindowCommands, EditCommandsAskWithTheSharedChooserAndEditTheChosenFile)
{
    struct Case {
        const char* entry;
        const char* title;
        QString SharedState::*directory;
        const char* proposed;
        const char* type;
    };
    // Each entry opens the shared chooser for reading with its own title, directory, proposed name
    // and selected type. The log entries propose the open log's file name, the Cabrillo entry
    // proposes the Cabrillo window's file name, and the others propose nothing.
    const Case cases[] = {
        {"Editalogbook1", "File to Edit ?", &SharedState::DirLogs, "2024_Sprint.adi", "Log ADIF files (*.adi)"},
        {"Editalogbook2", "File to Edit ?", &SharedState::DirLogs, "2024_Sprint.adi", "Log ADIF files (*.adi)"},
        {"Editinifiles1", "File to edit ?", &SharedState::Dircontestfiles, "", "ini files (*.ini)"},
        {"Editmulitplerfiles1", "File to Edit ?", &SharedState::DirMultiplierFiles, "", "Text files (*.txt)"},
        {"Edittextfilestxt1", "File to Edit ?", &SharedState::DirTextFiles, "", "Text files (*.txt)"},
        {"EditCabrillofileslog1", "File to Edit ?", &SharedState::DirCabrilloFiles, "VK2XYZ.log", "Log files (*.log)"},
    };
    Station s;
    s.st.contestlog = s.dir.path() + "/elsewhere/2024_Sprint.adi";
    // This file name is what the Cabrillo entry proposes.
    s.window->findChild<CabrilloWindow*>()->Cabrillofilename = s.st.DirCabrilloFiles + "VK2XYZ.log";
    for (const Case& c : cases) {
        s.requests.clear();
        s.desktop.opened.clear();
        s.chosen = s.dir.path() + "/chosen.txt";
        s.action(c.entry)->trigger();
        ASSERT_EQ(s.requests.size(), 1) << c.entry;
        const MainWindow::FileRequest& r = s.requests[0];
        EXPECT_FALSE(r.save);
        EXPECT_EQ(r.title, c.title) << c.entry;
        EXPECT_EQ(r.directory, s.st.*c.directory) << c.entry;
        EXPECT_EQ(r.proposedName, c.proposed) << c.entry;
        EXPECT_EQ(r.selectedFilter, c.type) << c.entry;
        // The filter is every edit type joined with ;;, the separator Qt file dialogs use between
        // filters.
        EXPECT_EQ(r.filter, MainWindowCommands::editFileTypes().join(";;"));
        EXPECT_EQ(s.desktop.opened, QStringList({"edit:" + s.chosen})) << c.entry;

        s.chosen.clear(); // cancelled: nothing happens
        s.desktop.opened.clear();
        s.action(c.entry)->trigger();
        EXPECT_TRUE(s.desktop.opened.isEmpty()) << c.entry;
    }
    EXPECT_EQ(s.st.contestlog, s.dir.path() + "/elsewhere/2024_Sprint.adi"); // the chooser changes nothing

    // There are eleven types, with logs first and ini last; the CSV type uses the .txt pattern.
    const QStringList types = MainWindowCommands::editFileTypes();
    ASSERT_EQ(types.size(), 11);
    EXPECT_EQ(types.first(), "Log files (*.log)");
    EXPECT_EQ(types[5], "CSV files (*.txt)");
    EXPECT_EQ(types.last(), "ini files (*.ini)");
}

TEST(MainWindowCommands, TheLogViewLooksUpTheSelectedCall)
{
    Station s;
    QTableView* grid = s.window->logView()->table();
    // Two rounds, one with a selected call and one with none. The popup menu runs its own loop, so
    // the zero-delay timer reads the look-up entry's caption inside it, triggers the entry and
    // closes the menu.
    for (const char* call : {"VK2ABC/P", ""}) {
        s.st.selectedcall1 = call;
        s.desktop.opened.clear();
        s.dialogs.questions.clear();
        QString caption;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            QAction* lookUp = menu->findChild<QAction*>("LookuponQRZ1");
            ASSERT_NE(lookUp, nullptr);
            caption = lookUp->text();
            lookUp->trigger();
            menu->close();
        });
        // The checks after this line rely on the popup having run and been closed by the timer
        // before the signal returns.
        emit grid->customContextMenuRequested(QPoint(2, 2));
        EXPECT_EQ(caption, QString("Look up ") + call);
        // A call opens the look-up address with the call appended as it stands; with no call an
        // Error question is asked instead.
        if (*call) {
            EXPECT_EQ(s.desktop.opened, QStringList({"url:" + s.st.URLLookup + "VK2ABC/P"}));
            EXPECT_TRUE(s.dialogs.questions.isEmpty());
        } else {
            EXPECT_TRUE(s.desktop.opened.isEmpty());
            ASSERT_EQ(s.dialogs.questions.size(), 1);
            EXPECT_EQ(s.lastQuestion().caption, "Error");
            EXPECT_EQ(s.lastQuestion().text, "No call selected");
            EXPECT_EQ(s.lastQuestion().colour, s.st.clError);
        }
    }
    EXPECT_TRUE(s.st.URLLookup.endsWith("/db/"));
}

TEST(MainWindowCommands, HelpTopicsAreAnchorsOfTheHelpPage)
{
    // Topic numbers map to anchor names, and a number with no topic maps to an empty anchor.
    EXPECT_EQ(MainWindowCommands::helpAnchor(11910), "contests");
    EXPECT_EQ(MainWindowCommands::helpAnchor(11900), "cabrillo");
    EXPECT_EQ(MainWindowCommands::helpAnchor(1), "");

    QTemporaryDir pages;
    const QString page = pages.path() + "/qebcontest-help.html";
    writeAll(page, "<html></html>");
    Station s(page);
    // The editor's help button opens the help page as a URL whose fragment is the contests anchor,
    // not as a plain file path.
    s.window->contestEditor()->showEditor(false);
    s.window->contestEditor()->findChild<QPushButton*>("SpeedButtonHelp")->click();
    QUrl expected = QUrl::fromLocalFile(page);
    expected.setFragment("contests");
    EXPECT_EQ(s.desktop.opened, QStringList({"url:" + expected.toString()}));

    // The Help menu without the page: "Not found" under the page's name.
    Station missing(pages.path() + "/gone.html");
    missing.action("Help1")->trigger();
    // The caption is the page's file name without its directory.
    EXPECT_EQ(missing.lastQuestion().caption, "gone.html");
    EXPECT_EQ(missing.lastQuestion().text, "Not found");
    EXPECT_TRUE(missing.desktop.opened.isEmpty());
}

TEST(MainWindowCommands, TheContestEditorEditsItsContestFileAndOpensItsRulesAddress)
{
    Station s;
    QDir().mkpath(s.st.Dircontestfiles);
    writeAll(s.st.Dircontestfiles + "Alpha.ini", "[Contest]\r\nName=Alpha\r\n");
    ContestEditor* editor = s.window->contestEditor();
    editor->showEditor(false);
    auto* list = editor->findChild<QListWidget*>("ListBoxContests");
    ASSERT_GE(list->count(), 1);
    // Selecting a row and running the click handler loads that contest into the editor's working
    // copy, which the edit button then uses.
    list->setCurrentRow(0);
    editor->ListBoxContestsClick();
    ASSERT_EQ(editor->working().contestfile, s.st.Dircontestfiles + "Alpha.ini");
    s.desktop.opened.clear();
    s.dialogs.questions.clear();

    editor->findChild<QPushButton*>("SpeedButtonEditContestFile")->click();
    EXPECT_EQ(s.desktop.opened, QStringList({"edit:" + s.st.Dircontestfiles + "Alpha.ini"}));

    // The address as typed in the editor, before it is saved or applied.
    auto* address = editor->findChild<QLineEdit*>("Edit5");
    address->clear();
    QTest::keyClicks(address, "https://example.org/alpha");
    // The access button reads the line edit directly, so the typed address is opened while the
    // shared rules URL stays empty.
    editor->findChild<QPushButton*>("SpeedButtonAccessURL")->click();
    EXPECT_EQ(s.desktop.opened.last(), "url:https://example.org/alpha");
    EXPECT_TRUE(s.st.FileContestRulesURL.isEmpty()); // the running contest is untouched
    EXPECT_TRUE(s.dialogs.questions.isEmpty());
}

TEST(MainWindowCommands, TheDebugWindowsUdpHelloDoesWhatTheTestMenusDoes)
{
    Station s;
    DebugLog log{s.st, s.clock};
    DebugWindow debugWindow(log, s.dialogs, s.st, s.clock);
    // The debug window's UDP hello is disabled until the main window is set as a companion. After
    // that, both entries ask the same question when UDP sending is off.
    QAction* hello = debugWindow.findChild<QAction*>("UDPHello1");
    EXPECT_FALSE(hello->isEnabled()); // a debug window on its own
    s.window->setCompanions(&debugWindow, nullptr);
    EXPECT_TRUE(hello->isEnabled());
    s.st.FlagUDPOK = false;
    for (QAction* entry : {hello, s.action("UDPHello1")}) {
        s.dialogs.questions.clear();
        entry->trigger();
        ASSERT_EQ(s.dialogs.questions.size(), 1);
        EXPECT_EQ(s.lastQuestion().caption, "UDP sending not enabled");
    }
    s.action("ShowDebuggungmessages1")->trigger();
    EXPECT_TRUE(debugWindow.isVisible());
    s.window->setCompanions(nullptr, nullptr); // the window goes before the station's window
}

TEST(MainWindowCommands, OpeningOptionsTicksDebugModeAndShowsTheLinkTerminalWhileItsLampIsLime)
{
    Station s;
    // The Debug mode tick follows Flag_debug each time the Options menu opens.
    for (bool debug : {true, false}) {
        s.st.Flag_debug = debug;
        s.opening("Options1");
        EXPECT_EQ(s.action("Debug2")->isChecked(), debug);
    }
    QList<bool> shown;
    // Link statuses 0 to 4 are fed in turn. The terminal entry's visibility must match
    // linkTerminalVisible each time, and across the five statuses at least one must show the entry
    // and one hide it.
    for (int status = 0; status <= 4; ++status) {
        s.window->link()->showlanlinkstatus("QEBLink", status);
        s.opening("Options1");
        shown << s.action("QEBLinkminimize1")->isVisible();
        EXPECT_EQ(shown.last(), s.window->link()->linkTerminalVisible()) << status;
    }
    EXPECT_TRUE(shown.contains(true));
    EXPECT_TRUE(shown.contains(false));
}
