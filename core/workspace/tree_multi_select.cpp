/*
 * Collects the channels below a tree node as a selection and counts what can be done with them.
 * TreeBranchAnalyse empties the selection, walks the branch and hands each channel to AddItem,
 * which marks repeated devices, derives the item's flags and adds them to the counters.
 * GetProcessTolkObject later gives out the channels by index for one command. The items hold plain
 * pointers to the tree's objects, so a selection must not be used after those are deleted.
 */
#include "core/workspace/tree_multi_select.h"

#include "core/model/element.h"
#include "core/model/object.h"
#include "core/workspace/device_tree.h"

namespace {

constexpr int32_t kBranchCapacity = 1000;
constexpr uint32_t kDeviceIdBits = 0xFFFFFF;
// Last element state bit: parts changed and waiting to be written.
constexpr int32_t kStateChangedParts = 0x10;

}  // namespace

void TTOLKTreeMultiSelect::Init(int32_t nCapacity) {
    // Items is sized to the capacity, while Count tells how many are in use. A negative capacity
    // gives an empty list.
    Items.assign(static_cast<size_t>(nCapacity > 0 ? nCapacity : 0), TTOLKTreeMultiSelectItem{});
    Count = 0;
    ClearCnt();
}

void TTOLKTreeMultiSelect::ClearCnt() {
    cntObject = 0;
    cntElement = 0;
    cntElementToErase = 0;
    cntElementChanged = 0;
    cntElementToWrite = 0;
    cntElementToRead = 0;
}

int32_t TTOLKTreeMultiSelect::AddItem(TEIOClass* nEIOClass, bool nSelected) {
    // The capacity is no limit, as the list grows by one when full. This has to come before the
    // reference to the item is taken, because resizing can move the items.
    if (Count >= static_cast<int32_t>(Items.size())) Items.resize(static_cast<size_t>(Count) + 1);
    const int32_t index = Count++;
    TTOLKTreeMultiSelectItem& item = Items[static_cast<size_t>(index)];
    item = TTOLKTreeMultiSelectItem{};
    item.Selected = nSelected;
    item.SelEIOClass = nEIOClass;
    TTOLKObject* object = IsTypeObject(nEIOClass) ? static_cast<TTOLKObject*>(nEIOClass) : nullptr;
    if (object) {
        item.SelExtID = object->GetObjID();
        const uint32_t device = static_cast<uint32_t>(item.SelExtID) & kDeviceIdBits;
        // Only earlier items are compared, so the first channel of a device stays unmarked: after
        // 0x40001234, the address 0x41001234 is a duplicate, both belonging to device 0x001234.
        for (int32_t i = 0; i < index; ++i)
            if ((static_cast<uint32_t>(Items[static_cast<size_t>(i)].SelExtID) & kDeviceIdBits) == device)
                item.DuplicateElement = true;
    }
    // Needs DuplicateElement to be settled, because the flags and the device counter depend on it.
    ItemAnalyse(index, object);
    return index;
}

void TTOLKTreeMultiSelect::ItemAnalyse(int32_t Index, TTOLKObject* TempObject) {
    if (Index < 0 || Index >= Count) return;
    TTOLKTreeMultiSelectItem& item = Items[static_cast<size_t>(Index)];
    uint32_t flags = 0;
    if (TempObject) {
        const TTOLKElement* device = TempObject->Parent;
        // A channel whose device is missing or not available can only be erased, not read or
        // written.
        if (!device || !device->IsRCAvailable()) flags = tmsObject | tmsToErase;
        else if (device->LastElementState & kStateChangedParts)
            flags = tmsObject | tmsToErase | tmsToRead | tmsToWrite | tmsChanged;
        else flags = tmsObject | tmsToErase | tmsToRead | tmsToWrite;
        if (item.DuplicateElement) flags |= tmsDuplicate;
    }
    item.Flags = flags;
    // The counters only go up, so analysing an item a second time without ClearCnt would count it
    // twice.
    IncCnt(flags);
}

void TTOLKTreeMultiSelect::IncCnt(uint32_t aFlags) {
    if (aFlags & tmsObject) ++cntObject;
    // Three channels of one device raise cntObject to 3 but cntElement only to 1.
    if (!(aFlags & tmsDuplicate)) ++cntElement;
    if (aFlags & tmsToErase) ++cntElementToErase;
    if (aFlags & tmsToRead) ++cntElementToRead;
    if (aFlags & tmsToWrite) ++cntElementToWrite;
    if (aFlags & tmsChanged) ++cntElementChanged;
}

int32_t TTOLKTreeMultiSelect::TreeBranchAnalyse(const TTreeNode* aBranchNode, int32_t /*nMode*/) {
    // Without a branch only the counters are reset; Items and Count stay as they were.
    if (!aBranchNode) {
        ClearCnt();
        return 0;
    }
    Init(kBranchCapacity);
    // GetNext also steps into nested nodes and on past the branch, so the parent test is what ends
    // the walk.
    for (TTreeNode* n = aBranchNode->GetFirstChild(); n && n->HasAsParent(aBranchNode); n = n->GetNext())
        if (IsTypeObject(n->Data())) AddItem(n->Data(), true);
    return 0;
}

int32_t TTOLKTreeMultiSelect::TreeBranchProcess(const TTreeNode* /*aBranchNode*/, int32_t /*nCmd*/) { return -1; }

int32_t TTOLKTreeMultiSelect::GetCounter(int32_t cntIndex) const {
    switch (cntIndex) {
    case tmsCntObject: return cntObject;
    case tmsCntElement: return cntElement;
    case tmsCntToErase: return cntElementToErase;
    case tmsCntToRead: return cntElementToRead;
    case tmsCntToWrite: return cntElementToWrite;
    case tmsCntChanged: return cntElementChanged;
    default: return 0;
    }
}

TTOLKObject* TTOLKTreeMultiSelect::GetProcessTolkObject(int32_t index, int32_t nCmd, bool NoDuplicateElement) const {
    // nCmd is a bit number in Flags: 2 asks for flag 0x4. The range up to 31 keeps the shift
    // within the 32 bits.
    if (index < 0 || index >= Count || nCmd < 0 || nCmd > 31) return nullptr;
    const TTOLKTreeMultiSelectItem& item = Items[static_cast<size_t>(index)];
    if (!(item.Flags & (1u << nCmd))) return nullptr;
    // Lets a command that works on whole devices meet each device once, through its first channel.
    if (NoDuplicateElement && item.DuplicateElement) return nullptr;
    return IsTypeObject(item.SelEIOClass) ? static_cast<TTOLKObject*>(item.SelEIOClass) : nullptr;
}

int32_t GetCounter(const TTOLKTreeMultiSelect* selection, int32_t cntIndex) {
    // No selection counts as an empty one.
    return selection ? selection->GetCounter(cntIndex) : 0;
}

bool IsCounter(const TTOLKTreeMultiSelect* selection, int32_t cntIndex) { return GetCounter(selection, cntIndex) > 0; }
