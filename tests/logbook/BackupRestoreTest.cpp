/*
 * Exercises the backup and restore commands on a throwaway station directory holding Logs, Backup
 * and an Elsewhere folder for the open log. Each test checks the resulting file contents, the
 * recorded trace lines and the recorded dialog questions. Station fills the SharedState paths and
 * colours, CurrentDirectory pins the process directory for cases that depend on a relative backup
 * path, and the expect helpers compare recorded questions field by field. Disk-full cases fork a
 * child under a file-size limit, so the parent can check afterwards that the earlier backup or log
 * survived intact. Restore is expected to ask a confirmation question first, so that question sits
 * at the front of its recorded list.
 */
#include "core/SharedState.h"
#include "fakes/RecordingPorts.h"
#include "fakes/TestHelpers.h"
#include "logbook/BackupRestore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace qeb;
using namespace qeb::test;

namespace {

// The two colours differ, so comparing a question's colour tells an error dialog from an
// information dialog.
constexpr Colour kErrorColour = rgbColour(0xFF, 0x40, 0x40);
constexpr Colour kInformationColour = rgbColour(0x40, 0xC0, 0x40);

// The two logs differ in their creation line and in whether they hold a record, so reading a file
// back shows which one it contains.
const QByteArray kLog = "Export from QEB Contest v  0.21.03\r\nCreated on 2024/05/18\r\n<EOH>\r\n<call:6>VK2ABC <eor>\r\n";
const QByteArray kOlderLog = "Export from QEB Contest v  0.21.03\r\nCreated on 2024/05/11\r\n<EOH>\r\n";

// A station directory with "Logs/" and "Backup/", and an open log that lies elsewhere: the
// commands must always use the logs directory.
struct Station {
    // QTemporaryDir removes the whole tree when the Station is destroyed, so every test starts
    // from empty folders.
    QTemporaryDir dir;
    SharedState st;
    RecordingDialog dialogs;
    RecordingTrace trace;

    Station()
    {
        QDir(dir.path()).mkpath(QStringLiteral("Logs"));
        QDir(dir.path()).mkpath(QStringLiteral("Backup"));
        QDir(dir.path()).mkpath(QStringLiteral("Elsewhere"));
        // The directory paths end in a slash because the tests append file names directly, as in
        // DirBackuplogs + "VK2ABC.adi".
        st.DirLogs = dir.path() + QStringLiteral("/Logs/");
        st.DirBackuplogs = dir.path() + QStringLiteral("/Backup/");
        // The open log lies outside Logs and holds marker text, so finding that text anywhere else
        // would show a command copied the open path instead of the file of that name in DirLogs.
        st.contestlog = dir.path() + QStringLiteral("/Elsewhere/VK2ABC.adi");
        writeAll(st.contestlog, "not the file to copy");
        st.clError = kErrorColour;
        st.clinformation = kInformationColour;
    }
    // logFile follows st.DirLogs, so it moves when a test points DirLogs elsewhere; backupFile is
    // fixed to the Backup folder whatever DirBackuplogs says.
    QString logFile() const { return st.DirLogs + QStringLiteral("VK2ABC.adi"); }
    QString backupFile() const { return dir.path() + QStringLiteral("/Backup/VK2ABC.adi"); }
    QStringList filesIn(const QString& sub) const
    {
        // Hidden and system entries are listed too, so a leftover temporary file such as a
        // dot-file still shows up in the comparisons.
        return QDir(dir.filePath(sub)).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }
};

// Changes the process's current directory for one test and puts it back.
class CurrentDirectory {
public:
    // A failed setCurrent is flagged, and the destructor still restores the saved directory either
    // way.
    explicit CurrentDirectory(const QString& path) : saved_(QDir::currentPath()) { EXPECT_TRUE(QDir::setCurrent(path)); }
    ~CurrentDirectory() { QDir::setCurrent(saved_); }
    // Copying is deleted because each copy would restore the saved directory again when it was
    // destroyed.
    CurrentDirectory(const CurrentDirectory&) = delete;
    CurrentDirectory& operator=(const CurrentDirectory&) = delete;

private:
    QString saved_;
};

// Every question these commands ask is expected to be read-only, so editable is checked to be
// false in each comparison.
void expectQuestion(const Question& q, const QString& caption, const QString& text, Colour colour)
{
    EXPECT_EQ(q.caption, caption);
    EXPECT_EQ(q.text, text);
    EXPECT_EQ(q.colour, colour);
    EXPECT_FALSE(q.editable);
}

void expectAreYouSure(const RecordingDialog& dialogs)
{
    ASSERT_FALSE(dialogs.questions.isEmpty());
    // The confirmation uses the program caption and clBtnFace rather than either station colour
    // set in Station.
    expectQuestion(dialogs.questions.first(), QStringLiteral("QEB Contest v  0.21.03"), QStringLiteral("Are you sure ?"), clBtnFace);
}

} // namespace

