#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class IElementsProcessKernel;
class TTOLKElement;

// What a run over devices does: Read all, Write changes, or reading the devices just taken
// into the project. It names the run in its progress and in its closing line.
enum class TDeviceRunKind { ReadAll, WriteChanges, TakeIn };

// Whether a device's element state holds anything to write (changed data marked to write,
// everything to write, or writing under way).
bool HasWritesPending(int32_t elementState);

// How a run ended: how many of its devices were done and how many failed, and for each failed
// one a line that names it and says why.
struct TReadAllResult {
    TDeviceRunKind kind = TDeviceRunKind::ReadAll;
    int32_t read = 0;
    int32_t failed = 0;
    std::vector<std::string> failures;
    // It ended with the transceiver closed: the loss was said already, with what was left.
    bool transceiverClosed = false;
    // "Read all: devices read 5, failed 2", "Write changes: devices written 5, failed 2";
    // Write changes over no device at all says there was nothing to write.
    std::string Summary() const;
};

// One run over devices: those the command marked, followed until the session kernel is done
// with every one of them (done, or its session failed), so that its progress and its end can
// be told.
class TReadAllRun {
public:
    explicit TReadAllRun(TDeviceRunKind kind = TDeviceRunKind::ReadAll) : kind_(kind) {}
    // A run over these devices starts; one under way is forgotten.
    void Start(std::vector<TTOLKElement*> devices);
    // The device joins the run under way, or starts one.
    void Add(TTOLKElement* device);
    bool Running() const { return !devices_.empty(); }
    TDeviceRunKind Kind() const { return kind_; }
    // Looks at the devices (those no longer in the kernel's list are left out). While one is in
    // a session or has work left, nothing; else the run ends and its result is returned.
    // With the transceiver closed the devices not done count as failed. A run whose devices
    // all went ends without a result.
    std::optional<TReadAllResult> Step(IElementsProcessKernel& kernel);
    // While it runs, how far it is as of the last step ("Read all: 4 of 13 devices done");
    // else empty.
    std::string ProgressText() const;

private:
    TDeviceRunKind kind_;
    std::vector<TTOLKElement*> devices_;
    size_t done_ = 0;
};
