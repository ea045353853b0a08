/*
 * Tests the INI document class against files on disk and in memory. They check that reading
 * ignores case and blanks around names, strips one pair of quotes and keeps everything after the
 * first "=". They check that writing changes only the touched lines, keeps the file's line-end
 * style, its byte-order mark and its comments, and that values round-trip exactly. They pin
 * integer and boolean parsing to strict signed decimals, cover repeated sections and keys, and
 * check that failed loads and saves report an error text without damaging the file. Tests that
 * need no file build the document from text with `parsed`.
 */
#include "config/IniFile.h"
#include "fakes/TestHelpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <optional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace qeb;
using namespace qeb::test;

namespace {

// A file as people write it: comments before the first section, odd case, blanks around "=",
// a key spelled without the trailing blank the program uses, quotes, a boolean as "yes", a
// system colour, text that looks like a comment after "=", and a section nobody knows.
QString handWritten(const QString& eol)
{
    QString text = QStringLiteral(
        "; Station settings\n"
        "# kept by hand\n"
        "\n"
        "[ colours ]\n"
        "Error = -16777211\n"
        "Call found=8421631\n"
        "\n"
        "[Operator]\n"
        "callsign = VK2ABC   \n"
        "cq zone=14\n"
        "My grid   =QF56\n"
        "Name=\" padded \"\n"
        "Quip='single'\n"
        "; a note that stays where it is\n"
        "Flag=yes\n"
        "Odd=  x=1 ; not a comment  \n"
        "Nbsp=\u00A0kept\u00A0\n"
        "\n"
        "[Unknown section]\n"
        "Something=else\n");
    // The sample is written with "\n" and converted here, so the same content serves both the CRLF
    // and the LF runs.
    text.replace(QStringLiteral("\n"), eol);
    return text;
}

// Takes the text by value, so the caller's expected string is left as it was.
QString withLineEnds(QString text, const QString& eol)
{
    return text.replace(QStringLiteral("\n"), eol);
}

// Builds a document from text without touching a file, for cases that never save.
IniFile parsed(const QString& text)
{
    IniFile ini;
    ini.setText(text);
    return ini;
}

// Both line-end styles; each file test runs once under each.
const QStringList kLineEnds = {QStringLiteral("\r\n"), QStringLiteral("\n")};

} // namespace

TEST(IniFile, HandWrittenFileReadsAsWindowsDoesAndIsWrittenBackByteForByte)
{
    for (const QString& eol : kLineEnds) {
        SCOPED_TRACE(eol == "\n" ? "LF" : "CRLF");
        QTemporaryDir dir;
        const QString path = dir.filePath("station.ini");
        const QByteArray original = handWritten(eol).toUtf8();
        writeAll(path, original);

        IniFile ini;
        ASSERT_TRUE(ini.load(path));

        struct Case {
            const char* section;
            const char* key;
            QString expected;
        };
        // Lookups ignore letter case and blanks around section and key names; a value loses
        // unquoted outer ASCII blanks, and one pair of matching quotes is stripped while the
        // blanks inside it are kept.
        const Case cases[] = {
            {"Colours", "Error", "-16777211"},
            {"COLOURS", "call found", "8421631"},
            {"Operator", "Callsign", "VK2ABC"},
            {"Operator", "CQ Zone ", "14"},   // the program's spelling ends in a blank
            {"operator", " My grid ", "QF56"},
            {"Operator", "Name", " padded "}, // the quotes keep the blanks
            {"Operator", "Quip", "single"},
            {"Operator", "Odd", "x=1 ; not a comment"},
            {"Operator", "Nbsp", QString::fromUtf8("\u00A0kept\u00A0")}, // only ASCII blanks are trimmed
            {"Unknown section", "Something", "else"},
            {"Operator", "Missing", "<default>"},
            {"No such section", "Error", "<default>"},
            {"Operator", "Something", "<default>"}, // a key of another section
        };
        for (const Case& c : cases)
            EXPECT_EQ(ini.readString(c.section, c.key, "<default>"), c.expected) << c.section << "/" << c.key;

        // A negative colour number is returned exactly as stored.
        EXPECT_EQ(ini.readColour("Colours", "Error", 0), -16777211);
        EXPECT_TRUE(ini.readBool("Operator", "Flag", true));   // "yes" is no integer:
        EXPECT_FALSE(ini.readBool("Operator", "Flag", false)); // the default comes back
        // A text value read as an integer gives back the default.
        EXPECT_EQ(ini.readInt("Operator", "Callsign", 7), 7);

        // Sections come in file order, spelled as written but without the blanks inside the
        // brackets; keys come in file order with their own spelling.
        EXPECT_EQ(ini.sections(), QStringList({"colours", "Operator", "Unknown section"}));
        EXPECT_EQ(ini.keys("OPERATOR"), QStringList({"callsign", "cq zone", "My grid", "Name", "Quip", "Flag", "Odd", "Nbsp"}));

        // Setting what the file already holds, in whatever form, changes no byte.
        ini.writeColour("Colours", "Error", -16777211);
        ini.writeString("Operator", "Callsign", "VK2ABC");
        ini.writeString("Operator", "Name", " padded ");
        ini.writeString("Operator", "Quip", "single");
        // Writing the stored number under a differently cased key also counts as no change, and
        // neither does writing a value that is already held in quotes.
        ini.writeInt("Colours", "Call found", 8421631);
        ASSERT_TRUE(ini.save());
        // The whole file must still match the original byte for byte, comments and blank lines
        // included.
        EXPECT_EQ(readAll(path), original);
    }
}

