// The tool panel above a device tree: ownership, button states, clicks, keys and commands.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/model/memory_image.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "core/model/workspace_port.h"
#include "core/radio/tolk_kernel.h"
#include "core/workspace/tree_tool_panel.h"
#include "tests/core/workspace/tree_test_devices.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using tree_test::NewDevice;
using tree_test::ObjectOf;
using tree_test::ProjectTree;

// The setters count every call, even one that repeats the value held, so a test can tell a
// redundant set from none. Click only counts and runs no command.
struct FakeButton final : ITreeToolControl {
    bool Visible() const override { return visible; }
    void SetVisible(bool v) override {
        visible = v;
        ++sets;
    }
    bool Enabled() const override { return enabled; }
    void SetEnabled(bool v) override {
        enabled = v;
        ++sets;
    }
    bool Down() const override { return down; }
    void SetDown(bool v) override {
        down = v;
        ++sets;
    }
    void Click() override { ++clicks; }
    bool visible = true;
    bool enabled = true;
    bool down = false;
    int clicks = 0;
    int sets = 0;
};

struct FakePanel final : ITreeToolPanel {
    explicit FakePanel(std::vector<int32_t> tags) {
        for (int32_t tag : tags) buttons[tag] = std::make_unique<FakeButton>();
    }
    int32_t Tag() const override { return tag; }
    void SetTag(int32_t t) override { tag = t; }
    // The tag is recorded before the lookup, so lastFind also shows a search that found nothing,
    // as with 40. The map keeps ownership of the control; the caller gets a plain pointer or null.
    ITreeToolControl* FindControl(int32_t t) override {
        lastFind = t;
        auto it = buttons.find(t);
        return it == buttons.end() ? nullptr : it->second.get();
    }
    TMasterPanelLook MasterLook() const override { return master; }
    void SetMasterLook(const TMasterPanelLook& look) override {
        master = look;
        ++masterSets;
    }
    // For the tests' own use: a tag that was not given to the constructor throws here, where
    // FindControl returns null.
    FakeButton& Button(int32_t t) { return *buttons.at(t); }

    int32_t tag = 0;
    int32_t lastFind = -1;
    std::map<int32_t, std::unique_ptr<FakeButton>> buttons;
    TMasterPanelLook master;
    int masterSets = 0;
};

// Keeps the reported ids in order and with repeats, so a test sees how many times a change was
// reported and not only that it was.
struct RecordingWorkspace final : IWorkspacePort {
    void NotifyProjectChanged(int32_t id) override { changed.push_back(id); }
    bool MainOnline() const override { return online; }
    std::vector<int32_t> changed;
    bool online = false;
};

