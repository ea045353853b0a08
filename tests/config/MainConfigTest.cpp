/*
 * Tests the main configuration round trip: WriteINIData turns a SharedState into a CRLF INI file
 * and LoadINIData reads it back. One X-macro list of persisted fields drives the dump, the
 * mutation and the comparison, so all three stay in step when a field is added. A second list
 * covers the column ticks, which a load stores inverted and the main window's column pass toggles
 * back. Each test builds a Station (a temporary application directory set up by
 * Misc_initialisevariables), then writes, hand-crafts or blocks the file at mainConfigPath and
 * checks section and key order, values, kept foreign lines and refusals.
 */
#include "config/IniFile.h"
#include "config/MainConfig.h"
#include "core/Defaults.h"
#include "fakes/FakeClock.h"
#include "fakes/TestHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>
#include <utility>
#include <vector>

using namespace qeb;
using namespace qeb::test;

namespace {

// Every variable the configuration file keeps and reads back, except the column-menu ticks
// (read back inverted) and the values that are written only.
#define QEB_PERSISTED_FIELDS(X)                                                                          \
    X(clError) X(Clcallfound) X(clactiveradio) X(cllogpanel) X(clsent) X(clinformation) X(clselectedrow) \
    X(Clnewgridonband) X(clevenrow) X(CLVertlines) X(clsortedby) X(cldirectories) X(clcabrilloreq)       \
    X(clcabrilloreqnot) X(clprecontest) X(clincontest) X(clpostcontest) X(ClworkedPX)                    \
    X(flagLogAcceptRemoteLogEntries) X(window.multiplierListColour)                                      \
    X(window.width) X(window.height) X(window.top) X(window.left)                                        \
    X(widthgrid) X(widthiota) X(widthname) X(widthcomments) X(widthfreq) X(widthsatname) X(widthpower)   \
    X(widthstate) X(widthpark) X(widthSpecificpark)                                                      \
    X(window.urlCaptions[0]) X(window.urlCaptions[1]) X(window.urlCaptions[2]) X(window.urlCaptions[3])  \
    X(window.urlCaptions[4])                                                                             \
    X(window.CheckBoxR1) X(window.CheckBoxR2) X(activeradio) X(MyR1power) X(MyR2power)                   \
    X(OmniRigAutoInstal)                                                                                 \
    X(flag_autodxSpot) X(NCLogloc) X(Flag_debug) X(flag_autobackuplog) X(flagdatelog) X(FlagOKtodisplay) \
    X(FLagcheckentrydata) X(flagQsOdatatocomments) X(flag_CarryonfromLastSession) X(flagbackupQSO)       \
    X(FlagNumbercommentsinLog) X(flagShowifDXcallisinlog) X(flagCheckifDXcallisinlog)                    \
    X(TimeblockDupDisplayTime) X(FlagUDPOK) X(FlagClearEntryAfterLogging) X(flagclearfrequency)          \
    X(FreqFindDecDigits) X(FlagAddContenstnameInDXSpot)                                                  \
    X(PortCluster) X(PortEditor) X(portLink) X(portLog) X(PortLog1) X(PortPSK) X(PortContest)            \
    X(URL[0]) X(URL[1]) X(URL[2]) X(URL[3]) X(URL[4]) X(URLOmniRig)                                      \
    X(cwmethod) X(cwkeycomport) X(CWspeedstring) X(CWKeyString)                                          \
    X(STRingFK[0]) X(STRingFK[1]) X(STRingFK[2]) X(STRingFK[3]) X(STRingFK[4]) X(STRingFK[5])            \
    X(STRingFK[6]) X(STRingFK[7]) X(STRingFK[8]) X(STRingFK[9]) X(STRingFK[10]) X(STRingFK[11])          \
    X(Mycall) X(MyFirstName) X(MyIOTA) X(MyCQZone) X(Mygrid)                                             \
    X(DirBackuplogs) X(Dircontestfiles) X(DirRulesFiles) X(DirTextFiles) X(DirMultiplierFiles) X(DirLogs) \
    X(noncontestlog) X(Backuplogbook) X(checkPartialFile) X(countryFile) X(FlagLogOnReport) X(FlagLogOnCall)

// The column ticks are kept apart from the persisted list because a load stores each one inverted.
// Their order here is the order of the vectors columnTicks returns, and tests compare those
// vectors position by position.
#define QEB_COLUMN_TICKS(X)                                                                              \
    X(Band1) X(Power1) X(Grid1) X(IOTA1) X(Name1) X(Comments1) X(Frequency1) X(Mycall1) X(MyGrid1)       \
    X(Submode1) X(Satname1) X(Contest1) X(State1) X(Sig1) X(Siginfo1) X(QSOendtime1) X(QTH1) X(Debug1)   \
    X(Points1)

// The overload is chosen by each field's type, so QEB_SHOW works for bool, int and QString fields
// alike. Strings are wrapped in quotes so that leading and trailing blanks show in a failure
// message.
QString shown(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }
QString shown(int i) { return QString::number(i); }
QString shown(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

// "name=value" for every persisted variable, so that a mismatch names the variable.
QStringList persistedValues(const SharedState& s)
{
    QStringList out;
// The stringised name keeps dots and brackets, e.g. "window.urlCaptions[0]=" followed by the shown
// value. The output order follows QEB_PERSISTED_FIELDS, which lets the tests compare two dumps
// index by index.
#define QEB_SHOW(field) out << QStringLiteral(#field "=") + shown(s.field);
    QEB_PERSISTED_FIELDS(QEB_SHOW)
#undef QEB_SHOW
    return out;
}

// Collects the ticks in QEB_COLUMN_TICKS order so that a whole set can be flipped and compared in
// one expectation.
std::vector<bool> columnTicks(const SharedState& s)
{
    std::vector<bool> out;
#define QEB_TICK(tick) out.push_back(s.window.columns.tick);
    QEB_COLUMN_TICKS(QEB_TICK)
#undef QEB_TICK
    return out;
}

// Negates every tick, which undoes the inversion that each load applies.
void toggleColumnTicks(SharedState& s)
{
#define QEB_TOGGLE(tick) s.window.columns.tick = !s.window.columns.tick;
    QEB_COLUMN_TICKS(QEB_TOGGLE)
#undef QEB_TOGGLE
}

// Gives every persisted variable a value unlike its default: flags flipped, numbers negative
// and distinct (colours then look like system colours), texts with blanks at both ends,
// quotes and non-ASCII letters.
void changeEveryPersistedValue(SharedState& s)
{
    // n counts every field visited, bools included, so each int and string gets its own value. The
    // first field gets n=1, and an int there would become -16777201; the fifth would become
    // -16777205.
    int n = 0;
    // A generic lambda with if constexpr compiles only the branch for the field's type, so one
    // lambda serves all three types.
    auto change = [&n](auto& v) {
        ++n;
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, bool>)
            v = !v;
        else if constexpr (std::is_same_v<T, int>)
            v = -16777200 - n;
        else
            v = QStringLiteral(" \"%1\" Grüße %2 ").arg(n).arg(v);
    };
#define QEB_CHANGE(field) change(s.field);
    QEB_PERSISTED_FIELDS(QEB_CHANGE)
#undef QEB_CHANGE
}

// Members are built in declaration order, so dir exists before the constructor body passes its
// path on. The temporary directory and the file in it are removed when the Station goes out of
// scope.
struct Station {
    QTemporaryDir dir;
    FakeClock clock;
    SharedState st;

