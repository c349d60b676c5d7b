#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/setup/typed_value.h"

// The bytes of the two-input pulse counter's objects: configuration, state, the set-counter
// command, and the conversion between pulse counts and quantities.

inline constexpr int32_t kCounterObjType = 0x55;
// Objects 0 and 1 belong to inputs IN1 and IN2.
inline constexpr int32_t kCounterObjects = 2;
inline constexpr size_t kCounterCfgMin = 9;
inline constexpr size_t kCounterStateMin = 10;

// Configuration bytes.
inline constexpr int32_t kCntCfgFlags = 1;     // E, transmission, ack, repeat
inline constexpr int32_t kCntCfgMode = 2;      // spacing in bits 6-7, F in bits 2-5
inline constexpr int32_t kCntCfgRatio = 3;     // 3..6, IEEE single, least significant first
inline constexpr int32_t kCntCfgUnit = 7;      // prefix in bits 5-7, unit in bits 0-4
inline constexpr int32_t kCntCfgPanel = 8;     // bits 0-3 go to the panel's display code
inline constexpr uint8_t kCntEnabled = 0x80;
inline constexpr uint8_t kCntTransmit = 0x10;
// Byte 2: the transmission spacing, and mode F with its parts while it counts: the quantity
// sent instead of the count, the other input counted, the gate.
inline constexpr uint8_t kCntSpacingBits = 0xC0;
inline constexpr int32_t kCntModeShift = 2;
inline constexpr int32_t kCntModeBits = 0x0F;
inline constexpr int32_t kCntModeQuantity = 1;
inline constexpr int32_t kCntModeOtherInput = 2;
inline constexpr int32_t kCntModeGate = 12;
// Byte 7: the decimal prefix and the unit.
inline constexpr uint8_t kCntPrefixBits = 0xE0;
inline constexpr uint8_t kCntUnitBits = 0x1F;

// Mode F of configuration byte 2; -1 for a configuration without byte 2.
int32_t CounterMode(const std::vector<uint8_t>& cfg);
// The message type of a mode: 2 contact state, 0 button, 5 count, 6 quantity, -1 none.
int32_t CounterMsgType(int32_t F);
// Whether F counts pulses (4..15) and whether it sends the quantity.
inline bool CounterCounts(int32_t F) { return F > 3; }
inline bool CounterSendsQuantity(int32_t F) { return F > 3 && (F & 1) != 0; }
// The transmitter panel's display code of a counter configuration (0 for one shorter than
// nine bytes or without a message type), with byte 8's low nibble in bits 8-11.
int32_t CounterDisplayCode(const std::vector<uint8_t>& cfg);

// The ratio of configuration bytes 3..6 (0 when the configuration is too short).
float CounterRatio(const std::vector<uint8_t>& cfg);
// Writes the ratio into bytes 3..6 of a configuration long enough to hold them.
void SetCounterRatio(std::vector<uint8_t>& cfg, float ratio);
uint32_t FloatBits(float value);
float BitsToFloat(uint32_t bits);
// "N : 1" for -N (N pulses make one unit), "1 : M" for M (0 or more, and not-a-number).
std::string CounterRatioText(float ratio);
// A typed ratio: "a : b" or a lone "a" (b = 1); blanks are ignored and an empty side counts as 1.
// -(a / b) when a exceeds b, else b / a. Unreadable: no text, a side that is no number, or a side
// of 0 or less (no ratio, or one turned round). A ratio beyond the single's range keeps the
// nearest one a configuration holds.
TTypedOutcome TakeCounterRatio(const std::string& text, float& ratio);

// Level of the input (state byte 0 bits 2-3).
enum class TCounterLevel { None, Passive, Active };

struct TCounterState {
    TCounterLevel Level = TCounterLevel::None;
    bool QuantityValid = false;
    uint32_t QuantityBits = 0;
    uint8_t Unit = 0;
    uint32_t Count = 0;
    // The quantity bytes carry the plain count.
    bool QuantityIsCount() const { return QuantityBits == Count; }
};
// None for a state shorter than ten bytes.
std::optional<TCounterState> DecodeCounterState(const std::vector<uint8_t>& state);
// The count in decimal when the quantity carries it, else the quantity; then " " and the unit.
std::string CounterQuantityText(const TCounterState& state);

// The command that sets a counter: $0A (the length of what follows), $C0, $00, the count most
// significant first and the complement of each of its bytes.
std::array<uint8_t, 11> CounterSetCommand(uint32_t count);
// What goes into the object's command buffer: the command without its length byte, which the
// session kernel puts in front of the data of a state command itself.
std::vector<uint8_t> CounterSetCommandBuffer(uint32_t count);

// The quantity a count stands for: count x ratio, count / -ratio for a negative ratio; the
// count itself without conversion.
double CounterQuantityOfCount(uint32_t count, float ratio, bool converting);
// A count or quantity typed for the set command, read as a number of the locale. Converting:
// a quantity through the ratio; else the count itself. Unreadable: no number (nor a ratio that
// leads back to a count). Below 0 or above $FFFFFFFF pulses keeps the nearest end; a value between
// two counts keeps the nearest count. Kept values are shown as `CounterEntryText` gives them.
TTypedOutcome TakeCounterEntry(const std::string& text, float ratio, bool converting, uint32_t& count);
// A count as the set command's prompt shows a value it kept: the count, or its quantity.
std::string CounterEntryText(uint32_t count, float ratio, bool converting);

// The condition flags of message byte 6 for object `index` ("IN1=short,IN2=ON," ...).
std::string CounterConditionFlags(int32_t index, uint8_t flags);
