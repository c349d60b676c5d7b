// Right-clicking a device in the project tree opens the popup menu set from the core's state; a
// gateway's DALI submenu opens the DALI configuration dialog.
#include "gui/main/tree_popup_menu.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>
#include <string>

#include "core/app/device_services.h"
#include "core/app/project_file.h"
#include "core/model/element.h"
#include "core/model/app_mode_flags.h"
#include "core/model/element_list.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/workspace/main_window_core.h"
#include "core/workspace/tree_popup_context.h"
#include "core/workspace/tree_popup_state.h"
#include "gui/devices/dali/dali_ac_config_form.h"
#include "gui/devices/dali/dali_cfg_form.h"
#include "gui/main/device_tree_view.h"
#include "gui/main/main_form.h"
#include "gui/main/tree_panels.h"
#include "gui/main/tree_popup_general_menu.h"
#include "gui/main/tree_tool_panel.h"
#include "core/model/language.h"
#include "tests/core/devices/dali/dali_ac_fixture.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/gui/support/typed_prompt_answers.h"
#include "tests/gui/support/tree_clicks.h"
#include "tests/support/project_builder.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Right-clicks devices in the project tree of a real main window and follows the popup's items to
// the clipboard, the copy source, the route prompt and the DALI dialogs. The tests get their
// window from ShownMainForm or build it alike, add devices to the main project and look up actions
// by object name. The right click makes the device the core's PopupElement and sets the items from
// the core's state, so that state has to be prepared before it. Callbacks for prompts and dialogs
// are registered before trigger(), because they run inside that call.
std::unique_ptr<TMainForm> ShownMainForm() {
    Ctx().SetDeviceServicesPort(std::make_unique<TTOLKDeviceServices>());
    // Whether the form was built is left to the caller, as the ASSERT macros return without a
    // value and cannot be used in a function that returns one.
    auto form = std::make_unique<TMainForm>();
    form->resize(1000, 640);
    form->show();
    QApplication::processEvents();
    return form;
}

TEST(TreePopupMenu, RightClickOnADeviceShowsItsItems) {
    auto form = ShownMainForm();
    ASSERT_TRUE(form->IsBuilt());
    TMainWindowCore* core = form->Core();
    TTOLKElement* device = project_builder::AddDevice(*TTOLKProjectFile::GetMainProject(), 0xBC0001, 1);
    ASSERT_NE(device, nullptr);
    // Set before the click, because the popup is prepared from the device's state at that moment.
    device->CMDIState = stCMDIBadPass;
    RightClickInProjectTree(*form, device);
    ASSERT_EQ(core->PopupElement, device);

    auto* menu = form->findChild<QMenu*>("TreePopupMenu");
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    // Works out the expected items a second time from the same core, so nothing that changes its
    // state may come between the click and this line.
    const TTreePopupContext ctx = TreePopupContextOf(*core);
    // A throwaway target, so that what the second preparation writes does not land in the popup's
    // own commands.
    TTOLKPopupObjCmd scratch;
    const TTreePopupState expected = PrepareTreePopup(ctx, scratch);
    int compared = 0;
    // findChildren searches the whole subtree, so the items of submenus owned by this menu are
    // compared as well.
    for (QAction* action : menu->findChildren<QAction*>()) {
        const std::string name = action->objectName().toStdString();
        const TPopupItemState* item = expected.Find(name);
        // Actions the prepared state does not name are passed over, here and in the count.
        if (!item) continue;
        EXPECT_EQ(action->isVisible(), item->shown) << name;
        if (item->shown && !action->isSeparator()) {
            EXPECT_EQ(action->text().toStdString(), item->caption) << name;
            // Checked in one direction: an item the state disables must be disabled, but one it
            // enables may still be off in the menu, such as those listed further down.
            if (!item->enabled) {
                EXPECT_FALSE(action->isEnabled()) << name;
            }
        }
        ++compared;
    }
    // Guards the loop against passing emptily: if the object names stopped matching, nothing would
    // be compared and no check above would fail.
    EXPECT_GT(compared, 20);
    EXPECT_TRUE(menu->findChild<QAction*>("N1")->isVisible()) << "a designed separator";
    EXPECT_FALSE(menu->findChild<QAction*>("N6")->isVisible());
    QAction* remove = menu->findChild<QAction*>("TreePopupRemove");
    ASSERT_NE(remove, nullptr);
    EXPECT_TRUE(remove->isVisible());
    EXPECT_TRUE(remove->isEnabled());
    // Items whose dialogs come with later work stay disabled; the others can be used.
    for (const char* later : {"TreePopupPriority", "TreePopupIdent"})
        EXPECT_FALSE(menu->findChild<QAction*>(later)->isEnabled()) << later;
    // Conditional because the submenu may be hidden for this device; if it is shown, it has to be
    // disabled as a whole.
    if (menu->findChild<QAction*>("TreePopupDaliMenu")->isVisible()) {
        EXPECT_FALSE(menu->findChild<QAction*>("TreePopupDaliMenu")->isEnabled()) << "none of its items usable";
    }
    EXPECT_TRUE(menu->findChild<QAction*>("TreePopupCopy")->isEnabled());
    for (const char* built : {"TreePopupPlace", "TreePopupSetPass", "TreePopupCopyIDtoCbd", "TreePopupCopySetAsSource",
                              "TreePopupGoToRFRange"})
        EXPECT_TRUE(menu->findChild<QAction*>(built)->isEnabled()) << built;
    // The copy tools reach the system clipboard and the copy source.
    menu->findChild<QAction*>("TreePopupCopyIDtoCbd")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "BC0001");
    menu->findChild<QAction*>("TreePopupCopySetAsSource")->trigger();
    EXPECT_EQ(core->iTreeCopySourceID, 0xBC0001);
    QAction* id = menu->findChild<QAction*>("TreePopupDeviceId");
    ASSERT_NE(id, nullptr);
    // 0xBC0001 is 188 * 65536 + 1 = 12320769, so the caption carries the same ID in hexadecimal
    // and decimal.
    EXPECT_EQ(id->text(), "BC0001 (dec. 12320769)");
    menu->hide();
    form->close();
}

