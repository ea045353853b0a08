// The log intake: records that digital-mode programs send over UDP land in the open contest
// log, and nothing else does, whatever arrives.
#include "core/Defaults.h"
#include "core/LogGrid.h"
#include "core/SharedState.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeDatagramSocket.h"
#include "fakes/RecordingPorts.h"
#include "fakes/TestHelpers.h"
#include "link/LogIntake.h"
#include "logbook/Logbook.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qeb;
using namespace qeb::test;

namespace {


// A port nobody uses right now: a probe binds to port 0 and lets it go again.
quint16 freePort()
{
    // Returns 0 when the probe cannot bind at all, and the first test asserts against that.
    UdpDatagramSocket probe;
    if (!probe.bind(0))
        return 0;
    return probe.boundPort();
}

// WSJT-X's logged-ADIF datagram, byte for byte as it sends it.
const QByteArray kWsjtx =
    "<call:6>VK3ABC <gridsquare:4>QF22 <mode:3>FT8 <rst_sent:3>-10 <rst_rcvd:3>-07 <qso_date:8>20240316 "
    "<time_on:6>081530 <qso_date_off:8>20240316 <time_off:6>081645 <band:3>20m <freq:9>14.075523 "
    "<station_callsign:6>VK2XYZ <my_gridsquare:6>QF56od <tx_pwr:3>100 <eor>";

// JTDX: capitals, UTF-8 bytes, the name's length counted in characters ("Jörg" is 4).
const QByteArray kJtdx =
    "<CALL:5>DL1AB <GRIDSQUARE:4>JO62 <MODE:3>FT8 <RST_SENT:3>+02 <RST_RCVD:3>-05 <QSO_DATE:8>20240316 "
    "<TIME_ON:6>091200 <QSO_DATE_OFF:8>20240316 <TIME_OFF:6>091245 <BAND:3>20M <FREQ:9>14.074100 "
    "<STATION_CALLSIGN:6>VK2XYZ <MY_GRIDSQUARE:6>QF56od <TX_PWR:2>50 <NAME:4>J\xC3\xB6rg <EOR>";

// A record sent with its header, FT4 written as MFSK with its submode, the name in Latin-1.
const QByteArray kWithHeader =
    "WSJT-X ADIF Export\r\n<adif_ver:5>3.1.0\r\n<programid:6>WSJT-X\r\n<EOH>\r\n"
    "<call:5>JA1XY <gridsquare:4>PM95 <mode:4>MFSK <submode:3>FT4 <rst_sent:3>-12 <rst_rcvd:3>-15 "
    "<qso_date:8>20240316 <time_on:6>101500 <qso_date_off:8>20240316 <time_off:6>101530 <band:3>15m "
    "<freq:9>21.140000 <station_callsign:6>VK2XYZ <my_gridsquare:6>QF56od <tx_pwr:2>40 <name:4>J\xF6rg "
    "<eor>\r\n";

// The fixture builds a logbook, grid, dialogs and trace around one LogIntake and records its two
// signals. Members are destroyed in reverse order, so owner, declared after book, goes first and
// takes the intake with it while the book it uses still exists.
struct Desk {
    QTemporaryDir dir;
    SharedState st;
    // A fixed clock gives Misc_initialisevariables and the logbook the same moment on every run.
    FakeClock clock{QDateTime(QDate(2024, 3, 16), QTime(10, 30, 0), Qt::UTC)};
    LogGrid grid;
    RecordingDialog dialogs;
    RecordingTrace trace;
    Logbook book{st, grid, dialogs, trace, clock};
    LogIntake* intake = nullptr; // owned by `owner`
    QObject owner;
    // logged holds the (row, saved) pairs from qsoLogged, and refused holds the raw bytes of each
    // datagramRefused.
    QList<QPair<int, bool>> logged;
    QList<QByteArray> refused;

