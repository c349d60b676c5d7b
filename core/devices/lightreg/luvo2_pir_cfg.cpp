/*
 * Reads and writes the motion sensor's settings in shadow copies of the PIR and regulator
 * configurations. Page actions enter through PirBoxWrite, which handles the mode trimmer and the
 * reactions itself and passes the rest to PirSharedWrite; typed values come in through the PirTake
 * functions or PirTypedWrite. PirPageView turns the same shadows and the live state into what the
 * page shows. The setting maps reuse the page's write code on plain byte vectors, so both follow
 * the same side effects. Reactions live in the PIR's own bytes or, with the new layout, in each
 * regulator's shadow.
 */
#include "core/devices/lightreg/luvo2_pir_cfg.h"

#include <algorithm>
#include <optional>

#include "core/devices/change_sides.h"
#include "core/devices/lightreg/luvo2_features.h"
#include "core/devices/lightreg/luvo2_setup_model.h"
#include "core/devices/lightreg/luvo_pir_cfg.h"
#include "core/devices/lightreg/regli_texts.h"
#include "core/model/device_floats.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/number_format.h"
#include "core/model/setting_map.h"
#include "core/model/time_codes.h"
#include "core/setup/typed_count.h"

namespace {

// Configuration byte numbers.
constexpr int32_t kEnableByte = 1;   // bit 7 PIR enabled, bit 4 transmit, bit 3 ack, bit 2 repeat
constexpr int32_t kOptionByte = 2;
constexpr int32_t kTimeByte = 3;
constexpr int32_t kLightByte = 4;
constexpr int32_t kSensByte = 5;
constexpr int32_t kPirActByte = 6;   // without the new layout
constexpr int32_t kPirDeactByte = 7;
constexpr int32_t kRegDimmByte = 19; // regulators: dimmer-time actions
constexpr int32_t kRegActByte = 20;
constexpr int32_t kRegDeactByte = 21;

// Bits of the enable byte.
constexpr uint8_t kEnabledBit = 0x80;
constexpr uint8_t kTxBit = 0x10;
constexpr uint8_t kAckBit = 0x08;
constexpr uint8_t kRepeatBit = 0x04;

// Bits of the option byte.
constexpr uint8_t kTModeBit = 0x08;
constexpr uint8_t kTrimBit = 0x10;
constexpr uint8_t kOnOffBit = 0x20;
constexpr uint8_t kPowerUpBit = 0x40;
constexpr uint8_t kSensOnDeviceBit = 0x80;

// Sensitivity and track position mirror each other around this sum: a stored 45 stands at position
// 100.
constexpr int32_t kSensSum = 145;    // sensitivity shown = 145 - insensitivity
constexpr int32_t kLevelNormal = 4;
constexpr int32_t kLevelOff = 2;
constexpr int32_t kTimeIndexMax = 127;
constexpr int32_t kTimeListLow = 12;
constexpr int32_t kTimeListDebugLow = 5;

// Index 0 of a shadow is the length, so configuration byte n is at n + 1. There is no range check
// here: n must be one of the constants above, while PirCfgByte takes any number.
uint8_t& PirAt(TLuvo2SetupModel& m, int32_t n) { return m.NastaveniPIR[static_cast<size_t>(n + 1)]; }
uint8_t RegByte(const TLuvo2SetupModel& m, int32_t r, int32_t n) {
    return m.NastaveniRegLi[static_cast<size_t>(r)][static_cast<size_t>(n + 1)];
}

void SetBit(uint8_t& byte, uint8_t mask, bool on) {
    byte = static_cast<uint8_t>(on ? (byte | mask) : (byte & ~mask));
}

struct FieldBits {
    int32_t shift;
    int32_t mask;
};
// Indexed by the TPirReactField value, so the order must follow that enumeration. Bit 3 of a word
// belongs to no field. Word 0x1A4 splits into 4, 2, 2 and 1.
constexpr std::array<FieldBits, kPirReactFields> kFields = {{{0, 7}, {4, 3}, {6, 3}, {8, 3}}};

std::span<uint8_t> RegShadow(TLuvo2SetupModel& m, int32_t r) { return m.NastaveniRegLi[static_cast<size_t>(r)]; }

// Configuration byte n of a regulator shadow.
uint8_t& RegCfg(std::span<uint8_t> reg, int32_t n) { return reg[static_cast<size_t>(n + 1)]; }
uint8_t RegCfg(std::span<const uint8_t> reg, int32_t n) { return reg[static_cast<size_t>(n + 1)]; }

// Bounds the device's count to the shadows that exist; loops over regulators rely on it to stay
// inside the arrays.
int32_t Regulators(const TLuvo2SetupModel& m) { return std::clamp(m.PocetRegli, 0, TLuvo2SetupModel::kRegulators); }

std::string TimeText(int32_t index) { return RegliTimeText(index, 0, false); }

}  // namespace

uint8_t PirCfgByte(const TLuvo2SetupModel& m, int32_t n) {
    if (n < 0 || n + 1 >= TLuvo2SetupModel::kSmallShadow) return 0;
    return m.NastaveniPIR[static_cast<size_t>(n + 1)];
}

// Answers the position after the last enabled regulator, not how many are enabled: with regulators
// 0 and 2 enabled it is 3, so the disabled one between them is counted too.
int32_t ActiveRegliCount(const TLuvo2SetupModel& m) {
    for (int32_t r = Regulators(m) - 1; r >= 0; --r)
        if ((RegByte(m, r, 1) & 0x80) != 0) return r + 1;
    return 0;
}

