// The main configuration file, "zarozuzovo.ini" in the station directory.
//
// It keeps every setting that outlives a run: colours, the main window's bounds and column
// choices, station data, directories and files, UDP ports, CW keying, function-key messages,
// option flags and web links. Start-up reads it once into the shared state (and the settings
// dialog's "Load" again); the shut-down sequence writes it once. While the program runs the
// shared state is the only copy.
//
// Both functions work through one table of sections and keys, so reading and writing always
// agree on names, types and order. The file is loaded once, every key is applied, and a write
// replaces the whole file atomically; sections, keys and comments we do not know are kept.
#pragma once

#include "core/SharedState.h"

#include <QString>

namespace qeb {

// st.DirApplication + "zarozuzovo.ini".
QString mainConfigPath(const SharedState& st);

// Reads every persisted setting from the file at `path` into `st`, each read taking the value
// the target holds now as its default: a missing key, or a value that does not parse, leaves
// the target as it is. The file's "Radio"/"Selected", "Options"/"panel visible" and
// "Options"/"panel left" are not read.
//
// The column-menu ticks (st.window.columns) are the exception: each is set to the OPPOSITE of
// the value read. The main window's column pass, which runs after every load, toggles each
// column entry once through its own handler (showing or hiding the column); that turns each
// tick back to the stored value. So a load that finds no file, or cannot read it, still
// inverts the ticks: the column pass that follows depends on it.
//
// A file that does not exist reads as "every key missing" and is not an error. The result is
// false, with `error` saying why, only when the file exists but cannot be read; the state is
// then left as after a load of an empty file.
bool LoadINIData(SharedState& st, const QString& path, QString* error = nullptr);

// Writes every persisted setting of `st` to the file at `path`, keeping whatever else the
// existing file holds. The file is replaced atomically; on failure (a directory that cannot be
// written, a full disk, an existing file that cannot be read) it is left as it was, the result
// is false and `error` says why. Reporting it is the caller's business.
bool WriteINIData(const SharedState& st, const QString& path, QString* error = nullptr);

} // namespace qeb