TEST(IniFile, SettingValuesChangesOnlyTheirLinesInTheFilesLineEndStyle)
{
    for (const QString& eol : kLineEnds) {
        SCOPED_TRACE(eol == "\n" ? "LF" : "CRLF");
        QTemporaryDir dir;
        const QString path = dir.filePath("station.ini");
        writeAll(path, handWritten(eol).toUtf8());

        IniFile ini;
        ASSERT_TRUE(ini.load(path));
        ini.writeColour("COLOURS", "error", 255);          // in place, spelling and blanks kept
        ini.writeBool("Colours", "New flag", true);         // end of section, before the blank line
        ini.writeString("operator", "CQ Zone ", "30");      // found despite the blank
        ini.writeBool("Operator", "Flag", false);           // "yes" replaced
        ini.writeString("Operator", "Added", "value");
        ini.writeString("New section", "Key ", " both "); // new section at the end of the file
        ASSERT_TRUE(ini.save());

        // A replaced value keeps the key's spelling and whatever stands before "=". New keys go
        // after the section's last key line, before its blank line; a new section gets a blank
        // line in front of it; a value with outer blanks is written quoted.
        const QString expected = withLineEnds(QStringLiteral(
                                                  "; Station settings\n"
                                                  "# kept by hand\n"
                                                  "\n"
                                                  "[ colours ]\n"
                                                  "Error = 255\n"
                                                  "Call found=8421631\n"
                                                  "New flag=1\n"
                                                  "\n"
                                                  "[Operator]\n"
                                                  "callsign = VK2ABC   \n"
                                                  "cq zone=30\n"
                                                  "My grid   =QF56\n"
                                                  "Name=\" padded \"\n"
                                                  "Quip='single'\n"
                                                  "; a note that stays where it is\n"
                                                  "Flag=0\n"
                                                  "Odd=  x=1 ; not a comment  \n"
                                                  "Nbsp=\u00A0kept\u00A0\n"
                                                  "Added=value\n"
                                                  "\n"
                                                  "[Unknown section]\n"
                                                  "Something=else\n"
                                                  "\n"
                                                  "[New section]\n"
                                                  "Key =\" both \"\n"),
                                              eol);
        EXPECT_EQ(QString::fromUtf8(readAll(path)), expected);

        // Reloading proves that the quoted value reads back with its blanks.
        IniFile again;
        ASSERT_TRUE(again.load(path));
        EXPECT_EQ(again.readString("new section", "key", ""), " both ");
        EXPECT_EQ(again.readInt("Colours", "Error", 0), 255);
    }
}

