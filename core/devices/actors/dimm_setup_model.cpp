/*
 * Keeps a working copy of a dimmer's settings while a dialog edits them and stores them on OK.
 * Load copies channel configurations, names and configuration memory out of the element, and must
 * run before the other methods, since most of them follow the Prvek pointer it sets. The channel
 * setters change the shown channel's shadow and mark it in ChangeObjConfig; the device-wide
 * choices wait in PwrOnActionData, SlowStepChosen and PwmPeriodChosen. Write copies the marked
 * parts back. The DALI controller goes another way: it is edited in place, and Close restores it
 * while ChangeObjDaliAC is still set.
 */
#include "core/devices/actors/dimm_setup_model.h"

#include <algorithm>

#include "core/devices/actors/dimm_channel_layout.h"
#include "core/devices/actors/dimm_dali_channels.h"
#include "core/devices/actors/dimm_time_combos.h"
#include "core/devices/dali_ac.h"
#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/memory_image.h"
#include "core/model/mode_flags.h"
#include "core/model/object.h"
#include "core/model/time_codes.h"

namespace {

constexpr int32_t kControllerType = 8;
// Allocation kind from which the configuration memory holds a record list.
constexpr int32_t kConfigRecordMemory = 256;
using dimm_cfg::kKindMask;
using dimm_cfg::kEnabled;
using dimm_cfg::kEnabledAlso;
using dimm_cfg::kKeepState;
// The same bit of byte 2 has two meanings: on a channel of kind 3 SetSlowingChanges uses it for
// slowing changes, elsewhere it says that a power-on level is set.
constexpr uint8_t kPwrOnLevelSet = dimm_cfg::kOptionBit;
using dimm_cfg::kManualTimeMask;
constexpr int32_t kPwrOnBoxData = 0x200;
// Flag above the level byte: 0x164 means level 100 (0x64), while a value without the flag means
// that no level is set.
constexpr int32_t kPwrOnLevelData = 0x100;
constexpr int32_t kMaxLevel = 200;
constexpr int32_t kMaxTenths16 = 0xFFFF;
// Configuration bytes of the second-generation layout beyond the older one's 7.
using dimm_cfg::kOlderLayoutBytes;
// A start index from here up carries the object's index plus 100, which BuildTabs uses to choose
// between the controller's tab and the tab of all channels.
constexpr int32_t kReadAtOnceFrom = 100;
using dimm_cfg::kFamilyPwm;
// Bit 15 belongs to the comparison, so a family 0x38 device with that bit set yields 0x388000 and
// does not match kPwrOnActionDali.
constexpr int32_t kFamilyMask = 0xFF8000;
constexpr int32_t kPwrOnActionDali = 0x380000;
constexpr int32_t kPwrOnActionSingle = 0x3F0000;
// Firmware versions hold the major number in the high byte and the minor one in the low byte, both
// binary: 0x0414 is 4.20 and 0x0510 is 5.16.
constexpr int32_t kSlowStepFirmware = 0x0414;
constexpr int32_t kCurveModeFirmware = 0x0510;
constexpr int32_t kAdvancedFunctions = 2;
using dimm_cfg::kSlowStepMask;
constexpr uint8_t kPwrOnActionMask = 0x0C;

constexpr uint8_t Bit(int32_t bit) { return static_cast<uint8_t>(1u << bit); }

void SetBit(uint8_t& byte, uint8_t mask, bool on) { byte = static_cast<uint8_t>(on ? byte | mask : byte & ~mask); }

}  // namespace

bool DimmAdvanceOffered(int32_t kind0, bool pwmFamily) {
    const bool advanced = DbgFcnTest(kAdvancedFunctions);
    return kind0 == 4 || (kind0 == 5 && advanced) || (kind0 == 3 && pwmFamily && advanced);
}

void DimmSetEnabled(uint8_t& flags, bool enabled) {
    // Off and on again is no round trip: 0xC0 becomes 0x00 and then 0x80. The six lower bits stay
    // as they are.
    if (enabled) flags |= kEnabled;
    else flags = static_cast<uint8_t>(flags & ~(kEnabled | kEnabledAlso));
}

