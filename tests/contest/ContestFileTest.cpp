// Contest definition files: listing, writing and reading back, the stage-numbered errors and
// the contest log's name.
#include "config/IniFile.h"
#include "contest/ContestFile.h"
#include "contest/ContestTiming.h"
#include "core/Defaults.h"
#include "core/SharedState.h"
#include "fakes/FakeClock.h"
#include "fakes/RecordingPorts.h"
#include "fakes/TestHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qeb;
using namespace qeb::test;

namespace {

// A fresh environment for each test: a temporary directory acts as the program's home, and the
// clock is fixed at 12:00 UTC on 1 March 2025. The state's contest, log and multiplier directories
// are placed under that home. timing is declared last, so the state, clock, trace and dialogs it
// is built from are constructed first.
struct Desk {
    QTemporaryDir dir;
    FakeClock clock{QDateTime(QDate(2025, 3, 1), QTime(12, 0), Qt::UTC)};
    SharedState st;
    ContestDefinition def;
    RecordingDialog dialogs;
    RecordingTrace trace;
    ContestTiming timing{st, clock, trace, dialogs};

    Desk()
    {
        // The home is passed with a trailing slash, and the contests directory that initialisation
        // names is created here so that tests can write contest files into it.
        Misc_initialisevariables(st, dir.path() + "/", clock);
        QDir().mkpath(st.Dircontestfiles);
        // The own-station values that grid, CQ zone and IOTA exchanges copy.
        st.Mygrid = "JO62QM";
        st.MyCQZone = "14";
        st.MyIOTA = "EU-005";
    }

    // A contest as the editor would leave it before saving.
    void fillSprint()
    {
        st.ContestName = "Spring Sprint";
        st.contestfile = st.Dircontestfiles + "Spring Sprint.ini";
        st.contestlog = st.DirLogs + "2024_Spring Sprint.adi";
        st.FileContestMultipliers = st.DirMultiplierFiles + "prefixes.txt";
        st.contest_abbr = "SPR";
        st.contestMultiplier = 1;
        st.pointsPerQso = 3;
        st.bands20 = st.bands40 = true;
        // Clearing DupeNone while setting DupebyBand gives the contest exactly one duplicate rule.
        st.DupeNone = false;
        st.DupebyBand = true;
        def.Time_Contest_Start_year = "2024";
        def.Time_Contest_Start_month = "04";
        def.Time_Contest_Start_day = "06";
        def.Time_Contest_Start_hour = "00";
        def.Time_Contest_Start_min = "00";
        def.Time_Contest_End_year = "2024";
        def.Time_Contest_End_month = "04";
        def.Time_Contest_End_day = "07";
        def.Time_Contest_End_hour = "23";
        def.Time_Contest_End_min = "59";
        def.mode = "CW";
        def.numberBox = true;
        st.ContestRadio = 2;
    }

    // A fresh program reading the file back.
    void forgetAndLoad(const QString& file)
    {
        // The state and definition are replaced whole and initialised again with the same home, so
        // every loaded value must come from the file. An ASSERT failure inside this helper returns
        // only from the helper, not from the test.
        st = SharedState{};
        Misc_initialisevariables(st, dir.path() + "/", clock);
        st.Mygrid = "JO62QM";
        st.MyCQZone = "14";
        st.MyIOTA = "EU-005";
        def = ContestDefinition{};
        st.contestfile = file;
        ASSERT_TRUE(LoadcontestFile(st, def, timing, dialogs));
    }
};

} // namespace

