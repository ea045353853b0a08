/*
 * Implements the loopback socket with two QUdpSocket objects: a sender made in the constructor and
 * kept for the object's life, and a receiver made by each bind and dropped by unbind. readPending
 * drains the receiver on readyRead and emits each datagram. Both it and the error relay compare
 * against receiver_, so a receiver that has been replaced goes quiet.
 */
#include "platform/DatagramSocket.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QUdpSocket>

namespace qeb {

UdpDatagramSocket::UdpDatagramSocket(QObject* parent) : DatagramSocket(parent), sender_(new QUdpSocket(this)) {}

UdpDatagramSocket::~UdpDatagramSocket() = default;

bool UdpDatagramSocket::bind(quint16 port, QString* error)
{
    // Unbinding first means a failed bind leaves the socket unbound rather than on its old port.
    unbind();
    receiver_ = new QUdpSocket(this);
    if (!receiver_->bind(QHostAddress::LocalHost, port)) {
        if (error)
            *error = receiver_->errorString();
        delete receiver_;
        receiver_ = nullptr;
        return false;
    }
    connect(receiver_, &QUdpSocket::readyRead, this, &UdpDatagramSocket::readPending);
    QUdpSocket* socket = receiver_;
    // The lambda captures this particular receiver, so errors from one that a later bind has
    // replaced are dropped.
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
    // deleteLater keeps the object alive until control returns to the event loop, so readPending
    // can still compare its pointer after a handler unbinds.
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
    // A receiver replaced while its datagrams were being read stops here.
    QUdpSocket* socket = receiver_;
    while (socket && socket == receiver_ && socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket->receiveDatagram();
        if (datagram.isValid())
            emit datagramReceived(datagram.data());
    }
}

} // namespace qeb
