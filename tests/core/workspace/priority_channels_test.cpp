/*
 * Checks how an object's Priority word and the dialog's channel views follow each other. The word
 * holds the reported level in its low byte, the level to set in bits 16 to 23 and a command mark
 * in the top byte. The level functions change only the upper half, and TPriorityChannels turns the
 * word into text, colour and limits. Views count from 1 and objects from 0, so View(2) shows
 * ObjectOfIndex(1).
 */
#include "core/workspace/priority_channels.h"

#include <gtest/gtest.h>

#include "core/model/firmware_flags.h"
#include "core/model/app_mode_flags.h"
#include "core/model/program_context.h"
#include "core/workspace/priority_levels.h"
#include "tests/core/workspace/priority_test_devices.h"

namespace VORNA_UNITY_ID {

namespace {

// 25 is cut to the limit 15 (0x0F) and stored under the mark 0x20, while the lower half 0xAB05
// stays. A second set replaces only the level: 0F becomes 09.
TEST(PriorityLevels, SetIsLimitedAndKeepsTheKnownLevel) {
    auto device = MakePriorityDevice(2);
    device->CMDIState = stCMDILost;
    TTOLKObject& o = *device->Objects;
    o.Priority = 0x0000AB05;
    PrioritySetLevel(o, 25, 15);
    EXPECT_EQ(o.Priority, 0x200FAB05u);
    EXPECT_EQ(device->CMDIState, stCMDIOff);
    PrioritySetLevel(o, 9, 15);
    EXPECT_EQ(o.Priority, 0x2009AB05u);
}

// A read request changes the top byte from 08 to 02 and leaves the other 24 bits, so the last
// known level can still be shown while the read is pending.
TEST(PriorityLevels, ReadMarksObjectsAndQueuesTheMultiCommand) {
    auto device = MakePriorityDevice(3);
    device->FWAbleFnc = fwMultiObjCmd;
    device->CMDIState = stCMDIActiveMenu;
    for (TTOLKObject* o = device->Objects.get(); o; o = o->Next()) o->Priority = 0x08123405;
    PriorityReadLevels(*device, -1);
    for (TTOLKObject* o = device->Objects.get(); o; o = o->Next()) EXPECT_EQ(o->Priority, 0x02123405u);
    EXPECT_EQ(device->ObjMultiCmdCache, (std::vector<uint8_t>{0x80, 0xE8}));
    EXPECT_EQ(device->ObjMultiState, 32);
    EXPECT_EQ(device->CMDIState, stCMDIOff);

    // Index 1 marks the second object alone, where -1 marked them all; the multi command cache
    // stays empty here.
    auto single = MakePriorityDevice(3);
    for (TTOLKObject* o = single->Objects.get(); o; o = o->Next()) o->Priority = 0x08000005;
    PriorityReadLevels(*single, 1);
    EXPECT_EQ(single->ObjectOfIndex(0)->Priority, 0x08000005u);
    EXPECT_EQ(single->ObjectOfIndex(1)->Priority, 0x02000005u);
    EXPECT_TRUE(single->ObjMultiCmdCache.empty());
}

TEST(PriorityChannels, ShowsChosenChannelsAndRaisesMaxToTheReportedLevel) {
    auto device = MakePriorityDevice(4);
    device->ObjectOfIndex(1)->Priority = 0x08000012;  // level 18, done
    TPriorityChannels all(*device, true, -1);
    EXPECT_EQ(all.MaxPriority, 18);
    EXPECT_EQ(all.View(2).LevelText, "18");
    EXPECT_EQ(all.View(2).SelectionEnd, 18);
    EXPECT_EQ(all.View(2).Colour, TPriorityLabelColour::Done);
    EXPECT_EQ(all.View(1).LevelText, "?");  // 0xFFFF: nothing known
    EXPECT_EQ(all.View(1).Colour, TPriorityLabelColour::Pending);
    EXPECT_TRUE(all.View(4).Visible);
    EXPECT_FALSE(all.View(5).Visible);

    TPriorityChannels one(*device, true, 2);
    for (int c = 1; c <= 8; ++c) EXPECT_EQ(one.View(c).Visible, c == 3) << c;
    // The 18 reported by channel 2 does not raise the limit of this view, which shows channel 3
    // alone: 25 is cut to 15.
    one.SetClick(3, 25);
    EXPECT_EQ(device->ObjectOfIndex(2)->Priority >> 16, 0x200Fu);
    one.SetClick(1, 4);  // not shown: nothing set
    EXPECT_EQ(device->ObjectOfIndex(0)->Priority, 0xFFFFu);
}

TEST(PriorityChannels, OfflineDisablesEditsAndSetsAndReadsNothing) {
    auto device = MakePriorityDevice(2);
    device->CMDIState = stCMDILost;
    TPriorityChannels off(*device, false, -1);
    EXPECT_FALSE(off.View(1).EditEnabled);
    EXPECT_FALSE(off.View(1).SetEnabled);
    EXPECT_FALSE(off.View(1).NewLabelEnabled);
    EXPECT_EQ(off.View(1).Colour, TPriorityLabelColour::Lost);
    // A read that went through would leave 0x02 in the top byte, so an unchanged 0xFFFF proves
    // that nothing was requested.
    off.ReadClick();
    EXPECT_EQ(device->ObjectOfIndex(0)->Priority, 0xFFFFu);

    device->Able = 2;  // priorities shown but not to be set
    TPriorityChannels on(*device, true, -1);
    EXPECT_TRUE(on.View(1).EditEnabled);
    EXPECT_FALSE(on.View(1).SetEnabled);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
