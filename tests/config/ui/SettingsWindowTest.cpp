// The settings dialog from the main window: "Settings" opens it, and what is changed in it
// takes effect in the window at once and is in the configuration file after the program ends.
#include "core/SharedState.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeDatagramSocket.h"
#include "fakes/RecordingDesktop.h"
#include "fakes/RecordingPorts.h"
#include "fakes/TestHelpers.h"
#include "config/ui/SettingsDialog.h"
#include "shell/ui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace qeb;
using namespace qeb::test;

TEST(SettingsWindow, ChangesTakeEffectInTheWindowAndSurviveTheEnd)
{
    QTemporaryDir dir;
    const QString home = dir.path() + "/station/";
    QDir().mkpath(home);
    writeAll(home + "zarozuzovo.ini", "[Operator]\r\nCallsign=VK2XYZ\r\n; kept by hand\r\n[CW]\r\nMethod=2\r\n");
    SharedState st;
    FakeClock clock;
    RecordingDialog dialogs;
    RecordingTrace trace;
    RecordingDesktop desktop;
    FakeDatagramSocket receiver;
    FakeDatagramSocket sender;
    MainWindow::Services services{st, clock, dialogs, trace, desktop, nullptr, nullptr, nullptr, home, {}, &receiver, &sender};
    MainWindow window(services);
    window.show();
    window.FormShow();

    QAction* settings = window.findChild<QAction*>(QStringLiteral("Settings1"));
    ASSERT_TRUE(settings->isEnabled());
    settings->trigger();
    SettingsDialog* dialog = window.settingsDialog();
    ASSERT_TRUE(dialog->isVisible());

    // CW method "None": "TX OFF" goes at once.
    QPushButton* txOff = window.findChild<QPushButton*>(QStringLiteral("SpeedButtonRXnow"));
    EXPECT_TRUE(txOff->isVisible());
    QTest::mouseClick(dialog->findChild<QRadioButton*>(QStringLiteral("RadioGroupCWmethod_0")), Qt::LeftButton);
    EXPECT_EQ(st.cwmethod, 0);
    EXPECT_FALSE(txOff->isVisible());

    // A new F3 message shows on its button once the dialog closes.
    QLineEdit* fk3 = dialog->findChild<QLineEdit*>(QStringLiteral("EditFK3"));
    fk3->selectAll();
    QTest::keyClicks(fk3, QStringLiteral("TU <mycall>"));
    dialog->BitBtnCloseClick();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(window.findChild<QPushButton*>(QStringLiteral("FK3"))->text(), QStringLiteral("TU VK2"));

    window.endapplication();
    const QByteArray file = readAll(home + "zarozuzovo.ini");
    EXPECT_TRUE(file.contains("FK3=TU <mycall>")) << file.constData();
    EXPECT_TRUE(file.contains("Method=0"));
    EXPECT_TRUE(file.contains("; kept by hand"));
}
