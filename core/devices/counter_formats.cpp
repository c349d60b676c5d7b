/*
 * Translates the counter's configuration and state bytes to numbers and text, and typed text back
 * to ratios and counts. One signed ratio links both directions: a negative -N divides the count by
 * N, a positive M multiplies by M. CounterQuantityOfCount applies it, TakeCounterEntry inverts it
 * and then runs the result forward again to see whether the typed value survived. Both Take
 * functions leave their output argument untouched when the text cannot be read.
 */
#include "core/devices/counter_formats.h"

#include <bit>
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/model/language.h"
#include "core/model/number_format.h"
#include "core/model/text_helpers.h"
#include "core/model/value_texts.h"

namespace {

constexpr uint8_t kSetCounterLength = 0x0A;
constexpr uint8_t kSetCounterCmd = 0xC0;
constexpr double kMaxCount = 4294967295.0;

// FloatToAutoStrFine without the zeros it pads with: "1000", "0.25".
std::string ShortNumber(double x) {
    std::string text = FloatToAutoStrFine(x);
    // A zero at the end of an exponent is part of its value, so such text stays whole. So does
    // text without a separator, or "1000" would shrink to "1"; "0.2500" becomes "0.25".
    if (text.find_first_of("eE") != std::string::npos) return text;
    const size_t sep = text.find_first_not_of("-0123456789");
    if (sep == std::string::npos) return text;
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (text.size() == sep + 1) text.pop_back();
    return text;
}

}  // namespace

int32_t CounterMode(const std::vector<uint8_t>& cfg) {
    if (cfg.size() <= kCntCfgMode) return -1;
    // The spacing in bits 6-7 is masked off after the shift: 0x54 gives 0x15, then mode 5.
    return (cfg[kCntCfgMode] >> kCntModeShift) & kCntModeBits;
}

int32_t CounterMsgType(int32_t F) {
    switch (F) {
    case 1: return 2;
    case 2: return 0;
    default: break;
    }
    if (F > 3 && F <= 15) return (F & 1) ? 6 : 5;
    return -1;
}

int32_t CounterDisplayCode(const std::vector<uint8_t>& cfg) {
    if (cfg.size() < kCounterCfgMin) return 0;
    const int32_t F = CounterMode(cfg);
    int32_t code = 0;
    if (F == 1) code = 0x02020002;
    else if (F == 2) code = 0x02020000;
    else if (F > 3) code = (F & 1) ? 0x02020006 : 0x02020005;
    else return 0;
    // The low byte equals CounterMsgType of the mode. Mode 5 with panel byte 0x13 gives
    // 0x02020306, as only the nibble 3 is taken.
    return code | ((cfg[kCntCfgPanel] & 0x0F) << 8);
}

uint32_t FloatBits(float value) { return std::bit_cast<uint32_t>(value); }
float BitsToFloat(uint32_t bits) { return std::bit_cast<float>(bits); }

float CounterRatio(const std::vector<uint8_t>& cfg) {
    if (cfg.size() < kCntCfgRatio + 4) return 0;
    uint32_t bits = 0;
    // Going from byte 6 down to byte 3 puts the last byte on top: 00 00 80 3F becomes 0x3F800000,
    // which is 1.0.
    for (int i = 3; i >= 0; --i) bits = bits << 8 | cfg[static_cast<size_t>(kCntCfgRatio + i)];
    return BitsToFloat(bits);
}

void SetCounterRatio(std::vector<uint8_t>& cfg, float ratio) {
    if (cfg.size() < kCntCfgRatio + 4) return;
    const uint32_t bits = FloatBits(ratio);
    for (int i = 0; i < 4; ++i) cfg[static_cast<size_t>(kCntCfgRatio + i)] = static_cast<uint8_t>(bits >> (8 * i));
}

std::string CounterRatioText(float ratio) {
    // Not-a-number fails this comparison too and falls through to the second form, where it is
    // spelled out.
    if (ratio < 0) return ShortNumber(-static_cast<double>(ratio)) + " : 1";
    return "1 : " + (std::isnan(ratio) ? std::string("NAN") : ShortNumber(ratio));
}

TTypedOutcome TakeCounterRatio(const std::string& text, float& ratio) {
    std::string plain;
    for (const char c : text)
        if (c != ' ') plain.push_back(c);
    const auto noRatio = [&text] {
        return TTypedOutcome{TTypedTake::Unreadable, StrReplace(LngText(nullptr, "Counter/Config/RatioNotRead"), "%s", text, true)};
    };
    if (plain.empty()) return noRatio();
    // An empty side stands for 1 ("4:" is four pulses to the unit).
    const auto side = [](const std::string& part, double& v) { return part.empty() ? (v = 1, true) : TryStrToFloat(part, v); };
    const size_t colon = plain.find(':');
    double a = 1;
    double b = 1;
    if (!side(colon == std::string::npos ? plain : plain.substr(0, colon), a)) return noRatio();
    if (colon != std::string::npos && !side(plain.substr(colon + 1), b)) return noRatio();
    // A side of zero makes no ratio; a negative one would turn the direction round.
    if (!(a > 0) || !(b > 0)) return noRatio();
    // The larger side is divided by the smaller, so the result is at least 1 in size and its sign
    // tells which side was larger: "4:1" gives -4, "1:4" gives 4 and "3:3" gives 1. "1 : 0.25"
    // also gives -4, which converts counts just as 0.25 would.
    const double r = a > b ? -(a / b) : b / a;
    constexpr double kMax = std::numeric_limits<float>::max();
    if (std::fabs(r) <= kMax) {
        ratio = static_cast<float>(r);
        return {};
    }
    ratio = static_cast<float>(r < 0 ? -kMax : kMax);
    return TypedKept(text, CounterRatioText(static_cast<float>(-kMax)), CounterRatioText(static_cast<float>(kMax)),
                     CounterRatioText(ratio));
}

