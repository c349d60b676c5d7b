#pragma once
#include <cstdint>

#include "core/model/element.h"

// Device element of its family; until the family's own behaviour is added it behaves as
// the common element.
class TTOLKElementRelay8 : public TTOLKElement {
public:
    explicit TTOLKElementRelay8(const LanguageDocument* AlngSoubor = nullptr, int32_t nEct = ectUnknown);
};