void DimmChooseLimit(std::span<uint8_t> b, bool maximum, int32_t level, bool defV3, bool limitsKnown) {
    constexpr size_t kMin = dimm_cfg::kMinLevelByte;
    constexpr size_t kMax = dimm_cfg::kMaxLevelByte;
    if (maximum) {
        if (!defV3 || b.size() <= kMax) return;
        // A chosen maximum is at least 1, so it can't be mistaken for the 0 that stands for a
        // maximum never read.
        b[kMax] = static_cast<uint8_t>(std::clamp(level, 1, kMaxLevel));
        // With a minimum of 120, choosing a maximum of 80 pulls the minimum down to 80.
        if (b[kMin] > b[kMax] && limitsKnown) b[kMin] = b[kMax];
        return;
    }
    if (b.size() <= kMin) return;
    // Unlike the maximum, the minimum may be 0. Choosing 150 above a known maximum of 100 raises
    // that maximum to 150 below.
    b[kMin] = static_cast<uint8_t>(std::clamp(level, 0, kMaxLevel));
    // Limits never read are the program's (a maximum of 0): raising the maximum to the minimum
    // would be laid over the device's own maximum as if the user had chosen it.
    if (defV3 && b.size() > kMax && b[kMax] < b[kMin] && limitsKnown) b[kMax] = b[kMin];
}

void DimmChoosePwrOnLevel(std::span<uint8_t> b, int32_t data, bool defV3, int32_t fwVer) {
    if (b.size() <= dimm_cfg::kModeByte) return;
    // Keeping the state wins over a level in the same data. The early return leaves the level bit
    // and the stored level untouched.
    if (data & kPwrOnBoxData) {
        b[1] |= kKeepState;
        return;
    }
    SetBit(b[1], kKeepState, false);
    const bool level = (data & kPwrOnLevelData) != 0;
    if (defV3) {
        SetBit(b[2], kPwrOnLevelSet, level);
        // Data 0x164 stores 100. Without the level flag only the bit is cleared and the old level
        // byte remains.
        if (level && b.size() > dimm_cfg::kPwrOnLevelByte) b[dimm_cfg::kPwrOnLevelByte] = static_cast<uint8_t>(data & 0xFF);
    } else if ((b[0] & kKindMask) == 4 && fwVer >= 0x0405) {
        SetBit(b[2], kPwrOnLevelSet, level);
    }
}

TDimmSetup2Model::TDimmSetup2Model() {
    TActorDevicePageVariant variant;
    // A device on automatic remembers no manual setting: clearing Auto starts from group 1.
    variant.RememberAutoSetting = false;
    Page = TActorDevicePage(variant);
}

TDimmSetup2Model::~TDimmSetup2Model() = default;

