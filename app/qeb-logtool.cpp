// qeb-logtool: the program's command line for work away from the contest. Every subcommand
// calls the same functions as the program, so a log looks the same here as in the log view.
#include "cabrillo/CabrilloCheck.h"
#include "cabrillo/CabrilloSettings.h"
#include "cabrillo/CabrilloWriter.h"
#include "config/MainConfig.h"
#include "contest/ContestFile.h"
#include "contest/ContestTiming.h"
#include "contest/DupeCheck.h"
#include "contest/Multipliers.h"
#include "core/AdifWriter.h"
#include "core/Defaults.h"
#include "core/LogGrid.h"
#include "core/ModeList.h"
#include "core/Ports.h"
#include "core/SharedState.h"
#include "core/TimeTexts.h"
#include "logbook/LogStore.h"
#include "lookup/CallInfo.h"
#include "lookup/CheckPartial.h"
#include "lookup/CtyDatabase.h"
#include "lookup/Locator.h"
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <optional>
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
    "                    Exit status 1, with 'Error in Contest log', the line and what was\n"
    "                    wrong on standard error, when the file is missing or was not read\n"
    "                    to its end: a damaged record (no <EOR>, cut off) is left out and the\n"
    "                    QSOs after it are printed; a length that is not a number stops the\n"
    "                    reading there. A file with text but no ADIF record, and anything\n"
    "                    but a regular file, are errors too.\n"
    "  append LOG.adi    Read QSOs from standard input, one per line in the form 'show' prints,\n"
    "                    and append each to the log as the program logs a QSO (the log is\n"
    "                    created with its header when missing; each QSO is on the disk before\n"
    "                    the next is read). A line without 28 cells is reported and skipped;\n"
    "                    exit status 1 then.\n"
    "  rewrite LOG.adi   Load the log and write it again as 'Save changes' does, replacing the\n"
    "                    file in one step. A log that was not read to its end (see 'show')\n"
    "                    or that is write-protected is left untouched (exit status 1).\n"
    "  dupes --contest CONTEST.ini LOG.adi\n"
    "                    Replay the log in file order and say for each QSO whether it was a\n"
    "                    duplicate under the contest's rules when it was entered (the earlier\n"
    "                    QSOs are those before it in the file, the time is its own): 'DUPE' or\n"
    "                    'OK', call, band and mode, separated by tabs. A bare CONTEST.ini is\n"
    "                    looked up in the station directory's Contests/.\n"
    "  mults --contest CONTEST.ini LOG.adi\n"
    "                    Load the log as the program does and print the band table: band, QSO\n"
    "                    count and multiplier count separated by tabs, one line per band in the\n"
    "                    table's order; for the prefix and exchange schemes each line goes on\n"
    "                    with a tab and the band's multipliers in the list's order, joined by\n"
    "                    commas.\n"
    "  cabrillo --contest CONTEST.ini [--settings CABRILLO.ini] LOG.adi -o OUT.log\n"
    "                    Write the log's Cabrillo entry to OUT.log, the same file the Cabrillo\n"
    "                    window writes: the header from the station's zarozuzovo-cabrillo.ini\n"
    "                    (or CABRILLO.ini), the station call and grid from zarozuzovo.ini, the\n"
    "                    QSO-line layout from the contest file's \"Cabrillo\" section. QSOs left\n"
    "                    out (no call) are listed on standard error. Rows marked D are not\n"
    "                    written. A log that was not read to its end is not written (exit 1).\n"
    "  cabrillo --check --contest CONTEST.ini [--settings CABRILLO.ini] LOG.adi\n"
    "                    Check that entry as a contest's log robot would: print each finding on\n"
    "                    a line of its own (QSOs outside the contest period, calls Cabrillo does\n"
    "                    not allow, missing exchanges, unknown categories, duplicates, QSOs left\n"
    "                    out, text outside ASCII). Exit status 1 when there is any, 0 when clean.\n"
    "  lookup CALL [--scp FILE] [--cty FILE] [--log LOG.adi] [--grid LOCATOR]\n"
    "                    Print the call's country (\"VK2ABC: Australia (VK), OC, CQ 30, ITU 59\"),\n"
    "                    with --grid also the distance and bearing from the locator's centre\n"
    "                    (from JO62QM: \", 14018 km, 82\xc2\xb0\"); then on a line \"Partial:\" the\n"
    "                    known calls that hold the call, best first, and on a line \"N+1:\"\n"
    "                    those one character changed, added or dropped away; a call that is\n"
    "                    in the log is marked '*'. Known calls are those of the call list\n"
    "                    and of the log. The call list is --scp, else the station\n"
    "                    directory's MASTER.SCP, else /usr/share/hamradio-files/MASTER.SCP;\n"
    "                    the country file (CTY format) --cty, else cty.dat likewise. Exit\n"
    "                    status 1, with what was wrong on standard error, when a file could\n"
    "                    not be read whole (what was read is still used).\n"
    "\n"
    "Options:\n"
    "  --home DIR        Station directory (modes list in DIR/Files/ModesSubmodes.txt).\n"
    "  --contest FILE    The contest definition for dupes, mults and cabrillo.\n"
    "                    Default: $QEB_CONTEST_HOME, else ~/.local/share/qebcontest.\n"
    "  --settings FILE   The Cabrillo window file to take the entry's header from.\n"
    "  -o FILE           Where cabrillo writes the entry (replaced in one step).\n"
    "  --check           cabrillo checks the entry instead of writing it.\n"
    "  --scp FILE        The call list (super check partial) for lookup.\n"
    "  --cty FILE        The country file for lookup.\n"
    "  --log FILE        The log whose calls lookup knows besides the call list's.\n"
    "  --grid LOCATOR    Your locator (4 or 6 characters) for lookup's distance and bearing.\n"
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

    // Builds every path by plain concatenation onto DirApplication, so the directory returned by
    // resolveStationDirectory is expected to end with a separator. Nothing is created on disk: the
    // mode list is only read.
    explicit Station(const QString& home)
    {
        st.DirApplication = qeb::resolveStationDirectory(home);
        st.DirTextFiles = st.DirApplication + QStringLiteral("Files/");
        st.modesubmodefile = st.DirTextFiles + QStringLiteral("ModesSubmodes.txt");
        // Read once here; every load, convert and write call below is given this same list, so
        // mode and submode cells are handled as the program handles them.
        st.modesubmodelist = qeb::loadModeSubmodeList(st.modesubmodefile);
        st.flag_ignoreseconds = true;
    }

    // Today's date from the system clock with '/' between its parts, handed to appendLineToLog and
    // writeGridToLog.
    QString utcDate() { return qeb::Misc_makedatestring(st, clock, QStringLiteral("/")); }
};

