// The link controller on real sockets on 127.0.0.1: stand-ins for the sibling programs listen on
// free ports and record what arrives, byte for byte; a peer socket sends what a sibling would.
// Failures a real socket cannot be made to show use the recording fake.
#include "link/LinkController.h"

#include "core/SharedState.h"
#include "fakes/FakeDatagramSocket.h"
#include "fakes/RecordingPorts.h"
#include "fakes/TestHelpers.h"
#include "platform/DatagramSocket.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace qeb;
using namespace qeb::test;
using namespace qeb::link;
using qeb::test::RecordingDialog;
using qeb::test::RecordingTrace;

namespace {


// Lets datagrams that might still be on their way arrive.
void settle()
{
    // The condition is never true, so this always takes the full 100 ms, delivering any queued
    // datagrams in the meantime.
    waitFor([] { return false; }, 100);
}

// A port nobody holds right now.
quint16 freePort()
{
    // Binding to port 0 gets a port from the system; 0 comes back when the bind fails. The probe
    // is closed on return, so the port is free only for now.
    UdpDatagramSocket probe;
    return probe.bind(0) ? probe.boundPort() : 0;
}

// The port as decimal text, the form in which the SharedState port fields are set here.
QString text(quint16 port) { return QString::number(port); }

// A sibling program that only listens.
struct Sibling {
    UdpDatagramSocket socket;
    QList<QByteArray> got;
    // Binds to any free port on construction and appends every datagram that arrives to got.
    Sibling()
    {
        socket.bind(0);
        QObject::connect(&socket, &DatagramSocket::datagramReceived, [this](const QByteArray& d) { got << d; });
    }
    QString port() const { return text(socket.boundPort()); }
};

class LinkOnSockets : public ::testing::Test {
protected:
    void SetUp() override
    {
        st.PortCluster = cluster.port();
        st.portLog = log.port();
        st.portLink = link.port();
        st.PortRadio = radio.port();
        st.PortEditor = editor.port();
        st.PortContest = text(freePort());
        st.FlagUDPOK = true;
        // Receiving and sending use separate sockets; UDPSocket1startListening binds receiver to
        // PortContest, and every test starts with it listening.
        ctl = std::make_unique<LinkController>(st, receiver, sender, trace, dialogs);
        ASSERT_TRUE(ctl->UDPSocket1startListening());
    }

    // One "UDP Rx" line is traced per handled message, so this count shows how far the
    // asynchronous receiving has got.
    int handled() const
    {
        return static_cast<int>(std::count_if(trace.lines.begin(), trace.lines.end(),
                                              [](const auto& l) { return l.category == "UDP Rx"; }));
    }
    // Sends `datagram` from a sibling's place and waits until the controller has handled
    // `messages` more messages.
    void arrive(const QByteArray& datagram, int messages = 1)
    {
        // Counted before sending, so lines left by earlier messages cannot end the wait; a
        // datagram holding several lines passes a larger `messages`.
        const int before = handled();
        ASSERT_TRUE(peer.sendTo(datagram, receiver.boundPort()));
        ASSERT_TRUE(waitFor([&] { return handled() >= before + messages; })) << datagram.left(80).toStdString();
    }
    QStringList sentTrace() const
    {
        // Each "UDP out" line is the text of one send, without the CRLF that goes on the wire.
        QStringList out;
        for (const auto& l : trace.lines)
            if (l.category == "UDP out")
                out << l.text;
        return out;
    }

    // Members are destroyed in reverse order, so ctl goes first, while the state, sockets and
    // recording ports it was given still exist.
    SharedState st;
    Sibling cluster, log, link, radio, editor;
    UdpDatagramSocket receiver, sender, peer;
    RecordingTrace trace;
    RecordingDialog dialogs;
    std::unique_ptr<LinkController> ctl;
};

} // namespace

