/*
 * Checks how the main window's start size is loaded, fitted to the screens, updated from the live
 * window and saved. One TMainFormStartSize carries the values through these steps. Loading fills
 * it from the ini text key by key, clamping corrects it in place and reports whether it changed
 * anything, storing takes the geometry of a window, and saving writes the result back as ini text.
 * The clamp treats the two axes apart, so a bad left does not move a good top.
 */
#include "core/app/main_form_start_size.h"

#include <gtest/gtest.h>

#include <climits>

#include "core/platform/ini_file.h"

namespace VORNA_UNITY_ID {

namespace {

// One monitor at the origin: the whole desktop and the primary screen have the same size. Cases
// with two monitors spell out all six numbers instead.
TScreenMetrics Single(int w, int h) { return TScreenMetrics{0, 0, w, h, w, h}; }

struct ClampCase {
    const char* name;
    TScreenMetrics screens;
    int32_t width, height, left, top;
    int32_t expWidth, expHeight, expLeft, expTop;
    bool changed;
};

TEST(MainFormStartSize, ClampFitsTheWindowToTheScreens) {
    // A window that does not fit is centred on the primary screen: (1920 - 1000) / 2 = 460 and
    // (1080 - 520) / 2 = 280. Touching the edge still fits, as 920 + 1000 = 1920.
    const std::vector<ClampCase> cases = {
        {"fits: untouched", Single(1920, 1080), 1000, 520, 20, 20, 1000, 520, 20, 20, false},
        {"too big everywhere", Single(1920, 1080), 3000, 2000, 500, 500, 1920, 1080, 0, 0, true},
        {"too wide: cut and centred", Single(1920, 1080), 5000, 520, 20, 20, 1920, 520, 0, 20, true},
        {"past the right edge: centred", Single(1920, 1080), 1000, 520, 1500, 20, 1000, 520, 460, 20, true},
        {"exactly to the edge fits", Single(1920, 1080), 1000, 580, 920, 500, 1000, 580, 920, 500, false},
        {"second monitor to the right keeps it", {0, 0, 3840, 1080, 1920, 1080}, 1000, 520, 2500, 20, 1000, 520,
         2500, 20, false},
        {"monitor that is gone: brought back", Single(1920, 1080), 1000, 520, 2500, 300, 1000, 520, 460, 300, true},
        {"left of the desktop: brought back", Single(1920, 1080), 1000, 520, -3000, -50, 1000, 520, 460, 280, true},
        {"monitor left of the primary keeps it", {-1920, 0, 3840, 1080, 1920, 1080}, 1000, 520, -1500, 20, 1000,
         520, -1500, 20, false},
        {"huge values do not overflow", Single(1920, 1080), INT_MAX, INT_MAX, INT_MAX, INT_MAX, 1920, 1080, 0, 0,
         true},
        {"lowest values do not overflow", Single(1920, 1080), 1000, 520, INT_MIN, INT_MIN, 1000, 520, 460, 280,
         true},
    };
    for (const ClampCase& c : cases) {
        SCOPED_TRACE(c.name);
        TMainFormStartSize s;
        s.iniWidth = c.width;
        s.iniHeight = c.height;
        s.iniLeft = c.left;
        s.iniTop = c.top;
        EXPECT_EQ(ClampMainFormStartSize(s, c.screens), c.changed);
        EXPECT_EQ(s.iniWidth, c.expWidth);
        EXPECT_EQ(s.iniHeight, c.expHeight);
        EXPECT_EQ(s.iniLeft, c.expLeft);
        EXPECT_EQ(s.iniTop, c.expTop);
    }
}

TEST(MainFormStartSize, ClampNeverRestoresMinimised) {
    TMainFormStartSize s;
    // Both forms of the state are set, because the clamp has to bring them back to normal
    // together.
    s.iniWindowState = wsMinimized;
    s.iniWState = 2;
    EXPECT_TRUE(ClampMainFormStartSize(s, Single(1920, 1080)));
    EXPECT_EQ(s.iniWindowState, wsNormal);
    EXPECT_EQ(s.iniWState, 0);
}

TEST(MainFormStartSize, LoadReadsStateAndFallsBackPerKey) {
    struct Case {
        const char* text;
        TWindowState state;
        int32_t width, height, left, top;
    };
    const std::vector<Case> cases = {
        {"", wsNormal, 1000, 520, 20, 20},
        {"[Window]\nState=1\nWidth=800\nHeight=600\nLeft=5\nTop=6\n", wsMaximized, 800, 600, 5, 6},
        {"[Window]\nState=2\n", wsNormal, 1000, 520, 20, 20},
        {"[Window]\nState=x\nWidth=abc\nHeight=99999999999\nLeft=\nTop=7\n", wsNormal, 1000, 520, 20, 7},
        {"[window]\nwidth=900\n", wsNormal, 900, 520, 20, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const IniFile ini = IniFile::FromText(c.text);
        TMainFormStartSize s;
        // A value that is not the default shows that loading replaces what the structure held: a
        // missing Width gives 1000, not 1.
        s.iniWidth = 1;
        EXPECT_TRUE(LoadMainFormStartSize(s, &ini, Single(1920, 1080)));
        EXPECT_EQ(s.iniWindowState, c.state);
        EXPECT_EQ(s.iniWidth, c.width);
        EXPECT_EQ(s.iniHeight, c.height);
        EXPECT_EQ(s.iniLeft, c.left);
        EXPECT_EQ(s.iniTop, c.top);
    }
    TMainFormStartSize s;
    s.iniWidth = 1;
    EXPECT_FALSE(LoadMainFormStartSize(s, nullptr, Single(1920, 1080)));
    // Without an ini file the call reports false, yet the defaults are filled in.
    EXPECT_EQ(s.iniWidth, 1000);
}

TEST(MainFormStartSize, StoreTakesSizeOnlyFromANormalWindowAndSaveWritesIt) {
    TMainFormStartSize s;
    StoreMainFormStartSize(s, TFormGeometry{wsNormal, 800, 600, 30, 40});
    // The maximised window changes only the state; 800 by 600 at 30, 40 stays as the size to
    // return to.
    StoreMainFormStartSize(s, TFormGeometry{wsMaximized, 1920, 1080, 0, 0});
    EXPECT_FALSE(s.isDefault);
    EXPECT_EQ(s.iniWState, 1);
    EXPECT_EQ(s.iniWindowState, wsMaximized);
    EXPECT_EQ(s.iniWidth, 800);

    IniFile ini = IniFile::FromText("");
    // The 10 by 10 of a minimised window must not reach the file, only its state 2, which loading
    // turns into a normal window.
    const TFormGeometry minimised{wsMinimized, 10, 10, 0, 0};
    EXPECT_TRUE(SaveMainFormStartSize(s, &minimised, &ini));
    EXPECT_EQ(ini.ToText(), "[Window]\r\nState=2\r\nWidth=800\r\nHeight=600\r\nLeft=30\r\nTop=40\r\n");
    EXPECT_FALSE(SaveMainFormStartSize(s, nullptr, nullptr));
}

}  // namespace

}  // namespace VORNA_UNITY_ID
