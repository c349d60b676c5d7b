// The DALI configuration dialog's work on its engine: storing the lamps on OK, the report's
// buttons, the reconnect, and bringing the gateway's driver to rest before the dialog closes.
#include "core/devices/dali/dali_cfg_frame.h"

#include <optional>
#include <string>
#include <vector>

#include "core/devices/dali/dali_lamp.h"
#include "core/devices/dali/dali_search.h"
#include "core/model/element.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/sub_channel.h"
#include "core/model/workspace_port.h"
#include "core/radio/sniffer_kernel.h"

namespace {

constexpr int32_t kStateReport = 18;
constexpr int32_t kObjDone = 8;
constexpr int32_t kObjQueued = 32;
// The driver's stop command: back to normal mode.
const std::vector<uint8_t> kStopCmd{4, 0xFE, 0x40, 0, 0};
constexpr uint32_t kUnlockWaitMs = 5000;
constexpr uint32_t kStopWaitMs = 4000;
constexpr uint32_t kSearchEndWaitMs = 1000;
constexpr int kSearchEndWaits = 4;
// Drivers after this version leave a running search on their own after the stop.
constexpr uint32_t kDrvSearchEndsAfterStop = 0x106;
// The message loop runs in slices this long while a wait lasts.
constexpr uint32_t kPumpSliceMs = 10;

bool Busy(const TDALISEARCH& e) { return e.SearchAState > 0 || e.AState > 0; }

bool CommandDone(const TDALISEARCH& e) { return !e.DaliACObject || e.DaliACObject->MemStateState == kObjDone; }

// Runs the message loop until `done` or `ms` have passed on the program's clock; whether done.
bool PumpUntil(const std::function<bool()>& done, uint32_t ms) {
    const uint32_t start = Ctx().clock().TickMs();
    while (!done()) {
        if (TickElapsed(Ctx().clock().TickMs(), start) >= ms) return false;
        Ctx().pumpPort().PumpFor(kPumpSliceMs);
    }
    return true;
}

void Progress(TDALISEARCH& e, bool reached, int32_t position, const std::string& text) {
    e.ShowProgress(reached ? position : -1, 0, text, 100);
}

// The driver version as the device's configuration memory holds it (bytes 2-3, big-endian).
uint32_t DriverVersion(const TDALISEARCH& e) {
    if (!e.Prvek || e.Prvek->MemConfig.ByteCount() < 4) return 0;
    return MemBytesValue(e.Prvek->MemConfig.Mem, 2, 2, 0xFFFF);
}

// Takes a driver reply that came meanwhile, so that its search state is known.
void TakeReply(TDALISEARCH& e) {
    if (e.DaliACObject && e.DaliACObject->MemSlaveState.size() > 2) e.ProcessDriverReply(true);
}

// A lamp's entry in the device's lamp cache.
struct LampEntry {
    int32_t value = 0;
    std::string text;
    bool operator==(const LampEntry&) const = default;
};

std::optional<LampEntry> EntryOf(TTOLKElement& device, int32_t key) {
    const TTOLKSubChannel* entry = device.CfgPlus.Find(key);
    if (!entry) return std::nullopt;
    return LampEntry{entry->Value(), entry->Text()};
}

}  // namespace

bool DaliCfgStoreLamps(const TDALISEARCH& engine) {
    TTOLKElement* device = engine.Prvek;
    if (!device) return false;
    bool changed = false;
    for (int32_t n = 0; n < kDaliLampGroup0; ++n) {
        const TDaliLamp& lamp = *engine.Lamp(n);
        const std::optional<LampEntry> before = EntryOf(*device, lamp.CacheKey());
        lamp.SaveDataToElement(device);
        changed = changed || EntryOf(*device, lamp.CacheKey()) != before;
    }
    if (changed) Ctx().workspacePort().NotifyProjectChanged(device->ID);
    return changed;
}

bool DaliCfgReportClick(TDALISEARCH& engine, int32_t buttonTag) {
    if (engine.AState != kStateReport) return false;
    engine.ShowReportOnClick(buttonTag);
    return true;
}

void DaliCfgReconnect(TDALISEARCH& engine) {
    if (TRF868SnifferKernel* layer = Ctx().snifferKernel; layer && !layer->ComOpened()) layer->ComOpen(false);
    engine.CheckCMDIState(true);
    engine.LastRxTime = Ctx().clock().Now();
}

void DaliCfgStopOnClose(TDALISEARCH& engine, const std::function<void()>& stopEngineTick) {
    if (!engine.Online) return;
    engine.ShowProgress(0, 0, ".", 100);
    if (!Busy(engine)) return;
    engine.ControlAction(2);
    PumpUntil([&] { return CommandDone(engine) && !Busy(engine); }, kUnlockWaitMs);
    Progress(engine, CommandDone(engine), 10, "..");
    const uint32_t version = DriverVersion(engine);
    if (stopEngineTick) stopEngineTick();
    engine.ShowProgress(0, 0, ".", 100);
    if (Busy(engine) && engine.DaliACObject) {
        engine.DaliACObject->CMD = kStopCmd;
        engine.DaliACObject->MemStateState = kObjQueued;
        Progress(engine, PumpUntil([&] { return CommandDone(engine); }, kStopWaitMs), 10, "..");
        if (version > kDrvSearchEndsAfterStop && !engine.isDaliDrvWithRCache()) {
            static const char* const kDots[] = {"...", "....", "....."};
            for (int i = 0; i < kSearchEndWaits; ++i) {
                PumpUntil(
                    [&] {
                        TakeReply(engine);
                        return engine.SearchAState == 0;
                    },
                    kSearchEndWaitMs);
                if (i + 1 < kSearchEndWaits) engine.ShowProgress(30 + 20 * i, 0, kDots[i], 100);
            }
        }
    }
    engine.ShowProgress(100, 0, "......", 100);
    Ctx().pumpPort().PumpFor(1);
}
