/*
 * Keeps the five stations of the radio range view and fills them with signal values from the
 * message layer's detection table. Drops, buttons and the reset change slots through DosahSlotSet,
 * which forgets the values of the device that was there. The scan button hands the occupied slots
 * to Sniffer and raises DosahIsRun; each Update copies the table into the slots and, once the
 * detection has ended, stores the values in the devices' histories and notes how far the scan got.
 * ScanOf and MissingRepeaters use those notes and the routes to tell why a value is missing.
 */
#include "core/workspace/radio_range.h"

#include <vector>

#include "core/model/eio_class.h"
#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/program_context.h"
#include "core/model/route_ids.h"
#include "core/radio/detect_rssi_data.h"
#include "core/radio/sniffer_kernel.h"
#include "core/radio/tolk_kernel.h"
#include "core/workspace/main_window_core.h"
#include "core/workspace/view_modes.h"

namespace {

constexpr const char* kViewName = "range";
constexpr int8_t kUnknown = static_cast<int8_t>(kRssiUnknown);

bool DeviceSlot(int slot) { return slot >= 1 && slot < kDosahSlots; }

// Gateways that take part although they are no normal project device.
bool RangeGatewayFamily(int32_t id) {
    // The mask keeps the top byte and bit 15, so bit 15 must be clear as well: 0xE01234 gives
    // 0xE00000 and passes, 0xE09234 gives 0xE08000 and does not.
    const int32_t family = id & 0xFF8000;
    return family == 0xE00000 || family == 0xE10000 || family == 0xED0000 || family == 0xF80000;
}

// A detection value worth keeping in a device's history.
void StoreIfMeasured(TTOLKElement& device, int historySlot, int8_t value, TDateTime now, int32_t tid) {
    // For -128, zero and above the history stays as it was, so a pair without an answer does not
    // overwrite an earlier value.
    if (value < 0 && value != kUnknown) device.RssiSet(historySlot, value, now, tid);
}

}  // namespace

TRadioRange::TRadioRange(TMainWindowCore& core) : Sniffer(core.SnifferKernel.get()), core_(core) {
    for (int i = 0; i < kDosahSlots; ++i) {
        TDosahSlot& slot = DosahData[static_cast<size_t>(i)];
        slot.Index = i;
        // The value arrays of a new slot hold 0, which is not the unknown mark, so every slot goes
        // through the setter once.
        DosahSlotSet(i, 0, nullptr);
        // Slot 0 lists every device; the others their neighbours in the chain.
        for (int k = 0; k < kDosahSlots; ++k)
            slot.ShowLine[static_cast<size_t>(k)] = i == 0 ? k != 0 : (k == i - 1 || k == i + 1);
    }
    // The step captures this object, so the destructor has to remove it under the same name.
    core_.ProjectViewSteps.Add(kViewName, [this] { DosahReset(); }, nullptr);
}

TRadioRange::~TRadioRange() { core_.ProjectViewSteps.Remove(kViewName); }

void TRadioRange::Changed() {
    if (OnChanged) OnChanged();
}

TTOLKElement* TRadioRange::DeviceOf(int32_t id) const {
    // An empty slot's ID of 0 gives null here, so callers test the pointer and not the ID.
    return id > 0 && core_.RFKernel ? core_.RFKernel->HledejElementID(id) : nullptr;
}

void TRadioRange::DosahSlotSet(int slot, int32_t id, TTOLKElement* device) {
    if (slot < 0 || slot >= kDosahSlots) return;
    TDosahSlot& s = DosahData[static_cast<size_t>(slot)];
    s.ID = id;
    s.Prvek = device;
    // Values belong to the device and are dropped with it; Index and ShowLine belong to the place
    // and stay.
    s.RssiTo.fill(kUnknown);
    s.RssiFrom.fill(kUnknown);
    s.Scanned = false;
    s.ScanPlace = -1;
}

int32_t TRadioRange::SlotID(int slot) const {
    return slot >= 0 && slot < kDosahSlots ? DosahData[static_cast<size_t>(slot)].ID : 0;
}

int TRadioRange::DetectIndexOf(int slot, const TDetectRssiData& detect) const {
    if (slot == 0) return 0;
    const int32_t id = SlotID(slot);
    if (id <= 0) return -1;
    for (int j = 1; j < kDosahSlots; ++j)
        if (detect.ID[static_cast<size_t>(j)] == id) return j;
    return -1;
}

