#include "core/devices/actors/element_dimm1.h"

TTOLKElementDimm1::TTOLKElementDimm1(const LanguageDocument* AlngSoubor, int32_t nEct) : TTOLKElement(AlngSoubor, nEct) {}
