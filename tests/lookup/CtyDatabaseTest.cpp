/*
 * Tests the reader of the country file and the lookup of calls in it. loadData parses text in the
 * file's layout into countries (entities), prefixes and exact calls ("="), each with optional
 * overrides. load does the same from a path. lookup reduces a call to its country, zones,
 * continent, position and UTC offset, and reports either the entry that decided it (matchedBy) or
 * the reason for no result (whyNot). Most tests share the hand-made kCty through fixture(); the
 * last one reads the installed file when it is present.
 */
#include "lookup/CtyDatabase.h"

#include "fakes/TestHelpers.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qeb;

namespace {

// Hand-made, in the file's layout: west-positive longitudes and UTC offsets.
const QByteArray kCty =
    "Testland:                 14:  27:  EU:   50.00:   -10.00:    -1.0:  TL:\n"
    "    TL,TM,M,TM9(15)[28],\n"
    "    =TM0SPECIAL(16)[29]{AF}<10.50/-20.25>~-3.0~;\n"
    "Farland:                  30:  59:  OC:  -23.70:  -132.33:   -10.0:  FA:\n"
    "    FA,FA9X{AS},=FA1ABC[60];\n"
    "Unitedland:               05:  08:  NA:   37.60:    91.87:     5.0:  W:\n"
    "    K,W,N,W0(4)[7],K0(4)[7];\n"
    "Islandia:                 31:  61:  OC:   21.12:   157.48:    10.0:  KH6:\n"
    "    KH6,KH7,=W1ISL,=W2ISL/P;\n"
    "Testland Special Area:    14:  27:  EU:   51.00:   -11.00:    -1.0:  *TL/s:\n"
    "    =TL9SA;\n";

CtyDatabase fixture()
{
    CtyDatabase db;
    QString error;
    EXPECT_TRUE(db.loadData(kCty, QStringLiteral("test-cty.dat"), &error)) << error.toStdString();
    return db;
}

} // namespace

TEST(CtyDatabase, ReadsCountriesWithEastPositiveLongitudeAndUtcOffset)
{
    const CtyDatabase db = fixture();
    ASSERT_EQ(db.entityCount(), 5);
    EXPECT_EQ(db.exactCallCount(), 5);
    // Entities keep file order: index 1 is Farland, the second country, and index 4 is the starred
    // special area. Its longitude -132.33 and offset -10.0 come back with flipped signs, so the
    // reader turns west-positive values into east-positive ones.
    const CtyEntity& farland = db.entity(1);
    EXPECT_EQ(farland.name, "Farland");
    EXPECT_EQ(farland.primaryPrefix, "FA");
    EXPECT_EQ(farland.continent, "OC");
    EXPECT_EQ(farland.cqZone, 30);
    EXPECT_EQ(farland.ituZone, 59);
    EXPECT_DOUBLE_EQ(farland.lat, -23.70);
    EXPECT_DOUBLE_EQ(farland.lon, 132.33);
    EXPECT_DOUBLE_EQ(farland.utcOffset, 10.0);
    EXPECT_TRUE(farland.dxcc);
    EXPECT_FALSE(db.entity(4).dxcc);
    EXPECT_EQ(db.entity(4).primaryPrefix, "TL/s");
}

