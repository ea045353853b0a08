// Bands, the UTC time and date texts, and small text tests shared by the whole program.
#pragma once

#include "core/SharedState.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace qeb {

class Clock;

// The band names, by wavelength ("70c" and "23c" in centimetres).
QStringList allBandNames();
// The bands the entry panel offers before a contest narrows them.
QStringList entryPanelBandList();
// The contest's bands in the entry panel's order ("23c" ... "160"), those switched on only;
// empty when the contest names none.
QStringList contestBandList(const SharedState& st);

// The band of a frequency in MHz, or empty. Each range includes its lower bound only.
QString MISC_determineband(double frequencyMHz);

// A band as read from another program's file: "20M" -> "20", "70CM"/"70cm" -> "70c",
// "23CM" -> "23c". Unknown names are returned as they are.
QString normaliseBandName(const QString& band);

// UTC texts; each reads the clock anew and leaves the instant in st.UTCTime.
QString Misc_maketimestring(SharedState& st, const Clock& clock);          // HH:MM:SS
QString Misc_makehhmmtring(SharedState& st, const Clock& clock);           // HHMM
QString Misc_makedatestring(SharedState& st, const Clock& clock, const QString& separator); // YYYY?MM?DD

QString converttodate(int n);          // at least two digits
bool IsNumericEntry(const QString& text); // only 0-9 (true for the empty text)
QString Miscrootcall(const QString& call);

// Day-count date-times (days since 1899-12-30, fraction = time of day).
DateTimeValue toDateTimeValue(const QDateTime& dateTime);
QDateTime fromDateTimeValue(DateTimeValue value); // as UTC
UtcRecord toUtcRecord(const QDateTime& utc);

} // namespace qeb
