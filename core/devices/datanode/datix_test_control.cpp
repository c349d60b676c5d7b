/*
 * Finds the data channel and the relays in the element's object list, queues commands on them, and
 * advances the page's timed work in Step. Commands for the data channel go through PutData, which
 * checks for online, object and free buffer in one place. WriteVariable and StartReadAll just
 * leave a flag or tag behind; later calls of Step turn these into reads, trying again while the
 * channel is busy. Step must therefore be called regularly for either to finish.
 */
#include "core/devices/datanode/datix_test_control.h"

#include "core/devices/datanode/datix_obj_cfg.h"
#include "core/devices/datanode/datix_test_typed.h"
#include "core/model/cmdi_state.h"
#include "core/model/element.h"
#include "core/model/object.h"

namespace {

constexpr int32_t kMaxTemplate = 999;

}  // namespace

TTOLKObject* TDatixTestControl::DataObject() const {
    for (TTOLKObject* o = element_.Objects.get(); o; o = o->Next())
        if (element_.DejTyp(o, true) == kDatixObjData) return o;
    return nullptr;
}

TTOLKObject* TDatixTestControl::Relay(int32_t n) const {
    int32_t seen = 0;
    for (TTOLKObject* o = element_.Objects.get(); o; o = o->Next())
        if (element_.DejTyp(o, true) == kDatixObjRelay && ++seen == n) return o;
    return nullptr;
}

int32_t TDatixTestControl::RelayCount() const {
    int32_t n = 0;
    while (Relay(n + 1)) ++n;
    return n;
}

bool TDatixTestControl::Ready() const {
    const TCMDIState s = element_.CMDIState;
    return s != stCMDILogin && s != stCMDILogout && s != stCMDIConnect;
}

bool TDatixTestControl::PutData(TDatixCmd cmd) {
    TTOLKObject* data = DataObject();
    return Online && data && DatixPutCommand(*data, std::move(cmd));
}

bool TDatixTestControl::ReadAllOfType(int32_t objType) {
    if (!Online) return false;
    bool any = false;
    for (TTOLKObject* o = element_.Objects.get(); o; o = o->Next())
        if (element_.DejTyp(o, true) == objType) any = DatixPutCommand(*o, DatixCmdStateRead()) || any;
    return any;
}

bool TDatixTestControl::SwitchRelay(int32_t n, bool on) {
    TTOLKObject* relay = Relay(n);
    return Online && relay && DatixPutCommand(*relay, DatixCmdRelay(on));
}

bool TDatixTestControl::ReadRelays() { return ReadAllOfType(kDatixObjRelay); }
bool TDatixTestControl::ReadDataState() { return PutData(DatixCmdStateRead()); }

bool TDatixTestControl::ReadVariable(int32_t varIndex) {
    if (varIndex < 1 || varIndex > 255) return false;
    return PutData(DatixCmdReadVar(static_cast<uint8_t>(varIndex)));
}

bool TDatixTestControl::WriteVariable(int32_t varIndex, int32_t varType, std::span<const uint8_t> value) {
    if (varIndex < 1 || varIndex > 255 || varType <= 0) return false;
    if (!PutData(DatixCmdWriteVar(static_cast<uint8_t>(varIndex), varType, value))) return false;
    // The old reply is dropped only once the write is queued, so a refused write leaves it and the
    // re-read flag alone. DataObject cannot be null here, as PutData has just used it.
    DataObject()->MemSlaveState.clear();
    ReadValueState = true;
    return true;
}

bool TDatixTestControl::Send(int32_t msgValue, uint8_t delay, uint8_t count, uint8_t repeat,
                             std::span<const uint8_t> frame, bool isFw0112) {
    if (msgValue >= 1 && msgValue <= kMaxTemplate)
        return PutData(DatixCmdSendTemplate(static_cast<uint8_t>(msgValue), delay, count, repeat));
    if (msgValue < kDatixMsgFrameOld) return false;
    TDatixCmd cmd;
    if (msgValue < kDatixMsgFrameNew) cmd = DatixCmdSendFrame(frame, false, 0);
    else if (isFw0112) cmd = DatixCmdSendFrame(frame, true, DatixFrameMode(msgValue));
    if (!PutData(std::move(cmd))) return false;
    DataObject()->MemSlaveState.clear();
    return true;
}

TTypedOutcome TDatixTestControl::TakeFrame(int32_t msgValue, const std::string& text) {
    return DatixTakeFrameText(text, (msgValue & 1) != 0, Frame);
}

TTypedOutcome TDatixTestControl::TakeNewValue(int32_t varType, const std::string& text) {
    return DatixTakeNewValueText(text, varType, NewValue);
}

bool TDatixTestControl::ResetCounters() { return PutData(DatixCmdResetCounters()); }
bool TDatixTestControl::StopSending() { return PutData(DatixCmdStopSending()); }
bool TDatixTestControl::Flush() { return PutData(DatixCmdFlush()); }

void TDatixTestControl::StartReadAll() {
    ReadAllTag = kReadAllStart;
    // With the counter at 0, the next ready tick counts 1 and starts the run, even if the device
    // has been ready for long.
    BtReadEnCounter = 0;
}

TDatixTestControl::Tick TDatixTestControl::Step(int32_t selectedVar, const std::vector<int32_t>& rowTypes) {
    Tick tick;
    // A read waits while the write before it is unfinished; the flag stays until it is queued.
    if (ReadValueState && enabled_ && ReadVariable(selectedVar)) {
        ReadValueState = false;
        tick.ReadAfterWrite = true;
    }
    if (!Online) {
        enabled_ = false;
        return tick;
    }
    tick.Ready = Ready();
    // The counter is 1 just on the first ready tick after an unready one or after a reset to 0, so
    // a run tries one row then and waits for the next such tick.
    BtReadEnCounter = tick.Ready ? BtReadEnCounter + 1 : 0;
    if (BtReadEnCounter == 1 && ReadAllTag >= kReadAllStart) {
        tick.BlankRows = ReadAllTag == kReadAllStart;
        // Tag 100 selects row 1 and 101 row 2. With three typed rows, tags 100 to 102 read them
        // and 103 gives row 4, which ends the run.
        const int32_t row = ReadAllTag - (kReadAllStart - 1);
        // The size test must come first, as it guards the index. A row of type 0 ends the whole
        // run, so rows after a gap are not read.
        if (row > static_cast<int32_t>(rowTypes.size()) || rowTypes[static_cast<size_t>(row - 1)] == 0) {
            ReadAllTag = 0;
        } else if (ReadVariable(row)) {
            ++ReadAllTag;
            tick.ReadRow = row;
        } else {
            // The data channel is still busy: this row is read on the next ready tick.
            BtReadEnCounter = 0;
        }
    }
    // The buttons are off for the tick that queued a row's read. A row that found the channel busy
    // leaves them on.
    tick.Enabled = tick.Ready && tick.ReadRow == 0;
    tick.StopVisible = ReadAllRunning();
    enabled_ = tick.Enabled;
    return tick;
}
