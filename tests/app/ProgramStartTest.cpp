// The program itself, started as a process: what start-up does to the station directory.
#include "fakes/TestHelpers.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

using namespace qeb::test;

TEST(ProgramStart, RemovesTemporariesOfInterruptedWritesAndNothingElse)
{
    QTemporaryDir home;
    QDir(home.path()).mkpath("Logs");
    QDir(home.path()).mkpath("Contests");
    // Each stale name is a dot, an .ini or .adi file name, a dot and six characters, at the top
    // and in Logs and Contests; the kept names show that a dot-led .txt file, a plain log and a
    // bare hidden file must survive.
    const QStringList stale = {".zarozuzovo.ini.Ab12Cd", "Logs/.K1ABC.adi.Zz99Yy", "Contests/.Sprint.ini.q1w2e3"};
    const QStringList kept = {"Logs/.notes.txt.abc123", "Logs/K1ABC.adi", ".hidden"};
    for (const QString& name : stale + kept)
        writeAll(home.filePath(name), "x");
    QProcess program;
    // The checks below run as soon as startProgram returns true, with no wait of their own.
    ASSERT_TRUE(startProgram(program, home.path()));
    for (const QString& name : stale)
        EXPECT_FALSE(QFile::exists(home.filePath(name))) << name.toStdString();
    for (const QString& name : kept)
        EXPECT_TRUE(QFile::exists(home.filePath(name))) << name.toStdString();
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    // After SIGTERM the program gets 10000 ms to exit before this expectation fails.
    EXPECT_TRUE(program.waitForFinished(10000));
}
