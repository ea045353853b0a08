// Small helpers for tests that work with files.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QProcess;

namespace qeb::test {

QByteArray readAll(const QString& path);
void writeAll(const QString& path, const QByteArray& bytes);
QString corpusPath(const QString& relative); // a file of the shared real-world corpus

// Runs the event loop until `done` answers true or `timeoutMs` have passed; answers `done`.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 2000);

// Starts the program (offscreen) on the station directory `home` and waits until its window
// has started up, which the working folders it makes show. False when it did not get there.
bool startProgram(QProcess& program, const QString& home);

} // namespace qeb::test