TEST(CtyDatabase, LookupRules)
{
    const CtyDatabase db = fixture();
    struct Case {
        const char* call;
        const char* entity; // nullptr: not found
        // For found calls this holds the expected matchedBy; otherwise it holds the expected
        // whyNot.
        const char* whyNotOrMatch;
        int cq;
        int itu;
        const char* continent;
    };
    // W2ISL finds Unitedland by "W" because the exact entry is "=W2ISL/P", and a suffix counts as
    // part of an exact call. W0AW/1 gives "W": the call area becomes 1, and no W1 prefix exists.
    // In W1ABC/TM9/P, "/P" is dropped first, then TM9, the part that is no complete call, decides.
    const Case cases[] = {
        // Longest prefix, with the prefix's own zones or continent.
        {"TM1ABC", "Testland", "TM", 14, 27, "EU"},
        {"TM9ABC", "Testland", "TM9", 15, 28, "EU"},
        {"FA9XYZ", "Farland", "FA9X", 30, 59, "AS"},
        {"FA9ABC", "Farland", "FA", 30, 59, "OC"},
        {"W0XYZ", "Unitedland", "W0", 4, 7, "NA"},
        // Exact calls win over any prefix, with their overrides; "/..." belongs to the call.
        {"FA1ABC", "Farland", "=FA1ABC", 30, 60, "OC"},
        {"W1ISL", "Islandia", "=W1ISL", 31, 61, "OC"},
        {"W2ISL/P", "Islandia", "=W2ISL/P", 31, 61, "OC"},
        {"W2ISL", "Unitedland", "W", 5, 8, "NA"},
        {"TL9SA", "Testland Special Area", "=TL9SA", 14, 27, "EU"},
        // Operating words are left out; the call without them may be an exact call.
        {"FA1XYZ/P", "Farland", "FA", 30, 59, "OC"},
        {"W1AW/QRP", "Unitedland", "W", 5, 8, "NA"},
        {"W1AW/M", "Unitedland", "W", 5, 8, "NA"}, // "M" is a prefix, but not after the call
        {"W1AW/XYZ", "Unitedland", "W", 5, 8, "NA"},
        {"W1ISL/P", "Islandia", "=W1ISL", 31, 61, "OC"},
        {"FA1ABC/P/QRP", "Farland", "=FA1ABC", 30, 60, "OC"},
        // Maritime and aeronautical mobile: no country.
        {"W1AW/MM", nullptr, "maritime mobile", 0, 0, ""},
        {"FA1ABC/AM", nullptr, "aeronautical mobile", 0, 0, ""},
        // A call-area digit after the call replaces the call's own.
        {"W1AW/0", "Unitedland", "W0", 4, 7, "NA"},
        {"W0AW/1", "Unitedland", "W", 5, 8, "NA"},
        {"W1AW/0/P", "Unitedland", "W0", 4, 7, "NA"},
        // Prefix/CALL and CALL/PREFIX: the part that is no complete call, or the shorter.
        {"KH6/W1AW", "Islandia", "KH6", 31, 61, "OC"},
        {"W1AW/KH6", "Islandia", "KH6", 31, 61, "OC"},
        {"FA/W1AW", "Farland", "FA", 30, 59, "OC"},
        {"W1AW/FA", "Farland", "FA", 30, 59, "OC"},
        {"M/W1AW", "Testland", "M", 14, 27, "EU"},
        {"FA9X/W1ABC", "Farland", "FA9X", 30, 59, "AS"},
        {"W1ABC/FA9X", "Farland", "FA9X", 30, 59, "AS"},
        {"W1ABC/TM9/P", "Testland", "TM9", 15, 28, "EU"},
        // Case and surrounding blanks do not matter.
        {"  kh6/w1aw ", "Islandia", "KH6", 31, 61, "OC"},
        // Nothing to find.
        {"QQ1ABC", nullptr, "no prefix matches", 0, 0, ""},
        {"  ", nullptr, "no call", 0, 0, ""},
        {"/P", nullptr, "no call", 0, 0, ""},
        {"K\xc3\xa9" "1AB", nullptr, "not a call", 0, 0, ""},
        {"W1AW-5", nullptr, "not a call", 0, 0, ""},
    };
    for (const Case& c : cases) {
        const CtyResult r = db.lookup(QString::fromUtf8(c.call));
        SCOPED_TRACE(c.call);
        if (!c.entity) {
            EXPECT_FALSE(r.found);
            EXPECT_EQ(r.whyNot, QString::fromLatin1(c.whyNotOrMatch));
            EXPECT_TRUE(r.entity.isEmpty());
            continue;
        }
        EXPECT_TRUE(r.found) << r.whyNot.toStdString();
        EXPECT_EQ(r.entity, QString::fromLatin1(c.entity));
        EXPECT_EQ(r.matchedBy, QString::fromLatin1(c.whyNotOrMatch));
        EXPECT_EQ(r.cqZone, c.cq);
        EXPECT_EQ(r.ituZone, c.itu);
        EXPECT_EQ(r.continent, QString::fromLatin1(c.continent));
    }
}

