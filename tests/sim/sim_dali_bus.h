#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A DALI bus with its control gear (IEC 62386-102 control gear, -207 LED gear, device type 6),
// as the gateway's driver drives it with forward frames of an address byte and an opcode.
// Simulator choices: timing is not simulated (levels are set at once, a repeated configuration
// frame counts as repeated whenever it directly follows its first), two or more backward frames
// at once always collide (even when their bytes are equal), and a repeated application
// extended configuration frame keeps the device type that ENABLE DEVICE TYPE gave its first.

// The persistent variables of one gear.
struct SimDaliPersistent {
    uint8_t shortAddr = 0xFF;  // 0..63, 0xFF none
    uint32_t randomAddr = 0xFFFFFF;
    uint16_t groups = 0;
    uint8_t powerOnLevel = 254;
    uint8_t sysFailLevel = 254;
    uint8_t minLevel = 1;
    uint8_t maxLevel = 254;
    uint8_t fadeTime = 0;
    uint8_t fadeRate = 7;
    uint8_t dimmingCurve = 0;  // device type 6: 0 logarithmic, 1 linear
    bool operator==(const SimDaliPersistent&) const = default;
};

struct SimDaliGear {
    // The values the gear works with; `saved` is what it comes back with after a power cycle,
    // changed only by SAVE PERSISTENT VARIABLES.
    SimDaliPersistent live;
    SimDaliPersistent saved;
    uint8_t deviceType = 6;
    uint8_t physMin = 1;
    uint8_t version = 8;
    uint8_t level = 254;
    bool lampFailure = false;
    uint8_t dtr0 = 0, dtr1 = 0, dtr2 = 0;
    bool initialised = false;
    bool withdrawn = false;
    uint32_t searchAddr = 0xFFFFFF;
    // Frames that changed something in the gear, as "AAOO" hex texts.
    std::vector<std::string> acted;

    // A gear at short address `sa` (0xFF none), with its values already saved.
    static SimDaliGear At(uint8_t sa, uint32_t randomAddr = 0xFFFFFF);
    void PowerCycle();
};

class SimDaliBus {
public:
    // A forward frame's outcome as the driver reports it.
    enum Status : uint8_t { kAnswer = 0x20, kNoAnswer = 0x10, kCollision = 0x40 };
    struct Result {
        uint8_t status = kNoAnswer;
        uint8_t answer = 0;
    };

    std::vector<SimDaliGear> gear;
    // Every forward frame on the bus, address byte in the high byte.
    std::vector<uint16_t> frames;

    Result Send(uint8_t addr, uint8_t opcode);
    // Whether the frame is a configuration frame the gear takes only when it comes twice in a
    // row, given the device type enabled now.
    bool IsConfigFrame(uint8_t addr, uint8_t opcode) const;
    int EnabledDeviceType() const { return enabledDT_; }
    // The frames as "AAOO" hex texts.
    std::vector<std::string> FrameTexts() const;

private:
    std::optional<uint8_t> Frame(SimDaliGear& g, uint8_t addr, uint8_t op, int dt, bool repeated);
    std::optional<uint8_t> Special(SimDaliGear& g, uint8_t addr, uint8_t data, bool repeated);
    std::optional<uint8_t> Query(SimDaliGear& g, uint8_t op, int dt);
    bool Command(SimDaliGear& g, uint8_t op, int dt, bool repeated);
    int32_t prev_ = -1;
    int enabledDT_ = -1;
    int prevDT_ = -1;
    uint32_t seed_ = 0x2545F491;
};
