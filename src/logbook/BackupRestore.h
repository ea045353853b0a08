// Backup and restore of the contest log file.
//
// There is one backup per log file name: `DirBackuplogs` + the file name of `contestlog`. The
// log file that is copied from or to is always `DirLogs` + that file name, wherever
// `contestlog` itself lies. An empty `DirBackuplogs` makes the backup a bare file name in the
// process's current directory (stored settings rely on that).
//
// Both directions copy into a temporary file beside the target, flush it to the disk and
// rename it over the target. So the old backup (or the old log) is replaced only by a complete
// new copy, and no step ever deletes the only copy of the QSOs. When the backup file and the
// log file are one and the same file (the backup directory is the logs directory, or it is
// empty while the logs directory is the current directory) nothing is copied and the operator
// is told to choose another backup directory.
//
// The main window stops its one-second timer around these calls; they do not wait and run no
// event loop of their own.
#pragma once

namespace qeb {

struct SharedState;
class DialogPort;
class TracePort;

// Copies the log file to the backup file and sets `Backupfilename`. A missing log file is no
// error: nothing happens and nothing is reported. A failure is traced ("Error") and shown.
// Returns true when the backup file now holds a fresh copy of the log file.
bool BAckuplog(SharedState& st, DialogPort& dialogs, TracePort& trace);

// The "Backup logbook" command: BAckuplog, then "Back up" / "Completed: the log is copied to "
// + where the copy is, or what there was not to copy (no log open, no log file). Returns what
// BAckuplog returned.
bool Backuplogbook1Click(SharedState& st, DialogPort& dialogs, TracePort& trace);

// The "Restore from backup" command: after the operator confirms, copies the backup file over
// the log file and sets `Backupfilename`. The log it replaces is first kept beside it as
// "NAME.before-restore.adi" (numbered when taken), and the message says where and how many of
// its QSOs the backup lacks. Only the files change; the in-memory log keeps what it holds
// until the log is opened again. Returns true when the log file was replaced.
bool Restorfrombackup1Click(SharedState& st, DialogPort& dialogs, TracePort& trace);

} // namespace qeb
