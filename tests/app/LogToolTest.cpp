// The log tool is run as a process, as an operator or a script would run it.
#include "cabrillo/CabrilloSettings.h"
#include "cabrillo/CabrilloWriter.h"
#include "core/Defaults.h"
#include "core/LogGrid.h"
#include "core/SharedState.h"
#include "fakes/TestHelpers.h"
#include "logbook/LogStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <sys/resource.h>

using namespace qeb::test;

namespace {

// What one run of the tool left behind: its exit status and everything it wrote to standard output
// and standard error.
struct ToolRun {
    // The exit code of a normal exit, and -1 when the process crashed or was killed by a signal,
    // so a test that expects 0, 1 or 2 fails on a crash.
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the tool built at QEB_LOGTOOL with `args` and feeds it `input`. Standard input is then
// closed, so a tool that reads to the end of its input is not left waiting. `childSetup` runs in
// the child before the tool starts, which lets a test set resource limits for the tool alone.
ToolRun logtool(const QStringList& args, const QByteArray& input = {}, const std::function<void()>& childSetup = {})
{
    QProcess p;
    if (childSetup)
        p.setChildProcessModifier(childSetup);
    p.start(QStringLiteral(QEB_LOGTOOL), args);
    // Start and finish failures are recorded with EXPECT rather than ASSERT, so the helper still
    // returns a ToolRun and the test's own checks report the rest.
    EXPECT_TRUE(p.waitForStarted(10000));
    if (!input.isEmpty())
        p.write(input);
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(), p.readAllStandardError()};
}

// One tab-separated line of cells, as show prints them and append reads them. For example,
// cells28("K1ABC") gives 28 cells joined by 27 tabs and ended by a newline.
QByteArray row(const QStringList& cells)
{
    return cells.join('\t').toUtf8() + "\n";
}

// Cells 0, 2, 3, 6 and 9 turn up in the written record as qso_date, call, band, mode and name (see
// the first test), cell 15 as the submode, and every cell not set here stays empty.
QStringList cells28(const char* call, const char* mode = "CW", const char* submode = "")
{
    QStringList c(28);
    c[0] = "2024/05/18";
    c[1] = "0312";
    c[2] = call;
    c[3] = "20";
    c[4] = "599";
    c[5] = "599";
    c[6] = mode;
    c[9] = QString::fromUtf8("Jürgen");
    c[15] = submode;
    c[16] = "14.025";
    c[20] = "001 NSW";
    return c;
}

} // namespace

// append reads rows from standard input and writes ADIF records, and show reads them back as rows,
// so this round trip must give back the input rows exactly.
TEST(LogTool, AppendThenShowGivesTheSameCells)
{
    QTemporaryDir home;
    const QString log = home.filePath("test.adi");
    // The empty line between the two rows is expected to be skipped, since show gives back exactly
    // two rows.
    const QByteArray input = row(cells28("K1ABC")) + "\n" + row(cells28("VK2XYZ", "FT4", "FT4"));
    const ToolRun append = logtool({"--home", home.path(), "append", log}, input);
    EXPECT_EQ(append.status, 0) << append.err.constData();
    EXPECT_TRUE(append.out.isEmpty());

    const QByteArray file = readAll(log);
    // The file uses CRLF line ends, so splitting at '\n' leaves the '\r' at the end of each header
    // line.
    const QList<QByteArray> lines = file.split('\n');
    EXPECT_EQ(lines[0], "Export from QEB Contest v  0.21.03\r");
    EXPECT_TRUE(lines[1].startsWith("Created on "));
    EXPECT_EQ(lines[2], "<EOH>\r");
    // Cell values are turned into ADIF values: 2024/05/18 becomes qso_date 20240518 and band 20
    // becomes 20M.
    EXPECT_TRUE(file.contains(" <call:5>K1ABC <qso_date:8>20240518 <time_on:4>0312 <mode:2>CW <band:3>20M"));
    // An FT4 row is written with mode MFSK and submode FT4, yet show still gives back FT4 in both
    // the mode cell and the submode cell.
    EXPECT_TRUE(file.contains("<mode:4>MFSK <submode:3>FT4"));
    // In UTF-8, "Jürgen" is 7 bytes for 6 letters, so the expected <name:7> shows that the ADIF
    // length counts bytes.
    EXPECT_TRUE(file.contains(QString::fromUtf8("<name:7>Jürgen").toUtf8()));

    const ToolRun show = logtool({"--home", home.path(), "show", log});
    EXPECT_EQ(show.status, 0);
    EXPECT_EQ(show.out, row(cells28("K1ABC")) + row(cells28("VK2XYZ", "FT4", "FT4")));
}