    Station()
    {
        // The application directory is the temporary path with a trailing slash, and
        // mainConfigPath builds on it, as the first test checks.
        Misc_initialisevariables(st, dir.path() + QLatin1Char('/'), clock);
        st.window.multiplierListColour = 16777088; // what the main window gives its list
    }
    QString path() const { return mainConfigPath(st); }
    SharedState freshState() const
    {
        // Repeats the constructor's setup on a new state that shares the same directory. A load
        // into it therefore starts from the same defaults the writer had, and any changed value
        // must come from the file.
        SharedState s;
        Misc_initialisevariables(s, st.DirApplication, clock);
        s.window.multiplierListColour = 16777088;
        return s;
    }
};

// Sections and keys of a file in order, key names exactly as written (blanks included).
std::vector<std::pair<QString, QStringList>> layoutOf(const QByteArray& bytes)
{
    // Splits on CRLF only and drops empty pieces. A line starting with '[' opens a section named
    // by cutting its first and last characters. Any other line adds the text before its first '='
    // to the current section, and lines before the first section are ignored. For example, "Auto
    // clear enry =1" yields "Auto clear enry " with the blank kept.
    std::vector<std::pair<QString, QStringList>> layout;
    for (const QString& line : QString::fromUtf8(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1Char('[')))
            layout.emplace_back(line.mid(1, line.size() - 2), QStringList());
        else if (!layout.empty())
            layout.back().second << line.section(QLatin1Char('='), 0, 0);
    }
    return layout;
}

