/*
 * Turns the value of a DALI query, or one meant for the matching command, into display text and a
 * number to use. DaliReplyToText resolves the opcode for the device type, then tries the level
 * pairs, the dimming curve and last the one-byte answers. The level and curve branches judge the
 * value themselves because they accept presets from 256 on, while the byte helpers rely on a range
 * check made before them. No state is kept between calls.
 */
#include "core/devices/dali/dali_reply_texts.h"

#include <array>
#include <optional>
#include <string_view>

namespace {

constexpr int32_t kNotDecoded = -2;
constexpr int32_t kNoValue = -1;
constexpr int32_t kFirstPreset = 256;

bool IsByte(int32_t value) { return value >= 0 && value <= 255; }

struct LevelPair {
    int32_t setCommand;
    int32_t queryCommand;
    std::array<int32_t, 4> presets;  // the fixed levels of values 256..259
};

std::optional<LevelPair> LevelPairOf(int32_t code, DaliTextVariant variant) {
    constexpr std::array<int32_t, 4> kFailureOrPowerOn{0, 170, 230, 255};
    switch (code) {
    case 42:
    case 161: return LevelPair{42, 161, {240, 245, 250, 254}};
    case 43:
    case 162:
        // The older dialog offers other minimum levels: value 256 means 55 there and 25 otherwise.
        if (variant == DaliTextVariant::OlderDialog) return LevelPair{43, 162, {55, 160, 205, 230}};
        return LevelPair{43, 162, {25, 55, 160, 205}};
    case 44:
    case 164: return LevelPair{44, 164, kFailureOrPowerOn};
    case 45:
    case 163: return LevelPair{45, 163, kFailureOrPowerOn};
    default: return std::nullopt;
    }
}

void LevelText(int32_t level, std::string& text, DaliTextVariant variant) {
    DaliArcToText(level, false, variant == DaliTextVariant::Standard, text, variant);
}

// Resolves a preset or takes a plain byte as the level. With the pair 42/161 the value 257 picks
// presets[1], so 245 is described and returned; 260 or a negative value returns kNoValue and
// leaves the text empty.
int32_t LevelReply(const LevelPair& pair, int32_t value, std::string& text, DaliTextVariant variant) {
    int32_t level = value;
    if (value >= kFirstPreset && value < kFirstPreset + 4)
        level = pair.presets[static_cast<size_t>(value - kFirstPreset)];
    else if (!IsByte(value))
        return kNoValue;
    LevelText(level, text, variant);
    return level;
}

using BitNames = std::array<std::string_view, 8>;
constexpr BitNames kStatusBits{"ControlGearFailure", "LampFailure", "LampOn",         "LimitError",
                               "FadeRunning",        "ResetState",  "NoShortAddress", "PowerCycleSeen"};
constexpr BitNames kGearTypeBits{"LED power supply integrated", "LED module integrated", "a.c.supply", "d.c.supply",
                                 "bit4", "bit5", "bit6", "bit7"};
constexpr BitNames kFailureStatusBits{"short circuit",     "open circuit",     "load decrease",
                                      "load increase",     "current protector active",
                                      "thermal shut down", "thermal overload", "reference measurement failed"};

int32_t BitsReply(int32_t value, const BitNames& names, std::string& text) {
    DaliBitsToText(static_cast<uint32_t>(value), false, names, text);
    return value;
}

// The version byte holds the major number in its upper six bits and the minor in the lower two: 9
// gives "2.1". Value 1 must be tested before the range below 8, and 255 before the division, which
// would print it as 63.3.
void VersionText(int32_t value, std::string& text) {
    if (value == 1)
        text = "ed.1; IEC 2009";
    else if (value < 8)
        text = "unknown standard!";
    else if (value == 255)
        text = "Control gear isn't implemented!";
    else
        text = std::to_string(value / 4) + "." + std::to_string(value % 4);
}

// Expects 0 to 255, as checked by DaliReplyToText, because the value indexes kTypes directly.
// Types 10 to 251 have no name and come back with an empty text.
int32_t DeviceTypeReply(int32_t value, std::string& text, DaliTextVariant variant) {
    static constexpr std::array<const char*, 10> kTypes{
        "Fluorescent lamps (EN 62386-201)",
        "Self-contained emergency lighting (EN 62386-202)",
        "Discharge lamps (EN 62386-203)",
        "Low voltage halogen lamps (EN 62386-204)",
        "Supply voltage controller for incandescent lamps (EN 62386-205)",
        "Conversion from digital signal into d.c. voltage (EN 62386-206)",
        "LED modules (EN 62386-207)",
        "Switching function (EN 62386-208)",
        "Colour control (EN 62386-209)",
        "Sequencer (EN 62386-210)"};
    static constexpr std::array<const char*, 4> kMulti{"multi: DT8,DT6,...", "multi: DT8,...", "multi: DT6,...",
                                                       "more device types"};
    if (value < static_cast<int32_t>(kTypes.size())) {
        text = kTypes[static_cast<size_t>(value)];
        return value;
    }
    if (value < 252) return value;
    // The values 252 to 255 all return 255; for example, 253 picks kMulti[1] in the standard
    // variant and otherwise leaves the text empty.
    if (variant == DaliTextVariant::Standard) text = kMulti[static_cast<size_t>(value - 252)];
    return 255;
}

// The high four bits are the fade time and the low four the fade rate: 0x47 gives "Time: 4 (2.0s)
// / rate: 7". Time 0 has no table entry, hence the index time - 1.
void FadeText(int32_t value, std::string& text) {
    static constexpr std::array<const char*, 15> kFadeTimes{
        " (0.7s)", " (1.0s)",  " (1.4s)", " (2.0s)",  " (2.8s)", " (4.0s)",  " (5.7s)", " (8.0s)",
        " (11.3s)", " (16s)", " (22.6s)", " (32s)", " (45.3s)", " (64s)", " (90.5s)"};
    const int32_t time = value >> 4;
    const std::string rate = " / rate: " + std::to_string(value & 15);
    if (time == 0)
        text = "Time: (extended)" + rate;
    else
        text = "Time: " + std::to_string(time) + kFadeTimes[static_cast<size_t>(time - 1)] + rate;
}

int32_t DimmingCurveReply(int32_t value, std::string& text) {
    // The presets 256 and 257 stand for 0 and 1 and have to be matched before the byte check,
    // which would refuse them.
    if (value == 0 || value == kFirstPreset) {
        text = "logarithmic";
        return 0;
    }
    if (value == 1 || value == kFirstPreset + 1) {
        text = "linear";
        return 1;
    }
    if (!IsByte(value)) return kNoValue;
    text = "?";
    return value;
}

// STATUS, VERSION, DEVICE TYPE, PHYSICAL MINIMUM, ACTUAL LEVEL, FADE TIME/RATE and the
// device-type-6 gear type and failure status: answers of one byte. The older dialog does
// not describe the version and the fade time and rate.
bool IsByteReplyCode(int32_t code, DaliTextVariant variant) {
    switch (code) {
    case 144:
    case 153:
    case 154:
    case 160:
    case kDaliDt6Code + 237:
    case kDaliDt6Code + 241: return true;
    case 151:
    case 165: return variant == DaliTextVariant::Standard;
    default: return false;
    }
}

int32_t ByteReply(int32_t code, int32_t value, std::string& text, DaliTextVariant variant) {
    switch (code) {
    case 144: return BitsReply(value, kStatusBits, text);
    case 151: VersionText(value, text); return value;
    case 153: return DeviceTypeReply(value, text, variant);
    case 165: FadeText(value, text); return value;
    case kDaliDt6Code + 237: return BitsReply(value, kGearTypeBits, text);
    case kDaliDt6Code + 241: return BitsReply(value, kFailureStatusBits, text);
    // A code added to IsByteReplyCode without a case here would be described as a light level.
    default:  // PHYSICAL MINIMUM, ACTUAL LEVEL
        LevelText(value, text, variant);
        return value;
    }
}

}  // namespace

