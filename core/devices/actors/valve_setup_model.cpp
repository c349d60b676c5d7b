/*
 * Edits a valve element's channel settings in working copies, and supplies the span functions for
 * limits and PWM period that the setting map calls as well. FormShow starts the cycle: it copies
 * each object's configuration bytes into Channels, builds Tabs and ends in ShowTab, which derives
 * View from the selected channel. The change handlers find their channel through View.Channel, so
 * they act on whatever ShowTab showed last and do nothing on the all-states tab. A changed
 * configuration marks its channel, and Write copies the marked channels back into the objects.
 */
#include "core/devices/actors/valve_setup_model.h"

#include <algorithm>

#include "core/devices/actors/valve_sens_model.h"
#include "core/model/element.h"
#include "core/model/memory_image.h"
#include "core/model/mode_flags.h"
#include "core/model/object.h"

namespace {

// Values of the below-minimum bits once shifted down by two. A stored 1 has no name here; ShowTab
// shows it like 0.
constexpr int32_t kBelowUsedZero = 0;
constexpr int32_t kBelowZeroEnabled = 2;
constexpr int32_t kBelowNeither = 3;
// Values of the above-maximum bits, which need no shift. The 2 is also a single bit contained in
// 3, so ShowTab tests it as a mask.
constexpr int32_t kAboveUsedFull = 3;
constexpr int32_t kAboveHundredEnabled = 2;
constexpr int32_t kWdtUserLevel = 1;
constexpr int32_t kWdtZero = 2;
constexpr int32_t kWdtFull = 3;
// Period codes above this count minutes, as code minus 128; codes from 1 to 128 count seconds.
constexpr int32_t kMinutesFrom = 128;
constexpr int32_t kCodes = 256;
constexpr uint32_t kAdvancedFunctions = 2;

// Guards every use of an object's Index as a subscript of the four-element Channels.
bool ChannelIndex(const TTOLKObject& o) { return o.Index >= 0 && o.Index < TValveSetupModel::kChannels; }

// Clamping to 0..200 also makes the later casts to uint8_t lossless.
int32_t Level(int32_t position) { return std::clamp(position, 0, TValveSetupModel::kMaxLevel); }

// The limits the other bar sets: a maximum the channel does not hold limits nothing, nor do
// limits never read (the program's maximum of 0 would hold the minimum at 0, and whatever it
// moved would be laid over the device's own limits as the user's).
int32_t MaxLimit(const TValveChannel& c) {
    return c.Holds(TValveSetupModel::kMaxByte) && c.LimitsKnown ? c.Config[TValveSetupModel::kMaxByte]
                                                                 : TValveSetupModel::kMaxLevel;
}
int32_t MinLimit(const TValveChannel& c) {
    return c.Holds(TValveSetupModel::kMinByte) && c.LimitsKnown ? c.Config[TValveSetupModel::kMinByte] : 0;
}

}  // namespace

// The size test comes first so that bytes 0 and 1 can be read. TValveChannel::InUse passes its
// whole seven-byte array, where bytes the object lacks are zero and so count as not in use.
bool ValveChannelInUse(std::span<const uint8_t> config) {
    return config.size() > 1 && config[0] != 0 && (config[1] & 0x80) != 0;
}

// Only the moved limit is stored; the other one stays and stops it one step short. With a known
// minimum of 40, a maximum dragged to 30 becomes 41. Clamping comes last, so a minimum of 200
// gives 200 rather than 201, and a maximum of 0 gives a minimum of 0 rather than -1: at these ends
// the two limits may be equal.
void ValveChooseLimit(std::span<uint8_t> config, bool maximum, int32_t position, bool limitsKnown) {
    using M = TValveSetupModel;
    const auto holds = [&config](int32_t byte) { return config.size() > static_cast<size_t>(byte); };
    if (!holds(maximum ? M::kMaxByte : M::kMinByte)) return;
    if (maximum) {
        const int32_t min = holds(M::kMinByte) && limitsKnown ? config[M::kMinByte] : 0;
        config[M::kMaxByte] = static_cast<uint8_t>(Level(std::max(position, min + 1)));
    } else {
        const int32_t max = holds(M::kMaxByte) && limitsKnown ? config[M::kMaxByte] : M::kMaxLevel;
        config[M::kMinByte] = static_cast<uint8_t>(Level(std::min(position, max - 1)));
    }
}

