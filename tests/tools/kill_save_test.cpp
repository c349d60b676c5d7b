// Saves that survive a kill: the save program (tests/tools/save_loop.cpp) saves two contents
// in turn to one file in a temporary folder and is killed at a random moment, 25 times for
// the project file and 25 times for the settings file; each time the file left must be one of
// the two contents, whole, and the next save must succeed. A half-written temporary file may
// remain beside it; it is never read as the file.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/app/app_setup.h"
#include "core/app/init_element.h"
#include "core/app/project_file.h"
#include "core/model/element.h"
#include "core/model/program_context.h"
#include "core/platform/ini_file.h"
#include "core/platform/safe_file.h"
#include "core/radio/message_logger.h"
#include "core/radio/sniffer_kernel.h"
#include "tests/support/temp_folder.h"
#include "tests/tools/save_contents.h"

extern char** environ;

namespace {

using namespace std::chrono;

constexpr int kKills = 25;
// Neither the first start signal nor the child's end after the kill is waited for longer. Each wait
// ends as soon as its condition holds; the budget holds on a machine several times as busy (a first
// save once took over 10 s beside two other suites).
constexpr milliseconds kWaitLimit = seconds(60);
constexpr uint32_t kSeed = 20260514;

// The save program, running; killed and reaped at the end of its scope whatever happened.
class SaveProgram {
public:
    SaveProgram(const char* mode, const std::string& folder) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        signal_ = fds[0];
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The start signals arrive on descriptor 3 (the copy is not closed on exec).
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        const std::string program = VORNA_SAVE_LOOP;
        std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>(mode),
                                const_cast<char*>(folder.c_str()), nullptr};
        if (::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
    }
    ~SaveProgram() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            Reap();
        }
        if (signal_ >= 0) ::close(signal_);
    }
    SaveProgram(const SaveProgram&) = delete;
    SaveProgram& operator=(const SaveProgram&) = delete;

    bool Started() const { return pid_ > 0 && signal_ >= 0; }
    // Waits for the first start signal; false when none came in time (or the program ended).
    bool WaitForFirstSave() {
        pollfd pfd{signal_, POLLIN, 0};
        if (::poll(&pfd, 1, static_cast<int>(kWaitLimit.count())) <= 0) return false;
        char byte = 0;
        return ::read(signal_, &byte, 1) == 1;
    }
    // Kills the program and reaps it; true when it ended by that kill in time.
    bool Kill() {
        ::kill(pid_, SIGKILL);
        const int status = Reap();
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

private:
    // The status of the ended child; -1 when it did not end within the limit (then it is
    // killed once more and waited for without a limit: a killed child always ends).
    int Reap() {
        const auto deadline = steady_clock::now() + kWaitLimit;
        int status = 0;
        while (::waitpid(pid_, &status, WNOHANG) == 0) {
            if (steady_clock::now() > deadline) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
                pid_ = -1;
                return -1;
            }
            std::this_thread::sleep_for(milliseconds(2));
        }
        pid_ = -1;
        return status;
    }

    pid_t pid_ = -1;
    int signal_ = -1;
};

template <typename Work>
double Seconds(Work work) {
    const auto start = steady_clock::now();
    work();
    return duration<double>(steady_clock::now() - start).count();
}

// Kills the save program `mode` kKills times, each after a random delay drawn over twice
// `saveSeconds` and counted from its first start signal, and runs `check` after each kill.
// Returns how many kills left a temporary file behind (a save killed in the middle of its write).
int KillRepeatedly(const char* mode, const TempFolder& folder, const std::string& file, double saveSeconds,
                   const std::function<void(int)>& check) {
    std::mt19937 random(kSeed);
    std::uniform_real_distribution<double> delay(0.0, 2.0 * saveSeconds);
    int halfWritten = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE(std::string(mode) + " kill " + std::to_string(kill));
        const auto wait = duration<double>(delay(random));
        {
            SaveProgram program(mode, folder.Path().string());
            EXPECT_TRUE(program.Started());
            if (!program.Started()) return halfWritten;
            EXPECT_TRUE(program.WaitForFirstSave()) << "no save started within " << kWaitLimit.count() << " ms";
            if (testing::Test::HasFailure()) return halfWritten;
            std::this_thread::sleep_for(wait);
            EXPECT_TRUE(program.Kill()) << "the program did not end by the kill in time, or ended before it";
            if (testing::Test::HasFailure()) return halfWritten;
        }
        if (std::filesystem::exists(AtomicWriteTempName(file))) ++halfWritten;
        check(kill);
        if (testing::Test::HasFailure()) return halfWritten;
    }
    return halfWritten;
}

// What a project holds, for comparing two: each device's ID and class with its memories
// (state, length and bytes), the settings' name and every logged message as saved.
struct ProjectImage {
    std::vector<std::string> devices;
    std::vector<std::string> log;
    std::string name;
    bool operator==(const ProjectImage&) const = default;
};

ProjectImage ImageOf(const TTOLKProjectFile& project) {
    ProjectImage image;
    image.name = project.Config.ProjName;
    for (TTOLKElement* e = project.Elements->FirstElement(); e; e = e->Dalsi.get()) {
        std::string text = std::to_string(e->ID) + "/" + std::to_string(e->ElementClassType);
        for (int32_t id = 0; id < 16; ++id) {
            const TTOLKMem* m = e->GetMemP(id);
            if (!m) continue;
            text += "|" + std::to_string(id) + ":" + std::to_string(m->State) + ":" + std::to_string(m->Length) + ":";
            text.append(m->Mem.begin(), m->Mem.end());
        }
        image.devices.push_back(std::move(text));
    }
    for (const TTOLKMessage* m = project.Log->iFirstMessage(); m; m = m->Dalsi) {
        std::string line;
        TTOLKMessageLogger::MessageToSaveString(m, line);
        image.log.push_back(std::move(line));
    }
    return image;
}

