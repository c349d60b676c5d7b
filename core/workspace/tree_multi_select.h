#pragma once
#include <cstdint>
#include <vector>

class TEIOClass;
class TTOLKObject;
class TTreeNode;

// Flags of a multi-selection item.
enum : uint32_t {
    tmsObject = 0x01,
    tmsDuplicate = 0x08,
    tmsToErase = 0x10,
    tmsToRead = 0x20,
    tmsToWrite = 0x40,
    tmsChanged = 0x80,
};

// Counter indexes of GetCounter; 4 to 7 are also the bit numbers of the item flags.
enum : int32_t {
    tmsCntObject = 0,
    tmsCntElement = 1,
    tmsCntToErase = 4,
    tmsCntToRead = 5,
    tmsCntToWrite = 6,
    tmsCntChanged = 7,
};

struct TTOLKTreeMultiSelectItem {
    bool Selected = false;
    // Object address of the object (its low 24 bits are the device ID).
    int32_t SelExtID = 0;
    TEIOClass* SelEIOClass = nullptr;
    // An earlier item has the same device.
    bool DuplicateElement = false;
    uint32_t Flags = 0;
    int32_t Status = 0;
};

// The objects below one branch of a device tree, flagged by what may be done with their
// devices, so that a command can be applied to all of them.
class TTOLKTreeMultiSelect {
public:
    // Capacity nCapacity, no items, counters 0.
    void Init(int32_t nCapacity);
    void Clear() { Init(0); }
    void ClearCnt();
    // Appends an item and analyses it; its index.
    int32_t AddItem(TEIOClass* nEIOClass, bool nSelected);
    void ItemAnalyse(int32_t Index, TTOLKObject* TempObject);
    void IncCnt(uint32_t aFlags);
    // With a node: one item for every object node below it (Init(1000) first); without one
    // only the counters are cleared. 0.
    int32_t TreeBranchAnalyse(const TTreeNode* aBranchNode, int32_t nMode);
    int32_t TreeBranchProcess(const TTreeNode* aBranchNode, int32_t nCmd);
    // Counters 0, 1 and 4 to 7; 0 for any other index.
    int32_t GetCounter(int32_t cntIndex) const;
    bool IsCounter(int32_t cntIndex) const { return GetCounter(cntIndex) > 0; }
    // The object of item index when its flag bit nCmd is set (and, with NoDuplicateElement, it
    // is not a duplicate); null otherwise.
    TTOLKObject* GetProcessTolkObject(int32_t index, int32_t nCmd, bool NoDuplicateElement) const;

    std::vector<TTOLKTreeMultiSelectItem> Items;
    int32_t Count = 0;
    int32_t cntObject = 0;
    int32_t cntElement = 0;
    int32_t cntElementToErase = 0;
    int32_t cntElementChanged = 0;
    int32_t cntElementToWrite = 0;
    int32_t cntElementToRead = 0;
};

// The counters of a multi-selection that may be missing (0 then).
int32_t GetCounter(const TTOLKTreeMultiSelect* selection, int32_t cntIndex);
bool IsCounter(const TTOLKTreeMultiSelect* selection, int32_t cntIndex);
