// The program's process-wide working data, as one plain structure.
//
// Every part of the program reads and writes the same variables: the station's identity,
// directories and file names, the contest in progress, the working QSO record, colours, UDP
// ports, CW settings, Cabrillo options and the behaviour switches. The program creates one
// SharedState and hands it by reference to whoever needs it; tests build a fresh one each.
//
// The member names are the program's historical variable names; keep them, other modules and
// the configuration file code refer to them. A default-constructed state is "empty, zero or
// false" as at process start; Misc_initialisevariables() gives the real defaults.
#pragma once

#include "core/AdifRecord.h"
#include "core/Colour.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace qeb {

// The version text that appears in captions, log headers and confirmations (two blanks).
inline const QString kProgramTitle = QStringLiteral("QEB Contest");
inline const QString kVersionTitle = QStringLiteral("QEB Contest v  0.21.03");

// A broken-down calendar time, all fields 16 bits.
struct UtcRecord {
    std::uint16_t year = 0;
    std::uint16_t month = 0;
    std::uint16_t dayOfWeek = 0;
    std::uint16_t day = 0;
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
    std::uint16_t second = 0;
    std::uint16_t millisecond = 0;
    bool operator==(const UtcRecord&) const = default;
};

// A date-time as a day count: integer part = days since 1899-12-30, fraction = time of day.
using DateTimeValue = double;

// Ticks of the log view's column menu; the configuration file keeps them.
struct ColumnMenuTicks {
    bool Band1 = false;
    bool Power1 = false;
    bool Grid1 = false;
    bool IOTA1 = false;
    bool Name1 = false;
    bool Comments1 = false;
    bool Frequency1 = true;
    bool Mycall1 = false;
    bool MyGrid1 = false;
    bool Submode1 = false;
    bool Satname1 = false;
    bool Contest1 = true;
    bool State1 = false;
    bool Sig1 = false;
    bool Siginfo1 = false;
    bool QSOendtime1 = false;
    bool QTH1 = false;
    bool Debug1 = false;
    bool Points1 = false;
};

// Values that belong to main-window controls. The configuration file reads and writes them;
// the windows apply them when they exist.
struct MainWindowSettings {
    int width = 1064;
    int height = 742;
    int top = 0;
    int left = 0;
    Colour multiplierListColour = rgbColour(0x80, 0xFF, 0xFF); // background of ListBoxmultipliers
    // Captions of the five web-link menu entries URL1c, url2c, url3c, url4c, url5c.
    std::array<QString, 5> urlCaptions;
    ColumnMenuTicks columns;
    bool CheckBoxR1 = false; // radio 1 follows DX spots
    bool CheckBoxR2 = false; // radio 2 follows DX spots
    int RadioGroupactiveradioIndex = 0; // 0 or 1
    bool Bandpanelshow1 = false;
    bool Bandpanelleft1 = false;
};

struct SharedState {
    // --- Station identity
    QString Mycall;
    QString Mygrid;
    QString MyIOTA;
    QString MyCQZone;
    QString MyContestSpecific;
    QString MyFirstName;
    QString MyPower;
    QString MyR1power;
    QString MyR2power;
    int activeradio = 0;

    // --- Directories (each ends with "/")
    QString DirApplication;
    QString DirTextFiles;
    QString DirCabrilloFiles;
    QString DirRulesFiles;
    QString DirMultiplierFiles;
    QString DirLogs;
    QString Dircontestfiles;
    QString DirBackuplogs;

    // --- Files
    QString contestlog;
    QString noncontestlog;
    QString contestfile;
    QString FileContestMultipliers;
    // The check-partial call list (MASTER.SCP) and the country file (cty.dat), full paths. Empty:
    // the default one (the station directory's, else /usr/share/hamradio-files/).
    QString checkPartialFile;
    QString countryFile;
    QString FileContestRulesURL;
    QString FileContestRulesLocal;
    QString FileDefaultFrequencies;
    QString Backuplogbook;
    QString Backupfilename;

