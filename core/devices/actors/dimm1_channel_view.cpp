/*
 * Turns the dialog model's copy of one channel's configuration into a flat struct of values,
 * captions and visible or enabled flags for the page. It only reads the model, so after an edit
 * the page is refreshed by asking for a new view. The fields common to all channels are filled
 * first, then the channel's kind decides which mode groups appear. That order matters, because the
 * DALI part builds on the enabled state already placed in the view.
 */
#include "core/devices/actors/dimm1_channel_view.h"

#include <algorithm>

#include "core/devices/actors/dimm1_pwm_period.h"
#include "core/devices/actors/dimm1_setup_model.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/mode_flags.h"
#include "core/model/number_format.h"
#include "core/model/time_codes.h"

namespace {

using M = TDimm1SetupModel;

constexpr int kAdvancedFunctions = 2;
constexpr int kFamilyPwm = 0x2D0000;
constexpr int kFamilySingle = 0x3E0000;
constexpr int kFamilyDaliAddresses = 0x290000;
// Compared with bytes 2 and 3 of the configuration memory read as one number, high byte first:
// bytes 1 and 4 reach it, bytes 1 and 3 do not.
constexpr int kAddressingVersion = 0x0104;
constexpr int kLoadTypeByte = 30;
constexpr int kCurveBit = 7;
constexpr int kModeBit = 6;
constexpr int kPeriodBit = 5;

// The chosen item is the bit itself: byte 0xA0 gives index 1 for bit 5 and index 0 for bit 6.
TDimmModeGroup Group(const LanguageDocument* lng, const char* title, const char* item0, const char* item1,
                     uint8_t byte2, int bit) {
    TDimmModeGroup g;
    g.Visible = true;
    g.Title = LngText(lng, title);
    g.Items = {LngText(lng, item0), LngText(lng, item1)};
    g.Index = (byte2 >> bit) & 1;
    return g;
}

void DimmerModes(TDimm1ChannelView& v, const M& m, uint8_t b2, const LanguageDocument* lng) {
    const bool advanced = DbgFcnTest(kAdvancedFunctions);
    const int family = m.FamilyBits();
    // In the single family this group disappears once bit 7 is set, unless the advanced functions
    // are on; the other families keep it in either state.
    if (family != kFamilySingle || !(b2 & 0x80) || advanced)
        v.Mode7 = Group(lng, "Dimm/Config/LogBox", "Dimm/Config/LogBox0", "Dimm/Config/LogBox1", b2, kCurveBit);
    if (family == kFamilySingle) return;
    if (family != kFamilyPwm) {
        v.Mode6 = Group(lng, "Dimm/Config/OutMode", "Dimm/Config/OutMode0", "Dimm/Config/OutMode1", b2, kModeBit);
        return;
    }
    // In the PWM family bits 6 and 5 get a group only where they are already set, so that they can
    // be cleared, or where the advanced functions are on.
    if ((b2 & 0x40) || advanced)
        v.Mode6 = Group(lng, "Dimm/Config/PWMMode", "Dimm/Config/PWMMode0", "Dimm/Config/PWMMode1", b2, kModeBit);
    if ((b2 & 0x20) || advanced) {
        v.Mode5.Visible = true;
        v.Mode5.Title = LngText(lng, "Dimm/Config/PWMPer");
        v.Mode5.Items = {LngTextDef(lng, "Dimm/Config/PWMDef", "16 kHz (0,062 ms)"),
                         LngText(lng, "Dimm/Config/PWMSet") + DimmPwmPeriodText(m.PwmPeriod())};
        v.Mode5.Index = (b2 >> kPeriodBit) & 1;
    }
    // The chooser follows bit 5 alone: with the advanced functions on and the bit clear, the group
    // shows without it.
    v.PwmPeriod.Visible = (b2 & 0x20) != 0;
    v.PwmPeriod.Items = DimmPwmPeriodItems(lng);
    v.PwmPeriod.Selected = kDimmPwmPeriodInvite;
}

// Must run after v.Enabled is set, since the address list is enabled only on an enabled channel.
void DaliAddress(TDimm1ChannelView& v, const M& m, int channel) {
    const int at = M::DaliAddressByte(channel);
    v.DaliAddressVisible = true;
    const int address = m.CfgMem[static_cast<size_t>(at)];
    // The list holds only the even group addresses from 0x80 up, so a stored 0x83 matches no item
    // and the view selects nothing.
    const bool listed = std::any_of(m.DaliAddresses.begin(), m.DaliAddresses.end(),
                                    [address](const ComboListItem& item) { return item.data == address; });
    v.DaliAddress = listed ? address : -1;
    // A memory that does not hold the address byte keeps no choice.
    v.DaliAddressEnabled = m.FamilyBits() == kFamilyDaliAddresses && v.Enabled && m.CfgMemHolds(at);
    v.AddrButtonVisible = m.CfgMemHolds(3) && ((m.CfgMem[2] << 8) | m.CfgMem[3]) >= kAddressingVersion;
}

}  // namespace

