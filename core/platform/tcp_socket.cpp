/*
 * Carries a byte stream over one non-blocking TCP socket and lets poll() do the waiting. Connect
 * resolves the host and offers its addresses in turn to ConnectOne, which leaves a connected
 * descriptor in fd_ for reading and writing. ReadByte and Write try the socket call first and wait
 * only when it would block, against a deadline fixed on entry. A hang-up just sets peerClosed_ and
 * keeps the descriptor open, so bytes that arrived before it stay readable until Close.
 */
#include "core/platform/tcp_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>

namespace {

using SteadyClock = std::chrono::steady_clock;

// The floor at zero matters because poll() takes a negative time-out as endless.
int MsLeft(SteadyClock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

struct AddrInfoFree {
    void operator()(addrinfo* info) const { ::freeaddrinfo(info); }
};

}  // namespace

TcpSocket::~TcpSocket() { Close(); }

void TcpSocket::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    peerClosed_ = false;
}

bool TcpSocket::Connect(const std::string& host, uint16_t port, uint32_t timeoutMs) {
    Close();
    lastError_.clear();
    refused_ = false;
    // Set before the name lookup, so time spent resolving comes off what the addresses get: 3000
    // ms with a 400 ms lookup leaves 2600 ms for all of them together.
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    const int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
    if (rc != 0 || found == nullptr) {
        lastError_ = std::string("host not found: ") + ::gai_strerror(rc);
        return false;
    }
    std::unique_ptr<addrinfo, AddrInfoFree> list(found);
    for (addrinfo* a = list.get(); a != nullptr; a = a->ai_next) {
        const int left = MsLeft(deadline);
        if (left <= 0) break;
        if (ConnectOne(a->ai_addr, a->ai_addrlen, a->ai_family, static_cast<uint32_t>(left))) return true;
    }
    // Still empty only when the loop stopped before trying an address, as ConnectOne records a
    // reason for each failure; otherwise the last address's reason stands.
    if (lastError_.empty()) lastError_ = "connect timed out";
    return false;
}

bool TcpSocket::ConnectOne(const void* address, uint32_t addressLength, int family, uint32_t timeoutMs) {
    const int fd = ::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        lastError_ = std::strerror(errno);
        return false;
    }
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    int rc = ::connect(fd, static_cast<const sockaddr*>(address), addressLength);
    if (rc != 0 && errno == EINPROGRESS) {
        pollfd pfd{fd, POLLOUT, 0};
        do {
            rc = ::poll(&pfd, 1, static_cast<int>(timeoutMs));
        } while (rc < 0 && errno == EINTR);
        if (rc <= 0) {
            lastError_ = rc == 0 ? "connect timed out" : std::strerror(errno);
            ::close(fd);
            return false;
        }
        // Writable means only that the attempt has ended; SO_ERROR tells how. Putting its value
        // into errno lets the block below treat a late failure like an immediate one.
        int soError = 0;
        socklen_t len = sizeof soError;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len) != 0) soError = errno;
        rc = soError == 0 ? 0 : -1;
        errno = soError;
    }
    if (rc != 0) {
        lastError_ = std::strerror(errno);
        refused_ = errno == ECONNREFUSED;
        ::close(fd);
        return false;
    }
    fd_ = fd;
    peerClosed_ = false;
    return true;
}

void TcpSocket::NotePeerClosed() { peerClosed_ = true; }

bool TcpSocket::Connected() {
    if (fd_ < 0 || peerClosed_) return false;
    char probe = 0;
    // Peeking leaves the byte for ReadByte. Waiting data is found before the end of the stream, so
    // a peer's close can go unnoticed here until the buffered bytes are read.
    const ssize_t n = ::recv(fd_, &probe, 1, MSG_PEEK | MSG_DONTWAIT);
    if (n == 0) {
        NotePeerClosed();
        return false;
    }
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
        lastError_ = std::strerror(errno);
        NotePeerClosed();
        return false;
    }
    return true;
}

uint32_t TcpSocket::Available() const {
    if (fd_ < 0) return 0;
    int n = 0;
    if (::ioctl(fd_, FIONREAD, &n) != 0 || n < 0) return 0;
    return static_cast<uint32_t>(n);
}

// Does not look at peerClosed_, so leftovers can be drained after a hang-up. The first recv()
// comes before any check of the time, so a time-out of 0 still takes a byte that is already there.
bool TcpSocket::ReadByte(uint8_t& byte, uint32_t timeoutMs) {
    if (fd_ < 0) return false;
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const ssize_t n = ::recv(fd_, &byte, 1, MSG_DONTWAIT);
        if (n == 1) return true;
        if (n == 0) {
            NotePeerClosed();
            return false;
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            lastError_ = std::strerror(errno);
            NotePeerClosed();
            return false;
        }
        const int left = MsLeft(deadline);
        if (left <= 0) return false;
        pollfd pfd{fd_, POLLIN, 0};
        if (::poll(&pfd, 1, left) < 0 && errno != EINTR) return false;
    }
}

bool TcpSocket::Write(std::string_view data, uint32_t timeoutMs) {
    if (fd_ < 0 || peerClosed_) return false;
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
    size_t sent = 0;
    while (sent < data.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an EPIPE error; without it
        // SIGPIPE would by default end the process.
        const ssize_t n = ::send(fd_, data.data() + sent, data.size() - sent, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            lastError_ = std::strerror(errno);
            NotePeerClosed();
            return false;
        }
        // Reached only when the send buffer is full; the deadline covers the whole of the data,
        // not each piece.
        const int left = MsLeft(deadline);
        if (left <= 0) {
            lastError_ = "write timed out";
            return false;
        }
        pollfd pfd{fd_, POLLOUT, 0};
        if (::poll(&pfd, 1, left) < 0 && errno != EINTR) return false;
    }
    return true;
}
