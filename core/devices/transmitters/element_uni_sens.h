#pragma once
#include <cstdint>

#include "core/model/element.h"

// Device element of its family; until the family's own behaviour is added it behaves as
// the common element.
class TTOLKElementUniSens : public TTOLKElement {
public:
    explicit TTOLKElementUniSens(const LanguageDocument* AlngSoubor = nullptr, int32_t nEct = ectUnknown);
};
