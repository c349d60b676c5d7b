#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/devices/gateways/gatix_cfg_reg_map.h"
#include "core/devices/gateways/gatix_modbus_view.h"
#include "core/devices/gateways/gatix_rtc_view.h"
#include "core/platform/date_time.h"
#include "core/platform/modbus_tcp_client.h"

inline constexpr int32_t kGatixRegisterCount = 65536;
// Causes of the results ModbusReadValue / ModbusReadBlock give without a request.
inline constexpr const char* kGatixCauseConnectionBroken = "connection broken";
inline constexpr const char* kGatixCauseBadAddress = "address out of range";
using TGatixRegisterImage = std::array<uint16_t, kGatixRegisterCount>;

// The IP gateway setup dialog's connection to its gateway, without the window: the register
// image, the loaded register map, the counters, the gateway's identity and run state, and
// the Modbus routines that every page uses.
//
// Traffic never blocks the caller. An operation (a connection check, a page's logged read or
// write, ...) is started with one of the Start... calls and advanced by Tick(), which the
// dialog calls from a timer: each step hands one request to the client's worker thread, or
// waits for a deadline on the program context's clock, and the next Tick() that finds the
// reply or the deadline runs the following step. One operation runs at a time; what the
// traffic brings changes the image, the map and the fields only inside Tick(), on the
// caller's thread. Every operation ends with a result (IGatixModbusView::OperationDone and
// LastResult()); the caller enables its controls again then.
//
// Routines are written as steps with continuations: each routine calls `then` exactly once
// with its result, possibly at once (a result without traffic). Routines may be called only
// from the steps of a running operation. Where the dialog's routines would let an error of
// the client escape (a refused or dropped connection outside ModbusReadValue and
// ModbusReadBlock), the operation ends there with outcome ConnectionError and the cause.
class GatixModbusSession {
public:
    template <class T>
    using Then = std::function<void(T)>;
    using Step = std::function<void()>;

    explicit GatixModbusSession(IGatixModbusView* view = nullptr);
    ~GatixModbusSession();
    GatixModbusSession(const GatixModbusSession&) = delete;
    GatixModbusSession& operator=(const GatixModbusSession&) = delete;

    void SetView(IGatixModbusView* view) { view_ = view ? view : &noView_; }

    // --- the dialog's data ---
    // Texts of the address and unit-ID edits.
    std::string ModbusIPAddressText = "192.168.1.1";
    std::string ModbusUnitIDText = "1";
    // Device ID of the edited element (a virtual device's in its full form), which the gateway's
    // radio ID is compared with.
    int32_t ElementDeviceID = 0;
    // The element's ID as the project's trees list it (a virtual device's in its virtual form),
    // which a message names so that the user finds the device; 0 means ElementDeviceID.
    int32_t ElementShownID = 0;
    // Failure counter of ModbusReadValue / ModbusReadBlock: 3 or more = connection broken.
    int32_t ModbusRWCnt = 0;
    bool ModbusConnectOK = false;
    // Variant and version of the gateway application whose map is loaded (-1 = none).
    int32_t ModbusAppVariant = -1;
    int32_t ModbusAppVersion = -1;
    // The message about an unsupported application, kept as the hint of the variant and
    // version labels (empty when none).
    std::string ModbusAppVariantHint;
    // Radio ID last read from the gateway (0 or below = unknown).
    int32_t ModbusDeviceID = 0;
    // -1 unknown, 0 running (no mode register), 1 running without TCP pipe, 2 running with
    // TCP pipe, 3 unlocked for configuration (application suspended).
    int32_t ModbusAppRunState = -1;
    TDateTime RTC_DeviceTime = 0;
    TDateTime RTC_LocalTime = 0;
    // The dialog's check box: the full read and write include the day plans and their send
    // settings (object types 13 to 15).
    bool DayPlanReadWriteCheck = false;
    // The simulated gateway application the dialog runs against (variant x 65536 + version);
    // 0 = the real gateway. While one is chosen, reads send nothing.
    int32_t SimulatedApp = 0;
    TZ9GatixCfgRegMap MBConfigMap;
    // Time-outs of every request (settable for a slow network).
    uint32_t ConnectTimeoutMs = 5000;
    uint32_t AnswerTimeoutMs = 3000;
    // The progress bar.
    int32_t ProgressPosition = 0;
    int32_t ProgressMax = 100;
    GatixProgressState ProgressState = GatixProgressState::Normal;

