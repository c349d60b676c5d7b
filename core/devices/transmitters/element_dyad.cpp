#include "core/devices/transmitters/element_dyad.h"

TTOLKElementDyad::TTOLKElementDyad(const LanguageDocument* AlngSoubor, int32_t nEct) : TTOLKElement(AlngSoubor, nEct) {}