    // The socket goes straight to LogIntake. Tests that use a fake keep their own pointer to it
    // only to call arrive.
    explicit Desk(DatagramSocket* socket, bool openLog = true)
    {
        // Misc_initialisevariables sets DirLogs under the temporary directory, so it has to run
        // before mkpath creates that folder.
        Misc_initialisevariables(st, dir.path() + "/", clock);
        QDir().mkpath(st.DirLogs);
        // Intake is on by default. The tests that need it off clear the flag themselves.
        st.flagLogAcceptRemoteLogEntries = true;
        if (openLog)
            book.Createthelogbook(logPath());
        // The intake is built after the logbook may have been opened, so a record that arrives at
        // once finds it.
        intake = new LogIntake(st, book, grid, dialogs, trace, socket, &owner);
        QObject::connect(intake, &LogIntake::qsoLogged, [this](int row, bool saved) { logged.append({row, saved}); });
        QObject::connect(intake, &LogIntake::datagramRefused, [this](const QByteArray& d) { refused.append(d); });
    }
    QString logPath() const { return st.DirLogs + "ft8.adi"; }
    // Keeps each file line that contains "<EOR>", trimmed so that line ends don't affect the
    // comparison. Record i of the log is then element i.
    QList<QByteArray> fileRecords() const
    {
        QList<QByteArray> records;
        for (const QByteArray& line : readAll(logPath()).split('\n'))
            if (line.contains("<EOR>"))
                records.append(line.trimmed());
        return records;
    }
    // Picks the trace lines of one category, such as "UDP RX" or "Error".
    QList<TraceLine> linesOf(const QString& category) const
    {
        QList<TraceLine> found;
        for (const TraceLine& l : trace.lines)
            if (l.category == category)
                found.append(l);
        return found;
    }
};

} // namespace

// The file lines show the logbook rewriting each record in a fixed field order, with the band in
// capitals ("20m" to "20M"). The name is written in UTF-8 with its length in bytes: "Jörg" arrives
// as length 4 from JTDX and in Latin-1 from the header case, and both are written as <name:5>. The
// grid shows the band without its unit.
TEST(LogIntake, RecordsFromTheRealProgramsLandInTheOpenLogWithEveryField)
{
    struct Case {
        const char* sender;
        QByteArray datagram;
        QByteArray fileLine;
        QString call, band, mode, submode, name; // the grid's cells (it shows a submode as the mode)
    };
    const Case cases[] = {
        {"WSJT-X", kWsjtx,
         "<call:6>VK3ABC <gridsquare:4>QF22 <qso_date:8>20240316 <time_on:6>081530 <mode:3>FT8 <band:3>20M "
         "<FREQ:9>14.075523 <rst_sent:3>-10 <rst_rcvd:3>-07 <tx_pwr:3>100 <station_callsign:6>VK2XYZ "
         "<my_gridsquare:6>QF56od <QSO_DATE_OFF:8>20240316 <TIME_OFF:6>081645 <EOR>",
         "VK3ABC", "20", "FT8", "", ""},
        {"JTDX", kJtdx,
         "<call:5>DL1AB <gridsquare:4>JO62 <qso_date:8>20240316 <time_on:6>091200 <mode:3>FT8 <band:3>20M "
         "<FREQ:9>14.074100 <rst_sent:3>+02 <rst_rcvd:3>-05 <tx_pwr:2>50 <name:5>J\xC3\xB6rg "
         "<station_callsign:6>VK2XYZ <my_gridsquare:6>QF56od <QSO_DATE_OFF:8>20240316 <TIME_OFF:6>091245 <EOR>",
         "DL1AB", "20", "FT8", "", QString::fromUtf8("J\xC3\xB6rg")},
        {"WSJT-X with header", kWithHeader,
         "<call:5>JA1XY <gridsquare:4>PM95 <qso_date:8>20240316 <time_on:6>101500 <mode:4>MFSK <submode:3>FT4 "
         "<band:3>15M <FREQ:9>21.140000 <rst_sent:3>-12 <rst_rcvd:3>-15 <tx_pwr:2>40 <name:5>J\xC3\xB6rg "
         "<station_callsign:6>VK2XYZ <my_gridsquare:6>QF56od <QSO_DATE_OFF:8>20240316 <TIME_OFF:6>101530 <EOR>",
         "JA1XY", "15", "FT4", "FT4", QString::fromUtf8("J\xC3\xB6rg")},
    };

    Desk d(new UdpDatagramSocket);
    // Without this the seconds in time_on and time_off could be dropped, and the expected file
    // lines would not match.
    d.st.flag_ignoreseconds = false; // keep the seconds the programs send
    const quint16 port = freePort();
    ASSERT_NE(port, 0);
    d.st.PortLog1 = QString::number(port);
    // Listening reads PortLog1, so the port is set before the call.
    ASSERT_TRUE(d.intake->UDPSocket3startListening());
    EXPECT_EQ(d.intake->listeningPort(), port);

    UdpDatagramSocket sender;
    int sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sender);
        ASSERT_TRUE(sender.sendTo(c.datagram, port));
        ++sent;
        // A real socket does not deliver at once, so each send waits until qsoLogged has fired
        // once more.
        ASSERT_TRUE(waitFor([&] { return d.logged.size() == sent; })) << d.logged.size();
        const int row = d.logged.last().first;
        EXPECT_TRUE(d.logged.last().second);
        // Rows count from 1. After the first record, row 1 is filled and RowCount is 3, since the
        // test expects row + 2, and row 2 is the new empty row.
        EXPECT_EQ(row, sent); // the grid's rows 1, 2, 3
        // value() gives an empty array for a missing record, so a shortfall fails the comparison
        // instead of reading past the end.
        EXPECT_EQ(d.fileRecords().value(sent - 1), c.fileLine);
        EXPECT_EQ(d.grid.cell(Colcall, row), c.call);
        EXPECT_EQ(d.grid.cell(Colband, row), c.band);
        EXPECT_EQ(d.grid.cell(ColMode, row), c.mode);
        EXPECT_EQ(d.grid.cell(colsubmode, row), c.submode);
        EXPECT_EQ(d.grid.cell(ColName, row), c.name);
        EXPECT_EQ(d.grid.RowCount(), row + 2); // a new empty last row
    }
    EXPECT_TRUE(d.refused.isEmpty());
    EXPECT_TRUE(d.dialogs.questions.isEmpty());
    // The header line of the last one was only traced.
    EXPECT_TRUE(d.trace.lines.contains(TraceLine{"UDP RX", "UDP3 log 18 = WSJT-X ADIF Export"}));

    // Logged again by the other program: no duplicate check here, it is logged all the same.
    ASSERT_TRUE(sender.sendTo(kWsjtx, port));
    // The second copy of the same record is logged again, so the first and last file lines are
    // equal.
    ASSERT_TRUE(waitFor([&] { return d.logged.size() == 4; }));
    EXPECT_EQ(d.fileRecords().size(), 4);
    EXPECT_EQ(d.fileRecords().last(), d.fileRecords().first());
}

