/*
 * Translates between the light object's configuration bytes, held in a shadow array, and what the
 * light page shows and edits. UpdateLightPage decodes the shadow into a view and leaves the three
 * factors in LightCorr. LightBoxClick goes the other way: it puts one control's value and the
 * transmission boxes into the shadow and marks the object changed. Both reach the bytes through
 * the small byte, word and track helpers, which hold the index offset and the byte order. For the
 * correction tool, SetLightReference adds the reference to LightCorr before it runs
 * LightCorrCompute.
 */
#include "core/devices/lightreg/luvo2_light_cfg.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/number_format.h"
#include "core/model/object.h"
#include "core/model/setting_map.h"
#include "core/model/text_helpers.h"

namespace {

constexpr char kMinutes5[] = "Base/Config/TimeSettings/UnitMinutes5";
constexpr char kMinutes2[] = "Base/Config/TimeSettings/UnitMinutes2";
constexpr char kMinute1[] = "Base/Config/TimeSettings/UnitMinute1";
constexpr int32_t kFastPeriod = 48;
constexpr int32_t kStateSensorsAll = 0x70;
constexpr int32_t kStateOnlyS0 = 0x10;
constexpr int32_t kLcorr2HideFw = 305;
constexpr int32_t kSensorChoiceFw = 262;
constexpr double kFactorFloor = 0.1;
constexpr uint8_t kTransmitBits = 0x1C;  // byte 1: transmit 0x10, acknowledge 0x08, repeat 0x04
constexpr uint8_t kSensorChoiceBits = 0x03;
constexpr uint8_t kModeBits = 0x0F;
constexpr uint8_t kPeriodBits = 0x30;
constexpr size_t kFactorBytes = 2;

// A factor below 0.1 (or no number) is shown as 1.
double Factor(const TLightShadow& s, int32_t b) {
    const double v = FactorWordToSingle(LightFactorWord(s, b));
    // NaN compares false with the floor, so it needs its own test; zero and negative factors fall
    // under the floor.
    return v < kFactorFloor || std::isnan(v) ? 1.0 : v;
}

}  // namespace

uint8_t LightCfgByte(const TLightShadow& shadow, int32_t b) {
    // Index 0 of the shadow holds the length, hence b + 1: byte 3 sits at index 4. The sign is
    // tested before the cast to size_t, which would turn a negative b into a huge index.
    return b >= 0 && b + 1 < static_cast<int32_t>(shadow.size()) ? shadow[static_cast<size_t>(b + 1)] : 0;
}

void SetLightCfgByte(TLightShadow& shadow, int32_t b, uint8_t value) {
    // Byte 0 can be read but not written, so the lower bound is 1 here. A write outside the range
    // is dropped without a sign to the caller.
    if (b >= 1 && b + 1 < static_cast<int32_t>(shadow.size())) shadow[static_cast<size_t>(b + 1)] = value;
}

uint16_t LightFactorWord(const TLightShadow& shadow, int32_t b) {
    return static_cast<uint16_t>((LightCfgByte(shadow, b) << 8) | LightCfgByte(shadow, b + 1));
}

void SetLightFactorWord(TLightShadow& shadow, int32_t b, uint16_t word) {
    SetLightCfgByte(shadow, b, static_cast<uint8_t>(word >> 8));
    SetLightCfgByte(shadow, b + 1, static_cast<uint8_t>(word));
}

// The word supplies the sign, exponent and top 7 mantissa bits: 0x3F80 becomes 0x3F800000, which
// is 1.0.
float FactorWordToSingle(uint16_t word) { return std::bit_cast<float>(static_cast<uint32_t>(word) << 16); }

uint16_t SingleUpperHalf(float value) { return static_cast<uint16_t>(std::bit_cast<uint32_t>(value) >> 16); }

uint16_t LightTrackWord(int32_t position) {
    // Positions step through the bit pattern, not the value, so 128 steps double the factor: 0
    // gives 0x3E00 (0.125), 384 gives 0x3F80 (1.0) and 1024 gives 0x4200 (32.0).
    return static_cast<uint16_t>(kLightTrackBase + std::clamp(position, 0, kLightTrackMax));
}

int32_t LightTrackPosition(uint16_t word) {
    // A word outside the track, such as a zero word or a factor above 32, is shown at the nearer
    // end; the word itself stays as it is.
    return std::clamp(static_cast<int32_t>(word) - kLightTrackBase, 0, kLightTrackMax);
}

