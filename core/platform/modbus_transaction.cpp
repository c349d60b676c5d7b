/*
 * Carries out one Modbus TCP exchange per call and turns libmodbus error numbers into an outcome
 * and a cause. ModbusTransact checks the register range, connects, sends through Send and reports
 * the socket to the caller around the exchange. Errors from connecting go to ConnectFailure and
 * errors from the request to RequestFailure, because the same number can mean different things in
 * each phase. The context is owned by a smart pointer, so each return closes the connection.
 */
#include "core/platform/modbus_transaction.h"

#include <modbus.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
// The kernel's tcp_info (glibc's copy lacks the received-byte count).
#include <linux/tcp.h>

#include <cerrno>
#include <cstddef>
#include <memory>

namespace {

// libmodbus separates closing the socket from freeing the context, so the deleter does both, in
// that order. unique_ptr does not call it for a null context.
struct ModbusFree {
    void operator()(modbus_t* ctx) const {
        modbus_close(ctx);
        modbus_free(ctx);
    }
};
using ModbusContext = std::unique_ptr<modbus_t, ModbusFree>;

constexpr int32_t kMaxUnitId = 247;

// libmodbus takes seconds and microseconds apart: 1500 ms becomes 1 and 500000.
void SetTimeout(modbus_t* ctx, int (*set)(modbus_t*, uint32_t, uint32_t), uint32_t ms) {
    // libmodbus takes no zero time-out; a millisecond stands for "at once".
    if (ms == 0) ms = 1;
    set(ctx, ms / 1000, (ms % 1000) * 1000);
}

ModbusReply Failure(ModbusOutcome outcome, std::string cause) {
    ModbusReply reply;
    reply.outcome = outcome;
    reply.cause = std::move(cause);
    return reply;
}

// Payload bytes that have arrived on the connection so far (0 when the kernel cannot tell).
uint64_t BytesReceived(int fd) {
    tcp_info info{};
    socklen_t length = sizeof info;
    if (::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &length) != 0) return 0;
    // The kernel fills in only as much of the structure as it knows and returns that length. If
    // the length stops short of this field, the field was not supplied.
    if (length < offsetof(tcp_info, tcpi_bytes_received) + sizeof info.tcpi_bytes_received) return 0;
    return info.tcpi_bytes_received;
}

// Repeats the name lookup only to learn whether it works. It runs on the calling thread and can
// block while the resolver waits.
bool HostResolves(const std::string& host, const std::string& service) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
    if (found) ::freeaddrinfo(found);
    return rc == 0;
}

ModbusReply ConnectFailure(int error, const std::string& host, const std::string& service) {
    if (error == ECONNREFUSED) {
        // libmodbus reports a name it cannot resolve as a refused connection.
        return Failure(ModbusOutcome::ConnectionError,
                       HostResolves(host, service) ? kModbusCauseRefused : kModbusCauseHostNotFound);
    }
    if (error == ETIMEDOUT || error == EINPROGRESS || error == EAGAIN) {
        return Failure(ModbusOutcome::ConnectionError, kModbusCauseConnectTimeout);
    }
    return Failure(ModbusOutcome::ConnectionError, std::string("connection failed: ") + modbus_strerror(error));
}

// Sorts what libmodbus reported after a request that failed; the connection is still open.
ModbusReply RequestFailure(int error, int fd) {
    // libmodbus numbers exception replies upward from MODBUS_ENOBASE, so the difference is the
    // protocol's own code: an illegal data address gives 2 and the cause "exception 2".
    if (error > MODBUS_ENOBASE && error <= EMBXGTAR) {
        ModbusReply reply = Failure(ModbusOutcome::Failed, "");
        reply.exceptionCode = error - MODBUS_ENOBASE;
        reply.cause = "exception " + std::to_string(reply.exceptionCode);
        return reply;
    }
    switch (error) {
        case EMBBADEXC:
        case EMBUNKEXC:
            return Failure(ModbusOutcome::Failed, "exception (unknown code)");
        case ETIMEDOUT:
            // A connection serves one request, so anything that came belongs to this answer.
            return Failure(ModbusOutcome::Failed, BytesReceived(fd) > 0 ? kModbusCauseShortReply : kModbusCauseNoAnswer);
        case EMBBADDATA:
        case EMBBADCRC:
        case EMBBADSLAVE:
            return Failure(ModbusOutcome::Failed, kModbusCauseMalformedReply);
        case EMBMDATA:
            return Failure(ModbusOutcome::Failed, kModbusCauseBadRange);
        // These mean the connection itself is gone, including when another thread shut the socket
        // down, so the outcome is ConnectionError rather than Failed.
        case ECONNRESET:
        case EPIPE:
        case ENOTCONN:
        case EBADF:
            return Failure(ModbusOutcome::ConnectionError, kModbusCauseDropped);
        default:
            return Failure(ModbusOutcome::ConnectionError, std::string("connection failed: ") + modbus_strerror(error));
    }
}

