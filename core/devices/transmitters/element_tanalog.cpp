#include "core/devices/transmitters/element_tanalog.h"

TTOLKElementTANALOG::TTOLKElementTANALOG(const LanguageDocument* AlngSoubor, int32_t nEct) : TTOLKElement(AlngSoubor, nEct) {}
