#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class IElementsProcessKernel;
class TDeviceWorkMeter;
class TTOLKElement;

// What a run over devices does: Read all, Write changes, Write all, reading the devices just
// taken into the project, the work resumed when the transceiver is connected again; or a
// command on one device: its Read, its Write, its Write all, Reconnect. It names the run in its
// progress and in its closing line.
enum class TDeviceRunKind {
    ReadAll,
    WriteChanges,
    WriteAll,
    TakeIn,
    Resume,
    ReadDevice,
    // The device's reading that waited, with its changes that wait written in the same session
    // (the password it asked for was given).
    ReadWriteDevice,
    WriteDevice,
    WriteAllDevice,
    Reconnect,
};

// A run of one device's command, which ends with a line of its own ("Read 230201: done").
bool IsDeviceCommand(TDeviceRunKind kind);

// Whether a device's element state holds anything to write (changed data marked to write,
// everything to write, or writing under way).
bool HasWritesPending(int32_t elementState);

// How a run ended: how many of its devices were done, how many failed and how many the end of
// the connection left, and for each failed one a line that names it and says why.
struct TReadAllResult {
    TDeviceRunKind kind = TDeviceRunKind::ReadAll;
    int32_t read = 0;
    int32_t failed = 0;
    // Devices with work left when the transceiver went (the one under way included): not failed,
    // Connect goes on with them. A device's command counts none: its line says why it failed.
    int32_t left = 0;
    std::vector<std::string> failures;
    // It ended with the transceiver closed: the loss was said already, with what was left.
    bool transceiverClosed = false;
    // A device's command: the device's ID and why it failed (empty when it did not).
    std::string deviceId;
    std::string reason;
    // A read and write of a device whose reading was done and only its writing failed.
    bool onlyWriteFailed = false;
    // Devices read whose changes made before their first read could not be laid over their own
    // settings: each a line naming the device and the settings; the changes wait. A device's
    // command says them in its line (`held`).
    std::vector<std::string> waiting;
    std::string held;
    // "Read all: devices read 5, failed 2", "Write changes: devices written 5, failed 2"; Write
    // changes over no device at all says there was nothing to write; a run the end of the
    // connection stopped says so and counts what it left ("Write all stopped: devices written 4,
    // failed 0, left 16"). A device's command:
    // "Read 230201: done", "Read 230201 failed: Memory not read: ...", "Read and write 230201:
    // done", "Read 230201: done; write failed: Memory not written: ...", "Read 230201: done; the
    // changes made before its first read ... wait".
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
    // A device the command could not give any work: the run counts it as failed, for the reason
    // its service state gives now, or without one for the text of `reasonKey`.
    void AddFailed(TTOLKElement* device, const char* reasonKey);
    // The device joins the run under way, or starts one.
    void Add(TTOLKElement* device);
    // The devices taken in next begin a new take-in, whose end counts only them; until then the
    // runs of one take-in count together, each device taken in since it began.
    void NewTakeIn() { newTakeIn_ = true; }
    bool Running() const { return !devices_.empty(); }
    bool Follows(const TTOLKElement* device) const;
    TDeviceRunKind Kind() const { return kind_; }
    // Looks at the devices (those no longer in the kernel's list are left out). While one is in
    // a session or has work left, nothing; else the run ends and its result is returned.
    // With the transceiver closed the devices not done count as left (a device's command: as
    // failed, for the transceiver's sake). A run whose devices all went ends without a result.
    std::optional<TReadAllResult> Step(IElementsProcessKernel& kernel);
    // While it runs, how far it is as of the last step ("Read all: 4 of 13 devices done"), and
    // when the meter's device is one of its own under way, what is done with it now ("Read
    // all: 4 of 13 devices done - 230201: 35 %, memory 3, 96 of 512 bytes"); else empty. A
    // device's command tells only the second ("Read 230201: 35 %, memory 3, ...").
    std::string ProgressText(const TDeviceWorkMeter* meter = nullptr) const;
    // The progress text when it differs from the one last returned here, so that a line put on
    // the status bar meanwhile stays until the run gets further.
    std::optional<std::string> ProgressChange(const TDeviceWorkMeter* meter = nullptr);
    // The progress text ProgressChange last returned while the run goes on (empty before).
    const std::string& ShownProgress() const { return shownProgress_; }
    // The work panel's bar for the run: its devices done and the share of the one under way.
    int32_t BarPosition(const TDeviceWorkMeter& meter) const;
    // Its devices, and those of them not done yet: in a session now, or with work left that a
    // session of their own would do (a device the command could give no work is done). Once the
    // transceiver went, these are the devices its end counts as left.
    int32_t Count() const { return static_cast<int32_t>(devices_.size()); }
    int32_t NotDone(IElementsProcessKernel& kernel) const;
    // The line that says the run stopped with the transceiver disconnected, and what is left
    // ("Write all stopped, the transceiver was disconnected: 9 of 10 devices not written yet.
    // ..."); empty while it does not run.
    std::string StopLine(IElementsProcessKernel& kernel) const;
    // The line that says what closing the program leaves undone of it ("Read all: 9 of 13 devices
    // not read yet", "Read 230201: not read yet"); empty when nothing of it is left.
    std::string CloseLine(IElementsProcessKernel& kernel) const;

private:
    // The device has work left that a session of its own would do.
    static bool WorkLeft(IElementsProcessKernel& kernel, TTOLKElement* device);
    // The meter follows a session with one of the run's devices while some are not done.
    bool WorksOn(const TDeviceWorkMeter* meter) const;

    struct TEntry {
        TTOLKElement* device = nullptr;
        std::string failure;  // failed before any work: the line that says so
        std::string reason;   // and why
    };

    TDeviceRunKind kind_;
    std::vector<TEntry> devices_;
    size_t done_ = 0;
    std::string shownProgress_;
    // The take-in's counts of its runs that ended.
    int32_t takenRead_ = 0;
    int32_t takenFailed_ = 0;
    bool newTakeIn_ = false;
};
