#include "core/devices/actors/element_roll_design.h"

TTOLKElementRollDesign::TTOLKElementRollDesign(const LanguageDocument* AlngSoubor, int32_t nEct) : TTOLKElement(AlngSoubor, nEct) {}
