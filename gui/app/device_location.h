#pragma once
#include <array>
#include <cstdint>

#include <QFont>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QLabel>

#include "core/app/device_location_geometry.h"
#include "gui/common/bgr_color.h"

class TDeviceLocEntity;

// A picture of device locations: seven layers of the image's size, into which the entities
// draw themselves, and their composition shown on an image label. Layer 0 is the empty base,
// layers 1 to 6 are drawn on (device pictures without a layer on 4, all texts on 5); maroon
// marks the transparent parts of every layer. The location points to its entities but does
// not own them.
class TDeviceLocation : public QObject {
public:
    static constexpr int kLayerCount = 7;
    static constexpr int kPictureLayer = 4;
    static constexpr int kTextLayer = 5;

    // aImage may be null: the composition is then only kept in LayerFinal.
    TDeviceLocation(QLabel* aImage, int32_t nWidth, int32_t nHeight);
    ~TDeviceLocation() override;
    TDeviceLocation(const TDeviceLocation&) = delete;
    TDeviceLocation& operator=(const TDeviceLocation&) = delete;

    int32_t LayerWidth = 0;
    int32_t LayerHeight = 0;
    bool Active = false;
    QPointer<QLabel> MainImage;  // cleared when the label goes first
    uint32_t TransparentColor = clMaroon;  // BGR
    std::array<bool, kLayerCount> LayerActive{};
    std::array<bool, kLayerCount> LayerInvalid{};
    std::array<QImage, kLayerCount> LayerBmp;
    QImage LayerFinal;
    TLocSlots<TDeviceLocEntity> Entity{};
    // Font of the text layer; an added entity takes it.
    QFont LayerFont;

    // New layers of the size (below 1: 500 wide, 350 high), all transparent.
    int32_t Resize(int32_t nWidth, int32_t nHeight);
    // The entity's slot (its old one when it is there already, -1 when all 100 are taken).
    int32_t AddEntite(TDeviceLocEntity* nEntite);
    // The freed slot, -1 when the entity is not there; the entity itself stays.
    int32_t DeleteEntite(TDeviceLocEntity* nEntite);
    // Layer i (1 to 6) takes part when bit i is set; the layers are redrawn and shown.
    int32_t SetActiveLayer(uint32_t LayerMask);
    // Clears the active layers named by the mask and lets every entity draw itself.
    int32_t Update(uint32_t LayerMask);
    // Composes the active layers over the window colour and shows the result.
    int32_t Paint();
    // The mouse moved over the image: every entity learns whether it is under the mouse.
    void ImageMouseMove(int32_t X, int32_t Y);

    QRgb TransparentRgb() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
