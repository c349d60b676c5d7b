/*
 * Reads capacities and variable types from the data node's configuration records and deletes
 * records from an edited list. The readers search the element's memory directly, while deletion
 * works on a list the caller holds.
 */
#include "core/devices/datanode/datix_cfg_mem.h"

#include "core/devices/datanode/datix_variable.h"

TDatixCapacities TDatixCapacities::FromRecord(const TTOLKCfgRecord* capacityRecord) {
    TDatixCapacities caps;
    if (!capacityRecord) return caps;
    // A byte the record lacks reads as 255, the same value the defaults give when there is no
    // record at all.
    const auto byte = [&](int32_t i) { return static_cast<uint8_t>(capacityRecord->GetHeaderData(i, 255)); };
    caps.MaxTxMsg = byte(0);
    caps.MaxRxMsg = byte(1);
    caps.MaxVar = byte(2);
    caps.MaxFrameLen = byte(3);
    caps.MaxParam = byte(4);
    caps.MaxVarLen = byte(5);
    return caps;
}

int32_t TDatixCapacities::MaxOfType(int32_t recType) const {
    switch (recType) {
        case kDatixRecTxMsg: return MaxTxMsg;
        case kDatixRecRxMsg: return MaxRxMsg;
        case kDatixRecVariable: return MaxVar;
        default: return 0;
    }
}

TDatixCapacities DatixReadCapacities(const TTOLKElement* element) {
    const TTOLKCfgRecord::Head rec = TTOLKCfgRecord::SearchCfgRec(element, kDatixCfgBaseAddr, kDatixRecCapacity, 1);
    return TDatixCapacities::FromRecord(rec.get());
}

int32_t DatixReadVarType(const TTOLKElement* element, int32_t varIndex) {
    // Records are numbered from 1, so a lower index has no type and is not searched for.
    if (varIndex < 1) return 0;
    const int32_t typeByte = TTOLKCfgRecord::SearchCfgRecAndReadHeaderByte(element, kDatixCfgBaseAddr,
                                                                          kDatixRecVariable, varIndex, 0, 0);
    return typeByte & kDatixVarTypeMask;
}

void DatixDeleteRecord(TTOLKCfgRecord::Head& list, TTOLKCfgRecord*& rec) {
    if (!rec) return;
    // Deleting variable 2 of 3 keeps a disabled record in its place, so variable 3 keeps its
    // number. Here rec stays valid and points to that placeholder.
    if (rec->GetNextSameTypeRec()) {
        rec->SetRecType(rec->GetRecType(), true, 1, 0);
        rec->Note.clear();
        rec->Change = true;
        return;
    }
    TTOLKCfgRecord::DeleteRec(list, rec);
}
