#include "logbook/LogStore.h"

#include "core/AdifReader.h"
#include "core/AdifWriter.h"
#include "core/LogGrid.h"
#include "core/SafeFile.h"
#include "core/SharedState.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qeb {

QByteArray logFileHeader(const QString& dateLine)
{
    return QStringLiteral("Export from %1\r\n%2\r\n<EOH>\r\n").arg(kVersionTitle, dateLine).toUtf8();
}

namespace {

// Records the first trouble of a load: the log was not read to its end and must not be
// rewritten from the grid.
void noteTrouble(LogLoadResult& result, int line, const QString& problem)
{
    if (!result.ok)
        return;
    result.ok = false;
    result.errorLine = line;
    result.problem = problem;
}

QString damageText(const ExtractResult& extract)
{
    const QString record = QStringLiteral("the record at line %1 ").arg(extract.firstLine);
    switch (extract.end) {
    case ExtractResult::End::EndOfData:
        return record + QStringLiteral("has no <EOR>: it was cut off");
    case ExtractResult::End::NextRecord:
        return record + QStringLiteral("has no <EOR>: it runs into the next record");
    case ExtractResult::End::EndOfRecord:
        break;
    }
    return record + QStringLiteral("has a tag cut off at the end of a line");
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Data with no record in it is accounted for when it holds nothing but blanks or tags (an empty
// log of another program may end with a marker such as <APP_X_EOF>). Text without a single
// tag is no log: `line` gets the line of its first character.
bool holdsTextWithoutTags(QByteArrayView data, int firstLine, int* line)
{
    qsizetype p = 0;
    while (p < data.size() && isBlank(data[p]))
        ++p;
    if (p == data.size())
        return false;
    AdifTokenizer tokens(data);
    if (tokens.next() != AdifTokenizer::Token::Finished)
        return false;
    *line = firstLine + static_cast<int>(data.first(p).count('\n'));
    return true;
}

} // namespace

LogLoadResult loadLogBytes(const QByteArray& data, LogGrid& grid, QStringList& modesubmodelist, bool ignoreSeconds)
{
    LogLoadResult result;
    LogGrid::BulkChange bulk(grid);
    GridClear_Stringgrid(grid);
    const AdifRecordsStart start = findAdifRecords(data);
    if (start.kind == AdifRecordsStart::Kind::MissingHeaderEnd) {
        noteTrouble(result, 1,
                    QStringLiteral("the file does not begin with an ADIF record and has no header ending in <EOH>"));
        return result;
    }
    result.headerFound = start.kind == AdifRecordsStart::Kind::Header;
    const QByteArrayView records = QByteArrayView(data).sliced(start.offset);
    // A rough guess of the QSO count keeps the row storage from growing step by step.
    grid.reserve(static_cast<int>(data.size() / 120) + 2);
    AdifTokenizer tokens(records, start.line);
    AdifRecord rec;
    AdifRecord lastGood; // the last QSO read whole
    bool haveLast = false;
    AdifValueCache cache;
    bool anyRecord = false;
    for (;;) {
        ExtractResult extract;
        if (!readAdifRecord(tokens, rec, ignoreSeconds, extract, &cache))
            break;
        anyRecord = true;
        if (!extract.ok) {
            noteTrouble(result, extract.badLine,
                        QStringLiteral("a field at line %1 has a length that is not a number; reading stopped there")
                            .arg(extract.badLine));
            break;
        }
        if (!extract.whole()) {
            // A damaged record is no QSO; the records after it are read.
            ++result.skipped;
            noteTrouble(result, extract.firstLine, damageText(extract));
            continue;
        }
        loadSGtestrow(grid, grid.RowCount() - 1, rec, modesubmodelist);
        // Kept aside by a swap, not a copy of forty texts per QSO; the next read overwrites rec.
        std::swap(rec, lastGood);
        haveLast = true;
        ++result.loaded;
    }
    if (haveLast)
        result.last = std::move(lastGood);
    if (result.skipped > 1)
        result.problem += QStringLiteral(" (%1 damaged records left out)").arg(result.skipped);
    int textLine = 0;
    if (!anyRecord && holdsTextWithoutTags(records, start.line, &textLine))
        noteTrouble(result, textLine, QStringLiteral("there is text at line %1 but no ADIF record").arg(textLine));
    return result;
}

LogLoadResult loadLogFile(const QString& path, LogGrid& grid, QStringList& modesubmodelist, bool ignoreSeconds)
{
    LogLoadResult result;
    // Without O_NONBLOCK, opening a FIFO would wait for a writer; it is refused below anyway.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        result.fileFound = false;
        if (errno != ENOENT) {
            result.ok = false;
            result.problem = path + QStringLiteral(" cannot be opened: ") + QString::fromLocal8Bit(std::strerror(errno));
        }
        return result;
    }
    const auto refuse = [&](const QString& problem) {
        ::close(fd);
        LogGrid::BulkChange bulk(grid);
        GridClear_Stringgrid(grid);
        result.ok = false;
        result.problem = problem;
        return result;
    };
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return refuse(path + QStringLiteral(" is not a regular file")); // a directory, /dev/zero, a FIFO
    QByteArray data;
    data.resize(static_cast<qsizetype>(info.st_size) + 1);
    qsizetype size = 0;
    for (;;) {
        if (size == data.size())
            data.resize(data.size() * 2); // the file grew while we read it
        const ssize_t n = ::read(fd, data.data() + size, static_cast<size_t>(data.size() - size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return refuse(path + QStringLiteral(" cannot be read: ") + QString::fromLocal8Bit(std::strerror(errno)));
        if (n == 0)
            break;
        size += n;
    }
    ::close(fd);
    data.truncate(size);
    return loadLogBytes(data, grid, modesubmodelist, ignoreSeconds);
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
    return appendLineAndSync(path, adifLine.toUtf8() + "\r\n", error);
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
