#include "core/model/unread_change.h"

#include <algorithm>

#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/list_membership.h"
#include "core/model/mem_read_faults.h"
#include "core/model/memory_image.h"
#include "core/model/name_slot.h"
#include "core/model/object.h"
#include "core/model/setting_map.h"

namespace {

// Changed by an editor, marked to write, or being written.
bool ChangePending(int32_t state) { return (state & msChangePending) != 0; }

// Memories whose bytes are settings a setup changes: the link memory is matched record by record
// and the diagnostic log holds commands, neither is laid over setting by setting.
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

}  // namespace

TUnreadMeeting MeetUnreadChange(TUnreadChange& change, std::vector<uint8_t>& bytes, const TSettingMap& settings) {
    if (change.made.empty()) {
        change.Forget();
        change.laidOver = bytes;
        return TUnreadMeeting::None;
    }
    // A change that left the bytes as they were leaves the device's, but for a preset it loaded
    // over bytes that held it already, or another channel's settings it wrote here: on the
    // device's bytes it does the same.
    const bool preset = std::any_of(settings.Settings().begin(), settings.Settings().end(),
                                    [](const TSetting& setting) { return setting.always; });
    const std::vector<uint8_t> over = settings.Over() ? *settings.Over() : bytes;
    std::optional<std::vector<uint8_t>> laid =
        change.made == change.base && bytes.size() == change.base.size() && !preset && !settings.Over()
            ? std::optional<std::vector<uint8_t>>(bytes)
            : LaySettingsOver(bytes, change.base, change.made, settings);
    if (!laid) {
        RestoreUnreadChange(change, bytes, true);
        change.laidOver = over;
        return TUnreadMeeting::GivenUp;
    }
    const bool differs = *laid != bytes;
    bytes = std::move(*laid);
    change.Forget();
    change.laidOver = over;
    return differs ? TUnreadMeeting::Differs : TUnreadMeeting::Same;
}

bool RestoreUnreadChange(TUnreadChange& change, std::vector<uint8_t>& bytes, bool laidNever) {
    if (change.made.empty()) return false;
    bytes = change.made;
    change.GiveUp();
    if (laidNever) change.base.clear();
    return true;
}

void ForceUnreadBits(TUnreadChange& change, const std::vector<uint8_t>& mask) {
    if (change.base.empty()) return;
    if (change.forced.size() < mask.size()) change.forced.resize(mask.size(), 0);
    for (size_t i = 0; i < mask.size(); ++i) change.forced[i] = static_cast<uint8_t>(change.forced[i] | mask[i]);
}

bool HoldAsideForRead(TUnreadChange& change, const std::vector<uint8_t>& bytes, int32_t state) {
    if (change.base.empty() || !change.made.empty()) return false;
    const bool readAgain = state == msPresent || state == msKnown;
    if (!readAgain && !(state == msChange && !change.unmet)) return false;
    change.made = bytes;
    return true;
}

bool MemNeverRead(const TTOLKMem& mem) { return mem.ReadDate == 0 && mem.State != msRead; }

namespace {

// Not taken from the device nor read now; a configuration read in an earlier session is kept as
// read in the project.
bool ConfigNotRead(const TTOLKObject& obj) {
    return !obj.ConfigTaken && obj.MemConfigState != msRead && obj.Parent != nullptr;
}

}  // namespace

