/*
 * Gathers the device pictures from the picture folders and picks the best one for a device.
 * InitDeviceImages walks the folders, ScanImgDirectory turns the matching files of one folder into
 * pictures in name order, and Append adds them at the end of one list, so folder order and then
 * name order settle ties. The list hangs on the program context and is made on first use; a search
 * before InitDeviceImages finds it empty and answers null.
 */
#include "core/app/device_image_catalogue.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/model/program_context.h"

namespace fs = std::filesystem;

namespace {

// "?*_*.bmp": something, then "_" after the first character, then ".bmp" in any letter case.
bool IsPictureFileName(const std::string& name) {
    constexpr std::string_view kExt = ".bmp";
    // Must come first: the sizes are unsigned, so the subtraction below would wrap for a name
    // shorter than the extension.
    if (name.size() <= kExt.size()) return false;
    const std::string_view stem(name.data(), name.size() - kExt.size());
    const std::string_view ext(name.data() + stem.size(), kExt.size());
    const bool extMatches = std::equal(ext.begin(), ext.end(), kExt.begin(), [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
    });
    // Searching from index 1 refuses "_A.bmp" but accepts "A_.bmp".
    return extMatches && stem.find('_', 1) != std::string_view::npos;
}

// The picture folders in scan order; a folder named twice (the work folder may be the program
// folder) is scanned once.
std::vector<fs::path> PictureFolders(const ProgramContext& ctx) {
    std::vector<fs::path> folders;
    std::vector<fs::path> seen;
    const auto add = [&](const std::string& base, const char* sub) {
        // An empty base would otherwise yield the relative path "Img" and scan the current
        // directory.
        if (base.empty()) return;
        const fs::path folder = fs::path(base) / sub;
        std::error_code ec;
        // Resolves links and dots of the part that exists, so a missing folder can be compared
        // too; the canonical form serves only this comparison.
        fs::path same = fs::weakly_canonical(folder, ec);
        if (ec) same = folder.lexically_normal();
        if (std::find(seen.begin(), seen.end(), same) != seen.end()) return;
        seen.push_back(same);
        folders.push_back(folder);
    };
    add(ctx.programFolder, "ID");
    add(ctx.programFolder, "Img");
    add(ctx.workFolder, "Img");
    return folders;
}

}  // namespace

void TDeviceImageCatalogue::Append(TDeviceImageChain pictures) {
    // Only the owning pointers move, so pictures already handed out by a search keep their
    // addresses.
    for (auto& picture : pictures) pictures_.push_back(std::move(picture));
}

TTOLKDeviceImage* TDeviceImageCatalogue::SearchDeviceImage(int32_t aDevID, int32_t aVarVerBuild) const {
    TTOLKDeviceImage* best = nullptr;
    int32_t bestScore = 0;
    for (const auto& picture : pictures_) {
        const int32_t score = picture->CompareID(aDevID, aVarVerBuild);
        // Starting from 0 lets a score of 0 win; scores 3, 5, 5 pick the third picture.
        if (score >= 0 && score >= bestScore) {
            best = picture.get();
            bestScore = score;
        }
    }
    return best;
}

TDeviceImageChain ScanImgDirectory(const std::string& aImgDir) {
    std::vector<fs::path> files;
    std::error_code ec;
    // A missing folder sets ec at once and skips the loop; an error midway ends it and keeps the
    // files found so far.
    for (fs::directory_iterator it(aImgDir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        if (IsPictureFileName(it->path().filename().string())) files.push_back(it->path());
    }
    // The listing order of a folder is the file system's; name order keeps the winner among
    // equal scores the same everywhere.
    std::sort(files.begin(), files.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename().string() < b.filename().string(); });
    TDeviceImageChain pictures;
    for (const fs::path& file : files) {
        auto picture = std::make_unique<TTOLKDeviceImage>(file.string());
        if (picture->IsValidKey()) pictures.push_back(std::move(picture));
    }
    return pictures;
}

TDeviceImageCatalogue& DeviceImages() {
    auto& catalogue = Ctx().deviceImages;
    if (!catalogue) catalogue = std::make_unique<TDeviceImageCatalogue>();
    return *catalogue;
}

int32_t InitDeviceImages(bool onlyOnce) {
    TDeviceImageCatalogue& catalogue = DeviceImages();
    // Destroys the pictures, so pointers from earlier searches must not be used afterwards.
    if (!onlyOnce) catalogue.Clear();
    // Emptiness stands for "not built yet": when no picture was found, the next call scans the
    // folders again.
    if (catalogue.Empty()) {
        for (const fs::path& folder : PictureFolders(Ctx())) catalogue.Append(ScanImgDirectory(folder.string()));
    }
    return catalogue.Count();
}

TTOLKDeviceImage* SearchDeviceImage(int32_t aDevID, int32_t aVarVerBuild) {
    return DeviceImages().SearchDeviceImage(aDevID, aVarVerBuild);
}