TEST(IniFile, ValuesRoundTripThroughTheFileExactly)
{
    // Values that a naive writer would lose: empty text, blanks only, quotes that reading would
    // strip, text that looks like a comment, an assignment or a section, non-ASCII text, a tab and
    // backslashes.
    const QStringList texts = {
        "",
        "plain",
        " leading blank",
        "trailing blank ",
        "   ",
        "\"quoted\"",
        "'single quoted'",
        "\"",
        "a \"b\" c",
        "x = y",
        "; looks like a comment",
        "[looks like a section]",
        QString::fromUtf8("Grüße – 73 ✓"),
        "tab\tinside",
        QString::fromUtf8("\u00A0no-break blanks\u00A0"),
        "C:\\Program Files\\rig\\rig.exe",
    };
    // The integer extremes plus two colour-sized numbers, one of them negative.
    const int ints[] = {0, -1, INT_MIN, INT_MAX, -16777211, 16777088};

    QTemporaryDir dir;
    const QString path = dir.filePath("values.ini");
    IniFile ini;
    // Loading a path that does not exist succeeds and gives an empty document.
    ASSERT_TRUE(ini.load(path));
    for (int i = 0; i < texts.size(); ++i)
        ini.writeString("Text", QStringLiteral("T%1").arg(i), texts[i]);
    for (int i = 0; i < int(std::size(ints)); ++i)
        ini.writeInt("Numbers", QStringLiteral("N%1").arg(i), ints[i]);
    ini.writeBool("Flags", "On", true);
    ini.writeBool("Flags", "Off", false);
    ASSERT_TRUE(ini.save());

    IniFile back;
    ASSERT_TRUE(back.load(path));
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_EQ(back.readString("Text", QStringLiteral("T%1").arg(i), "<missing>"), texts[i]);
    for (int i = 0; i < int(std::size(ints)); ++i)
        EXPECT_EQ(back.readInt("Numbers", QStringLiteral("N%1").arg(i), 12345), ints[i]);
    EXPECT_TRUE(back.readBool("Flags", "On", false));
    EXPECT_FALSE(back.readBool("Flags", "Off", true));
    // Booleans are stored as "1" and "0".
    EXPECT_EQ(back.readString("Flags", "On", ""), "1");
    EXPECT_EQ(back.readString("Flags", "Off", ""), "0");

    // A line break cannot live in an INI value; it must not open a section of its own.
    back.writeString("Text", "Broken", "one\n[Injected]\r\nx=1");
    EXPECT_FALSE(back.hasSection("Injected"));
    // Each line-break character becomes one blank, so "\r\n" turns into two.
    EXPECT_EQ(back.readString("Text", "Broken", ""), "one [Injected]  x=1");
}

TEST(IniFile, NumbersAreSignedDecimalsElseTheDefault)
{
    struct Case {
        const char* stored;
        std::optional<int> value; // empty: not an integer
    };
    // Accepted forms are an optional sign, leading zeros, blanks around the number and one pair of
    // quotes; anything outside int range, not decimal or followed by more text falls back to the
    // default.
    const Case cases[] = {
        {"12", 12},
        {"-5", -5},
        {"+3", 3},
        {"007", 7},
        {"  9  ", 9},
        {"\"15\"", 15},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"yes", std::nullopt},
        {"true", std::nullopt},
        {"1.5", std::nullopt},
        {"0x10", std::nullopt},
        {"12abc", std::nullopt},
        {"1 2", std::nullopt},
        {"-", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const IniFile ini = parsed(QStringLiteral("[S]\nk=%1\n").arg(QString::fromUtf8(c.stored)));
        // The default 42 marks each case where the text is not an integer.
        EXPECT_EQ(ini.readInt("S", "k", 42), c.value.value_or(42));
        for (const bool fallback : {false, true})
            EXPECT_EQ(ini.readBool("S", "k", fallback), c.value ? *c.value != 0 : fallback);
    }
}

