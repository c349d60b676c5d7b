#include "core/devices/actors/element_valve.h"

TTOLKElementValve::TTOLKElementValve(const LanguageDocument* AlngSoubor, int32_t nEct) : TTOLKElement(AlngSoubor, nEct) {}
