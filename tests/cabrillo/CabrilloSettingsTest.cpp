// The Cabrillo window's two files: the station's window file and the contest file's section.
#include "cabrillo/CabrilloSettings.h"
#include "cabrillo/CabrilloTestLog.h"
#include "config/IniFile.h"
#include "fakes/TestHelpers.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace qeb;
using namespace qeb::test;

namespace {

// EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions returning void;
// a failed load is recorded and the test goes on with whatever the IniFile holds.
IniFile iniAt(const QString& path)
{
    IniFile ini;
    EXPECT_TRUE(ini.load(path));
    return ini;
}

} // namespace

// Each category list must hold the header's default value; only the assisted list's first entry is
// checked, and it keeps its trailing blank.
TEST(CabrilloSettings, CategoryListsStartWithTheirInitialChoice)
{
    const CabrilloHeader h;
    const std::pair<const QStringList*, QString> lists[] = {
        {&cabrilloOperatorCategories(), h.catOperator}, {&cabrilloPowerCategories(), h.catPower},
        {&cabrilloModeCategories(), h.catMode},         {&cabrilloBandCategories(), h.catBand},
        {&cabrilloTransmitterCategories(), h.catTransmitter}, {&cabrilloStationCategories(), h.catStation},
        {&cabrilloOverlayCategories(), h.catOverlay},   {&cabrilloAssistedCategories(), h.catAssisted},
    };
    for (const auto& [list, initial] : lists)
        EXPECT_TRUE(list->contains(initial)) << initial.toStdString();
    EXPECT_EQ(cabrilloAssistedCategories().first(), "ASSISTED ");
}

TEST(CabrilloSettings, WindowFileRoundTripKeepsOtherSectionsAndTheKeyOrder)
{
    CabrilloStation s;
    const QString path = cabrilloSettingsPath(s.st);
    // The window file lives directly in the application directory under a fixed name.
    EXPECT_EQ(path, s.st.DirApplication + "zarozuzovo-cabrillo.ini");
    writeAll(path, "; kept\r\n[Notes]\r\nText=mine\r\n[Soapbox]\r\nlines=5\r\nLine 4=stale\r\nLine 5=stale\r\n");

    CabrilloHeader h;
    h.claimedScore = " 1234 ";
    h.club = "  Rag Chewers ";
    h.name = "  Jo Bloggs ";
    h.location = " NSW";
    h.address1 = "1 Main St";
    h.city = "Sydney ";
    h.catOperator = "MULTI-ONE";
    h.catBand = "20M";
    h.soapbox = QStringList{"a", "b", "c"};
    QString error;
    // QRect(10, 20, 640, 480) goes into the Cabrillo section as width, height, top and left, and
    // comes back unchanged on load.
    ASSERT_TRUE(WriteCabrilloINIdata(path, h, QRect(10, 20, 640, 480), &error)) << error.toStdString();

    const IniFile ini = iniAt(path);
    EXPECT_TRUE(readAll(path).startsWith("; kept\r\n[Notes]\r\nText=mine\r\n"));
    // Sections already in the file keep their place; the ones the window adds follow in this
    // order.
    EXPECT_EQ(ini.sections(), QStringList({"Notes", "Soapbox", "Cabrillo", "Contest", "Address", "My Station", "Category"}));
    EXPECT_EQ(ini.keys("Cabrillo"), QStringList({"width", "height", "top", "left"}));
    EXPECT_EQ(ini.keys("Address"), QStringList({"Line1", "Line2", "City", "State", "Country", "Postcode"}));
    EXPECT_EQ(ini.keys("My Station"), QStringList({"Name", "Email address", "ARRL-SECTION", "CLUB"}));
    // Only five category keys are written, so the station category is not in the file and a load
    // leaves it as it was, which is why catStation is set before loading below.
    EXPECT_EQ(ini.keys("Category"), QStringList({"Operator", "Power", "Mode", "Band", "Transmitter"}));
    EXPECT_EQ(ini.keys("Soapbox"), QStringList({"lines", "Line 1", "Line 2", "Line 3"}));
    EXPECT_EQ(ini.readInt("Soapbox", "lines", -1), 3);

    CabrilloHeader back;
    back.catStation = "HQ"; // not in the file: stays
    QRect bounds(0, 0, 1, 1);
    ASSERT_TRUE(LoadCabrilloINIdata(path, back, &bounds));
    EXPECT_EQ(bounds, QRect(10, 20, 640, 480));
    // Score and club come back exactly as typed, blanks included, while name, location and city
    // come back trimmed.
    EXPECT_EQ(back.claimedScore, " 1234 "); // as typed
    EXPECT_EQ(back.club, "  Rag Chewers ");
    EXPECT_EQ(back.name, "Jo Bloggs");      // trimmed
    EXPECT_EQ(back.location, "NSW");
    EXPECT_EQ(back.city, "Sydney");
    EXPECT_EQ(back.address1, "1 Main St");
    EXPECT_EQ(back.catOperator, "MULTI-ONE");
    EXPECT_EQ(back.catBand, "20M");
    // h never set the power, so LOW here is the header's default written and read back.
    EXPECT_EQ(back.catPower, "LOW");
    EXPECT_EQ(back.catStation, "HQ");
    EXPECT_EQ(back.soapbox, QStringList({"a", "b", "c"}));
}

