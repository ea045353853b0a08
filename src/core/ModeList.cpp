/*
 * Loads, saves and applies the mode/submode list of "submode,mode" lines: adjustforsubmode reads
 * it (and may append to it) to fill a row's cells, adjustsaveforsubmode maps the cells back to the
 * record, and saveModeSubmodeList writes the possibly grown list back.
 */
#include "core/ModeList.h"

#include "core/Defaults.h"
#include "core/Ports.h"
#include "core/SafeFile.h"
#include "core/TextCodec.h"

#include <QFile>

namespace qeb {

QStringList loadModeSubmodeList(const QString& path)
{
    QFile f(path);
    // A missing or unreadable file gives the built-in pairs instead.
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return builtInModeSubmodePairs();
    QStringList list = decodeText(f.readAll()).split(QLatin1Char('\n'));
    // Chopping CR makes CRLF and LF files read alike.
    for (QString& line : list)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    // Splitting text that ends in "\n" leaves an empty last entry; these are dropped.
    while (!list.isEmpty() && list.last().isEmpty())
        list.removeLast();
    return list;
}

bool saveModeSubmodeList(const QString& path, const QStringList& list)
{
    // No file is created, so a built-in list stays unsaved.
    if (!QFile::exists(path))
        return false;
    QByteArray bytes;
    for (const QString& line : list)
        bytes += line.toUtf8() + "\r\n";
    return writeFileAtomically(path, bytes);
}

ModeCells adjustforsubmode(const AdifRecord& rec, QStringList& list)
{
    if (rec.ADIFSubMode.isEmpty())
        return {rec.ADIFMode, QString()};
    // Matching is by prefix of the whole line, so "FT4, MFSK" matches submode "FT4".
    for (const QString& line : list)
        if (line.startsWith(rec.ADIFSubMode))
            return {rec.ADIFSubMode, rec.ADIFSubMode};
    // Once appended, the pair is found on the next call, so it is added only once.
    list.append(rec.ADIFSubMode + QLatin1Char(',') + rec.ADIFMode);
    return {rec.ADIFSubMode, rec.ADIFSubMode};
}

void adjustsaveforsubmode(AdifRecord& rec, const QString& modeCell, const QString& submodeCell,
                          const QString& dateCell, const QString& timeCell, const QStringList& list,
                          TracePort& trace)
{
    const QString mode = modeCell.trimmed();
    const QString submode = submodeCell.trimmed();
    if (submode.isEmpty()) {
        rec.ADIFMode = mode;
        rec.ADIFSubMode.clear();
        return;
    }
    // VARA is handled before the list lookup.
    if (mode == QLatin1String("VARA") || submode == QLatin1String("VARA")) {
        rec.ADIFMode = QStringLiteral("DYNAMIC");
        rec.ADIFSubMode = QStringLiteral("VARA HF");
        return;
    }
    for (const QString& entry : list) {
        const QString line = entry.trimmed();
        // The first matching line wins: "FT4, MFSK" gives submode FT4, mode MFSK; a line without a
        // comma gives an empty mode.
        if (!line.startsWith(submode))
            continue;
        const qsizetype comma = line.indexOf(QLatin1Char(','));
        rec.ADIFSubMode = (comma < 0 ? line : line.left(comma)).trimmed();
        rec.ADIFMode = comma < 0 ? QString() : line.mid(comma + 1).trimmed();
        return;
    }
    // With no match the cells are kept as typed.
    rec.ADIFMode = mode;
    rec.ADIFSubMode = submode;
    trace.showdebugline(QStringLiteral("Error"), QStringLiteral("Unkown mode/submode ") + mode + QStringLiteral(" and submode ")
                                                     + submode + QStringLiteral(" on ") + dateCell + QStringLiteral(" at ")
                                                     + timeCell);
}

} // namespace qeb
