// The log controller without a window: opening with its messages, logging a checked QSO into
// the grid and the file, and what happens when the file goes away or cannot be written.
#include "core/Defaults.h"
#include "core/LogGrid.h"
#include "core/SharedState.h"
#include "fakes/FakeClock.h"
#include "fakes/RecordingPorts.h"
#include "fakes/TestHelpers.h"
#include "logbook/Logbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qeb;
using namespace qeb::test;

namespace {

struct Desk {
    QTemporaryDir dir;
    SharedState st;
    FakeClock clock{QDateTime(QDate(2024, 5, 18), QTime(9, 30, 0), Qt::UTC)};
    LogGrid grid;
    RecordingDialog dialogs;
    RecordingTrace trace;
    Logbook book{st, grid, dialogs, trace, clock};

    Desk()
    {
        Misc_initialisevariables(st, dir.path() + "/", clock);
        QDir().mkpath(st.DirLogs);
    }
    QString path(const char* name) const { return st.DirLogs + name; }

    EntryFields entry(const QString& call) const
    {
        EntryFields e;
        e.call = call;
        e.reportReceived = e.reportSent = "599";
        e.band = "40";
        e.mode = "CW";
        e.power = "100";
        return e;
    }
    int recordsInFile() const { return static_cast<int>(readAll(st.contestlog).toLower().count("<eor>")); }
};

} // namespace

TEST(Logbook, CreatingWritesTheHeaderOnceAndOpensTheLog)
{
    Desk d;
    const LogOpenResult created = d.book.Createthelogbook(d.path("cq.adi"));
    EXPECT_TRUE(created.loaded);
    EXPECT_EQ(created.qsoCount, 0);
    EXPECT_EQ(readAll(d.path("cq.adi")), "Export from QEB Contest v  0.21.03\r\nCreated on 2024/05/18\r\n<EOH>\r\n");
    EXPECT_EQ(d.st.contestlog, d.path("cq.adi"));
    EXPECT_EQ(d.trace.lines.last(), (TraceLine{"Info", "cq.adi is empty"}));

    ASSERT_EQ(d.book.SBlogitClick(d.entry("K1ABC")).outcome, LogOutcome::Logged);
    // Creating it again opens what is there and overwrites nothing.
    const LogOpenResult again = d.book.Createthelogbook(d.path("cq.adi"));
    EXPECT_EQ(again.qsoCount, 1);
    EXPECT_EQ(again.lastMode, "CW");
    EXPECT_EQ(again.lastBand, "40");
    EXPECT_TRUE(d.trace.lines.contains(TraceLine{"Info", d.path("cq.adi") + " exists, file opened not created/overwritten"}));
}

TEST(Logbook, NoLogOpenAndBadRecordsAreToldToTheOperator)
{
    Desk d;
    EXPECT_EQ(d.book.SBlogitClick(d.entry("K1ABC")).outcome, LogOutcome::NoLogOpen);
    EXPECT_EQ(d.dialogs.questions.last().caption, "Error Log is NOT open");
    EXPECT_EQ(d.dialogs.questions.last().text, "Create or Open a log");
    EXPECT_EQ(d.grid.qsoCount(), 0);

    writeAll(d.path("bad.adi"), "h\r\n<EOH>\r\n<call:4>K1AB<eor>\r\n<call:4>K2AB<mode:x>CW<eor>\r\n");
    const LogOpenResult r = d.book.openspecifiedlogbook(d.path("bad.adi"));
    EXPECT_EQ(r.qsoCount, 1); // the QSOs before the bad record stay
    EXPECT_EQ(d.dialogs.questions.last().caption, "Error in Contest log");
    EXPECT_TRUE(d.dialogs.questions.last().text.startsWith("at line 4: a field at line 4 has a length that is not a number"))
        << d.dialogs.questions.last().text.toStdString();
    EXPECT_EQ(d.trace.lines.last(), (TraceLine{"Error", "In Contest log at line 4"}));
}

