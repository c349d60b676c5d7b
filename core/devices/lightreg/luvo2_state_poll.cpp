/*
 * Runs the read and command cycle of a regulator dialog by marking objects for the session kernel
 * and counting their answers per object index. A read starts the count at 1 and a command at 0, so
 * they need one and two answers to reach 2, and the poll step has to be called repeatedly to
 * notice them. The Regli functions work on borrowed fields; the Luvo2 ones pass this dialog's
 * model to them. The remaining functions build or print frames whose first byte counts the bytes
 * behind it, the form that queueing checks.
 */
#include "core/devices/lightreg/luvo2_state_poll.h"

#include <algorithm>

#include "core/devices/lightreg/luvo2_setup_model.h"
#include "core/model/element.h"
#include "core/model/firmware_flags.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/platform/clock.h"

namespace {

constexpr int32_t kStateRead = 1;
constexpr int32_t kStateDone = 8;
constexpr int32_t kStatePending = 64;
constexpr int32_t kCommandStates = 32 | 64 | 128;
constexpr int32_t kStable = 2;
constexpr uint8_t kIdentCmd = 0xFD;

uint32_t Now() { return Ctx().clock().TickMs(); }

// Valid only after InPolledRange: a negative Index would become a huge unsigned slot.
size_t Slot(const TTOLKObject& obj) { return static_cast<size_t>(obj.Index); }

bool InPolledRange(const TTOLKObject& obj) { return obj.Index >= 0 && obj.Index < kRegliPolledObjects; }

static_assert(TLuvo2SetupModel::kPolledObjects == kRegliPolledObjects);

}  // namespace

bool Luvo2StatePolled(const TTOLKObject& obj) {
    return InPolledRange(obj) && obj.MemConfig.size() > 1 && (obj.MemConfig[1] & 0x80) != 0;
}

namespace {

// The result holds references into m, so it must not outlive the model; the callers here use it as
// a temporary.
TRegliStatePoll PollOf(TLuvo2SetupModel& m) {
    return {m.Prvek, m.Online, m.ReadStateTime, m.ReadStateStable, m.OldState, &m.StateInit, kLuvo2StateEarlierMs};
}

// All six slots count, even one whose object is disabled or absent. A read request leaves such a
// slot's count as it was.
bool AllStable(bool online, const std::array<int32_t, kRegliPolledObjects>& stable) {
    return online && std::all_of(stable.begin(), stable.end(), [](int32_t s) { return s >= kStable; });
}

}  // namespace

void RegliReadStates(const TRegliStatePoll& p) {
    if (!p.Online || !p.Prvek) return;
    TTOLKElement& device = *p.Prvek;
    const uint32_t now = Now();
    const bool multi = device.IsFWParam(fwMultiObjCmd, fwMultiObjCmd);
    // The multi-object list is cleared before the loop adds to it and sent after the loop, so the
    // order of the three calls matters.
    if (multi) device.CmdForObject(0, "", cfoMULTIclear);
    for (TTOLKObject* o = device.Objects.get(); o; o = o->Next()) {
        const bool polled = Luvo2StatePolled(*o);
        // The application controller is requested even when it is not polled; it then gets no
        // request time or count and cannot delay readiness.
        if (!polled && device.DejTyp(o, true) != TLuvo2SetupModel::kTypeDaliAC) continue;
        // A command waiting or under way keeps its buffer: its answer brings the state anyway.
        if ((o->MemStateState & kCommandStates) == 0) o->MemStateState = kStateRead;
        if (multi) o->CmdForObject("00", cfoMULTIadd);
        if (!polled) continue;
        const size_t i = Slot(*o);
        // With EarlierMs at 2800 the 3000 ms limit is passed after little more than 200 ms.
        p.ReadStateTime[i] = multi ? now - p.EarlierMs : now;
        p.ReadStateStable[i] = 1;
        if (p.StateInit) (*p.StateInit)[i] = 1;
        // Lifts -1 to 0 on the first request; a 1 from an earlier complete read stays.
        p.OldState = std::max(p.OldState, 0);
    }
    if (multi) device.CmdForObject(0, "", cfoMULTItx);
}

