// The contest log as the program works with it: the log file on disk and the in-memory log
// (LogGrid), kept in step. Opening, creating, appending a logged QSO, rewriting, the
// non-contest log, and the logging of a contest QSO from the entry panel. Every message to the
// operator goes through the DialogPort; the window only shows the results (counter, serial
// number, focus).
#pragma once

#include "logbook/EntryLogic.h"

#include <QString>

#include <functional>

namespace qeb {

class Clock;
class DialogPort;
class LogGrid;
class TracePort;
struct SharedState;

struct LogOpenResult {
    bool loaded = false;     // the file was read (possibly only up to a bad record)
    int qsoCount = 0;
    QString lastMode;        // of the last QSO read: the entry panel carries on with them
    QString lastPower;
    QString lastBand;
};

enum class LogOutcome { NoLogOpen, Refused, Logged };

struct LogQsoResult {
    LogOutcome outcome = LogOutcome::Logged;
    EntryField focus = EntryField::None; // with Refused: the field to fill
    bool savedToFile = true;             // false: the QSO is in the log but not yet on disk
};

class Logbook {
public:
    Logbook(SharedState& state, LogGrid& grid, DialogPort& dialogs, TracePort& trace, const Clock& clock);

    // Creates an empty log at `path` unless a file exists there, then opens it.
    LogOpenResult Createthelogbook(const QString& path);
    // contestlog := path, then LoadArray.
    LogOpenResult openspecifiedlogbook(const QString& path);
    // Loads the file named by contestlog into the grid, with the operator's messages.
    LogOpenResult LoadArray();

    // Appends the working record to the log file. A log file that disappeared is created
    // again and written from the grid, which already holds the new QSO (so it is there once).
    // On failure the operator is told, the QSO stays in the grid and flagneedtosave is set.
    bool Appendtologfile();
    // Rewrites the open log file (the file the grid was read from, whatever contestlog says
    // meanwhile) from the grid, atomically. False (with `error`) on failure; the old file is
    // then whole. A file that was not read to its end is not rewritten.
    bool writelogtofile(QString* error = nullptr);
    // "Save logbook as": writes the grid to `path`, which then is the open log (contestlog
    // follows). On failure the open log stays what it was and the operator is told.
    bool saveLogAs(const QString& path);
    // The file the grid was read from (absolute), empty while no log is open. Only this file
    // is ever written from the grid.
    const QString& openFile() const { return openFile_; }
    // "Save changes" and the like: rewrite and tell the operator when it fails.
    bool saveLog();
    // Appends st.adif.ADIFLogLine to the non-contest log (created with its header if missing).
    bool writelocalnonContestFile();

    // The "Log QSO" command without its screen work: checks, fills the grid's last row, writes
    // the file as NCLogloc says. The caller raises the serial number and updates the counter.
    LogQsoResult SBlogitClick(const EntryFields& entry);
    // The "Non-contestLog" command: no check, the QSO goes to the non-contest log only.
    bool SBlognoncontestQSOClick(const EntryFields& entry);
    // The local commit of a logged QSO (also used by the log intake from digital programs).
    bool LogFT8QSO(bool commit);

    // Sends a logged QSO's ADIF line to the sibling logbook program (NCLogloc 0 and 2); the
    // station link sets it. Unset, nothing is sent.
    std::function<void(const QString& adifLine)> sendToLogbookProgram;

private:
    QString utcDate();
    void reportFileError(const QString& text);

    QString openFile_;
    // The open log could not be read to its end (or has a damaged record): the grid does not
    // hold all of it, so it is never rewritten from the grid (new QSOs are still appended).
    bool openIncomplete_ = false;
    int incompleteFromLine_ = 0;

    SharedState& st_;
    LogGrid& grid_;
    DialogPort& dialogs_;
    TracePort& trace_;
    const Clock& clock_;
};

} // namespace qeb