int32_t ValvePwmPeriod(std::span<const uint8_t> config) {
    using M = TValveSetupModel;
    // Byte 3 being held implies that the mode byte before it is held too, so the size test covers
    // both reads. A period left in byte 3 without slow PWM is ignored.
    if (config.size() <= static_cast<size_t>(M::kPwmByte) || (config[M::kModeByte] & M::kSlowPwm) == 0) return 0;
    return config[M::kPwmByte];
}

bool ValveChoosePwmPeriod(std::span<uint8_t> config, int32_t code) {
    using M = TValveSetupModel;
    if (code < 0 || code >= kCodes) return false;
    if (code == 0) {
        // Choice 0 touches the mode byte alone, so a three-byte configuration accepts it while any
        // other code needs a fourth byte.
        if (config.size() <= static_cast<size_t>(M::kModeByte)) return false;
        uint8_t& mode = config[M::kModeByte];
        // Clears 0x60 and keeps the below and above bits: 0x6F becomes 0x0F.
        mode = static_cast<uint8_t>(mode & ~(M::kSlowPwm | M::kLowMode));
        return true;
    }
    if (config.size() <= static_cast<size_t>(M::kPwmByte)) return false;
    config[M::kPwmByte] = static_cast<uint8_t>(code);
    config[M::kModeByte] = static_cast<uint8_t>(config[M::kModeByte] | M::kSlowPwm);
    return true;
}

const std::vector<std::pair<int32_t, std::string>>& TValveSetupModel::StandardPwmPeriods() {
    static const std::vector<std::pair<int32_t, std::string>> periods = {
        {10, "10 s"},    {15, "15 s"},    {30, "30 s"},    {45, "45 s"},    {129, "1 min"},
        {130, "2 min"},  {133, "5 min"},  {138, "10 min"}, {143, "15 min"}, {158, "30 min"},
        {173, "45 min"}, {188, "1 h"},    {248, "2 h"}};
    return periods;
}

// Standard texts are tried first, so 188 reads "1 h" and not "60 min". Other codes are computed:
// 190 gives "62 min" and 20 gives "20 s".
std::string TValveSetupModel::PwmPeriodText(int32_t code) {
    for (const auto& [standard, text] : StandardPwmPeriods())
        if (standard == code) return text;
    if (code > kMinutesFrom) return std::to_string(code - kMinutesFrom) + " min";
    if (code >= 1) return std::to_string(code) + " s";
    return "(16 kHz)";
}

std::vector<std::pair<int32_t, std::string>> TValveSetupModel::PwmPeriodItems(const std::vector<int32_t>& current,
                                                                              bool debug) {
    const auto& standard = StandardPwmPeriods();
    std::vector<std::pair<int32_t, std::string>> items;
    for (int32_t code = 0; code < kCodes; ++code) {
        // Code 0 is not among the standard periods, so "(16 kHz)" is listed only when a valve
        // channel currently uses it or in debug modes.
        const bool offered = debug || std::find(current.begin(), current.end(), code) != current.end() ||
                             std::any_of(standard.begin(), standard.end(), [code](const auto& s) { return s.first == code; });
        if (offered) items.emplace_back(code, PwmPeriodText(code));
    }
    return items;
}

bool TValveSetupModel::DebugModes() { return DbgFcnTest(kAdvancedFunctions) || GetDbgMode() != 0; }