uint16_t Lcorr2TrackWord(int32_t position) {
    // Linear, unlike LightTrackWord: position 65 is 0.065, whose upper half is 0x3D85. Dropping
    // the lower half makes the stored value slightly smaller, about 0.0649.
    return SingleUpperHalf(static_cast<float>(std::clamp(position, 0, kLcorr2TrackMax) * kLcorr2Step));
}

int32_t Lcorr2TrackPosition(double value) {
    // Written as a negated comparison so that NaN also lands on position 0.
    if (!(value > 0)) return 0;
    // The rounding makes up for much of the dropped lower half: 0.0649 goes back to position 65.
    // The limit is applied before the narrowing to int32_t.
    return static_cast<int32_t>(std::min<double>(DelphiRound(value / kLcorr2Step), kLcorr2TrackMax));
}

std::string LightFactorText(double value) { return FloatToStrFixed(value, 4, 3) + " x"; }

double LightRefTrackValue(int32_t p) {
    // The segments meet at their ends (100, 500, 1000 and 5000) while the step grows from 0.5 to
    // 50. Position 650 gives 500 + 5 * 50 = 750. Nothing is clamped here, so the caller keeps the
    // position in range.
    if (p < 200) return p * 0.5;
    if (p < 600) return 100.0 + (p - 200);
    if (p < 700) return 500.0 + 5.0 * (p - 600);
    if (p < 1100) return 1000.0 + 10.0 * (p - 700);
    return 5000.0 + 50.0 * (p - 1100);
}

bool Lcorr3RowShown(uint32_t features, bool regli2Used) {
    return (features & lf2LIGHT2) != 0 && (regli2Used || (features & lf2LCORRNEW) != 0);
}

bool Lcorr2RowShown(uint32_t features, bool layout) {
    return (features & lf2CORRSUN) != 0 && (layout || (features & lf2LCORRNEW) != 0);
}

bool LightSensorChoiceShown(bool regli2Used, int32_t fwVer) { return regli2Used && fwVer > kSensorChoiceFw; }

uint8_t WithLightSensorChoice(uint8_t flags, int32_t index) {
    return static_cast<uint8_t>((flags & ~kSensorChoiceBits) | (index & kSensorChoiceBits));
}

TSettingMap LightCfgSettings() {
    TSettingMap map;
    // The masks given for a byte in this map must not overlap and together fill it: 0x1C, 0x03 and
    // 0xE0 for byte 1, and 0x0F, 0x30 and 0xC0 for byte 2.
    map.Flags(kLightByteFlags, kTransmitBits).Bits(kLightByteFlags, kSensorChoiceBits);
    map.Bits(kLightByteMode, kModeBits).Bits(kLightByteMode, kPeriodBits);
    for (const int32_t factor : {kLightByteLcorr, kLightByteLcorr2, kLightByteLcorr3})
        map.Bytes(static_cast<size_t>(factor), kFactorBytes);
    // What a template writes beside the page's controls: the enable and spare bits of byte 1, bits
    // 6-7 of byte 2 and the bytes after the factors.
    constexpr auto after = static_cast<size_t>(kLightByteLcorr3) + kFactorBytes;
    map.Bits(kLightByteFlags, static_cast<uint8_t>(~(kTransmitBits | kSensorChoiceBits)))
        .Bits(kLightByteMode, static_cast<uint8_t>(~(kModeBits | kPeriodBits)))
        .EachByte(after, TLuvo2SetupModel::kSmallShadow - 1 - after);
    return map;
}

std::string LightItemText(const TLightItemList& list, int32_t data) {
    const int32_t i = LightItemIndex(list, data);
    if (i >= 0) return list.Items[static_cast<size_t>(i)].Text;
    return StrReplace(LngText(nullptr, "Light/Config/LightItemUnlisted"), "%1", std::to_string(data), true);
}

std::string LightItemUnlistedHint(int32_t data) {
    return StrReplace(LngText(nullptr, "Light/Config/LightItemUnlistedHint"), "%1", std::to_string(data), true);
}

int32_t LightItemIndex(const TLightItemList& list, int32_t data) {
    // Data values are not list positions, as the lists are not sorted by them, so a search is
    // needed. With duplicates the first item wins.
    for (size_t i = 0; i < list.Items.size(); ++i)
        if (list.Items[i].Data == data) return static_cast<int32_t>(i);
    return -1;
}

