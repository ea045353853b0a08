/*
 * Tests reading, rewriting and appending log files through LogStore. loadLogBytes and loadLogFile
 * fill a LogGrid whose row 0 holds column headings and whose last row stays empty, so qsoCount
 * counts only the rows in between. writeGridToLog rewrites a whole file from a grid,
 * appendLineToLog adds one record, and createLogFile writes the header of a new file. The cases
 * cover files without headers, damaged, cut-off and run-on records, non-regular files, a corpus of
 * files from other writers, rewrites cut short under a file-size limit in a forked child, and
 * randomly damaged input.
 */
#include "core/AdifWriter.h"
#include "core/Defaults.h"
#include "core/LogGrid.h"
#include "fakes/RecordingPorts.h"
#include "fakes/TestHelpers.h"
#include "logbook/LogStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace qeb;
using namespace qeb::test;

namespace {

// Builds one record with call K<i>ABC and an srx field stuffed from i, ended by CRLF, so that each
// call and srx value can be traced to its index.
QByteArray qsoLine(int i)
{
    AdifRecord r;
    r.ADIFCallsign = QStringLiteral("K%1ABC").arg(i);
    r.ADIFDate = "20240518";
    r.ADIFTime = "0312";
    r.ADIFMode = "CW";
    r.ADIFband = "20";
    r.ADIFSrx = stuffstring(i);
    return Misc_CreateADIFline(r).toUtf8() + "\r\n";
}

// The count is case-insensitive and counts every occurrence of the tag text, including any inside
// a value.
int eorCount(const QByteArray& bytes)
{
    return static_cast<int>(bytes.toLower().count("<eor>"));
}

} // namespace

TEST(LogStore, NewLogHasTheThreeHeaderLinesAndLoadsEmpty)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("VK2ABC.adi");
    ASSERT_TRUE(createLogFile(path, "2024/05/18"));
    EXPECT_EQ(readAll(path), "Export from QEB Contest v  0.21.03\r\nCreated on 2024/05/18\r\n<EOH>\r\n");
    // A second call with a different date returns true but leaves the existing file as it was.
    ASSERT_TRUE(createLogFile(path, "2099/01/01")); // an existing file is left as it is
    EXPECT_TRUE(readAll(path).contains("2024/05/18"));

    LogGrid grid;
    QStringList modes = builtInModeSubmodePairs();
    const LogLoadResult result = loadLogFile(path, grid, modes, true);
    EXPECT_TRUE(result.headerFound);
    EXPECT_EQ(result.loaded, 0);
    // Two rows with nothing loaded: the heading row and the empty last row.
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.cell(Colcall, 0), "Call");
}

TEST(LogStore, LoadsRecordsInFileOrderWithTheLastRowEmpty)
{
    // The header ends with a lower-case <eoh>, which the loader accepts.
    QByteArray bytes = "any header\r\nof several lines\r\n<eoh>\r\n";
    for (int i = 1; i <= 25; ++i)
        bytes += qsoLine(i);
    // A record spread over two lines, and blank lines between records.
    bytes += "\r\n <call:5>G4XYZ <qso_date:8>20240519\r\n <mode:3>SSB <EOR>\r\n\r\n";
    LogGrid grid;
    QStringList modes = builtInModeSubmodePairs();
    const LogLoadResult result = loadLogBytes(bytes, grid, modes, true);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.loaded, 26);
    EXPECT_EQ(grid.qsoCount(), 26);
    EXPECT_EQ(grid.cell(Colcall, 1), "K1ABC");
    // Record 25 sits in row 25 because row 0 holds the headings, and its srx comes back padded to
    // three digits.
    EXPECT_EQ(grid.cell(colSrx, 25), "025");
    EXPECT_EQ(grid.cell(Colcall, 26), "G4XYZ");
    EXPECT_EQ(grid.cell(Coldate, 26), "2024/05/19");
    EXPECT_EQ(grid.cell(ColMode, 26), "SSB");
    // Every column of the last row must be empty after a load.
    for (int c = 0; c < kLogColumnCount; ++c)
        EXPECT_TRUE(grid.cell(c, grid.RowCount() - 1).isEmpty());
    EXPECT_EQ(result.last.ADIFCallsign, "G4XYZ");
}