// Each click sends five hellos in the order Cluster, Link, Log, Editor, Radio; two clicks give
// that order twice.
TEST_F(LinkOnSockets, UdpHelloSendsTheFiveHellosInOrderEachTime)
{
    ctl->UDPHello1Click();
    ctl->UDPHello1Click();
    const QStringList order = {"ZAROzuzovo,QEBCluster,0,HELLO", "ZAROzuzovo,QEBLink,0,HELLO", "ZAROzuzovo,QEBLog,0,HELLO",
                               "ZAROzuzovo,QEBEditor,0,HELLO", "ZAROzuzovo,QEBRadio,0,HELLO"};
    EXPECT_EQ(sentTrace(), order + order);
    const std::pair<Sibling*, QByteArray> expected[] = {
        {&cluster, "ZAROzuzovo,QEBCluster,0,HELLO\r\n"}, {&link, "ZAROzuzovo,QEBLink,0,HELLO\r\n"},
        {&log, "ZAROzuzovo,QEBLog,0,HELLO\r\n"},         {&editor, "ZAROzuzovo,QEBEditor,0,HELLO\r\n"},
        {&radio, "ZAROzuzovo,QEBRadio,0,HELLO\r\n"}};
    for (const auto& [sibling, bytes] : expected) {
        ASSERT_TRUE(waitFor([s = sibling] { return s->got.size() >= 2; })) << bytes.toStdString();
        EXPECT_EQ(sibling->got, QList<QByteArray>({bytes, bytes}));
    }
    EXPECT_TRUE(dialogs.questions.isEmpty());
}

TEST_F(LinkOnSockets, HelloIsAnsweredWithOnAndEveryBoxFollowsItsPresence)
{
    // Each row is one datagram and the four status numbers after it. As the rows show, the sender
    // name must match exactly while the addressee "zarozuzovo" is still accepted, and a wrong
    // addressee or a missing text changes nothing.
    struct Step {
        QByteArray datagram;
        int cluster, log, link, radio; // the four status variables afterwards
    };
    const Step steps[] = {
        {"QEBLog,ZAROzuzovo,0,HELLO from the logbook\r\n", 0, 2, 0, 0},
        {"QEBLog,ZAROzuzovo,0,HELL\r\n", 0, 1, 0, 0},
        {"QEBRadio,ZAROzuzovo,0,CON\r\n", 0, 1, 0, 1},
        {"QEBCluster,ZAROzuzovo,0,CON\r\n", 3, 1, 0, 1},
        {"QEBCluster,ZAROzuzovo,0,DIS\r\n", 4, 1, 0, 1},
        {"QEBLink,zarozuzovo,0,ON\r\n", 4, 1, 2, 1},
        {"qebcluster,ZAROzuzovo,0,ON\r\n", 4, 1, 2, 1},  // sender names compare exactly
        {"QEBCluster,QEBLog,0,ON\r\n", 4, 1, 2, 1},      // not for us
        {"QEBRadio,ZAROzuzovo,0\r\n", 4, 1, 2, 1},       // nothing after the code
        {"QEBRadio,ZAROzuzovo,0,DIS\r\n", 4, 1, 2, 1},
        {"QEBLink,ZAROzuzovo,0,OFF\r\n", 4, 1, 0, 1},
        {"QEBCluster,ZAROzuzovo,0,OFF\r\n", 0, 1, 0, 1},
    };
    for (const Step& s : steps) {
        arrive(s.datagram);
        const int states[] = {st.lanlinkclusterstate, st.lanlinklogstate, st.lanlinklinkstate, st.lanlinkradiostate};
        const int want[] = {s.cluster, s.log, s.link, s.radio};
        const Lamp lamps[] = {Lamp::Cluster, Lamp::Log, Lamp::Link, Lamp::Radio};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(states[i], want[i]) << s.datagram.toStdString() << " lamp " << i;
            // The lamp must show statusColour of the same number as the state variable, so lamp
            // and state cannot drift apart.
            EXPECT_EQ(ctl->lamp(lamps[i]).colour, statusColour(want[i])) << s.datagram.toStdString() << " lamp " << i;
        }
    }
    // Only the logbook's HELLO is answered, with exactly one ON; settle gives a wrong extra reply
    // time to arrive before the lists are checked.
    ASSERT_TRUE(waitFor([&] { return !log.got.isEmpty(); }));
    settle();
    EXPECT_EQ(log.got, QList<QByteArray>({"ZAROzuzovo,QEBLog,0,ON\r\n"}));
    EXPECT_TRUE(cluster.got.isEmpty() && link.got.isEmpty() && radio.got.isEmpty());
    // The two debug lines of every message addressed to anybody.
    EXPECT_EQ(trace.lines.at(0), (qeb::test::TraceLine{"UDP Rx", "WS1 Data transfered from buffer QEBLog,ZAROzuzovo,0,HELLO from the logbook"}));
}

