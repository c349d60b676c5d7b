/*
 * Copies an element's configuration into shadows, edits those, and merges the differences back.
 * Load comes first, since it fills the shadows and clears the flags. Choices go through EditValue
 * or EditPercent, which copy a typed configuration out, change it, store it back and raise the
 * object's flag. Typed numbers go through TakeNumber, which picks the shadow the number lives in.
 * Write treats an object's flag as a candidate and compares bytes before marking it. The
 * configuration memory is stored last, because object changes and loaded presets can also require
 * it.
 */
#include "core/devices/transmitters/tanalog_setup.h"

#include <algorithm>
#include <bit>

#include "core/devices/transmitters/tanalog_codes.h"
#include "core/devices/transmitters/tanalog_presets.h"
#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/memory_image.h"
#include "core/model/number_format.h"
#include "core/model/object.h"
#include "core/model/unread_change.h"

namespace {

constexpr int32_t kChannels = kTAnalogChannelCount;
constexpr int32_t kObjects = TTAnalogSetupShadow::kObjects;
constexpr int32_t kPointsPerBlock = 8;
constexpr int32_t kParamCount = 6;

// The manual control box stays hidden: bits 0-1 of byte 27 are written back as they were read.
TActorDevicePageVariant DevicePageVariant() {
    TActorDevicePageVariant variant;
    variant.ManualControlShown = false;
    return variant;
}

bool ValidChannel(int32_t ch) { return ch >= 0 && ch < kChannels; }

// The parameter number a field is kept in; -1 for a field of an object configuration.
int32_t ParamOf(TTAnalogNumber n) {
    switch (n) {
    case anMultiplierA: return apMultiplierA;
    case anAddendB: return apAddendB;
    case anHysteresis: return apHysteresis;
    case anCmpLow: return apCmpLow;
    case anCmpHigh: return apCmpHigh;
    // The correction and the two percent limits end here. Number and TakeNumber handle them in
    // cases of their own, so -1 does not reach Param or SetParam from there.
    default: return -1;
    }
}

std::string Hex(std::span<const uint8_t> bytes) { return BytesToHexStr(bytes, static_cast<int>(bytes.size()), ""); }

}  // namespace

TTAnalogSetup::TTAnalogSetup() : Page(DevicePageVariant()) {}

// Indexes without a range check: the caller passes a valid channel, a valid channel plus
// kChannels, or a loop index below kObjects.
TTAnalogObjConfig& TTAnalogSetup::Obj(int32_t index) { return Shadow.ObjConfig[static_cast<size_t>(index)]; }

const TTAnalogObjConfig& TTAnalogSetup::Obj(int32_t index) const {
    return Shadow.ObjConfig[static_cast<size_t>(index)];
}

void TTAnalogSetup::ObjChanged(int32_t index) {
    if (index >= 0 && index < kObjects) ChangeObjConfig[static_cast<size_t>(index)] = true;
}

void TTAnalogSetup::Load(TTOLKElement& Prvek) {
    Page.Load(Prvek);
    // The shadows are emptied before filling, so an object this element lacks keeps defaults
    // instead of the data of the element loaded before.
    Shadow = {};
    JmenoKanalu = {};
    for (int32_t i = 0; i < kObjects; ++i) {
        TTOLKObject* o = Prvek.ObjectOfIndex(i);
        if (!o) continue;
        Obj(i) = TTAnalogObjConfig::FromBytes(o->MemConfig);
        JmenoKanalu[static_cast<size_t>(i)] = Prvek.Nazev(i, false, false, false);
    }
    Shadow.CfgMem = TTAnalogCfgMem::FromBytes(Prvek.MemConfig.Mem);
    ChangeLabels = false;
    ChangeObjConfig = {};
    PresetLoaded = {};
    Shadow.ChangeCfgMem = false;
    Page.ChangeLabels = false;
    Page.ChangeConfig = false;
    // An edit still waiting from the previous element would otherwise be handed out as an edit of
    // this one.
    pending_.reset();
}

