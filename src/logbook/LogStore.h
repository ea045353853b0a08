// The contest log file: an ADIF text file with a three-line header, one QSO per line, CRLF line
// ends, UTF-8. While the program runs the log lives in a LogGrid; this module moves QSOs
// between the two. Every write is crash-safe: a rewrite replaces the file atomically, and an
// appended QSO is on the disk before the call returns.
#pragma once

#include "core/AdifRecord.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qeb {

class LogGrid;
class TracePort;

// "Export from QEB Contest v  0.21.03", then `dateLine`, then "<EOH>", each with CRLF.
QByteArray logFileHeader(const QString& dateLine);

struct LogLoadResult {
    bool fileFound = true;
    bool headerFound = false; // the file has a header ending in "<EOH>" (one that begins with "<" has none)
    bool ok = true;           // false: the file was not wholly read; it must never be rewritten from the grid
    int errorLine = 0;        // with !ok: file line of the first trouble
    QString problem;          // with !ok: what was wrong, in the operator's words
    int loaded = 0;           // QSOs added to the grid
    int skipped = 0;          // damaged records (no <EOR>, a tag cut off) left out of the grid
    AdifRecord last;          // the last QSO read (its mode, power and band carry on)
};

// Loads log-file bytes into the grid, after emptying it. A damaged record (no <EOR>) is left
// out and reading goes on; a length that is not a number stops the load, the QSOs before it
// stay. Either makes `ok` false.
LogLoadResult loadLogBytes(const QByteArray& data, LogGrid& grid, QStringList& modesubmodelist, bool ignoreSeconds);
// The same for a file. A missing file gives fileFound == false and leaves the grid alone; one
// that cannot be opened also gives a problem text. Only a regular file (or a symbolic link to
// one) is read: anything else empties the grid and gives ok == false.
LogLoadResult loadLogFile(const QString& path, LogGrid& grid, QStringList& modesubmodelist, bool ignoreSeconds);

// Creates an empty log with its header ("Created on " + date) unless a file exists there.
// Returns false (with `error`) when it could not be created.
bool createLogFile(const QString& path, const QString& utcDate, QString* error = nullptr);

// Appends one ADIF line to the log, creating the log with its header when missing; the line
// is on the disk when this returns true. It always starts a line of its own, also after a
// last line that was cut off.
bool appendLineToLog(const QString& path, const QString& adifLine, const QString& utcDate, QString* error = nullptr);

// Rewrites the whole log from the grid (rows marked "D" dropped), atomically: on failure the
// old file is left whole.
bool writeGridToLog(const QString& path, const LogGrid& grid, const QStringList& modesubmodelist, bool rr73filter,
                    const QString& utcDate, TracePort& trace, QString* error = nullptr);

} // namespace qeb