TEST(CtyDatabase, ExactCallOverridesPositionContinentAndUtcOffset)
{
    const CtyDatabase db = fixture();
    // Lower case matches too. The exact call's <10.50/-20.25> and ~-3.0~ are also sign-flipped, to
    // lon 20.25 and offset 3.0.
    const CtyResult r = db.lookup(u"tm0special");
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.entity, "Testland");
    EXPECT_EQ(r.primaryPrefix, "TL");
    EXPECT_EQ(r.cqZone, 16);
    EXPECT_EQ(r.ituZone, 29);
    EXPECT_EQ(r.continent, "AF");
    EXPECT_DOUBLE_EQ(r.lat, 10.50);
    EXPECT_DOUBLE_EQ(r.lon, 20.25);
    EXPECT_DOUBLE_EQ(r.utcOffset, 3.0);
    // The country's own values for its other calls.
    const CtyResult other = db.lookup(u"TL1AA");
    EXPECT_DOUBLE_EQ(other.lon, 10.0);
    EXPECT_DOUBLE_EQ(other.utcOffset, 1.0);
}

TEST(CtyDatabase, EmptyDatabaseFindsNothing)
{
    const CtyDatabase db;
    // A default-constructed database answers every call with "no country file".
    EXPECT_EQ(db.lookup(u"W1AW").whyNot, "no country file");
}

// Damage stops the reading; the countries complete before it are kept, and the error names the
// file and the line.
TEST(CtyDatabase, DamagedFilesKeepWhatWasReadBefore)
{
    const QByteArray first = "Testland:  14:  27:  EU:   50.00:   -10.00:    -1.0:  TL:\n    TL,TM;\n";
    const QByteArray second = "Farland:   30:  59:  OC:  -23.70:  -132.33:   -10.0:  FA:\n";
    struct Case {
        const char* what;
        QByteArray text;
        int kept;
        const char* error; // what the error text holds
    };
    const Case cases[] = {
        {"binary bytes", first + second + "    FA,\x01\xff\x00zz;\n", 1, "line 4: the line holds a byte that is not text (0x01)"},
        {"a 10 MB line", first + QByteArray(10 * 1024 * 1024, 'A') + "\n" + second + "    FA;\n", 1,
         "line 3: the line is longer than 4096 characters"},
        {"last country not closed", first + second + "    FA,FB,\n", 1, "line 3: the last country, Farland, is not ended by ';'"},
        {"next country before ';'", first + second + "    FA,\n" + first, 1,
         "line 5: a new country starts before Farland (line 3) was ended by ';'"},
        {"header with seven fields", first + "Farland: 30: 59: OC: -23.70: -132.33: FA:\n    FA;\n", 1,
         "line 3: a country's first line has eight fields, each ended by ':'; this one has 7"},
        {"zone not a number", first + "Farland: 3x: 59: OC: -23.70: -132.33: -10.0: FA:\n    FA;\n", 1,
         "line 3: the CQ zone '3x' is not a number from 1 to 40"},
        {"unknown continent", "Farland: 30: 59: XX: -23.70: -132.33: -10.0: FA:\n    FA;\n", 0,
         "line 1: 'XX' is not a continent"},
        {"override that does not read", first + second + "    FA(99),FB;\n", 1, "line 4: 'FA(99)' has an override that does not read"},
        {"override not closed", first + second + "    FA[59;\n", 1, "line 4: 'FA[59' is neither a prefix nor a call"},
        {"text after ';'", first + second + "    FA; FB\n", 1, "line 4: there is text after the ';' that ends Farland"},
        {"empty file", "", 0, "damaged.dat is empty"},
        {"only blanks", " \r\n\n\t\n", 0, "damaged.dat is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CtyDatabase db;
        QString error;
        EXPECT_FALSE(db.loadData(c.text, QStringLiteral("damaged.dat"), &error));
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.error))) << error.toStdString();
        // Only cases that keep a country are checked for the "file, line" prefix; the empty-file
        // message carries no line.
        if (c.kept > 0) {
            EXPECT_TRUE(error.startsWith(QStringLiteral("damaged.dat, line "))) << error.toStdString();
        }
        EXPECT_EQ(db.entityCount(), c.kept);
        // TM1ABC is found exactly when Testland survived; FA1ABC never is, because Farland is
        // never completed.
        EXPECT_EQ(db.lookup(u"TM1ABC").found, c.kept > 0);
        EXPECT_FALSE(db.lookup(u"FA1ABC").found);
    }
}

