/*
 * Checks how a TDeviceLocation draws device symbols, lines and texts on separate layers and
 * combines the active ones into the picture on a label. A test adds entities, then calls
 * SetActiveLayer, whose argument has one bit per layer, and reads pixels from Shown, LayerFinal or
 * a single LayerBmp. Changes to an entity are followed by another such call before the picture is
 * read again. Mouse positions use the same transparency as the drawing, so a hit needs a visible
 * pixel.
 */
#include "gui/app/device_location.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>

#include <memory>

#include "core/app/app_setup_record.h"
#include "core/model/program_context.h"
#include "gui/app/device_loc_entity.h"

namespace VORNA_UNITY_ID {

namespace {

// Maroon fills the untouched parts of a layer and counts as transparent. The window colour differs
// from every drawing colour here, so finding it in the picture shows that nothing covers that
// point.
const QRgb kMaroon = qRgb(128, 0, 0);
const QRgb kWindow = qRgb(10, 20, 30);
const QRgb kSymbol = qRgb(0, 0, 255);
const QRgb kSymbolBackground = qRgb(255, 255, 255);

// A 21 x 21 device symbol: a filled square on a background that its bottom-left pixel marks.
QImage Symbol() {
    // With an odd size there is a true centre pixel, (10, 10). Centred on (100, 100) the symbol
    // covers 90 to 110 both ways, and its square 95 to 105.
    QImage image(21, 21, QImage::Format_RGB32);
    image.fill(kSymbolBackground);
    for (int y = 5; y < 16; ++y) {
        for (int x = 5; x < 16; ++x) image.setPixel(x, y, kSymbol);
    }
    return image;
}

// Pixels of a picture that are not the given colour.
int CountOtherThan(const QImage& image, QRgb colour, QRect area = {}) {
    if (area.isNull()) area = image.rect();
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        // The bounds are inclusive, as QRect::right() and bottom() are. Alpha is masked off so
        // that only the colour counts.
        for (int x = area.left(); x <= area.right(); ++x) count += (image.pixel(x, y) & 0xFFFFFF) != (colour & 0xFFFFFF);
    }
    return count;
}

// A location on a label with a window colour of its own, and a symbol entity that is shown.
class DeviceLocationTest : public testing::Test {
protected:
    DeviceLocationTest() {
        QPalette palette = label_->palette();
        palette.setColor(QPalette::Window, QColor(kWindow));
        label_->setPalette(palette);
        label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        location_ = std::make_unique<TDeviceLocation>(label_.get(), 300, 200);
        symbol_.Bmp = Symbol();
        symbol_.Parent = location_.get();
        symbol_.Visible = true;
        symbol_.MoveTo(QPoint(100, 100));
    }
    // Returns the picture as it is now, so it has to be fetched again after each redraw.
    QImage Shown() const { return label_->pixmap().toImage(); }