    // The register image: 65,536 words by register address; reads store into it, writes send from it.
    TGatixRegisterImage& ModbusTemp() { return *modbusTemp_; }
    const TGatixRegisterImage& ModbusTemp() const { return *modbusTemp_; }

    // --- operations ---
    bool StartConnectRead(bool ShowProgress, bool ReadRTC);
    bool StartReadValue(int32_t Addr, int32_t Mode, const std::string& LogText);
    bool StartReadBlock(int32_t Addr, bool IsLong, const std::string& LogText, int32_t Count);
    bool StartReadRegsLogged(int32_t Start, int32_t Count);
    bool StartWriteRegsLogged(int32_t Start, int32_t Count);
    // The dialog's Read and Write buttons: the whole configuration between the image and the
    // gateway, the write inside the gateway's lock sequence.
    bool StartModbusRead();
    bool StartModbusWrite();
    // The clock's read and set buttons; the set starts only when the map has the clock block
    // and "LockRTC".
    bool StartRTCRead();
    bool StartRTCReset();
    // An operation of its own: `begin` runs in the first Tick() and ends, through its
    // steps, with Finish(). False while another operation runs.
    bool StartOperation(GatixModbusOp op, Step begin);
    bool Busy() const { return op_.has_value(); }
    void Tick();
    const std::optional<GatixModbusResult>& LastResult() const { return lastResult_; }
    // The tick at which the running operation's pause ends; none while it does not pause.
    std::optional<uint32_t> PauseDeadline() const {
        return pause_ ? std::optional<uint32_t>(pause_->deadline) : std::nullopt;
    }

    // --- routines for the steps of an operation ---
    // Mode 0: one register; 1: registers Addr and Addr+1 as one 32-bit value (bit 31 cleared
    // in the result). -2 broken connection (nothing sent), -3 address outside 1..65533, -1
    // all attempts failed. A simulated application answers at once, from the image.
    void ModbusReadValue(int32_t Addr, int32_t Mode, const std::string& LogText, Then<int32_t> then);
    // Count registers (IsLong: Count pairs) from Addr in one request; the first two registers
    // as in ModbusReadValue, or -2, -3 (also when the block would end at 65534 or beyond), -1
    // (also, at once, while a simulated application is chosen).
    void ModbusReadBlock(int32_t Addr, bool IsLong, const std::string& LogText, int32_t Count, Then<int32_t> then);
    // Up to 3 attempts with the host and unit ID of the edits; logs the success or the failure.
    void ModbusReadRegsLogged(int32_t Start, int32_t Count, Then<bool> then);
    // Writes the image's words Start..Start+Count-1 (one register by function 6, more by 16),
    // up to 3 attempts; logs the success.
    void ModbusWriteRegsLogged(int32_t Start, int32_t Count, Then<bool> then);
    // The connection check and status read: 1 done, -1 the connection broke.
    void ModbusConnectRead(bool ShowProgress, bool ReadRTC, Then<int32_t> then);
    // A request with up to `attempts` attempts (at least one); `failedAttempt` (optional) is
    // told each failure that is followed by another attempt or the end. A refused or dropped
    // connection ends the operation.
    void Exchange(const ModbusRequest& request, int32_t attempts, Then<const ModbusReply&> failedAttempt,
                  Then<const ModbusReply&> then);
    void Pause(uint32_t ms, Step then);
    // Ends the running operation with its value: ok, or failed for the cause of the
    // operation's last failed request (`causeWithoutRequest` when none failed).
    void Finish(int32_t value, bool ok, const std::string& causeWithoutRequest = {});
    void Finish(GatixModbusResult result);

