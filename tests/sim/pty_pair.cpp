/*
 * Creates a pseudo-terminal and exchanges bytes through its master end, while the program under
 * test opens the slave by path. The constructor must get through opening, granting, unlocking and
 * naming in that order; a failure in any of these leaves the master at -1 and the path empty.
 * Reads and writes retry on the non-blocking master until a deadline, and treat a slave that
 * nobody holds open as a pause, not an end.
 */
#include "tests/sim/pty_pair.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

PtyPair::PtyPair() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master_ < 0) return;
    if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
        ::close(master_);
        master_ = -1;
        return;
    }
    char name[128] = {};
    if (::ptsname_r(master_, name, sizeof name) != 0) {
        ::close(master_);
        master_ = -1;
        return;
    }
    slavePath_ = name;
    // Raw from the start, so nothing written before the program opens the slave is echoed
    // or translated.
    const int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    // Setting raw mode is best effort: if the slave can't be opened here, the pair still counts as
    // valid.
    if (slave >= 0) {
        termios tio{};
        if (::tcgetattr(slave, &tio) == 0) {
            ::cfmakeraw(&tio);
            ::tcsetattr(slave, TCSANOW, &tio);
        }
        ::close(slave);
    }
}

PtyPair::~PtyPair() {
    if (master_ >= 0) ::close(master_);
}

bool PtyPair::SlaveOpen() const {
    if (master_ < 0) return false;
    // poll reports POLLHUP without being asked for it, and the zero time-out makes this a mere
    // look that takes no data.
    pollfd pfd{master_, POLLIN, 0};
    return ::poll(&pfd, 1, 0) >= 0 && (pfd.revents & POLLHUP) == 0;
}

bool PtyPair::Write(const std::string& bytes) {
    size_t done = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        // A full buffer or an interrupting signal is retried within the two seconds; other errors
        // end the write, perhaps with part of the bytes already sent.
        if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
        if (std::chrono::steady_clock::now() > deadline) return false;
        pollfd pfd{master_, POLLOUT, 0};
        ::poll(&pfd, 1, 10);
    }
    return true;
}

std::string PtyPair::Read(uint32_t timeoutMs, size_t count) {
    std::string out;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        char buf[256];
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n > 0) {
            out.append(buf, static_cast<size_t>(n));
            // A chunk is kept whole, so more than `count` bytes can come back.
            if (count == 0 || out.size() >= count) return out;
            continue;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        // Waits are cut to 5 ms because poll returns at once on a hang-up and may not wake for a
        // program that opens the slave later.
        if (left <= 0) return out;
        // EIO: no one holds the slave open right now; wait a little and look again.
        pollfd pfd{master_, POLLIN, 0};
        ::poll(&pfd, 1, static_cast<int>(std::min<long>(left, 5)));
    }
}