// The flags stay raised afterwards, because the method is const; Load is what clears them.
void TTAnalogSetup::Write(TTOLKElement& Prvek) const {
    if (ChangeLabels || Page.ChangeLabels) {
        if (Page.DeviceName != Prvek.Nazev(-1, false, false, false)) Prvek.NastavNazev(-1, Page.DeviceName);
        // Only the channels' own names: the names of the percent objects are made from them,
        // and storing such a made-up text would fill a name slot nobody sees.
        for (int32_t i = 0; i < kChannels; ++i) {
            const std::string& name = JmenoKanalu[static_cast<size_t>(i)];
            if (Prvek.ObjectOfIndex(i) && name != Prvek.Nazev(i, false, false, false)) Prvek.NastavNazev(i, name);
        }
    }
    bool cfgMem = false;
    if (Shadow.ChangeCfgMem) {
        // The shadow is stored into a copy first, to learn whether any byte differs. The element's
        // own memory is written near the end, once it is known whether an object change needs it
        // too.
        std::vector<uint8_t> mem = Prvek.MemConfig.Mem;
        Shadow.CfgMem.StoreTo(mem);
        cfgMem = mem != Prvek.MemConfig.Mem;
    }
    // A preset loaded with an input type chosen: on a device never read the read loads it over the
    // device's percent object and numbers too, where the program's held them already. (A preset
    // loaded again over the type the program shows changes nothing of what the user sees.)
    std::array<bool, TTAnalogSetupShadow::kObjects> loadedWithType{};
    for (int32_t ch = 0; ch < kChannels; ++ch) {
        const TTOLKObject* o = Prvek.ObjectOfIndex(ch);
        if (!o || !PresetLoaded[static_cast<size_t>(ch)]) continue;
        // This comparison has to run before the loop over the objects. That loop moves the new
        // bytes into MemConfig, after which the value object would compare equal and the preset
        // would go unnoticed.
        std::vector<uint8_t> config = o->MemConfig;
        Obj(ch).StoreTo(config);
        loadedWithType[static_cast<size_t>(ch)] = config != o->MemConfig;
    }
    for (int32_t i = 0; i < kObjects; ++i) {
        if (!ChangeObjConfig[static_cast<size_t>(i)]) continue;
        TTOLKObject* o = Prvek.ObjectOfIndex(i);
        if (!o) continue;
        std::vector<uint8_t> config = o->MemConfig;
        Obj(i).StoreTo(config);
        const bool loaded =
            i >= kChannels && loadedWithType[static_cast<size_t>(i - kChannels)] && !o->ConfigUnread.base.empty();
        if (loaded) o->ConfigUnread.preset = true;
        // An object loaded by a preset goes on even with equal bytes; any other flagged object
        // with equal bytes is left unmarked.
        if (config == o->MemConfig && !loaded) continue;
        // The device applies an object configuration together with the memory it refers to.
        cfgMem = true;
        o->MemConfig = std::move(config);
        o->MemConfigState = msChange;
    }
    const std::vector<uint8_t> baseBefore = Prvek.MemBase.Mem;
    const int32_t baseState = Prvek.MemBase.State;
    // The device name was already handled at the top. Its flag is cleared on a copy, since this
    // method may not change Page.
    TActorDevicePage base = Page;
    base.ChangeLabels = false;
    base.Write(Prvek);
    // A choice made again (the same search entry, the same repeater) writes the bytes the device has.
    if (Prvek.MemBase.Mem == baseBefore) Prvek.MemBase.State = baseState;
    for (int32_t ch = 0; ch < kChannels; ++ch) {
        if (!loadedWithType[static_cast<size_t>(ch)] || Prvek.MemConfig.Unread.base.empty()) continue;
        // A mask as long as the configuration memory: 0xFF covers the bytes of this channel's
        // numbers, and 0 leaves the rest alone.
        std::vector<uint8_t> numbers(Prvek.MemConfig.Mem.size(), 0);
        // The channel's parameter numbers, four bytes each, which the preset sets.
        for (int32_t p = 0; TTAnalogCfgMem::ParamOffset(ch, p) >= 0; ++p)
            for (size_t b = 0; b < sizeof(float); ++b) {
                const size_t at = static_cast<size_t>(TTAnalogCfgMem::ParamOffset(ch, p)) + b;
                // A memory shorter than the full layout gets a shorter mask; bytes past its end
                // are skipped.
                if (at < numbers.size()) numbers[at] = 0xFF;
            }
        ForceUnreadBits(Prvek.MemConfig.Unread, numbers);
        cfgMem = true;
    }
    if (cfgMem) {
        // Reached without ChangeCfgMem too, when an object changed. The shadow then supplies the
        // memory that goes out together with that object.
        Shadow.CfgMem.StoreTo(Prvek.MemConfig.Mem);
        Prvek.MemConfig.State = msChange;
    }
    Prvek.ZmenaZobrazeni = true;
}