TEST(CabrilloSettings, WindowFileMissingKeysKeepOrRepeat)
{
    CabrilloStation s;
    const QString path = cabrilloSettingsPath(s.st);
    writeAll(path, "[Soapbox]\r\nlines=2\r\nLine 1=only one\r\n[My Station]\r\nName=Jo\r\n");
    CabrilloHeader h;
    // Email has no key in the file, so the load keeps the current value, but trimmed.
    h.email = " jo@example.org ";
    h.soapbox = QStringList{"gone"};
    ASSERT_TRUE(LoadCabrilloINIdata(path, h, nullptr));
    EXPECT_EQ(h.soapbox, QStringList({"only one", "only one"}));
    EXPECT_EQ(h.name, "Jo");
    EXPECT_EQ(h.email, "jo@example.org"); // the default is the current text, trimmed

    // Without a Soapbox section the soapbox is emptied, not kept.
    writeAll(path, "[My Station]\r\nName=Jo\r\n");
    ASSERT_TRUE(LoadCabrilloINIdata(path, h, nullptr));
    EXPECT_TRUE(h.soapbox.isEmpty()); // no "lines": none

    CabrilloHeader missing;
    missing.name = "kept";
    // A missing file counts as success and changes nothing.
    EXPECT_TRUE(LoadCabrilloINIdata(s.dir.filePath("none.ini"), missing, nullptr));
    EXPECT_EQ(missing.name, "kept");
}

// A station whose contest file sits in the contest-file directory; contestfile points elsewhere to
// show that only its file name is used to find it there.
struct ContestDesk : CabrilloStation {
    QString file;
    ContestDesk()
    {
        QDir().mkpath(st.Dircontestfiles);
        st.contestfile = "/somewhere/else/Sprint.ini"; // only the file name counts
        file = st.Dircontestfiles + "Sprint.ini";
    }
};

TEST(CabrilloSettings, ContestSectionRoundTripLeavesTheRestOfTheFile)
{
    ContestDesk d;
    // The saved section must come after these bytes, which stay untouched, blank line included.
    const QByteArray before = "; my contest\r\n[Contest]\r\nname=Sprint\r\n\r\n[Bands]\r\n20=1\r\n";
    writeAll(d.file, before);
    EXPECT_EQ(cabrilloContestFilePath(d.st), d.file);

    d.st.Flag_CabrilloCatPower = false;
    d.st.Flag_CabrilloMygrid = false;
    // Index 0 is unused; entries 1 to 12 are 0-based offsets, each one less than the 1-based
    // position the writer tests expect from the start-up layout, e.g. 5 for the frequency at 6 and
    // 59 for the DX call at 60.
    d.st.ColCabrillo = {0, 5, 11, 14, 25, 30, 44, 48, 56, 59, 69, 73, 79, 0};
    d.st.CabrilloFreqdigts = 7;
    d.st.CabrillReferenceLine = "QSO: 14000 CW";
    CabrilloLayout layout;
    // Entries 1 to 12 tick the columns in the order of the "Req" keys; entries 6 and 10, the two
    // report columns, are off, as the flag checks after loading show.
    layout.req = {false, true, true, true, true, true, false, true, true, true, false, true, true};
    layout.columnsConfigured = true;
    QString error;
    ASSERT_TRUE(SaveCategoryFlags(d.st, layout, &error)) << error.toStdString();
    EXPECT_TRUE(readAll(d.file).startsWith(before));
    const IniFile ini = iniAt(d.file);
    EXPECT_EQ(ini.keys("Cabrillo"),
              QStringList({"Req Category Band", "Req Category Mode", "Req Category Power", "Req Category TX",
                           "Req Category Operator", "Req Category Station", "Req Category Overlay",
                           "Req Category Assisted", "Address", "Club", "Operators", "Location", "My grid",
                           "Col Frequency", "Col Mode", "Col Date", "Col Time", "Col MyCall", "Col TXreport",
                           "Col TXnumber", "Col TXexch", "Col DXCall", "Col RXreport", "Col RXnumber", "Col RXexch",
                           "Col Frequency digitis", "Req Frequency", "Req Mode", "Req Date", "Req Time", "Req MyCall",
                           "Req TX Report", "Req TX Number", "Req TX Exchange", "Req DX Call", "Req RX Report",
                           "Req RX number", "Req RX EXchange", "Log reference line", "Columns configured"}));

    // A second station with the same contest directory reads back what the first one saved.
    ContestDesk fresh;
    fresh.st.Dircontestfiles = d.st.Dircontestfiles;
    CabrilloLayout back;
    ASSERT_TRUE(LoadCategoryFlags(fresh.st, back));
    EXPECT_FALSE(fresh.st.Flag_CabrilloCatPower);
    EXPECT_FALSE(fresh.st.Flag_CabrilloMygrid);
    EXPECT_TRUE(fresh.st.Flag_CabrilloCatBand);
    EXPECT_EQ(fresh.st.ColCabrillo, d.st.ColCabrillo);
    EXPECT_EQ(fresh.st.CabrilloFreqdigts, 7);
    EXPECT_EQ(fresh.st.CabrillReferenceLine, "QSO: 14000 CW");
    EXPECT_EQ(back.req, layout.req);
    EXPECT_TRUE(back.columnsConfigured);
    // The column flags follow the "Req" ticks.
    EXPECT_TRUE(fresh.st.FlagCabrilloMode);
    EXPECT_FALSE(fresh.st.FlagCabrilloTXreport);
    EXPECT_TRUE(fresh.st.FlagCabrilloTXnumber);
    EXPECT_FALSE(fresh.st.FlagCabrilloRXReport);
    EXPECT_TRUE(fresh.st.FlagCabrilloRXexchange);
}

