#include "core/devices/transmitters/element_uni_sens.h"

TTOLKElementUniSens::TTOLKElementUniSens(const LanguageDocument* AlngSoubor, int32_t nEct) : TTOLKElement(AlngSoubor, nEct) {}
