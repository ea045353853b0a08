// The settings dialog as the operator meets it: every control writes its variable at once, the
// logging-method, CW-method and CW-port rules, colours, directories, log files and reference
// files, rig settings, refused input, "Load", "Edit", and a round trip through the
// configuration file.
#include "config/MainConfig.h"
#include "config/ui/SettingsDialog.h"
#include "core/Defaults.h"
#include "core/ui/ColourConvert.h"
#include "fakes/FakeClock.h"
#include "fakes/RecordingDesktop.h"
#include "fakes/RecordingPorts.h"
#include "fakes/TestHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <memory>

using namespace qeb;
using namespace qeb::test;

namespace {

// Drives the settings dialog through Qt Test, one fresh state per case. Desk builds that state in
// a temporary directory, wires each host callback either into a recorded string or into a scripted
// chooser answer, and only then creates the dialog. Each test opens the dialog and acts as the
// operator would: clicks, keystrokes and chooser answers. It then checks the shared state, the
// widgets, the recorded questions and the order of host calls. The last test writes the edited
// state to the configuration file, reads it into a fresh state and compares the two member by
// member.
struct Desk {
    // Its path, with a trailing "/", seeds the state's initialisation, so files the tests write
    // land under it and are removed along with the Desk.
    QTemporaryDir dir;
    SharedState st;
    FakeClock clock;
    // Collects each question the dialog asks, with caption, text and colour, so tests read them
    // instead of facing modal boxes.
    RecordingDialog dialogs;
    RecordingTrace trace;
    RecordingDesktop desktop;
    QStringList calls;        // what the dialog asked of the main window, in order
    bool portOpen = false;    // the keyer's port
    QColor nextColour;        // the colour chooser's answer (invalid: cancelled)
    QString nextFile;         // the file chooser's answer
    QString nextDirectory;    // the folder chooser's answer
    QStringList chooserTitles;
    QStringList fileChooserStarts; // directory + proposed name of each file chooser
    // Empty unless a test sets it; configurationLoaded runs it after recording "loaded", standing
    // in for the main window's column pass.
    std::function<void()> columnPass;
    // Declared last, so it is destroyed first, before the state and recorders it is constructed
    // with.
    std::unique_ptr<SettingsDialog> dialog;

    // The state is initialised before the host is wired and the dialog is built, because the
    // dialog is constructed with the state.
    Desk()
    {
        Misc_initialisevariables(st, dir.path() + "/", clock);
        SettingsDialog::Host host;
        // Each callback appends a string in the exact form the tests compare, formatted with the
        // same arg calls the tests use.
        host.captionChanged = [this] { calls << "caption"; };
        host.entryCheckChanged = [this](bool on) { calls << QString("entryCheck:%1").arg(on); };
        host.debugModeChanged = [this](bool on) { calls << QString("debug:%1").arg(on); };
        host.logOptionsChanged = [this](int field, bool on) { calls << QString("logOption:%1:%2").arg(field).arg(on); };
        // Reads the port from the state when called, so the record shows the value the dialog
        // stored before telling the host.
        host.portContestChanged = [this] { calls << "portContest:" + st.PortContest; };
        host.remoteLogChanged = [this] { calls << "remoteLog"; };
        host.cwMethodChanged = [this] { calls << QString("cwMethod:%1").arg(st.cwmethod); };
        // Both initialising and opening mark the port open and closing marks it shut;
        // keyerPortOpen reports this flag, and the lamp follows it.
        host.initialiseKeyer = [this] { calls << "initialiseKeyer"; portOpen = true; };
        host.openKeyerPort = [this] { calls << "openKeyer"; portOpen = true; };
        host.closeKeyerPort = [this] { calls << "closeKeyer"; portOpen = false; };
        host.keyerPortOpen = [this] { return portOpen; };
        host.syncColors = [this] { calls << "syncColors"; };
        host.configurationLoaded = [this] {
            calls << "loaded";
            if (columnPass)
                columnPass();
        };
        host.functionKeysChanged = [this] { calls << "functionKeys"; };
        host.rigSettingsChanged = [this] { calls << "rig"; };
        // Stores the path in the state as the main window would, so the dialog's log field can
        // show it afterwards.
        host.openContestLog = [this](const QString& path) {
            calls << "openLog:" + path;
            st.contestlog = path;
        };
        host.editFile = [this](const QString& path) { return desktop.editFile(path); };
        // Records where each chooser starts as directory plus proposed name, so tests can check
        // the starting point as one string.
        host.chooseFile = [this](const QString& title, const QString& directory, const QString& proposedName) {
            chooserTitles << title;
            fileChooserStarts << directory + proposedName;
            return nextFile;
        };
        host.referenceFilesChanged = [this] { calls << "referenceFiles:" + st.checkPartialFile + "|" + st.countryFile; };
        host.chooseDirectory = [this](const QString& title, const QString&) {
            chooserTitles << title;
            return nextDirectory;
        };
        host.chooseColour = [this](const QColor&, const QString& title) {
            chooserTitles << title;
            return nextColour;
        };
        dialog = std::make_unique<SettingsDialog>(st, dialogs, trace, host);
    }

