#include "core/devices/transmitters/element_button4.h"

TTOLKElementButton4::TTOLKElementButton4(const LanguageDocument* AlngSoubor, int32_t nEct) : TTOLKElement(AlngSoubor, nEct) {}