TPirState PirStateOf(const std::vector<uint8_t>& image) {
    TPirState s;
    // A short image leaves Valid unset, and the page then shows -1 instead of trimmer values.
    if (image.size() < 5) return s;
    s.Valid = true;
    s.TrimTime = image[2] & 0x7F;
    s.TrimLight = image[3];
    s.Mode = image[4];
    return s;
}

int32_t PirReactField(uint16_t word, TPirReactField field) {
    const FieldBits f = kFields[static_cast<size_t>(field)];
    return (word >> f.shift) & f.mask;
}

uint16_t PirReactionWord(const TLuvo2SetupModel& m, int32_t r, bool activation) {
    // Without the new layout there is one reaction pair for the whole PIR, so r is ignored. The
    // word is a single byte then, and its dimmer-time field reads 0.
    if (!m.IsNewLayout(false)) return PirCfgByte(m, activation ? kPirActByte : kPirDeactByte);
    if (r < 0 || r >= TLuvo2SetupModel::kRegulators) return 0;
    return PirRegReactionWord(m.NastaveniRegLi[static_cast<size_t>(r)], activation);
}

uint16_t PirRegReactionWord(std::span<const uint8_t> regShadow, bool activation) {
    // Byte 19 holds the upper two bits of both words: bits 0-1 for activation, bits 2-3 for
    // deactivation. With 0x09 the activation word gets 0x100 and the deactivation word 0x200.
    const int32_t dimm = RegCfg(regShadow, kRegDimmByte);
    if (activation) return static_cast<uint16_t>(RegCfg(regShadow, kRegActByte) | ((dimm << 8) & 0x300));
    return static_cast<uint16_t>(RegCfg(regShadow, kRegDeactByte) | ((dimm << 6) & 0x300));
}

void PirPutRegReactionWord(std::span<uint8_t> regShadow, bool activation, uint16_t word) {
    uint8_t& dimm = RegCfg(regShadow, kRegDimmByte);
    // The inverse of PirRegReactionWord. Byte 19 is shared, so the other reaction's two bits and
    // the upper half must come through unchanged.
    const int32_t high = (word >> 8) & 3;
    if (activation) {
        RegCfg(regShadow, kRegActByte) = static_cast<uint8_t>(word & 0xFF);
        dimm = static_cast<uint8_t>((dimm & ~0x03) | high);
    } else {
        RegCfg(regShadow, kRegDeactByte) = static_cast<uint8_t>(word & 0xFF);
        dimm = static_cast<uint8_t>((dimm & ~0x0C) | (high << 2));
    }
}

uint16_t PirReactionWithField(uint16_t word, TPirReactField field, int32_t value) {
    const FieldBits f = kFields[static_cast<size_t>(field)];
    const int32_t cleared = word & ~(f.mask << f.shift);
    // A value too large for its field is cut by the mask, not clamped: 9 written into the
    // three-bit level becomes 1. Callers filter out negative values where they mean no choice.
    return static_cast<uint16_t>(cleared | ((value & f.mask) << f.shift));
}

bool PirTModeOn(const std::vector<uint8_t>& pirConfig) { return (SideByte(pirConfig, kOptionByte) & kTModeBit) != 0; }

bool PirSwitchesOnAndOff(const std::vector<uint8_t>& pirConfig) {
    return (SideByte(pirConfig, kOptionByte) & kOnOffBit) != 0;
}

void PirTModeWrite(TPirShadow& pir, bool on) {
    uint8_t& options = pir[kOptionByte + 1];
    SetBit(options, kTModeBit, on);
    // The mode trimmer can serve just one purpose, so turning TMode on drops the sensitivity on
    // the device. Turning it off does not bring that bit back; PirSharedWrite does the reverse for
    // SensOnDevice.
    if (on) SetBit(options, kSensOnDeviceBit, false);
}

void PirRegTModeReactions(std::span<uint8_t> regShadow) {
    // Clears the dimmer-time actions of both reactions and keeps the upper half of byte 19. The
    // whole-byte writes below also set both time actions to 0.
    RegCfg(regShadow, kRegDimmByte) &= static_cast<uint8_t>(~0x0F);
    RegCfg(regShadow, kRegActByte) = kLevelNormal;
    RegCfg(regShadow, kRegDeactByte) = kLevelOff;
}

bool PirOwnReactionWrite(TPirShadow& pir, bool activation, TPirReactField field, int32_t value) {
    // While TMode is on the trimmer rules the reactions. The dimmer time sits in bits 8-9 of a
    // word and has no place in the PIR's single byte.
    if ((pir[kOptionByte + 1] & kTModeBit) != 0 || field == TPirReactField::DimmTime) return false;
    uint8_t& byte = pir[static_cast<size_t>((activation ? kPirActByte : kPirDeactByte) + 1)];
    byte = static_cast<uint8_t>(PirReactionWithField(byte, field, value) & 0xFF);
    return true;
}

TPirReactValues MergePirReactions(const std::vector<uint16_t>& words) {
    TPirReactValues values;
    // -1 stands for no common value, both for an empty list and for words that differ. For 0x04
    // and 0x14 the level is 4, the second field is -1 and the other two are 0.
    values.fill(-1);
    if (words.empty()) return values;
    for (int32_t f = 0; f < kPirReactFields; ++f) {
        const auto field = static_cast<TPirReactField>(f);
        const int32_t first = PirReactField(words.front(), field);
        const bool same = std::all_of(words.begin(), words.end(),
                                      [&](uint16_t w) { return PirReactField(w, field) == first; });
        values[static_cast<size_t>(f)] = same ? first : -1;
    }
    return values;
}