void TDimmSetup2Model::Load(TTOLKElement& nPrvek, bool nOnline, int32_t nStartObjIndex, bool nDefV2, bool nDefV3) {
    // Only the address is kept, so the element must outlive the use of this model.
    Prvek = &nPrvek;
    Online = nOnline;
    StartObjIndex = nStartObjIndex;
    DefV2 = nDefV2;
    DefV3 = nDefV3;
    family_ = (nPrvek.GetFC(0xFF0000) >> 16) & 0xFF;
    familyBits_ = nPrvek.GetFC(kFamilyMask);

    DaliAC = std::make_unique<TDALIAC>(&nPrvek);
    // Has to come before any edit of the controller, because Close goes back to the state kept
    // here.
    DaliAC->ShadowDaliAcCfgCreate();
    ChangeObjDaliAC = false;

    ChannelCfgShadow = {};
    JmenoKanalu = {};
    for (TTOLKObject* o = nPrvek.Objects.get(); o; o = o->Next()) {
        // Controllers and objects outside channels 0..3 get no shadow; their configuration is not
        // edited through ChannelCfgShadow.
        if (o->Index < 0 || o->Index >= kChannels || o->DejTyp(true) == kControllerType) continue;
        Shadow& shadow = ChannelCfgShadow[static_cast<size_t>(o->Index)];
        // A configuration shorter than the shadow leaves the remaining bytes 0, and bytes beyond
        // the eleventh are not taken over.
        std::copy_n(o->MemConfig.begin(), std::min(o->MemConfig.size(), shadow.size()), shadow.begin());
        // One channel with more than 7 bytes switches the whole device to the newer layout, even
        // if the caller passed false.
        if (o->MemConfig.size() > kOlderLayoutBytes) DefV3 = true;
        JmenoKanalu[static_cast<size_t>(o->Index)] = nPrvek.Nazev(o->Index, false, false, false);
    }

    CfgMem = {};
    const std::vector<uint8_t>& mem = nPrvek.MemConfig.Mem;
    std::copy_n(mem.begin(), std::min(mem.size(), CfgMem.size()), CfgMem.begin());
    TTOLKCfgRecord::Clear(CfgRec);
    // Decides where curves live for the rest of the session: in the record list CfgRec or in the
    // raw bytes of CfgMem. Write makes the same distinction.
    CfgRecUsed = nPrvek.MemConfig.DataAllocType >= kConfigRecordMemory;
    if (CfgRecUsed) TTOLKCfgRecord::DeCodeCfgMem(CfgRec, &nPrvek, 0);

    // Kind reads the shadows, so this can only follow the loop that fills them.
    AdvanceVisible = DimmAdvanceOffered(Kind(0), family_ == kFamilyPwm);
    Advanced = false;

    Page.Load(nPrvek);
    LoadPowerOnAction();
    // An empty choice makes SlowStep and PwmPeriod show the device's own byte, and Write leave it
    // alone.
    SlowStepChosen.reset();
    PwmPeriodChosen.reset();

    // The change flags are cleared after the loading steps, so that nothing done while loading
    // counts as an edit by the user.
    Page.ChangeLabels = false;
    Page.ChangeConfig = false;
    ChangeObjConfig = {};
    ChangeCfgMem = false;
    BuildTabs(true);
    // The state groups and their first reading, then the check of the DALI channels that serve
    // enabled outputs (DimmDaliChannelCheck), are the dialog's: they follow the drawing.
}

void TDimmSetup2Model::LoadPowerOnAction() {
    const TTOLKElement& e = *Prvek;
    const int32_t id = e.GetFC(kFamilyMask);
    PwrOnActionItems.clear();
    PwrOnActionLabel.clear();
    if (id == kPwrOnActionSingle) {
        PwrOnActionEnabled = e.FWVer >= 0x0410;
        PwrOnActionLabel = LngText(e.lngSoubor, "Dimm/Config/DIMM1PON");
        PwrOnActionItems = {{LngText(e.lngSoubor, "Dimm/Config/DIMM1PONC"), 12},
                            {LngText(e.lngSoubor, "Dimm/Config/DIMM1PON8"), 8},
                            {LngText(e.lngSoubor, "Dimm/Config/DIMM1PON4"), 4},
                            {LngText(e.lngSoubor, "Dimm/Config/DIMM1PON0"), 0}};
    } else if (id == kPwrOnActionDali) {
        // The DALI family is judged by the second firmware number, FW2Ver, and not by FWVer as the
        // single-output one is.
        PwrOnActionEnabled = e.FW2Ver >= 0x201;
        PwrOnActionLabel = LngText(e.lngSoubor, "Dimm/Config/DALI2NPON");
        PwrOnActionItems = {{LngText(e.lngSoubor, "Dimm/Config/DALI2NPON0"), 0},
                            {LngText(e.lngSoubor, "Dimm/Config/DALI2NPON8"), 8},
                            {LngText(e.lngSoubor, "Dimm/Config/DALI2NPONC"), 12}};
    } else {
        PwrOnActionEnabled = false;
    }
    // Without byte 39 there is nothing to choose.
    if (e.MemBase.ByteCount() <= kOptionByte) PwrOnActionEnabled = false;
    // Only bits 2 and 3 count, which gives 0, 4, 8 or 12, the same values the items carry as data.
    // A missing byte reads as 0.
    PwrOnActionData = BaseByte(kOptionByte) & kPwrOnActionMask;
}

