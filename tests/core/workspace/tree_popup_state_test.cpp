/*
 * Checks which entries a tree popup menu shows, enables, captions and marks with images for a
 * given click. A test describes the click in a TTreePopupContext, usually by taking the connected
 * default from OnDevice and changing a few fields, then passes it through Prepare to
 * PrepareTreePopup and queries the returned state by entry name. The fixture's device and command
 * record are shared by the cases of one test, so whatever a case changes on the device stays until
 * it is set back. Group-row tests leave the context without an element, so the node selected in
 * the tree decides the menu.
 */
#include "core/workspace/tree_popup_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/devices/gateways/element_sbcgate.h"
#include "core/model/element_class_type.h"
#include "core/model/popup_obj_cmd.h"
#include "tests/core/workspace/main_trees_fixture.h"

namespace main_trees_test {
namespace VORNA_UNITY_ID {
namespace {

// A device whose channels are inputs and which offers two direct commands for a channel.
class CommandDevice final : public TTOLKElement {
public:
    // A null channel yields -1, which keeps "no channel" distinct from the type 1 given to real
    // ones.
    int32_t DejTyp(const TTOLKObject* Kanal, bool /*ObjMsgType*/) override { return Kanal ? 1 : -1; }
    // The return value equals the number of AddCmd calls, and the order of the calls decides the
    // numbering: the first becomes TreePopupObjCmd0, the second TreePopupObjCmd1. Without a
    // channel nothing is added and 0 is returned.
    int32_t GetPopupCmdForObj(TTOLKPopupObjCmd& poc, TTOLKObject* selObject) override {
        if (!selObject) return 0;
        poc.AddCmd("Switch on", "ON", selObject);
        poc.AddCmd("Switch off", "OFF", selObject);
        return 2;
    }
};

class TreePopupStateTest : public TreesFixture {
public:
    void SetUp() override {
        TreesFixture::SetUp();
        device = Project().Elements->Add(tree_test::NewDevice<CommandDevice>(0xBC0001, 2));
        // A second device with its own ID serves as a copy source that differs from the clicked
        // device, and brings the type group to the two devices behind the "2x" caption.
        AddDevice(0xBC0011, 2);
    }
    // Describes a click with the connection up: radio ready and transceiver open. Passing no
    // channel means the device row itself was clicked. The context holds the device pointer, so
    // changes made to the device before Prepare runs are seen even if the context was built
    // earlier.
    TTreePopupContext OnDevice(TTOLKObject* channel = nullptr) const {
        TTreePopupContext ctx;
        ctx.element = device;
        ctx.object = channel;
        ctx.treeSetup = &core->ProjectTreeSetup;
        ctx.rfReady = true;
        ctx.transceiverOpen = true;
        return ctx;
    }
    // Every call reuses the same record, so after it returns the record reflects the latest
    // opening and not an accumulation of earlier ones.
    TTreePopupState Prepare(const TTreePopupContext& ctx) { return PrepareTreePopup(ctx, record); }

