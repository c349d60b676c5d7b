#pragma once
#include <string>
#include <string_view>
#include <vector>

// What one earlier setup string puts into the communication setup window.
struct TSetupHistoryChoice {
    bool local = true;
    // Local choice: the text for the port box.
    std::string portEntry;
    // IP choice.
    std::string address;
    std::string port;
    std::string note;
};

// "TCP addr:port[ ],note" fills the IP part; "COM ..." puts its text up to the first ","
// into the port box; anything else gives the port box "COM ??".
TSetupHistoryChoice ParseSetupHistoryEntry(std::string_view entry);

// The port of a port-box entry "COM " + device + " - " + result: the device; empty for an
// entry that names none.
std::string PortEntryDevice(std::string_view entry);

// The device of a port-list line "/dev/ttyUSB0 {driver}".
std::string PortListDevice(std::string_view line);

// The port box after a refresh against the machine's port list: entries naming a port
// that is gone are dropped, new ports are inserted as "COM " + device + " - ?" before the
// first entry that sorts equal or higher; entries naming no port stay.
std::vector<std::string> MergePortEntries(const std::vector<std::string>& entries,
                                          const std::vector<std::string>& portList);

// The entry with its result text replaced: "COM " + device + " - " + result.
std::string PortEntryWithResult(std::string_view entry, std::string_view result);

// The external IP-device discovery program: in the language subfolder ("CZ" for Czech, else
// "EN") of the gateway folder beside the program, then in the gateway folder; empty when
// neither holds it.
inline constexpr const char* kIpDeviceDetectionToolName = "ip_device_finder";
std::string FindIpDeviceDetectionTool(const std::string& programFolder, const std::string& languageCode);
// The same for the running program and its interface language.
std::string FindIpDeviceDetectionTool();