std::vector<int32_t> PirTabRegulators(const TLuvo2SetupModel& m, int32_t tab) {
    const int32_t n = ActiveRegliCount(m);
    std::vector<int32_t> regs;
    if (tab <= 0) {
        // Tab 0 stands for the regulators together. With none active it still answers regulator 0,
        // so the page has a word to show and write.
        for (int32_t r = 0; r < std::max(n, 1); ++r) regs.push_back(r);
    } else if (tab <= n) {
        // Tab k shows regulator k - 1; a tab beyond the active ones gives an empty list.
        regs.push_back(tab - 1);
    }
    return regs;
}

int32_t PirSensOfTrack(int32_t position) { return std::clamp(kSensSum - position, kPirSensMin, kPirSensMax); }
int32_t PirTrackOfSens(int32_t value) { return std::clamp(kSensSum - value, kPirTrackMin, kPirTrackMax); }

namespace {

// A reaction field written into the words the selected tab stands for.
bool WriteReaction(TLuvo2SetupModel& m, bool activation, TPirReactField field, int32_t value, int32_t tab) {
    // -1 is what a merged field shows when the regulators differ, so it must not be written back
    // as a choice.
    if (value < 0) return false;
    if ((PirCfgByte(m, kOptionByte) & kTModeBit) != 0) return false;
    if (!m.IsNewLayout(false)) {
        if (!PirOwnReactionWrite(m.NastaveniPIR, activation, field, value)) return false;
        m.ChangeObjPIR = true;
        return true;
    }
    const std::vector<int32_t> regs = PirTabRegulators(m, tab);
    // Each regulator's own word is read, changed in one field and put back, so fields in which the
    // regulators differ keep their differences.
    for (int32_t r : regs) {
        PirPutRegReactionWord(RegShadow(m, r), activation,
                              PirReactionWithField(PirReactionWord(m, r, activation), field, value));
        m.ChangeObjRegLiX[static_cast<size_t>(r)] = true;
    }
    m.ChangeObjPIR = true;
    return !regs.empty();
}

}  // namespace

std::vector<uint8_t> PirClearedRegulatorBits() {
    // Shadow index k is configuration byte k - 1: the OFF word's upper byte and bits 2-3 of the
    // dimmer-time actions' upper byte.
    std::vector<uint8_t> bits(kRegDeactByte + 1, 0);
    // These are the bits PirSharedWrite clears on leaving the on-and-off mode. The vector is
    // indexed by configuration byte number, without the shadow's offset of one.
    bits[kRegDimmByte] = 0x0C;
    bits[kRegDeactByte] = 0xFF;
    return bits;
}

TPirWrite PirSharedWrite(const TPirShadows& s, TPirCtl ctl, int32_t value) {
    // Works on the shadows passed in and sets no change flags of the model; the result tells the
    // caller which ones to set. An empty result means nothing was written.
    auto at = [&s](int32_t n) -> uint8_t& { return s.Pir[static_cast<size_t>(n + 1)]; };
    uint8_t& options = at(kOptionByte);
    uint8_t& enable = at(kEnableByte);
    const bool on = value > 0;
    TPirWrite done{true, false};
    switch (ctl) {
    case TPirCtl::Mode:
        if (value == 1) {
            // The old mode is kept so that choosing switch-on-only again, when it already applies,
            // clears no reactions.
            const bool wasOnOff = (options & kOnOffBit) != 0;
            SetBit(options, kOnOffBit, false);
            // Switch-on-only mode knows no deactivation: every regulator forgets its reaction.
            if (wasOnOff) {
                if (s.ReactionsInRegulators) {
                    for (TPirRegShadow& reg : s.Regs) {
                        reg[kRegDeactByte + 1] = 0;
                        reg[kRegDimmByte + 1] &= static_cast<uint8_t>(~0x0C);
                    }
                    // With no regulator shadows given, nothing was cleared and both marks stay
                    // false.
                    done.RegsChanged = done.ReactionsCleared = !s.Regs.empty();
                } else {
                    at(kPirDeactByte) = 0;
                }
            }
        } else if (value == 0) {
            SetBit(options, kOnOffBit, true);
        } else {
            return {};
        }
        break;
    case TPirCtl::Time:
        if (value < 0) return {};
        // A choice from the list clears bit 7 of the byte, whereas the typed paths, PirTypedWrite
        // and PirTakeTime, keep it.
        at(kTimeByte) = static_cast<uint8_t>(value & 0x7F);
        break;
    case TPirCtl::Light:
        if (value < 0) return {};
        at(kLightByte) = static_cast<uint8_t>(std::clamp(value, 0, 255));
        break;
    // The track passes a position that has to be mirrored; a preset below passes the sensitivity
    // itself.
    case TPirCtl::SensTrack: at(kSensByte) = static_cast<uint8_t>(PirSensOfTrack(value)); break;
    case TPirCtl::Preset: at(kSensByte) = static_cast<uint8_t>(std::clamp(value, kPirSensMin, kPirSensMax)); break;
    case TPirCtl::Tx: SetBit(enable, kTxBit, on); break;
    case TPirCtl::Repeat: SetBit(enable, kRepeatBit, on); break;
    case TPirCtl::Ack: SetBit(enable, kAckBit, on); break;
    case TPirCtl::Sensor0: SetBit(options, 0x01, on); break;
    case TPirCtl::Sensor1: SetBit(options, 0x02, on); break;
    case TPirCtl::Sensor2: SetBit(options, 0x04, on); break;
    case TPirCtl::Trim: SetBit(options, kTrimBit, on); break;
    case TPirCtl::PowerUp: SetBit(options, kPowerUpBit, on); break;
    case TPirCtl::SensOnDevice:
        SetBit(options, kSensOnDeviceBit, on);
        if (on) SetBit(options, kTModeBit, false);  // the mode trimmer then sets the sensitivity
        break;
    // TMode and the reaction controls end here unwritten, because PirBoxWrite serves them before
    // it calls this function.
    default: return {};
    }
    return done;
}

