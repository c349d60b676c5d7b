#include "core/workspace/device_state_text.h"

#include <cstdint>

#include "core/model/cmdi_state.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/list_membership.h"
#include "core/model/memory_image.h"
#include "core/model/unread_change.h"

namespace {

// The session failure, with its detail (which memories, the device's error data).
constexpr int32_t kFailureTextMode = 0x101;
// Memory state bits of the device's combined state: read requested or under way, read, and
// changed or to be written.
constexpr int32_t kReadWork = 0x7;
constexpr int32_t kRead = 0x8;
constexpr int32_t kWriteWork = 0xF0;

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string DeviceStateText(TTOLKElement& device) {
    if (!device.IsInArray(laReal) || device.CMDIMode != cmdiNormal) return {};
    if (std::string failure = Trimmed(device.GetCMDIStateString(kFailureTextMode)); !failure.empty()) {
        if (const std::string more = SessionFailureExplanation(device); !more.empty()) failure += " - " + more;
        return failure;
    }
    const int32_t state = device.LastElementState;
    if (state == kRead) return {};
    if (state <= 0) return LngText(nullptr, "DeviceState/NotRead");
    if (state & kWriteWork) return LngText(nullptr, "DeviceState/ToWrite");
    if (state & kReadWork) return LngText(nullptr, "DeviceState/Reading");
    return {};
}

std::string SessionFailureExplanation(TTOLKElement& device) {
    switch (device.CMDIState) {
        case stCMDIBadPass: {
            // The kernel tries no password and the default one when the project holds none.
            const char* key = device.Heslo.empty() ? "DeviceState/AsksForPasswordNone" : "DeviceState/AsksForPassword";
            return LngGetTextRepl(nullptr, key, "%m", LngText(nullptr, "PopupMenu/PassSet"));
        }
        case stCMDIDeviceLock: {
            const std::string code = device.CMDIErrDataGet(stCMDIDeviceLock);
            if (code.empty()) return LngText(nullptr, "DeviceState/LockedNoCode");
            return LngGetTextRepl(nullptr, "DeviceState/LockedCode", "%c", code);
        }
        default: return {};
    }
}

bool SettingsNeverRead(const TTOLKElement& device) {
    if (!device.IsInArray(laReal) || device.CMDIMode != cmdiNormal) return false;
    const TTOLKMem& base = device.MemBase;
    // Read once (a project file keeps the date), or read, changed or being written now; a change
    // made before the first read is no sign of one.
    const bool changedAfterRead = (base.State & msChangePending) != 0 && !MemChangeHeldBack(base);
    const bool held = base.ReadDate != 0 || (base.State & msRead) != 0 || changedAfterRead;
    return !held;
}

std::string UnreadSetupNoteText(const TTOLKElement& device) {
    if (SettingsNeverRead(device)) return LngText(nullptr, "DeviceState/NotRead");
    if (!device.IsInArray(laReal) || device.CMDIMode != cmdiNormal || !HoldsUnmetChanges(device)) return {};
    return LngGetTextRepl(nullptr, "DeviceState/ChangesOverDefaults", "%w", HeldChangesText(device));
}