// For writes the number of registers comes from words or is 1, and request.count is ignored. Send
// relies on this check having passed.
bool RangeIsSendable(const ModbusRequest& request) {
    int32_t count = request.count;
    int32_t limit = MODBUS_MAX_READ_REGISTERS;
    if (request.function == ModbusFunction::WriteSingleRegister) {
        count = 1;
    } else if (request.function == ModbusFunction::WriteMultipleRegisters) {
        count = static_cast<int32_t>(request.words.size());
        limit = MODBUS_MAX_WRITE_REGISTERS;
    }
    // A write needs at least one word, since Send takes words.front() for a single register.
    if (request.function != ModbusFunction::ReadHoldingRegisters && request.words.empty()) return false;
    // Register addresses run from 0 to 65535, so start 65535 with count 1 gives 65536 and passes,
    // while count 2 is refused.
    return request.start >= 0 && count >= 1 && count <= limit && request.start + count <= 65536;
}

// Sends the request on the connected context; the number libmodbus returns (-1 on failure).
int Send(modbus_t* ctx, const ModbusRequest& request, std::vector<uint16_t>& words) {
    switch (request.function) {
        case ModbusFunction::ReadHoldingRegisters:
            // libmodbus writes straight into this buffer, so it must hold count registers before
            // the call.
            words.assign(static_cast<size_t>(request.count), 0);
            return modbus_read_registers(ctx, request.start, request.count, words.data());
        case ModbusFunction::WriteSingleRegister:
            return modbus_write_register(ctx, request.start, request.words.front());
        case ModbusFunction::WriteMultipleRegisters:
            return modbus_write_registers(ctx, request.start, static_cast<int>(request.words.size()),
                                          request.words.data());
    }
    return -1;
}

}  // namespace

// Both limits are included: 247 is kept, while 0 and 248 become 1.
int32_t ModbusUnitIdOrDefault(int32_t unitId) { return unitId >= 1 && unitId <= kMaxUnitId ? unitId : 1; }

ModbusReply ModbusTransact(const ModbusTarget& target, const ModbusRequest& request,
                           const std::function<void(int)>& onSocket) {
    // Checked before connecting, so a request that cannot be sent costs no network wait.
    if (!RangeIsSendable(request)) return Failure(ModbusOutcome::Failed, kModbusCauseBadRange);
    const std::string service = std::to_string(target.port);
    ModbusContext ctx(modbus_new_tcp_pi(target.host.c_str(), service.c_str()));
    if (!ctx) return Failure(ModbusOutcome::ConnectionError, "invalid host name");
    modbus_set_slave(ctx.get(), ModbusUnitIdOrDefault(target.unitId));
    // libmodbus waits for the connection as long as for an answer.
    SetTimeout(ctx.get(), modbus_set_response_timeout, target.connectTimeoutMs);
    if (modbus_connect(ctx.get()) != 0) return ConnectFailure(errno, target.host, service);
    // The response time-out held the connection limit until now and must be set again before
    // sending, or the answer would be awaited for the wrong time.
    SetTimeout(ctx.get(), modbus_set_response_timeout, target.answerTimeoutMs);
    SetTimeout(ctx.get(), modbus_set_byte_timeout, target.answerTimeoutMs);

    const int fd = modbus_get_socket(ctx.get());
    if (onSocket) onSocket(fd);
    ModbusReply reply;
    const int sent = Send(ctx.get(), request, reply.words);
    // errno is copied at once, because the system calls made while sorting the failure may
    // overwrite it.
    const int error = errno;
    if (sent < 0) {
        reply = RequestFailure(error, fd);
    } else if (request.function == ModbusFunction::ReadHoldingRegisters && sent != request.count) {
        // A read returning another number of registers than asked is rejected, so an Ok reply
        // holds exactly count words.
        reply = Failure(ModbusOutcome::Failed, kModbusCauseMalformedReply);
    } else {
        reply.outcome = ModbusOutcome::Ok;
    }
    if (reply.outcome != ModbusOutcome::Ok) reply.words.clear();
    // Announced while the descriptor is still open. Once ctx closes it, the system may give the
    // same number to another file, which a late shutdown would then hit.
    if (onSocket) onSocket(-1);
    return reply;
}
