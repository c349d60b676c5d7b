/*
 * Adapts the shared label dialog to a device with four channels by adding a label and edit field
 * for each group. The constructor creates the fields without captions; ShowMore fills the captions
 * in from the language document, and LoadPicture picks between a picture file and one painted
 * here.
 */
#include "gui/devices/transmitters/remo4x8_setup_form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>

#include <filesystem>

#include "core/model/device_id.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/program_context.h"

namespace {

constexpr int32_t kRemoteFamily = 0x74;

// The hand-held remote as the program draws it: a dark body with a pair of buttons per group.
QPixmap DrawnRemote(QSize size) {
    QPixmap picture(size);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // Every measure derives from the height, so the proportions hold at any size. At 200 by 200, h
    // is 184 and w about 77, which leaves 8 pixels above and below the body.
    const qreal h = size.height() * 0.92;
    const qreal w = h * 0.42;
    const QRectF body((size.width() - w) / 2, (size.height() - h) / 2, w, h);
    painter.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.5));
    painter.setBrush(QColor(0x48, 0x4C, 0x52));
    painter.drawRoundedRect(body, w * 0.3, w * 0.3);
    const qreal d = w * 0.26;
    QFont font = painter.font();
    font.setPixelSize(static_cast<int>(d * 0.8));
    font.setBold(true);
    painter.setFont(font);
    for (int group = 0; group < 4; ++group) {
        // Rows start at 0.20, 0.39, 0.58 and 0.77 of the body height; a button is about 0.11 of it
        // high, so the last row ends near 0.88, inside the body.
        const qreal y = body.top() + h * (0.2 + 0.19 * group);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(body.left(), y, w * 0.3, d), Qt::AlignCenter, QString(QChar('A' + group)));
        painter.setPen(QPen(QColor(0x20, 0x20, 0x20), 1));
        painter.setBrush(QColor(0xD8, 0xDA, 0xDE));
        painter.drawEllipse(QRectF(body.left() + w * 0.33, y, d, d));
        painter.drawEllipse(QRectF(body.left() + w * 0.64, y, d, d));
    }
    return picture;
}

}  // namespace

// AddChannelField returns the edit and hands back its label through the pointer, so these calls
// must precede ShowMore, which dereferences all four labels.
TRemo4x8SetupForm::TRemo4x8SetupForm(QWidget* owner, TTOLKElement& element) : TTxLabelSetupForm(owner, element, {}) {
    setObjectName("Remo4x8SetupForm");
    LabelAEdit = AddChannelField(0, {}, &LabelA);
    LabelBEdit = AddChannelField(1, {}, &LabelB);
    LabelCEdit = AddChannelField(2, {}, &LabelC);
    LabelDEdit = AddChannelField(3, {}, &LabelD);
    LabelAEdit->setObjectName("LabelAEdit");
    LabelBEdit->setObjectName("LabelBEdit");
    LabelCEdit->setObjectName("LabelCEdit");
    LabelDEdit->setObjectName("LabelDEdit");
}

std::string TRemo4x8SetupForm::WindowCaption() { return Prvek->Nazev(255, false, false, false); }

void TRemo4x8SetupForm::LoadPicture() {
    const std::string file = (std::filesystem::path(Ctx().programFolder) / "Img" / "Z9_Remo4x8.bmp").string();
    // The family test comes first, so other devices never try the file; a failed load falls
    // through to the drawing.
    if (FamilyCodeOf(Prvek->ID) == kRemoteFamily && LoadImage(file)) return;
    Image1->setPixmap(DrawnRemote(Image1->size()));
}

void TRemo4x8SetupForm::ShowMore() {
    LabelA->setText(QString::fromStdString(LngText(Lng(), "Config/GroupA")));
    LabelB->setText(QString::fromStdString(LngText(Lng(), "Config/GroupB")));
    LabelC->setText(QString::fromStdString(LngText(Lng(), "Config/GroupC")));
    LabelD->setText(QString::fromStdString(LngText(Lng(), "Config/GroupD")));
}
