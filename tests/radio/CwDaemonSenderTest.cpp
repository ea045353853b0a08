// Sending CW through a real cwdaemon, started by the test on a free loopback port with its
// dummy keying device and no sound, and stopped by its process id.
#include "core/SharedState.h"
#include "fakes/TestHelpers.h"
#include "radio/CwDaemonSender.h"

#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <signal.h>

using namespace qeb;
using namespace qeb::test;

namespace {

const QString kDaemon = QStringLiteral("/usr/sbin/cwdaemon");

quint16 freeUdpPort()
{
    QUdpSocket probe;
    if (!probe.bind(QHostAddress(QHostAddress::LocalHost), 0, QAbstractSocket::DontShareAddress))
        return 0;
    return probe.localPort();
}

bool portTaken(quint16 port)
{
    QUdpSocket probe;
    return !probe.bind(QHostAddress(QHostAddress::LocalHost), port, QAbstractSocket::DontShareAddress);
}

// cwdaemon in the foreground; what it prints is collected in `output`.
struct Daemon {
    QProcess process;
    QByteArray output;
    quint16 port = 0;

    // Starts cwdaemon on a free port and waits until it listens there. A port somebody else
    // took in the meantime makes cwdaemon give up; then another port is tried.
    bool start()
    {
        process.setProcessChannelMode(QProcess::MergedChannels);
        QObject::connect(&process, &QProcess::readyRead, [this] { output += process.readAll(); });
        for (int attempt = 0; attempt < 3; ++attempt) {
            port = freeUdpPort();
            if (port == 0)
                return false;
            process.start(kDaemon, {"-n", "-d", "null", "-x", "n", "-y", "i", "-p", QString::number(port)});
            if (!process.waitForStarted(5000))
                return false;
            waitFor([this] { return portTaken(port) || process.state() == QProcess::NotRunning; }, 10000);
            if (process.state() == QProcess::Running && portTaken(port))
                return true;
            stop();
        }
        return false;
    }
    void stop()
    {
        if (process.state() != QProcess::NotRunning && process.processId() > 0) {
            ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
            if (!process.waitForFinished(3000))
                ::kill(static_cast<pid_t>(process.processId()), SIGKILL);
        }
        process.waitForFinished(3000);
    }
    ~Daemon() { stop(); }
    bool printed(const QByteArray& text, int timeoutMs = 10000)
    {
        return waitFor([&] { return output.contains(text); }, timeoutMs);
    }
};

} // namespace

TEST(CwDaemonSender, TextRequestsAreCapitalsWithoutTheDaemonsControlCharacters)
{
    EXPECT_EQ(CwDaemonSender::textRequest("cq test de dl1abc"), "CQ TEST DE DL1ABC");
    // "+", "-" and "~" would change cwdaemon's speed or add pauses; ESC would start a request.
    EXPECT_EQ(CwDaemonSender::textRequest("5nn+001-~x\x1b" "2"), "5NN001X2");
}