// Messages of the shared code go to standard error.
class StderrDialog final : public qeb::DialogPort {
public:
    // Prints only what looks like an error: a caption holding "error" in any case, or a text
    // starting with "Error". Returning false answers every question with no, so no shared-code
    // prompt can go ahead on the tool's behalf. For example, caption "Contest file error" is
    // printed, while a "Confirm" question is silently refused.
    bool AskQuestion(const QString& caption, const QString& text, bool, qeb::Colour) override
    {
        if (caption.contains(QLatin1String("error"), Qt::CaseInsensitive) || text.startsWith(QLatin1String("Error")))
            printErr(caption + QStringLiteral(": ") + text);
        return false;
    }
    // Timed confirmations have nobody to see them here, so they are dropped.
    void showconfirm(const QString&, int, int, qeb::Colour) override {}
    QString answer() const override { return {}; }
};

// Returns 1 on failure and 0 on success, and the callers use that value as their exit status. A
// missing file is checked first, because then nothing was read at all. Otherwise, a load that
// stopped early prints the fixed heading, then the line only when one was recorded (greater than
// zero), then the loader's own text.
int reportLoadFailure(const QString& path, const qeb::LogLoadResult& result)
{
    if (!result.fileFound) {
        printErr(result.problem.isEmpty() ? path + QStringLiteral(" not found") : result.problem);
        return 1;
    }
    if (!result.ok) {
        printErr(QStringLiteral("Error in Contest log"));
        if (result.errorLine > 0)
            printErr(QStringLiteral("at line ") + QString::number(result.errorLine));
        if (!result.problem.isEmpty())
            printErr(result.problem);
        return 1;
    }
    return 0;
}