// Saving and then loading must reproduce the definition for each exchange kind. After loading, the
// element is the own-station value for grid, CQ zone and IOTA, the typed text for other, and empty
// for none, age and years licensed.
TEST(ContestFile, RoundTripKeepsTheDefinitionForEveryExchangeKind)
{
    struct Case {
        ExchangeKind kind;
        const char* elementAfterLoad;
    };
    const Case cases[] = {{kNoExchange, ""}, {kAge, ""},    {kYearsLicensed, ""}, {kGrid, "JO62QM"},
                          {kCqZone, "14"},   {kIota, "EU-005"}, {kOther, "Berlin Mitte"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Desk d;
        d.fillSprint();
        if (c.kind != kNoExchange)
            selectExchangeKind(d.def, d.st, c.kind, true);
        if (c.kind == kOther) // typed into the editor's specific field
            d.def.specificText = d.def.exchangeelement = "Berlin Mitte";
        d.def.Time_Contest_Age_year = "1960";
        d.def.Time_Contest_Age_month = "05";
        d.def.Time_Contest_Age_day = "20";
        d.def.Time_Contest_Yearslicensed_year = "1977";
        // A successful save is reported by a dialog captioned with the file's bare name and
        // reading "Saved".
        ASSERT_TRUE(WritecontestFile(d.st, d.def, d.timing, d.dialogs));
        EXPECT_EQ(d.dialogs.questions.last().caption, "Spring Sprint.ini");
        EXPECT_EQ(d.dialogs.questions.last().text, "Saved");
        const QString file = d.st.contestfile;

        d.forgetAndLoad(file);
        EXPECT_EQ(d.st.ContestName, "Spring Sprint");
        EXPECT_EQ(d.st.xelement, c.kind);
        EXPECT_EQ(d.def.ExchangeAge, c.kind == kAge);
        EXPECT_EQ(d.def.ExchangeYearsLicensed, c.kind == kYearsLicensed);
        EXPECT_EQ(d.def.EXchangeGrid, c.kind == kGrid);
        EXPECT_EQ(d.def.ExchangecqZone, c.kind == kCqZone);
        EXPECT_EQ(d.def.exchangeIOTA, c.kind == kIota);
        EXPECT_EQ(d.def.Exchangeother, c.kind == kOther);
        EXPECT_EQ(d.def.exchangeelement, c.elementAfterLoad);
        // The birth date and licence year are read only for their kind.
        EXPECT_EQ(d.def.Time_Contest_Age_year, c.kind == kAge ? "1960" : "");
        EXPECT_EQ(d.def.Time_Contest_Age_day, c.kind == kAge ? "20" : "");
        EXPECT_EQ(d.def.Time_Contest_Yearslicensed_year, c.kind == kYearsLicensed ? "1977" : "");

        // A sample of the remaining fields is checked: period, mode, boxes, bands, duplicates,
        // scoring and radio. The log and multiplier files come back as full paths inside their
        // directories, although the file holds only the log's bare name.
        EXPECT_EQ(d.def.Time_Contest_Start_day, "06");
        EXPECT_EQ(d.def.Time_Contest_End_min, "59");
        EXPECT_EQ(d.def.mode, "CW");
        EXPECT_TRUE(d.def.numberBox);
        EXPECT_FALSE(d.def.reportBox);
        EXPECT_TRUE(d.st.bands20 && d.st.bands40);
        EXPECT_FALSE(d.st.bands80);
        EXPECT_TRUE(d.st.DupebyBand);
        EXPECT_FALSE(d.st.DupeNone);
        EXPECT_EQ(d.st.contestMultiplier, 1);
        EXPECT_EQ(d.st.pointsPerQso, 3);
        EXPECT_EQ(d.st.contest_abbr, "SPR");
        EXPECT_EQ(d.st.ContestRadio, 2);
        EXPECT_EQ(d.st.contestlog, d.st.DirLogs + "2024_Spring Sprint.adi");
        EXPECT_EQ(d.st.FileContestMultipliers, d.st.DirMultiplierFiles + "prefixes.txt");
        EXPECT_EQ(d.st.FileContestRulesLocal, "");
        // A freshly loaded definition is not marked unsaved.
        EXPECT_FALSE(d.def.flagnotsaved);
    }
}

// Saving writes keys one at a time into the existing file, so sections and keys it does not write,
// such as the Cabrillo category and an Age Year for a contest of another kind, stay in the file.
// Without blackout or time block no Timeblock section appears. The element key is present with an
// empty value, "x" being only the default when a key is absent. CW is stored as mode 1, and all
// seven duplicate flags are written in a fixed order.
TEST(ContestFile, SavingWritesKeyByKeyAndKeepsWhatItDoesNotKnow)
{
    Desk d;
    d.fillSprint();
    writeAll(d.st.contestfile, "[Cabrillo]\r\nCategory=SINGLE-OP\r\n[Contest]\r\nAge Year=1950\r\n");
    ASSERT_TRUE(WritecontestFile(d.st, d.def, d.timing, d.dialogs));
    IniFile ini;
    ASSERT_TRUE(ini.load(d.st.contestfile));
    EXPECT_EQ(ini.readString("Cabrillo", "Category", ""), "SINGLE-OP");
    EXPECT_EQ(ini.readString("Contest", "Age Year", ""), "1950"); // not the Age kind: left alone
    EXPECT_FALSE(ini.hasSection("Timeblock"));                  // no blackout, no time block
    EXPECT_EQ(ini.readString("Exchange", "Element", "x"), "");
    EXPECT_EQ(ini.readString("Files", "log book", ""), "2024_Spring Sprint.adi");
    EXPECT_EQ(ini.readInt("Contest", "Mode", -2), 1);
    EXPECT_EQ(ini.readString("Contest", "Points per QSO", ""), "3");
    const QStringList keys = ini.keys("Duplicates");
    EXPECT_EQ(keys, QStringList({"None", "Different bands", "Different modes", "Reset after blackout",
                                 "Reset at next timeblock", "By phone or cw", "By exchange"}));

    // Loading it keeps the block length the program had.
    d.st.Blockhh = 3;
    d.st.contestfile = d.st.Dircontestfiles + "Spring Sprint.ini";
    ASSERT_TRUE(LoadcontestFile(d.st, d.def, d.timing, d.dialogs));
    EXPECT_EQ(d.st.Blockhh, 3);
}

// With both blackout and time block ticked and a 0:30 block, saving still succeeds. It sets
// Blackouttime to 30/1440 of a day, about 0.0208, and reports the conflict in its last dialog.
// Loading reads 30 minutes back and reports the same conflict as its only dialog.
TEST(ContestFile, BlackoutContestsStoreTheirBlockAndConflictsAreReported)
{
    Desk d;
    d.fillSprint();
    d.st.DupeAfterBlackoutTime = true;
    d.st.DupeAfterTimeBlock = true;
    d.st.Blockhh = 0;
    d.st.Blockmm = 30;
    ASSERT_TRUE(WritecontestFile(d.st, d.def, d.timing, d.dialogs));
    EXPECT_DOUBLE_EQ(d.timing.Blackouttime, 30.0 / 1440.0);
    EXPECT_EQ(d.dialogs.questions.last().text, "Timeblock and blackout both selected");

    d.dialogs.questions.clear();
    d.forgetAndLoad(d.st.Dircontestfiles + "Spring Sprint.ini");
    EXPECT_EQ(d.st.Blockmm, 30);
    ASSERT_EQ(d.dialogs.questions.size(), 1);
    EXPECT_EQ(d.dialogs.questions[0].caption, "QEB Contest error");
    EXPECT_EQ(d.dialogs.questions[0].text, "Timeblock and blackout both selected");
}

// A failed load ends with a dialog "Error n", where n is the stage reached: 0 when there is no
// file, and 2 when a blackout contest's block hours are 25.
TEST(ContestFile, FailuresNameTheStageReached)
{
    struct Case {
        const char* what;
        QByteArray file; // empty: no file at all
        const char* message;
    };
    const Case cases[] = {
        {"no file", "", "Error 0"},
        {"block length not a time of day",
         "[Contest]\r\nname=X\r\n[Timeblock]\r\nHours=25\r\n[Duplicates]\r\nReset after blackout=1\r\n", "Error 2"},
    };
    for (const Case& c : cases) {
        Desk d;
        d.st.contestfile = d.st.Dircontestfiles + "x.ini";
        // An empty file field means no file is written at all, as opposed to an empty file.
        if (!c.file.isEmpty())
            writeAll(d.st.contestfile, c.file);
        EXPECT_FALSE(LoadcontestFile(d.st, d.def, d.timing, d.dialogs)) << c.what;
        ASSERT_FALSE(d.dialogs.questions.isEmpty()) << c.what;
        EXPECT_EQ(d.dialogs.questions.last().caption, "QEB Contest error");
        EXPECT_EQ(d.dialogs.questions.last().text, c.message) << c.what;
    }

    // The first contest saved makes the contests directory; one that cannot be made is an error.
    Desk d;
    d.fillSprint();
    ASSERT_TRUE(QDir(d.st.Dircontestfiles).removeRecursively());
    EXPECT_TRUE(WritecontestFile(d.st, d.def, d.timing, d.dialogs));
    EXPECT_TRUE(QFileInfo::exists(d.st.contestfile));
    ASSERT_TRUE(QDir(d.st.Dircontestfiles).removeRecursively());
    writeAll(QDir::cleanPath(d.st.Dircontestfiles), "a file where the directory should be");
    EXPECT_FALSE(WritecontestFile(d.st, d.def, d.timing, d.dialogs));
    EXPECT_EQ(d.dialogs.questions.last().text, "Error 0");
    // And without a name nothing is written or said.
    d.dialogs.questions.clear();
    // With st.contestfile empty, saving returns false and shows no dialog.
    d.st.contestfile.clear();
    EXPECT_FALSE(WritecontestFile(d.st, d.def, d.timing, d.dialogs));
    EXPECT_TRUE(d.dialogs.questions.isEmpty());
}

// A missing points key gives 1 silently. A whole number from 1 to 1000 is taken, with the key's
// case and the blanks around the value ignored. Zero, 1001, a fraction, an empty value or a
// negative number gives 1 plus one error dialog quoting the value. The load still succeeds, and
// the Multiplier key after the points line is still read.
TEST(ContestFile, PointsPerQsoAreOneWhenMissingAndBadValuesAreReported)
{
    struct Case {
        const char* line; // nullptr: no such key
        int points;
        bool told;
    };
    const Case cases[] = {
        {nullptr, 1, false},          {"Points per QSO=1000", 1000, false}, {"points per qso = 7 ", 7, false},
        {"Points per QSO=0", 1, true}, {"Points per QSO=1001", 1, true},    {"Points per QSO=2.5", 1, true},
        {"Points per QSO=", 1, true},  {"Points per QSO=-3", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line ? c.line : "missing");
        Desk d;
        // Starting from 5 shows that the 1 is set by loading and is not a value left over from
        // before.
        d.st.pointsPerQso = 5; // the contest loaded before: its points do not carry over
        d.st.contestfile = d.st.Dircontestfiles + "Sprint.ini";
        QByteArray file = "[Contest]\r\nname=Sprint\r\n";
        if (c.line)
            file += QByteArray(c.line) + "\r\n";
        writeAll(d.st.contestfile, file + "Multiplier=1\r\n");
        EXPECT_TRUE(LoadcontestFile(d.st, d.def, d.timing, d.dialogs));
        EXPECT_EQ(d.st.pointsPerQso, c.points);
        EXPECT_EQ(d.st.contestMultiplier, 1); // the keys after it are read
        ASSERT_EQ(d.dialogs.questions.size(), c.told ? 1 : 0);
        if (c.told) {
            EXPECT_EQ(d.dialogs.questions[0].caption, "QEB Contest error");
            // section('=', 1) takes the text after the first '=', so "Points per QSO=2.5" gives
            // "2.5" and "Points per QSO=" gives an empty string.
            const QString value = QString::fromLatin1(c.line).section('=', 1);
            EXPECT_EQ(d.dialogs.questions[0].text,
                      "Points per QSO in Sprint.ini: \"" + value
                          + "\" is not a whole number from 1 to 1000; 1 point per QSO is counted until you set it "
                            "in the contest editor and save");
        }
    }
}

// Listing returns only regular files whose names contain "ini" in lower case, so "CONTEST.INI",
// "readme.txt" and the directory "old.ini" are left out. The order is not relied on, which is why
// the list is sorted. The last trace line, tagged "ContestCreate", gives the count found.
TEST(ContestFile, ListingTakesNamesContainingIniInExactCase)
{
    Desk d;
    for (const char* name : {"Sprint.ini", "notes.ini.bak", "CONTEST.INI", "readme.txt"})
        writeAll(d.st.Dircontestfiles + name, "");
    QDir().mkpath(d.st.Dircontestfiles + "old.ini"); // a directory is no contest
    QStringList listed = Loadconestconfigurationfilenames(d.st, d.trace);
    listed.sort();
    EXPECT_EQ(listed, QStringList({"Sprint.ini", "notes.ini.bak"}));
    EXPECT_EQ(d.trace.lines.last(), (TraceLine{"ContestCreate", "Contests 2 Contests found"}));
}

// With flagdatelog set, the log name is the start year, an underscore and the contest name plus
// ".adi". An empty start year falls back to the clock's year, 2025 here. With the flag clear the
// name is just the contest name plus ".adi".
TEST(ContestFile, LogNameFollowsTheStartYearOrToday)
{
    Desk d;
    d.st.ContestName = "Spring Sprint";
    d.st.flagdatelog = true;
    d.def.Time_Contest_Start_year = "2024";
    EXPECT_EQ(NameContestLog(d.st, d.def, d.clock), "2024_Spring Sprint.adi");
    d.def.Time_Contest_Start_year.clear();
    EXPECT_EQ(NameContestLog(d.st, d.def, d.clock), "2025_Spring Sprint.adi");
    d.st.flagdatelog = false;
    EXPECT_EQ(NameContestLog(d.st, d.def, d.clock), "Spring Sprint.adi");
}

// Loading trims blanks around the name. A log book path that leads outside the logs directory,
// whether through parent steps or as an absolute path, is dropped, leaving no log and showing a
// dialog. A name containing a slash, or one a million characters long, is replaced by the file's
// base name "hostile" and also shows a dialog, and every such message stays under 400 characters.
TEST(ContestFile, HandEditedNamesStayInTheirDirectoriesAndWithinReason)
{
    struct Case {
        const char* what;
        QString name;
        const char* logBook;
        QString nameAfterLoad;
        QString logAfterLoad; // relative to the logs directory; empty: no log
        bool told;
    };
    // A name of a million 'A' characters.
    const QString huge(1000000, QLatin1Char('A'));
    const Case cases[] = {
        {"plain", "Sprint", "Sprint.adi", "Sprint", "Sprint.adi", false},
        {"blanks around the name", "  Sprint  ", "Sprint.adi", "Sprint", "Sprint.adi", false},
        {"log over the settings", "Sprint", "../zarozuzovo.ini", "Sprint", "", true},
        {"log from a device", "Sprint", "../../../../../../dev/zero", "Sprint", "", true},
        {"absolute log", "Sprint", "/etc/passwd", "Sprint", "", true},
        {"slash in the name", "VK/ZL Test", "Sprint.adi", "hostile", "Sprint.adi", true},
        {"a million characters", huge, "Sprint.adi", "hostile", "Sprint.adi", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Desk d;
        const QString file = d.st.Dircontestfiles + "hostile.ini";
        writeAll(file, ("[Contest]\r\nname=" + c.name + "\r\n[Files]\r\nlog book=" + c.logBook + "\r\n").toUtf8());
        d.forgetAndLoad(file);
        EXPECT_EQ(d.st.ContestName, c.nameAfterLoad);
        // An empty expected log means st.contestlog must be an empty string; otherwise it is the
        // expected name joined to st.DirLogs.
        EXPECT_EQ(d.st.contestlog, c.logAfterLoad.isEmpty() ? QString() : d.st.DirLogs + c.logAfterLoad);
        EXPECT_EQ(!d.dialogs.questions.isEmpty(), c.told);
        if (c.told) {
            EXPECT_EQ(d.dialogs.questions.last().caption, "QEB Contest error");
            EXPECT_LT(d.dialogs.questions.last().text.size(), 400);
        }
    }
}
