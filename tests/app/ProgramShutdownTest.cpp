// The program itself, started as a process: the system's request to stop must not lose the
// configuration.
#include "fakes/TestHelpers.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

using namespace qeb::test;

TEST(ProgramShutdown, TerminationSignalsWriteTheConfiguration)
{
    for (int signalNumber : {SIGTERM, SIGINT}) {
        QTemporaryDir home;
        writeAll(home.filePath("zarozuzovo.ini"), "; my notes\r\n[Operator]\r\nCallsign=VK2ABC\r\n[Mine]\r\nkeep=1\r\n");
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(QEB_PROGRAM), {"--home", home.path()});
        ASSERT_TRUE(program.waitForStarted(10000));
        // The working folders appear once the window has started up.
        for (int i = 0; i < 200 && !QDir(home.filePath("Cabrillo")).exists(); ++i)
            QThread::msleep(50);
        ASSERT_TRUE(QDir(home.filePath("Cabrillo")).exists());
        QThread::msleep(300);
        ::kill(static_cast<pid_t>(program.processId()), signalNumber);
        ASSERT_TRUE(program.waitForFinished(10000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << signalNumber;
        const QByteArray ini = readAll(home.filePath("zarozuzovo.ini"));
        EXPECT_TRUE(ini.startsWith("; my notes\r\n[Operator]\r\nCallsign=VK2ABC\r\n")) << ini.left(200).constData();
        EXPECT_TRUE(ini.contains("[Mine]\r\nkeep=1\r\n"));
        EXPECT_TRUE(ini.contains("[Colours]\r\nError=12632256\r\n"));
        EXPECT_TRUE(ini.contains("Debug=0"));
    }
}

TEST(ProgramShutdown, ASecondProgramOnTheSameStationDirectoryStopsAndSaysWhy)
{
    QTemporaryDir home;
    writeAll(home.filePath("zarozuzovo.ini"), "[Operator]\r\nCallsign=VK2ABC\r\n");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess first;
    first.setProcessEnvironment(env);
    first.start(QStringLiteral(QEB_PROGRAM), {"--home", home.path()});
    ASSERT_TRUE(first.waitForStarted(10000));
    for (int i = 0; i < 200 && !QDir(home.filePath("Cabrillo")).exists(); ++i)
        QThread::msleep(50);

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(QEB_PROGRAM), {"--home", home.path()});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_TRUE(second.readAllStandardError().contains("already running")) << "second program";

    ::kill(static_cast<pid_t>(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(10000));
    // With the first one gone the station directory is free again.
    QProcess third;
    third.setProcessEnvironment(env);
    third.start(QStringLiteral(QEB_PROGRAM), {"--home", home.path()});
    ASSERT_TRUE(third.waitForStarted(10000));
    EXPECT_FALSE(third.waitForFinished(1500)); // still running
    ::kill(static_cast<pid_t>(third.processId()), SIGTERM);
    EXPECT_TRUE(third.waitForFinished(10000));
}
