#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/devices/gateways/gatix_cfg_reg_map.h"

class TEIOClass;
class TTOLKElement;
class TTOLKObject;
class TGatixElementList;

// The gateway's register image: one 16-bit word per Modbus holding register.
inline constexpr size_t kGatixImageWords = 65536;
using TGatixModbusTemp = std::array<uint16_t, kGatixImageWords>;

// One Modbus object of the gateway (an object type of the register map and an index within
// it) with its row on the setup page, the radio device tied to it and a copy of its
// configuration block. Nodes live in a TGatixElementList, which owns them.
class TGatixElement {
public:
    TGatixElement() = default;
    TGatixElement(const TGatixElement&) = delete;
    TGatixElement& operator=(const TGatixElement&) = delete;
    ~TGatixElement();

    TGatixElement* Next() const { return Next_.get(); }
    TGatixElement* Prev() const { return Prev_; }

    TTOLKElement* Prvek = nullptr;  // not owned
    TTOLKObject* Kanal = nullptr;   // not owned
    int32_t MBType = -1;
    int32_t MBIndex = -1;
    int32_t MBAddr = 0;
    int32_t MBCfgAddr = 0;
    int32_t MBCfgSize = 0;
    std::vector<uint16_t> MBConfigArray;
    int32_t RowIndex = 0;
    std::string Popis;

    // Words 0-1 and 2-3 of the configuration block as 32-bit values, high word first.
    int32_t MBConfigDef() const { return GetMBConfigReg(0, 4); }
    void SetMBConfigDef(int32_t value) { SetMBConfigReg(0, 4, value); }
    int32_t MBConfigExtDef() const { return GetMBConfigReg(2, 4); }
    void SetMBConfigExtDef(int32_t value) { SetMBConfigReg(2, 4, value); }

    // The next node after this one with the type; nullptr when none.
    TGatixElement* FindNext(int32_t nMBType) const;
    // Sets type, values and description of a node tied to no device or object; returns -1.
    int32_t InitElement(const TEIOClass* nPrvek, int32_t nMBType, int32_t nMBConfigDef, int32_t nMBConfigExtDef,
                        std::string_view nPopis);
    // Sets the description and both values, the block growing to 4 words; returns 0.
    int32_t VirtualSetValue(int32_t nMBConfigDef, int32_t nMBConfigExtDef, std::string_view nPopis);
    // Addresses of the node's blocks from the map; the configuration address, or the data
    // address with resultStateAddr, 0 when there is none.
    int32_t UpdateMBData(const TZ9GatixCfgRegMap& nMBCM, bool resultStateAddr);
    // The configuration block from / into the register image; a block reaching past the
    // image's end is cut there. Both return the configuration address.
    int32_t ReadMBConfig(const TZ9GatixCfgRegMap& nMBCM, std::span<const uint16_t> nModbusTemp);
    int32_t WriteMBConfig(const TZ9GatixCfgRegMap& nMBCM, std::span<uint16_t> nModbusTemp);
    // ResultSize 4: words RegIndex and RegIndex+1; 2: word RegIndex; other sizes: byte |size|
    // counted from the high byte of word RegIndex, as on the wire. 0 when out of range.
    int32_t GetMBConfigReg(int32_t RegIndex, int32_t ResultSize) const;
    // Writes in the same forms (a ValueSize above 4 is a byte position too); returns newValue.
    int32_t SetMBConfigReg(int32_t RegIndex, int32_t ValueSize, int32_t newValue);

private:
    friend class TGatixElementList;
    std::unique_ptr<TGatixElement> Next_;
    TGatixElement* Prev_ = nullptr;
    const TGatixElementList* Owner_ = nullptr;
};

// The gateway's Modbus objects in page order: within one object type the nodes stand in
// the order of their RowIndex. Walks from the head visit at most 10,000 nodes. Node
// addresses stay valid until the node is deleted or cleared.
class TGatixElementList {
public:
    static constexpr int32_t kWalkLimit = 10000;

    TGatixElementList() = default;
    TGatixElementList(const TGatixElementList&) = delete;
    TGatixElementList& operator=(const TGatixElementList&) = delete;
    ~TGatixElementList();

    TGatixElement* First() const { return First_.get(); }

    // The node of the type in the row (the first of the type for a row below 1).
    TGatixElement* FindRow(int32_t nMBType, int32_t nRowIndex) const;
    // The node of the type with the index (the first of the type for an index below 1).
    TGatixElement* FindIndex(int32_t nMBType, int32_t nMBIndex) const;
    // Nodes of the type; of all types for a type below 1.
    int32_t Count(int32_t nMBType) const;
    // Renumbers the type's rows 1, 2, 3 ... in list order; their number (0 for a type below 1).
    int32_t Sort(int32_t nMBType, int32_t nSortType);
    // Frees every node of the type, every node for a type below 1; returns 0.
    int32_t ClearAll(int32_t nMBType);

    // Links the node in at row nRowIndex of its type: later rows of the type move down and
    // the node stands before the first of them (at the end when none); with a row of 0 or
    // below it takes the row after the type's last one, at the end. Returns the node.
    TGatixElement* Insert(std::unique_ptr<TGatixElement> node, int32_t nRowIndex);
    // Unlinks the node; later rows of its type move up. The caller gets the node (nullptr
    // when it is not in this list).
    std::unique_ptr<TGatixElement> Delete(TGatixElement* node);
    // Puts the node just before the node that held row nRowIndex; 1, or 0 when the node is
    // not in this list.
    int32_t Move(TGatixElement* node, int32_t nRowIndex);

private:
    std::unique_ptr<TGatixElement> Unlink(TGatixElement* node);
    // Links the node before `before`, or after `last` when there is none (first when both are null).
    void LinkBefore(std::unique_ptr<TGatixElement> node, TGatixElement* before, TGatixElement* last);

    std::unique_ptr<TGatixElement> First_;
};
