#include "core/workspace/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/model/program_context.h"
#include "tests/support/temp_folder.h"

namespace VORNA_UNITY_ID {

namespace {

TEST(CommandLine, FirstRecentOrExistingProjectWinsElseNew) {
    TempFolder tmp;
    const std::string project = tmp / "hall.z9c";
    const std::string other = tmp / "notes.txt";
    TempFolder::WriteFile(project, "<Data/>");
    TempFolder::WriteFile(other, "x");
    std::filesystem::create_directories(tmp / "folder.z9c");
    const std::string recent = tmp / "recent.z9c";
    Ctx().recentFiles[0] = recent;
    const std::string canonical = std::filesystem::weakly_canonical(project).string();

    struct Case {
        const char* name;
        std::vector<std::string> params;
        std::string expected;
    };
    const Case cases[] = {
        {"nothing", {}, "new"},
        {"-recent first", {"-recent", project}, recent},
        {"project first", {project, "-recent"}, canonical},
        {"another file type is passed over", {other, project}, canonical},
        {"another file type alone", {other}, "new"},
        {"a missing project", {tmp / "gone.z9c"}, "new"},
        {"a folder named like a project", {tmp / "folder.z9c"}, "new"},
        {"the language parameter is no file", {"language=CZ", project}, canonical},
        {"the first empty parameter ends the list", {"", project}, "new"},
        {"-recent is case-sensitive", {"-Recent"}, "new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AutoOpenFromCommandLine(c.params), c.expected);
    }
}

TEST(CommandLine, RecentWithoutRecentFilesReadsOn) {
    TempFolder tmp;
    const std::string project = tmp / "hall.z9c";
    TempFolder::WriteFile(project, "<Data/>");
    EXPECT_EQ(AutoOpenFromCommandLine({"-recent", project}), std::filesystem::weakly_canonical(project).string());
}

}  // namespace

}  // namespace VORNA_UNITY_ID