bool appearInOrder(const QStringList& lines, const QStringList& within)
{
    // Checks that lines is a subsequence of within. Each search starts just past the previous
    // match, so order must hold but other lines may lie between. For example, {"a","b"} passes in
    // {"a","x","b"} and fails in {"b","a"}.
    qsizetype at = 0;
    for (const QString& line : lines) {
        at = within.indexOf(line, at);
        if (at < 0)
            return false;
        ++at;
    }
    return true;
}

} // namespace

TEST(MainConfig, FileWrittenFromDefaultsHoldsEveryKeyInOrder)
{
    Station station;
    // The configuration file sits directly in the application directory set up by Station.
    EXPECT_EQ(station.path(), station.dir.path() + "/zarozuzovo.ini");
    QString error;
    ASSERT_TRUE(WriteINIData(station.st, station.path(), &error)) << error.toStdString();
    QByteArray bytes = readAll(station.path());
    // Once every CRLF pair is removed, any remaining '\n' is a bare line feed. replace changes
    // bytes in place, which is why bytes is not used again afterwards.
    EXPECT_FALSE(bytes.replace("\r\n", "").contains('\n')) << "CRLF line ends throughout";

    // Section names and key names must match exactly, including trailing blanks as in "CQ Zone "
    // and "My grid ", because layoutOf keeps everything before the '='.
    const std::vector<std::pair<QString, QStringList>> expected = {
        {"Colours",
         {"Error", "Call found", "Active radio", "Log panel", "Log panel station", "Information", "Selected row",
          "New multiplier", "Log even row", "Log vertical lines", "Log sorted by column", "Directories",
          "Cabrillo Req", "Cabrillo ReqNot", "Pre contest", "In contest", "Post contest", "Worked prefix",
          "Multiplier list"}},
        {"Log", {"Accept remote log entries"}},
        {"Main", {"width", "height", "top", "left"}},
        {"Col", {"Grids", "IOTA", "Name", "Comments", "Freq", "Satname", "Power", "State", "Park", "Specific park"}},
        {"URL Caption", {"URL1", "URL2", "URL3", "URL4t", "URL5"}},
        {"Columns",
         {"Band", "Power", "Grid", "IOTA", "Name", "Comments", "Frequency", "Mycall", "MyGrid", "Submode", "Sat name",
          "Contest", "State", "Sig", "Sig info", "QSO end info", "QTH", "Debug", "Points"}},
        {"Radio",
         {"R1 follow spots", "R2 follow spots", "Selected", "Active radio", "R1 power", "R2 power",
          "OmniRig AutoInstall", "R1 model", "R1 address", "R1 speed", "R1 server model", "R1 server device",
          "R2 model", "R2 address", "R2 speed", "R2 server model", "R2 server device", "Poll period ms"}},
        {"Options",
         {"panel visible", "panel left", "DXCluster auto spot", "Non contest log type", "Debug", "Auto backup log",
          "AutoDX spot", "Auto date contest log", "Show dup in log", "Log entry error check", "VK/ZL/P2 operator",
          "Carry on from last session", "Back up log on each QSO", "Number comments in log",
          "Show if DXcall is in log", "Check if DXcall is in log", "time dupe warning shown", "UDP Send",
          "Auto clear enry ", "Clear frequency when logging", "Freq find dec digits", "Add conest name in DX spot"}},
        {"UDP", {"PortCluster", "PortEditor", "portLink", "PortLog", "PortLog1", "PortPSK", "PortContest"}},
        {"URL", {"URL1", "URL2", "URL3", "URL4t", "URL5", "OmniRig"}},
        {"CW", {"Method", "ComPort", "Speed", "RTS-DTR", "Device", "cwdaemon port"}},
        {"Function key", {"FK1", "FK2", "FK3", "FK4", "FK5", "FK6", "FK7", "FK8", "FK9", "FK10", "FK11", "FK12"}},
        {"Operator", {"Callsign", "First Name", "IOTA", "CQ Zone ", "My grid "}},
        {"Directories",
         {"Backup Log Directory", "Contest files", "Rules", "Text files", "Multiplier files", "Log"}},
        {"Files", {"Non contestlog", "Backup Log", "Check partial file", "Country file"}},
        {"Logging", {"long on report CRLF", "long on call CRLF"}},
    };
    // The file is read again instead of reusing bytes, whose line ends were stripped above.
    const auto layout = layoutOf(readAll(station.path()));
    // The count is asserted first so that the index loop cannot read past the end of layout.
    ASSERT_EQ(layout.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(layout[i].first, expected[i].first);
        // Naming the section tells which section's key list differs.
        EXPECT_EQ(layout[i].second, expected[i].second) << expected[i].first.toStdString();
    }

    // The colours as the Windows program writes its defaults: low byte red.
    const std::pair<const char*, int> colours[] = {
        {"Error", 12632256},       {"Call found", 8421631},        {"Active radio", 16776960},
        {"Log panel", 65280},      {"Log panel station", 65535},   {"Information", 16776960},
        {"Selected row", 12632256}, {"New multiplier", 32768},     {"Log even row", 11454975},
        {"Log vertical lines", 12632256}, {"Log sorted by column", 10789024}, {"Directories", 16777088},
        {"Cabrillo Req", 16776960}, {"Cabrillo ReqNot", 8421504},  {"Pre contest", 65535},
        {"In contest", 65280},     {"Post contest", 255},          {"Worked prefix", 65535},
        {"Multiplier list", 16777088},
    };
    // The colours are checked as the decimal text in the file, through IniFile, rather than
    // through any SharedState field.
    IniFile ini;
    ASSERT_TRUE(ini.load(station.path()));
    for (const auto& [key, value] : colours)
        EXPECT_EQ(ini.readString("Colours", key, ""), QString::number(value)) << key;
    // The reference files are the default ones: their keys are there, empty.
    EXPECT_TRUE(readAll(station.path()).contains("\r\nCheck partial file=\r\nCountry file=\r\n"));
}

