// File writes that survive a crash or a full disk: a log or settings file is either the old
// one or the new one, never half of each; an appended QSO is on the disk before we say so.
#pragma once

#include <QByteArray>
#include <QString>

namespace qeb {

// Writes `bytes` to a temporary file in the same directory, flushes it to the disk and
// renames it over `path` (a symbolic link is followed; the file's permissions are kept).
// On failure the old file is untouched and `error` says why. A write-protected file (one we
// may not write, or whose permissions let nobody write it) is never replaced.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Appends `bytes` to `path` (created when missing) and flushes it to the disk. On failure
// nothing of them is left in the file. A write-protected file is refused, as above.
bool appendAndSync(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// As appendAndSync, for one line (with its line end) that must start a line of its own: after
// a file whose last byte is not a line end (its last line was cut off), CRLF is written first,
// in the same write.
bool appendLineAndSync(const QString& path, const QByteArray& line, QString* error = nullptr);

// Removes from `directory` the temporary files that writeFileAtomically left behind when it was
// cut short: regular files named "." + a target's name ending in ".adi" or ".ini" + "." + six
// characters. Returns how many were removed. Only safe while no atomic write into that
// directory can be running (the program holds the station lock).
int removeStaleTemporaries(const QString& directory);

} // namespace qeb
