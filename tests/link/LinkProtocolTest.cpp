// The link's wire format without sockets: how a datagram falls apart into messages, what each
// message asks for, and the exact bytes of every message this program sends.
#include "link/LinkProtocol.h"

#include "core/SharedState.h"

#include <gtest/gtest.h>

using namespace qeb;
using namespace qeb::link;

namespace {

struct SplitCase {
    const char* name;
    QByteArray datagram;
    QStringList expected;
};

QByteArray repeated(char c, int n) { return QByteArray(n, c); }

} // namespace

// Every row here holds one rule: a datagram gives the text before its first CR LF and the rest
// after it, each trimmed. Blank parts are dropped, and a second part equal to the first is dropped
// too, so at most two messages come out.
TEST(LinkProtocol, DatagramsSplitIntoAtMostTwoMessages)
{
    const QString on = QStringLiteral("QEBLog,ZAROzuzovo,0,ON");
    // 2046 single-byte characters put the two-byte UTF-8 character right at the 2047-byte cut,
    // with one byte inside and one outside, so only the 'a's are expected back.
    const QByteArray prefix2046 = repeated('a', 2046);
    // In the oversize row, the prefix "B,ZAROzuzovo,0," is 15 bytes, so 2047 - 15 = 2032 'x'
    // survive. In the line-feed row, "A\nB\n" gives "A B": the first LF turns into a space and the
    // trailing one is trimmed away. The zero-byte row passes an explicit length of 34, because a
    // plain literal would stop at the zero byte.
    const SplitCase cases[] = {
        {"same message twice acts once", "QEBLog,ZAROzuzovo,0,ON\r\nQEBLog,ZAROzuzovo,0,ON\r\n", {on}},
        {"two different messages in order", "A,ZAROzuzovo,0,ON\r\nB,ZAROzuzovo,0,OFF\r\n",
         {"A,ZAROzuzovo,0,ON", "B,ZAROzuzovo,0,OFF"}},
        {"a third line stays inside the second", "A\r\nB\r\nC\r\n", {"A", "B\r\nC"}},
        {"only blanks and line ends", " \r\n \t\r\n  ", {}},
        {"empty", "", {}},
        {"no CR LF", "QEBLog,ZAROzuzovo,0,ON", {on}},
        {"line feeds alone do not split", "A\nB\n", {"A B"}},
        {"control bytes trimmed, 8-bit bytes read as Windows-1252", "\x01\x02QEBLog,ZAROzuzovo,0,ON\xe9\x80",
         {on + QChar(0xE9) + QChar(0x20AC)}},
        {"UTF-8 read as UTF-8", "QEBCluster,ZAROzuzovo,9,C,\xc3\x96H2XYZ", {"QEBCluster,ZAROzuzovo,9,C," + QString(QChar(0xD6)) + "H2XYZ"}},
        {"a zero byte ends the text", QByteArray("QEBLog,ZAROzuzovo,0,ON\0,junk\r\nmore", 34), {on}},
        {"oversize datagram is cut at 2047 bytes", "B,ZAROzuzovo,0," + repeated('x', 3000),
         {"B,ZAROzuzovo,0," + QString(2047 - 15, 'x')}},
        {"65,000 bytes are cut the same way", repeated('y', 65000), {QString(2047, 'y')}},
        {"a cut inside a UTF-8 character drops only that character", prefix2046 + "\xc3\xa9" + repeated('z', 10),
         {QString::fromLatin1(prefix2046)}},
    };
    // The whole QStringList is compared, so both the count and the order of messages matter. The
    // row's name goes to the failure output.
    for (const SplitCase& c : cases)
        EXPECT_EQ(messagesInDatagram(c.datagram), c.expected) << c.name;
}

namespace {

// Later fields have defaults, so a row names only what it cares about. The loop still compares
// status, call and frequency on every row, so these defaults are expectations too.
struct ParseCase {
    QString line;
    MessageKind kind;
    QString sender;
    int status = 0;
    QString call = {};
    double frequencyMHz = 0;
    QString text = {};
};

} // namespace

