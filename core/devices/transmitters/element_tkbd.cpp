#include "core/devices/transmitters/element_tkbd.h"

TTOLKElementTKBD::TTOLKElementTKBD(const LanguageDocument* AlngSoubor, int32_t nEct) : TTOLKElement(AlngSoubor, nEct) {}
