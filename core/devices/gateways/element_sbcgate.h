#pragma once
#include <cstdint>

#include "core/model/element.h"

// Device element of its family; until the family's own behaviour is added it behaves as
// the common element.
class TTOLKElementSbcgate : public TTOLKElement {
public:
    explicit TTOLKElementSbcgate(const LanguageDocument* AlngSoubor = nullptr, int32_t nEct = ectUnknown);
};
