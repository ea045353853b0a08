#include "logbook/LogStore.h"

#include "core/AdifReader.h"
#include "core/AdifWriter.h"
#include "core/LogGrid.h"
#include "core/SafeFile.h"
#include "core/SharedState.h"

#include <QFile>
#include <QFileInfo>

namespace qeb {

QByteArray logFileHeader(const QString& dateLine)
{
    return QStringLiteral("Export from %1\r\n%2\r\n<EOH>\r\n").arg(kVersionTitle, dateLine).toUtf8();
}

LogLoadResult loadLogBytes(const QByteArray& data, LogGrid& grid, QStringList& modesubmodelist, bool ignoreSeconds)
{
    LogLoadResult result;
    LogGrid::BulkChange bulk(grid);
    GridClear_Stringgrid(grid);
    int firstLine = 1;
    const std::optional<qsizetype> start = ProcessADIFheaderlines(data, &firstLine);
    if (!start)
        return result;
    result.headerFound = true;
    // A rough guess of the QSO count keeps the row storage from growing step by step.
    grid.reserve(static_cast<int>(data.size() / 120) + 2);
    AdifTokenizer tokens(QByteArrayView(data).sliced(*start), firstLine);
    AdifRecord rec;
    AdifValueCache cache;
    for (;;) {
        ExtractResult extract;
        if (!readAdifRecord(tokens, rec, ignoreSeconds, extract, &cache))
            break;
        if (!extract.ok) {
            result.ok = false;
            result.errorLine = extract.badLine;
            break;
        }
        loadSGtestrow(grid, grid.RowCount() - 1, rec, modesubmodelist);
        result.last = rec;
        ++result.loaded;
    }
    return result;
}

LogLoadResult loadLogFile(const QString& path, LogGrid& grid, QStringList& modesubmodelist, bool ignoreSeconds)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        LogLoadResult missing;
        missing.fileFound = false;
        return missing;
    }
    return loadLogBytes(f.readAll(), grid, modesubmodelist, ignoreSeconds);
}

bool createLogFile(const QString& path, const QString& utcDate, QString* error)
{
    if (QFileInfo::exists(path))
        return true;
    return writeFileAtomically(path, logFileHeader(QStringLiteral("Created on ") + utcDate), error);
}

bool appendLineToLog(const QString& path, const QString& adifLine, const QString& utcDate, QString* error)
{
    if (!QFileInfo::exists(path) && !createLogFile(path, utcDate, error))
        return false;
    return appendAndSync(path, adifLine.toUtf8() + "\r\n", error);
}

bool writeGridToLog(const QString& path, const LogGrid& grid, const QStringList& modesubmodelist, bool rr73filter,
                    const QString& utcDate, TracePort& trace, QString* error)
{
    QByteArray bytes = logFileHeader(utcDate);
    bytes.reserve(bytes.size() + grid.qsoCount() * 220);
    AdifRecord rec;
    for (int r = 1; r < grid.RowCount(); ++r) {
        if (grid.cell(Coldebug, r) == QLatin1String("D"))
            continue;
        recordFromGridRow(grid, r, rec, modesubmodelist, rr73filter, trace);
        const QString& line = Misc_CreateADIFline(rec);
        if (line.isEmpty())
            continue;
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    return writeFileAtomically(path, bytes, error);
}

} // namespace qeb
