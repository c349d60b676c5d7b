#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/radio/com_drv_data.h"

class TRF868ComKernel;
class IComDrvStatusWindow;

// What a scanned port answered: the text shown after its port, and whether a transceiver
// of this radio system answered.
struct TComScanResult {
    std::string text;
    bool valid = false;
};

// The scan's reading of the temporary kernel's status: on dstOpened the hardware name with
// the transceiver's ID (or "Incompatible RF device!" for another radio system), on dstError
// a text by the error code; nothing for other states.
std::optional<TComScanResult> ComScanStatusResult(const TRF868ComKernel& kernel, TDRVSTATE state, int32_t errCode);

// The port part of a port entry: the text before " - " (the whole entry without one).
std::string ComScanPortPart(const std::string& entry);

// Scans serial ports for transceivers with a temporary communication kernel of its own (and
// so its own driver thread), which only identifies the device. Each port gets 5 s (on the
// context's clock, waited through the pump port) to report; the kernel is freed, and its
// thread joined, before Scan returns.
class TComPortScan {
public:
    using KernelFactory = std::function<std::unique_ptr<TRF868ComKernel>()>;
    // Without a factory the kernel runs a driver thread of its own.
    explicit TComPortScan(KernelFactory makeKernel = {});

    static constexpr uint32_t kPortTimeoutMs = 5000;

    // The temporary kernel's status window (the gui's, only for debugging); none by default.
    std::function<std::unique_ptr<IComDrvStatusWindow>()> MakeStatusWindow;
    // Every status change of the temporary kernel, as text (for the debug label).
    std::function<void(const std::string&)> OnStateText;
    // After the result texts were reset and after each port: the entries and the entry just
    // scanned (-1 after the reset).
    std::function<void(const std::vector<std::string>&, int)> OnProgress;

    struct Outcome {
        std::vector<std::string> entries;
        // The highest entry where a compatible transceiver answered; -1 for none.
        int selected = -1;
    };
    // Scans the entries from the last to the first; each becomes its port part, " - " and
    // the result text.
    Outcome Scan(std::vector<std::string> entries);

private:
    KernelFactory makeKernel_;
};
