#include "core/devices/actors/element_roll6.h"

TTOLKElementRoll6::TTOLKElementRoll6(const LanguageDocument* AlngSoubor, int32_t nEct) : TTOLKElement(AlngSoubor, nEct) {}
