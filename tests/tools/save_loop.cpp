// The save program of the kill test: saves two contents in turn to one file until it is
// killed, and writes one byte to descriptor 3 as each save starts. The folder given is its
// program and work folder, so everything it writes lies there.
//   vorna_save_loop project <folder>    two large projects through the project file's save
//   vorna_save_loop settings <folder>   two settings contents through the settings save pass
//   vorna_save_loop choices <folder>    settings chosen through the main window's commands, then
//                                       it waits (one byte when the choices are made)
// With --serve after the folder (project and settings), the contents are made once and each save
// loop runs in a child of the program: a "g" on descriptor 4 starts one, a "k" kills it and the
// child's wait status follows as a line on descriptor 5; the end of the commands ends the program.
// The kill test so pays the program's start and the making of its contents once, not per kill.
#include <errno.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/app/app_setup.h"
#include "core/app/app_setup_record.h"
#include "core/app/init_element.h"
#include "core/app/project_file.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "core/radio/com_drv_thread.h"
#include "core/radio/com_kernel.h"
#include "core/radio/com_kernel_ports.h"
#include "core/workspace/main_commands.h"
#include "core/workspace/main_window_core.h"
#include "tests/core/workspace/fake_window_shell.h"
#include "tests/tools/save_contents.h"

namespace {

constexpr int kSignalFd = 3;
constexpr int kCommandFd = 4;
constexpr int kStatusFd = 5;

void SignalSaveStart() {
    const char byte = 'S';
    // Nobody listening (the program run by hand) is no reason to stop.
    [[maybe_unused]] const ssize_t n = ::write(kSignalFd, &byte, 1);
}

// Runs the save loop until killed; returns only when a save failed.
using SaveLoop = std::function<void()>;

// The served save loops (see the head of the file). A loop is forked from this single-threaded
// program, so it starts with the contents as made, in a few milliseconds.
int Serve(const SaveLoop& loop) {
    pid_t saver = -1;
    char command = 0;
    for (;;) {
        const ssize_t got = ::read(kCommandFd, &command, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got != 1) break;
        if (command == 'g' && saver < 0) {
            saver = ::fork();
            if (saver < 0) return 1;  // the test sees the start signals' end
            if (saver == 0) {
                ::close(kCommandFd);
                ::close(kStatusFd);
                loop();
                ::_exit(1);
            }
        } else if (command == 'k' && saver > 0) {
            ::kill(saver, SIGKILL);
            int status = 0;
            while (::waitpid(saver, &status, 0) < 0 && errno == EINTR) {
            }
            saver = -1;
            const std::string line = std::to_string(status) + "\n";
            if (::write(kStatusFd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 1;
        }
    }
    if (saver > 0) {
        ::kill(saver, SIGKILL);
        ::waitpid(saver, nullptr, 0);
    }
    return 0;
}

int Run(const SaveLoop& loop, bool serve) {
    if (serve) return Serve(loop);
    loop();
    return 1;
}

int SaveProjects(const std::string& folder, bool serve) {
    TTOLKInitElement::FillInitElements();
    TTOLKProjectFile projects[2];
    for (int which = 0; which < 2; ++which) save_contents::FillProject(projects[which], which);
    const std::string file = (std::filesystem::path(folder) / save_contents::kProjectFileName).string();
    return Run(
        [&projects, &file] {
            for (unsigned n = 0;; ++n) {
                SignalSaveStart();
                if (projects[n % 2].SaveToFile(file) != 0) {
                    std::fprintf(stderr, "save %u of %s failed\n", n, file.c_str());
                    return;
                }
            }
        },
        serve);
}

int SaveSettings(bool serve) {
    return Run(
        [] {
            for (unsigned n = 0;; ++n) {
                save_contents::FillSettings(static_cast<int>(n % 2));
                SignalSaveStart();
                AppSetupObject().RunSettingsSavePass();
            }
        },
        serve);
}

// The communication setup window answered as a user fills it in: a TCP transceiver.
class ChosenTransceiver final : public IComSetupWindow {
public:
    int Execute(TRF868ComKernel&, TComSetupChoice& choice) override {
        choice.local = false;
        choice.address = save_contents::kChosenAddress;
        choice.port = save_contents::kChosenPort;
        return mrOk;
    }
};

// The main window's settings passes with its load pass run, then the choices through its
// commands; no save pass at the end: the program is killed while it waits.
int MakeChoices(const std::string& folder) {
    TTOLKInitElement::FillInitElements();
    FakeWindowShell shell;
    TMainWindowCore core(shell, std::make_unique<TRF868ComDrvThread>(TRF868ComDrvThread::Start::Manual));
    core.LoadIni();
    TMainCommands commands(core, shell);
    core.KomKernel->SetSetupWindow(std::make_unique<ChosenTransceiver>());
    commands.MenuKomSetupClick();
    commands.Windows.appSetup = [](TAppSetup& working, bool&) {
        working.AccessToInternet = save_contents::kChosenInternetAccess;
        return mrOk;
    };
    commands.MenuFileAppSetupClick();
    if (core.ProjectSave((std::filesystem::path(folder) / save_contents::kChosenProjectFileName).string()) < 0) {
        std::fprintf(stderr, "the project could not be saved in %s\n", folder.c_str());
        return 1;
    }
    SignalSaveStart();
    for (;;) ::pause();
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc == 3 || argc == 4 ? argv[1] : "";
    const bool serve = argc == 4 && std::string(argv[3]) == "--serve";
    if ((mode != "project" && mode != "settings" && mode != "choices") || (argc == 4 && (!serve || mode == "choices"))) {
        std::fprintf(stderr, "usage: %s project|settings <folder> [--serve] | choices <folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[2];
    ProgramContext context;
    ProgramContextScope scope(context);
    context.programFolder = folder;
    context.workFolder = folder;
    context.settingsFileName = (std::filesystem::path(folder) / save_contents::kSettingsFileName).string();
    if (mode == "choices") return MakeChoices(folder);
    return mode == "project" ? SaveProjects(folder, serve) : SaveSettings(serve);
}