std::optional<TCounterState> DecodeCounterState(const std::vector<uint8_t>& s) {
    if (s.size() < kCounterStateMin) return std::nullopt;
    TCounterState state;
    const int32_t level = (s[0] >> 2) & 3;
    state.Level = level == 1 ? TCounterLevel::Passive : level == 2 ? TCounterLevel::Active : TCounterLevel::None;
    state.QuantityValid = (s[0] & 0x40) != 0;
    // State numbers come most significant byte first, the reverse of the configuration's ratio.
    // The casts keep a byte of 0x80 or more from overflowing a signed int when shifted by 24.
    state.QuantityBits = static_cast<uint32_t>(s[1]) << 24 | static_cast<uint32_t>(s[2]) << 16 |
                         static_cast<uint32_t>(s[3]) << 8 | s[4];
    state.Unit = s[5];
    state.Count = static_cast<uint32_t>(s[6]) << 24 | static_cast<uint32_t>(s[7]) << 16 |
                  static_cast<uint32_t>(s[8]) << 8 | s[9];
    return state;
}

std::string CounterQuantityText(const TCounterState& state) {
    // The raw bits decide how they are read: a plain count of 1000 taken as a single would show as
    // about 1.4e-42.
    const std::string value = state.QuantityIsCount() ? std::to_string(state.Count)
                                                      : FloatToAutoStrFine(BitsToFloat(state.QuantityBits));
    return value + " " + UnitCodeToStr(state.Unit, kUnitTextUnit | kUnitTextPrefix);
}

std::array<uint8_t, 11> CounterSetCommand(uint32_t count) {
    std::array<uint8_t, 11> cmd{kSetCounterLength, kSetCounterCmd, 0x00};
    // For the count 1000 the bytes are 00 00 03 E8, followed by the complements FF FF FC 17.
    for (int i = 0; i < 4; ++i) {
        const auto b = static_cast<uint8_t>(count >> (24 - 8 * i));
        cmd[static_cast<size_t>(3 + i)] = b;
        cmd[static_cast<size_t>(7 + i)] = static_cast<uint8_t>(~b);
    }
    return cmd;
}

std::vector<uint8_t> CounterSetCommandBuffer(uint32_t count) {
    const std::array<uint8_t, 11> cmd = CounterSetCommand(count);
    return std::vector<uint8_t>(cmd.begin() + 1, cmd.end());
}

double CounterQuantityOfCount(uint32_t count, float ratio, bool converting) {
    if (!converting) return count;
    // Ratios -4 and 0.25 both turn 10 pulses into 2.5. A ratio of 0 takes the multiplying branch,
    // so nothing is divided by it.
    return ratio < 0 ? count / -static_cast<double>(ratio) : count * static_cast<double>(ratio);
}

std::string CounterEntryText(uint32_t count, float ratio, bool converting) {
    if (!converting) return std::to_string(count);
    // The device keeps the quantity as a single: the fewest digits that read back as it.
    return SingleToEditText(static_cast<float>(CounterQuantityOfCount(count, ratio, true)), 7);
}

TTypedOutcome TakeCounterEntry(const std::string& text, float ratio, bool converting, uint32_t& count) {
    double typed = 0;
    // Under a ratio of 0 every quantity would become the count 0 and reset the meter.
    if (!TryStrToFloat(text, typed) || (converting && (ratio == 0 || !std::isfinite(ratio))))
        return TypedNotRead(text, false);
    // This inverts CounterQuantityOfCount: under ratio -4, 2.5 leads back to 10 pulses, while 2.6
    // leads to 10.4, is kept as 10 and is shown as 2.5.
    const double exact = !converting ? typed : ratio > 0 ? typed / ratio : typed * -static_cast<double>(ratio);
    const auto shown = [&](uint32_t c) { return CounterEntryText(c, ratio, converting); };
    // The range is tested before rounding, so -0.4 is reported as a kept 0 and not as a rounded
    // count.
    if (exact < 0 || exact > kMaxCount) {
        count = exact > 0 ? static_cast<uint32_t>(kMaxCount) : 0;
        return TypedKept(text, shown(0), shown(static_cast<uint32_t>(kMaxCount)), shown(count));
    }
    count = static_cast<uint32_t>(std::clamp<int64_t>(DelphiRound(exact), 0, static_cast<int64_t>(kMaxCount)));
    // A count is whole; a quantity is what the device computes from the count, as a single.
    const bool asTyped = converting ? static_cast<float>(CounterQuantityOfCount(count, ratio, true)) == static_cast<float>(typed)
                                    : static_cast<double>(count) == typed;
    // Quantities were compared as singles, since a typed 0.1 has no exact match in either format;
    // a count must match exactly, so 12.5 is reported as rounded.
    if (asTyped) return {};
    const std::string kept = shown(count);
    std::string said = StrReplace(LngText(nullptr, "Counter/Config/CountRounded"), "%2", kept, true);
    return {TTypedTake::Kept, StrReplace(said, "%1", text, true), kept};
}

std::string CounterConditionFlags(int32_t index, uint8_t flags) {
    const char* own = index == 0 ? "IN1" : "IN2";
    const char* other = index == 0 ? "IN2" : "IN1";
    // Each set bit adds its part with a trailing comma, which stays in the result; 0x0A for index
    // 0 gives "IN1=short,IN2=ON,", and no bits give empty text.
    std::string text;
    if (flags & 0x08) text += std::string(own) + "=short,";
    if (flags & 0x04) text += std::string(own) + "=open,";
    if (flags & 0x02) text += std::string(other) + "=ON,";
    if (flags & 0x01) text += std::string(other) + "=OFF,";
    return text;
}