std::vector<int32_t> TTAnalogSetup::OfferedChannels() const {
    std::vector<int32_t> channels;
    for (int32_t ch = 0; ch < kChannels; ++ch)
        if (Value(ch).ChannelOffered()) channels.push_back(ch);
    return channels;
}

bool TTAnalogSetup::HasValueObject(int32_t ch) const {
    return ValidChannel(ch) && Value(ch).ObjectType() == kTAnalogValueObjType;
}

// The result is a copy, so changing it does not reach the shadow; EditValue does the storing back.
// An invalid channel gives a default configuration.
TTAnalogValueConfig TTAnalogSetup::Value(int32_t ch) const {
    return ValidChannel(ch) ? TTAnalogValueConfig(Obj(ch)) : TTAnalogValueConfig();
}

TTAnalogPercentConfig TTAnalogSetup::Percent(int32_t ch) const {
    return ValidChannel(ch) ? TTAnalogPercentConfig(Obj(ch + kChannels)) : TTAnalogPercentConfig();
}

void ChooseTAnalogInputType(TTAnalogValueConfig& config, int32_t code) {
    config.SetInputType(code);
    const bool resistanceTransform = config.Transform() == atrPT1000 || config.Transform() == atrNI1000;
    // A code with bits 8-11 brings its own transform, which must survive. Code $021 has none of
    // these bits and quantity 1, a voltage, so a PT1000 transform left from the previous type is
    // replaced by atrNone.
    if ((code & 0xF00) == 0 && (code & 7) < aqResistanceHigh && resistanceTransform) config.SetTransform(atrNone);
}

void TTAnalogSetup::ChooseInputType(int32_t ch, int32_t code) {
    EditValue(ch, [code](TTAnalogValueConfig& c) { ChooseTAnalogInputType(c, code); });
}

// The lookup uses the input type now in the shadow, so a new type has to be chosen before its
// preset is asked for or applied.
const TTAnalogPreset* TTAnalogSetup::ChannelPreset(int32_t ch) const {
    return ValidChannel(ch) ? TAnalogPresetOf(Value(ch).InputType()) : nullptr;
}

bool TTAnalogSetup::ApplyPreset(int32_t ch) {
    const TTAnalogPreset* preset = ChannelPreset(ch);
    if (!preset) return false;
    // A preset is found only for a valid channel, so the indexing from here on needs no check of
    // its own.
    ApplyTAnalogPreset(Shadow, ch, *preset);
    PresetLoaded[static_cast<size_t>(ch)] = true;
    // The value object, the percent object and the memory are all flagged without comparing; Write
    // finds out which of them really differ.
    ObjChanged(ch);
    ObjChanged(ch + kChannels);
    Shadow.ChangeCfgMem = true;
    return true;
}

bool TTAnalogSetup::TransformOffered(int32_t ch, int32_t code) const {
    switch (code) {
    case atrPT1000:
    case atrNI1000: return (Value(ch).InputType() & 0x0F) == aqResistanceLow;
    case atrTable2: return Shadow.CfgMem.Table2Usable();
    default: return true;
    }
}

bool TTAnalogSetup::TransformFixed(int32_t ch) const {
    const int32_t code = Value(ch).InputType();
    if ((code & 0xF00) == 0) return false;
    const auto named = TAnalogInputTypes();
    return std::any_of(named.begin(), named.end(), [code](const TTAnalogCodeName& t) { return t.Code == code; });
}

void TTAnalogSetup::ChooseTransform(int32_t ch, int32_t code) {
    EditValue(ch, [code](TTAnalogValueConfig& c) { c.SetTransform(code); });
}

void TTAnalogSetup::ChooseUnitPrefix(int32_t ch, int32_t prefix) {
    EditValue(ch, [prefix](TTAnalogValueConfig& c) { c.SetUnitPrefix(prefix); });
}

void TTAnalogSetup::ChooseUnit(int32_t ch, int32_t unit) {
    EditValue(ch, [unit](TTAnalogValueConfig& c) { c.SetUnit(unit); });
}

void TTAnalogSetup::ChooseTxMode(int32_t ch, int32_t code) {
    EditValue(ch, [code](TTAnalogValueConfig& c) { c.SetTxMode(code); });
}

void TTAnalogSetup::ChoosePeriod(int32_t ch, int32_t code) {
    EditValue(ch, [code](TTAnalogValueConfig& c) { c.SetPeriodCode(code); });
}

void TTAnalogSetup::ChoosePercentTxMode(int32_t ch, int32_t code) {
    EditPercent(ch, [code](TTAnalogPercentConfig& c) { c.SetTxMode(code); });
}