TDimm1ChannelView Dimm1ChannelView(const TDimm1SetupModel& m, int channel) {
    TDimm1ChannelView v;
    // An index out of range shows the nearest channel instead of reading outside the shadows: -1
    // gives channel 0.
    channel = std::clamp(channel, 0, M::kChannels - 1);
    const M::Shadow& b = m.ChannelCfgShadow[static_cast<size_t>(channel)];
    const LanguageDocument* lng = m.Prvek ? m.Prvek->lngSoubor : nullptr;
    // The shadow has a fixed size and holds zeros past the stored bytes, so a value alone does not
    // tell whether it was stored. Each "held > n" test below answers that for byte n.
    const int held = m.ConfigLength(channel);
    v.Channel = channel;
    v.Enabled = m.Enabled(channel);
    v.Name = m.JmenoKanalu[static_cast<size_t>(channel)];
    v.NameEnabled = v.Enabled;

    v.MinLevel = b[4];
    // The byte counts half percents: 99 is 49.5 %.
    v.MinLevelText = FloatToStrFixed(b[4] * 0.5, 15, 1) + " %";
    v.MinLevelEnabled = v.Enabled && held > 4;
    v.ManualCode = b[2] & 0x0F;
    v.RampValue = b[3];
    v.RampsEnabled = v.Enabled && held > 3;
    // Bytes 5 and 6 are a count of tenths of a second, high byte first: 0x01 and 0x2C make 300,
    // which is 30 s.
    v.LowLevelText = SecondsToTimeText(((b[5] << 8) | b[6]) * 0.1, 1, false);
    v.LowLevelEnabled = v.Enabled && held > 6;
    v.PwrOnBox = (b[1] & 0x20) != 0;
    v.PwrOnEnabled = v.Enabled && held > 1;
    v.DisabledChecked = !v.Enabled;
    // The first channel is disabled only by exception: its box shows only then.
    v.DisabledVisible = channel > 0 || !v.Enabled;
    // Unlike the other controls this one does not ask for v.Enabled; otherwise a disabled channel
    // could not be enabled again.
    v.DisabledEnabled = held > 1;
    v.ModesEnabled = v.Enabled && held > 2;

    switch (m.Kind(channel)) {
    case M::kKindDimmer:
        DimmerModes(v, m, b[2], lng);
        break;
    case M::kKindDali:
        v.Mode6 = Group(lng, "Dimm/Config/OutMode", "Dimm/Config/D2OutMode0", "Dimm/Config/D2OutMode1", b[2], kModeBit);
        DaliAddress(v, m, channel);
        break;
    case M::kKindController:
        v.Mode7 = Group(lng, "Dimm/Config/D3LogBox", "Dimm/Config/D3LogBox0", "Dimm/Config/D3LogBox1", b[2], kCurveBit);
        v.Mode6 = Group(lng, "Dimm/Config/OutMode", "Dimm/Config/D3OutMode0", "Dimm/Config/D3OutMode1", b[2], kModeBit);
        if (m.CfgMemHolds(kLoadTypeByte) && m.CfgMem[kLoadTypeByte] == 1)
            v.Mode5 = Group(lng, "Dimm/Config/D3LoadType", "Dimm/Config/D3LoadType0", "Dimm/Config/D3LoadType1", b[2],
                            kPeriodBit);
        break;
    default:
        break;
    }
    return v;
}
