/*
 * Turns the text of an installation into a list of checked devices, or into a message about the
 * first fault found. ParseInstallation cuts and splits each line and hands the words to a
 * LineReader, which fills in one device. Routes are compared with each other in a second pass
 * through CheckRoute, because a repeater may stand on a later line than the device behind it.
 * These checks return their fault as a string, empty when there is none; ParseInstallation puts
 * the line number in front of it and ReadInstallationFile the path.
 */
#include "tests/simulation/installation_file.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "core/app/init_element.h"
#include "core/model/hex_texts.h"

namespace {

constexpr size_t kMaxRepeaters = 4;
constexpr size_t kMaxPassword = 6;
constexpr int kWeakest = -120;
constexpr int kStrongest = -20;
constexpr int kMostDaliGear = 64;

// Splitting at whitespace also drops the carriage return of a Windows line end, and a blank line
// gives an empty list.
std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::istringstream in{std::string(line)};
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// A whole number from `low` to `high` and nothing else.
bool ParseWhole(const std::string& text, int low, int high, int& value) {
    size_t used = 0;
    try {
        // stoi stops at the first character that is no digit, so "-50dB" gives -50 with 3 of 5
        // characters used and fails the length test below. A number too large for int throws and
        // is refused like plain text. The number is stored before the range test, so `value` may
        // be changed even when the result is false.
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    return used != 0 && used == text.size() && value >= low && value <= high;
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The class type a written type names: its class name with or without the "ect" prefix.
uint8_t ClassTypeOf(const std::string& type) {
    const std::string lower = Lower(type);
    if (lower == "ectunknown" || lower == "unknown") return ectUnknown;
    const uint8_t named = TTOLKInitElement::StrToElementClassType(lower);
    return named != ectUnknown ? named : TTOLKInitElement::StrToElementClassType("ect" + lower);
}

// One fault of a line; empty when the line is right.
class LineReader {
public:
    LineReader(int line, InstallationDevice& device) : device_(device) { device_.line = line; }

    // The order matters: ReadRoute compares the hops with the ID, and CheckButton needs the type,
    // the reach and the options. After a fault the device is left partly filled.
    std::string Read(const std::vector<std::string>& words) {
        if (words.size() < 3)
            return "a device needs its ID, type and route (\"2F0012 Relay8 direct\"), found only " +
                   std::to_string(words.size()) + " word" + (words.size() == 1 ? "" : "s");
        if (!ParseSimId(words[0], device_.id)) return "ID \"" + words[0] + "\" is not six hexadecimal digits";
        if (device_.id == 0) return "ID 000000 is no device's ID";
        if (device_.id == kSimTransceiverId) return "ID " + words[0] + " is the transceiver's own";
        device_.type = words[1];
        device_.classType = ClassTypeOf(words[1]);
        if (device_.classType == ectUnknown) return "unknown device type \"" + words[1] + "\"";
        if (std::string fault = ReadRoute(words[2]); !fault.empty()) return fault;
        for (size_t i = 3; i < words.size(); ++i)
            if (std::string fault = ReadOption(words[i]); !fault.empty()) return fault;
        return CheckButton();
    }

private:
    std::string ReadRoute(const std::string& text) {
        const std::string lower = Lower(text);
        if (lower == "direct") return {};
        if (lower == "none") {
            device_.reach = InstallationDevice::Reach::None;
            return {};
        }
        device_.reach = InstallationDevice::Reach::Route;
        std::istringstream in(text);
        for (std::string hop; std::getline(in, hop, '>');) {
            int32_t id = 0;
            if (!ParseSimId(hop, id))
                return "route \"" + text + "\" is neither direct, none nor repeater IDs joined by \">\"";
            if (id == device_.id) return "the route of " + SimIdText(id) + " runs through the device itself";
            if (std::find(device_.route.begin(), device_.route.end(), id) != device_.route.end())
                return "the route runs through " + SimIdText(id) + " twice";
            device_.route.push_back(id);
        }
        // getline yields no empty piece after a final ">", so "2F0011>" reads as one good hop and
        // has to be caught here. An empty piece in the middle, as in "2F0011>>2F0013", already
        // fails in ParseSimId.
        if (device_.route.empty() || text.back() == '>')
            return "route \"" + text + "\" is neither direct, none nor repeater IDs joined by \">\"";
        if (device_.route.size() > kMaxRepeaters)
            return "a route has at most " + std::to_string(kMaxRepeaters) + " repeaters";
        return {};
    }

    std::string ReadOption(const std::string& word) {
        // Just the first "=" divides the word, so password=a=b sets "a=b". The name is lowered,
        // but the value keeps its case.
        const size_t eq = word.find('=');
        const std::string name = Lower(word.substr(0, eq));
        const std::string value = eq == std::string::npos ? std::string() : word.substr(eq + 1);
        if (!seen_.insert(name).second) return "option " + name + " is given twice";
        if (name == "password" && eq != std::string::npos) {
            // The limits leave the visible ASCII characters 33 to 126; the bytes of UTF-8 letters
            // outside ASCII are 128 or more and fail.
            if (value.empty() || value.size() > kMaxPassword ||
                !std::all_of(value.begin(), value.end(), [](unsigned char c) { return c > ' ' && c < 127; }))
                return "a password has 1 to " + std::to_string(kMaxPassword) + " letters, digits or signs";
            device_.password = value;
            return {};
        }
        if (name == "rssi" && eq != std::string::npos) {
            int rssi = 0;
            if (!ParseWhole(value, kWeakest, kStrongest, rssi))
                return "rssi \"" + value + "\" is not a whole number from " + std::to_string(kWeakest) + " to " +
                       std::to_string(kStrongest);
            device_.rssi = static_cast<int8_t>(rssi);
            return {};
        }
        if (name == "dali" && eq != std::string::npos) {
            // Zero is a given count and differs from the default -1, so a bus without gear can be
            // written as dali=0.
            if (!ParseWhole(value, 0, kMostDaliGear, device_.daliGear))
                return "dali \"" + value + "\" is not a number of DALI gear from 0 to " + std::to_string(kMostDaliGear);
            return {};
        }
        static const std::map<std::string, bool InstallationDevice::*> kFlags = {
            {"locked", &InstallationDevice::locked},
            {"short", &InstallationDevice::shortAnswers},
            {"silent", &InstallationDevice::silent}};
        if (const auto flag = kFlags.find(name); flag != kFlags.end() && eq == std::string::npos) {
            device_.*(flag->second) = true;
            return {};
        }
        return "unknown option \"" + word + "\" (options: password=TEXT, rssi=-NN, dali=N, locked, short, silent)";
    }

    // Runs after the options are read, since they may come in any order. rssi and silent stay
    // allowed for a button.
    std::string CheckButton() const {
        if (!device_.IsPushButton()) return {};
        if (device_.reach == InstallationDevice::Reach::Route)
            return "a push button is heard directly or not at all (route direct or none)";
        if (!device_.password.empty() || device_.locked || device_.shortAnswers || device_.daliGear >= 0)
            return "a push button takes no password, dali, locked or short: it only sends";
        return {};
    }

    InstallationDevice& device_;
    std::set<std::string> seen_;
};

// The fault of a route through the other devices of the installation; empty when it fits.
std::string CheckRoute(const InstallationDevice& device, const InstallationPlan& plan) {
    // For a route A>B>C, A must be direct, B must have the route A, and C the route A>B. This also
    // rules out circles: if A goes through B and B through A, then B is not direct and the check
    // of A fails.
    for (size_t k = 0; k < device.route.size(); ++k) {
        const InstallationDevice* repeater = plan.Find(device.route[k]);
        const std::string name = SimIdText(device.route[k]);
        if (!repeater) return "repeater " + name + " is no device of the installation";
        if (repeater->IsPushButton()) return "repeater " + name + " is a push button, which cannot repeat";
        // Each repeater is reached through the ones before it, so the hops form one chain.
        const std::vector<int32_t> before(device.route.begin(), device.route.begin() + static_cast<long>(k));
        // A repeater out of reach has an empty route just like a direct one, so the comparison
        // below would accept it as a first hop.
        if (repeater->reach == InstallationDevice::Reach::None)
            return "repeater " + name + " is out of reach (line " + std::to_string(repeater->line) + ")";
        if (repeater->route != before) {
            std::string own = "direct";
            if (!repeater->route.empty()) {
                own.clear();
                for (const int32_t hop : repeater->route) own += (own.empty() ? "" : ">") + SimIdText(hop);
            }
            return "repeater " + name + " has the route " + own + " (line " + std::to_string(repeater->line) +
                   "), which this route does not follow";
        }
    }
    return {};
}

}  // namespace

bool InstallationDevice::IsPushButton() const { return TTOLKInitElement::GetTypeNameGroup(classType) == 3; }

// The pointer goes into `devices` and may become invalid when that vector grows or is replaced.
// Null means no device has the ID.
const InstallationDevice* InstallationPlan::Find(int32_t id) const {
    const auto it = std::find_if(devices.begin(), devices.end(), [id](const auto& d) { return d.id == id; });
    return it == devices.end() ? nullptr : &*it;
}

std::string SimIdText(int32_t id) { return IntToHexStrAnsi(static_cast<uint32_t>(id), 6); }

bool ParseSimId(const std::string& text, int32_t& id) {
    if (text.size() != 6 || !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c); }))
        return false;
    // Six hexadecimal digits give at most FFFFFF, or 16777215, so neither stoul nor the cast can
    // overflow. `id` is untouched when the text is refused.
    id = static_cast<int32_t>(std::stoul(text, nullptr, 16));
    return true;
}

