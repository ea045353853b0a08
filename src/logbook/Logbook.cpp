/*
 * Keeps the log file and the in-memory grid in step. The absolute path of the file the grid was
 * last read from is held in openFile_, and appends and rewrites go only there, whatever contestlog
 * names. When a load stops early or skips a damaged record, openIncomplete_ forbids rewriting that
 * file from the grid, because the rewrite would drop the unread part. Appending new QSOs stays
 * allowed. Logging a QSO fills the grid's last row first, then sends or writes the ADIF line as
 * NCLogloc says, then clears the working record.
 */
#include "logbook/Logbook.h"

#include "core/AdifWriter.h"
#include "core/LogGrid.h"
#include "core/Ports.h"
#include "core/SharedState.h"
#include "core/TimeTexts.h"
#include "logbook/BackupRestore.h"
#include "logbook/LogStore.h"

#include <QFileInfo>

namespace qeb {

namespace {

// Labels for trace lines and the dialog title of file errors.
const QString kError = QStringLiteral("Error");
const QString kInfo = QStringLiteral("Info");
const QString kErrorTitle = QStringLiteral("QEB Contest error");

} // namespace

Logbook::Logbook(SharedState& state, LogGrid& grid, DialogPort& dialogs, TracePort& trace, const Clock& clock)
    : st_(state), grid_(grid), dialogs_(dialogs), trace_(trace), clock_(clock)
{
}

QString Logbook::utcDate()
{
    // The date with "/" separators, used for log header lines.
    return Misc_makedatestring(st_, clock_, QStringLiteral("/"));
}

void Logbook::reportFileError(const QString& text)
{
    // Every file error goes both to the trace and to a dialog.
    trace_.showdebugline(kError, text);
    dialogs_.AskQuestion(kErrorTitle, text, false, st_.clError);
}

LogOpenResult Logbook::Createthelogbook(const QString& path)
{
    // An existing file is opened as it stands and is never overwritten with a fresh header.
    if (QFileInfo::exists(path)) {
        trace_.showdebugline(kInfo, path + QStringLiteral(" exists, file opened not created/overwritten"));
    } else {
        QString error;
        if (!createLogFile(path, utcDate(), &error)) {
            reportFileError(QStringLiteral("Cannot create the log ") + path + QStringLiteral(": ") + error);
            // A default result has loaded == false, and no log is opened.
            return {};
        }
    }
    return openspecifiedlogbook(path);
}

LogOpenResult Logbook::openspecifiedlogbook(const QString& path)
{
    // contestlog changes even when the load then fails. openFile_ changes only after a file was
    // read.
    st_.contestlog = path;
    return LoadArray();
}

LogOpenResult Logbook::LoadArray()
{
    LogOpenResult result;
    const QString path = st_.contestlog;
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (!info.exists()) {
        dialogs_.AskQuestion(kErrorTitle, name + QStringLiteral(" not found"), false, st_.clError);
        trace_.showdebugline(kError, path + QStringLiteral(" not found"));
        return result;
    }
    if (!info.isFile()) {
        // A directory or a device is never a log: reading /dev/zero would never end.
        const QString text = path + QStringLiteral(" is not a log file (not a regular file); choose another log");
        dialogs_.AskQuestion(kErrorTitle, text, false, st_.clError);
        trace_.showdebugline(kError, text);
        return result;
    }
    trace_.showdebugline(kInfo, QStringLiteral("Loading ") + path);
    const LogLoadResult load = loadLogFile(path, grid_, st_.modesubmodelist, st_.flag_ignoreseconds);
    // The file vanished or could not be opened after the checks above. loadLogFile left the grid
    // alone, so openFile_ keeps naming what the grid holds.
    if (!load.fileFound) {
        dialogs_.AskQuestion(QStringLiteral("Error initial loading "), name, false, st_.clError);
        return result;
    }
    // The grid now holds this file, whatever it held before.
    openFile_ = info.absoluteFilePath();
    // A refused or partly read file still becomes the open log, but flagged so writelogtofile
    // refuses to overwrite it.
    openIncomplete_ = !load.ok;
    incompleteFromLine_ = load.ok ? 0 : load.errorLine;
    if (!load.ok) {
        // Where, and what was wrong: the operator mends the file with this in hand.
        QString text = QStringLiteral("at line ") + QString::number(load.errorLine);
        if (!load.problem.isEmpty())
            text += QStringLiteral(": ") + load.problem
                    + QStringLiteral(". New QSOs are added to the file, but it is not written again from the view "
                                     "until it is mended and opened again");
        dialogs_.AskQuestion(QStringLiteral("Error in Contest log"), text, false, st_.clError);
        trace_.showdebugline(kError, QStringLiteral("In Contest log at line ") + QString::number(load.errorLine));
    }
    result.loaded = true;
    result.qsoCount = grid_.qsoCount();
    result.lastMode = load.last.ADIFMode;
    // With no QSO read, load.last is empty, so mode and band are empty and the power falls back to
    // MyPower.
    result.lastPower = load.last.ADIFPower.isEmpty() ? st_.MyPower : load.last.ADIFPower;
    result.lastBand = load.last.ADIFband;
    // The grid has just been read from the file, so nothing is unsaved.
    st_.flagneedtosave = false;
    if (result.qsoCount == 0)
        trace_.showdebugline(kInfo, name + QStringLiteral(" is empty"));
    return result;
}

bool Logbook::Appendtologfile()
{
    // QSOs go to the file the grid was read from, even while contestlog names another.
    const QString path = openFile_;
    if (path.isEmpty()) {
        dialogs_.AskQuestion(QStringLiteral("Error Log is NOT defined"), QStringLiteral("Create or Open a log"), false,
                             st_.clError);
        trace_.showdebugline(kError, QStringLiteral("Error Log is NOT defined: ") + path);
        return false;
    }
    // The grid row was filled before this call, so appending to a new file would lose every
    // earlier QSO. A full rewrite is used instead. It is allowed even for an incomplete log,
    // because writelogtofile blocks only a file that still exists.
    if (!QFileInfo::exists(path)) {
        // The file went away while the log was open: write it again from the grid, which
        // already holds this QSO, so every QSO is in the new file exactly once.
        trace_.showdebugline(kError, QStringLiteral(" File not Found: ") + path);
        trace_.showdebugline(kError, QStringLiteral("Creating ") + path);
        trace_.showdebugline(kError, QStringLiteral("Saving log to ") + path);
        QString error;
        if (!writelogtofile(&error)) {
            st_.flagneedtosave = true;
            reportFileError(QStringLiteral("The QSO is in the log but not on disk: ") + error
                            + QStringLiteral(". Use \"Save logbook as\" to keep the log."));
            return false;
        }
        st_.flagneedtosave = false;
        st_.sgeditmode = false;
        return true;
    }
    const QString& line = Misc_CreateADIFline(st_.adif);
    trace_.showdebugline(QStringLiteral("LoggedQSO"), line);
    QString error;
    // appendLineToLog also creates the file with its header if it vanished after the check above.
    if (!appendLineToLog(path, line, utcDate(), &error)) {
        st_.flagneedtosave = true;
        reportFileError(QStringLiteral("The QSO is in the log but not on disk: ") + error
                        + QStringLiteral(". It is written with the next \"Save changes\"."));
        return false;
    }
    return true;
}

bool Logbook::writelogtofile(QString* error)
{
    // With no open log there is nothing to write, which counts as success.
    if (openFile_.isEmpty())
        return true;
    // Only an existing incomplete file is protected. Its unread part would be lost by a rewrite.
    if (openIncomplete_ && QFileInfo::exists(openFile_)) {
        if (error)
            *error = QStringLiteral("the log could not be read whole (see line %1), so writing it from the view would lose "
                                    "what could not be read; mend the file and open it again, or use \"Save logbook as\"")
                         .arg(incompleteFromLine_);
        return false;
    }
    return writeGridToLog(openFile_, grid_, st_.modesubmodelist, st_.Flag_RR73filter, utcDate(), trace_, error);
}

bool Logbook::saveLogAs(const QString& path)
{
    QString error;
    // Absolute paths are compared, so a relative name for the same incomplete file is refused too.
    if (openIncomplete_ && QFileInfo(path).absoluteFilePath() == openFile_) {
        reportFileError(QStringLiteral("Saving the log failed, the file on disk is unchanged: the log could not be read "
                                       "whole (see line %1); choose another file name")
                            .arg(incompleteFromLine_));
        return false;
    }
    if (!writeGridToLog(path, grid_, st_.modesubmodelist, st_.Flag_RR73filter, utcDate(), trace_, &error)) {
        reportFileError(QStringLiteral("Saving the log failed, the file on disk is unchanged: ") + error);
        return false;
    }
    // The new file holds every QSO of the view: it is the open log from now on.
    openFile_ = QFileInfo(path).absoluteFilePath();
    // The new file holds every row of the grid, so the incomplete state no longer applies.
    openIncomplete_ = false;
    incompleteFromLine_ = 0;
    st_.contestlog = path;
    st_.flagneedtosave = false;
    st_.sgeditmode = false;
    return true;
}

bool Logbook::saveLog()
{
    QString error;
    if (!writelogtofile(&error)) {
        reportFileError(QStringLiteral("Saving the log failed, the file on disk is unchanged: ") + error);
        return false;
    }
    st_.flagneedtosave = false;
    st_.sgeditmode = false;
    return true;
}

bool Logbook::writelocalnonContestFile()
{
    QString error;
    const bool ok = appendLineToLog(st_.noncontestlog, st_.adif.ADIFLogLine, utcDate(), &error);
    if (!ok) {
        trace_.showdebugline(kError, QStringLiteral("Writing QSO to log"));
        trace_.showdebugline(kError, QStringLiteral(" In line ") + error);
        dialogs_.AskQuestion(kErrorTitle, QStringLiteral("Writing QSO to ") + st_.noncontestlog + QStringLiteral(": ") + error,
                             false, st_.clError);
    }
    st_.flagneedtosave = false;
    return ok;
}

LogQsoResult Logbook::SBlogitClick(const EntryFields& input)
{
    LogQsoResult result;
    if (openFile_.isEmpty()) {
        dialogs_.AskQuestion(QStringLiteral("Error Log is NOT open"), QStringLiteral("Create or Open a log"), false,
                             st_.clError);
        result.outcome = LogOutcome::NoLogOpen;
        return result;
    }
    EntryFields entry = input;
    // The call is trimmed before the check, so a call of blanks alone counts as empty.
    entry.call = entry.call.trimmed();
    if (st_.FLagcheckentrydata) {
        if (const std::optional<EntryRefusal> refusal = checkEntryComplete(entry)) {
            dialogs_.AskQuestion(QStringLiteral("Entry incomplete"), refusal->text, false, st_.clError);
            result.outcome = LogOutcome::Refused;
            result.focus = refusal->focus;
            return result;
        }
    }
    // The working record st_.adif is built from the entry and the current QSO count.
    CreateADIFelements(entry, st_, clock_, grid_.qsoCount());
    // The QSO goes into the grid's empty last row before any file write. Appendtologfile's rewrite
    // path relies on this row being there.
    loadSGtestrow(grid_, grid_.RowCount() - 1, st_.adif, st_.modesubmodelist);
    // The grid row keeps the slashed date. Only the ADIF line gets the date with the slashes
    // removed.
    st_.adif.ADIFDate.remove(QLatin1Char('/'));
    Misc_CreateADIFline(st_.adif);
    // The sibling logbook program first (NCLogloc 0 and 2), then the local log (1 and 2).
    if ((st_.NCLogloc == 0 || st_.NCLogloc == 2) && sendToLogbookProgram)
        sendToLogbookProgram(st_.adif.ADIFLogLine);
    if (st_.NCLogloc == 1 || st_.NCLogloc == 2)
        result.savedToFile = LogFT8QSO(true);
    // Cleared whether or not the write worked. The QSO survives in the grid.
    Misc_ClearADIFRecord(st_.adif);
    return result;
}

bool Logbook::SBlognoncontestQSOClick(const EntryFields& entry)
{
    CreateADIFelements(entry, st_, clock_, grid_.qsoCount());
    st_.adif.ADIFDate.remove(QLatin1Char('/'));
    Misc_CreateADIFline(st_.adif);
    if ((st_.NCLogloc == 0 || st_.NCLogloc == 2) && sendToLogbookProgram)
        sendToLogbookProgram(st_.adif.ADIFLogLine);
    if (st_.NCLogloc == 1 || st_.NCLogloc == 2)
        return writelocalnonContestFile();
    return true;
}

bool Logbook::LogFT8QSO(bool commit)
{
    // Without commit nothing is written, and success is reported.
    if (!commit)
        return true;
    const bool ok = Appendtologfile();
    // A backup follows only a successful append.
    if (ok && st_.flagbackupQSO)
        BAckuplog(st_, dialogs_, trace_);
    return ok;
}

} // namespace qeb
