/*
 * Runs the calibration dialogue with the device as a state machine driven by a regular Tick. A
 * step hands at most one command to the calibration object and the next waits until that object is
 * idle again, so replies are in its memory before they are judged. A queued measurement setup goes
 * first, then the wait for its data, then AState: reading everything, writing the coefficients in
 * two halves, or the four steps of a reference point. Tag counts the milliseconds since the last
 * command or restart and times polls and timeouts. Begin comes before the ticks, Close after them.
 */
#include "core/devices/transmitters/tanalog_service_protocol.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/devices/transmitters/tanalog_ref_types.h"
#include "core/model/byte_fields.h"
#include "core/model/cmdi_state.h"
#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/object.h"
#include "core/platform/pump_port.h"

namespace {

constexpr std::string_view kReadCmd = "02FE00";
constexpr int32_t kObjectIdle = 8;
constexpr int32_t kObjectCommand = 32;
constexpr int32_t kControlOffset = 128;
constexpr int32_t kSetupOffset = 129;
// Counts the bytes after it: the memory marker, the block address and eight data bytes, 1 + 1 + 8
// = 10.
constexpr uint8_t kWriteLen = 0x0A;
constexpr uint8_t kServiceMem = 0xFE;
constexpr uint8_t kControlBlockWrite = 0xA0;
constexpr uint8_t kCoefficientsLowWrite = 0x60;
constexpr uint8_t kCoefficientsHighWrite = 0x61;
// Measurement control: START, and DATAREADY without START.
constexpr int32_t kStart = 0x80;
constexpr int32_t kDataReadyMask = 0x90;
constexpr int32_t kDataReady = 0x10;
constexpr int32_t kMeasPollMs = 400;
constexpr int32_t kLockedPollMs = 4000;
constexpr int32_t kLockTimeoutMs = 5000;
constexpr int32_t kLockPollMs = 100;
constexpr int32_t kPointSettleMs = 1001;
constexpr int32_t kRepeatReadMs = 2000;
constexpr size_t kRawBytes = 8;

}  // namespace

void TTAnalogServiceProtocol::Begin() {
    constexpr auto kSize = static_cast<size_t>(TTAnalogCalibration::kServiceMemSize);
    // The memory is only ever enlarged, so bytes already read are kept.
    if (TTOLKObject* o = Cal.CalObject; o && o->MemSlaveData.size() < kSize) o->MemSlaveData.resize(kSize, 0);
    Cal.LoadRefPoints();
    AState = apsReadAll;
    Tag = 0;
}

void TTAnalogServiceProtocol::Tick() {
    // Time runs on while a command is pending, so the timeouts include the device's reply time.
    Tag += kTickMs;
    // The new set follows the device set as the memory holds it now.
    Cal.ReadDeviceCoefficients();
    Cal.RecalcCoefficients();
    if (Idle()) Step();
}

bool TTAnalogServiceProtocol::Idle() const {
    // An object whose state was never asked for has nothing pending either.
    return Cal.CalObject && (Cal.CalObject->MemStateState == kObjectIdle || Cal.CalObject->MemStateState == 0);
}

