// A datagram socket without the network: it records what is sent and what it is bound to, and
// a test hands it datagrams as if they had arrived.
#pragma once

#include "platform/DatagramSocket.h"

#include <QList>
#include <QPair>

namespace qeb::test {

class FakeDatagramSocket final : public DatagramSocket {
public:
    bool bind(quint16 port, QString* error = nullptr) override
    {
        if (refusedPort == port) {
            if (error)
                *error = QStringLiteral("The bound address is already in use");
            port_ = 0;
            return false;
        }
        port_ = port;
        ++binds;
        return true;
    }
    void unbind() override { port_ = 0; }
    bool isBound() const override { return port_ != 0; }
    quint16 boundPort() const override { return port_; }
    bool sendTo(const QByteArray& datagram, quint16 port, QString* error = nullptr) override
    {
        if (failSends) {
            if (error)
                *error = QStringLiteral("Network unreachable");
            return false;
        }
        sent.append({port, datagram});
        return true;
    }
    void arrive(const QByteArray& datagram) { emit datagramReceived(datagram); }
    void failReceiving() { emit receiveFailed(QStringLiteral("Connection refused")); }

    QList<QPair<quint16, QByteArray>> sent; // (port, bytes) in order
    quint16 refusedPort = 0;                // bind() to this port fails
    bool failSends = false;
    int binds = 0;

private:
    quint16 port_ = 0;
};

} // namespace qeb::test
