/*
 * Checks that a slider keeps a marked range apart from its value and paints it in the palette's
 * highlight colour, by grabbing the widget as an image and counting the columns that hold that
 * colour.
 */
#include "gui/common/range_slider.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

namespace VORNA_UNITY_ID {

namespace {

// Counts columns of the slider's middle band that show the highlight colour between two values.
int HighlightedColumns(TRangeSlider& s, double fromFraction, double toFraction) {
    const QImage img = s.grab().toImage();
    const QColor hl = s.palette().color(QPalette::Highlight);
    int n = 0;
    for (int x = static_cast<int>(img.width() * fromFraction); x < static_cast<int>(img.width() * toFraction); ++x) {
        bool found = false;
        for (int y = 0; y < img.height() && !found; ++y) found = img.pixelColor(x, y) == hl;
        if (found) ++n;
    }
    return n;
}

TEST(RangeSlider, KeepsAndDrawsItsMarkedRange) {
    TRangeSlider s;
    s.setRange(0, 100);
    s.resize(220, 40);
    // The ends may come in either order: 40, 10 is kept as start 10 and end 40.
    s.SetSelection(40, 10);
    EXPECT_EQ(s.SelStart(), 10);
    EXPECT_EQ(s.SelEnd(), 40);
    for (int v : {0, 55, 100}) {
        s.setValue(v);
        EXPECT_EQ(s.SelStart(), 10);
        EXPECT_EQ(s.SelEnd(), 40);
    }
    s.SetSliderVisible(false);
    // At 220 pixels wide this scans from column 44 to about column 76.
    EXPECT_GT(HighlightedColumns(s, 0.2, 0.35), 10);  // inside 10-40
    EXPECT_EQ(HighlightedColumns(s, 0.6, 0.9), 0);
    s.SetSelection(60, 90);
    // The new range replaces the old one, so the columns marked before must lose the colour.
    EXPECT_EQ(HighlightedColumns(s, 0.2, 0.35), 0);
    EXPECT_GT(HighlightedColumns(s, 0.65, 0.85), 10);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
