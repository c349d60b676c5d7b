#include "core/devices/actors/element_rpulse.h"

TTOLKElementRPulse::TTOLKElementRPulse(const LanguageDocument* AlngSoubor, int32_t nEct) : TTOLKElement(AlngSoubor, nEct) {}
