#include "core/app/file_error_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "core/model/language.h"

namespace VORNA_UNITY_ID {

namespace {

// The reasons a file cannot be written or read, in the program's words, with the folder named
// where it is the folder's; others in the system's own text.
TEST(FileErrorText, SaysWhyInTheProgramsWords) {
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    const std::string path = "/data/site/hall.z9c";
    struct Case {
        int error;
        bool reading;
        std::string text;
    };
    const Case cases[] = {
        {ENOSPC, false, "there is no room left on the disk"},
        {EDQUOT, false, "there is no room left on the disk"},
        {EACCES, false, "there is no permission to write in the folder /data/site"},
        {EPERM, false, "there is no permission to write in the folder /data/site"},
        {EACCES, true, "there is no permission to read the file"},
        {EROFS, false, "the folder /data/site is on a disk that can only be read"},
        {ENOENT, false, "the folder /data/site does not exist"},
        {ENOTDIR, false, "a part of the folder /data/site is a file, not a folder"},
        {EISDIR, false, "a folder of that name is in the way"},
        {EIO, false, std::strerror(EIO)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(FileErrorText(c.error, path, c.reading), c.text);
    }
    EXPECT_EQ(FileErrorText(ENOENT, "hall.z9c"), "the folder . does not exist") << "a name without a folder";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
