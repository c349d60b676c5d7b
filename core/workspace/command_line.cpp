/*
 * Walks the command-line parameters in order to pick the project to open and, when none is picked,
 * words the reason for the first file or folder among them. Both functions share one walk, which
 * ends at an empty parameter or when the callback returns false. The complaint runs the choice
 * again first, so it reflects the file system at that moment.
 */
#include "core/workspace/command_line.h"

#include <filesystem>
#include <system_error>

#include "core/app/project_file.h"
#include "core/model/language.h"

namespace {

constexpr const char* kRecent = "-recent";
constexpr std::string_view kLanguageParam = "language=";

// The parameters that count, up to the first empty one.
template <typename Action>
void ForEachParam(const std::vector<std::string>& params, Action action) {
    for (const std::string& param : params) {
        if (param.empty() || !action(param)) break;
    }
}

}  // namespace

std::string AutoOpenFromCommandLine(const std::vector<std::string>& params) {
    std::string chosen;
    ForEachParam(params, [&chosen](const std::string& param) {
        // With an error code a failing file query counts as false instead of throwing.
        std::error_code ec;
        if (param == kRecent) chosen = TTOLKProjectFile::GetRecentFileName(1);
        else if (std::filesystem::is_regular_file(param, ec))
            chosen = TTOLKProjectFile::ProjectFileFromPath(param, false);
        // An empty result lets the search go on to the next parameter.
        return chosen.empty();
    });
    return chosen.empty() ? "new" : chosen;
}

std::string AutoOpenComplaint(const std::vector<std::string>& params) {
    if (AutoOpenFromCommandLine(params) != "new") return {};
    std::string complaint;
    ForEachParam(params, [&complaint](const std::string& param) {
        if (param == kRecent || param.starts_with(kLanguageParam)) return true;
        std::error_code ec;
        // The folder test comes first because a folder exists too; what passes both tests exists
        // but gave no project.
        const char* key = std::filesystem::is_directory(param, ec)      ? "Messages/CommandLineFolder"
                          : !std::filesystem::exists(param, ec)         ? "Messages/CommandLineMissing"
                                                                        : "Messages/CommandLineNotProject";
        complaint = LngGetTextRepl(nullptr, key, "%f", param);
        return false;
    });
    return complaint;
}
