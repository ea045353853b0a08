// One UDP socket on the loopback interface, as the station link and the log intake use it: it
// receives on 127.0.0.1 at a port, and it sends single datagrams to 127.0.0.1 at a port. Nothing
// is ever sent to or taken from another address.
//
// The socket only moves bytes: what a datagram means is decided by the link's parser, so every
// received datagram is delivered as it came, however long or strange.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QUdpSocket;

namespace qeb {

class DatagramSocket : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~DatagramSocket() override = default;

    // Receives on 127.0.0.1:`port` from now on, releasing an earlier binding first. False (with
    // `error`) when the port cannot be had; the socket then receives nothing.
    virtual bool bind(quint16 port, QString* error = nullptr) = 0;
    // Stops receiving and releases the port.
    virtual void unbind() = 0;
    virtual bool isBound() const = 0;
    // The port received on, 0 while not bound.
    virtual quint16 boundPort() const = 0;
    // Sends `datagram` as one datagram to 127.0.0.1:`port`. False (with `error`) when the system
    // refused it; a datagram nobody listens for is not an error.
    virtual bool sendTo(const QByteArray& datagram, quint16 port, QString* error = nullptr) = 0;

signals:
    // One datagram received, whole, in the order they came.
    void datagramReceived(const QByteArray& datagram);
    // The bound socket reported an error while receiving; it stays bound.
    void receiveFailed(const QString& error);
};

// The real socket (QUdpSocket). Datagrams are read on the event loop as they arrive.
class UdpDatagramSocket final : public DatagramSocket {
    Q_OBJECT
public:
    explicit UdpDatagramSocket(QObject* parent = nullptr);
    ~UdpDatagramSocket() override;

    bool bind(quint16 port, QString* error = nullptr) override;
    void unbind() override;
    bool isBound() const override;
    quint16 boundPort() const override;
    bool sendTo(const QByteArray& datagram, quint16 port, QString* error = nullptr) override;

private:
    void readPending();

    QUdpSocket* receiver_ = nullptr;
    QUdpSocket* sender_ = nullptr; // one sending socket for the whole run
};

// A socket that reaches nobody: it "binds" and "sends" without touching the network and never
// receives. The window tests and benchmarks run the station link on it.
class QuietDatagramSocket final : public DatagramSocket {
    Q_OBJECT
public:
    using DatagramSocket::DatagramSocket;
    bool bind(quint16 port, QString* = nullptr) override
    {
        port_ = port;
        return true;
    }
    void unbind() override { port_ = 0; }
    bool isBound() const override { return port_ != 0; }
    quint16 boundPort() const override { return port_; }
    bool sendTo(const QByteArray&, quint16, QString* = nullptr) override { return true; }

private:
    quint16 port_ = 0;
};

} // namespace qeb
