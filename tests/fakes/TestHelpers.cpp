#include "fakes/TestHelpers.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <stdexcept>

namespace qeb::test {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return f.readAll();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

QString corpusPath(const QString& relative)
{
    return QStringLiteral(QEB_CORPUS_DIR "/") + relative;
}

bool startProgram(QProcess& program, const QString& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(QEB_PROGRAM), {QStringLiteral("--home"), home});
    if (!program.waitForStarted(10000))
        return false;
    const QString madeAtStart = QDir(home).filePath(QStringLiteral("Cabrillo"));
    for (int i = 0; i < 200 && !QDir(madeAtStart).exists(); ++i)
        QThread::msleep(50);
    return QDir(madeAtStart).exists();
}

} // namespace qeb::test