bool ConfigNeverRead(const TTOLKObject& obj) {
    if (!ConfigNotRead(obj)) return false;
    // The device's memories may be read without its channels (a search, a read that failed at
    // the channels): bytes kept while the channel was not read say so until its own read comes.
    return NothingEverRead(*obj.Parent) || !obj.ConfigUnread.base.empty();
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

bool ReadLaysMemChange(const TTOLKMem& mem) {
    const TUnreadChange& change = mem.Unread;
    return SettingsMemory(mem.MemType) && MemChangeHeldBack(mem) && !change.unmet && !change.base.empty() &&
           change.made.empty();
}

bool ReadLaysConfigChange(const TTOLKObject& obj) {
    const TUnreadChange& change = obj.ConfigUnread;
    return ConfigChangeHeldBack(obj) && !change.unmet && !change.base.empty() && change.made.empty();
}

// A read whose device did not answer keeps the bytes the change was made on: only a read that
// came and could not lay the change drops them.
bool MemChangeUnmet(const TTOLKMem& mem) {
    return SettingsMemory(mem.MemType) && MemChangeHeldBack(mem) && mem.Unread.unmet && mem.Unread.base.empty();
}

bool ConfigChangeUnmet(const TTOLKObject& obj) {
    return ConfigChangeHeldBack(obj) && obj.ConfigUnread.unmet && obj.ConfigUnread.base.empty();
}

bool HoldsUnmetChanges(const TTOLKElement& device) {
    if ((device.ArrayIdent & laVirtual) != 0) return false;
    for (int32_t id = kMemBase; id < kMemDiagLog; ++id)
        if (const TTOLKMem* mem = device.GetMemP(id); mem && MemChangeUnmet(*mem)) return true;
    for (const TTOLKObject* obj = device.Objects.get(); obj; obj = obj->Next())
        if (ConfigChangeUnmet(*obj)) return true;
    return false;
}

std::string HeldChangesText(const TTOLKElement& device) {
    std::string text;
    const auto add = [&text](const std::string& name) { text += (text.empty() ? "" : ", ") + name; };
    for (int32_t id = kMemBase; id < kMemDiagLog; ++id)
        if (const TTOLKMem* mem = device.GetMemP(id); mem && SettingsMemory(id) && MemChangeHeldBack(*mem))
            add(MemoryNameText(id));
    for (const TTOLKObject* obj = device.Objects.get(); obj; obj = obj->Next())
        if (ConfigChangeHeldBack(*obj))
            add(LngGetTextRepl(nullptr, "ReadAll/HeldChannel", "%n", std::to_string(obj->Index + 1)));
    return text;
}

void HoldBackUnmetConfigs(TTOLKElement& device) {
    for (TTOLKObject* obj = device.Objects.get(); obj; obj = obj->Next()) {
        TUnreadChange& change = obj->ConfigUnread;
        if (change.base.empty() && !change.plan && ChangePending(obj->MemConfigState) && ConfigNeverRead(*obj))
            change.unmet = true;
    }
}

void HoldBackUnmetMemories(TTOLKElement& device) {
    if ((device.ArrayIdent & laVirtual) != 0) return;
    for (int32_t id = kMemBase; id < kMemDiagLog; ++id) {
        TTOLKMem* mem = device.GetMemP(id);
        if (mem && SettingsMemory(id) && mem->Unread.base.empty() && mem->Unread.made.empty() && MemChangeHeldBack(*mem))
            mem->Unread.unmet = true;
    }
}

namespace {

bool ReadState(int32_t state) { return state == msPresent || state == msKnown || state == msChange; }

// The memories a setup shows and writes back whole.
bool SetupMemory(int32_t memId) {
    return memId == kMemBase || memId == kMemConfig || memId == kMemOBJ || memId == kMemOBJName;
}

}  // namespace

bool SettingsReadWaits(const TTOLKElement& device, int32_t memId, int32_t state) {
    if (device.SetupsOpen <= 0 || !SetupMemory(memId) || !ReadState(state)) return false;
    const TTOLKMem* mem = device.GetMemP(memId);
    return mem && MemNeverRead(*mem);
}

bool ConfigReadWaits(const TTOLKObject& obj, int32_t state) {
    return obj.Parent && obj.Parent->SetupsOpen > 0 && ReadState(state) && ConfigNeverRead(obj);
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
        // Unchanged and not read: the device's memories may have been read without it.
        if (!ConfigNotRead(*obj) || ChangePending(obj->MemConfigState) || !obj->ConfigUnread.made.empty()) continue;
        obj->ConfigUnread = TUnreadChange{};
        obj->ConfigUnread.base = obj->MemConfig;
    }
}

namespace {

// The object memory's image: a size per channel, then per channel its length byte and its
// configuration. The sizes and lengths are no setting: the map holds only while the device's are
// the ones the change was made on, as each channel's bytes then lie where the change's do.
const TTOLKObject* ObjectOf(const TTOLKElement& device, size_t index) {
    for (const TTOLKObject* o = device.Objects.get(); o; o = o->Next())
        if (o->Index == static_cast<int32_t>(index)) return o;
    return nullptr;
}

TSettingMap ObjectMemorySettings(const TTOLKElement& device, const std::vector<uint8_t>& base,
                                 const std::vector<uint8_t>& image) {
    TSettingMap map;
    const size_t n = device.ObjNum;
    if (n > base.size() || base.size() != image.size() || !std::equal(base.begin(), base.begin() + n, image.begin()))
        return map;
    size_t pos = n;
    for (size_t i = 0; i < n; ++i) {
        const size_t size = base[i];
        if (size == 0) continue;
        if (pos + size > base.size() || base[pos] != image[pos]) return TSettingMap{};
        if (const TTOLKObject* obj = ObjectOf(device, i)) map.Append(device.ConfigSettings(*obj), pos + 1, size - 1);
        pos += size;
    }
    return map;
}

TSettingMap NameMemorySettings(const std::vector<uint8_t>& image) {
    TSettingMap map;
    for (size_t slot = 0; slot + kNameSlotSize <= image.size(); slot += kNameSlotSize) map.Bytes(slot, kNameSlotSize);
    return map;
}

}  // namespace

TSettingMap SettingsOfMemory(const TTOLKElement& device, int32_t memId, const TUnreadChange& change,
                             const std::vector<uint8_t>& bytes) {
    if (memId == kMemOBJName) return NameMemorySettings(change.base);
    if (memId == kMemOBJ) return ObjectMemorySettings(device, change.base, bytes);
    return device.MemSettings(memId);
}

TSettingMap SettingsOfConfig(const TTOLKObject& obj) {
    return obj.Parent ? obj.Parent->ConfigSettings(obj) : TSettingMap{};
}
