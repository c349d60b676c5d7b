#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/devices/actor_device_page.h"
#include "core/setup/typed_value.h"

class TTOLKElement;
class TTOLKObject;

// One output of the pulse relay setup dialog.
struct TRPulseSetupChannel {
    bool Exists = false;
    std::string Name;
    // The configuration as kept by the dialog: its length and first five bytes (byte 2 the pulse
    // width, byte 3 the delay, both in tenths).
    int32_t CfgLength = 0;
    std::array<uint8_t, 5> Cfg{};
    bool ChangeObjConfig = false;
    bool StateOn = false;
    bool StateKnown = false;  // the output's state was read from the device: else not shown
    // Following the output's state after a test or a read-all.
    int32_t StateInit = 0;
    uint32_t ReadStateTime = 0;
    int32_t ReadStateStable = 2;  // 2 and above: no polling
    int32_t ReadStateLastLevel = 0;

    int32_t Width() const { return Cfg[2]; }
    int32_t Delay() const { return Cfg[3]; }
};

// The pulse relay's setup dialog without its controls: names, each output's pulse width and
// delay, the output states with a test pulse and a read of everything, the diagnostic list and
// the device page. Tests and reads go to the objects at once; the rest only on Write.
class TRPulseSetupModel {
public:
    static constexpr int kChannels = 2;
    // Configuration bytes of an output: the pulse width and the delay, in tenths.
    static constexpr int kWidthByte = 2;
    static constexpr int kDelayByte = 3;
    static constexpr int32_t kMaxByte = 255;
    static constexpr uint8_t kTestCommand = 0xC7;
    static constexpr int32_t kDiagnosticLines = 12;
    static constexpr int32_t kNewFirmware = 278;
    // Polling: a reading is evaluated once it is this old; the test's first one at once.
    static constexpr uint32_t kReadStateMs = 1000;
    static constexpr uint32_t kTestBackdateMs = 1800;

    // The longest pulse the dialog accepts: the device's, at most 255 tenths.
    static int32_t MaxPulseWidth(const TTOLKElement* Prvek);
    // The diagnostic lines of a configuration memory of more than 15 bytes (empty otherwise).
    static std::vector<std::string> DiagnosticLines(const std::vector<uint8_t>& mem, int32_t FWVer);
    // A typed time in tenths: the smallest count that the typed time exceeds by at most 0.04 s
    // (not limited to a field); false when the text does not read.
    static bool ReadTenths(std::string_view text, int64_t& tenths);

    void Load(TTOLKElement& Prvek, bool Online, uint32_t now);

    // Typing into an edit marks nothing yet: ReadPulseTimes marks the channels whose values changed.
    void EditChange();
    // The edits' texts.
    std::string WidthText(int ch) const;
    std::string DelayText(int ch) const;
    // Reads the four edits (width 1, delay 1, width 2, delay 2): what became of each. An edit that
    // does not read keeps its value; a time outside its field (a width of 0.1 s up to the device's
    // longest pulse, a delay up to 25.5 s) keeps the nearest the field holds.
    std::array<TTypedOutcome, 4> ReadPulseTimes(const std::array<std::string, 4>& texts);
    // Reads one of them: channel ch's width, or its delay.
    TTypedOutcome TakePulseTime(int ch, bool width, std::string_view text);
    void WidthSpin(int ch, bool up);
    void DelaySpin(int ch, bool up);

    // The test frame of a channel: length 6, command 0xC7, 24-bit width, 16-bit delay.
    std::vector<uint8_t> TestFrame(int ch) const;
    // Online only: queues the channel's test pulse and follows its state.
    void TestBtnClick(TTOLKElement& Prvek, int ch, uint32_t now);
    // Online only: asks for every object's state and the configuration memory.
    void ReadAllStateButtonClick(TTOLKElement& Prvek, uint32_t now);
    // One 200 ms tick: the states shown, and the polling of each output until its state byte 1
    // has settled.
    void StateGrafikaTimerTimer(TTOLKElement& Prvek, uint32_t now);
    // The on/off states (and the diagnostic lines when the list shows).
    void ShowPulseState(TTOLKElement& Prvek);

    // Names, changed configurations and the device page into the element.
    void Write(TTOLKElement& Prvek) const;

    TActorDevicePage Page;
    std::array<TRPulseSetupChannel, kChannels> Channels{};
    bool Online = false;
    int32_t PulseWidthMax = 50;
    int32_t FWVer = 0;
    bool DiagnosticsShown = false;
    std::vector<std::string> Diagnostics;
};
