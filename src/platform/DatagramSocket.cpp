#include "platform/DatagramSocket.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QVariant>

namespace qeb {

UdpDatagramSocket::UdpDatagramSocket(QObject* parent) : DatagramSocket(parent), sender_(new QUdpSocket(this)) {}

UdpDatagramSocket::~UdpDatagramSocket() = default;

bool UdpDatagramSocket::bind(quint16 port, QString* error)
{
    unbind();
    receiver_ = new QUdpSocket(this);
    if (!receiver_->bind(QHostAddress::LocalHost, port)) {
        if (error)
            *error = receiver_->errorString();
        delete receiver_;
        receiver_ = nullptr;
        return false;
    }
    // A large receive buffer, so that a burst (a cluster dumping its spots) is queued rather
    // than dropped while the user-interface thread is busy; the system caps it at its maximum.
    receiver_->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, QVariant(4 * 1024 * 1024));
    connect(receiver_, &QUdpSocket::readyRead, this, &UdpDatagramSocket::readPending);
    QUdpSocket* socket = receiver_;
    connect(receiver_, &QUdpSocket::errorOccurred, this, [this, socket] {
        if (socket == receiver_)
            emit receiveFailed(socket->errorString());
    });
    return true;
}

void UdpDatagramSocket::unbind()
{
    if (!receiver_)
        return;
    receiver_->close();
    receiver_->deleteLater();
    receiver_ = nullptr;
}

bool UdpDatagramSocket::isBound() const
{
    return receiver_ != nullptr;
}

quint16 UdpDatagramSocket::boundPort() const
{
    return receiver_ ? receiver_->localPort() : 0;
}

bool UdpDatagramSocket::sendTo(const QByteArray& datagram, quint16 port, QString* error)
{
    if (sender_->writeDatagram(datagram, QHostAddress::LocalHost, port) == datagram.size())
        return true;
    if (error)
        *error = sender_->errorString();
    return false;
}

void UdpDatagramSocket::readPending()
{
    // A receiver replaced while its datagrams were being read stops here. A long queue is read
    // in slices of about 2 ms, so a burst never keeps the user-interface thread from its other
    // events; the rest follows in the next pass of the event loop.
    QUdpSocket* socket = receiver_;
    QElapsedTimer busy;
    busy.start();
    while (socket && socket == receiver_ && socket->hasPendingDatagrams()) {
        if (busy.nsecsElapsed() > 2'000'000) {
            if (!resumeQueued_) {
                resumeQueued_ = true;
                QMetaObject::invokeMethod(this, [this] {
                    resumeQueued_ = false;
                    readPending();
                }, Qt::QueuedConnection);
            }
            return;
        }
        const QNetworkDatagram datagram = socket->receiveDatagram();
        if (datagram.isValid())
            emit datagramReceived(datagram.data());
    }
}

} // namespace qeb