TEST(LogStore, BadRecordStopsTheLoadKeepingEarlierQsosAndNamesItsLine)
{
    QByteArray bytes = "h\r\n<EOH>\r\n" + qsoLine(1) + qsoLine(2) + " <call:5>K3ABC <mode:x>CW <EOR>\r\n" + qsoLine(4);
    LogGrid grid;
    QStringList modes;
    const LogLoadResult result = loadLogBytes(bytes, grid, modes, true);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.errorLine, 5);
    EXPECT_EQ(grid.qsoCount(), 2);
}

// A file that begins with "<" has no header: its records start at the first byte.
TEST(LogStore, FileWithoutHeaderIsReadFromItsFirstByte)
{
    // records.left(13) is "<call:4>AA1A ": 8 characters of tag, 4 of call and a space, so the
    // extra field goes in right after the first call.
    const QByteArray records = "<call:4>AA1A <band:3>20M <eor>\r\n<call:4>BB1B <eor>\r\n<CALL:4>CC1C <EOR>\r\n";
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"first byte", records},
        {"after a byte-order mark", "\xEF\xBB\xBF" + records},
        {"after blank lines", "\r\n  \r\n" + records},
        {"our own line form", qsoLine(1).replace("<call:5>K1ABC", "<call:4>AA1A") + "<call:4>BB1B <eor>\r\n<CALL:4>CC1C <EOR>\r\n"},
        {"a header of tags with a field of ours",
         "<ADIF_VER:5>3.1.4 <station_callsign:5>XX1XX <EOH>\r\n" + records.left(13) + "<station_callsign:5>YY1YY " +
             records.mid(13)},
    };
    for (const Case& c : cases) {
        LogGrid grid;
        QStringList modes = builtInModeSubmodePairs();
        const LogLoadResult result = loadLogBytes(c.bytes, grid, modes, true);
        EXPECT_TRUE(result.ok) << c.what << ": " << result.problem.toStdString();
        ASSERT_EQ(result.loaded, 3) << c.what;
        EXPECT_EQ(grid.cell(Colcall, 1), "AA1A") << c.what;
        EXPECT_EQ(grid.cell(Colcall, 2), "BB1B") << c.what;
        EXPECT_EQ(grid.cell(Colcall, 3), "CC1C") << c.what;
    }
}

// Text that is neither a header ending in <EOH> nor a record is not a log we can account for:
// it is reported, so that it is never rewritten as an empty log.
TEST(LogStore, TextThatIsNoLogIsReportedAndAnEmptyLogIsNot)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        bool ok;
        int errorLine;
    };
    const Case cases[] = {
        {"text without <EOH>", "QSO list\r\nK1ABC 599 599\r\n<call:4>AA1A <eor>\r\n", false, 1},
        {"header and text without a tag", "h\r\n<EOH>\r\n\r\nK1ABC 599 599\r\n", false, 4},
        {"empty file", "", true, 0},
        {"blank lines only", "\xEF\xBB\xBF\r\n \r\n", true, 0},
        {"our header and no QSO", logFileHeader("Created on 2024/05/18"), true, 0},
        {"another program's header and no QSO", "<ADIF_VER:5>3.1.4\r\n<EOH>\r\n", true, 0},
    };
    for (const Case& c : cases) {
        LogGrid grid;
        QStringList modes;
        const LogLoadResult result = loadLogBytes(c.bytes, grid, modes, true);
        EXPECT_EQ(result.ok, c.ok) << c.what;
        EXPECT_EQ(result.errorLine, c.errorLine) << c.what;
        // problem is empty exactly when the load succeeds.
        EXPECT_EQ(result.problem.isEmpty(), c.ok) << c.what;
        EXPECT_EQ(result.loaded, 0) << c.what;
    }
}

