#pragma once
#include <cstdint>

// The display code of a transmitter channel: which message-type group the channel sends and
// how the condition of a link on it is edited and worded. Families compute it from their
// configuration; the bits mean different things per group.

// Bits 0-7: the message-type group as the channel's device reports it.
inline constexpr int32_t SensGroupOf(int32_t aSensType) { return aSensType & 0xFF; }
// The group as links and messages carry it (a nibble).
inline constexpr int32_t SensGroupNibble(int32_t aSensType) { return aSensType & 0x0F; }
// Bits 8-13: the contact-state items the channel offers (push buttons: bits 8-11 the buttons
// present; data: bits 8-12 the lowest byte index).
inline constexpr uint32_t SensItemMask(int32_t aSensType) { return (static_cast<uint32_t>(aSensType) >> 8) & 0x3F; }
// Bits 8-13 in place: the button set of a push-button channel.
inline constexpr int32_t SensButtonSet(int32_t aSensType) { return aSensType & 0x3F00; }
// Bits 16-21: button layout (buttons, contacts) or number of data bytes (data).
inline constexpr int32_t SensLayoutCode(int32_t aSensType) { return (aSensType >> 16) & 0x3F; }
inline constexpr int32_t SensDataByteCount(int32_t aSensType) { return (aSensType >> 16) & 0x3F; }
// Bits 22-23: how a group code is chosen (0 none); any mode puts the code into the texts.
inline constexpr int32_t SensGroupCodeMode(int32_t aSensType) { return (aSensType >> 22) & 3; }

// Percent: the state kinds are captioned with "P0/State". Data: more than 18 bytes.
inline constexpr int32_t kSensStateCaption = 0x4000;
// Percent: the channel sends a second value.
inline constexpr int32_t kSensSecondValue = 0x8000;
// Push buttons and contacts: bit 13 names "either on", bit 12 "either off" as one item.
inline constexpr int32_t kSensEitherOnItem = 0x2000;
inline constexpr int32_t kSensEitherOffItem = 0x1000;
// The transmitter needs acknowledged and secured links (copied into SensUniType).
inline constexpr int32_t kSensNeedsAck = 0x1000000;
inline constexpr int32_t kSensNeedsSecurity = 0x2000000;

// The condition editor that a display code selects.
enum class TSensEditor { None, Buttons, Percent, Analog, Data, StateOnly };

inline constexpr TSensEditor SensEditorOf(int32_t aSensType) {
    switch (SensGroupOf(aSensType)) {
    case 0:
    case 1:
    case 2:
    case 3: return TSensEditor::Buttons;
    case 4:
    case 7: return TSensEditor::Percent;
    case 5:
    case 6: return TSensEditor::Analog;
    case 9:
    case 14: return TSensEditor::Data;
    case 13: return TSensEditor::StateOnly;
    default: return TSensEditor::None;
    }
}
