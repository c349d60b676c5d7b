#include "core/devices/transmitters/element_dyad_acc.h"

TTOLKElementDyadAcc::TTOLKElementDyadAcc(const LanguageDocument* AlngSoubor, int32_t nEct) : TTOLKElement(AlngSoubor, nEct) {}