// The plan is emptied first, and after a fault it may hold the devices read up to then, so it
// counts just when the result is true. `error` is not cleared on success.
bool ParseInstallation(std::string_view text, InstallationPlan& plan, std::string& error) {
    plan = InstallationPlan{};
    // A byte-order mark, as some editors put at the start of a file, is no part of the first line.
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
    std::istringstream in{std::string(text)};
    int number = 0;
    std::map<int32_t, int> lineOf;
    for (std::string line; std::getline(in, line);) {
        ++number;
        const std::vector<std::string> words = Words(line.substr(0, line.find('#')));
        if (words.empty()) continue;
        InstallationDevice device;
        if (std::string fault = LineReader(number, device).Read(words); !fault.empty()) {
            error = "line " + std::to_string(number) + ": " + fault;
            return false;
        }
        // emplace keeps the existing entry of a known ID, so `it` leads to the line that used it
        // first.
        if (const auto [it, fresh] = lineOf.emplace(device.id, number); !fresh) {
            error = "line " + std::to_string(number) + ": ID " + SimIdText(device.id) + " is already on line " +
                    std::to_string(it->second);
            return false;
        }
        plan.devices.push_back(std::move(device));
    }
    if (plan.devices.empty()) {
        error = "the installation has no devices";
        return false;
    }
    for (const InstallationDevice& device : plan.devices) {
        if (std::string fault = CheckRoute(device, plan); !fault.empty()) {
            error = "line " + std::to_string(device.line) + ": " + fault;
            return false;
        }
    }
    return true;
}

bool ReadInstallationFile(const std::string& path, InstallationPlan& plan, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    // An empty file inserts nothing and leaves an empty text, which ParseInstallation refuses for
    // having no devices.
    text << in.rdbuf();
    if (!ParseInstallation(text.str(), plan, error)) {
        error = path + ", " + error;
        return false;
    }
    return true;
}
