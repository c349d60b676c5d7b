// The simulated installation as a program: reads an installation file, puts its transceiver
// behind a loopback TCP port (and a pseudo-terminal when asked), runs it on the real clock and
// takes console commands on standard input until "quit", end of input with a signal, or
// SIGINT/SIGTERM. Test code: built with the tests, never shipped.

#include <iostream>
#include <memory>
#include <string>

#include "core/model/language.h"
#include "core/model/program_context.h"
#include "tests/simulation/console_loop.h"
#include "tests/simulation/installation_file.h"
#include "tests/simulation/sim_console.h"
#include "tests/simulation/sim_installation.h"

namespace {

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

// Reads console lines until quit or a stop signal, printing what the outputs did as it happens.
void RunConsole(SimInstallation& installation) {
    RunConsoleLoop(
        [&installation](const std::string& line) {
            const ConsoleAnswer answer = RunConsoleCommand(installation, line);
            for (const std::string& text : answer.lines) Say(text);
            return !answer.quit;
        },
        [&installation] {
            for (const std::string& event : installation.TakeEvents()) Say(event);
        },
        "standard input closed; the simulation runs on until it is stopped (Ctrl+C or SIGTERM)");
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
    context.programFolder = ProgramFolderOfSelf();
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
    InstallStopSignals();

    installation->Start();
    Say("simulated installation " + args.file + ": " + std::to_string(installation->DeviceCount()) + " devices");
    Say("transceiver " + SimIdText(kSimTransceiverId) + " listening: " + installation->TcpSetupString());
    if (args.options.pty) Say("transceiver " + SimIdText(kSimTransceiverId) + " on: " + installation->PtySetupString());
    Say("type help for the commands");
    RunConsole(*installation);
    installation->Stop();
    return 0;
}