TEST(CwDaemonSender, CwdaemonKeysTheTextAndSaysWhenItIsDone)
{
    if (!QFile::exists(kDaemon))
        GTEST_SKIP() << kDaemon.toStdString() << " is not installed (scripts/setup.sh installs cwdaemon)";
    Daemon daemon;
    ASSERT_TRUE(daemon.start()) << daemon.output.toStdString();

    SharedState st;
    st.cwdaemonport = daemon.port;
    CwDaemonSender sender(st);
    EXPECT_NE(sender.localPort(), 0);
    int finished = 0;
    int aborted = 0;
    QObject::connect(&sender, &CwDaemonSender::sendingFinished, [&] { ++finished; });
    QObject::connect(&sender, &CwDaemonSender::sendingAborted, [&] { ++aborted; });

    // Speeds: taken as asked, or clamped into what cwdaemon accepts.
    QString error;
    ASSERT_TRUE(sender.setSpeed(35, &error)) << error.toStdString();
    EXPECT_TRUE(daemon.printed("requested morse speed [wpm]: \"35\"")) << daemon.output.toStdString();
    ASSERT_TRUE(sender.setSpeed(99, &error));
    EXPECT_TRUE(daemon.printed("requested morse speed [wpm]: \"60\"")) << daemon.output.toStdString();
    EXPECT_FALSE(daemon.output.contains("invalid")) << daemon.output.toStdString();

    ASSERT_TRUE(sender.send("test e", &error)) << error.toStdString();
    EXPECT_TRUE(sender.busy());
    ASSERT_TRUE(waitFor([&] { return finished == 1; }, 10000)) << daemon.output.toStdString();
    EXPECT_FALSE(sender.busy());
    EXPECT_TRUE(daemon.output.contains("request: \"TEST E\"")) << daemon.output.toStdString();

    // TX OFF at the slowest speed: cwdaemon stops and confirms; the text is never finished.
    ASSERT_TRUE(sender.setSpeed(4));
    ASSERT_TRUE(daemon.printed("requested morse speed [wpm]: \"4\"")) << daemon.output.toStdString();
    ASSERT_TRUE(sender.send("paris paris paris"));
    EXPECT_TRUE(sender.busy());
    ASSERT_TRUE(daemon.printed("request: \"PARIS PARIS PARIS\"")) << daemon.output.toStdString();
    ASSERT_TRUE(sender.abort(&error)) << error.toStdString();
    EXPECT_FALSE(sender.busy());
    ASSERT_TRUE(waitFor([&] { return aborted == 1; }, 5000)) << daemon.output.toStdString();
    EXPECT_EQ(finished, 1);

    // And it keys again afterwards.
    ASSERT_TRUE(sender.setSpeed(60));
    ASSERT_TRUE(sender.send("e"));
    ASSERT_TRUE(waitFor([&] { return finished == 2; }, 10000)) << daemon.output.toStdString();
    EXPECT_EQ(aborted, 1);
}

TEST(CwDaemonSender, LongTextGoesInPiecesWithTheReplyRequestBeforeTheLast)
{
    // A stand-in for cwdaemon on loopback, to see the datagrams as they arrive.
    QUdpSocket daemon;
    ASSERT_TRUE(daemon.bind(QHostAddress(QHostAddress::LocalHost), 0));
    SharedState st;
    st.cwdaemonport = daemon.localPort();
    CwDaemonSender sender(st);
    int finished = 0;
    QObject::connect(&sender, &CwDaemonSender::sendingFinished, [&] { ++finished; });

    const QString text = QString(250, QLatin1Char('e')) + QStringLiteral("k");
    ASSERT_TRUE(sender.send(text));
    QList<QByteArray> got;
    quint16 from = 0;
    ASSERT_TRUE(waitFor([&] {
        while (daemon.hasPendingDatagrams()) {
            QHostAddress address;
            QByteArray d(int(daemon.pendingDatagramSize()), '\0');
            daemon.readDatagram(d.data(), d.size(), &address, &from);
            EXPECT_EQ(address, QHostAddress(QHostAddress::LocalHost));
            got << d;
        }
        return got.size() == 3;
    }));
    EXPECT_EQ(from, sender.localPort());
    EXPECT_EQ(got[0], QByteArray(200, 'E'));
    ASSERT_TRUE(got[1].startsWith("\x1bh"));
    EXPECT_EQ(got[2], QByteArray(50, 'E') + "K");
    const QByteArray token = got[1].mid(2);
    EXPECT_FALSE(token.isEmpty());

    // A stranger's answer counts for nothing; the daemon's answer ends the sending.
    QUdpSocket stranger;
    ASSERT_TRUE(stranger.bind(QHostAddress(QHostAddress::LocalHost), 0));
    stranger.writeDatagram("h" + token + "\r\n", QHostAddress(QHostAddress::LocalHost), from);
    waitFor([] { return false; }, 200);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(sender.busy());
    daemon.writeDatagram("h" + token + "\r\n", QHostAddress(QHostAddress::LocalHost), from);
    ASSERT_TRUE(waitFor([&] { return finished == 1; }));
    EXPECT_FALSE(sender.busy());
}