// Prints every QSO that was read before reporting any load failure. A damaged log therefore still
// shows its readable rows on standard output, while the exit status says it was not read whole.
int cmdShow(Station& station, const QString& path)
{
    qeb::LogGrid grid;
    const qeb::LogLoadResult result = qeb::loadLogFile(path, grid, station.st.modesubmodelist, true);
    QByteArray out;
    // Sizes the buffer up front at about 160 bytes a QSO, so a long log is not regrown row after
    // row while it is built.
    out.reserve(static_cast<qsizetype>(grid.qsoCount()) * 160);
    // Row 0 and the last row of the grid hold no QSO; the QSOs lie in rows 1 to RowCount-2.
    // cmdAppend builds the same layout with a row count of 3 for a single QSO.
    for (int r = 1; r < grid.RowCount() - 1; ++r) {
        qeb::appendRowAsTabLine(grid, r, out);
        out += '\n';
    }
    // One write for the whole log, flushed before reportLoadFailure writes to standard error, so
    // the rows come before the error text when both streams go to one terminal.
    std::fwrite(out.constData(), 1, static_cast<size_t>(out.size()), stdout);
    std::fflush(stdout);
    return reportLoadFailure(path, result);
}

// Unlike a bad line, which only sets status to 1 while reading goes on, a failed append ends the
// command at once and leaves the rest of the input unread.
int cmdAppend(Station& station, const QString& path)
{
    qeb::NullTrace trace;
    int status = 0;
    int lineNumber = 0;
    std::string input;
    while (std::getline(std::cin, input)) {
        // Counts every input line, blank ones included, so the numbers in messages match the line
        // positions in the input.
        ++lineNumber;
        QString text = QString::fromUtf8(input.data(), static_cast<qsizetype>(input.size()));
        // Input with CRLF line ends would otherwise carry a trailing carriage return into the last
        // cell.
        if (text.endsWith(QLatin1Char('\r')))
            text.chop(1);
        if (text.isEmpty())
            continue;
        // No quoting is undone: a line is split at every tab, so a cell can never hold a tab, just
        // as 'show' prints tabs inside cells as blanks.
        const QStringList cells = text.split(QLatin1Char('\t'));
        if (cells.size() != qeb::kLogColumnCount) {
            printErr(QStringLiteral("line %1: %2 cells, a QSO has %3; line not written")
                         .arg(lineNumber)
                         .arg(cells.size())
                         .arg(qeb::kLogColumnCount));
            status = 1;
            continue;
        }
        // A fresh grid for each line, laid out as a loaded one with a single QSO: the QSO in row 1
        // and a row count of 3, so recordFromGridRow reads it as any logged row.
        qeb::LogGrid grid;
        for (int c = 0; c < qeb::kLogColumnCount; ++c)
            grid.setCell(c, 1, cells[c]);
        grid.setRowCount(3);
        qeb::AdifRecord rec;
        qeb::recordFromGridRow(grid, 1, rec, station.st.modesubmodelist, false, trace);
        QString error;
        // The ADIF line is appended before the next input line is read, so a failure partway
        // leaves every earlier QSO already in the file.
        if (!qeb::appendLineToLog(path, qeb::Misc_CreateADIFline(rec), station.utcDate(), &error)) {
            printErr(QStringLiteral("line %1: %2").arg(lineNumber).arg(error));
            return 1;
        }
    }
    return status;
}