TEST(IniFile, NewFilesUseCrlfAndEncodingsAreHandled)
{
    QTemporaryDir dir;

    // A missing file is an empty document; the first save creates it with CRLF line ends.
    const QString fresh = dir.filePath("new.ini");
    IniFile ini;
    ASSERT_TRUE(ini.load(fresh));
    EXPECT_TRUE(ini.sections().isEmpty());
    ini.writeString("A", "k", "v");
    ini.writeInt("B", "n", 1);
    ini.writeString("A", "m", "w");
    ASSERT_TRUE(ini.save());
    // Sections appear in first-written order and keys are appended within their section, so m
    // follows k in [A]; sections are separated by a blank line, and every line ends in CRLF.
    EXPECT_EQ(readAll(fresh), "[A]\r\nk=v\r\nm=w\r\n\r\n[B]\r\nn=1\r\n");

    struct Case {
        const char* name;
        QByteArray stored;
        QString expectedValue;
        QByteArray afterWrite; // after setting A/m=w and saving
    };
    // Each case gives the stored bytes, the value read back and the exact bytes after adding A/m=w
    // and saving.
    const Case cases[] = {
        {"Windows-1252 text is read and written back as UTF-8", "[A]\r\nname=Andr\xE9\r\n",
         QString::fromUtf8("André"), "[A]\r\nname=Andr\xC3\xA9\r\nm=w\r\n"},
        {"a byte-order mark is kept", "\xEF\xBB\xBF[A]\r\nname=x\r\n", "x",
         "\xEF\xBB\xBF[A]\r\nname=x\r\nm=w\r\n"},
        {"a last line without line end", "[A]\nname=x", "x", "[A]\nname=x\nm=w\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath("encoded.ini");
        // The same path is reused, and each case overwrites it before loading.
        writeAll(path, c.stored);
        IniFile file;
        ASSERT_TRUE(file.load(path));
        EXPECT_EQ(file.readString("A", "name", ""), c.expectedValue);
        file.writeString("A", "m", "w");
        ASSERT_TRUE(file.save());
        EXPECT_EQ(readAll(path), c.afterWrite);
    }
}

TEST(IniFile, RepeatedNamesListingAndRemoval)
{
    // [A] and [a] are the same section, as are keys k and K.
    IniFile ini = parsed(QStringLiteral("[A]\n"
                                        "k=1\n"
                                        "K=2\n"
                                        "[b]\n"
                                        "x=1\n"
                                        "[a]\n"
                                        "k=3\n"
                                        "j=4\n"));
    // The first occurrence counts, across repeated sections too.
    EXPECT_EQ(ini.readString("a", "K", ""), "1");
    EXPECT_EQ(ini.readString("A", "j", ""), "4");
    // Each section is listed once, spelled as first seen.
    EXPECT_EQ(ini.sections(), QStringList({"A", "b"}));
    // Keys of repeated sections are merged, each name once, under its first spelling.
    EXPECT_EQ(ini.keys("a"), QStringList({"k", "j"}));
    EXPECT_TRUE(ini.hasSection(" B "));
    EXPECT_TRUE(ini.hasKey("b", "X"));
    EXPECT_FALSE(ini.hasKey("A", "x"));

    ini.writeString("a", "j", "5");   // replaced where it is, in the second [a]
    ini.writeString("A", "new", "n"); // added to the first [A]
    // text() returns the document as it would be saved, with the LF ends of the parsed text.
    EXPECT_EQ(ini.text(), "[A]\nk=1\nK=2\nnew=n\n[b]\nx=1\n[a]\nk=3\nj=5\n");

    // Only the first matching key line is removed.
    EXPECT_TRUE(ini.removeKey("A", "k"));
    EXPECT_EQ(ini.readString("A", "k", ""), "2"); // the next one shows through
    EXPECT_FALSE(ini.removeKey("A", "absent"));
    // Removes every section of that name, both [A] and [a]; the second call finds none and returns
    // false.
    EXPECT_TRUE(ini.removeSection("a"));
    EXPECT_FALSE(ini.removeSection("a"));
    EXPECT_EQ(ini.text(), "[b]\nx=1\n");
}

TEST(IniFile, FailedSaveLeavesTheOldFileAndReportsWhy)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("station.ini");
    const QByteArray original = handWritten("\r\n").toUtf8();
    writeAll(path, original);

    // A disk that fills up half way: the file-size limit stops the write of the temporary
    // file. Done in a child process so that the limit does not outlive the test.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // With SIGXFSZ ignored, going past the size limit makes the write fail instead of killing
        // the child.
        std::signal(SIGXFSZ, SIG_IGN);
        // The 4096-byte limit lies well below the 20000-character value written next.
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        IniFile ini;
        // Exit codes tell the cases apart: 2 if the load failed, 3 if the save did not fail with
        // an error text, 0 as expected.
        if (!ini.load(path))
            _exit(2);
        ini.writeString("Operator", "Callsign", QString(20000, u'X'));
        QString error;
        const bool saved = ini.save(&error);
        // _exit leaves the forked copy without running exit handlers or the test framework's
        // teardown.
        _exit(!saved && !error.isEmpty() ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save should have failed with an error text";
    EXPECT_EQ(readAll(path), original);
    // Hidden files are listed too, so a leftover temporary with a dot name would be caught.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"station.ini"}))
        << "no temporary file left behind";

    // A directory that does not exist.
    IniFile nowhere;
    // Loading succeeds even though the directories are missing; only the save fails.
    ASSERT_TRUE(nowhere.load(dir.filePath("missing/dir/x.ini")));
    nowhere.writeString("A", "k", "v");
    QString error;
    EXPECT_FALSE(nowhere.save(&error));
    EXPECT_FALSE(error.isEmpty());

    // A read-only directory (root may write anyway, so only for ordinary users).
    if (geteuid() != 0) {
        // Write permission on the directory is removed, then restored before the check so the
        // temporary directory can be deleted.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        IniFile ini;
        ASSERT_TRUE(ini.load(path));
        ini.writeString("A", "k", "v");
        error.clear();
        EXPECT_FALSE(ini.save(&error));
        EXPECT_FALSE(error.isEmpty());
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(readAll(path), original);
    }
}

TEST(IniFile, AFileThatCannotBeReadIsAnErrorAndGivesAnEmptyDocument)
{
    QTemporaryDir dir;
    // A directory at the file's path makes reading fail.
    ASSERT_TRUE(QDir(dir.path()).mkdir("station.ini")); // a directory where the file should be
    IniFile ini;
    // The document is given content first, so the test can see that a failed load leaves it empty.
    ini.setText("[A]\nk=v\n");
    QString error;
    EXPECT_FALSE(ini.load(dir.filePath("station.ini"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(ini.sections().isEmpty());
}