void TTAnalogSetup::ChoosePercentPeriod(int32_t ch, int32_t code) {
    EditPercent(ch, [code](TTAnalogPercentConfig& c) { c.SetPeriodCode(code); });
}

void TTAnalogSetup::ChooseInverted(int32_t ch, bool on) {
    EditValue(ch, [on](TTAnalogValueConfig& c) { c.SetInverted(on); });
}

// The flag goes up even when the edit changes nothing. That costs little, as Write compares the
// bytes before it marks the object.
void TTAnalogSetup::EditValue(int32_t ch, const std::function<void(TTAnalogValueConfig&)>& edit) {
    if (!ValidChannel(ch)) return;
    TTAnalogValueConfig value = Value(ch);
    edit(value);
    // The edited copy goes back into the object's slot; without this the edit would be lost with
    // the local variable.
    Obj(ch) = value;
    ObjChanged(ch);
}

void TTAnalogSetup::EditPercent(int32_t ch, const std::function<void(TTAnalogPercentConfig&)>& edit) {
    if (!ValidChannel(ch)) return;
    TTAnalogPercentConfig percent = Percent(ch);
    edit(percent);
    // The percent object of channel 0 is object 2 and that of channel 1 is object 3; the flag must
    // use the same index.
    Obj(ch + kChannels) = percent;
    ObjChanged(ch + kChannels);
}

void TTAnalogSetup::NameEdited(int32_t ch, const std::string& name) {
    if (ValidChannel(ch)) JmenoKanalu[static_cast<size_t>(ch)] = name;
    ChangeLabels = true;
}

// An invalid channel reads as 0. The percent limits come from the percent object, the correction
// from the value object, and the remaining numbers from the configuration memory.
float TTAnalogSetup::Number(int32_t ch, TTAnalogNumber n) const {
    if (!ValidChannel(ch)) return 0;
    switch (n) {
    case anCorrection: return Value(ch).Correction();
    case anPercLow: return Percent(ch).Low();
    case anPercTop: return Percent(ch).Top();
    default: return Shadow.CfgMem.Param(ch, ParamOf(n));
    }
}

TTAnalogNumberRead TTAnalogSetup::ReadNumber(int32_t ch, TTAnalogNumber n, std::string_view text,
                                             float& value) const {
    double typed = 0;
    // On unreadable text the caller's value is left as it was.
    if (!TryStrToFloat(text, typed)) return TTAnalogNumberRead::Unreadable;
    value = static_cast<float>(typed);
    // The text is narrowed to a single and compared bit by bit. Typed 0.1 becomes $3DCCCCCD and
    // matches a stored 0.1, while the double 0.1 would differ from the stored single. Bit
    // comparison also tells -0 from 0.
    return std::bit_cast<uint32_t>(value) == std::bit_cast<uint32_t>(Number(ch, n)) ? TTAnalogNumberRead::Same
                                                                                    : TTAnalogNumberRead::Different;
}

TTAnalogNumberRange TTAnalogSetup::NumberRange(int32_t ch, TTAnalogNumber n) const {
    return TAnalogNumberRange(Shadow, ch, n);
}

TTypedOutcome TTAnalogSetup::TakeNumber(int32_t ch, TTAnalogNumber n, std::string_view text) {
    float value = 0;
    // The stored value typed again is kept as the device holds it, wherever it lies.
    if (ReadNumber(ch, n, text, value) == TTAnalogNumberRead::Same) return {};
    const TTypedOutcome outcome = TakeTAnalogNumber(text, NumberRange(ch, n), value);
    // For an invalid channel the outcome of reading is still reported, but nothing is stored.
    if (!outcome.Read() || !ValidChannel(ch)) return outcome;
    // The value may have been moved to the edge of its field. If the field ends at 100 and 100 is
    // stored, a typed 150 becomes 100 again and must raise no flag.
    if (std::bit_cast<uint32_t>(value) == std::bit_cast<uint32_t>(Number(ch, n))) return outcome;
    switch (n) {
    case anCorrection: EditValue(ch, [value](TTAnalogValueConfig& c) { c.SetCorrection(value); }); break;
    case anPercLow: EditPercent(ch, [value](TTAnalogPercentConfig& c) { c.SetLow(value); }); break;
    case anPercTop: EditPercent(ch, [value](TTAnalogPercentConfig& c) { c.SetTop(value); }); break;
    case anMultiplierA:
    case anAddendB:
        // With any other transform a typed A or B is dropped here, and the memory is not flagged.
        if (Value(ch).Transform() != atrFunction) break;
        Shadow.CfgMem.SetParam(ch, ParamOf(n), value);
        Shadow.ChangeCfgMem = true;
        break;
    default:
        Shadow.CfgMem.SetParam(ch, ParamOf(n), value);
        Shadow.ChangeCfgMem = true;
        break;
    }
    return outcome;
}

