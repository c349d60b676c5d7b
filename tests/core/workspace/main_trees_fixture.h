#pragma once
// A window core over a small project for the tests of the main window's trees: fake ports that
// record what the trees ask of the window, and trees whose points map to rows (y / 10 is the
// node's absolute index), so that clicks and drops can be aimed at nodes headless.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/app/project_file.h"
#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/language.h"
#include "core/model/list_membership.h"
#include "core/model/object.h"
#include "core/radio/com_drv_thread.h"
#include "core/workspace/main_window_core.h"
#include "core/workspace/tree_tool_panel.h"
#include "tests/core/workspace/tree_test_devices.h"
#include "tests/support/fake_ports.h"
#include "tests/support/test_context.h"

namespace main_trees_test {

constexpr int kRowHeight = 10;
// Windows key codes of the modifier keys.
constexpr int kVkShift = 16;
constexpr int kVkControl = 17;
constexpr int32_t kLinkMemory = 128;

// A device whose channels are inputs (transmitters) and outputs (they take links), so that
// every tree of the window lists them.
class TwoWayDevice final : public TTOLKElement {
public:
    int32_t DejTyp(const TTOLKObject* Kanal, bool /*ObjMsgType*/) override { return Kanal ? 1 : -1; }
};

inline std::unique_ptr<TTOLKElement> NewTwoWayDevice(int32_t id, int32_t objects, int32_t lists) {
    auto e = tree_test::NewDevice<TwoWayDevice>(id, objects, lists);
    // Enabled channels that transmit on their own, and a free link memory.
    for (TTOLKObject* o = e->Objects.get(); o; o = o->Next()) {
        o->MemConfig = {1, 0x90, 0, 0};
        o->MemConfigState = 8;
    }
    e->MemTx.Mem.assign(kLinkMemory, 0xFF);
    e->MemTx.Length = kLinkMemory;
    return e;
}

class KeyShell final : public IMainWindowShell {
public:
    std::string Caption() const override { return "Window"; }
    bool IsKeyDown(int key) const override { return keysDown.count(key) != 0; }
    void AddTrafficLine(const std::string& line) override { traffic.push_back(line); }
    std::set<int> keysDown;
    // The text log's lines, where every run's end is told.
    std::vector<std::string> traffic;
};

class RecordingTreeViews final : public ITreeViewsPort {
public:
    void ShowViewLayout(const TTreeViewsLayout& layout) override { layouts.push_back(layout); }
    bool DebugInfoTopVisible() const override { return debugVisible; }
    void SetDebugInfoTop(const std::string& text) override { debugText = text; }
    std::vector<TTreeViewsLayout> layouts;
    bool debugVisible = false;
    std::string debugText;
};

// What the trees opened (menus and dialogs, by name) and how the dialogs answer.
struct MenuLog {
    std::vector<std::string> opened;
    bool filterOk = false;
    int32_t identID = 0;
};

// Every menu and dialog port of the trees, writing to one log, so each port the core owns
// can be a copy.
class RecordingMenus final : public ITreePopupPort, public ILinksGroupMenuPort, public ITreeToolsPort,
                             public IIdentFormPort {
public:
    explicit RecordingMenus(MenuLog& log) : log_(log) {}
    void PopupTreeMenu() override { log_.opened.push_back("popup"); }
    void VazbyAdvanceButtonClick(TTOLKTreeSetup& sender) override {
        log_.opened.push_back("group menu " + std::to_string(sender.TreeIndex));
    }
    bool ShowTreeFilter(const std::string&, TTOLKElement*, TTOLKTreeFilter&) override {
        log_.opened.push_back("filter");
        return log_.filterOk;
    }
    bool ShowTreeViewSetup(TTOLKTreeSetup&) override {
        log_.opened.push_back("tree setup");
        return false;
    }
    void ShowQuickSearch(TTOLKTreeSetup& setup) override {
        log_.opened.push_back("quick search " + std::to_string(setup.TreeIndex));
    }
    void ShowIdentForm(TTOLKObject*, int32_t flags) override { log_.opened.push_back("ident " + std::to_string(flags)); }
    int32_t IdentFormSelectedID() const override { return log_.identID; }

private:
    MenuLog& log_;
};

// A tool panel whose buttons record their clicks.
// Its master panel keeps the look it is given.
class FakeToolPanel final : public ITreeToolPanel {
public:
    class Button final : public ITreeToolControl {
    public:
        Button(FakeToolPanel& panel, int32_t tag) : panel_(panel), tag_(tag) {}
        bool Visible() const override { return visible; }
        void SetVisible(bool v) override { visible = v; }
        bool Enabled() const override { return enabled; }
        void SetEnabled(bool e) override { enabled = e; }
        bool Down() const override { return down; }
        void SetDown(bool d) override { down = d; }
        void Click() override { panel_.clicked.push_back(tag_); }
        bool visible = true;
        bool enabled = true;
        bool down = false;

