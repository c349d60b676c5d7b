#include "core/devices/transmitters/element_grolo.h"

TTOLKElementGrolo::TTOLKElementGrolo(const LanguageDocument* AlngSoubor, int32_t nEct) : TTOLKElement(AlngSoubor, nEct) {}
