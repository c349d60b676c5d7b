#pragma once
#include <cstdint>
#include <string>

#include "core/model/message_port.h"

class TDeviceTree;
class TEIOClass;
class TTOLKElement;
class TTOLKObject;
class TTreeNode;

// A control taking part in a drag and drop: a device tree of the window, or a grid, known by
// its object name. A grid may offer the entry of its current row (the search grid does; the
// identification grid offers none, its entry is found by the ID selected there).
struct TDragControl {
    TDeviceTree* Tree = nullptr;
    bool Grid = false;
    std::string Name;
    TEIOClass* RowEntry = nullptr;

    bool IsTree() const { return Tree != nullptr; }
    bool SameControl(const TDragControl& other) const {
        return Tree == other.Tree && Grid == other.Grid && Name == other.Name;
    }
};

// Sender bits of the drag controls.
enum : int32_t {
    ddsProjectTree = 0x1,
    ddsLeftTree = 0x2,
    ddsRightTree = 0x4,
    ddsSearchTree = 0x8,
    ddsIdentGrid = 0x100,
    ddsVazbyGrid = 0x200,
    ddsVazbyZpetGrid = 0x400,
    ddsSearchGrid = 0x800,
};

// The control's sender bit by its name, ANDed with senderMask; with conv2ti its tree index
// (0 project, 1 inputs, 2 outputs, 3 search, -1 for anything else).
int32_t ddGetSenderType(const TDragControl& sender, int32_t senderMask, bool conv2ti);
// pData when it is an instance whose kind shares a bit with classTypeMask.
TEIOClass* ddGetEIOClassP(TEIOClass* pData, int32_t classTypeMask);
// The entry a control offers: a tree its selected node's data, a grid its row entry.
TEIOClass* ddGetEIOClass(const TDragControl& sender, int32_t classTypeMask, int32_t senderMask);
// The entry at a point of a tree (null for a grid).
TEIOClass* ddGetEIOClassXY(const TDragControl& sender, int32_t X, int32_t Y, int32_t classTypeMask,
                           int32_t senderMask);

// Decides what can be copied between two similar devices or channels (a channel's
// configuration, or all links of a device), from a source and a destination picked by a drag,
// and carries the copy out. None of the pointers is owned.
class TTOLKDevSimilar {
public:
    TTOLKDevSimilar() { Init(); }

    // No source, no destination.
    void Init();
    // Each stores and splits the entry and refreshes its device's firmware parameters;
    // nothing when the entry is already the current one.
    void SetSource(TEIOClass* nSourceEIO);
    void SetDest(TEIOClass* nDestEIO);
    // The channel (or, without one, the device) of an ID of the project's lists. Returns 0.
    int32_t SetSourceByID(int32_t nDevID, bool bIdentSource);
    // Source: the entry the source control offers; destination: the entry at X, Y of the
    // destination control. True when both were found.
    bool SetByDragAndDrop(const TDragControl& Sender, const TDragControl& Source, int32_t X, int32_t Y);
    // The drag stays within one tree.
    bool IsDDInSameTree(bool bNoSameDevice) const;
    // The drag comes from the search (search tree or grid) or from the identification grid.
    bool IsDDFromSearch() const;
    // Both devices have the same device type (with bit 15).
    bool IsFCCompatible() const;
    int32_t Analyse(TEIOClass* nSourceEIO, TEIOClass* nDestEIO, bool clearCache);

    // ---- a channel's configuration onto another channel ----
    bool IsCopyObjConfigAble() const;
    // Asks Yes/No/Cancel naming both channels; the button pressed (Cancel without both channels).
    int32_t CopyObjConfigMessageBox(const std::string& aCaption);
    // The question that box asks (both channels must be set).
    MessageRequest CopyObjConfigQuestion() const;
    bool CopyObjConfigProcess();

    // ---- all links of a device onto another device ----
    // The link copy is possible (a check-only run fits); with bDrop the user is asked and
    // only Yes gives true.
    bool IsCopyTxRecAble(bool bDrop, const std::string& aCaption);
    // The question of a link copy, from the counters of the last run (both devices must be set).
    MessageRequest CopyTxRecQuestion() const;
    // Counts the records and blocks; unless only checking, deletes the destination's occupied
    // records and copies the source's. True when the records fit (and, unless only checking,
    // every one was copied). Refuses before deleting anything when they cannot fit.
    bool CopyTxRecProcess(bool bOnlyCheck);

    TDragControl ddDest;
    TDragControl ddSource;
    // The destination node under the mouse; null when the destination is no tree.
    TTreeNode* ddDestNode = nullptr;
    TEIOClass* SourceEIO = nullptr;
    TTOLKElement* SourceElement = nullptr;
    TTOLKObject* SourceObj = nullptr;
    TEIOClass* DestEIO = nullptr;
    TTOLKElement* DestElement = nullptr;
    TTOLKObject* DestObj = nullptr;
    // Cleared by every change; read by nothing.
    uint32_t lastResult = 0;
    // Of the last link-copy run: occupied source records, blocks of the destination's link
    // memory, occupied destination records (to be deleted), records copied.
    int32_t ctrSourceCount = 0;
    int32_t ctrDestSize = 0;
    int32_t ctrDestDelete = 0;
    int32_t ctrDestCount = 0;
};
