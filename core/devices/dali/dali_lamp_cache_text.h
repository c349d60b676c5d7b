#pragma once
#include <array>
#include <cstdint>
#include <string>

// The text of a lamp's entry in the element's keyed value store: the lamp's name and, after a
// marker (a tab and " #STATE="), the known answers as pairs of two hex digits, opcode and value.
// Both DALI dialogs keep their lamps in this form, so either reads what the other wrote.

// The name, then the marker and the pairs of every value whose answer is known (none: no marker).
std::string DaliLampCacheText(const std::string& name, const std::array<int32_t, 256>& values);
// The name up to the marker (the whole text without one); each pair after it sets its value as
// answer known. A cut or broken pair ends the values; values without a pair are left alone.
void ReadDaliLampCacheText(const std::string& text, std::string& name, std::array<int32_t, 256>& values);
