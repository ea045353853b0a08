#include "fakes/TestHelpers.h"

#include <QFile>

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

} // namespace qeb::test
