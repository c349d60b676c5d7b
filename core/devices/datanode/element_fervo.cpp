#include "core/devices/datanode/element_fervo.h"

TTOLKElementFervo::TTOLKElementFervo(const LanguageDocument* AlngSoubor, int32_t nEct) : TTOLKElement(AlngSoubor, nEct) {}
