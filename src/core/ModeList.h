// The mode/submode list: which submodes the log shows in its mode column and how they are
// written back. Each line is "submode, mode" ("FT4, MFSK"); pairs learned from a log are added
// as "submode,mode".
#pragma once

#include "core/AdifRecord.h"

#include <QString>
#include <QStringList>

namespace qeb {

class TracePort;

// Reads "ModesSubmodes.txt" (one pair per line) when it exists, else the four built-in pairs.
QStringList loadModeSubmodeList(const QString& path);
// Writes the list back, one pair per line, only when the file already exists.
bool saveModeSubmodeList(const QString& path, const QStringList& list);

struct ModeCells {
    QString mode;
    QString submode;
};

// The mode and submode cells of a grid row for the record's mode and submode. A known submode
// shows in both cells ("FT4"/"FT4"). An unknown one is learned (appended as submode + "," +
// mode) and shown the same way, so the mode column is never empty for it.
ModeCells adjustforsubmode(const AdifRecord& rec, QStringList& modesubmodelist);

// The record's ADIFMode and ADIFSubMode from a row's mode and submode cells: "FT4"/"FT4" is
// written back as mode MFSK, submode FT4. An unknown pair is written as it stands and traced as
// an error.
void adjustsaveforsubmode(AdifRecord& rec, const QString& modeCell, const QString& submodeCell,
                          const QString& dateCell, const QString& timeCell, const QStringList& modesubmodelist,
                          TracePort& trace);

} // namespace qeb