uint8_t TDimmSetup2Model::BaseByte(int32_t index) const {
    const TTOLKMem& base = Prvek->MemBase;
    // An index beyond the base memory gives 0 instead of failing; callers that must tell the two
    // apart check ByteCount themselves.
    return index < base.ByteCount() ? base.Mem[static_cast<size_t>(index)] : 0;
}

std::string TDimmSetup2Model::Caption() const {
    if (!Prvek) return {};
    // Only the low 24 bits of the ID are shown, as six hex digits: 0x01380012 appears as 380012.
    return LngText(Prvek->lngSoubor, "Config/Setting") + " - " + Prvek->Nazev(63, false, false, false) + " (ID:" +
           IntToHexStrAnsi(static_cast<uint32_t>(Prvek->ID) & 0xFFFFFF, 6) + ")";
}

// ---- tab row ----

void TDimmSetup2Model::BuildTabs(bool first) {
    const LanguageDocument* lng = Prvek->lngSoubor;
    // The selected object has to be read before Tabs is cleared, because TabIndex means nothing
    // without the old list. Searching by object keeps the selection when tabs are inserted before
    // it.
    const int32_t shown = first ? kNoChannel : ShownObject();
    Tabs.clear();
    for (int32_t n = 0; n < kChannels; ++n) {
        const bool configured = Kind(n) != 0;
        // The first channel has a tab even when it is not configured, so the row is never empty.
        // The others must be configured, and enabled unless Advanced is set.
        if (n == 0 || (configured && (Enabled(n) || Advanced)))
            Tabs.push_back({n, LngText(lng, "Config/Channel") + " " + std::to_string(n + 1)});
    }
    // Counted before the controller's tab is added, so one channel plus a controller does not
    // produce a tab for all channels.
    if (Tabs.size() >= 2) Tabs.push_back({kAllChannelsTab, LngText(lng, "Dimm/Config/AllState")});
    if (HasDaliAC()) Tabs.push_back({kDaliTab, LngText(lng, "Dimm/Config/DaliACState")});

    int32_t wanted = shown;
    if (first) {
        wanted = StartObjIndex;
        // With a controller at index 4, a start index of 104 opens the DALI tab, while 102 falls
        // through to the tab of all channels.
        if (HasDaliAC() && StartObjIndex == DaliAC->DaliACObject->Index + kReadAtOnceFrom) {
            wanted = kDaliTab;
            StartObjIndex = kDaliTab;
        } else if (StartObjIndex == kAllChannelsTab || StartObjIndex >= kReadAtOnceFrom) {
            wanted = kAllChannelsTab;
        }
    }
    // The first tab is the fallback when the wanted object has no tab, for instance a start
    // channel that is disabled.
    TabIndex = 0;
    for (size_t i = 0; i < Tabs.size(); ++i)
        if (Tabs[i].Object == wanted) TabIndex = static_cast<int32_t>(i);
}

void TDimmSetup2Model::SelectTab(int32_t index) {
    if (index >= 0 && index < static_cast<int32_t>(Tabs.size())) TabIndex = index;
}

int32_t TDimmSetup2Model::ShownObject() const {
    // Covers the time before the first BuildTabs, when TabIndex is -1 and the list is empty.
    if (TabIndex < 0 || TabIndex >= static_cast<int32_t>(Tabs.size())) return kNoChannel;
    return Tabs[static_cast<size_t>(TabIndex)].Object;
}

int32_t TDimmSetup2Model::ShownChannel() const {
    const int32_t object = ShownObject();
    return object >= 0 && object < kChannels ? object : kNoChannel;
}

void TDimmSetup2Model::AdvanceBitBtnClick() {
    AdvanceVisible = false;
    // Must be set before the rebuild, which reads it. Nothing but Load resets it, so the extra
    // tabs stay until then.
    Advanced = true;
    BuildTabs(false);
}

// ---- device page ----

void TDimmSetup2Model::PwrOnActionChange(int32_t data) {
    PwrOnActionData = data;
    Page.ConfigClick();
}

// ---- channel page ----

TDimmSetup2Model::Shadow* TDimmSetup2Model::Shown() {
    const int32_t c = ShownChannel();
    // Null on the tabs that are not a channel's. The pointer leads into ChannelCfgShadow, so an
    // edit through it is at once visible to Kind, Enabled and the curve limits.
    return c == kNoChannel ? nullptr : &ChannelCfgShadow[static_cast<size_t>(c)];
}