    // Held by pointer so that a test can destroy the label before the location. The initialiser
    // runs before the constructor body, which already uses the label.
    std::unique_ptr<QLabel> label_ = std::make_unique<QLabel>();
    std::unique_ptr<TDeviceLocation> location_;
    TDeviceLocEntity symbol_;
};

TEST_F(DeviceLocationTest, LayersStartTransparentAtTheDefaultSize) {
    TDeviceLocation location(nullptr, 0, 0);
    EXPECT_TRUE(location.Active);
    EXPECT_EQ(location.LayerWidth, 500);
    EXPECT_EQ(location.LayerHeight, 350);
    for (const QImage& layer : location.LayerBmp) {
        ASSERT_EQ(layer.size(), QSize(500, 350));
        EXPECT_EQ(CountOtherThan(layer, kMaroon), 0);
    }
    EXPECT_EQ(location.LayerFinal.size(), QSize(500, 350));
    EXPECT_TRUE(location.LayerInvalid[3]);
    // A size of 0 is not taken literally: the height stays 350 while the width becomes 120.
    location.Resize(120, 0);
    EXPECT_EQ(location.LayerBmp[6].size(), QSize(120, 350));
}

TEST_F(DeviceLocationTest, ActiveLayersDecideWhatShows) {
    TDeviceLocEntity onLayer2;
    onLayer2.Bmp = Symbol();
    onLayer2.LayerIndex = 2;
    onLayer2.Visible = true;
    onLayer2.MoveTo(QPoint(200, 50));
    location_->AddEntite(&onLayer2);
    location_->AddEntite(&symbol_);  // no layer: drawn on layer 4
    symbol_.SetText("-72 dBm", clNone);

    // 0x0C has bits 2 and 3 set, so layers 2 and 3 are on. Layer 2 is drawn and becomes valid,
    // while layer 4 is off and stays invalid.
    location_->SetActiveLayer(0x0C);
    for (int i = 1; i < TDeviceLocation::kLayerCount; ++i) EXPECT_EQ(location_->LayerActive[i], i == 2 || i == 3) << i;
    EXPECT_FALSE(location_->LayerInvalid[2]);
    EXPECT_TRUE(location_->LayerInvalid[4]);
    QImage shown = Shown();
    ASSERT_EQ(shown.size(), QSize(300, 200));
    EXPECT_EQ(shown.pixel(200, 50), kSymbol);
    EXPECT_EQ(shown.pixel(192, 42), kWindow);  // the symbol's background is transparent
    EXPECT_EQ(shown.pixel(100, 100), kWindow);            // layer 4 is off
    EXPECT_EQ(CountOtherThan(shown, kWindow, QRect(40, 80, 120, 40)), 0);  // no text either
    EXPECT_EQ(shown.pixel(0, 0), kWindow);

    // 0x3C adds layer 4 with the symbol and layer 5 with the texts.
    location_->SetActiveLayer(0x3C);
    shown = Shown();
    EXPECT_EQ(shown.pixel(100, 100), kSymbol);
    EXPECT_EQ(shown.pixel(90, 90), kWindow);
    EXPECT_GT(CountOtherThan(location_->LayerBmp[5], kMaroon), 0);
}

TEST_F(DeviceLocationTest, BottomLeftPixelIsTheTransparentColour) {
    location_->AddEntite(&symbol_);
    location_->SetActiveLayer(0x10);
    EXPECT_EQ(Shown().pixel(100, 100), kSymbol);
    EXPECT_EQ(Shown().pixel(91, 91), kWindow);
    EXPECT_TRUE(symbol_.IsAtPosition(QPoint(100, 100), 1));
    EXPECT_FALSE(symbol_.IsAtPosition(QPoint(91, 91), 1));
    // The symbol's last column is 110, so this point is just one pixel outside.
    EXPECT_FALSE(symbol_.IsAtPosition(QPoint(111, 100), 1));  // outside the picture

    // Another colour in that corner: the white background now shows, the corner does not.
    symbol_.Bmp.setPixel(0, 20, qRgb(0, 0, 0));
    location_->SetActiveLayer(0x10);
    EXPECT_EQ(Shown().pixel(91, 91), kSymbolBackground);
    EXPECT_EQ(Shown().pixel(90, 110), kWindow);
    EXPECT_TRUE(symbol_.IsAtPosition(QPoint(91, 91), 1));
    symbol_.Visible = false;
    EXPECT_FALSE(symbol_.IsAtPosition(QPoint(100, 100), 1));
}

TEST_F(DeviceLocationTest, LineIsDrawnFromTheEndOfItsFirstFifth) {
    TDeviceLocEntity line;
    line.Parent = location_.get();
    line.Visible = true;
    // The colour has red in its low byte, so 0x0000FF is drawn as qRgb(255, 0, 0). The bitmap is
    // the 100 x 50 span plus 10 pixels on each side. A fifth of the way is (120, 110), which is
    // bitmap pixel (30, 20) after subtracting the top left (90, 90).
    line.CreateLine(QPoint(100, 100), QPoint(200, 150), 1, 0, 0x0000FF, "-60", 50);
    EXPECT_EQ(line.Position, QPoint(150, 125));
    ASSERT_EQ(line.Bmp.size(), QSize(120, 70));
    EXPECT_EQ(line.Bmp.pixel(30, 20), qRgb(255, 0, 0));
    EXPECT_EQ(line.Bmp.pixel(70, 40), qRgb(255, 0, 0));
    EXPECT_EQ(line.Bmp.pixel(20, 15), kMaroon);  // inside the first fifth
    EXPECT_EQ(line.Bmp.pixel(10, 10), kMaroon);
    EXPECT_EQ(line.TextPos, QPoint(0, 0));
    EXPECT_EQ(line.Text, "-60");
    EXPECT_EQ(line.TopLeft(), QPoint(90, 90));
    EXPECT_TRUE(line.IsAtPosition(line.LocalToGlobal(QPoint(70, 40), false), 1));
    EXPECT_FALSE(line.IsAtPosition(line.LocalToGlobal(QPoint(20, 15), false), 1));

    location_->AddEntite(&line);
    line.LayerIndex = 3;
    location_->SetActiveLayer(0x08);
    // The same two points as above in location coordinates: (70, 40) and (20, 15), each plus (90,
    // 90).
    EXPECT_EQ(Shown().pixel(160, 130), qRgb(255, 0, 0));
    EXPECT_EQ(Shown().pixel(110, 105), kWindow);
}

TEST_F(DeviceLocationTest, HoverTextShowsOnlyOverAnOpaquePixel) {
    // Mode 0 shows the text only while the mouse is over the symbol; -1, set at the end, hides it
    // even then.
    symbol_.TextVisibleMode = 0;
    symbol_.SetText("Kitchen", 0xFFFFFF);
    symbol_.TextPos = QPoint(0, 20);
    location_->AddEntite(&symbol_);
    location_->SetActiveLayer(0x30);
    EXPECT_EQ(CountOtherThan(location_->LayerBmp[5], kMaroon), 0);

    location_->ImageMouseMove(150, 150);  // beside the symbol
    location_->Update(0x30);
    EXPECT_FALSE(symbol_.MouseOver);
    EXPECT_EQ(CountOtherThan(location_->LayerBmp[5], kMaroon), 0);

    // The mouse reaches the symbol through the label; the label draws the picture centred.
    label_->setAlignment(Qt::AlignCenter);
    // The 300 x 200 picture has a margin of 50 on each side of the 400 x 300 label, so label point
    // (150, 150) is picture point (100, 100). Without that shift the event would miss, as the
    // direct call with (150, 150) did.
    label_->resize(400, 300);
    QMouseEvent move(QEvent::MouseMove, QPointF(150, 150), QPointF(150, 150), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(label_.get(), &move);  // picture point (100, 100)
    EXPECT_TRUE(symbol_.MouseOver);
    location_->SetActiveLayer(0x30);
    EXPECT_GT(CountOtherThan(location_->LayerBmp[5], kMaroon), 0);
    // TextPos puts the text 20 below the centre, at row 120. The area starts at row 112, under the
    // symbol's last row 110, so only the text can colour it.
    EXPECT_GT(CountOtherThan(Shown(), kWindow, QRect(60, 112, 80, 16)), 0);  // text on its white background
    EXPECT_EQ(Shown().pixel(60, 30), kWindow);

    symbol_.TextVisibleMode = -1;
    location_->SetActiveLayer(0x30);
    EXPECT_EQ(CountOtherThan(location_->LayerBmp[5], kMaroon), 0);
}

TEST_F(DeviceLocationTest, AddedEntityTakesTheLayerFontOnce) {
    QFont own = symbol_.TextFont;
    own.setItalic(!own.italic());
    symbol_.TextFont = own;
    EXPECT_EQ(location_->AddEntite(&symbol_), 0);
    EXPECT_EQ(symbol_.TextFont, location_->LayerFont);
    symbol_.TextFont = own;
    // Adding an entity that is already there succeeds but leaves its font alone. It is also not
    // listed twice, since one delete removes it and the next answers -1.
    EXPECT_EQ(location_->AddEntite(&symbol_), 0);
    EXPECT_EQ(symbol_.TextFont, own);
    EXPECT_EQ(location_->DeleteEntite(&symbol_), 0);
    EXPECT_EQ(location_->DeleteEntite(&symbol_), -1);
}

TEST_F(DeviceLocationTest, LayerNumbersAppearWhileDebugFunctionsAreOn) {
    location_->SetActiveLayer(0x7E);
    EXPECT_EQ(CountOtherThan(location_->LayerBmp[3], kMaroon), 0);
    // The setting is read while drawing, so the numbers appear only with the next SetActiveLayer.
    // Each layer has its own cell, 60 to 79 for layer 3, which keeps the numbers apart when the
    // layers are combined.
    Ctx().appSetup.DbgFcnEn = 1;
    location_->SetActiveLayer(0x7E);
    for (int i = 1; i < TDeviceLocation::kLayerCount; ++i) {
        EXPECT_GT(CountOtherThan(location_->LayerBmp[i], kMaroon, QRect(20 * i, 0, 20, 20)), 0) << i;
        EXPECT_EQ(CountOtherThan(location_->LayerBmp[i], kMaroon, QRect(0, 40, 300, 160)), 0) << i;
    }
}

TEST_F(DeviceLocationTest, LayerIndexBeyondTheLayersDrawsOnThePictureLayer) {
    // An index past the last layer falls back to layer 4, the one that bit 0x10 switches on.
    symbol_.LayerIndex = 9;
    location_->AddEntite(&symbol_);
    location_->SetActiveLayer(0x10);
    EXPECT_EQ(Shown().pixel(100, 100), kSymbol);
}

TEST_F(DeviceLocationTest, LabelThatGoesFirstIsNoLongerDrawnOn) {
    location_->AddEntite(&symbol_);
    label_.reset();
    // The location has to notice that its label is gone and still combine the layers into
    // LayerFinal.
    location_->SetActiveLayer(0x10);
    EXPECT_EQ(location_->LayerFinal.pixel(100, 100), kSymbol);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