void TRadioRange::DosahTakeDetectResult(const TDetectRssiData& detect) {
    // The detection table is ordered by its own ID list, while slots may have been moved or
    // emptied since it was filled. Each slot's place is therefore looked up first; a slot that is
    // not in the list gets -1 and all its pairs read unknown.
    std::array<int, kDosahSlots> index{};
    for (int i = 0; i < kDosahSlots; ++i) index[static_cast<size_t>(i)] = DetectIndexOf(i, detect);
    for (int j = 0; j < kDosahSlots; ++j)
        for (int k = 0; k < kDosahSlots; ++k) {
            const int a = index[static_cast<size_t>(j)];
            const int b = index[static_cast<size_t>(k)];
            const int8_t value = a < 0 || b < 0 ? kUnknown : static_cast<int8_t>(detect.RxTxRssi(a, b));
            // One reading is written at both ends of the pair, so RssiTo[k] of slot j equals
            // RssiFrom[j] of slot k.
            DosahData[static_cast<size_t>(j)].RssiTo[static_cast<size_t>(k)] = value;
            DosahData[static_cast<size_t>(k)].RssiFrom[static_cast<size_t>(j)] = value;
        }
}

void TRadioRange::Update() {
    const int32_t iface = core_.Transceiver().GetDeviceID();
    // Without a valid transceiver ID slot 0 keeps the one it had.
    if (iface > 0) DosahData[0].ID = iface;
    DosahData[0].Prvek = nullptr;
    for (int i = 1; i < kDosahSlots; ++i) DosahData[static_cast<size_t>(i)].Prvek = DeviceOf(DosahData[static_cast<size_t>(i)].ID);
    if (Sniffer) DosahTakeDetectResult(Sniffer->Detect);
    // The table has to be taken before this point, because storing reads the slots and not the
    // detection. Clearing the flag makes one scan enter the histories once, however often Update
    // runs. ScanEnabled also guarantees that Sniffer is not null for the last call.
    if (core_.DosahIsRun && ScanEnabled()) {
        core_.DosahIsRun = false;
        DosahStoreRssi(Ctx().clock().Now());
        TakeScanEnd(Sniffer->Detect);
    }
}

void TRadioRange::TakeScanEnd(const TDetectRssiData& detect) {
    // The detection's chain is the interface and then its devices in the order of its IDs,
    // which the scan button gave in slot order.
    for (int i = 0; i < kDosahSlots; ++i) {
        TDosahSlot& slot = DosahData[static_cast<size_t>(i)];
        slot.Scanned = slot.ID > 0;
        // Empty slots take no place in the chain: with slots 1 and 3 occupied, slot 3 has place 2.
        slot.ScanPlace = slot.Scanned ? DetectIndexOf(i, detect) : -1;
    }
    scanReached_ = detect.LastReachedIndex();
}

TDosahScan TRadioRange::ScanOf(int p, int i) const {
    // A scan under way outranks what the slots remember of an earlier one.
    if (core_.DosahIsRun) return TDosahScan::Running;
    const auto slot = [this](int s) -> const TDosahSlot* {
        return s >= 0 && s < kDosahSlots ? &DosahData[static_cast<size_t>(s)] : nullptr;
    };
    const TDosahSlot* a = slot(p);
    const TDosahSlot* b = slot(i);
    if (!a || !b || !a->Scanned || !b->Scanned) return TDosahScan::NotYet;
    // A scan whose message stopped on its way never tried the pairs beyond the stop.
    return DosahPairTried(a->ScanPlace, b->ScanPlace, scanReached_) ? TDosahScan::Done : TDosahScan::NotReached;
}

std::string TRadioRange::MissingRepeaters(int slot) const {
    if (!DeviceSlot(slot)) return {};
    const TTOLKElement* d = DeviceOf(DosahData[static_cast<size_t>(slot)].ID);
    const int jumps = d ? d->RID.GetJMPS(kRouteConnectedInterface) : 0;
    if (jumps <= 0) return {};
    std::vector<int32_t> before;
    for (int i = 1; i < slot; ++i)
        if (DosahData[static_cast<size_t>(i)].ID > 0) before.push_back(DosahData[static_cast<size_t>(i)].ID);
    // The repeaters are compared with the tail of the occupied slots. With two repeaters and three
    // devices before the slot, r = 0 looks at before[1] and r = 1 at before[2]. Once false, this
    // stays false, which also keeps the subtraction in the index from running below zero.
    bool reached = before.size() >= static_cast<size_t>(jumps);
    std::string ids;
    for (int r = 0; r < jumps; ++r) {
        const int32_t id = d->RID.GetRouteID(r, kRouteConnectedInterface);
        if (reached) reached = before[before.size() - static_cast<size_t>(jumps - r)] == id;
        // The list is built in full even after a mismatch, since the caller shows the whole route.
        ids += (ids.empty() ? "" : ", ") + IntToHexStrAnsi(static_cast<uint32_t>(id), 6);
    }
    return reached ? std::string() : ids;
}

