/*
 * The file helpers throw std::runtime_error instead of returning a failure, and waitFor polls a
 * condition while pumping the Qt event loop. startProgram gives the program under test its own
 * free UDP ports in its settings file before launching it offscreen, then waits for a folder the
 * program makes when it starts.
 */
#include "fakes/TestHelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QHostAddress>
#include <QThread>
#include <QUdpSocket>

#include <stdexcept>
#include <utility>

namespace qeb::test {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened throws, so a test stops at once instead of going on with empty
    // bytes.
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return f.readAll();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A short write counts as a failure just like a failed open; Truncate drops anything the file
    // held before.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

QString corpusPath(const QString& relative)
{
    // The macro is pasted next to a string literal, so it must expand to a string literal itself.
    return QStringLiteral(QEB_CORPUS_DIR "/") + relative;
}

namespace {

// Two different UDP ports nobody uses on 127.0.0.1 right now.
std::pair<quint16, quint16> freeUdpPorts()
{
    QUdpSocket first;
    QUdpSocket second;
    // Port 0 lets the system choose; both sockets are still bound when the second one binds, so
    // the two ports differ.
    first.bind(QHostAddress::LocalHost, 0);
    second.bind(QHostAddress::LocalHost, 0);
    return {first.localPort(), second.localPort()};
}

} // namespace

bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // Each pass handles events for up to 20 ms, so `done` is checked about that often; it is asked
    // once more afterwards, so it still counts if it turns true on the last pass.
    while (!done() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

bool startProgram(QProcess& program, const QString& home)
{
    // Programs started side by side by the test runner must not fight over the station link's
    // ports: each gets free ones, unless its settings name ports already.
    const QString config = QDir(home).filePath(QStringLiteral("zarozuzovo.ini"));
    QFile ini(config);
    // A missing settings file reads as empty, so a new one is written holding only the UDP
    // section.
    const QByteArray text = ini.open(QIODevice::ReadOnly) ? ini.readAll() : QByteArray();
    ini.close();
    // A plain byte search: any "[UDP]" section, even one that names no ports, is left as it is.
    if (!text.contains("[UDP]")) {
        const auto [contest, log1] = freeUdpPorts();
        writeAll(config, text + "\r\n[UDP]\r\nPortContest=" + QByteArray::number(contest) + "\r\nPortLog1="
                             + QByteArray::number(log1) + "\r\n");
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(QEB_PROGRAM), {QStringLiteral("--home"), home});
    if (!program.waitForStarted(10000))
        return false;
    const QString madeAtStart = QDir(home).filePath(QStringLiteral("Cabrillo"));
    // 200 tries of 50 ms give the program about ten seconds to make its Cabrillo folder.
    for (int i = 0; i < 200 && !QDir(madeAtStart).exists(); ++i)
        QThread::msleep(50);
    return QDir(madeAtStart).exists();
}

} // namespace qeb::test