// Loads, then writes the whole grid back through writeGridToLog. Only a load that reached the end
// of the file is written, so the rewrite cannot drop records.
int cmdRewrite(Station& station, const QString& path)
{
    qeb::LogGrid grid;
    const qeb::LogLoadResult result = qeb::loadLogFile(path, grid, station.st.modesubmodelist, true);
    // Written from a grid that lacks part of the file, the log would lose that part.
    if (const int status = reportLoadFailure(path, result)) {
        // The "not rewritten" note is added only when the file existed; a missing log has nothing
        // that could have been kept.
        if (result.fileFound)
            printErr(path + QStringLiteral(" was not rewritten"));
        return status;
    }
    qeb::NullTrace trace;
    QString error;
    if (!qeb::writeGridToLog(path, grid, station.st.modesubmodelist, false, station.utcDate(), trace, &error)) {
        printErr(error);
        return 1;
    }
    return 0;
}

// Reads the contest definition named on the command line into the station's state.
bool loadContest(Station& station, const QString& contest, qeb::ContestDefinition& def, qeb::ContestTiming& timing,
                 qeb::DialogPort& dialogs)
{
    // Sets the directories the contest loader reads from (contests, logs, rules and multiplier
    // files) relative to the station directory, since Station fills in only the Files/ paths.
    qeb::SharedState& st = station.st;
    st.Dircontestfiles = st.DirApplication + QStringLiteral("Contests/");
    st.DirLogs = st.DirApplication + QStringLiteral("Logs/");
    st.DirRulesFiles = st.DirApplication + QStringLiteral("Rules/");
    st.DirMultiplierFiles = st.DirApplication + QStringLiteral("Multipliers/");
    // A bare name, with no directory part, that does not exist in the current directory is taken
    // from the station's Contests/. Anything else is made absolute. Example: "cqww.ini" absent
    // here becomes DirApplication + "Contests/cqww.ini"; "./cqww.ini" is used where it lies.
    st.contestfile = QFileInfo(contest).fileName() == contest && !QFileInfo::exists(contest)
                         ? st.Dircontestfiles + contest
                         : QFileInfo(contest).absoluteFilePath();
    // Checked before loading, so a wrong name gives one clear message and a false result.
    if (!QFileInfo(st.contestfile).isFile()) {
        printErr(st.contestfile + QStringLiteral(" not found"));
        return false;
    }
    // The loader's own messages reach the user through the dialog port, which is StderrDialog in
    // every caller here.
    return qeb::LoadcontestFile(st, def, timing, dialogs);
}

