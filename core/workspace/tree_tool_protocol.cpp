// The tool panel above a device tree: which tree owns it, its buttons' states, clicks, key
// shortcuts and the commands the buttons stand for.
#include "core/app/project_change_watch.h"
#include "core/model/element.h"
#include "core/model/list_membership.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/workspace_port.h"
#include "core/radio/tolk_kernel.h"
#include "core/workspace/device_tree.h"
#include "core/workspace/read_marks.h"
#include "core/workspace/setup_dialog_rule.h"
#include "core/workspace/tree_filter.h"
#include "core/workspace/tree_setup.h"
#include "core/workspace/tree_tool_panel.h"
#include "core/workspace/write_marks.h"

namespace {

// A panel tag is 1000 + 100 * TreeIndex, so tree 1 owns the panel at 1100 and tree 2 at 1200. The
// last two digits stay free for a control's own tag, which is why lookups take tag % 100.
constexpr int32_t kOwnerTagBase = 1000;
constexpr int32_t kShortTagBase = 10;
// Kinds the tool buttons act on (group nodes, objects, devices) and the senders they accept.
constexpr int32_t kToolKindMask = 0xF03;
// Element state asked of the session kernel: write the changed parts.
constexpr int32_t kStateWrite = 32;
// An object's Index selects its page: the setup command passes it as it is and the state command
// adds 100, so object 3 opens page 3 or 103. Without an object the device pages -1 and 199 are
// used.
constexpr int32_t kStatePageBase = 100;
constexpr int32_t kStatePageDevice = 199;
constexpr int32_t kSetupPageDevice = -1;
constexpr int32_t kFirstNodeCmd = 50;
constexpr int32_t kLastNodeCmd = 53;
// A tag that has no control on the panel is harmless here, because ttpSetToolButton returns when
// the lookup finds nothing.
constexpr int32_t kButtonsBlockedAtTakeOver[] = {21, 22, 23, 24, 25, 31, 32, 33, 34};

TEIOClass* ToolKind(TEIOClass* eio) { return eio && (eio->EIOValue & kToolKindMask) != 0 ? eio : nullptr; }

// The tag a key stands for, 0 for none.
int32_t ShortcutTag(int32_t key, uint32_t shift) {
    // For Space, Shift is tested before Ctrl, so Shift+Ctrl+Space gives the place button. F5 to F8
    // and Delete ignore the modifiers, while F, R and W count only with Ctrl.
    const bool ctrl = (shift & ssCtrl) != 0;
    switch (key) {
    case vkSpace: return (shift & ssShift) ? ttpPlaceButton : ctrl ? ttpSetupButton : ttpStateButton;
    case vkF5: return ttpStateButton;
    case vkF6: return ttpSetupButton;
    case vkF7: return ttpPlaceButton;
    case vkF8: return ttpFilterButton;
    case vkDelete: return ttpCmdDelete;
    case vkF: return ctrl ? ttpSearchButton : 0;
    case vkR: return ctrl ? ttpCmdRead : 0;
    case vkW: return ctrl ? ttpCmdWrite : 0;
    default: return 0;
    }
}

}  // namespace

int32_t TTOLKTreeSetup::ttpTag(bool shortTag) const {
    return shortTag ? kShortTagBase + TreeIndex : kOwnerTagBase + 100 * TreeIndex;
}

bool TTOLKTreeSetup::ttpIsActive() const { return TreeTopPanel && TreeTopPanel->Tag() == ttpTag(false); }

// Ownership is only taken here, never given up: nActive false does nothing, and a tree loses a
// shared panel when the other tree writes its own tag over it.
void TTOLKTreeSetup::ttpSetActive(bool nActive, bool nBlock) {
    if (!TreeTopPanel || !nActive || ttpIsActive()) return;
    // The tag must be set before the buttons are blocked, since ttpGetControl finds controls only
    // for the tree that owns the panel. State 0 with mask ttpEnabled disables a button and leaves
    // its visibility and pressed state alone.
    TreeTopPanel->SetTag(ttpTag(false));
    if (!nBlock) return;
    for (const int32_t tag : kButtonsBlockedAtTakeOver) ttpSetToolButton(tag, 0, ttpEnabled);
}

// Compares the hundreds: for tree 1, 1121 / 100 and 1100 / 100 are both 11, so the sender belongs
// to it, while 1221 gives 12 and does not. The tag is written even when the answer is false, and
// is not reduced to its last two digits.
bool TTOLKTreeSetup::ttpDecodeSenderTag(int32_t senderGroupTag, int32_t& tag) const {
    tag = senderGroupTag;
    return tag / 100 == ttpTag(false) / 100;
}