void TTAnalogServiceProtocol::Step() {
    if (!MEASCmdString.empty()) {
        // Emptied before sending, so that the setup goes out once.
        const std::string cmd = std::exchange(MEASCmdString, {});
        SendSlaveCmd(cmd, kTAnalogBlocksControl, true);
        // Position 7 counts characters from 1: after "0AFEA0" it is the control byte. Without
        // START no data is awaited.
        if (HexPairToByteDef(cmd, 0, 7) & kStart) MEASWaitToDataReady = true;
        return;
    }
    if (MEASWaitToDataReady) {
        const int32_t control = Cal.ReadSlaveValue(kControlOffset, 1);
        // 0x50 counts as ready, 0x90 does not, since START is still set there.
        if (control >= 0 && (control & kDataReadyMask) == kDataReady) {
            MEASWaitToDataReady = false;
            MEASWaitToReadData = true;
            SendSlaveCmd(kReadCmd, kTAnalogBlocksMeasured, true);
        } else if (Tag > kMeasPollMs) {
            SendSlaveCmd(kReadCmd, kTAnalogBlocksRawControl, true);
        }
        return;
    }
    if (MEASWaitToReadData) {
        // Reached once the object is idle again after the read, so this step just ends the wait
        // and AState goes on with the next one.
        MEASWaitToReadData = false;
        return;
    }
    switch (AState) {
    case apsReadAll:
        SendSlaveCmd(kReadCmd, kTAnalogBlocksAll, true);
        AState = apsReadDone;
        return;
    case apsReadDone:
        AState = apsIdle;
        return;
    case apsWriteLow:
        // Tested again here, as other steps may have run since WriteToDevice tested it.
        if (!CoefficientsKnown()) {
            AState = apsIdle;
            return;
        }
        WriteCoefficients(0, kCoefficientsLowWrite);
        AState = apsWriteHigh;
        return;
    case apsWriteHigh:
        WriteCoefficients(4, kCoefficientsHighWrite);
        // Everything is read back after the write, so that the memory shows what the device holds.
        AState = apsReadAll;
        return;
    default:
        break;
    }
    if (const TTAnalogRefType* type = TAnalogRefTypeOfState(AState)) {
        StepReference(*type);
        return;
    }
    if (RepeatRead && Tag > kRepeatReadMs) SendSlaveCmd(kReadCmd, kTAnalogBlocksRawControl, true);
}

void TTAnalogServiceProtocol::StepReference(const TTAnalogRefType& type) {
    switch (AState - type.StartState) {
    case 0: Configure(type); break;
    case 1: AwaitLock(type); break;
    case 2:
        // Entered through InsertReference: the point is taken from a fresh reading, not from the
        // one that was on show.
        SendSlaveCmd(kReadCmd, kTAnalogBlocksRawControl, true);
        AState = type.StartState + 3;
        break;
    default: StorePoint(type); break;
    }
}

// The measurement locked on the type's setup with the input measured all the time.
void TTAnalogServiceProtocol::Configure(const TTAnalogRefType& type) {
    Meas.Start = false;
    Meas.Lock = true;
    Meas.TypeItem = type.MeasItem;
    Meas.SwLoad = type.SwLoad;
    Meas.SwUp = type.SwUp;
    Meas.SwDown = false;
    Meas.LockDelay = kTAnalogLockForever;
    // Only queued here. The next step sends it before AState is looked at, so AwaitLock does not
    // run ahead of the command.
    MEASCmdString = Meas.CommandText();
    Tag = 0;
    Panel = TTAnalogRefPanel{type.Kind, 0, false};
    AState = type.StartState + 1;
}

void TTAnalogServiceProtocol::AwaitLock(const TTAnalogRefType& type) {
    // A control word the memory does not hold is no lock.
    const int32_t word = Cal.ReadSlaveValue(kControlOffset, 2);
    // The low byte is the control byte, the high one the setup byte. For a voltage 0x0040 is
    // expected: LOCK set, START clear and no switch on.
    if (word >= 0 && (word & kTAnalogLockMask) == type.Expected) {
        Panel.Type = type.Kind;
        Panel.Stage = type.Stage;
        Panel.ValuesShown = true;
        ReadReferences(type);
        // While the technician is still typing, the shown values are refreshed at this slower
        // pace.
        if (Tag > kLockedPollMs) SendSlaveCmd(kReadCmd, kTAnalogBlocksRawControl, true);
    } else if (Tag > kLockTimeoutMs) {
        // The device did not take the setup: configure it again.
        AState = type.StartState;
    } else if (Tag > kLockPollMs) {
        // Tag is not reset: these polls begin after 100 ms, and resetting it each time would keep
        // the 5000 ms timeout from ever being reached.
        SendSlaveCmd(kReadCmd, kTAnalogBlocksRawControl, false);
    }
}

