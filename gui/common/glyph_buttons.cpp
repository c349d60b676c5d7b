/*
 * Gives buttons their pictures and captions and places a frame shape around a chosen button. The
 * public setters for push and tool buttons go through SetGlyphAndCaption, which leaves the old
 * picture or text in place when the new name or caption is empty. The switch buttons build on the
 * same path and differ in the glyph name they pick. The two layout helpers at the end work from a
 * button's geometry within its parent.
 */
#include "gui/common/glyph_buttons.h"

#include <QIcon>

#include <algorithm>
#include <QPushButton>
#include <QToolButton>

#include "core/model/language.h"
#include "gui/common/glyph_pictures.h"
#include "gui/common/shape_widget.h"

namespace {

constexpr int kFramePixels = 1;

void SetGlyph(QAbstractButton* button, const QString& resName, int numGlyphs) {
    if (resName.isEmpty() || numGlyphs <= 0) return;
    const QPixmap picture = GlyphPicture(resName);
    if (!picture.isNull()) {
        // Glyphs are square and stand side by side; a picture narrower than the glyphs asked
        // for (the program's own drawn glyphs) is one glyph and is never cut.
        const int fits = std::max(1, picture.width() / std::max(1, picture.height()));
        // A 32 by 16 picture asked for two glyphs is cut into two of 16 pixels. One of 28 by 16
        // holds a single glyph by integer division and stays whole.
        const int glyphs = std::min(numGlyphs, fits);
        const int width = picture.width() / glyphs;
        QIcon icon(picture.copy(0, 0, width, picture.height()));
        // Without a second glyph no disabled picture is added, and Qt derives the greyed one from
        // the first.
        if (glyphs >= 2) icon.addPixmap(picture.copy(width, 0, width, picture.height()), QIcon::Disabled);
        button->setIcon(icon);
        button->setIconSize(QSize(width, picture.height()));
    }
    // This stores the number asked for, not the number cut, and does so even when the picture was
    // not found.
    button->setProperty(kNumGlyphsProperty, numGlyphs);
}

void SetCaption(QAbstractButton* button, const QString& caption) {
    if (caption.isEmpty()) return;
    if (caption.startsWith(QLatin1Char(' '))) button->setText(caption);
    else button->setText(QString::fromStdString(LngText(nullptr, caption.toStdString())));
}

void SetGlyphAndCaption(QAbstractButton* button, const QString& resName, int numGlyphs, const QString& caption) {
    if (button == nullptr) return;
    SetGlyph(button, resName, numGlyphs);
    SetCaption(button, caption);
}

void SetSwitchButton(QPushButton* button, int visible, const QString& glyph, const QString& caption) {
    if (button == nullptr) return;
    SetBitBtnGlyph(button, glyph, 1, caption);
    // This also holds in a right-to-left interface, where the glyph would otherwise change sides.
    button->setLayoutDirection(Qt::LeftToRight);  // glyph on the left
    if (visible >= 0) button->setVisible(visible > 0);
}

}  // namespace

void SetBitBtnGlyph(QPushButton* button, const QString& resName, int numGlyphs, const QString& caption) {
    SetGlyphAndCaption(button, resName, numGlyphs, caption);
}

void SetSpeedButtonGlyph(QToolButton* button, const QString& resName, int numGlyphs, const QString& caption) {
    SetGlyphAndCaption(button, resName, numGlyphs, caption);
    // The button's own state is tested, not the arguments, so a picture or text set earlier counts
    // too. Tool buttons show only the icon by default, which would hide the caption.
    if (button != nullptr && !button->icon().isNull() && !button->text().isEmpty())
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

void SetOnOffBlueButton(QPushButton* button, int visible, bool isOn, const QString& caption) {
    SetSwitchButton(button, visible, isOn ? QStringLiteral("BTN_ON_BLUE") : QStringLiteral("BTN_OFF_BLUE"), caption);
}

void SetOnOffButton(QPushButton* button, int visible, bool isOn, const QString& caption) {
    SetSwitchButton(button, visible, isOn ? QStringLiteral("BTN_ON_BLUE") : QStringLiteral("BTN_OFF"), caption);
}

QAbstractButton* FrameButtonWithShape(QAbstractButton* button, ShapeWidget* shape, bool focus) {
    if (shape == nullptr) return nullptr;
    if (button == nullptr) {
        shape->hide();
        return nullptr;
    }
    // A button at 10, 20 sized 80 by 25 gives a shape at 9, 19 sized 82 by 27. The numbers are
    // relative to the button's parent, so the frame fits only if the shape has the same parent.
    shape->setGeometry(button->geometry().adjusted(-kFramePixels, -kFramePixels, kFramePixels, kFramePixels));
    // Qt can stack a widget under another only when both are siblings.
    if (shape->parentWidget() == button->parentWidget()) shape->stackUnder(button);
    shape->show();
    // isHidden is false for a button whose window is not shown yet, where isVisible would be false
    // as well, so the focus can be set while a dialog is being prepared.
    if (focus && button->isEnabled() && !button->isHidden()) button->setFocus(Qt::OtherFocusReason);
    return button;
}

int BottomOfVisibleButton(const QWidget* button, int y) {
    if (button == nullptr || button->isHidden()) return y;
    // Passing each result on as the next y yields the lowest edge of several buttons: from 50, a
    // button at 40 with height 25 gives 65.
    return std::max(y, button->y() + button->height());
}
