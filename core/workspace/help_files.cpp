/*
 * Collects the PDF manuals for the Help menu and makes their captions. FindHelpFiles gathers whole
 * paths from up to three folders through AddPdfFiles, sorts them, then brings one language match
 * to the front. HelpFileCaption relies on the four-character ending that AddPdfFiles has already
 * required.
 */
#include "core/workspace/help_files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Paths are compared as the desktop compares file names: ASCII letters without regard to case.
std::string UpperAscii(std::string text) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold for bytes above 127.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

constexpr size_t kExtensionLength = 4;  // ".pdf"

// The error-code overloads make a missing folder, or one that cannot be opened, add nothing
// instead of throwing.
void AddPdfFiles(const fs::path& folder, std::vector<std::string>& files) {
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec)) return;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        std::error_code kindError;
        if (!entry.is_regular_file(kindError)) continue;
        const std::string name = entry.path().filename().string();
        // Names are matched as the desktop matches "*.pdf": without regard to case.
        if (name.size() > kExtensionLength && UpperAscii(name.substr(name.size() - kExtensionLength)) == ".PDF")
            files.push_back(entry.path().string());
    }
}

// The first entry whose path holds the marker (both compared in upper case); end() for none.
std::vector<std::string>::iterator FindMarked(std::vector<std::string>& files, const std::string& marker) {
    const std::string upperMarker = UpperAscii(marker);
    return std::find_if(files.begin(), files.end(),
                        [&](const std::string& path) { return UpperAscii(path).find(upperMarker) != std::string::npos; });
}

}  // namespace

std::vector<std::string> FindHelpFiles(const std::string& programFolder, const std::string& workFolder,
                                       const std::string& languageCode) {
    std::vector<std::string> files;
    if (!programFolder.empty()) {
        AddPdfFiles(fs::path(programFolder), files);
        AddPdfFiles(fs::path(programFolder) / "Doc", files);
    }
    if (!workFolder.empty()) AddPdfFiles(fs::path(workFolder) / "Doc", files);
    std::stable_sort(files.begin(), files.end(),
                     [](const std::string& a, const std::string& b) { return UpperAscii(a) < UpperAscii(b); });
    auto first = FindMarked(files, "manual_" + languageCode);
    if (first == files.end()) first = FindMarked(files, "manual_EN");
    // Rotating only the span up to the match keeps the others sorted: a, b, c with c chosen
    // becomes c, a, b.
    if (first != files.end()) std::rotate(files.begin(), first, first + 1);
    return files;
}

// "manual_EN.pdf" gives "manual_EN"; a name of four characters or fewer gives an empty caption.
std::string HelpFileCaption(const std::string& path) {
    const std::string name = fs::path(path).filename().string();
    return name.size() > kExtensionLength ? name.substr(0, name.size() - kExtensionLength) : std::string();
}
