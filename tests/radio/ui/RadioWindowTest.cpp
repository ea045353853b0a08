// Radios and CW in the main window: two Hamlib dummy rigs (rigctld -m 1 on free loopback ports)
// followed by the radios panel, the active one feeding the entry panel, tuning from the entry
// panel, the cluster and the log view; the serial keyer behind the function keys, through a
// recording fake of the port lines.
#include "core/SharedState.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeDatagramSocket.h"
#include "fakes/FakeModemLines.h"
#include "fakes/RecordingDesktop.h"
#include "fakes/RecordingPorts.h"
#include "fakes/RigServerProcess.h"
#include "fakes/TestHelpers.h"
#include "logbook/ui/EntryPanel.h"
#include "logbook/ui/LogView.h"
#include "radio/CwKeyer.h"
#include "radio/RigClient.h"
#include "shell/ui/MainWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace qeb;
using namespace qeb::test;

namespace {

struct RadioStation {
    QTemporaryDir dir;
    SharedState st;
    FakeClock clock{QDateTime(QDate(2024, 3, 16), QTime(8, 16, 0), Qt::UTC)};
    RecordingDialog dialogs;
    RecordingTrace trace;
    RecordingDesktop desktop;
    FakeDatagramSocket receiver;
    FakeDatagramSocket sender;
    FakeModemLines lines;
    std::unique_ptr<MainWindow> window;

    void start(const QByteArray& ini)
    {
        QDir().mkpath(home());
        writeAll(home() + "zarozuzovo.ini", "[Operator]\r\nCallsign=VK2XYZ\r\n" + ini);
        MainWindow::Services services{st,      clock,  dialogs, trace,     desktop, nullptr, nullptr,
                                      nullptr, home(), {},      &receiver, &sender, nullptr, &lines};
        window = std::make_unique<MainWindow>(services);
        window->show();
        window->FormShow();
        QApplication::setActiveWindow(window.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    QString home() const { return dir.path() + "/station/"; }
    template <typename T> T* find(const char* name) const { return window->findChild<T*>(QString::fromLatin1(name)); }
    QString text(const char* lineEdit) const { return find<QLineEdit>(lineEdit)->text(); }
    EntryFields entry() const { return window->findChild<EntryPanel*>()->fields(); }
};

} // namespace

TEST(RadioWindow, TwoDummyRigsFeedThePanelAndTheActiveOneTheEntryPanel)
{
    RigServerProcess rig1;
    RigServerProcess rig2;
    ASSERT_TRUE(rig1.start());
    ASSERT_TRUE(rig2.start());
    ASSERT_FALSE(rig1.rigctl("F 7025000").contains("error", Qt::CaseInsensitive));
    rig1.rigctl("M CW 500");
    rig2.rigctl("F 14250000");
    rig2.rigctl("M USB 2400");

    RadioStation s;
    s.start(QStringLiteral("[Radio]\r\nOmniRig AutoInstall=1\r\nPoll period ms=50\r\nActive radio=1\r\n"
                           "R1 address=%1\r\nR2 address=%2\r\nR1 power=100\r\nR2 power=400\r\n")
                .arg(rig1.address(), rig2.address())
                .toUtf8());
    ASSERT_TRUE(s.window->rigClient()->connected());
    ASSERT_TRUE(waitFor([&] { return s.text("EditRadio1freq") == "7.025000" && s.text("Editradio2freq") == "14.250000"; },
                        5000))
        << s.text("EditRadio1freq").toStdString() << " " << s.text("Editradio2freq").toStdString();
    EXPECT_EQ(s.text("EditRadio1mode"), QStringLiteral("CW"));
    EXPECT_EQ(s.text("EditRadio2mode"), QStringLiteral("USB"));
    EXPECT_TRUE(s.find<QGroupBox>("GroupBoxR1")->isVisible());
    EXPECT_TRUE(s.find<QWidget>("Panel1dxradio")->isVisible());
    // Radio 1 is the active one: the entry panel takes its frequency, band and mode.
    EXPECT_EQ(s.entry().frequency, QStringLiteral("7.025000"));
    EXPECT_EQ(s.entry().band, QStringLiteral("40"));
    EXPECT_EQ(s.entry().mode, QStringLiteral("CW"));

    // A change on radio 2 shows in its boxes only.
    rig2.rigctl("F 14255000");
    ASSERT_TRUE(waitFor([&] { return s.text("Editradio2freq") == "14.255000"; }, 5000));
    EXPECT_EQ(s.entry().frequency, QStringLiteral("7.025000"));

    // Choosing radio 2: the entry panel follows it, with radio 2's power.
    QTest::mouseClick(s.find<QRadioButton>("RadioGroupactiveradio2"), Qt::LeftButton);
    EXPECT_EQ(s.st.activeradio, 2);
    EXPECT_EQ(s.entry().frequency, QStringLiteral("14.255000"));
    EXPECT_EQ(s.entry().band, QStringLiteral("20"));
    EXPECT_EQ(s.entry().mode, QStringLiteral("USB"));
    EXPECT_EQ(s.entry().power, QStringLiteral("400"));

    // A double click on a frequency typed in the entry panel tunes the active radio.
    QComboBox* freq = s.find<QComboBox>("ComboBoxFreq");
    freq->setEditText(QStringLiteral("21.010"));
    QTest::mouseDClick(freq->lineEdit(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return rig2.rigctl("f") == "21010000"; }, 5000)) << rig2.rigctl("f").toStdString();
    ASSERT_TRUE(waitFor([&] { return s.text("Editradio2freq") == "21.010000"; }, 5000));
    EXPECT_EQ(rig1.rigctl("f"), QStringLiteral("7025000"));