bool TRadioRange::ScanVisible() const { return core_.Transceiver().Opened(); }

// A detection runs from its start (state 1) through its replies (state 2) until its last
// time-out; only then has it ended. Its time-out alone is passed right after the start too.
bool TRadioRange::ScanEnabled() const {
    if (!ScanVisible() || !Sniffer) return false;
    const TDetectRssiData& detect = Sniffer->Detect;
    const bool running = detect.State == 1 || detect.State == 2;
    return !running && Ctx().clock().Now() >= detect.TimeOut;
}

void TRadioRange::DosahScanBtnClick() {
    if (!Sniffer || !ScanEnabled()) return;
    // The IDs are packed without gaps: slots 2 and 4 become ids[0] and ids[1], and the unused ones
    // stay 0. Four entries are enough because slot 0 is left out.
    std::array<int32_t, 4> ids{};
    size_t n = 0;
    for (int i = 1; i < kDosahSlots; ++i)
        if (DosahData[static_cast<size_t>(i)].ID > 0) ids[n++] = DosahData[static_cast<size_t>(i)].ID;
    // A start that returns zero or less leaves the flag down, so Update does not wait for a
    // result.
    core_.DosahIsRun = Sniffer->StartDetectRssi(ids[0], ids[1], ids[2], ids[3]) > 0;
    Changed();
}

void TRadioRange::DosahStoreRssi(TDateTime now) {
    const TDosahSlot& iface = DosahData[0];
    for (int i = 1; i < kDosahSlots; ++i) {
        TDosahSlot& slot = DosahData[static_cast<size_t>(i)];
        if (slot.ID <= 0) continue;
        // Looked up now: the device may have left the project since the last update.
        slot.Prvek = DeviceOf(slot.ID);
        if (!slot.Prvek) continue;
        TTOLKElement& d = *slot.Prvek;
        // History slots 2 and 0 hold the two directions between the device and the transceiver.
        // Slots 1 and 3, filled below, hold the first and the last hop of its route.
        StoreIfMeasured(d, 2, slot.RssiTo[0], now, iface.ID);
        StoreIfMeasured(d, 0, slot.RssiFrom[0], now, d.ID);
        const int jumps = d.RID.GetJMPS(kRouteConnectedInterface);
        if (jumps <= 0) continue;
        const int32_t first = d.RID.GetRouteID(0, kRouteConnectedInterface);
        const int32_t last = d.RID.GetRouteID(jumps - 1, kRouteConnectedInterface);
        // The hop values count for the route only when the right repeater stands there: the first
        // one in slot 1, the last one directly before the device. With a single repeater both are
        // the same ID, so a device in slot 2 can get both values.
        if (first == DosahData[1].ID) StoreIfMeasured(d, 1, iface.RssiTo[1], now, first);
        if (last == DosahData[static_cast<size_t>(i - 1)].ID)
            StoreIfMeasured(d, 3, slot.RssiTo[static_cast<size_t>(i - 1)], now, last);
    }
}

bool TRadioRange::DosahDragAcceptTree(int targetSlot, TEIOClass* node) {
    // Cleared before the tests, so a refused target leaves no earlier device to be dropped.
    core_.DosahInputSelected = nullptr;
    if (core_.ViewMode != kViewRange || !DeviceSlot(targetSlot)) return false;
    TTOLKElement* device = asTTOLKElement(node, true);
    if (!device || !(device->IsRCAvailable() || RangeGatewayFamily(device->ID))) return false;
    core_.DosahInputSelected = device;
    return true;
}

bool TRadioRange::DosahDragAcceptSlot(int targetSlot, int sourceSlot) {
    core_.DosahInputSelected = nullptr;
    if (core_.ViewMode != kViewRange || !DeviceSlot(targetSlot) || !DeviceSlot(sourceSlot) || targetSlot == sourceSlot)
        return false;
    TDosahSlot& source = DosahData[static_cast<size_t>(sourceSlot)];
    // Looked up again, since the stored pointer is as old as the last update.
    source.Prvek = DeviceOf(source.ID);
    if (!source.Prvek) return false;
    core_.DosahInputSelected = source.Prvek;
    return true;
}

