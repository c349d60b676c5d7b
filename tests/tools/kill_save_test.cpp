// Saves that survive a kill: the save program (tests/tools/save_loop.cpp) saves two contents
// in turn to one file in a temporary folder and is killed at a random moment, 25 times for
// the project file and 25 times for the settings file; each time the file left must be one of
// the two contents, whole, and the next save must succeed. A half-written temporary file may
// remain beside it; it is never read as the file. The program makes its contents once and runs
// each save loop in a child of its own, which is what is killed (see save_loop.cpp).
#include <errno.h>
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
#include <cstdlib>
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
// Budgets of the waits, each ended early by its condition (a start signal, a status line, the
// program's end). A start, which makes the contents, takes a few seconds beside another build and
// took over 10 s with two sanitized suites running at once: it gets minutes, so that it holds on
// a machine several times as busy. A killed program ends within milliseconds on a quiet machine.
constexpr milliseconds kStartBudget = minutes(5);
constexpr milliseconds kEndBudget = minutes(2);
constexpr uint32_t kSeed = 20260514;

// Waits until `fd` can be read, or has no writer left; false when the budget ran out first (a
// budget of 0 looks once).
bool WaitReadable(int fd, milliseconds budget) {
    const auto deadline = steady_clock::now() + budget;
    for (;;) {
        const auto left = std::max<int64_t>(duration_cast<milliseconds>(deadline - steady_clock::now()).count(), 0);
        pollfd pfd{fd, POLLIN, 0};
        const int ready = ::poll(&pfd, 1, static_cast<int>(left));
        if (ready > 0) return true;
        if ((ready < 0 && errno != EINTR) || left == 0) return false;
    }
}

// Waits for one start signal on `fd`; false when none came within the budget (or no writer is
// left: the program ended).
bool WaitForStartSignal(int fd, milliseconds budget) {
    char byte = 0;
    return WaitReadable(fd, budget) && ::read(fd, &byte, 1) == 1;
}

// The status of the ended child `pid`, reaped; -1 when it did not end within the budget (then it
// is killed and waited for without one: a killed child always ends).
int Reap(pid_t pid) {
    const auto deadline = steady_clock::now() + kEndBudget;
    int status = 0;
    for (;;) {
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid) return status;
        if (ended < 0 && errno != EINTR) return -1;
        if (steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        // The child's end is polled: no descriptor says it.
        std::this_thread::sleep_for(milliseconds(2));
    }
}

// Spawns the save program with `fds` put at descriptors 3, 4, ... of the child (each copy there is
// not closed on exec); -1 when it could not be started.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<int>& fds) {
    // Copied above the targets first, so that no target overwrites a source not yet copied and no
    // source is its own target (whose copy would keep close-on-exec).
    constexpr int kAboveTargets = 64;
    std::vector<int> sources;
    for (const int fd : fds) sources.push_back(::fcntl(fd, F_DUPFD_CLOEXEC, kAboveTargets));
    pid_t pid = -1;
    if (std::find(sources.begin(), sources.end(), -1) == sources.end()) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        for (size_t i = 0; i < sources.size(); ++i)
            posix_spawn_file_actions_adddup2(&actions, sources[i], static_cast<int>(3 + i));
        const std::string program = VORNA_SAVE_LOOP;
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        if (::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    for (const int fd : sources)
        if (fd >= 0) ::close(fd);
    return pid;
}

// A pipe whose ends are closed on exec; both -1 when none could be made.
struct Pipe {
    Pipe() {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) == 0) {
            read = fds[0];
            write = fds[1];
        }
    }
    ~Pipe() {
        Close(read);
        Close(write);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    static void Close(int& fd) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    bool Made() const { return read >= 0 && write >= 0; }
    int read = -1;
    int write = -1;
};

