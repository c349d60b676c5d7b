#pragma once
#include <cstdint>

#include "core/model/cfg_record.h"

class TTOLKElement;

// Record types of the data node's configuration memory (memory image 1, a record list
// from address 0). Records of one type are numbered 1, 2, ... in list order, and the
// device addresses templates and variables by these numbers.
inline constexpr int32_t kDatixRecCapacity = 0;  // index 1, written by the device
inline constexpr int32_t kDatixRecTxMsg = 1;     // transmit templates 1..MaxTxMsg
inline constexpr int32_t kDatixRecRxMsg = 2;     // receive templates 1..MaxRxMsg
inline constexpr int32_t kDatixRecVariable = 3;  // variables 1..MaxVar
inline constexpr int32_t kDatixCfgBaseAddr = 0;

// What the device can hold: header data bytes 0..5 of the capacity record, each 255
// when the record or the byte is missing.
struct TDatixCapacities {
    uint8_t MaxTxMsg = 255;
    uint8_t MaxRxMsg = 255;
    uint8_t MaxVar = 255;
    uint8_t MaxFrameLen = 255;
    uint8_t MaxParam = 255;
    uint8_t MaxVarLen = 255;

    static TDatixCapacities FromRecord(const TTOLKCfgRecord* capacityRecord);
    // The capacity of a record type (templates and variables), 0 for other types.
    int32_t MaxOfType(int32_t recType) const;
};

// Read directly from the device's configuration memory.
TDatixCapacities DatixReadCapacities(const TTOLKElement* element);
// The type of variable n (bits 0-4 of its type byte), 0 when there is none.
int32_t DatixReadVarType(const TTOLKElement* element, int32_t varIndex);

// Deletes a template or variable from the list without renumbering the ones behind it:
// while a record of its type follows, it stays as a disabled record of header length 1
// and no data (2 bytes); the last one of its type leaves the list (rec becomes null).
void DatixDeleteRecord(TTOLKCfgRecord::Head& list, TTOLKCfgRecord*& rec);
