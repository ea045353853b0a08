// The after-contest corrections of the "Tools" menu. Each walks the QSO rows of the in-memory
// log (rows 1 .. RowCount()-2; the empty last row is never touched), rewrites one or two
// columns in place and marks the log as needing a save. None writes the file: the changes
// reach it with the next save or rewrite. A view listening to the grid is told once, as a
// reset, when a tool has finished.
//
// Each returns whether the log view's "Save changes" button is to be enabled, which is
// `flagneedtosave` afterwards. Upper-casing changes the letters a to z only.
#pragma once

namespace qeb {

class LogGrid;
struct SharedState;

// Mode exactly "SSB" (letter case counts): mode "CW", a "9" added to both reports.
bool AdjustSSBtoCW1Click(LogGrid& grid, SharedState& st);

// Comment holding "-": received exchange := the comment after its first "-", without blanks
// and control characters at either end (comments written with the QSO data end that way).
// Marks the log only when a cell really changed.
bool Adjustcommentstoexchange1Click(LogGrid& grid, SharedState& st);

// Received and sent exchange upper-cased.
bool Exchangetouppercase1Click(LogGrid& grid, SharedState& st);

// Received exchange := the locator upper-cased; sent exchange := the own locator upper-cased
// (both overwritten, also with empty text).
bool Adjustgridstoexchange1Click(LogGrid& grid, SharedState& st);

// Own locator := `Mygrid` on every QSO.
bool Addmygridtolog1Click(LogGrid& grid, SharedState& st);

} // namespace qeb
