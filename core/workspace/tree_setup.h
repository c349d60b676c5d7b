#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/workspace/tree_multi_select.h"

class IniFile;
class ITreeToolControl;
class ITreeToolPanel;
class TDeviceTree;
class TEIOClass;
class TTOLKElement;
class TTOLKObject;
class TTOLKTreeFilter;
class TTreeNode;

// Grouping bits of a tree level (the tree cache uses the same bits).
enum : uint8_t {
    kTreeLevelDeviceGroup = 0x80,
    kTreeLevelSection = 0x40,
    kTreeLevelFloor = 0x20,
    kTreeLevelRoom = 0x10,
    kTreeLevelFC = 0x08,
    kTreeLevelObjectType = 0x04,
    kTreeLevelDevice = 0x02,
};

// The check boxes of the tree view setup dialog; the section box's tag holds the place mode.
struct TTreeSetupBoxes {
    bool DeviceGroup = false;
    bool Section = false;
    bool Device = false;
    bool ObjectType = false;
    bool FC = false;
    bool Room = false;
    bool Floor = false;
    int32_t SectionTag = 0;
};

// Grouping and display setup of one device tree. The grouping is kept per level
// (LevelMask, level 0 the root nodes, the first zero entry the object level) and
// exchanged as a 32-bit mask of eight nibbles, each the 1-based level of one kind:
// device group (bits 28-31), section, floor, room, device type, object type, device
// (bits 4-7), and in bits 0-3 the place mode. $1010 groups devices by type; $10 puts
// the devices at the root.
class TTOLKTreeSetup {
public:
    static constexpr int kLevels = 9;

    // Clears the levels and applies the initial mask. The tree and its tool panel are not owned;
    // either may be missing (the search tree has no panel).
    TTOLKTreeSetup(int32_t nTreeIndex, uint32_t initHexMask, TDeviceTree* nTree = nullptr,
                   ITreeToolPanel* nTreeTopPanel = nullptr);
    ~TTOLKTreeSetup();
    TTOLKTreeSetup(const TTOLKTreeSetup&) = delete;
    TTOLKTreeSetup& operator=(const TTOLKTreeSetup&) = delete;

    // No device level, all levels empty, place mode 0.
    void Clear();
    void SetByHexMask(uint32_t hexMask);
    // Places the kind's bits at a level (a level below 0 removes them from every level).
    // Place kinds share a level with each other, the two type kinds share one, and the
    // device always has a level of its own: of two that cannot share, the smaller moves
    // one level down. Always asks for the tree to be rebuilt.
    void SetLevelMask(uint8_t aBits, int32_t aLevel, bool clearBefore);
    // aOffset plus the first level holding a bit of aMask, or aOffset - 1 when none does.
    int32_t GetLevelByMask(uint8_t aMask, int32_t aOffset) const;

    bool DeviceGroup() const { return HasLevel(kTreeLevelDeviceGroup); }
    bool Section() const { return HasLevel(kTreeLevelSection); }
    bool Floor() const { return HasLevel(kTreeLevelFloor); }
    bool Room() const { return HasLevel(kTreeLevelRoom); }
    bool PlaceBranch() const { return HasLevel(0xF0); }
    bool FC() const { return HasLevel(kTreeLevelFC); }
    bool ObjectType() const { return HasLevel(kTreeLevelObjectType); }
    bool TypeBranch() const { return HasLevel(0x0C); }

    // The grouping from a settings section: a key of 0 or more replaces the kind's nibble
    // of defaultMask (0 leaves the kind out). True when read.
    bool LoadFromIniFile(IniFile& Ini, const std::string& IniSection, uint32_t defaultMask);
    void SaveToIniFile(IniFile& Ini, const std::string& IniSection) const;
    // The grouping of the tree view setup dialog: each checked kind at level 1, which the
    // merging rules spread over levels; floor only with section, room only with floor.
    void LoadFromCheckBoxes(const TTreeSetupBoxes& boxes);

