#include "core/devices/lightreg/element_luvo.h"

TTOLKElementLuvo::TTOLKElementLuvo(const LanguageDocument* AlngSoubor, int32_t nEct) : TTOLKElement(AlngSoubor, nEct) {}