// The save program, running once (the choices): killed and reaped at the end of its scope
// whatever happened.
class SaveProgram {
public:
    SaveProgram(const char* mode, const std::string& folder) {
        if (!signal_.Made()) return;
        pid_ = Spawn({mode, folder}, {signal_.write});
        Pipe::Close(signal_.write);
    }
    ~SaveProgram() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            Reap(pid_);
        }
    }
    SaveProgram(const SaveProgram&) = delete;
    SaveProgram& operator=(const SaveProgram&) = delete;

    bool Started() const { return pid_ > 0; }
    // Waits for the first start signal; false when none came in time (or the program ended).
    bool WaitForFirstSave() { return WaitForStartSignal(signal_.read, kStartBudget); }
    // Kills the program and reaps it; true when it ended by that kill in time.
    bool Kill() {
        ::kill(pid_, SIGKILL);
        const int status = Reap(pid_);
        pid_ = -1;
        return status >= 0 && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

private:
    Pipe signal_;
    pid_t pid_ = -1;
};

// The save program serving save loops (--serve): it makes its contents once; each StartSaving runs
// a save loop in a child of it, each Kill kills that child. Ended and reaped at the end of its
// scope whatever happened.
class SaveServer {
public:
    SaveServer(const char* mode, const std::string& folder) {
        if (!signal_.Made() || !command_.Made() || !status_.Made()) return;
        pid_ = Spawn({mode, folder, "--serve"}, {signal_.write, command_.read, status_.write});
        Pipe::Close(signal_.write);
        Pipe::Close(command_.read);
        Pipe::Close(status_.write);
    }
    ~SaveServer() {
        Pipe::Close(command_.write);  // the end of the commands ends the program
        if (pid_ > 0) Reap(pid_);
    }
    SaveServer(const SaveServer&) = delete;
    SaveServer& operator=(const SaveServer&) = delete;

    bool Started() const { return pid_ > 0; }
    // Starts a save loop; true when its first save started within the budget (the first also
    // waits for the program to make its contents).
    bool StartSaving() { return Send('g') && WaitForStartSignal(signal_.read, kStartBudget); }
    // Kills the save loop; true when it ended by that kill, not before. Its start signals are
    // taken out of the pipe, so that the next loop's first is the next one read.
    bool Kill() {
        std::string line;
        if (!Send('k') || !ReadLine(line)) return false;
        char bytes[256];
        while (WaitReadable(signal_.read, milliseconds(0)) && ::read(signal_.read, bytes, sizeof bytes) > 0) {
        }
        char* end = nullptr;
        const long status = std::strtol(line.c_str(), &end, 10);
        const int ended = static_cast<int>(status);
        return *end == '\0' && WIFSIGNALED(ended) && WTERMSIG(ended) == SIGKILL;
    }

private:
    bool Send(char command) { return ::write(command_.write, &command, 1) == 1; }
    // A status line of the program, within the end budget.
    bool ReadLine(std::string& line) {
        const auto deadline = steady_clock::now() + kEndBudget;
        char c = 0;
        while (WaitReadable(status_.read, duration_cast<milliseconds>(deadline - steady_clock::now())) &&
               ::read(status_.read, &c, 1) == 1) {
            if (c == '\n') return !line.empty();
            line += c;
        }
        return false;
    }

    Pipe signal_;
    Pipe command_;
    Pipe status_;
    pid_t pid_ = -1;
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
    SaveServer program(mode, folder.Path().string());
    EXPECT_TRUE(program.Started());
    if (!program.Started()) return halfWritten;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE(std::string(mode) + " kill " + std::to_string(kill));
        const auto moment = duration<double>(delay(random));
        EXPECT_TRUE(program.StartSaving()) << "no save started within " << kStartBudget.count() << " ms";
        if (testing::Test::HasFailure()) return halfWritten;
        // The kill's random moment, which is what the test draws, not a wait for anything.
        std::this_thread::sleep_for(moment);
        EXPECT_TRUE(program.Kill()) << "the save loop did not end by the kill in time, or ended before it";
        if (testing::Test::HasFailure()) return halfWritten;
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
        ASSERT_TRUE(program.WaitForFirstSave()) << "the choices were not made within " << kStartBudget.count() << " ms";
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
