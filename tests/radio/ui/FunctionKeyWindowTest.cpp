// The function keys in the main window, driven from the keyboard and the mouse as an operator
// would: F-keys send the filled-in message through the link program, Esc stops it, the
// captions follow the call, and the automatic calling mode runs on the one-second clock.
#include "core/SharedState.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeDatagramSocket.h"
#include "fakes/RecordingDesktop.h"
#include "fakes/RecordingPorts.h"
#include "fakes/TestHelpers.h"
#include "shell/ui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace qeb;
using namespace qeb::test;

namespace {

// A main window built over fakes from a settings file written beforehand. Each test chooses the CW
// method, and the link traffic is read back from the fake sender.
struct Station {
    QTemporaryDir dir;
    SharedState st;
    // A fixed UTC clock, so anything the window derives from the time is the same on every run.
    FakeClock clock{QDateTime(QDate(2024, 3, 16), QTime(8, 16, 0), Qt::UTC)};
    RecordingDialog dialogs;
    RecordingTrace trace;
    RecordingDesktop desktop;
    FakeDatagramSocket receiver;
    FakeDatagramSocket sender;
    std::unique_ptr<MainWindow> window;

    explicit Station(int cwMethod)
    {
        // The settings file must exist in home() before MainWindow is constructed, because the
        // window is handed that directory in its services.
        QDir().mkpath(home());
        // Callsign VK2XYZ feeds the automatic call text. Link port 7373 is the port linkMessages
        // filters on. UDP Send is switched on, and the CW method comes from the argument. Lines
        // end in \r\n.
        writeAll(home() + "zarozuzovo.ini", QStringLiteral("[Operator]\r\nCallsign=VK2XYZ\r\n[UDP]\r\nportLink=7373\r\n"
                                                           "[Options]\r\nUDP Send=1\r\n[CW]\r\nMethod=%1\r\nSpeed=20\r\n")
                                                .arg(cwMethod)
                                                .toUtf8());
        // The receiver and sender fakes take the window's incoming and outgoing datagrams. The
        // slots left as nullptr or empty get no fake.
        MainWindow::Services services{st,      clock,  dialogs, trace,     desktop, nullptr, nullptr,
                                      nullptr, home(), {},      &receiver, &sender, nullptr};
        window = std::make_unique<MainWindow>(services);
        window->show();
        // FormShow runs after show, as at start-up. The window is then made active so that key
        // clicks reach it, and the test fails if activation never happens.
        window->FormShow();
        QApplication::setActiveWindow(window.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    QString home() const { return dir.path() + "/station/"; }
    template <typename T> T* find(const char* name) const { return window->findChild<T*>(QString::fromLatin1(name)); }
    // Payloads sent to port 7373, in the order sent. Datagrams to any other port are ignored.
    QStringList linkMessages() const
    {
        QStringList out;
        for (const auto& [port, bytes] : sender.sent)
            if (port == 7373)
                out << QString::fromUtf8(bytes).trimmed(); // the line end is the link's business
        return out;
    }
    // Typing goes through the call box's line edit key by key, so the window reacts as it would to
    // an operator.
    void typeCall(const QString& call)
    {
        QComboBox* box = find<QComboBox>("ComboBoxQSO");
        box->setFocus();
        QTest::keyClicks(box->lineEdit(), call);
    }
};

} // namespace

TEST(FunctionKeyWindow, FKeysSendTheFilledInMessageAndEscStopsIt)
{
    Station s(2);
    s.typeCall(QStringLiteral("w1aw"));
    // The F5 caption follows the typed call, in upper case, although it was typed in lower case.
    EXPECT_EQ(s.find<QPushButton>("FK5")->text(), QStringLiteral("W1AW"));

    QTest::keyClick(s.find<QComboBox>("ComboBoxQSO")->lineEdit(), Qt::Key_F5);
    ASSERT_FALSE(s.linkMessages().isEmpty());
    // The payload of the F5 message is the call as shown on the key.
    EXPECT_EQ(s.linkMessages().last(), QStringLiteral("ZAROzuzovo,QEBLink,9,T,W1AW"));
    EXPECT_EQ(s.find<QComboBox>("ComboBoxQSO")->currentText(), QStringLiteral("W1AW")); // typing goes on

    // The F2 message carries the own serial number in three digits.
    QTest::keyClick(s.find<QComboBox>("ComboBoxQSO")->lineEdit(), Qt::Key_F2);
    // The first message of the session carries serial 001.
    EXPECT_EQ(s.linkMessages().last(), QStringLiteral("ZAROzuzovo,QEBLink,9,T,ur 59 001"));

    // Esc while the text is going out: TX OFF to the link program, once.
    QTest::keyClick(s.find<QComboBox>("ComboBoxQSO")->lineEdit(), Qt::Key_Escape);
    // Esc sends the X message while text is going out. A second Esc must send nothing more, so the
    // count stays the same.
    EXPECT_EQ(s.linkMessages().last(), QStringLiteral("ZAROzuzovo,QEBLink,9,X,73"));
    const qsizetype count = s.linkMessages().size();
    QTest::keyClick(s.find<QComboBox>("ComboBoxQSO")->lineEdit(), Qt::Key_Escape);
    EXPECT_EQ(s.linkMessages().size(), count);
    // With CW method 2 the TX OFF button is shown; compare method 0 below.
    EXPECT_TRUE(s.find<QPushButton>("SpeedButtonRXnow")->isVisible());
}

TEST(FunctionKeyWindow, MissingExchangeIsRefusedAndTheFocusGoesToIt)
{
    Station s(2);
    s.typeCall(QStringLiteral("DL1ABC"));
    // The call is filled in but no exchange was entered, so F6 must send no T message and must ask
    // the operator instead.
    QTest::keyClick(s.find<QComboBox>("ComboBoxQSO")->lineEdit(), Qt::Key_F6);
    EXPECT_TRUE(s.linkMessages().filter(QStringLiteral("ZAROzuzovo,QEBLink,9,T,")).isEmpty());
    ASSERT_FALSE(s.dialogs.questions.isEmpty());
    EXPECT_EQ(s.dialogs.questions.last().text, QStringLiteral("No tx exchange entered"));
}

TEST(FunctionKeyWindow, AutoCallRunsOnTheClockAndAFunctionKeyStopsIt)
{
    Station s(2);
    // SpinEdit2 and SpinEdit1 are both set to 3 before automatic calling is ticked on.
    s.find<QSpinBox>("SpinEdit2")->setValue(3);
    s.find<QSpinBox>("SpinEdit1")->setValue(3);
    QTest::mouseClick(s.find<QCheckBox>("CheckBox10"), Qt::LeftButton);
    // Ticking the box sends one call at once. The labels then show the call count and the delay.
    EXPECT_EQ(s.linkMessages().filter(QStringLiteral("DE VK2XYZ")).size(), 1);
    EXPECT_EQ(s.find<QLabel>("Label6")->text(), QStringLiteral("Calls = 1"));
    EXPECT_EQ(s.find<QLabel>("Label5")->text(), QStringLiteral("Delay 3"));
    // Three ticks of the one-second clock, matching the delay of 3, bring exactly one more call.
    for (int i = 0; i < 3; ++i)
        s.window->Timer1Timer();
    EXPECT_EQ(s.linkMessages().filter(QStringLiteral("DE VK2XYZ")).size(), 2);

    // Any function key ends automatic calling. The box is unticked, the labels go back to their
    // bare captions, and the key's own message (TU) is sent.
    s.find<QPushButton>("FK3")->click();
    EXPECT_FALSE(s.find<QCheckBox>("CheckBox10")->isChecked());
    EXPECT_EQ(s.find<QLabel>("Label6")->text(), QStringLiteral("Calls"));
    EXPECT_EQ(s.find<QLabel>("Label5")->text(), QStringLiteral("Delay"));
    EXPECT_EQ(s.linkMessages().last(), QStringLiteral("ZAROzuzovo,QEBLink,9,T,TU"));
    // Six ticks, twice the delay, send no further call once calling has stopped.
    for (int i = 0; i < 6; ++i)
        s.window->Timer1Timer();
    EXPECT_EQ(s.linkMessages().filter(QStringLiteral("DE VK2XYZ")).size(), 2);
}

TEST(FunctionKeyWindow, WithoutACwMethodTxOffIsHiddenAndThePanelCanBeHidden)
{
    // Method 0 means no CW method, so TX OFF stays hidden.
    Station s(0);
    EXPECT_FALSE(s.find<QPushButton>("SpeedButtonRXnow")->isVisible());
    EXPECT_EQ(s.find<QPushButton>("FK1")->text(), QStringLiteral("cq "));
    QAction* panelItem = s.find<QAction>("Functionkeypanel1");
    ASSERT_TRUE(panelItem->isChecked());
    // Triggering the checked menu item unchecks it and hides the function key group box.
    panelItem->trigger();
    EXPECT_FALSE(s.find<QGroupBox>("GroupBox11")->isVisible());
    // F1 belongs to the function keys now; it does not open the help page.
    QTest::keyClick(s.find<QComboBox>("ComboBoxQSO")->lineEdit(), Qt::Key_F1);
    // RecordingDesktop records any page the window opens. Staying empty shows that F1 did not open
    // help.
    EXPECT_TRUE(s.desktop.opened.isEmpty());
}
