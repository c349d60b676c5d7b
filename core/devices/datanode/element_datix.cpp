#include "core/devices/datanode/element_datix.h"

TTOLKElementDatix::TTOLKElementDatix(const LanguageDocument* AlngSoubor, int32_t nEct) : TTOLKElement(AlngSoubor, nEct) {}
