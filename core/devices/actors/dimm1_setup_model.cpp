/*
 * Keeps a working copy of a dimmer's settings while its setup dialog is open. Load copies channel
 * configurations, names and the configuration memory into shadows and builds the tab row. The
 * selected tab then decides which channel the edit methods act on; they change the shadow and
 * raise a change flag, leaving the device as it was. Write carries the flagged parts to the device
 * it is given and marks the changed memories. Load has to come first, since the tabs, the power-on
 * action and the base byte reads go through the device pointer it sets.
 */
#include "core/devices/actors/dimm1_setup_model.h"

#include <algorithm>

#include "core/devices/actors/dimm_channel_layout.h"
#include "core/devices/actors/dimm_setup_model.h"
#include "core/devices/actors/dimm_time_combos.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/main_window_caption.h"
#include "core/model/memory_image.h"
#include "core/model/mode_flags.h"
#include "core/model/object.h"
#include "core/model/time_codes.h"
#include "core/model/unread_change.h"
#include "core/setup/link_editor_times.h"

namespace {

constexpr int32_t kFamilyMask = 0xFF8000;
constexpr int32_t kFamilyPwm = 0x2D0000;
constexpr int32_t kFamilyDaliPowerOn = 0x380000;
constexpr int32_t kPowerOnActionFW2 = 0x0200;
constexpr int32_t kDaliDialogFW2 = 0x0105;
// Start indexes: a channel up to this one, above it the all-channels tab.
constexpr int32_t kLastChannelStart = 8;

using dimm_cfg::kKindMask;
using dimm_cfg::kEnabled;
using dimm_cfg::kKeepState;
using dimm_cfg::kManualTimeMask;
constexpr uint8_t kPowerOnActionMask = 0x0C;
// Configuration memory: the DALI channel's flags while enabled.
using dimm_cfg::kDaliChannelOn;
constexpr uint8_t kDaliGroupAddress = 0x80;
// Levels count half percents, so 200 is 100 %.
constexpr int32_t kMaxLevel = 200;

// A typed low-level time counts up to this much above the whole tenths it is stored as.
constexpr int64_t kLowLevelSlackNanos = 40'000'000;
constexpr uint32_t kSpinUnit = 10;

void SetBit(uint8_t& byte, uint8_t mask, bool on) { byte = static_cast<uint8_t>(on ? byte | mask : byte & ~mask); }

}  // namespace

TDimm1SetupModel::TDimm1SetupModel() {
    TActorDevicePageVariant variant;
    // A device on automatic remembers no manual values: clearing Auto starts from group 1.
    variant.RememberAutoSetting = false;
    Page = TActorDevicePage(variant);
}

