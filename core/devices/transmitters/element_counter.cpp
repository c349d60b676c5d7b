#include "core/devices/transmitters/element_counter.h"

TTOLKElementCounter::TTOLKElementCounter(const LanguageDocument* AlngSoubor, int32_t nEct) : TTOLKElement(AlngSoubor, nEct) {}