    // --- Contest in progress
    QString ContestName;
    QString contest_abbr;
    UtcRecord conteststartsUTC;
    UtcRecord contestendsUTC;
    DateTimeValue TargetTime = 0.0;
    int Blockhh = 0;
    int Blockmm = 0;
    int contestMultiplier = 0;
    int pointsPerQso = 1; // what one QSO counts in the claimed score, 1 to 1000
    int xelement = 0;     // exchange kind: 0 none, 1 age, 2 years licensed, 3 grid, 4 CQ zone, 5 IOTA, 6 other
    int ContestRadio = 1; // the contest's default radio
    bool bands160 = false;
    bool bands80 = false;
    bool bands40 = false;
    bool bands20 = false;
    bool bands15 = false;
    bool bands10 = false;
    bool bands6 = false;
    bool bands2 = false;
    bool bands70c = false;
    bool bands23c = false;
    bool DupeNone = false;
    bool DupebyBand = false;
    bool DupebyMode = false;
    bool DupeByPhoneCW = false;
    bool DupeAfterBlackoutTime = false;
    bool DupeAfterTimeBlock = false;
    bool DupeByExchange = false;
    int TimeblockDupDisplayTime = 0;
    int ConstestState = 0; // 0 not determined or error, 1 before, 2 during, 3 after the contest
    bool FlagOKtoUpdate = false;   // the contest editor has a valid contest period to show
    bool FlagGoDupeByTime = false; // the contest uses time-block duplicate checking

    // --- The working QSO record and the header reader's flag
    AdifRecord adif;
    bool FlagEOH = false;

    // --- Log grid column numbers (fixed, see LogGrid.h) and default widths in pixels
    int DFcolband = 0;
    int DFcolgrid = 0;
    int DFcoliota = 0;
    int DFcolname = 0;
    int DFcolcomments = 0;
    int DFcolfreq = 0;
    int DFcolmycall = 0;
    int DFcolmygrid = 0;
    int DFcolsubmode = 0;
    int DFcolsatname = 0;
    int DFcolSrx = 0;
    int DFcolstx = 0;
    int DFcolqslsent = 0;
    int DFColqslreceived = 0;
    int DFcolpower = 0;
    int DFcolstate = 0;
    int DFcolsig = 0;
    int DFcolsiginfo = 0;
    int DFcolQTH = 0;

    // Column visibility switches (true = shown).
    bool widthgrid = false;
    bool widthiota = false;
    bool widthname = false;
    bool widthcomments = false;
    bool widthfreq = false;
    bool widthsatname = false;
    bool widthpower = false;
    bool widthstate = false;
    bool widthpark = false;
    bool widthSpecificpark = false;
    // Shown/hidden by the columns menu but not stored.
    bool widthband = true;
    bool widthqth = false;
    bool widthdebug = false;

    // --- Colours
    Colour cllogpanel = 0;
    Colour clsent = 0;
    Colour ClworkedPX = 0;
    Colour Clcallfound = 0;
    Colour Clnewgridonband = 0;
    Colour clselectedrow = 0;
    Colour clevenrow = 0;
    Colour CLVertlines = 0;
    Colour clsortedby = 0;
    Colour clprecontest = 0;
    Colour clincontest = 0;
    Colour clpostcontest = 0;
    Colour clactiveradio = 0;
    Colour clError = 0;
    Colour clinformation = 0;
    Colour cldirectories = 0;
    Colour clcabrilloreq = 0;
    Colour clcabrilloreqnot = 0;

    // --- UDP ports (decimal text)
    QString portLog;
    QString PortLog1;
    QString portLink;
    QString PortCluster;
    QString PortEditor;
    QString PortRadio;
    QString PortContest;
    QString PortPSK; // kept and persisted; drives no socket

    // --- Rig control: one Hamlib rig per radio (index 0 is radio 1)
    struct RigSettings {
        int model = 2;          // Hamlib model the program talks to (2: NET rigctl, a rig server)
        QString address;        // host:port of the rig server (model 2), else the radio's device path
        int serialSpeed = 0;    // baud for a directly connected radio; 0: the model's default
        int serverModel = 1;    // the model the rig server ("Run rig control") drives (1: dummy rig)
        QString serverDevice;   // the device the rig server opens; empty: none
    };
    std::array<RigSettings, 2> rig;
    int rigPollMs = 300;        // how often each radio is asked for frequency and mode