TEST_F(LinkOnSockets, ClusterHelloAndOnShowThePanelAndAskForTheFilterTabs)
{
    QList<bool> fullPanel, group;
    QObject::connect(ctl.get(), &LinkController::DXclustershowhide, [&](bool show) { fullPanel << show; });
    QObject::connect(ctl.get(), &LinkController::GroupBoxclusterSetVisible, [&](bool show) { group << show; });
    // Tab 2 is chosen beforehand, which shows up below as "8,F,2,73".
    ctl->setClusterFilterTab(2);

    arrive("QEBCluster,ZAROzuzovo,0,HELLO\r\n");
    arrive("QEBCluster,ZAROzuzovo,0,ON\r\n");
    ASSERT_TRUE(waitFor([&] { return cluster.got.size() >= 3; }));
    // In order: one ON, a request for the tab list (8,T) and one carrying the chosen tab (8,F,2).
    EXPECT_EQ(cluster.got, QList<QByteArray>({"ZAROzuzovo,QEBCluster,0,ON\r\n", "ZAROzuzovo,QEBCluster,8,T,73\r\n",
                                              "ZAROzuzovo,QEBCluster,8,F,2,73\r\n"}));
    // HELLO and ON both came, yet the panel was shown only once.
    EXPECT_EQ(fullPanel, QList<bool>({true}));
    EXPECT_EQ(group, QList<bool>({true}));
    EXPECT_TRUE(ctl->alertListEntryVisible());

    // OFF hides the group box and the alert list entry again.
    arrive("QEBCluster,ZAROzuzovo,0,OFF\r\n");
    EXPECT_EQ(group, QList<bool>({true, false}));
    EXPECT_FALSE(ctl->alertListEntryVisible());
}

TEST_F(LinkOnSockets, WithSendingOffTheClusterOnStillShowsButNothingLeaves)
{
    // With sending off, the own lamp shows statusColour(1); a received ON still lights the cluster
    // (state 2), but announceAlive and the hello click send nothing and only one question is
    // asked.
    st.FlagUDPOK = false;
    EXPECT_EQ(ctl->lamp(Lamp::Own).colour, statusColour(1));
    QList<bool> group;
    QObject::connect(ctl.get(), &LinkController::GroupBoxclusterSetVisible, [&](bool show) { group << show; });
    arrive("QEBCluster,ZAROzuzovo,0,ON\r\n");
    ctl->announceAlive();
    ctl->UDPHello1Click();
    settle();
    EXPECT_EQ(group, QList<bool>({true}));
    EXPECT_EQ(ctl->lamp(Lamp::Cluster).colour, statusColour(2));
    EXPECT_TRUE(cluster.got.isEmpty() && log.got.isEmpty() && link.got.isEmpty());
    ASSERT_EQ(dialogs.questions.size(), 1);
    EXPECT_EQ(dialogs.questions[0].caption, "UDP sending not enabled");
    EXPECT_EQ(dialogs.questions[0].text, "Enable it via Settings, Ports tab");
}

TEST_F(LinkOnSockets, SpotsTabsAndCallsBecomeSignals)
{
    QList<QPair<QString, double>> spots;
    QStringList tabs, calls;
    QObject::connect(ctl.get(), &LinkController::clusterSpotReceived, [&](const QString& c, double f) { spots.append({c, f}); });
    QObject::connect(ctl.get(), &LinkController::loadClusterTabs, [&](const QString& t) { tabs << t; });
    QObject::connect(ctl.get(), &LinkController::callToEntryPanel, [&](const QString& c) { calls << c; });

    // Two messages in one datagram, so the wait is for two. "xx14025.5" becomes 14.0255: the two
    // leading characters are skipped and 14025.5 kHz divided by 1000 gives MHz. The call " OH2XYZ"
    // arrives trimmed.
    arrive("QEBCluster,ZAROzuzovo,1,C,DL1ABC,xx14025.5,CQ\r\nQEBCluster,ZAROzuzovo,9,C, OH2XYZ\r\n", 2);
    // The tab list text is passed on whole, unparsed.
    arrive("QEBCluster,ZAROzuzovo,8,T,3,All,DX[1],Local,\r\n");
    ASSERT_EQ(spots.size(), 1);
    EXPECT_EQ(spots[0].first, "DL1ABC");
    EXPECT_DOUBLE_EQ(spots[0].second, 14.0255);
    EXPECT_EQ(calls, QStringList({"OH2XYZ"}));
    EXPECT_EQ(tabs, QStringList({"3,All,DX[1],Local,"}));

    // A spot whose frequency is no number is a receive error; the rest of the datagram is dropped.
    const QByteArray bad = "QEBCluster,ZAROzuzovo,1,C,DL1ABC,xxfast\r\nQEBCluster,ZAROzuzovo,9,C,K1ABC\r\n";
    // "xxfast" is no number, so the K1ABC line after it never reaches callToEntryPanel; the last
    // two trace lines are the errors, the second holding the whole datagram trimmed.
    arrive(bad);
    settle();
    EXPECT_EQ(calls.size(), 1);
    const QList<qeb::test::TraceLine> tail = trace.lines.mid(trace.lines.size() - 2);
    EXPECT_EQ(tail, (QList<qeb::test::TraceLine>{{"Error", "UDP WS1 error First part "},
                                                 {"Error", "UDP WS1 message  " + QString::fromLatin1(bad).trimmed()}}));
}

