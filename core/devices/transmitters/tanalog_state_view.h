#pragma once
#include <cstdint>
#include <span>
#include <string>

class LanguageDocument;
class TTOLKElement;

// What the state page shows of a channel's last state: the value with its unit, the comparator,
// the percentage (with the bar's position, 0..200) and the status. A state shorter than 9 bytes
// shows "-" and "? %". Only a valid value is shown in the normal text colour.
struct TTAnalogStateView {
    std::string Value = "-";
    std::string Comparator = "-";
    std::string Percent = "? %";
    std::string Status = "-";
    int32_t Bar = 0;
    bool Valid = false;
};
TTAnalogStateView TAnalogStateView(std::span<const uint8_t> MemState, const LanguageDocument* doc);

// The caption of channel `index`'s state group; the developer view adds the state's bytes 0-9.
std::string TAnalogStateCaption(int32_t index, std::span<const uint8_t> MemState, bool developer,
                                const LanguageDocument* doc);

// Asks for the states of objects 0-3; a session that was lost or found the device in its menu
// is reset so that a new one starts.
void RequestTAnalogStates(TTOLKElement& element);

// The automatic read of the state page: a countdown in timer steps that asks for a read every
// ten seconds while its box is ticked.
class TTAnalogAutoRead {
public:
    static constexpr int32_t kPeriodMs = 10000;
    static constexpr int32_t kStepMs = 200;

    // One timer step; true when the read is due (the countdown then starts again).
    bool Step(bool checked);
    // "Auto read (n)" with the seconds left while ticked, else "Auto read".
    std::string Caption(bool checked) const;
    int32_t Tag = kPeriodMs;
};
