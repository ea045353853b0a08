// The program's defaults and the small helpers that set them.
#pragma once

#include "core/SharedState.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace qeb {

class Clock;
class DialogPort;

// The station directory (where the configuration, logs and working folders live), with a
// trailing "/": the given directory, else $QEB_CONTEST_HOME, else ~/.local/share/qebcontest/.
QString resolveStationDirectory(const QString& homeOption);

// Sets every default, in the order: colours, station, flags, ports, web defaults, column
// defaults, directories and files, creation of the five working directories (not "Contests"),
// remaining flags, CW and function keys, Cabrillo, contest colours. `stationDirectory` stands
// for the program's directory and must end in "/".
void Misc_initialisevariables(SharedState& st, const QString& stationDirectory, const Clock& clock);

void MISC_Resetcolours(SharedState& st);
void MISC_SetdefaultURLs(SharedState& st);
void MISC_SetDefaultcolumnwidths(SharedState& st);
void Misc_ResetDupeModes(SharedState& st);
// The Cabrillo layout at start-up: the standard positions, five frequency digits, every column
// and requirement flag on, no reference line.
void MISC_SetCabrilloDefaults(SharedState& st);

// The time of day hours:minutes as a day fraction; empty when it is not a valid time of day.
std::optional<double> MISC_Resetblocktime(int hours, int minutes);

// Waits at least `milliseconds` on the clock's tick counter (wrap-around safe) while the event
// loop keeps running. Re-entrant calls are refused (return false at once): a handler that is
// already waiting cannot be made to wait inside itself.
bool Misc_Delay(const Clock& clock, std::uint32_t milliseconds);

// The whole action of a command that has no function yet.
void Functionnotimplementedyet(const SharedState& st, DialogPort& dialog);

// The four mode/submode pairs used when there is no "ModesSubmodes.txt".
QStringList builtInModeSubmodePairs();

} // namespace qeb
