/*
 * Puts the shared state into its start-up condition and holds the small helpers that reset parts
 * of it. Misc_initialisevariables is the entry point: it calls the colour, web, column-width and
 * Cabrillo resetters in turn and fills the rest of the state in place. It also builds every folder
 * path from the station directory that resolveStationDirectory produces, and creates the working
 * folders on disk. The other resetters can also be called alone to reset one group. Misc_Delay and
 * MISC_Resetblocktime are time helpers that do not touch the shared state.
 */
#include "core/Defaults.h"

#include "core/Ports.h"
#include "core/TimeTexts.h"
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>

namespace qeb {

QString resolveStationDirectory(const QString& homeOption)
{
    QString dir = homeOption;
    if (dir.isEmpty())
        dir = qEnvironmentVariable("QEB_CONTEST_HOME");
    if (dir.isEmpty())
        dir = QDir::homePath() + QStringLiteral("/.local/share/qebcontest");
    // A relative value is made absolute against the current working directory, so the result no
    // longer depends on it. The trailing slash is added because callers build sub-paths by plain
    // concatenation, such as "Logs/".
    dir = QDir(dir).absolutePath();
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

// Every colour here is built by rgbColour, so its top byte is zero and none is a system colour.
// The arguments run red, green, blue, so rgbColour(0xFF, 0xFF, 0x00) is yellow.
void MISC_Resetcolours(SharedState& st)
{
    st.cllogpanel = rgbColour(0x00, 0xFF, 0x00);
    st.clsent = rgbColour(0xFF, 0xFF, 0x00);
    st.ClworkedPX = rgbColour(0xFF, 0xFF, 0x00);
    st.Clcallfound = rgbColour(0xFF, 0x80, 0x80);
    st.Clnewgridonband = rgbColour(0x00, 0x80, 0x00);
    st.clselectedrow = rgbColour(0xC0, 0xC0, 0xC0);
    st.clevenrow = rgbColour(0xFF, 0xC9, 0xAE);
    st.CLVertlines = rgbColour(0xC0, 0xC0, 0xC0);
    st.clsortedby = rgbColour(0xA0, 0xA0, 0xA4);
    st.clactiveradio = rgbColour(0x00, 0xFF, 0xFF);
    st.clError = rgbColour(0xC0, 0xC0, 0xC0);
    st.clinformation = rgbColour(0x00, 0xFF, 0xFF);
    st.cldirectories = rgbColour(0x80, 0xFF, 0xFF);
    st.clcabrilloreq = rgbColour(0x00, 0xFF, 0xFF);
    st.clcabrilloreqnot = rgbColour(0x80, 0x80, 0x80);
    st.clprecontest = rgbColour(0xFF, 0xFF, 0x00);
    st.clincontest = rgbColour(0x00, 0xFF, 0x00);
    st.clpostcontest = rgbColour(0xFF, 0x00, 0x00);
}

void MISC_SetdefaultURLs(SharedState& st)
{
    // URL and URLCaption are parallel lists: caption i labels address i, so an entry must be added
    // or removed at the same index in both.
    st.URL = {
        QStringLiteral("https://www.contestonlinescore.com/"),
        QStringLiteral("https://www.contestcalendar.com/weeklycont.php"),
        QStringLiteral("https://parksnpeaks.org/"),
        QStringLiteral("https://www.wia.org.au/members/contests/about/"),
        // The program's own page is its help page; the shell resolves this name.
        QStringLiteral("help:index.html"),
        QStringLiteral("https://wwrof.org/cabrillo/"),
    };
    st.URLCaption = {
        QStringLiteral("Contest radar"),
        QStringLiteral("Contest calendar"),
        QStringLiteral("VK spotter"),
        QStringLiteral("WIA contest page"),
        QStringLiteral("QEB Contest page"),
        QStringLiteral("Cabrillo templates"),
    };
    // Only the first five captions are copied into the window's caption slots. The loop writes by
    // index, so URLCaption must hold at least five entries.
    for (int i = 0; i < 5; ++i)
        st.window.urlCaptions[i] = st.URLCaption[i];
    st.URLLookup = QStringLiteral("https://www.qrz.com/db/");
}

// These are the widths LogGrid::defaultWidth hands out for the columns whose width comes from the
// settings; the columns not listed here get fixed widths there.
void MISC_SetDefaultcolumnwidths(SharedState& st)
{
    st.DFcolband = 40;
    st.DFcolgrid = 55;
    st.DFcoliota = 55;
    st.DFcolname = 55;
    st.DFcolcomments = 100;
    st.DFcolfreq = 60;
    st.DFcolmycall = 70;
    st.DFcolmygrid = 55;
    st.DFcolsubmode = 60;
    st.DFcolsatname = 60;
    st.DFcolSrx = 45;
    st.DFcolstx = 45;
    st.DFcolqslsent = 16;
    st.DFColqslreceived = 16;
    st.DFcolpower = 40;
    st.DFcolstate = 30;
    st.DFcolsig = 55;
    st.DFcolsiginfo = 90;
    st.DFcolQTH = 90;
}

void Misc_ResetDupeModes(SharedState& st)
{
    // Leaves DupeNone as the only flag set; every other duplicate rule is switched off.
    st.DupeNone = true;
    st.DupebyBand = false;
    st.DupebyMode = false;
    st.DupeByPhoneCW = false;
    st.DupeAfterBlackoutTime = false;
    st.DupeAfterTimeBlock = false;
    st.DupeByExchange = false;
}

QStringList builtInModeSubmodePairs()
{
    // Each entry is one text holding the mode and the submode, separated by a comma and a blank.
    return {QStringLiteral("FT4, MFSK"), QStringLiteral("Q65, MFSK"), QStringLiteral("PSK31, PSK"),
            QStringLiteral("VARA HF, DYNAMIC")};
}

void MISC_SetCabrilloDefaults(SharedState& st)
{
    // The column positions are stored as they stand. The call replaces any earlier layout and
    // clears the reference line.
    st.ColCabrillo = {0, 6, 12, 15, 26, 31, 45, 49, 57, 60, 70, 74, 80, 0};
    st.CabrilloFreqdigts = 5;
    st.CabrillReferenceLine.clear();
    // Taking each flag's address lets the single assignment in the loop body switch on every
    // Cabrillo column and category flag listed.
    for (bool* flag : {&st.FlagCabrilloFreq, &st.FlagCabrilloMode, &st.FlagCabrilloDate, &st.FlagCabrilloTime,
                       &st.FlagCabrilloMyCall, &st.FlagCabrilloTXreport, &st.FlagCabrilloTXnumber,
                       &st.FlagCabrilloTXexchange, &st.FlagCabrilloDXcall, &st.FlagCabrilloRXReport,
                       &st.FlagCabrilloRXnumber, &st.FlagCabrilloRXexchange, &st.Flag_CabrilloCatBand,
                       &st.Flag_CabrilloCatMode, &st.Flag_CabrilloCatPower, &st.Flag_CabrilloCattX,
                       &st.Flag_CabrilloCatOperator, &st.Flag_CabrilloCatStation, &st.Flag_CabrilloCatOverlay,
                       &st.Flag_CabrilloCatAssisted, &st.Flag_CabrilloAddress, &st.Flag_CabrilloClub,
                       &st.Flag_Cabrillooperators, &st.Flag_Cabrilloeditlocation, &st.Flag_CabrilloMygrid})
        *flag = true;
}

// Overwrites the listed fields with fixed values, so anything set in them before is lost.
void Misc_initialisevariables(SharedState& st, const QString& stationDirectory, const Clock& clock)
{
    MISC_Resetcolours(st);

    // The station fields start as placeholder texts rather than empty ones.
    st.Mycall = QStringLiteral("CALLSIGN");
    st.Mygrid = QStringLiteral("GRID");
    st.MyIOTA = QStringLiteral("IOTA");
    st.MyCQZone.clear();
    st.MyContestSpecific.clear();
    st.MyFirstName.clear();
    st.MyPower = QStringLiteral("0.5");
    st.MyR1power.clear();
    st.MyR2power.clear();
    st.activeradio = 1;

    st.Flag_debug = false;
    st.FLagcheckentrydata = true;
    st.FlagLogOnCall = false;
    st.FlagLogOnReport = false;
    st.flagQsOdatatocomments = true;
    st.FlagNumbercommentsinLog = false;
    st.NCLogloc = 1;
    st.flag_autodxSpot = false;
    st.flagbackupQSO = false;
    st.flag_autobackuplog = false;
    st.flag_CarryonfromLastSession = false;
    st.flagdatelog = true;
    st.flagLogAcceptRemoteLogEntries = false;
    st.flagCheckifDXcallisinlog = true;
    st.flagShowifDXcallisinlog = true;
    st.FlagAddContenstnameInDXSpot = true;
    st.OmniRigAutoInstal = false;

    // Ports are kept as texts, and each service has its own number.
    st.portLog = QStringLiteral("2237");
    st.PortLog1 = QStringLiteral("2333");
    st.portLink = QStringLiteral("7373");
    st.PortCluster = QStringLiteral("8673");
    st.PortEditor = QStringLiteral("8686");
    st.PortRadio = QStringLiteral("8888");
    st.PortContest = QStringLiteral("1946");
    st.PortPSK = QStringLiteral("1964");

    MISC_SetdefaultURLs(st);
    st.URLOmniRig = QStringLiteral("rigctld");
    // Both rigs start with the same values apart from their local ports, 4532 and 4534.
    st.rig[0] = {2, QStringLiteral("127.0.0.1:4532"), 0, 1, QString()};
    st.rig[1] = {2, QStringLiteral("127.0.0.1:4534"), 0, 1, QString()};
    st.rigPollMs = 300;

    MISC_SetDefaultcolumnwidths(st);
    st.widthgrid = true;
    st.widthiota = true;
    st.widthname = false;
    st.widthcomments = true;
    st.widthfreq = false;
    st.widthsatname = false;
    st.widthpower = false;
    st.widthstate = false;
    st.widthpark = false;
    st.widthSpecificpark = false;

    // Every path below is built by appending to stationDirectory, which is why it must end in "/".
    // The non-contest log and the default-frequency file then sit under the Logs and Files
    // folders.
    st.DirApplication = stationDirectory;
    st.DirTextFiles = stationDirectory + QStringLiteral("Files/");
    st.DirCabrilloFiles = stationDirectory + QStringLiteral("Cabrillo/");
    st.DirRulesFiles = stationDirectory + QStringLiteral("Rules/");
    st.DirMultiplierFiles = stationDirectory + QStringLiteral("Multipliers/");
    st.DirLogs = stationDirectory + QStringLiteral("Logs/");
    st.Dircontestfiles = stationDirectory + QStringLiteral("Contests/");
    st.DirBackuplogs.clear();
    st.contestlog.clear();
    st.noncontestlog = st.DirLogs + QStringLiteral("NON CONTEST LOG.adi");
    st.contestfile.clear();
    st.FileContestMultipliers.clear();
    st.checkPartialFile.clear();
    st.countryFile.clear();
    st.FileContestRulesURL.clear();
    st.FileContestRulesLocal.clear();
    st.FileDefaultFrequencies = st.DirTextFiles + QStringLiteral("DefaultFrequencies.txt");

    // One directory level each; a failure is not an error here (the station directory itself
    // is created so that the first start in a new place works).
    QDir().mkpath(stationDirectory);
    // mkdir creates one level only, so it relies on the mkpath just above having made the station
    // directory. Dircontestfiles is not in this list and is not created here.
    for (const QString& dir : {st.DirLogs, st.DirTextFiles, st.DirRulesFiles, st.DirMultiplierFiles,
                               st.DirCabrilloFiles})
        QDir().mkdir(dir);

    st.flag_ignoreseconds = true;
    st.Flag_RR73filter = false;
    st.flag_showvertlines = true;
    st.flag_searchprefix = false;
    st.flag_UTC_Font = false;
    st.flagneedtosave = false;
    st.sgeditmode = false;
    st.FlagOKtodisplay = true;
    st.flagclearfrequency = false;
    st.TimeblockDupDisplayTime = 5;
    // TargetTime starts at the clock's current time, converted from UTC to local time before it is
    // stored as a date-time value.
    st.TargetTime = toDateTimeValue(clock.utcNow().toLocalTime());

    st.cwmethod = 0;
    st.cwkeycomport = 0;
    st.cwkeydevice.clear();
    st.cwdaemonport = 6789;
    st.CWspeedstring = QStringLiteral("12");
    st.CWKeyString = QStringLiteral("DTR");
    // Twelve function-key texts in key order; the angle-bracket words are kept as literal text
    // here.
    st.STRingFK = {
        QStringLiteral("cq <contest_abbr>"),     QStringLiteral("ur <report> <number>"),
        QStringLiteral("TU"),                    QStringLiteral("<mycall>"),
        QStringLiteral("<dxcall>"),              QStringLiteral("ur <report> <exchange>"),
        QStringLiteral("<dxcall> de <mycall>"),  QStringLiteral("Agn?"),
        QStringLiteral("QRZ?"),                  QStringLiteral("73"),
        QStringLiteral("cq cq cq de <mycall>"), QStringLiteral("name <myname>"),
    };

    // Shares MISC_SetCabrilloDefaults with any caller that resets the Cabrillo layout alone, so
    // start-up gets the same layout.
    MISC_SetCabrilloDefaults(st);

    // Contest colours: the status bar's three states are part of the colour set above.
    st.clprecontest = rgbColour(0xFF, 0xFF, 0x00);
    st.clincontest = rgbColour(0x00, 0xFF, 0x00);
    st.clpostcontest = rgbColour(0xFF, 0x00, 0x00);
}

std::optional<double> MISC_Resetblocktime(int hours, int minutes)
{
    // The block length is given as the text "hh:mm" of a time of day.
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59)
        return std::nullopt;
    // Example: 1 hour 30 minutes gives (60 + 30) / 1440 = 0.0625 of a day. 24:00 or a negative
    // value gives no result, so the longest block is 23:59.
    return (hours * 60.0 + minutes) / 1440.0;
}

bool Misc_Delay(const Clock& clock, std::uint32_t milliseconds)
{
    // One wait at a time: the guard lives only while a wait runs.
    static bool waiting = false;
    // The static flag is shared by every caller in the process, whatever clock each one passes.
    if (waiting)
        return false;
    waiting = true;
    // Example of the wrap: a start of 0xFFFFFFF0 and a later tick of 0x00000010 give an elapsed
    // 0x20, which is 32 ms, not a huge span.
    const std::uint32_t start = clock.tickMs();
    for (;;) {
        const std::uint32_t elapsed = clock.tickMs() - start; // modulo 2^32 by unsigned arithmetic
        if (elapsed >= milliseconds)
            break;
        // Events run only when an application object exists, for up to 5 ms a turn. A handler run
        // from here that calls Misc_Delay gets false at once, because the guard is still set.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Sleeping at most 2 ms per turn, and never past the remaining time, keeps the overshoot
        // small without spinning the processor.
        QThread::msleep(std::min<std::uint32_t>(milliseconds - elapsed, 2));
    }
    // The guard is cleared before returning so that the next, non-nested wait can start.
    waiting = false;
    return true;
}

void Functionnotimplementedyet(const SharedState& st, DialogPort& dialog)
{
    // Passes the version title and the information colour to the dialog port; nothing else is
    // done.
    dialog.AskQuestion(kVersionTitle, QStringLiteral("Function not implemented yet"), false, st.clinformation);
}

} // namespace qeb
