// The connection check and status read of the IP gateway session (ModbusConnectRead).
#include <bit>

#include "core/devices/gateways/gatix_lock_codes.h"
#include "core/devices/gateways/gatix_modbus_log.h"
#include "core/devices/gateways/gatix_modbus_session.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/number_format.h"
#include "core/model/text_helpers.h"

namespace {

// These addresses are fixed and not looked up in MBConfigMap, so the variant and version can be
// read before SetModbusAppVariant has been told either of them.
constexpr int32_t kLockAddr = 98;
constexpr int32_t kVariantAddr = 90;
constexpr int32_t kVersionAddr = 92;
constexpr int32_t kProgressMax = 999;
constexpr int32_t kProgressStart = 50;
constexpr float kBatteryGood = 2.8f;
constexpr int32_t kModeNone = -1;

// The lock registers read after register 98, with their log texts.
struct LockRegister {
    int32_t kind;
    const char* logText;
};
// ConnectReadLockRegisters walks this table in order, one request after the other; a kind without
// an address in the map is passed over.
constexpr LockRegister kLockRegisters[] = {{rkLockSP, "LockSP"}, {rkLockDP, "LockDP"}, {rkLockRTC, "LockRTC"}};

std::string LockLogText() {
    return "Lock (run " + IntToHexStrAnsi(kGatixRunCode, 4) + ", unlocked " + IntToHexStrAnsi(kGatixUnlockCode, 4) + ")";
}

}  // namespace

// Starts a chain of reads in which each answer starts the next: variant, version, RF ID, hardware
// type, battery, radio mode, lock registers, clock. What later steps need is kept in connectRead_,
// which exists from here until ConnectReadDone. A failed read does not stop the chain.
void GatixModbusSession::ModbusConnectRead(bool ShowProgress, bool ReadRTC, Then<int32_t> then) {
    TakeEditTarget();
    if (ShowProgress) {
        view_->EnableModbusControls(false);
        SetProgress(kProgressStart, kProgressMax, GatixProgressState::Paused);
    }
    // ConnectReadDone judges the whole run by this counter, so what earlier operations left in it
    // must not count.
    ModbusRWCnt = 0;
    // Must be filled before the first read, since the answers dereference connectRead_ without a
    // check.
    connectRead_ = ConnectReadState{ReadRTC, -1, false, kModeNone, std::move(then)};
    Log(ConnectLogLine(target_.host, target_.port, target_.unitId));
    ModbusReadValue(kVariantAddr, 0, "App variant", [this](int32_t variant) {
        connectRead_->variant = variant;
        ModbusReadValue(kVersionAddr, 0, "App version", [this](int32_t version) { ConnectReadVersion(version); });
    });
}

void GatixModbusSession::ConnectReadVersion(int32_t version) {
    // Without a version nothing is passed on; a version without a variant is passed on with
    // variant -1.
    if (version >= 0) SetModbusAppVariant(connectRead_->variant >= 0 ? connectRead_->variant : -1, version);
    const int32_t rfId = GetMBCfgRegAddr(MBConfigMap, rkRFID);
    // Address 0 means that the map has no such register, so the chain goes on without a request.
    if (rfId == 0) return ConnectReadHwType();
    ModbusReadValue(rfId, 1, "RF ID", [this](int32_t id) {
        if (id >= 0) ShowModbusRFID(id);
        ConnectReadHwType();
    });
}

void GatixModbusSession::ConnectReadHwType() {
    ModbusReadValue(GetMBCfgRegAddr(MBConfigMap, rkHwType), 0, "HW_Type (0x14=Gatix, 0x28=Wexa)",
                    [this](int32_t) { ConnectReadBattery(); });
}

void GatixModbusSession::ConnectReadBattery() {
    const int32_t limitAddr = GetMBCfgRegAddr(MBConfigMap, rkVbattLowLimit);
    ModbusReadValue(limitAddr, 1, "Vbatt limit (real)", [this, limitAddr](int32_t limit) {
        // Only the outcome is kept here; the value itself stays in the register image until the
        // voltage has been read too.
        connectRead_->limitRead = limit >= 0;
        const int32_t voltageAddr = GetMBCfgRegAddr(MBConfigMap, rkVbatt);
        ModbusReadValue(voltageAddr, 1, "Vbatt (real)", [this, limitAddr, voltageAddr](int32_t voltage) {
            // The two registers hold an IEEE single, high word first.
            const auto single = [this](int32_t addr) { return std::bit_cast<float>(GetModbusTemp32(addr, 0)); };
            if (voltage >= 0) {
                // An unread limit becomes -1, which no voltage of 0 or more can fall to, so the
                // battery is then never shown as low.
                ShowBattery(single(voltageAddr), connectRead_->limitRead ? single(limitAddr) : -1.0f);
            } else {
                view_->ShowBattery(GatixBatteryView{});
            }
            ConnectReadMode();
        });
    });
}

