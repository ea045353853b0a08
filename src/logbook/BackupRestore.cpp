#include "logbook/BackupRestore.h"

#include "core/LogGrid.h"
#include "core/Ports.h"
#include "core/SafeFile.h"
#include "core/SharedState.h"

#include "logbook/LogStore.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <optional>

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

struct KeptLog {
    QString path;            // empty: nothing needed keeping (no log, or the same as the backup)
    int qsosNotInBackup = 0;
};

// The QSOs of `log` that `backup` lacks, compared by date, time, call, band and mode.
int qsosMissingFrom(const QByteArray& log, const QByteArray& backup)
{
    QStringList modes;
    LogGrid logGrid;
    LogGrid backupGrid;
    loadLogBytes(log, logGrid, modes, false);
    loadLogBytes(backup, backupGrid, modes, false);
    const auto key = [](const LogGrid& g, int r) {
        QString k;
        for (int c : {Coldate, Coltime, Colcall, Colband, ColMode})
            k += g.cell(c, r).toUpper() + QLatin1Char('\t');
        return k;
    };
    QHash<QString, int> inBackup;
    for (int r = 1; r <= backupGrid.qsoCount(); ++r)
        ++inBackup[key(backupGrid, r)];
    int missing = 0;
    for (int r = 1; r <= logGrid.qsoCount(); ++r) {
        auto it = inBackup.find(key(logGrid, r));
        if (it == inBackup.end() || it.value() == 0)
            ++missing;
        else
            --it.value();
    }
    return missing;
}

// Copies the log about to be replaced to "NAME.before-restore.adi" beside it (numbered when
// that name is taken, so an earlier kept copy is never overwritten). Nothing is kept when
// there is no log or it equals the backup. std::nullopt when the copy could not be written.
std::optional<KeptLog> keepReplacedLog(const QString& logFile, const QString& backupFile)
{
    QFile in(logFile);
    if (!in.exists())
        return KeptLog{};
    QFile backup(backupFile);
    if (!in.open(QIODevice::ReadOnly) || !backup.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray logBytes = in.readAll();
    const QByteArray backupBytes = backup.readAll();
    if (logBytes == backupBytes)
        return KeptLog{};
    const QFileInfo info(logFile);
    const QString stem = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".before-restore");
    QString kept = stem + QStringLiteral(".adi");
    for (int n = 2; QFileInfo::exists(kept); ++n)
        kept = stem + QLatin1Char('-') + QString::number(n) + QStringLiteral(".adi");
    if (!writeFileAtomically(kept, logBytes))
        return std::nullopt;
    return KeptLog{kept, qsosMissingFrom(logBytes, backupBytes)};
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
    const LogAndBackup paths = logAndBackupPaths(st);
    const bool hadLog = isExistingFile(paths.logFile);
    const bool backedUp = BAckuplog(st, dialogs, trace);
    // Say what happened: where the copy went, or that there was nothing to copy. A failure
    // has been told already and is not followed by "Completed".
    if (backedUp)
        dialogs.AskQuestion(QStringLiteral("Back up"),
                            QStringLiteral("Completed: the log is copied to ") + QFileInfo(paths.backupFile).absoluteFilePath(),
                            false, st.clinformation);
    else if (!hadLog)
        dialogs.AskQuestion(QStringLiteral("Back up"),
                            paths.logFile.endsWith(QLatin1Char('/'))
                                ? QStringLiteral("No log is open: nothing to back up")
                                : QStringLiteral("Nothing to back up: there is no log file ") + paths.logFile,
                            false, st.clinformation);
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
    // The log being replaced may hold QSOs logged since the backup: it is kept beside it first.
    const std::optional<KeptLog> kept = keepReplacedLog(paths.logFile, paths.backupFile);
    if (!kept) {
        trace.showdebugline(QStringLiteral("Error"), QStringLiteral("Restoring log: cannot keep a copy of ") + paths.logFile);
        dialogs.AskQuestion(QStringLiteral("Error"),
                            QStringLiteral("Restoring log: a copy of the log could not be kept beside it, so it is left as "
                                           "it is"),
                            false, st.clError);
        return false;
    }
    if (!copyFileSafely(paths.backupFile, paths.logFile)) {
        trace.showdebugline(QStringLiteral("Error"), QStringLiteral("Restoring log"));
        dialogs.AskQuestion(QStringLiteral("Error"), QStringLiteral("Restoring log"), false, st.clError);
        return false;
    }
    trace.showdebugline(QStringLiteral("Info"), QStringLiteral("Log restoration complete"));
    QString text = QStringLiteral("Completed");
    if (!kept->path.isEmpty())
        text += QStringLiteral(". The log as it was is kept as %1; %2 QSO(s) in it are not in the backup")
                    .arg(kept->path)
                    .arg(kept->qsosNotInBackup);
    dialogs.AskQuestion(QStringLiteral("Log restoration"), text, false, st.clinformation);
    return true;
}

} // namespace qeb