    // ---- keeping the tree in step with the project (tree_refresh.cpp) ----
    // Brings the tree in step with the device list starting at APrvniPrvek: a first pass marks
    // what passes the filter, the existing nodes are walked and kept, refreshed or deleted, the
    // missing objects are added and the tree is sorted by text. Without a device list the tree
    // is emptied; it is rebuilt from nothing after a grouping change or above 100 removals. A
    // given tree or filter replaces the stored one.
    void TreeRefresh(TDeviceTree* ATreeView, TTOLKTreeFilter* AFilter, TTOLKElement* APrvniPrvek);
    // Releases every node's data and deletes all nodes (of ATreeView, else of the stored tree).
    void TreeClear(TDeviceTree* ATreeView = nullptr);
    // Places one object level by level along NodeHistory. With aObjNode given, confirms that the
    // node's path matches the object's groups (refreshing it); else finds or creates the path
    // and returns the object's node in aObjNode.
    // With deviceOnly the path ends at the object's device: the node of a device the tree lists
    // by itself (at the object level when the tree has no device level).
    bool AddObjectNode(TTreeNode*& aObjNode, TTOLKObject* aObj, bool deviceOnly = false);
    TTreeNode* CreateNewNode(TTreeNode* aParentNode, TTOLKObject* aObj, uint8_t aTreeCacheMask, int32_t aEIO);
    bool CompareNodeAndObject(const TTreeNode* aObjNode, const TTOLKObject* aObj, uint8_t aMask, int32_t aEIO) const;
    // The comparison masks of the levels in aMask.
    void TreeCacheMaskExpand(uint8_t aMask);
    // Fills a node whose data is not in sync from the cache; true when it did.
    bool UpdateAndSyncNode(TTreeNode* aNode);
    // Releases the node's claim on its data (kind 0 or below: read from the node) and returns the
    // next node in tree order (nextTreeMode 1), the next sibling (2) or null; deletes on request.
    TTreeNode* FreeNode(TTreeNode* aNode, int32_t aNodeEIOType, int32_t nextTreeMode, bool DeleteNode);
    void ClearNodeHistory(int32_t nLevel);
    TEIOClass* GetNodeEIO(const TTreeNode* aNode) const;
    int32_t GetNodeEIOType(const TTreeNode* aNode) const;
    int32_t GetNodeEIOTypeAndSync(const TTreeNode* aNode, int32_t& aSync) const;
    int32_t GetNodeTreeSync(const TTreeNode* aNode) const;
    bool SetNodeTreeSync(const TTreeNode* aNode, int32_t aSync);

    // ---- finding nodes, expanding and collapsing (tree_nodes.cpp) ----
    // The node of an object (or, with altElementToo 1, of its device when the object has none);
    // the device must be in the project lists.
    TTreeNode* SearchNodeByEIO(TEIOClass* nEIO, int32_t altElementToo, bool autoSelect);
    // The same for an object address or a device ID ($4xxxxxxx: a device ID in the low 24 bits).
    TTreeNode* SearchNodeByID(int32_t nID, int32_t altElementToo, bool autoSelect);
    TTreeNode* SearchNodeByXY(int32_t X, int32_t Y, bool autoSelect);
    // Commands 50 expand all, 51 expand the node, 52 collapse all, 53 collapse the others; node
    // null: the selected one. 1 when done.
    int32_t NodeCmd(int32_t tagvalue, TTreeNode* node);
    // Visible-row number (1-based) of the top item, 0 without one.
    int32_t GetTopNodeRowIndex(bool research);
    // Both accept a missing tree setup (reading gives false).
    static void DeferredOnChangeSet(TTOLKTreeSetup* setup);
    static bool DeferredOnChange(TTOLKTreeSetup* setup, bool clear);
    void ExpColSet(TTreeNode* ecNode) { iExpCol = ecNode; }
    TTreeNode* ExpColHappened(bool clear);
    // Replaces the multi-selection by an analysis of the branch (null: the selected node).
    void tmsAnalyse(TTreeNode* BranchNode);
    void tmsFree() { TreeMultiSelect.reset(); }