// The rows show these rules. The second field must match "ZAROzuzovo" ignoring case, and a longer
// word is NotForUs. A code other than the single digits used here is Ignored. The status word is
// case-sensitive: "ON" is 2, "OFF" 0, and anything unrecognised is 1. CON and DIS give 3 and 4
// only from QEBCluster. A spot frequency skips the field's first two characters and reads kHz, so
// "xx14025.5" becomes 14.0255 MHz and "  7000" becomes 7.0.
TEST(LinkProtocol, MessagesParseByTheirCodeAndLetter)
{
    // The 1500-character first field must come back whole as the sender, not shortened.
    const QString longSender(1500, QLatin1Char('S'));
    const ParseCase cases[] = {
        {"no comma here", MessageKind::NoComma, ""},
        {"QEBLog,ZAROzuzovo,0,HELLO and more", MessageKind::Hello, "QEBLog"},
        {"QEBLog,ZAROzuzovo,0,HELL", MessageKind::Presence, "QEBLog", 1},
        {"QEBLog,zarozuzovo,0,ON", MessageKind::Presence, "QEBLog", 2},
        {"QEBLog,ZAROzuzovo,0,on", MessageKind::Presence, "QEBLog", 1},
        {"QEBLog,ZAROzuzovo,0,OFF", MessageKind::Presence, "QEBLog", 0},
        {"QEBRadio,ZAROzuzovo,0,CON", MessageKind::Presence, "QEBRadio", 1},
        {"QEBCluster,ZAROzuzovo,0,CON", MessageKind::Presence, "QEBCluster", 3},
        {"QEBCluster,ZAROzuzovo,0,DIS", MessageKind::Presence, "QEBCluster", 4},
        {"qebcluster,ZAROzuzovo,0,CON", MessageKind::Presence, "qebcluster", 1},
        {"QEBCluster,ZAROzuzovo,0", MessageKind::Ignored, "QEBCluster"},
        {"QEBCluster,ZAROzuzovo,00,ON", MessageKind::Ignored, "QEBCluster"},
        {"QEBCluster,ZAROzuzovo,7,C,X", MessageKind::Ignored, "QEBCluster"},
        {"QEBCluster,QEBLog,0,ON", MessageKind::NotForUs, "QEBCluster"},
        {"QEBCluster,ZAROzuzovoo,0,ON", MessageKind::NotForUs, "QEBCluster"},
        {"QEBCluster,ZAROzuzovo", MessageKind::NotForUs, "QEBCluster"},
        {QString(100, QLatin1Char(',')), MessageKind::NotForUs, ""},
        {"QEBLog,ZAROzuzovo,0," + QString(97, QLatin1Char(',')), MessageKind::Presence, "QEBLog", 1},
        {longSender + ",ZAROzuzovo,0,ON", MessageKind::Presence, longSender, 2},
        {"QEBCluster,ZAROzuzovo,1,C,DL1ABC,xx14025.5,cq test,more", MessageKind::Spot, "QEBCluster", 0, "DL1ABC", 14.0255},
        {"QEBCluster,ZAROzuzovo,1,C,K1ABC,  7000", MessageKind::Spot, "QEBCluster", 0, "K1ABC", 7.0},
        {"QEBCluster,ZAROzuzovo,1,C,DL1ABC,xxabc,1", MessageKind::BadSpot, "QEBCluster", 0, "DL1ABC", 0, "abc"},
        {"QEBCluster,ZAROzuzovo,1,C,DL1ABC", MessageKind::BadSpot, "QEBCluster", 0, ""},
        {"QEBCluster,ZAROzuzovo,1,L,DL1ABC,xx14025", MessageKind::Ignored, "QEBCluster"},
        {"QEBCluster,ZAROzuzovo,8,T,3,All,DX[1],Local,", MessageKind::ClusterTabs, "QEBCluster", 0, "", 0,
         "3,All,DX[1],Local,"},
        {"QEBCluster,ZAROzuzovo,8,F,3", MessageKind::Ignored, "QEBCluster"},
        {"QEBLink,ZAROzuzovo,9,C, dl1abc ", MessageKind::CallToEntry, "QEBLink", 0, "dl1abc"},
        {"QEBLink,ZAROzuzovo,9,M,CW", MessageKind::Ignored, "QEBLink"},
    };
    // Text is compared only for ClusterTabs and BadSpot, the two kinds whose rows fill it in. For
    // BadSpot it holds the unreadable frequency, without its first two characters.
    for (const ParseCase& c : cases) {
        const LinkMessage m = parseMessage(c.line);
        // Only the first 60 characters label a failure, so the 1500-character rows stay readable.
        const QString where = c.line.left(60);
        EXPECT_EQ(m.kind, c.kind) << where.toStdString();
        EXPECT_EQ(m.sender, c.sender) << where.toStdString();
        EXPECT_EQ(m.status, c.status) << where.toStdString();
        EXPECT_EQ(m.call, c.call) << where.toStdString();
        EXPECT_DOUBLE_EQ(m.frequencyMHz, c.frequencyMHz) << where.toStdString();
        if (c.kind == MessageKind::ClusterTabs || c.kind == MessageKind::BadSpot) {
            EXPECT_EQ(m.text, c.text) << where.toStdString();
        }
    }
}