void TDimm1SetupModel::Load(TTOLKElement& nPrvek, bool nOnline, int32_t nStartObjIndex) {
    // Only a pointer is kept, so the device must outlive the model or be replaced by another Load.
    Prvek = &nPrvek;
    Online = nOnline;
    StartObjIndex = nStartObjIndex;
    nPrvek.GetFWParams(true);
    familyBits_ = nPrvek.GetFC(kFamilyMask);
    fw2Ver_ = nPrvek.FW2Ver;
    objectCount_ = nPrvek.ObjNum;

    const LanguageDocument* lng = nPrvek.lngSoubor;
    DaliAddresses.clear();
    // Group addresses go up in twos: group 3 gets 0x86.
    for (int32_t g = 0; g < kDaliGroups; ++g)
        DaliAddresses.push_back({LngText(lng, "Dimm/Config/D2Group") + " " + std::to_string(g), kDaliGroupAddress + 2 * g});

    // Cleared first, so a channel without an object reads as kind 0, disabled and of length 0,
    // with nothing left from an earlier Load.
    ChannelCfgShadow = {};
    JmenoKanalu = {};
    configLength_ = {};
    for (TTOLKObject* o = nPrvek.Objects.get(); o; o = o->Next()) {
        if (o->Index < 0 || o->Index >= kChannels) continue;
        Shadow& shadow = ChannelCfgShadow[static_cast<size_t>(o->Index)];
        std::copy_n(o->MemConfig.begin(), std::min(o->MemConfig.size(), shadow.size()), shadow.begin());
        // The true length is kept beside the shadow, since a short configuration leaves zeros
        // there that look like stored values.
        configLength_[static_cast<size_t>(o->Index)] = static_cast<int32_t>(o->MemConfig.size());
        JmenoKanalu[static_cast<size_t>(o->Index)] = nPrvek.Nazev(o->Index, false, false, false);
    }

    CfgMem = {};
    const std::vector<uint8_t>& mem = nPrvek.MemConfig.Mem;
    // The smaller of the declared and the actual size, so neither the copy here nor the one in
    // Write runs past the memory.
    cfgMemLength_ = std::min(nPrvek.MemConfig.ByteCount(), static_cast<int32_t>(mem.size()));
    std::copy_n(mem.begin(), std::min(static_cast<size_t>(cfgMemLength_), CfgMem.size()), CfgMem.begin());

    // Needs the shadows filled above, because Kind reads the first channel's shadow.
    AdvanceVisible = DimmAdvanceOffered(Kind(0), familyBits_ == kFamilyPwm);

    Page.Load(nPrvek);
    LoadPowerOnAction();
    // -1 stands for a device without the byte. Write stores only a period above 0, so it then
    // leaves the memory alone.
    pwmPeriod_ = nPrvek.MemBase.ByteCount() > kOptionByte ? BaseByte(kOptionByte) : -1;

    BuildTabs(false);
    // The flags are cleared last, so nothing raised while loading counts as an edit.
    Page.ChangeLabels = false;
    Page.ChangeConfig = false;
    ChangeObjConfig = {};
    ChangeCfgMem = false;
    DaliSwitched = 0;
    // The channels' state groups, their polling and the DALI addressing start here.
}

void TDimm1SetupModel::LoadPowerOnAction() {
    const LanguageDocument* lng = Prvek->lngSoubor;
    // The version must be above 0x0200: 0x0200 itself does not offer the action, 0x0201 does.
    PwrOnActionVisible = familyBits_ == kFamilyDaliPowerOn && fw2Ver_ > kPowerOnActionFW2;
    // Without byte 39 there is nothing to choose.
    PwrOnActionEnabled = PwrOnActionVisible && Prvek->MemBase.ByteCount() > kOptionByte;
    PwrOnActionItems.clear();
    if (PwrOnActionVisible)
        PwrOnActionItems = {{LngText(lng, "Dimm/Config/DALI2NPON0"), 0},
                            {LngText(lng, "Dimm/Config/DALI2NPON8"), 8},
                            {LngText(lng, "Dimm/Config/DALI2NPONC"), 12}};
    // Only bits 2 and 3 are kept: 0x2B gives 8. The value 4 is possible too and matches none of
    // the items.
    PwrOnActionData = BaseByte(kOptionByte) & kPowerOnActionMask;
}

// Reads 0 for an index past the end of the base memory, so callers that must tell a missing byte
// from a stored zero check ByteCount themselves.
uint8_t TDimm1SetupModel::BaseByte(int32_t index) const {
    const TTOLKMem& base = Prvek->MemBase;
    return index < base.ByteCount() ? base.Mem[static_cast<size_t>(index)] : 0;
}

// ---- tab row ----

