/*
 * Keeps working copies of the channels' configuration bytes and names while a shutter setup dialog
 * edits them. FormShow must run first: it fills the slots from the element, keeps unowned pointers
 * to its objects and builds the tabs. The edit handlers then change bytes of the shown slot and
 * set its change flags, and ShowChannel derives the displayed fields from those bytes. Write comes
 * last and copies back changed names and the configurations that really differ.
 */
#include "core/devices/actors/shutter_setup_model.h"

#include <algorithm>

#include "core/model/element.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/model/time_codes.h"
#include "core/setup/link_editor_times.h"

namespace {

constexpr int32_t kVersionHighByte = 14;
constexpr int32_t kVersionLowByte = 15;
constexpr int32_t kFamilyOne = 0x24;
constexpr int32_t kFamilyFour = 0x3C;
constexpr int32_t kExtendedOne = 0x220;
constexpr int32_t kExtendedFour = 0x100;
constexpr uint8_t kInUse = 0x80;  // configuration byte 1
constexpr int64_t kNanosPerTick = TTypedSeconds::kNanosPerSecond / 20;  // 0.05 s
constexpr int32_t kMaxStepsStored = 254;  // the spin buttons' limit for the stored count
constexpr int32_t kStateActPos = 1;
constexpr int32_t kStateActIncl = 2;
constexpr int32_t kTicksPerSecond = 20;

}  // namespace

// The size test comes first so that a span shorter than two bytes gives false instead of being
// read past its end. The bytes {1, 0x80} count as in use, {0, 0x80} do not.
bool RollChannelInUse(std::span<const uint8_t> config) {
    return config.size() > 1 && config[0] != 0 && (config[1] & kInUse) != 0;
}

// Joins the two bytes high byte first: 0x02 and 0x20 give 0x220. The -1 for a short image lies
// below both limits in Extended, so such a device counts as not extended.
int32_t TRollSetupModel::FirmwareVersion(const TTOLKElement& Prvek) {
    const TTOLKMem& base = Prvek.MemBase;
    if (base.ByteCount() <= kVersionLowByte) return -1;
    return (base.Mem[kVersionHighByte] << 8) | base.Mem[kVersionLowByte];
}

bool TRollSetupModel::Extended(int32_t family, int32_t version) {
    return (family == kFamilyOne && version >= kExtendedOne) || (family == kFamilyFour && version >= kExtendedFour);
}

void TRollSetupModel::FormShow(TTOLKElement& Prvek, bool nOnline, int32_t nStartObjIndex) {
    Online = nOnline;
    StartObjIndex = nStartObjIndex;
    ShownIndex = -1;
    Family = (Prvek.GetFC(0xFF0000) >> 16) & 0xFF;
    VerzeMaster = FirmwareVersion(Prvek);
    ExtendedObjRoll = Extended(Family, VerzeMaster);

    // Old slots are cleared first: they may point to objects of an earlier element, and bytes that
    // a shorter configuration lacks must read as 0 below.
    RollObj = {};
    RollCount = 0;
    for (TTOLKObject* o = Prvek.Objects.get(); o; o = o->Next()) {
        if (o->Index < 0 || o->Index >= kSlots) continue;
        RollCount = std::max(RollCount, o->Index + 1);
        TRollObj& slot = RollObj[static_cast<size_t>(o->Index)];
        slot.Z9Object = o;
        slot.JmenoKanalu = Prvek.Nazev(o->Index, false, false, false);
        // Caps the copy at the size of Config. Holds tests against this number, so bytes the
        // object lacks are neither shown in an edit nor changed.
        slot.NastaveniVelikost = std::min<int32_t>(static_cast<int32_t>(o->MemConfig.size()), TRollObj::kConfigBytes);
        std::copy_n(o->MemConfig.begin(), slot.NastaveniVelikost, slot.Config.begin());
        slot.ActPos = static_cast<uint8_t>(o->GetStateValue(kStateActPos, 1, 0xFF, 0));
        slot.ActIncl = static_cast<uint8_t>(o->GetStateValue(kStateActIncl, 1, 0xFF, 0));
        // The byte is in whole seconds, the run time in 0.05 s ticks: 30 becomes 600. Even 255
        // gives 5100, which fits 16 bits.
        slot.GoTimer = static_cast<uint16_t>(slot.Config[kPosScaleByte] * kTicksPerSecond);
    }

    Tabs.clear();
    TabIndex = -1;
    for (int32_t i = 0; i < kTabChannels; ++i) {
        const TRollObj& slot = RollObj[static_cast<size_t>(i)];
        if (!slot.Z9Object || !RollChannelInUse(slot.Config)) continue;
        // TabIndex counts tabs, not channels: with channels 0 and 2 in use, a start channel of 2
        // selects tab 1.
        if (i == StartObjIndex) TabIndex = static_cast<int32_t>(Tabs.size());
        Tabs.push_back({i, false});
    }
    if (TabIndex < 0 && !Tabs.empty()) TabIndex = 0;

    TActorDevicePageVariant variant;
    variant.ManualControlShown = Family == kFamilyFour;
    Page = TActorDevicePage(variant);
    Page.Load(Prvek);

    ChangeObjConfig = false;
    ShowChannel();
    if (Online) {
        ReadAllStateButtonClick();
        StartObjRead();
    }
}

