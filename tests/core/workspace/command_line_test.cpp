/*
 * Checks how command-line parameters choose what is opened at start, and what the user is told
 * when a named path gives no project. Both functions are run over tables of parameter lists,
 * against real files in a temporary folder and the recent list in the shared program context. The
 * choice comes back as a path or the word "new", the complaint as a sentence that is empty when
 * there is nothing to say.
 */
#include "core/workspace/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/model/language.h"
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
    // A folder with the project extension exists on disk, so neither the extension nor mere
    // existence is enough to be chosen.
    std::filesystem::create_directories(tmp / "folder.z9c");
    const std::string recent = tmp / "recent.z9c";
    // This file is never created, yet the "-recent" case expects its path back: the recent entry
    // is taken without a look at the disk.
    Ctx().recentFiles[0] = recent;
    // A project named by a parameter comes back in canonical form, so the expected path must be
    // resolved too; the recent entry comes back as stored.
    const std::string canonical = std::filesystem::weakly_canonical(project).string();

    struct Case {
        const char* name;
        std::vector<std::string> params;
        std::string expected;
    };
    // Order decides: with notes.txt before hall.z9c the first is skipped and the second wins, but
    // an empty parameter before hall.z9c stops the reading and gives "new".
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

// A file or folder named on the command line that gives no project is said, with a new project
// started instead; when a project is chosen, or nothing was named, nothing is said.
TEST(CommandLine, WhatWasNotOpenedIsSaid) {
    // The expected sentences are written out in English, so that language must be loaded first.
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    TempFolder tmp;
    const std::string project = tmp / "hall.z9c";
    const std::string other = tmp / "notes.txt";
    const std::string folder = tmp / "site";
    TempFolder::WriteFile(project, "<Data/>");
    TempFolder::WriteFile(other, "x");
    std::filesystem::create_directories(folder);
    // With an entry here "-recent" would choose a project, and the case that passes over it would
    // have no complaint.
    Ctx().recentFiles = {};
    struct Case {
        const char* name;
        std::vector<std::string> params;
        std::string said;
    };
    // Paths appear in the sentence as they were given, not in canonical form.
    const Case cases[] = {
        {"nothing named", {}, ""},
        {"a folder", {folder}, folder + " is a folder, not a project file (*.z9c); a new project was started instead."},
        {"a missing project", {tmp / "gone.z9c"},
         "The project file " + (tmp / "gone.z9c") + " was not found; a new project was started instead."},
        {"another file type", {other}, other + " is not a project file (*.z9c); a new project was started instead."},
        {"the language and an empty recent list are passed over", {"language=EN", "-recent", folder},
         folder + " is a folder, not a project file (*.z9c); a new project was started instead."},
        {"a project after it is opened", {folder, project}, ""},
        {"only the language", {"language=EN"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AutoOpenComplaint(c.params), c.said);
    }
}

// Needs an empty recent list: an entry in it would win over the project named after "-recent".
TEST(CommandLine, RecentWithoutRecentFilesReadsOn) {
    TempFolder tmp;
    const std::string project = tmp / "hall.z9c";
    TempFolder::WriteFile(project, "<Data/>");
    EXPECT_EQ(AutoOpenFromCommandLine({"-recent", project}), std::filesystem::weakly_canonical(project).string());
}

}  // namespace

}  // namespace VORNA_UNITY_ID