void TDimm1SetupModel::BuildTabs(bool everyChannel) {
    const LanguageDocument* lng = Prvek->lngSoubor;
    // Normally a channel gets a tab only if it has a kind and is enabled, so a tab's position is
    // not its channel number: with the first and third channels enabled, position 1 is channel 2.
    // Code that needs the channel must go through ShownChannel.
    Tabs.clear();
    // Only the four channels have shadows: objects beyond them get no tab.
    const int32_t channels = std::min(objectCount_, kChannels);
    for (int32_t n = 0; n < channels; ++n)
        if (everyChannel || (Kind(n) != 0 && Enabled(n)))
            Tabs.push_back({n, LngText(lng, "Config/Channel") + " " + std::to_string(n + 1)});
    // The all-channels tab is added only when at least two channel tabs exist, or when every
    // channel is asked for.
    if (Tabs.size() >= 2 || everyChannel) Tabs.push_back({kAllChannels, LngText(lng, "Dimm/Config/AllState")});

    // The first tab is the fallback: it stays selected when the wanted channel has no tab, for
    // example because it is disabled.
    TabIndex = Tabs.empty() ? -1 : 0;
    const int32_t wanted =
        everyChannel || StartObjIndex < 0 || StartObjIndex > kLastChannelStart ? kAllChannels : StartObjIndex;
    if (!everyChannel && Tabs.size() < 2) return;
    for (size_t i = 0; i < Tabs.size(); ++i)
        if (Tabs[i].Channel == wanted) TabIndex = static_cast<int32_t>(i);
}

void TDimm1SetupModel::SelectTab(int32_t index) {
    if (index >= 0 && index < static_cast<int32_t>(Tabs.size())) TabIndex = index;
}

// Without a valid tab the answer is the same as for the all-channels tab, so the channel edits,
// which all refuse that value, do nothing.
int32_t TDimm1SetupModel::ShownChannel() const {
    if (TabIndex < 0 || TabIndex >= static_cast<int32_t>(Tabs.size())) return kAllChannels;
    return Tabs[static_cast<size_t>(TabIndex)].Channel;
}

// The rebuilt row also lists channels that are disabled or have no kind. It selects the
// all-channels tab whatever the start index was, and the button hides itself.
void TDimm1SetupModel::AdvanceBitBtnClick() {
    AdvanceVisible = false;
    BuildTabs(true);
}

// ---- device page ----

void TDimm1SetupModel::PwrOnActionChange(int32_t data) {
    // The choice stays in the model; Write puts it into the option byte only if Page.ChangeConfig
    // is set.
    PwrOnActionData = data;
    Page.ConfigClick();
}

void TDimm1SetupModel::Mode25ComboChange(int32_t code) {
    // Zero and negative codes are ignored, so this list can replace a period but not remove it.
    // Larger codes are capped at what one byte holds.
    if (code <= 0) return;
    pwmPeriod_ = std::min(code, 255);
    Page.ConfigClick();
}

// ---- channel page ----

TDimm1SetupModel::Shadow* TDimm1SetupModel::Shown() {
    // Null means that no single channel is shown; each caller has to test for it before writing.
    const int32_t c = ShownChannel();
    return c == kAllChannels ? nullptr : &ChannelCfgShadow[static_cast<size_t>(c)];
}

// Call only while a single channel is shown, since the index is not checked here. The setters
// ensure this by returning early when Shown gives null.
void TDimm1SetupModel::Changed() { ChangeObjConfig[static_cast<size_t>(ShownChannel())] = true; }

void TDimm1SetupModel::ChannelLabelEditChange(const std::string& text) {
    const int32_t c = ShownChannel();
    // A text equal to the stored name does not raise the flag, so filling the edit from the model
    // is no change.
    if (c == kAllChannels || JmenoKanalu[static_cast<size_t>(c)] == text) return;
    JmenoKanalu[static_cast<size_t>(c)] = text;
    Page.ChangeLabels = true;
}

void TDimm1SetupModel::SetManualTime(int32_t code) {
    Shadow* s = Shown();
    if (!s) return;
    // A negative code, such as an empty selection, counts as 0. Only the low bits are replaced, as
    // the mode bits share the byte: code 5 over 0xE3 gives 0xE5.
    const auto value = static_cast<uint8_t>(std::max(0, code) & kManualTimeMask);
    (*s)[2] = static_cast<uint8_t>(((*s)[2] & ~kManualTimeMask) | value);
    Changed();
}

