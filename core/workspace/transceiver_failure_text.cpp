/*
 * Turns the end of a transceiver connection into the message shown to the user.
 * TransceiverFailureNow takes the facts from the kernel, the devices and the stopped run;
 * TransceiverFailureText then picks a language key from the error code and fills in the place and
 * the counts. The facts have to be taken while the run still reports itself as running, because a
 * run that has ended is left out.
 */
#include "core/workspace/transceiver_failure_text.h"

#include <string_view>

#include "core/model/language.h"
#include "core/model/text_helpers.h"
#include "core/radio/com_drv_data.h"
#include "core/radio/com_kernel.h"
#include "core/radio/drv_setup_string.h"
#include "core/workspace/elements_process.h"

namespace {

bool IsTcp(const std::string& setup) { return setup.rfind("TCP ", 0) == 0; }

// A lost connection names the run it stopped and what is left of it; without one it says that
// the work left goes on only when some was left.
const char* LostKey(const std::optional<TDeviceRunKind>& run, bool workLeft) {
    if (!run) return workLeft ? "Messages/ConnectionLost" : "Messages/ConnectionLostNothingLeft";
    switch (*run) {
        case TDeviceRunKind::ReadAll: return "Messages/ConnectionLostReadAll";
        case TDeviceRunKind::WriteChanges: return "Messages/ConnectionLostWriteChanges";
        case TDeviceRunKind::WriteAll: return "Messages/ConnectionLostWriteAll";
        case TDeviceRunKind::TakeIn: return "Messages/ConnectionLostTakeIn";
        case TDeviceRunKind::Resume: return "Messages/ConnectionLostResume";
        // Run kinds without a message of their own get the same pair of texts as a loss with no
        // run.
        default: return workLeft ? "Messages/ConnectionLost" : "Messages/ConnectionLostNothingLeft";
    }
}

std::string MessageKey(const TTransceiverFailure& f) {
    switch (f.errCode) {
        case -1: return "Messages/ConnectBadSetup";
        case -2:
            // Code -2 is the only one that looks at the setup string: a serial port is
            // unavailable, while a network interface either refused or did not answer.
            if (!IsTcp(f.setupString)) return "Messages/ConnectPortUnavailable";
            return f.openFailure == kOpenFailRefused ? "Messages/ConnectRefused" : "Messages/ConnectNoAnswer";
        case -3: return "Messages/ConnectNotIdentified";
        case -4: return "Messages/ConnectPipeRefused";
        case -5: return LostKey(f.run, f.workLeft);
        default: return "Messages/NoConnect";
    }
}

}  // namespace

std::string TransceiverPlace(const std::string& setupString) {
    if (IsTcp(setupString)) {
        const TTcpSetup tcp = ParseTcpSetup(setupString);
        if (!tcp.host.empty()) return tcp.host + ":" + std::to_string(tcp.port);
    } else if (setupString.rfind("COM ", 0) == 0) {
        const std::string port = SerialPortText(std::string_view(setupString).substr(4));
        // A port given by its number is named as the user typed it ("COM 3"), a device path as it is.
        if (!port.empty()) return port.find('/') == std::string::npos ? "COM " + port : port;
    }
    return setupString;
}

std::string TransceiverFailureText(const TTransceiverFailure& f) {
    std::string text = LngText(nullptr, MessageKey(f));
    text = StrReplace(text, "%i", TransceiverPlace(f.setupString), true);
    text = StrReplace(text, "%n", std::to_string(f.notRead), true);
    return StrReplace(text, "%c", std::to_string(f.total), true);
}

TTransceiverFailure TransceiverFailureNow(TRF868ComKernel& kernel, int32_t errCode, const TReadAllRun* stopped,
                                          IElementsProcessKernel& devices) {
    TTransceiverFailure failure;
    failure.errCode = errCode;
    failure.setupString = kernel.GetSetupString();
    failure.openFailure = kernel.DrvData.OpenFailure.load();
    // Set before the early return below, because LostKey chooses by workLeft when there is no run.
    failure.workLeft = ElementsWorkLeft(devices);
    // Leaving run empty makes LostKey use the general texts, and both counts stay 0.
    if (!stopped || !stopped->Running() || IsDeviceCommand(stopped->Kind())) return failure;
    failure.run = stopped->Kind();
    failure.notRead = stopped->NotDone(devices);
    failure.total = stopped->Count();
    return failure;
}
