#pragma once
#include <cstdint>
#include <vector>

class TTOLKInitElement;

// The registry rows of one class type that the preset window lists: offered under the program's
// feature mask, factory rows only when factoryOnly, none whose mask and bits both have bit 15.
std::vector<TTOLKInitElement*> DevicePresetRows(int32_t elementClassType, bool factoryOnly);
