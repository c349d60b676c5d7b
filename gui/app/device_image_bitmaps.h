#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <QImage>
#include <QPixmap>

class TTOLKDeviceImage;

// The bitmaps of the device pictures and the shared list of their 128 x 128 icons. Bitmaps are
// loaded on first need and kept; an icon is added once and keeps its index. One object lives
// as long as the main window; the virtual-device dialog draws its icons from it.
class TDeviceImageBitmaps {
public:
    static constexpr int kIconSize = 128;

    // Loads the picture's bitmap: -3 without file name or key, 0 when keepLoaded and it is
    // already loaded, -2 when the file does not exist, -1 when it is no readable bitmap (the
    // kept bitmap is dropped), 2 when loaded for the first time, 1 when loaded again.
    int32_t LoadDeviceImage(const TTOLKDeviceImage& picture, bool keepLoaded);
    // The loaded bitmap; null until loaded.
    const QImage* origBitMap(const TTOLKDeviceImage& picture) const;
    // A new bitmap of the picture scaled to a size (0 or less: from the other side and the
    // picture's aspect); null when the picture cannot be loaded or the size cannot be made.
    QImage CreateBitmap(const TTOLKDeviceImage& picture, int32_t nWidth, int32_t nHeight);
    // The picture's index in the icon list, added on first use unless onlyExist; -1 without icon.
    int32_t GetImg128index(TTOLKDeviceImage& picture, bool onlyExist);
    // The shared icon list, masked by each picture's corner colour.
    const std::vector<QPixmap>& GetImgList128() const { return icons_; }

    // Size of the loaded picture, 0 when it cannot be loaded; width x 100 / height, 100 then.
    int32_t Width(const TTOLKDeviceImage& picture);
    int32_t Height(const TTOLKDeviceImage& picture);
    int32_t AspectRation(const TTOLKDeviceImage& picture);

    // Gives the picture a new file name, dropping the old bitmap; with autoLoad answers whether
    // the new one loads (otherwise as the picture's own setImageFileName).
    bool setImageFileName(TTOLKDeviceImage& picture, const std::string& nFileName, bool checkExist, bool autoLoad);

private:
    std::map<std::string, QImage> bitmaps_;  // by file name
    std::vector<QPixmap> icons_;
};
