#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// A TCP client connection over POSIX sockets. Connecting waits at most its time-out;
// reading takes single bytes from what has arrived and waits at most the read time-out
// for one; writing sends a whole buffer. Errors are reported by results and by
// Connected() turning false, never by exceptions.
class TcpSocket {
public:
    TcpSocket() = default;
    ~TcpSocket();
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    // Resolves `host` (a name or an address) and connects to `port`, waiting at most
    // `timeoutMs` in all; closes a previous connection first. False (with LastError()
    // telling why) when no address answered in time.
    bool Connect(const std::string& host, uint16_t port, uint32_t timeoutMs);
    void Close();

    // True while the connection exists and the peer has not closed it. Data the peer sent
    // before closing can still be read after Connected() turned false.
    bool Connected();
    // Bytes that have arrived and not been read yet.
    uint32_t Available() const;
    // Waits at most `timeoutMs` for one byte; false when none came (or the connection is gone).
    bool ReadByte(uint8_t& byte, uint32_t timeoutMs);
    // Sends all of `data`, waiting at most `timeoutMs` for room; false when the connection
    // failed or the time ran out (part of the data may have been sent).
    bool Write(std::string_view data, uint32_t timeoutMs);

    const std::string& LastError() const { return lastError_; }
    // The last Connect failed because the host answered that nothing listens at the port.
    bool Refused() const { return refused_; }
    int Handle() const { return fd_; }

private:
    bool ConnectOne(const void* address, uint32_t addressLength, int family, uint32_t timeoutMs);
    void NotePeerClosed();

    int fd_ = -1;
    bool peerClosed_ = false;
    bool refused_ = false;
    std::string lastError_;
};
