// The rig control client: connecting, the three events, tuning, and staying responsive while a
// radio is silent. Against fake radios for the rules and against Hamlib's rigctld with the
// dummy radio for the real thing.
#include "fakes/FakeRigPort.h"
#include "fakes/RecordingPorts.h"
#include "fakes/RigServerProcess.h"
#include "fakes/TestHelpers.h"
#include "radio/RigClient.h"
#include "radio/RigWorker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>

using namespace qeb;
using namespace qeb::test;

namespace {

// The station's error colour, checked against the colour passed to each error dialog.
constexpr Colour kErrorColour = 0x0000FF;

// Two radios of model 2, each at a local address, polled every 20 ms. With rigctld behind them,
// model 2 reports itself as "NET rigctl". Radio 1 starts as the active one.
struct Station {
    Station()
    {
        st.clError = kErrorColour;
        st.URLOmniRig = "rigctld";
        st.activeradio = 1;
        st.rigPollMs = 20;
        st.rig[0] = {2, "127.0.0.1:4532", 0, 1, QString()};
        st.rig[1] = {2, "127.0.0.1:4534", 0, 1, QString()};
    }
    SharedState st;
    RecordingDialog dialogs;
    RecordingTrace trace;
};

// Two fake radios and a factory that hands out ports to them, counting the calls.
struct FakeRadios {
    // The test and every port from the factory share these radio objects, so readings set here are
    // what the ports return.
    std::shared_ptr<FakeRadio> radio[2] = {std::make_shared<FakeRadio>(), std::make_shared<FakeRadio>()};
    // Counts the ports made; used to show that connecting again while connected makes none.
    std::shared_ptr<std::atomic<int>> made = std::make_shared<std::atomic<int>>(0);
    RigPortFactory factory()
    {
        // The factory captures its own copies of the shared pointers. n is the radio number, 1 or
        // 2, and picks index n - 1.
        return [radios = std::array{radio[0], radio[1]}, made = made](int n, const SharedState::RigSettings&) {
            ++*made;
            return std::unique_ptr<RigPort>(std::make_unique<FakeRigPort>(radios[n - 1]));
        };
    }
};

// The radio numbers each of the client's events carried, in order.
struct Events {
    explicit Events(RigClient& client)
    {
        QObject::connect(&client, &RigClient::RigTypeChangeEvent, [this](int rig) { types.append(rig); });
        QObject::connect(&client, &RigClient::StatusChangeEvent, [this](int rig) { statuses.append(rig); });
        QObject::connect(&client, &RigClient::ParamsChangeEvent, [this](int rig) { params.append(rig); });
    }
    QList<int> types;
    QList<int> statuses;
    QList<int> params;
};

} // namespace

TEST(RigClient, ARadioThatCannotBeMadeLeavesRigControlOffAndSaysSo)
{
    Station s;
    // rig[1] is radio 2. One radio that cannot be made leaves the whole client unconnected, with
    // no parameter events, and radio 1 keeps "Not connected".
    s.st.rig[1].model = 999999; // Hamlib knows no such model
    RigClient client(s.st, s.dialogs, s.trace);
    Events events(client);
    EXPECT_FALSE(client.CreateRigControl());
    EXPECT_FALSE(client.connected());
    ASSERT_EQ(s.dialogs.questions.size(), 1);
    EXPECT_EQ(s.dialogs.questions[0].caption, "QEB Contest error");
    EXPECT_EQ(s.dialogs.questions[0].text, "Rig control is not available, radio control inactive");
    EXPECT_EQ(s.dialogs.questions[0].colour, kErrorColour);
    EXPECT_TRUE(events.params.isEmpty());
    EXPECT_EQ(client.radio(1).statusText, "Not connected");
}

