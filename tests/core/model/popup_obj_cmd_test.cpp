/*
 * Checks a small fixed store of titled commands that fills popup menu items and passes the chosen
 * command to an object. AddCmd returns the slot number that MenuItemUpdate and CmdProcess later
 * take as index. A chosen command ends as bytes in the object's CMD, with its state at 32.
 */
#include "core/model/popup_obj_cmd.h"

#include <gtest/gtest.h>

#include "core/model/element.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

struct RecordingItem final : IPopupMenuItem {
    void SetCaption(const std::string& c) override { caption = c; }
    void SetVisible(bool v) override { visible = v; }
    // Starts with a text and a visible flag that an untouched item would keep, so changes and
    // their absence both show.
    std::string caption = "old";
    bool visible = true;
};

std::unique_ptr<TTOLKElement> Device() {
    auto e = std::make_unique<TTOLKElement>();
    e->ID = 0x9A1230;
    e->Platny = true;
    e->IDNum = 2;
    e->ObjNum = 2;
    e->CheckObjectCount(true, true, false);
    return e;
}

}  // namespace

TEST(PopupObjCmd, HoldsAtMostFiveCommands) {
    TTOLKPopupObjCmd poc;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(poc.AddCmd("T" + std::to_string(i), "0" + std::to_string(i), nullptr), i);
    EXPECT_EQ(poc.AddCmd("sixth", "06", nullptr), -1);
    EXPECT_EQ(poc.CmdCount, 5);
    EXPECT_EQ(poc.CmdTitle[4], "T4");
    EXPECT_EQ(poc.Cmd[4], "04");
    poc.Clear();
    EXPECT_EQ(poc.CmdCount, 0);
    EXPECT_TRUE(poc.CmdTitle[0].empty());
    EXPECT_TRUE(poc.Cmd[0].empty());
}

TEST(PopupObjCmd, MenuItemsShowOnlyHeldCommands) {
    TTOLKPopupObjCmd poc;
    poc.AddCmd("On", "01", nullptr);
    poc.AddCmd("Off", "02", nullptr);
    RecordingItem item;
    poc.MenuItemUpdate(item, 1);
    EXPECT_EQ(item.caption, "Off");
    EXPECT_TRUE(item.visible);
    // Slots 2 and 3 are free, 5 lies past the last slot and -1 before the first.
    for (int index : {2, 3, 5, -1}) {
        RecordingItem other;
        poc.MenuItemUpdate(other, index);
        EXPECT_FALSE(other.visible) << index;
        EXPECT_EQ(other.caption, "old");
    }
}

TEST(PopupObjCmd, ChosenCommandIsQueuedForTheObject) {
    auto e = Device();
    TTOLKObject* o = e->ObjectOfIndex(1);
    ASSERT_NE(o, nullptr);
    TTOLKPopupObjCmd poc;
    poc.AddCmd("Empty", "", nullptr);
    poc.AddCmd("Set", "0142", nullptr);

    poc.CmdProcess(0, o);
    EXPECT_TRUE(o->CMD.empty()) << "an empty command sends nothing";
    // Slot 2 was never filled, and the next call has a command but no object; both must leave CMD
    // empty.
    poc.CmdProcess(2, o);
    poc.CmdProcess(1, nullptr);
    EXPECT_TRUE(o->CMD.empty());

    poc.CmdProcess(1, o);
    EXPECT_EQ(o->CMD, (std::vector<uint8_t>{0x01, 0x42}));
    EXPECT_EQ(o->MemStateState, 32);
}

}  // namespace VORNA_UNITY_ID