// The route typed for a device: a typo keeps the box on it, naming it, with the text to mend;
// Cancel keeps the route; a route typed right is taken.
TEST(TreePopupMenu, ARouteTypedWithATypoStaysInItsBox) {
    auto form = ShownMainForm();
    ASSERT_TRUE(form->IsBuilt());
    TTOLKElement* device = project_builder::AddDevice(*TTOLKProjectFile::GetMainProject(), 0xBC0001, 1);
    ASSERT_NE(device, nullptr);
    device->RID.SetRouteByString("2A0011 2A0022");
    auto* menu = form->findChild<QMenu*>("TreePopupMenu");
    ASSERT_NE(menu, nullptr);
    // Repeats the full path from right click to prompt, so the item is set anew for the device in
    // each round. The ASSERT inside leaves just this lambda; the test goes on, and the checks
    // after the call report the missing edit.
    const auto editRoute = [&](const std::function<void(TTypedPromptAnswer&)>& work) {
        RightClickInProjectTree(*form, device);
        QAction* edit = menu->findChild<QAction*>("TreePopupRouteEdit");
        ASSERT_TRUE(edit && edit->isEnabled());
        menu->hide();
        // The menu is already hidden and the handler in place when the item is triggered, as the
        // prompt is worked from within trigger().
        WhenTheTypedPromptOpens(work);
        edit->trigger();
    };
    // Cleared once for both rounds, so the final count of 1 shows that the valid route added no
    // message.
    TestCtx().messages->shown.clear();
    editRoute([](TTypedPromptAnswer& box) {
        EXPECT_EQ(box.Text(), "2A0011 2A0022");
        // The G in the second ID is not a hexadecimal digit, which makes the whole route invalid
        // even though the first ID is right.
        box.Type("2A0011 2A00G2");
        EXPECT_FALSE(box.Ok()) << "the box stays";
        EXPECT_EQ(box.Text(), "2A0011 2A00G2") << "the text stays to be mended";
        // The refused Ok left the box open, so the handler has to close it itself.
        box.Cancel();
    });
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    std::string caption = LngText(nullptr, "PopupMenu/RouteChangeQuery");
    caption.pop_back();  // the prompt's colon
    // The message names the field as well as the fault: the prompt's caption without its last
    // character, then a colon and the reason.
    EXPECT_EQ(TestCtx().messages->shown[0].text, caption + ": " + LngText(nullptr, "PopupMenu/RouteNotValid"));
    EXPECT_EQ(device->GetRouteString(0), "2A0011 2A0022") << "Cancel keeps the route";

    editRoute([](TTypedPromptAnswer& box) {
        box.Type("2A0033");
        EXPECT_TRUE(box.Ok());
    });
    EXPECT_EQ(device->GetRouteString(0), "2A0033");
    EXPECT_EQ(TestCtx().messages->shown.size(), 1u) << "nothing more said";
    form->close();
}

