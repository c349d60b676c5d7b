/*
 * Keeps the gateway's data points in PID order and turns them into configuration lines and back. A
 * PID carries its value type in its ten-thousands, which serves both to derive a type from a PID
 * and to look for a free PID within a type's range. Init is the common reset for new, reused and
 * decoded points, so settings, item and logging have to be given after it. The searches rely on
 * the list's order, so a point whose PID changes must go through Sort.
 */
#include "core/devices/gateways/sbcgate_pid.h"

#include <string>

#include "core/devices/gateways/sbcgate_tsv.h"

namespace {

constexpr int32_t kPIDRangeSize = 10000;

// A mask field of a line; the present value unless the field holds a 16-bit number.
uint16_t MaskField(std::string_view line, int32_t index, uint16_t present) {
    const int32_t value = TSVGetIntField(line, index, present, kSbcgateDelim);
    return value >= 0 && value <= 0xFFFF ? static_cast<uint16_t>(value) : present;
}

void TextField(std::string_view line, int32_t index, std::string& text) {
    text = TSVGetField(line, index, text, kSbcgateDelim);
}

}  // namespace

uint8_t TSBCGATEPID::TypeFromPID(uint16_t aPID) {
    // Integer division gives the range: 23456 gives 2, Float, while 9999 gives 0 and 50000 gives
    // 5, which both end as Unknown.
    const int32_t range = aPID / kPIDRangeSize;
    return range >= kSbcgateInt32 && range <= kSbcgateString ? static_cast<uint8_t>(range) : kSbcgateUnknown;
}

void TSBCGATEPID::Init(int32_t nPID, int32_t nValueType) {
    Defined = false;
    // The PID comes first because the next line may derive the type from it. A negative nPID keeps
    // the present PID; a number above 16 bits would be cut, so the callers here check the range
    // beforehand.
    if (nPID >= 0) PID = static_cast<uint16_t>(nPID);
    ValueType = nValueType < 0 ? TypeFromPID(PID) : static_cast<uint8_t>(nValueType);
    OwnerMask = 0;
    ChangeMask = 0;
    for (std::string* text : {&MinValue, &MaxValue, &Step, &Resolution, &Scale, &PrefixName, &PostFixName, &RW})
        text->clear();
    OHItem.reset();
    LogEnabled = false;
    QzXml.ClearQzXml();
}

TSBCGATEPID* TSBCGATEPID::Search(uint16_t sPID) {
    // The direction is chosen once and trusts the ascending order. The walk does not stop where
    // sPID would have been; a missing PID is known only at the end of the chain or at the walk
    // limit.
    const bool forward = sPID > PID;
    TSBCGATEPID* node = this;
    for (int32_t visited = 0; node && visited < kSbcgateWalkLimit; ++visited) {
        if (node->PID == sPID) return node;
        node = forward ? node->Next() : node->Prev();
    }
    return nullptr;
}

TOPENHABITEM* TSBCGATEPID::AddOHItem(std::unique_ptr<TOPENHABITEM> existOHItem) {
    OHItem = existOHItem ? std::move(existOHItem) : std::make_unique<TOPENHABITEM>();
    // The PIDs of an item handed over are overwritten from RW as it stands now. NewSetting changes
    // RW without updating the item, so it has to run first.
    OHItem->PIDRD = RW.find('R') != std::string::npos ? PID : 0;
    OHItem->PIDWR = RW.find('W') != std::string::npos ? PID : 0;
    return OHItem.get();
}

int32_t TSBCGATEPID::NewSetting(int32_t nValueType, uint16_t nOwnerMask, uint16_t nChangeMask,
                                std::string_view nPrefixName, std::string_view nPostFixName, std::string_view nRW) {
    if (nValueType >= 0) ValueType = static_cast<uint8_t>(nValueType);
    OwnerMask = nOwnerMask;
    ChangeMask = nChangeMask;
    PrefixName = nPrefixName;
    PostFixName = nPostFixName;
    RW = nRW;
    Defined = true;
    return 0;
}

int32_t TSBCGATEPID::NewDistance(std::string_view nMinValue, std::string_view nMaxValue, std::string_view nStep,
                                 std::string_view nResolution, std::string_view nScale) {
    MinValue = nMinValue;
    MaxValue = nMaxValue;
    Step = nStep;
    Resolution = nResolution;
    Scale = nScale;
    return 0;
}

int32_t TSBCGATEPID::EncodeTSVLine(std::string& tsvline, std::string_view tsvtype) const {
    tsvline.clear();
    if (tsvtype == "PID") {
        TSVLineStart(tsvline, tsvtype, kSbcgateDelim);
        TSVSetIntField(tsvline, 1, PID, kSbcgateDelim);
        TSVSetIntField(tsvline, 2, ValueType, kSbcgateDelim);
        TSVSetIntField(tsvline, 3, OwnerMask, kSbcgateDelim);
        TSVSetIntField(tsvline, 4, ChangeMask, kSbcgateDelim);
        int32_t index = 5;
        // This order fixes fields 5 to 12 and must match the list in DecodeTSVLine, or texts would
        // be read back into the wrong members.
        for (const std::string* text :
             {&MinValue, &MaxValue, &Step, &Resolution, &Scale, &PrefixName, &PostFixName, &RW})
            TSVSetField(tsvline, index++, *text, kSbcgateDelim);
    } else if (tsvtype == "z9logd") {
        TSVLineStart(tsvline, tsvtype, kSbcgateDelim);
        TSVSetField(tsvline, 1, "1", kSbcgateDelim);
        TSVSetIntField(tsvline, 2, PID, kSbcgateDelim);
        TSVSetField(tsvline, 3, "???", kSbcgateDelim);
        TSVSetField(tsvline, 4, PrefixName, kSbcgateDelim);
    } else if (tsvtype == "qzxmle") {
        // The gateway software reads these six fields; the PID and the range are not in
        // the line, as in the files gateways already read.
        TSVLineStart(tsvline, tsvtype, kSbcgateDelim);
        TSVSetField(tsvline, 1, "2", kSbcgateDelim);
        TSVSetIntField(tsvline, 2, QzXml.EID, kSbcgateDelim);
        TSVSetField(tsvline, 3, QzXml.EType, kSbcgateDelim);
        TSVSetField(tsvline, 4, QzXml.Name, kSbcgateDelim);
        TSVSetIntField(tsvline, 5, QzXml.Enabled ? 1 : 0, kSbcgateDelim);
    } else {
        return -1;
    }
    return TSVFieldCount(tsvline, kSbcgateDelim);
}

