#pragma once
#include <cstdint>
#include <string>

// One accepted loopback connection of a test peer. Reads and writes never block longer
// than their time-outs.
class LoopbackConnection {
public:
    LoopbackConnection() = default;
    explicit LoopbackConnection(int fd) : fd_(fd) {}
    ~LoopbackConnection();
    LoopbackConnection(LoopbackConnection&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    LoopbackConnection& operator=(LoopbackConnection&& other) noexcept;
    LoopbackConnection(const LoopbackConnection&) = delete;
    LoopbackConnection& operator=(const LoopbackConnection&) = delete;

    bool Valid() const { return fd_ >= 0; }
    int Fd() const { return fd_; }
    bool Write(const std::string& bytes);
    // Waits at most `timeoutMs` for the first byte, then takes what came up to `count`
    // bytes (0 = whatever arrived first). `closed` (when given) tells whether the program
    // closed its end.
    std::string Read(uint32_t timeoutMs, size_t count = 0, bool* closed = nullptr);
    void Close();

private:
    int fd_ = -1;
};

// A TCP listener on 127.0.0.1 at the port given, or at one the system picks (0).
class LoopbackListener {
public:
    explicit LoopbackListener(uint16_t port = 0);
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    bool Valid() const { return fd_ >= 0; }
    uint16_t Port() const { return port_; }
    // The errno of a failed bind or listen (EADDRINUSE for a port in use); 0 when listening.
    int Error() const { return error_; }
    // Waits at most `timeoutMs` for a connection; an invalid connection when none came.
    LoopbackConnection Accept(uint32_t timeoutMs);
    // Stops listening; later connects are refused.
    void Close();

private:
    int fd_ = -1;
    uint16_t port_ = 0;
    int error_ = 0;
};

// A loopback port held bound with nothing listening on it, for as long as the object lives:
// connects to it are refused, and no other socket of the machine is handed it meanwhile (not a
// test running beside, nor a connect's own port, which would connect to itself). A listener may
// still be opened on it explicitly, as a peer that comes back on its old port.
class RefusingLoopbackPort {
public:
    explicit RefusingLoopbackPort(uint16_t port = 0);
    ~RefusingLoopbackPort();
    RefusingLoopbackPort(const RefusingLoopbackPort&) = delete;
    RefusingLoopbackPort& operator=(const RefusingLoopbackPort&) = delete;

    bool Valid() const { return fd_ >= 0; }
    uint16_t Port() const { return port_; }

private:
    int fd_ = -1;
    uint16_t port_ = 0;
};
