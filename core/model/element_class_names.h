#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Name of an element class type ("ectRelay8"), with "n=" in front when asked; the number
// alone for a value outside the enumeration.
std::string ElementClassTypeToStr(int32_t nECT, bool withPrefix);
// Class type of a name, any case; ectUnknown for a name that is none.
uint8_t StrToElementClassType(std::string_view aStr);
