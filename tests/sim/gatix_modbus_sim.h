#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/devices/gateways/gatix_cfg_reg_map.h"
#include "core/platform/date_time.h"

struct _modbus;
struct _modbus_mapping_t;
class LoopbackConnection;
class LoopbackListener;

// What a simulated IP gateway reports about itself.
struct GatixSimIdentity {
    uint16_t variant = 12;
    uint16_t version = 15;
    uint16_t hwType = 20;
    uint32_t radioId = 0x123456;
    uint16_t unitId = 1;
    uint16_t visibility = 1;
    uint16_t mode = 0;  // the gateway mode register (non-zero: TCP pipe active)
    float battery = 3.1f;
    float batteryLimit = 2.2f;
};

// What the gateway does with a request instead of answering it properly.
enum class GatixSimFault {
    None,
    Exception,        // an exception reply with the armed code
    ShortReply,       // the reply without its last word; the connection stays open
    DropBeforeReply,  // the connection is closed without a reply
    DropMidReply,     // half of the reply, then the connection is closed
    Silence,          // no reply; the connection stays open
};

// One request as the gateway received it.
struct GatixSimRequest {
    int unit = 0;
    int function = 0;
    int start = 0;
    int count = 0;
    std::vector<uint16_t> words;  // the written values (functions 6 and 16)
};

// An IP gateway on a libmodbus TCP server at 127.0.0.1 and a port the system picks (or one given):
// 65,536 holding registers laid out by a register map, with the application's identity,
// counts, clock, battery, lock registers and every object's blocks. libmodbus parses the
// requests and builds the replies on the accepted socket; the server runs on its own
// thread from Start() until Stop().
//
// The lock sequence: the unlock code in register 98 opens the fixed registers (94, 96, ...)
// and every configuration block, and 98 then reads the unlock code; where the map declares
// them, day-plan blocks (types 13, 14) also need "LockDP" open and their send settings (type
// 15) "LockSP"; the clock registers need "LockRTC" (not 98). The save-and-lock code closes
// "LockDP", "LockSP" or "LockRTC"; the run code in 98 closes all four and resumes the
// application. Data blocks, the restart register (93) and the lock registers are always
// writable; a write into a closed area is refused with exception 4 (our choice). Our choice
// too: a closed "LockDP", "LockSP" or "LockRTC" reads the save-and-lock code, whatever was
// written to close it; 98 reads what was last written.
//
// Our choice: the gateway answers only the unit ID it runs under; any other gets exception
// 11 (gateway target failed to respond). It runs under the ID register 96 held when it
// started, and takes a unit ID written into 96 over when the run code resumes it.
class GatixModbusSim {
public:
    explicit GatixModbusSim(const TZ9GatixCfgRegMap& layout, const GatixSimIdentity& identity = {});
    ~GatixModbusSim();
    GatixModbusSim(const GatixModbusSim&) = delete;
    GatixModbusSim& operator=(const GatixModbusSim&) = delete;

    // Listens at the port given, or at one the system picks (0), and starts serving; false when
    // the port could not be had.
    bool Start(uint16_t port = 0);
    // Closes the sockets and joins the server thread; later connects are refused.
    void Stop();
    uint16_t Port() const { return port_; }
    // "127.0.0.1:<port>", as the address edit of the dialog takes it.
    std::string HostText() const;

    uint16_t Reg(int32_t addr) const;
    void SetReg(int32_t addr, uint16_t value);
    std::vector<uint16_t> Regs(int32_t start, int32_t count) const;
    // An IEEE single in two registers, high word first.
    void SetSingle(int32_t addr, float value);

    // The next `requests` requests meet the fault (exceptionCode for GatixSimFault::Exception);
    // with `onlyStart` 0 or above, only requests that start at that register count.
    void ArmFault(GatixSimFault fault, int32_t requests, int32_t exceptionCode = 0, int32_t onlyStart = -1);
    // As above, for the next `requests` requests that `which` picks.
    void ArmFaultOn(GatixSimFault fault, int32_t requests, int32_t exceptionCode,
                    std::function<bool(const GatixSimRequest&)> which);
    void ClearFault();
    std::vector<GatixSimRequest> Requests() const;
    void ClearRequests();

    // The clock registers from "Year" on (the date and time the gateway keeps).
    void SetClock(const CalendarTime& time);
    CalendarTime Clock() const;

    // Data and configuration blocks start filled with this word per address.
    static uint16_t BlockWord(int32_t addr);

    // Puts plans in use into the day-plan blocks the layout has, as a gateway keeps them (a
    // day of fewer stamps repeats its last one, with no marker): a two-day plan (type 13) off
    // from 0:00, 100 % from 6:00 and automatic from 18:00 on its first day, 50 % all day on
    // the following days; a seven-day plan (type 14) 2700 K from 0:00 and on day d (0 =
    // Monday) 6500 K from (6 + d):00 and 4500 K from 20:00; their send settings (type 15) a
    // minute's period, off, colour temperature between stamps interpolated. Plans of more
    // stamps a day than these keep the rest empty, plans of fewer cut them. Their data
    // registers hold the output as at midnight: a two-day plan off, a seven-day plan 2700 K and,
    // in its third data word, the level 179 it gives its percent emulator.
    void FillDayPlans();

private:
    struct Armed {
        GatixSimFault fault = GatixSimFault::None;
        int32_t left = 0;
        int32_t exceptionCode = 0;
        std::function<bool(const GatixSimRequest&)> which;  // none: every request
    };
    void Fill(const GatixSimIdentity& identity);
    void Serve();
    void ServeConnection(LoopbackConnection& connection);
    bool Answer(LoopbackConnection& connection, const uint8_t* query, int length);
    void Respond(const uint8_t* query, int length);
    std::string CapturedReply(const uint8_t* query, int length, int connectionFd);
    bool WriteAllowed(int32_t start, int32_t count) const;
    void AfterWrite(int32_t start, int32_t count);
    bool IsOpen(int32_t lockKind) const;
    void TakeUnitIdAtRun();
    GatixSimFault TakeFault(const GatixSimRequest& request, int32_t& exceptionCode);

    TZ9GatixCfgRegMap layout_;
    mutable std::mutex mutex_;  // guards the registers, the faults and the request log
    _modbus* ctx_ = nullptr;
    _modbus_mapping_t* mapping_ = nullptr;
    Armed armed_;
    uint16_t unitId_ = 0;  // the unit ID the gateway answers
    std::vector<GatixSimRequest> requests_;
    std::unique_ptr<LoopbackListener> listener_;
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread server_;
};