TEST(BackupRestore, BackupTwiceLeavesOneBackupWithTheLogsContent)
{
    Station s;
    writeAll(s.logFile(), kOlderLog);
    // The old backup is longer than both logs, so an overwrite that did not truncate would leave
    // its tail behind and fail the equality check below.
    writeAll(s.backupFile(), "an old backup, longer than the log it is replaced by ........................................");

    EXPECT_TRUE(Backuplogbook1Click(s.st, s.dialogs, s.trace));
    EXPECT_EQ(readAll(s.backupFile()), kOlderLog);
    writeAll(s.logFile(), kLog);
    EXPECT_TRUE(Backuplogbook1Click(s.st, s.dialogs, s.trace));

    EXPECT_EQ(readAll(s.backupFile()), kLog);
    EXPECT_EQ(readAll(s.logFile()), kLog);
    EXPECT_EQ(s.filesIn("Backup"), QStringList{"VK2ABC.adi"});
    EXPECT_EQ(s.filesIn("Logs"), QStringList{"VK2ABC.adi"});
    // Backupfilename keeps the full destination path once the backup directory is set.
    EXPECT_EQ(s.st.Backupfilename, s.st.DirBackuplogs + "VK2ABC.adi");
    const TraceLine done{"Info", "Backup complete"};
    EXPECT_EQ(s.trace.lines, (QList<TraceLine>{done, done}));
    ASSERT_EQ(s.dialogs.questions.size(), 2);
    for (const Question& q : s.dialogs.questions)
        expectQuestion(q, "Back up", "Completed: the log is copied to " + s.backupFile(), kInformationColour);
}

TEST(BackupRestore, BackupWithoutBackupDirectoryGoesToTheCurrentDirectory)
{
    Station s;
    writeAll(s.logFile(), kLog);
    // With DirBackuplogs empty the destination is the bare file name, so it resolves against the
    // current directory set on the next line.
    s.st.DirBackuplogs.clear();
    const CurrentDirectory cd(s.dir.filePath("Backup"));

    // BAckuplog records no question on success, unlike Backuplogbook1Click, which reports
    // completion in a dialog.
    EXPECT_TRUE(BAckuplog(s.st, s.dialogs, s.trace));

    EXPECT_EQ(s.st.Backupfilename, "VK2ABC.adi");
    EXPECT_EQ(readAll(s.backupFile()), kLog);
    EXPECT_TRUE(s.dialogs.questions.isEmpty());
}

