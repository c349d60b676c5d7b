/*
 * Runs the console of a simulator program: signals set a flag, and the loop turns standard input
 * into lines for a callback until that flag or the callback ends it. InstallStopSignals has to
 * come first, or SIGINT simply kills the process.
 */
#include "tests/simulation/console_loop.h"

#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

volatile std::sig_atomic_t g_stop = 0;

void OnStopSignal(int) { g_stop = 1; }

}  // namespace

void InstallStopSignals() {
    struct sigaction stop {};
    stop.sa_handler = OnStopSignal;
    ::sigaction(SIGINT, &stop, nullptr);
    ::sigaction(SIGTERM, &stop, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

void Say(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

std::string ProgramFolderOfSelf() {
    std::error_code failed;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
    return failed ? std::string() : self.parent_path().string();
}

void RunConsoleLoop(const std::function<bool(const std::string&)>& onLine, const std::function<void()>& everyTurn,
                    const std::string& closedNotice) {
    std::string pending;
    bool inputOpen = true;
    while (!g_stop) {
        pollfd pfd{STDIN_FILENO, POLLIN, 0};
        // Once the input has ended, polling no descriptor is a plain 200 ms sleep; an ended input
        // would report ready on each turn and spin the loop.
        const int ready = ::poll(inputOpen ? &pfd : nullptr, inputOpen ? 1 : 0, 200);
        if (everyTurn) everyTurn();
        // Also taken when a signal interrupts poll; the loop condition then sees g_stop.
        if (ready <= 0) continue;
        char buffer[512];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            inputOpen = false;
            Say(closedNotice);
            continue;
        }
        pending.append(buffer, static_cast<size_t>(n));
        for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!onLine(line)) return;
        }
    }
}
