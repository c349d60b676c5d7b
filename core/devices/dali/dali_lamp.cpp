/*
 * Keeps the record of one addressing slot: its address, name, wanted and read groups, query
 * answers and ConfigState. During a scan, ScanStarted puts known slots into a waiting state,
 * ScanPresent and ScanGroups take in what the gear answers, and ScanFin settles slots that
 * answered partly or not at all. StateAnalyse compares Groups with GroupsRead and the gateway
 * entry, so it has to run again after one of them changes. For storage the record becomes one
 * packed number plus a text.
 */
#include "core/devices/dali/dali_lamp.h"

#include <array>

#include "core/devices/dali/dali_address_texts.h"
#include "core/devices/dali/dali_lamp_cache_text.h"
#include "core/model/element.h"

namespace {

constexpr uint32_t kGroupBits = 0xFFFF00;  // bits 8-23: groups 0..15
constexpr int32_t kDeviceTypeQuery = 153;  // QUERY DEVICE TYPE
constexpr std::array<const char*, 8> kHintTexts{"Unused",  "Disconnected",      "Scanning ...",
                                                "Present", "Present, changed.", "Present, group collision!",
                                                "Reading groups ...", "Scanning ..."};
constexpr std::array<const char*, 8> kGridTexts{"0-FREE",  "1-LOST",   "2-SCAN LOST", "3-VALID",
                                                "4-CHANGE", "5-COLL", "6-RDGR",      "7-SCAN VALID"};

uint16_t GroupMask(uint32_t groups) { return static_cast<uint16_t>((groups >> 8) & 0xFFFF); }

std::string GroupNames(uint32_t groups) {
    std::string text;
    DaliGroupMaskToText(GroupMask(groups), false, true, text);
    return text;
}

}  // namespace

TDaliLamp::TDaliLamp(TDaliLamp* nPrevLamp) : PrevLamp(nPrevLamp) {
    if (PrevLamp) {
        index = PrevLamp->index + 1;
        PrevLamp->NextLamp = this;
    }
    // Must follow the index assignment, because the default groups depend on index.
    clear();
}

TDaliLamp::~TDaliLamp() {
    if (PrevLamp && PrevLamp->NextLamp == this) PrevLamp->NextLamp = NextLamp;
    if (NextLamp && NextLamp->PrevLamp == this) NextLamp->PrevLamp = PrevLamp;
}

// Group slots stand for exactly one group: index 64 gives bit 8 (group 0) and index 79 gives bit
// 23 (group 15). Short address slots start without groups.
void TDaliLamp::DefaultGroups() {
    if (index >= kDaliLampGroup0 && index < kDaliLampBroadcast)
        GroupsRead = Groups = 1u << (index - 56);
    else if (index == kDaliLampBroadcast)
        GroupsRead = Groups = kGroupBits;
    else
        GroupsRead = Groups = 0;
}

void TDaliLamp::clear() {
    ShortAddr = OldShortAddr = 0;
    NewLamp = LockShort = ACHasMB2 = false;
    ConfigState = 0;
    MB2CGConfig = 0;
    Name.clear();
    Values.fill(0);
    DefaultGroups();
}

// A known slot keeps its name and addresses and falls back to a resting state (1 or 2 becomes 1, 3
// and above becomes 3), while its groups and answers are forgotten.
void TDaliLamp::LampReset() {
    if (ConfigState == 0)
        clear();
    else
        ConfigState = ConfigState <= 2 ? 1 : 3;
    DefaultGroups();
    Values.fill(0);
}

// Expects the mask with group 0 in bit 0, so Groups words must be shifted down by 8 first. Returns
// -1 for no group, and 16 for several groups unless FirstIndex asks for the lowest.
int32_t TDaliLamp::Groups2Index(uint32_t grMask, bool FirstIndex) {
    grMask &= 0xFFFF;
    if (grMask == 0) return -1;
    int32_t first = 0;
    while (!(grMask & (1u << first))) ++first;
    if (FirstIndex) return first;
    // Clearing the lowest set bit leaves something only if there are more: 0x0006 & 0x0005 is 4,
    // so the result is 16.
    return (grMask & (grMask - 1)) ? 16 : first;
}

void TDaliLamp::LampDataMove(TDaliLamp* dstLamp, bool moveName, bool withGroups, bool clearSource) {
    if (dstLamp && dstLamp != this) {
        // The address the gear still answers on survives repeated moves. Gear at A3 (7) moved to
        // slot 5 gets OldShortAddr 7 and ShortAddr 11; moved on to slot 9 it keeps 7 and gets 19.
        dstLamp->OldShortAddr = OldShortAddrValid() ? OldShortAddr : ShortAddr;
        dstLamp->LockShort = LockShort;
        dstLamp->ConfigState = ConfigState;
        dstLamp->NewLamp = NewLamp;
        dstLamp->GroupsRead = GroupsRead;
        if (withGroups) {
            dstLamp->Groups = Groups;
            dstLamp->MB2CGConfig = MB2CGConfig;
        }
        if (moveName) dstLamp->Name = Name;
        dstLamp->Values = Values;
        dstLamp->ShortAddr = static_cast<uint8_t>(dstLamp->index * 2 + 1);
    }
    if (clearSource) {
        clear();
        // 255 marks the slot as vacated by a pending move; it must come after clear(), which sets
        // 0. LampWriteSAFin looks for this mark to free the slot.
        ShortAddr = 255;
    }
}

