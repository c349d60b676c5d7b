/*
 * Checks the helpers that build controls at run time, either from a template or from given bounds.
 * The Clone functions fill a null pointer with a new control on the owner and update the control
 * of a pointer that is already set. The Place functions return the control instead and also give
 * it a tag. The label and gauge cases show that nothing is made when there is neither a control
 * nor an owner.
 */
#include "gui/common/template_controls.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QToolButton>

#include "gui/common/caption_panel.h"
#include "gui/common/control_tags.h"
#include "gui/common/shape_widget.h"

namespace VORNA_UNITY_ID {

namespace {

// A row panel with hidden templates, as a dialog builds its channel rows from.
class RowTemplates : public ::testing::Test {
protected:
    void SetUp() override {
        label->setGeometry(10, 20, 60, 18);
        label->setText("Channel");
        // Alignment, word wrap and the bold font differ from what a fresh QLabel has, so a copy
        // that misses one of them fails its check.
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setWordWrap(true);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        label->hide();
    }
    // The row must be declared before the label, which is built as its child; the row also deletes
    // the label.
    QWidget row;
    QLabel* label = new QLabel(&row);
};

TEST_F(RowTemplates, NewLabelOnTheOwnerCopiesTheTemplate) {
    QWidget owner;
    QLabel* copy = nullptr;
    CloneLabel(copy, label, 50, &owner);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parentWidget(), &owner);
    // Left, width and height come from the template; only the top, 50, is the caller's.
    EXPECT_EQ(copy->geometry(), QRect(10, 50, 60, 18));
    EXPECT_EQ(copy->text(), "Channel");
    EXPECT_EQ(copy->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_TRUE(copy->wordWrap());
    EXPECT_TRUE(copy->font().bold());
    EXPECT_TRUE(copy->isHidden());  // visibility is the template's

    // A negative top counts from the template's top.
    CloneLabel(copy, label, -30, nullptr);
    // The template's top 20 plus 30 gives 50. No owner is needed here because the copy already
    // exists.
    EXPECT_EQ(copy->geometry(), QRect(10, 50, 60, 18));
    label->setText("Renamed");
    QLabel* const before = copy;
    CloneLabel(copy, label, -5, nullptr);  // updates the existing one
    EXPECT_EQ(copy, before);
    // 20 plus 5 gives 25.
    EXPECT_EQ(copy->y(), 25);
    EXPECT_EQ(copy->text(), "Renamed");

    // With no label to update and no owner to create one on, the pointer stays null.
    QLabel* none = nullptr;
    CloneLabel(none, label, 0, nullptr);
    EXPECT_EQ(none, nullptr);
}

TEST_F(RowTemplates, ImagePictureOnlyForANewImage) {
    QPixmap picture(8, 8);
    picture.fill(Qt::green);
    label->setPixmap(picture);
    label->setScaledContents(true);
    QWidget owner;
    QLabel* image = nullptr;
    CloneImage(image, label, 0, &owner);
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->pixmap().isNull());
    EXPECT_TRUE(image->hasScaledContents());

