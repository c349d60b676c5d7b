/*
 * Parses and rewrites the text entries of the communication setup window, plain strings whose
 * structure lies in their "COM " or "TCP " prefix and the " - " separator. MergePortEntries
 * compares the shown entries with the machine's ports by device path, which PortEntryDevice and
 * PortListDevice extract from the two notations. A separate part looks for the external discovery
 * program on disk. The functions keep no state between calls.
 */
#include "core/radio/com_setup_entries.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/model/app_mode_flags.h"
#include "core/model/language.h"
#include "core/model/program_context.h"

namespace {

constexpr std::string_view kCom = "COM ";
constexpr std::string_view kTcp = "TCP ";
constexpr std::string_view kResultSeparator = " - ";

bool StartsWith(std::string_view text, std::string_view head) { return text.substr(0, head.size()) == head; }

}  // namespace

// The note is cut off before the colon is looked for, so a colon inside the note is not taken for
// the port separator. "TCP host:3000 ,office" gives address "host", port "3000" and note "office";
// a missing comma or colon leaves the note or port empty.
TSetupHistoryChoice ParseSetupHistoryEntry(std::string_view entry) {
    TSetupHistoryChoice choice;
    if (StartsWith(entry, kTcp)) {
        choice.local = false;
        std::string_view rest = entry.substr(kTcp.size());
        const size_t comma = rest.find(',');
        if (comma != std::string_view::npos) {
            choice.note = std::string(rest.substr(comma + 1));
            rest = rest.substr(0, comma);
            if (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
        }
        const size_t colon = rest.find(':');
        if (colon != std::string_view::npos) {
            choice.port = std::string(rest.substr(colon + 1));
            rest = rest.substr(0, colon);
        }
        choice.address = std::string(rest);
        return choice;
    }
    if (StartsWith(entry, kCom)) {
        // Without a comma find gives npos, and substr then keeps the whole entry.
        choice.portEntry = std::string(entry.substr(0, entry.find(',')));
        return choice;
    }
    choice.portEntry = "COM ??";
    return choice;
}

std::string PortEntryDevice(std::string_view entry) {
    if (!StartsWith(entry, kCom)) return {};
    std::string_view rest = entry.substr(kCom.size());
    rest = rest.substr(0, rest.find(kResultSeparator));
    // Only device paths are ports; "COM ??" and the like name none.
    if (rest.empty() || rest.front() != '/' || rest.find(' ') != std::string_view::npos) return {};
    return std::string(rest);
}

std::string PortListDevice(std::string_view line) { return std::string(line.substr(0, line.find(" {"))); }

std::vector<std::string> MergePortEntries(const std::vector<std::string>& entries,
                                          const std::vector<std::string>& portList) {
    std::vector<std::string> devices;
    devices.reserve(portList.size());
    for (const std::string& line : portList) devices.push_back(PortListDevice(line));
    auto listed = [&devices](const std::string& device) {
        return std::find(devices.begin(), devices.end(), device) != devices.end();
    };
    std::vector<std::string> merged;
    for (const std::string& entry : entries) {
        const std::string device = PortEntryDevice(entry);
        if (device.empty() || listed(device)) merged.push_back(entry);
    }
    for (const std::string& device : devices) {
        if (device.empty()) continue;
        // Entries added earlier in this loop are searched too, so a blank-free path listed twice
        // gets one entry.
        const bool present = std::any_of(merged.begin(), merged.end(),
                                         [&device](const std::string& e) { return PortEntryDevice(e) == device; });
        if (present) continue;
        std::string entry = std::string(kCom) + device + " - ?";
        // The comparison is by bytes, not by number: ttyUSB10 comes before ttyUSB2.
        auto at = std::find_if(merged.begin(), merged.end(), [&entry](const std::string& e) { return e >= entry; });
        merged.insert(at, std::move(entry));
    }
    return merged;
}

// Cuts at the first separator, so an old result that contains " - " itself is replaced whole; an
// entry without a separator is kept and the result appended.
std::string PortEntryWithResult(std::string_view entry, std::string_view result) {
    const size_t at = entry.find(kResultSeparator);
    std::string text(entry.substr(0, at));
    return text + std::string(kResultSeparator) + std::string(result);
}

std::string FindIpDeviceDetectionTool(const std::string& programFolder, const std::string& languageCode) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(programFolder) / "Z9_GATIX";
    const std::string language = languageCode == "CZ" ? "CZ" : "EN";
    for (const fs::path& candidate : {folder / language / kIpDeviceDetectionToolName, folder / kIpDeviceDetectionToolName}) {
        // With the error_code overload a missing or unreadable folder counts as not found instead
        // of throwing.
        std::error_code error;
        if (fs::is_regular_file(candidate, error)) return candidate.string();
    }
    return {};
}

std::string FindIpDeviceDetectionTool() {
    return FindIpDeviceDetectionTool(Ctx().programFolder, LngCodeToStr(Ctx().appModeFlags.Language));
}
