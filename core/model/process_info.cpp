/*
 * Reports the program's version, its heap use and its resident memory, read from a build-time
 * text, the allocator's statistics and the /proc file system.
 */
#include "core/model/process_info.h"

#include <malloc.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace {

constexpr char kStatusFile[] = "/proc/self/status";

bool IsOwnProgramFile(const std::string& fileName) {
    std::error_code ec;
    // Compares file identity, not path text, so a link to the executable matches too; an error
    // such as a missing file counts as no match.
    return std::filesystem::equivalent(fileName, "/proc/self/exe", ec) && !ec;
}

}  // namespace

std::string GetFileVersionStr(const std::string& fileName) {
    if (!fileName.empty() && !IsOwnProgramFile(fileName)) return {};
    int major = 0;
    int minor = 0;
    int release = 0;
    int build = 0;
    char dot = 0;
    std::istringstream in(VORNA_VERSION_TEXT);
    in >> major >> dot >> minor >> dot >> release >> dot >> build;
    if (!in && !in.eof()) return {};
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(release) + "." +
           std::to_string(build);
}

int64_t MemoryInUse() {
    const struct mallinfo2 info = mallinfo2();
    // Large blocks that the allocator maps separately are counted only in hblkhd.
    return static_cast<int64_t>(info.uordblks + info.hblkhd);
}

int64_t ProcessWorkingSetSize() {
    std::ifstream in(kStatusFile);
    if (!in) throw std::system_error(errno ? errno : ENOENT, std::generic_category(), kStatusFile);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmRSS:", 0) != 0) continue;
        std::istringstream fields(line.substr(6));
        int64_t kilobytes = 0;
        if (fields >> kilobytes) return kilobytes * 1024;
        break;
    }
    throw std::system_error(EIO, std::generic_category(), "VmRSS in " + std::string(kStatusFile));
}