// Call only after Shown() returned a shadow: on other tabs ShownChannel gives kNoChannel (-100),
// which is no valid index.
void TDimmSetup2Model::Changed() { ChangeObjConfig[static_cast<size_t>(ShownChannel())] = true; }

void TDimmSetup2Model::ChannelLabelEditChange(const std::string& text) {
    const int32_t c = ShownChannel();
    // Setting the text already held, as when a control is filled, does not mark the names as
    // changed.
    if (c == kNoChannel || JmenoKanalu[static_cast<size_t>(c)] == text) return;
    JmenoKanalu[static_cast<size_t>(c)] = text;
    Page.ChangeLabels = true;
}

void TDimmSetup2Model::SetPwrOnBox(bool keepState) {
    Shadow* s = Shown();
    if (!s) return;
    SetBit((*s)[1], kKeepState, keepState);
    Changed();
}

void TDimmSetup2Model::SetPwrOnLevel(int32_t data) {
    Shadow* s = Shown();
    if (!s) return;
    DimmChoosePwrOnLevel(*s, data, DefV3, Prvek->FWVer);
    Changed();
}

void TDimmSetup2Model::SetSlowingChanges(bool on) {
    Shadow* s = Shown();
    if (!s) return;
    // For other kinds the bit is left alone, since on a DALI output it belongs to the power-on
    // level.
    if (((*s)[0] & kKindMask) == 3) SetBit((*s)[2], kPwrOnLevelSet, on);
    Changed();
}

void TDimmSetup2Model::SetMinLevelMode(int32_t data) {
    Shadow* s = Shown();
    if (!s) return;
    if (DefV3 && ((*s)[0] & kKindMask) == 4) SetBit((*s)[2], Bit(5), data > 0);
    Changed();
}

void TDimmSetup2Model::SetModeBit(int32_t bit, int32_t item) {
    Shadow* s = Shown();
    // A negative item means nothing is selected, and bits below 5 hold the manual time code, so
    // neither may get through.
    if (!s || bit < 5 || bit > 7 || item < 0) return;
    SetBit((*s)[2], Bit(bit), item > 0);
    Changed();
}

void TDimmSetup2Model::SetManualTime(int32_t data) {
    Shadow* s = Shown();
    if (!s) return;
    // A negative choice becomes code 0. The line below replaces only the bits of the time code, so
    // the mode bits sharing byte 2 survive.
    const auto code = static_cast<uint8_t>(std::max(0, data) & kManualTimeMask);
    (*s)[2] = static_cast<uint8_t>(((*s)[2] & ~kManualTimeMask) | code);
    Changed();
}

void TDimmSetup2Model::SetRamp(int32_t itemData) {
    Shadow* s = Shown();
    if (!s) return;
    const int value = DimmRampComboValue((*s)[3], itemData);
    // A negative value means no item was chosen, and the ramp byte then stays.
    if (value >= 0) (*s)[3] = static_cast<uint8_t>(value);
    Changed();
}

bool TDimmSetup2Model::LimitsKnown(int32_t channel) const {
    const TTOLKObject* o = ChannelObject(channel);
    // A channel without an object has nothing waiting to be read and counts as known; otherwise
    // any unread part of the configuration makes the limits unknown.
    return !o || o->ConfigUnread.base.empty();
}

void TDimmSetup2Model::SetMinLevel(int32_t level) {
    Shadow* s = Shown();
    if (!s) return;
    DimmChooseLimit(*s, false, level, DefV3, LimitsKnown(ShownChannel()));
    Changed();
}

void TDimmSetup2Model::SetMaxLevel(int32_t level) {
    Shadow* s = Shown();
    // Leaves before Changed, so the older layout, whose byte 5 is part of a time, is neither
    // altered nor marked.
    if (!s || !DefV3) return;
    DimmChooseLimit(*s, true, level, DefV3, LimitsKnown(ShownChannel()));
    Changed();
}

