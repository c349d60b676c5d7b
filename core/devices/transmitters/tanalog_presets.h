#pragma once
#include <cstdint>

struct TTAnalogSetupShadow;

// The settings a channel gets with its input type: templates (WriteMaskBytes) of the value
// object's configuration (10 bytes), the percent object's configuration (12 bytes) and the
// channel's six parameter numbers in the configuration memory (24 bytes).
struct TTAnalogPreset {
    int32_t InputType;
    const char* Value;
    const char* Percent;
    const char* Params;
};

// The preset of an input type code; none for a type without one.
const TTAnalogPreset* TAnalogPresetOf(int32_t inputType);

// Writes the preset into channel `ch`'s shadows (value object ch, percent object ch + 2, the
// channel's parameter numbers); nothing for another channel.
void ApplyTAnalogPreset(TTAnalogSetupShadow& shadow, int32_t ch, const TTAnalogPreset& preset);