// The comment's text was deleted by hand and its length left: the QSOs after it stay QSOs.
TEST(LogStore, CommentLengthRunningPastTheEorKeepsTheNextQsos)
{
    // The length 30 runs past the <EOR>, yet the comment cell is empty and the two QSOs after it
    // still load.
    const QByteArray bytes = logFileHeader("x") + " <call:4>AA1A <mode:2>CW <comment:30> <EOR>\r\n"
                             " <call:4>BB1B <mode:2>CW <EOR>\r\n <call:4>CC1C <mode:2>CW <EOR>\r\n";
    LogGrid grid;
    QStringList modes = builtInModeSubmodePairs();
    const LogLoadResult result = loadLogBytes(bytes, grid, modes, true);
    EXPECT_TRUE(result.ok);
    ASSERT_EQ(grid.qsoCount(), 3);
    EXPECT_EQ(grid.cell(Colcall, 1), "AA1A");
    EXPECT_EQ(grid.cell(Colcomments, 1), "");
    EXPECT_EQ(grid.cell(Colcall, 2), "BB1B");
    EXPECT_EQ(grid.cell(Colcall, 3), "CC1C");
}

// A directory, a device or a FIFO named as the log is not read (/dev/zero would fill the
// memory, a FIFO would wait for a writer); a symbolic link to a log is.
TEST(LogStore, OnlyRegularFilesAreReadAsLogs)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("fifo.adi");
    // mkfifo returns 0 on success, so the test stops if the FIFO could not be made.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    QDir(dir.path()).mkdir("folder.adi");
    for (const QString& path : {dir.filePath("folder.adi"), QStringLiteral("/dev/zero"), fifo}) {
        LogGrid grid;
        QStringList modes;
        const LogLoadResult result = loadLogFile(path, grid, modes, true);
        EXPECT_FALSE(result.ok) << path.toStdString();
        EXPECT_TRUE(result.problem.contains("is not a regular file")) << path.toStdString();
        EXPECT_EQ(result.loaded, 0) << path.toStdString();
    }

    writeAll(dir.filePath("real.adi"), logFileHeader("x") + qsoLine(1));
    // The link points at a regular log, so the regular-file check looks through the link to its
    // target.
    ASSERT_TRUE(QFile::link(dir.filePath("real.adi"), dir.filePath("link.adi")));
    LogGrid grid;
    QStringList modes;
    const LogLoadResult linked = loadLogFile(dir.filePath("link.adi"), grid, modes, true);
    EXPECT_TRUE(linked.ok);
    EXPECT_EQ(linked.loaded, 1);
}

TEST(LogStore, EveryCorpusFileLoadsOneQsoPerRecord)
{
    const QDir corpus(corpusPath("adif"));
    const QStringList files = corpus.entryList({"*.adi"}, QDir::Files);
    // The count pins the corpus at eight files, so adding or removing one means changing this
    // number.
    ASSERT_EQ(files.size(), 8);
    for (const QString& name : files) {
        const QByteArray bytes = readAll(corpus.filePath(name));
        LogGrid grid;
        QStringList modes = builtInModeSubmodePairs();
        const LogLoadResult result = loadLogBytes(bytes, grid, modes, true);
        EXPECT_TRUE(result.ok) << name.toStdString() << " line " << result.errorLine;
        // Each file must give as many QSOs as it has <eor> tags, counted case-insensitively.
        EXPECT_EQ(grid.qsoCount(), eorCount(bytes)) << name.toStdString();
    }
}

TEST(LogStore, CorpusWritersWithWrongLengthsStillGiveTheFollowingFields)
{
    LogGrid grid;
    // The same grid is reused across three loads; the count of 24 below shows that a load replaces
    // what the grid held.
    QStringList modes = builtInModeSubmodePairs();
    // LogHX declares OPERATOR one character too long; the own locator after it must survive.
    loadLogBytes(readAll(corpusPath("adif/loghx_shuttle1.adi")), grid, modes, true);
    ASSERT_EQ(grid.qsoCount(), 1);
    EXPECT_EQ(grid.cell(colmygrid, 1), "IO64NI");
    EXPECT_EQ(grid.cell(Colcall, 1), "M6VMS");

    // QRZ counts UTF-8 bytes.
    loadLogBytes(readAll(corpusPath("adif/qrz_logbook.adi")), grid, modes, true);
    bool found = false;
    // Rows 1 up to RowCount - 2 are searched, skipping the heading row and the empty last row.
    for (int r = 1; r < grid.RowCount() - 1; ++r)
        found = found || grid.cell(colqth, r) == QString::fromUtf8("Montréal");
    EXPECT_TRUE(found);

    // The CSN file begins with "<" and still has a header; its SAT_MODE overruns a line end.
    loadLogBytes(readAll(corpusPath("adif/csn_sat_20220403.adi")), grid, modes, true);
    ASSERT_EQ(grid.qsoCount(), 24);
    EXPECT_EQ(grid.cell(Colcall, 1), "M5JFS");
    EXPECT_EQ(grid.cell(colsatname, 1), "ARISS");
    EXPECT_EQ(grid.cell(Colband, 1), "2");
}

