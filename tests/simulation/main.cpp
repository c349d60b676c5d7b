// The simulated installation as a program: reads an installation file, puts its transceiver
// behind a loopback TCP port (and a pseudo-terminal when asked), runs it on the real clock and
// takes console commands on standard input until "quit", end of input with a signal, or
// SIGINT/SIGTERM. Test code: built with the tests, never shipped.

#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "core/model/language.h"
#include "core/model/program_context.h"
#include "tests/simulation/installation_file.h"
#include "tests/simulation/sim_console.h"
#include "tests/simulation/sim_installation.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;

void OnStopSignal(int) { g_stop = 1; }

constexpr const char* kUsage =
    "usage: vorna_simulator FILE [--port N] [--pty]\n"
    "  FILE      the installation (one device a line; see the ready ones in tests/simulation/installations/)\n"
    "  --port N  loopback TCP port of the transceiver (9500 by default, 0: any free one)\n"
    "  --pty     the transceiver also behind a pseudo-terminal\n";

struct Arguments {
    std::string file;
    SimInstallation::Options options;
};

// False with a message on a bad command line.
bool ReadArguments(int argc, char** argv, Arguments& args, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--pty") {
            args.options.pty = true;
        } else if (arg == "--port") {
            const std::string value = i + 1 < argc ? argv[++i] : "";
            const bool digits = !value.empty() && value.size() <= 5 &&
                                value.find_first_not_of("0123456789") == std::string::npos;
            if (!digits || std::stoul(value) > 65535) {
                error = "--port takes a port number from 0 to 65535, not \"" + value + "\"";
                return false;
            }
            args.options.port = static_cast<uint16_t>(std::stoul(value));
        } else if (!arg.empty() && arg[0] == '-') {
            error = "unknown option \"" + arg + "\"";
            return false;
        } else if (args.file.empty()) {
            args.file = arg;
        } else {
            error = "one installation file only (\"" + arg + "\" is a second one)";
            return false;
        }
    }
    if (args.file.empty()) error = "no installation file given";
    return error.empty();
}

void Say(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

// Reads console lines from standard input until quit or a stop signal. Once the input ends
// (started in the background), the simulation runs on until a signal stops it.
void RunConsole(SimInstallation& installation) {
    std::string pending;
    bool inputOpen = true;
    while (!g_stop) {
        pollfd pfd{STDIN_FILENO, POLLIN, 0};
        const int ready = ::poll(inputOpen ? &pfd : nullptr, inputOpen ? 1 : 0, 200);
        // What the outputs did since, as it happens.
        for (const std::string& event : installation.TakeEvents()) Say(event);
        if (ready <= 0) continue;
        char buffer[512];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            inputOpen = false;
            Say("standard input closed; the simulation runs on until it is stopped (Ctrl+C or SIGTERM)");
            continue;
        }
        pending.append(buffer, static_cast<size_t>(n));
        for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const ConsoleAnswer answer = RunConsoleCommand(installation, line);
            for (const std::string& text : answer.lines) Say(text);
            if (answer.quit) return;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    Arguments args;
    std::string error;
    if (!ReadArguments(argc, argv, args, error)) {
        std::cerr << "error: " << error << "\n" << kUsage;
        return 2;
    }
    ProgramContext context;
    ProgramContextScope scope(context);
    // The program's texts beside the simulator name the buttons as the program shows them.
    std::error_code failed;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (!failed) context.programFolder = self.parent_path().string();
    if (LoadLngFile(kLngCodeEnglish) == 0)
        std::cerr << "warning: no language file in " << context.programFolder
                  << "/lang; buttons are pressed by their codes only\n";
    InstallationPlan plan;
    if (!ReadInstallationFile(args.file, plan, error)) {
        std::cerr << "error: " << error << "\n";
        return 1;
    }
    std::unique_ptr<SimInstallation> installation = SimInstallation::Create(plan, args.options, error);
    if (!installation) {
        const bool ofALine = error.rfind("line ", 0) == 0;
        std::cerr << "error: " << (ofALine ? args.file + ", " : "") << error << "\n";
        return 1;
    }
    struct sigaction stop {};
    stop.sa_handler = OnStopSignal;
    ::sigaction(SIGINT, &stop, nullptr);
    ::sigaction(SIGTERM, &stop, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    installation->Start();
    Say("simulated installation " + args.file + ": " + std::to_string(installation->DeviceCount()) + " devices");
    Say("transceiver " + SimIdText(kSimTransceiverId) + " listening: " + installation->TcpSetupString());
    if (args.options.pty) Say("transceiver " + SimIdText(kSimTransceiverId) + " on: " + installation->PtySetupString());
    Say("type help for the commands");
    RunConsole(*installation);
    installation->Stop();
    return 0;
}
