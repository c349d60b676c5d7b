/*
 * Locates the preset folder under the program's work folder, and lists, reads and saves the preset
 * files. Listing gathers the XML files, sorts them and parses each one, giving usable presets and
 * damaged files separately. XML files that are no presets appear in neither list. A folder that
 * cannot be opened gives an empty listing, not an error.
 */
#include "core/devices/datanode/datix_preset_folder.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <system_error>

#include "core/model/language.h"
#include "core/model/program_context.h"
#include "core/platform/safe_file.h"

namespace fs = std::filesystem;

namespace {

constexpr char kFolder[] = "ZAVZ9DATIX";

bool IsXmlFile(const fs::path& path) {
    std::string ext = path.extension().string();
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // plain char can have.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".xml";
}

}  // namespace

std::string DatixPresetFolder() { return (fs::path(Ctx().workFolder) / kFolder).string(); }

bool DatixMakePresetFolder() {
    std::error_code ec;
    fs::create_directories(DatixPresetFolder(), ec);
    // The folder is tested directly because create_directories also returns false when it already
    // exists.
    return fs::is_directory(DatixPresetFolder(), ec);
}

TDatixPresetRead DatixReadPresetFile(const std::string& path) {
    const std::optional<std::string> text = ReadWholeFile(path);
    if (!text) {
        TDatixPresetRead read;
        read.Status = TDatixPresetStatus::Damaged;
        read.Error = LngText(nullptr, "DATIX/ObjData/Presets/FileUnreadable");
        return read;
    }
    return DatixParsePreset(*text);
}

TDatixPresetListing DatixListPresets(const std::string& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // The type check has its own error code, so one entry that cannot be examined is skipped
        // without ending the loop, which stops on ec.
        std::error_code typeError;
        if (it->is_regular_file(typeError) && IsXmlFile(it->path())) files.push_back(it->path());
    }
    // Directory iteration has no defined order; sorting keeps the listing the same from call to
    // call.
    std::sort(files.begin(), files.end());

    TDatixPresetListing listing;
    for (const fs::path& file : files) {
        const TDatixPresetRead read = DatixReadPresetFile(file.string());
        if (read.Status == TDatixPresetStatus::Damaged)
            listing.Damaged.push_back({file.filename().string(), read.Error});
        else if (read.Status == TDatixPresetStatus::Preset)
            listing.Entries.push_back({read.Preset.Name, file.filename().string(), file.string()});
    }
    return listing;
}

bool DatixSavePreset(const std::string& path, std::string_view name, const TDatixWizardData& data,
                     std::string* error) {
    return WriteFileAtomically(path, DatixPresetXml(name, data), error);
}

std::string DatixPresetFileError(std::string_view fileName) {
    return "Wizard file error! Please, check file \"" + std::string(fileName) + "\"";
}