void TDimm1SetupModel::SetRamp(int32_t itemData) {
    Shadow* s = Shown();
    if (!s) return;
    // The current byte goes in as well, because a rise or decay item changes only its own half. A
    // negative result means the item is no choice, and nothing is marked as changed.
    const int value = DimmRampComboValue((*s)[3], itemData);
    if (value < 0) return;
    (*s)[3] = static_cast<uint8_t>(value);
    Changed();
}

void TDimm1SetupModel::SetModeBit(int32_t bit, int32_t item) {
    Shadow* s = Shown();
    // Only bits 5 to 7 are let through, so the manual time code in the low bits cannot be hit; a
    // negative item, meaning no selection, is ignored.
    if (!s || bit < 5 || bit > 7 || item < 0) return;
    SetBit((*s)[2], static_cast<uint8_t>(1u << bit), item > 0);
    Changed();
}

void TDimm1SetupModel::SetPwrOnBox(bool keepState) {
    Shadow* s = Shown();
    if (!s) return;
    SetBit((*s)[1], kKeepState, keepState);
    Changed();
}

void TDimm1SetupModel::SetMinLevel(int32_t level) {
    Shadow* s = Shown();
    if (!s) return;
    (*s)[4] = static_cast<uint8_t>(std::clamp(level, 0, kMaxLevel));
    Changed();
}

void TDimm1SetupModel::SetDisabled(bool disabled) {
    Shadow* s = Shown();
    if (!s) return;
    DimmSetEnabled((*s)[1], !disabled);
    Changed();
    const int32_t c = ShownChannel();
    // A DALI channel is switched in the configuration memory too, where the memory holds it.
    if (((*s)[0] & kKindMask) != kKindDali || !CfgMemHolds(DaliFlagsByte(c))) return;
    uint8_t& flags = CfgMem[static_cast<size_t>(DaliFlagsByte(c))];
    flags = static_cast<uint8_t>(disabled ? flags & ~kDaliChannelOn : flags | kDaliChannelOn);
    ChangeCfgMem = true;
    // One bit per channel, so channel 2 adds 0x04. It is set for switching on and off alike and
    // tells Write which flag bits to force.
    if (c >= 0 && c < kChannels) DaliSwitched = static_cast<uint8_t>(DaliSwitched | 1u << c);
}

void TDimm1SetupModel::DaliAdresaChange(int32_t address) {
    const int32_t c = ShownChannel();
    if (c == kAllChannels || Kind(c) != kKindDali || !CfgMemHolds(DaliAddressByte(c))) return;
    CfgMem[static_cast<size_t>(DaliAddressByte(c))] = static_cast<uint8_t>(address);
    ChangeCfgMem = true;
    // The address lives in the configuration memory, yet the channel is marked too. If its shadow
    // is otherwise unchanged, Write finds it equal and leaves the channel's configuration alone.
    Changed();
}

// ---- low-level time ----

uint32_t TDimm1SetupModel::Delay2Index() const {
    const int32_t c = ShownChannel();
    if (c == kAllChannels) return 0;
    const Shadow& s = ChannelCfgShadow[static_cast<size_t>(c)];
    // High byte first: 0x01 and 0x2C make 300 tenths, or 30 s. StoreLowLevel splits the value the
    // same way.
    return (static_cast<uint32_t>(s[5]) << 8) | s[6];
}

bool TDimm1SetupModel::LowLevelCount(std::string_view text, int64_t& tenths) {
    TTypedSeconds typed;
    if (!ReadTypedSeconds(text, typed)) return false;
    // The smallest n with typed - n x 0.1 s <= 0.04 s is the count of tenths that reaches
    // typed - 0.04 s, counted on the exact decimal value.
    typed.Nanos -= kLowLevelSlackNanos;
    // For example 1.04 s leaves 1.00 s and counts 10 tenths, while 1.05 s leaves 1.01 s and counts
    // 11.
    tenths = TypedUnitsReaching(typed, TTypedSeconds::kNanosPerTenth);
    return true;
}

