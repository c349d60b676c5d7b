#include "core/devices/actors/element_relay8.h"

TTOLKElementRelay8::TTOLKElementRelay8(const LanguageDocument* AlngSoubor, int32_t nEct) : TTOLKElement(AlngSoubor, nEct) {}