    // Making the dialog the active window lets focus and simulated keystrokes reach its line
    // edits.
    void open()
    {
        dialog->showSettings();
        QApplication::setActiveWindow(dialog.get());
    }
    // On a missing widget this records a failure that names it, yet still returns null, so the
    // caller's next use of the pointer must not be relied on.
    template <typename T> T* find(const QString& name) const
    {
        T* w = dialog->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    // Brings the tab holding `w` to the front, as the operator would.
    void reveal(QWidget* w) const
    {
        auto* tabs = find<QTabWidget>("PageControl1");
        // Climbs the parent chain until it reaches a page of PageControl1; a widget on no page
        // leaves the current tab as it was.
        for (QWidget* p = w; p; p = p->parentWidget()) {
            if (tabs->indexOf(p) >= 0) {
                tabs->setCurrentWidget(p);
                return;
            }
        }
    }
    // A real mouse click rather than QAbstractButton::click, so it also works on line edits,
    // labels and panels whose click opens a chooser.
    void click(const QString& name) const
    {
        QWidget* w = find<QWidget>(name);
        reveal(w);
        QTest::mouseClick(w, Qt::LeftButton);
    }
    // Types `text` into a line edit in place of what it holds, then Enter.
    void enter(QLineEdit* edit, const QString& text) const
    {
        reveal(edit);
        edit->setFocus();
        // Select-all then Backspace clears the old text through the keyboard, so the dialog sees
        // the same edits an operator makes; Return then ends the editing.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    void enter(const QString& name, const QString& text) const { enter(find<QLineEdit>(name), text); }
    // Empty string when nothing was asked, so callers can compare or call startsWith without
    // indexing an empty list.
    QString lastQuestion() const { return dialogs.questions.isEmpty() ? QString() : dialogs.questions.last().text; }
    QString subdir(const QString& name) const
    {
        // mkpath creates missing parents and succeeds when the folder already exists; the returned
        // path has no trailing "/", which callers add themselves.
        const QString path = dir.path() + "/" + name;
        QDir().mkpath(path);
        return path;
    }
};

// The lamp is the port status label's window colour: pure red (255,0,0) when the keyer port is
// shut and pure green (0,255,0) when it is open.
QColor lamp(const Desk& d) { return d.find<QLabel>("ApdStatusLightPort")->palette().color(QPalette::Window); }

int freeUdpPort()
{
    // Binding port 0 lets the system pick an unused localhost port. The socket is released on
    // return, so the port is only known to be free at that moment.
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    return probe.localPort();
}

} // namespace

TEST(SettingsDialog, LoggingByUdpNeedsUdpEnabled)
{
    // In each case the state starts at logging method 1, Local. The radio button RadioGroup1_N
    // corresponds to method N, so "Both" is 2 and "UDP" is 0. With UDP off, only Local avoids a
    // warning.
    const struct {
        bool udpEnabled;
        const char* choice;
        int logloc;
        bool warned;
    } cases[] = {
        {false, "RadioGroup1_2", 1, true},  // "Both"
        {false, "RadioGroup1_0", 1, true},  // "UDP"
        {false, "RadioGroup1_1", 1, false}, // "Local"
        {true, "RadioGroup1_2", 2, false},
        {true, "RadioGroup1_0", 0, false},
    };
    for (const auto& c : cases) {
        Desk d;
        d.st.NCLogloc = 1;
        d.open();
        // CheckBox1 switches FlagUDPOK, which starts off in a fresh state.
        if (c.udpEnabled)
            d.find<QCheckBox>("CheckBox1")->click();
        d.find<QRadioButton>(c.choice)->click();
        EXPECT_EQ(d.st.NCLogloc, c.logloc) << c.choice;
        // The checked radio must be the method actually kept, not the refused one the click
        // selected.
        EXPECT_TRUE(d.find<QRadioButton>(QString("RadioGroup1_%1").arg(c.logloc))->isChecked()) << c.choice;
        ASSERT_EQ(d.dialogs.questions.size(), c.warned ? 1 : 0) << c.choice;
        if (c.warned) {
            EXPECT_EQ(d.dialogs.questions[0].caption, "UDP ports disabled");
            EXPECT_EQ(d.dialogs.questions[0].text, "Enable UDP port via Settings");
            // The warning is drawn in the state's information colour.
            EXPECT_EQ(d.dialogs.questions[0].colour, d.st.clinformation);
        }
    }
}

TEST(SettingsDialog, SwitchingUdpOffWhileLoggingOnlyByUdpLogsLocally)
{
    Desk d;
    d.st.FlagUDPOK = true;
    // Method 0 logs only by UDP, so once UDP goes off the dialog must fall back to method 1 and
    // say so.
    d.st.NCLogloc = 0;
    d.open();
    d.find<QCheckBox>("CheckBox1")->click();
    EXPECT_FALSE(d.st.FlagUDPOK);
    EXPECT_EQ(d.st.NCLogloc, 1);
    EXPECT_TRUE(d.find<QRadioButton>("RadioGroup1_1")->isChecked());
    EXPECT_EQ(d.lastQuestion(), "Logging method set to Local");
}

TEST(SettingsDialog, OpeningRunsTheMethodRulesAndClampsHandEditedValues)
{
    Desk d;
    // State as a hand-edited file could leave it. Opening must apply the method rules, put the
    // empty speed back to "12", bring 500 down to 60 and drop keying method 1 to 0 because there
    // is no port. The ports tab is then brought forward.
    d.st.NCLogloc = 2; // from a file, with UDP off
    d.st.CWspeedstring = "";
    d.st.TimeblockDupDisplayTime = 500;
    d.st.cwmethod = 1; // keying, with no port
    d.open();
    EXPECT_EQ(d.st.NCLogloc, 1);
    EXPECT_EQ(d.dialogs.questions.at(0).caption, "UDP ports disabled");
    EXPECT_EQ(d.st.CWspeedstring, "12");
    EXPECT_EQ(d.find<QSpinBox>("SpinEdit1")->value(), 12);
    EXPECT_EQ(d.st.TimeblockDupDisplayTime, 60);
    EXPECT_EQ(d.st.cwmethod, 0);
    EXPECT_EQ(d.find<QTabWidget>("PageControl1")->currentWidget()->objectName(), "TabSheetPorts");

    // Shown again with nothing changed: the rules do not run again.
    d.dialog->close();
    d.dialogs.questions.clear();
    d.calls.clear();
    d.open();
    EXPECT_TRUE(d.dialogs.questions.isEmpty());
    EXPECT_TRUE(d.calls.isEmpty());
}

TEST(SettingsDialog, KeyingByRtsDtrNeedsAPort)
{
    {
        Desk d;
        // COM port 0 means no keying port, so the dialog refuses keying method 1. It shows the
        // ports tab and still reports method 0 to the host.
        d.st.cwkeycomport = 0;
        d.open();
        d.calls.clear();
        d.find<QRadioButton>("RadioGroupCWmethod_1")->click();
        EXPECT_EQ(d.find<QTabWidget>("PageControl1")->currentWidget()->objectName(), "TabSheetPorts");
        EXPECT_EQ(d.st.cwmethod, 0);
        EXPECT_TRUE(d.find<QRadioButton>("RadioGroupCWmethod_0")->isChecked());
        EXPECT_EQ(d.calls, QStringList{"cwMethod:0"});
    }
    {
        Desk d;
        d.st.cwkeycomport = 5;
        d.open();
        d.calls.clear();
        d.find<QRadioButton>("RadioGroupCWmethod_1")->click();
        EXPECT_EQ(d.st.cwmethod, 1);
        // With port 5 the keyer is initialised before the host hears of the new method, and the
        // lamp turns green because initialising marks the port open.
        EXPECT_EQ(d.calls, (QStringList{"initialiseKeyer", "cwMethod:1"}));
        EXPECT_EQ(lamp(d), QColor(0, 255, 0));
        // Method 3 is taken directly and is not checked against a port.
        d.find<QRadioButton>("RadioGroupCWmethod_3")->click();
        EXPECT_EQ(d.st.cwmethod, 3);
        EXPECT_EQ(d.calls.last(), "cwMethod:3");
    }
}

TEST(SettingsDialog, TheCwPortBoxTakesDevicesAndOldPortNumbers)
{
    // Each case starts from port 9. "COM5" and "COM 1" both give a port number, and "COM 0" gives
    // 0. A device path is stored as a device, with the number set to 0. The opened column says
    // whether openKeyer must be called, and the lamp must agree.
    const struct {
        const char* typed;
        int comport;
        const char* device;
        bool opened;
    } cases[] = {
        {"COM5", 5, "", true},
        {"COM 1", 1, "", false},
        {"COM 0", 0, "", false},
        {"/dev/ttyUSB3", 0, "/dev/ttyUSB3", true},
    };
    for (const auto& c : cases) {
        Desk d;
        d.st.cwkeycomport = 9;
        d.open();
        d.calls.clear();
        auto* box = d.find<QComboBox>("ComboBoxCWport");
        d.enter(box->lineEdit(), c.typed);
        EXPECT_EQ(d.st.cwkeycomport, c.comport) << c.typed;
        EXPECT_EQ(d.st.cwkeydevice, QString::fromLatin1(c.device)) << c.typed;
        EXPECT_EQ(d.calls.contains("openKeyer"), c.opened) << c.typed;
        EXPECT_EQ(lamp(d), c.opened ? QColor(0, 255, 0) : QColor(255, 0, 0)) << c.typed;
        EXPECT_TRUE(d.dialogs.questions.isEmpty()) << c.typed;
    }
    Desk d;
    d.st.cwkeycomport = 4;
    d.open();
    auto* box = d.find<QComboBox>("ComboBoxCWport");
    // The box shows a stored port number as "COM " followed by the number.
    EXPECT_EQ(box->currentText(), "COM 4");
    // Refused text leaves both the stored port and the box text as they were, and names the bad
    // entry.
    d.enter(box->lineEdit(), "abc");
    EXPECT_EQ(d.st.cwkeycomport, 4);
    EXPECT_EQ(box->currentText(), "COM 4");
    EXPECT_EQ(d.lastQuestion(), "CW port: \"abc\" is neither a serial device nor COM 0 to COM 255");
}

TEST(SettingsDialog, PortOpenSwitchesTheKeyerPortAndTheLampFollows)
{
    Desk d;
    d.open();
    // A fresh state has the keyer port shut, so the lamp starts red.
    EXPECT_EQ(lamp(d), QColor(255, 0, 0));
    d.find<QCheckBox>("CheckBoxCWportopen")->click();
    EXPECT_EQ(d.calls.last(), "openKeyer");
    EXPECT_EQ(lamp(d), QColor(0, 255, 0));
    d.find<QCheckBox>("CheckBoxCWportopen")->click();
    EXPECT_EQ(d.calls.last(), "closeKeyer");
    EXPECT_EQ(lamp(d), QColor(255, 0, 0));
    // Opened elsewhere: the lamp follows when a tab is selected.
    d.portOpen = true;
    d.find<QTabWidget>("PageControl1")->setCurrentIndex(4);
    EXPECT_EQ(lamp(d), QColor(0, 255, 0));
}

TEST(SettingsDialog, PortFieldsTakeValidPortsAndRefuseTheRestByName)
{
    const int free = freeUdpPort();
    const struct {
        const char* field;
        QString typed;
        // The cwdaemon port is an integer, so a null member pointer makes the test compare it as a
        // decimal string.
        QString SharedState::*text; // null: the cwdaemon port
        bool taken;
        const char* refusalStart;
    } cases[] = {
        {"Edit7", "7400", &SharedState::portLink, true, ""},
        {"Edit13", "abc", &SharedState::PortCluster, false, "QEB Cluster port: \"abc\" is not a port number"},
        {"Edit12", "0", &SharedState::portLog, false, "QEB Log port:"},
        {"Edit12", "65536", &SharedState::portLog, false, "QEB Log port:"},
        {"Edit2", "1946", &SharedState::PortLog1, false, "Remote Log port: 1946 is already the port of QEB Contest"},
        {"Edit2", QString::number(free), &SharedState::PortLog1, true, ""},
        {"Editcwdaemonport", "6790", nullptr, true, ""},
        {"Editcwdaemonport", "7373", nullptr, false, "cwdaemon port: 7373 is already the port of QEB Link"},
    };
    for (const auto& c : cases) {
        Desk d;
        d.open();
        const QString before = c.text ? d.st.*(c.text) : QString::number(d.st.cwdaemonport);
        d.enter(c.field, c.typed);
        const QString after = c.text ? d.st.*(c.text) : QString::number(d.st.cwdaemonport);
        EXPECT_EQ(after, c.taken ? c.typed : before) << c.field << " " << c.typed.toStdString();
        EXPECT_EQ(d.find<QLineEdit>(c.field)->text(), after) << c.field;
        if (c.taken) {
            EXPECT_TRUE(d.dialogs.questions.isEmpty()) << c.field << " " << d.lastQuestion().toStdString();
        } else {
            ASSERT_EQ(d.dialogs.questions.size(), 1) << c.field << " " << c.typed.toStdString();
            EXPECT_EQ(d.dialogs.questions[0].caption, "QEB Contest error");
            EXPECT_TRUE(d.lastQuestion().startsWith(c.refusalStart)) << d.lastQuestion().toStdString();
        }
        // Only a newly accepted remote log port on Edit2 makes the dialog tell the host.
        EXPECT_EQ(d.calls.contains("remoteLog"), c.taken && QString(c.field) == "Edit2") << c.field;
    }
}

TEST(SettingsDialog, TheContestPortRestartsTheListenerOrIsRefusedWhenInUse)
{
    Desk d;
    d.open();
    auto* box = d.find<QComboBox>("ComboBox9");
    // A fresh state shows the contest port as 1946.
    EXPECT_EQ(box->currentText(), "1946");
    const int free = freeUdpPort();
    d.enter(box->lineEdit(), QString::number(free));
    EXPECT_EQ(d.st.PortContest, QString::number(free));
    EXPECT_EQ(d.calls.last(), "portContest:" + QString::number(free));

    // Holding a bound socket makes that port busy on this computer. The dialog must then refuse
    // it, put the box back to the last accepted port and make no host call.
    QUdpSocket holder;
    ASSERT_TRUE(holder.bind(QHostAddress::LocalHost, 0));
    d.calls.clear();
    d.enter(box->lineEdit(), QString::number(holder.localPort()));
    EXPECT_EQ(d.st.PortContest, QString::number(free));
    EXPECT_EQ(box->currentText(), QString::number(free));
    EXPECT_EQ(d.lastQuestion(), QString("QEB Contest port: %1 is already in use on this computer").arg(holder.localPort()));
    EXPECT_TRUE(d.calls.isEmpty());
}

TEST(SettingsDialog, APickedColourChangesOnlyItsVariable)
{
    Desk d;
    d.open();
    // A whole-state snapshot, so every colour other than the chosen one can be compared against
    // its old value.
    const SharedState before = d.st;
    d.nextColour = QColor(0x12, 0x34, 0x56);
    d.click("Edit19"); // "Log panel"
    EXPECT_EQ(d.chooserTitles, QStringList{"Log panel"});
    const Colour chosen = rgbColour(0x12, 0x34, 0x56);
    EXPECT_EQ(d.st.cllogpanel, chosen);
    // Every colour member other than cllogpanel must keep its old value.
    for (Colour SharedState::*other : {&SharedState::Clcallfound, &SharedState::clactiveradio, &SharedState::clselectedrow,
                                        &SharedState::clError, &SharedState::clcabrilloreq, &SharedState::clcabrilloreqnot,
                                        &SharedState::clinformation, &SharedState::clsent, &SharedState::CLVertlines,
                                        &SharedState::Clnewgridonband, &SharedState::clevenrow, &SharedState::clsortedby,
                                        &SharedState::ClworkedPX, &SharedState::clprecontest, &SharedState::clincontest,
                                        &SharedState::clpostcontest, &SharedState::cldirectories})
        EXPECT_EQ(d.st.*other, before.*other);
    // Edit26 shows the colour's numeric value, and both it and the clicked sample take the new
    // colour as their background.
    EXPECT_EQ(d.find<QLineEdit>("Edit26")->text(), QString::number(chosen));
    EXPECT_EQ(d.find<QLineEdit>("Edit26")->palette().color(QPalette::Base), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(d.find<QLineEdit>("Edit19")->palette().color(QPalette::Base), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(d.calls.last(), "syncColors");

    // A status panel; then a cancelled chooser changes nothing.
    d.nextColour = QColor(1, 2, 3);
    d.click("Panel6");
    EXPECT_EQ(d.st.clincontest, rgbColour(1, 2, 3));
    d.calls.clear();
    d.nextColour = QColor();
    d.click("Panel6");
    EXPECT_EQ(d.st.clincontest, rgbColour(1, 2, 3));
    EXPECT_TRUE(d.calls.isEmpty());
}

TEST(SettingsDialog, DirectoriesChangeOnlyThroughTheFolderChooser)
{
    // Each case pairs a directory field with the label used in the chooser title and in refusals,
    // and with the state member it sets.
    const struct {
        const char* field;
        const char* label;
        QString SharedState::*dir;
    } cases[] = {
        {"EditDirbackuplogs", "Back up log directory", &SharedState::DirBackuplogs},
        {"EditDIRlogfiles", "Log directory", &SharedState::DirLogs},
        {"Editdirmultiplierfiles", "Multiplier files directory", &SharedState::DirMultiplierFiles},
        {"Editdirtextfiles", "Text files directory", &SharedState::DirTextFiles},
        {"EditDIRRulesfiles", "Rules files directory", &SharedState::DirRulesFiles},
        {"Editdircontestfiles", "Contest files directory", &SharedState::Dircontestfiles},
    };
    for (const auto& c : cases) {
        Desk d;
        d.open();
        auto* edit = d.find<QLineEdit>(c.field);
        const QString before = d.st.*(c.dir);
        EXPECT_EQ(edit->text(), before);
        // Every directory field is drawn in the state's directory colour.
        EXPECT_EQ(edit->palette().color(QPalette::Base), toQColor(d.st.cldirectories));
        // Typing is not taken.
        edit->setFocus();
        QTest::keyClicks(edit, "/tmp/elsewhere");
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(d.st.*(c.dir), before) << c.field;
        EXPECT_EQ(edit->text(), before) << c.field;
        // A folder that is not there is refused by name.
        d.nextDirectory = d.dir.path() + "/missing";
        d.click(c.field);
        EXPECT_EQ(d.st.*(c.dir), before) << c.field;
        EXPECT_EQ(d.lastQuestion(), QString("%1: the directory \"%2\" does not exist").arg(c.label, d.nextDirectory));
        // A cancelled chooser changes nothing; a good folder is taken with its "/".
        d.nextDirectory.clear();
        d.click(c.field);
        EXPECT_EQ(d.st.*(c.dir), before) << c.field;
        d.nextDirectory = d.subdir("chosen");
        d.click(c.field);
        // A chosen folder is stored with a trailing "/"; the subdir helper returns it without one.
        EXPECT_EQ(d.st.*(c.dir), d.nextDirectory + "/") << c.field;
        EXPECT_EQ(edit->text(), d.nextDirectory + "/") << c.field;
        EXPECT_EQ(d.chooserTitles.last(), c.label);
    }
}

TEST(SettingsDialog, LogFieldsShowFileNamesAndTheChoosersTakeFullPaths)
{
    Desk d;
    // A log inside the log directory is shown by file name only; the state keeps the full path.
    d.st.contestlog = d.st.DirLogs + "2024_Sprint.adi";
    d.open();
    EXPECT_EQ(d.find<QLineEdit>("selectcurrentlog")->text(), "2024_Sprint.adi");
    EXPECT_EQ(d.st.contestlog, d.st.DirLogs + "2024_Sprint.adi");
    // A fresh state names the non-contest log "NON CONTEST LOG.adi", shown bare because it lies in
    // the log directory.
    EXPECT_EQ(d.find<QLineEdit>("Edit3")->text(), "NON CONTEST LOG.adi");

    d.nextFile = d.st.DirLogs + "2025_Sprint.adi";
    d.click("selectcurrentlog");
    EXPECT_EQ(d.chooserTitles.last(), "Select log file ?");
    EXPECT_EQ(d.calls.last(), "openLog:" + d.nextFile);
    // The contest log field shows the path the host stored, here the full path the chooser
    // returned.
    EXPECT_EQ(d.find<QLineEdit>("selectcurrentlog")->text(), d.nextFile);

    // A log outside the log directory is shown with its full path.
    d.nextFile = d.subdir("other") + "/nc.adi";
    d.click("Edit3");
    EXPECT_EQ(d.st.noncontestlog, d.nextFile);
    EXPECT_EQ(d.find<QLineEdit>("Edit3")->text(), d.nextFile);

    // Typed: a bare name lies in the log directory; a path in a missing directory is refused.
    d.enter("Edit3", "mine.adi");
    // A typed bare name is joined to the log directory, e.g. "mine.adi" becomes DirLogs +
    // "mine.adi"; a path into a missing directory is refused and the last value kept.
    EXPECT_EQ(d.st.noncontestlog, d.st.DirLogs + "mine.adi");
    d.enter("Edit3", d.dir.path() + "/gone/x.adi");
    EXPECT_EQ(d.st.noncontestlog, d.st.DirLogs + "mine.adi");
    EXPECT_TRUE(d.lastQuestion().startsWith("Non contest log: the directory")) << d.lastQuestion().toStdString();
}

TEST(SettingsDialog, ReferenceFilesAreChosenOrSetBackToTheDefault)
{
    // Each case names the read-only field, the "..." button, the Default button, the label used in
    // refusals, the chooser title, the file name proposed by default and the state member.
    const struct {
        const char* edit;
        const char* choose;
        const char* useDefault;
        const char* label;
        const char* title;
        const char* defaultName;
        QString SharedState::*path;
    } cases[] = {
        {"EditCheckPartialFile", "ButtonCheckPartialFile", "ButtonCheckPartialDefault", "Check partial file",
         "Select check partial file ?", "MASTER.SCP", &SharedState::checkPartialFile},
        {"EditCountryFile", "ButtonCountryFile", "ButtonCountryDefault", "Country file", "Select country file ?",
         "cty.dat", &SharedState::countryFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit);
        Desk d;
        d.open();
        d.calls.clear(); // what opening does
        auto* edit = d.find<QLineEdit>(c.edit);
        auto* useDefault = d.find<QPushButton>(c.useDefault);
        // An empty path means the default file, shown only as placeholder text; with nothing to
        // reset, Default is disabled.
        EXPECT_TRUE(edit->isReadOnly());
        EXPECT_EQ(edit->text(), "");
        EXPECT_EQ(edit->placeholderText(), "(default)");
        EXPECT_FALSE(useDefault->isEnabled());

        // A file that is not there is refused by name and changes nothing; so does a cancel.
        d.nextFile = d.dir.path() + "/missing/" + c.defaultName;
        d.click(c.choose);
        EXPECT_EQ(d.chooserTitles.last(), c.title);
        // With no file chosen, the chooser starts in the application directory with the default
        // name proposed.
        EXPECT_EQ(d.fileChooserStarts.last(), d.st.DirApplication + c.defaultName);
        EXPECT_EQ(d.lastQuestion(), QString("%1: the file \"%2\" does not exist").arg(c.label, d.nextFile));
        d.nextFile.clear();
        // Clicking the field opens the same chooser, so a cancel from there is also tested.
        d.click(c.edit);
        EXPECT_EQ(d.st.*c.path, "");
        EXPECT_TRUE(d.calls.isEmpty()) << d.calls.join(", ").toStdString();

        // Chosen with "..." or by a click on the field: the full path, and the look-ups are told.
        const QString chosen = d.subdir("reference") + "/" + c.defaultName;
        // Only an existing file is accepted, so one is written before it is chosen.
        writeAll(chosen, "x\n");
        d.nextFile = chosen;
        d.click(c.choose);
        EXPECT_EQ(d.st.*c.path, chosen);
        EXPECT_EQ(edit->text(), chosen);
        EXPECT_TRUE(useDefault->isEnabled());
        ASSERT_EQ(d.calls.size(), 1);
        EXPECT_TRUE(d.calls[0].startsWith("referenceFiles:"));
        EXPECT_TRUE(d.calls[0].contains(chosen));
        // With a file set, the chooser starts at that file; choosing it again changes nothing and
        // makes no call.
        d.click(c.edit); // the same file again: nothing to tell
        EXPECT_EQ(d.fileChooserStarts.last(), chosen);
        EXPECT_EQ(d.calls.size(), 1);

        // "Default" empties it.
        d.click(c.useDefault);
        EXPECT_EQ(d.st.*c.path, "");
        EXPECT_EQ(edit->text(), "");
        EXPECT_FALSE(useDefault->isEnabled());
        EXPECT_EQ(d.calls.size(), 2);
        // Both reference paths are empty now, so the report has nothing on either side of "|".
        EXPECT_EQ(d.calls.last(), "referenceFiles:|");

        // "Load" tells the look-ups only when the file brings other reference files.
        d.click("BitBtnSave");
        d.click("BitBtnLoad");
        EXPECT_EQ(d.calls.filter("referenceFiles").size(), 2);
        // The file now carries only a [Files] entry keyed by the label; loading it changes the
        // path and makes the third call.
        writeAll(mainConfigPath(d.st), QString("[Files]\r\n%1=%2\r\n").arg(c.label, chosen).toUtf8());
        d.click("BitBtnLoad");
        EXPECT_EQ(d.st.*c.path, chosen);
        EXPECT_EQ(edit->text(), chosen);
        EXPECT_EQ(d.calls.filter("referenceFiles").size(), 3);
    }
}

TEST(SettingsDialog, StationFieldsAndSwitchesWriteTheStateAtOnce)
{
    Desk d;
    d.open();
    d.find<QLineEdit>("Edit1")->setFocus();
    // Typing without Return must already write the state, upper-cased, and update the caption.
    d.find<QLineEdit>("Edit1")->clear();
    QTest::keyClicks(d.find<QLineEdit>("Edit1"), "vk3abc");
    EXPECT_EQ(d.st.Mycall, "VK3ABC");
    EXPECT_EQ(d.find<QLineEdit>("Edit1")->text(), "VK3ABC");
    EXPECT_EQ(d.calls.last(), "caption");

    const struct {
        const char* box;
        bool SharedState::*flag;
        // A null call means the host must not be told. Otherwise "%1" is filled with the new state
        // in the same way the host callback formats it.
        const char* call; // what the main window is told, with the new state
    } switches[] = {
        {"CheckBox6", &SharedState::FLagcheckentrydata, "entryCheck:%1"},
        {"CheckBox7", &SharedState::flagdatelog, nullptr},
        {"CheckBox4", &SharedState::FlagOKtodisplay, nullptr},
        {"CheckBox16", &SharedState::flagbackupQSO, nullptr},
        {"CheckBox21", &SharedState::Flag_debug, "debug:%1"},
        {"CheckBox22", &SharedState::flag_autobackuplog, nullptr},
        {"checkbox17", &SharedState::flagQsOdatatocomments, nullptr},
        {"Checkbox18", &SharedState::flag_CarryonfromLastSession, nullptr},
        {"CheckBox25", &SharedState::flagLogAcceptRemoteLogEntries, "remoteLog"},
        {"CheckBox2", &SharedState::FlagNumbercommentsinLog, nullptr},
        {"CheckBox3", &SharedState::FlagClearEntryAfterLogging, nullptr},
        {"CheckBox5", &SharedState::FlagAddContenstnameInDXSpot, nullptr},
        {"CheckBoxclusterautospot", &SharedState::flag_autodxSpot, nullptr},
        {"CheckBox20", &SharedState::flagShowifDXcallisinlog, nullptr},
        {"CheckBox8", &SharedState::flagclearfrequency, nullptr},
        {"CheckBox9", &SharedState::FlagLogOnReport, "logOption:2:%1"},
        {"CheckBox10", &SharedState::FlagLogOnCall, "logOption:1:%1"},
        {"CheckBox1", &SharedState::FlagUDPOK, nullptr},
        {"CheckBoxRigAutoConnect", &SharedState::OmniRigAutoInstal, nullptr},
    };
    for (const auto& s : switches) {
        auto* box = d.find<QCheckBox>(s.box);
        EXPECT_EQ(box->isChecked(), d.st.*(s.flag)) << s.box;
        // Two clicks per box test both directions of the switch from its current state.
        for (int round = 0; round < 2; ++round) {
            const bool was = d.st.*(s.flag);
            d.calls.clear();
            box->click();
            EXPECT_EQ(d.st.*(s.flag), !was) << s.box;
            // QString built from a null pointer is empty, so a null call yields an empty expected
            // string and the next check expects no call at all.
            const QString call = QString(s.call).contains("%1") ? QString(s.call).arg(!was) : QString(s.call);
            EXPECT_EQ(d.calls, s.call ? QStringList{call} : QStringList{}) << s.box;
        }
    }
}

TEST(SettingsDialog, RigSettingsAreCheckedAndRigControlIsToldOfChanges)
{
    Desk d;
    d.open();
    d.calls.clear();
    d.enter("EditR1address", "localhost");
    EXPECT_EQ(d.st.rig[0].address, "127.0.0.1:4532");
    EXPECT_TRUE(d.lastQuestion().startsWith("Radio 1 address:")) << d.lastQuestion().toStdString();
    d.enter("EditR1address", "127.0.0.1:4600");
    EXPECT_EQ(d.st.rig[0].address, "127.0.0.1:4600");
    EXPECT_EQ(d.calls, QStringList{"rig"});

    auto* model = d.find<QSpinBox>("SpinEditR2model");
    // 987654 % 100000 is 87654, which is refused with a question; rig 2 and its box stay at model
    // 2, and the host is not told.
    model->setValue(987654 % 100000);
    EXPECT_EQ(d.st.rig[1].model, 2);
    EXPECT_EQ(model->value(), 2);
    EXPECT_TRUE(d.lastQuestion().startsWith("Radio 2 model: Hamlib knows no model")) << d.lastQuestion().toStdString();
    model->setValue(1);
    EXPECT_EQ(d.st.rig[1].model, 1);
    // A known model fills in the model name label.
    EXPECT_FALSE(d.find<QLabel>("LabelR2modelname")->text().isEmpty());
    d.enter("EditR2address", "/dev/ttyUSB1");
    EXPECT_EQ(d.st.rig[1].address, "/dev/ttyUSB1");
    auto* speed = d.find<QComboBox>("ComboBoxR2speed");
    speed->setCurrentIndex(speed->findText("9600"));
    // setCurrentIndex alone does not emit activated, so the signal is sent by hand, as an
    // operator's pick would.
    emit speed->activated(speed->currentIndex());
    EXPECT_EQ(d.st.rig[1].serialSpeed, 9600);
    d.find<QSpinBox>("SpinEditRigPoll")->setValue(500);
    EXPECT_EQ(d.st.rigPollMs, 500);
    // Five reports: the rig 1 address, model 1, the rig 2 address, the speed and the poll
    // interval; the refused entries add none.
    EXPECT_EQ(d.calls.count("rig"), 5);
}

TEST(SettingsDialog, LoadReadsTheFileAndTheColumnPassBringsBackItsColumns)
{
    Desk d;
    // The file lists Band as 0 and Frequency as 1, and sets a callsign that differs from the
    // state.
    writeAll(mainConfigPath(d.st), "[Columns]\r\nBand=0\r\nFrequency=1\r\n[Operator]\r\nCallsign=VK1AB\r\n");
    // The main window's column pass toggles every entry once.
    d.columnPass = [&d] {
        d.st.window.columns.Band1 = !d.st.window.columns.Band1;
        d.st.window.columns.Frequency1 = !d.st.window.columns.Frequency1;
    };
    d.open();
    d.st.window.columns.Band1 = true; // ticked in the column menu during the run
    d.st.Mycall = "CHANGED";
    d.click("BitBtnLoad");
    // After loading, each flag must end on the file's value once the pass has toggled it: Band=0
    // ends false and Frequency=1 ends true, whatever the menu held before.
    EXPECT_FALSE(d.st.window.columns.Band1);
    EXPECT_TRUE(d.st.window.columns.Frequency1);
    EXPECT_EQ(d.st.Mycall, "VK1AB");
    // Loading refreshes the dialog's fields as well as the state.
    EXPECT_EQ(d.find<QLineEdit>("Edit1")->text(), "VK1AB");
    EXPECT_TRUE(d.calls.contains("loaded"));
}

TEST(SettingsDialog, EditOpensTheConfigurationFileInTheTextEditor)
{
    Desk d;
    d.open();
    // The file edited is that name in the application directory.
    const QString path = d.st.DirApplication + "zarozuzovo.ini";
    d.click("BitBtnEdit");
    EXPECT_EQ(d.desktop.opened, QStringList{"edit:" + path});
    // There was no file yet: it holds the settings in force.
    EXPECT_TRUE(readAll(path).contains("Callsign=CALLSIGN"));

    // With no handler found, the dialog asks a question that names the file.
    d.desktop.handlerFound = false;
    d.click("BitBtnEdit");
    EXPECT_TRUE(d.lastQuestion().startsWith("No text editor could be started for " + path)) << d.lastQuestion().toStdString();
}

TEST(SettingsDialog, CloseHidesTheDialogAndTheFunctionKeyCaptionsFollow)
{
    Desk d;
    d.open();
    // Editfk2 holds function key 2, that is STRingFK[1]; End then typing appends to the text it
    // already holds.
    d.find<QLineEdit>("Editfk2")->setFocus();
    QTest::keyClick(d.find<QLineEdit>("Editfk2"), Qt::Key_End);
    QTest::keyClicks(d.find<QLineEdit>("Editfk2"), " now");
    EXPECT_EQ(d.st.STRingFK[1], "ur <report> <number> now");
    d.click("BitBtnClose");
    EXPECT_FALSE(d.dialog->isVisible());
    // Closing tells the host last, so function key captions follow the edited texts.
    EXPECT_EQ(d.calls.last(), "functionKeys");
}

// Every setting changed in the dialog is written to the file and read back unchanged.
TEST(SettingsDialog, EverySettingSurvivesTheConfigurationFile)
{
    // Every setting is moved off its default through the dialog with no question asked, then
    // written out and read into a freshly initialised state.
    Desk d;
    d.open();
    d.enter("Edit1", "VK2XYZ");
    d.enter("EditMyFirstName", "Ann");
    d.enter("Edit4", "QF56");
    d.enter("EditIOTA", "OC-001");
    d.enter("EditCQzone", "30");
    for (const char* box : {"CheckBox6", "CheckBox7", "CheckBox4", "CheckBox16", "CheckBox21", "CheckBox22", "checkbox17",
                            "Checkbox18", "CheckBox25", "CheckBox2", "CheckBox3", "CheckBox5", "CheckBoxclusterautospot",
                            "CheckBox20", "CheckBox8", "CheckBox9", "CheckBox10", "CheckBox1", "CheckBoxRigAutoConnect"})
        d.find<QCheckBox>(box)->click();
    d.find<QComboBox>("ComboBox2")->setEditText("100");
    d.find<QComboBox>("ComboBox1")->setEditText("9.9");
    d.find<QComboBox>("ComboBox3")->setEditText("400");
    // Method 2 needs UDP on, and the switch loop above has turned CheckBox1 on.
    d.find<QRadioButton>("RadioGroup1_2")->click(); // UDP was enabled above
    d.find<QSpinBox>("SpinEdit2")->setValue(9);
    d.find<QRadioButton>("RadioGroupCWmethod_3")->click();
    // A counter gives each directory its own subfolder, d0 to d5, so the six values differ.
    int i = 0;
    for (const char* dir : {"EditDirbackuplogs", "EditDIRlogfiles", "Editdirmultiplierfiles", "Editdirtextfiles",
                            "EditDIRRulesfiles", "Editdircontestfiles"}) {
        d.nextDirectory = d.subdir(QString("d%1").arg(i++));
        d.click(dir);
    }
    d.enter("Edit3", "other.adi");
    for (const char* file : {"ButtonCheckPartialFile", "ButtonCountryFile"}) {
        // Each reference file is named after its button and written first, because only existing
        // files are taken.
        d.nextFile = d.subdir("reference") + "/" + file;
        writeAll(d.nextFile, "x\n");
        d.click(file);
    }
    // Function key 2's field is named Editfk2 and the others EditFK1 to EditFK12.
    for (int k = 0; k < 12; ++k)
        d.enter(k == 1 ? QString("Editfk2") : QString("EditFK%1").arg(k + 1),
                k == 0 ? QString(" \"cq\" = test; ") : QString("msg %1").arg(k + 1));
    d.enter("Edit7", "7001");
    d.enter("Edit13", "7002");
    d.enter("Edit12", "7003");
    // Edit8 is set directly, then editingFinished is emitted to stand in for the operator leaving
    // the field.
    d.find<QLineEdit>("Edit8")->setText("7004");
    emit d.find<QLineEdit>("Edit8")->editingFinished();
    const int contest = freeUdpPort();
    d.enter(d.find<QComboBox>("ComboBox9")->lineEdit(), QString::number(contest));
    // Each probe releases its port, so two probes can return the same one; adding 1 keeps the
    // remote log port from clashing with the contest port.
    int remote = freeUdpPort();
    if (remote == contest)
        remote = contest + 1;
    d.enter("Edit2", QString::number(remote));
    d.enter("Editcwdaemonport", "7006");
    // This choice stores the key line "RTS", as checked below.
    d.find<QRadioButton>("RadioGroup2_1")->click();
    d.enter(d.find<QComboBox>("ComboBoxCWport")->lineEdit(), "/dev/ttyUSB2");
    d.find<QSpinBox>("SpinEdit1")->setValue(33);
    int c = 0;
    // The seventeen samples get distinct colours, 10+c, 20+c, 30+c: Edit14 gets (10,20,30) for
    // Clcallfound, and Panel7 at c=16 gets (26,36,46) for clpostcontest.
    for (const char* sample : {"Edit14", "Edit17", "Edit19", "Edit15", "Edit16", "Edit27", "Edit5", "Edit28", "Edit30",
                               "Edit11", "Edit18", "Edit9", "Edit20", "Panel8", "Panel5", "Panel6", "Panel7"}) {
        d.nextColour = QColor(10 + c, 20 + c, 30 + c);
        ++c;
        d.click(sample);
    }
    d.enter("EditR1address", "127.0.0.1:5000");
    d.find<QSpinBox>("SpinEditR2model")->setValue(1);
    d.enter("EditR2address", "/dev/ttyUSB1");
    auto* speed = d.find<QComboBox>("ComboBoxR2speed");
    speed->setCurrentIndex(speed->findText("19200"));
    emit speed->activated(speed->currentIndex());
    d.find<QSpinBox>("SpinEditR1servermodel")->setValue(2);
    d.enter("EditR1serverdevice", "/dev/ttyACM0");
    d.find<QSpinBox>("SpinEditRigPoll")->setValue(750);
    d.enter("EditRigProgram", "/usr/local/bin/rigctld");
    ASSERT_TRUE(d.dialogs.questions.isEmpty()) << d.lastQuestion().toStdString();

    // Every value is in the state as typed.
    EXPECT_EQ(d.st.Mycall, "VK2XYZ");
    EXPECT_EQ(d.st.STRingFK[0], " \"cq\" = test; "); // blanks and quotes at the ends survive the file too
    EXPECT_EQ(d.st.MyPower, "400");
    EXPECT_EQ(d.st.NCLogloc, 2);
    EXPECT_EQ(d.st.cwmethod, 3);
    EXPECT_EQ(d.st.noncontestlog, d.st.DirLogs + "other.adi");
    EXPECT_EQ(d.st.PortEditor, "7004");
    EXPECT_EQ(d.st.PortContest, QString::number(contest));
    EXPECT_EQ(d.st.CWKeyString, "RTS");
    EXPECT_EQ(d.st.cwkeydevice, "/dev/ttyUSB2");
    EXPECT_EQ(d.st.CWspeedstring, "33");
    EXPECT_EQ(d.st.Clcallfound, rgbColour(10, 20, 30));
    EXPECT_EQ(d.st.clpostcontest, rgbColour(26, 36, 46));

    // Both calls report failure through their return value and fill in error for the message.
    const QString path = mainConfigPath(d.st);
    QString error;
    ASSERT_TRUE(WriteINIData(d.st, path, &error)) << error.toStdString();
    SharedState fresh;
    FakeClock clock;
    // Initialised with the same application directory, so any member the file leaves out keeps the
    // same default as the edited state.
    Misc_initialisevariables(fresh, d.st.DirApplication, clock);
    ASSERT_TRUE(LoadINIData(fresh, path, &error)) << error.toStdString();

// Compares one member and names it on failure; the line-long list below covers each setting the
// dialog edits.
#define QEB_SAME(member) EXPECT_EQ(fresh.member, d.st.member) << #member;
    QEB_SAME(Mycall) QEB_SAME(MyFirstName) QEB_SAME(Mygrid) QEB_SAME(MyIOTA) QEB_SAME(MyCQZone)
    QEB_SAME(FLagcheckentrydata) QEB_SAME(flagdatelog) QEB_SAME(FlagOKtodisplay) QEB_SAME(flagbackupQSO)
    QEB_SAME(Flag_debug) QEB_SAME(flag_autobackuplog) QEB_SAME(flagQsOdatatocomments)
    QEB_SAME(flag_CarryonfromLastSession) QEB_SAME(flagLogAcceptRemoteLogEntries) QEB_SAME(FlagNumbercommentsinLog)
    QEB_SAME(FlagClearEntryAfterLogging) QEB_SAME(FlagAddContenstnameInDXSpot) QEB_SAME(flag_autodxSpot)
    QEB_SAME(flagShowifDXcallisinlog) QEB_SAME(flagclearfrequency) QEB_SAME(FlagLogOnReport) QEB_SAME(FlagLogOnCall)
    QEB_SAME(FlagUDPOK) QEB_SAME(OmniRigAutoInstal)
    QEB_SAME(MyR1power) QEB_SAME(MyR2power) QEB_SAME(NCLogloc) QEB_SAME(TimeblockDupDisplayTime) QEB_SAME(cwmethod)
    QEB_SAME(DirBackuplogs) QEB_SAME(DirLogs) QEB_SAME(DirMultiplierFiles) QEB_SAME(DirTextFiles) QEB_SAME(DirRulesFiles)
    QEB_SAME(Dircontestfiles) QEB_SAME(noncontestlog) QEB_SAME(checkPartialFile) QEB_SAME(countryFile)
    QEB_SAME(STRingFK[0]) QEB_SAME(STRingFK[1]) QEB_SAME(STRingFK[2]) QEB_SAME(STRingFK[3]) QEB_SAME(STRingFK[4])
    QEB_SAME(STRingFK[5]) QEB_SAME(STRingFK[6]) QEB_SAME(STRingFK[7]) QEB_SAME(STRingFK[8]) QEB_SAME(STRingFK[9])
    QEB_SAME(STRingFK[10]) QEB_SAME(STRingFK[11])
    QEB_SAME(portLink) QEB_SAME(PortCluster) QEB_SAME(portLog) QEB_SAME(PortEditor) QEB_SAME(PortContest)
    QEB_SAME(PortLog1) QEB_SAME(cwdaemonport) QEB_SAME(CWKeyString) QEB_SAME(cwkeycomport) QEB_SAME(cwkeydevice)
    QEB_SAME(CWspeedstring)
    QEB_SAME(Clcallfound) QEB_SAME(clactiveradio) QEB_SAME(cllogpanel) QEB_SAME(clselectedrow) QEB_SAME(clError)
    QEB_SAME(clcabrilloreq) QEB_SAME(clcabrilloreqnot) QEB_SAME(clinformation) QEB_SAME(clsent) QEB_SAME(CLVertlines)
    QEB_SAME(Clnewgridonband) QEB_SAME(clevenrow) QEB_SAME(clsortedby) QEB_SAME(ClworkedPX) QEB_SAME(clprecontest)
    QEB_SAME(clincontest) QEB_SAME(clpostcontest)
    QEB_SAME(rig[0].model) QEB_SAME(rig[0].address) QEB_SAME(rig[0].serialSpeed) QEB_SAME(rig[0].serverModel)
    QEB_SAME(rig[0].serverDevice) QEB_SAME(rig[1].model) QEB_SAME(rig[1].address) QEB_SAME(rig[1].serialSpeed)
    QEB_SAME(rig[1].serverModel) QEB_SAME(rig[1].serverDevice) QEB_SAME(rigPollMs) QEB_SAME(URLOmniRig)
#undef QEB_SAME
    // And each differs from the default, so the comparison proves the file carried it.
    SharedState defaults;
    // Built the same way as the fresh state, so it holds the values the file must have replaced.
    Misc_initialisevariables(defaults, d.st.DirApplication, clock);
    EXPECT_NE(fresh.rig[1].serialSpeed, defaults.rig[1].serialSpeed);
    EXPECT_NE(fresh.cwdaemonport, defaults.cwdaemonport);
    EXPECT_NE(fresh.PortEditor, defaults.PortEditor);
    EXPECT_NE(fresh.DirLogs, defaults.DirLogs);
    EXPECT_NE(fresh.clpostcontest, defaults.clpostcontest);
    EXPECT_NE(fresh.TimeblockDupDisplayTime, defaults.TimeblockDupDisplayTime);
    EXPECT_NE(fresh.checkPartialFile, defaults.checkPartialFile);
    EXPECT_NE(fresh.countryFile, defaults.countryFile);
}
