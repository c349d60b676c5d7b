/*
 * Edits the data node's record list for the variables and template pages. A record's number is its
 * position among the records of its type, so walking the list is enough to count or locate one.
 * Additions check the node's capacity before the list grows, and successful edits raise
 * ChangeCfgMem. Variables grow and shrink at the end, whereas a deleted template can leave a
 * placeholder that a later copy fills.
 */
#include "core/devices/datanode/datix_rec_list.h"

#include "core/devices/datanode/datix_cfg_mem.h"
#include "core/devices/datanode/datix_msg_templates.h"
#include "core/devices/datanode/datix_setup_state.h"
#include "core/devices/datanode/datix_var_values.h"
#include "core/devices/datanode/datix_variable.h"

namespace {

constexpr int32_t kMaxIndex = TTOLKCfgRecord::kMaxRecordsOfType;

bool OfType(const TTOLKCfgRecord& rec, int32_t recType) { return rec.GetRecType() == (recType & 7); }

// The number of a record within its type, 0 when it is not in the list.
int32_t NumberOf(const TTOLKCfgRecord::Head& list, const TTOLKCfgRecord* rec) {
    // Counting before comparing makes the first record of a type number 1, which frees 0 to mean
    // absent; callers use that as a membership test.
    int32_t n = 0;
    for (const TTOLKCfgRecord* r = list.get(); r; r = r->Next()) {
        if (r->GetRecType() == rec->GetRecType()) ++n;
        if (r == rec) return n;
    }
    return 0;
}

}  // namespace

int32_t DatixRecCount(const TTOLKCfgRecord::Head& list, int32_t recType, int32_t capacity) {
    int32_t n = 0;
    // The walk ends once n reaches the capacity, so surplus records stay uncounted: five of the
    // type with a capacity of 3 give 3.
    for (const TTOLKCfgRecord* r = list.get(); r && n < capacity; r = r->Next())
        if (OfType(*r, recType)) ++n;
    return n;
}

int32_t DatixRecCount(const TDatixSetupState& state, int32_t recType) {
    return DatixRecCount(state.CfgRec, recType, state.Caps.MaxOfType(recType));
}

int32_t DatixVarTypeOrDefault(const TTOLKCfgRecord::Head& list, int32_t number) {
    if (number < 1) return kDatixVarINT32;
    const TTOLKCfgRecord* rec = TTOLKCfgRecord::GetRecOfIndex(list, kDatixRecVariable, number);
    return rec ? DatixVarTypeOf(*rec) : kDatixVarINT32;
}

TTOLKCfgRecord* DatixAddVariable(TDatixSetupState& state, int32_t varType) {
    const int32_t count = DatixRecCount(state, kDatixRecVariable);
    if (count >= state.Caps.MaxVar) return nullptr;
    TTOLKCfgRecord* rec = TTOLKCfgRecord::AddRecIndex(state.CfgRec, kDatixRecVariable, count + 1, kMaxIndex);
    if (!rec) return nullptr;
    // Header, type and name are set in full, so the variable does not depend on what a fresh
    // record starts with.
    rec->SetRecType(kDatixRecVariable, false, 2, 0);
    rec->SetHeaderData(0, static_cast<uint8_t>(varType & kDatixVarTypeMask));
    rec->Note.clear();
    rec->Change = true;
    state.ChangeCfgMem = true;
    return rec;
}

bool DatixRemoveLastVariable(TDatixSetupState& state) {
    const int32_t count = DatixRecCount(state, kDatixRecVariable);
    TTOLKCfgRecord* rec = TTOLKCfgRecord::GetRecOfIndex(state.CfgRec, kDatixRecVariable, count);
    if (count < 1 || !rec) return false;
    TTOLKCfgRecord::DeleteRec(state.CfgRec, rec);
    state.ChangeCfgMem = true;
    return true;
}

TTOLKCfgRecord* DatixAddMsgTemplate(TDatixSetupState& state, int32_t recType, const std::vector<ComboListItem>& items,
                                    int32_t key, bool& built) {
    built = false;
    if (DatixRecCount(state, recType) >= state.Caps.MaxOfType(recType)) return nullptr;
    TTOLKCfgRecord* rec = TTOLKCfgRecord::AddRec(state.CfgRec, recType, kMaxIndex);
    if (!rec) return nullptr;
    rec->Change = true;
    state.ChangeCfgMem = true;
    // The record is already in the list and marked changed here, so after a result below 2 the
    // caller still gets it, with `built` false.
    built = ApplyMsgTemplateItem(items, key, rec) >= 2;
    return rec;
}

void DatixDeleteMsgTemplate(TDatixSetupState& state, TTOLKCfgRecord* rec) {
    if (!rec || NumberOf(state.CfgRec, rec) == 0) return;
    DatixDeleteRecord(state.CfgRec, rec);
    state.ChangeCfgMem = true;
}

TTOLKCfgRecord* DatixCloneMsgTemplate(TDatixSetupState& state, const TTOLKCfgRecord* source) {
    if (!source || NumberOf(state.CfgRec, source) == 0) return nullptr;
    const int32_t type = source->GetRecType();
    TTOLKCfgRecord* target = nullptr;
    // The first placeholder wins: with template 2 of 1, 2, 3 deleted, the copy becomes number 2
    // and 3 keeps its number. Reusing one leaves the count as it was, so the capacity is tested
    // just for appending.
    for (TTOLKCfgRecord* r = state.CfgRec.get(); r && !target; r = r->Next())
        if (r->GetRecType() == type && r->IsDisabled() && r->iRecLen == 2) target = r;
    if (!target) {
        if (DatixRecCount(state, type) >= state.Caps.MaxOfType(type)) return nullptr;
        target = TTOLKCfgRecord::AddRec(state.CfgRec, type, kMaxIndex);
        if (!target) return nullptr;
    }
    target->CloneFrom(source);
    target->Change = true;
    state.ChangeCfgMem = true;
    return target;
}