int32_t DaliReplyToText(std::string& text, int32_t deviceType, int32_t opcode, int32_t value,
                        int32_t& setCommand, int32_t& queryCommand, DaliTextVariant variant) {
    text.clear();
    setCommand = -1;
    queryCommand = -1;
    if (opcode < 0 || opcode >= 255) return kNotDecoded;
    const int32_t code = DaliOpcodeInDeviceType(opcode, deviceType, variant);

    if (const std::optional<LevelPair> pair = LevelPairOf(code, variant)) {
        // The pair is handed out before the value is judged, so code 161 with value -1 returns -1
        // but still sets 42 and 161.
        setCommand = pair->setCommand;
        queryCommand = pair->queryCommand;
        return LevelReply(*pair, value, text, variant);
    }
    if (code == kDaliDt6Code + 227 || code == kDaliDt6Code + 238) {
        setCommand = 227;
        queryCommand = 238;
        return DimmingCurveReply(value, text);
    }
    // The opcode is tested before the value, so an unknown opcode gives kNotDecoded whatever the
    // value. The byte check then keeps the table indexes used by ByteReply in range.
    if (!IsByteReplyCode(code, variant)) return kNotDecoded;
    if (!IsByte(value)) return kNoValue;
    return ByteReply(code, value, text, variant);
}