// The file's "Req TX Report=0" overrides the layout's tick at entry 6, and "Req RX Report=1" sets
// the received report though the layout left it off.
TEST(CabrilloSettings, ReportTicksGoTheirOwnWays)
{
    ContestDesk d;
    writeAll(d.file, "[Cabrillo]\r\nReq TX Report=0\r\nReq RX Report=1\r\n");
    d.st.FlagCabrilloTXreport = true;
    CabrilloLayout layout;
    layout.req[6] = true;
    ASSERT_TRUE(LoadCategoryFlags(d.st, layout));
    EXPECT_FALSE(d.st.FlagCabrilloTXreport);
    EXPECT_TRUE(d.st.FlagCabrilloRXReport);
    // Keys that are missing keep the ticks the layout had: the basic six.
    EXPECT_TRUE(d.st.FlagCabrilloFreq && d.st.FlagCabrilloMode && d.st.FlagCabrilloDate && d.st.FlagCabrilloTime &&
                d.st.FlagCabrilloMyCall && d.st.FlagCabrilloDXcall);
    EXPECT_FALSE(d.st.FlagCabrilloTXnumber);
    // With no "Columns configured" key the mark reads as false.
    EXPECT_FALSE(layout.columnsConfigured);
}

// Without an open contest, loading succeeds, resets the column flags and the configured mark but
// leaves the frequency width at 9, and saving succeeds without creating any file.
TEST(CabrilloSettings, NoContestOpenResetsAndWritesNothing)
{
    CabrilloStation s;
    QDir().mkpath(s.st.Dircontestfiles);
    s.st.contestfile.clear();
    s.st.FlagCabrilloTXnumber = true;
    s.st.FlagCabrilloFreq = false;
    s.st.CabrilloFreqdigts = 9;
    CabrilloLayout layout;
    layout.columnsConfigured = true;
    layout.req.fill(true);
    EXPECT_TRUE(LoadCategoryFlags(s.st, layout));
    EXPECT_FALSE(s.st.FlagCabrilloTXnumber);
    EXPECT_TRUE(s.st.FlagCabrilloFreq);
    EXPECT_FALSE(layout.columnsConfigured);
    EXPECT_EQ(s.st.CabrilloFreqdigts, 9);
    EXPECT_TRUE(SaveCategoryFlags(s.st, layout));
    EXPECT_TRUE(QDir(s.st.Dircontestfiles).entryList(QDir::Files).isEmpty());
}

TEST(CabrilloSettings, AContestNeverSavedGetsNoStubFileFromTheWindow)
{
    // A file holding only the "Cabrillo" section would be listed as a contest of its own.
    CabrilloStation s;
    QDir().mkpath(s.st.Dircontestfiles);
    // The contest file is named but does not exist yet.
    s.st.contestfile = s.st.Dircontestfiles + "Unsaved.ini";
    CabrilloLayout layout;
    EXPECT_TRUE(SaveCategoryFlags(s.st, layout));
    EXPECT_FALSE(QFileInfo::exists(s.st.contestfile));
}
