/*
 * Loads device pictures on demand, scales them into new bitmaps and turns them into icons in one
 * shared list. Scaling, size queries and icons all go through LoadDeviceImage first. Bitmaps are
 * kept by file name, so pictures with the same file share one. The background colour travels in
 * the corner pixels, which is why scaling has to leave colours exact.
 */
#include "gui/app/device_image_bitmaps.h"

#include <QFileInfo>
#include <QPainter>

#include "core/app/device_image.h"
#include "core/app/device_image_scale.h"
#include "gui/common/bitmap_file.h"
#include "gui/common/colour_key_image.h"

namespace {

QString FileNameOf(const TTOLKDeviceImage& picture) { return QString::fromStdString(picture.iImageFile); }

}  // namespace

int32_t TDeviceImageBitmaps::LoadDeviceImage(const TTOLKDeviceImage& picture, bool keepLoaded) {
    if (picture.iImageFile.empty() || picture.iImageKEY.empty()) return -3;
    const auto kept = bitmaps_.find(picture.iImageFile);
    // This comes before the file check, so a loaded picture stays usable after its file has gone.
    // Without keepLoaded a missing file gives -2, and the bitmap already held stays in the map.
    if (keepLoaded && kept != bitmaps_.end()) return 0;
    if (!QFileInfo::exists(FileNameOf(picture))) return -2;
    const int32_t result = kept != bitmaps_.end() ? 1 : 2;
    QImage bitmap = ReadBitmapFile(FileNameOf(picture));
    if (bitmap.isNull()) {
        bitmaps_.erase(picture.iImageFile);
        return -1;
    }
    bitmaps_[picture.iImageFile] = std::move(bitmap);
    return result;
}

// The pointer leads into the map: loading other pictures leaves it valid, but erasing this file's
// entry, as a failed reload or a new file name does, ends it.
const QImage* TDeviceImageBitmaps::origBitMap(const TTOLKDeviceImage& picture) const {
    const auto kept = bitmaps_.find(picture.iImageFile);
    return kept != bitmaps_.end() ? &kept->second : nullptr;
}

QImage TDeviceImageBitmaps::CreateBitmap(const TTOLKDeviceImage& picture, int32_t nWidth, int32_t nHeight) {
    // Only negative results are failures; 0 means the bitmap was already there, so origBitMap
    // cannot be null below.
    if (LoadDeviceImage(picture, true) < 0) return {};
    const QImage& source = *origBitMap(picture);
    const std::optional<TDeviceImageScale> scale = CreateBitmapGeometry(source.width(), source.height(), nWidth, nHeight);
    // A picture of no pixels cannot be made (a Qt image is never 0 pixels wide).
    if (!scale || scale->width <= 0 || scale->height <= 0) return {};
    QImage result(scale->width, scale->height, QImage::Format_RGB32);
    if (result.isNull()) return {};
    // Covers the parts of the result that the scaled picture does not reach with the source's
    // background colour.
    result.fill(source.pixel(0, 0));
    {
        QPainter painter(&result);
        // No smoothing: blended pixels at the edges would no longer match the background colour.
        const QRect target(scale->drawX, scale->drawY, scale->drawWidth, scale->drawHeight);
        if (!target.isEmpty()) painter.drawImage(target, source);
    }
    // The corner pixels carry the background colour through the scaling: the top-left one masks
    // the icon, the bottom-left one marks the transparent colour of a drawn picture.
    result.setPixel(0, 0, source.pixel(0, 0));
    result.setPixel(0, result.height() - 1, source.pixel(0, source.height() - 1));
    return result;
}

int32_t TDeviceImageBitmaps::GetImg128index(TTOLKDeviceImage& picture, bool onlyExist) {
    if (picture.img128index >= 0 || onlyExist) return picture.img128index;
    const QImage icon = CreateBitmap(picture, kIconSize, kIconSize);
    if (icon.isNull()) return -1;
    icons_.push_back(QPixmap::fromImage(WithTransparentColor(icon, icon.pixel(0, 0))));
    // The index is taken after the push, so the first icon gets 1 - 1 = 0. Storing it in the
    // picture makes the next call return at the top without building the icon again.
    picture.img128index = static_cast<int32_t>(icons_.size()) - 1;
    return picture.img128index;
}

int32_t TDeviceImageBitmaps::Width(const TTOLKDeviceImage& picture) {
    return LoadDeviceImage(picture, true) >= 0 ? origBitMap(picture)->width() : 0;
}

int32_t TDeviceImageBitmaps::Height(const TTOLKDeviceImage& picture) {
    return LoadDeviceImage(picture, true) >= 0 ? origBitMap(picture)->height() : 0;
}

int32_t TDeviceImageBitmaps::AspectRation(const TTOLKDeviceImage& picture) {
    const int32_t height = Height(picture);
    if (height <= 0) return 100;
    // A picture of 300 x 200 gives 30000 / 200 = 150. The product is formed in 64 bits so that a
    // large width cannot overflow.
    return static_cast<int32_t>(int64_t{Width(picture)} * 100 / height);
}

bool TDeviceImageBitmaps::setImageFileName(TTOLKDeviceImage& picture, const std::string& nFileName,
                                           bool checkExist, bool autoLoad) {
    if (nFileName == picture.iImageFile) return true;
    // Has to run while the picture still holds the old name, which is the key of its bitmap.
    // Another picture using the same file loads it again when next needed.
    bitmaps_.erase(picture.iImageFile);
    // With autoLoad the existence check is left to LoadDeviceImage, which answers -2 for a missing
    // file.
    if (!picture.setImageFileName(nFileName, checkExist && !autoLoad)) return false;
    return !autoLoad || LoadDeviceImage(picture, false) > 0;
}
