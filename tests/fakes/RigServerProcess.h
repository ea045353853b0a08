// Hamlib's rig server with the dummy radio (rigctld -m 1) on 127.0.0.1 at a free port, started
// by the test and stopped by its process id; and rigctl to look at or retune that radio the way
// another program would.
#pragma once

#include "fakes/TestHelpers.h"

#include <QProcess>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

namespace qeb::test {

inline quint16 freeTcpPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

class RigServerProcess {
public:
    explicit RigServerProcess(quint16 port = freeTcpPort()) : port_(port) {}
    ~RigServerProcess() { stop(); }

    quint16 port() const { return port_; }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }

    // Starts rigctld and waits until its port takes connections.
    bool start()
    {
        process_.setProgram(QStringLiteral("rigctld"));
        process_.setArguments({QStringLiteral("-m"), QStringLiteral("1"), QStringLiteral("-T"), QStringLiteral("127.0.0.1"),
                               QStringLiteral("-t"), QString::number(port_)});
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.start();
        if (!process_.waitForStarted(5000))
            return false;
        return waitFor([this] {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, port_);
            const bool up = probe.waitForConnected(100);
            probe.abort();
            return up;
        }, 5000);
    }

    // Ends the server (SIGKILL to its process id: gone at once, as when it crashes).
    void stop()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.kill();
        process_.waitForFinished(3000);
    }

    // Runs rigctl against this server with `command` ("F 7025000", "M CW 500", "f"); its
    // standard output, trimmed.
    QString rigctl(const QString& command) const
    {
        QProcess p;
        p.start(QStringLiteral("rigctl"), QStringList{QStringLiteral("-m"), QStringLiteral("2"), QStringLiteral("-r"), address()}
                                              + command.split(QLatin1Char(' ')));
        p.waitForFinished(5000);
        return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
    }

private:
    quint16 port_;
    QProcess process_;
};

} // namespace qeb::test