TEST(BackupRestore, BackupAndRestoreOfTheLogOntoItselfCopyAndDeleteNothing)
{
    struct Case {
        const char* what;
        std::function<void(Station&)> arrange;
    };
    // Each case makes the backup destination resolve to the log file itself; the first depends on
    // the current directory being Logs, which is set later inside the loop.
    const Case cases[] = {
        {"no backup directory, the logs directory is current", [](Station& s) { s.st.DirBackuplogs.clear(); }},
        {"the backup directory is the logs directory", [](Station& s) { s.st.DirBackuplogs = s.st.DirLogs; }},
        {"the logs directory spelt another way",
         [](Station& s) { s.st.DirBackuplogs = s.dir.path() + "/Backup/../Logs/"; }},
        {"the backup directory links to the logs directory",
         [](Station& s) {
             // A symbolic link leaves the spelt path different from Logs while pointing at the
             // same folder.
             ASSERT_TRUE(QFile::link(s.dir.filePath("Logs"), s.dir.filePath("LogsLink")));
             s.st.DirBackuplogs = s.dir.path() + "/LogsLink/";
         }},
    };
    // Restore runs the same four cases, and its confirmation question is why it records two
    // questions instead of one.
    for (const bool restore : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (restore ? ", restore" : ", backup"));
            Station s;
            writeAll(s.logFile(), kLog);
            c.arrange(s);
            const CurrentDirectory cd(s.dir.filePath("Logs"));

            const bool copied = restore ? Restorfrombackup1Click(s.st, s.dialogs, s.trace) : BAckuplog(s.st, s.dialogs, s.trace);

            EXPECT_FALSE(copied);
            EXPECT_EQ(readAll(s.logFile()), kLog);
            EXPECT_EQ(s.filesIn("Logs"), QStringList{"VK2ABC.adi"});
            EXPECT_TRUE(s.filesIn("Backup").isEmpty());
            // The message names the log's own path under Logs, whichever spelling of the backup
            // directory led there.
            const QString text = "The backup file is the log file itself: " + s.dir.path()
                                 + "/Logs/VK2ABC.adi. Choose another backup directory in Settings";
            EXPECT_EQ(s.trace.lines, (QList<TraceLine>{{"Error", text}}));
            ASSERT_EQ(s.dialogs.questions.size(), restore ? 2 : 1);
            if (restore)
                expectAreYouSure(s.dialogs);
            expectQuestion(s.dialogs.questions.last(), "QEB Contest error", text, kErrorColour);
        }
    }
}