void TValveSetupModel::FormShow(TTOLKElement& Prvek, bool nOnline) {
    Online = nOnline;
    ObjNum = Prvek.ObjNum;
    // Resetting the array drops the edits and change flags of an earlier showing, and leaves
    // channels without an object with Size 0, for which Holds is false for every byte.
    Channels = {};
    for (TTOLKObject* o = Prvek.Objects.get(); o; o = o->Next()) {
        if (!ChannelIndex(*o)) continue;
        TValveChannel& c = Channels[static_cast<size_t>(o->Index)];
        c.Exists = true;
        // Size records how many bytes were really copied. Config itself always has seven, so
        // handlers must ask Holds or pass a span of Size bytes to tell a stored zero from an
        // absent byte.
        c.Size = static_cast<int32_t>(std::min<size_t>(o->MemConfig.size(), TValveChannel::kConfigBytes));
        std::copy_n(o->MemConfig.begin(), c.Size, c.Config.begin());
        c.Name = Prvek.Nazev(o->Index, false, false, false);
        c.LimitsKnown = o->ConfigUnread.base.empty();
    }

    Tabs.clear();
    for (int32_t n = 0; n < kChannels; ++n)
        if (Channels[static_cast<size_t>(n)].InUse()) Tabs.push_back(n);
    // The all-states tab is added and selected when at least two channels are in use. Channels 0
    // and 2 give Tabs {0, 2, -1} with TabIndex 2; a single channel gives index 0, and none gives
    // -1.
    if (Tabs.size() >= 2) Tabs.push_back(kAllStatesTab);
    TabIndex = Tabs.empty() ? -1 : Tabs.size() >= 2 ? static_cast<int32_t>(Tabs.size()) - 1 : 0;
    AdvanceVisible = Channels[0].Type() == kValveOutput && DbgFcnTest(kAdvancedFunctions);

    // The list offers each valve channel's own period, whichever tab shows it first.
    std::vector<int32_t> current;
    for (const TValveChannel& c : Channels)
        if (c.Exists && c.Type() == kValveOutput)
            current.push_back((c.Config[kModeByte] & kSlowPwm) != 0 ? c.Config[kPwmByte] : 0);
    PwmItems = PwmPeriodItems(current, DebugModes());

    TActorDevicePageVariant variant;
    variant.ManualControlShown = false;
    variant.RememberAutoSetting = false;
    Page = TActorDevicePage(variant);
    Page.Load(Prvek);
    ShowTab();
}

// An index outside Tabs, including the -1 of an empty list, reads as the all-states tab, so
// callers need no check of their own.
int32_t TValveSetupModel::TabChannel() const {
    if (TabIndex < 0 || TabIndex >= static_cast<int32_t>(Tabs.size())) return kAllStatesTab;
    return Tabs[static_cast<size_t>(TabIndex)];
}

void TValveSetupModel::KanalTabControlChange(int32_t tab) {
    if (tab >= 0 && tab < static_cast<int32_t>(Tabs.size())) TabIndex = tab;
    ShowTab();
}

void TValveSetupModel::AdvanceBitBtnClick() {
    AdvanceVisible = false;
    Tabs.clear();
    // Capped at kChannels because tab entries index Channels. A tab may now belong to a channel
    // without an object; its controls are shown disabled.
    for (int32_t n = 0; n < std::min(ObjNum, kChannels); ++n) Tabs.push_back(n);
    Tabs.push_back(kAllStatesTab);
    TabIndex = static_cast<int32_t>(Tabs.size()) - 1;
    ShowTab();
}

