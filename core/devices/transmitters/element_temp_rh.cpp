#include "core/devices/transmitters/element_temp_rh.h"

TTOLKElementTempRH::TTOLKElementTempRH(const LanguageDocument* AlngSoubor, int32_t nEct) : TTOLKElement(AlngSoubor, nEct) {}