    // A cluster spot: the radio whose "Follow DX spots" box is ticked goes there.
    s.receiver.arrive("QEBCluster,ZAROzuzovo,0,HELLO\r\n");
    s.find<QCheckBox>("CheckBoxR1")->click();
    s.receiver.arrive("QEBCluster,ZAROzuzovo,1,C,W1AW,  14025.5\r\n");
    ASSERT_TRUE(waitFor([&] { return rig1.rigctl("f") == "14025500"; }, 5000)) << rig1.rigctl("f").toStdString();
    EXPECT_EQ(rig2.rigctl("f"), QStringLiteral("21010000"));

    // The log view's "Set radio to frequency" tunes the active radio.
    emit s.window->logView()->tuneRequested(QStringLiteral("3.525"));
    ASSERT_TRUE(waitFor([&] { return rig2.rigctl("f") == "3525000"; }, 5000));

    // The server dies: the radio goes offline and its group hides; it comes back on restart.
    rig1.stop();
    ASSERT_TRUE(waitFor([&] { return s.text("EditRadio1freq") == "---"; }, 5000));
    EXPECT_FALSE(s.find<QGroupBox>("GroupBoxR1")->isVisible());
    RigServerProcess again(rig1.port());
    ASSERT_TRUE(again.start());
    EXPECT_TRUE(waitFor([&] { return s.find<QGroupBox>("GroupBoxR1")->isVisible(); }, 8000));
    EXPECT_TRUE(s.dialogs.questions.isEmpty()) << s.dialogs.questions.first().text.toStdString();
}

TEST(RadioWindow, FunctionKeysKeyTheSerialLineAndEscStopsIt)
{
    RadioStation s;
    s.start("[CW]\r\nMethod=1\r\nDevice=/dev/ttyUSB0\r\nSpeed=12\r\nRTS-DTR=DTR\r\n");
    ASSERT_EQ(s.lines.opened, QStringList{QStringLiteral("/dev/ttyUSB0")});
    CwKeyer* keyer = s.window->keyer();
    EXPECT_TRUE(keyer->CWPortOpen());

    QTest::keyClick(s.find<QComboBox>("ComboBoxQSO")->lineEdit(), Qt::Key_F3);
    EXPECT_EQ(keyer->CW_Buffer(), QStringLiteral("TU"));
    // The timer keys it: the first press of the "T" on DTR.
    for (int i = 0; i < 3 && !keyer->keyDown(); ++i)
        keyer->tick();
    EXPECT_TRUE(keyer->keyDown());
    EXPECT_TRUE(s.lines.dtr());

    QTest::keyClick(s.find<QComboBox>("ComboBoxQSO")->lineEdit(), Qt::Key_Escape);
    EXPECT_TRUE(keyer->CW_Buffer().isEmpty());
    EXPECT_FALSE(keyer->keyDown());
    EXPECT_FALSE(s.lines.dtr());
}
