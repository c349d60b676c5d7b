#pragma once
#include <cstdint>
#include <string>

class TTOLKCfgRecord;
class TTOLKElement;

// Texts of the data node's variables and template headers, in the element's language
// (a null element: the program's language).

// "ObjData/Variables/VarType" + the type number; a text type 2..19 without its own text
// takes "ObjData/Variables/VarTypeStringN" with "%" replaced by the number; else "?".
std::string DatixVarTypeName(const TTOLKElement* element, int32_t varType);

// Modes of DatixValueIndexText.
inline constexpr int32_t kDatixIndexTxSource = 1;  // the transmit source list
inline constexpr int32_t kDatixIndexMacro = 2;     // the variable of a template macro

// The text of variable `number`. A negative number looks variable -number up in the list
// that `recordOrList` heads; otherwise `recordOrList` is the variable's record (null when
// there is none).
std::string DatixValueIndexText(const TTOLKCfgRecord* recordOrList, int32_t number, int32_t mode);

// The text of a transmit template's header byte H0..H5 (`value` -1: the field's caption);
// `forControl` gives the texts of the transmit setting, where 255 means "as the template says".
std::string DatixTxHeaderValueText(const TTOLKElement* element, int32_t field, int32_t value, bool forControl);
