#pragma once
#include <cstdint>
#include <string>

#include "core/platform/modbus_transaction.h"

// What the IP gateway session shows: the setup dialog implements this; the session calls it
// from its Tick() (never from the worker thread). A modal box shown from one of these calls
// may run the event loop: a Tick() that comes meanwhile does nothing.

enum class GatixProgressState { Normal, Paused, Error };

// The operations a session runs, one at a time.
enum class GatixModbusOp {
    ConnectRead,
    ReadValue,
    ReadBlock,
    ReadRegsLogged,
    WriteRegsLogged,
    ModbusRead,   // the full read of the configuration
    ModbusWrite,  // the full write inside the lock sequence
    RTCRead,      // the gateway clock's read
    RTCReset,     // the gateway clock set to the PC's time
    Other
};

// How an operation ended. value: the routine's result (ModbusConnectRead 1 or -1,
// ModbusReadValue / ModbusReadBlock their value or -1, -2, -3, the logged routines 1 or 0;
// the full read and write and the clock operations 1 done, 0 ReadError / WriteError, -1
// their connection check failed).
// outcome and cause: Ok, or what made it fail (the last failed request's outcome and cause;
// ConnectionError when a dropped or refused connection stopped the operation).
struct GatixModbusResult {
    GatixModbusOp op = GatixModbusOp::Other;
    int32_t value = 0;
    ModbusOutcome outcome = ModbusOutcome::Ok;
    std::string cause;
    int32_t exceptionCode = 0;
};

// The gateway's radio ID label: hidden with "?" when unknown; red with " !" when it differs
// from the element's ID.
struct GatixRFIDView {
    bool visible = false;
    std::string text = "?";
    bool differs = false;
};

// The battery icon: icon 1 good (above 2.8 V), 2 weak, 3 at or below the gateway's limit.
struct GatixBatteryView {
    bool visible = false;
    int32_t icon = 0;
    std::string hint;
};

// The run-state panel: shown for states 1..3 with icon state + 4 of the state icon list.
struct GatixRunStateView {
    bool visible = false;
    int32_t icon = 0;
    std::string hint;
};

class IGatixModbusView {
public:
    virtual ~IGatixModbusView() = default;
    virtual void AddLogLine(const std::string&) {}
    virtual void ShowProgress(int32_t /*position*/, int32_t /*max*/, GatixProgressState) {}
    virtual void ShowMessage(const std::string&) {}
    // EnableModbusControls of the dialog (the connection check disables them; the caller
    // enables them again when its operation has ended).
    virtual void EnableModbusControls(bool) {}
    // A new variant and version were taken (SetModbusAppVariant steps 6 onward: labels,
    // caption, description, pages).
    virtual void AppVariantChanged() {}
    virtual void ShowModbusRFID(const GatixRFIDView&) {}
    virtual void ShowBattery(const GatixBatteryView&) {}
    virtual void ShowAppRunState(const GatixRunStateView&) {}
    // The clock values changed (mode -1 forgot them, 1 took them from the image; 0 only
    // redraws): the dialog redraws its clock controls from GatixModbusSession::RTCView().
    virtual void UpdateRTCView(int32_t /*mode*/) {}
    virtual void OperationDone(const GatixModbusResult&) {}

    // Hooks of the full read and write into the dialog's pages.
    // The grids into the register image before a full write; false when they could not all
    // be put there (the write then sends nothing).
    virtual bool GridsToModbusTemp() { return true; }
    // The register image into the grids after a full read.
    virtual void ModbusTempToGrids() {}
    // The pending-change mark (a full read or write that went through clears it with 0).
    virtual void SetModbusChangeMark(int32_t /*Bits*/) {}
    // The full read selects this item of the visibility combo (register 94 - 1).
    virtual void SelectSearchMode(int32_t /*itemIndex*/) {}
};