void TValveSetupModel::ShowTab() {
    if (TabIndex < 0 && !Tabs.empty()) TabIndex = 0;
    // Clearing first sets View.Channel to -1, so on the all-states tab Shown returns null and the
    // handlers stay idle. It also leaves the valve-only fields off when the function returns early
    // for another type.
    View = {};
    const int32_t channel = TabChannel();
    if (channel == kAllStatesTab) return;
    const TValveChannel& c = Channels[static_cast<size_t>(channel)];
    const auto& b = c.Config;
    const bool debug = DebugModes();
    TValveChannelView& v = View;
    v.Channel = channel;
    v.Changed = c.ChangeObjConfig;
    v.Name = c.Name;

    const int32_t below = (b[kModeByte] & kBelowMask) >> 2;
    v.MinLevel = b[kMinByte];
    v.MinText = TValveSensModel::LevelText(b[kMinByte]);
    v.MinEnabled = c.Holds(kMinByte);
    // The bar's marked range ends one step below the known maximum, the same bound that
    // ValveChooseLimit applies when the bar is moved.
    v.MinRangeEnd = std::max(0, MaxLimit(c) - 1);
    v.MinBoxesVisible = c.Holds(kMinByte) && b[kMinByte] != 0;
    v.UsedZeroChecked = below == kBelowUsedZero || below == 1;
    v.UsedZeroEnabled = c.Holds(kModeByte);
    v.ZeroEnabledChecked = below != kBelowNeither;
    // With value 2 the box is ticked but can be cleared only in debug modes; with 0 or 1 the
    // used-zero choice already implies it, so it is locked.
    v.ZeroEnabledEnabled = c.Holds(kModeByte) && (below == kBelowNeither || (below == kBelowZeroEnabled && debug));

    const int32_t above = b[kModeByte] & kAboveMask;
    v.MaxLevel = b[kMaxByte];
    v.MaxText = TValveSensModel::LevelText(b[kMaxByte]);
    v.MaxEnabled = c.Holds(kMaxByte);
    v.MaxRangeStart = std::min(kMaxLevel, MinLimit(c) + 1);
    v.MaxBoxesVisible = c.Holds(kMaxByte) && b[kMaxByte] != kMaxLevel;
    v.UsedFullChecked = above == kAboveUsedFull;
    v.UsedFullEnabled = c.Holds(kModeByte);
    v.HundredChecked = (above & kAboveHundredEnabled) != 0;
    v.HundredEnabled = c.Holds(kModeByte) && above != kAboveUsedFull;

    v.PwrOn = (b[kFlagsByte] & kPwrOn) != 0;
    v.PwrOnEnabled = c.Holds(kFlagsByte);

    if (c.Type() != kValveOutput) return;
    const bool slowPwm = (b[kModeByte] & kSlowPwm) != 0;
    const bool low = (b[kModeByte] & kLowMode) != 0;
    v.ValveOutput = true;
    // A low mode already stored keeps the choice visible without the advanced functions, as long
    // as slow PWM is on.
    v.OutputModeVisible = slowPwm && (DbgFcnTest(kAdvancedFunctions) || low);
    v.OutputMode = low ? 1 : 0;
    v.OutputModeEnabled = c.Holds(kModeByte);
    v.PwmCode = ValvePwmPeriod(std::span<const uint8_t>(b.data(), b.size()));
    v.PwmEnabled = c.Holds(kPwmByte);
    const int32_t wdt = b[kFlagsByte] & kWdtMask;
    v.WdtVisible = wdt != 0 || debug;
    v.WdtChecked = wdt != 0;
    v.WdtEnabled = c.Holds(kFlagsByte);
    v.WdtRadiosVisible = wdt != 0;
    v.WdtValue = wdt;
    v.LevelIsWdtLevel = wdt == kWdtUserLevel;
    // Byte 6 serves both the watchdog's user level and the low output mode, so either one shows
    // the bar; the watchdog decides the caption when both apply.
    v.LevelVisible = wdt == kWdtUserLevel || low;
    v.Level = b[kLevelByte];
    v.LevelText = TValveSensModel::LevelText(b[kLevelByte]);
    v.LevelEnabled = c.Holds(kLevelByte);
}

TValveChannel* TValveSetupModel::Shown() {
    return View.Channel >= 0 && View.Channel < kChannels ? &Channels[static_cast<size_t>(View.Channel)] : nullptr;
}

// The whole view is rebuilt because one byte can affect several controls: moving the minimum, for
// instance, shifts MaxRangeStart.
void TValveSetupModel::Changed(TValveChannel& c) {
    c.ChangeObjConfig = true;
    ShowTab();
}

void TValveSetupModel::MinLevelBarChange(int32_t position) {
    TValveChannel* c = Shown();
    if (!c || !c->Holds(kMinByte)) return;
    // The span is cut to Size so that the limit function sees the length the object holds, not the
    // padded array.
    ValveChooseLimit(std::span<uint8_t>(c->Config.data(), static_cast<size_t>(c->Size)), false, position, c->LimitsKnown);
    Changed(*c);
}

void TValveSetupModel::MaxLevelBarChange(int32_t position) {
    TValveChannel* c = Shown();
    if (!c || !c->Holds(kMaxByte)) return;
    ValveChooseLimit(std::span<uint8_t>(c->Config.data(), static_cast<size_t>(c->Size)), true, position, c->LimitsKnown);
    Changed(*c);
}