void GatixModbusSession::ShowBattery(float voltage, float limit) {
    GatixBatteryView battery;
    battery.visible = true;
    // A voltage equal to the limit already counts as low.
    const bool low = limit >= voltage;
    // With a limit of 2.5, a voltage of 2.5 gives icon 3, 2.7 gives icon 2 and 2.9 gives icon 1.
    // Low is tested first, so a limit above kBatteryGood still wins.
    battery.icon = low ? 3 : voltage > kBatteryGood ? 1 : 2;
    const std::string hint = low ? LngText(nullptr, "Gatix/Config/ModbusSheet/ModbusBattLevelLow")
                                 : LngText(nullptr, "Gatix/Config/ModbusSheet/ModbusBattLevelGood");
    battery.hint = StrReplace(StrReplace(hint, "%a", FloatToAutoStr(voltage), true), "%l", FloatToAutoStr(limit), true);
    view_->ShowBattery(battery);
}

void GatixModbusSession::ConnectReadMode() {
    ModbusReadValue(GetMBCfgRegAddr(MBConfigMap, rkRadioConfig), 0, "Korvalen_Config (1=Aktivní TCP Pipe!)",
                    [this](int32_t mode) {
                        // A positive mode gives 2, zero gives 1 and a failed read -1;
                        // ConnectReadLock turns this into the run state.
                        connectRead_->modeState = mode > 0 ? 2 : mode == 0 ? 1 : kModeNone;
                        ConnectReadLock();
                    });
}

void GatixModbusSession::ConnectReadLock() {
    ModbusReadValue(kLockAddr, 0, LockLogText(), [this](int32_t lock) {
        if (lock < 0) {
            ModbusAppRunState = -1;
        } else if (lock == kGatixRunCode) {
            // With the run code the state is the mode, 1 or 2, or 0 when the mode could not be
            // read. A failed lock read gives -1 and any other code 3.
            ModbusAppRunState = connectRead_->modeState == kModeNone ? 0 : connectRead_->modeState;
        } else {
            ModbusAppRunState = 3;
        }
        ShowAppRunState(-1);
        ConnectReadLockRegisters(0);
    });
}

void GatixModbusSession::ConnectReadLockRegisters(size_t next) {
    for (; next < std::size(kLockRegisters); ++next) {
        const int32_t addr = GetMBCfgRegAddr(MBConfigMap, kLockRegisters[next].kind);
        if (addr == 0) continue;
        // Leaves the loop with one request under way; its answer enters again at the next entry,
        // so two requests never overlap.
        return ModbusReadValue(addr, 0, kLockRegisters[next].logText,
                               [this, next](int32_t) { ConnectReadLockRegisters(next + 1); });
    }
    ConnectReadClock();
}

void GatixModbusSession::ConnectReadClock() {
    // The clock is read only if the caller asked for it and the map supports it; otherwise the run
    // ends here.
    if (!connectRead_->readRtc || !GatixRTCAvailable(MBConfigMap)) return ConnectReadDone();
    ModbusReadBlock(GetMBCfgRegAddr(MBConfigMap, rkYear), false, "RTC", 6, [this](int32_t result) {
        UpdateRTCView(result >= 0 ? 1 : -1);
        ConnectReadDone();
    });
}

void GatixModbusSession::ConnectReadDone() {
    // Up to two counts are tolerated and the result is still 1; from three on the connection
    // counts as broken and the result is -1.
    const bool broken = ModbusRWCnt >= 3;
    ModbusConnectOK = !broken;
    if (broken) {
        SetProgress(ProgressMax, ProgressMax, GatixProgressState::Error);
        view_->ShowMessage(LngText(nullptr, "Gatix/Config/ModbusSheet/ReadError"));
    } else {
        SetProgress(ProgressPosition, ProgressMax, GatixProgressState::Normal);
    }
    // The callback is moved out before the state is dropped, because it may start another
    // connection read, which fills connectRead_ anew.
    const Then<int32_t> then = std::move(connectRead_->then);
    connectRead_.reset();
    then(broken ? -1 : 1);
}
