/*
 * Sends text and control requests to cwdaemon as UDP datagrams and turns its replies into signals.
 * Every datagram goes out through sendDatagram, which reads the target port from the shared
 * settings each time. send() filters the text through textRequest, splits it into pieces and puts
 * a reply request with a fresh token in front of the last piece. pendingToken_ holds that token
 * until readReplies sees its answer or "break". abort() clears the token before it sends, so
 * busy() turns false at once.
 */
#include "radio/CwDaemonSender.h"

#include "core/SharedState.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include <algorithm>

namespace qeb {

namespace {
// ESC opens every control request, so it is also stripped from text: typed text can then never
// start a request of its own.
constexpr char kEscape = '\x1b';
}

CwDaemonSender::CwDaemonSender(const SharedState& st, QObject* parent)
    : QObject(parent), st_(st), socket_(new QUdpSocket(this))
{
    // Port 0 lets the system pick a free port. If binding fails the socket stays unbound, every
    // send then fails with the socket's error text, and localPort() gives 0.
    socket_->bind(QHostAddress(QHostAddress::LocalHost), 0);
    connect(socket_, &QUdpSocket::readyRead, this, &CwDaemonSender::readReplies);
}

CwDaemonSender::~CwDaemonSender() = default;

quint16 CwDaemonSender::localPort() const
{
    return socket_->state() == QAbstractSocket::BoundState ? socket_->localPort() : 0;
}

QByteArray CwDaemonSender::textRequest(const QString& text)
{
    QByteArray bytes = text.toUpper().toLatin1();
    // Filtering happens after the upper-casing, so "cq+test~" leaves "CQTEST".
    bytes.removeIf([](char c) { return c == '+' || c == '-' || c == '~' || c == kEscape; });
    return bytes;
}

bool CwDaemonSender::sendDatagram(const QByteArray& datagram, QString* error)
{
    if (socket_->state() != QAbstractSocket::BoundState) {
        if (error)
            *error = QStringLiteral("cwdaemon: no socket to send from (") + socket_->errorString() + QStringLiteral(")");
        return false;
    }
    const int port = st_.cwdaemonport;
    // A value outside 1..65535 would not fit the quint16 cast below, so it is refused here.
    if (port <= 0 || port > 65535) {
        if (error)
            *error = QStringLiteral("cwdaemon: no valid port set (") + QString::number(port) + QStringLiteral(")");
        return false;
    }
    const qint64 sent =
        socket_->writeDatagram(datagram, QHostAddress(QHostAddress::LocalHost), static_cast<quint16>(port));
    // A short write counts as a failure just like an error (-1).
    if (sent != datagram.size()) {
        if (error)
            *error = QStringLiteral("cwdaemon: ") + socket_->errorString();
        return false;
    }
    return true;
}

bool CwDaemonSender::send(const QString& text, QString* error)
{
    const QByteArray bytes = textRequest(text);
    if (bytes.isEmpty())
        return true;
    // The reply request goes with the last piece only: its answer means everything is keyed.
    const QByteArray token = QByteArray::number(nextToken_++);
    for (qsizetype at = 0; at < bytes.size(); at += kMaxChunk) {
        // Example: 450 bytes go as pieces at 0, 200 and 400. Only at 400 is 400 + 200 >= 450, so
        // the reply request goes just before the last 50 bytes. Exactly 200 bytes make one piece
        // that is also the last.
        const bool last = at + kMaxChunk >= bytes.size();
        if (last && !sendDatagram(QByteArray(1, kEscape) + 'h' + token, error))
            return false;
        if (!sendDatagram(bytes.mid(at, kMaxChunk), error))
            return false;
    }
    // The token is kept only when every datagram went out. A newer send replaces it, so an answer
    // to an earlier text no longer matches.
    pendingToken_ = token;
    return true;
}

bool CwDaemonSender::setSpeed(int wpm, QString* error)
{
    // Example: 80 wpm is sent as 60 and 2 wpm as 4.
    const int speed = std::clamp(wpm, kMinSpeed, kMaxSpeed);
    return sendDatagram(QByteArray(1, kEscape) + '2' + QByteArray::number(speed), error);
}

bool CwDaemonSender::abort(QString* error)
{
    // The token is cleared even if the datagram fails, and a late "h" answer for the dropped text
    // is then ignored.
    pendingToken_.clear();
    return sendDatagram(QByteArray(1, kEscape) + '4', error);
}

void CwDaemonSender::readReplies()
{
    while (socket_->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket_->receiveDatagram();
        if (datagram.senderPort() != st_.cwdaemonport)
            continue; // only cwdaemon answers here
        // trimmed() strips the "\r\n" that cwdaemon appends.
        const QByteArray reply = datagram.data().trimmed();
        if (reply == "break") {
            pendingToken_.clear();
            emit sendingAborted();
        } else if (!pendingToken_.isEmpty() && reply == 'h' + pendingToken_) {
            pendingToken_.clear();
            emit sendingFinished();
        }
    }
}

} // namespace qeb
