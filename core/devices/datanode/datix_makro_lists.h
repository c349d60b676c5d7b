#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/model/combo_lists.h"

class LanguageDocument;
struct TDatixMakro;

// The lists with which the template editor shows and changes the macro at the caret,
// and when each list is shown. Item data: the type character's code, the width, the
// precision.

// "-" (0), then each type as its character, a blank and its text; receive templates
// also match "?" and "*".
std::vector<ComboListItem> DatixMakroTypeItems(const LanguageDocument* doc, bool forTx);
// Default (0) and the widths the type takes.
std::vector<ComboListItem> DatixMakroWidthItems(const LanguageDocument* doc, int32_t type);
// Default (0) and the precisions the type takes.
std::vector<ComboListItem> DatixMakroPrecisionItems(const LanguageDocument* doc, int32_t type);

// The texts of values the lists do not hold, added so that the macro shows as it is.
std::string DatixMakroTypeMissingText(int32_t type);
std::string DatixMakroWidthMissingText(int32_t width);
std::string DatixMakroPrecisionMissingText(int32_t precision);

// The captions of the width and precision lists for the type.
std::string DatixMakroWidthCaption(const LanguageDocument* doc, int32_t type);
std::string DatixMakroPrecisionCaption(const LanguageDocument* doc, int32_t type);

bool DatixMakroVariableShown(const TDatixMakro& makro);
bool DatixMakroWidthShown(const TDatixMakro& makro);
bool DatixMakroPrecisionShown(const TDatixMakro& makro);
