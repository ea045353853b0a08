// The log tool's lookup, run as a process on small files made here.
#include "fakes/TestHelpers.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qeb::test;

namespace {

// The exit status (-1 after a crash) and both output streams of one run.
struct ToolRun {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the tool with nothing on standard input, closing it at once so the tool never waits for
// input.
ToolRun logtool(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(QEB_LOGTOOL), args);
    EXPECT_TRUE(p.waitForStarted(10000));
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(), p.readAllStandardError()};
}

// Two countries in the country-file layout. W0(4)[7] overrides the zones for that prefix, so
// W1AW/0 shows CQ 4, ITU 7 where W1AW shows 5 and 8.
const QByteArray kCty = "Farland:                  30:  59:  OC:  -23.70:  -132.33:   -10.0:  FA:\n"
                        "    FA,FA9X{AS};\n"
                        "Unitedland:               05:  08:  NA:   37.60:    91.87:     5.0:  W:\n"
                        "    K,W,N,W0(4)[7];\n";

// The first line is a comment, and XFA2ABC merely contains FA2ABC, which exercises the partial
// matches.
const QByteArray kScp = "# calls\nFA2ABC\nFA2ABD\nXFA2ABC\nW1AW\n";

// Calls found in the log are marked with * in the results, and the lower-case fa2abd still matches
// FA2ABD.
const QByteArray kLog = "log\r\n<EOH>\r\n"
                        " <call:6>FA2ABX <qso_date:8>20240518 <time_on:4>0312 <band:3>20M <mode:2>CW <EOR>\r\n"
                        " <call:6>fa2abd <qso_date:8>20240518 <time_on:4>0313 <band:3>20M <mode:2>CW <EOR>\r\n";

// home comes first, so the paths below can be built from it.
struct Station {
    QTemporaryDir home;
    QString cty = home.filePath("my-cty.dat");
    QString scp = home.filePath("my.scp");
    QString log = home.filePath("contest.adi");

    Station()
    {
        writeAll(cty, kCty);
        writeAll(scp, kScp);
        writeAll(log, kLog);
    }
    QStringList args(const QStringList& more) const
    {
        return QStringList{"--home", home.path(), "lookup"} + more;
    }
};

} // namespace

TEST(LookupTool, CountryPartialAndNPlusOne)
{
    Station s;
    struct Case {
        QStringList args;
        QByteArray out;
    };
    // Case 1 gives --grid, which adds distance and bearing; its N+1 list has FA2ABD and FA2ABX
    // (one letter changed) and XFA2ABC (one letter added). Case 2 uses the --opt=value form, and
    // here FA2ABC is N+1 of FA2AB by one added letter.
    const Case cases[] = {
        {{"fa2abc", "--cty", s.cty, "--scp", s.scp, "--log", s.log, "--grid", "JO62QM"},
         "FA2ABC: Farland (FA), OC, CQ 30, ITU 59, 14018 km, 82\xc2\xb0\n"
         "Partial: FA2ABC XFA2ABC\n"
         "N+1: FA2ABD* FA2ABX* XFA2ABC\n"},
        {{"FA2AB", "--cty=" + s.cty, "--scp=" + s.scp, "--log=" + s.log},
         "FA2AB: Farland (FA), OC, CQ 30, ITU 59\n"
         "Partial: FA2ABC FA2ABD* FA2ABX* XFA2ABC\n"
         "N+1: FA2ABD* FA2ABX* FA2ABC\n"},
        {{"W1AW/0", "--cty", s.cty, "--scp", s.scp, "--grid", "jo62qm"},
         "W1AW/0: Unitedland (W), NA, CQ 4, ITU 7, 7679 km, 305\xc2\xb0\n"
         "Partial:\n"
         "N+1:\n"},
        {{"W1AW/MM", "--cty", s.cty, "--scp", s.scp, "--grid", "JO62QM"},
         "W1AW/MM: no country (maritime mobile)\nPartial:\nN+1:\n"},
    };
    // Each case must exit with 0 and leave standard error empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ToolRun run = logtool(s.args(c.args));
        EXPECT_EQ(run.status, 0) << run.err.constData();
        EXPECT_EQ(run.out, c.out);
        EXPECT_TRUE(run.err.isEmpty()) << run.err.constData();
    }
}

// The station directory's own files are taken when none is named.
TEST(LookupTool, StationFilesAreTheDefault)
{
    Station s;
    // With no --cty or --scp, the station directory's cty.dat and MASTER.SCP are read, and
    // my-cty.dat and my.scp are passed over.
    writeAll(s.home.filePath("cty.dat"), kCty);
    writeAll(s.home.filePath("MASTER.SCP"), "W1AW\nW1AX\n");
    const ToolRun run = logtool(s.args({"W1AW"}));
    EXPECT_EQ(run.status, 0) << run.err.constData();
    EXPECT_EQ(run.out, "W1AW: Unitedland (W), NA, CQ 5, ITU 8\nPartial: W1AW\nN+1: W1AX\n");
}

// A file that cannot be read is named on standard error, and what could be read is still used.
TEST(LookupTool, UnreadableFilesAndBadArguments)
{
    Station s;
    const QString missing = s.home.filePath("none.dat");
    // The missing country file gives status 1, yet the call list is still searched. The N+1
    // results carry no * because no log is given.
    ToolRun run = logtool(s.args({"FA2ABC", "--cty", missing, "--scp", s.scp}));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, (missing + " not found\n").toUtf8());
    EXPECT_EQ(run.out, "FA2ABC: no country (no country file)\nPartial: FA2ABC XFA2ABC\nN+1: FA2ABD XFA2ABC\n");

    writeAll(s.scp, "FA2ABC\nnot a call\n");
    writeAll(s.cty, kCty + "Brokenland: 30: 59: OC: -23.70: -132.33: -10.0: BL:\n    BL,\n");
    run = logtool(s.args({"FA2ABD", "--cty", s.cty, "--scp", s.scp, "--log", missing}));
    EXPECT_EQ(run.status, 1);
    // The messages come in order: country file, then call list, then log.
    EXPECT_EQ(run.err, (s.cty + ", line 5: the last country, Brokenland, is not ended by ';'; the 2 countries before it are kept\n" +
                        s.scp + ": 1 line was skipped, the first at line 2 (not a call: only letters, digits and '/' make one); "
                                "the 1 call of the other lines is taken\n" +
                        missing + " not found\n")
                           .toUtf8());
    // The only call left in the list is FA2ABC, which gives no partial match for FA2ABD and one
    // N+1.
    EXPECT_EQ(run.out, "FA2ABD: Farland (FA), OC, CQ 30, ITU 59\nPartial:\nN+1: FA2ABC\n");

    // A 3-character locator, a --scp with no file, and no call at all are each usage errors with
    // status 2; the first is also checked to leave standard output empty.
    run = logtool(s.args({"FA2ABD", "--grid", "JO6"}));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "--grid needs a locator of 4 or 6 characters, such as JO62 or JO62QM; JO6 is none\n");
    EXPECT_TRUE(run.out.isEmpty());
    run = logtool(s.args({"FA2ABD", "--scp"}));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "--scp needs a call list file\n");
    run = logtool({"--home", s.home.path(), "lookup"});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.startsWith("Usage: qeb-logtool"));
}
