#pragma once
#include <cstdint>
#include <string>

class IElementsProcessKernel;
class TRF868ComKernel;

// What the main window knows when the transceiver's connection ends in an error.
struct TTransceiverFailure {
    int32_t errCode = 0;       // the driver's code: -1 .. -5
    std::string setupString;   // "COM /dev/ttyUSB0", "TCP 10.0.0.9:9600,hall"
    int32_t openFailure = 0;   // kOpenFailRefused / kOpenFailNoAnswer for a network interface
    bool readAllRunning = false;
    int32_t notRead = 0;       // devices of the read-all run not read yet
    int32_t total = 0;         // devices of the read-all run
};

// The message that says which failure it was and what to do, in the language file's words.
std::string TransceiverFailureText(const TTransceiverFailure& failure);

// The interface as the user knows it: "10.0.0.9:9600" or "/dev/ttyUSB0".
std::string TransceiverPlace(const std::string& setupString);

// The failure as the kernel and the devices show it now: the kernel's setup string and why its
// last open failed, and while a read-all runs, how many of the devices it reads (every device
// the radio reaches) are not read yet.
TTransceiverFailure TransceiverFailureNow(TRF868ComKernel& kernel, int32_t errCode, bool readAllRunning,
                                          IElementsProcessKernel& devices);
