#include "core/devices/transmitters/element_octin.h"

TTOLKElementOctin::TTOLKElementOctin(const LanguageDocument* AlngSoubor, int32_t nEct) : TTOLKElement(AlngSoubor, nEct) {}