// Reads the configuration bytes but never changes them. Marks are set here and not cleared; they
// go when FormShow rebuilds the tabs.
void TRollSetupModel::ShowChannel() {
    for (TTab& tab : Tabs) {
        const TRollObj& slot = RollObj[static_cast<size_t>(tab.Channel)];
        if (slot.ChangeLabel || slot.ChangeObjConfig) tab.Marked = true;
    }
    if (TabIndex < 0 && !Tabs.empty()) TabIndex = 0;
    // With no tab to show, the run, mode and priority fields keep their old values. ShownIndex -1
    // makes Shown() null, which stops the edit handlers.
    if (TabIndex < 0 || TabIndex >= static_cast<int32_t>(Tabs.size())) {
        ShownIndex = -1;
        PowerOnVisible = false;
        SwapVisible = false;
        ReadAllVisible = Online;
        return;
    }
    ReadAllVisible = false;
    ShownIndex = Tabs[static_cast<size_t>(TabIndex)].Channel;
    const TRollObj& slot = *Shown();
    const auto& c = slot.Config;

    SwapVisible = ExtendedObjRoll;
    SwapEnabled = slot.Holds(kSwapByte);
    SwapChecked = (c[kSwapByte] & kSwapRelays) != 0;

    // The power-on settings use bytes 2 and 9, so the object must hold all ten bytes.
    PowerOnVisible = ExtendedObjRoll && slot.NastaveniVelikost == TRollObj::kConfigBytes;
    const uint8_t run = c[kSwapByte] & kRunMask;
    RunValue = std::find(kRunValues.begin(), kRunValues.end(), run) != kRunValues.end() ? run : -1;
    // Only a run at power-on can set a priority for a while.
    const size_t modes = (c[kSwapByte] & kRunUp) != 0 ? kModeValues.size() : 2;
    // The kRunUp bit is also set in 0x30, so runs 0x20 and 0x30 offer all four modes, the others
    // just 0x00 and 0x40. A stored mode 0x80 without a run then matches no item: ModeValue becomes
    // -1 and the priority is hidden.
    ModeItems.assign(kModeValues.begin(), kModeValues.begin() + static_cast<std::ptrdiff_t>(modes));
    const uint8_t mode = c[kPriorityByte] & kModeMask;
    ModeValue = std::find(ModeItems.begin(), ModeItems.end(), mode) != ModeItems.end() ? mode : -1;
    PriorityVisible = ModeValue > 0;
    PriorityValue = c[kPriorityByte] & kPriorityMask;
}

void TRollSetupModel::KanalTabControlChange(int32_t tab) {
    TabIndex = tab;
    ShowChannel();
}

std::string TRollSetupModel::EditText(int32_t byte) const {
    const TRollObj* slot = Shown();
    if (!slot || !slot->Holds(byte)) return {};
    return ValueText(byte, slot->Config[static_cast<size_t>(byte)]);
}

