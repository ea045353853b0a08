#include "logbook/BackupRestore.h"

#include "core/Ports.h"
#include "core/SafeFile.h"
#include "core/SharedState.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace qeb {

namespace {

struct LogAndBackup {
    QString logFile;
    QString backupFile;
};

// Both commands start the same way: the backup of the open log is named anew.
LogAndBackup logAndBackupPaths(SharedState& st)
{
    const QString name = QFileInfo(st.contestlog).fileName();
    st.Backupfilename = st.DirBackuplogs + name;
    return {st.DirLogs + name, st.Backupfilename};
}

// With no log open the paths are bare directories; those are no files to copy.
bool isExistingFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// True when both paths reach the same file on the disk: the same directory spelt two ways,
// a relative name in the current directory, a symbolic or a hard link.
bool isSameFile(const QString& a, const QString& b)
{
    struct stat sa {};
    struct stat sb {};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0
           && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Copies through a temporary file beside `to` that is renamed over it once complete; `to`
// keeps its old content whenever anything fails.
bool copyFileSafely(const QString& from, const QString& to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return false;
    return writeFileAtomically(to, bytes);
}

void reportSameFile(const SharedState& st, const QString& logFile, DialogPort& dialogs, TracePort& trace)
{
    const QString text = QStringLiteral("The backup file is the log file itself: ") + QFileInfo(logFile).absoluteFilePath()
                         + QStringLiteral(". Choose another backup directory in Settings");
    trace.showdebugline(QStringLiteral("Error"), text);
    dialogs.AskQuestion(kProgramTitle + QStringLiteral(" error"), text, false, st.clError);
}

} // namespace

bool BAckuplog(SharedState& st, DialogPort& dialogs, TracePort& trace)
{
    const LogAndBackup paths = logAndBackupPaths(st);
    if (!isExistingFile(paths.logFile))
        return false;
    if (isSameFile(paths.logFile, paths.backupFile)) {
        reportSameFile(st, paths.logFile, dialogs, trace);
        return false;
    }
    if (!copyFileSafely(paths.logFile, paths.backupFile)) {
        trace.showdebugline(QStringLiteral("Error"),
                            QStringLiteral("Copying ") + paths.logFile + QStringLiteral(" to ") + paths.backupFile);
        dialogs.AskQuestion(kProgramTitle + QStringLiteral(" error"), QStringLiteral("Backing up log"), false, st.clError);
        return false;
    }
    trace.showdebugline(QStringLiteral("Info"), QStringLiteral("Backup complete"));
    return true;
}

bool Backuplogbook1Click(SharedState& st, DialogPort& dialogs, TracePort& trace)
{
    const bool backedUp = BAckuplog(st, dialogs, trace);
    dialogs.AskQuestion(QStringLiteral("Back up"), QStringLiteral("Completed"), false, st.clinformation);
    return backedUp;
}

bool Restorfrombackup1Click(SharedState& st, DialogPort& dialogs, TracePort& trace)
{
    if (!dialogs.AskQuestion(kVersionTitle, QStringLiteral("Are you sure ?"), false, clBtnFace))
        return false;
    const LogAndBackup paths = logAndBackupPaths(st);
    if (!isExistingFile(paths.backupFile)) {
        dialogs.AskQuestion(QStringLiteral("Backup file"), QStringLiteral(" File not Found"), false, st.clError);
        return false;
    }
    if (isSameFile(paths.logFile, paths.backupFile)) {
        reportSameFile(st, paths.logFile, dialogs, trace);
        return false;
    }
    if (!copyFileSafely(paths.backupFile, paths.logFile)) {
        trace.showdebugline(QStringLiteral("Error"), QStringLiteral("Restoring log"));
        dialogs.AskQuestion(QStringLiteral("Error"), QStringLiteral("Restoring log"), false, st.clError);
        return false;
    }
    trace.showdebugline(QStringLiteral("Info"), QStringLiteral("Log restoration complete"));
    dialogs.AskQuestion(QStringLiteral("Log restoration"), QStringLiteral("Completed"), false, st.clinformation);
    return true;
}

} // namespace qeb