void TDimmSetup2Model::SetLowLevelTime(int32_t tenths) {
    Shadow* s = Shown();
    if (!s) return;
    Shadow& b = *s;
    if (DefV3) {
        // The newer layout has only byte 6 for the time, as a code, because byte 5 is the maximum
        // level there.
        b[6] = TenthsToTimeCode(std::max(0, tenths), 1);
    } else {
        // The older layout stores tenths in two bytes, high byte first: 300 is 0x012C, so bytes 5
        // and 6 become 0x01 and 0x2C. Negative or too large times become 0xFFFF.
        const int32_t value = tenths < 0 || tenths > kMaxTenths16 ? kMaxTenths16 : tenths;
        b[5] = static_cast<uint8_t>(value >> 8);
        b[6] = static_cast<uint8_t>(value & 0xFF);
    }
    Changed();
}

void TDimmSetup2Model::SetDisabled(bool disabled) {
    Shadow* s = Shown();
    if (!s) return;
    DimmSetEnabled((*s)[1], !disabled);
    Changed();
    // Comes after the shadow has changed, so that Enabled already answers with the new state.
    DimmDaliChannelFollows(*this, ShownChannel(), !disabled);
}

void TDimmSetup2Model::SetSlowStep(int32_t step) {
    SlowStepChosen = std::clamp(step, 0, 7);
    Page.ConfigClick();
}

void TDimmSetup2Model::SetPwmPeriod(int32_t code) {
    PwmPeriodChosen = std::clamp(code, 0, 255);
    Page.ConfigClick();
}

int32_t TDimmSetup2Model::SlowStep() const {
    return SlowStepChosen ? *SlowStepChosen : (BaseByte(kOptionByte) & kSlowStepMask) >> 4;
}

// The period fills the whole of byte 39, the byte from which SlowStep takes only some bits. Which
// reading applies depends on the family.
int32_t TDimmSetup2Model::PwmPeriod() const { return PwmPeriodChosen ? *PwmPeriodChosen : BaseByte(kOptionByte); }

// ---- curve ----

int32_t TDimmSetup2Model::CurveMode() const {
    return Prvek->FWVer < kCurveModeFirmware ? kCurveModeOld : kCurveModeNew;
}

uint8_t TDimmSetup2Model::CurveMinLevel(int32_t channel) const {
    // Clamping turns kNoChannel into channel 0, so the index is valid on any tab.
    return ChannelCfgShadow[static_cast<size_t>(std::clamp(channel, 0, kChannels - 1))][4];
}

uint8_t TDimmSetup2Model::CurveMaxLevel(int32_t channel) const {
    // The older layout has no maximum, hence the fixed 200; its byte 5 holds half of the low-level
    // time.
    return DefV3 ? ChannelCfgShadow[static_cast<size_t>(std::clamp(channel, 0, kChannels - 1))][5] : kMaxLevel;
}

// ---- what the page rules need ----

int32_t TDimmSetup2Model::Kind(int32_t channel) const {
    if (channel < 0 || channel >= kChannels) return 0;
    return ChannelCfgShadow[static_cast<size_t>(channel)][0] & kKindMask;
}

bool TDimmSetup2Model::Enabled(int32_t channel) const {
    return channel >= 0 && channel < kChannels && (ChannelCfgShadow[static_cast<size_t>(channel)][1] & kEnabled);
}

bool TDimmSetup2Model::IsColour(int32_t channel) const {
    // Bit 7 of byte 2 marks colour only on kind 4, so the kind is tested with it.
    return Kind(channel) == 4 && (ChannelCfgShadow[static_cast<size_t>(channel)][2] & 0x80);
}

bool TDimmSetup2Model::HasDaliAC() const { return TDALIAC::HasDaliACObj(DaliAC.get()); }

TTOLKObject* TDimmSetup2Model::ChannelObject(int32_t channel) const {
    if (!Prvek || channel < 0 || channel >= kChannels) return nullptr;
    TTOLKObject* o = Prvek->ObjectOfIndex(channel);
    return o && o->DejTyp(true) != kControllerType ? o : nullptr;
}

std::string TDimmSetup2Model::ChannelName(int32_t channel) const {
    return channel >= 0 && channel < kChannels ? JmenoKanalu[static_cast<size_t>(channel)] : std::string();
}