    // --- without traffic ---
    // Host and port from Text, or from the address edit when Text is empty. Returns 1.
    int32_t ModbusSetHost(const std::string& Text);
    // Image words Index and Index+1 as high and low word, ANDed with Mask when it is not 0;
    // a word beyond the image counts as 0.
    uint32_t GetModbusTemp32(int32_t Index, uint32_t Mask) const;
    // "$" and 8 hex digits of GetModbusTemp32 (Is32) or 4 of the word at Index.
    std::string GetModbusTempHex(int32_t Index, bool Is32) const;
    // Loads and installs the map of the gateway application (nothing when the pair is loaded).
    void SetModbusAppVariant(int32_t nVariant, int32_t nVersion);
    void ShowModbusRFID(int32_t ID);
    // State 0 or above becomes the run state; the panel shows the run state.
    void ShowAppRunState(int32_t State);
    // The clock values: Mode -1 forgets them, 1 takes them from the image; the view redraws.
    void UpdateRTCView(int32_t Mode);
    void SetProgress(int32_t position, int32_t max, GatixProgressState state);
    // The clock controls at the program context's time now.
    GatixRTCView RTCView() const;
    IGatixModbusView& View() const { return *view_; }

private:
    enum class AttemptRule {
        Counter,  // ModbusRWCnt counts; a broken connection counts as 3 failures
        Local,    // the routine counts; a broken connection ends the operation
    };
    struct PendingRequest {
        ModbusRequest request;
        bool submitted = false;
        int32_t attemptsLeft = 0;
        AttemptRule rule = AttemptRule::Local;
        Then<const ModbusReply&> failedAttempt;
        Then<const ModbusReply&> then;
    };
    struct PendingPause {
        uint32_t deadline = 0;
        Step then;
    };
    struct RunningOp {
        GatixModbusOp op = GatixModbusOp::Other;
        Step begin;
        bool begun = false;
        std::optional<GatixModbusResult> result;
    };
    // Locals of a running connection check.
    struct ConnectReadState {
        bool readRtc = false;
        int32_t variant = -1;
        bool limitRead = false;
        int32_t modeState = -1;
        Then<int32_t> then;
    };

    static std::string CauseOf(int32_t value);
    ModbusTarget RequestTarget() const;
    void Send(const ModbusRequest& request, int32_t attempts, AttemptRule rule, Then<const ModbusReply&> failedAttempt,
              Then<const ModbusReply&> then);
    void OnReply(ModbusReply reply);
    void EndOperationIfStalled();
    void TakeEditTarget();
    void SimulatedReadValue(int32_t Addr, bool is32, const std::string& LogText, Then<int32_t> then);
    void MoveProgressTo(int32_t position, bool forwardOnly);
    void Log(const std::string& line) { view_->AddLogLine(line); }

    // The connection check's steps.
    void ConnectReadVersion(int32_t version);
    void ConnectReadHwType();
    void ConnectReadBattery();
    void ConnectReadMode();
    void ConnectReadLock();
    void ConnectReadLockRegisters(size_t next);
    void ConnectReadClock();
    void ConnectReadDone();
    void ShowBattery(float voltage, float limit);

    IGatixModbusView noView_;
    IGatixModbusView* view_;
    std::unique_ptr<TGatixRegisterImage> modbusTemp_;
    ModbusTarget target_;
    std::optional<RunningOp> op_;
    std::optional<PendingRequest> pending_;
    std::optional<PendingPause> pause_;
    std::optional<ConnectReadState> connectRead_;
    std::optional<ModbusReply> lastFailure_;
    std::optional<GatixModbusResult> lastResult_;
    bool inTick_ = false;
    // Destroyed first: its destructor ends the request under way and joins the worker.
    ModbusTcpClient client_;
};
