#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class LanguageDocument;
class TSettingMap;

// The regulator parameters the floor-heating regulator keeps in its relay object's configuration
// (byte 0, the message type, is never touched):
//   byte 1 bit 5  keep the relay state after a power failure
//   bytes 3-4     time until the regulator goes offline, s (unsigned, big-endian)
//   bytes 5-6     maximum floor temperature, 0.01 °C (signed, big-endian)
//   bytes 7-8     offline temperature, 0.01 °C (signed, big-endian)
//   byte 9        hysteresis, 0.01 °C
//   byte 10       connected load, 100 W
//   bytes 11-12   period of the fallback heating when the floor sensor fails, s (unsigned, big-endian)
//   byte 13       bits 0-6 duty cycle of the fallback heating, % (bit 7 is kept)

// The track bars of the setup dialog, one per parameter.
enum class TFervoBar { OfflineTime, FloorLimit, OfflineTemp, Hysteresis, Load, FloorErrPeriod, DutyCycle };
inline constexpr size_t kFervoBarCount = 7;

struct TFervoBarRange {
    int32_t min = 0;
    int32_t max = 0;
};
// The range of a bar; the debug mode lowers the offline-time minimum to 60 s.
TFervoBarRange FervoBarRange(TFervoBar bar, bool debugMode);

// The working copy of the relay's configuration: at most 15 bytes, never read or written beyond
// the bytes the object has.
class TFervoRegParams {
public:
    static constexpr size_t kMaxBytes = 15;

    static TFervoRegParams Of(const std::vector<uint8_t>& config);
    size_t Length() const { return length_; }

    // The parameter's value in its own unit (seconds, 0.01 °C, 100 W, %); none when the
    // configuration is too short to hold it.
    std::optional<int32_t> Value(TFervoBar bar) const;
    // The bar's position for the value, clipped to the bar's range.
    std::optional<int32_t> Position(TFervoBar bar, bool debugMode) const;
    // Writes a moved bar's position into its bytes; false (nothing written) when the
    // configuration does not hold them.
    bool SetPosition(TFervoBar bar, int32_t position);

    std::optional<bool> PwrOn() const;
    // Where the parameters lie in the relay's configuration: each one setting.
    static TSettingMap Settings();
    // Writes the copy over the first bytes of `config`, with byte 1 bit 5 from `pwrOn`.
    void WriteTo(std::vector<uint8_t>& config, bool pwrOn) const;

private:
    bool Holds(size_t first, size_t count) const { return first + count <= length_; }
    uint16_t Word(size_t at) const { return static_cast<uint16_t>(bytes_[at] << 8 | bytes_[at + 1]); }
    void SetWord(size_t at, uint16_t value);

    std::array<uint8_t, kMaxBytes> bytes_{};
    size_t length_ = 0;
};

// "25.5 °C", "25.55 °C", "-0.5 °C": a temperature in 0.01 °C with the hundredths only when not 0.
std::string FervoTempText(int32_t hundredths);
// The value label of a bar ("?" when the configuration does not hold it); the fallback period
// has none of its own (the group's label tells it).
std::string FervoBarText(TFervoBar bar, const TFervoRegParams& params);
// The fallback group's label: the duty, the heating time per period and the period, filled into
// "FERVO/Config/HeatUpToOverPeriod" (%1, %2, %3); "?" for what the configuration does not hold.
std::string FervoFallbackText(const LanguageDocument* lng, const TFervoRegParams& params);
