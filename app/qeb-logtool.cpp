// qeb-logtool: the program's command line for work away from the contest. Every subcommand
// calls the same functions as the program, so a log looks the same here as in the log view.
#include "core/AdifWriter.h"
#include "core/Defaults.h"
#include "core/LogGrid.h"
#include "core/ModeList.h"
#include "core/Ports.h"
#include "core/SharedState.h"
#include "core/TimeTexts.h"
#include "logbook/LogStore.h"
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

const char* const kUsage =
    "Usage: qeb-logtool [--home DIR] COMMAND ARGUMENTS\n"
    "\n"
    "Work on QEB Contest log files (ADIF) outside a contest.\n"
    "\n"
    "Commands:\n"
    "  show LOG.adi      Load the log as the program does and print one line per QSO: its 28\n"
    "                    cells (Date, Time, Call, Band, Rx, Tx, Mode, Power, Grid, Name, QTH,\n"
    "                    Comments, IOTA, R, S, Submode, Freq, My call, Sat name, My grid, C rx,\n"
    "                    C tx, State, SIG, SIG info, Date off, Time off, DB) separated by tabs.\n"
    "                    A tab or line break inside a cell is printed as a blank.\n"
    "                    Exit status 1 when the file is missing or a record cannot be read\n"
    "                    (the QSOs before it are printed).\n"
    "  append LOG.adi    Read QSOs from standard input, one per line in the form 'show' prints,\n"
    "                    and append each to the log as the program logs a QSO (the log is\n"
    "                    created with its header when missing; each QSO is on the disk before\n"
    "                    the next is read). A line without 28 cells is reported and skipped;\n"
    "                    exit status 1 then.\n"
    "  rewrite LOG.adi   Load the log and write it again as 'Save changes' does, replacing the\n"
    "                    file in one step. A log with an unreadable record is left untouched.\n"
    "\n"
    "Options:\n"
    "  --home DIR        Station directory (modes list in DIR/Files/ModesSubmodes.txt).\n"
    "                    Default: $QEB_CONTEST_HOME, else ~/.local/share/qebcontest.\n"
    "  --help            Show this text.\n";

void printErr(const QString& text)
{
    std::fputs(text.toUtf8().constData(), stderr);
    std::fputc('\n', stderr);
}

// The station's settings the tool needs, without creating any directory.
struct Station {
    qeb::SharedState st;
    qeb::SystemClock clock;

    explicit Station(const QString& home)
    {
        st.DirApplication = qeb::resolveStationDirectory(home);
        st.DirTextFiles = st.DirApplication + QStringLiteral("Files/");
        st.modesubmodefile = st.DirTextFiles + QStringLiteral("ModesSubmodes.txt");
        st.modesubmodelist = qeb::loadModeSubmodeList(st.modesubmodefile);
        st.flag_ignoreseconds = true;
    }

    QString utcDate() { return qeb::Misc_makedatestring(st, clock, QStringLiteral("/")); }
};

int reportLoadFailure(const QString& path, const qeb::LogLoadResult& result)
{
    if (!result.fileFound) {
        printErr(path + QStringLiteral(" not found"));
        return 1;
    }
    if (!result.ok) {
        printErr(QStringLiteral("Error in Contest log"));
        printErr(QStringLiteral("at line ") + QString::number(result.errorLine));
        return 1;
    }
    return 0;
}

int cmdShow(Station& station, const QString& path)
{
    qeb::LogGrid grid;
    const qeb::LogLoadResult result = qeb::loadLogFile(path, grid, station.st.modesubmodelist, true);
    std::string out;
    out.reserve(static_cast<size_t>(grid.qsoCount()) * 160);
    for (int r = 1; r < grid.RowCount() - 1; ++r) {
        out += qeb::gridRowAsTabLine(grid, r).toUtf8().toStdString();
        out += '\n';
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
    return reportLoadFailure(path, result);
}

int cmdAppend(Station& station, const QString& path)
{
    qeb::NullTrace trace;
    int status = 0;
    int lineNumber = 0;
    std::string input;
    while (std::getline(std::cin, input)) {
        ++lineNumber;
        QString text = QString::fromUtf8(input.data(), static_cast<qsizetype>(input.size()));
        if (text.endsWith(QLatin1Char('\r')))
            text.chop(1);
        if (text.isEmpty())
            continue;
        const QStringList cells = text.split(QLatin1Char('\t'));
        if (cells.size() != qeb::kLogColumnCount) {
            printErr(QStringLiteral("line %1: %2 cells, a QSO has %3; line not written")
                         .arg(lineNumber)
                         .arg(cells.size())
                         .arg(qeb::kLogColumnCount));
            status = 1;
            continue;
        }
        qeb::LogGrid grid;
        for (int c = 0; c < qeb::kLogColumnCount; ++c)
            grid.setCell(c, 1, cells[c]);
        grid.setRowCount(3);
        qeb::AdifRecord rec;
        qeb::recordFromGridRow(grid, 1, rec, station.st.modesubmodelist, false, trace);
        QString error;
        if (!qeb::appendLineToLog(path, qeb::Misc_CreateADIFline(rec), station.utcDate(), &error)) {
            printErr(QStringLiteral("line %1: %2").arg(lineNumber).arg(error));
            return 1;
        }
    }
    return status;
}

int cmdRewrite(Station& station, const QString& path)
{
    qeb::LogGrid grid;
    const qeb::LogLoadResult result = qeb::loadLogFile(path, grid, station.st.modesubmodelist, true);
    if (const int status = reportLoadFailure(path, result))
        return status;
    qeb::NullTrace trace;
    QString error;
    if (!qeb::writeGridToLog(path, grid, station.st.modesubmodelist, false, station.utcDate(), trace, &error)) {
        printErr(error);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    QString home;
    QStringList positional;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a == QLatin1String("--home")) {
            if (i + 1 >= args.size()) {
                printErr(QStringLiteral("--home needs a directory"));
                return 2;
            }
            home = args[++i];
        } else if (a.startsWith(QLatin1String("--home="))) {
            home = a.mid(7);
        } else if (a.startsWith(QLatin1String("--"))) {
            printErr(QStringLiteral("Unknown option ") + a + QStringLiteral("; see qeb-logtool --help"));
            return 2;
        } else {
            positional << a;
        }
    }
    if (positional.size() != 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    Station station(home);
    const QString& command = positional[0];
    const QString& path = positional[1];
    if (command == QLatin1String("show"))
        return cmdShow(station, path);
    if (command == QLatin1String("append"))
        return cmdAppend(station, path);
    if (command == QLatin1String("rewrite"))
        return cmdRewrite(station, path);
    printErr(QStringLiteral("Unknown command ") + command + QStringLiteral("; see qeb-logtool --help"));
    return 2;
}
