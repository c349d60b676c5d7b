#include "core/devices/transmitters/element_co2_temp_rh.h"

TTOLKElementCO2TempRH::TTOLKElementCO2TempRH(const LanguageDocument* AlngSoubor, int32_t nEct) : TTOLKElement(AlngSoubor, nEct) {}