TEST_F(LinkOnSockets, OddDatagramsAreReportedOrDroppedAndTheReceiverGoesOn)
{
    // Over 65000 bytes: larger than the 2047 characters that are kept of it.
    const QByteArray oversize = "QEBLog,ZAROzuzovo,0," + QByteArray(65000, 'Q');
    const int before = static_cast<int>(trace.lines.size());
    // Empty, blank, comma-less, binary and oversize datagrams, all sent before one good message;
    // none of them may stop the receiver.
    for (const QByteArray& d : {QByteArray(), QByteArray(" \r\n\r\n "), QByteArray("no comma at all\r\n"),
                                QByteArray("\x00\x01\xff\xfe", 4), oversize})
        ASSERT_TRUE(peer.sendTo(d, receiver.boundPort()));
    // Two handled messages: the oversize one and the final ON.
    arrive("QEBLog,ZAROzuzovo,0,ON\r\n", 2);
    EXPECT_EQ(trace.lines.at(before), (qeb::test::TraceLine{"Error", "No comma in no comma at all"}));
    // The oversize one counted as a presence command cut to the buffer.
    EXPECT_EQ(trace.lines.at(before + 1).text.size(), QString("WS1 Data transfered from buffer ").size() + 2047);
    EXPECT_EQ(st.lanlinklogstate, 2);
}

TEST_F(LinkOnSockets, ANewContestPortReleasesTheOldOne)
{
    // Listening on a new contest port must release the old one, which a fresh socket can then
    // take.
    const quint16 old = receiver.boundPort();
    st.PortContest = text(freePort());
    ASSERT_TRUE(ctl->UDPSocket1startListening());
    EXPECT_EQ(text(receiver.boundPort()), st.PortContest);
    UdpDatagramSocket other;
    EXPECT_TRUE(other.bind(old)); // free again
    arrive("QEBLink,ZAROzuzovo,0,ON\r\n");
    EXPECT_EQ(st.lanlinklinkstate, 2);
    EXPECT_TRUE(dialogs.questions.isEmpty());
}

TEST_F(LinkOnSockets, AReceiverThatCannotListenAsksWhetherToEnd)
{
    UdpDatagramSocket holder;
    ASSERT_TRUE(holder.bind(0));
    struct Case {
        QString port;
        bool answer;
    };
    // A port held by another socket, answered no and then yes, a port that is no number, and "0",
    // which fails here instead of picking a free port. Each leaves the receiver unbound and asks
    // one question in the error colour.
    const Case cases[] = {{text(holder.boundPort()), false}, {text(holder.boundPort()), true}, {"19x6", true}, {"0", false}};
    int ended = 0;
    QObject::connect(ctl.get(), &LinkController::terminateRequested, [&] { ++ended; });
    int wantEnded = 0;
    for (const Case& c : cases) {
        st.PortContest = c.port;
        // One queued answer per case; only a yes emits terminateRequested.
        dialogs.answers = {c.answer};
        EXPECT_FALSE(ctl->UDPSocket1startListening()) << c.port.toStdString();
        EXPECT_FALSE(receiver.isBound());
        wantEnded += c.answer ? 1 : 0;
        EXPECT_EQ(ended, wantEnded) << c.port.toStdString();
        EXPECT_EQ(dialogs.questions.last().caption, "QEB Contest error");
        EXPECT_EQ(dialogs.questions.last().text, "Initializing UDP WS1");
        EXPECT_EQ(dialogs.questions.last().colour, st.clError);
    }
}