TEST(LogIntake, ListensOnlyWhenEnabledAndMovesToANewPort)
{
    Desk d(new UdpDatagramSocket);
    const quint16 first = freePort();
    d.st.PortLog1 = QString::number(first);
    d.st.flagLogAcceptRemoteLogEntries = false;
    // With the flag off, starting fails and binds nothing. The probe binding the same port proves
    // that.
    EXPECT_FALSE(d.intake->UDPSocket3startListening());
    UdpDatagramSocket probe;
    EXPECT_TRUE(probe.bind(first)); // nobody listens there
    // The probe lets the port go, so the intake can take it next.
    probe.unbind();

    d.st.flagLogAcceptRemoteLogEntries = true;
    ASSERT_TRUE(d.intake->UDPSocket3startListening());
    EXPECT_EQ(d.intake->listeningPort(), first);
    // The probe can no longer bind, which shows the intake really holds the port.
    EXPECT_FALSE(probe.bind(first));

    // Cleared later: the receiver keeps listening until the next start of the program.
    d.st.flagLogAcceptRemoteLogEntries = false;
    // Starting again with the flag cleared still succeeds and keeps the same port.
    EXPECT_TRUE(d.intake->UDPSocket3startListening());
    EXPECT_EQ(d.intake->listeningPort(), first);

    d.st.flagLogAcceptRemoteLogEntries = true;
    const quint16 second = freePort();
    d.st.PortLog1 = QString::number(second);
    ASSERT_TRUE(d.intake->UDPSocket3startListening());
    EXPECT_EQ(d.intake->listeningPort(), second);
    // Moving to a new port releases the old one.
    EXPECT_TRUE(probe.bind(first)); // the old port is free again

    UdpDatagramSocket sender;
    ASSERT_TRUE(sender.sendTo(kWsjtx, second));
    ASSERT_TRUE(waitFor([&] { return d.logged.size() == 1; }));
    EXPECT_TRUE(d.dialogs.questions.isEmpty());
}