void TTAnalogSetup::NumberEdited(int32_t ch, TTAnalogNumber n, uint32_t now) {
    // There is one slot, so an edit in another field replaces the waiting one. Take the pending
    // edit when leaving a field, before the next one reports a change.
    pending_ = PendingEdit{ch, n, now + kApplyDelayMs};
}

std::optional<TTAnalogSetup::PendingEdit> TTAnalogSetup::ApplyStep(uint32_t now) {
    // The signed difference survives the wrap of the 32-bit tick counter. An edit at $FFFFFC18 is
    // due at $00000FA0; at $FFFFFFFF the difference is -4001 and it still waits, where a plain
    // comparison would fire early. Delays must stay below 2^31 ms.
    if (!pending_ || static_cast<int32_t>(now - pending_->Due) < 0) return std::nullopt;
    // The edit names the channel and the field but carries no text, so nothing is stored here; the
    // caller has to pass the text to TakeNumber.
    return TakePending();
}

std::optional<TTAnalogSetup::PendingEdit> TTAnalogSetup::TakePending() {
    std::optional<PendingEdit> taken = pending_;
    pending_.reset();
    return taken;
}

std::string TTAnalogSetup::DeveloperText(int32_t ch) const {
    if (!ValidChannel(ch)) return {};
    const auto& value = Obj(ch).Bytes;
    const auto& percent = Obj(ch + kChannels).Bytes;
    const auto& mem = Shadow.CfgMem.Bytes;
    std::string text = "OA:" + Hex(std::span(value).first(10)) + "             OP:" + Hex(std::span(percent).first(12)) +
                       "      CFG:" + (ch == 1 ? "..." : "");
    for (int32_t i = 0; i <= 8; ++i) {
        const std::string byte = ByteToHex2(mem[static_cast<size_t>(i)]);
        // Of the first nine memory bytes, the one whose index equals the channel is put in
        // brackets.
        text += i == ch ? "[" + byte + "]" : byte;
    }
    text += "\n";
    for (int32_t i = 0; i < kPointsPerBlock; ++i) {
        const std::optional<TTAnalogTablePoint> point = Shadow.CfgMem.Point(ch, i);
        if (!point) continue;
        if (i > 0) text += ",";
        // Y is printed as the bit pattern of its single, so 1.0 appears as 3F800000.
        text += IntToHexStrAnsi(point->X, 4) + ":" + IntToHexStrAnsi(std::bit_cast<uint32_t>(point->Y), 8);
    }
    for (int32_t p = 0; p < kParamCount; ++p)
        text += " " + IntToHexStrAnsi(std::bit_cast<uint32_t>(Shadow.CfgMem.Param(ch, p)), 8);
    return text;
}

std::string TTAnalogSetup::DeveloperHint(int32_t ch, int32_t tag) const {
    if (!ValidChannel(ch)) return {};
    std::string target;
    std::string mask;
    switch (tag) {
    case 1:
        target = "ObjConfig[2+index,0]";
        // The first byte's digits are replaced by "xx" and bytes 1 to 11 follow, so the mask spans
        // the same 12 bytes that DeveloperText prints.
        mask = "xx" + Hex(std::span(Obj(ch + kChannels).Bytes).subspan(1, 11));
        break;
    case 2: {
        target = "CfgMem[$38+72*index]";
        for (int32_t p = 0; p < kParamCount; ++p) {
            std::array<uint8_t, 4> bytes{};
            const uint32_t bits = std::bit_cast<uint32_t>(Shadow.CfgMem.Param(ch, p));
            // The numbers are written low byte first, unlike in DeveloperText: 1.0 gives 0000803F
            // here.
            for (size_t b = 0; b < bytes.size(); ++b) bytes[b] = static_cast<uint8_t>(bits >> (8 * b));
            mask += Hex(bytes);
        }
        break;
    }
    // Any tag other than 1 and 2 is treated as the value object, with a mask of 10 bytes.
    default:
        target = "ObjConfig[index,0]";
        mask = "xx" + Hex(std::span(Obj(ch).Bytes).subspan(1, 9));
        break;
    }
    return "   WriteMaskBytes(" + target + ",'" + mask + "');";
}