bool TDimmSetup2Model::PwmFamily() const { return family_ == kFamilyPwm; }

int32_t TDimmSetup2Model::ShadowColourMode(int32_t channel) const {
    if (channel < 0 || channel >= kChannels) return 0;
    return ChannelCfgShadow[static_cast<size_t>(channel)][2] & 0xC0;
}

TTOLKObject* TDimmSetup2Model::DaliControllerObject() const { return HasDaliAC() ? DaliAC->DaliACObject : nullptr; }

// ---- OK and close ----

bool TDimmSetup2Model::Write(TTOLKElement& e) {
    Page.Write(e);  // the device name and the base bytes 27 and 29-31
    if (Page.ChangeLabels) {
        // Only the channel shadows hold names: every other object, the controller among them,
        // and any object beyond the eight names gets an empty label.
        for (int32_t index = 0; index < e.ObjNum; ++index)
            e.NastavNazev(index, index < kNames ? JmenoKanalu[static_cast<size_t>(index)] : std::string());
    }

    for (TTOLKObject* o = e.Objects.get(); o; o = o->Next()) {
        if (o->DejTyp(true) == kControllerType) {
            // Its configuration was edited in place by the controller's model and stays so.
            ChangeObjDaliAC = false;
            continue;
        }
        // Channels without an edit are skipped, so their configuration is not marked for sending.
        if (o->Index < 0 || o->Index >= kChannels || !ChangeObjConfig[static_cast<size_t>(o->Index)]) continue;
        const Shadow& shadow = ChannelCfgShadow[static_cast<size_t>(o->Index)];
        // The object keeps its own size: a 7-byte configuration takes 7 bytes of the shadow, and a
        // longer one keeps its bytes past the eleventh.
        std::copy_n(shadow.begin(), std::min(o->MemConfig.size(), shadow.size()), o->MemConfig.begin());
        o->MemConfigState = msChange;
    }

    if (Page.ChangeConfig && e.MemBase.ByteCount() > kOptionByte) {
        uint8_t& b39 = e.MemBase.Mem[static_cast<size_t>(kOptionByte)];
        // Several settings share this byte, so each step below changes it in turn and only the
        // final result is compared.
        const uint8_t before = b39;
        if (PwrOnActionEnabled)
            b39 = static_cast<uint8_t>((PwrOnActionData & dimm_cfg::kPowerOnActionBits) | (b39 & ~dimm_cfg::kPowerOnActionBits));
        // Step 5 is shifted to 0x50 and replaces only the step's bits. The PWM family is excluded
        // because its period uses the entire byte.
        if (family_ != kFamilyPwm && e.FWVer >= kSlowStepFirmware && SlowStepChosen)
            b39 = static_cast<uint8_t>((b39 & ~kSlowStepMask) | ((*SlowStepChosen << 4) & kSlowStepMask));
        if (family_ == kFamilyPwm && PwmPeriodChosen) b39 = static_cast<uint8_t>(*PwmPeriodChosen);
        // Choosing a value and then returning to the old one leaves the memory unmarked.
        if (b39 != before) e.MemBase.State = msChange;
    }

    bool curvesKept = true;
    if (ChangeCfgMem) {
        std::vector<uint8_t>& mem = e.MemConfig.Mem;
        if (CfgRecUsed) {
            // A list that no longer fits leaves the memory as it was: marking it would write the
            // old records as if the curves had been stored.
            curvesKept = TTOLKCfgRecord::EnCodeCfgMem(CfgRec, &e, 0) >= 0;
        } else {
            // Only the leading bytes held in CfgMem are replaced; a longer memory keeps its rest.
            std::copy_n(CfgMem.begin(), std::min(mem.size(), CfgMem.size()), mem.begin());
        }
        if (curvesKept) e.MemConfig.State = msChange;
    }
    return curvesKept;
}

void TDimmSetup2Model::Close() {
    // After a Write that met the controller the flag is already clear, so its edits stay. Without
    // OK the flag still stands and the edits are undone.
    if (HasDaliAC() && ChangeObjDaliAC) DaliAC->ShadowDaliAcCfgRestore();
    ChangeObjDaliAC = false;
}