// Reads and limits a typed time without storing it. When the text cannot be read, the caller's
// value is left untouched.
bool TDimm1SetupModel::LowLevelTenths(std::string_view text, uint32_t& tenths) {
    int64_t count = 0;
    if (!LowLevelCount(text, count)) return false;
    tenths = static_cast<uint32_t>(FitTypedCount(count, 0, kMaxLowLevel).Count);
    return true;
}

TTypedOutcome TDimm1SetupModel::ParseLowLevelTime(std::string_view text) {
    int64_t count = 0;
    if (ShownChannel() == kAllChannels) return {};
    // Text that cannot be read leaves the stored time as it was.
    if (!LowLevelCount(text, count)) return TypedNotRead(text, true);
    const TFittedCount fitted = FitTypedCount(count, 0, kMaxLowLevel);
    // The fitted count is stored before the outcome is decided, so the shadow already holds a
    // value in range when the caller gets a message with the limits and the stored time.
    StoreLowLevel(static_cast<uint32_t>(fitted.Count));
    if (!fitted.Kept) return {};
    const auto shown = [](int64_t tenths) { return SecondsToTimeText(static_cast<double>(tenths) * 0.1, 1, false); };
    return TypedKept(text, shown(0), shown(kMaxLowLevel), shown(fitted.Count));
}

void TDimm1SetupModel::StepLowLevelTime(bool up) {
    if (ShownChannel() == kAllChannels) return;
    uint32_t value = Delay2Index();
    // At either end the step is dropped before anything is stored, so the channel is not marked as
    // changed.
    if (up ? value >= kMaxLowLevel : value == 0) return;
    StepTimeValue(value, kSpinUnit, up);
    // A step from just below the maximum may pass it, hence the cap before the value is split into
    // two bytes.
    StoreLowLevel(std::min(value, kMaxLowLevel));
}

// Expects a count that is already limited, since only its low 16 bits fit in the two bytes; both
// callers cap it at kMaxLowLevel.
void TDimm1SetupModel::StoreLowLevel(uint32_t tenths) {
    Shadow* s = Shown();
    if (!s) return;
    (*s)[5] = static_cast<uint8_t>(tenths >> 8);
    (*s)[6] = static_cast<uint8_t>(tenths & 0xFF);
    Changed();
}

// ---- what the page needs ----

int32_t TDimm1SetupModel::Kind(int32_t channel) const {
    if (channel < 0 || channel >= kChannels) return 0;
    return ChannelCfgShadow[static_cast<size_t>(channel)][0] & kKindMask;
}

bool TDimm1SetupModel::Enabled(int32_t channel) const {
    return channel >= 0 && channel < kChannels && (ChannelCfgShadow[static_cast<size_t>(channel)][1] & kEnabled);
}

// Asks the device's own object and not the shadow, so an edit in the dialog does not show here
// until it is written. A missing object or a configuration shorter than three bytes counts as
// disabled.
bool TDimm1SetupModel::StoredEnabled(int32_t channel) const {
    const TTOLKObject* o = Prvek ? Prvek->ObjectOfIndex(channel) : nullptr;
    return o && o->MemConfig.size() > 2 && (o->MemConfig[1] & kEnabled);
}

int32_t TDimm1SetupModel::ConfigLength(int32_t channel) const {
    return channel >= 0 && channel < kChannels ? configLength_[static_cast<size_t>(channel)] : 0;
}

bool TDimm1SetupModel::DaliButtonVisible() const {
    const int32_t c = ShownChannel();
    // On the all-channels tab the first channel's kind stands for the whole device.
    return Kind(c == kAllChannels ? 0 : c) == kKindDali && fw2Ver_ >= kDaliDialogFW2;
}

bool TDimm1SetupModel::DaliButtonEnabled() const {
    if (!DaliButtonVisible()) return false;
    // The all-channels tab allows the button offline too; a single channel needs the device online
    // or one of the beta or debug modes.
    if (ShownChannel() == kAllChannels) return true;
    return Online || BetaFcnOn() || GetDbgMode() != 0 || DbgFcnOn();
}