TEST(RigWorker, PostsAReadingOnlyWhenItChangesAndReopensARadioThatStoppedAnswering)
{
    auto radio = std::make_shared<FakeRadio>();
    radio->setReading(onlineReading(14025000, "CW"));
    // The worker runs in the test's thread, so its readings are delivered straight to the lambda
    // below.
    RigWorker worker(1, std::make_unique<FakeRigPort>(radio), 5, 5); // in this thread: the test drives it
    QList<RigReading> posted;
    QObject::connect(&worker, &RigWorker::readingChanged, [&](int n, const RigReading& r) {
        EXPECT_EQ(n, 1);
        posted.append(r);
    });
    worker.start();
    // Ten reads of an unchanged radio post only the first reading, after a single open.
    ASSERT_TRUE(waitFor([&] { return radio->reads() >= 10; }));
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted[0], onlineReading(14025000, "CW"));
    EXPECT_EQ(radio->openAttempts(), 1);

    radio->setReading(onlineReading(14025000, "USB"));
    ASSERT_TRUE(waitFor([&] { return posted.size() == 2; }));
    EXPECT_EQ(posted[1].mode, "USB");

    // The radio stops answering: posted once, and the port is opened afresh until it answers.
    const RigReading silent{false, "Dummy", "Not responding", 0, QString()};
    radio->setReading(silent);
    // The silent reading is posted once. While the radio stays silent the worker keeps reopening
    // the port (four attempts here) without posting again.
    ASSERT_TRUE(waitFor([&] { return radio->openAttempts() >= 4; }));
    ASSERT_EQ(posted.size(), 3);
    EXPECT_EQ(posted[2], silent);
    radio->setReading(onlineReading(7025000, "CW"));
    ASSERT_TRUE(waitFor([&] { return posted.size() == 4; }));
    EXPECT_TRUE(posted[3].online);

    // A new frequency is read back at once.
    worker.setFrequency(7030000);
    EXPECT_EQ(radio->tuned(), QList<qint64>{7030000});
    ASSERT_EQ(posted.size(), 5);
    EXPECT_EQ(posted[4].frequencyHz, 7030000);
}

