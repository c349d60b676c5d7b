#include "core/workspace/command_line.h"

#include <filesystem>
#include <system_error>

#include "core/app/project_file.h"

std::string AutoOpenFromCommandLine(const std::vector<std::string>& params) {
    std::string chosen;
    for (const std::string& param : params) {
        if (param.empty() || !chosen.empty()) break;
        std::error_code ec;
        if (param == "-recent") chosen = TTOLKProjectFile::GetRecentFileName(1);
        else if (std::filesystem::is_regular_file(param, ec))
            chosen = TTOLKProjectFile::ProjectFileFromPath(param, false);
    }
    return chosen.empty() ? "new" : chosen;
}
