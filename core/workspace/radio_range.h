#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/platform/date_time.h"
#include "core/workspace/radio_range_rules.h"

class TEIOClass;
class TMainWindowCore;
class TRF868SnifferKernel;
class TTOLKElement;
struct TDetectRssiData;

// One station of the radio range view: slot 0 the transceiver, 1-4 devices the user chose.
struct TDosahSlot {
    int Index = 0;
    // Device ID, 0 for an empty slot.
    int32_t ID = 0;
    // The project device with that ID, looked up again at each update (none for slot 0); not owned.
    TTOLKElement* Prvek = nullptr;
    // Detection values of the pairs (this slot, slot k) and (slot k, this slot); -128 unknown.
    std::array<int8_t, 5> RssiTo{};
    std::array<int8_t, 5> RssiFrom{};
    // The neighbours the user ticked for this slot's table.
    std::array<bool, 5> ShowLine{};
    // A scan has ended since the slot took its device, with the device in it.
    bool Scanned = false;
    // The slot's place in that scan's chain: 0 the transceiver, then the devices in slot order;
    // -1 not in it.
    int ScanPlace = -1;
};

inline constexpr int kDosahSlots = 5;

// The radio range view without its drawing: the five slots, what may be dropped into them, the
// scan through the message layer's detection and the storing of its result in the devices'
// signal histories. It reads and sets the window core's fields of the view (DosahIsRun,
// DosahInputSelected, DosahInputWithRoute) and registers its reset before a project change.
class TRadioRange {
public:
    explicit TRadioRange(TMainWindowCore& core);
    ~TRadioRange();
    TRadioRange(const TRadioRange&) = delete;
    TRadioRange& operator=(const TRadioRange&) = delete;

    std::array<TDosahSlot, kDosahSlots> DosahData;
    // The message layer whose detection the scan runs: the window's (a test may give another).
    TRF868SnifferKernel* Sniffer;

    // A slot's ID and device; all its values unknown.
    void DosahSlotSet(int slot, int32_t id, TTOLKElement* device);
    // Slot i's ID, 0 outside 0-4 (the route command reads them).
    int32_t SlotID(int slot) const;
    // The detection table's values of the slots' pairs.
    void DosahTakeDetectResult(const TDetectRssiData& detect);
    // The update's data part: slot 0 the transceiver, the slots' devices looked up, the
    // detection's values taken, and a finished scan's values stored once.
    void Update();
    // Whether the scan button is shown (the transceiver is open) and may be pressed (no
    // detection is under way).
    bool ScanVisible() const;
    bool ScanEnabled() const;
    void DosahScanBtnClick();
    // The values of a finished scan into the slots' devices' histories, timed now.
    void DosahStoreRssi(TDateTime now);

    // Drag tests; the accepted device becomes DosahInputSelected. From the project tree: the
    // node's device (an object's device); from another slot: the device it holds.
    bool DosahDragAcceptTree(int targetSlot, TEIOClass* node);
    bool DosahDragAcceptSlot(int targetSlot, int sourceSlot);
    // The drop of DosahInputSelected onto targetSlot, from the tree (sourceSlot -1) or a slot.
    void DosahDragDrop(int targetSlot, int sourceSlot);
    // The add button of a slot: the project tree's selected node dropped onto it.
    void DosahRFxAddBtnClick(int slot);
    // The tree popup's commands: slot 4's add button, with the device's repeaters or without.
    void DosahRF4AddBtn(bool withRoute);
    void DosahRF1DelBtnClick(int slot);
    // A neighbour panel: whether the slot's table lists that neighbour.
    void DosahRF0Panel0Click(int slot, int neighbour);
    // Right button on an occupied slot 1-4 with a project device: the tree popup for it.
    void DosahDevice0GroupMouseUp(int slot);
    // Developers: four fixed IDs without devices.
    void DosahStredPanelDblClick();
    // Slots 1-4 emptied, nothing pending.
    void DosahReset();

    // What the scan has done for the pair of slots p and i, for the reason of a missing value.
    TDosahScan ScanOf(int p, int i) const;
    // How far the last scan's message got along its chain (a place of ScanPlace).
    int ScanReached() const { return scanReached_; }
    // The scan's message goes from the transceiver through the occupied slots in order: a device
    // reached through repeaters is reached only when those stand, in their order, in the
    // occupied slots right before it. Their IDs ("2F0101, 2F0102") when they do not; empty
    // when they do or the device needs none.
    std::string MissingRepeaters(int slot) const;

    // Redraw after a change of the slots (the drawing side sets it).
    std::function<void()> OnChanged;

private:
    void Changed();
    TTOLKElement* DeviceOf(int32_t id) const;
    // A slot's index in the detection's IDs: 0 for the transceiver, -1 when it is not there.
    int DetectIndexOf(int slot, const TDetectRssiData& detect) const;
    // The ended scan: which slots it ran with, their places in its chain and how far it got.
    void TakeScanEnd(const TDetectRssiData& detect);

    TMainWindowCore& core_;
    int scanReached_ = 0;
};
