// The transmitter panel's frame: the controls as created, the group height with the host's
// size, and the device picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/model/object.h"
#include "core/model/program_context.h"
#include "tests/core/setup/sens_editor_panel.h"
#include "tests/support/temp_folder.h"

namespace VORNA_UNITY_ID {

namespace {

using C = TSensControl;

// A screen of 144 dpi gives a scale of 150 against the usual 96. The metrics are set to distinct
// numbers, so that a position shows which height went into it.
TEST_F(SensEditor, ControlsAsCreatedOnAScaledScreen) {
    TSensMetrics metrics;
    metrics.TitleHeight = 30;
    metrics.RadioHeight = 19;
    metrics.ComboHeight = 24;
    EditorPanel panel(channel, record, TSensHost{500, 200, 144, metrics});
    EXPECT_EQ(panel.hDPIscale, 150);
    EXPECT_EQ(panel.FirstRowTop(), 10 + 30 + 10);
    EXPECT_EQ(panel.Control(C::SensLabel).Caption, channel->Nazev(true, false, true));
    EXPECT_TRUE(panel.Control(C::SensLabel).Visible);
    // The frame is 20 narrower and 4 lower than its host: 500 x 200 becomes 480 x 196.
    EXPECT_EQ(panel.Frame.Width, 480);
    EXPECT_EQ(panel.Frame.Height, 196);
    EXPECT_FALSE(panel.Frame.Visible) << "the frame shows with the editor";

    // The rows stack from the measured heights with a gap of 3: the radios are at 50, the first
    // combo at 50 + 19 + 3 = 72, and the next two at 72 + 24 + 3 = 99 and 126.
    const struct {
        C control;
        int32_t left, top, width;
    } places[] = {
        {C::BSConvertLabel, 375, 53, 150},  {C::BSConvertCombo, 375, 50, 150}, {C::BSCodeLabel, 8, 40, 89},
        {C::BSCodeEdit, 104, 36, 75},       {C::BSCodeCombo, 104, 36, 315},    {C::BSCodeRadio3, 250, 100, 300},
        {C::P0Ch1Radio, 8, 50, 110},        {C::P0StateRadio, 232, 50, 150},   {C::P0ConvertCombo, 18, 72, 199},
        {C::P0Ch2KorekceCombo, 122, 99, 94}, {C::P0Ch2OffsetCombo, 122, 126, 94}, {C::AVValEdit, 40, 92, 57},
        {C::AVValUnitLabel, 104, 98, 22},   {C::SensUni3Label, 110, 86, 10},   {C::BSOff2Box, 0, 0, 150},
    };
    for (const auto& p : places) {
        const TSensControlView& v = panel.Control(p.control);
        EXPECT_EQ(v.Left, p.left) << int(p.control);
        EXPECT_EQ(v.Top, p.top) << int(p.control);
        EXPECT_EQ(v.Width, p.width) << int(p.control);
        EXPECT_FALSE(v.Visible) << int(p.control);
    }
    EXPECT_EQ(panel.Control(C::BSCodeEdit).MaxLength, 5);
    EXPECT_EQ(panel.Control(C::BSCodeEdit).Caption, "0");
    EXPECT_EQ(panel.Control(C::AVValEdit).MaxLength, 10);
    EXPECT_EQ(panel.Control(C::P0Ch1KorekceCombo).Items[0].Text, "bez korekce");
    EXPECT_EQ(panel.Control(C::BSOff12Box).Caption, BaseSens("BS/CSOff12"));
}

// SetGroupHeight works from the contents outwards: 100 gives a frame of 110 and a host of 114.
// With true as the second argument, a host of 300 is widened to 370, and the frame follows at 350.
TEST_F(SensEditor, GroupHeightSizesTheHost) {
    EditorPanel narrow(channel, record, TSensHost{300, 50, 96, {}});
    narrow.SetGroupHeight(100, true);
    EXPECT_EQ(narrow.Frame.Height, 110);
    EXPECT_EQ(narrow.Frame.HostHeight, 114);
    EXPECT_EQ(narrow.Frame.HostWidth, 370) << "raised to the least width";
    EXPECT_EQ(narrow.Frame.Width, 350);
    EditorPanel wide(channel, record, TSensHost{600, 50, 96, {}});
    wide.SetGroupHeight(100, false);
    EXPECT_EQ(wide.Frame.HostWidth, 600);
    EXPECT_EQ(wide.Frame.Width, 580);
    // Here the direction is reversed: the host's size is given and the frame is fitted into it,
    // 700 - 20 by 104 - 4.
    wide.HostResized(700, 104);
    EXPECT_EQ(wide.Frame.Width, 680) << "the frame follows the host";
    EXPECT_EQ(wide.Frame.Height, 100);
}

// The picture files hold just two letters, so the shape cannot come from them; it comes from the
// ratio passed to LoadPicture, in percent of the height. The steps share one panel and depend on
// their order.
TEST_F(SensEditor, PictureFitsTheFrameOrHides) {
    TempFolder folder;
    Ctx().programFolder = folder.Path().string();
    TempFolder::WriteFile((folder.Path() / "Img" / "NoFoto.bmp").string(), "BM");
    TempFolder::WriteFile((folder.Path() / "Img" / "Z9_12.bmp").string(), "BM");
    auto panel = Open(0x4F00, {0, 0, 0});  // frame 580 wide, 90 high
    const TSensControlView& img = panel->Control(C::SensImg);

    EXPECT_EQ(panel->LoadPicture("Img/Z9_12.bmp", 150), 1) << "a relative name is the program folder's";
    EXPECT_EQ(panel->Frame.PictureFile, (folder.Path() / "Img" / "Z9_12.bmp").string());
    EXPECT_TRUE(img.Visible);
    EXPECT_EQ(img.Top, 10);
    // 90 less a margin of 10 above and below leaves 70, and a ratio of 150 makes the width 105.
    EXPECT_EQ(img.Height, 70);
    EXPECT_EQ(img.Width, 105);
    EXPECT_EQ(img.Left, 580 - 105 - 5);

    EXPECT_EQ(panel->LoadPicture("", 150), 1) << "no name: the empty picture";
    EXPECT_EQ(panel->Frame.PictureFile, (folder.Path() / "Img" / "NoFoto.bmp").string());
    // The empty picture is square, so the ratio of 150 passed with it is not used.
    EXPECT_EQ(img.Tag, 100);
    EXPECT_EQ(img.Width, 70);

    panel->SetGroupHeight(300, false);
    EXPECT_EQ(img.Height, 160) << "at most 160 high";
    // The width sits exactly on the limit: the frame is 515, the left edge 350, and the picture
    // hides. One more pixel moves the edge to 351 and shows it again.
    panel->HostResized(535, 304);
    EXPECT_EQ(img.Left, 515 - 160 - 5);
    EXPECT_FALSE(img.Visible) << "its left edge must be right of 350";
    panel->HostResized(536, 304);
    EXPECT_TRUE(img.Visible) << "shown again once the frame is wide enough";

    EXPECT_EQ(panel->LoadPicture((folder.Path() / "missing.bmp").string(), 100), 0);
    EXPECT_FALSE(img.Visible);
    EXPECT_EQ(panel->Frame.PictureFile, "");
    // The frame is now wide enough, so this proves that resizing does not bring back a picture
    // that failed to load.
    panel->HostResized(800, 304);
    EXPECT_FALSE(img.Visible) << "nothing loaded, nothing to show";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
