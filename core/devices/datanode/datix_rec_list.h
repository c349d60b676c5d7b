#pragma once
#include <cstdint>
#include <vector>

#include "core/model/cfg_record.h"
#include "core/model/combo_lists.h"

class TDatixSetupState;

// What the variables and template pages of the data node's setup dialog do to the record
// list. The device addresses variables and templates by their numbers within their type,
// so no operation renumbers a record that stays; every change sets ChangeCfgMem.

// Records of a type numbered 1, 2, ... up to the first missing number or the capacity.
int32_t DatixRecCount(const TTOLKCfgRecord::Head& list, int32_t recType, int32_t capacity);
// The page's count of a type: capped by the node's capacity of that type.
int32_t DatixRecCount(const TDatixSetupState& state, int32_t recType);

// The type of variable n, or INT32 when there is no such variable.
int32_t DatixVarTypeOrDefault(const TTOLKCfgRecord::Head& list, int32_t number);

// "+": below MaxVar, variable count + 1 becomes an enabled variable of the type with no values
// and no name. Null at the capacity.
TTOLKCfgRecord* DatixAddVariable(TDatixSetupState& state, int32_t varType);
// "-": the last counted variable leaves the list. False when there is none.
bool DatixRemoveLastVariable(TDatixSetupState& state);

// Adds a template of the type filled from the item of `key`. The record (null at the
// capacity); `built` is false when the item could not be applied, and the empty record stays.
TTOLKCfgRecord* DatixAddMsgTemplate(TDatixSetupState& state, int32_t recType, const std::vector<ComboListItem>& items,
                                    int32_t key, bool& built);
// Deletes a template: it stays as a disabled two-byte record while one of its type follows,
// the last one leaves the list.
void DatixDeleteMsgTemplate(TDatixSetupState& state, TTOLKCfgRecord* rec);
// Copies a template (length, header, data) into the first disabled two-byte record of its
// type, else into a new one at the end. The copy; null when a new one would pass the capacity.
TTOLKCfgRecord* DatixCloneMsgTemplate(TDatixSetupState& state, const TTOLKCfgRecord* source);