TLightItemList LightModeItems(const TLuvo2SetupModel& m, const TLightPageEnv& env, const LanguageDocument* lng) {
    TLightItemList list;
    // What the mode nibble means depends on this feature: with it the values choose a regulator's
    // correction, without it a sensor type. The same number therefore has different texts in the
    // two branches.
    if (m.IsNewLayout(false) && m.HasFeature(lf2LCS)) {
        list.Caption = LngText(lng, "Light/Config/LightCorrMode");
        list.Items.push_back({0, LngText(lng, "Light/Config/LightCM0")});
        const std::string reg = LngText(lng, "Light/Config/LightCMRegX");
        for (int32_t r = 1; r <= m.PocetRegli; ++r) {
            std::string text = reg;
            if (const size_t at = text.find("%R"); at != std::string::npos) text.replace(at, 2, std::to_string(r));
            // Regulator r carries data r + 1 because 1 belongs to the debug item below: regulator
            // 1 is stored as 2.
            list.Items.push_back({r + 1, text});
        }
        if (env.DbgFcn) list.Items.push_back({1, LngText(lng, "Light/Config/LightCM1")});
        // With no regulators and no debug item just the entry for 0 is left, and a list without a
        // choice is not offered.
        list.Shown = list.Items.size() > 1;
    } else if (m.IsNewLayout(false)) {
        list.Caption = LngText(lng, "Light/Config/LightSensType");
        list.Items.push_back({2, LngText(lng, "Light/Config/LightSensIn")});
        list.Items.push_back({1, LngText(lng, "Light/Config/LightSensOut")});
        if (env.DbgMode) {
            list.Items.push_back({3, "(DBG 3)"});
            list.Items.push_back({8, "(DBG 8)"});
        }
        list.Shown = true;
    } else {
        // Without the new layout there are no items and Shown stays false.
        list.Caption = "-";
    }
    return list;
}

TLightItemList LightPeriodItems(const TLuvo2SetupModel& m, const TLightPageEnv& env, const LanguageDocument* lng) {
    TLightItemList list;
    list.Shown = true;
    if (m.IsNewLayout(false)) {
        list.Caption = LngText(lng, "Light/Config/LightTxSpeed");
        // Data is the value of bits 4-5 left in place, not shifted down, so it can be merged into
        // the mode byte as it is.
        list.Items.push_back({0, LngText(lng, "Light/Config/LightTxSpeedInfo")});
        list.Items.push_back({16, LngText(lng, "Light/Config/LightTxSpeedMonitor")});
        list.Items.push_back({32, LngText(lng, "Light/Config/LightTxSpeedCrvReg")});
        // Offered as well when the shadow already holds 48, so that a configured fast period has
        // an item to select without the debug functions.
        if (env.DbgFcn || (LightCfgByte(m.NastaveniLight, kLightByteMode) & 0x30) == kFastPeriod)
            list.Items.push_back({kFastPeriod, LngText(lng, "Light/Config/LightTxSpeedFast")});
    } else {
        list.Caption = LngText(lng, "Regli/Config/RepeatPeriod");
        // The same four bit values stand for fixed periods in minutes here.
        list.Items.push_back({0, "10 " + LngText(lng, kMinutes5)});
        list.Items.push_back({16, "5 " + LngText(lng, kMinutes5)});
        list.Items.push_back({32, "2 " + LngText(lng, kMinutes2)});
        list.Items.push_back({kFastPeriod, "1 " + LngText(lng, kMinute1)});
    }
    return list;
}

uint8_t LightStateByte(const TLuvo2SetupModel& m) {
    if (!m.Prvek) return kStateOnlyS0;
    // The first object of the light type decides, even when its state image is too short and the
    // fallback is answered.
    for (TTOLKObject* o = m.Prvek->Objects.get(); o; o = o->Next())
        if (m.Prvek->DejTyp(o, true) == TLuvo2SetupModel::kTypeLight)
            return o->MemState.size() > 4 ? o->MemState[0] : kStateOnlyS0;
    return kStateOnlyS0;
}