ITreeToolControl* TTOLKTreeSetup::ttpGetControl(int32_t tag) const {
    return ttpIsActive() ? TreeTopPanel->FindControl(tag % 100) : nullptr;
}

// The containers, tags 10 and 20, are refused so that the state and click methods cannot act on
// them as if they were buttons.
ITreeToolControl* TTOLKTreeSetup::ttpGetToolButton(int32_t tag) const {
    const int32_t local = tag % 100;
    return local == ttpMasterPanel || local == ttpToolBar ? nullptr : ttpGetControl(local);
}

void TTOLKTreeSetup::ttpSetToolButton(int32_t tag, int32_t nState, int32_t nMask) {
    ITreeToolControl* button = ttpGetToolButton(tag);
    if (!button) return;
    // A setter runs only if the mask holds its bit and the value differs, so repeated updates do
    // not touch the control again. State 1 with mask 3, for example, shows and disables the button
    // but leaves Down as it was.
    const auto apply = [&](int32_t bit, bool current, auto set) {
        const bool wanted = (nState & bit) != 0;
        if ((nMask & bit) && current != wanted) set(wanted);
    };
    apply(ttpVisible, button->Visible(), [button](bool v) { button->SetVisible(v); });
    apply(ttpEnabled, button->Enabled(), [button](bool v) { button->SetEnabled(v); });
    apply(ttpDown, button->Down(), [button](bool v) { button->SetDown(v); });
}

int32_t TTOLKTreeSetup::ttpClickOnToolButton(int32_t tag, bool rqVisible, bool rqEnabled) {
    // A tree without a tool panel (the search tree) has no tool commands.
    if (!TreeTopPanel) return 0;
    // The result is 1 only when a button was clicked. A hidden or disabled button gives 0 if the
    // caller asked for that test.
    if (ITreeToolControl* button = ttpGetToolButton(tag)) {
        if ((rqVisible && !button->Visible()) || (rqEnabled && !button->Enabled())) return 0;
        button->Click();
        return 1;
    }
    // Read and write have no button to click, so they run directly on the selected node, and the
    // result is still 0.
    if (tag == ttpCmdRead || tag == ttpCmdWrite) ttpEIOCmd(tag, nullptr);
    return 0;
}

int32_t TTOLKTreeSetup::ttpEIOCmd(int32_t tag, TEIOClass* TempEIO) {
    // Commands 50 to 53 go to NodeCmd before the selection is looked up, so they do not depend on
    // it.
    if (tag >= kFirstNodeCmd && tag <= kLastNodeCmd) return NodeCmd(tag, nullptr);
    if (!TempEIO) TempEIO = ttpGetSelectedEIO();
    TTOLKElement* device = nullptr;
    TTOLKObject* object = nullptr;
    EIOtoTOLK(TempEIO, device, object);
    IWorkspacePort& workspace = Ctx().workspacePort();
    switch (tag) {
    case ttpStateButton:
    case ttpSetupButton: {
        if (!device) break;
        int32_t page = object ? object->Index : kSetupPageDevice;
        if (tag == ttpStateButton) page = object ? object->Index + kStatePageBase : kStatePageDevice;
        // An OK that stored only what was there before leaves a saved project saved.
        const TProjectChangeWatch watch;
        // The watch has to exist before the dialog opens, so that it spans the whole edit. The
        // project is reported as changed only if the dialog returned 1 and the watch saw a
        // difference.
        if (device->Nastaveni(workspace.MainOnline(), page) == 1 && watch.Changed())
            workspace.NotifyProjectChanged(device->ID);
        break;
    }
    case ttpPlaceButton:
        if (device) TempEIO->EditPlace(0);
        break;
    case ttpCmdRead:
    case ttpCmdWrite: {
        TTOLKKernel* kernel = Ctx().tolkKernel;
        // Both transfers need the kernel, a device, an online session and IsRCAvailable; if one is
        // missing the command ends silently.
        if (!kernel || !device || !workspace.MainOnline() || !device->IsRCAvailable()) break;
        const auto setElementState = [kernel](TTOLKElement* e, int32_t state, bool autoLogin) {
            return kernel->SetElementState(e, state, autoLogin);
        };
        // Writing is marked for the device as a whole, whereas reading also passes the selected
        // object, which may be null.
        if (tag == ttpCmdWrite) MarkForWriting(setElementState, *device, kStateWrite);
        else MarkForReading(setElementState, *device, object);
        break;
    }
    default:
        break;
    }
    return 0;
}