int cmdMults(Station& station, const QString& contest, const QString& path)
{
    qeb::SharedState& st = station.st;
    StderrDialog dialogs;
    qeb::NullTrace trace;
    qeb::ContestDefinition def;
    // Built before the contest is loaded because loadContest fills in this timing object as well
    // as def.
    qeb::ContestTiming timing(st, station.clock, trace, dialogs);
    if (!loadContest(station, contest, def, timing, dialogs))
        return 1;
    qeb::LogGrid grid;
    const qeb::LogLoadResult result = qeb::loadLogFile(path, grid, st.modesubmodelist, true);
    // Unlike rewrite and cabrillo, a partly read log is still tabulated when it gave at least one
    // QSO. Only a failure with an empty grid stops here, and the final reportLoadFailure still
    // makes the exit status 1.
    if (const int failed = reportLoadFailure(path, result); failed && grid.qsoCount() == 0)
        return failed;

    // As the window does: the contest's bands (every band when it names none), then the log.
    QStringList bands = qeb::contestBandList(st);
    if (bands.isEmpty())
        bands = qeb::entryPanelBandList();
    qeb::Multipliers multipliers(st, trace);
    // The table is reset, given one row per band, then filled with multipliers and QSO counts from
    // the whole grid, in this fixed sequence.
    multipliers.initializeSGmultipliers();
    multipliers.PutBandsinMultiplierMatrix(bands);
    multipliers.PutMultipliersinMultiplierMatrix(grid, bands);
    multipliers.SetUpQSOcountforbandinSGmultipliers(grid);
    // Only the prefix and exchange schemes get the fifth column listing each band's multipliers;
    // other schemes print three columns.
    const bool listed = st.contestMultiplier == qeb::MultiplierPrefix || st.contestMultiplier == qeb::MultiplierExchange;
    const qeb::MultiplierBandTable& table = multipliers.SGMultipliers;
    std::string out;
    // Skips the first and last rows of the band table, as with the log grid, so each printed line
    // is a band.
    for (int r = 1; r < table.RowCount() - 1; ++r) {
        const QString band = table.cell(qeb::MultiplierBandTable::ColBand, r);
        QString line = band + QLatin1Char('\t') + table.cell(qeb::MultiplierBandTable::ColQSOs, r) + QLatin1Char('\t') +
                       table.cell(qeb::MultiplierBandTable::ColMult, r);
        if (listed) {
            // Refills ListBoxmultipliers for this one band. The band cell is trimmed for the
            // lookup but printed as it stands in the first column.
            multipliers.DetermineMultipliersForBand(grid, band.trimmed());
            line += QLatin1Char('\t') + multipliers.ListBoxmultipliers.entries().join(QLatin1Char(','));
        }
        out += line.toUtf8().toStdString();
        out += '\n';
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
    return reportLoadFailure(path, result);
}

int cmdDupes(Station& station, const QString& contest, const QString& path)
{
    qeb::SharedState& st = station.st;
    StderrDialog dialogs;
    qeb::NullTrace trace;
    qeb::ContestDefinition def;
    qeb::ContestTiming timing(st, station.clock, trace, dialogs);
    if (!loadContest(station, contest, def, timing, dialogs))
        return 1;

    qeb::LogGrid grid;
    const qeb::LogLoadResult result = qeb::loadLogFile(path, grid, st.modesubmodelist, true);
    if (const int failed = reportLoadFailure(path, result); failed && grid.qsoCount() == 0)
        return failed;
    // The index covers the whole log; passing r as the row being checked lets the dupe check judge
    // each QSO at its own place in the file.
    qeb::CallIndex index(grid);
    const qeb::DupeRules rules = qeb::DupeRules::of(st);
    qeb::DupeTimes times;
    // Blackouttime is scaled by 86,400,000 milliseconds a day and rounded to whole milliseconds;
    // for example, 0.25 gives 21,600,000 ms.
    times.blockMs = std::llround(timing.Blackouttime * 86'400'000.0);
    // The contest start from the definition's fields, with the seconds fixed at "00".
    const qeb::UtcRecord start = qeb::StrtoUTCtime(def.Time_Contest_Start_year, def.Time_Contest_Start_month,
                                                   def.Time_Contest_Start_day, def.Time_Contest_Start_hour,
                                                   def.Time_Contest_Start_min, QStringLiteral("00"), trace);
    // The day count is shifted by the fixed offset and scaled to milliseconds. When the start
    // fields do not form a valid time, contestStartMs keeps its default value.
    if (const std::optional<qeb::DateTimeValue> s = qeb::UtcRecordToDateTime(start))
        times.contestStartMs = std::llround((*s - 25569.0) * 86'400'000.0);
    std::string out;
    for (int r = 1; r <= grid.qsoCount(); ++r) {
        const QString& call = grid.cell(qeb::Colcall, r);
        const QString& band = grid.cell(qeb::Colband, r);
        const QString& mode = grid.cell(qeb::ColMode, r);
        // The check runs at the QSO's own logged time; a row whose time cannot be read is checked
        // at 0.
        times.nowMs = qeb::qsoTimeMs(grid, r).value_or(0);
        const bool dupe = qeb::checkforduplicateQSO(index, grid, call, band, mode, rules, times, r).duplicate;
        out += (dupe ? "DUPE\t" : "OK\t") + (call + QLatin1Char('\t') + band + QLatin1Char('\t') + mode).toUtf8().toStdString();
        out += '\n';
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
    return reportLoadFailure(path, result);
}

// The Cabrillo entry as the window makes it: the start-up layout, the contest's own layout and
// header requirements, the station's window file, the station's call and grid.
int cmdCabrillo(Station& station, const QString& contest, const QString& settings, bool check, const QString& path,
                const QString& output)
{
    qeb::SharedState& st = station.st;
    // The Cabrillo defaults come first, so the main config, the contest file and the settings file
    // loaded after them override them.
    qeb::MISC_SetCabrilloDefaults(st);
    {
        // Only the station's call and grid: the file's directories are the program's business.
        qeb::SharedState config;
        config.DirApplication = st.DirApplication;
        QString error;
        // A main config that cannot be read stops the command before the contest or the log is
        // opened.
        if (!qeb::LoadINIData(config, qeb::mainConfigPath(config), &error)) {
            printErr(error);
            return 1;
        }
        st.Mycall = config.Mycall;
        st.Mygrid = config.Mygrid;
    }
    StderrDialog dialogs;
    qeb::NullTrace trace;
    qeb::ContestDefinition def;
    qeb::ContestTiming timing(st, station.clock, trace, dialogs);
    if (!loadContest(station, contest, def, timing, dialogs))
        return 1;
    // The layout is read from the contest file named, wherever it lies.
    st.Dircontestfiles = QFileInfo(st.contestfile).absolutePath() + QLatin1Char('/');
    qeb::CabrilloLayout layout;
    QString error;
    // Reads the contest file's "Cabrillo" section into the QSO-line layout, and stops with its
    // error text when that fails.
    if (!qeb::LoadCategoryFlags(st, layout, &error)) {
        printErr(error);
        return 1;
    }
    const QString headerFile = settings.isEmpty() ? qeb::cabrilloSettingsPath(st) : settings;
    // Only a file named with --settings is checked here. The station's default path is left for
    // LoadCabrilloINIdata to report.
    if (!settings.isEmpty() && !QFileInfo(settings).isFile()) {
        printErr(settings + QStringLiteral(" not found"));
        return 1;
    }
    qeb::CabrilloHeader header;
    if (!qeb::LoadCabrilloINIdata(headerFile, header, nullptr, &error)) {
        printErr(error);
        return 1;
    }
    header.operators = st.Mycall; // as the window fills it each time it is shown

    qeb::LogGrid grid;
    // The log is read last, so that errors in the configuration files are reported without
    // touching it.
    const qeb::LogLoadResult result = qeb::loadLogFile(path, grid, st.modesubmodelist, true);
    // An entry made from part of the log would be submitted as the whole of it.
    if (const int failed = reportLoadFailure(path, result))
        return failed;

    // Check mode writes nothing to disk. Each finding goes on its own line on standard output, and
    // any finding at all makes the exit status 1.
    if (check) {
        const QStringList findings = qeb::checkCabrilloEntry(st, header, grid);
        std::string out;
        for (const QString& f : findings) {
            out += f.toUtf8().toStdString();
            out += '\n';
        }
        std::fwrite(out.data(), 1, out.size(), stdout);
        std::fflush(stdout);
        return findings.isEmpty() ? 0 : 1;
    }
    std::vector<qeb::CabrilloOmission> omitted;
    // The writer also collects the rows it left out. They are reported only after a successful
    // write, and the exit status stays 0 even when some exist.
    if (!qeb::writeCabrilloFile(output, st, header, grid, &omitted, &error)) {
        printErr(error);
        return 1;
    }
    for (const qeb::CabrilloOmission& o : omitted)
        printErr(QStringLiteral("row %1 (%2 %3): left out of the entry: %4").arg(o.row).arg(o.date, o.time, o.reason));
    return 0;
}

// Puts a space before each call and a '*' after each one found in the log. Example: VK2ABC in the
// log and VK2ABD not give " VK2ABC* VK2ABD". No matches give an empty string, so the "Partial:" or
// "N+1:" label stands alone.
QString callList(const std::vector<qeb::CallMatch>& matches)
{
    QString out;
    for (const qeb::CallMatch& m : matches)
        out += QLatin1Char(' ') + m.call + (m.inLog ? QStringLiteral("*") : QString());
    return out;
}

// The country, check partial and n+1 lists of a call, as the entry panel shows them.
int cmdLookup(Station& station, const QString& call, const QString& scpFile, const QString& ctyFile,
              const QString& logFile, const QString& locator)
{
    // The same answers as the window's call info panel, from the same code.
    int status = 0;
    const QString& dir = station.st.DirApplication;
    qeb::SystemClock clock;
    qeb::CallInfo info(clock);
    // Each file falls back to the station directory's default path when its option is empty. Every
    // problem reported is printed and sets status 1, yet the lookup goes on with whatever was
    // read.
    for (const QString& problem : info.loadReferenceFiles(scpFile.isEmpty() ? qeb::defaultScpPath(dir) : scpFile,
                                                          ctyFile.isEmpty() ? qeb::defaultCtyPath(dir) : ctyFile)) {
        printErr(problem);
        status = 1;
    }
    if (!logFile.isEmpty()) {
        qeb::LogGrid grid;
        const qeb::LogLoadResult result = qeb::loadLogFile(logFile, grid, station.st.modesubmodelist, true);
        // A log that was read only in part is still followed, so its calls count as known; only
        // the exit status records the failure.
        if (reportLoadFailure(logFile, result))
            status = 1;
        info.follow(grid);
    }
    info.setOwnPosition(locator, QString()); // a heading only from a locator given

    // Trims and upper-cases the call, so " vk2abc " is looked up and printed as "VK2ABC".
    const QString typed = call.trimmed().toUpper();
    const qeb::CountryTexts country = info.countryOf(typed);
    QString line = typed + QStringLiteral(": ");
    // Without a country, the reason from the lookup is printed in parentheses; with one, the
    // heading is added only when it is not empty.
    if (!country.found)
        line += QStringLiteral("no country (") + country.whyNot + QLatin1Char(')');
    else
        line += country.country + (country.heading.isEmpty() ? QString() : QStringLiteral(", ") + country.heading);
    line += QStringLiteral("\nPartial:") + callList(info.partial(typed));
    line += QStringLiteral("\nN+1:") + callList(info.nPlusOne(typed)) + QLatin1Char('\n');
    std::fputs(line.toUtf8().constData(), stdout);
    std::fflush(stdout);
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    // A file-size limit makes a write fail with EFBIG instead of killing the process, so a
    // half-written QSO line is taken back and the failure reported.
    std::signal(SIGXFSZ, SIG_IGN);
    QCoreApplication app(argc, argv);
    // Drops the program name, leaving only the options and the positional words.
    QStringList args = QCoreApplication::arguments().mid(1);
    QString home;
    QString contest;
    QString settings;
    QString output;
    QString scpFile;
    QString ctyFile;
    QString logFile;
    QString grid;
    bool check = false;
    QStringList positional;
    // Options that take a value and share one handling: either "NAME VALUE" or "NAME=VALUE", with
    // a fixed phrase telling what value is needed.
    struct ValueOption {
        QLatin1String name;
        QString* value;
        const char* needs;
    };
    const ValueOption lookupOptions[] = {{QLatin1String("--scp"), &scpFile, "a call list file"},
                                         {QLatin1String("--cty"), &ctyFile, "a country file"},
                                         {QLatin1String("--log"), &logFile, "a log file"},
                                         {QLatin1String("--grid"), &grid, "a locator"}};
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        bool taken = false;
        // Every table entry is tried in turn; a match stores its value and marks the argument as
        // taken, so the fixed options below do not see it.
        for (const ValueOption& o : lookupOptions) {
            if (a == o.name) {
                // An option at the very end with no value after it is a usage error, with exit
                // status 2.
                if (i + 1 >= args.size()) {
                    printErr(o.name + QStringLiteral(" needs ") + QLatin1String(o.needs));
                    return 2;
                }
                *o.value = args[++i];
                taken = true;
            } else if (a.startsWith(o.name + QLatin1Char('='))) {
                *o.value = a.mid(o.name.size() + 1);
                taken = true;
            }
        }
        if (taken)
            continue;
        if (a == QLatin1String("--home")) {
            if (i + 1 >= args.size()) {
                printErr(QStringLiteral("--home needs a directory"));
                return 2;
            }
            home = args[++i];
        } else if (a.startsWith(QLatin1String("--home="))) {
            // Drops the seven characters of "--home=", leaving only the directory.
            home = a.mid(7);
        } else if (a == QLatin1String("--contest")) {
            if (i + 1 >= args.size()) {
                printErr(QStringLiteral("--contest needs a contest file"));
                return 2;
            }
            contest = args[++i];
        } else if (a.startsWith(QLatin1String("--contest="))) {
            // Drops the ten characters of "--contest=", leaving only the file name.
            contest = a.mid(10);
        } else if (a == QLatin1String("--settings") || a == QLatin1String("-o")) {
            if (i + 1 >= args.size()) {
                printErr(a + (a == QLatin1String("-o") ? QStringLiteral(" needs an output file")
                                                       : QStringLiteral(" needs a Cabrillo settings file")));
                return 2;
            }
            (a == QLatin1String("-o") ? output : settings) = args[++i];
        } else if (a.startsWith(QLatin1String("--settings="))) {
            // Drops the eleven characters of "--settings=", leaving only the file name.
            settings = a.mid(11);
        } else if (a == QLatin1String("--check")) {
            check = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            printErr(QStringLiteral("Unknown option ") + a + QStringLiteral("; see qeb-logtool --help"));
            return 2;
        } else {
            positional << a;
        }
    }
    // Exactly two positional words are needed, the command and its file (for lookup, the call).
    // Usage errors exit with 2 and failures of the work exit with 1.
    if (positional.size() != 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // Built after all arguments are parsed, so --home may come anywhere on the command line.
    Station station(home);
    const QString& command = positional[0];
    const QString& path = positional[1];
    if (command == QLatin1String("show"))
        return cmdShow(station, path);
    if (command == QLatin1String("append"))
        return cmdAppend(station, path);
    if (command == QLatin1String("rewrite"))
        return cmdRewrite(station, path);
    if (command == QLatin1String("dupes") || command == QLatin1String("mults")) {
        if (contest.isEmpty()) {
            printErr(command + QStringLiteral(" needs --contest CONTEST.ini"));
            return 2;
        }
        return command == QLatin1String("dupes") ? cmdDupes(station, contest, path) : cmdMults(station, contest, path);
    }
    if (command == QLatin1String("cabrillo")) {
        if (contest.isEmpty()) {
            printErr(QStringLiteral("cabrillo needs --contest CONTEST.ini"));
            return 2;
        }
        // True both when neither -o nor --check is given and when both are: with --check and -o
        // OUT.log together, check is true and output is not empty, so the two sides match.
        if (check == !output.isEmpty()) {
            printErr(QStringLiteral("cabrillo needs either -o OUT.log or --check"));
            return 2;
        }
        return cmdCabrillo(station, contest, settings, check, path, output);
    }
    if (command == QLatin1String("lookup")) {
        std::optional<qeb::LatLon> home;
        if (!grid.isEmpty()) {
            // The locator is checked here, so a bad one gives exit status 2 before any file is
            // read.
            home = qeb::locatorCentre(grid);
            if (!home) {
                printErr(QStringLiteral("--grid needs a locator of 4 or 6 characters, such as JO62 or JO62QM; ") + grid +
                         QStringLiteral(" is none"));
                return 2;
            }
        }
        // The second positional word is passed as the call to look up, not as a log path.
        return cmdLookup(station, path, scpFile, ctyFile, logFile, grid);
    }
    printErr(QStringLiteral("Unknown command ") + command + QStringLiteral("; see qeb-logtool --help"));
    return 2;
}