std::string TRollSetupModel::ValueText(int32_t byte, uint8_t v) {
    switch (byte) {
        case kPosScaleByte:
            return SecondsToTimeText(v, 0, false);
        case kStepMaxByte:
            // The byte holds steps plus one: 6 shows 5, while 0 and 1 both show 0.
            return v == 0 ? "0" : std::to_string(v - 1);
        case kInclHystByte:
            return SecondsToTimeText((v & 0x7F) / static_cast<double>(kTicksPerSecond), 2, false);
        default:
            return SecondsToTimeText(v / static_cast<double>(kTicksPerSecond), 2, false);
    }
}

// The steps get a unit of one second, so the number read as seconds is itself the count. Their
// limit is 254 because one is added before storing.
TRollSetupModel::TLimits TRollSetupModel::LimitsOf(int32_t byte) {
    switch (byte) {
        case kInclHystByte:
            return {kInclHystMask, kInclHystMask, kNanosPerTick};
        case kPosScaleByte:
            return {0xFF, 255, TTypedSeconds::kNanosPerSecond};
        case kStepMaxByte:
            return {0xFF, 254, TTypedSeconds::kNanosPerSecond};
        default:
            return {0xFF, 255, kNanosPerTick};
    }
}

// Replaces only the bits the field owns: in kInclHystByte, 0x85 given the count 0x10 becomes 0x90,
// with bit 7 kept. The count is masked, not limited, so callers bring it into range first.
void TRollSetupModel::StoreCount(TRollObj& slot, int32_t byte, int32_t count) {
    const TLimits limits = LimitsOf(byte);
    uint8_t& b = slot.Config[static_cast<size_t>(byte)];
    b = static_cast<uint8_t>((b & ~limits.Bits) | (count & limits.Bits));
}

bool TRollSetupModel::EditChange(int32_t byte) {
    // The channel counts as changed once a value taken differs, not at the first key: a text put
    // back as it was, or one that cannot be read, changes nothing to be written.
    return Shown() != nullptr && byte > 0;
}

TTypedOutcome TRollSetupModel::ApplyChannelEdit(int32_t byte, std::string_view text) {
    TRollObj* slot = Shown();
    if (!slot || !slot->Holds(byte) ||
        std::find(kEditBytes.begin(), kEditBytes.end(), byte) == kEditBytes.end())
        return {};
    TTypedSeconds typed;
    // An unreadable text leaves the byte as it is (the steps byte would otherwise gain one).
    if (!ReadTypedSeconds(text, typed)) return TypedNotRead(text, byte != kStepMaxByte);
    const TLimits limits = LimitsOf(byte);
    // A count of 0 or less becomes the smallest, 1; the steps byte holds one more than typed.
    const TFittedCount count = FitTypedCount(TypedUnitsReaching(typed, limits.UnitNanos), 1, limits.Max);
    // Five typed steps are stored as 6, and the highest typed count, 254, as 255.
    const int32_t offset = byte == kStepMaxByte ? 1 : 0;
    const auto stored = static_cast<int32_t>(count.Count) + offset;
    const uint8_t before = slot->Config[static_cast<size_t>(byte)];
    StoreCount(*slot, byte, stored);
    if (slot->Config[static_cast<size_t>(byte)] != before) {
        ChangeObjConfig = true;
        slot->ChangeObjConfig = true;
    }
    ShowChannel();
    if (!count.Kept) return {};
    return TypedKept(text, ValueText(byte, static_cast<uint8_t>(1 + offset)),
                     ValueText(byte, static_cast<uint8_t>(limits.Max + offset)), ValueText(byte, static_cast<uint8_t>(stored)));
}

