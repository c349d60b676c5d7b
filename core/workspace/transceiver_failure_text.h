#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "core/workspace/read_all_run.h"

class IElementsProcessKernel;
class TRF868ComKernel;

// What the main window knows when the transceiver's connection ends in an error.
struct TTransceiverFailure {
    int32_t errCode = 0;       // the driver's code: -1 .. -5
    std::string setupString;   // "COM /dev/ttyUSB0", "TCP 10.0.0.9:9600,hall"
    int32_t openFailure = 0;   // kOpenFailRefused / kOpenFailNoAnswer for a network interface
    // The run over devices the failure stopped (a device's command is none), how many of its
    // devices were not done yet and how many it had.
    std::optional<TDeviceRunKind> run;
    int32_t notRead = 0;
    int32_t total = 0;
    // Work that the next Connect goes on with was left on the devices: a loss says so only then.
    bool workLeft = false;
};

// The message that says which failure it was and what to do, in the language file's words.
std::string TransceiverFailureText(const TTransceiverFailure& failure);

// The interface as the user knows it: "10.0.0.9:9600" or "/dev/ttyUSB0".
std::string TransceiverPlace(const std::string& setupString);

// The failure as the kernel and the devices show it now: the kernel's setup string and why its
// last open failed, whether work is left on the devices, and when it stopped a run, how many of
// the run's devices are not done yet.
TTransceiverFailure TransceiverFailureNow(TRF868ComKernel& kernel, int32_t errCode, const TReadAllRun* stopped,
                                          IElementsProcessKernel& devices);