void TRadioRange::DosahDragDrop(int t, int s) {
    TTOLKElement* d = core_.DosahInputSelected;
    if (!d || !DeviceSlot(t)) return;
    // A copy, because the steps below may overwrite the slot before its old content is handed on.
    const TDosahSlot previous = DosahData[static_cast<size_t>(t)];
    // A device stands in one slot at a time. Dragging B from slot 4 onto A in slot 2 first empties
    // slot 4, then puts A there and B into slot 2.
    for (int i = 1; i < kDosahSlots; ++i)
        if (i != t && DosahData[static_cast<size_t>(i)].ID == d->ID) DosahSlotSet(i, 0, nullptr);
    if (DeviceSlot(s) && s != t) DosahSlotSet(s, previous.ID, previous.Prvek);
    DosahSlotSet(t, d->ID, d);
    // With t = 4 and two repeaters, the last goes to slot 3, the first to slot 2, and slot 1 is
    // emptied. Devices already in those slots are replaced, one just swapped there included; the
    // null pointers are filled by the next Update.
    if (core_.DosahInputWithRoute && t > 1) {
        // From the last repeater downwards; more repeaters than slots stop at slot 1, which
        // keeps the transceiver's slot and everything before the slots untouched.
        int slot = t - 1;
        for (int r = d->RID.GetJMPS(kRouteConnectedInterface) - 1; r >= 0 && slot >= 1; --r, --slot)
            DosahSlotSet(slot, d->RID.GetRouteID(r, kRouteConnectedInterface), nullptr);
        for (; slot >= 1; --slot) DosahSlotSet(slot, 0, nullptr);
    }
    Changed();
}

void TRadioRange::DosahRFxAddBtnClick(int slot) {
    const TTreeNode* node = core_.ProjectTree.Selected();
    // The test must run first because it sets the device that the drop uses. Source -1 is no
    // device slot, so nothing is swapped and the slot's former device is gone.
    if (node && DosahDragAcceptTree(slot, node->Data())) DosahDragDrop(slot, -1);
}

void TRadioRange::DosahRF4AddBtn(bool withRoute) {
    // Raised for this one drop and lowered again even if it is refused, so later drops do not fill
    // in repeaters.
    core_.DosahInputWithRoute = withRoute;
    DosahRFxAddBtnClick(4);
    core_.DosahInputWithRoute = false;
}

void TRadioRange::DosahRF1DelBtnClick(int slot) {
    if (!DeviceSlot(slot)) return;
    // The other slots do not move up; the scan simply skips the gap.
    DosahSlotSet(slot, 0, nullptr);
    Changed();
}

void TRadioRange::DosahRF0Panel0Click(int slot, int neighbour) {
    if (slot < 0 || slot >= kDosahSlots || neighbour < 0 || neighbour >= kDosahSlots) return;
    bool& show = DosahData[static_cast<size_t>(slot)].ShowLine[static_cast<size_t>(neighbour)];
    show = !show;
    Changed();
}

void TRadioRange::DosahDevice0GroupMouseUp(int slot) {
    if (!DeviceSlot(slot) || DosahData[static_cast<size_t>(slot)].ID <= 0) return;
    TTOLKElement* device = DeviceOf(DosahData[static_cast<size_t>(slot)].ID);
    if (!device) return;
    core_.LeftTreeSearchAndSelectID(device->ID, &core_.ProjectTree);
    // The popup's fields are set before the menu opens, with the other two targets cleared so that
    // the device is its one subject.
    core_.PopupElement = device;
    core_.PopupObject = nullptr;
    core_.PopupTreeSetup = nullptr;
    core_.TreePopup().PopupTreeMenu();
}

void TRadioRange::DosahStredPanelDblClick() {
    static constexpr std::array<int32_t, 4> kFixed{0x2200A0, 0x2711F0, 0x2F000B, 0x2C0907};
    for (int i = 1; i < kDosahSlots; ++i) DosahSlotSet(i, kFixed[static_cast<size_t>(i - 1)], nullptr);
    Changed();
}

void TRadioRange::DosahReset() {
    core_.DosahIsRun = false;
    // The pointers to devices are dropped here and in the slots, since they point into the project
    // that is about to change. Slot 0 keeps its ID.
    core_.DosahInputSelected = nullptr;
    core_.DosahInputWithRoute = false;
    for (int i = 1; i < kDosahSlots; ++i) DosahSlotSet(i, 0, nullptr);
    Changed();
}
