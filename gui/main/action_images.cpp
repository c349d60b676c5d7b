/*
 * Paints 16 x 16 icons for kinds of action and keeps them beside the radio buttons of a group box,
 * with a row of legend icons at its top right. SetAction gives an item its action and creates its
 * label; Update then places, paints and shows the labels. Nothing here listens for events, so
 * Update has to be called again after a change of layout, enabled state or mouse position. tags_
 * holds which icon an item shows and whether it is visible, and the pictures come from the
 * function passed to the constructor.
 */
#include "gui/main/action_images.h"

#include <QCursor>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRadioButton>

#include "core/model/language.h"

namespace {

constexpr int kIconSize = 16;

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

QPixmap ActionImageListIcon(int index) {
    QPixmap pm(kIconSize, kIconSize);
    pm.fill(Qt::transparent);
    // The low three bits choose the drawing and anything from 8 up is grey: index 3 is the
    // coloured level, index 11 the same in grey.
    const int kind = index & 7;
    const bool grey = index >= 8;
    static const std::array<QColor, kActionKinds> colours = {QColor(0x20, 0x80, 0x20), QColor(0x20, 0x60, 0xC0),
                                                             QColor(0x80, 0x40, 0xA0), QColor(0xC0, 0x70, 0x10),
                                                             QColor(0xB0, 0x20, 0x20), QColor(0x40, 0x40, 0x40),
                                                             QColor(0x40, 0x40, 0x40), QColor(0x40, 0x40, 0x40)};
    const QColor c = grey ? QColor(0xB0, 0xB0, 0xB0) : colours[static_cast<size_t>(kind)];
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(c, 1.5));
    p.drawRoundedRect(QRectF(1, 1, kIconSize - 2, kIconSize - 2), 3, 3);
    p.setBrush(c);
    // Kinds 5 to 7 match no branch and show just the rounded frame.
    if (kind <= 2) {
        // One, two or three buttons.
        const int n = kind + 1;
        // The dots divide the width evenly: one sits at x = 8, three at 4, 8 and 12.
        for (int i = 0; i < n; ++i) p.drawEllipse(QPointF(kIconSize * (i + 1.0) / (n + 1), kIconSize / 2.0), 1.8, 1.8);
    } else if (kind == 3) {
        // A level: bars rising to the right.
        p.setPen(Qt::NoPen);
        // Top and height change by the same 2.5, so all bars end at y = 12.5 while their heights
        // are 1.5, 4 and 6.5.
        for (int i = 0; i < 3; ++i) p.drawRect(QRectF(4 + 3 * i, 11 - 2.5 * i, 2, 1.5 + 2.5 * i));
    } else if (kind == 4) {
        // A value that moves smoothly.
        QPainterPath wave(QPointF(3.5, 9));
        wave.cubicTo(QPointF(5.5, 3), QPointF(7, 3), QPointF(8, 8));
        wave.cubicTo(QPointF(9, 13), QPointF(10.5, 13), QPointF(12.5, 7));
        // Without this the brush set above would fill the curve.
        p.setBrush(Qt::NoBrush);
        p.drawPath(wave);
    }
    return pm;
}

TActionImages::TActionImages(QGroupBox* aActionGroup, int aLegendEnabled, IconSource icons)
    : LegendEnabled(ActionLegendStart(aLegendEnabled)), ActGroup(aActionGroup), icons_(std::move(icons)) {
    // Only the first five kinds have a hint text; the others stay empty.
    for (int k = 0; k < kActionKinds; ++k) Hints[static_cast<size_t>(k)] = k < 5 ? LngText(nullptr, ActionHintKey(k)) : "";
    headerTags_.fill(-1);
}

TActionImages::~TActionImages() {
    // The group box owns the labels as their parent. If it went first, the guarded pointers are
    // null and delete does nothing.
    for (auto& i : Images) delete i.data();
    for (auto& i : HeaderImages) delete i.data();
}

QLabel* TActionImages::Image(int i) const { return (i >= 0 && i < kActionImageItems) ? Images[static_cast<size_t>(i)].data() : nullptr; }
QLabel* TActionImages::HeaderImage(int i) const { return (i >= 0 && i < kActionKinds) ? HeaderImages[static_cast<size_t>(i)].data() : nullptr; }
int TActionImages::HeaderTag(int i) const { return (i >= 0 && i < kActionKinds) ? headerTags_[static_cast<size_t>(i)] : -1; }