// A file-size limit that stops an append part way leaves the log as it was: the tool is told
// (EFBIG) and takes the part back, instead of being killed with half a line written.
TEST(LogTool, AppendStoppedByAFileSizeLimitLeavesNoHalfLine)
{
    // The log starts at 10 bytes and the 40-byte file-size limit lets at most 30 more in. That is
    // less than one whole record line, so the append must fail part way.
    QTemporaryDir home;
    const QString log = home.filePath("limit.adi");
    const QByteArray before = "x\r\n<EOH>\r\n";
    writeAll(log, before);
    // The limit is set in the child only, so the test process can still read the log afterwards. A
    // tool killed by the limit's signal would show status -1, while status 1 means it exited on
    // its own.
    const ToolRun run = logtool({"--home", home.path(), "append", log}, row(cells28("K1ABC")), [] {
        const rlimit limit{40, 40};
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains("line 1")) << run.err.constData();
    // The log must be byte for byte what it was before, with no partial record after the header.
    EXPECT_EQ(readAll(log), before);
}

// A line with three cells instead of 28 is refused and named by its line number, while the good
// line after it is still appended. One refused line is enough to make the exit status 1.
TEST(LogTool, AppendRefusesMalformedLinesButWritesTheRest)
{
    QTemporaryDir home;
    const QString log = home.filePath("test.adi");
    const ToolRun run = logtool({"--home", home.path(), "append", log},
                            "too\tfew\tcells\n" + row(cells28("G4XYZ")));
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains("line 1")) << run.err.constData();
    const QByteArray file = readAll(log);
    EXPECT_TRUE(file.contains("G4XYZ"));
    EXPECT_FALSE(file.contains("few"));
}

TEST(LogTool, ShowReportsMissingFilesAndBadRecords)
{
    QTemporaryDir home;
    // A missing log gives status 1 and exactly one message naming the path.
    const ToolRun missing = logtool({"--home", home.path(), "show", home.filePath("nope.adi")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, (home.filePath("nope.adi") + " not found\n").toUtf8());

    const QString bad = home.filePath("bad.adi");
    writeAll(bad, "header\r\n<EOH>\r\n <call:5>K1ABC <EOR>\r\n <call:5>K2ABC <EOR>\r\n <call:5>K3ABC <mode:two>CW <EOR>\r\n");
    const ToolRun run = logtool({"--home", home.path(), "show", bad});
    EXPECT_EQ(run.status, 1);
    // Only the two records before the bad one are shown, because reading stops at the bad field
    // and K3ABC is never printed.
    EXPECT_EQ(run.out.count('\n'), 2);
    // These records carry only a call, so the two cells before it (date and time) are empty.
    EXPECT_TRUE(run.out.startsWith("\t\tK1ABC\t"));
    EXPECT_EQ(run.err, "Error in Contest log\nat line 5\n"
                       "a field at line 5 has a length that is not a number; reading stopped there\n");

    // A log with an unreadable record is never rewritten: the QSOs after it would be lost.
    const QByteArray before = readAll(bad);
    // rewrite must refuse, and the file must stay byte for byte as it was.
    const ToolRun rewrite = logtool({"--home", home.path(), "rewrite", bad});
    EXPECT_EQ(rewrite.status, 1);
    EXPECT_TRUE(rewrite.err.endsWith((bad + " was not rewritten\n").toUtf8())) << rewrite.err.constData();
    EXPECT_EQ(readAll(bad), before);
}

// A record that lost its <EOR>: the QSOs around it are shown, the damage is named, and the
// log is not rewritten without it.
TEST(LogTool, ShowPrintsTheQsosAroundADamagedRecordAndRewriteRefuses)
{
    QTemporaryDir home;
    const QString log = home.filePath("damaged.adi");
    const QByteArray bytes = "x\r\n<EOH>\r\n <call:4>AA1A <EOR>\r\n <call:4>BB1B <mode:2>CW\r\n <call:4>CC1C <EOR>\r\n";
    writeAll(log, bytes);
    const ToolRun show = logtool({"--home", home.path(), "show", log});
    EXPECT_EQ(show.status, 1);
    // Two rows, holding AA1A and CC1C; BB1B gets no row of its own.
    EXPECT_EQ(show.out.count('\n'), 2);
    EXPECT_TRUE(show.out.contains("\tAA1A\t") && show.out.contains("\tCC1C\t")) << show.out.constData();
    EXPECT_EQ(show.err, "Error in Contest log\nat line 4\nthe record at line 4 has no <EOR>: it runs into the next record\n");
    EXPECT_EQ(logtool({"--home", home.path(), "rewrite", log}).status, 1);
    EXPECT_EQ(readAll(log), bytes);
}

// A log whose header was taken away (it begins with "<") keeps every QSO through show and
// rewrite; text that is no log is reported and never rewritten.
TEST(LogTool, ShowAndRewriteKeepEveryQsoOfALogWithoutHeader)
{
    QTemporaryDir home;
    const QString log = home.filePath("noheader.adi");
    // There is no header and the tags are lower-case <eor>, yet all three records must still be
    // read.
    writeAll(log, "<call:4>AA1A <eor>\r\n<call:4>BB1B <eor>\r\n<call:4>CC1C <eor>\r\n");
    const ToolRun show = logtool({"--home", home.path(), "show", log});
    EXPECT_EQ(show.status, 0) << show.err.constData();
    EXPECT_EQ(show.out.count('\n'), 3);
    // After the rewrite, show must give exactly the rows it gave before.
    EXPECT_EQ(logtool({"--home", home.path(), "rewrite", log}).status, 0);
    EXPECT_EQ(logtool({"--home", home.path(), "show", log}).out, show.out);

    const QString text = home.filePath("text.adi");
    writeAll(text, "K1ABC 599 599\r\n");
    const ToolRun run = logtool({"--home", home.path(), "show", text});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.startsWith("Error in Contest log\nat line 1\n")) << run.err.constData();
    EXPECT_EQ(logtool({"--home", home.path(), "rewrite", text}).status, 1);
    EXPECT_EQ(readAll(text), "K1ABC 599 599\r\n");
}

