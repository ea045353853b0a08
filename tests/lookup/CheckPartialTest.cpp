/*
 * Tests the call-list reader and the partial-call matcher. ScpList turns call-list text into calls
 * that are upper case, distinct and in byte order, and it counts the lines it had to skip.
 * CheckPartial joins such a list with the calls of the log. It answers two kinds of question:
 * calls holding the typed text (partial) and calls one edit away (nPlusOne), each match marked by
 * where it came from. Every CheckPartial test first gives it a list with setScp, then log calls
 * with setLogCalls or addLogCall, then asks. The expected lists pin down both the ranking and the
 * source of each match.
 */
#include "lookup/CheckPartial.h"

#include "core/LogGrid.h"
#include "fakes/TestHelpers.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qeb;

namespace {

// The fixture mixes in a comment ended by CRLF, a bare "#", a blank line, a lower-case and a
// repeated K1ABC, and a padded W1ABC. The reader must still end with 11 distinct calls and zero
// skipped lines, so comments, blanks and padding are never counted as skipped.
const QByteArray kScp = "# a hand-made call list\r\n"
                        "#\n"
                        "K1AB\n"
                        "K1ABC\n"
                        "k1abc\n"
                        "K1ABD\n"
                        "\n"
                        "K1ABCD\n"
                        "AK1AB\n"
                        "DK1ABZ\n"
                        "K1ACB\n"
                        "KK1ABC\n"
                        "  W1ABC  \n"
                        "W1AW\n"
                        "VK2ABC\n"
                        "K1ABC\n";

// EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions that return
// void.
ScpList scpFixture()
{
    ScpList scp;
    QString error;
    EXPECT_TRUE(scp.loadData(kScp, QStringLiteral("MASTER.SCP"), &error)) << error.toStdString();
    return scp;
}

// Calls written as the tests expect them: "K1ABX+" is in the log, "K1ABC*" in both.
QStringList marked(const std::vector<CallMatch>& matches)
{
    QStringList out;
    for (const CallMatch& m : matches)
        out << m.call + (m.inLog && m.inScp ? "*" : m.inLog ? "+" : "");
    return out;
}

} // namespace

TEST(ScpList, ReadsUpperCaseCallsOnceInByteOrder)
{
    const ScpList scp = scpFixture();
    QStringList calls;
    for (int i = 0; i < scp.count(); ++i)
        calls << QString::fromLatin1(scp.call(i).data(), static_cast<qsizetype>(scp.call(i).size()));
    // The order is byte order: "K1ABD" comes before "K1ACB", and "W1ABC" before "W1AW" because 'B'
    // < 'W'.
    EXPECT_EQ(calls, QStringList({"AK1AB", "DK1ABZ", "K1AB", "K1ABC", "K1ABCD", "K1ABD", "K1ACB", "KK1ABC", "VK2ABC",
                                  "W1ABC", "W1AW"}));
    EXPECT_EQ(scp.skippedLines(), 0);
}

