#include "tests/sim/loopback_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace {

// A socket bound to 127.0.0.1:port (0: a port the system picks, returned in `port`);
// -1 with errno set when that fails.
int BoundLoopbackSocket(uint16_t& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    // A port is taken again at once after a restart, even while a connection of the listener
    // before is still closing (every socket on it must allow that); a port someone listens on
    // is still refused.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        // close may overwrite errno, and the listener's constructor reads errno after this returns
        // to fill in its error.
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    port = ntohs(addr.sin_port);
    return fd;
}

}  // namespace

LoopbackConnection::~LoopbackConnection() { Close(); }

LoopbackConnection& LoopbackConnection::operator=(LoopbackConnection&& other) noexcept {
    if (this != &other) {
        // The descriptor held so far would leak if it were merely overwritten; the source then
        // gets -1 so that one object alone closes the moved one.
        Close();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

void LoopbackConnection::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

// Resumes after partial sends until all bytes are out. The two-second limit counts from the start
// and is looked at only when a send makes no progress. MSG_NOSIGNAL turns a send to a closed peer
// into an error instead of a SIGPIPE that would end the test process.
bool LoopbackConnection::Write(const std::string& bytes) {
    size_t done = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (fd_ >= 0 && done < bytes.size()) {
        const ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
        if (std::chrono::steady_clock::now() > deadline) return false;
        pollfd pfd{fd_, POLLOUT, 0};
        ::poll(&pfd, 1, 10);
    }
    return fd_ >= 0;
}

std::string LoopbackConnection::Read(uint32_t timeoutMs, size_t count, bool* closed) {
    std::string out;
    if (closed) *closed = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (fd_ >= 0) {
        char buf[256];
        const ssize_t n = ::recv(fd_, buf, sizeof buf, MSG_DONTWAIT);
        if (n > 0) {
            out.append(buf, static_cast<size_t>(n));
            // `count` is the least to wait for, not a cut: with count 4 and 10 bytes waiting, all
            // 10 are returned.
            if (count == 0 || out.size() >= count) return out;
            continue;
        }
        // Zero is an orderly close; an error such as a reset counts as closed too. Bytes collected
        // before it are still returned.
        if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
            if (closed) *closed = true;
            return out;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        // Tested after the receive, so a time-out of 0 still takes what is already there.
        if (left <= 0) return out;
        pollfd pfd{fd_, POLLIN, 0};
        ::poll(&pfd, 1, static_cast<int>(left));
    }
    return out;
}

LoopbackListener::LoopbackListener(uint16_t port) : port_(port) {
    fd_ = BoundLoopbackSocket(port_);
    if (fd_ < 0) error_ = errno;
    if (fd_ >= 0 && ::listen(fd_, 4) != 0) {
        error_ = errno;
        Close();
    }
}

LoopbackListener::~LoopbackListener() { Close(); }

void LoopbackListener::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

LoopbackConnection LoopbackListener::Accept(uint32_t timeoutMs) {
    if (fd_ < 0) return {};
    pollfd pfd{fd_, POLLIN, 0};
    if (::poll(&pfd, 1, static_cast<int>(timeoutMs)) <= 0) return {};
    const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    // A failed accept gives -1, which makes the connection invalid just as a time-out does.
    return LoopbackConnection(fd);
}

RefusingLoopbackPort::RefusingLoopbackPort(uint16_t port) : port_(port) { fd_ = BoundLoopbackSocket(port_); }

RefusingLoopbackPort::~RefusingLoopbackPort() {
    if (fd_ >= 0) ::close(fd_);
}
