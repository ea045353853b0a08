// Sends CW through cwdaemon, the Morse daemon, over UDP on the loopback interface.
//
// Wire format (cwdaemon's requests, one request per datagram):
//   plain text          the text to key; cwdaemon queues it behind what it is sending
//   ESC "2" <wpm>       keying speed, 4 to 60 wpm (cwdaemon ignores other values)
//   ESC "4"             abort: stops keying at once and drops what is queued; cwdaemon
//                       answers "break\r\n"
//   ESC "h" <token>     reply request: cwdaemon answers "h" <token> "\r\n" once it has keyed the
//                       text of the next plain-text request
// In plain text cwdaemon reads "+" and "-" as "2 wpm faster/slower" and "~" as a half-space
// pause, not as characters to key.
//
// The sender has its own socket bound to 127.0.0.1 on a free port, because cwdaemon answers to
// the address a request came from. It talks only to 127.0.0.1, at the port in the shared
// settings (cwdaemonport), read afresh for every request.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QUdpSocket;

namespace qeb {

struct SharedState;

class CwDaemonSender : public QObject {
    Q_OBJECT
public:
    static constexpr int kMinSpeed = 4;
    static constexpr int kMaxSpeed = 60;
    // cwdaemon takes at most 256 bytes per request; longer texts go in pieces.
    static constexpr int kMaxChunk = 200;

    explicit CwDaemonSender(const SharedState& st, QObject* parent = nullptr);
    ~CwDaemonSender() override;

    // Queues `text` in cwdaemon (in capitals; "+", "-" and "~" left out, see above) with a
    // reply request, so sendingFinished() follows once all of it has been keyed. False, with
    // the reason, when the datagram could not be sent; empty text sends nothing and is true.
    bool send(const QString& text, QString* error = nullptr);
    // Sets the keying speed; a speed outside 4..60 wpm is clamped into that range.
    bool setSpeed(int wpm, QString* error = nullptr);
    // "TX OFF": stops keying at once and drops whatever is queued in cwdaemon.
    bool abort(QString* error = nullptr);

    // True from send() until the reply to the last text arrives or the sending is aborted.
    bool busy() const { return !pendingToken_.isEmpty(); }
    // The local port cwdaemon answers to (0 when the socket could not be bound).
    quint16 localPort() const;

    // The bytes send() puts on the wire for `text`, reply request excluded.
    static QByteArray textRequest(const QString& text);

signals:
    // Everything sent so far has been keyed.
    void sendingFinished();
    // cwdaemon confirmed an abort.
    void sendingAborted();

private:
    bool sendDatagram(const QByteArray& datagram, QString* error);
    void readReplies();

    const SharedState& st_;
    QUdpSocket* socket_;
    QByteArray pendingToken_;
    quint32 nextToken_ = 1;
};

} // namespace qeb
