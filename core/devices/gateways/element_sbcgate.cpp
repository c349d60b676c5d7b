#include "core/devices/gateways/element_sbcgate.h"

TTOLKElementSbcgate::TTOLKElementSbcgate(const LanguageDocument* AlngSoubor, int32_t nEct) : TTOLKElement(AlngSoubor, nEct) {}
