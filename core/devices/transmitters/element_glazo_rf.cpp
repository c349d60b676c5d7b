#include "core/devices/transmitters/element_glazo_rf.h"

TTOLKElementGlazoRF::TTOLKElementGlazoRF(const LanguageDocument* AlngSoubor, int32_t nEct) : TTOLKElement(AlngSoubor, nEct) {}