TTOLKObject* TDimm1SetupModel::ChannelObject(int32_t channel) const {
    return Prvek && channel >= 0 && channel < kChannels ? Prvek->ObjectOfIndex(channel) : nullptr;
}

std::string TDimm1SetupModel::ChannelName(int32_t channel) const {
    return channel >= 0 && channel < kChannels ? JmenoKanalu[static_cast<size_t>(channel)] : std::string();
}

bool TDimm1SetupModel::PwmFamily() const { return familyBits_ == kFamilyPwm; }

std::string TDimm1SetupModel::DaliAskCaption() const { return MainWindowCaption(); }

// ---- OK ----

void TDimm1SetupModel::Write(TTOLKElement& e) const {
    // The target is passed in and need not be the device that was loaded, so the lengths below are
    // checked again on it.
    Page.Write(e);  // the device name and base bytes 27 and 29-31
    if (Page.ChangeLabels) {
        // Objects beyond the four channels have no name in the model and keep theirs.
        const int32_t names = std::min<int32_t>(e.ObjNum, kChannels);
        for (int32_t i = 0; i < names; ++i) e.NastavNazev(i, JmenoKanalu[static_cast<size_t>(i)]);
    }

    for (TTOLKObject* o = e.Objects.get(); o; o = o->Next()) {
        if (o->Index < 0 || o->Index >= kChannels || !ChangeObjConfig[static_cast<size_t>(o->Index)]) continue;
        const Shadow& shadow = ChannelCfgShadow[static_cast<size_t>(o->Index)];
        // Only bytes that both sides have are compared and written: the stored configuration keeps
        // its length, and bytes beyond the shadow stay as they are.
        const auto count = static_cast<std::ptrdiff_t>(std::min(o->MemConfig.size(), shadow.size()));
        // A value changed back, or taken as it was, leaves nothing to write.
        if (std::equal(shadow.begin(), shadow.begin() + count, o->MemConfig.begin())) continue;
        std::copy_n(shadow.begin(), count, o->MemConfig.begin());
        o->MemConfigState = msChange;
    }

    if (Page.ChangeConfig && e.MemBase.ByteCount() > kOptionByte) {
        uint8_t& option = e.MemBase.Mem[static_cast<size_t>(kOptionByte)];
        const uint8_t before = option;
        // The action replaces only its own bits, while the PWM period below takes the whole byte.
        // The two cannot meet, as each belongs to a different family.
        if (PwrOnActionEnabled)
            option = static_cast<uint8_t>((option & ~dimm_cfg::kPowerOnActionBits) | (PwrOnActionData & dimm_cfg::kPowerOnActionBits));
        if (familyBits_ == kFamilyPwm && pwmPeriod_ > 0) option = static_cast<uint8_t>(pwmPeriod_);
        if (option != before) e.MemBase.State = msChange;
    }

    if (ChangeCfgMem && cfgMemLength_ > 0) {
        std::vector<uint8_t>& mem = e.MemConfig.Mem;
        // The smallest of the three sizes limits the copy; memory beyond the shadow keeps its
        // content.
        std::copy_n(CfgMem.begin(), std::min({mem.size(), CfgMem.size(), static_cast<size_t>(cfgMemLength_)}),
                    mem.begin());
        e.MemConfig.State = msChange;
        for (int32_t c = 0; c < kChannels; ++c) {
            if ((DaliSwitched >> c & 1) == 0) continue;
            // The mask is zero up to the channel's flags byte and names only the channel's on bit
            // there. It is the same for switching on and off, because the new value itself was
            // copied into the memory above.
            std::vector<uint8_t> bit(static_cast<size_t>(DaliFlagsByte(c)) + 1, 0);
            bit.back() = kDaliChannelOn;
            ForceUnreadBits(e.MemConfig.Unread, bit);
        }
    }
    // Set on every call, even when nothing was changed.
    e.ZmenaZobrazeni = true;
}
