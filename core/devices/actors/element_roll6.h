#pragma once
#include <cstdint>

#include "core/model/element.h"

// Device element of its family; until the family's own behaviour is added it behaves as
// the common element.
class TTOLKElementRoll6 : public TTOLKElement {
public:
    explicit TTOLKElementRoll6(const LanguageDocument* AlngSoubor = nullptr, int32_t nEct = ectUnknown);
};
