#include "core/devices/actors/element_relay_design.h"

TTOLKElementRelayDesign::TTOLKElementRelayDesign(const LanguageDocument* AlngSoubor, int32_t nEct) : TTOLKElement(AlngSoubor, nEct) {}
