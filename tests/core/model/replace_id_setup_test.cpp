/*
 * Checks the table that pairs original device IDs with new ones, and the result list kept beside
 * it. One object goes through several Setup calls, so a later call must also replace what an
 * earlier one left.
 */
#include "core/model/replace_id_setup.h"

#include <gtest/gtest.h>

namespace VORNA_UNITY_ID {

TEST(ReplaceIdSetup, TableOfDeviceIds) {
    TTOLKReplaceIDSetup s;
    EXPECT_EQ(s.Mode, eridsDELETE);
    EXPECT_FALSE(s.Active);
    s.Setup(eridsREPLACE, true, 0x123450, 0x123460, 3);
    EXPECT_EQ(s.Mode, eridsREPLACE);
    EXPECT_TRUE(s.Active);
    ASSERT_EQ(s.IDCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s.GetOriginID(i), 0x123450 + i);
        EXPECT_EQ(s.GetNewID(i), 0x123460 + i);
    }
    EXPECT_EQ(s.GetNewID(-1), 0);
    EXPECT_EQ(s.GetNewID(s.IDCount()), 0);
    EXPECT_EQ(s.GetOriginID(3), 0);
    EXPECT_EQ(s.IndexOfOriginID(0x123452), 2);
    EXPECT_EQ(s.IndexOfOriginID(0x123460), -1);

    // Start 0x123450 with count 3 reaches up to 0x123452, so 0x123453 is the first ID outside the
    // range.
    TTOLKReplaceIDSetup only;
    only.AddID(0x123452, 0);
    EXPECT_EQ(only.FirstIndexOfDeviceID(0x123450, 3), 0);
    only.ClearIDs();
    only.AddID(0x123453, 0);
    EXPECT_EQ(only.FirstIndexOfDeviceID(0x123450, 3), -1);

    // A new ID of 0 is not counted up: the second row holds 0, not 1.
    s.Setup(eridsCLONE, false, 0x123450, 0, 2);
    EXPECT_EQ(s.IDCount(), 2);
    EXPECT_EQ(s.GetNewID(1), 0);
    // Without an original ID no rows are made, even with a count of 4.
    s.Setup(eridsDELETE, false, 0, 0x123460, 4);
    EXPECT_EQ(s.IDCount(), 0);
    s.Setup(eridsDELETE, false, 0x100000, 0x200000, 0x102);
    EXPECT_EQ(s.IDCount(), 2) << "the count is taken as 8 bits";

    EXPECT_EQ(s.AddResult("TX1", 0), 0);
    EXPECT_EQ(s.AddResult("TX2", 1), 1);
    EXPECT_EQ(s.Results[1].object, 1);
    s.Setup(eridsREPLACE, true, 1, 2, 1);
    EXPECT_TRUE(s.Results.empty());
}

}  // namespace VORNA_UNITY_ID