// A stored 0 becomes 1 in either direction. The channel is flagged even when a limit leaves the
// value as it was; the comparison in Write then skips it.
void TRollSetupModel::StepChannelValue(int32_t byte, bool up) {
    TRollObj* slot = Shown();
    if (!slot || !slot->Holds(byte) ||
        std::find(kEditBytes.begin(), kEditBytes.end(), byte) == kEditBytes.end())
        return;
    const TLimits limits = LimitsOf(byte);
    // Stepping up ends at a stored 254, shown as 253 steps, while a typed count can reach 255.
    const int32_t max = byte == kStepMaxByte ? kMaxStepsStored : limits.Max;
    int32_t value = slot->Config[static_cast<size_t>(byte)] & limits.Bits;
    if (up && value < max) ++value;
    else if (!up && value > 1) --value;
    value = std::max(value, 1);
    StoreCount(*slot, byte, value);
    ChangeObjConfig = true;
    slot->ChangeObjConfig = true;
    ShowChannel();
}

void TRollSetupModel::ReverseModeBoxClick(bool checked) {
    TRollObj* slot = Shown();
    if (!SwapVisible || !slot || !slot->Holds(kSwapByte)) return;
    uint8_t& b = slot->Config[kSwapByte];
    b = static_cast<uint8_t>((b & ~kSwapRelays) | (checked ? kSwapRelays : 0));
    ChangeObjConfig = true;
    slot->ChangeObjConfig = true;
    ShowChannel();
}

void TRollSetupModel::PowerOnChange(int32_t run, int32_t mode, int32_t priority) {
    TRollObj* slot = Shown();
    if (!PowerOnVisible || !slot || !ExtendedObjRoll || slot->NastaveniVelikost < TRollObj::kConfigBytes) return;
    uint8_t& b2 = slot->Config[kSwapByte];
    uint8_t& b9 = slot->Config[kPriorityByte];
    const auto mark = [this, slot] {
        ChangeObjConfig = true;
        slot->ChangeObjConfig = true;
    };
    if (run >= 0 && run != (b2 & kRunMask)) {
        b2 = static_cast<uint8_t>((b2 & ~kRunMask) | (run & kRunMask));
        mark();
        // Without a run the priority cannot be set for a while: back to the first mode.
        if (run < kRunUp && (mode == kModeValues[2] || mode == kModeValues[3])) mode = kModeValues[0];
    }
    if (mode >= 0 && mode != (b9 & kModeMask)) {
        b9 = static_cast<uint8_t>((b9 & ~kModeMask) | (mode & kModeMask));
        mark();
    }
    if (priority >= 0 && priority != (b9 & kPriorityMask)) {
        b9 = static_cast<uint8_t>((b9 & ~kPriorityMask) | (priority & kPriorityMask));
        mark();
    }
    ShowChannel();
}

// ShowChannel is not called here, so the tab gets its mark the next time that runs.
void TRollSetupModel::ChannelLabelEditChange(const std::string& text) {
    if (TRollObj* slot = Shown()) {
        slot->JmenoKanalu = text;
        slot->ChangeLabel = true;
    }
    Page.ChangeLabels = true;
}

void TRollSetupModel::Write(TTOLKElement& Prvek) {
    Page.Write(Prvek);
    for (TTOLKObject* o = Prvek.Objects.get(); o; o = o->Next()) {
        if (o->Index < 0 || o->Index >= kSlots) continue;
        const TRollObj& slot = RollObj[static_cast<size_t>(o->Index)];
        // Skips an object the slot was not filled from, such as the earlier of two with the same
        // index.
        if (slot.Z9Object != o) continue;
        if (slot.ChangeLabel) Prvek.NastavNazev(o->Index, slot.JmenoKanalu);
        if (!slot.ChangeObjConfig) continue;
        // Configuration bytes after the tenth are outside the working copy and stay untouched.
        const size_t count = std::min<size_t>(o->MemConfig.size(), TRollObj::kConfigBytes);
        // Values changed and changed back leave the channel as the device holds it: nothing to write.
        if (std::equal(slot.Config.begin(), slot.Config.begin() + static_cast<std::ptrdiff_t>(count),
                       o->MemConfig.begin()))
            continue;
        std::copy_n(slot.Config.begin(), count, o->MemConfig.begin());
        o->MemConfigState = msChange;
    }
}
