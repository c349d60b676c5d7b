#pragma once
#include <array>
#include <cstdint>

// What the main window's menus, toolbar and popup menus depend on, taken at one moment.
struct TMainActionState {
    // The transceiver is open and accepted.
    bool mainOnline = false;
    // The transceiver is open, as its last status change said.
    bool transceiverOpen = false;
    bool debugFunctions = false;
    bool kalderunoMode = false;
    bool partnerBrandMode = false;
    // Manuals offered in the Help menu.
    int32_t helpFileCount = 0;
    // The program folder holds the example project and the demonstration case project.
    bool exampleProject = false;
    bool demoCaseProject = false;
    // The manual, video and product-sheet pages have an address.
    std::array<bool, 3> pageAddress{};
    // Which of the ten recent-file entries hold a file.
    std::array<bool, 10> recentFiles{};
    // Windows the commands open that exist in this build.
    bool appSetupWindow = false;
    bool projectSetupWindow = false;
    bool identificationWindow = false;
    bool virtualDevicesWindow = false;
};

// A rule for an action's enabled, visible or checked state.
using TMainActionRule = bool (*)(const TMainActionState&);

// The rules the action table names. A command that is not built yet is Never enabled.
namespace MainActionRules {
bool Always(const TMainActionState& s);
bool Never(const TMainActionState& s);
bool AppSetupWindow(const TMainActionState& s);
bool ProjectSetupWindow(const TMainActionState& s);
bool IdentificationWindow(const TMainActionState& s);
bool VirtualDevicesWindow(const TMainActionState& s);
bool DebugFunctions(const TMainActionState& s);
// The communication setup while the transceiver is closed; reading and writing while it is open.
bool TransceiverClosed(const TMainActionState& s);
bool TransceiverOpen(const TMainActionState& s);
bool KalderunoMode(const TMainActionState& s);
bool FenraskoMode(const TMainActionState& s);
bool WithManuals(const TMainActionState& s);
// The n-th manual item (1..6) exists.
template <int N>
bool WithManual(const TMainActionState& s) {
    return s.helpFileCount >= N;
}
// At least one recent file; the n-th recent-file entry (1..10) holds a file.
bool WithRecentFiles(const TMainActionState& s);
template <int N>
bool WithRecentFile(const TMainActionState& s) {
    return s.recentFiles[N - 1];
}
bool ExampleProject(const TMainActionState& s);
bool DemoCaseProject(const TMainActionState& s);
bool ManualPage(const TMainActionState& s);
bool VideoPage(const TMainActionState& s);
bool SheetsPage(const TMainActionState& s);
}  // namespace MainActionRules
