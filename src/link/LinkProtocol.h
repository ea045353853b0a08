// The text protocol of the station link: the sibling programs (cluster client, link terminal,
// logbook, radio controller, editor) and this program exchange one-line messages, one UDP
// datagram each, on the loopback interface. This file holds the wire format and nothing else:
// no sockets, no state, so every rule can be checked byte for byte.
//
// Wire format
//   sender "," target "," code "," command-and-arguments CR LF
// Fields are cut at commas without quoting; the last field runs to the end of the line and may
// hold commas itself. The code is one character: "0" presence, "1" spots and look-ups, "3" alert
// list, "6" spot a call, "8" cluster filter tabs, "9" remote control. The one exception is the
// log record for the logbook program: "ZAROzuzovo,<Command:3>LOG " + one ADIF line, with no
// target and no code.
//
// Reading a datagram
//   - At most 2047 bytes of a datagram are read (the receive buffer keeps one byte for its
//     terminating zero); anything longer is cut there, and the text stops at a zero byte.
//   - The bytes are UTF-8 when they are valid UTF-8, otherwise Windows-1252, as everywhere else
//     in the program. A cut that splits a UTF-8 character drops the partial character rather
//     than turning the whole text into Windows-1252.
//   - Blanks and control characters are trimmed from both ends; the first line feed becomes a
//     blank; the text before the first carriage return is one message and the trimmed rest is a
//     second one, taken only when it differs from the first. So a datagram yields at most two
//     messages, and a repeated line acts once.
//   - Sender names, codes, letters and commands compare exactly; only the target compares
//     without regard to case.
#pragma once

#include "core/Colour.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace qeb {

struct SharedState;

namespace link {

// This program's name on the wire.
inline const QString kOwnName = QStringLiteral("ZAROzuzovo");

inline const QString kCluster = QStringLiteral("QEBCluster");
inline const QString kLog = QStringLiteral("QEBLog");
inline const QString kLink = QStringLiteral("QEBLink");
inline const QString kRadio = QStringLiteral("QEBRadio");
inline const QString kEditor = QStringLiteral("QEBEditor");

// The receive buffer holds 2048 bytes, one of which stays free for the terminating zero.
constexpr qsizetype kReceiveBufferSize = 2048;
constexpr qsizetype kReceiveLimit = kReceiveBufferSize - 1;

// --- Reading -----------------------------------------------------------------------------

// The text of one receipt as the receive buffer holds it: at most kReceiveLimit bytes, up to
// the first zero byte, decoded, with blanks and control characters trimmed from both ends.
QString receiptText(QByteArrayView datagram);

// The messages in a receipt's text, at most two (see the file comment). Empty for an empty text.
QStringList splitReceipt(const QString& text);

// Both steps at once: the messages one datagram carries.
QStringList messagesInDatagram(QByteArrayView datagram);

// What a received message asks for.
enum class MessageKind {
    NoComma,      // not a message at all: it has no comma
    NotForUs,     // addressed to another program (or to nobody)
    Hello,        // code "0", a command beginning with "HELLO"
    Presence,     // code "0", any other command: `status` holds the sender's new status
    Spot,         // code "1", letter "C": `call` and `frequencyMHz`
    BadSpot,      // code "1", letter "C", but the frequency is not a number
    ClusterTabs,  // code "8", letter "T": `text` is the filter tab list
    CallToEntry,  // code "9", letter "C": `call` goes into the entry panel
    Ignored,      // for us, but another code or letter
};

struct LinkMessage {
    MessageKind kind = MessageKind::NoComma;
    QString sender;
    QString target;
    QString code;
    QString rest;        // everything after the code's comma
    QString call;        // Spot, BadSpot, CallToEntry
    double frequencyMHz = 0; // Spot
    QString text;        // ClusterTabs: the tab list; BadSpot: the frequency text
    int status = 0;      // Presence: 0 to 4
};

// Parses one message line (as splitReceipt gives it).
LinkMessage parseMessage(const QString& line);

// The status a presence command sets for its sender: "OFF" 0, "ON" 2, and from the cluster
// program only "CON" 3 and "DIS" 4; anything else 1. ("HELLO" is answered, not mapped here.)
int presenceStatus(const QString& sender, const QString& command);

// Removes blanks and control characters (everything up to U+0020) from both ends.
QString trimControls(const QString& text);

// --- Writing -----------------------------------------------------------------------------

// "ZAROzuzovo," + message: the text as it is traced.
QString withOwnName(const QString& message);
// The datagram for a message: "ZAROzuzovo," + message + CR LF, as UTF-8.
QByteArray datagramFor(const QString& message);

// The texts after "ZAROzuzovo," of every message this program sends.
QString helloMessage(const QString& program);    // program + ",0,HELLO"
QString onMessage(const QString& program);       // program + ",0,ON" (answer to a HELLO)
QString offMessage(const QString& program);      // program + ",0,OFF" (shut-down)
QString clusterTabsRequest();                    // "QEBCluster,8,T,73"
QString clusterFilterTab(int position);          // "QEBCluster,8,F," + position + ",73"
QString clusterAlertCall(const QString& call);   // "QEBCluster,3,L," + call
QString clusterSpot(const QString& call, const QString& frequency, const QString& comment);
QString logbookFindCall(const QString& call);    // "QEBLog,1,T," + call trimmed
QString logRecord(const QString& adifLine);      // "<Command:3>LOG " + ADIF line
QString linkMode(const QString& mode);           // "QEBLink,9,M," + mode
QString linkCwText(const QString& text);         // "QEBLink,9,T," + text
QString linkTxOff();                             // "QEBLink,9,X,73"
QString linkTerminal();                          // "QEBLink,9,Z,73"

// The comment of a "Spot DX" message: the contest name and two blanks when the contest name is
// to be added, else two blanks.
QString spotComment(const SharedState& st);

// --- The sibling programs ------------------------------------------------------------------

// The status lamps of the main window.
enum class Lamp { Cluster, Log, Link, Radio, Own };

struct LampLook {
    QString letter;
    QString hint;
    Colour colour = 0;
};

// The lamp colour of a status value 0 to 4: red, yellow, lime, aqua, fuchsia.
Colour statusColour(int status);

// The port (decimal text) of a sibling program by its wire name; a null string for any other
// name, this program's own included.
QString siblingPort(const SharedState& st, const QString& program);

// A port text as a port number; 0 when it is not a number from 1 to 65535.
quint16 portNumber(const QString& text);

} // namespace link
} // namespace qeb