TEST(LogStore, RewriteRoundTripsEveryCellOfARealLog)
{
    QTemporaryDir dir;
    for (const char* name : {"qrz_logbook.adi", "log4om2.adi", "n3fjp_aclog.adi"}) {
        const QString path = dir.filePath(name);
        writeAll(path, readAll(corpusPath(QStringLiteral("adif/") + name)));
        LogGrid first;
        QStringList modes = builtInModeSubmodePairs();
        loadLogFile(path, first, modes, true);
        RecordingTrace trace;
        ASSERT_TRUE(writeGridToLog(path, first, modes, false, "2024/05/18", trace));
        LogGrid second;
        const LogLoadResult again = loadLogFile(path, second, modes, true);
        ASSERT_TRUE(again.ok);
        ASSERT_EQ(second.RowCount(), first.RowCount()) << name;
        // The writer trims the free-text cells it always trimmed; everything else comes back as it was.
        const QList<int> trimmed = {Colgrid, Colcomments, coliota, colqth, coldateoff, coltimeoff};
        // Rows run from 1 up to and including the empty last row, and every column is compared.
        for (int r = 1; r < first.RowCount(); ++r)
            for (int c = 0; c < kLogColumnCount; ++c) {
                const QString expected = trimmed.contains(c) ? first.cell(c, r).trimmed() : first.cell(c, r);
                ASSERT_EQ(second.cell(c, r), expected) << name << " row " << r << " col " << c;
            }
        // The rewritten header carries the passed date string alone as its second line, unlike the
        // "Created on" line that createLogFile writes.
        EXPECT_TRUE(readAll(path).startsWith("Export from QEB Contest v  0.21.03\r\n2024/05/18\r\n<EOH>\r\n"));
    }
}

TEST(LogStore, RewriteDropsDeletedRowsAndWritesCompactDates)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("log.adi");
    LogGrid grid;
    QStringList modes = builtInModeSubmodePairs();
    loadLogBytes("<EOH>\r\n" + qsoLine(1) + qsoLine(2) + qsoLine(3), grid, modes, true);
    // Row 2 is K2ABC; the check below shows a "D" in Coldebug keeps it out of the rewritten file.
    grid.setCell(Coldebug, 2, "D");
    // The "-73-" grid value set on row 3 does not appear in the output, while its record stays,
    // giving two <eor> tags.
    grid.setCell(Colgrid, 3, "-73-");
    RecordingTrace trace;
    ASSERT_TRUE(writeGridToLog(path, grid, modes, true, "2024/05/18", trace));
    const QByteArray bytes = readAll(path);
    EXPECT_TRUE(bytes.contains("K1ABC"));
    EXPECT_FALSE(bytes.contains("K2ABC"));
    EXPECT_TRUE(bytes.contains("<qso_date:8>20240518"));
    EXPECT_FALSE(bytes.contains("-73-"));
    EXPECT_EQ(eorCount(bytes), 2);
}

TEST(LogStore, AppendCreatesTheLogAndKeepsEveryLine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("new.adi");
    // The line is trimmed of its CRLF, and appendLineToLog adds a line end of its own.
    ASSERT_TRUE(appendLineToLog(path, QString::fromUtf8(qsoLine(1).trimmed()), "2024/05/18"));
    ASSERT_TRUE(appendLineToLog(path, QString::fromUtf8(qsoLine(2).trimmed()), "2024/05/18"));
    const QByteArray bytes = readAll(dir.filePath("new.adi"));
    EXPECT_TRUE(bytes.startsWith("Export from QEB Contest v  0.21.03\r\nCreated on 2024/05/18\r\n<EOH>\r\n"));
    EXPECT_TRUE(bytes.endsWith(qsoLine(1).trimmed() + "\r\n" + qsoLine(2).trimmed() + "\r\n"));

    QString error;
    // When the folder is missing the call returns false and fills the optional error text.
    EXPECT_FALSE(appendLineToLog(dir.filePath("missing-dir/x.adi"), "x", "2024/05/18", &error));
    EXPECT_FALSE(error.isEmpty());
}