// A device whose dialog records how it was opened and answers as told.
class DialogDevice final : public TTOLKElement {
public:
    int32_t Nastaveni(bool Online, int32_t ObjIndex) override {
        calls.push_back({Online, ObjIndex});
        return answer;
    }
    struct Call {
        bool online;
        int32_t page;
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> calls;
    int32_t answer = 0;
};

// Two objects are needed because the dialog test opens the second one through ObjectOf(*device,
// 1).
std::unique_ptr<DialogDevice> NewDialogDevice(int32_t id) {
    auto e = std::make_unique<DialogDevice>();
    e->ID = id;
    e->Platny = true;
    e->ArrayIdent = laReal;
    e->CMDIMode = cmdiNormal;
    e->ObjNum = 2;
    e->IDNum = 2;
    e->CheckObjectCount(true, true, false);
    e->TreeCacheUpdate(-1);
    return e;
}

// 25 and 40 are left out on purpose: tests below use 25 as a button that does not exist and 40 as
// a command that has none. Adding either would change what they check.
const std::vector<int32_t> kAllButtons = {21, 22, 23, 28, 29, 31, 32, 33, 34};

// The tree index decides the tag with which the setup claims the panel: index 0 gives 1000, index
// 1 gives 1100.
struct PanelTree : ProjectTree {
    explicit PanelTree(int32_t treeIndex = 0) : ProjectTree(0x10, treeIndex), panel(kAllButtons) {
        setup.TreeTopPanel = &panel;
    }
    FakePanel panel;
};

// The panel's single tag says which tree owns it. The hundreds digit is the tree index and the
// last two digits are the button, so 1221 belongs to tree 2.
TEST(TreeToolPanel, TagsAndOwnership) {
    PanelTree project(0);
    TTOLKTreeSetup left(1, 0x10, &project.tree, &project.panel);  // the two share one panel
    EXPECT_EQ(project.setup.ttpTag(false), 1000);
    EXPECT_EQ(left.ttpTag(false), 1100);
    EXPECT_EQ(left.ttpTag(true), 11);
    EXPECT_EQ(TTOLKTreeSetup::ttpTagToTreeIndex(1221), 2);

    // The second argument blocks the buttons that depend on the selection or the tree, such as 21
    // and 34, until an update has judged them; 28 stays usable.
    project.setup.ttpSetActive(true, true);
    EXPECT_EQ(project.panel.tag, 1000);
    EXPECT_FALSE(project.panel.Button(21).enabled) << "blocked until the next update";
    EXPECT_FALSE(project.panel.Button(34).enabled);
    EXPECT_TRUE(project.panel.Button(28).enabled);
    // Button 21 exists, but the panel still carries 1000, so the setup with tag 1100 gets null.
    EXPECT_EQ(left.ttpGetToolButton(21), nullptr) << "controls only for the owner";
    EXPECT_EQ(project.setup.ttpGetToolButton(121), &project.panel.Button(21)) << "found by tag mod 100";

    // Writing 1100 over 1000 is the whole takeover. The former owner is not told; it finds out by
    // comparing the panel's tag with its own.
    left.ttpSetActive(true, false);
    EXPECT_EQ(project.panel.tag, 1100);
    EXPECT_FALSE(project.setup.ttpIsActive());
    int32_t tag = 0;
    // 1131 is button 31 of tree 1. The owner accepts it and hands back the full number, not 31;
    // tree 0 refuses it.
    EXPECT_TRUE(left.ttpDecodeSenderTag(1131, tag));
    EXPECT_EQ(tag, 1131);
    EXPECT_FALSE(project.setup.ttpDecodeSenderTag(1131, tag));
}

// State and mask share their bits: 1 is visible, 2 is enabled, 4 is down. A bit outside the mask
// leaves its property alone, whatever the state says.
TEST(TreeToolPanel, SetToolButtonAppliesOnlyTheMaskedAndChangedParts) {
    PanelTree t;
    t.setup.ttpSetActive(true, false);
    FakeButton& b = t.panel.Button(31);
    struct Case {
        int32_t state;
        int32_t mask;
        bool visible, enabled, down;
        int sets;
    };
    // The rows build on one another, since all act on the same button, which starts visible,
    // enabled and up. Row four asks for visible and enabled, but only visible differs after row
    // three, hence one set. Reordering the rows breaks the expected values.
    const Case cases[] = {
        {7, 4, true, true, true, 1},    // down only
        {0, 1, false, true, true, 1},   // hidden only
        {0, 1, false, true, true, 0},   // nothing changes: nothing set
        {3, 3, true, true, true, 1},    // shown again, enabled already
        {0, 6, true, false, false, 2},  // enabled and down cleared
    };
    for (const Case& c : cases) {
        // Only the counter starts afresh for each row; the button's state carries over.
        b.sets = 0;
        t.setup.ttpSetToolButton(31, c.state, c.mask);
        EXPECT_EQ(b.visible, c.visible);
        EXPECT_EQ(b.enabled, c.enabled);
        EXPECT_EQ(b.down, c.down);
        EXPECT_EQ(b.sets, c.sets);
    }
}

TEST(TreeToolPanel, UpdatesFollowTheSelectionAndTheTree) {
    PanelTree t;
    TTOLKElement* real = t.Add(NewDevice(0x9A0001, 1));
    TTOLKElement* planned = t.Add(NewDevice(0x9A0002, 1, laVirtual));
    t.setup.ttpSetActive(true, true);
    // The devices are in the project but the tree has not been refreshed, so it has no nodes yet.
    // Buttons 31 and 32 need neither a node nor a selection and are already enabled.
    t.setup.ttpAllUpdate(nullptr, true, false);
    EXPECT_FALSE(t.panel.Button(21).enabled) << "nothing selected";
    EXPECT_TRUE(t.panel.Button(21).visible);
    EXPECT_FALSE(t.panel.Button(22).enabled);
    EXPECT_FALSE(t.panel.Button(33).enabled) << "an empty tree offers no search";
    EXPECT_TRUE(t.panel.Button(32).enabled);
    EXPECT_TRUE(t.panel.Button(31).enabled);
    EXPECT_FALSE(t.panel.Button(31).down);

    t.Refresh();
    t.filter.Enabled = true;
    t.tree.Select(t.setup.SearchNodeByEIO(ObjectOf(*real, 0), 0, false));
    // With null for the element the update takes the selection and returns what it used, here the
    // channel selected just above.
    EXPECT_EQ(t.setup.ttpAllUpdate(nullptr, true, false), ObjectOf(*real, 0));
    EXPECT_TRUE(t.panel.Button(21).enabled);
    EXPECT_TRUE(t.panel.Button(22).enabled);
    EXPECT_TRUE(t.panel.Button(23).enabled);
    EXPECT_TRUE(t.panel.Button(33).enabled);
    EXPECT_TRUE(t.panel.Button(31).down) << "the filter is on";

    // An element passed in wins over the selection: the real device's channel is still selected,
    // yet the buttons follow the planned device. Only 21 needs a device that can be reached; 22
    // works on a plan too.
    EXPECT_EQ(t.setup.ttpEIOToolUpdate(planned, false), planned);
    EXPECT_FALSE(t.panel.Button(21).enabled) << "a planned device is not remotely available";
    EXPECT_TRUE(t.panel.Button(22).enabled);

    // filter.Enabled is still true, but without a filter attached button 31 must be both disabled
    // and up.
    t.setup.Filter = nullptr;
    t.setup.ttpTreeToolUpdate(false);
    EXPECT_FALSE(t.panel.Button(31).enabled);
    EXPECT_FALSE(t.panel.Button(31).down);
}

TEST(TreeToolPanel, MasterPanel) {
    struct Case {
        int32_t treeIndex;
        bool active;
        const char* text;
        TMasterPanelLook look;
    };
    // Without a text of its own, tree 1 shows >>> and tree 2 shows <<<, while tree 0 shows
    // nothing. A given text replaces the arrows. The first value of the look is false only in the
    // row that has neither a caption nor the active flag.
    const Case cases[] = {
        {1, true, "", {true, ">>>", true}},
        {2, false, "", {true, "<<<", false}},
        {0, false, "", {false, "", false}},
        {0, true, "", {true, "", true}},
        {2, true, "Outputs", {true, "Outputs", true}},
    };
    for (const Case& c : cases) {
        PanelTree t(c.treeIndex);
        t.setup.ttpSetActive(true, false);
        t.setup.ttpSetMaster(c.active, c.text);
        EXPECT_EQ(t.panel.master, c.look);
        // The count is compared with its value before the repeated call, so sets made while the
        // panel was being activated do not matter.
        const int sets = t.panel.masterSets;
        t.setup.ttpSetMaster(c.active, c.text);
        EXPECT_EQ(t.panel.masterSets, sets) << "unchanged: not set again";
    }
}

TEST(TreeToolPanel, ShortcutsClickTheirButtons) {
    struct Case {
        int32_t key;
        uint32_t shift;
        int32_t tag;  // 0: no button clicked
    };
    // Shift is decided before Ctrl: Space with both clicks 23, not 22. F needs Ctrl to reach the
    // search button 33. Delete, Ctrl+R and Ctrl+W click nothing here.
    const Case cases[] = {
        {vkSpace, ssShift, 23}, {vkSpace, ssCtrl, 22}, {vkSpace, 0, 21},     {vkSpace, ssShift | ssCtrl, 23},
        {vkF5, 0, 21},          {vkF6, 0, 22},         {vkF7, ssShift, 23}, {vkF8, 0, 31},
        {vkF, ssCtrl, 33},      {vkF, 0, 0},           {vkDelete, 0, 0},    {vkR, ssCtrl, 0},
        {vkW, ssCtrl, 0},       {vkW, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // A channel of an available device is selected: the update before the click enables
        // the buttons of the selection.
        PanelTree t;
        t.Add(NewDevice(0x9A0001, 1));
        t.Refresh();
        t.tree.Select(t.tree.Root(0)->Item(0));
        t.setup.ttpSetActive(true, true);
        t.setup.ttpAllUpdate(nullptr, true, false);
        // ttpShortcut takes the key by reference and may zero it, so it works on a copy of the
        // constant row.
        int32_t key = c.key;
        const int32_t result = t.setup.ttpShortcut(key, c.shift);
        int clicked = 0;
        // All buttons are looked at, not just the expected one, so a key that clicked a second
        // button would fail as well.
        for (auto& [tag, button] : t.panel.buttons) {
            if (button->clicks == 0) continue;
            ++clicked;
            EXPECT_EQ(tag, c.tag);
        }
        EXPECT_EQ(clicked, c.tag ? 1 : 0);
        EXPECT_EQ(result, c.tag ? 1 : 0);
    }
    // The check sees a key and a character but no modifiers, so it accepts more than ttpShortcut
    // acts on: Delete, R and W pass here although the rows above click nothing for them.
    for (int32_t key : {vkSpace, vkDelete, vkF, vkR, vkW, vkF5, vkF6, vkF7, vkF8})
        EXPECT_TRUE(TTOLKTreeSetup::ttpShortcutCheck(key, 0)) << key;
    EXPECT_FALSE(TTOLKTreeSetup::ttpShortcutCheck(0x41, u'a'));
    // F5 is 0x74 and the function keys follow one another, so 0x78 is the first key after F8.
    EXPECT_FALSE(TTOLKTreeSetup::ttpShortcutCheck(0x74 + 4, 0)) << "F9";
    // With key 0 the character alone decides.
    EXPECT_TRUE(TTOLKTreeSetup::ttpShortcutCheck(0, u' '));
    EXPECT_FALSE(TTOLKTreeSetup::ttpShortcutCheck(0, u'x'));
}

TEST(TreeToolPanel, StateButtonNeedsAnAvailableDevice) {
    PanelTree t;
    t.Add(NewDevice(0x9A0002, 1, laVirtual));
    t.Refresh();
    t.setup.ttpSetActive(true, false);
    t.tree.Select(t.tree.Root(0)->Item(0));
    int32_t key = vkF5;
    // Activation without blocking left button 21 enabled. The shortcut runs an update before it
    // clicks, and that update finds a planned device.
    EXPECT_EQ(t.setup.ttpShortcut(key, 0), 0) << "the update disabled the button first";
    // The key is used up even though no button was clicked, so nobody else handles it afterwards.
    EXPECT_EQ(key, 0);
    EXPECT_EQ(t.panel.Button(21).clicks, 0);
}

TEST(TreeToolPanel, DialogCommandsAndProjectChanged) {
    // The context takes ownership of the port; this raw pointer is only for looking into it and
    // must not be used once the port is replaced at the end.
    auto* workspace = new RecordingWorkspace;
    Ctx().SetWorkspacePort(std::unique_ptr<IWorkspacePort>(workspace));
    ProjectTree t(0x10);
    auto* device = static_cast<DialogDevice*>(t.Add(NewDialogDevice(0x9A0001)));
    t.Refresh();
    TTOLKObject* second = ObjectOf(*device, 1);

    workspace->online = true;
    // For the state button object 1 opens page 100 + 1 = 101 and the device as a whole opens 199.
    // The setup button passes the index itself: 1 for the object, -1 for the device.
    EXPECT_EQ(t.setup.ttpEIOCmd(ttpStateButton, second), 0);
    EXPECT_EQ(t.setup.ttpEIOCmd(ttpStateButton, device), 0);
    workspace->online = false;
    // The first two dialogs answered 0 and report nothing; the next two answer 1, which puts the
    // device's ID in the list twice.
    device->answer = 1;
    t.setup.ttpEIOCmd(ttpSetupButton, second);
    t.tree.Select(t.tree.Root(0));
    t.setup.ttpEIOCmd(ttpSetupButton, nullptr);  // the selection: the device
    const std::vector<DialogDevice::Call> expected = {{true, 101}, {true, 199}, {false, 1}, {false, -1}};
    EXPECT_EQ(device->calls, expected);
    EXPECT_EQ(workspace->changed, (std::vector<int32_t>{0x9A0001, 0x9A0001})) << "only a dialog that returned 1";
    Ctx().SetWorkspacePort(std::make_unique<IWorkspacePort>());
}

// Tool commands 40 and 41 have no button: a click on them runs the command directly, which
// asks the session kernel only with a connection and an available device.
TEST(TreeToolPanel, ReadWithoutAButtonRunsDirectly) {
    PanelTree t;
    TTOLKElement* e = t.Add(NewDevice(0x9A0001, 1));
    t.Refresh();
    t.setup.ttpSetActive(true, false);
    t.tree.Select(t.tree.Root(0)->Item(0));
    // 8 is only a starting value that differs from 1, the state a requested read leaves behind, so
    // the test can see whether the read happened.
    e->Objects->MemConfigState = 8;
    e->Objects->MemStateState = 8;
    TTOLKKernel kernel;
    // The context holds a plain pointer to this local kernel, so it has to be set back to null
    // before the test returns.
    Ctx().tolkKernel = &kernel;
    auto* workspace = new RecordingWorkspace;
    Ctx().SetWorkspacePort(std::unique_ptr<IWorkspacePort>(workspace));

    // The result is 0 whether or not the command runs, because no button was clicked. Only the
    // memory states tell the cases apart.
    EXPECT_EQ(t.setup.ttpClickOnToolButton(ttpCmdRead, true, true), 0);
    EXPECT_EQ(t.panel.lastFind, 40) << "the button was looked for first";
    EXPECT_EQ(e->Objects->MemConfigState, 8) << "offline nothing happens";

    workspace->online = true;
    EXPECT_EQ(t.setup.ttpClickOnToolButton(ttpCmdRead, true, true), 0);
    EXPECT_EQ(e->Objects->MemConfigState, 1) << "read again";
    EXPECT_EQ(e->Objects->MemStateState, 1);
    EXPECT_NE(e->LastElementState & 1, 0);

    // Still online, so the planned state of the device is the one thing that can stop this read.
    e->ArrayIdent = laVirtual;
    e->Objects->MemConfigState = 8;
    t.setup.ttpClickOnToolButton(ttpCmdRead, true, true);
    EXPECT_EQ(e->Objects->MemConfigState, 8) << "a planned device is not read";
    Ctx().tolkKernel = nullptr;
    Ctx().SetWorkspacePort(std::make_unique<IWorkspacePort>());
}

// A read by the tool command would overwrite a change of the device that waits: it asks first,
// as every device Read does, and reads only on Yes.
TEST(TreeToolPanel, ReadWithAChangeWaitingAsksFirst) {
    PanelTree t;
    TTOLKElement* e = t.Add(NewDevice(0x9A0001, 1));
    t.Refresh();
    t.setup.ttpSetActive(true, false);
    t.tree.Select(t.tree.Root(0)->Item(0));
    e->MemConfig.State = msChange;
    TTOLKKernel kernel;
    Ctx().tolkKernel = &kernel;
    auto* workspace = new RecordingWorkspace;
    workspace->online = true;
    Ctx().SetWorkspacePort(std::unique_ptr<IWorkspacePort>(workspace));

    TestCtx().messages->answers = {mrNo};
    t.setup.ttpClickOnToolButton(ttpCmdRead, true, true);
    EXPECT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_EQ(e->MemConfig.State, msChange) << "No: the change stays";
    TestCtx().messages->answers = {mrYes};
    t.setup.ttpClickOnToolButton(ttpCmdRead, true, true);
    // The shown messages are not cleared between the clicks: 2 means that the second click asked
    // again, as the change was still waiting after No.
    EXPECT_EQ(TestCtx().messages->shown.size(), 2u);
    EXPECT_EQ(e->MemConfig.State, 1) << "Yes: read again";
    Ctx().tolkKernel = nullptr;
    Ctx().SetWorkspacePort(std::make_unique<IWorkspacePort>());
}

// The second argument demands a visible button and the third an enabled one; each is checked only
// when asked for. The two calls that return 1 are the two clicks counted at the end.
TEST(TreeToolPanel, ClickNeedsVisibleAndEnabledWhenAsked) {
    PanelTree t;
    t.setup.ttpSetActive(true, false);
    FakeButton& b = t.panel.Button(22);
    b.enabled = false;
    EXPECT_EQ(t.setup.ttpClickOnToolButton(22, true, true), 0);
    EXPECT_EQ(t.setup.ttpClickOnToolButton(22, true, false), 1);
    b.visible = false;
    EXPECT_EQ(t.setup.ttpClickOnToolButton(22, true, false), 0);
    EXPECT_EQ(t.setup.ttpClickOnToolButton(22, false, false), 1);
    EXPECT_EQ(b.clicks, 2);
    EXPECT_EQ(t.setup.ttpClickOnToolButton(25, false, false), 0) << "no such button";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