QList<QRadioButton*> TActionImages::Items() const {
    if (!ActGroup) return {};
    // The position in this list is the item index, so the radio buttons must be direct children of
    // the group box and come in item order.
    return ActGroup->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
}

// Returns -1 for an index out of range or a missing group box. An action type out of range still
// goes to tags_, but the label keeps its former hint.
int TActionImages::SetAction(int aItemIndex, int aActionType) {
    if (aItemIndex < 0 || aItemIndex >= kActionImageItems || !ActGroup) return -1;
    QPointer<QLabel>& image = Images[static_cast<size_t>(aItemIndex)];
    if (!image) {
        image = new QLabel(ActGroup);
        image->setGeometry(0, 0, kIconSize, kIconSize);
        image->setAttribute(Qt::WA_TranslucentBackground);
        image->hide();
    }
    const int result = tags_.SetAction(aItemIndex, aActionType);
    if (aActionType >= 0 && aActionType < kActionKinds) image->setToolTip(Q(Hints[static_cast<size_t>(aActionType)]));
    return result;
}

int TActionImages::Update(int aSensInputType) {
    if (!ActGroup) return 1;
    const QPoint mouse = ActGroup->mapFromGlobal(QCursor::pos());
    // The blanks push the caption aside to make room for the icon.
    const QString prefix(ActGroup->font().pointSize() == 8 ? 6 : 4, QChar(' '));
    const QList<QRadioButton*> items = Items();
    QString hint;
    for (int i = 0; i < kActionImageItems; ++i) {
        QLabel* image = Images[static_cast<size_t>(i)];
        if (!image) continue;
        if (i >= items.size()) {
            image->hide();
            continue;
        }
        QRadioButton* button = items[i];
        // The check keeps repeated updates from adding the blanks again and again.
        if (!button->text().startsWith(prefix)) button->setText(prefix + button->text());
        // The offset grows with the screen's resolution: at 96 dpi it is 16, so a button at x = 10
        // gets its icon at 25.
        const int left = ActGroup->logicalDpiX() * 160 / 960 + button->x() - 1;
        const int top = button->y() + button->height() / 2 - image->height() / 2;
        image->move(left, top);
        // The picture is set again only when Step reports a change, which keeps frequent calls
        // cheap.
        if (tags_.Step(i, button->isEnabled())) {
            image->setPixmap(icons_(tags_.Tag(i)));
            image->update();
            image->raise();
        }
        // The hint is shown through the group box's own tooltip, and it is empty unless the mouse
        // is over the icon of an enabled item.
        if (button->isEnabled() && image->geometry().contains(mouse)) hint = image->toolTip();
        image->setVisible(tags_.Visible(i));
    }
    if (hint != ActGroup->toolTip()) ActGroup->setToolTip(hint);

    // The legend is laid out from the right, highest kind first: in a box 300 wide the first icon
    // starts at 264 and the next at 246.
    int right = ActGroup->width() - 20;
    for (int k = kActionKinds - 1; k >= 0; --k) {
        QPointer<QLabel>& legend = HeaderImages[static_cast<size_t>(k)];
        int& tag = headerTags_[static_cast<size_t>(k)];
        // Bit k switches the legend of kind k: a mask of 5 shows kinds 0 and 2. A hidden kind
        // takes no room in the row.
        if (!(LegendEnabled & (1 << k))) {
            // Deleting the label also clears the guarded pointer, so the legend can be created
            // anew if its bit is set later.
            delete legend.data();
            tag = -1;
            continue;
        }
        if (!legend) {
            legend = new QLabel(ActGroup);
            legend->resize(kIconSize, kIconSize);
            legend->setAttribute(Qt::WA_TranslucentBackground);
            legend->setToolTip(Q(Hints[static_cast<size_t>(k)]));
            tag = 128 + k;
        }
        const int icon = ActionLegendIcon(k, aSensInputType);
        if (icon != tag) {
            tag = icon;
            legend->setPixmap(icons_(icon));
        }
        right -= legend->width();
        legend->move(right, 5);
        right -= 2;
        legend->show();
        legend->raise();
    }
    return 1;
}