TLightPageView UpdateLightPage(TLuvo2SetupModel& m, const TLightPageEnv& env) {
    TLightPageView v;
    const TLightShadow& s = m.NastaveniLight;
    // The length counts byte 0 too, so a configuration byte n is present when len > n.
    const int32_t len = s[0];
    const bool newLayout = m.IsNewLayout(false);
    const bool light2 = m.HasFeature(lf2LIGHT2);
    const uint8_t flags = LightCfgByte(s, kLightByteFlags);
    const uint8_t modeByte = LightCfgByte(s, kLightByteMode);
    const int32_t stateSensors = env.LightState & kStateSensorsAll;

    // The stored length may exceed the array, so the hex text is held to what the shadow can
    // contain.
    const int32_t shown = std::min(len, static_cast<int32_t>(s.size()) - 1);
    v.ServiceText = "LigCfg:" + BytesToHexAnsi(std::span<const uint8_t>(s.data() + 1, s.size() - 1), shown, "");

    v.TxGroupShown = env.MultiId;
    v.Transmit = (flags & 0x10) != 0;
    v.TransmitEnabled = (flags & 0x80) != 0;
    v.Repeat = (flags & 0x04) != 0;
    v.Ack = (flags & 0x08) != 0;
    // Both bit 7 (enable) and bit 4 (transmit) must be set; the period below also needs bit 2
    // (repeat), hence 0x94.
    v.RepeatAckEnabled = (flags & 0x90) == 0x90 && m.PocetLight > 0;
    v.PeriodShown = newLayout && (flags & 0x94) == 0x94;
    v.Period = modeByte & 0x30;

    v.Lcorr3Shown = Lcorr3RowShown(m.DeviceFeatures, m.Regli2Used);
    v.Lcorr3 = newLayout ? std::max(0.0, static_cast<double>(FactorWordToSingle(LightFactorWord(s, kLightByteLcorr3)))) : 0;
    if (std::isnan(v.Lcorr3)) v.Lcorr3 = 0;
    v.Lcorr3Enabled = newLayout;
    // Viewing has a side effect: slots 4, 5 and 6 of LightCorr take the factors as shown, after
    // the replacements for bad values, not the raw words.
    m.LightCorr.LightSingle[6] = static_cast<float>(v.Lcorr3);

    const bool corrSun = m.HasFeature(lf2CORRSUN);
    v.Lcorr2 = newLayout && corrSun ? FactorWordToSingle(LightFactorWord(s, kLightByteLcorr2)) : 0;
    if (std::isnan(v.Lcorr2)) v.Lcorr2 = 0;
    m.LightCorr.LightSingle[5] = static_cast<float>(v.Lcorr2);
    v.Lcorr2Shown = Lcorr2RowShown(m.DeviceFeatures, newLayout) &&
                    !(m.VerzeMaster > kLcorr2HideFw && stateSensors == kStateOnlyS0);
    // Marks a factor that is in use although not all three of the state bits 4-6 are set.
    v.Lcorr2Red = stateSensors != kStateSensorsAll && v.Lcorr2 > 0;

    v.LcorrOldShown = newLayout && m.HasFeature(lf2LCORROLD);
    // 1.0 leaves the light value unscaled, so it stands in where the old factor does not apply.
    v.LcorrOld = m.Regli2Used && m.HasFeature(lf2LCORROLD) ? Factor(s, kLightByteLcorr) : 1.0;
    m.LightCorr.LightSingle[4] = static_cast<float>(v.LcorrOld);

    const bool newLcorr = newLayout && m.HasFeature(lf2LCORRNEW) && m.HasFeature(lf2LCS);
    v.Mode = modeByte & 0x0F;
    v.LcorrNew = Factor(s, kLightByteLcorr);
    v.LcorrNewEnabled = newLcorr;
    // On a device with LIGHT2 mode 0 hides the factor; without that feature the mode does not
    // matter here.
    v.LcorrNewShown = newLcorr && (!light2 || v.Mode > 0);
    v.ModeEnabled = light2;

    v.GeneratorShown = m.HasFeature(lf2LCS);
    if (newLayout && m.HasFeature(lf2LCS)) {
        // Above 8 means byte 8 is there, the second half of the LCORR3 word. The table and the
        // LCORR3 tool exclude each other.
        v.TableShown = len > 8 && v.Mode > 0;
        v.Lcorr3ToolShown = !v.TableShown && m.Regli2Used && light2 && len > 8 && m.Online;
    }
    v.SensorChoice = flags & 0x03;
    v.SensorChoiceShown = LightSensorChoiceShown(m.Regli2Used, m.VerzeMaster);
    // Just Shown is read from this list, so no language is needed.
    v.SensGroupShown = LightModeItems(m, env, nullptr).Shown || m.HasFeature(lf2LCORRNEW);
    return v;
}