// Bits 7 and 0 must be set and bit 5 clear; bits 1-4 then hold the group. 0x87 gives group 3, so
// the result is 0x0008. Group 0 is bit 0 here, not bit 8 as in Groups.
uint32_t TDaliLamp::MB2CGC2Groups() const {
    if ((MB2CGConfig & 0x81) != 0x81 || (MB2CGConfig & 0x20)) return 0;
    return 1u << ((MB2CGConfig >> 1) & 15);
}

// For new gear without a gateway entry, builds one from its lowest group: group 3 gives 0x81 | 6 =
// 0x87, no group gives 0x80. Otherwise the stored entry is returned unchanged.
uint16_t TDaliLamp::MB2CGCNewData() const {
    if (!NewLamp || (MB2CGConfig & 0x80)) return MB2CGConfig;
    const int32_t group = Groups2Index(GroupMask(Groups), true);
    return group < 0 ? 0x80 : static_cast<uint16_t>(0x81 | group * 2);
}

void TDaliLamp::MB2Sync(uint16_t nMB2CGConfig, bool deviceHasMB2) {
    ACHasMB2 = deviceHasMB2;
    MB2CGConfig = deviceHasMB2 ? nMB2CGConfig : 0;
}

void TDaliLamp::ScanStarted() {
    if (!IsShortSlot()) return;
    if (ConfigState == 1 || ConfigState == 2)
        ConfigState = 2;
    else if (ConfigState >= 3)
        ConfigState = 7;
    BWDCollCount = 0;
    StateAnalyse(true);
}

// States 3 to 5 are left alone, so an answer outside a scan does not disturb a slot already known
// as present.
void TDaliLamp::ScanPresent() {
    if (!IsShortSlot()) return;
    if (ConfigState == 0) NewLamp = true;
    if (ConfigState <= 2 || ConfigState == 7) ConfigState = 6;
    ShortAddr = static_cast<uint8_t>(index * 2 + 1);
    StateAnalyse(true);
}

// A negative mask means that half was not read. The call that brings groups 8-15 completes the
// reading, so groups 0-7 must be delivered before it.
void TDaliLamp::ScanGroups(int32_t GrMask0700, int32_t GrMask1508) {
    if (!IsShortSlot()) return;
    if (GrMask0700 >= 0) GroupsRead = (GroupsRead & ~0xFF00u) | (static_cast<uint32_t>(GrMask0700 & 0xFF) << 8);
    if (GrMask1508 < 0) return;
    GroupsRead = (GroupsRead & ~0xFF0000u) | (static_cast<uint32_t>(GrMask1508 & 0xFF) << 16);
    // Only a scan (or gear not known before) takes the groups read as the wanted ones: a lamp
    // queried otherwise keeps a group change that still waits to be written.
    const bool scanned = ConfigState == 0 || ConfigState == 2 || ConfigState >= 6;
    // ScanPresent may change ConfigState to 6, which is why `scanned` is worked out before this
    // call.
    ScanPresent();
    if (scanned) Groups = GroupsRead;
    // StateAnalyse recomputes only states 3 to 5, so 3 is set first to let it choose among them.
    ConfigState = 3;
    StateAnalyse(true);
}

void TDaliLamp::ScanFin() {
    if (!IsShortSlot()) return;
    if (ConfigState == 2 || ConfigState == 7) {
        ConfigState = 1;
    } else if (ConfigState == 6) {
        ConfigState = 3;
        // The gear was present but its groups were never completed; the raised count makes the
        // hint show a read error.
        BWDCollCount += 10;
    } else {
        return;
    }
    StateAnalyse(true);
}

// A mismatch with the gateway (5) takes precedence over a pending address or group change (4).
// Scan states pass through unchanged, and a free slot with a gateway entry becomes 1.
int32_t TDaliLamp::StateAnalyse(bool wrNewState) {
    int32_t state = ConfigState;
    if (state >= 3 && state <= 5) {
        if (ACHasMB2 && MB2CGC2Groups() != GroupMask(Groups))
            state = 5;
        else if (OldShortAddrValid() || Groups != GroupsRead)
            state = 4;
        else
            state = 3;
    } else if (state == 0 && (MB2CGConfig & 0x80)) {
        state = 1;
    }
    if (wrNewState) ConfigState = static_cast<uint8_t>(state);
    return state;
}