int32_t TSBCGATEPID::DecodeTSVLine(std::string_view tsvLine) {
    // The kind is not checked: a line of another kind fails on its numbers or is read as
    // the fields stand.
    const int32_t nPID = TSVGetIntField(tsvLine, 1, -1, kSbcgateDelim);
    const int32_t nValueType = TSVGetIntField(tsvLine, 2, -1, kSbcgateDelim);
    if (nPID < 0 || nPID > 0xFFFF || nValueType <= 0 || nValueType > 0xFF) return -1;
    // Reached only with both numbers valid, so a refused line leaves the point as it was. Init
    // also drops the item, the logging and the QzXml entry and clears Defined, none of which a
    // "PID" line carries.
    Init(nPID, nValueType);
    OwnerMask = MaskField(tsvLine, 3, OwnerMask);
    ChangeMask = MaskField(tsvLine, 4, ChangeMask);
    int32_t index = 5;
    for (std::string* text : {&MinValue, &MaxValue, &Step, &Resolution, &Scale, &PrefixName, &PostFixName, &RW})
        TextField(tsvLine, index++, *text);
    return ValueType;
}

int32_t TSBCGATEPIDList::Insert(std::unique_ptr<TSBCGATEPID> node) {
    if (!node) return -1;
    int32_t passed = 0;
    TSBCGATEPID* before = First();
    // Equal PIDs are passed too, so a duplicate lands behind the earlier ones: 10001 put into
    // 10000, 10001, 10002 passes two points. Without a larger PID the pointer ends null and the
    // point goes last.
    while (before && before->PID <= node->PID) {
        before = before->Next();
        ++passed;
    }
    return list_.LinkBefore(std::move(node), before) ? passed : -1;
}

std::unique_ptr<TSBCGATEPID> TSBCGATEPIDList::Delete(TSBCGATEPID* node) { return list_.Unlink(node); }

int32_t TSBCGATEPIDList::Sort(TSBCGATEPID* node) {
    // The same object is unlinked and linked again, so pointers to it stay valid. A node that is
    // not in this list gives no owner, and nothing is inserted.
    if (std::unique_ptr<TSBCGATEPID> owned = list_.Unlink(node)) Insert(std::move(owned));
    return 0;
}

int32_t TSBCGATEPIDList::SearchFreePID(int32_t nPIDType) const {
    if (nPIDType < kSbcgateInt32 || nPIDType > kSbcgateString) return nPIDType;
    const int32_t rangeStart = nPIDType * kPIDRangeSize;
    int32_t candidate = rangeStart;
    for (const TSBCGATEPID* node = First(); node; node = node->Next()) {
        // Skips lower ranges and duplicates already counted. With 20000, 20001 and 20003 in use,
        // type 2 counts up to 20002, and 20003 then ends the loop at the gap.
        if (node->PID < candidate) continue;
        if (node->PID > candidate) break;
        ++candidate;
    }
    // In a full range the candidate reaches the next range's start. The type returned instead is
    // at most 4, so it cannot be mistaken for a PID.
    return candidate < rangeStart + kPIDRangeSize ? candidate : nPIDType;
}

TSBCGATEPID* TSBCGATEPIDList::InsertNewPID(int32_t nPIDType, int32_t PIDindex) {
    if (PIDindex > 0xFFFF) return nullptr;
    if (nPIDType < 0) {
        // PIDindex 20005 gives type 2 for that very PID; PIDindex 3 is itself the type, and the
        // new point gets a free PID from 30000 up.
        nPIDType = PIDindex > kSbcgateMaxSlotType ? TSBCGATEPID::TypeFromPID(static_cast<uint16_t>(PIDindex))
                                                  : PIDindex;
    }
    int32_t pid = PIDindex;
    if (PIDindex > kSbcgateMaxSlotType) {
        if (TSBCGATEPID* existing = Search(static_cast<uint16_t>(PIDindex))) {
            // The old settings and the item are wiped, but the point keeps its place because its
            // PID does not change.
            existing->Init(PIDindex, nPIDType);
            return existing;
        }
    } else {
        pid = SearchFreePID(nPIDType);
        if (pid <= kSbcgateMaxSlotType) return nullptr;
    }
    auto node = std::make_unique<TSBCGATEPID>();
    node->Init(pid, nPIDType);
    // Taken before the move, which leaves node empty.
    TSBCGATEPID* const made = node.get();
    return Insert(std::move(node)) >= 0 ? made : nullptr;
}