TEST(Logbook, ALogFileThatVanishedIsWrittenAgainWithEveryQsoOnce)
{
    Desk d;
    d.book.Createthelogbook(d.path("cq.adi"));
    d.book.SBlogitClick(d.entry("K1ABC"));
    d.book.SBlogitClick(d.entry("K2ABC"));
    ASSERT_TRUE(QFile::remove(d.st.contestlog));

    const LogQsoResult r = d.book.SBlogitClick(d.entry("K3ABC"));
    EXPECT_EQ(r.outcome, LogOutcome::Logged);
    EXPECT_TRUE(r.savedToFile);
    EXPECT_EQ(d.recordsInFile(), 3);
    const QByteArray text = readAll(d.st.contestlog);
    for (const char* call : {"K1ABC", "K2ABC", "K3ABC"})
        EXPECT_EQ(text.count(call), 1) << call;
    EXPECT_FALSE(d.st.flagneedtosave);

    d.book.SBlogitClick(d.entry("K4ABC")); // and appending goes on as before
    EXPECT_EQ(d.recordsInFile(), 4);
}

TEST(Logbook, AnAppendThatFailsKeepsTheQsoAndMarksTheLogUnsaved)
{
    Desk d;
    d.book.Createthelogbook(d.path("cq.adi"));
    // Something not writable where the log was: a directory of the same name.
    ASSERT_TRUE(QFile::remove(d.st.contestlog));
    ASSERT_TRUE(QDir().mkpath(d.st.contestlog));
    const LogQsoResult r = d.book.SBlogitClick(d.entry("K1ABC"));
    EXPECT_EQ(r.outcome, LogOutcome::Logged);
    EXPECT_FALSE(r.savedToFile);
    EXPECT_EQ(d.grid.qsoCount(), 1);
    EXPECT_TRUE(d.st.flagneedtosave);
    EXPECT_EQ(d.dialogs.questions.last().caption, "QEB Contest error");
    EXPECT_TRUE(d.dialogs.questions.last().text.startsWith("The QSO is in the log but not on disk")) << d.dialogs.questions.last().text.toStdString();

    // Once the way is clear, saving writes it.
    ASSERT_TRUE(QDir(d.st.contestlog).removeRecursively());
    EXPECT_TRUE(d.book.saveLog());
    EXPECT_EQ(d.recordsInFile(), 1);
    EXPECT_FALSE(d.st.flagneedtosave);
}

TEST(Logbook, ALogReadOnlyPartlyIsNeverRewrittenFromTheView)
{
    Desk d;
    const QByteArray text = "h\r\n<EOH>\r\n<call:4>K1AB<eor>\r\n<call:4>K2AB<mode:x>CW<eor>\r\n<call:4>K3AB<eor>\r\n";
    writeAll(d.path("bad.adi"), text);
    ASSERT_EQ(d.book.openspecifiedlogbook(d.path("bad.adi")).qsoCount, 1);

    // New QSOs still reach the file ...
    ASSERT_EQ(d.book.SBlogitClick(d.entry("K4ABC")).outcome, LogOutcome::Logged);
    const QByteArray withNew = readAll(d.path("bad.adi"));
    EXPECT_TRUE(withNew.startsWith(text));
    EXPECT_TRUE(withNew.contains("K4ABC"));
    // ... but a rewrite, which would drop K2AB and K3AB, is refused and says why.
    EXPECT_FALSE(d.book.saveLog());
    EXPECT_TRUE(d.dialogs.questions.last().text.contains("could not be read whole (see line 4)"));
    QString error;
    EXPECT_FALSE(d.book.writelogtofile(&error));
    EXPECT_EQ(readAll(d.path("bad.adi")), withNew);

    // Not under its own name either, but under another name the QSOs that were read can be kept.
    EXPECT_FALSE(d.book.saveLogAs(d.path("bad.adi")));
    EXPECT_EQ(readAll(d.path("bad.adi")), withNew);
    EXPECT_TRUE(d.book.saveLogAs(d.path("kept.adi")));
    EXPECT_EQ(QString::fromUtf8(readAll(d.path("kept.adi"))).count("<EOR>"), 2);
    EXPECT_EQ(d.st.contestlog, d.path("kept.adi"));
    // A log read in full can be rewritten again.
    writeAll(d.path("good.adi"), "h\r\n<EOH>\r\n<call:4>K1AB<eor>\r\n");
    d.book.openspecifiedlogbook(d.path("good.adi"));
    EXPECT_TRUE(d.book.saveLog());
}

