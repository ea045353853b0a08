// The CW keyboard window over a keyer on recording modem lines: its lamps, the speed field, the
// port choice, the message field and its settings file.
#include "config/IniFile.h"
#include "core/SharedState.h"
#include "fakes/FakeModemLines.h"
#include "fakes/RecordingPorts.h"
#include "fakes/TestHelpers.h"
#include "radio/CwKeyer.h"
#include "radio/ui/CwKeyboardWindow.h"
#include "core/ui/ColourConvert.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace qeb;
using namespace qeb::test;

namespace {

const QColor kLime(0, 255, 0);
const QColor kRed(255, 0, 0);
const QColor kAqua(0, 255, 255);
const QColor kSkyBlue(0xA6, 0xCA, 0xF0);

struct Desk {
    QTemporaryDir home;
    SharedState st;
    FakeModemLines lines;
    RecordingDialog dialogs;
    RecordingTrace trace;
    CwKeyer keyer{st, lines, dialogs, trace};
    QStringList devices{"/dev/ttyUSB0", "/dev/ttyS0"};
    std::unique_ptr<CwKeyboardWindow> window;

    Desk()
    {
        st.DirApplication = home.path() + "/";
        st.CWspeedstring = "12";
        st.CWKeyString = "DTR";
    }
    void create()
    {
        CwKeyboardWindow::Host host;
        host.listDevices = [this] { return devices; };
        window = std::make_unique<CwKeyboardWindow>(st, keyer, dialogs, trace, host);
    }
    void open()
    {
        if (!window)
            create();
        window->show();
        QApplication::setActiveWindow(window.get());
    }
    template <typename T> T* find(const char* name) const
    {
        T* w = window->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QColor lamp(const char* name) const { return find<QLabel>(name)->palette().color(QPalette::Window); }
    QString settingsPath() const { return st.DirApplication + "zarozuzovo-cwkbd.ini"; }
};

} // namespace

TEST(CwKeyboardWindow, LampsFollowThePortAndTheLines)
{
    Desk d;
    d.open();
    EXPECT_EQ(d.window->windowTitle(), "FormCWkeyboard Version 0.5.0");
    EXPECT_EQ(d.find<QLabel>("Label1")->text(), "DTR");
    EXPECT_EQ(d.lamp("ApdStatusLightPort"), kRed);
    EXPECT_EQ(d.lamp("ApdStatusLight1dtr"), kSkyBlue);
    auto* port = d.find<QComboBox>("ComboBoxCWport");
    ASSERT_EQ(port->count(), 3);
    EXPECT_EQ(port->itemText(0), CwKeyboardWindow::kNoPort);
    EXPECT_EQ(port->currentIndex(), 0);

    // Choosing a device opens it for keying.
    port->setCurrentIndex(port->findText("/dev/ttyUSB0"));
    EXPECT_EQ(d.st.cwkeydevice, "/dev/ttyUSB0");
    EXPECT_TRUE(d.keyer.CWPortOpen());
    EXPECT_EQ(d.lamp("ApdStatusLightPort"), kLime);

    // The DTR lamp lights with the key.
    d.keyer.keyupdown(true);
    EXPECT_TRUE(d.lines.dtr());
    EXPECT_EQ(d.lamp("ApdStatusLight1dtr"), kAqua);
    EXPECT_EQ(d.lamp("ApdStatusLight2rts"), kSkyBlue);
    d.keyer.keyupdown(false);
    EXPECT_EQ(d.lamp("ApdStatusLight1dtr"), kSkyBlue);

    // "Invert" ticked: at rest the line is on, and so is its lamp.
    d.find<QCheckBox>("CheckBox1")->click();
    EXPECT_TRUE(d.lines.dtr());
    EXPECT_EQ(d.lamp("ApdStatusLight1dtr"), kAqua);

    // A device that is not there: the operator is told, the choice and the lamp go back.
    port->setCurrentIndex(port->findText("/dev/ttyS0"));
    ASSERT_EQ(d.dialogs.questions.size(), 1);
    EXPECT_EQ(d.dialogs.questions[0].text, "/dev/ttyS0 not found");
    EXPECT_EQ(port->currentIndex(), 0);
    EXPECT_EQ(d.lamp("ApdStatusLightPort"), kRed);
    EXPECT_TRUE(d.st.cwkeydevice.isEmpty());
}

TEST(CwKeyboardWindow, SpeedFieldAndMessageFieldDriveTheKeyer)
{
    Desk d;
    d.st.CWspeedstring = "25";
    d.open();
    auto* speed = d.find<QSpinBox>("SpinEdit1");
    EXPECT_EQ(speed->value(), 25);
    EXPECT_EQ(d.st.CWspeedstring, "25") << "showing the window stores nothing";
    speed->setValue(31);
    EXPECT_EQ(d.st.CWspeedstring, "31");
    speed->setValue(0); // below the field's range: kept at a speed the keyer can send
    EXPECT_EQ(d.st.CWspeedstring, "1");

    auto* message = d.find<QComboBox>("ComboBox1");
    message->lineEdit()->setFocus();
    QTest::keyClicks(message->lineEdit(), "cq test");
    QTest::keyClick(message->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(d.keyer.CW_Buffer(), "cq test");
    EXPECT_EQ(d.find<QPlainTextEdit>("Memo1")->toPlainText(), "cq test\ncq test");
    ASSERT_FALSE(d.trace.lines.isEmpty());
    EXPECT_EQ(d.trace.lines.last(), (TraceLine{"CWSend", "cq test"}));
    EXPECT_TRUE(d.keyer.timerEnabled());

    // Releasing the mouse over "Close" releases the key; the keyer goes on after closing.
    d.keyer.keyupdown(true);
    QTest::mouseClick(d.find<QPushButton>("BitBtnClose"), Qt::LeftButton);
    EXPECT_FALSE(d.keyer.keyDown());
    EXPECT_FALSE(d.window->isVisible());
    EXPECT_EQ(d.keyer.CW_Buffer(), "cq test");
}

TEST(CwKeyboardWindow, KeepsItsPlaceAndInvertInItsFile)
{
    Desk d;
    d.open();
    d.window->setGeometry(40, 50, 420, 260);
    d.find<QCheckBox>("CheckBox1")->click();
    d.window->close();
    IniFile ini;
    ASSERT_TRUE(ini.load(d.settingsPath()));
    EXPECT_TRUE(ini.readBool("CWkeybrd", "Invert", false));
    EXPECT_EQ(ini.readInt("CWkeybrd", "width", 0), d.window->geometry().width());
    EXPECT_EQ(ini.readInt("CWkeybrd", "height", 0), d.window->geometry().height());
    EXPECT_EQ(ini.readInt("CWkeybrd", "left", -1), d.window->geometry().left());
    EXPECT_EQ(ini.readInt("CWkeybrd", "top", -1), d.window->geometry().top());

    // The next run: the tick applies from the window's creation on, before it is ever shown,
    // so an inverted interface is not held keyed.
    Desk next;
    QDir().mkpath(next.st.DirApplication);
    writeAll(next.settingsPath(), readAll(d.settingsPath()));
    next.st.cwkeydevice = "/dev/ttyUSB0";
    next.create();
    EXPECT_TRUE(next.keyer.invert());
    next.keyer.initialiskeypoard();
    EXPECT_TRUE(next.lines.dtr());
    next.open();
    EXPECT_TRUE(next.find<QCheckBox>("CheckBox1")->isChecked());
    EXPECT_EQ(next.find<QComboBox>("ComboBoxCWport")->currentText(), "/dev/ttyUSB0");

    // Created before the station directory is known, the window reads its file when told to.
    Desk early;
    const QString station = early.st.DirApplication;
    writeAll(early.settingsPath(), readAll(d.settingsPath()));
    early.st.DirApplication.clear();
    early.create();
    EXPECT_FALSE(early.keyer.invert());
    early.st.DirApplication = station;
    early.window->LoadcwkeyboardINIdata();
    EXPECT_TRUE(early.keyer.invert());
    EXPECT_TRUE(early.find<QCheckBox>("CheckBox1")->isChecked());
}