    // Not owned here: the project's element list receives the device and Add hands back this
    // pointer.
    TTOLKElement* device = nullptr;
    TTOLKPopupObjCmd record;
};

// Expected entries sorted by outcome. An entry named in none of the lists is not checked, so a
// case may mention just the entries that matter to it.
struct Expect {
    std::vector<std::string> shownEnabled;
    std::vector<std::string> shownDisabled;
    std::vector<std::string> hidden;
};

// Uses EXPECT rather than ASSERT, so one wrong entry does not stop the remaining ones from being
// reported; the row text tells which case failed. For hidden entries the enabled flag is not
// looked at.
void Check(const TTreePopupState& s, const Expect& e, const std::string& row) {
    for (const std::string& name : e.shownEnabled) {
        EXPECT_TRUE(s.Shown(name)) << row << ": " << name << " shown";
        EXPECT_TRUE(s.Enabled(name)) << row << ": " << name << " enabled";
    }
    for (const std::string& name : e.shownDisabled) {
        EXPECT_TRUE(s.Shown(name)) << row << ": " << name << " shown";
        EXPECT_FALSE(s.Enabled(name)) << row << ": " << name << " disabled";
    }
    for (const std::string& name : e.hidden) EXPECT_FALSE(s.Shown(name)) << row << ": " << name << " hidden";
}

TEST_F(TreePopupStateTest, ShownAndEnabledItemsFollowTheClickedNodeAndTheDevice) {
    struct Row {
        std::string name;
        // A function instead of a ready context, because the table is built in full before the
        // loop starts. Device changes must wait until the loop has reset the shared device for
        // that row.
        std::function<TTreePopupContext(TreePopupStateTest&)> arrange;
        Expect expect;
    };
    // The three lists in a row are, in order, shown and enabled, shown but disabled, and hidden.
    const std::vector<Row> rows = {
        {"connected device",
         [](TreePopupStateTest& t) { return t.OnDevice(); },
         {{"TreePopupState", "TreePopupSetup", "TreePopupPlace", "TreePopupReadAll", "TreePopupWriteDirect",
           "TreePopupWriteAllDirect", "TreePopupRemove", "TreePopupRouteMenu", "TreePopupRouteNew",
           "TreePopupResearchID", "TreePopupPassMenu", "TreePopupPassCreate", "TreePopupPassSet", "TreePopupCopy",
           "TreePopupCopySetAsSource", "TreePopupGoTo", "TreePopupIdent", "TreePopupCopyIDtoCbd",
           "TreePopupCopyNametoCbd"},
          // No radio-range view registered yet.
          {"TreePopupDeviceId", "TreePopupRouteToRange", "TreePopupGoToRFRange"},
          {"TreePopupNodeExpand", "TreePopupMultiRemove", "TreePopupMultiWriteDirect", "TreePopupCMDIState",
           "TreePopupReconnect", "TreePopupRouteEdit", "TreePopupRouteClean", "TreePopupPassChange",
           "TreePopupObjCmd", "TreePopupCopySourceIS", "TreePopupCopyAssingRealID", "N6"}}},
        {"transmit-only device",
         [](TreePopupStateTest& t) {
             // The radio stays ready here, so State, ReadAll and WriteDirect vanish because of the
             // device mode. Compare the disconnected case, where the same entries stay visible but
             // disabled.
             t.device->CMDIMode = 1;
             return t.OnDevice();
         },
         {{"TreePopupSetup", "TreePopupPlace", "TreePopupRemove", "TreePopupInfo", "TreePopupCopy"},
          {"TreePopupDeviceId"},
          {"TreePopupState", "TreePopupPriority", "TreePopupReadAll", "TreePopupWriteDirect",
           "TreePopupGoToRFRange", "TreePopupDaliMenu", "TreePopupRouteMenu", "TreePopupRouteNew",
           "TreePopupPassMenu", "TreePopupPassSet", "TreePopupRetrMenu", "TreePopupATSO"}}},
        {"disconnected channel",
         [](TreePopupStateTest& t) {
             // CommandDevice would offer two commands for this channel, yet the command submenu
             // must stay hidden while the radio is not ready.
             TTreePopupContext ctx = t.OnDevice(t.device->ObjectOfIndex(1));
             ctx.rfReady = false;
             ctx.transceiverOpen = false;
             return ctx;
         },
         {{"TreePopupSetup", "TreePopupGoToLinkIn"},
          {"TreePopupState", "TreePopupReadAll", "TreePopupWriteDirect", "TreePopupWriteAllDirect",
           "TreePopupIdent", "TreePopupPassCreate"},
          {"TreePopupObjCmd", "TreePopupObjCmd0", "TreePopupResearchID", "TreePopupRouteToRange",
           "TreePopupRemove"}}},
        {"bad password",
         [](TreePopupStateTest& t) {
             // Among the session states tried in this table, this is the one that must offer
             // TreePopupSetPass; the next three states require it to be hidden.
             t.device->CMDIState = stCMDIBadPass;
             return t.OnDevice();
         },
         {{"TreePopupReconnect", "TreePopupSetPass", "TreePopupPassSet"},
          {"TreePopupCMDIState"},
          {"TreePopupPassCreate", "TreePopupInit"}}},
        {"memory not read",
         [](TreePopupStateTest& t) {
             // Reconnecting is still offered, but with no password problem the SetPass entry must
             // not appear.
             t.device->CMDIState = stCMDINotRead;
             return t.OnDevice();
         },
         {{"TreePopupReconnect"}, {"TreePopupCMDIState"}, {"TreePopupSetPass"}}},
        {"device locked",
         [](TreePopupStateTest& t) {
             t.device->CMDIState = stCMDIDeviceLock;
             return t.OnDevice();
         },
         {{"TreePopupReconnect"}, {"TreePopupCMDIState"}, {"TreePopupSetPass"}}},
        {"device in its menu, disconnected",
         [](TreePopupStateTest& t) {
             t.device->CMDIState = stCMDIActiveMenu;
             TTreePopupContext ctx = t.OnDevice();
             // Only the ready flag is dropped; transceiverOpen keeps its true value from OnDevice.
             // That is enough to turn Reconnect from enabled, as in the previous session states,
             // into visible but disabled.
             ctx.rfReady = false;
             return ctx;
         },
         {{}, {"TreePopupCMDIState", "TreePopupReconnect"}, {"TreePopupSetPass"}}},
        {"virtual device without real ID",
         [](TreePopupStateTest& t) {
             // No copy source is set, so a real ID can be assigned directly but not by source. The
             // later virtual case adds a source and expects both entries.
             t.device->ArrayIdent = laVirtual;
             return t.OnDevice();
         },
         {{"TreePopupCopyAssingRealID", "TreePopupSetup"},
          {},
          {"TreePopupCopyRemoveRealID", "TreePopupCopyAssingRealIDBySource", "TreePopupCopyAllToReal",
           "TreePopupState", "TreePopupReadAll", "TreePopupIdent"}}},
        {"already the copy source",
         [](TreePopupStateTest& t) {
             TTreePopupContext ctx = t.OnDevice();
             // The source ID equals the clicked device's ID, so marking it as source again would
             // change nothing and that entry is hidden, while the source line remains as disabled
             // text.
             ctx.copySourceID = t.device->ID;
             ctx.copySourceText = "BC0001";
             return ctx;
         },
         {{}, {"TreePopupCopySourceIS"}, {"TreePopupCopySetAsSource"}}},
        {"radio-range view registered",
         [](TreePopupStateTest& t) {
             TTreePopupContext ctx = t.OnDevice();
             // This single flag turns the two radio-range entries, disabled in the first case,
             // into enabled ones.
             ctx.rangeAddable = true;
             return ctx;
         },
         {{"TreePopupRouteToRange", "TreePopupGoToRFRange"}, {}, {"TreePopupRouteSet"}}},
        {"copy source elsewhere, debug on",
         [](TreePopupStateTest& t) {
             TTreePopupContext ctx = t.OnDevice();
             // The combined value is 0x41BC0011: its low 24 bits are the ID of the second device
             // from SetUp, with two higher bits set. It therefore differs from the clicked
             // device's ID, and setting a new source stays possible.
             ctx.copySourceID = 0x40000000 | 0x01000000 | 0xBC0011;
             ctx.copySourceText = "BC0011/1";
             ctx.debug = true;
             return ctx;
         },
         {{"TreePopupCopySetAsSource", "TreePopupCopyReplaceAllLinks", "TreePopupCopyDeviceAndObjConfig",
           "TreePopupDevicePreset"},
          {"TreePopupCopySourceIS"},
          {"TreePopupCopyObjConfig", "TreePopupCopyAssingRealIDBySource"}}},
        {"virtual device with a copy source",
         [](TreePopupStateTest& t) {
             t.device->ArrayIdent = laVirtual;
             TTreePopupContext ctx = t.OnDevice();
             ctx.copySourceID = 0xBC0011;
             ctx.copySourceText = "BC0011";
             return ctx;
         },
         {{"TreePopupCopyAssingRealID", "TreePopupCopyAssingRealIDBySource"},
          {},
          {"TreePopupCopyRemoveRealID", "TreePopupCopyAllToReal", "TreePopupCopyRemoveFromVirt"}}},
        // A gateway's DALI submenu (and its Settings) needs a device on the air; a planned
        // gateway keeps its own Setup entry, on the device and on every channel.
        {"gateway, its DALI channel",
         [](TreePopupStateTest& t) {
             // Type 8 on the clicked channel brings up the DALI submenu, although the device is
             // the plain CommandDevice. The loop puts the type back to 1 before the next case.
             t.device->ObjectOfIndex(1)->ObjType = 8;
             return t.OnDevice(t.device->ObjectOfIndex(1));
         },
         {{"TreePopupSetup", "TreePopupDaliMenu", "TreePopupDaliACConfig", "TreePopupDaliLampConfig"}, {}, {}}},
        {"planned gateway, its DALI channel",
         [](TreePopupStateTest& t) {
             // Same channel type as the previous case; the virtual identity alone removes the DALI
             // entries, while Setup stays available.
             t.device->ArrayIdent = laVirtual;
             t.device->ObjectOfIndex(1)->ObjType = 8;
             return t.OnDevice(t.device->ObjectOfIndex(1));
         },
         {{"TreePopupSetup", "TreePopupPlace", "TreePopupCopyAssingRealID"},
          {},
          {"TreePopupDaliMenu", "TreePopupDaliACConfig", "TreePopupDaliLampConfig", "TreePopupState",
           "TreePopupReadAll"}}},
        {"planned gateway",
         [](TreePopupStateTest& t) {
             t.device->ArrayIdent = laVirtual;
             t.device->ObjectOfIndex(1)->ObjType = 8;
             return t.OnDevice();
         },
         {{"TreePopupSetup", "TreePopupRemove"}, {}, {"TreePopupDaliMenu", "TreePopupDaliACConfig"}}},
        {"init offered after a failed transfer",
         [](TreePopupStateTest& t) {
             TTreePopupContext ctx = t.OnDevice();
             // The callback ignores its argument and reports 0x40 whichever element is asked
             // about. The session state is still stCMDIOff, so Init appears without Reconnect.
             ctx.transferState = [](TTOLKElement*) { return 0x40; };
             return ctx;
         },
         {{"TreePopupInit"}, {}, {"TreePopupReconnect"}}},
    };
    for (const Row& row : rows) {
        // Undoes what the previous case did to the shared device. A new case that alters another
        // device field needs that field reset here too, or the change leaks into the cases after
        // it.
        device->CMDIMode = cmdiNormal;
        device->CMDIState = stCMDIOff;
        device->ArrayIdent = laReal;
        device->ObjectOfIndex(1)->ObjType = 1;
        Check(Prepare(row.arrange(*this)), row.expect, row.name);
    }
}

// A single-board gateway of a family that opens no setup dialog has its Device setup entry
// disabled, not an entry that does nothing; the other families keep it.
TEST_F(TreePopupStateTest, SingleBoardGatewaySetupEntryIsDisabledWhereItsFamilyOpensNoDialog) {
    const struct {
        int32_t id;
        bool enabled;
    } rows[] = {{0x100100, false}, {0xED0010, false}, {0x140000, true}};
    for (const auto& row : rows) {
        auto made = std::make_unique<TTOLKElementSbcgate>();
        made->ID = row.id;
        made->ElementClassType = ectSbcgate;
        made->ArrayIdent = laReal;
        made->Platny = true;
        // The gateway is real and transmit-only, so the disabled entry in the first two rows
        // cannot be put down to a planned device; the third row has the same settings and differs
        // by ID.
        made->CMDIMode = cmdiTxOnly;
        // Ownership moves to the project, so the code below goes through the returned pointer and
        // no longer through made.
        TTOLKElement* gateway = Project().Elements->Add(std::move(made));
        TTreePopupContext ctx = OnDevice();
        ctx.element = gateway;
        const TTreePopupState s = Prepare(ctx);
        EXPECT_TRUE(s.Shown("TreePopupSetup")) << std::hex << row.id;
        EXPECT_EQ(s.Enabled("TreePopupSetup"), row.enabled) << std::hex << row.id;
        if (!row.enabled) {
            // Ties the menu to the behaviour behind it: where the entry is disabled, calling the
            // setup directly must also report 2.
            EXPECT_EQ(gateway->Nastaveni(false, -1), 2) << "opens nothing: " << std::hex << row.id;
        }
    }
}

TEST_F(TreePopupStateTest, ReconnectImageFollowsTheSessionState) {
    // Three states share image 6, while the locked device and the active menu have images of their
    // own. All five must also give the state line some caption.
    const struct {
        TCMDIState state;
        int32_t image;
    } cases[] = {{stCMDILost, 6}, {stCMDINoBaseID, 6}, {stCMDIDeviceLock, 11}, {stCMDIActiveMenu, 10}, {stCMDIBadPass, 6}};
    for (const auto& c : cases) {
        device->CMDIState = c.state;
        const TTreePopupState s = Prepare(OnDevice());
        EXPECT_EQ(s.Find("TreePopupReconnect")->image, c.image) << c.state;
        EXPECT_FALSE(s.Find("TreePopupCMDIState")->caption.empty()) << c.state;
    }
}

TEST_F(TreePopupStateTest, GroupNodeShowsNodeItemsAndBranchCount) {
    FakeToolPanel panel;
    // The panel lives on this function's stack, while the tree setups belong to the fixture's core
    // and outlast it. Both pointers are therefore set back to nullptr at the end of the test.
    core->ProjectTreeSetup.TreeTopPanel = &panel;
    core->LeftTreeSetup.TreeTopPanel = &panel;
    core->SetViewMode(1, 0);
    core->ProjectTreeSetup.SetByHexMask(0x1010);  // devices grouped by type
    core->RefreshTrees();
    core->ProjectTreeSetup.NodeCmd(50, nullptr);
    // ASSERT, because the node is selected on the next line and the rest of the test depends on
    // it.
    ASSERT_NE(core->ProjectTree.GetFirstNode(), nullptr);
    core->ProjectTree.Select(core->ProjectTree.GetFirstNode());
    // With neither element nor object set, the menu has to work from the node selected in the
    // tree.
    TTreePopupContext ctx;
    ctx.treeSetup = &core->ProjectTreeSetup;
    ctx.rfReady = true;
    const TTreePopupState s = Prepare(ctx);
    Check(s, {{"TreePopupNodeExpand", "TreePopupNodeCollapseOther"},
              {"TreePopupDeviceId"},
              {"TreePopupSetup", "TreePopupState", "TreePopupRemove", "TreePopupCopy", "TreePopupRouteMenu"}},
          "group node");
    // Counts the devices in the branch: SetUp added 0xBC0001 and 0xBC0011, hence "2x".
    EXPECT_EQ(s.Find("TreePopupDeviceId")->caption, "2x");
    // The expectation is computed from the tree's own multi-select state, so these two checks
    // demand agreement with it and not a fixed visibility.
    EXPECT_EQ(s.Shown("TreePopupMultiRemove"), IsCounter(ctx.treeSetup->TreeMultiSelect.get(), 4));
    EXPECT_EQ(s.Shown("TreePopupMultiWriteDirect"), IsCounter(ctx.treeSetup->TreeMultiSelect.get(), 6));
    core->ProjectTreeSetup.TreeTopPanel = nullptr;
    core->LeftTreeSetup.TreeTopPanel = nullptr;
}

// The group row of a planned gateway is a group node: it offers the node items and the branch's
// removal, and no settings entry (that belongs to the gateway's own row).
TEST_F(TreePopupStateTest, APlannedGatewaysGroupRowOffersTheBranchNotASettingsEntry) {
    FakeToolPanel panel;
    core->ProjectTreeSetup.TreeTopPanel = &panel;
    core->LeftTreeSetup.TreeTopPanel = &panel;
    auto made = std::make_unique<TTOLKElementSbcgate>();
    made->ID = 0xCED000;
    made->ElementClassType = ectSbcgate;
    made->ArrayIdent = laVirtual;
    made->Platny = true;
    // The counts are set before CheckObjectCount, and the loop after it walks the resulting
    // channel list to give every channel type 1. No channel is thus of type 8, the one used for
    // DALI in the table above.
    made->IDNum = made->ObjNum = 3;
    made->CheckObjectCount(true, true, false);
    for (TTOLKObject* o = made->Objects.get(); o; o = o->Next()) o->ObjType = 1;
    made->TreeCacheUpdate(-1);
    TTOLKElement* gateway = Project().Elements->Add(std::move(made));
    core->SetViewMode(1, 0);
    core->ProjectTreeSetup.SetByHexMask(0x1010);  // devices grouped by type
    core->RefreshTrees();
    core->ProjectTreeSetup.NodeCmd(50, nullptr);
    TTreeNode* row = NodeOf(core->ProjectTree, gateway);
    ASSERT_NE(row, nullptr);
    // The selection below moves to this parent, so a gateway placed at the top level must stop the
    // test here.
    ASSERT_NE(row->Parent(), nullptr) << "the gateway sits under its type's group row";
    core->ProjectTree.Select(row->Parent());
    TTreePopupContext ctx;
    ctx.treeSetup = &core->ProjectTreeSetup;
    ctx.rfReady = true;
    const TTreePopupState s = Prepare(ctx);
    Check(s, {{"TreePopupNodeExpand", "TreePopupNodeCollapseOther", "TreePopupMultiRemove"},
              {"TreePopupDeviceId"},
              {"TreePopupSetup", "TreePopupDaliMenu", "TreePopupDaliACConfig", "TreePopupState", "TreePopupRemove"}},
          "planned gateway's group row");
    // The gateway is alone under its type's row; the two devices from SetUp are not counted with
    // it.
    EXPECT_EQ(s.Find("TreePopupDeviceId")->caption, "1x");
    core->ProjectTreeSetup.TreeTopPanel = nullptr;
    core->LeftTreeSetup.TreeTopPanel = nullptr;
}

TEST_F(TreePopupStateTest, IdentificationCaption) {
    // The caption gives the ID in hexadecimal and decimal: 0xBC0001 is 188 * 65536 + 1 = 12320769.
    // A clicked channel appends its index, as "/1", and an empty context gives an empty caption.
    // Each temporary state lives until the end of its full expression, so reading the caption from
    // Find's result there is valid.
    EXPECT_EQ(Prepare(OnDevice()).Find("TreePopupDeviceId")->caption, "BC0001 (dec. 12320769)");
    EXPECT_EQ(Prepare(OnDevice(device->ObjectOfIndex(1))).Find("TreePopupDeviceId")->caption,
              "BC0001 (dec. 12320769)/1");
    EXPECT_EQ(Prepare(TTreePopupContext{}).Find("TreePopupDeviceId")->caption, "");
    // The expected text is fetched through LngText, so the check does not hard-code a translation;
    // the shortcut follows after five spaces.
    EXPECT_EQ(Prepare(OnDevice()).Find("TreePopupReadAll")->caption, LngText(nullptr, "PopupMenu/Read") + "     (Ctrl+R)");
}

TEST_F(TreePopupStateTest, ChannelCommandsComeFromTheDeviceOnlyWhenReady) {
    const TTreePopupState s = Prepare(OnDevice(device->ObjectOfIndex(1)));
    // Prepare filled the record through CommandDevice, whose two AddCmd calls give entries 0 and
    // 1; entry 2 must stay hidden.
    EXPECT_EQ(record.CmdCount, 2);
    EXPECT_TRUE(s.Shown("TreePopupObjCmd"));
    EXPECT_EQ(s.Find("TreePopupObjCmd0")->caption, "Switch on");
    EXPECT_EQ(s.Find("TreePopupObjCmd1")->caption, "Switch off");
    EXPECT_FALSE(s.Shown("TreePopupObjCmd2"));

    TTreePopupContext offline = OnDevice(device->ObjectOfIndex(1));
    // The record still holds two commands from the first opening, so the zero count below proves
    // that it was cleared and not merely left unfilled.
    offline.rfReady = false;
    EXPECT_FALSE(Prepare(offline).Shown("TreePopupObjCmd"));
    EXPECT_EQ(record.CmdCount, 0) << "the record is cleared on every opening";
}

TEST_F(TreePopupStateTest, RouteAndPasswordSubmenus) {
    // An existing route and password swap the creating entries for editing ones: RouteEdit and
    // RouteClean instead of RouteNew, PassChange and PassDelete instead of PassCreate.
    device->RID.SetRouteByString("BC0011");
    device->Heslo = "1234";
    TTreePopupContext ctx = OnDevice();
    ctx.viewMode = 9;
    // The device's ID sits in slot 0, which must not make RouteSet available.
    ctx.rangeSlotIDs = {device->ID, 0, 0, 0, 0};
    TTreePopupState s = Prepare(ctx);
    Check(s, {{"TreePopupRouteEdit", "TreePopupRouteClean", "TreePopupPassChange", "TreePopupPassDelete"},
              {"TreePopupRouteString"},
              {"TreePopupRouteNew", "TreePopupRouteSet", "TreePopupPassCreate", "TreePopupPassSet"}},
          "route and password; slot 0 does not count");
    EXPECT_TRUE(s.Find("TreePopupRouteMenu")->checked);
    EXPECT_EQ(s.Find("TreePopupPassMenu")->image, 18);

    // Moving the same ID to slot 3, with everything else unchanged, is what makes RouteSet appear.
    ctx.rangeSlotIDs = {0, 0, 0, device->ID, 0};
    EXPECT_TRUE(Prepare(ctx).Shown("TreePopupRouteSet"));
}

}  // namespace
}  // namespace VORNA_UNITY_ID
}  // namespace main_trees_test