namespace {

// A shadow holding a configuration's bytes as the dialog's opening loads it (index k configuration
// byte k - 1), for the page's own code to read and change; Back puts what it changed into them.
template <class Shadow>
Shadow ShadowOf(const std::vector<uint8_t>& bytes) {
    Shadow shadow{};
    // The length has one byte to live in, hence the cap at 255. The copy is bounded by both sizes,
    // and bytes the configuration lacks stay 0 from the initialisation.
    shadow[0] = static_cast<uint8_t>(std::min<size_t>(bytes.size(), 255));
    std::copy_n(bytes.begin(), std::min(bytes.size(), shadow.size() - 1), shadow.begin() + 1);
    return shadow;
}

template <class Shadow>
void Back(const Shadow& shadow, std::vector<uint8_t>& bytes) {
    // Starts at byte 1, so byte 0 is left as it was, and the vector keeps its length: a change to
    // a byte the configuration does not have is lost.
    const size_t end = std::min(bytes.size(), shadow.size() - 1);
    for (size_t b = 1; b < end; ++b) bytes[b] = shadow[b + 1];
}

// A box of the option byte as the page writes it, moving others as the page does: the sensitivity
// on the device drops TMode, TMode the sensitivity on the device, the switch to ON only the OFF
// reaction where the PIR keeps it.
TSettingControl OptionBox(TPirCtl ctl, bool reactionsInRegulators) {
    return TSettingControl(
        [ctl](const std::vector<uint8_t>& bytes) -> std::optional<int64_t> {
            const uint8_t options = SideByte(bytes, kOptionByte);
            switch (ctl) {
            // The answer is the mode list's index, 0 for on and off and 1 for on only, the same
            // numbers PirSharedWrite accepts.
            case TPirCtl::Mode: return (options & kOnOffBit) != 0 ? 0 : 1;
            case TPirCtl::TMode: return (options & kTModeBit) != 0 ? 1 : 0;
            default: return (options & kSensOnDeviceBit) != 0 ? 1 : 0;
            }
        },
        [ctl, reactionsInRegulators](std::vector<uint8_t>& bytes, int64_t value) {
            TPirShadow pir = ShadowOf<TPirShadow>(bytes);
            if (ctl == TPirCtl::TMode) PirTModeWrite(pir, value != 0);
            else PirSharedWrite({pir, {}, reactionsInRegulators}, ctl, static_cast<int32_t>(value));
            Back(pir, bytes);
        },
        true);
}

// A field of a reaction word as the page writes it: not while TMode rules the reactions.
TSettingControl OwnReaction(bool activation, TPirReactField field) {
    return TSettingControl(
        [activation, field](const std::vector<uint8_t>& bytes) -> std::optional<int64_t> {
            return PirReactField(SideByte(bytes, activation ? kPirActByte : kPirDeactByte), field);
        },
        [activation, field](std::vector<uint8_t>& bytes, int64_t value) {
            TPirShadow pir = ShadowOf<TPirShadow>(bytes);
            // A refusal leaves the shadow as loaded, so Back then puts the same bytes in place.
            // This is why the TMode control has to be applied before the reactions.
            PirOwnReactionWrite(pir, activation, field, static_cast<int32_t>(value));
            Back(pir, bytes);
        });
}

TSettingControl RegReaction(bool activation, TPirReactField field, const std::function<bool()>& pirTMode) {
    return TSettingControl(
        [activation, field](const std::vector<uint8_t>& bytes) -> std::optional<int64_t> {
            return PirReactField(PirRegReactionWord(ShadowOf<TPirRegShadow>(bytes), activation), field);
        },
        [activation, field, pirTMode](std::vector<uint8_t>& bytes, int64_t value) {
            // TMode is a bit of the PIR's configuration and cannot be seen in a regulator's bytes,
            // so it is asked for at the time of writing. With an empty function the write goes
            // ahead.
            if (pirTMode && pirTMode()) return;
            TPirRegShadow reg = ShadowOf<TPirRegShadow>(bytes);
            PirPutRegReactionWord(reg, activation,
                                  PirReactionWithField(PirRegReactionWord(reg, activation), field, static_cast<int32_t>(value)));
            Back(reg, bytes);
        });
}

// No dimmer time, as PirOwnReactionWrite refuses it for the PIR's single byte.
constexpr std::array<TPirReactField, 3> kOwnFields = {TPirReactField::Level, TPirReactField::LowTime,
                                                      TPirReactField::NormalTime};
constexpr std::array<TPirReactField, 4> kRegFields = {TPirReactField::Level, TPirReactField::LowTime,
                                                      TPirReactField::NormalTime, TPirReactField::DimmTime};

// Whether the bytes hold in bytes 19-21 what the TMode box writes into every regulator.
bool TModeReactions(const std::vector<uint8_t>& bytes) {
    // Bytes up to 21 must be present. The test applies the TMode write to a copy and looks for a
    // difference, so it follows PirRegTModeReactions if that changes.
    if (bytes.size() <= kRegDeactByte) return false;
    TPirRegShadow reg = ShadowOf<TPirRegShadow>(bytes);
    const TPirRegShadow before = reg;
    PirRegTModeReactions(reg);
    return reg == before;
}

}  // namespace

