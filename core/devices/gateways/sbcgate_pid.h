#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/devices/gateways/sbcgate_chain.h"
#include "core/devices/gateways/sbcgate_openhab_item.h"

// Value types of a data point; each but Unknown owns a range of 10,000 PIDs starting at
// 10,000 times the type.
inline constexpr uint8_t kSbcgateUnknown = 0;
inline constexpr uint8_t kSbcgateInt32 = 1;
inline constexpr uint8_t kSbcgateFloat = 2;
inline constexpr uint8_t kSbcgateBool = 3;
inline constexpr uint8_t kSbcgateString = 4;
// Slot values up to this one are value types, not PIDs.
inline constexpr int32_t kSbcgateMaxSlotType = 10;

// Owner and change masks hold two bits for each gateway driver a..h (0..7); driver a is
// the radio channel driver.
inline constexpr uint16_t SbcgateDriverMask(int32_t driver) { return static_cast<uint16_t>(3u << (2 * driver)); }
inline constexpr uint16_t kSbcgateDrvZ9CH = SbcgateDriverMask(0);
inline constexpr uint16_t kSbcgateDrvAll = 0xFFFF;

// A data point's entry for the XML export of the sibling tool.
struct TQZXMLE {
    bool Enabled = false;
    int32_t EID = 0;
    std::string EType;  // "SW", "ACT", "ROLL", "DIMM", "TMPSET", "SIG", "TEMP", "HUMI"
    std::string Range;
    std::string Name;

    void ClearQzXml() { *this = TQZXMLE{}; }
};

// One data point of the gateway. Points live in a TSBCGATEPIDList in ascending PID order.
class TSBCGATEPID : public TSbcgateLinks<TSBCGATEPID> {
public:
    TSBCGATEPID() { Init(-1, -1); }

    bool Defined = false;
    uint16_t PID = 0;
    uint8_t ValueType = kSbcgateUnknown;
    uint16_t OwnerMask = 0;
    uint16_t ChangeMask = 0;
    std::string MinValue;
    std::string MaxValue;
    std::string Step;
    std::string Resolution;
    std::string Scale;
    std::string PrefixName;
    std::string PostFixName;
    std::string RW;  // "", "R", "W" or "RW"
    bool LogEnabled = false;
    std::unique_ptr<TOPENHABITEM> OHItem;
    TQZXMLE QzXml;

    static uint8_t TypeFromPID(uint16_t aPID);

    // Forgets every setting: PID := nPID when it is 0 or more; the value type nValueType,
    // or the PID's when below 0; masks 0, texts empty, no item, no logging, no QzXml entry.
    void Init(int32_t nPID, int32_t nValueType);
    // The point with the PID, walking forward from this one for a larger PID and backward
    // for a smaller one; nullptr when none.
    TSBCGATEPID* Search(uint16_t sPID);
    // Gives the point the item (a new empty one without), replacing the present one; the
    // item reads the PID when RW has "R" and writes it when RW has "W".
    TOPENHABITEM* AddOHItem(std::unique_ptr<TOPENHABITEM> existOHItem = nullptr);
    void DeleteOHItem() { OHItem.reset(); }
    // The value type is kept when nValueType is below 0. Marks the point Defined; returns 0.
    int32_t NewSetting(int32_t nValueType, uint16_t nOwnerMask, uint16_t nChangeMask, std::string_view nPrefixName,
                       std::string_view nPostFixName, std::string_view nRW);
    int32_t NewDistance(std::string_view nMinValue, std::string_view nMaxValue, std::string_view nStep,
                        std::string_view nResolution, std::string_view nScale);

    // tsvtype "PID", "z9logd" or "qzxmle": that line, returns its field count; any other
    // kind an empty line and -1.
    int32_t EncodeTSVLine(std::string& tsvline, std::string_view tsvtype) const;
    // Reads a "PID" line: -1 unless it holds a 16-bit PID and a value type of 1 to 255;
    // else Init and the fields the line has; returns the value type. A point in a list
    // that changes its PID is put back in order with TSBCGATEPIDList::Sort.
    int32_t DecodeTSVLine(std::string_view tsvLine);
};

// The gateway's data points in ascending PID order (at most kSbcgateWalkLimit of them).
class TSBCGATEPIDList {
public:
    TSBCGATEPID* First() const { return list_.First(); }
    int32_t Count() const { return list_.Count(); }

    // Links the point in after every point with a lower or equal PID; the number of points
    // passed (0 at the head), -1 when the list is full (the point is freed).
    int32_t Insert(std::unique_ptr<TSBCGATEPID> node);
    // Unlinks the point; the caller gets it (nullptr when it is not in this list).
    std::unique_ptr<TSBCGATEPID> Delete(TSBCGATEPID* node);
    // Puts a point whose PID changed back in order; 0.
    int32_t Sort(TSBCGATEPID* node);
    TSBCGATEPID* Search(uint16_t sPID) const { return First() ? First()->Search(sPID) : nullptr; }
    // The lowest free PID of the value type (1..4); the type itself when its range is
    // full; any other type unchanged. A result of 10 or less means no PID is free.
    int32_t SearchFreePID(int32_t nPIDType) const;
    // PIDindex above 10 names a PID: that point, re-initialised (or made); else a new point
    // of the type with the lowest free PID. A type below 0 is taken from PIDindex. nullptr
    // when no PID is free, PIDindex is no 16-bit number or the list is full.
    TSBCGATEPID* InsertNewPID(int32_t nPIDType, int32_t PIDindex);
    void ClearAll() { list_.Clear(); }

private:
    TSbcgateList<TSBCGATEPID> list_;
};
