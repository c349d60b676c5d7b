#include "core/devices/lightreg/element_quvex.h"

TTOLKElementQuvex::TTOLKElementQuvex(const LanguageDocument* AlngSoubor, int32_t nEct) : TTOLKElement(AlngSoubor, nEct) {}