TEST(Logbook, TheLoggingMethodDecidesBetweenTheLogbookProgramAndTheFile)
{
    struct Case {
        int method;
        bool sent;
        bool inFile;
    };
    for (const Case c : {Case{0, true, false}, Case{1, false, true}, Case{2, true, true}}) {
        Desk d;
        d.book.Createthelogbook(d.path("cq.adi"));
        QStringList sent;
        d.book.sendToLogbookProgram = [&](const QString& line) { sent << line; };
        d.st.NCLogloc = c.method;
        const LogQsoResult r = d.book.SBlogitClick(d.entry("K1ABC"));
        EXPECT_EQ(r.outcome, LogOutcome::Logged) << c.method;
        EXPECT_EQ(d.grid.qsoCount(), 1);
        ASSERT_EQ(sent.size(), c.sent ? 1 : 0) << c.method;
        if (c.sent) {
            EXPECT_TRUE(sent[0].startsWith(" <call:5>K1ABC ")) << sent[0].toStdString(); // the line as the file has it
            EXPECT_TRUE(sent[0].endsWith("<EOR>"));
        }
        EXPECT_EQ(readAll(d.st.contestlog).contains("K1ABC"), c.inFile) << c.method;
    }
}

TEST(Logbook, OnlyTheFileTheLogWasReadFromIsEverWritten)
{
    // Choosing another contest changes contestlog before that contest's log is opened; neither
    // the shut-down rewrite nor the next QSO may then touch the other contest's file.
    Desk d;
    d.book.Createthelogbook(d.path("aaa.adi"));
    d.book.SBlogitClick(d.entry("K1AAA"));
    const QByteArray other = "h\r\n<EOH>\r\n<call:5>K1BBB<eor>\r\n<call:5>K2BBB<eor>\r\n";
    writeAll(d.path("bbb.adi"), other);

    d.st.contestlog = d.path("bbb.adi");
    ASSERT_EQ(d.book.SBlogitClick(d.entry("K2AAA")).outcome, LogOutcome::Logged);
    EXPECT_TRUE(d.book.writelogtofile());
    EXPECT_EQ(readAll(d.path("bbb.adi")), other);
    const QByteArray aaa = readAll(d.path("aaa.adi"));
    EXPECT_TRUE(aaa.contains("K1AAA") && aaa.contains("K2AAA"));
    EXPECT_EQ(d.book.openFile(), QFileInfo(d.path("aaa.adi")).absoluteFilePath());

    // A log that cannot be opened leaves the open one as it was.
    d.st.contestlog = d.path("missing.adi");
    EXPECT_FALSE(d.book.LoadArray().loaded);
    EXPECT_EQ(d.book.openFile(), QFileInfo(d.path("aaa.adi")).absoluteFilePath());
    // Nor is a device or a directory ever read as a log.
    for (const QString& notALog : {QStringLiteral("/dev/zero"), d.st.DirLogs}) {
        d.st.contestlog = notALog;
        EXPECT_FALSE(d.book.LoadArray().loaded) << notALog.toStdString();
        EXPECT_TRUE(d.dialogs.questions.last().text.contains("not a regular file"));
    }
    EXPECT_EQ(d.grid.qsoCount(), 2);
}
