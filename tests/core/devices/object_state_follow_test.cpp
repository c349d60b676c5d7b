/*
 * Checks how the states of an element's objects are asked for, followed and switched, with
 * MemStateState on each object as the shared state. RequestObjectStates turns 0 and 8 into 1 and
 * leaves 64 and 128 alone. FollowObjectStates then shows the objects that stand at 8 and answers
 * true once all do. QueueObjectSwitch puts a command into MemCMD and sets 64, a state that a later
 * request does not overwrite.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/devices/object_state_follow.h"
#include "core/model/element.h"
#include "core/model/object.h"
#include "tests/support/project_device.h"

namespace VORNA_UNITY_ID {

namespace {

TEST(ObjectStateFollow, ReadsAskedOnlyOfObjectsNotBusy) {
    auto e = MakeProjectDevice<TTOLKElement>(0x2A0011, 4);
    const int32_t before[] = {0, 8, 64, 128};
    int i = 0;
    for (TTOLKObject* o = e->Objects.get(); o; o = o->Next()) o->MemStateState = before[i++];
    RequestObjectStates(*e);
    std::vector<int32_t> after;
    for (TTOLKObject* o = e->Objects.get(); o; o = o->Next()) after.push_back(o->MemStateState);
    EXPECT_EQ(after, (std::vector<int32_t>{1, 1, 64, 128}));
}

TEST(ObjectStateFollow, StepShowsReadObjectsAndEndsWhenAllAreRead) {
    auto e = MakeProjectDevice<TTOLKElement>(0x2A0011, 2);
    TTOLKObject& first = *e->ObjectOfIndex(0);
    TTOLKObject& second = *e->ObjectOfIndex(1);
    first.MemStateState = 8;
    first.MemState = {0x41};
    second.MemStateState = 1;
    second.MemState = {0x00};
    std::vector<int32_t> shown;
    const auto show = [&](TTOLKObject& o) { shown.push_back(o.Index); };
    EXPECT_FALSE(FollowObjectStates(*e, show));
    EXPECT_EQ(shown, std::vector<int32_t>{0});
    EXPECT_TRUE(ObjectIsOn(first));
    EXPECT_FALSE(ObjectIsOn(second));
    second.MemStateState = 8;
    shown.clear();
    // The first object still stands at 8, so this step shows it again beside the second.
    EXPECT_TRUE(FollowObjectStates(*e, show));
    EXPECT_EQ(shown, (std::vector<int32_t>{0, 1}));
    // No state known: off.
    second.MemState.clear();
    EXPECT_FALSE(ObjectIsOn(second));
}

TEST(ObjectStateFollow, SwitchCommandIsQueuedPending) {
    TTOLKObject o;
    o.MemStateState = 8;
    QueueObjectSwitch(o, true);
    EXPECT_EQ(o.MemCMD, std::vector<uint8_t>{0x1F});
    EXPECT_EQ(o.MemStateState, 64);
    // The second command replaces the first: MemCMD holds one byte, not a growing queue.
    QueueObjectSwitch(o, false);
    EXPECT_EQ(o.MemCMD, std::vector<uint8_t>{0x0F});
}

}  // namespace

}  // namespace VORNA_UNITY_ID
