#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The ID of the simulated transceiver; no device of an installation may use it.
inline constexpr int32_t kSimTransceiverId = 0x123456;

// One device of a simulated installation as its line gives it. The format is described at
// the top of every ready installation file (tests/simulation/installations/).
struct InstallationDevice {
    enum class Reach { Direct, Route, None };

    int line = 0;
    int32_t id = 0;
    // The type as written, and the element class type it names.
    std::string type;
    uint8_t classType = 0;
    Reach reach = Reach::Direct;
    // The repeaters between the transceiver and the device, from the transceiver out.
    std::vector<int32_t> route;
    std::string password;
    // Strength with which the device and its nearest neighbour (the transceiver or the last
    // repeater) hear each other.
    int8_t rssi = -60;
    bool locked = false;
    bool shortAnswers = false;
    bool silent = false;
    // How many DALI gear the bus behind the device's DALI object has; -1 when not given.
    int daliGear = -1;

    // Whether the device is a push button (it only sends, when pressed).
    bool IsPushButton() const;
    // The ID of the node the device hears directly: the last repeater, or the transceiver.
    int32_t Neighbour() const { return route.empty() ? kSimTransceiverId : route.back(); }
};

struct InstallationPlan {
    std::vector<InstallationDevice> devices;

    const InstallationDevice* Find(int32_t id) const;
};

// Reads the text of an installation: its devices, their reach and options. Checks each line
// and then the whole (duplicate IDs, routes through devices that cannot repeat). On a fault
// returns false with `error` naming the line and what is wrong ("line 7: ...").
bool ParseInstallation(std::string_view text, InstallationPlan& plan, std::string& error);
// The same for a file; the error names the file too.
bool ReadInstallationFile(const std::string& path, InstallationPlan& plan, std::string& error);

// "2F0012": an ID as the program shows it, and back (six hexadecimal digits, nothing else).
std::string SimIdText(int32_t id);
bool ParseSimId(const std::string& text, int32_t& id);
