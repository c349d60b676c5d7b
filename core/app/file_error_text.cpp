/*
 * Turns an errno value into a language text about the folder of the path, or into the system's own
 * message.
 */
#include "core/app/file_error_text.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/model/language.h"

std::string FileErrorText(int errorNumber, const std::string& path, bool reading) {
    const char* key = nullptr;
    switch (errorNumber) {
        case ENOSPC:
        case EDQUOT: key = "FileError/NoRoom"; break;
        case EACCES:
        case EPERM: key = reading ? "FileError/NoReadPermission" : "FileError/NoPermission"; break;
        case EROFS: key = "FileError/ReadOnlyDisk"; break;
        case ENOENT: key = "FileError/NoFolder"; break;
        case ENOTDIR: key = "FileError/NotAFolder"; break;
        case EISDIR: key = "FileError/FolderInTheWay"; break;
        // Returning here means key is set whenever the lookup below runs.
        default: return std::strerror(errorNumber);
    }
    std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare name such as "a.xml" has an empty parent path, so the current folder stands in.
    if (folder.empty()) folder = ".";
    return LngGetTextRepl(nullptr, key, "%d", folder);
}
