#pragma once
#include <cstdint>

#include "core/model/element.h"

// Device element of its family; until the family's own behaviour is added it behaves as
// the common element.
class TTOLKElementLuvo : public TTOLKElement {
public:
    explicit TTOLKElementLuvo(const LanguageDocument* AlngSoubor = nullptr, int32_t nEct = ectUnknown);
};
