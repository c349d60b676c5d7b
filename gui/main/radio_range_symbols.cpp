#include "gui/main/radio_range_symbols.h"

#include <QPainter>
#include <QPolygon>

#include <array>

#include "gui/common/bgr_color.h"

namespace {

// Body colours by image: pushbuttons and sensors warm, actuators blue and green, controllers
// and gateways dark; 14 a device of any other family, 15 one with the extended family bit.
constexpr std::array<QRgb, 16> kBody{
    0xE0A030, 0x3070D0, 0x30A050, 0x2090A0, 0xA050C0, 0xD06040, 0x505050, 0x806020,
    0x4060A0, 0x909090, 0x909090, 0x909090, 0x909090, 0x909090, 0x909090, 0x707070};

}  // namespace

QImage DosahSymbolPicture(int image) {
    QImage picture(kDosahSymbolSize, kDosahSymbolSize, QImage::Format_RGB32);
    picture.fill(BgrToQColor(clMaroon));
    const int index = image >= 0 && image < static_cast<int>(kBody.size()) ? image : 14;
    QPainter painter(&picture);
    // Hard edges: a blended pixel next to the transparent colour would show as a fringe.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QColor body(kBody[static_cast<size_t>(index)]);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(body);
    // The antenna, then the device box.
    painter.drawLine(22, 2, 22, 10);
    painter.drawLine(19, 4, 25, 4);
    painter.drawRect(4, 10, 23, 18);
    painter.setBrush(Qt::white);
    switch (index) {
    case 0:  // a pushbutton: one key
        painter.drawRect(11, 14, 9, 9);
        break;
    case 1:  // two keys
        painter.drawRect(8, 14, 6, 9);
        painter.drawRect(17, 14, 6, 9);
        break;
    case 2:  // a switching output: a contact
        painter.drawLine(9, 24, 15, 16);
        painter.drawLine(15, 24, 22, 24);
        break;
    case 3:  // a dimmer: a rising ramp
        painter.drawPolygon(QPolygon({QPoint(8, 24), QPoint(23, 24), QPoint(23, 14)}));
        break;
    case 4:  // a sensor: a dot in a ring
        painter.drawEllipse(10, 13, 11, 11);
        painter.setBrush(Qt::black);
        painter.drawEllipse(14, 17, 3, 3);
        break;
    case 5:  // a blind actuator: slats
        for (int y = 14; y <= 23; y += 3) painter.drawLine(8, y, 23, y);
        break;
    case 6:  // a gateway: two ports
        painter.drawRect(8, 17, 5, 5);
        painter.drawRect(18, 17, 5, 5);
        break;
    case 7:  // a data node: a bar chart
        painter.drawRect(8, 19, 3, 5);
        painter.drawRect(14, 16, 3, 8);
        painter.drawRect(20, 13, 3, 11);
        break;
    case 8:  // a controller: a display
        painter.drawRect(8, 13, 15, 8);
        break;
    case 15:  // the extended family: a mark in the corner
        painter.setBrush(Qt::black);
        painter.drawRect(22, 22, 3, 3);
        break;
    default:
        break;
    }
    return picture;
}