    // ---- the tool panel (tree_tool_protocol.cpp) ----
    // 1000 + 100 x tree index (the panel's owner tag), or 10 + tree index.
    int32_t ttpTag(bool shortTag) const;
    static int32_t ttpTagToTreeIndex(int32_t tag) { return tag / 100 - 10; }
    bool ttpIsActive() const;
    // Takes the panel; with nBlock its buttons start disabled.
    void ttpSetActive(bool nActive, bool nBlock);
    // tag := the sender's group tag; true when its hundreds are this tree's.
    bool ttpDecodeSenderTag(int32_t senderGroupTag, int32_t& tag) const;
    // A control of the panel by tag mod 100, only while this tree owns the panel.
    ITreeToolControl* ttpGetControl(int32_t tag) const;
    ITreeToolControl* ttpGetToolButton(int32_t tag) const;
    // nMask bit 0 applies visibility (nState bit 0), bit 1 enabled, bit 2 down.
    void ttpSetToolButton(int32_t tag, int32_t nState, int32_t nMask);
    // Clicks the button when it meets the requirements (1); without a button 40 and 41 run
    // directly (0).
    int32_t ttpClickOnToolButton(int32_t tag, bool rqVisible, bool rqEnabled);
    // Runs a tool command on TempEIO (null: the selection): 21 state page, 22 setup, 23 place,
    // 40 read, 41 write, 50-53 NodeCmd. NodeCmd's result, else 0.
    int32_t ttpEIOCmd(int32_t tag, TEIOClass* TempEIO);
    // Clicks the button of a key (Key becomes 0); the click's result.
    int32_t ttpShortcut(int32_t& Key, uint32_t Shift);
    // The keys the tree handles on key release.
    static bool ttpShortcutCheck(int32_t KeyWord, char16_t KeyChar);
    void ttpSetMaster(bool nActive, const std::string& nText);
    void ttpTreeToolUpdate(bool isOnline);
    TEIOClass* ttpGetSelectedEIO() const;
    TEIOClass* ttpEIOToolUpdate(TEIOClass* SelEIO, bool getFromTree);
    TEIOClass* ttpAllUpdate(TEIOClass* SelEIO, bool getFromTree, bool isOnline);

    bool iDeferredOnChange = false;
    TTreeNode* iExpCol = nullptr;
    int32_t iTreeTopItemIndex = 0;
    int32_t iTreeTopRowIndex = 0;
    uint8_t LevelPlaceDynamic = 0;
    std::array<uint8_t, kLevels> LevelMask{};
    bool DeviceBranch = false;
    TDeviceTree* Tree = nullptr;
    ITreeToolPanel* TreeTopPanel = nullptr;
    int32_t TreeIndex = 0;
    // The filter in use; not owned.
    TTOLKTreeFilter* Filter = nullptr;
    bool ClearTreeBeforeRefresh = false;
    // The node last used at each level: the path being built or walked.
    std::array<TTreeNode*, kLevels> NodeHistory{};
    int32_t NodeHistoryLevel = 0;
    uint32_t TreeCachePlaceMask = 0;
    uint32_t TreeCacheGroupsMask = 0;
    uint32_t TreeCacheTypeMask = 0;
    std::unique_ptr<TTOLKTreeMultiSelect> TreeMultiSelect;
    bool WasTreeOnChange = false;

private:
    bool HasLevel(uint8_t bits) const { return GetLevelByMask(bits, 0) >= 0; }
    bool ValidTreeIndex() const { return TreeIndex >= 0 && TreeIndex < 4; }
    int32_t& Slot(TEIOClass& data) const;
    void MarkSynced(TEIOClass& data) const;
    // Refresh steps.
    int32_t MarkPassing(TTOLKElement* first, int32_t& passing);
    bool MarkObject(TTOLKObject& obj, int32_t& removals);
    void WalkTree();
    TTreeNode* WalkUp(TTreeNode* node, int32_t& depth);
    TTreeNode* DeleteWalked(TTreeNode* node, int32_t& depth);
    void AddMissing(TTOLKElement* first);
    // Devices listed by themselves, without channels (not read yet), as of this refresh.
    bool IsBareDevice(const TEIOClass* data) const;
    bool KeepsWithoutChildren(const TTreeNode* node) const;
    // Fills a node from its data's cache; a device listed by itself gets the hint to read it.
    void NodeLookUpdate(TEIOClass& data, TTreeNode* node);
    TTreeNode* FindMatchingChild(TTreeNode* parent, const TTOLKObject& obj, uint8_t mask, int32_t kind) const;
    void ForgetNode(const TTreeNode& node);

    std::vector<const TTOLKElement*> bareDevices_;
};
