/*
 * Keeps the relay's regulator configuration as raw bytes and translates it into slider positions,
 * texts and back. Of takes the bytes in, Position and SetPosition convert between stored units and
 * slider steps, and WriteTo puts the bytes back. FieldOf is the one place that ties a slider to
 * its bytes, and Settings uses it too, so a change of layout belongs there. Reads and writes of a
 * field first check that the configuration holds it, so a short one yields no value.
 */
#include "core/devices/datanode/fervo_reg_params.h"

#include <algorithm>
#include <cstdlib>

#include "core/model/language.h"
#include "core/model/setting_map.h"
#include "core/model/text_helpers.h"
#include "core/model/time_codes.h"

namespace {

constexpr size_t kPwrOnByte = 1;
constexpr uint8_t kPwrOnBit = 0x20;
constexpr size_t kOfflineTimeAt = 3;
constexpr size_t kFloorLimitAt = 5;
constexpr size_t kOfflineTempAt = 7;
constexpr size_t kHysteresisAt = 9;
constexpr size_t kLoadAt = 10;
constexpr size_t kPeriodAt = 11;
constexpr size_t kDutyAt = 13;
constexpr uint8_t kDutyBits = 0x7F;
constexpr int32_t kMaxDuty = 100;
// The temperature bars move in 0.1 °C over values kept in 0.01 °C.
constexpr int32_t kTempStep = 10;
constexpr int32_t kSecondsPerMinute = 60;
constexpr int32_t kWattsPerUnit = 100;

// Offset and width in bytes; two-byte fields are stored high byte first.
struct TField {
    size_t at;
    size_t size;
};

TField FieldOf(TFervoBar bar) {
    switch (bar) {
    case TFervoBar::OfflineTime: return {kOfflineTimeAt, 2};
    case TFervoBar::FloorLimit: return {kFloorLimitAt, 2};
    case TFervoBar::OfflineTemp: return {kOfflineTempAt, 2};
    case TFervoBar::Hysteresis: return {kHysteresisAt, 1};
    case TFervoBar::Load: return {kLoadAt, 1};
    case TFervoBar::FloorErrPeriod: return {kPeriodAt, 2};
    case TFervoBar::DutyCycle: return {kDutyAt, 1};
    }
    return {0, 0};
}

}  // namespace

TFervoBarRange FervoBarRange(TFervoBar bar, bool debugMode) {
    switch (bar) {
    // In seconds: 20 minutes to 2 hours, with debug mode lowering the start to 1 minute.
    case TFervoBar::OfflineTime: return {debugMode ? 60 : 1200, 7200};
    case TFervoBar::FloorLimit:
    case TFervoBar::OfflineTemp: return {0, 1000};
    // 25 steps of 0.1 °C are stored as 250; a 26th would be 260 and no longer fit the single byte.
    case TFervoBar::Hysteresis: return {0, 25};
    case TFervoBar::Load: return {0, 23};
    // In minutes: 1080 is stored as 64800 seconds, which still fits an unsigned 16-bit field.
    case TFervoBar::FloorErrPeriod: return {1, 1080};
    case TFervoBar::DutyCycle: return {0, kMaxDuty};
    }
    return {};
}

TFervoRegParams TFervoRegParams::Of(const std::vector<uint8_t>& config) {
    TFervoRegParams params;
    // Bytes beyond kMaxBytes are left out, and length_ remembers how many of the kept ones came
    // from the configuration.
    params.length_ = std::min(config.size(), kMaxBytes);
    std::copy_n(config.begin(), params.length_, params.bytes_.begin());
    return params;
}

// Writes two bytes without a check, so the caller has to make sure that the field is held.
void TFervoRegParams::SetWord(size_t at, uint16_t value) {
    bytes_[at] = static_cast<uint8_t>(value >> 8);
    bytes_[at + 1] = static_cast<uint8_t>(value);
}

std::optional<int32_t> TFervoRegParams::Value(TFervoBar bar) const {
    const TField f = FieldOf(bar);
    if (!Holds(f.at, f.size)) return std::nullopt;
    switch (bar) {
    case TFervoBar::FloorLimit:
    // The cast restores the sign: 0xFF9C is -100, that is -1.00 °C, and would read as 65436
    // without it.
    case TFervoBar::OfflineTemp: return static_cast<int16_t>(Word(f.at));
    case TFervoBar::OfflineTime:
    case TFervoBar::FloorErrPeriod: return Word(f.at);
    case TFervoBar::DutyCycle: return bytes_[f.at] & kDutyBits;
    case TFervoBar::Hysteresis:
    case TFervoBar::Load: return bytes_[f.at];
    }
    return std::nullopt;
}

std::optional<int32_t> TFervoRegParams::Position(TFervoBar bar, bool debugMode) const {
    const std::optional<int32_t> value = Value(bar);
    if (!value) return std::nullopt;
    int32_t position = *value;
    switch (bar) {
    case TFervoBar::FloorLimit:
    case TFervoBar::OfflineTemp:
    // The division drops the hundredths: 2155 becomes position 215, and writing that back stores
    // 2150.
    case TFervoBar::Hysteresis: position = *value / kTempStep; break;
    case TFervoBar::FloorErrPeriod: position = *value / kSecondsPerMinute; break;
    default: break;
    }
    const TFervoBarRange range = FervoBarRange(bar, debugMode);
    // A stored value outside the slider's range shows as the nearest end: 600 s of offline time
    // appears as 1200 outside debug mode.
    return std::clamp(position, range.min, range.max);
}

