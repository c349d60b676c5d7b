#include "core/devices/lightreg/element_luvo2.h"

TTOLKElementLuvo2::TTOLKElementLuvo2(const LanguageDocument* AlngSoubor, int32_t nEct) : TTOLKElement(AlngSoubor, nEct) {}
