// The station link in the main window: a sibling's HELLO lights its lamp and shows the cluster
// panel, spots reach the panel, a logged QSO goes to the logbook program, and a digital-mode
// program's record lands in the open log.
#include "core/LogGrid.h"
#include "core/SharedState.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeDatagramSocket.h"
#include "fakes/RecordingDesktop.h"
#include "fakes/RecordingPorts.h"
#include "fakes/TestHelpers.h"
#include "link/ui/ClusterPanel.h"
#include "logbook/ui/EntryPanel.h"
#include "core/ui/ColourConvert.h"
#include "shell/ui/MainWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace qeb;
using namespace qeb::test;

namespace {

struct LinkedStation {
    QTemporaryDir dir;
    SharedState st;
    FakeClock clock{QDateTime(QDate(2024, 3, 16), QTime(8, 16, 0), Qt::UTC)};
    RecordingDialog dialogs;
    RecordingTrace trace;
    RecordingDesktop desktop;
    FakeDatagramSocket receiver;
    FakeDatagramSocket sender;
    FakeDatagramSocket* intake = new FakeDatagramSocket; // the window takes it over
    std::unique_ptr<MainWindow> window;

    LinkedStation()
    {
        QDir().mkpath(home());
        writeAll(home() + "zarozuzovo.ini", "[Operator]\r\nCallsign=VK2XYZ\r\n[Options]\r\nUDP Send=1\r\n"
                                            "[Log]\r\nAccept remote log entries=1\r\n");
        MainWindow::Services services{st,      clock,   dialogs, trace,     desktop,   nullptr, nullptr,
                                      nullptr, home(), {},      &receiver, &sender,   intake};
        window = std::make_unique<MainWindow>(services);
        window->chooseFile = [this](const MainWindow::FileRequest&) { return home() + "Logs/test.adi"; };
        window->show();
        window->FormShow();
        QApplication::setActiveWindow(window.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    QString home() const { return dir.path() + "/station/"; }
    QColor lamp(const char* name) const { return window->findChild<QLabel*>(name)->palette().color(QPalette::Window); }
    QList<QByteArray> sentTo(const QString& port) const
    {
        QList<QByteArray> out;
        for (const auto& [p, bytes] : sender.sent)
            if (QString::number(p) == port)
                out << bytes;
        return out;
    }
};

} // namespace

TEST(StationLinkWindow, ASiblingLightsItsLampAndTheClusterPanelTakesSpots)
{
    LinkedStation s;
    EXPECT_EQ(s.receiver.boundPort(), 1946); // listening on PortContest
    ClusterPanel* panel = s.window->clusterPanel();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(s.lamp("Editqebcluster"), QColor(255, 0, 0));

    s.receiver.arrive("QEBCluster,ZAROzuzovo,0,HELLO\r\n");
    EXPECT_EQ(s.lamp("Editqebcluster"), QColor(0, 255, 0));
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(s.window->findChild<QPushButton*>("SpeedButtoncluster")->isVisible());
    EXPECT_TRUE(s.sentTo(s.st.PortCluster).contains("ZAROzuzovo,QEBCluster,0,ON\r\n"));

    s.receiver.arrive("QEBCluster,ZAROzuzovo,1,C,W1AW,  14025.5\r\n"); // kHz, after two characters
    EXPECT_EQ(panel->frequencyText(), "14.025500");
    EXPECT_EQ(panel->call(), "W1AW");
    // A spot whose frequency does not read changes only the call.
    s.receiver.arrive("QEBCluster,ZAROzuzovo,1,C,K1ABC,  14x\r\n");
    EXPECT_EQ(panel->call(), "K1ABC");
    EXPECT_EQ(panel->frequencyText(), "14.025500");
    s.receiver.arrive("QEBCluster,ZAROzuzovo,1,C,W1AW,  14025.5\r\n");

    // Carried over: the entry panel takes frequency and call.
    emit panel->carryOver(panel->frequencyText(), panel->call());
    EXPECT_EQ(s.window->findChild<QComboBox*>("ComboBoxQSO")->currentText(), "W1AW");
    EXPECT_EQ(s.window->findChild<QComboBox*>("ComboBoxFreq")->currentText(), "14.025500");

    s.sender.sent.clear();
    s.window->endapplication();
    EXPECT_EQ(s.sentTo(s.st.PortCluster), QList<QByteArray>{"ZAROzuzovo,QEBCluster,0,OFF\r\n"});
    EXPECT_EQ(s.sentTo(s.st.portLink), QList<QByteArray>{"ZAROzuzovo,QEBLink,0,OFF\r\n"});
}

TEST(StationLinkWindow, LoggedQsosGoToTheLogbookProgramAndDigitalRecordsIntoTheLog)
{
    LinkedStation s;
    s.window->CreateNewlogbook1Click();
    s.st.NCLogloc = 2; // both
    s.st.flag_autodxSpot = true;
    s.sender.sent.clear();
    // The entry panel's mode field (the contest editor has one of the same name).
    auto* mode = s.window->findChild<EntryPanel*>()->findChild<QComboBox*>("ComboBoxMode");
    mode->setCurrentIndex(mode->findText("CW"));
    emit mode->activated(mode->currentIndex());
    EXPECT_TRUE(s.sentTo(s.st.portLink).contains("ZAROzuzovo,QEBLink,9,M,CW\r\n"));
    auto* band = s.window->findChild<QComboBox*>("CB_band");
    band->setCurrentIndex(band->findText("20"));
    emit band->activated(band->currentIndex());
    QLineEdit* call = s.window->findChild<QComboBox*>("ComboBoxQSO")->lineEdit();
    call->setFocus();
    QTest::keyClicks(call, "G3ABC");
    QTest::keyClick(call, Qt::Key_Return, Qt::ControlModifier);
    QList<QByteArray> toLog = s.sentTo(s.st.portLog);
    toLog.removeAll("ZAROzuzovo,QEBLog,0,HELLO\r\n"); // the greeting at start-up
    ASSERT_EQ(toLog.size(), 1);
    EXPECT_TRUE(toLog[0].startsWith("ZAROzuzovo,<Command:3>LOG  <call:5>G3ABC ")) << toLog[0].constData();
    EXPECT_TRUE(toLog[0].endsWith("<EOR>\r\n"));
    // Automatic spotting: the QSO just logged goes to the cluster with the spot comment.
    const QList<QByteArray> spots = s.sentTo(s.st.PortCluster);
    ASSERT_FALSE(spots.isEmpty());
    EXPECT_TRUE(spots.last().startsWith("ZAROzuzovo,QEBCluster,6,G3ABC,")) << spots.last().constData();

    // A WSJT-X record arrives on the intake port and is logged as it came.
    EXPECT_EQ(s.intake->boundPort(), 2333);
    s.intake->arrive("<call:6>VK3ABC <gridsquare:4>QF22 <mode:3>FT8 <rst_sent:3>-10 <rst_rcvd:3>-07 "
                     "<qso_date:8>20240316 <time_on:6>081530 <qso_date_off:8>20240316 <time_off:6>081645 "
                     "<band:3>20m <freq:9>14.075523 <station_callsign:6>VK2XYZ <my_gridsquare:6>QF56od "
                     "<tx_pwr:3>100 <eor>");
    ASSERT_EQ(s.window->grid().qsoCount(), 2) << [&] {
        QString t;
        for (const TraceLine& l : s.trace.lines)
            t += l.category + ": " + l.text + "\n";
        return t.toStdString();
    }();
    EXPECT_EQ(s.window->grid().cell(Colcall, 2), "VK3ABC");
    EXPECT_EQ(s.window->findChild<QLabel*>("LabelSBQSO")->text(), "QSOs logged: 2");
    EXPECT_TRUE(readAll(s.home() + "Logs/test.adi").contains("<call:6>VK3ABC"));
}