// The last line was cut off (a crash, a full disk, an editor). The next QSO goes on a line of
// its own, is read back, and the cut record is reported instead of being taken for a QSO.
TEST(LogStore, AppendAfterACutOffLastLineStartsANewLineAndTheCutRecordIsReported)
{
    const QByteArray second = qsoLine(2);
    struct Case {
        const char* what;
        QByteArray lastLine;
        bool whole;
    };
    // Only the last two cut points keep a complete <EOR>, so only those count as whole records.
    const Case cases[] = {
        {"in a tag's name", second.left(second.indexOf("<qso_da") + 7), false},
        {"in a tag's length", second.left(second.indexOf("<mode:2") + 7), false},
        {"in a value", second.left(second.indexOf("<srx:3>0") + 8), false},
        {"in a long value", " <call:5>K2ABC <comment:20>hello wo", false},
        {"before the <EOR>", second.left(second.indexOf("<EOR>")), false},
        {"in the <EOR>", second.left(second.indexOf("<EOR>") + 3), false},
        {"after the <EOR>", second.left(second.indexOf("\r\n")), true},
        {"in the line end", second.left(second.indexOf("\n")), true},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath("cut.adi");
        const QByteArray before = logFileHeader("x") + qsoLine(1) + c.lastLine;
        writeAll(path, before);
        LogGrid grid;
        QStringList modes = builtInModeSubmodePairs();
        const LogLoadResult cut = loadLogFile(path, grid, modes, true);
        EXPECT_EQ(cut.ok, c.whole) << c.what;
        EXPECT_EQ(cut.loaded, c.whole ? 2 : 1) << c.what;
        EXPECT_EQ(cut.errorLine, c.whole ? 0 : 5) << c.what;

        ASSERT_TRUE(appendLineToLog(path, QString::fromUtf8(qsoLine(3).trimmed()), "2024/05/18")) << c.what;
        // A CRLF is put in before the new record even when the cut line ends in a bare CR, giving
        // CR CR LF in that case.
        EXPECT_EQ(readAll(path), before + "\r\n" + qsoLine(3).trimmed() + "\r\n") << c.what;
        const LogLoadResult after = loadLogFile(path, grid, modes, true);
        EXPECT_EQ(after.ok, c.whole) << c.what;
        EXPECT_EQ(after.errorLine, c.whole ? 0 : 5) << c.what;
        EXPECT_TRUE(c.whole || after.problem.contains("line 5")) << c.what << ": " << after.problem.toStdString();
        ASSERT_EQ(after.loaded, c.whole ? 3 : 2) << c.what;
        // The appended record lands in the row numbered by the loaded count, the last filled row.
        EXPECT_EQ(grid.cell(Colcall, after.loaded), "K3ABC") << c.what;
        EXPECT_EQ(grid.cell(colSrx, after.loaded), "003") << c.what;
    }
}

// A record whose <EOR> is missing runs into the next one: it is reported, and the QSOs after
// it are read (the next record begins with the field that appears a second time).
TEST(LogStore, RecordWithoutEorIsReportedAndReadingGoesOn)
{
    const QByteArray bytes = logFileHeader("x") + " <call:4>AA1A <mode:2>CW\r\n"
                             " <call:4>BB1B <mode:2>CW <EOR>\r\n"
                             " <call:4>CC1C <qso_date:8>20240518\r\n"
                             " <qso_date:8>20240519 <call:4>DD1D <EOR>\r\n";
    LogGrid grid;
    QStringList modes = builtInModeSubmodePairs();
    const LogLoadResult result = loadLogBytes(bytes, grid, modes, true);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.errorLine, 4);
    EXPECT_EQ(result.skipped, 2);
    ASSERT_EQ(result.loaded, 2);
    EXPECT_EQ(grid.cell(Colcall, 1), "BB1B");
    EXPECT_EQ(grid.cell(Colcall, 2), "DD1D");
    EXPECT_EQ(grid.cell(Coldate, 2), "2024/05/19");
}

