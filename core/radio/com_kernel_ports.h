#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TRF868ComKernel;

// What the communication setup window is given and what it gives back.
struct TComSetupChoice {
    // In: the network identifier, whether it comes from the interface, the earlier setup
    // strings (newest first).
    int32_t cfgi = 1;
    bool autoCfgi = false;
    std::vector<std::string> history;
    // Out: a local interface with the chosen port entry ("COM 3 - ..." or
    // "COM /dev/ttyUSB0 - ..."), or an IP interface with address, port and note.
    bool local = true;
    std::string portEntry;
    std::string address;
    std::string port;
    std::string note;
};

// The communication setup window, shown modally; returns mrOk or mrCancel.
class IComSetupWindow {
public:
    virtual ~IComSetupWindow() = default;
    virtual int Execute(TRF868ComKernel& kernel, TComSetupChoice& choice) = 0;
};

// The driver status window of a kernel. The kernel asks it to refresh itself from the
// kernel at every automaton step and status change; the window shows or hides itself to
// match the kernel's ComDrvStatusVisible and applies its toggles to the kernel then.
class IComDrvStatusWindow {
public:
    virtual ~IComDrvStatusWindow() = default;
    virtual void Refresh(TRF868ComKernel& kernel) = 0;
    virtual bool LogBoxVisible() const = 0;
    // A frame-log line, inserted at the top of the log box.
    virtual void InsertLogLine(const std::string& line) = 0;
    // The hint of the window's OK button.
    virtual void SetOkHint(const std::string& hint) = 0;
    virtual void Close() = 0;
};
