#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// One device picture of the catalogue: a bitmap file whose name says which device IDs and which
// firmware variant it shows and how much it counts. The core knows the file name only; the gui
// loads, scales and lists the bitmap.
class TTOLKDeviceImage {
public:
    explicit TTOLKDeviceImage(const std::string& nFileName);

    std::string iImageFile;   // full path of the bitmap file
    std::string iImageKEY;    // file name without folder and extension, upper case
    int32_t img128index = -1;  // index in the shared 128-pixel icon list, -1 until added
    int32_t IDbits = 0;        // what a device ID masked with IDmask must equal
    int32_t IDmask = 0xFFFFFF;
    int32_t FWvar = -1;        // firmware variant shown, -1 for any
    int32_t sysLevel = 0;      // 16, 32 or 48 by the key's prefix; -1 for a name that is no key

    // Takes a new file name: forgets the icon index, sets key and filter. False for a name
    // that is no key; else with checkExist whether the file exists; else true. The same name
    // again changes nothing and answers true.
    bool setImageFileName(const std::string& nFileName, bool checkExist);
    // Level, bits, mask and variant from the key.
    void GenerateImageFilter();
    // Score for a device ID and its variant/version/build word: -1 when the picture does not serve it.
    int32_t CompareID(int32_t aDevID, int32_t aVarVerBuild) const;
    bool CheckImageKey(std::string_view aImageKey) const { return aImageKey == iImageKEY; }
    bool IsValidKey() const { return sysLevel >= 0; }

    // The file name without folder, upper case, cut at its first "." (at most five characters go).
    static std::string GenerateImageKey(const std::string& aImagaFile);
};