TSettingMap PirCfgSettings(bool reactionsInRegulators) {
    TSettingMap map;
    // The order of entries matters, as the controls for mode and trimmers change bits that later
    // ones depend on.
    map.Flags(kEnableByte, kEnabledBit | kTxBit | kRepeatBit | kAckBit);
    // The mode and the two trimmer options that move others, before the reactions they rule.
    map.Control(OptionBox(TPirCtl::Mode, reactionsInRegulators))
        .Control(OptionBox(TPirCtl::TMode, reactionsInRegulators))
        .Control(OptionBox(TPirCtl::SensOnDevice, reactionsInRegulators));
    // The sensors, the trimmers and the power-up: a box each.
    map.Flags(kOptionByte, static_cast<uint8_t>(~(kOnOffBit | kTModeBit | kSensOnDeviceBit)));
    // The time list writes the whole byte (its bit 7 cleared).
    map.Bytes(kTimeByte, 1).Bytes(kLightByte, 1).Bytes(kSensByte, 1);
    for (const bool activation : {true, false})
        for (const TPirReactField field : kOwnFields) map.Control(OwnReaction(activation, field));
    // What a template writes beside them: the spare bits of byte 1, bit 3 of the reaction bytes and
    // the bytes after them.
    map.Bits(kEnableByte, static_cast<uint8_t>(~(kEnabledBit | kTxBit | kRepeatBit | kAckBit)))
        .Bits(kPirActByte, 0x08)
        .Bits(kPirDeactByte, 0x08)
        .EachByte(kPirDeactByte + 1, TLuvo2SetupModel::kSmallShadow - 1 - (kPirDeactByte + 1));
    return map;
}

TSettingMap PirRegReactionSettings(const std::function<bool()>& pirTMode, const std::vector<uint8_t>& base,
                                   const std::vector<uint8_t>& made) {
    TSettingMap map;
    // Taken when the change from base to made brought the TMode pattern in. The plain parts do not
    // ask pirTMode, which the per-field controls do, so the pattern can be written while TMode is
    // on.
    if (TModeReactions(made) && !TModeReactions(base)) {
        // The TMode box wrote them, whatever the PIR the device holds: one value.
        map.Add(TSetting{{TSettingPart{kRegDimmByte, 0x0F}, TSettingPart{kRegActByte, 0xFF},
                          TSettingPart{kRegDeactByte, 0xFF}}});
    } else {
        for (const bool activation : {true, false})
            for (const TPirReactField field : kRegFields) map.Control(RegReaction(activation, field, pirTMode));
        // Bit 3 lies outside the fields and would otherwise be covered by no setting.
        map.Bits(kRegActByte, 0x08).Bits(kRegDeactByte, 0x08);
    }
    // Byte 19's upper half, which a template writes.
    return map.Bits(kRegDimmByte, 0xF0);
}

bool PirBoxWrite(TLuvo2SetupModel& m, TPirCtl ctl, int32_t value, int32_t tab) {
    switch (ctl) {
    case TPirCtl::TMode:
        PirTModeWrite(m.NastaveniPIR, value > 0);
        // Turning TMode on resets the reactions in the shadows of the device's regulators,
        // whatever tab is selected and whether or not they are enabled. Turning it off leaves
        // those values in place.
        if (value > 0 && m.IsNewLayout(false)) {
            for (int32_t r = 0; r < Regulators(m); ++r) {
                PirRegTModeReactions(RegShadow(m, r));
                m.ChangeObjRegLiX[static_cast<size_t>(r)] = true;
            }
        }
        m.ChangeObjPIR = true;
        return true;
    case TPirCtl::ActLevel: return WriteReaction(m, true, TPirReactField::Level, value, tab);
    case TPirCtl::ActLowTime: return WriteReaction(m, true, TPirReactField::LowTime, value, tab);
    case TPirCtl::ActNormalTime: return WriteReaction(m, true, TPirReactField::NormalTime, value, tab);
    case TPirCtl::ActDimmTime: return WriteReaction(m, true, TPirReactField::DimmTime, value, tab);
    case TPirCtl::DeactLevel: return WriteReaction(m, false, TPirReactField::Level, value, tab);
    case TPirCtl::DeactLowTime: return WriteReaction(m, false, TPirReactField::LowTime, value, tab);
    case TPirCtl::DeactNormalTime: return WriteReaction(m, false, TPirReactField::NormalTime, value, tab);
    case TPirCtl::DeactDimmTime: return WriteReaction(m, false, TPirReactField::DimmTime, value, tab);
    default: break;
    }
    // The regulator span is cut to the clamped count, so a mode change cannot clear shadows of
    // regulators the device does not have.
    const TPirWrite done = PirSharedWrite(
        {m.NastaveniPIR, std::span(m.NastaveniRegLi).first(static_cast<size_t>(Regulators(m))), m.IsNewLayout(false)},
        ctl, value);
    if (!done.Written) return false;
    if (done.RegsChanged)
        for (int32_t r = 0; r < Regulators(m); ++r) m.ChangeObjRegLiX[static_cast<size_t>(r)] = true;
    // Sticky: once reactions were cleared, a later write that clears none does not take the mark
    // back.
    m.PirReactionsCleared = m.PirReactionsCleared || done.ReactionsCleared;
    m.ChangeObjPIR = true;
    return true;
}

