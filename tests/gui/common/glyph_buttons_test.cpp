/*
 * Checks the helpers that give buttons their captions, pictures, visibility and a focus frame, and
 * those that shorten label texts. The tests work on real widgets, most of them never shown, and
 * read the resulting properties back. Pictures are compared as rendered images, as there is no
 * name on the button to tell them by.
 */
#include "gui/common/glyph_buttons.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

#include "core/model/language.h"
#include "gui/common/shape_widget.h"
#include "gui/common/short_labels.h"

namespace VORNA_UNITY_ID {

namespace {

// The leading blank marks a literal text and stays in the caption; without it the text is looked
// up in the loaded language, so the language file must be loaded first. An empty caption leaves
// the current one in place.
TEST(GlyphButtons, CaptionIsALanguageKeyUnlessItStartsWithABlank) {
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    QPushButton button;
    SetBitBtnGlyph(&button, "", 0, "Dimm/Config/PwrOnBox");
    EXPECT_EQ(button.text(), "Keep the state after a power failure");
    SetBitBtnGlyph(&button, "", 0, " As typed");
    EXPECT_EQ(button.text(), " As typed");
    SetBitBtnGlyph(&button, "", 0, "");
    EXPECT_EQ(button.text(), " As typed");
}

TEST(GlyphButtons, GlyphIsTheFirstOfTheSideBySidePicturesAndAMissingOneIsIgnored) {
    QToolButton button;
    // The drawn switch glyph is one glyph wider than high: asked as two, it is not cut.
    SetSpeedButtonGlyph(&button, "BTN_ON_BLUE", 2, " On");
    EXPECT_FALSE(button.icon().isNull());
    // The picture keeps its full width of 28; cutting it into two halves would leave 14.
    EXPECT_EQ(button.iconSize().width(), 28);
    EXPECT_EQ(button.property(kNumGlyphsProperty).toInt(), 2);

    // The drawn OK glyph is one square glyph: asked as two, it is shown whole.
    QPushButton ok;
    SetBitBtnGlyph(&ok, "BTN_OK", 2, " OK");
    EXPECT_EQ(ok.iconSize(), QSize(16, 16));

    QPushButton plain;
    // An unknown picture name is no error: the button stays without an icon but still gets its
    // caption.
    SetBitBtnGlyph(&plain, "NO_SUCH_GLYPH", 1, " Text");
    EXPECT_TRUE(plain.icon().isNull());
    EXPECT_EQ(plain.text(), " Text");
    SetBitBtnGlyph(&plain, "BTN_OFF", 0, "");  // no glyph count: nothing loaded
    EXPECT_TRUE(plain.icon().isNull());
}

// The number decides visibility: 1 and -1 show the button, 0 hides it. The boolean picks the on or
// off picture, which is set even on a hidden button. The last check shows that the two functions
// use different off pictures.
TEST(GlyphButtons, OnOffButtonsShowTheirStateAndVisibility) {
    QWidget form;
    auto* button = new QPushButton(&form);
    SetOnOffBlueButton(button, 1, true, " On");
    const QImage on = button->icon().pixmap(28, 16).toImage();
    EXPECT_FALSE(button->isHidden());
    SetOnOffBlueButton(button, -1, false, " Off");
    const QImage offBlue = button->icon().pixmap(28, 16).toImage();
    EXPECT_FALSE(button->isHidden());
    EXPECT_NE(on, offBlue);
    SetOnOffButton(button, 0, false, " Off");
    EXPECT_TRUE(button->isHidden());
    EXPECT_NE(button->icon().pixmap(28, 16).toImage(), offBlue);
    EXPECT_EQ(button->text(), " Off");
}

TEST(GlyphButtons, ShapeFramesTheButtonAndFocusesIt) {
    QWidget form;
    auto* other = new QPushButton(&form);
    auto* button = new QPushButton(&form);
    auto* shape = new ShapeWidget(&form);
    button->setGeometry(20, 30, 80, 24);
    other->setGeometry(0, 0, 10, 10);
    shape->hide();
    form.show();
    other->setFocus();

    EXPECT_EQ(FrameButtonWithShape(button, shape, true), button);
    // The frame reaches one pixel beyond the button on each side: 20 - 1, 30 - 1, 80 + 2 and 24 +
    // 2.
    EXPECT_EQ(shape->geometry(), QRect(19, 29, 82, 26));
    EXPECT_FALSE(shape->isHidden());
    EXPECT_EQ(form.focusWidget(), button);

    // A disabled button is still framed and returned but does not take the focus, which stays with
    // the other one.
    button->setEnabled(false);
    other->setFocus();
    EXPECT_EQ(FrameButtonWithShape(button, shape, true), button);
    EXPECT_EQ(form.focusWidget(), other);

    // Without a button the frame is hidden, so it does not stay round an earlier one. Without a
    // shape the answer is null even for a valid button.
    EXPECT_EQ(FrameButtonWithShape(nullptr, shape, true), nullptr);
    EXPECT_TRUE(shape->isHidden());
    EXPECT_EQ(FrameButtonWithShape(button, nullptr, true), nullptr);
}

// Returns the larger of the given value and the button's lower edge, 40 + 20 = 60, so calls can be
// chained over several buttons. The form is never shown here, so what counts is whether the button
// itself was hidden, not whether it is on the screen.
TEST(GlyphButtons, BottomOfAVisibleButtonOnly) {
    QWidget form;
    auto* button = new QPushButton(&form);
    button->setGeometry(0, 40, 50, 20);
    EXPECT_EQ(BottomOfVisibleButton(button, 10), 60);
    EXPECT_EQ(BottomOfVisibleButton(button, 70), 70);
    button->hide();
    EXPECT_EQ(BottomOfVisibleButton(button, 10), 10);
    EXPECT_EQ(BottomOfVisibleButton(nullptr, 10), 10);
}

TEST(ShortLabels, LongTextIsCutWithTheWholeTextAsToolTip) {
    QLabel label;
    // The limit includes the two dots: 5 leaves three letters, "abc..". The tool tip then holds
    // the whole text, and GetLabelFullText gives it back.
    SetLabelTextShort(&label, "abcdefgh", 5);
    EXPECT_EQ(label.text(), "abc..");
    EXPECT_EQ(label.toolTip(), "abcdefgh");
    EXPECT_EQ(GetLabelFullText(&label), "abcdefgh");

    // A text of exactly the limit is not cut, and the tool tip of the earlier long text must go,
    // or the label would report the old text as its full one.
    SetLabelTextShort(&label, "abcde", 5);
    EXPECT_EQ(label.text(), "abcde");
    EXPECT_TRUE(label.toolTip().isEmpty());
    EXPECT_EQ(GetLabelFullText(&label), "abcde");

    SetLabelTextShort(&label, "abcd", 1);  // at least 3
    EXPECT_EQ(label.text(), "a..");
    // Four letters of two bytes each: the limit of 3 leaves one whole letter and the dots, where
    // counting bytes would split a letter.
    SetLabelTextShort(&label, QString::fromUtf8("\xC5\x99\xC3\xAD\xC5\xA1\xC3\xAD"), 3);  // counts characters
    EXPECT_EQ(label.text(), QString::fromUtf8("\xC5\x99.."));
}

}  // namespace

}  // namespace VORNA_UNITY_ID