TEST(BackupRestore, BackupOfNoLogFileDoesNothingAndTheMenuCommandSaysSo)
{
    struct Case {
        const char* what;
        QString contestlog; // relative to the station directory; empty: no log open
        QString backupName;
        QString told;
    };
    // In the first case a backup name is still derived from the open log, but no such file exists
    // in Logs; with no log open the name is empty, so Backupfilename is just the directory.
    const Case cases[] = {
        {"the log is not in the logs directory", "Elsewhere/VK2ABC.adi", "VK2ABC.adi",
         "Nothing to back up: there is no log file %1/Logs/VK2ABC.adi"},
        {"no log open", "", "", "No log is open: nothing to back up"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Station s;
        s.st.contestlog = c.contestlog.isEmpty() ? QString() : s.dir.filePath(c.contestlog);
        // A backup already in place proves that a refused backup leaves it untouched.
        writeAll(s.backupFile(), kOlderLog);

        EXPECT_FALSE(Backuplogbook1Click(s.st, s.dialogs, s.trace));

        EXPECT_EQ(s.st.Backupfilename, s.st.DirBackuplogs + c.backupName);
        EXPECT_EQ(readAll(s.backupFile()), kOlderLog);
        EXPECT_EQ(s.filesIn("Backup"), QStringList{"VK2ABC.adi"});
        // Logs stays empty, so the command creates nothing there either.
        EXPECT_TRUE(s.filesIn("Logs").isEmpty());
        EXPECT_TRUE(s.trace.lines.isEmpty());
        ASSERT_EQ(s.dialogs.questions.size(), 1);
        expectQuestion(s.dialogs.questions.first(), "Back up", QString(c.told).replace("%1", s.dir.path()),
                       kInformationColour);
    }
}

TEST(BackupRestore, FailedBackupIsReportedAndCreatesNothing)
{
    Station s;
    writeAll(s.logFile(), kLog);
    // The backup directory does not exist, and the check after the call shows the command does not
    // create it.
    s.st.DirBackuplogs = s.dir.path() + "/Missing/";

    EXPECT_FALSE(BAckuplog(s.st, s.dialogs, s.trace));

    EXPECT_FALSE(QFileInfo::exists(s.dir.filePath("Missing")));
    EXPECT_EQ(readAll(s.logFile()), kLog);
    // The trace line names both source and destination, while the dialog carries only a short
    // text.
    EXPECT_EQ(s.trace.lines, (QList<TraceLine>{{"Error", "Copying " + s.logFile() + " to " + s.st.DirBackuplogs + "VK2ABC.adi"}}));
    ASSERT_EQ(s.dialogs.questions.size(), 1);
    expectQuestion(s.dialogs.questions.first(), "QEB Contest error", "Backing up log", kErrorColour);
}

TEST(BackupRestore, BackupCutShortByTheDiskKeepsThePreviousBackupWhole)
{
    Station s;
    QByteArray bigLog = kLog;
    // The log is grown past 256 KiB, so the 64 KiB file-size limit set in the child cuts the copy
    // part-way.
    while (bigLog.size() < 256 * 1024)
        bigLog += "<call:6>VK3XYZ <qso_date:8>20240518 <time_on:4>0312 <band:2>20 <mode:2>CW <eor>\r\n";
    writeAll(s.logFile(), bigLog);
    writeAll(s.backupFile(), kOlderLog);

    // Forking confines the resource limit and the failing copy to the child process.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The file-size limit stands for a full disk: the copy fails part-way.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{64 * 1024, 64 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        const bool copied = BAckuplog(s.st, s.dialogs, s.trace);
        const bool reported = s.trace.lines.size() == 1 && s.trace.lines.first().category == "Error"
                              && s.dialogs.questions.size() == 1 && s.dialogs.questions.first().text == "Backing up log";
        // The recording fakes live in the child's memory, so the child folds its findings into the
        // exit status for the parent to read.
        _exit(copied ? 1 : reported ? 0 : 2);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: claimed success, 2: not reported";
    // After the child exits, the parent checks that the previous backup is unchanged and that the
    // log is untouched.
    EXPECT_EQ(readAll(s.backupFile()), kOlderLog);
    EXPECT_EQ(s.filesIn("Backup"), QStringList{"VK2ABC.adi"}) << "no temporary file left";
    EXPECT_EQ(readAll(s.logFile()), bigLog);
}

TEST(BackupRestore, RestoreAnsweredNoChangesNothing)
{
    Station s;
    writeAll(s.logFile(), kLog);
    writeAll(s.backupFile(), kOlderLog);
    // Answering no to the confirmation question must stop the restore before any file or name is
    // touched.
    s.dialogs.answers = {false};

    EXPECT_FALSE(Restorfrombackup1Click(s.st, s.dialogs, s.trace));

    EXPECT_EQ(readAll(s.logFile()), kLog);
    EXPECT_EQ(readAll(s.backupFile()), kOlderLog);
    // Backupfilename stays empty, so the command returned before it computed a backup name.
    EXPECT_TRUE(s.st.Backupfilename.isEmpty());
    EXPECT_EQ(s.dialogs.questions.size(), 1);
    expectAreYouSure(s.dialogs);
    EXPECT_TRUE(s.trace.lines.isEmpty());
}

TEST(BackupRestore, RestoreWithoutBackupFileSaysFileNotFound)
{
    struct Case {
        const char* what;
        bool logOpen;
    };
    // In the first case Backup holds only OTHER.adi, which does not match the open log; in the
    // second no log is open at all.
    const Case cases[] = {{"no backup of the open log", true}, {"no log open", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Station s;
        writeAll(s.logFile(), kLog);
        writeAll(s.dir.filePath("Backup/OTHER.adi"), kOlderLog);
        if (!c.logOpen)
            s.st.contestlog.clear();

        EXPECT_FALSE(Restorfrombackup1Click(s.st, s.dialogs, s.trace));

        EXPECT_EQ(readAll(s.logFile()), kLog);
        EXPECT_EQ(s.filesIn("Logs"), QStringList{"VK2ABC.adi"});
        ASSERT_EQ(s.dialogs.questions.size(), 2);
        expectAreYouSure(s.dialogs);
        // The expected text includes the leading space exactly as the command produces it.
        expectQuestion(s.dialogs.questions.last(), "Backup file", " File not Found", kErrorColour);
        EXPECT_TRUE(s.trace.lines.isEmpty());
    }
}

TEST(BackupRestore, RestoreReplacesTheLogFileWithTheBackup)
{
    // The log it replaces is kept beside it, with the QSOs the backup lacks counted; a second
    // restore keeps its own copy and leaves the first one alone.
    const QByteArray withTwo = kLog + "<call:5>G3ABC<qso_date:8>20240518<eor>\r\n";
    struct Case {
        const char* what;
        // {{}} is one empty entry: a single restore with no log file written first.
        QList<QByteArray> logs; // the log before each restore; empty: no log file
        QStringList filesAfter;
        QString lastText;
    };
    // The three placeholders are the station path, the kept file's name and the count of QSOs
    // missing from the backup.
    const QString keptText = "Completed. The log as it was is kept as %1/Logs/%2; %3 QSO(s) in it are not in the backup";
    const Case cases[] = {
        {"into the logs directory when the log is not there", {{}}, {"VK2ABC.adi"}, "Completed"},
        {"over the same log as the backup", {kOlderLog}, {"VK2ABC.adi"}, "Completed"},
        {"over the log", {kLog}, {"VK2ABC.adi", "VK2ABC.before-restore.adi"},
         keptText.arg("%1", "VK2ABC.before-restore.adi", "1")},
        {"twice", {kLog, withTwo}, {"VK2ABC.adi", "VK2ABC.before-restore-2.adi", "VK2ABC.before-restore.adi"},
         keptText.arg("%1", "VK2ABC.before-restore-2.adi", "2")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Station s;
        writeAll(s.backupFile(), kOlderLog);
        for (const QByteArray& log : c.logs) {
            if (!log.isEmpty())
                writeAll(s.logFile(), log);
            // One restore runs per listed log, so the twice case calls the command two times on
            // the same Station.
            EXPECT_TRUE(Restorfrombackup1Click(s.st, s.dialogs, s.trace));
        }

        EXPECT_EQ(readAll(s.logFile()), kOlderLog);
        EXPECT_EQ(readAll(s.backupFile()), kOlderLog);
        // The open log outside Logs keeps its marker text, so restore writes only into DirLogs.
        EXPECT_EQ(readAll(s.st.contestlog), "not the file to copy");
        EXPECT_EQ(s.filesIn("Logs"), c.filesAfter);
        if (c.filesAfter.contains("VK2ABC.before-restore.adi")) {
            // The first kept copy still holds the first log, so in the twice case the second
            // restore left it alone.
            EXPECT_EQ(readAll(s.st.DirLogs + "VK2ABC.before-restore.adi"), c.logs.first());
        }
        EXPECT_EQ(s.st.Backupfilename, s.backupFile());
        EXPECT_EQ(s.trace.lines.last(), (TraceLine{"Info", "Log restoration complete"}));
        expectAreYouSure(s.dialogs);
        expectQuestion(s.dialogs.questions.last(), "Log restoration", QString(c.lastText).replace("%1", s.dir.path()),
                       kInformationColour);
    }
}

TEST(BackupRestore, FailedRestoreIsReportedAndKeepsTheBackup)
{
    Station s;
    writeAll(s.backupFile(), kOlderLog);
    // With DirLogs pointing at a missing folder the restore has nowhere to write, and the check
    // below shows the folder is not created.
    s.st.DirLogs = s.dir.path() + "/Missing/";

    EXPECT_FALSE(Restorfrombackup1Click(s.st, s.dialogs, s.trace));

    EXPECT_FALSE(QFileInfo::exists(s.dir.filePath("Missing")));
    EXPECT_EQ(readAll(s.backupFile()), kOlderLog);
    EXPECT_EQ(s.trace.lines, (QList<TraceLine>{{"Error", "Restoring log"}}));
    ASSERT_EQ(s.dialogs.questions.size(), 2);
    expectAreYouSure(s.dialogs);
    // The restore failure is captioned "Error", unlike the backup failure's caption.
    expectQuestion(s.dialogs.questions.last(), "Error", "Restoring log", kErrorColour);
}