TEST(MainConfig, EveryPersistedValueComesBackAndColumnTicksComeBackInverted)
{
    Station station;
    // A snapshot of the defaults, compared index by index with the changed dump below.
    const QStringList defaults = persistedValues(station.st);
    changeEveryPersistedValue(station.st);
    // Band1 is set true and Frequency1 false, so the stored ticks differ in both directions. The
    // next three values are written only, and they are checked at the end.
    station.st.window.columns.Band1 = true;
    station.st.window.columns.Frequency1 = false;
    station.st.window.RadioGroupactiveradioIndex = 1;
    station.st.window.Bandpanelshow1 = true;
    station.st.window.Bandpanelleft1 = true;
    const QStringList changed = persistedValues(station.st);
    // If a mutation left some value at its default, for instance a field added to the list with a
    // type the lambda does not change, the round trip would prove nothing for that field.
    for (int i = 0; i < changed.size(); ++i)
        ASSERT_NE(changed[i], defaults[i]) << "the test must change every value";

    ASSERT_TRUE(WriteINIData(station.st, station.path()));
    // The load goes into a fresh state instead of station.st, so the values can only come from the
    // file.
    SharedState back = station.freshState();
    ASSERT_TRUE(LoadINIData(back, station.path()));

    const QStringList read = persistedValues(back);
    for (int i = 0; i < changed.size(); ++i)
        EXPECT_EQ(read[i], changed[i]);

    // Each tick is the opposite of the stored one until the main window's column pass.
    std::vector<bool> inverted = columnTicks(station.st);
    // std::vector<bool>::flip negates every element, giving the ticks as a load leaves them.
    inverted.flip();
    EXPECT_EQ(columnTicks(back), inverted);
    // After the toggle, the ticks match what was written.
    toggleColumnTicks(back);
    EXPECT_EQ(columnTicks(back), columnTicks(station.st));

    // Written for others, never read back.
    IniFile ini;
    ASSERT_TRUE(ini.load(station.path()));
    // The three write-only values appear in the file as "1". The loaded state still holds 0 and
    // false, which shows the loader does not read those keys.
    EXPECT_EQ(ini.readString("Radio", "Selected", ""), "1");
    EXPECT_EQ(ini.readString("Options", "panel visible", ""), "1");
    EXPECT_EQ(ini.readString("Options", "panel left", ""), "1");
    EXPECT_EQ(back.window.RadioGroupactiveradioIndex, 0);
    EXPECT_FALSE(back.window.Bandpanelshow1);
    EXPECT_FALSE(back.window.Bandpanelleft1);
}

