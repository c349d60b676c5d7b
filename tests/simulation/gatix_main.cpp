// A simulated IP gateway as a program, for trying the gateway setup dialog by hand: loads the
// register map of a variant from the program folder's "Z9_GATIX/variants.xml" (as the program
// itself does) or, when that folder holds none, from the tests' map that the build copies for
// it, serves it over Modbus TCP at 127.0.0.1 and takes console commands on standard input
// until "quit" or SIGINT/SIGTERM. Test code: built with the tests, never shipped.

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "core/devices/gateways/gatix_variant_files.h"
#include "core/model/program_context.h"
#include "tests/sim/gatix_modbus_sim.h"
#include "tests/simulation/console_loop.h"

namespace {

constexpr const char* kUsage =
    "usage: gatix_modbus_simulator [--variant N] [--version N] [--port N] [--plans]\n"
    "  --variant N  the application variant (12 by default), from <program folder>/Z9_GATIX/variants.xml,\n"
    "               else from the tests' map\n"
    "  --version N  the application version times ten (15 by default)\n"
    "  --port N     loopback TCP port (502 by default, 0: any free one)\n"
    "  --plans      the day-plan blocks start with plans in use\n";

constexpr const char* kHelp =
    "commands:\n"
    "  regs A [N]   shows N registers (1 by default, at most 64) from register A, in hex\n"
    "  set A V      register A := V (decimal, or hex with 0x)\n"
    "  log          the requests received since the last log, then forgets them\n"
    "  quit         stops the gateway\n";

// The defaults are repeated in kUsage, so change both together. The version is times ten: 15 means
// 1.5.
struct Arguments {
    int32_t variant = 12;
    int32_t version = 15;
    uint16_t port = 502;
    bool plans = false;
};

// A whole number of at most `max`, decimal or "0x" hex; false when the text is none.
bool ReadNumber(const std::string& text, uint32_t max, uint32_t& value) {
    // std::stoul throws when the text holds no number or one too large for its type; both
    // exceptions derive from std::exception, so empty text ends as a plain false.
    try {
        size_t used = 0;
        // Base 0 takes the base from the prefix: "0x1F" is 31, and a leading zero means octal, so
        // "010" is 8.
        const unsigned long n = std::stoul(text, &used, 0);
        // `used` refuses trailing characters as in "12abc". A text such as "-1" wraps to a huge
        // unsigned value and fails the limit.
        if (used != text.size() || n > max) return false;
        value = static_cast<uint32_t>(n);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool ReadArguments(int argc, char** argv, Arguments& args, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--plans") {
            args.plans = true;
            continue;
        }
        if (arg != "--variant" && arg != "--version" && arg != "--port") {
            error = "unknown argument \"" + arg + "\"";
            return false;
        }
        // An option at the end of the line has no value; the empty text then fails ReadNumber and
        // gives the usual error instead of reading past argv.
        const std::string text = i + 1 < argc ? argv[++i] : "";
        uint32_t value = 0;
        // The limit of 65535 lets the casts below, down to uint16_t for the port, keep the value
        // whole.
        if (!ReadNumber(text, 65535, value)) {
            error = arg + " takes a number from 0 to 65535, not \"" + text + "\"";
            return false;
        }
        if (arg == "--variant") args.variant = static_cast<int32_t>(value);
        if (arg == "--version") args.version = static_cast<int32_t>(value);
        if (arg == "--port") args.port = static_cast<uint16_t>(value);
    }
    return true;
}

// Pads with zeros to at least `digits` places and does not cut longer values: 31 with 4 digits
// gives "001F".
std::string Hex(uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

// Runs one console line; false for quit.
bool RunCommand(GatixModbusSim& sim, const std::string& line) {
    std::istringstream words(line);
    std::string command, first, second;
    // Words that are missing stay empty, and ReadNumber refuses empty text, so "set 5" ends up as
    // not understood. Words after the third are ignored.
    words >> command >> first >> second;
    uint32_t a = 0, b = 0;
    if (command.empty()) return true;
    if (command == "quit") return false;
    if (command == "help") {
        std::fputs(kHelp, stdout);
    } else if (command == "regs" && ReadNumber(first, 65535, a) &&
               (second.empty() ? (b = 1, true) : ReadNumber(second, 64, b)) && b > 0 && a + b <= 65536) {
        // The range has been checked to end within the 65536 registers: "regs 65535" shows the
        // last one, while "regs 65535 2" adds up to 65537 and is not understood. Without a second
        // number b is 1.
        std::string text = std::to_string(a) + ":";
        for (const uint16_t word : sim.Regs(static_cast<int32_t>(a), static_cast<int32_t>(b))) text += " " + Hex(word, 4);
        Say(text);
    } else if (command == "set" && ReadNumber(first, 65535, a) && ReadNumber(second, 65535, b)) {
        // Both numbers are at most 65535, so the casts lose nothing. "set 10 0x1F" answers "10 :=
        // 001F".
        sim.SetReg(static_cast<int32_t>(a), static_cast<uint16_t>(b));
        Say(std::to_string(a) + " := " + Hex(b, 4));
    } else if (command == "log") {
        for (const GatixSimRequest& request : sim.Requests()) {
            std::string text = "unit " + std::to_string(request.unit) + " function " + std::to_string(request.function) +
                               " " + std::to_string(request.start) + "/" + std::to_string(request.count);
            for (const uint16_t word : request.words) text += " " + Hex(word, 4);
            Say(text);
        }
        sim.ClearRequests();
    } else {
        Say("not understood: \"" + line + "\" (help lists the commands)");
    }
    return true;
}

}  // namespace

// Returns 2 for wrong arguments, 1 when the map or the port cannot be had, and 0 after "quit" or a
// stop signal.
int main(int argc, char** argv) {
    Arguments args;
    std::string error;
    if (!ReadArguments(argc, argv, args, error)) {
        std::cerr << "error: " << error << "\n" << kUsage;
        return 2;
    }
    ProgramContext context;
    ProgramContextScope scope(context);
    // The folder has to be set before the check for an installed map, which decides whether it is
    // replaced by the tests' folder.
    context.programFolder = ProgramFolderOfSelf();
    // The program ships no map: without one installed beside the simulator, the tests' map.
    if (!GatixVariantsFileInstalled()) context.programFolder = VORNA_GATIX_TEST_MAP_DIR;
    TZ9GatixCfgRegMap layout;
    // A result of 0 or less counts as no map; the message names the file path so that the user can
    // tell which of the two folders was searched.
    if (LoadCfgRegMap(layout, args.variant, args.version).Result <= 0) {
        std::cerr << "error: no map of variant " << args.variant << " version " << args.version << " in "
                  << GatixVariantsFilePath() << "\n";
        return 1;
    }
    GatixSimIdentity identity;
    identity.variant = static_cast<uint16_t>(args.variant);
    identity.version = static_cast<uint16_t>(args.version);
    GatixModbusSim sim(layout, identity);
    // The plans go in before Start, so a client that connects at once already finds them.
    if (args.plans) sim.FillDayPlans();
    if (!sim.Start(args.port)) {
        std::cerr << "error: port " << args.port << " cannot be had\n";
        return 1;
    }
    // Up to here SIGINT and SIGTERM end the process in the default way; from here on they only end
    // the loop below, so that sim.Stop() is reached.
    InstallStopSignals();
    Say("simulated gateway, variant " + std::to_string(args.variant) + " version " + std::to_string(args.version) +
        ", unit ID " + std::to_string(identity.unitId) + ", radio ID " + Hex(identity.radioId, 6) + ", listening: " +
        sim.HostText());
    Say("register map: " + GatixVariantsFilePath());
    Say("type help for the commands");
    // RunCommand's false for "quit" ends the loop. There is no work for each turn, so that
    // callback is empty and the loop skips it.
    RunConsoleLoop([&sim](const std::string& line) { return RunCommand(sim, line); }, {},
                   "standard input closed; the gateway runs on until it is stopped (Ctrl+C or SIGTERM)");
    sim.Stop();
    return 0;
}