bool TFervoRegParams::SetPosition(TFervoBar bar, int32_t position) {
    const TField f = FieldOf(bar);
    // False means the configuration is too short for this field and nothing was written.
    if (!Holds(f.at, f.size)) return false;
    switch (bar) {
    case TFervoBar::OfflineTime: SetWord(f.at, static_cast<uint16_t>(position)); break;
    case TFervoBar::FloorLimit:
    // Position 215 becomes 2150, stored as 0x08 0x66. Apart from the duty cycle, positions are not
    // clamped in this method, so they must already lie within FervoBarRange.
    case TFervoBar::OfflineTemp: SetWord(f.at, static_cast<uint16_t>(static_cast<int16_t>(position * kTempStep))); break;
    case TFervoBar::Hysteresis: bytes_[f.at] = static_cast<uint8_t>(position * kTempStep); break;
    case TFervoBar::Load: bytes_[f.at] = static_cast<uint8_t>(position); break;
    case TFervoBar::FloorErrPeriod: SetWord(f.at, static_cast<uint16_t>(position * kSecondsPerMinute)); break;
    case TFervoBar::DutyCycle:
        // Replaces the low seven bits and keeps bit 7: 0x9E set to 50 becomes 0xB2.
        bytes_[f.at] = static_cast<uint8_t>((bytes_[f.at] & ~kDutyBits) | std::clamp(position, 0, kMaxDuty));
        break;
    }
    return true;
}

TSettingMap TFervoRegParams::Settings() {
    TSettingMap map;
    // Claims one bit of byte 1; the remaining bits of that byte are not listed as settings.
    map.Bits(kPwrOnByte, kPwrOnBit);
    for (const TFervoBar bar : {TFervoBar::OfflineTime, TFervoBar::FloorLimit, TFervoBar::OfflineTemp,
                                TFervoBar::Hysteresis, TFervoBar::Load, TFervoBar::FloorErrPeriod}) {
        const TField f = FieldOf(bar);
        map.Bytes(f.at, f.size);
    }
    // Bit 7 of the duty byte is kept.
    map.Bits(FieldOf(TFervoBar::DutyCycle).at, kDutyBits);
    return map;
}

std::optional<bool> TFervoRegParams::PwrOn() const {
    // No value means the byte is missing, which differs from a bit that is off.
    if (!Holds(kPwrOnByte, 1)) return std::nullopt;
    return (bytes_[kPwrOnByte] & kPwrOnBit) != 0;
}

void TFervoRegParams::WriteTo(std::vector<uint8_t>& config, bool pwrOn) const {
    // The target is not resized: bytes beyond the shorter of the two lengths stay as they were.
    const size_t n = std::min(length_, config.size());
    std::copy_n(bytes_.begin(), n, config.begin());
    // The bit is set after the copy, which would otherwise overwrite it with the state kept in
    // bytes_.
    if (n > kPwrOnByte) {
        if (pwrOn) config[kPwrOnByte] |= kPwrOnBit;
        else config[kPwrOnByte] &= static_cast<uint8_t>(~kPwrOnBit);
    }
}

std::string FervoTempText(int32_t hundredths) {
    // The sign is written separately because -50 / 100 is 0 and would lose it; -50 gives "-0.5
    // °C".
    const int32_t a = std::abs(hundredths);
    std::string text = hundredths < 0 ? "-" : "";
    text += std::to_string(a / 100) + "." + std::to_string(a % 100 / 10);
    // The second decimal appears only when needed: 2150 reads "21.5", 2155 reads "21.55".
    if (a % 10 != 0) text += std::to_string(a % 10);
    return text + " \u00B0C";
}

std::string FervoBarText(TFervoBar bar, const TFervoRegParams& params) {
    // The period gets no text of its own; FervoFallbackText shows it together with the duty cycle.
    if (bar == TFervoBar::FloorErrPeriod) return {};
    const std::optional<int32_t> value = params.Value(bar);
    if (!value) return "?";
    switch (bar) {
    case TFervoBar::OfflineTime: return std::to_string(*value) + " s";
    case TFervoBar::Load: return std::to_string(*value * kWattsPerUnit) + " W";
    case TFervoBar::DutyCycle: return std::to_string(*value) + " %";
    // Left over are the floor limit, the offline temperature and the hysteresis, all kept in 0.01
    // °C.
    default: return FervoTempText(*value);
    }
}

std::string FervoFallbackText(const LanguageDocument* lng, const TFervoRegParams& params) {
    const std::optional<int32_t> duty = params.Value(TFervoBar::DutyCycle);
    const std::optional<int32_t> period = params.Value(TFervoBar::FloorErrPeriod);
    const auto time = [](int32_t seconds) { return SecondsToTimeText(seconds, 0, true); };
    std::string text = LngText(lng, "FERVO/Config/HeatUpToOverPeriod");
    text = StrReplace(text, "%1", duty ? std::to_string(*duty) + " %" : "?", false);
    // Heating time within the period. Multiplying first keeps the precision: 150 s at 50 % gives
    // 75 s, while dividing first would give 50.
    text = StrReplace(text, "%2", period && duty ? time(*period * *duty / kMaxDuty) : "?", false);
    return StrReplace(text, "%3", period ? time(*period) : "?", false);
}
