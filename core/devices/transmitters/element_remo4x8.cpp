#include "core/devices/transmitters/element_remo4x8.h"

TTOLKElementRemo4x8::TTOLKElementRemo4x8(const LanguageDocument* AlngSoubor, int32_t nEct) : TTOLKElement(AlngSoubor, nEct) {}
