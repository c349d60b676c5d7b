#include "core/devices/transmitters/element_pyxo.h"

TTOLKElementPyxo::TTOLKElementPyxo(const LanguageDocument* AlngSoubor, int32_t nEct) : TTOLKElement(AlngSoubor, nEct) {}
