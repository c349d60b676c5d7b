/*
 * Tracks in the model's counters how often each object has answered since it was last asked.
 * LuvoReadStates and LuvoQueueCommand restart the counting, LuvoPollStates advances it on later
 * timer steps, and LuvoStatesReady reports when all three objects have reached two answers. A
 * queued command restarts the regulator alone.
 */
#include "core/devices/lightreg/luvo_state_poll.h"

#include <algorithm>

#include "core/devices/lightreg/luvo_setup_model.h"
#include "core/model/hex_texts.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/platform/clock.h"

namespace {

constexpr int32_t kStateRead = 1;
constexpr int32_t kStateDone = 8;
constexpr int32_t kStatePending = 64;
constexpr int32_t kCommandStates = 32 | 64 | 128;
constexpr int32_t kStable = 2;
constexpr int32_t kRegliIndex = 2;

// The loops here index the model's arrays up to kLuvoPolledObjects.
static_assert(TLuvoSetupModel::kPolledObjects >= kLuvoPolledObjects);
static_assert(TLuvoSetupModel::kStateObjects >= kLuvoPolledObjects);

uint32_t Now() { return Ctx().clock().TickMs(); }

}  // namespace

void LuvoReadStates(TLuvoSetupModel& m) {
    if (!m.Online) return;
    const uint32_t now = Now();
    for (int32_t i = 0; i < kLuvoPolledObjects; ++i) {
        if (TTOLKObject* o = m.Object(i); o && (o->MemStateState & kCommandStates) == 0) o->MemStateState = kStateRead;
        const auto s = static_cast<size_t>(i);
        m.ReadStateTime[s] = now;
        m.ReadStateStable[s] = 0;
        m.StateInit[s] = 1;
    }
}

bool LuvoStatesReady(const TLuvoSetupModel& m) {
    return m.Online && std::all_of(m.ReadStateStable.begin(), m.ReadStateStable.begin() + kLuvoPolledObjects,
                                   [](int32_t s) { return s >= kStable; });
}

bool LuvoPollStates(TLuvoSetupModel& m) {
    if (!m.Online) return false;
    const uint32_t now = Now();
    for (int32_t i = 0; i < kLuvoPolledObjects; ++i) {
        TTOLKObject* o = m.Object(i);
        const auto s = static_cast<size_t>(i);
        // A missing object doesn't advance, so the dialog stays not ready once a read was started.
        // Exactly 3000 ms is still too early.
        if (!o || o->MemStateState != kStateDone || TickElapsed(now, m.ReadStateTime[s]) <= kLuvoStateSettleMs) continue;
        m.ReadStateTime[s] = now;
        // The count stops at two, so the polling doesn't ask a current object again.
        if (m.ReadStateStable[s] >= kStable) continue;
        ++m.ReadStateStable[s];
        if (m.ReadStateStable[s] < kStable)
            o->MemStateState = kStateRead;
        else
            m.StateInit[s] = 0;
    }
    return LuvoStatesReady(m);
}

bool LuvoQueueCommand(TLuvoSetupModel& m, const std::vector<uint8_t>& bytes, uint32_t shiftMs) {
    TTOLKObject* regli = m.Object(kRegliIndex);
    // A count of 2 needs at least 3 bytes; surplus bytes are cut off below.
    if (!m.Online || !regli || bytes.empty() || bytes[0] == 0 || bytes.size() < static_cast<size_t>(bytes[0]) + 1)
        return false;
    regli->CMD.assign(bytes.begin(), bytes.begin() + bytes[0] + 1);
    regli->MemStateState = kStatePending;
    constexpr auto s = static_cast<size_t>(kRegliIndex);
    // Backdating shortens the first wait alone: with a shift of 1000 the answer counts after just
    // over 2000 ms, while the second read waits the full 3000.
    m.ReadStateTime[s] = Now() - shiftMs;
    m.ReadStateStable[s] = 0;
    m.ReadStateLastLevel[s] = 0;
    m.StateInit[s] = 1;
    return true;
}

std::string LuvoCmdText(const std::vector<uint8_t>& bytes) {
    std::string text = "CMD:";
    for (const uint8_t b : bytes) text += ByteToHex2(b) + ' ';
    return text;
}
