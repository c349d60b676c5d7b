#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One Modbus TCP request and its answer, carried out by libmodbus over a connection of
// its own (connect, one request, close), blocking the calling thread up to the time-outs.

enum class ModbusFunction : uint8_t {
    ReadHoldingRegisters = 3,
    WriteSingleRegister = 6,
    WriteMultipleRegisters = 16,
};

// Where a request goes and how long it may wait.
struct ModbusTarget {
    std::string host;  // a name or an address
    uint16_t port = 502;
    int32_t unitId = 1;  // 1..247; any other value is sent as 1
    uint32_t connectTimeoutMs = 5000;
    uint32_t answerTimeoutMs = 3000;  // for the first byte of the answer and between its bytes
};

struct ModbusRequest {
    ModbusFunction function = ModbusFunction::ReadHoldingRegisters;
    int32_t start = 0;
    int32_t count = 0;            // registers to read (function 3)
    std::vector<uint16_t> words;  // registers to write (functions 6 and 16; 6 sends the first)
};

// Ok; Failed: the gateway answered with an exception, the answer was short or malformed,
// or none came in time (worth another attempt); ConnectionError: the connection could
// not be made or was dropped.
enum class ModbusOutcome { Ok, Failed, ConnectionError };

// Causes named by a reply that is not Ok.
inline constexpr const char* kModbusCauseNoAnswer = "no answer";
inline constexpr const char* kModbusCauseShortReply = "short reply";
inline constexpr const char* kModbusCauseMalformedReply = "malformed reply";
inline constexpr const char* kModbusCauseRefused = "connection refused";
inline constexpr const char* kModbusCauseHostNotFound = "host not found";
inline constexpr const char* kModbusCauseDropped = "connection dropped";
inline constexpr const char* kModbusCauseConnectTimeout = "connection timed out";
inline constexpr const char* kModbusCauseBadRange = "registers out of range";

struct ModbusReply {
    ModbusOutcome outcome = ModbusOutcome::Failed;
    std::string cause;            // empty when Ok; "exception N" for an exception reply
    int32_t exceptionCode = 0;    // the gateway's exception code, 0 when it sent none
    std::vector<uint16_t> words;  // function 3 and Ok: exactly `count` checked values
};

// A unit ID the protocol can address (1..247), else 1.
int32_t ModbusUnitIdOrDefault(int32_t unitId);

// Carries out the request. `onSocket` (when set) is told the connected socket before the
// request is sent and -1 before it is closed, so that another thread may shut it down to
// end the wait early.
ModbusReply ModbusTransact(const ModbusTarget& target, const ModbusRequest& request,
                           const std::function<void(int)>& onSocket = {});
