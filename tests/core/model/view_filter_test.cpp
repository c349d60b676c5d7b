/*
 * Checks how a view filter is reset and how it travels through an INI section. The round trip
 * fills a filter, saves it over an existing section, turns the INI data into text and loads that
 * into a second filter. The last test feeds the loader damaged counts and numbers and looks at
 * what it keeps.
 */
#include "core/model/view_filter.h"

#include <gtest/gtest.h>

#include "core/platform/ini_file.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

TEST(ViewFilter, ClearSwitchesOnAndEmpties) {
    TTOLKFilter f;
    f.CFGI = 5;
    f.DevID = {1};
    f.WhiteList = "630024";
    f.DestATSOHide = true;
    f.Clear();
    EXPECT_TRUE(f.Enabled);
    EXPECT_EQ(f.CFGI, 0);
    EXPECT_TRUE(f.DevID.empty());
    EXPECT_TRUE(f.WhiteList.empty());
    EXPECT_FALSE(f.DestATSOHide);
}

TEST(ViewFilter, SectionRoundTripWithTwoIdPairs) {
    TTOLKFilter f;
    f.RefreshFilter = true;
    f.CFGI = 0x8C;
    f.CFGI_Enabled = true;
    f.MsgType = {0x84};
    f.MsgTypeMask = {0xF0};
    f.MsgType_Enabled = true;
    // Two pairs show that each ID stays with the mask of the same index, stored as DevID0 with
    // DevIDMask0 and so on.
    f.DevID = {0x400000, 0x51A090};
    f.DevIDMask = {0xFF0000, 0xFFFFFF};
    f.DevID_Enabled = true;
    f.WhiteList = "not stored";

    IniFile ini = IniFile::FromText("[ViewFilter]\r\nStale=1\r\n[Other]\r\nKeep=1\r\n");
    ASSERT_EQ(f.SaveToInitFile(ini, "ViewFilter"), 1);
    // The exact key list proves that saving clears the section first, since Stale is gone, and
    // that WhiteList is left out.
    EXPECT_EQ(ini.ReadSection("ViewFilter"),
              (std::vector<std::string>{"RefreshFilter", "CFGI", "CFGI_Enabled", "MsgType_Enabled", "MsgType_Length",
                                        "MsgType0", "MsgTypeMask0", "DevID_Enabled", "DevID_Length", "DevID0",
                                        "DevIDMask0", "DevID1", "DevIDMask1"}));
    EXPECT_EQ(ini.ReadString("ViewFilter", "DevID_Length", ""), "2");
    EXPECT_EQ(ini.ReadString("ViewFilter", "DevID1", ""), "51A090");
    EXPECT_EQ(ini.ReadString("ViewFilter", "DevIDMask0", ""), "FF0000");
    // Message types are stored in decimal, so 0x84 becomes 132, while device IDs and their masks
    // are stored as hex digits without a prefix.
    EXPECT_EQ(ini.ReadString("ViewFilter", "MsgType0", ""), "132");
    EXPECT_EQ(ini.ReadString("Other", "Keep", ""), "1");

    TTOLKFilter back;
    ASSERT_EQ(back.LoadFromInitFile(IniFile::FromText(ini.ToText()), "ViewFilter"), 1);
    EXPECT_TRUE(back.RefreshFilter);
    EXPECT_EQ(back.CFGI, 0x8C);
    EXPECT_TRUE(back.CFGI_Enabled);
    EXPECT_EQ(back.MsgType, f.MsgType);
    EXPECT_EQ(back.MsgTypeMask, f.MsgTypeMask);
    EXPECT_TRUE(back.MsgType_Enabled);
    EXPECT_EQ(back.DevID, f.DevID);
    EXPECT_EQ(back.DevIDMask, f.DevIDMask);
    EXPECT_TRUE(back.DevID_Enabled);
    EXPECT_TRUE(back.WhiteList.empty());
}

TEST(ViewFilter, LoadingDistrustsTheFile) {
    const IniFile ini = IniFile::FromText(
        "[ViewFilter]\r\nMsgType_Enabled=1\r\nMsgType_Length=0\r\n"
        "DevID_Enabled=1\r\nDevID_Length=2000000000\r\nDevID0=zz\r\nDevIDMask0=$FF\r\nDevID1=1FFFFFFFF\r\n");
    TTOLKFilter f;
    f.LoadFromInitFile(ini, "ViewFilter");
    EXPECT_FALSE(f.MsgType_Enabled) << "no message types, no message-type filter";
    // The stored count is cut to the limit before pairs are read, so a huge DevID_Length cannot
    // size the lists. Pairs that are absent or unreadable still take a place, as zeros.
    EXPECT_EQ(f.DevID.size(), static_cast<size_t>(TTOLKFilter::kMaxStoredPairs));
    EXPECT_EQ(f.DevID[0], 0);
    EXPECT_EQ(f.DevIDMask[0], 0) << "a value with a prefix of its own does not read";
    EXPECT_EQ(f.DevID[1], 0) << "too large";
    EXPECT_TRUE(f.DevID_Enabled);

    const IniFile negative = IniFile::FromText("[ViewFilter]\r\nDevID_Length=-3\r\nDevID_Enabled=1\r\n");
    // Loading into the used filter must replace its old pairs: a negative count leaves none, and
    // without pairs the enabled flag falls back to false.
    f.LoadFromInitFile(negative, "ViewFilter");
    EXPECT_TRUE(f.DevID.empty());
    EXPECT_FALSE(f.DevID_Enabled);
}

}  // namespace VORNA_UNITY_ID
