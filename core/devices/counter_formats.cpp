#include "core/devices/counter_formats.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/model/number_format.h"
#include "core/model/value_texts.h"

namespace {

constexpr uint8_t kSetCounterLength = 0x0A;
constexpr uint8_t kSetCounterCmd = 0xC0;
constexpr double kMaxCount = 4294967295.0;

// FloatToAutoStrFine without the zeros it pads with: "1000", "0.25".
std::string ShortNumber(double x) {
    std::string text = FloatToAutoStrFine(x);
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
    return (cfg[kCntCfgMode] >> 2) & 0x0F;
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
    return code | ((cfg[kCntCfgPanel] & 0x0F) << 8);
}

uint32_t FloatBits(float value) { return std::bit_cast<uint32_t>(value); }
float BitsToFloat(uint32_t bits) { return std::bit_cast<float>(bits); }

float CounterRatio(const std::vector<uint8_t>& cfg) {
    if (cfg.size() < kCntCfgRatio + 4) return 0;
    uint32_t bits = 0;
    for (int i = 3; i >= 0; --i) bits = bits << 8 | cfg[static_cast<size_t>(kCntCfgRatio + i)];
    return BitsToFloat(bits);
}

void SetCounterRatio(std::vector<uint8_t>& cfg, float ratio) {
    if (cfg.size() < kCntCfgRatio + 4) return;
    const uint32_t bits = FloatBits(ratio);
    for (int i = 0; i < 4; ++i) cfg[static_cast<size_t>(kCntCfgRatio + i)] = static_cast<uint8_t>(bits >> (8 * i));
}

std::string CounterRatioText(float ratio) {
    if (ratio < 0) return ShortNumber(-static_cast<double>(ratio)) + " : 1";
    return "1 : " + (std::isnan(ratio) ? std::string("NAN") : ShortNumber(ratio));
}

std::optional<float> ParseCounterRatio(const std::string& text) {
    std::string plain;
    for (const char c : text)
        if (c != ' ') plain.push_back(c);
    if (plain.empty()) return std::nullopt;
    const auto side = [](const std::string& part) {
        double v = 1;
        if (!TryStrToFloat(part, v)) v = 1;
        return v;
    };
    const size_t colon = plain.find(':');
    const double a = side(colon == std::string::npos ? plain : plain.substr(0, colon));
    const double b = colon == std::string::npos ? 1.0 : side(plain.substr(colon + 1));
    // A side of zero makes no ratio; a negative one would turn the direction round.
    if (!(a > 0) || !(b > 0)) return std::nullopt;
    const double r = a > b ? -(a / b) : b / a;
    if (!std::isfinite(r) || std::fabs(r) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(r);
}

std::optional<TCounterState> DecodeCounterState(const std::vector<uint8_t>& s) {
    if (s.size() < kCounterStateMin) return std::nullopt;
    TCounterState state;
    const int32_t level = (s[0] >> 2) & 3;
    state.Level = level == 1 ? TCounterLevel::Passive : level == 2 ? TCounterLevel::Active : TCounterLevel::None;
    state.QuantityValid = (s[0] & 0x40) != 0;
    state.QuantityBits = static_cast<uint32_t>(s[1]) << 24 | static_cast<uint32_t>(s[2]) << 16 |
                         static_cast<uint32_t>(s[3]) << 8 | s[4];
    state.Unit = s[5];
    state.Count = static_cast<uint32_t>(s[6]) << 24 | static_cast<uint32_t>(s[7]) << 16 |
                  static_cast<uint32_t>(s[8]) << 8 | s[9];
    return state;
}

std::string CounterQuantityText(const TCounterState& state) {
    const std::string value = state.QuantityIsCount() ? std::to_string(state.Count)
                                                      : FloatToAutoStrFine(BitsToFloat(state.QuantityBits));
    return value + " " + UnitCodeToStr(state.Unit, kUnitTextUnit | kUnitTextPrefix);
}

std::array<uint8_t, 11> CounterSetCommand(uint32_t count) {
    std::array<uint8_t, 11> cmd{kSetCounterLength, kSetCounterCmd, 0x00};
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
    return ratio < 0 ? count / -static_cast<double>(ratio) : count * static_cast<double>(ratio);
}

std::optional<uint32_t> CounterCountOfQuantity(double quantity, float ratio) {
    // Under a ratio of 0 every quantity would become the count 0 and reset the meter.
    if (ratio == 0 || !std::isfinite(ratio) || !std::isfinite(quantity) || quantity < 0) return std::nullopt;
    const double count = ratio > 0 ? quantity / ratio : quantity * -static_cast<double>(ratio);
    if (!std::isfinite(count) || count > kMaxCount + 0.5) return std::nullopt;
    const int64_t rounded = DelphiRound(count);
    if (rounded < 0 || rounded > static_cast<int64_t>(kMaxCount)) return std::nullopt;
    return static_cast<uint32_t>(rounded);
}

std::optional<uint32_t> CounterCountOfCountEntry(const std::string& entry) {
    size_t from = 0;
    size_t to = entry.size();
    while (from < to && entry[from] == ' ') ++from;
    while (to > from && entry[to - 1] == ' ') --to;
    if (from < to && entry[from] == '+') ++from;
    uint64_t value = 0;
    const auto res = std::from_chars(entry.data() + from, entry.data() + to, value);
    if (from == to || res.ec != std::errc() || res.ptr != entry.data() + to || value > 0xFFFFFFFFull)
        return std::nullopt;
    return static_cast<uint32_t>(value);
}

std::optional<uint32_t> CounterCountOfEntry(const std::string& entry, float ratio, bool converting) {
    if (!converting) {
        if (const std::optional<uint32_t> whole = CounterCountOfCountEntry(entry)) return whole;
        double v = -1;
        if (!TryStrToFloat(entry, v) || v < 0 || v > kMaxCount + 0.5) return std::nullopt;
        const int64_t rounded = DelphiRound(v);
        if (rounded > static_cast<int64_t>(kMaxCount)) return std::nullopt;
        return static_cast<uint32_t>(rounded);
    }
    double v = -1;
    if (!TryStrToFloat(entry, v)) return std::nullopt;
    return CounterCountOfQuantity(v, ratio);
}

std::string CounterConditionFlags(int32_t index, uint8_t flags) {
    const char* own = index == 0 ? "IN1" : "IN2";
    const char* other = index == 0 ? "IN2" : "IN1";
    std::string text;
    if (flags & 0x08) text += std::string(own) + "=short,";
    if (flags & 0x04) text += std::string(own) + "=open,";
    if (flags & 0x02) text += std::string(other) + "=ON,";
    if (flags & 0x01) text += std::string(other) + "=OFF,";
    return text;
}