TEST_F(LinkOnSockets, SendingWhileNobodyListensIsNoError)
{
    // A free port nobody listens on: both sends succeed, FlagUDPOK stays set and both are traced.
    st.PortRadio = text(freePort());
    EXPECT_TRUE(ctl->SendUDPMessage(st.PortRadio, helloMessage(kRadio)));
    EXPECT_TRUE(ctl->SendUDPMessage(st.PortRadio, helloMessage(kRadio)));
    EXPECT_TRUE(st.FlagUDPOK);
    EXPECT_TRUE(dialogs.questions.isEmpty());
    EXPECT_EQ(sentTrace(), QStringList({"ZAROzuzovo,QEBRadio,0,HELLO", "ZAROzuzovo,QEBRadio,0,HELLO"}));
}

TEST_F(LinkOnSockets, ABurstOfTenThousandSpotsNeitherCrashesNorBlocks)
{
    int spots = 0;
    QObject::connect(ctl.get(), &LinkController::clusterSpotReceived, [&](const QString&, double) { ++spots; });
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < 10000; ++i)
        peer.sendTo("QEBCluster,ZAROzuzovo,1,C,DL" + QByteArray::number(i) + "ABC,xx14025.5,CQ\r\n", receiver.boundPort());
    // Until all came or nothing more comes.
    for (int last = -1; spots != last && spots < 10000;) {
        last = spots;
        waitFor([&] { return spots == 10000; }, 300);
    }
    // The loopback may drop some of a burst, but what came was handled, and the link still answers.
    EXPECT_GT(spots, 0);
    arrive("QEBLog,ZAROzuzovo,0,HELLO\r\n");
    ASSERT_TRUE(waitFor([&] { return !log.got.isEmpty(); }));
    EXPECT_EQ(log.got.last(), "ZAROzuzovo,QEBLog,0,ON\r\n");
    // The whole burst, including the later answer, must take under ten seconds.
    EXPECT_LT(timer.elapsed(), 10000);
}

namespace {

// The controller with the recording fake for both sockets: the order of everything sent, and
// the failures no real loopback socket shows.
class LinkOnFake : public ::testing::Test {
protected:
    void SetUp() override
    {
        st.PortCluster = "8673";
        st.portLog = "2237";
        st.portLink = "7373";
        st.PortRadio = "8888";
        st.PortEditor = "8686";
        st.PortContest = "1946";
        st.FlagUDPOK = true;
        // A set error colour, so the dialog colour checks compare against a known value.
        st.clError = rgbColour(255, 128, 128);
    }
    // Turns literal pairs into the list form that FakeDatagramSocket::sent holds.
    QList<QPair<quint16, QByteArray>> sent(std::initializer_list<QPair<quint16, const char*>> list)
    {
        QList<QPair<quint16, QByteArray>> out;
        for (const auto& [port, bytes] : list)
            out.append({port, QByteArray(bytes)});
        return out;
    }

    SharedState st;
    qeb::test::FakeDatagramSocket receiver, sender;
    RecordingTrace trace;
    RecordingDialog dialogs;
    // ctl is built before SetUp fills st, so the ports expected below show that the controller
    // reads st when it sends, not when it is built.
    LinkController ctl{st, receiver, sender, trace, dialogs};
};

} // namespace

TEST_F(LinkOnFake, TheProgramsOwnMessagesGoWhereTheyBelongInOrder)
{
    // With cwmethod 2, CW text is sent (compare the next test).
    st.cwmethod = 2;
    ctl.sendShutdownMessages();
    ctl.sendMode("CW");
    ctl.sendCwText("TU 5NN");
    ctl.sendTxOff();
    ctl.QEBLinkminimize1Click();
    ctl.EditqeblogClick();
    ctl.EditqeblinkClick();
    ctl.EditqebradioClick();
    ctl.ComboBox1Click(3);
    ctl.FindcallinQEBlog1Click(" DL1ABC ");
    ctl.CopycalltoQEBCluserAlertcalllist("DL1ABC");
    st.ContestName = "CQ WW";
    st.FlagAddContenstnameInDXSpot = true;
    ctl.SpeedButtonclusterClick("DL1ABC", "14025.5");
    // Read in call order: two OFFs for shutdown, then mode, CW text, two link commands, three
    // hellos from the edit clicks, filter tab 3, the trimmed call for the log, the alert list
    // entry, and the spot with the contest name appended.
    EXPECT_EQ(sender.sent, sent({{8673, "ZAROzuzovo,QEBCluster,0,OFF\r\n"},
                                 {7373, "ZAROzuzovo,QEBLink,0,OFF\r\n"},
                                 {7373, "ZAROzuzovo,QEBLink,9,M,CW\r\n"},
                                 {7373, "ZAROzuzovo,QEBLink,9,T,TU 5NN\r\n"},
                                 {7373, "ZAROzuzovo,QEBLink,9,X,73\r\n"},
                                 {7373, "ZAROzuzovo,QEBLink,9,Z,73\r\n"},
                                 {2237, "ZAROzuzovo,QEBLog,0,HELLO\r\n"},
                                 {7373, "ZAROzuzovo,QEBLink,0,HELLO\r\n"},
                                 {8888, "ZAROzuzovo,QEBRadio,0,HELLO\r\n"},
                                 {8673, "ZAROzuzovo,QEBCluster,8,F,3,73\r\n"},
                                 {2237, "ZAROzuzovo,QEBLog,1,T,DL1ABC\r\n"},
                                 {8673, "ZAROzuzovo,QEBCluster,3,L,DL1ABC\r\n"},
                                 {8673, "ZAROzuzovo,QEBCluster,6,DL1ABC,14025.5,CQ WW  \r\n"}}));
}