// The cases are a port another socket holds, a non-number, zero, one above 65535 and empty. Each
// one must fail, leave the intake not listening, clear the accept flag and raise exactly one error
// dialog.
TEST(LogIntake, APortThatCannotBeHadSwitchesTheIntakeOff)
{
    UdpDatagramSocket holder;
    ASSERT_TRUE(holder.bind(0));
    const QString taken = QString::number(holder.boundPort());
    for (const QString& port : {taken, QString("abc"), QString("0"), QString("70000"), QString()}) {
        SCOPED_TRACE(port.toStdString());
        // A fresh Desk for each port resets the flag to true and the dialog count to zero.
        Desk d(new UdpDatagramSocket);
        d.st.PortLog1 = port;
        EXPECT_FALSE(d.intake->UDPSocket3startListening());
        EXPECT_FALSE(d.intake->isListening());
        EXPECT_FALSE(d.st.flagLogAcceptRemoteLogEntries);
        ASSERT_EQ(d.dialogs.questions.size(), 1);
        EXPECT_EQ(d.dialogs.questions[0].caption, "QEB Contest error");
        EXPECT_EQ(d.dialogs.questions[0].text, "Initializing UDP WS3");
        EXPECT_EQ(d.dialogs.questions[0].colour, d.st.clError);
    }
}

