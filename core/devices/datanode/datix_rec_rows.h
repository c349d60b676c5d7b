#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/model/combo_lists.h"

class LanguageDocument;
class TTOLKCfgRecord;
class TTOLKElement;

// Texts of the rows of the data node's variables and template pages.

// The variable types the node can hold, in the order INT32, FLOAT, MSGID, UINT32, then the
// texts of 1 to 19 characters: each whose value fits `maxVarLen` bytes and that has a name.
// Item data is the type.
std::vector<ComboListItem> DatixVarTypeItems(const TTOLKElement* element, int32_t maxVarLen);

// Number, type name (its text in `types`, else the number), values (power-on, then the
// enumeration in brackets or minimum and maximum; numeric types only) and name.
std::array<std::string, 4> DatixVarRow(const TTOLKCfgRecord& rec, int32_t number,
                                       const std::vector<ComboListItem>& types);
// Number, enabled or disabled, content (automatic form, macros shown) and note.
std::array<std::string, 4> DatixMsgRow(const TTOLKCfgRecord& rec, int32_t number, const LanguageDocument* doc);
