#pragma once
#include <cstdint>

#include "core/model/element.h"

// Device element of its family; until the family's own behaviour is added it behaves as
// the common element.
class TTOLKElementCounter : public TTOLKElement {
public:
    explicit TTOLKElementCounter(const LanguageDocument* AlngSoubor = nullptr, int32_t nEct = ectUnknown);
};