int32_t PirLightCodeOf(double lux) {
    // Finds the first code whose value is not below lux, so a value between two codes goes to the
    // upper one. This relies on the values rising with the code; beyond the last one the answer is
    // 255.
    for (int32_t code = 0; code <= 254; ++code)
        if (!(ByteFloatToFloat(code) < lux)) return code;
    return 255;
}

int32_t PirTimeIndexOf(double seconds) {
    // Same search as for the light; the table is in tenths of a second, hence the division. A time
    // beyond the table ends at index 127.
    for (int32_t index = 0; index <= kTimeIndexMax; ++index)
        if (!(TimeTableTenths(index) / 10.0 < seconds)) return index;
    return kTimeIndexMax;
}

TPirTypedResult PirTypedWrite(TPirShadow& pir, const TPirTyped& typed, TTypedOutcome* sensKept) {
    // Every field is checked before anything is written, so a bad one loses nothing.
    double lux = 0;
    double seconds = 0;
    double sens = 0;
    if (typed.TimeLightRead) {
        // Light is checked before time, so when both are bad the light is the one reported. With
        // TimeLightRead unset neither text is looked at and both bytes stay.
        if (!TryStrToFloat(typed.Light, lux)) return TPirTypedResult::BadLight;
        if (!TextToSeconds(typed.Time, seconds)) return TPirTypedResult::BadTime;
    }
    if (!TryStrToFloat(typed.Sens, sens)) return TPirTypedResult::BadSens;
    auto at = [&pir](int32_t n) -> uint8_t& { return pir[static_cast<size_t>(n + 1)]; };
    if (typed.TimeLightRead) {
        at(kLightByte) = static_cast<uint8_t>(PirLightCodeOf(lux));
        uint8_t& time = at(kTimeByte);
        // Replaces the seven index bits and keeps bit 7 as stored.
        time = static_cast<uint8_t>((time & 0x80) | PirTimeIndexOf(seconds));
    }
    // The field holds one byte and the track and presets stay within their range: so does a
    // typed value, and says so.
    const double limited = std::clamp(sens, static_cast<double>(typed.SensMin), static_cast<double>(typed.SensMax));
    // Clamped first, then the fraction is cut: 45.9 is stored as 45.
    at(kSensByte) = static_cast<uint8_t>(limited);
    // Compares the typed number with the limits, so a cut fraction inside the range is not
    // reported. The pointer may be null when the caller does not want the notice.
    if (sensKept && (sens < typed.SensMin || sens > typed.SensMax))
        *sensKept = TypedKept(typed.Sens, std::to_string(typed.SensMin), std::to_string(typed.SensMax),
                              std::to_string(at(kSensByte)));
    return TPirTypedResult::Ok;
}

namespace {

// Stores a byte the way every take does: the PIR is marked changed only when it changed.
void StorePir(TLuvo2SetupModel& m, int32_t n, uint8_t value) {
    uint8_t& b = PirAt(m, n);
    if (b == value) return;
    b = value;
    m.ChangeObjPIR = true;
}

bool TrimmersSetTimeAndLight(TLuvo2SetupModel& m) { return (PirAt(m, kOptionByte) & kTrimBit) != 0; }

}  // namespace

TTypedOutcome PirTakeLight(TLuvo2SetupModel& m, const std::string& text) {
    constexpr int32_t kLightCodeMax = 255;
    // With the trimmer option set the page shows the device's trimmer values, and taking the
    // field's text would store those over the configured ones.
    if (TrimmersSetTimeAndLight(m)) return {};
    double lux = 0;
    if (!TryStrToFloat(text, lux)) return LuvoValueNotRead();
    StorePir(m, kLightByte, static_cast<uint8_t>(PirLightCodeOf(lux)));
    // The byte is stored before this test, so the message can name the value really kept. Rounding
    // to a code within the range is not reported.
    if (lux < ByteFloatToFloat(0) || lux > ByteFloatToFloat(kLightCodeMax))
        return TypedKept(text, ByteFloatToStr(0), ByteFloatToStr(kLightCodeMax), ByteFloatToStr(PirAt(m, kLightByte)));
    return {};
}

TTypedOutcome PirTakeTime(TLuvo2SetupModel& m, const std::string& text) {
    if (TrimmersSetTimeAndLight(m)) return {};
    double seconds = 0;
    if (!TextToSeconds(text, seconds)) return LuvoValueNotRead();
    const uint8_t time = PirAt(m, kTimeByte);
    const int32_t index = PirTimeIndexOf(seconds);
    StorePir(m, kTimeByte, static_cast<uint8_t>((time & 0x80) | index));
    // Below 0 the index is 0 and above the table it is 127; both are stored and reported with the
    // two limits.
    if (seconds < 0 || seconds > TimeTableTenths(kTimeIndexMax) / 10.0)
        return TypedKept(text, TimeText(0), TimeText(kTimeIndexMax), TimeText(index));
    return {};
}