bool RegliPollStates(const TRegliStatePoll& p) {
    if (p.Online && p.Prvek) {
        const uint32_t now = Now();
        for (TTOLKObject* o = p.Prvek->Objects.get(); o; o = o->Next()) {
            if (!InPolledRange(*o)) continue;
            const size_t i = Slot(*o);
            // Both conditions must hold, so an object that never reaches state 8 is never counted,
            // however long it waits.
            if (TickElapsed(now, p.ReadStateTime[i]) <= kLuvo2StateSettleMs || o->MemStateState != kStateDone)
                continue;
            p.ReadStateTime[i] = now;
            if (p.ReadStateStable[i] >= kStable) continue;
            // Example for a command queued at 10000 with a shift of 2000: its request time is
            // 8000, so the answer is looked at after 11000. The count becomes 1 and a new read is
            // marked; with EarlierMs 2800 that answer counts a good 200 ms later and makes it 2.
            ++p.ReadStateStable[i];
            if (p.ReadStateStable[i] < kStable) {
                // The answer to a command: read once more.
                o->MemStateState = kStateRead;
                p.ReadStateTime[i] = now - p.EarlierMs;
            } else if (p.StateInit) {
                (*p.StateInit)[i] = 0;
            }
        }
    }
    const bool ready = AllStable(p.Online, p.ReadStateStable);
    if (ready && p.OldState == 0) p.OldState = 1;
    return ready;
}

void Luvo2ReadStates(TLuvo2SetupModel& m) { RegliReadStates(PollOf(m)); }

bool Luvo2StatesReady(const TLuvo2SetupModel& m) { return AllStable(m.Online, m.ReadStateStable); }

bool Luvo2PollStates(TLuvo2SetupModel& m) { return RegliPollStates(PollOf(m)); }

bool RegliQueueCommand(const TRegliStatePoll& p, TTOLKObject& obj, const std::vector<uint8_t>& bytes, uint32_t shiftMs) {
    // The empty test must come before bytes[0] is read. 02 FD 0A passes with its three bytes,
    // while 02 FD alone is refused because the count promises two more.
    if (!p.Online || bytes.empty() || bytes[0] == 0 || bytes.size() < static_cast<size_t>(bytes[0]) + 1) return false;
    obj.CMD.assign(bytes.begin(), bytes.begin() + bytes[0] + 1);
    obj.MemStateState = kStatePending;
    if (InPolledRange(obj)) {
        const size_t i = Slot(obj);
        p.ReadStateTime[i] = Now() - shiftMs;
        // Readiness is lost at once, and the count of 0 makes the poll step ask for a second
        // answer.
        p.ReadStateStable[i] = 0;
        if (p.StateInit) (*p.StateInit)[i] = 1;
    }
    return true;
}

bool Luvo2QueueCommand(TLuvo2SetupModel& m, TTOLKObject& obj, const std::vector<uint8_t>& bytes, uint32_t shiftMs) {
    return RegliQueueCommand(PollOf(m), obj, bytes, shiftMs);
}

std::vector<uint8_t> Luvo2IdentCmd(int32_t seconds) {
    return {0x02, kIdentCmd, static_cast<uint8_t>(std::clamp(seconds, 0, 255))};
}

std::vector<uint8_t> Luvo2PirDebugTxCmd() { return {0x04, kIdentCmd, 0x00, 0x02, 0xFF}; }

std::vector<uint8_t> Luvo2DialogCmdBytes(const TLuvo2ControlCmd& cmd) {
    const int32_t n = cmd[0];
    // The count must stay below the array size because the loop reads up to and including index n.
    if (n <= 0 || n >= static_cast<int32_t>(cmd.size())) return {};
    std::vector<uint8_t> bytes;
    for (int32_t i = 0; i <= n; ++i) bytes.push_back(static_cast<uint8_t>(cmd[static_cast<size_t>(i)]));
    return bytes;
}

std::string Luvo2CmdServiceText(const std::vector<uint8_t>& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text = "CMD:";
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0) text += ' ';
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0x0F];
    }
    return text;
}