    // --- CW and function keys
    int cwmethod = 0;       // 0 none, 1 serial keying line, 2 link program, 3 cwdaemon
    int cwkeycomport = 0;   // old "COM n" number; kept readable, cwkeydevice is the port
    QString cwkeydevice;    // serial device keyed by RTS/DTR, e.g. /dev/ttyUSB0
    int cwdaemonport = 6789; // cwdaemon's UDP port on 127.0.0.1
    QString CWspeedstring;
    QString CWKeyString;
    std::array<QString, 12> STRingFK; // STRingFK1 .. STRingFK12 at index 0 .. 11

    // --- Cabrillo options
    std::array<int, 14> ColCabrillo{};
    int CabrilloFreqdigts = 0;
    QString CabrillReferenceLine;
    bool FlagCabrilloFreq = false;
    bool FlagCabrilloMode = false;
    bool FlagCabrilloDate = false;
    bool FlagCabrilloTime = false;
    bool FlagCabrilloMyCall = false;
    bool FlagCabrilloTXreport = false;
    bool FlagCabrilloTXnumber = false;
    bool FlagCabrilloTXexchange = false;
    bool FlagCabrilloDXcall = false;
    bool FlagCabrilloRXReport = false;
    bool FlagCabrilloRXnumber = false;
    bool FlagCabrilloRXexchange = false;
    bool Flag_CabrilloCatBand = false;
    bool Flag_CabrilloCatMode = false;
    bool Flag_CabrilloCatPower = false;
    bool Flag_CabrilloCattX = false;
    bool Flag_CabrilloCatOperator = false;
    bool Flag_CabrilloCatStation = false;
    bool Flag_CabrilloCatOverlay = false;
    bool Flag_CabrilloCatAssisted = false;
    bool Flag_CabrilloAddress = false;
    bool Flag_CabrilloClub = false;
    bool Flag_Cabrillooperators = false;
    bool Flag_Cabrilloeditlocation = false;
    bool Flag_CabrilloMygrid = false;

    // --- Web pages and outside programs
    std::array<QString, 6> URL;         // URL1 .. URL6 at index 0 .. 5
    std::array<QString, 6> URLCaption;  // captions of the six web-menu entries
    QString URLLookup;                  // call look-up address prefix, ends in "/db/"
    QString URLOmniRig;                 // rig-control server program

    // --- Behaviour switches
    bool Flag_debug = false;
    bool FLagcheckentrydata = false;
    bool FlagLogOnCall = false;
    bool FlagLogOnReport = false;
    bool flagQsOdatatocomments = false;
    bool FlagNumbercommentsinLog = false;
    int NCLogloc = 0;
    bool flag_autodxSpot = false;
    bool flagbackupQSO = false;
    bool flag_autobackuplog = false;
    bool flag_CarryonfromLastSession = false;
    bool flagdatelog = false;
    bool flagLogAcceptRemoteLogEntries = false;
    bool flagCheckifDXcallisinlog = false;
    bool flagShowifDXcallisinlog = false;
    bool FlagAddContenstnameInDXSpot = false;
    bool OmniRigAutoInstal = false;
    bool flag_ignoreseconds = false;
    bool Flag_RR73filter = false;
    bool flag_showvertlines = false;
    bool flag_searchprefix = false;
    bool flag_UTC_Font = false;
    bool flagneedtosave = false;
    bool sgeditmode = false;
    bool FlagOKtodisplay = false;
    bool flagclearfrequency = false;

    // --- Main-window variables that logic and the configuration file share; their values
    // here are the ones the main window starts with.
    bool flag_firstime = true;
    bool FlagUDPOK = false;
    bool FlagClearEntryAfterLogging = false;
    bool Clusternotsuppressed = true;
    int SGTestsr = -1;
    int SGPriorsr = -1;
    QStringList modesubmodelist;
    QString modesubmodefile;
    QString previousband = QStringLiteral("999");
    int sortedby = 0;
    int FreqFindDecDigits = 3;
    QString selectedcall1;
    MainWindowSettings window;
    // Presence of the sibling programs: 0 off, 1 other, 2 on, 3 connected, 4 disconnected.
    int lanlinkclusterstate = 0;
    int lanlinklogstate = 0;
    int lanlinklinkstate = 0;
    int lanlinkradiostate = 0;
    QStringList defaultFrequencies; // the entry panel's frequency list ("DefaultFrequencies.txt")

    // --- Other state
    QString DXCall;
    QString DXprefix;
    QString StrDebug;
    UtcRecord UTCTime;
};

} // namespace qeb