    private:
        FakeToolPanel& panel_;
        int32_t tag_;
    };
    FakeToolPanel() {
        for (int32_t tag : {21, 22, 23, 31, 32, 33, 34}) buttons.emplace(tag, std::make_unique<Button>(*this, tag));
    }
    int32_t Tag() const override { return tag; }
    void SetTag(int32_t t) override { tag = t; }
    ITreeToolControl* FindControl(int32_t t) override {
        const auto it = buttons.find(t % 100);
        return it == buttons.end() ? nullptr : it->second.get();
    }
    TMasterPanelLook MasterLook() const override { return look; }
    void SetMasterLook(const TMasterPanelLook& l) override { look = l; }
    int32_t tag = 0;
    TMasterPanelLook look;
    std::map<int32_t, std::unique_ptr<Button>> buttons;
    std::vector<int32_t> clicked;
};

// Maps a point to the node at absolute index y / kRowHeight.
class RowObserver final : public IDeviceTreeObserver {
public:
    explicit RowObserver(TDeviceTree& tree) : tree_(tree) {}
    TTreeNode* NodeAt(int32_t /*x*/, int32_t y) override { return tree_.NodeAtAbsoluteIndex(y / kRowHeight); }

private:
    TDeviceTree& tree_;
};


class TreesFixture : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
        core = std::make_unique<TMainWindowCore>(
            shell, std::make_unique<TRF868ComDrvThread>(TRF868ComDrvThread::Start::Manual));
        services.project = Project().Elements.get();
        auto views = std::make_unique<RecordingTreeViews>();
        treeViews = views.get();
        core->SetTreeViewsPort(std::move(views));
        core->SetTreePopupPort(std::make_unique<RecordingMenus>(menus));
        core->SetLinksGroupMenuPort(std::make_unique<RecordingMenus>(menus));
        core->SetTreeToolsPort(std::make_unique<RecordingMenus>(menus));
        core->SetIdentFormPort(std::make_unique<RecordingMenus>(menus));
        for (TDeviceTree* tree : {&core->ProjectTree, &core->LeftTree, &core->RightTree, &core->SearchTree}) {
            observers.push_back(std::make_unique<RowObserver>(*tree));
            tree->SetObserver(observers.back().get());
        }
    }
    void TearDown() override {
        for (TDeviceTree* tree : {&core->ProjectTree, &core->LeftTree, &core->RightTree, &core->SearchTree})
            tree->SetObserver(nullptr);
        core.reset();
    }

    static TTOLKProjectFile& Project() { return *TTOLKProjectFile::GetMainProject(); }
    TTOLKElement* AddDevice(int32_t id, int32_t objects, int32_t lists = laReal) {
        return Project().Elements->Add(NewTwoWayDevice(id, objects, lists));
    }
    // The point of a node in its tree.
    static int32_t RowY(const TDeviceTree& tree, const TTreeNode* node) {
        return tree.AbsoluteIndex(node) * kRowHeight + kRowHeight / 2;
    }
    TTreeNode* NodeOf(TDeviceTree& tree, const TEIOClass* data) {
        for (TTreeNode* n = tree.GetFirstNode(); n; n = n->GetNext())
            if (n->Data() == data) return n;
        return nullptr;
    }

    KeyShell shell;
    FakeDeviceServicesPort& services = InstallFakeDeviceServices();
    std::unique_ptr<TMainWindowCore> core;
    RecordingTreeViews* treeViews = nullptr;
    MenuLog menus;
    std::vector<std::unique_ptr<RowObserver>> observers;
};

}  // namespace main_trees_test
