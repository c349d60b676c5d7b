#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/app/device_image.h"

// The pictures of one folder, or of the whole catalogue, in order; addresses stay put.
using TDeviceImageChain = std::vector<std::unique_ptr<TTOLKDeviceImage>>;

// The program's device pictures: built once from the picture folders and kept for the run.
class TDeviceImageCatalogue {
public:
    // Appends pictures at the end; later pictures win among equal scores.
    void Append(TDeviceImageChain pictures);
    void Clear() { pictures_.clear(); }
    bool Empty() const { return pictures_.empty(); }
    int32_t Count() const { return static_cast<int32_t>(pictures_.size()); }
    const TDeviceImageChain& Pictures() const { return pictures_; }

    // The best picture for a device: the highest score, the last of equal ones; null when none serves.
    TTOLKDeviceImage* SearchDeviceImage(int32_t aDevID, int32_t aVarVerBuild) const;

private:
    TDeviceImageChain pictures_;
};

// A picture of every file of the folder named "?*_*.bmp" (the extension in any letter case) in
// name order, without those whose name is no key. Empty when the folder is missing or unreadable.
TDeviceImageChain ScanImgDirectory(const std::string& aImgDir);

// Builds the program's catalogue from "ID" and "Img" of the program folder and "Img" of the
// work folder, in that order, when it is empty; with onlyOnce false it is built afresh.
// Answers the number of pictures.
int32_t InitDeviceImages(bool onlyOnce);
// The program's catalogue (empty until InitDeviceImages).
TDeviceImageCatalogue& DeviceImages();
// The best picture of the program's catalogue for a device; null when none serves.
TTOLKDeviceImage* SearchDeviceImage(int32_t aDevID, int32_t aVarVerBuild);