TTypedOutcome PirTakeSens(TLuvo2SetupModel& m, const std::string& text) {
    // Starts from the stored value; after unreadable text the function leaves before the store, so
    // the byte and the change mark stay as they were.
    int64_t sens = PirAt(m, kSensByte);
    TTypedOutcome outcome = TakeTypedCount(text, kPirSensMin, kPirSensMax, sens);
    if (!outcome.Read()) return LuvoValueNotRead();
    StorePir(m, kSensByte, static_cast<uint8_t>(sens));
    return outcome;
}

std::vector<ComboListItem> PirTimeItems(bool debugMode) {
    std::vector<ComboListItem> items;
    // Runs downwards, longest index first, so an item's position differs from its index and the
    // index travels as the item's data.
    for (int32_t index = kTimeIndexMax; index >= kTimeListLow; --index) items.push_back({TimeText(index), index});
    if (debugMode)
        for (int32_t index = kTimeListLow - 1; index >= kTimeListDebugLow; --index)
            items.push_back({PirTimeMissingText(index), index});
    return items;
}

std::vector<ComboListItem> PirLightItems() {
    std::vector<ComboListItem> items;
    // From 255 down to 0, so each value the byte can hold has an item.
    for (int32_t code = 255; code >= 0; --code) items.push_back({ByteFloatToStr(code), code});
    return items;
}

std::string PirTimeMissingText(int32_t index) { return "(" + TimeText(index) + ")"; }
std::string PirLightMissingText(int32_t code) { return "(" + ByteFloatToStr(code) + ")"; }

std::vector<ComboListItem> PirLevelItems() {
    std::vector<ComboListItem> items;
    for (int32_t i = 0; i <= 5; ++i) items.push_back({LngText(nullptr, "Control/RegliMode" + std::to_string(i)), i});
    return items;
}

std::vector<ComboListItem> PirTimeActionItems() {
    std::vector<ComboListItem> items;
    for (int32_t i = 0; i <= 2; ++i) items.push_back({LngText(nullptr, "Control/SetXXXTime" + std::to_string(i)), i});
    return items;
}

std::array<TPirPreset, 4> PirPresets(bool newRange) {
    // The two numbers are sensitivity and track position and must add up to kSensSum: 90 + 55 =
    // 145. A pair that does not would put the track somewhere other than where its preset says.
    return {{{90, 55, "RxPir/Config/PIRSensLessFalseDetect"},
             {65, 80, "RxPir/Config/PIRSensLower"},
             newRange ? TPirPreset{45, 100, "RxPir/Config/PIRSensDefault"}
                      : TPirPreset{50, 95, "RxPir/Config/PIRSensDefault"},
             newRange ? TPirPreset{40, 105, "RxPir/Config/PIRSensHigher"}
                      : TPirPreset{32, 113, "RxPir/Config/PIRSensHigher"}}};
}

TPirBand PirSensBand(bool newLayout, bool wideRange) {
    TPirBand band;
    band.SelStart = newLayout ? 57 : 55;
    band.SelEnd = newLayout ? 107 : 113;
    // The wide range extends the track's ends while the marked band stays, so a position can lie
    // on the track and outside the band.
    band.Min = wideRange ? kPirTrackMin : band.SelStart;
    band.Max = wideRange ? kPirTrackMax : band.SelEnd;
    return band;
}

bool PirPowerUpMemOk(const TTOLKElement* e) {
    if (!e) return false;
    const std::vector<uint8_t>& base = e->MemBase.Mem;
    const std::vector<uint8_t>& cfg = e->MemConfig.Mem;
    // The sizes are tested first, which guards the indexing after them. Bytes 14 and 15 form one
    // number, high byte first: 0x01 and 0x04 make 260, the lowest that passes.
    return base.size() > 15 && cfg.size() > 30 && ((base[14] << 8) | base[15]) > 259 && cfg[30] > 58;
}