TLightBoxes LightBoxClick(TLuvo2SetupModel& m, TLightControl control, int32_t value, TLightBoxes boxes) {
    TLightShadow& s = m.NastaveniLight;
    const int32_t len = s[0];
    const bool newLayout = m.IsNewLayout(false);
    // The factors were added to the configuration one after another in its bytes: LCORR2 ends at
    // byte 6 and LCORR3 at byte 8. A shorter configuration ignores their controls.
    const bool lcorr2Ok = m.HasFeature(lf2CORRSUN) && len > 6;
    const bool lcorr3Ok = m.HasFeature(lf2LIGHT2) && len > 8;
    uint8_t modeByte = LightCfgByte(s, kLightByteMode);
    if (newLayout) {
        switch (control) {
        case TLightControl::ModeCombo:
            // The combo and the period share byte 2, so each write keeps the other's bits: 0x23
            // with mode 1 becomes 0x21.
            SetLightCfgByte(s, kLightByteMode, static_cast<uint8_t>((modeByte & ~kModeBits) | (value & kModeBits)));
            break;
        case TLightControl::OldTrack:
        case TLightControl::NewTrack: SetLightFactorWord(s, kLightByteLcorr, LightTrackWord(value)); break;
        case TLightControl::OldDef:
        case TLightControl::NewDef: SetLightFactorWord(s, kLightByteLcorr, kLightFactorDefault); break;
        case TLightControl::Lcorr2Track:
            if (lcorr2Ok) SetLightFactorWord(s, kLightByteLcorr2, Lcorr2TrackWord(value));
            break;
        case TLightControl::Lcorr2Def:
            if (lcorr2Ok) SetLightFactorWord(s, kLightByteLcorr2, kLcorr2Default);
            break;
        case TLightControl::Lcorr3Track:
            if (lcorr3Ok) SetLightFactorWord(s, kLightByteLcorr3, LightTrackWord(value));
            break;
        case TLightControl::Lcorr3Def:
            if (lcorr3Ok) SetLightFactorWord(s, kLightByteLcorr3, kLightFactorDefault);
            break;
        case TLightControl::Lcorr3Result:
            // The tool's result comes from slot 12 of LightCorr, not from value, so the
            // calculation has to run before this control is used.
            if (lcorr3Ok) SetLightFactorWord(s, kLightByteLcorr3, SingleUpperHalf(m.LightCorr.LightSingle[12]));
            break;
        case TLightControl::PeriodCombo:
            SetLightCfgByte(s, kLightByteMode, static_cast<uint8_t>((modeByte & ~kPeriodBits) | (value & kPeriodBits)));
            break;
        case TLightControl::SensorChoice:
            SetLightCfgByte(s, kLightByteFlags, WithLightSensorChoice(LightCfgByte(s, kLightByteFlags), value));
            break;
        default: break;
        }
    }
    // Tied to the click on the transmit box: repeat can still be unchecked afterwards, since its
    // own click does not pass here.
    if (control == TLightControl::TransmitBox && boxes.Transmit) boxes.Repeat = true;
    // The transmission boxes are offered on every layout, so they are written on every layout.
    uint8_t flags = LightCfgByte(s, kLightByteFlags) & static_cast<uint8_t>(~kTransmitBits);
    // The flags were read after the switch, so a sensor choice written there survives this rewrite
    // of the three bits.
    if (boxes.Transmit) flags |= 0x10;
    if (boxes.Repeat) flags |= 0x04;
    if (boxes.Ack) flags |= 0x08;
    SetLightCfgByte(s, kLightByteFlags, flags);
    // Set on each call, even when the layout or the length made the switch write nothing.
    m.ChangeObjLight = true;
    return boxes;
}

void LightCorrCompute(TLuvo2SetupModel& m) {
    LightCorrCalc(m.LightCorr, m.HasFeature(lf2CORRSUN), m.HasFeature(lf2Bit17) ? 1 : 0);
}

TTypedOutcome TakeLightReference(const std::string& typed, double& reference) {
    double value = 0;
    // Infinity and NaN are turned down like unreadable text, and reference keeps its value.
    if (!TryStrToFloat(typed, value) || !std::isfinite(value)) return TypedNotRead(typed, false);
    // The reference is kept as a single float: beyond its range it is the largest one.
    constexpr double kLargest = std::numeric_limits<float>::max();
    reference = std::clamp(value, -kLargest, kLargest);
    // The clamp changes just a value outside the range, so equality means nothing needs to be
    // said. Typing 1e39 ends at about 3.4e38 and is reported.
    if (reference == value) return {};
    return TypedKept(typed, FloatToAutoStr(-kLargest), FloatToAutoStr(kLargest), FloatToAutoStr(reference));
}

void SetLightReference(TLuvo2SetupModel& m, double reference) {
    // The slot must be set before the calculation, which works on LightCorr. Narrowing to float is
    // within range for a value taken by TakeLightReference.
    m.LightCorr.LightSingle[11] = static_cast<float>(reference);
    LightCorrCompute(m);
}
