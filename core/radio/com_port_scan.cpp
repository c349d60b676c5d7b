/*
 * Probes serial ports one after another with a single temporary kernel and turns the kernel's
 * status callbacks into a text for each port entry. Scan sets the port, opens the kernel and pumps
 * its timer until the OnStatus handler has stored a result or the time-out passes, then closes the
 * port before trying the next. ComScanStatusResult decides which states end the wait.
 */
#include "core/radio/com_port_scan.h"

#include <cstdio>

#include "core/model/element.h"
#include "core/model/program_context.h"
#include "core/platform/clock.h"
#include "core/radio/com_kernel.h"
#include "core/radio/com_setup_entries.h"
#include "core/radio/z9_frame.h"

namespace {

constexpr uint32_t kScanStepMs = 10;
constexpr const char* kSeparator = " - ";

// The mask keeps the low 24 bits, so the text has exactly six digits: 0x1A2B gives 001A2B.
std::string Hex6(int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(value) & 0xFFFFFFu);
    return text;
}

std::string ErrorText(int32_t errCode) {
    switch (errCode) {
        case -4: return "Defend";
        case -3: return "Unknown";
        case -2: return "Lock";
        case -1: return "Unknown";
        default: return "Unknown!";
    }
}

}  // namespace

// Returning nullopt is what keeps Scan waiting. An ID of 0 or below that passes the compatibility
// check still counts as a valid answer and is shown as a dash.
std::optional<TComScanResult> ComScanStatusResult(const TRF868ComKernel& kernel, TDRVSTATE state, int32_t errCode) {
    if (state == dstOpened) {
        const int32_t id = kernel.GetDeviceID();
        if (!IdIsRFSysCompatible(id)) return TComScanResult{"Incompatible RF device!", false};
        const std::string idText = id > 0 ? " (ID: $" + Hex6(id) + ")" : " (ID: -)";
        return TComScanResult{kernel.GetPcbHwName() + idText, true};
    }
    if (state == dstError) return TComScanResult{ErrorText(errCode), false};
    return std::nullopt;
}

std::string ComScanPortPart(const std::string& entry) {
    const size_t at = entry.find(kSeparator);
    return at == std::string::npos ? entry : entry.substr(0, at);
}

TComPortScan::TComPortScan(KernelFactory makeKernel) : makeKernel_(std::move(makeKernel)) {}

TComPortScan::Outcome TComPortScan::Scan(std::vector<std::string> entries) {
    Outcome outcome;
    // The temporary kernel's automaton writes the transceiver identity of the program; the
    // main kernel's stays what it was.
    const int32_t interfaceID = Ctx().RFInterfaceDevID;
    {
        // The kernel lives in a block of its own so that it is gone before the saved identity is
        // put back; a later write by it would replace the restored value.
        std::unique_ptr<TRF868ComKernel> kernel = makeKernel_ ? makeKernel_() : std::make_unique<TRF868ComKernel>();
        kernel->OnlyIdentifyDevice = true;
        kernel->GoSnifferMode = false;
        if (MakeStatusWindow) {
            kernel->SetStatusWindow(MakeStatusWindow());
            kernel->ComDrvStatusVisible = true;
        }
        std::optional<TComScanResult> result;
        kernel->OnStatus = [this, &result](TRF868ComKernel& k, TDRVSTATE state, int32_t errCode) {
            if (OnStateText) OnStateText(DrvStateToStr(state) + ", errcode = " + std::to_string(errCode));
            if (auto r = ComScanStatusResult(k, state, errCode)) result = std::move(r);
        };
        for (std::string& entry : entries) entry = PortEntryWithResult(entry, "?");
        if (OnProgress) OnProgress(entries, -1);
        IClock& clock = Ctx().clock();
        for (int i = static_cast<int>(entries.size()) - 1; i >= 0; --i) {
            std::string& entry = entries[static_cast<size_t>(i)];
            const std::string port = ComScanPortPart(entry);
            // Drops the previous port's answer, including one reported while that port was
            // closing.
            result.reset();
            kernel->SetSetupString(port);
            // Taken before Open, so the time spent opening counts towards the port's time-out.
            const uint32_t start = clock.TickMs();
            kernel->Open(false);
            while (!result && TickElapsed(clock.TickMs(), start) < kPortTimeoutMs) kernel->ProcessTimer(kScanStepMs);
            const TComScanResult found = result.value_or(TComScanResult{"Nelze sestavit spojení!", false});
            entry = PortEntryWithResult(entry, found.text);
            // The loop runs downwards, so the first valid hit is the highest: with answers at 4
            // and 1, selected stays 4.
            if (found.valid && outcome.selected < 0) outcome.selected = i;
            if (OnProgress) OnProgress(entries, i);
            kernel->Close();
        }
        // The handler refers to result, which is declared after the kernel and so destroyed before
        // it; the handler has to go first.
        kernel->OnStatus = nullptr;
    }
    Ctx().RFInterfaceDevID = interfaceID;
    outcome.entries = std::move(entries);
    return outcome;
}
