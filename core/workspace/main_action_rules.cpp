/*
 * Each rule reads one snapshot of the program's state and keeps nothing itself, so the same
 * snapshot gives the same answer whenever it is asked.
 */
#include "core/workspace/main_action_rules.h"

#include <algorithm>

namespace MainActionRules {

// The state goes unused, but the signature must match TMainActionRule for the function to serve as
// a rule.
bool Always(const TMainActionState&) { return true; }
bool Never(const TMainActionState&) { return false; }
bool AppSetupWindow(const TMainActionState& s) { return s.appSetupWindow; }
bool ProjectSetupWindow(const TMainActionState& s) { return s.projectSetupWindow; }
bool IdentificationWindow(const TMainActionState& s) { return s.identificationWindow; }
bool VirtualDevicesWindow(const TMainActionState& s) { return s.virtualDevicesWindow; }
bool DebugFunctions(const TMainActionState& s) { return s.debugFunctions; }
// Exact opposite of TransceiverOpen; neither looks at mainOnline, so a transceiver that is open
// but not yet accepted counts as open.
bool TransceiverClosed(const TMainActionState& s) { return !s.transceiverOpen; }
bool TransceiverOpen(const TMainActionState& s) { return s.transceiverOpen; }
bool KalderunoMode(const TMainActionState& s) { return s.kalderunoMode; }
bool FenraskoMode(const TMainActionState& s) { return s.partnerBrandMode; }
bool WithManuals(const TMainActionState& s) { return s.helpFileCount > 0; }
bool WithRecentFiles(const TMainActionState& s) {
    // One filled entry at any position is enough, even if the first ones are empty.
    return std::find(s.recentFiles.begin(), s.recentFiles.end(), true) != s.recentFiles.end();
}
bool ExampleProject(const TMainActionState& s) { return s.exampleProject; }
bool DemoCaseProject(const TMainActionState& s) { return s.demoCaseProject; }
// The page rules go by position, so whoever fills pageAddress must keep the order manual, video,
// sheets.
bool ManualPage(const TMainActionState& s) { return s.pageAddress[0]; }
bool VideoPage(const TMainActionState& s) { return s.pageAddress[1]; }
bool SheetsPage(const TMainActionState& s) { return s.pageAddress[2]; }

}  // namespace MainActionRules
