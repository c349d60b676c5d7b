#pragma once
#include <cstdint>

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>

#include "core/app/device_location_geometry.h"
#include "gui/common/bgr_color.h"

class TDeviceLocation;

// One thing drawn on a device location picture: a device symbol or a line with a text, with its
// own picture centred on its position. The picture's transparent colour is its bottom-left pixel
// (scaled device pictures keep it from their source). A new entity is invisible until its user
// shows it.
class TDeviceLocEntity {
public:
    TDeviceLocEntity();

    int32_t EntityType = 0;            // for the user of the class
    TDeviceLocation* Parent = nullptr;  // set by the user; not owned
    TDeviceLocEntity* Dalsi = nullptr;  // for the user of the class; not owned
    bool Visible = false;
    QPoint Position;
    QImage Bmp;                         // null: no picture
    int32_t LayerIndex = 0;             // 1 to 6; any other value draws on layer 4
    QString Text;
    QPoint TextPos;                     // relative to Position
    QFont TextFont;
    uint32_t TextBackgroundColor = clNone;  // BGR
    int32_t TextCenter = 0;             // <0 text starts at the text point, 0 centred, >0 ends there
    int32_t TextVisibleMode = 1;        // <0 never, 0 while the mouse is over it, >0 always
    QString Hint;
    bool MouseOver = false;

    int32_t MoveTo(QPoint newPosition);
    // clNone as background becomes the location's transparent colour (through Parent).
    int32_t SetText(const QString& nText, uint32_t nBckgColor);
    QPoint TopLeft() const;
    QPoint BottonRight() const;
    QPoint GlobalToLocal(QPoint gPoint, bool Center) const;
    QPoint LocalToGlobal(QPoint lPoint, bool Center) const;
    QPoint LocalToLocal(QPoint lPoint, bool ToCenter) const;
    // Whether an opaque pixel of the picture lies under a layer point; Radius has no effect.
    bool IsAtPosition(QPoint TestPoint, int32_t Radius) const;
    // Makes the entity a line from begin to end with a text at nTextPos per cent along it;
    // nBorder has no effect.
    int32_t CreateLine(QPoint nBeginPoint, QPoint nEndPoint, int32_t nLineWidth, int32_t nBorder, uint32_t nColor,
                       const QString& nText, int32_t nTextPos);
    // Draws the picture into its layer and the text into the text layer; LayerMask has no effect.
    int32_t Paint(TDeviceLocation* DevLocation, uint32_t LayerMask);

    // The picture's transparent colour: its bottom-left pixel.
    QRgb BmpTransparentColor() const;

private:
    TLocPlace Place() const;
};
