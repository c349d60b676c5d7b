#include "core/devices/transmitters/element_biko.h"

TTOLKElementBiko::TTOLKElementBiko(const LanguageDocument* AlngSoubor, int32_t nEct) : TTOLKElement(AlngSoubor, nEct) {}