TEST(RigClient, ConnectingRaisesEveryEventOnceThenOnlyChangesArePosted)
{
    Station s;
    FakeRadios fakes;
    fakes.radio[0]->setReading(onlineReading(14025000, "CW"));
    // Radio 2's port cannot be opened, so only radio 1 comes online.
    fakes.radio[1]->setOpens(false);
    RigClient client(s.st, s.dialogs, s.trace, fakes.factory());
    Events events(client);
    const QList<int>& params = events.params;

    ASSERT_TRUE(client.CreateRigControl());
    EXPECT_TRUE(client.connected());
    // The windows get both radios' first state at once.
    EXPECT_EQ(events.types, (QList<int>{1, 2}));
    EXPECT_EQ(events.statuses, (QList<int>{1, 2}));
    EXPECT_EQ(events.params, (QList<int>{1, 2}));

    ASSERT_TRUE(waitFor([&] { return client.radio(1).online; }));
    const RadioData& r1 = client.radio(1);
    EXPECT_EQ(r1.rigType, "Dummy");
    EXPECT_EQ(r1.statusText, "Online");
    EXPECT_EQ(r1.frequencyHz, 14025000);
    // The frequency is shown in MHz with six decimals, and the band follows from it: 14.025 MHz is
    // the 20 m band.
    EXPECT_EQ(r1.frequencyText, "14.025000");
    EXPECT_EQ(r1.mode, "CW");
    EXPECT_EQ(r1.band, "20");
    EXPECT_FALSE(client.radio(2).online);

    // Many polls of an unchanged radio post nothing.
    const int paramsSeen = params.size();
    const int reads = fakes.radio[0]->reads();
    ASSERT_TRUE(waitFor([&] { return fakes.radio[0]->reads() >= reads + 10; }));
    // Readings arrive as queued signals, so pending events are processed before the count is
    // compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(params.size(), paramsSeen);

    // A change is posted once.
    fakes.radio[0]->setReading(onlineReading(7025000, "LSB"));
    ASSERT_TRUE(waitFor([&] { return client.radio(1).frequencyHz == 7025000; }));
    EXPECT_EQ(client.radio(1).band, "40");
    EXPECT_EQ(client.radio(1).mode, "LSB");
    const int reads2 = fakes.radio[0]->reads();
    ASSERT_TRUE(waitFor([&] { return fakes.radio[0]->reads() >= reads2 + 5; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(params.size(), paramsSeen + 1);
    EXPECT_EQ(params.last(), 1);

    // A second connect while connected makes nothing new.
    EXPECT_EQ(fakes.made->load(), 2);
    EXPECT_TRUE(client.CreateRigControl());
    EXPECT_EQ(fakes.made->load(), 2);

    // A radio that cannot be opened is tried again.
    const int attempts = fakes.radio[1]->openAttempts();
    // The new delay only reaches workers started later, so the client is killed and created again.
    // Killing it resets radio 1 to offline and "Not connected".
    client.setReconnectDelayMs(20); // takes effect for workers started from now on
    client.KillRigControl();
    EXPECT_FALSE(client.connected());
    EXPECT_FALSE(client.radio(1).online);
    EXPECT_EQ(client.radio(1).statusText, "Not connected");
    ASSERT_TRUE(client.CreateRigControl());
    // Radio 2 is retried at least three times before it is allowed to open, and then reports the
    // rig type its reading gives.
    ASSERT_TRUE(waitFor([&] { return fakes.radio[1]->openAttempts() >= attempts + 3; }));
    fakes.radio[1]->setOpens(true);
    fakes.radio[1]->setReading(onlineReading(3550000, "USB", "Other"));
    ASSERT_TRUE(waitFor([&] { return client.radio(2).online; }));
    EXPECT_EQ(client.radio(2).rigType, "Other");
    EXPECT_EQ(client.radio(2).frequencyText, "3.550000");
    EXPECT_EQ(client.radio(2).band, "80");
}

TEST(RigClient, FrequenciesGoToTheActiveRadioOnlyWhenItIsOnline)
{
    Station s;
    FakeRadios fakes;
    fakes.radio[0]->setReading(onlineReading(14025000, "CW"));
    fakes.radio[1]->setReading(onlineReading(21025000, "CW"));
    RigClient client(s.st, s.dialogs, s.trace, fakes.factory());

    // Not connected: nothing is sent anywhere.
    client.SetRadio1frequency(1, 7000000);
    ASSERT_TRUE(client.CreateRigControl());
    ASSERT_TRUE(waitFor([&] { return client.radio(1).online && client.radio(2).online; }));

    // Setradiofreq reads the text as MHz after trimming and tunes the active radio in Hz.
    // "3.5000004" gives 3500000, with no part of a hertz kept.
    const struct {
        int activeradio;
        const char* text;
        int radio;
        qint64 hz;
    } cases[] = {
        {1, "7.025", 1, 7025000},
        {2, " 14.0705 ", 2, 14070500},
        {2, "1296.2", 2, 1296200000},
        {1, "3.5000004", 1, 3500000},
    };
    for (const auto& c : cases) {
        s.st.activeradio = c.activeradio;
        const int before = fakes.radio[c.radio - 1]->tuned().size();
        client.Setradiofreq(c.text);
        // Tuning happens in the radio's worker, so the test waits for the tune to arrive.
        ASSERT_TRUE(waitFor([&] { return fakes.radio[c.radio - 1]->tuned().size() == before + 1; })) << c.text;
        EXPECT_EQ(fakes.radio[c.radio - 1]->tuned().last(), c.hz) << c.text;
        // The new frequency is read back and shown.
        EXPECT_TRUE(waitFor([&] { return client.radio(c.radio).frequencyHz == c.hz; })) << c.text;
    }
    EXPECT_TRUE(s.dialogs.questions.isEmpty());

    // An empty or unreadable frequency is refused with a message, and nothing is sent.
    const QList<qint64> tuned1 = fakes.radio[0]->tuned();
    const QList<qint64> tuned2 = fakes.radio[1]->tuned();
    // A blank text gets "No freqency". A comma and a negative value both get the not-a-number
    // message quoting the text. None of them tunes either radio.
    client.Setradiofreq("   ");
    client.Setradiofreq("14,0x");
    client.Setradiofreq("-7.0");
    ASSERT_EQ(s.dialogs.questions.size(), 3);
    EXPECT_EQ(s.dialogs.questions[0].caption, "QEB Contest error");
    EXPECT_EQ(s.dialogs.questions[0].text, "No freqency");
    EXPECT_EQ(s.dialogs.questions[0].colour, kErrorColour);
    EXPECT_EQ(s.dialogs.questions[1].text, "The frequency \"14,0x\" is not a number of MHz");
    EXPECT_EQ(s.dialogs.questions[2].text, "The frequency \"-7.0\" is not a number of MHz");

    // An offline radio is not tuned.
    fakes.radio[0]->setReading(RigReading{false, "Dummy", "Not responding", 0, QString()});
    ASSERT_TRUE(waitFor([&] { return !client.radio(1).online; }));
    client.SetRadio1frequency(1, 7030000);
    s.st.activeradio = 1;
    client.Setradiofreq("7.030");
    // Radio 2 still is online: a request to it after these arrives, the others never do.
    client.SetRadio1frequency(2, 28025000);
    ASSERT_TRUE(waitFor([&] { return fakes.radio[1]->tuned().size() == tuned2.size() + 1; }));
    EXPECT_EQ(fakes.radio[0]->tuned(), tuned1);
    EXPECT_TRUE(s.trace.lines.contains(TraceLine{"Radio", "Radio 1 is not online: 7030000 Hz not set"}));
}

TEST(RigClient, ARadioStuckInACallIsLeftBehindWhenTheClientGoes)
{
    Station s;
    FakeRadios fakes;
    // Radio 1's open call blocks until released, so its worker never gets to read.
    fakes.radio[0]->holdOpens(true);
    fakes.radio[1]->setReading(onlineReading(7025000, "CW"));
    auto client = std::make_unique<RigClient>(s.st, s.dialogs, s.trace, fakes.factory());
    ASSERT_TRUE(client->CreateRigControl());
    ASSERT_TRUE(waitFor([&] { return fakes.radio[0]->openAttempts() == 1 && client->radio(2).online; }));

    QElapsedTimer stopping;
    stopping.start();
    // Destroying the client returns within 2 s. Radio 2's worker has stopped, while radio 1's
    // worker is left running with its port, and an error is traced.
    client.reset();
    EXPECT_LT(stopping.elapsed(), 2000);
    // Radio 2's worker has ended and closed its port; radio 1's is still in its call.
    EXPECT_FALSE(fakes.radio[1]->portAlive());
    EXPECT_TRUE(fakes.radio[0]->portAlive());
    EXPECT_EQ(s.trace.lines.last(), (TraceLine{"Error", "Rig control: Radio 1 did not stop in time"}));

    // The call returns: that worker ends on its own and gives its port back.
    fakes.radio[0]->holdOpens(false);
    EXPECT_TRUE(waitFor([&] { return !fakes.radio[0]->portAlive(); }));
    EXPECT_EQ(fakes.radio[0]->reads(), 0);
}

TEST(RigClient, FollowsTwoDummyRadiosBehindRigServers)
{
    // Real rigctld processes behind the two network radios.
    RigServerProcess server1;
    RigServerProcess server2;
    ASSERT_TRUE(server1.start());
    ASSERT_TRUE(server2.start());
    Station s;
    s.st.rig[0].address = server1.address();
    s.st.rig[1].address = server2.address();
    RigClient client(s.st, s.dialogs, s.trace);
    client.setReconnectDelayMs(200);
    Events events(client);

    ASSERT_TRUE(client.CreateRigControl());
    ASSERT_TRUE(waitFor([&] { return client.radio(1).online && client.radio(2).online; }, 5000));
    // The dummy radio's own start frequency is asked for directly and must match what the client
    // shows.
    const qint64 dummyHz = server1.rigctl("f").toLongLong();
    ASSERT_GT(dummyHz, 0);
    EXPECT_EQ(client.radio(1).frequencyHz, dummyHz);
    EXPECT_EQ(client.radio(1).frequencyText, formatnumberstring(dummyHz));
    EXPECT_EQ(client.radio(1).rigType, "NET rigctl");
    EXPECT_EQ(client.radio(1).statusText, "Online");
    // Connecting (1, 2), then each radio coming online.
    EXPECT_EQ(events.params.count(1), 2);
    EXPECT_EQ(events.params.count(2), 2);
    EXPECT_EQ(events.statuses.count(1), 2);
    EXPECT_EQ(events.types.count(1), 2);

    // Another program retunes radio 1.
    server1.rigctl("F 7025000");
    server1.rigctl("M CW 500");
    ASSERT_TRUE(waitFor([&] { return client.radio(1).frequencyText == "7.025000" && client.radio(1).mode == "CW"; }, 5000))
        << client.radio(1).frequencyText.toStdString() << " " << client.radio(1).mode.toStdString();
    EXPECT_EQ(client.radio(1).band, "40");
    // The packet mode PKTUSB is shown as "DIG".
    server2.rigctl("M PKTUSB 3000");
    ASSERT_TRUE(waitFor([&] { return client.radio(2).mode == "DIG"; }, 5000));

    // The program retunes radio 2.
    client.SetRadio1frequency(2, 14025000);
    ASSERT_TRUE(waitFor([&] { return client.radio(2).frequencyHz == 14025000; }, 5000));
    EXPECT_EQ(server2.rigctl("f"), "14025000");
    // Tuning radio 2 leaves radio 1 where the first server put it.
    EXPECT_EQ(client.radio(1).frequencyHz, 7025000);

    // The server goes away: radio 1 is offline, radio 2 carries on; it comes back: online.
    server1.stop();
    ASSERT_TRUE(waitFor([&] { return !client.radio(1).online; }, 5000));
    EXPECT_NE(client.radio(1).statusText, "Online");
    EXPECT_TRUE(client.radio(2).online);
    // The new server uses the old port, so radio 1 reconnects to the same address. The new dummy's
    // frequency is then read afresh.
    RigServerProcess again(server1.port());
    ASSERT_TRUE(again.start());
    ASSERT_TRUE(waitFor([&] { return client.radio(1).online; }, 5000));
    EXPECT_EQ(client.radio(1).statusText, "Online");
    EXPECT_EQ(client.radio(1).frequencyHz, again.rigctl("f").toLongLong());
}

TEST(RigClient, ARigServerStartedByTheProgramIsFollowed)
{
    Station s;
    const quint16 port = freeTcpPort();
    // Radio 1 goes to a free port on which runServer starts the server. Radio 2 is model 1, with
    // no address.
    s.st.rig[0].address = QStringLiteral("127.0.0.1:%1").arg(port);
    s.st.rig[1] = {1, QString(), 0, 1, QString()}; // the dummy radio, driven by Hamlib here
    RigClient client(s.st, s.dialogs, s.trace);
    client.setReconnectDelayMs(200);
    qint64 pid = 0;
    // An empty string means the server started, and pid receives its process id.
    ASSERT_EQ(client.runServer(1, &pid), "");
    ASSERT_GT(pid, 0);
    // The server is stopped by its process id however the test ends.
    const std::unique_ptr<qint64, void (*)(qint64*)> stopServer(&pid, [](qint64* p) { ::kill(static_cast<pid_t>(*p), SIGKILL); });
    ASSERT_TRUE(client.CreateRigControl());
    const bool online = waitFor([&] { return client.radio(1).online && client.radio(2).online; }, 8000);
    ASSERT_TRUE(online) << client.radio(1).statusText.toStdString() << " / " << client.radio(2).statusText.toStdString();
    EXPECT_EQ(client.radio(2).rigType, "Dummy");
}

TEST(RigClient, ASilentServerNeverHoldsUpTheProgram)
{
    // A server that takes connections and never answers.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    Station s;
    s.st.rig[0].address = QStringLiteral("127.0.0.1:%1").arg(silent.serverPort());
    s.st.rig[1].address = QStringLiteral("127.0.0.1:%1").arg(silent.serverPort());

    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longestGap = 0;
    QTimer ticker;
    ticker.setInterval(10);
    // The ticker fires every 10 ms, and the longest gap between ticks measures how long the event
    // loop was ever blocked.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longestGap = std::max(longestGap, now - last);
        last = now;
    });

    auto client = std::make_unique<RigClient>(s.st, s.dialogs, s.trace);
    clock.start();
    ticker.start();
    ASSERT_TRUE(client->CreateRigControl());
    // Both radios point at the silent server. Radio 1 must reach a "Not responding" status without
    // the event loop stalling.
    ASSERT_TRUE(waitFor([&] { return client->radio(1).statusText.startsWith("Not responding"); }, 5000))
        << client->radio(1).statusText.toStdString();
    EXPECT_FALSE(client->radio(1).online);
    // The operator tunes meanwhile: ignored, the radio is not online.
    client->SetRadio1frequency(1, 7025000);
    // The predicate is never true, so this waits the full 1500 ms while the ticker measures gaps
    // under 200 ms.
    waitFor([] { return false; }, 1500);
    EXPECT_LT(longestGap, 200);
    EXPECT_TRUE(s.dialogs.questions.isEmpty());

    QElapsedTimer stopping;
    stopping.start();
    // Even with both workers stuck on a silent server, destroying the client takes under 2 s.
    client.reset();
    EXPECT_LT(stopping.elapsed(), 2000);
}

TEST(RigClient, AServerThatAnswersGarbageLeavesTheRadioOffline)
{
    // A server that answers every request with noise.
    QTcpServer noisy;
    ASSERT_TRUE(noisy.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&noisy, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* peer = noisy.nextPendingConnection()) {
            // Every request gets an error line, control bytes and a frequency that is not a
            // number. After 2.5 s the radio must still be offline, with no dialog shown.
            QObject::connect(peer, &QTcpSocket::readyRead, peer, [peer] {
                peer->readAll();
                peer->write("RPRT x\n\x01\x02garbage;;;\nFREQ=banana\n");
            });
        }
    });
    Station s;
    s.st.rig[0].address = QStringLiteral("127.0.0.1:%1").arg(noisy.serverPort());
    s.st.rig[1].address = s.st.rig[0].address;
    auto client = std::make_unique<RigClient>(s.st, s.dialogs, s.trace);
    ASSERT_TRUE(client->CreateRigControl());
    waitFor([] { return false; }, 2500);
    EXPECT_FALSE(client->radio(1).online) << client->radio(1).frequencyHz;
    EXPECT_NE(client->radio(1).statusText, QStringLiteral("Online"));
    EXPECT_TRUE(s.dialogs.questions.isEmpty());
    client.reset();
}