// One QSO is one write: a long line (a pasted comment) comes back whole.
TEST(LogStore, LongRecordIsAppendedAndReadBackWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("long.adi");
    AdifRecord r;
    r.ADIFCallsign = "K1ABC";
    // A 50000-character comment makes the record far longer than ordinary lines.
    r.ADIFComments = QString(50000, QLatin1Char('x'));
    ASSERT_TRUE(appendLineToLog(path, Misc_CreateADIFline(r), "2024/05/18"));
    ASSERT_TRUE(appendLineToLog(path, QString::fromUtf8(qsoLine(2).trimmed()), "2024/05/18"));
    LogGrid grid;
    QStringList modes = builtInModeSubmodePairs();
    const LogLoadResult result = loadLogFile(path, grid, modes, true);
    EXPECT_TRUE(result.ok);
    ASSERT_EQ(result.loaded, 2);
    EXPECT_EQ(grid.cell(Colcomments, 1), r.ADIFComments);
    EXPECT_EQ(grid.cell(Colcall, 2), "K2ABC");
}

TEST(LogStore, RewriteThatFailsPartWayLeavesTheOldLogWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("big.adi");
    QByteArray original = "<EOH>\r\n";
    // Two thousand records make the file much larger than the 64 KiB limit, so the rewrite must
    // fail part-way.
    for (int i = 1; i <= 2000; ++i)
        original += qsoLine(i);
    writeAll(path, original);
    LogGrid grid;
    QStringList modes = builtInModeSubmodePairs();
    loadLogBytes(original, grid, modes, true);

    // The rewrite runs in a child whose files may not grow beyond 64 KiB.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{65536, 65536};
        setrlimit(RLIMIT_FSIZE, &limit);
        NullTrace trace;
        const bool ok = writeGridToLog(path, grid, modes, false, "2024/05/18", trace);
        // Exit status 3 marks a reported failure, so the parent can tell it from success at 0.
        _exit(ok ? 0 : 3);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    // The file on disk still equals the original bytes byte for byte.
    EXPECT_EQ(readAll(path), original);
    // Exactly one file remains, the log itself.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1); // no temporary left
}

// Damaged files (cut short, bytes changed, tags broken) must never crash the reader or make
// it invent QSOs: each load stops at a bad record or reads at most as many QSOs as there are
// record ends.
TEST(LogStore, DamagedFilesNeverCrashTheReader)
{
    const QByteArray original = readAll(corpusPath("adif/n3fjp_aclog.adi"));
    // A fixed seed makes the 300 rounds the same on every run.
    std::mt19937 random(20261212);
    const QByteArray noise = "<>:\r\n\xC3\xA9\xFF 0123456789eEoOrRhH";
    for (int round = 0; round < 300; ++round) {
        // Each round keeps a prefix of random length, from empty up to the whole file.
        QByteArray data = original.left(static_cast<qsizetype>(random() % static_cast<unsigned>(original.size() + 1)));
        // Up to 39 random bytes are then overwritten with bytes drawn from the noise set.
        const int changes = static_cast<int>(random() % 40);
        for (int i = 0; i < changes && !data.isEmpty(); ++i)
            data[static_cast<qsizetype>(random() % static_cast<unsigned>(data.size()))] =
                noise[static_cast<qsizetype>(random() % static_cast<unsigned>(noise.size()))];
        LogGrid grid;
        QStringList modes = builtInModeSubmodePairs();
        const LogLoadResult result = loadLogBytes(data, grid, modes, true);
        // The bound allows one QSO beyond the <eor> tags counted in the damaged data.
        ASSERT_LE(grid.qsoCount(), eorCount(data) + 1) << "round " << round;
        // The loaded count must match the rows actually filled in the grid.
        ASSERT_EQ(grid.qsoCount(), result.loaded) << "round " << round;
        for (int c = 0; c < kLogColumnCount; ++c)
            ASSERT_TRUE(grid.cell(c, grid.RowCount() - 1).isEmpty()) << "round " << round;
    }
}