void PirParamView(TPirPageView& v, const TPirParamSource& src, const TPirViewInput& in) {
    auto byte = [&src](int32_t n) { return src.Pir[static_cast<size_t>(n + 1)]; };
    // Demands all bits of the mask, so a combined mask asks for both features together.
    auto has = [&src](uint32_t mask) { return (src.Features & mask) == mask; };
    const uint8_t b1 = byte(kEnableByte);
    const uint8_t b2 = byte(kOptionByte);

    v.Trim = (b2 & kTrimBit) != 0;
    v.TrimVisible = has(lf2TRIM);
    v.TimeLightEnabled = !v.Trim;
    if (!v.Trim) {
        v.Time = byte(kTimeByte) & 0x7F;
        v.Light = byte(kLightByte);
    } else {
        // When the trimmers decide, the live state is shown instead of the configuration, and -1
        // when there is no valid state.
        v.Time = in.State.Valid ? in.State.TrimTime : -1;
        v.Light = in.State.Valid ? in.State.TrimLight : -1;
    }

    v.SensOnDevice = (b2 & kSensOnDeviceBit) != 0;
    const int32_t family = src.Prvek ? src.Prvek->GetFC(0xFF8000) : 0;
    // A set option is shown even on a device that would not offer it; otherwise it could not be
    // switched off.
    v.SensOnDeviceVisible = v.SensOnDevice || (has(lf2TC) && family != 0x970000);
    v.SensEnabled = !v.SensOnDevice;
    // With the sensitivity on the device the trimmer's 0-255 reading is halved: 200 shows 100.
    // Small readings are raised to the lowest sensitivity.
    v.Sens = v.SensOnDevice ? std::max(in.State.Mode / 2, kPirSensMin) : byte(kSensByte);
    v.Track = PirTrackOfSens(v.Sens);
    // The band's marked ends do not depend on the second argument, so false serves for this test.
    const TPirBand band = PirSensBand(src.NarrowBand, false);
    v.TrackOutOfBand = v.Track < band.SelStart || v.Track > band.SelEnd;

    v.OnOffMode = (b2 & kOnOffBit) != 0;
    v.ModeIndex = v.OnOffMode ? 0 : 1;
    // Without this feature a device in on-and-off mode is locked to it unless debug is on, yet one
    // in on-only mode may still be switched back.
    v.ModeEnabled = has(lf2T1T3) || !v.OnOffMode || in.DbgFcn;

    v.PowerUp = (b2 & kPowerUpBit) != 0;
    // The two callers differ when lf2PIR1 is missing: here that hides the box, in the other branch
    // it shows the box without the memory check.
    if (src.PowerUpNeedsPir1)
        v.PowerUpVisible = has(lf2PON | lf2PIR1) && PirPowerUpMemOk(src.Prvek);
    else
        v.PowerUpVisible = has(lf2PON) && (!has(lf2PIR1) || PirPowerUpMemOk(src.Prvek));
    for (size_t i = 0; i < v.Sensors.size(); ++i) v.Sensors[i] = (b2 & (1u << i)) != 0;

    // Shown too when transmission is already enabled and on, so that an existing setting can be
    // seen and changed on a device with one ID.
    v.TxVisible = (b1 & 0x90) == 0x90 || (src.Prvek && src.Prvek->IDNum > 1) || in.DbgFcn;
    v.Tx = (b1 & 0x10) != 0;
    v.TxEnabled = (b1 & 0x80) != 0;
    v.Repeat = (b1 & 0x04) != 0;
    v.Ack = (b1 & 0x08) != 0;
    v.RepeatAckEnabled = (b1 & 0x90) == 0x90;
    v.RepeatVisible = v.OnOffMode;
}

TPirPageView PirPageView(const TLuvo2SetupModel& m, const TPirViewInput& in) {
    TPirPageView v;
    const uint8_t b1 = PirCfgByte(m, kEnableByte);
    const uint8_t b2 = PirCfgByte(m, kOptionByte);
    const bool newLayout = m.IsNewLayout(false);
    v.PageVisible = m.PocetPir > 0 && (b1 & 0x80) != 0;
    PirParamView(v, {m.NastaveniPIR, m.DeviceFeatures, m.Prvek, newLayout, false}, in);

    v.RegCount = ActiveRegliCount(m);
    v.RegControlVisible = v.RegCount > 0;
    v.TMode = (b2 & kTModeBit) != 0;
    v.TModeVisible = v.TMode || m.HasFeature(lf2PIRTM);
    const int32_t q = in.State.Valid ? in.State.Mode : -1;
    // A share of 256: mode 128 reads 50 %. Without a valid state q is -1 and the integer division
    // gives 0 %.
    v.TModeHint = "MODE = " + std::to_string(q) + " (" + std::to_string(q * 100 / 256) + " %)";
    // Three active regulators give four tabs, the first for them together. One regulator needs no
    // choice, and under TMode the reactions are the same for each.
    v.Tabs = v.TMode || v.RegCount <= 1 ? 1 : v.RegCount + 1;
    // A tab that no longer exists, for instance after the count shrank, falls back to 0.
    v.Tab = v.TMode || in.Tab < 0 || in.Tab >= v.Tabs ? 0 : in.Tab;
    v.DimmTimeVisible = m.Regli2Used;

    if (v.TMode) {
        // The mode trimmer of the device decides; the page shows what it chose.
        v.Act.fill(-1);
        v.Deact.fill(-1);
        if (in.State.Valid) {
            v.Act.fill(0);
            v.Deact.fill(0);
            // The two thresholds make three zones. At 100 just deactivation has a level, 2; from
            // 192 on activation also has 4; below 65 both stay 0.
            if (q >= 65) v.Deact[0] = kLevelOff;
            if (q >= 192) v.Act[0] = kLevelNormal;
        }
    } else if (!newLayout) {
        // Merging a single word just splits it into its fields, so no -1 comes out here.
        v.Act = MergePirReactions({PirReactionWord(m, 0, true)});
        v.Deact = MergePirReactions({PirReactionWord(m, 0, false)});
    } else {
        std::vector<uint16_t> act;
        std::vector<uint16_t> deact;
        // Uses the corrected v.Tab, not the requested one, so the values belong to the tab that is
        // shown.
        for (int32_t r : PirTabRegulators(m, v.Tab)) {
            act.push_back(PirReactionWord(m, r, true));
            deact.push_back(PirReactionWord(m, r, false));
        }
        v.Act = MergePirReactions(act);
        v.Deact = MergePirReactions(deact);
    }
    v.ActEnabled = !v.TMode;
    v.DeactVisible = v.OnOffMode;
    // The reaction is shown while the mode is on and off, but under TMode it is greyed, as
    // WriteReaction would refuse the change.
    v.DeactEnabled = v.OnOffMode && !v.TMode;
    return v;
}
