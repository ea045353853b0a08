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

// For each of SIGTERM and SIGINT, a fresh station directory holds a settings file with a comment
// and a section of the operator's own.
TEST(ProgramShutdown, TerminationSignalsWriteTheConfiguration)
{
    for (int signalNumber : {SIGTERM, SIGINT}) {
        QTemporaryDir home;
        writeAll(home.filePath("zarozuzovo.ini"), "; my notes\r\n[Operator]\r\nCallsign=VK2ABC\r\n[Mine]\r\nkeep=1\r\n");
        QProcess program;
        ASSERT_TRUE(startProgram(program, home.path()));
        // A fixed pause, so the program is running before the signal comes.
        QThread::msleep(300);
        ::kill(static_cast<pid_t>(program.processId()), signalNumber);
        ASSERT_TRUE(program.waitForFinished(10000));
        // NormalExit means the program ended itself; a process killed by the signal would end in a
        // crash exit.
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << signalNumber;
        const QByteArray ini = readAll(home.filePath("zarozuzovo.ini"));
        // The comment, the operator section and [Mine] must survive the write. Settings the
        // starting file lacked, such as the [Colours] values and Debug, must now appear.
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
    // The offscreen platform lets the Qt programs run without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess first;
    ASSERT_TRUE(startProgram(first, home.path()));

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(QEB_PROGRAM), {"--home", home.path()});
    ASSERT_TRUE(second.waitForFinished(10000));
    // The second program stops with exit code 1 and says another one is already running on this
    // station directory.
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_TRUE(second.readAllStandardError().contains("already running")) << "second program";

    ::kill(static_cast<pid_t>(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(10000));
    // With the first one gone the station directory is free again.
    QProcess third;
    third.setProcessEnvironment(env);
    third.start(QStringLiteral(QEB_PROGRAM), {"--home", home.path()});
    ASSERT_TRUE(third.waitForStarted(10000));
    // A program still running after 1.5 s shows that it was not refused.
    EXPECT_FALSE(third.waitForFinished(1500)); // still running
    ::kill(static_cast<pid_t>(third.processId()), SIGTERM);
    EXPECT_TRUE(third.waitForFinished(10000));
}

namespace {

QByteArray contestFile(const QString& name)
{
    // A one-day contest with only band 20, whose log and contest file are named after `name`, and
    // whose [Duplicates] section holds None=1.
    return QStringLiteral("[Contest]\r\nname=%1\r\nStart Year=2024\r\nStart Month=05\r\nStart Day=18\r\nStart Hour=00\r\n"
                          "Start Min=00\r\nEnd Year=2024\r\nEnd Month=05\r\nEnd Day=19\r\nEnd Hour=00\r\nEnd Min=00\r\n"
                          "[Bands]\r\n20=1\r\n[Files]\r\nlog book=%1.adi\r\ncontest file=%1.ini\r\n[Duplicates]\r\nNone=1\r\n")
        .arg(name)
        .toUtf8();
}

// Builds `qsos` records whose calls are `prefix` plus a 4-digit zero-padded number. For example,
// logOf("BB1", 500) runs from BB10000 to BB10499, 7 characters each, matching <CALL:7> for a
// 3-character prefix.
QByteArray logOf(const QString& prefix, int qsos)
{
    QByteArray text = "Written by hand\r\n<EOH>\r\n";
    for (int i = 0; i < qsos; ++i)
        text += QStringLiteral("<CALL:7>%1%2<BAND:3>20m<MODE:2>CW<QSO_DATE:8>20240518<TIME_ON:4>1200<EOR>\r\n")
                    .arg(prefix)
                    .arg(i, 4, 10, QChar('0'))
                    .toUtf8();
    return text;
}

} // namespace

TEST(ProgramShutdown, CarryingOnOpensTheLastContestsLogAndEndingLeavesEveryLogWhole)
{
    // Two contests with their logs; the last session ran BBB. Started with "Carry on" and ended
    // by the system before the operator touched anything, no log may lose a QSO, and AAA's log,
    // never opened, is not even rewritten.
    QTemporaryDir home;
    QDir(home.path()).mkpath("Contests");
    QDir(home.path()).mkpath("Logs");
    writeAll(home.filePath("zarozuzovo.ini"),
             "[Operator]\r\nCallsign=VK2ABC\r\n[Options]\r\nCarry on from last session=1\r\n");
    writeAll(home.filePath("zarozuzovo-create.ini"), "[Contest]\r\nCuurent Contest=1\r\n");
    writeAll(home.filePath("Contests/AAA.ini"), contestFile("AAA"));
    writeAll(home.filePath("Contests/BBB.ini"), contestFile("BBB"));
    const QByteArray aaa = logOf("AA1", 1000);
    const QByteArray bbb = logOf("BB1", 500);
    writeAll(home.filePath("Logs/AAA.adi"), aaa);
    writeAll(home.filePath("Logs/BBB.adi"), bbb);

    QProcess program;
    ASSERT_TRUE(startProgram(program, home.path()));
    QThread::msleep(300);
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);

    // AAA's log is byte for byte as it was written.
    EXPECT_EQ(readAll(home.filePath("Logs/AAA.adi")), aaa);
    const QByteArray after = readAll(home.filePath("Logs/BBB.adi"));
    // BBB was the open log: the shut-down wrote it again, with every QSO.
    EXPECT_FALSE(after.startsWith("Written by hand")) << "BBB's log was not opened";
    // The rewritten BBB log keeps all 500 QSOs, the first and last included, and has taken on none
    // of AAA's.
    EXPECT_EQ(after.count("<EOR>"), 500);
    EXPECT_TRUE(after.contains("BB10000") && after.contains("BB10499"));
    EXPECT_FALSE(after.contains("AA1"));
}
