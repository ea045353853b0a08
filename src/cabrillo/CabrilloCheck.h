// The pre-submission check: what a contest's log robot would complain about in the entry the
// writer makes from this log, so that the operator can put it right before submitting.
//
// Each finding is one line of text in the operator's words. Header findings start with
// "Header: "; QSO findings start with the row, call, date and time of the QSO
// ("Row 12, W1AW 2024-03-16 1234: ..."), in row order. Rows marked "D" are not in the entry
// and are not checked.
//
// What is looked at:
// - every CATEGORY line that will be written: its value must be one Cabrillo 3.0 knows;
// - the station call (CALLSIGN) and the contest name must be set;
// - header and QSO text outside ASCII;
// - each QSO: a call of A-Z, 0-9 and "/" only (an empty call leaves the QSO out of the entry);
//   a date and time that read and lie within the contest period, start and end included (when
//   the contest has one); the sent and received report, serial number and exchange that the
//   layout writes; a mode with a Cabrillo code; a frequency that reads, or a known band;
// - duplicates: the contest's rules decide as they do while logging (the same decision as the
//   entry panel's), each QSO against the QSOs of the entry before it. Log checkers score a
//   duplicate zero, so it does no harm, but the operator may prefer to mark it "D".
#pragma once

#include "cabrillo/CabrilloSettings.h"

#include <QStringList>

namespace qeb {

class LogGrid;
struct SharedState;

// The findings for the entry of `grid` under the header and the layout of `st`; an empty list
// means the entry is clean.
QStringList checkCabrilloEntry(const SharedState& st, const CabrilloHeader& header, const LogGrid& grid);

// The values Cabrillo 3.0 allows on a CATEGORY line, by its tag ("CATEGORY-OPERATOR", ...);
// empty for a tag it does not define.
QStringList cabrillo3CategoryValues(const QString& tag);

} // namespace qeb