// Lines that are not calls are skipped and counted; the rest of the file is taken.
TEST(ScpList, DamagedFilesSkipLinesThatAreNoCalls)
{
    struct Case {
        const char* what;
        QByteArray text;
        bool ok;
        int calls;
        int skipped;
        const char* error;
    };
    // Damage makes loadData return false, yet the good lines are still taken. The binary case
    // gives its length, 17, so the embedded \x00 byte is kept. In the third case
    // "VP2E/W1ABCDEFGHIJKLMNOP" has 23 characters, too long, and the second K1ABC is a duplicate,
    // so 3 lines are skipped and 1 call remains.
    const Case cases[] = {
        {"binary bytes", QByteArray("K1ABC\n\x01\x02\xff\x00\x7f\nW1AW\n", 17), false, 2, 1,
         "f.scp: 1 line was skipped, the first at line 2 (not a call: only letters, digits and '/' make one); "
         "the 2 calls of the other lines are taken"},
        {"a 10 MB line", "K1ABC\n" + QByteArray(10 * 1024 * 1024, 'A') + "\nW1AW", false, 2, 1,
         "f.scp: 1 line was skipped, the first at line 2 (longer than 20 characters)"},
        {"blank inside, too long, punctuation", "W1 AW\nK1ABC\nVP2E/W1ABCDEFGHIJKLMNOP\nK1ABC!\nK1ABC\n", false, 1, 3,
         "f.scp: 3 lines were skipped, the first at line 1 (not a call"},
        {"no last line end", "K1ABC\nW1AW", true, 2, 0, nullptr},
        {"empty", "", false, 0, 0, "f.scp holds no call"},
        {"only comments", "# nothing\n\n", false, 0, 0, "f.scp holds no call"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScpList scp;
        QString error;
        EXPECT_EQ(scp.loadData(c.text, QStringLiteral("f.scp"), &error), c.ok);
        EXPECT_EQ(scp.count(), c.calls);
        EXPECT_EQ(scp.skippedLines(), c.skipped);
        if (c.ok) {
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        } else {
            // Only the start of the message is compared, so each case pins the file name, the
            // count, the first bad line and the reason.
            EXPECT_TRUE(error.startsWith(QString::fromLatin1(c.error))) << error.toStdString();
        }
    }
}

TEST(ScpList, LoadFromFileAndTheStationsOwnFileWins)
{
    QTemporaryDir dir;
    // With no MASTER.SCP in the station directory, defaultScpPath falls back to the package path.
    // Once the file exists there, it is chosen.
    EXPECT_EQ(defaultScpPath(dir.path()), "/usr/share/hamradio-files/MASTER.SCP");
    qeb::test::writeAll(dir.filePath("MASTER.SCP"), kScp);
    EXPECT_EQ(defaultScpPath(dir.path()), dir.filePath("MASTER.SCP"));

    ScpList scp;
    QString error;
    EXPECT_TRUE(scp.load(dir.filePath("MASTER.SCP"), &error)) << error.toStdString();
    EXPECT_EQ(scp.count(), 11);
    // A failed load also empties the list: count drops from 11 to 0.
    EXPECT_FALSE(scp.load(dir.filePath("nope.scp"), &error));
    EXPECT_EQ(error, dir.filePath("nope.scp") + " not found");
    EXPECT_EQ(scp.count(), 0);
}

TEST(CheckPartial, PartialMatchesBestFirstWithTheirSource)
{
    CheckPartial cp;
    cp.setScp(scpFixture());
    // The five inputs give 2 log calls. " K1ABX " trims to a duplicate, "k1abc" upper-cases to
    // K1ABC, and the empty text and "N0 NEW" are rejected. callCount is 12: the 11 list calls plus
    // K1ABX, since K1ABC is shared.
    cp.setLogCalls(QStringList{"K1ABX", "k1abc", " K1ABX ", "", "N0 NEW"});
    EXPECT_EQ(cp.logCallCount(), 2);
    EXPECT_EQ(cp.callCount(), 12);

    struct Case {
        const char* typed;
        int limit;
        QStringList expected;
    };
    // For "k1ab" the exact K1AB comes first. Then come calls starting with the text, by length and
    // then bytes (K1ABC, K1ABD, K1ABX, K1ABCD), then the calls that only contain it. A limit of 3
    // cuts that list after K1ABD. " 1ABC " is trimmed, and no call starts with "1ABC", so only the
    // by-length order of containing calls shows.
    const Case cases[] = {
        // The text itself, then calls starting with it, then the others; shorter first.
        {"k1ab", 40, {"K1AB", "K1ABC*", "K1ABD", "K1ABX+", "K1ABCD", "AK1AB", "DK1ABZ", "KK1ABC"}},
        {"K1AB", 3, {"K1AB", "K1ABC*", "K1ABD"}},
        {" 1ABC ", 40, {"K1ABC*", "W1ABC", "K1ABCD", "KK1ABC"}},
        {"ABX", 40, {"K1ABX+"}},
        {"W1AW", 40, {"W1AW"}},
        {"VK2ABCD", 40, {}},
        {"K", 40, {}},   // fewer than two characters
        {"ZZ", 40, {}},
        {"K1\xc3\xa9", 40, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(marked(cp.partial(QString::fromUtf8(c.typed), c.limit)), c.expected);
    }
}

TEST(CheckPartial, NPlusOneListsCallsOneEditAway)
{
    CheckPartial cp;
    cp.setScp(scpFixture());
    cp.setLogCalls(QStringList{"K1ABX", "K1ABC"});
    struct Case {
        const char* typed;
        int limit;
        QStringList expected;
    };
    const Case cases[] = {
        // The log's calls first. One dropped (K1AB), changed (K1ABD, W1ABC, K1ABX), added
        // (K1ABCD, KK1ABC); not the call itself, not K1ACB (two characters swapped: two edits),
        // not AK1AB (two edits).
        {"K1ABC", 40, {"K1ABX*", "K1AB", "K1ABCD", "K1ABD", "KK1ABC", "W1ABC"}},
        {"k1abc", 2, {"K1ABX*", "K1AB"}},
        // Dropping either B gives K1AB once; K1ACB is one change away from this text.
        {"K1ABB", 40, {"K1ABC*", "K1ABX*", "K1AB", "K1ABD", "K1ACB"}},
        {"W1AX", 40, {"W1AW"}},
        {"QQQ", 40, {}},
        {"K", 40, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        QStringList got;
        // Only inLog is marked here, so "*" means the match came from the log whatever the list
        // holds.
        for (const CallMatch& m : cp.nPlusOne(QString::fromUtf8(c.typed), c.limit))
            got << m.call + (m.inLog ? "*" : "");
        EXPECT_EQ(got, c.expected);
    }
}

// The log's calls follow the log: added one by one, replaced when the log is opened again,
// kept when the call list is read again.
TEST(CheckPartial, LogCallsFollowTheLog)
{
    CheckPartial cp;
    cp.setScp(scpFixture());
    // Adding a call already present still returns true but does not count twice. Blank text and a
    // 33-character call return false, so the count stays 2 (N0NEW, W1AW).
    EXPECT_TRUE(cp.addLogCall(u"n0new"));
    EXPECT_TRUE(cp.addLogCall(u"N0NEW"));
    EXPECT_TRUE(cp.addLogCall(u"W1AW"));
    EXPECT_FALSE(cp.addLogCall(u"  "));
    EXPECT_FALSE(cp.addLogCall(QString(33, QLatin1Char('K'))));
    EXPECT_EQ(cp.logCallCount(), 2);
    EXPECT_EQ(marked(cp.partial(u"N0N")), QStringList{"N0NEW+"});
    EXPECT_EQ(marked(cp.partial(u"W1A")), QStringList({"W1AW*", "W1ABC"}));

    // Reading the list again keeps the log calls: N0NEW is still found, marked as log-only.
    cp.setScp(scpFixture()); // read again
    EXPECT_EQ(marked(cp.partial(u"N0N")), QStringList{"N0NEW+"});
    EXPECT_EQ(cp.logCallCount(), 2);

    LogGrid log;
    log.setRowCount(4);
    log.setCell(Colcall, 1, "K1ABC");
    log.setCell(Colcall, 2, "9A1A");
    // Loading from a LogGrid replaces the earlier log calls. Only the two filled call cells count,
    // so N0NEW disappears and W1AW loses its log mark.
    cp.setLogCalls(log);
    EXPECT_EQ(cp.logCallCount(), 2);
    EXPECT_TRUE(cp.partial(u"N0N").empty());
    EXPECT_EQ(marked(cp.partial(u"W1A")), QStringList({"W1AW", "W1ABC"}));
    EXPECT_EQ(marked(cp.partial(u"9A")), QStringList{"9A1A+"});
    // The typed call itself is never listed, and W1ABC needs two edits, so the answer is empty.
    EXPECT_EQ(marked(cp.nPlusOne(u"W1AW")), QStringList{}); // W1ABC is two edits away
    EXPECT_EQ(marked(cp.nPlusOne(u"9A1B")), QStringList{"9A1A+"});

    cp.clearLogCalls();
    // Clearing the log leaves only the list's 11 calls, and K1ABC loses its "*".
    EXPECT_EQ(cp.callCount(), 11);
    EXPECT_EQ(marked(cp.partial(u"K1ABC")), QStringList({"K1ABC", "K1ABCD", "KK1ABC"}));
}

// Many calls, so that the hash table grows and the pair lists get long.
TEST(CheckPartial, ManyLogCallsAgreeWithAPlainScan)
{
    CheckPartial cp;
    QStringList calls;
    for (int i = 0; i < 20000; ++i)
        calls << QStringLiteral("%1%2%3").arg(QChar('A' + i % 26)).arg(i % 10).arg(QString::number(i * 7919 % 100000, 36).toUpper());
    for (const QString& c : calls)
        cp.addLogCall(c);
    calls.removeDuplicates();
    EXPECT_EQ(cp.callCount(), calls.size());
    for (const QString typed : {"A0", "9Z", "B1AB", "1X"}) {
        int expected = 0;
        for (const QString& c : calls)
            expected += c.contains(typed);
        // A limit of 100000 exceeds any possible count, so the matcher's total must equal a plain
        // contains() scan over all calls.
        EXPECT_EQ(static_cast<int>(cp.partial(typed, 100000).size()), expected) << typed.toStdString();
    }
    const QString some = calls[12345];
    // A call typed in full ranks first among its own matches.
    EXPECT_EQ(cp.partial(some).front().call, some);
}

TEST(CheckPartial, PackageCallList)
{
    const QString path = QStringLiteral("/usr/share/hamradio-files/MASTER.SCP");
    if (!QFileInfo(path).isFile())
        GTEST_SKIP() << path.toStdString() << " is not installed";
    ScpList scp;
    QString error;
    ASSERT_TRUE(scp.load(path, &error)) << error.toStdString();
    EXPECT_GT(scp.count(), 80000);
    CheckPartial cp;
    cp.setScp(scp);
    const std::vector<CallMatch> w1aw = cp.partial(u"W1AW");
    ASSERT_FALSE(w1aw.empty());
    // W1AW must come first, from the list and not from the log.
    EXPECT_EQ(w1aw.front(), (CallMatch{"W1AW", false, true}));
}
