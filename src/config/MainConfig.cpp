/*
 * Copies every persisted setting between an IniFile document and SharedState through one table,
 * kSettings. Each entry names a section and key, an accessor that returns a reference into the
 * state, and a Use. readSettings and writeSettings walk the table in the same order, so both sides
 * agree on names and types. LoadINIData and WriteINIData each build a fresh IniFile, load the
 * path, and run one pass; WriteINIData saves only when that load succeeded. IniFile appends
 * missing keys and sections at the end, so in a new file the table's order decides the layout.
 */
#include "config/MainConfig.h"

#include "config/IniFile.h"

#include <type_traits>
#include <variant>

namespace qeb {

namespace {

// Colours are ints in the file and in the state; the table's int accessors serve both.
static_assert(std::is_same_v<Colour, int>);

// Each setting is reached through an accessor, so that one table describes reading and writing.
using BoolField = bool& (*)(SharedState&);
using IntField = int& (*)(SharedState&);
using TextField = QString& (*)(SharedState&);

// How each entry takes part in the two passes. WriteOnly entries are skipped by readSettings but
// still written. ReadInverted entries are negated on read and written unchanged, so the file holds
// the current tick and the next load yields its opposite.
enum class Use {
    ReadWrite,
    WriteOnly,    // kept in the file for the Windows program and for people; never read back
    ReadInverted, // column-menu ticks: stored as the opposite of the value read (see header)
};

// One row of kSettings. The active alternative of field decides which IniFile read and write
// functions are used; use is ReadWrite unless the row gives another.
struct Setting {
    const char* section;
    const char* key;
    std::variant<BoolField, IntField, TextField> field;
    Use use = Use::ReadWrite;
};

// Each macro wraps a capture-less lambda in a function-pointer cast, which fixes the variant
// alternative. The explicit reference return type makes the accessor hand back the member itself
// rather than a copy. member may be a nested path or an array element, such as
// window.urlCaptions[0].
#define QEB_BOOL(member) BoolField([](SharedState& s) -> bool& { return s.member; })
#define QEB_INT(member) IntField([](SharedState& s) -> int& { return s.member; })
#define QEB_TEXT(member) TextField([](SharedState& s) -> QString& { return s.member; })

// Every setting, in the order in which the file is read and written. In a file written from
// scratch the sections come out in the order of their first key. Key names are exact,
// including the trailing blank of "Auto clear enry ", "CQ Zone " and "My grid ", and the
// misspellings, which other programs reading the file expect.
const Setting kSettings[] = {
    {"Colours", "Error", QEB_INT(clError)},
    {"Colours", "Call found", QEB_INT(Clcallfound)},
    {"Colours", "Active radio", QEB_INT(clactiveradio)},
    {"Colours", "Log panel", QEB_INT(cllogpanel)},
    {"Colours", "Log panel station", QEB_INT(clsent)},
    {"Colours", "Information", QEB_INT(clinformation)},
    {"Colours", "Selected row", QEB_INT(clselectedrow)},
    {"Colours", "New multiplier", QEB_INT(Clnewgridonband)},
    {"Colours", "Log even row", QEB_INT(clevenrow)},
    {"Colours", "Log vertical lines", QEB_INT(CLVertlines)},
    {"Colours", "Log sorted by column", QEB_INT(clsortedby)},
    {"Colours", "Directories", QEB_INT(cldirectories)},
    {"Colours", "Cabrillo Req", QEB_INT(clcabrilloreq)},
    {"Colours", "Cabrillo ReqNot", QEB_INT(clcabrilloreqnot)},
    {"Colours", "Pre contest", QEB_INT(clprecontest)},
    {"Colours", "In contest", QEB_INT(clincontest)},
    {"Colours", "Post contest", QEB_INT(clpostcontest)},
    {"Colours", "Worked prefix", QEB_INT(ClworkedPX)},

    {"Log", "Accept remote log entries", QEB_BOOL(flagLogAcceptRemoteLogEntries)},
    // Handled after "Log" for historical reasons; "Colours" exists by then, so in a new file
    // this key still lands in "Colours", as its last key.
    {"Colours", "Multiplier list", QEB_INT(window.multiplierListColour)},

    {"Main", "width", QEB_INT(window.width)},
    {"Main", "height", QEB_INT(window.height)},
    {"Main", "top", QEB_INT(window.top)},
    {"Main", "left", QEB_INT(window.left)},

    {"Col", "Grids", QEB_BOOL(widthgrid)},
    {"Col", "IOTA", QEB_BOOL(widthiota)},
    {"Col", "Name", QEB_BOOL(widthname)},
    {"Col", "Comments", QEB_BOOL(widthcomments)},
    {"Col", "Freq", QEB_BOOL(widthfreq)},
    {"Col", "Satname", QEB_BOOL(widthsatname)},
    {"Col", "Power", QEB_BOOL(widthpower)},
    {"Col", "State", QEB_BOOL(widthstate)},
    {"Col", "Park", QEB_BOOL(widthpark)},
    {"Col", "Specific park", QEB_BOOL(widthSpecificpark)},

    {"URL Caption", "URL1", QEB_TEXT(window.urlCaptions[0])},
    {"URL Caption", "URL2", QEB_TEXT(window.urlCaptions[1])},
    {"URL Caption", "URL3", QEB_TEXT(window.urlCaptions[2])},
    {"URL Caption", "URL4t", QEB_TEXT(window.urlCaptions[3])},
    {"URL Caption", "URL5", QEB_TEXT(window.urlCaptions[4])},

    {"Columns", "Band", QEB_BOOL(window.columns.Band1), Use::ReadInverted},
    {"Columns", "Power", QEB_BOOL(window.columns.Power1), Use::ReadInverted},
    {"Columns", "Grid", QEB_BOOL(window.columns.Grid1), Use::ReadInverted},
    {"Columns", "IOTA", QEB_BOOL(window.columns.IOTA1), Use::ReadInverted},
    {"Columns", "Name", QEB_BOOL(window.columns.Name1), Use::ReadInverted},
    {"Columns", "Comments", QEB_BOOL(window.columns.Comments1), Use::ReadInverted},
    {"Columns", "Frequency", QEB_BOOL(window.columns.Frequency1), Use::ReadInverted},
    {"Columns", "Mycall", QEB_BOOL(window.columns.Mycall1), Use::ReadInverted},
    {"Columns", "MyGrid", QEB_BOOL(window.columns.MyGrid1), Use::ReadInverted},
    {"Columns", "Submode", QEB_BOOL(window.columns.Submode1), Use::ReadInverted},
    {"Columns", "Sat name", QEB_BOOL(window.columns.Satname1), Use::ReadInverted},
    {"Columns", "Contest", QEB_BOOL(window.columns.Contest1), Use::ReadInverted},
    {"Columns", "State", QEB_BOOL(window.columns.State1), Use::ReadInverted},
    {"Columns", "Sig", QEB_BOOL(window.columns.Sig1), Use::ReadInverted},
    {"Columns", "Sig info", QEB_BOOL(window.columns.Siginfo1), Use::ReadInverted},
    {"Columns", "QSO end info", QEB_BOOL(window.columns.QSOendtime1), Use::ReadInverted},
    {"Columns", "QTH", QEB_BOOL(window.columns.QTH1), Use::ReadInverted},
    {"Columns", "Debug", QEB_BOOL(window.columns.Debug1), Use::ReadInverted},
    {"Columns", "Points", QEB_BOOL(window.columns.Points1), Use::ReadInverted},

    {"Radio", "R1 follow spots", QEB_BOOL(window.CheckBoxR1)},
    {"Radio", "R2 follow spots", QEB_BOOL(window.CheckBoxR2)},
    {"Radio", "Selected", QEB_INT(window.RadioGroupactiveradioIndex), Use::WriteOnly},
    {"Radio", "Active radio", QEB_INT(activeradio)},
    {"Radio", "R1 power", QEB_TEXT(MyR1power)},
    {"Radio", "R2 power", QEB_TEXT(MyR2power)},
    {"Radio", "OmniRig AutoInstall", QEB_BOOL(OmniRigAutoInstal)},
    {"Radio", "R1 model", QEB_INT(rig[0].model)},
    {"Radio", "R1 address", QEB_TEXT(rig[0].address)},
    {"Radio", "R1 speed", QEB_INT(rig[0].serialSpeed)},
    {"Radio", "R1 server model", QEB_INT(rig[0].serverModel)},
    {"Radio", "R1 server device", QEB_TEXT(rig[0].serverDevice)},
    {"Radio", "R2 model", QEB_INT(rig[1].model)},
    {"Radio", "R2 address", QEB_TEXT(rig[1].address)},
    {"Radio", "R2 speed", QEB_INT(rig[1].serialSpeed)},
    {"Radio", "R2 server model", QEB_INT(rig[1].serverModel)},
    {"Radio", "R2 server device", QEB_TEXT(rig[1].serverDevice)},
    {"Radio", "Poll period ms", QEB_INT(rigPollMs)},

    {"Options", "panel visible", QEB_BOOL(window.Bandpanelshow1), Use::WriteOnly},
    {"Options", "panel left", QEB_BOOL(window.Bandpanelleft1), Use::WriteOnly},
    // The same flag under two keys; reading "AutoDX spot" second makes it the one that counts.
    {"Options", "DXCluster auto spot", QEB_BOOL(flag_autodxSpot)},
    {"Options", "Non contest log type", QEB_INT(NCLogloc)},
    {"Options", "Debug", QEB_BOOL(Flag_debug)},
    {"Options", "Auto backup log", QEB_BOOL(flag_autobackuplog)},
    {"Options", "AutoDX spot", QEB_BOOL(flag_autodxSpot)},
    {"Options", "Auto date contest log", QEB_BOOL(flagdatelog)},
    {"Options", "Show dup in log", QEB_BOOL(FlagOKtodisplay)},
    {"Options", "Log entry error check", QEB_BOOL(FLagcheckentrydata)},
    {"Options", "VK/ZL/P2 operator", QEB_BOOL(flagQsOdatatocomments)},
    {"Options", "Carry on from last session", QEB_BOOL(flag_CarryonfromLastSession)},
    {"Options", "Back up log on each QSO", QEB_BOOL(flagbackupQSO)},
    {"Options", "Number comments in log", QEB_BOOL(FlagNumbercommentsinLog)},
    {"Options", "Show if DXcall is in log", QEB_BOOL(flagShowifDXcallisinlog)},
    {"Options", "Check if DXcall is in log", QEB_BOOL(flagCheckifDXcallisinlog)},
    {"Options", "time dupe warning shown", QEB_INT(TimeblockDupDisplayTime)},
    {"Options", "UDP Send", QEB_BOOL(FlagUDPOK)},
    {"Options", "Auto clear enry ", QEB_BOOL(FlagClearEntryAfterLogging)},
    {"Options", "Clear frequency when logging", QEB_BOOL(flagclearfrequency)},
    {"Options", "Freq find dec digits", QEB_INT(FreqFindDecDigits)},
    {"Options", "Add conest name in DX spot", QEB_BOOL(FlagAddContenstnameInDXSpot)},

    {"UDP", "PortCluster", QEB_TEXT(PortCluster)},
    {"UDP", "PortEditor", QEB_TEXT(PortEditor)},
    {"UDP", "portLink", QEB_TEXT(portLink)},
    {"UDP", "PortLog", QEB_TEXT(portLog)},
    {"UDP", "PortLog1", QEB_TEXT(PortLog1)},
    {"UDP", "PortPSK", QEB_TEXT(PortPSK)},
    {"UDP", "PortContest", QEB_TEXT(PortContest)},

    {"URL", "URL1", QEB_TEXT(URL[0])},
    {"URL", "URL2", QEB_TEXT(URL[1])},
    {"URL", "URL3", QEB_TEXT(URL[2])},
    {"URL", "URL4t", QEB_TEXT(URL[3])},
    {"URL", "URL5", QEB_TEXT(URL[4])},
    {"URL", "OmniRig", QEB_TEXT(URLOmniRig)},

    {"CW", "Method", QEB_INT(cwmethod)},
    {"CW", "ComPort", QEB_INT(cwkeycomport)},
    {"CW", "Speed", QEB_TEXT(CWspeedstring)},
    {"CW", "RTS-DTR", QEB_TEXT(CWKeyString)},
    {"CW", "Device", QEB_TEXT(cwkeydevice)},
    {"CW", "cwdaemon port", QEB_INT(cwdaemonport)},

    {"Function key", "FK1", QEB_TEXT(STRingFK[0])},
    {"Function key", "FK2", QEB_TEXT(STRingFK[1])},
    {"Function key", "FK3", QEB_TEXT(STRingFK[2])},
    {"Function key", "FK4", QEB_TEXT(STRingFK[3])},
    {"Function key", "FK5", QEB_TEXT(STRingFK[4])},
    {"Function key", "FK6", QEB_TEXT(STRingFK[5])},
    {"Function key", "FK7", QEB_TEXT(STRingFK[6])},
    {"Function key", "FK8", QEB_TEXT(STRingFK[7])},
    {"Function key", "FK9", QEB_TEXT(STRingFK[8])},
    {"Function key", "FK10", QEB_TEXT(STRingFK[9])},
    {"Function key", "FK11", QEB_TEXT(STRingFK[10])},
    {"Function key", "FK12", QEB_TEXT(STRingFK[11])},

    {"Operator", "Callsign", QEB_TEXT(Mycall)},
    {"Operator", "First Name", QEB_TEXT(MyFirstName)},
    {"Operator", "IOTA", QEB_TEXT(MyIOTA)},
    {"Operator", "CQ Zone ", QEB_TEXT(MyCQZone)},
    {"Operator", "My grid ", QEB_TEXT(Mygrid)},

    {"Directories", "Backup Log Directory", QEB_TEXT(DirBackuplogs)},
    {"Directories", "Contest files", QEB_TEXT(Dircontestfiles)},
    {"Directories", "Rules", QEB_TEXT(DirRulesFiles)},
    {"Directories", "Text files", QEB_TEXT(DirTextFiles)},
    {"Directories", "Multiplier files", QEB_TEXT(DirMultiplierFiles)},
    {"Directories", "Log", QEB_TEXT(DirLogs)},

    {"Files", "Non contestlog", QEB_TEXT(noncontestlog)},
    {"Files", "Backup Log", QEB_TEXT(Backuplogbook)},
    // Empty: the default file (see SharedState).
    {"Files", "Check partial file", QEB_TEXT(checkPartialFile)},
    {"Files", "Country file", QEB_TEXT(countryFile)},

    {"Logging", "long on report CRLF", QEB_BOOL(FlagLogOnReport)},
    {"Logging", "long on call CRLF", QEB_BOOL(FlagLogOnCall)},
};

#undef QEB_BOOL
#undef QEB_INT
#undef QEB_TEXT

// The current value of each target is passed as the default, so a missing key or an unparsable
// value leaves it unchanged. When a key occurs twice in the table, the later row wins because it
// is applied last: "AutoDX spot" overrides "DXCluster auto spot".
void readSettings(const IniFile& ini, SharedState& st)
{
    for (const Setting& s : kSettings) {
        if (s.use == Use::WriteOnly)
            continue;
        // All section and key literals in the table are plain ASCII, so the Latin-1 conversion
        // keeps them exact, including their trailing blanks.
        const QString section = QString::fromLatin1(s.section);
        const QString key = QString::fromLatin1(s.key);
        if (const auto* f = std::get_if<BoolField>(&s.field)) {
            bool& target = (*f)(st);
            const bool value = ini.readBool(section, key, target);
            // The inversion also applies when readBool returned the default. A tick that is true
            // with its key missing becomes false; a stored "1" gives false, and a stored "0" gives
            // true.
            target = s.use == Use::ReadInverted ? !value : value;
        } else if (const auto* f = std::get_if<IntField>(&s.field)) {
            int& target = (*f)(st);
            // Colours take this branch too; a value like "0x10" or "red" leaves the target as it
            // was.
            target = ini.readInt(section, key, target);
        } else {
            // The first two alternatives were ruled out, so this std::get cannot fail.
            QString& target = std::get<TextField>(s.field)(st);
            target = ini.readString(section, key, target);
        }
    }
}

// Every row is written, including WriteOnly rows and ReadInverted rows, which are written exactly
// as held. The flag listed under two keys is written to both with the same value.
void writeSettings(const SharedState& constState, IniFile& ini)
{
    // The accessors hand out references for reading and writing alike; here they are only
    // read through.
    auto& st = const_cast<SharedState&>(constState);
    for (const Setting& s : kSettings) {
        const QString section = QString::fromLatin1(s.section);
        const QString key = QString::fromLatin1(s.key);
        // writeBool stores "1" or "0". Colours go through writeInt, which the static_assert above
        // allows.
        if (const auto* f = std::get_if<BoolField>(&s.field))
            ini.writeBool(section, key, (*f)(st));
        else if (const auto* f = std::get_if<IntField>(&s.field))
            ini.writeInt(section, key, (*f)(st));
        else
            ini.writeString(section, key, std::get<TextField>(s.field)(st));
    }
}

} // namespace

// No separator is inserted, so DirApplication must already end in one for the file to sit inside
// that directory.
QString mainConfigPath(const SharedState& st)
{
    return st.DirApplication + QStringLiteral("zarozuzovo.ini");
}

// The IniFile is local; the parsed document is dropped once the settings have been copied out.
bool LoadINIData(SharedState& st, const QString& path, QString* error)
{
    IniFile ini;
    const bool ok = ini.load(path, error);
    // Also after a failed read (then on the empty document): the column ticks must be inverted
    // for the column pass that follows every load.
    readSettings(ini, st);
    // Only the load result is reported; unparsable values never make the call fail.
    return ok;
}

// Loading first lets the save keep every section, key and comment this table does not know. A
// missing file loads as an empty document, so the first write creates a file whose sections follow
// the table order.
bool WriteINIData(const SharedState& st, const QString& path, QString* error)
{
    IniFile ini;
    // Never write over a file we could not read: its other sections would be lost.
    if (!ini.load(path, error))
        return false;
    // Only the values that differ from the file change their lines; keys the file lacks are
    // appended.
    writeSettings(st, ini);
    // save() writes to the path remembered by load().
    return ini.save(error);
}

} // namespace qeb
