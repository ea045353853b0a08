// Small helpers for tests that work with files.
#pragma once

#include <QByteArray>
#include <QString>

namespace qeb::test {

QByteArray readAll(const QString& path);
void writeAll(const QString& path, const QByteArray& bytes);
QString corpusPath(const QString& relative); // a file of the shared real-world corpus

} // namespace qeb::test

