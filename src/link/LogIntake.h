// The log intake: contacts that a digital-mode program on this computer (WSJT-X, JTDX and the
// like) logs arrive as ADIF records in UDP datagrams on 127.0.0.1:`PortLog1`, and each one goes
// into the open contest log through the same commit step as a contact logged here
// (Logbook::LogFT8QSO). There is deliberately no duplicate check and no multiplier update: the
// other program's operator has already decided to log the contact.
//
// Wire format, as the senders write it: one datagram holds one record, optionally preceded by an
// ADIF header ("<adif_ver:5>3.1.0 <programid:6>WSJT-X <EOH>") and followed by a line end. Tags
// may be in either case, values may be Latin-1/Windows-1252 or UTF-8 bytes, and lengths may count
// bytes or characters; the ADIF reader copes with all of that. A datagram is split at its first
// carriage return into two messages (the header line and the rest, or the record and its line
// end); each message that contains "<CALL:" (any case) is taken as a contact.
//
// Threading: everything runs on the thread that owns the object (the user-interface thread);
// the socket delivers datagrams through the event loop. The intake never blocks and never
// waits.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

namespace qeb {

class DatagramSocket;
class DialogPort;
class LogGrid;
class Logbook;
class TracePort;
struct SharedState;

class LogIntake : public QObject {
    Q_OBJECT
public:
    // The receive buffer holds 2047 bytes of a datagram and its terminating zero. A longer
    // datagram is refused whole: a record cut at the buffer's end would be logged without the
    // fields that followed the cut.
    static constexpr int kReceiveBufferSize = 2048;

    // Takes ownership of `socket` (it becomes a child of the intake).
    LogIntake(SharedState& state, Logbook& logbook, LogGrid& grid, DialogPort& dialogs, TracePort& trace,
              DatagramSocket* socket, QObject* parent = nullptr);
    ~LogIntake() override;

    // Listens on 127.0.0.1:`PortLog1` if `flagLogAcceptRemoteLogEntries` is set; otherwise does
    // nothing (an earlier binding stays as it is: the flag only counts at start-up). Called again
    // after `PortLog1` changed, it moves the receiver to the new port and releases the old one.
    // When the port cannot be had (taken, or not a port number) the intake is switched off:
    // the flag is cleared and the operator is told. True while listening afterwards.
    bool UDPSocket3startListening();
    // Stops receiving and releases the port.
    void stopListening();
    bool isListening() const;
    // The port listened on, 0 while not listening.
    quint16 listeningPort() const;
    DatagramSocket& socket() const { return *socket_; }

    // One received datagram: split into messages and process each. Public so the real socket's
    // signal and a test reach the same path.
    void WSocket3DataAvailable(const QByteArray& datagram);

    enum class MessageResult {
        NotARecord, // no "<CALL:": only the receive debug line
        Logged,     // in the grid, and in the log file unless that failed (the operator was told)
        Unreadable, // it claims to be a record but cannot be read as one; nothing logged
    };
    // Logs one message if it is a record.
    MessageResult ProcessmessageWS3(const QString& message);

signals:
    // A contact has been put into the log grid at `row` (the view shows it, the counter and the
    // entry panel follow). `savedToFile` is false when no log is open or the file could not be
    // written; the operator has already been told.
    void qsoLogged(int row, bool savedToFile);
    // A datagram that logged nothing: not ADIF, a record that cannot be read, too long, empty.
    void datagramRefused(const QByteArray& datagram);

private:
    SharedState& st_;
    Logbook& logbook_;
    LogGrid& grid_;
    DialogPort& dialogs_;
    TracePort& trace_;
    DatagramSocket* socket_;
};

// Blanks and control characters (everything up to U+0020) removed at both ends, as the intake
// trims each message before reading it.
QString trimBlanksAndControls(const QString& text);

} // namespace qeb