// Both [Options] keys hold the same flag, and each case gives them opposite values. The case table
// shows that "AutoDX spot" decides the result even though the file lists it first.
TEST(MainConfig, AutoDxSpotIsReadSecondAndBothKeysAreWrittenAlike)
{
    struct Case {
        const char* autoDxSpot;
        const char* dxClusterAutoSpot;
        bool expected;
    };
    for (const Case& c : {Case{"1", "0", true}, Case{"0", "1", false}}) {
        // Labels any failure with the case's "AutoDX spot" text.
        SCOPED_TRACE(c.autoDxSpot);
        Station station;
        // The flag starts at the opposite of the expected result, so a load that left it unchanged
        // would fail.
        station.st.flag_autodxSpot = !c.expected;
        writeAll(station.path(), QStringLiteral("[Options]\r\nAutoDX spot=%1\r\nDXCluster auto spot=%2\r\n")
                                     .arg(QLatin1String(c.autoDxSpot), QLatin1String(c.dxClusterAutoSpot))
                                     .toUtf8());
        ASSERT_TRUE(LoadINIData(station.st, station.path()));
        EXPECT_EQ(station.st.flag_autodxSpot, c.expected);

        // The write stores the loaded flag under both keys, so they agree again.
        ASSERT_TRUE(WriteINIData(station.st, station.path()));
        IniFile ini;
        ASSERT_TRUE(ini.load(station.path()));
        const QString written = c.expected ? "1" : "0";
        EXPECT_EQ(ini.readString("Options", "AutoDX spot", ""), written);
        EXPECT_EQ(ini.readString("Options", "DXCluster auto spot", ""), written);
        // The file held only [Options], and it stays the first section, so the writer adds its
        // other sections after the existing one.
        EXPECT_EQ(ini.sections().first(), "Options");
    }
}