TEST(LinkProtocol, EveryMessageSentHasItsExactText)
{
    // spotComment uses ContestName only while FlagAddContenstnameInDXSpot is set. Both results are
    // taken before the table, so each row is a plain pair. Either way the comment ends in two
    // spaces.
    SharedState st;
    st.ContestName = QStringLiteral("CQ WW");
    st.FlagAddContenstnameInDXSpot = true;
    const QString spotWithName = spotComment(st);
    st.FlagAddContenstnameInDXSpot = false;
    const QString spotPlain = spotComment(st);
    const std::pair<QString, const char*> cases[] = {
        {helloMessage(kCluster), "QEBCluster,0,HELLO"},
        {helloMessage(kEditor), "QEBEditor,0,HELLO"},
        {onMessage(kRadio), "QEBRadio,0,ON"},
        {offMessage(kLink), "QEBLink,0,OFF"},
        {clusterTabsRequest(), "QEBCluster,8,T,73"},
        {clusterFilterTab(0), "QEBCluster,8,F,0,73"},
        {clusterFilterTab(12), "QEBCluster,8,F,12,73"},
        {clusterAlertCall(" dl1abc"), "QEBCluster,3,L, dl1abc"},
        {clusterSpot("DL1ABC", "14025.5", spotWithName), "QEBCluster,6,DL1ABC,14025.5,CQ WW  "},
        {clusterSpot("DL1ABC", "14025.5", spotPlain), "QEBCluster,6,DL1ABC,14025.5,  "},
        {logbookFindCall("  DL1ABC "), "QEBLog,1,T,DL1ABC"},
        {logRecord("<CALL:6>DL1ABC <EOR>"), "<Command:3>LOG <CALL:6>DL1ABC <EOR>"},
        {linkMode("RTTY"), "QEBLink,9,M,RTTY"},
        {linkCwText("TU DL1ABC 5NN"), "QEBLink,9,T,TU DL1ABC 5NN"},
        {linkTxOff(), "QEBLink,9,X,73"},
        {linkTerminal(), "QEBLink,9,Z,73"},
    };
    // The expected texts are all ASCII, so reading them as UTF-8 only turns them into QStrings.
    for (const auto& [made, expected] : cases)
        EXPECT_EQ(made, QString::fromUtf8(expected));

    // datagramFor puts "ZAROzuzovo," in front of the message and CR LF after it.
    EXPECT_EQ(datagramFor(linkMode("CW")), QByteArray("ZAROzuzovo,QEBLink,9,M,CW\r\n"));
    // Text beyond ASCII goes out as UTF-8, as the program writes all its text.
    EXPECT_EQ(datagramFor(clusterAlertCall(QString(QChar(0xD6)) + "H2X")), QByteArray("ZAROzuzovo,QEBCluster,3,L,\xc3\x96H2X\r\n"));
}

TEST(LinkProtocol, SiblingPortsAndPortNumbers)
{
    // Each port field gets its own digit, so a name that maps to the wrong field shows up at once.
    // "6" appears in no expected value, so no listed name may resolve to PortContest.
    SharedState st;
    st.PortCluster = "1";
    st.portLog = "2";
    st.portLink = "3";
    st.PortRadio = "4";
    st.PortEditor = "5";
    st.PortContest = "6";
    // "qeblog" gives a null result, so the names are matched with case.
    const std::pair<QString, QString> ports[] = {
        {kCluster, "1"}, {kLog, "2"}, {kLink, "3"}, {kRadio, "4"}, {kEditor, "5"}, {kOwnName, {}}, {"qeblog", {}}};
    for (const auto& [name, port] : ports) {
        EXPECT_EQ(siblingPort(st, name), port) << name.toStdString();
        // QString equality treats null and empty as equal, so nullness is checked on its own.
        EXPECT_EQ(siblingPort(st, name).isNull(), port.isNull()) << name.toStdString();
    }
    // Surrounding spaces are accepted, and only 1 to 65535 is valid. Out of range, zero,
    // non-numeric, empty and negative text all give 0.
    const std::pair<const char*, quint16> numbers[] = {
        {"1946", 1946}, {" 8673 ", 8673}, {"65535", 65535}, {"65536", 0}, {"0", 0}, {"abc", 0}, {"", 0}, {"-5", 0}};
    for (const auto& [text, number] : numbers)
        EXPECT_EQ(portNumber(text), number) << text;
}
