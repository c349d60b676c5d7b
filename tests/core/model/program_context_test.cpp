/*
 * Checks that a context starts fresh for each test, that its random numbers can be replayed from a
 * seed, and that Windows message flags turn into a message request.
 */
#include "core/model/program_context.h"

#include <gtest/gtest.h>

#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

TEST(ProgramContext, EachTestStartsFresh) {
    // Run twice through a value test: a counter set here must not leak into the next test.
    EXPECT_EQ(Ctx().diagCounters[3], 0);
    Ctx().diagCounters[3] = 99;
}

TEST(ProgramContext, EachTestStartsFreshAgain) { EXPECT_EQ(Ctx().diagCounters[3], 0); }

TEST(ProgramContext, RandomIsSeededAndInRange) {
    std::vector<uint32_t> first;
    for (int i = 0; i < 50; ++i) {
        const uint32_t r = Ctx().Random(10);
        EXPECT_LT(r, 10u);
        first.push_back(r);
    }
    EXPECT_EQ(Ctx().Random(0), 0u);
    // The replay matches because the fresh context starts from this seed too.
    Ctx().SeedRandom(12345);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Ctx().Random(10), first[static_cast<size_t>(i)]);
}

TEST(ProgramContext, MessageRequestFromWindowsFlags) {
    const MessageRequest r = MessageRequestFromFlags("t", "c", MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2);
    EXPECT_EQ(r.buttons, static_cast<unsigned>(mbtYes | mbtNo | mbtCancel));
    EXPECT_EQ(r.icon, MessageIcon::Question);
    // The second of Yes, No and Cancel is No; below, a third button that OK alone does not have
    // falls back to OK.
    EXPECT_EQ(r.defaultResult, mrNo);
    EXPECT_EQ(MessageRequestFromFlags("t", "c", MB_OK | MB_DEFBUTTON3).defaultResult, mrOk);
    EXPECT_EQ(Ctx().messagePort().ShowMessage(r), mrNo);
    EXPECT_EQ(TestCtx().messages->shown.size(), 1u);
}

}  // namespace VORNA_UNITY_ID