TEST(LogIntake, SplitsADatagramAtItsFirstLineEndAndTracesEachPart)
{
    const QString record = QString::fromLatin1(kWsjtx);
    // Builds the expected trace text, "UDP3 log <length> = <text>". text.size() is correct here
    // only because these texts are ASCII.
    const auto rx = [](const QString& text) { return "UDP3 log " + QString::number(text.size()) + " = " + text; };
    struct Case {
        const char* name;
        QByteArray datagram;
        QStringList traced; // the "UDP RX" lines, in order
        int logs = 1;
    };
    const Case cases[] = {
        {"the record alone", kWsjtx, {rx(record)}},
        // The blank remainder after the record is traced, and logs nothing.
        {"the record and CR LF", kWsjtx + "\r\n", {rx(record), rx("")}},
        // Line feeds only: the first becomes a blank, the others stay in the one message.
        {"a header with LF", "Export\n<adif_ver:5>3.1.0\n<EOH>\n" + kWsjtx,
         {rx("Export <adif_ver:5>3.1.0\n<EOH>\n" + record)}},
        {"a header with CR LF", "Export\r\n<EOH>\r\n" + kWsjtx + "\r\n",
         {rx("Export"), rx("<EOH>\r\n" + record)}},
        // Not a record; the length counts characters, and a face is one however it is stored.
        {"a chat line", "73 \xF0\x9F\x98\x80", {"UDP3 log 4 = 73 " + QString::fromUtf8("\xF0\x9F\x98\x80")}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every check follows arrive directly with no waiting, so the fake delivers within that
        // call.
        auto* socket = new FakeDatagramSocket;
        Desk d(socket);
        socket->arrive(c.datagram);
        EXPECT_EQ(d.logged.size(), c.logs);
        EXPECT_EQ(d.fileRecords().size(), c.logs);
        QStringList traced;
        for (const TraceLine& l : d.linesOf("UDP RX"))
            traced << l.text;
        EXPECT_EQ(traced, c.traced);
        EXPECT_TRUE(d.linesOf("Error").isEmpty());
    }
}

TEST(LogIntake, HostileDatagramsLogNothingAndTheIntakeGoesOn)
{
    // Every byte value from 255 down to 1, with no zero byte, so nothing cuts the text short.
    QByteArray binary;
    for (int i = 255; i > 0; --i)
        binary.append(static_cast<char>(i));
    QByteArray huge = kWsjtx;
    // A real record padded with 'x' to 65,000 bytes in all.
    huge.append(QByteArray(65000 - huge.size(), 'x'));
    // A record with a comment that makes the datagram just fit the buffer, or just not.
    const auto padded = [](int size) {
        // The head is 47 bytes and the tail 6. For 2048 bytes the comment is 2048 - 47 - 4 - 1 - 6
        // = 1990 'c', and for 2047 it is 1989. Both lengths have four digits, as the digits value
        // assumes.
        QByteArray head = "<call:5>K1ABC <band:3>20m <mode:3>FT8 <comment:";
        const QByteArray tail = " <eor>";
        const int digits = 4;
        const int comment = size - head.size() - digits - 1 - tail.size();
        return head + QByteArray::number(comment) + ">" + QByteArray(comment, 'c') + tail;
    };
    struct Case {
        const char* name;
        QByteArray datagram;
        bool logs;
        bool errorLine; // "WS3 log received ..."
    };
    const Case cases[] = {
        {"empty", QByteArray(), false, false},
        {"a sibling message", "QEBCluster,ZAROzuzovo,0,HELLO\r\n", false, false},
        {"binary", binary, false, false},
        {"binary with a call tag", "\xff\xfe<CALL:\x80\x81\x01<\x02>", false, true},
        {"a length that is not a number", "<call:x6>VK3ABC <mode:3>FT8 <band:3>20m <eor>", false, true},
        {"a record without a call", "<call:0> <mode:3>FT8 <band:3>20m <eor>", false, true},
        {"a tag broken off by a line end", "<call:5>K1ABC <mode:3>FT8\n<band:3\n>20m <eor>", false, true},
        {"65,000 bytes", huge, false, true},
        {"2048 bytes", padded(2048), false, true},
        {"2047 bytes", padded(2047), true, false},
    };
    // One Desk takes every case, so the trace, refusals and row count are reset or recorded per
    // datagram.
    auto* socket = new FakeDatagramSocket;
    Desk d(socket);
    // The file before any datagram arrives. It must still be the start of the file at the end, so
    // nothing gets rewritten.
    const QByteArray before = readAll(d.logPath());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        d.trace.lines.clear();
        d.refused.clear();
        const int rowsBefore = d.grid.RowCount();
        socket->arrive(c.datagram);
        EXPECT_EQ(d.grid.RowCount(), rowsBefore + (c.logs ? 1 : 0));
        // Each datagram that is not logged fires datagramRefused exactly once, and a logged one
        // fires it never.
        EXPECT_EQ(d.refused.size(), c.logs ? 0 : 1);
        const QList<TraceLine> errors = d.linesOf("Error");
        EXPECT_EQ(errors.size(), c.errorLine ? 1 : 0);
        // The guard keeps errors[0] from being read when the count check has already failed.
        if (c.errorLine && !errors.isEmpty()) {
            EXPECT_TRUE(errors[0].text.startsWith("WS3 log received ")) << errors[0].text.toStdString();
        }
    }
    // Only the 2047-byte padded record gets into the file.
    ASSERT_EQ(d.fileRecords().size(), 1); // only the record that fit
    EXPECT_TRUE(d.fileRecords()[0].startsWith("<call:5>K1ABC "));
    EXPECT_TRUE(readAll(d.logPath()).startsWith(before));

    // A burst of a thousand refused datagrams, and then a record is logged as usual.
    for (int i = 0; i < 1000; ++i)
        socket->arrive(i % 2 ? binary : QByteArray("<CALL:9>"));
    socket->arrive(kJtdx);
    ASSERT_EQ(d.fileRecords().size(), 2);
    EXPECT_TRUE(d.fileRecords()[1].startsWith("<call:5>DL1AB "));
    EXPECT_TRUE(d.dialogs.questions.isEmpty());
}

// Without an open log the record still fills row 1 of the grid, qsoLogged reports it as not saved,
// and one dialog asks for a log.
TEST(LogIntake, WithNoLogOpenTheOperatorIsToldAndTheRowStaysInTheView)
{
    auto* socket = new FakeDatagramSocket;
    Desk d(socket, /*openLog=*/false);
    socket->arrive(kWsjtx);
    ASSERT_EQ(d.logged.size(), 1);
    EXPECT_EQ(d.logged[0], qMakePair(1, false));
    EXPECT_EQ(d.grid.cell(Colcall, 1), "VK3ABC");
    ASSERT_EQ(d.dialogs.questions.size(), 1);
    EXPECT_EQ(d.dialogs.questions[0].caption, "Error Log is NOT defined");
    EXPECT_EQ(d.dialogs.questions[0].text, "Create or Open a log");
}
