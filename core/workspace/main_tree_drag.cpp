// Drag and drop onto the main window's device trees: devices from the search taken into the
// project, channels found, a channel's configuration or a device's links copied to a similar
// one, a virtual device moved onto its real device.
#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/language.h"
#include "core/model/list_membership.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "core/model/text_helpers.h"
#include "core/radio/tolk_kernel.h"
#include "core/workspace/main_window_core.h"

namespace {

constexpr int kVkControl = 17;

}  // namespace

TDragControl TMainWindowCore::DragControlOf(TDeviceTree& tree) {
    static constexpr const char* kNames[] = {"ProjectTreeView", "LeftTreeView", "RightTreeView", "SearchTreeView"};
    TDragControl control;
    control.Tree = &tree;
    if (const TTOLKTreeSetup* setup = TreeSetupOf(-1, &tree)) control.Name = kNames[setup->TreeIndex];
    return control;
}

bool TMainWindowCore::TreeDragDropProcess(const TDragControl& Sender, const TDragControl& Source, bool Drop,
                                          int32_t X, int32_t Y) {
    TTOLKDevSimilar& similar = *TreeDevSimilar;
    similar.SetByDragAndDrop(Sender, Source, X, Y);
    if (!similar.SourceEIO && Source.Grid && Source.Name == "IdentGrid")
        similar.SetSourceByID(identForm_->IdentFormSelectedID(), true);
    if (!similar.SourceEIO) return false;
    if (similar.IsDDFromSearch()) return DropFromSearch(Drop);
    if (similar.IsDDInSameTree(false) && similar.DestElement) return DropWithinTree(Sender, Drop, X, Y);
    return false;
}

void TMainWindowCore::LeftTreeViewDragDrop(const TDragControl& Sender, const TDragControl& Source, int32_t X,
                                           int32_t Y) {
    TreeDragDropProcess(Sender, Source, true, X, Y);
}

// A device from outside the project is taken into it; a channel of a project device is found.
bool TMainWindowCore::DropFromSearch(bool Drop) {
    TTOLKDevSimilar& similar = *TreeDevSimilar;
    similar.SetDest(nullptr);
    TTOLKElement* device = similar.SourceElement;
    if (!device) return false;
    if (!device->IsInArray(laProject)) {
        if (Drop) AddElementToProject(device);
        return true;
    }
    if (!similar.SourceObj) return false;
    if (Drop) LeftTreeSearchAndSelectID(GetTOLKTreeID(similar.SourceObj), nullptr);
    return true;
}

bool TMainWindowCore::DropWithinTree(const TDragControl& Sender, bool Drop, int32_t X, int32_t Y) {
    TTOLKDevSimilar& similar = *TreeDevSimilar;
    GetSpecialKeyState(kVkControl);
    if (CtrlDown) return false;
    const std::string caption = shell_.Caption();
    TTOLKElement* source = similar.SourceElement;
    TTOLKElement* dest = similar.DestElement;
    if (ShiftDown) {
        if (!similar.IsCopyObjConfigAble()) return false;
        if (Drop && similar.CopyObjConfigMessageBox(caption) == mrYes && similar.CopyObjConfigProcess()) {
            WMProjectChanged(dest->ID);
            RebuildTree(Sender.Tree);
        }
        return true;
    }
    const bool devices = !similar.SourceObj && !similar.DestObj;
    if (devices && source && source->IsVirtualDevice() && dest->IsRealDevice() && source->IsFCCompatibleE(dest, false) &&
        Sender.Tree == ProjectTreeSetup.Tree) {
        if (source == dest) return false;
        if (Drop) {
            if (TTOLKElements* list = ProjectElements()) list->ReplaceElement(source, dest, true);
        }
        return true;
    }
    if (!similar.IsCopyTxRecAble(Drop, caption)) return false;
    if (!Drop) return true;
    // The destination's records are deleted by now: a copy that ends partial changed the
    // project as much as a full one, and the user hears how much was copied.
    if (!similar.CopyTxRecProcess(false) && similar.ctrDestCount < similar.ctrSourceCount) {
        const std::string text =
            StrReplace(LngGetTextRepl(nullptr, "ControlTab/ReplaceLinksPartCnt", "%i", std::to_string(similar.ctrDestCount)),
                       "%n", std::to_string(similar.ctrSourceCount), true);
        Ctx().messagePort().ShowMessage(
            MessageRequestFromFlags(text, LngText(nullptr, "ControlTab/ReplaceLinksTitle"), MB_OK | MB_ICONWARNING));
    }
    WMProjectChanged(dest->ID);
    WMProjectChanged(dest->ID);
    RFKernelChange(*RFKernel, 0, dest);
    if (Sender.Tree) {
        SelectNodeAt(*Sender.Tree, true, X, Y);
        RebuildTree(Sender.Tree);
    }
    return true;
}
