/*
 * Tests the TCP socket against a listener on loopback: connecting, carrying bytes, and ending
 * waits in time. The listener hands out the far end as a connection, which the tests use to answer
 * or to hang up. A false from ReadByte may mean a time-out or a closed peer, and Connected tells
 * the two apart afterwards.
 */
#include "core/platform/tcp_socket.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/sim/loopback_listener.h"

namespace VORNA_UNITY_ID {

namespace {

using std::chrono::steady_clock;

TEST(TcpSocket, ConnectsReadsAndWritesOnLoopback) {
    LoopbackListener listener;
    ASSERT_TRUE(listener.Valid());
    TcpSocket client;
    ASSERT_TRUE(client.Connect("127.0.0.1", listener.Port(), 2000)) << client.LastError();
    LoopbackConnection peer = listener.Accept(2000);
    ASSERT_TRUE(peer.Valid());
    EXPECT_TRUE(client.Connected());

    ASSERT_TRUE(client.Write(":T0\r", 1000));
    EXPECT_EQ(peer.Read(2000, 4), ":T0\r");

    // Nine characters and a zero byte make the ten that the loop below counts; the zero must
    // arrive like any other byte.
    ASSERT_TRUE(peer.Write(std::string(":T00A55B\r") + '\0'));
    std::string got;
    uint8_t b = 0;
    while (got.size() < 10 && client.ReadByte(b, 1000)) got.push_back(static_cast<char>(b));
    EXPECT_EQ(got, std::string(":T00A55B\r") + '\0');

    const auto start = steady_clock::now();
    EXPECT_FALSE(client.ReadByte(b, 20));
    EXPECT_LT(steady_clock::now() - start, std::chrono::milliseconds(500)) << "the read time-out bounds the wait";
    // A read that times out leaves the connection open for the next one.
    EXPECT_TRUE(client.Connected());
}

TEST(TcpSocket, PeerClosingMidFrameLeavesWhatArrivedReadable) {
    LoopbackListener listener;
    ASSERT_TRUE(listener.Valid());
    TcpSocket client;
    ASSERT_TRUE(client.Connect("localhost", listener.Port(), 2000)) << client.LastError();
    LoopbackConnection peer = listener.Accept(2000);
    ASSERT_TRUE(peer.Write(":S06"));
    // The three bytes sent before the close are still delivered; the end of the stream shows only
    // after them.
    peer.Close();
    std::string got;
    uint8_t b = 0;
    while (client.ReadByte(b, 200)) got.push_back(static_cast<char>(b));
    EXPECT_EQ(got, ":S06");
    EXPECT_FALSE(client.Connected());
    EXPECT_FALSE(client.Write(":S.\r", 100));
}

TEST(TcpSocket, RefusedAndUnresolvableEndQuicklyWithAReason) {
    TcpSocket client;
    const RefusingLoopbackPort nobody;
    const auto start = steady_clock::now();
    EXPECT_FALSE(client.Connect("127.0.0.1", nobody.Port(), 2000));
    EXPECT_FALSE(client.LastError().empty());
    EXPECT_FALSE(client.Connected());
    // The same socket object is used again after a failed connect.
    EXPECT_FALSE(client.Connect("no-such-host.invalid", 9500, 2000));
    EXPECT_FALSE(client.LastError().empty());
    EXPECT_LT(steady_clock::now() - start, std::chrono::seconds(5));
    uint8_t b = 0;
    EXPECT_FALSE(client.ReadByte(b, 10));
    EXPECT_EQ(client.Available(), 0u);
}

TEST(TcpSocket, ConnectWaitsNoLongerThanItsTimeOut) {
    // A listener whose backlog is full leaves further connects hanging in the handshake.
    LoopbackListener listener;
    ASSERT_TRUE(listener.Valid());
    // Holding the sockets keeps their places in the backlog taken; closing them might let later
    // connects through.
    std::vector<std::unique_ptr<TcpSocket>> fillers;
    bool hung = false;
    for (int i = 0; i < 64 && !hung; ++i) {
        auto s = std::make_unique<TcpSocket>();
        const auto start = steady_clock::now();
        const bool ok = s->Connect("127.0.0.1", listener.Port(), 150);
        const auto took = steady_clock::now() - start;
        // Ten times the 150 ms asked for, as room for a busy machine.
        EXPECT_LT(took, std::chrono::milliseconds(1500));
        // The first connect that fails is the hanging one looked for, so the loop ends there.
        if (!ok) hung = true;
        fillers.push_back(std::move(s));
    }
    if (!hung) GTEST_SKIP() << "the system accepted every connect; no hanging handshake to time out";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