int32_t TDaliLamp::State() const {
    if (ConfigState == 0) return 0;
    return (ConfigState <= 2 || ConfigState == 7) ? 1 : 3;
}

// While a move is pending the gear still listens on its old address. Returns 0 for a free slot and
// for the vacated mark 255, whose bit 7 is set.
uint8_t TDaliLamp::GetActiveShortAddress() const {
    if (OldShortAddrValid()) return OldShortAddr;
    return (ShortAddr & 0x81) == 1 ? ShortAddr : 0;
}

int32_t TDaliLamp::GetDeviceType() const {
    const int32_t t = Values[kDeviceTypeQuery] & 0xFF;
    if (t == 252 || t == 254 || t == 255) return 6;
    return t == 253 ? 8 : t;
}

uint16_t TDaliLamp::GetGroups(bool aRead) const { return GroupMask(aRead ? GroupsRead : Groups); }

void TDaliLamp::GetName(bool withAddr, bool defName, std::string& text) const {
    text.clear();
    if (withAddr) {
        text = "A" + std::to_string(index);
        text += OldShortAddrValid() ? "<<A" + std::to_string(OldShortAddr >> 1) + " : " : " : ";
    }
    if (!Name.empty())
        text += Name;
    else if (defName)
        text += "(A" + std::to_string(index) + ")";
}

// Naming ends the lamp's status as new, after which MB2CGCNewData no longer builds an entry for
// it.
void TDaliLamp::SetName(const std::string& nName) {
    NewLamp = false;
    Name = nName;
}

std::string TDaliLamp::StateHintText(int32_t aConfigState) {
    return aConfigState >= 0 && aConfigState <= 7 ? kHintTexts[static_cast<size_t>(aConfigState)] : "";
}

std::string TDaliLamp::StateGridText(int32_t aConfigState) {
    return aConfigState >= 0 && aConfigState <= 7 ? kGridTexts[static_cast<size_t>(aConfigState)] : "";
}

void TDaliLamp::GetHintString(int32_t aMode, const std::string& separator, std::string& text) const {
    const std::string stateText = StateHintText(ConfigState);
    text.clear();
    if (aMode & 1) text += "A" + std::to_string(index) + " ";
    if (aMode & 4) text += Name;
    if (aMode & 2) text += ": " + stateText;
    text += "\r";
    const auto line = [&](const std::string& s) { text += separator + s; };
    if (aMode & 8) line("Status: " + stateText);
    if (OldShortAddrValid())
        line("Short address: A" + std::to_string(index) + "<<A" + std::to_string(OldShortAddr >> 1));
    if (BWDCollCount > 0) line("Read error! (" + std::to_string(BWDCollCount) + ")");
    if (aMode & 32) {
        if (GroupMask(Groups)) line("Group: " + GroupNames(Groups));
        if (GroupMask(Groups) != GroupMask(GroupsRead)) line("Group in CG: " + GroupNames(GroupsRead) + "!");
    }
    if ((aMode & 64) && MB2CGC2Groups() != GroupMask(Groups))
        line("Group in AC: " + GroupNames(MB2CGC2Groups() << 8) + "!");
}

std::string TDaliLamp::CacheText() const { return DaliLampCacheText(Name, Values); }

void TDaliLamp::ReadCacheText(const std::string& text) { ReadDaliLampCacheText(text, Name, Values); }

int32_t TDaliLamp::LoadDataFromElement(TTOLKElement* element) {
    if (!element) return -1;
    const TTOLKSubChannel* entry = element->CfgPlus.Find(CacheKey());
    if (!entry) return -1;
    const auto value = static_cast<uint32_t>(entry->Value());
    ShortAddr = static_cast<uint8_t>(value & 0xFF);
    // The store holds just the groups read, so wanted and read groups start out equal after
    // loading.
    GroupsRead = Groups = value & kGroupBits;
    const uint32_t a = (value >> 24) & 0x7F;
    // Older entries held only the short state in bits 24-27.
    ConfigState = static_cast<uint8_t>((a == 0 || a == 1 || a == 3) ? a : (a >> 4) & 7);
    ReadCacheText(entry->Text());
    return entry->Value();
}

int32_t TDaliLamp::SaveDataToElement(TTOLKElement* element) const {
    if (!element) return -1;
    if (ShortAddr == 0) {
        element->CfgPlus.Delete(CacheKey());
        return -1;
    }
    // Bits 0-7 address, 8-23 groups, 24-27 short state, 28-30 full state. A3 in group 0 with state
    // 3 gives 0x33000107. Bit 31 stays clear, so a stored value cannot be mistaken for the -1 that
    // loading returns for a missing entry.
    const uint32_t value = ShortAddr | (GroupsRead & kGroupBits) | static_cast<uint32_t>(State()) << 24 |
                           static_cast<uint32_t>(ConfigState & 7) << 28;
    element->CfgPlus.SetValue(CacheKey(), static_cast<int32_t>(value), CacheText());
    return 0;
}
