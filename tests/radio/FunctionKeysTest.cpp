// The function-key messages: filling in, the exchange check, where the text goes, and the
// automatic calling mode counted second by second.
#include "radio/FunctionKeys.h"

#include "core/Defaults.h"
#include "core/SharedState.h"
#include "fakes/FakeClock.h"
#include "fakes/RecordingPorts.h"

#include <gtest/gtest.h>

using namespace qeb;
using namespace qeb::test;

namespace {

struct Fixture {
    Fixture()
    {
        // The defaults are set first, so the call sign and contest abbreviation assigned next
        // replace whatever they put there.
        Misc_initialisevariables(st, QStringLiteral("/tmp/unused/"), clock);
        st.Mycall = QStringLiteral("ZL2ABC");
        st.contest_abbr = QStringLiteral("ABC");
        // The lambda returns a copy of ctx at each call, so a test that changes f.ctx later (as
        // the caption test does) is seen by the next caption, menu entry or send.
        keys.context = [this] { return ctx; };
        // All three outlets record into the same lists: a send appends the method and the text, a
        // switch-off appends the method, and every outlet reports the shared busy flag.
        for (FunctionKeys::Method m : {FunctionKeys::SerialKeyer, FunctionKeys::LinkProgram, FunctionKeys::CwDaemon})
            keys.setOutlet(m, {[this, m](const QString& t) { sent.append({m, t}); }, [this, m] { offs.append(m); },
                               [this] { return busy; }});
    }
    FakeClock clock;
    SharedState st;
    RecordingDialog dialogs;
    RecordingTrace trace;
    FunctionKeys keys{st, dialogs, trace, clock};
    // The DX call carries spaces on both sides, and captions and sends are expected as plain
    // "w1aw". The exchange is empty, which makes a message using the exchange placeholder fail its
    // check.
    MacroContext ctx{QStringLiteral("ABC"), QStringLiteral(" w1aw "), QStringLiteral("ZL2ABC"), 7,
                     QStringLiteral("599"), QString(), QStringLiteral("Joe")};
    // Each entry pairs the outlet's method, as an int, with the text it was given.
    QList<std::pair<int, QString>> sent;
    QList<int> offs;
    bool busy = false;
};

TEST(FunctionKeys, FillsInPlaceholdersInOrderAndWithoutRegardToCase)
{
    // Unlike the fixture, this context has an exchange that itself holds a placeholder.
    MacroContext c{QStringLiteral("ABC"), QStringLiteral(" W1AW "), QStringLiteral("ZL2ABC"), 7,
                   QStringLiteral("599"), QStringLiteral("<MYNAME> 14"), QStringLiteral("Joe")};
    const struct {
        const char* message;
        int serial;
        const char* expected;
    } cases[] = {
        {"ur <report> <number>", 7, "ur 599 007"},
        {"ur <report> <number>", 45, "ur 599 045"},
        {"ur <report> <number>", 1234, "ur 599 1234"},
        {"<DXCALL> de <MyCall>", 7, "W1AW de ZL2ABC"},
        {"cq <Contest_Abbr>", 7, "cq ABC"},
        // A filled-in exchange holding a later placeholder is filled in again.
        {"<exchange>", 7, "Joe 14"},
        {"<unknown> <dxcall", 7, "<unknown> <dxcall"},
    };
    // Serial 7 gives "007" and 45 gives "045", while 1234 stays "1234": serials are padded with
    // zeros to at least three digits. An unknown placeholder, and one with no closing bracket, are
    // left exactly as written.
    for (const auto& tc : cases) {
        c.serialNumber = tc.serial;
        EXPECT_EQ(replacevariables(QString::fromLatin1(tc.message), c), QString::fromLatin1(tc.expected)) << tc.message;
    }
    EXPECT_EQ(formatedinttostr(0), QStringLiteral("000"));
    // A caption shows only the opening of a message: this twenty-character text gives "cq cq ".
    EXPECT_EQ(functionKeyCaption(QStringLiteral("cq cq cq de <mycall>"), c), QStringLiteral("cq cq "));
}

TEST(FunctionKeys, SendsThroughTheOutletOfTheCwMethod)
{
    Fixture f;
    // With method 0 no outlet is used. F2 still has its text filled in and traced as "CWSend" ("ur
    // 599 007" at serial 7), but the transmit indicator stays off.
    f.st.cwmethod = 0;
    EXPECT_EQ(f.keys.functionKey(2), FunctionKeys::SendResult::NotSent);
    EXPECT_TRUE(f.sent.isEmpty());
    ASSERT_FALSE(f.trace.lines.isEmpty());
    EXPECT_EQ(f.trace.lines.last(), (TraceLine{QStringLiteral("CWSend"), QStringLiteral("ur 599 007")}));
    EXPECT_FALSE(f.keys.txOffShown());

    // The recorded pair is compared with the plain method number, so the outlet enum values match
    // cwmethod values 1 to 3. F5 sends the trimmed DX call, and RX-now switches off the outlet of
    // the current method.
    for (int method : {1, 2, 3}) {
        f.st.cwmethod = method;
        EXPECT_EQ(f.keys.functionKey(5), FunctionKeys::SendResult::Sent);
        ASSERT_FALSE(f.sent.isEmpty());
        EXPECT_EQ(f.sent.last(), std::make_pair(method, QStringLiteral("w1aw")));
        EXPECT_TRUE(f.keys.txOffShown());
        f.keys.SpeedButtonRXnowClick();
        EXPECT_EQ(f.offs.last(), method);
    }
    // sending() asks the busy function of the current method's outlet, so with method 0 it is
    // false even though busy is set.
    f.busy = true;
    EXPECT_TRUE(f.keys.sending());
    f.st.cwmethod = 0;
    EXPECT_FALSE(f.keys.sending());

    // The link program cannot say when it is done: the text counts as being sent for as long
    // as it takes at the CW speed (TU at 12 wpm: 2 characters of 10 units of 100 ms).
    f.keys.setOutlet(FunctionKeys::LinkProgram, {[&](const QString& t) { f.sent.append({2, t}); }, [] {}, {}});
    f.st.cwmethod = 2;
    f.st.CWspeedstring = QStringLiteral("12");
    EXPECT_EQ(estimatedSendingMs(QStringLiteral("TU"), 12), 2000);
    // F3 is taken to send "TU". One millisecond short of the 2000 ms estimate it is still sending,
    // and RX-now ends that at once.
    f.keys.functionKey(3);
    f.clock.setTick(f.clock.tickMs() + 1999);
    EXPECT_TRUE(f.keys.sending());
    f.keys.SpeedButtonRXnowClick();
    EXPECT_FALSE(f.keys.sending());
}

TEST(FunctionKeys, ExchangeCheckIsCaseSensitiveButFillingInIsNot)
{
    Fixture f;
    f.st.cwmethod = 1;
    int focusAsked = 0;
    QObject::connect(&f.keys, &FunctionKeys::noExchange, [&] { ++focusAsked; });
    // F6 needs the exchange, and the fixture's is empty. Nothing is sent, one error question is
    // asked, and noExchange is emitted once so the caller can move the focus.
    EXPECT_EQ(f.keys.functionKey(6), FunctionKeys::SendResult::NoExchange);
    EXPECT_TRUE(f.sent.isEmpty());
    ASSERT_EQ(f.dialogs.questions.size(), 1);
    EXPECT_EQ(f.dialogs.questions[0].caption, QStringLiteral("QEB Contest error"));
    EXPECT_EQ(f.dialogs.questions[0].text, QStringLiteral("No tx exchange entered"));
    EXPECT_EQ(focusAsked, 1);

    // The check only looks for the placeholder as written in lower case. The upper-case form
    // passes the check, is still filled in without regard to case, and gives the empty exchange:
    // "ur 599 ".
    EXPECT_EQ(f.keys.SendCWtext(QStringLiteral("ur <report> <EXCHANGE>")), FunctionKeys::SendResult::Sent);
    EXPECT_EQ(f.sent.last().second, QStringLiteral("ur 599 "));
}

TEST(FunctionKeys, CaptionsAndMenuEntriesFollowTheContact)
{
    Fixture f;
    // Index 0 is F1. The DX-call caption is trimmed, and a menu entry prefixes the full filled-in
    // text with its key name.
    const std::array<QString, 12> captions = f.keys.captions();
    EXPECT_EQ(captions[0], QStringLiteral("cq ABC"));
    EXPECT_EQ(captions[4], QStringLiteral("w1aw"));
    EXPECT_EQ(f.keys.menuEntry(1), QStringLiteral("F1 = cq ABC"));
    // A long call is cut to six characters in the caption, "DL1ABC", but the menu entry shows all
    // of "DL1ABCDEF/P".
    f.ctx.dxCall = QStringLiteral("DL1ABCDEF/P");
    EXPECT_EQ(f.keys.captions()[4], QStringLiteral("DL1ABC"));
    EXPECT_EQ(f.keys.menuEntry(7), QStringLiteral("F7 = DL1ABCDEF/P de ZL2ABC"));
}

// Delay 3 s, 3 tries: calls at 0, 3 and 6 s; the mode ends at 9 s.
TEST(FunctionKeys, AutoCallCallsEveryDelayAndEndsAfterMaxTriesPeriods)
{
    Fixture f;
    f.st.cwmethod = 1;
    // Starting the mode sends the first call itself, so second 0 is put in the list without being
    // checked.
    f.keys.startAutoCall(3);
    QList<int> callSeconds{0};
    int endSecond = -1;
    // Each DXpeditionZapp call stands for one second, with a delay of 3 and 3 tries. Running to 12
    // also shows that no call follows the end.
    for (int second = 1; second <= 12; ++second) {
        const int before = f.keys.callsSent();
        f.keys.DXpeditionZapp(3, 3);
        if (f.keys.callsSent() > before)
            callSeconds << second;
        // Only the first second at which the mode is off is kept.
        if (!f.keys.autoCallOn() && endSecond < 0)
            endSecond = second;
    }
    EXPECT_EQ(callSeconds, (QList<int>{0, 3, 6}));
    EXPECT_EQ(endSecond, 9);
    EXPECT_EQ(f.sent.size(), 3);
    // The automatic call is "DE" followed by the own call.
    EXPECT_EQ(f.sent.first().second, QStringLiteral("DE ZL2ABC"));
}

TEST(FunctionKeys, ManualMessageStopsAutoCallAndALoweredLimitDoesNotEndIt)
{
    Fixture f;
    f.st.cwmethod = 0; // the counters advance even when nothing can be sent
    f.keys.startAutoCall(3);
    // Six seconds with a limit of 10 give calls at 3 and 6; with the starting call that makes 3.
    for (int i = 0; i < 6; ++i)
        f.keys.DXpeditionZapp(3, 10);
    EXPECT_EQ(f.keys.callsSent(), 3);
    // Two periods are done; a limit of 1 is never met again.
    for (int i = 0; i < 9; ++i)
        f.keys.DXpeditionZapp(3, 1);
    EXPECT_TRUE(f.keys.autoCallOn());

    f.st.cwmethod = 1;
    // A manual F1 ends the automatic mode and sends its own text, "cq ABC".
    f.keys.functionKey(1);
    EXPECT_FALSE(f.keys.autoCallOn());
    EXPECT_EQ(f.sent.last().second, QStringLiteral("cq ABC"));
}

} // namespace