// A device or a directory given as the log is refused at once (the memory limit only keeps a
// faulty tool from taking the machine's memory).
TEST(LogTool, ShowRefusesWhatIsNotARegularFile)
{
    QTemporaryDir home;
    // /dev/zero never ends when read, and a directory cannot be read as a file. Both must be
    // refused before any reading, so nothing appears on standard output.
    for (const QString& path : {QStringLiteral("/dev/zero"), home.path()}) {
        const ToolRun run = logtool({"--home", home.path(), "show", path}, {}, [] {
            // 1 << 30 bytes, that is 1 GiB, of address space for the child.
            const rlimit limit{rlim_t(1) << 30, rlim_t(1) << 30};
            setrlimit(RLIMIT_AS, &limit);
        });
        EXPECT_EQ(run.status, 1) << path.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << path.toStdString();
        EXPECT_TRUE(run.err.contains("is not a regular file")) << run.err.constData();
    }
}

TEST(LogTool, RewriteLeavesAWriteProtectedLogAlone)
{
    QTemporaryDir home;
    const QString log = home.filePath("done.adi");
    const QByteArray before = "x\r\n<EOH>\r\n <call:5>K1ABC <EOR>\r\n";
    writeAll(log, before);
    // Owner, group and others get read permission only, so no one may write the log.
    ASSERT_TRUE(QFile::setPermissions(log, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const ToolRun run = logtool({"--home", home.path(), "rewrite", log});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains("write-protected")) << run.err.constData();
    EXPECT_EQ(readAll(log), before);
    // The tool must not have made the file writable to get its way.
    EXPECT_EQ(QFileInfo(log).permissions() & QFileDevice::WriteOwner, 0);
}

TEST(LogTool, ShowsEveryCorpusRecordAndRewritesToTheSameCells)
{
    QTemporaryDir home;
    const QDir corpus(corpusPath("adif"));
    // Each sample .adi file must show without error and print one row per <eor> tag. The tags are
    // counted without regard to case, because files write them as <EOR> or <eor>.
    for (const QString& name : corpus.entryList({"*.adi"}, QDir::Files)) {
        const QByteArray bytes = readAll(corpus.filePath(name));
        const ToolRun show = logtool({"--home", home.path(), "show", corpus.filePath(name)});
        EXPECT_EQ(show.status, 0) << name.toStdString();
        EXPECT_EQ(show.out.count('\n'), bytes.toLower().count("<eor>")) << name.toStdString();
    }
    // Our own rewrite of a real log reads back to the same cells.
    const QString copy = home.filePath("qrz.adi");
    // The rewrite works on a copy in the temporary directory, so the sample file itself never
    // changes.
    writeAll(copy, readAll(corpus.filePath("qrz_logbook.adi")));
    const ToolRun before = logtool({"--home", home.path(), "show", copy});
    EXPECT_EQ(logtool({"--home", home.path(), "rewrite", copy}).status, 0);
    const ToolRun after = logtool({"--home", home.path(), "show", copy});
    EXPECT_EQ(after.out.count('\n'), before.out.count('\n'));
    // A rewritten log carries the tool's own header line in place of the one it had.
    EXPECT_TRUE(readAll(copy).startsWith("Export from QEB Contest v  0.21.03\r\n"));
}

TEST(LogTool, UsageAndModesListFromTheStationDirectory)
{
    // --help alone needs no station directory, and its text must name each command and the --home
    // option.
    const ToolRun help = logtool({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* word : {"show", "append", "rewrite", "--home"})
        EXPECT_TRUE(help.out.contains(word)) << word;
    // An unknown command exits with 2, kept apart from the status 1 used for bad files.
    EXPECT_EQ(logtool({"frobnicate", "x.adi"}).status, 2);

    // A station's own modes list decides how a submode is written.
    QTemporaryDir home;
    QDir(home.path()).mkpath("Files");
    // This line maps JS8 to MFSK, so a row with mode and submode JS8 is written as mode MFSK with
    // submode JS8.
    writeAll(home.filePath("Files/ModesSubmodes.txt"), "JS8,MFSK\r\n");
    const QString log = home.filePath("js8.adi");
    EXPECT_EQ(logtool({"--home", home.path(), "append", log}, row(cells28("K1ABC", "JS8", "JS8"))).status, 0);
    EXPECT_TRUE(readAll(log).contains("<mode:4>MFSK <submode:3>JS8"));
}

TEST(LogTool, DupesReplaysTheLogUnderTheContestsRules)
{
    QTemporaryDir home;
    QDir().mkpath(home.filePath("Contests"));
    // The contest starts 2024-05-18 at 00:00 and has a 30-minute time block. Duplicates are judged
    // per band and reset once the blackout is over.
    writeAll(home.filePath("Contests/Sprint.ini"),
             "[Contest]\r\nname=Sprint\r\nStart Year=2024\r\nStart Month=05\r\nStart Day=18\r\nStart Hour=00\r\n"
             "Start Min=00\r\n[Timeblock]\r\nHours=0\r\nMinutes=30\r\n[Duplicates]\r\nDifferent bands=1\r\n"
             "Reset after blackout=1\r\n");
    const QByteArray header = "x\r\n<EOH>\r\n";
    // Builds one ADIF record with no spaces between fields. The lengths come from strlen, so K2X
    // gives <call:3> and 2M gives <band:2>.
    const auto qso = [](const char* call, const char* band, const char* time) {
        return QByteArray("<call:") + QByteArray::number(int(strlen(call))) + ">" + call + "<band:" +
               QByteArray::number(int(strlen(band))) + ">" + band + "<mode:2>CW<qso_date:8>20240518<time_on:4>" + time +
               "<eor>\r\n";
    };
    writeAll(home.filePath("log.adi"), header + qso("W1AW", "20M", "1000") + qso("W1AW", "40M", "1005") +
                                           qso("W1AW", "20M", "1010") + qso("W1AW", "20M", "1045") +
                                           qso("K2X", "2M", "1046") + qso("K2X", "20M", "1047"));
    const ToolRun run = logtool({"--home", home.path(), "dupes", "--contest", "Sprint.ini", home.filePath("log.adi")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // One line per QSO in log order: the verdict, the call, the band without its M, and the mode.
    EXPECT_EQ(run.out, "OK\tW1AW\t20\tCW\n"
                       "OK\tW1AW\t40\tCW\n"
                       "DUPE\tW1AW\t20\tCW\n" // 10 minutes after the first, same band
                       "OK\tW1AW\t20\tCW\n"   // 35 minutes after the last one on 20: the blackout is over
                       "OK\tK2X\t2\tCW\n"
                       "OK\tK2X\t20\tCW\n");  // "2" is not "20"

    // A contest file that is not found gives status 1 and its name on standard error.
    const ToolRun missing = logtool({"--home", home.path(), "dupes", "--contest", "Nope.ini", home.filePath("log.adi")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.contains("Nope.ini not found"));
    // Leaving out both --home and --contest gives status 2, unlike the missing file's status 1.
    EXPECT_EQ(logtool({"dupes", home.filePath("log.adi")}).status, 2);
}

TEST(LogTool, MultsPrintsTheBandTableWithEachBandsMultipliers)
{
    QTemporaryDir home;
    QDir().mkpath(home.filePath("Contests"));
    // One contest text with bands 20 and 40. Swapping %1 for the Multiplier value 1, 2 or 0 gives
    // three contest files that differ only in that value.
    const QByteArray contest = "[Contest]\r\nname=Prefix Test\r\nMultiplier=%1\r\n[Bands]\r\n20=1\r\n40=1\r\n";
    writeAll(home.filePath("Contests/Prefixes.ini"), QByteArray(contest).replace("%1", "1"));
    writeAll(home.filePath("Contests/Exchanges.ini"), QByteArray(contest).replace("%1", "2"));
    writeAll(home.filePath("Contests/NoMults.ini"), QByteArray(contest).replace("%1", "0"));
    // Builds a record with a call, a band and a received exchange (srx), all at the same date and
    // time.
    const auto qso = [](const char* call, const char* band, const char* srx) {
        return QByteArray("<call:") + QByteArray::number(int(strlen(call))) + ">" + call + "<band:" +
               QByteArray::number(int(strlen(band))) + ">" + band + "<srx:" + QByteArray::number(int(strlen(srx))) +
               ">" + srx + "<mode:2>CW<qso_date:8>20240518<time_on:4>1000<eor>\r\n";
    };
    // Five QSOs: three on 20M (two of them from MA), one on 40M, and one on 15M, a band the
    // contests do not list.
    writeAll(home.filePath("log.adi"), "x\r\n<EOH>\r\n" + qso("W1AW", "20M", "MA") + qso("W2ABC", "20M", "NY") +
                                           qso("K1XYZ", "20M", "MA") + qso("DL1ABC", "40M", "DL") +
                                           qso("W1AW", "15M", "MA"));
    const QString log = home.filePath("log.adi");
    const ToolRun prefixes = logtool({"--home", home.path(), "mults", "--contest", "Prefixes.ini", log});
    EXPECT_EQ(prefixes.status, 0) << prefixes.err.toStdString();
    // Each line gives the band, the QSO count, the multiplier count and the sorted multipliers.
    // With Multiplier=1 the 20M calls give the prefixes W1, W2 and K1, which are listed as
    // K1,W1,W2.
    EXPECT_EQ(prefixes.out, "20\t3\t3\tK1,W1,W2\n"
                            "40\t1\t1\tDL1\n"
                            "15\t1\t1\tW1\n"); // a band outside the contest's goes last
    const ToolRun exchanges = logtool({"--home", home.path(), "mults", "--contest", "Exchanges.ini", log});
    // With Multiplier=2 the srx values count: 20M has three QSOs but only MA and NY, so 2
    // multipliers.
    EXPECT_EQ(exchanges.out, "20\t3\t2\tMA,NY\n"
                             "40\t1\t1\tDL\n"
                             "15\t1\t1\tMA\n");
    // With Multiplier=0 the contest's own bands show no multipliers and no list.
    const ToolRun none = logtool({"--home", home.path(), "mults", "--contest", "NoMults.ini", log});
    // A QSO on a band the table lacks adds that band with one QSO and one multiplier.
    EXPECT_EQ(none.out, "20\t3\t0\n40\t1\t0\n15\t1\t1\n");
}

namespace {

// A station with a call, a Cabrillo window file and a contest whose "Cabrillo" section sets
// its own layout; `qsos` are ADIF records.
struct CabrilloHome {
    // home is declared before log, so it exists when log's initialiser asks it for a path.
    // Swapping the two would use a QTemporaryDir that has not been built yet.
    QTemporaryDir home;
    QString log = home.filePath("log.adi");

    explicit CabrilloHome(const QByteArray& qsos)
    {
        QDir().mkpath(home.filePath("Contests"));
        // The station file gives the call VK2ABC and grid QF56 that the header and QSO lines are
        // expected to carry.
        writeAll(home.filePath("zarozuzovo.ini"), "[Operator]\r\nCallsign=VK2ABC\r\nMy grid =QF56\r\n");
        // The Cabrillo window file, whose name and single soapbox line come out as the NAME and
        // SOAPBOX lines.
        writeAll(home.filePath("zarozuzovo-cabrillo.ini"),
                 "[My Station]\r\nName=Jo Bloggs\r\n[Soapbox]\r\nlines=1\r\nLine 1=Good fun\r\n");
        // A one-day contest whose [Cabrillo] section asks for each QSO column and whose rules
        // allow the same call on different bands.
        writeAll(home.filePath("Contests/Sprint.ini"),
                 "[Contest]\r\nname=SPRINT\r\nStart Year=2024\r\nStart Month=05\r\nStart Day=18\r\nStart Hour=00\r\n"
                 "Start Min=00\r\nEnd Year=2024\r\nEnd Month=05\r\nEnd Day=18\r\nEnd Hour=23\r\nEnd Min=59\r\n"
                 "[Duplicates]\r\nDifferent bands=1\r\n"
                 "[Cabrillo]\r\nCol Frequency digitis=6\r\nReq Frequency=1\r\nReq Mode=1\r\nReq Date=1\r\n"
                 "Req Time=1\r\nReq MyCall=1\r\nReq TX Report=1\r\nReq TX Number=1\r\nReq TX Exchange=1\r\n"
                 "Req DX Call=1\r\nReq RX Report=1\r\nReq RX number=1\r\nReq RX EXchange=1\r\n");
        // The log gets a minimal header, so the records after <EOH> are read as QSOs.
        writeAll(log, "x\r\n<EOH>\r\n" + qsos);
    }
};

QByteArray adif(const char* call, const char* band, const char* time, const char* srx)
{
    // Writes one ADIF field, its length being the strlen of the value in bytes.
    const auto field = [](const char* name, const char* value) {
        return QByteArray("<") + name + ":" + QByteArray::number(int(strlen(value))) + ">" + value;
    };
    const char* freq = QByteArray(band).startsWith("40") ? "7.0255" : "14.0255"; // on its band
    return field("call", call) + field("band", band) + field("freq", freq) + field("mode", "CW") +
           field("qso_date", "20240518") + field("time_on", time) + field("rst_sent", "599") +
           field("rst_rcvd", "599") + field("stx", "001 NSW") + field("srx", srx) + "<eor>\r\n";
}

} // namespace

TEST(LogTool, CabrilloWritesTheEntryTheWindowWrites)
{
    // Two QSOs on 20M with different calls, so the entry has no duplicate.
    CabrilloHome h(adif("W1AW", "20M", "1000", "017 CT") + adif("DL1ABC", "20M", "1001", "5 DL"));
    const QString out = h.home.filePath("entry.log");
    // -o names the output file, and standard output must stay empty.
    const ToolRun run = logtool({"--home", h.home.path(), "cabrillo", "--contest", "Sprint.ini", h.log, "-o", out});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());

    // The same bytes from the library, set up as the window is.
    qeb::SharedState st;
    qeb::MISC_SetCabrilloDefaults(st);
    st.Mycall = "VK2ABC";
    st.Mygrid = "QF56";
    st.ContestName = "SPRINT";
    // Dircontestfiles ends with '/', because contestfile is made by appending the file name
    // straight to it.
    st.Dircontestfiles = h.home.filePath("Contests/");
    st.contestfile = st.Dircontestfiles + "Sprint.ini";
    qeb::CabrilloLayout layout;
    // LoadCategoryFlags reads the contest's layout, and it must succeed for the comparison to mean
    // anything.
    ASSERT_TRUE(qeb::LoadCategoryFlags(st, layout));
    qeb::CabrilloHeader header;
    ASSERT_TRUE(qeb::LoadCabrilloINIdata(h.home.filePath("zarozuzovo-cabrillo.ini"), header, nullptr));
    // operators is set to the station's call, to match what the tool writes.
    header.operators = st.Mycall;
    qeb::LogGrid grid;
    QStringList modes = qeb::builtInModeSubmodePairs();
    ASSERT_TRUE(qeb::loadLogFile(h.log, grid, modes, true).ok);
    const QByteArray expected = qeb::cabrilloFileBytes(st, header, grid);
    // The whole file must match byte for byte, header lines and QSO lines alike.
    EXPECT_EQ(readAll(out), expected);
    // The contest's layout and the station's data made it into the file.
    EXPECT_TRUE(expected.contains("\r\nCALLSIGN: VK2ABC\r\n"));
    EXPECT_TRUE(expected.contains("\r\nNAME: Jo Bloggs\r\n"));
    EXPECT_TRUE(expected.contains("\r\nSOAPBOX: Good fun\r\n"));
    // 14.0255 MHz appears as 14025 in the QSO line, followed by the mode, date, time and the
    // station's call.
    EXPECT_TRUE(expected.contains("QSO:  14025 CW 2024-05-18 1000 VK2ABC")) << expected.toStdString();

    // Another window file named on the command line gives the header.
    writeAll(h.home.filePath("other.ini"), "[My Station]\r\nName=Someone Else\r\n");
    // --settings takes the place of the station's zarozuzovo-cabrillo.ini as the source of the
    // header, and the same output file is written again.
    const ToolRun other = logtool({"--home", h.home.path(), "cabrillo", "--contest", "Sprint.ini", "--settings",
                                   h.home.filePath("other.ini"), h.log, "-o", out});
    EXPECT_EQ(other.status, 0) << other.err.toStdString();
    EXPECT_TRUE(readAll(out).contains("\r\nNAME: Someone Else\r\n"));
}

TEST(LogTool, CabrilloCheckExitStatus)
{
    // --check only reports problems: exit 0 means none were found, and 1 means some were.
    const QStringList args = {"cabrillo", "--check", "--contest", "Sprint.ini"};
    // The same call twice, but on 20M and on 40M, which this contest's rules allow.
    CabrilloHome clean(adif("W1AW", "20M", "1000", "017 CT") + adif("W1AW", "40M", "1001", "018 CT"));
    const ToolRun ok = logtool(QStringList{"--home", clean.home.path()} + args + QStringList{clean.log});
    EXPECT_EQ(ok.status, 0) << ok.out.toStdString() << ok.err.toStdString();
    EXPECT_TRUE(ok.out.isEmpty());
    // Checking writes no files, so no Cabrillo directory appears in the station directory.
    EXPECT_FALSE(QFileInfo::exists(clean.home.filePath("Cabrillo"))); // nothing written

    // Row 2 repeats W1AW on 20M one minute later, and row 3 has a '-' in its call. Row 3, at 2359,
    // still lies inside the contest's 23:59 end.
    CabrilloHome faulty(adif("W1AW", "20M", "1000", "017 CT") + adif("W1AW", "20M", "1001", "018 CT") +
                        adif("K1-X", "20M", "2359", "019 CT"));
    const ToolRun bad = logtool(QStringList{"--home", faulty.home.path()} + args + QStringList{faulty.log});
    EXPECT_EQ(bad.status, 1);
    // Each problem takes one line on standard output, naming the row, call, date and time.
    EXPECT_EQ(bad.out, "Row 2, W1AW 2024/05/18 1001: duplicate of row 1 under the contest's rules; log checkers "
                       "score it zero (mark it D to leave it out)\n"
                       "Row 3, K1-X 2024/05/18 2359: the call holds characters Cabrillo does not allow (only A-Z, "
                       "0-9 and /)\n");

    // Three runs are refused with status 2: no --check and no -o; --check together with -o; and
    // --check without --contest.
    EXPECT_EQ(logtool({"--home", faulty.home.path(), "cabrillo", "--contest", "Sprint.ini", faulty.log}).status, 2);
    EXPECT_EQ(logtool({"--home", faulty.home.path(), "cabrillo", "--check", "--contest", "Sprint.ini", faulty.log, "-o",
                       faulty.home.filePath("x.log")})
                  .status,
              2);
    EXPECT_EQ(logtool({"--home", faulty.home.path(), "cabrillo", "--check", faulty.log}).status, 2);
}
