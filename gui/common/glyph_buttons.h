#pragma once
#include <QString>

class QAbstractButton;
class QPushButton;
class QToolButton;
class QWidget;
class ShapeWidget;

// The property that keeps how many glyphs a button's picture holds side by side.
inline constexpr const char* kNumGlyphsProperty = "numGlyphs";

// With a picture name and `numGlyphs` above 0, the button's glyph becomes that
// picture (the first of its side-by-side glyphs; the second, when there is one,
// stands for the disabled button); a missing picture is ignored. A caption starting
// with a blank is shown as it stands, any other non-empty caption is a language key.
void SetBitBtnGlyph(QPushButton* button, const QString& resName, int numGlyphs, const QString& caption);
void SetSpeedButtonGlyph(QToolButton* button, const QString& resName, int numGlyphs, const QString& caption);

// A switch button: glyph "BTN_ON_BLUE" when on, else "BTN_OFF_BLUE" (SetOnOffButton:
// "BTN_OFF"). `visible` below 0 leaves the visibility, otherwise the button is
// shown when it is above 0.
void SetOnOffBlueButton(QPushButton* button, int visible, bool isOn, const QString& caption);
void SetOnOffButton(QPushButton* button, int visible, bool isOn, const QString& caption);

// Shows the shape one pixel around the button (hides it without a button); with
// `focus` an enabled, visible button takes the focus. The framed button, nullptr
// when the shape is hidden or missing.
QAbstractButton* FrameButtonWithShape(QAbstractButton* button, ShapeWidget* shape, bool focus);

// The larger of y and the bottom of the button when it is visible, else y.
int BottomOfVisibleButton(const QWidget* button, int y);