TEST(MainConfig, StoredColumnIsReadAsTheOppositeTickAndWrittenBackAfterTheColumnPass)
{
    Station station;
    // These preconditions on the defaults (Band1 false, Frequency1 true) are what make the
    // expectations below meaningful.
    ASSERT_FALSE(station.st.window.columns.Band1);
    ASSERT_TRUE(station.st.window.columns.Frequency1);
    writeAll(station.path(), "[Columns]\r\nBand=1\r\n");

    ASSERT_TRUE(LoadINIData(station.st, station.path()));
    EXPECT_FALSE(station.st.window.columns.Band1);     // stored 1, read as the opposite
    EXPECT_FALSE(station.st.window.columns.Frequency1); // missing: the current tick, inverted
    // Power is also missing from the file, so its current tick is inverted to true.
    EXPECT_TRUE(station.st.window.columns.Power1);

    toggleColumnTicks(station.st); // what the main window's column pass does
    ASSERT_TRUE(WriteINIData(station.st, station.path()));
    const QString text = QString::fromUtf8(readAll(station.path()));
    // Traced: Band1 goes from false after the load to true after the toggle, so Band=1. Power1
    // goes from true to false, so Power=0. Frequency1 goes from false to true, so Frequency=1.
    // [Columns] stays first because it was the file's only section.
    EXPECT_TRUE(text.startsWith("[Columns]\r\nBand=1\r\nPower=0\r\n")) << text.left(60).toStdString();
    EXPECT_TRUE(text.contains("\r\nFrequency=1\r\n"));
}

TEST(MainConfig, HandEditedFileMissingKeysKeepDefaultsAndUnknownLinesSurviveAWrite)
{
    Station station;
    // The file has a comment line, sections and keys in other letter case, blanks around '=', an
    // unknown key, values that are neither booleans nor numbers, and an unknown section. The
    // expectations show that lookups ignore case and blanks, so "[OPERATOR]" with "callsign =
    // VK2ABC" sets Mycall.
    const QStringList original = {
        "; edited by hand",
        "[OPERATOR]",
        "callsign = VK2ABC",
        "CQ Zone=14",
        "my grid  =  QF56",
        "Antenna=Yagi",
        "",
        "[Options]",
        "Debug=yes",
        "Log entry error check=yes",
        "Auto clear enry = 1",
        "",
        "[Colours]",
        "Error=-16777211",
        "Log panel=green",
        "Call found=12.5",
        "",
        "[Files]",
        "country file = /opt/cty/cty.dat",
        "Check partial file=",
        "",
        "[Contest helper]",
        "Last=CQ WW",
    };
    // Lines are joined with CRLF and end with a final CRLF, like the files the writer produces.
    writeAll(station.path(), original.join("\r\n").toUtf8() + "\r\n");
    station.st.checkPartialFile = "/home/op/MASTER.SCP"; // an empty value is the default file again
    // A copy kept to check the fields that must be left as they were.
    const SharedState before = station.st;

    ASSERT_TRUE(LoadINIData(station.st, station.path()));
    EXPECT_EQ(station.st.Mycall, "VK2ABC");
    EXPECT_EQ(station.st.MyCQZone, "14");
    EXPECT_EQ(station.st.Mygrid, "QF56");
    // "Auto clear enry = 1" matches the key despite the blanks around '='.
    EXPECT_TRUE(station.st.FlagClearEntryAfterLogging);
    // A negative number is taken as a colour value.
    EXPECT_EQ(station.st.clError, -16777211);
    EXPECT_EQ(station.st.Flag_debug, before.Flag_debug); // "yes" is not a boolean
    EXPECT_EQ(station.st.cllogpanel, before.cllogpanel);   // nor "green" a colour value
    EXPECT_EQ(station.st.Clcallfound, before.Clcallfound);
    // "Log entry error check=yes" is not a boolean either, so that flag keeps its value.
    EXPECT_EQ(station.st.FLagcheckentrydata, before.FLagcheckentrydata);
    EXPECT_EQ(station.st.MyIOTA, before.MyIOTA); // missing keys keep what was there
    EXPECT_EQ(station.st.activeradio, before.activeradio);
    EXPECT_EQ(station.st.DirLogs, before.DirLogs);
    EXPECT_EQ(station.st.countryFile, "/opt/cty/cty.dat");
    // An empty value is read as empty, replacing the path set before the load.
    EXPECT_EQ(station.st.checkPartialFile, "");

    ASSERT_TRUE(WriteINIData(station.st, station.path()));
    // The split keeps empty strings, so the blank lines of the original can be matched.
    const QStringList written = QString::fromUtf8(readAll(station.path())).split("\r\n");
    // Every original line must survive in order, byte for byte, including the comment,
    // "Antenna=Yagi" and "[Contest helper]". The only exceptions are values the writer replaces:
    // the unreadable flags become the flag in force as 0 or 1.
    QStringList kept = original;
    kept.replaceInStrings("Debug=yes", "Debug=0");
    kept.replaceInStrings("Log entry error check=yes", "Log entry error check=1");
    // Colours that were not numbers are written as the numbers in force, which read back.
    kept.replaceInStrings("Log panel=green", "Log panel=" + QString::number(before.cllogpanel));
    kept.replaceInStrings("Call found=12.5", "Call found=" + QString::number(before.Clcallfound));
    EXPECT_TRUE(appearInOrder(kept, written)) << written.join("|").toStdString();
    // Exactly one Error line: the writer updates the existing key instead of adding a second one.
    EXPECT_EQ(written.count("Error=-16777211"), 1);
}

