#include "core/model/unread_change.h"

#include "core/model/element.h"
#include "core/model/list_membership.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"

namespace {

constexpr uint8_t kLowGroup = 0x0F;
constexpr uint8_t kHighGroup = 0xF0;

// Changed by an editor, marked to write, or being written.
bool ChangePending(int32_t state) { return (state & msChangePending) != 0; }

// Memories whose bytes are settings a setup changes: the link memory is matched record by record
// and the diagnostic log holds commands, neither is laid over bit by bit.
bool SettingsMemory(int32_t memId) { return memId != kMemTx && memId != kMemDiagLog; }

// Nothing of the device was ever read from it, as far as its memories tell (a device the
// program knows no memory of tells nothing).
bool NothingEverRead(const TTOLKElement& device) {
    bool known = false;
    for (int32_t id = kMemBase; id < kMemDiagLog; ++id) {
        const TTOLKMem* mem = device.GetMemP(id);
        if (!mem) continue;
        if (!MemNeverRead(*mem)) return false;
        known = known || mem->Length > 0;
    }
    return known;
}

uint8_t LayGroup(uint8_t device, uint8_t base, uint8_t made, uint8_t group) {
    const uint8_t changed = (base ^ made) & group;
    const uint8_t own = (base ^ device) & group;
    const uint8_t taken = (changed & own) != 0 ? group : changed;
    return static_cast<uint8_t>((device & group & ~taken) | (made & taken));
}

}  // namespace

std::optional<std::vector<uint8_t>> LayChangeOver(const std::vector<uint8_t>& device, const std::vector<uint8_t>& base,
                                                  const std::vector<uint8_t>& made) {
    if (device.size() != base.size() || made.size() != base.size()) return std::nullopt;
    std::vector<uint8_t> laid(device.size());
    for (size_t i = 0; i < laid.size(); ++i)
        laid[i] = static_cast<uint8_t>(LayGroup(device[i], base[i], made[i], kLowGroup) |
                                       LayGroup(device[i], base[i], made[i], kHighGroup));
    return laid;
}

TUnreadMeeting MeetUnreadChange(TUnreadChange& change, std::vector<uint8_t>& bytes) {
    if (change.made.empty()) {
        change.Forget();
        return TUnreadMeeting::None;
    }
    std::optional<std::vector<uint8_t>> laid = LayChangeOver(bytes, change.base, change.made);
    if (!laid) {
        RestoreUnreadChange(change, bytes, true);
        return TUnreadMeeting::GivenUp;
    }
    const bool differs = *laid != bytes;
    bytes = std::move(*laid);
    change.Forget();
    return differs ? TUnreadMeeting::Differs : TUnreadMeeting::Same;
}

bool RestoreUnreadChange(TUnreadChange& change, std::vector<uint8_t>& bytes, bool laidNever) {
    if (change.made.empty()) return false;
    bytes = change.made;
    change.GiveUp();
    if (laidNever) change.base.clear();
    return true;
}

bool HoldAsideForRead(TUnreadChange& change, const std::vector<uint8_t>& bytes, int32_t state) {
    if (change.base.empty() || !change.made.empty()) return false;
    const bool readAgain = state == msPresent || state == msKnown;
    if (!readAgain && !(state == msChange && !change.unmet)) return false;
    change.made = bytes;
    return true;
}

bool MemNeverRead(const TTOLKMem& mem) { return mem.ReadDate == 0 && mem.State != msRead; }

bool ConfigNeverRead(const TTOLKObject& obj) {
    return !obj.ConfigTaken && obj.MemConfigState != msRead && obj.Parent && NothingEverRead(*obj.Parent);
}

bool MemChangeHeldBack(const TTOLKMem& mem) {
    return ChangePending(mem.State) && !mem.Unread.plan && (mem.Unread.unmet || MemNeverRead(mem));
}

bool ConfigChangeHeldBack(const TTOLKObject& obj) {
    return ChangePending(obj.MemConfigState) && !obj.ConfigUnread.plan &&
           (obj.ConfigUnread.unmet || ConfigNeverRead(obj));
}

bool HoldsUnreadChanges(const TTOLKElement& device) {
    if ((device.ArrayIdent & laVirtual) != 0) return false;
    for (int32_t id = kMemBase; id < kMemDiagLog; ++id)
        if (const TTOLKMem* mem = device.GetMemP(id); mem && SettingsMemory(id) && MemChangeHeldBack(*mem)) return true;
    for (const TTOLKObject* obj = device.Objects.get(); obj; obj = obj->Next())
        if (ConfigChangeHeldBack(*obj)) return true;
    return false;
}

void HoldBackUnmetConfigs(TTOLKElement& device) {
    for (TTOLKObject* obj = device.Objects.get(); obj; obj = obj->Next()) {
        TUnreadChange& change = obj->ConfigUnread;
        if (change.base.empty() && !change.plan && ChangePending(obj->MemConfigState) && ConfigNeverRead(*obj))
            change.unmet = true;
    }
}

void KeepUnreadBases(TTOLKElement& device) {
    // A planned device's settings are the user's plan, never read from anything.
    if ((device.ArrayIdent & laVirtual) != 0) return;
    for (int32_t id = kMemBase; id < kMemDiagLog; ++id) {
        TTOLKMem* mem = device.GetMemP(id);
        // A change kept already keeps the bytes it was first made on; one being read keeps its own.
        if (!mem || !SettingsMemory(id) || !MemNeverRead(*mem) || ChangePending(mem->State) || !mem->Unread.made.empty())
            continue;
        mem->Unread = TUnreadChange{};
        mem->Unread.base = mem->Mem;
    }
    for (TTOLKObject* obj = device.Objects.get(); obj; obj = obj->Next()) {
        if (!ConfigNeverRead(*obj) || ChangePending(obj->MemConfigState) || !obj->ConfigUnread.made.empty()) continue;
        obj->ConfigUnread = TUnreadChange{};
        obj->ConfigUnread.base = obj->MemConfig;
    }
}