TEST(CtyDatabase, LoadFromFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("cty.dat");
    qeb::test::writeAll(path, kCty);
    CtyDatabase db;
    QString error;
    EXPECT_TRUE(db.load(path, &error)) << error.toStdString();
    EXPECT_EQ(db.lookup(u"FA1XYZ").entity, "Farland");

    // A file that cannot be read leaves the database empty, whatever it held before.
    EXPECT_FALSE(db.load(dir.filePath("missing.dat"), &error));
    EXPECT_EQ(error, dir.filePath("missing.dat") + " not found");
    EXPECT_TRUE(db.isEmpty());
    EXPECT_FALSE(db.load(dir.path(), &error));
    EXPECT_EQ(error, dir.path() + " is not a file");
}

TEST(CtyDatabase, TheStationsOwnFileWinsOverThePackagesFile)
{
    QTemporaryDir dir;
    EXPECT_EQ(defaultCtyPath(dir.path()), "/usr/share/hamradio-files/cty.dat");
    qeb::test::writeAll(dir.filePath("cty.dat"), kCty);
    EXPECT_EQ(defaultCtyPath(dir.path()), dir.filePath("cty.dat"));
    // A trailing '/' on the station directory gives the same path.
    EXPECT_EQ(defaultCtyPath(dir.path() + "/"), dir.filePath("cty.dat"));
}

// The package's file, when it is installed.
TEST(CtyDatabase, PackageFile)
{
    const QString path = QStringLiteral("/usr/share/hamradio-files/cty.dat");
    // Skipped, not failed, when the installed file is absent.
    if (!QFileInfo(path).isFile())
        GTEST_SKIP() << path.toStdString() << " is not installed";
    CtyDatabase db;
    QString error;
    ASSERT_TRUE(db.load(path, &error)) << error.toStdString();
    EXPECT_GT(db.entityCount(), 340);

    const CtyResult vk = db.lookup(u"VK2ABC");
    EXPECT_EQ(vk.entity, "Australia");
    EXPECT_EQ(vk.primaryPrefix, "VK");
    EXPECT_EQ(vk.cqZone, 30);
    EXPECT_EQ(vk.continent, "OC");
    EXPECT_GT(vk.lon, 100.0); // east of Greenwich
    EXPECT_GT(vk.utcOffset, 0.0);

    EXPECT_EQ(db.lookup(u"KH6XX").entity, "Hawaii");
    EXPECT_EQ(db.lookup(u"3D2XY/P").entity, "Fiji");
    // This call with "/P" has an exact entry of its own, for Rotuma.
    EXPECT_EQ(db.lookup(u"3D2AG/P").entity, "Rotuma Island");

    const CtyResult ant = db.lookup(u"RI1ANA");
    EXPECT_EQ(ant.entity, "Antarctica");
    EXPECT_EQ(ant.matchedBy, "=RI1ANA");
    EXPECT_EQ(ant.cqZone, 39);
    EXPECT_EQ(ant.ituZone, 69);
    // RI1ANA's exact entry gives zone 39; a neighbouring call falls back to the RI1AN prefix's
    // zone 29.
    EXPECT_EQ(db.lookup(u"RI1ANQ").cqZone, 29); // the RI1AN prefix's zone

    EXPECT_EQ(db.lookup(u"W1AW/MM").whyNot, "maritime mobile");
    EXPECT_EQ(db.lookup(u"VP2E/W1AW").primaryPrefix, "VP2E");
}