void TTAnalogServiceProtocol::ReadReferences(const TTAnalogRefType& type) {
    // Runs at each step while the lock holds, so the panel's invalid marks follow the text as it
    // is typed.
    Cal.TestInputRefFloat = TAnalogReadReference(RefText, type.Min, type.Max);
    Panel.RefInvalid = Cal.TestInputRefFloat < 0;
    Panel.Ref2Invalid = false;
    if (!type.WithVoltmeter()) return;
    Cal.TestInputRefFloat2 = TAnalogReadReference(RefText2, type.Min2, type.Max2);
    Panel.Ref2Invalid = Cal.TestInputRefFloat2 < 0;
}

void TTAnalogServiceProtocol::StorePoint(const TTAnalogRefType& type) {
    // Tag was set to 0 by the read of the step before, so this counts from that command.
    if (Tag < kPointSettleMs) return;
    // Readings the memory does not hold are not taken as a point.
    const int32_t setup = Cal.ReadSlaveValue(kSetupOffset, 1);
    if (setup >= 0 && ReadRawBlock())
        Cal.AddRefPoint(type.Kind, setup, LastRAWData, Cal.TestInputRefFloat2, Cal.TestInputRefFloat);
    // The reference ends here whether or not a point was stored.
    Panel = TTAnalogRefPanel{};
    AState = apsIdle;
}

void TTAnalogServiceProtocol::WriteCoefficients(size_t first, uint8_t blockAddress) {
    // CalObject needs no test: Step runs only after Idle() has found one.
    TTOLKObject& o = *Cal.CalObject;
    std::vector<uint8_t> cmd{kWriteLen, kServiceMem, blockAddress};
    for (size_t i = first; i < first + 4; ++i) {
        const auto c = static_cast<uint32_t>(Cal.CalibData.NewSet[i]);
        // The low 16 bits, low byte first: 0x1234 goes out as 34, 12.
        cmd.push_back(static_cast<uint8_t>(c));
        cmd.push_back(static_cast<uint8_t>(c >> 8));
    }
    o.CMD = std::move(cmd);
    o.MemSlaveIndex = kTAnalogBlocksNone;
    // Idle() is false from here until the state is back at 8 or 0, which holds back the next step.
    o.MemStateState = kObjectCommand;
    Tag = 0;
}

void TTAnalogServiceProtocol::SendSlaveCmd(std::string_view hex, int32_t blockSet, bool reset) {
    if (!Cal.CalObject) return;
    TTOLKObject& o = *Cal.CalObject;
    // An empty text stands for the read command, with the raw and control blocks when no block set
    // is named.
    if (hex.empty()) {
        hex = kReadCmd;
        if (blockSet < 0) blockSet = kTAnalogBlocksRawControl;
    }
    o.CMD.clear();
    for (size_t at = 0; at + 1 < hex.size(); at += 2)
        o.CMD.push_back(static_cast<uint8_t>(HexPairToByteDef(hex.substr(at, 2), 0, 1)));
    // A negative block set leaves the object's earlier choice in place.
    if (blockSet >= 0) o.MemSlaveIndex = blockSet;
    o.MemStateState = kObjectCommand;
    if (reset) Tag = 0;
}

bool TTAnalogServiceProtocol::ReadRawBlock() {
    if (!Cal.CalObject || Cal.CalObject->MemSlaveData.size() < kRawBytes) return false;
    const std::vector<uint8_t>& mem = Cal.CalObject->MemSlaveData;
    // Value i is the two bytes at 2 * i; the eight bytes checked above hold four values.
    for (size_t i = 0; i < LastRAWData.size(); ++i) LastRAWData[i] = static_cast<int32_t>(ReadUIntLE(mem, 2 * i, 2));
    return true;
}

void TTAnalogServiceProtocol::ChooseReference(int32_t kind) {
    const TTAnalogRefType* type = TAnalogRefTypeOfKind(kind);
    if (!type) return;
    ResetLostSession();
    AState = type->StartState;
    // References typed for an earlier kind must not count for this one.
    RefText.clear();
    RefText2.clear();
    Panel = TTAnalogRefPanel{kind, 1, false};
}

void TTAnalogServiceProtocol::ShowTypeChoice() { Panel = TTAnalogRefPanel{0, 1, false}; }

void TTAnalogServiceProtocol::CancelReference() {
    // Sends nothing, so the device keeps its measurement setup until another one is written or
    // Close releases it.
    AState = apsIdle;
    Panel = TTAnalogRefPanel{};
}

