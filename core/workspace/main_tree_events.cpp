// What the main window's device trees do on the user's clicks, keys and tool buttons.
#include <tuple>
#include <utility>

#include "core/model/element.h"
#include "core/model/language.h"
#include "core/radio/tolk_kernel.h"
#include "core/workspace/main_window_core.h"
#include "core/workspace/tree_popup_commands.h"
#include "core/workspace/tree_tool_panel.h"
#include "core/workspace/view_modes.h"

namespace {

// The identification window opened from a tree's tool button.
constexpr int32_t kIdentFromTreeFlags = 292;
constexpr int32_t kTreeCacheAllMask = 4095;

}  // namespace

void TMainWindowCore::TreeViewChange(TTOLKTreeSetup& Setup) { TTOLKTreeSetup::DeferredOnChangeSet(&Setup); }

void TMainWindowCore::TreeViewExpCol(TTOLKTreeSetup& Setup, TTreeNode* Node) {
    Setup.ExpColSet(Node);
    TTOLKTreeSetup::DeferredOnChangeSet(&Setup);
}

// A double click on a channel opens its setup, as the setup button would.
void TMainWindowCore::TreeViewDblClick(TTOLKTreeSetup& Setup) {
    const TTreeNode* node = Setup.Tree ? Setup.Tree->Selected() : nullptr;
    if (!node || !IsTypeObject(node->Data())) return;
    Setup.ttpEIOToolUpdate(nullptr, true);
    Setup.ttpClickOnToolButton(ttpSetupButton, true, true);
}

void TMainWindowCore::TreeViewKeyUp(TTOLKTreeSetup& Setup, int32_t& Key, uint32_t Shift) {
    if (TreeEventLocked != 0 || !TTOLKTreeSetup::ttpShortcutCheck(Key, 0)) return;
    if (Key == vkDelete) {
        const TTreeNode* node = Setup.Tree ? Setup.Tree->Selected() : nullptr;
        TTOLKElement* device = node ? asTTOLKElement(node->Data(), true) : nullptr;
        if (device) RemoveElementFromProject(device, (Shift & ssShift) != 0);
        return;
    }
    // Read and write by key are the popup menu's Read and Write (their captions name the keys):
    // the same marks, the same run followed to its end line.
    if ((Key == vkR || Key == vkW) && (Shift & ssCtrl) != 0 && Setup.TreeTopPanel) {
        const bool read = Key == vkR;
        Key = 0;
        TreeKeyReadWrite(Setup, read);
        return;
    }
    Setup.ttpShortcut(Key, Shift);
}

void TMainWindowCore::TreeKeyReadWrite(TTOLKTreeSetup& Setup, bool read) {
    DeviceReadWrite(Setup.ttpEIOToolUpdate(nullptr, true), read);
}

void TMainWindowCore::DeviceReadWrite(TEIOClass* eio, bool read) {
    TTOLKElement* device = nullptr;
    TTOLKObject* object = nullptr;
    EIOtoTOLK(eio, device, object);
    // The menu offers them only while the transceiver is ready.
    if (!device || !RFInterfaceReady) return;
    // The selected node stands in for the clicked one while the command runs.
    const std::pair popupBefore{PopupElement, PopupObject};
    PopupElement = device;
    PopupObject = object;
    TTreePopupCommands commands(*this);
    if (read) commands.ReadAllClick();
    else commands.WriteDirectClick();
    std::tie(PopupElement, PopupObject) = popupBefore;
}

void TMainWindowCore::TreeViewMouseUp(TTOLKTreeSetup& Setup, TTreeMouseButton Button, int32_t X, int32_t Y) {
    if (TreeEventLocked != 0 || !Setup.Tree) return;
    TDeviceTree& tree = *Setup.Tree;
    // A click that expanded or collapsed a node selects nothing.
    if (Button == TTreeMouseButton::Left && !Setup.ExpColHappened(false)) Setup.SearchNodeByXY(X, Y, true);
    const TTreeNode* node = tree.Selected();
    if (!node) return;
    TEIOClass* data = node->Data();
    if (treeViews_->DebugInfoTopVisible())
        treeViews_->SetDebugInfoTop(data ? data->TreeCacheGetString(kTreeCacheAllMask, " | ") : "-");
    if (Button != TTreeMouseButton::Right || !tree.NodeAt(X, Y)) return;
    TreeChangeProcess(&Setup, false);
    EIOtoTOLK(data, PopupElement, PopupObject);
    PopupTreeSetup = &Setup;
    if (PopupElement) {
        treePopup_->PopupTreeMenu();
        return;
    }
    if (!data || (data->EIOValue & eioGroupMask) == 0) return;
    if (Setup.TreeIndex == kTreeInputs || Setup.TreeIndex == kTreeOutputs)
        linksGroupMenu_->VazbyAdvanceButtonClick(Setup);
    else if (Setup.TreeIndex == kTreeProject)
        treePopup_->PopupTreeMenu();
}

void TMainWindowCore::TreeToolEIOCmdClick(int32_t senderGroupTag) {
    int32_t tag = 0;
    if (TTOLKTreeSetup* setup = TreeSetupOfSender(senderGroupTag, tag)) setup->ttpEIOCmd(tag, nullptr);
}

void TMainWindowCore::TreeToolCmdClick(int32_t senderGroupTag) {
    int32_t tag = 0;
    TTOLKTreeSetup* setup = TreeSetupOfSender(senderGroupTag, tag);
    if (!setup) return;
    switch (tag) {
    case ttpFilterButton:
        if (setup->Filter && treeTools_->ShowTreeFilter(LngText(nullptr, "TreeViewFilterSetup/Title"),
                                                        RFKernel->PrvniPrvek(), *setup->Filter)) {
            TTOLKTreeSetup::DeferredOnChangeSet(setup);
            RefreshTreeSetup(*setup);
        }
        break;
    case ttpTreeSetupButton:
        if (treeTools_->ShowTreeViewSetup(*setup)) {
            TTOLKTreeSetup::DeferredOnChangeSet(setup);
            RefreshTreeSetup(*setup);
        }
        break;
    case ttpSearchButton:
        treeTools_->ShowQuickSearch(*setup);
        break;
    case ttpIdentButton:
        identForm_->ShowIdentForm(nullptr, kIdentFromTreeFlags);
        break;
    default:
        break;
    }
}
