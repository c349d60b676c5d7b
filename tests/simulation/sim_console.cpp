/*
 * Turns one typed line into a call on the SimInstallation and wraps what comes back in a
 * ConsoleAnswer. RunConsoleCommand splits the line into words, looks the first one up in the table
 * from Commands(), checks the argument count against that row and calls the row's handler. The
 * handlers parse IDs and numbers and leave it to the installation to judge whether a device suits
 * the command. They read args[0] unchecked, so a row whose handler does that needs a `least` of 1
 * or more. No state is kept here between lines.
 */
#include "tests/simulation/sim_console.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <sstream>

#include "tests/simulation/installation_file.h"
#include "tests/simulation/sim_installation.h"

namespace {

// The usage text of frames and the help line name this value too, so they change together.
constexpr uint32_t kDefaultFrameSeconds = 5;

using Words = std::vector<std::string>;

struct Command {
    const char* name;
    // Words after the command: at least `least`, at most `most`.
    size_t least;
    // Press and learn allow 4: the ID and a button name of up to three words.
    size_t most;
    const char* usage;
    // Null for help alone, which RunConsoleCommand answers through Help instead.
    std::function<ConsoleAnswer(SimInstallation&, const Words&)> run;
};

ConsoleAnswer One(std::string line) { return {{std::move(line)}, false}; }

// A whole decimal number from `low` to `high`.
bool ParseNumber(const std::string& text, uint32_t low, uint32_t high, uint32_t& value) {
    // Nine digits at most keep the value at or below 999999999, so std::stoul cannot throw and the
    // cast loses nothing. A sign, a point or a blank fails the digit test, so "-1" is refused.
    if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), [](unsigned char c) {
            return std::isdigit(c);
        }))
        return false;
    // Written before the range check, so on false `value` may hold the refused number; callers
    // must not use it then.
    value = static_cast<uint32_t>(std::stoul(text));
    return value >= low && value <= high;
}

ConsoleAnswer BadId(const std::string& text) {
    return One("error: \"" + text + "\" is no device ID (six hexadecimal digits, as list shows them)");
}

// A press sends the code a real button sends for it: 18, a short press of the first button,
// unless a button is named as the program names it ("top left") or given by its code (a code
// without a press kind, such as 01, is ignored by the listening window).
ConsoleAnswer Press(SimInstallation& sim, const Words& args, bool learn) {
    int32_t id = 0;
    if (!ParseSimId(args[0], id)) return BadId(args[0]);
    uint8_t button = 0x18;
    if (args.size() > 1) {
        std::string name;
        // The line was split at white space, so the words "top" and "left" are joined again to
        // "top left".
        for (size_t i = 1; i < args.size(); ++i) name += (i > 1 ? " " : "") + args[i];
        int32_t code = 0;
        // Two hex digits are tried as a code before any name: "18" is padded to "000018" to pass
        // as an ID and gives 0x18. A word such as "up" fails here and goes on to the name look-up.
        if (args.size() == 2 && args[1].size() == 2 && ParseSimId("0000" + args[1], code)) {
            button = static_cast<uint8_t>(code);
        } else if (!sim.ButtonCode(id, name, button)) {
            return One("error: \"" + name + "\" is no button of " + args[0] +
                       " (a name help lists, or a code of two hexadecimal digits; 18 by default)");
        }
    }
    // With a code or the default button, nothing has yet checked that the device exists and is a
    // push button; sim.Press does, and words the error.
    return One(sim.Press(id, button, learn));
}

ConsoleAnswer State(SimInstallation& sim, const Words& args) {
    int32_t id = 0;
    if (!ParseSimId(args[0], id)) return BadId(args[0]);
    return {sim.State(id), false};
}

ConsoleAnswer Objects(SimInstallation& sim, const Words& args) {
    int32_t id = 0;
    if (!ParseSimId(args[0], id)) return BadId(args[0]);
    return {sim.Objects(id), false};
}

ConsoleAnswer Silence(SimInstallation& sim, const Words& args, bool silent) {
    int32_t id = 0;
    if (!ParseSimId(args[0], id)) return BadId(args[0]);
    return One(sim.SetSilent(id, silent));
}

ConsoleAnswer LightFault(SimInstallation& sim, const Words& args, bool fault) {
    int32_t id = 0;
    if (!ParseSimId(args[0], id)) return BadId(args[0]);
    return One(sim.SetLightFault(id, fault));
}

ConsoleAnswer Frames(SimInstallation& sim, const Words& args) {
    uint32_t seconds = kDefaultFrameSeconds;
    // Without an argument the default stands. The installation forgets records older than 60 s, so
    // a longer span would show nothing more.
    if (!args.empty() && !ParseNumber(args[0], 1, 60, seconds))
        return One("error: \"" + args[0] + "\" is no number of seconds from 1 to 60");
    return {sim.Frames(seconds), false};
}

