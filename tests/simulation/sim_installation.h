#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/sim/air_transceiver.h"
#include "tests/sim/radio_air.h"
#include "tests/sim/transceiver_link.h"
#include "tests/simulation/installation_file.h"

class SimRadioDevice;
class TTOLKElement;

// One simulated installation as a person connects the program to it: the transceiver behind
// a loopback TCP listener and, when asked, behind a pseudo-terminal (one radio, two ports),
// the air, and the devices of an installation file with the memory images and objects their
// registry row describes. A thread runs it all on the real clock; every operation of the
// console takes the same lock, so a command never meets a half-done step.
class SimInstallation {
public:
    struct Options {
        // 0 lets the system pick a free port.
        uint16_t port = 9500;
        bool pty = false;
    };

    // Builds the installation, the built-in device-type registry on the program context
    // (added when the context has no rows yet) deciding each device's memories. Null with
    // `error` when a device's type does not fit its ID ("line 4: ...") or a port cannot be
    // listened on.
    static std::unique_ptr<SimInstallation> Create(const InstallationPlan& plan, const Options& options,
                                                   std::string& error);
    ~SimInstallation();
    SimInstallation(const SimInstallation&) = delete;
    SimInstallation& operator=(const SimInstallation&) = delete;

    // "TCP 127.0.0.1:9500" and "COM /dev/pts/N" (empty without a pseudo-terminal): what the
    // program's communication setup takes.
    std::string TcpSetupString() const;
    std::string PtySetupString() const;
    size_t DeviceCount() const { return devices_.size(); }

    // Runs the steps on a thread of its own, on the real clock, until Stop.
    void Start();
    void Stop();
    // One step at `nowMs`: the program's bytes to the transceiver, the air's deliveries,
    // the transceiver's time ticks and answers back. The thread does it every millisecond;
    // a test without the thread steps its own time.
    void Step(uint32_t nowMs);

    // What the console asks; each returns its answer line ("error: ..." on a fault).
    // A press of a push button; in learning mode it carries the announce bit.
    std::string Press(int32_t id, uint8_t button, bool learn = false);
    std::string SetSilent(int32_t id, bool silent);
    // A presence and light regulator's light sensor fails (its state's status byte says no
    // sensor) or works again.
    std::string SetLightFault(int32_t id, bool fault);
    std::string SetLoss(int percent);
    std::string SetDelay(uint32_t ms);
    // One line each: a header, then one indented line per device or transmission.
    std::vector<std::string> List() const;
    std::vector<std::string> Frames(uint32_t seconds) const;
    // The bytes of memory `memId` as device `id` holds it now; empty for a push button, an
    // unknown device or a memory it does not have.
    std::vector<uint8_t> Memory(int32_t id, int32_t memId) const;
    // Puts `bytes` into memory `memId` of device `id` from byte `at`, as a write of the program
    // would; false when the device or the memory does not have them.
    bool PutMemory(int32_t id, int32_t memId, size_t at, const std::vector<uint8_t>& bytes);

    // The output states of a device whose outputs obey its links: an answer line, then one
    // indented line per channel ("  channel 1: ON").
    std::vector<std::string> State(int32_t id);
    // The configuration and state bytes of each object of a device, as it holds them now: an
    // answer line, then one indented line per object ("  object 6: config 08 80 ...; state 0E ...").
    std::vector<std::string> Objects(int32_t id) const;
    // What the devices' outputs did since the last call, one line each ("200101 channel 1: ON
    // (link 1 from 400101 top left)"), and the links they left alone.
    std::vector<std::string> TakeEvents();
    // The buttons of each push button by the names the program shows, with their codes:
    // "400101: top left (18), top right (12), bottom left (14), bottom right (11)".
    std::vector<std::string> ButtonLines() const;
    // The code a press of push button `id` sends for the button the program calls `name`
    // (letter case aside); false when it has no such button.
    bool ButtonCode(int32_t id, const std::string& name, uint8_t& code) const;

private:
    struct Device;
    struct Port;
    SimInstallation() = default;
    bool Build(const InstallationPlan& plan, const Options& options, std::string& error);
    Device* Find(int32_t id) const;
    // Receivers hear the transmitters that share their nearest neighbour; outputs obey links.
    void AttachLinks(Device& device, SimRadioDevice& radio, const TTOLKElement& element);
    void NameButtons(Device& device, TTOLKElement& element);
    std::string ButtonName(int32_t id, uint8_t mask) const;
    void StepLocked(uint32_t nowMs);
    void Trim(uint32_t nowMs);

    mutable std::mutex mutex_;
    // The air outlives everything attached to it.
    RadioAir air_;
    std::vector<std::unique_ptr<Port>> ports_;
    std::vector<std::unique_ptr<Device>> devices_;
    std::vector<std::string> events_;
    uint32_t now_ = 0;
    uint32_t lastTrim_ = 0;
    std::atomic<bool> running_{false};
    std::thread thread_;
};