int32_t TTOLKTreeSetup::ttpShortcut(int32_t& Key, uint32_t Shift) {
    if (!TreeTopPanel) return 0;
    const int32_t tag = ShortcutTag(Key, Shift);
    if (tag == 0) return 0;
    // Key is cleared once it maps to a tag, even if the click is then refused by a disabled
    // button.
    Key = 0;
    // The click tests the button's state, so the state, setup and place buttons are first brought
    // in line with the current selection.
    ttpEIOToolUpdate(nullptr, true);
    return ttpClickOnToolButton(tag, true, true);
}

// With KeyWord 0 only the character is tested, and only a space passes. Otherwise the key code
// decides without modifiers, so a plain F passes here although ShortcutTag gives it no tag.
bool TTOLKTreeSetup::ttpShortcutCheck(int32_t KeyWord, char16_t KeyChar) {
    if (KeyWord == 0) return KeyChar == u' ';
    switch (KeyWord) {
    case vkSpace:
    case vkDelete:
    case vkF:
    case vkR:
    case vkW:
    case vkF5:
    case vkF6:
    case vkF7:
    case vkF8: return true;
    default: return false;
    }
}

void TTOLKTreeSetup::ttpSetMaster(bool nActive, const std::string& nText) {
    if (!ttpIsActive()) return;
    std::string text = nText;
    if (text.empty()) text = TreeIndex == 1 ? ">>>" : TreeIndex == 2 ? "<<<" : "";
    TMasterPanelLook look;
    look.Text = text;
    look.Active = nActive;
    // An inactive master panel is hidden only when it has no text, which after the defaults above
    // can happen only for a TreeIndex other than 1 and 2.
    look.Visible = nActive || !text.empty();
    if (TreeTopPanel->MasterLook() != look) TreeTopPanel->SetMasterLook(look);
}

void TTOLKTreeSetup::ttpTreeToolUpdate(bool /*isOnline*/) {
    const int32_t shown = ttpVisible | ttpEnabled;
    const int32_t all = ttpVisible | ttpEnabled | ttpDown;
    // Without a filter object the button is visible but disabled and not pressed; with one, it is
    // pressed while the filter is enabled.
    int32_t filterState = ttpVisible;
    if (Filter) filterState = Filter->Enabled ? all : shown;
    ttpSetToolButton(ttpFilterButton, filterState, all);
    ttpSetToolButton(ttpTreeSetupButton, shown, shown);
    ttpSetToolButton(ttpSearchButton, Tree && !Tree->Empty() ? shown : ttpVisible, shown);
}

TEIOClass* TTOLKTreeSetup::ttpGetSelectedEIO() const {
    return Tree && Tree->Selected() ? ToolKind(Tree->Selected()->Data()) : nullptr;
}

// The node is returned even when this tree does not own the panel; only the button updates are
// skipped then. ttpAllUpdate differs and returns null in that case.
TEIOClass* TTOLKTreeSetup::ttpEIOToolUpdate(TEIOClass* SelEIO, bool getFromTree) {
    if (!SelEIO && getFromTree) SelEIO = ttpGetSelectedEIO();
    if (!ttpIsActive()) return SelEIO;
    const int32_t shown = ttpVisible | ttpEnabled;
    TTOLKElement* device = asTTOLKElement(SelEIO, true);
    ttpSetToolButton(ttpStateButton, device && device->IsRCAvailable() ? shown : ttpVisible, shown);
    // Passing ttpVisible with the mask shown keeps a button in view but disables it, so buttons do
    // not disappear as the selection moves. A null device ends up the same way.
    const int32_t inProject = device && device->IsInArray(laProject) ? shown : ttpVisible;
    ttpSetToolButton(ttpSetupButton, device && OpensSetupDialog(*device) ? inProject : ttpVisible, shown);
    ttpSetToolButton(ttpPlaceButton, inProject, shown);
    return SelEIO;
}

TEIOClass* TTOLKTreeSetup::ttpAllUpdate(TEIOClass* SelEIO, bool getFromTree, bool isOnline) {
    if (!ttpIsActive()) return nullptr;
    TEIOClass* eio = ttpEIOToolUpdate(SelEIO, getFromTree);
    ttpTreeToolUpdate(isOnline);
    return eio;
}