void TValveSetupModel::MinLevelUsedZeroCheckBoxClick(bool usedZero, bool zeroEnabled) {
    TValveChannel* c = Shown();
    if (!c || !c->Holds(kModeByte)) return;
    // The used-zero box wins over the other one. Neither ticked gives 3, stored as 0x0C.
    const int32_t below = usedZero ? kBelowUsedZero : zeroEnabled ? kBelowZeroEnabled : kBelowNeither;
    uint8_t& b = c->Config[kModeByte];
    b = static_cast<uint8_t>((b & ~kBelowMask) | (below << 2));
    Changed(*c);
}

void TValveSetupModel::MaxLevelUsedFullCheckBoxClick(bool usedFull, bool hundredEnabled) {
    TValveChannel* c = Shown();
    if (!c || !c->Holds(kModeByte)) return;
    const int32_t above = usedFull ? kAboveUsedFull : hundredEnabled ? kAboveHundredEnabled : 0;
    uint8_t& b = c->Config[kModeByte];
    b = static_cast<uint8_t>((b & ~kAboveMask) | above);
    Changed(*c);
}

void TValveSetupModel::PWMPeriodComboChange(int32_t code) {
    TValveChannel* c = Shown();
    if (!c || c->Type() != kValveOutput) return;
    // A refused choice changed nothing, so the channel must not be marked for writing.
    if (!ValveChoosePwmPeriod(std::span<uint8_t>(c->Config.data(), static_cast<size_t>(c->Size)), code)) return;
    Changed(*c);
}

void TValveSetupModel::ActiveLevelBarChange(int32_t position) {
    TValveChannel* c = Shown();
    if (!c || !c->Holds(kLevelByte)) return;
    c->Config[kLevelByte] = static_cast<uint8_t>(Level(position));
    c->ChangeObjConfig = true;
    // Just the two level fields are refreshed here, in place of a ShowTab that would rebuild the
    // view on every step of the bar.
    View.Level = c->Config[kLevelByte];
    View.LevelText = TValveSensModel::LevelText(View.Level);
}

void TValveSetupModel::RateOrModeChange(int32_t outputMode, bool pwrOn, bool wdt, int32_t wdtRadio) {
    TValveChannel* c = Shown();
    if (!c || !c->Holds(kFlagsByte)) return;
    uint8_t& flags = c->Config[kFlagsByte];
    flags = static_cast<uint8_t>((flags & ~kPwrOn) | (pwrOn ? kPwrOn : 0));
    // The output mode and the watchdog are shown for valve outputs only; another channel keeps them.
    if (c->Type() == kValveOutput) {
        if (c->Holds(kModeByte)) {
            uint8_t& mode = c->Config[kModeByte];
            mode = static_cast<uint8_t>((mode & ~kLowMode) | (outputMode == 1 ? kLowMode : 0));
        }
        // A ticked watchdog with no radio chosen (0) becomes 2, the 0 % setting, since a stored 0
        // would mean the watchdog is off.
        const int32_t value = !wdt ? 0 : wdtRadio == kWdtUserLevel ? kWdtUserLevel : wdtRadio == kWdtFull ? kWdtFull : kWdtZero;
        flags = static_cast<uint8_t>((flags & ~kWdtMask) | value);
    }
    Changed(*c);
}

void TValveSetupModel::ChannelLabelEditChange(const std::string& text) {
    TValveChannel* c = Shown();
    if (!c) return;
    // The channel is not marked, because a name is no part of the configuration bytes; Write
    // stores names under Page.ChangeLabels instead.
    c->Name = text;
    Page.LabelEditChange();
}

void TValveSetupModel::Write(TTOLKElement& Prvek) const {
    Page.Write(Prvek);
    for (TTOLKObject* o = Prvek.Objects.get(); o; o = o->Next()) {
        if (!ChannelIndex(*o)) continue;
        const TValveChannel& c = Channels[static_cast<size_t>(o->Index)];
        // Names are handled before the change test, so a renamed channel is saved even when its
        // configuration was left alone.
        if (Page.ChangeLabels && o->Index < Prvek.ObjNum) Prvek.NastavNazev(o->Index, c.Name);
        if (!c.ChangeObjConfig) continue;
        // Only the bytes the object holds: the configuration never grows.
        const size_t n = std::min(static_cast<size_t>(c.Size), o->MemConfig.size());
        std::copy_n(c.Config.begin(), n, o->MemConfig.begin());
        o->MemConfigState = msChange;
    }
}
