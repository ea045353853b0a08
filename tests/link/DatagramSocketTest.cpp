// The real UDP socket on 127.0.0.1: datagrams arrive whole and in order, a new binding releases
// the old port, and sending to a port nobody listens on is no error.
#include "fakes/TestHelpers.h"
#include "platform/DatagramSocket.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace qeb;
using namespace qeb::test;

namespace {


} // namespace

TEST(DatagramSocket, DeliversWholeDatagramsInOrderAndRebindsCleanly)
{
    UdpDatagramSocket receiver;
    ASSERT_TRUE(receiver.bind(0)); // any free port
    const quint16 first = receiver.boundPort();
    ASSERT_NE(first, 0);
    QList<QByteArray> got;
    QObject::connect(&receiver, &DatagramSocket::datagramReceived, [&](const QByteArray& d) { got << d; });

    UdpDatagramSocket sender;
    const QByteArray big(60000, 'x');
    for (const QByteArray& d : {QByteArray("QEBCluster,ZAROzuzovo,0,ON\r\n"), QByteArray(), big})
        EXPECT_TRUE(sender.sendTo(d, first));
    ASSERT_TRUE(waitFor([&] { return got.size() == 3; })) << got.size();
    EXPECT_EQ(got[0], "QEBCluster,ZAROzuzovo,0,ON\r\n");
    EXPECT_TRUE(got[1].isEmpty());
    EXPECT_EQ(got[2], big);

    // Moved to another port: the first one is free for somebody else at once.
    ASSERT_TRUE(receiver.bind(0));
    EXPECT_NE(receiver.boundPort(), first);
    UdpDatagramSocket other;
    EXPECT_TRUE(other.bind(first));
    QString error;
    EXPECT_FALSE(receiver.bind(first, &error)); // now taken
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(receiver.isBound());

    // Nobody listening is no error for the sender.
    other.unbind();
    EXPECT_TRUE(sender.sendTo("hello\r\n", first));
}