TEST(MainConfig, MissingOrUnreadableFiles)
{
    Station station;

    // No file: every value stays; only the ticks are inverted for the column pass.
    const QStringList before = persistedValues(station.st);
    std::vector<bool> inverted = columnTicks(station.st);
    inverted.flip();
    // A missing file counts as a successful load.
    ASSERT_TRUE(LoadINIData(station.st, station.path()));
    EXPECT_EQ(persistedValues(station.st), before);
    EXPECT_EQ(columnTicks(station.st), inverted);

    // Something that is not a readable file: reported, and never written over.
    ASSERT_TRUE(QDir(station.dir.path()).mkdir("zarozuzovo.ini"));
    QString error;
    EXPECT_FALSE(LoadINIData(station.st, station.path(), &error));
    EXPECT_FALSE(error.isEmpty());
    // The expectation flips back to the original ticks, because the failed load inverted them once
    // more.
    inverted.flip();
    EXPECT_EQ(columnTicks(station.st), inverted) << "inverted again, as every load does";
    error.clear();
    EXPECT_FALSE(WriteINIData(station.st, station.path(), &error));
    EXPECT_FALSE(error.isEmpty());
    // The directory is still there: the failed write did not replace it.
    EXPECT_TRUE(QFileInfo(station.path()).isDir());

    // A file we may not read (root reads anyway, so only for ordinary users): its other
    // sections would be lost, so it is not written over.
    if (geteuid() != 0) {
        const QString locked = station.dir.filePath("locked.ini");
        writeAll(locked, "[Other program]\r\nKeep=me\r\n");
        // With write-only permission the writer cannot read the sections it must keep, so it
        // refuses.
        QFile::setPermissions(locked, QFile::WriteOwner);
        EXPECT_FALSE(WriteINIData(station.st, locked));
        // Read permission is restored so the content can be checked and the temporary directory
        // can be removed.
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_EQ(readAll(locked), "[Other program]\r\nKeep=me\r\n");
    }

    // A station directory that is gone.
    error.clear();
    // The parent directory "gone" was never created. The writer does not create it, and no file
    // appears.
    const QString nowhere = station.dir.filePath("gone/zarozuzovo.ini");
    EXPECT_FALSE(WriteINIData(station.st, nowhere, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(nowhere));
}