TEST_F(LinkOnFake, LogRecordsAndCwFollowTheirSettings)
{
    struct Case {
        int logloc;
        int cwmethod;
        bool sent;
    };
    // logloc 0 or 2 with cwmethod 2 send both datagrams; logloc 1 with cwmethod 0 and logloc 3
    // with cwmethod 1 send neither.
    for (const Case c : {Case{0, 2, true}, Case{1, 0, false}, Case{2, 2, true}, Case{3, 1, false}}) {
        sender.sent.clear();
        st.NCLogloc = c.logloc;
        st.cwmethod = c.cwmethod;
        ctl.sendLogRecord("<CALL:6>DL1ABC <EOR>");
        ctl.sendCwText("CQ");
        // The log record follows the own name after "<Command:3>LOG ", with no target or code
        // fields.
        const auto want = c.sent ? sent({{2237, "ZAROzuzovo,<Command:3>LOG <CALL:6>DL1ABC <EOR>\r\n"},
                                         {7373, "ZAROzuzovo,QEBLink,9,T,CQ\r\n"}})
                                 : sent({});
        EXPECT_EQ(sender.sent, want) << c.logloc;
    }
}

TEST_F(LinkOnFake, SendErrorsStopSendingAndAreReportedOnce)
{
    sender.failSends = true;
    // The first failure clears FlagUDPOK, so two failed sends leave one trace line and one
    // question; the question names the contest port (8673), the trace the target.
    EXPECT_FALSE(ctl.SendUDPMessage(st.PortRadio, helloMessage(kRadio)));
    EXPECT_FALSE(ctl.SendUDPMessage(st.PortRadio, helloMessage(kRadio)));
    EXPECT_FALSE(st.FlagUDPOK);
    EXPECT_EQ(ctl.lamp(Lamp::Own).colour, statusColour(1));
    EXPECT_EQ(trace.lines, (QList<qeb::test::TraceLine>{{"Error", "UDP WS2 Excaption error in 8888"}}));
    ASSERT_EQ(dialogs.questions.size(), 1);
    EXPECT_EQ(dialogs.questions[0].caption, "UDP WS2 sending error");
    EXPECT_EQ(dialogs.questions[0].text, " from8673");
    EXPECT_EQ(dialogs.questions[0].colour, st.clError);

    // A port that is no number.
    sender.failSends = false;
    st.FlagUDPOK = true;
    trace.lines.clear();
    // A port that is no number fails before the socket is used and is traced as a queueing error.
    EXPECT_FALSE(ctl.SendUDPMessage("88x8", helloMessage(kRadio)));
    EXPECT_FALSE(st.FlagUDPOK);
    EXPECT_EQ(trace.lines, (QList<qeb::test::TraceLine>{
                               {"Error", "Queueing UDP WS2 message from 8673 to Port 88x8 ZAROzuzovo,QEBRadio,0,HELLO"}}));
    EXPECT_TRUE(sender.sent.isEmpty());

    // The alert list refuses an empty call before anything is sent.
    st.FlagUDPOK = true;
    // A call of spaces only counts as empty.
    ctl.CopycalltoQEBCluserAlertcalllist("   ");
    EXPECT_TRUE(sender.sent.isEmpty());
    EXPECT_EQ(dialogs.questions.last().text, "No call entered");
}

TEST_F(LinkOnFake, AReceiveErrorIsTraced)
{
    // The fake reports "Connection refused", but the trace line holds only a fixed text.
    receiver.failReceiving();
    EXPECT_EQ(trace.lines, (QList<qeb::test::TraceLine>{{"Error", "UDP WS1 Receiving error"}}));
}
