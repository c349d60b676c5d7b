#pragma once
#include <cstdint>
#include <string>
#include <string_view>

class TDatixSetupState;

// Settings templates of the data node: "(description);OC0=<data channel>;OC1=<first relay>;"
// with the configuration bytes in two-digit hexadecimal.

// The template of the current shadow configuration.
std::string DatixTemplateText(const TDatixSetupState& state, std::string_view description);
// Applies every "key=value;" pair of a template: OC0 into the data channel's block (at most 30
// bytes), OC1 into the first relay's (at most 15); a pair that is not hexadecimal ("XX") keeps
// its byte. Pieces without "=" and unknown keys are skipped. True when a block was written.
bool DatixApplyTemplate(TDatixSetupState& state, std::string_view text);
// The family code the templates of a device are filed under: device ID bits 16 to 23.
inline uint8_t DatixTemplateFamily(int32_t deviceId) { return static_cast<uint8_t>((deviceId >> 16) & 0xFF); }
