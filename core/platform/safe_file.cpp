/*
 * Replaces files by writing a complete temporary copy and renaming it over the target, and reads
 * whole files into memory. The order is write, flush, close, rename, then flush the folder, so the
 * new name never points at data not yet flushed.
 */
#include "core/platform/safe_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

bool WriteAll(int fd, std::string_view data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            // A signal interrupted the call before anything was written, so the same bytes are
            // tried again.
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Flushing the folder makes the rename itself durable. Failure here is ignored, as the new file is
// already in place.
void SyncFolderOf(const std::string& path) {
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty()) folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

std::string AtomicWriteTempName(const std::string& path) { return path + ".tmp~"; }

bool WriteFileAtomically(const std::string& path, std::string_view data, std::string* error, int* errorNumber) {
    const std::string temp = AtomicWriteTempName(path);
    auto fail = [&](const char* step) {
        if (errorNumber) *errorNumber = errno;
        if (error) *error = std::string(step) + " \"" + temp + "\": " + std::strerror(errno);
        return false;
    };
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create");
    const bool written = WriteAll(fd, data) && ::fsync(fd) == 0;
    const int savedErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        // Restores the errno of the step that failed first, because close may have changed it. The
        // message must also be built before unlink for that reason.
        errno = written ? errno : savedErrno;
        const bool r = fail("cannot write");
        ::unlink(temp.c_str());
        return r;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const bool r = fail("cannot rename");
        ::unlink(temp.c_str());
        return r;
    }
    SyncFolderOf(path);
    return true;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // An empty file is no failure and gives empty text.
    if (in.bad()) return std::nullopt;
    return buffer.str();
}