ConsoleAnswer Loss(SimInstallation& sim, const Words& args) {
    uint32_t percent = 0;
    if (!ParseNumber(args[0], 0, 100, percent)) return One("error: \"" + args[0] + "\" is no percentage from 0 to 100");
    return One(sim.SetLoss(static_cast<int>(percent)));
}

ConsoleAnswer Delay(SimInstallation& sim, const Words& args) {
    uint32_t ms = 0;
    // SetDelay has the same 5000 ms limit of its own; raising only one of them has no effect.
    if (!ParseNumber(args[0], 0, 5000, ms)) return One("error: \"" + args[0] + "\" is no delay from 0 to 5000 ms");
    return One(sim.SetDelay(ms));
}

// In the order help shows them.
const std::vector<Command>& Commands() {
    // Built once, at the first call, and never changed, so references into it stay valid. The quit
    // row only sets the answer's flag; ending the simulation is up to the caller.
    static const std::vector<Command> commands = {
        {"help", 0, 0, "help  (these lines)", nullptr},
        {"list", 0, 0, "list  (the devices)",
         [](SimInstallation& s, const Words&) { return ConsoleAnswer{s.List(), false}; }},
        {"press", 1, 4, "press ID [BUTTON]  (a push button; BUTTON as named below or two hex digits, 18 by default)",
         [](SimInstallation& s, const Words& a) { return Press(s, a, false); }},
        {"learn", 1, 4, "learn ID [BUTTON]  (a press in learning mode, which listening takes in)",
         [](SimInstallation& s, const Words& a) { return Press(s, a, true); }},
        {"state", 1, 1, "state ID  (the output states of a relay, shutter drive or dimmer)", State},
        {"objects", 1, 1, "objects ID  (the configuration and state bytes of a device's objects)", Objects},
        {"frames", 0, 1, "frames [SECONDS]  (what the air carried lately, 5 s by default)", Frames},
        {"silent", 1, 1, "silent ID  (the device stops answering and repeating)",
         [](SimInstallation& s, const Words& a) { return Silence(s, a, true); }},
        {"answer", 1, 1, "answer ID  (a silent device answers again)",
         [](SimInstallation& s, const Words& a) { return Silence(s, a, false); }},
        {"lightfault", 1, 1, "lightfault ID  (a presence and light regulator's light sensor fails)",
         [](SimInstallation& s, const Words& a) { return LightFault(s, a, true); }},
        {"lightok", 1, 1, "lightok ID  (its light sensor works again)",
         [](SimInstallation& s, const Words& a) { return LightFault(s, a, false); }},
        {"loss", 1, 1, "loss PERCENT  (share of the transmissions the air loses)", Loss},
        {"delay", 1, 1, "delay MS  (delay of every transmission)", Delay},
        {"quit", 0, 0, "quit  (ends the simulation)",
         [](SimInstallation&, const Words&) { return ConsoleAnswer{{"ok: bye"}, true}; }},
    };
    return commands;
}

// The commands, then the buttons of each push button of the installation.
ConsoleAnswer Help(const SimInstallation& sim) {
    ConsoleAnswer answer = One("ok: " + std::to_string(Commands().size()) + " commands");
    for (const Command& command : Commands()) answer.lines.push_back(std::string("  ") + command.usage);
    const std::vector<std::string> buttons = sim.ButtonLines();
    // Without named buttons the heading is left out as well.
    if (buttons.empty()) return answer;
    answer.lines.push_back("  buttons (press ID BUTTON; each output change shows as a line, state ID shows them all):");
    for (const std::string& line : buttons) answer.lines.push_back("    " + line);
    return answer;
}

}  // namespace

ConsoleAnswer RunConsoleCommand(SimInstallation& installation, const std::string& line) {
    std::istringstream in(line);
    Words words;
    for (std::string word; in >> word;) words.push_back(word);
    if (words.empty()) return {};
    std::string name = words.front();
    // Only the command word ignores case here; arguments go on as typed, and ButtonCode lowers
    // button names itself.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    const auto& commands = Commands();
    const auto found = std::find_if(commands.begin(), commands.end(), [&](const Command& c) { return c.name == name; });
    if (found == commands.end()) return One("error: unknown command \"" + words.front() + "\" (help lists them)");
    const Command& command = *found;
    const Words args(words.begin() + 1, words.end());
    // The counts leave out the command word: "press" alone has 0 arguments, below its least of 1,
    // and gets the usage line before Press could read args[0].
    if (args.size() < command.least || args.size() > command.most)
        return One(std::string("error: usage: ") + command.usage);
    // Calling an empty std::function would throw, hence the test.
    return command.run ? command.run(installation, args) : Help(installation);
}