// The program's parts a project file needs: the device classes and the message layer that
// decodes restored log lines; the temporary folder as program and work folder.
class KillSave : public testing::Test {
protected:
    void SetUp() override {
        ProgramContext& ctx = Ctx();
        ctx.programFolder = folder.Path().string();
        ctx.workFolder = ctx.programFolder;
        ctx.settingsFileName = folder / save_contents::kSettingsFileName;
        TTOLKInitElement::FillInitElements();
        ctx.snifferKernel = &layer_;
    }
    void TearDown() override { Ctx().snifferKernel = nullptr; }

    TempFolder folder;

private:
    TRF868SnifferKernel layer_{static_cast<TRF868ComKernel*>(nullptr)};
};

TEST_F(KillSave, ProjectFileIsAlwaysOneOfTheTwoWholeProjects) {
    const std::string file = folder / save_contents::kProjectFileName;
    ProjectImage images[2];
    double saveSeconds = 0;
    for (const int which : {1, 0}) {  // the file holds the first project when the kills begin
        TTOLKProjectFile project;
        save_contents::FillProject(project, which);
        int32_t saved = -1;
        saveSeconds = std::max(saveSeconds, Seconds([&] { saved = project.SaveToFile(file); }));
        ASSERT_EQ(saved, 0);
        TTOLKProjectFile back;
        ASSERT_EQ(back.LoadFromFile(file), kPFLoadOk);
        images[which] = ImageOf(back);
    }
    ASSERT_EQ(images[0].devices.size(), static_cast<size_t>(save_contents::kDevices));
    ASSERT_EQ(images[0].log.size(), static_cast<size_t>(save_contents::kLogMessages));
    ASSERT_FALSE(images[0] == images[1]);

    const int halfWritten = KillRepeatedly("project", folder, file, saveSeconds, [&](int) {
        TTOLKProjectFile left;
        ASSERT_EQ(left.LoadFromFile(file), kPFLoadOk);
        const ProjectImage image = ImageOf(left);
        EXPECT_TRUE(image == images[0] || image == images[1]) << "the project file holds neither project";
        EXPECT_EQ(left.SaveToFile(file), 0) << "the next save";
        EXPECT_FALSE(std::filesystem::exists(AtomicWriteTempName(file))) << "the next save left its temporary file";
    });
    std::printf("project: one save %.2f s; %d of %d kills left a half-written temporary file\n", saveSeconds,
                halfWritten, kKills);
}

TEST_F(KillSave, SettingsFileIsAlwaysOneOfTheTwoWholeContents) {
    const std::string file = Ctx().settingsFileName;
    std::string texts[2];
    double saveSeconds = 0;
    // The second content is saved again at the end, so that both texts come from a file that
    // held the other content, as every save of the program does.
    for (const int which : {0, 1, 0}) {
        save_contents::FillSettings(which);
        saveSeconds = std::max(saveSeconds, Seconds([&] { AppSetupObject().RunSettingsSavePass(); }));
        const auto text = ReadWholeFile(file);
        ASSERT_TRUE(text);
        texts[which] = *text;
    }
    ASSERT_TRUE(texts[0] != texts[1]);
    ASSERT_EQ(IniFile(file).ReadSectionPairs("DeviceTemplates").size(), static_cast<size_t>(save_contents::kTemplates));

    const int halfWritten = KillRepeatedly("settings", folder, file, saveSeconds, [&](int kill) {
        const auto text = ReadWholeFile(file);
        ASSERT_TRUE(text);
        EXPECT_TRUE(*text == texts[0] || *text == texts[1]) << "the settings file holds neither content";
        const int next = kill % 2;
        save_contents::FillSettings(next);
        AppSetupObject().RunSettingsSavePass();
        EXPECT_TRUE(ReadWholeFile(file).value_or("") == texts[next]) << "the next save";
    });
    std::printf("settings: one save %.3f s; %d of %d kills left a half-written temporary file\n", saveSeconds,
                halfWritten, kKills);
}

// What the user chose explicitly is in the settings file as soon as it is chosen: the choice
// program makes its choices through the main window's commands and is killed while it waits
// (no save pass at the end); the file holds the transceiver, the program setting and the project
// in the recent list.
TEST_F(KillSave, ChoicesAreKeptThroughAKill) {
    const std::string file = Ctx().settingsFileName;
    {
        SaveProgram program("choices", folder.Path().string());
        ASSERT_TRUE(program.Started());
        ASSERT_TRUE(program.WaitForFirstSave()) << "the choices were not made within " << kWaitLimit.count() << " ms";
        ASSERT_TRUE(program.Kill());
    }
    ASSERT_TRUE(std::filesystem::exists(file));
    const IniFile ini(file);
    EXPECT_EQ(ini.ReadString("Setup", "ComDrvSetup", ""), save_contents::kChosenSetup);
    EXPECT_EQ(ini.ReadString("AppSetup", "AccessToInternet", ""), save_contents::kChosenInternetAccess);
    EXPECT_EQ(ini.ReadString("RecentFiles", "RecFile01", ""),
              folder / save_contents::kChosenProjectFileName);
    EXPECT_FALSE(std::filesystem::exists(AtomicWriteTempName(file))) << "each write was whole";
}

}  // namespace