    // An image that already exists keeps its own picture, here none, but still takes the scaling
    // flag from the template.
    QLabel existing(&owner);
    QLabel* target = &existing;
    CloneImage(target, label, 0, nullptr);
    EXPECT_TRUE(existing.pixmap().isNull());
    EXPECT_TRUE(existing.hasScaledContents());
}

// Each of the four kinds starts from a null pointer, and the checks read back what is particular
// to that kind: brush, pen and shape, then caption, alignment, shadow and margins, then the frame
// shape, then text and auto-raise.
TEST(TemplateControls, ShapePanelBevelAndSpeedButtonCopyTheirKind) {
    QWidget row;
    auto* shape = new ShapeWidget(&row);
    shape->setBrush(Qt::yellow);
    shape->setPen(QPen(Qt::blue, 2));
    shape->setKind(ShapeWidget::Kind::Circle);
    auto* panel = new CaptionPanel(&row);
    panel->setCaption("Out 1");
    panel->setAlignment(Qt::AlignLeft);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setContentsMargins(3, 4, 5, 6);
    auto* bevel = new QFrame(&row);
    bevel->setFrameShape(QFrame::HLine);
    auto* button = new QToolButton(&row);
    button->setText("Set");
    button->setAutoRaise(true);

    QWidget owner;
    ShapeWidget* shapeCopy = nullptr;
    CloneShape(shapeCopy, shape, 1, &owner);
    // The copy is used through its pointer below, so a null one must end the test here.
    ASSERT_NE(shapeCopy, nullptr);
    EXPECT_EQ(shapeCopy->brush().color(), QColor(Qt::yellow));
    EXPECT_EQ(shapeCopy->pen(), QPen(Qt::blue, 2));
    EXPECT_EQ(shapeCopy->kind(), ShapeWidget::Kind::Circle);

    CaptionPanel* panelCopy = nullptr;
    ClonePanel(panelCopy, panel, 1, &owner);
    ASSERT_NE(panelCopy, nullptr);
    EXPECT_EQ(panelCopy->caption(), "Out 1");
    EXPECT_EQ(panelCopy->alignment(), Qt::AlignLeft);
    EXPECT_EQ(panelCopy->frameShadow(), QFrame::Sunken);
    EXPECT_EQ(panelCopy->contentsMargins(), QMargins(3, 4, 5, 6));

    QFrame* bevelCopy = nullptr;
    CloneBevel(bevelCopy, bevel, 1, &owner);
    ASSERT_NE(bevelCopy, nullptr);
    EXPECT_EQ(bevelCopy->frameShape(), QFrame::HLine);

    QToolButton* buttonCopy = nullptr;
    CloneSpeedButton(buttonCopy, button, 1, &owner);
    ASSERT_NE(buttonCopy, nullptr);
    EXPECT_EQ(buttonCopy->text(), "Set");
    EXPECT_TRUE(buttonCopy->autoRaise());
}

TEST(TemplateControls, PlaceCreatesOnTheOwnerAndTags) {
    QWidget owner;
    // The top comes before the left in the arguments: 10, 20 becomes x 20 and y 10 in the QRect.
    QLabel* label = PlaceLabel(nullptr, &owner, 10, 20, 30, 40, 7);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->parentWidget(), &owner);
    EXPECT_EQ(label->geometry(), QRect(20, 10, 30, 40));
    EXPECT_EQ(ControlTag(label), 7);
    // A label passed in is returned and moved to the new bounds, and needs no owner.
    EXPECT_EQ(PlaceLabel(label, nullptr, 1, 2, 3, 4, 8), label);
    EXPECT_EQ(label->geometry(), QRect(2, 1, 3, 4));

    QLineEdit* edit = PlaceEdit(nullptr, &owner, 10, 20, 30, 40, 9);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->geometry(), QRect(20, 10, 30, 40));
    // A given control of another kind keeps its bounds and takes the tag.
    EXPECT_EQ(PlaceEdit(edit, nullptr, 1, 2, 3, 4, 11), edit);
    EXPECT_EQ(edit->geometry(), QRect(20, 10, 30, 40));
    EXPECT_EQ(ControlTag(edit), 11);

    // For these kinds only the creation on the owner is checked, not the bounds or the tag.
    EXPECT_NE(PlacePanel(nullptr, &owner, 0, 0, 5, 5, 1), nullptr);
    EXPECT_NE(PlaceSpeedButton(nullptr, &owner, 0, 0, 5, 5, 1), nullptr);
    EXPECT_NE(PlaceMaskEdit(nullptr, &owner, 0, 0, 5, 5, 1), nullptr);
    EXPECT_NE(PlaceGauge(nullptr, &owner, 0, 0, 5, 5, 1), nullptr);
    EXPECT_EQ(PlaceGauge(nullptr, nullptr, 0, 0, 5, 5, 1), nullptr);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