// With a copy source set, a similar device's copy submenu: with the developer functions (bit 0
// of the debug-function bits) the three copy items, which answer that they are not supported; with
// the service password's bits alone the disabled "Copy source" line is all there is.
TEST(TreePopupMenu, CopyItemsOfASimilarDeviceFollowTheDeveloperFunctions) {
    auto form = ShownMainForm();
    ASSERT_TRUE(form->IsBuilt());
    TMainWindowCore* core = form->Core();
    TTOLKElement* source = project_builder::AddDevice(*TTOLKProjectFile::GetMainProject(), 0x3A0101, 1);
    TTOLKElement* twin = project_builder::AddDevice(*TTOLKProjectFile::GetMainProject(), 0x3A0102, 2);
    ASSERT_TRUE(source && twin);
    // The copy action is looked up first, and a missing one yields a null menu, so the single
    // assertion below covers both.
    auto* menu = form->findChild<QAction*>("TreePopupCopy") ? form->findChild<QMenu*>("TreePopupMenu") : nullptr;
    ASSERT_NE(menu, nullptr);
    // These two act on a whole device and follow the developer bit; the item for a single channel
    // is checked separately, as it stays hidden in both rounds.
    const char* copyItems[] = {"TreePopupCopyReplaceAllLinks", "TreePopupCopyDeviceAndObjConfig"};
    // 0x80 has bit 0 clear and 0x1 has it set, so the first round runs without the developer
    // functions and the second with them.
    for (const uint32_t bits : {0x80u, 0x1u}) {
        SCOPED_TRACE(bits);
        Ctx().appModeFlags.DbgFcnEn = bits;
        // Reset in each round, or the second would find the ID left by the first and pass even if
        // the item did nothing.
        core->iTreeCopySourceID = 0;
        RightClickInProjectTree(*form, source);
        menu->findChild<QAction*>("TreePopupCopySetAsSource")->trigger();
        menu->hide();
        ASSERT_EQ(core->iTreeCopySourceID, 0x3A0101);
        // The second click moves PopupElement from the source to its twin; the copy submenu is
        // about copying from the stored source to the device clicked now.
        RightClickInProjectTree(*form, twin);
        ASSERT_EQ(core->PopupElement, twin);
        QAction* is = menu->findChild<QAction*>("TreePopupCopySourceIS");
        EXPECT_TRUE(is->isVisible());
        EXPECT_FALSE(is->isEnabled());
        // The line is a disabled label, so its text is checked for the source's ID and not for an
        // exact caption.
        EXPECT_NE(is->text().toStdString().find("3A0101"), std::string::npos) << is->text().toStdString();
        const bool developer = (bits & 1) != 0;
        for (const char* name : copyItems) EXPECT_EQ(menu->findChild<QAction*>(name)->isVisible(), developer) << name;
        EXPECT_FALSE(menu->findChild<QAction*>("TreePopupCopyObjConfig")->isVisible()) << "a device, not a channel";
        if (developer) {
            TestCtx().messages->shown.clear();
            menu->findChild<QAction*>(copyItems[0])->trigger();
            ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
            EXPECT_EQ(TestCtx().messages->shown[0].text, "!Not supported!");
        }
        menu->hide();
    }
    Ctx().appModeFlags.DbgFcnEn = 0;
    form->close();
}

TEST(TreePopupMenu, GeneralMenuOfTheTreeSetupButtonCollapsesTheTree) {
    Ctx().SetDeviceServicesPort(std::make_unique<TTOLKDeviceServices>());
    auto form = std::make_unique<TMainForm>();
    ASSERT_TRUE(form->IsBuilt());
    form->show();
    QApplication::processEvents();
    TMainWindowCore* core = form->Core();
    project_builder::AddDevice(*TTOLKProjectFile::GetMainProject(), 0xBC0001, 2);
    core->RefreshTrees();
    core->ProjectTreeSetup.NodeCmd(50, nullptr);
    TDeviceTreeView* view = form->LeftTreesPanel()->Tree("ProjectTreeView");
    view->Tree()->Select(view->Tree()->GetFirstNode());
    // The tree has to be expanded at this point, or the last check would pass without the collapse
    // item doing anything.
    ASSERT_TRUE(view->Tree()->GetFirstNode()->Expanded());

    // The window's panels get their " G " button with the tree tools; a panel with one here.
    TTreeToolPanel panel("Left", {32});
    // Menu and panel are declared after the form and so are destroyed before it, while the core
    // they are wired to still exists.
    QMenu menu;
    WireTreeGeneralMenu(menu, *core, &panel, nullptr);
    QToolButton* button = panel.Button(32);
    ASSERT_NE(button, nullptr);
    // The panel is not on screen, so the request signal is emitted directly in place of a real
    // right click on the button.
    emit button->customContextMenuRequested(QPoint(2, 2));
    QApplication::processEvents();
    EXPECT_TRUE(menu.isVisible());
    QAction* collapse = menu.findChild<QAction*>("TGPopupCollapse");
    ASSERT_NE(collapse, nullptr);
    EXPECT_EQ(collapse->text().toStdString(), LngText(nullptr, "TreePanel/TreeCollapse"));
    // The item belongs to the separate test menu but acts on the tree in the main window, reached
    // through the core passed to WireTreeGeneralMenu.
    collapse->trigger();
    EXPECT_FALSE(view->Tree()->GetFirstNode()->Expanded());
    menu.hide();
    form->close();
}

