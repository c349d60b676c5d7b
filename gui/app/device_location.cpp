/*
 * Builds a picture from layers and shows it on a label. Update clears active layers and lets the
 * entities draw into them; Paint stacks the active layers into LayerFinal and hands that to the
 * label. SetActiveLayer runs both, while a caller that changes an entity has to call Update and
 * then Paint. Mouse moves arrive through an event filter on the label and set the entities'
 * MouseOver flags.
 */
#include "gui/app/device_location.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QStyle>

#include "core/model/mode_flags.h"
#include "gui/app/device_loc_entity.h"
#include "gui/common/colour_key_image.h"

namespace {

// Bit i stands for layer i: the mask 0x30 has bits 4 and 5 set and so names the picture and text
// layers.
bool LayerBitSet(uint32_t mask, int layer) { return ((mask >> layer) & 1U) != 0; }

// Where a label draws its picture, so that mouse points become picture points.
QPoint PictureOrigin(const QLabel& label, QSize pictureSize) {
    const int margin = label.margin();
    const QRect area = label.contentsRect().adjusted(margin, margin, -margin, -margin);
    const Qt::Alignment align = QStyle::visualAlignment(label.layoutDirection(), label.alignment());
    // A picture 300 wide, centred in an area 500 wide, starts 100 to the right of the area's left
    // edge; mouse points have to be reduced by that offset.
    return QStyle::alignedRect(label.layoutDirection(), align, pictureSize, area).topLeft();
}

}  // namespace

TDeviceLocation::TDeviceLocation(QLabel* aImage, int32_t nWidth, int32_t nHeight)
    : MainImage(aImage), LayerFont(QGuiApplication::font()) {
    LayerInvalid.fill(true);
    // The layer sizes are still 0 here, so Resize does not take its early return and the layers
    // are created.
    Resize(nWidth, nHeight);
    if (MainImage) {
        // Without tracking, Qt reports moves only while a mouse button is held down.
        MainImage->setMouseTracking(true);
        MainImage->installEventFilter(this);
    }
    Active = true;
}

TDeviceLocation::~TDeviceLocation() { Active = false; }

QRgb TDeviceLocation::TransparentRgb() const { return BgrToQColor(TransparentColor).rgb(); }

int32_t TDeviceLocation::Resize(int32_t nWidth, int32_t nHeight) {
    const TLocSize size = LocationLayerSize(nWidth, nHeight);
    // An unchanged size keeps the layers and their content, so Resize cannot be used to clear
    // them.
    if (size.width == LayerWidth && size.height == LayerHeight) return 0;
    LayerWidth = size.width;
    LayerHeight = size.height;
    // A layer that cannot be allocated stays null and is skipped wherever it is drawn.
    for (int i = 0; i < kLayerCount; ++i) {
        LayerBmp[i] = QImage(LayerWidth, LayerHeight, QImage::Format_RGB32);
        // A new QImage has undefined pixels. After a resize the layers stay empty until the next
        // Update.
        if (!LayerBmp[i].isNull()) LayerBmp[i].fill(TransparentRgb());
        LayerInvalid[i] = true;
    }
    LayerFinal = QImage(LayerWidth, LayerHeight, QImage::Format_RGB32);
    if (!LayerFinal.isNull()) LayerFinal.fill(TransparentRgb());
    return 0;
}

int32_t TDeviceLocation::AddEntite(TDeviceLocEntity* nEntite) {
    bool added = false;
    const int32_t slot = AddEntitySlot(Entity, nEntite, added);
    // The font is replaced only on the first adding, so an entity's own font has to be set after
    // AddEntite; adding it again leaves the font alone.
    if (added) nEntite->TextFont = LayerFont;
    return slot;
}

// Must be called before an entity is destroyed, because Update and ImageMouseMove call through the
// pointers left in the slots.
int32_t TDeviceLocation::DeleteEntite(TDeviceLocEntity* nEntite) { return DeleteEntitySlot(Entity, nEntite); }

int32_t TDeviceLocation::SetActiveLayer(uint32_t LayerMask) {
    // Starts at 1, so bit 0 of the mask is ignored and the base layer stays inactive.
    for (int i = 1; i < kLayerCount; ++i) LayerActive[i] = LayerBitSet(LayerMask, i);
    Update(LayerMask);
    Paint();
    return 0;
}

int32_t TDeviceLocation::Update(uint32_t LayerMask) {
    for (int i = 1; i < kLayerCount; ++i) {
        if (!LayerActive[i] || !LayerBitSet(LayerMask, i)) continue;
        LayerInvalid[i] = false;
        QImage& layer = LayerBmp[i];
        if (layer.isNull()) continue;
        layer.fill(TransparentRgb());
        // In debug mode each layer shows its number, shifted by 20 pixels per layer: 3 stands at x
        // = 60, so the numbers stay apart when the layers are stacked.
        if (DbgFcnOn()) {
            QPainter painter(&layer);
            painter.setFont(LayerFont);
            painter.setBackgroundMode(Qt::OpaqueMode);
            painter.setBackground(Qt::white);
            painter.setPen(Qt::black);
            painter.drawText(QRect(20 * i, 0, LayerWidth, LayerHeight), Qt::AlignLeft | Qt::AlignTop,
                             QString::number(i));
        }
    }
    // Entities draw in slot order, so within one layer a later slot covers an earlier one.
    for (TDeviceLocEntity* entity : Entity) {
        if (entity) entity->Paint(this, LayerMask);
    }
    return 0;
}

int32_t TDeviceLocation::Paint() {
    if (!Active || LayerFinal.isNull()) return 0;
    LayerFinal.fill(MainImage ? MainImage->palette().color(QPalette::Window)
                              : QGuiApplication::palette().color(QPalette::Window));
    {
        QPainter painter(&LayerFinal);
        // The ascending order decides what covers what: texts on layer 5 lie over pictures on
        // layer 4.
        for (int i = 1; i < kLayerCount; ++i) {
            if (LayerActive[i]) DrawTransparent(painter, QPoint(0, 0), LayerBmp[i], TransparentRgb());
        }
    }
    if (MainImage) MainImage->setPixmap(QPixmap::fromImage(LayerFinal));
    return 0;
}

void TDeviceLocation::ImageMouseMove(int32_t X, int32_t Y) {
    for (TDeviceLocEntity* entity : Entity) {
        // Only the flag changes here; a text shown on mouse-over follows at the next Update and
        // Paint.
        if (entity) entity->MouseOver = entity->IsAtPosition(QPoint(X, Y), 1);
    }
}

bool TDeviceLocation::eventFilter(QObject* watched, QEvent* event) {
    // The event type first: a label being destroyed still sends events, and is no label by then.
    if (event->type() == QEvent::MouseMove && MainImage && watched == MainImage.data()) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint() -
                          PictureOrigin(*MainImage, QSize(LayerWidth, LayerHeight));
        ImageMouseMove(at.x(), at.y());
    }
    return QObject::eventFilter(watched, event);
}
