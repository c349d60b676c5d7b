#include "core/devices/gateways/element_pcb.h"

TTOLKElementPCB::TTOLKElementPCB(const LanguageDocument* AlngSoubor, int32_t nEct) : TTOLKElement(AlngSoubor, nEct) {}