TEST(TreePopupMenu, TheLampsItemOfAGatewayOpensTheDaliDialog) {
    auto form = ShownMainForm();
    ASSERT_TRUE(form->IsBuilt());
    std::unique_ptr<TTOLKElement> made = MakeDaliDevice(DaliDeviceSpec{}.Id(0x3A0101));
    made->ArrayIdent = 2;  // a real device of the project
    // The project owns the gateway from here on; the raw pointer serves to click its node and to
    // recognise it in the dialog.
    TTOLKElement* gateway = TTOLKProjectFile::GetMainProject()->Elements->Add(std::move(made));
    RightClickInProjectTree(*form, gateway);
    ASSERT_EQ(form->Core()->PopupElement, gateway);
    auto* menu = form->findChild<QMenu*>("TreePopupMenu");
    ASSERT_NE(menu, nullptr);
    QAction* dali = menu->findChild<QAction*>("TreePopupDaliMenu");
    QAction* lamps = menu->findChild<QAction*>("TreePopupDaliLampConfig");
    ASSERT_NE(lamps, nullptr);
    EXPECT_TRUE(dali->isVisible());
    EXPECT_TRUE(dali->isEnabled());
    EXPECT_TRUE(lamps->isVisible());
    EXPECT_TRUE(lamps->isEnabled());
    EXPECT_EQ(lamps->text().toStdString(), LngText(nullptr, "Dimm/Config/D2SearchBtn"));
    // Set inside the callback and checked after trigger(), so a dialog that does not open fails
    // the test where its skipped checks would not.
    bool opened = false;
    WhenTheDialogOpens<TDaliCfgForm>([&](TDaliCfgForm& dialog) {
        opened = true;
        EXPECT_EQ(dialog.Prvek, gateway);
        EXPECT_FALSE(dialog.Online) << "no transceiver is connected";
        EXPECT_NE(dialog.DaliSearch(), nullptr);
    });
    menu->hide();
    lamps->trigger();
    EXPECT_TRUE(opened);
    form->close();
}

TEST(TreePopupMenu, TheSettingItemOfAGatewayOpensTheControllerConfiguration) {
    auto form = ShownMainForm();
    ASSERT_TRUE(form->IsBuilt());
    std::unique_ptr<TTOLKElement> made = MakeDaliDevice(DaliDeviceSpec{}.Id(0x3A0101));
    made->ArrayIdent = 2;
    // Same gateway as in the lamps test, but the other item of the DALI submenu, which leads to a
    // different dialog class.
    TTOLKElement* gateway = TTOLKProjectFile::GetMainProject()->Elements->Add(std::move(made));
    RightClickInProjectTree(*form, gateway);
    auto* menu = form->findChild<QMenu*>("TreePopupMenu");
    ASSERT_NE(menu, nullptr);
    QAction* setting = menu->findChild<QAction*>("TreePopupDaliACConfig");
    ASSERT_NE(setting, nullptr);
    EXPECT_TRUE(setting->isVisible());
    EXPECT_TRUE(setting->isEnabled());
    EXPECT_EQ(setting->text().toStdString(), LngText(nullptr, "Config/Setting"));
    bool opened = false;
    // The type argument names the dialog expected, so the checks inside are made on a
    // TDALIACConfigForm.
    WhenTheDialogOpens<TDALIACConfigForm>([&](TDALIACConfigForm& dialog) {
        opened = true;
        EXPECT_EQ(dialog.Prvek, gateway);
        EXPECT_FALSE(dialog.Online);
        // Has to be asked while the dialog is open, since isVisible() is false for controls of a
        // window that is not shown.
        EXPECT_TRUE(dialog.DALICfgGroup->isVisible());
    });
    menu->hide();
    setting->trigger();
    EXPECT_TRUE(opened);
    form->close();
}

}  // namespace

}  // namespace VORNA_UNITY_ID
