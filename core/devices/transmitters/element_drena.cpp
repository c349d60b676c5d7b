#include "core/devices/transmitters/element_drena.h"

TTOLKElementDrena::TTOLKElementDrena(const LanguageDocument* AlngSoubor, int32_t nEct) : TTOLKElement(AlngSoubor, nEct) {}