int32_t TTAnalogServiceProtocol::InsertReference() {
    const TTAnalogRefType* type = TAnalogRefTypeOfState(AState);
    // -1 means there is nothing to insert yet; 0 is accepted, 1 and 2 name the reference that is
    // invalid.
    if (!type || AState != type->StartState + 1 || !Panel.ValuesShown) return -1;
    // Read again, as the texts may have changed since the last step.
    ReadReferences(*type);
    int32_t invalid = 0;
    if (Cal.TestInputRefFloat < 0) invalid = 1;
    else if (type->WithVoltmeter() && Cal.TestInputRefFloat2 < 0) invalid = 2;
    // With an invalid reference the state stays at the lock, so that the text can be corrected and
    // inserted again.
    if (invalid == 0) AState = type->StartState + 2;
    Tag = 0;
    return invalid;
}

void TTAnalogServiceProtocol::ReadFromDevice() {
    ResetLostSession();
    AState = apsReadAll;
}

bool TTAnalogServiceProtocol::CoefficientsKnown() const {
    // Each of the two blocks the write sends must hold something: a read that brought block 8
    // but not block 9 would otherwise put zeros over C4-C7 (the factory set has none zero).
    const auto blockHolds = [this](int32_t first) {
        for (int32_t i = first; i < first + 4; ++i)
            if (Cal.ReadSlaveValue(TTAnalogCalibration::kCoefficientsOffset + 2 * i, 2) > 0) return true;
        return false;
    };
    return blockHolds(0) && blockHolds(4);
}

bool TTAnalogServiceProtocol::WriteToDevice() {
    if (!CoefficientsKnown()) {
        Message = LngText(nullptr, "AVInCalibration/WriteNoCoefficients");
        return false;
    }
    Message.clear();
    // Only the state is set; the two writes and the read back follow in later ticks. A reference
    // in progress is dropped.
    AState = apsWriteLow;
    return true;
}

void TTAnalogServiceProtocol::WriteMeasSetup() { MEASCmdString = Meas.CommandText(); }

void TTAnalogServiceProtocol::ResetLostSession() {
    TTOLKElement* e = Cal.Prvek;
    if (e && (e->CMDIState == stCMDILost || e->CMDIState == stCMDIActiveMenu)) e->CMDIState = stCMDIOff;
}

void TTAnalogServiceProtocol::Release() {
    if (!Cal.CalObject) return;
    // The control byte 0 clears START and LOCK. Bytes 129 to 135 follow as the memory holds them,
    // because the block is written whole; one that cannot be read goes out as 0.
    std::vector<uint8_t> cmd{kWriteLen, kServiceMem, kControlBlockWrite, 0x00};
    for (int32_t at = kSetupOffset; at < kControlOffset + 8; ++at)
        cmd.push_back(static_cast<uint8_t>(std::max(Cal.ReadSlaveValue(at, 1), 0)));
    Cal.CalObject->CMD = std::move(cmd);
    Cal.CalObject->MemStateState = kObjectCommand;
}

bool TTAnalogServiceProtocol::WaitIdle(IPumpPort& pump, uint32_t& waited) {
    // Time is added to the caller's count, so a second call gets only what the first left over.
    for (; !Idle() && waited < kReleaseWaitMs; waited += kTickMs) pump.PumpFor(kTickMs);
    return Idle();
}

bool TTAnalogServiceProtocol::Close(IPumpPort& pump) {
    if (!Cal.CalObject) return false;
    // A setup still queued would otherwise go out at a later step and undo the release.
    MEASCmdString.clear();
    // Both waits share one budget: a silent device keeps the user no longer than that.
    uint32_t waited = 0;
    // A reply still under way would put its follow-up command over the release.
    WaitIdle(pump, waited);
    Release();
    // If the first wait used up the budget, this one returns false at once, as the release is
    // still pending.
    const bool taken = WaitIdle(pump, waited);
    // A release the device did not take is not left behind in the object.
    Cal.CalObject->CMD.clear();
    return taken;
}
