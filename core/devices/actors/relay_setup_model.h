#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "core/devices/actor_device_page.h"

class TTOLKElement;

// A channel's options as the setup reads them from configuration byte 1 and writes them back on
// OK: a channel whose options may not be changed (bit 7 clear) keeps its byte; else the state
// kept after a power failure and the watchdog, ticked (2 or 3, the one list's value) or off (0).
bool RelayOptionsEditable(uint8_t cfg);
bool RelayWdtTicked(uint8_t cfg);
uint8_t RelayChannelOptions(uint8_t cfg, bool pwrOn, int32_t wdt);

// One channel of the relay setup dialog as its controls show it.
struct TRelaySetupChannel {
    bool Exists = false;
    std::string Name;
    bool StateOn = false;
    bool StateKnown = false;      // the output's state was read from the device: else not shown
    bool PwrOn = false;           // configuration byte 1 bit 5
    bool Wdt = false;             // bits 1-0 are 2 or 3
    bool OptionsEnabled = false;  // bit 7: the channel's options may be changed
};

// The relay setup dialog without its controls: names, the channel states switched by hand and
// read back, the power of object 0, the per-channel options (keep state after a power failure,
// offline watchdog) and the device page. The dialog mirrors the fields and calls the handlers;
// manual commands go into the objects at once, everything else only on Write.
class TRelaySetupModel {
public:
    static constexpr int32_t kChannels = 8;
    static constexpr int32_t kWdtMinutes = 12;
    static constexpr int32_t kWdtValueFirst = 2;
    static constexpr int32_t kWdtValueLast = 3;
    // Configuration byte 1: the options may be changed (bit 7), the state kept after a power
    // failure (bit 5), the offline watchdog (bits 1-0).
    static constexpr int32_t kCfgByte = 1;
    static constexpr uint8_t kCfgOptionsEnabled = 0x80;
    static constexpr uint8_t kCfgPwrOn = 0x20;
    static constexpr uint8_t kCfgWdt = 0x03;

    // Families whose manual channel control is not offered.
    static bool ManualControlHidden(int32_t family);

    // Fills every field from the element and decides how the states are read: with
    // StartObjIndex 100 or more the states are requested at once.
    void Load(TTOLKElement& Prvek, bool Online, int32_t StartObjIndex);

    // A channel's state box was clicked into `checked`: queues the switch command. True when the
    // state timer is to be started.
    bool CurReleBoxClick(TTOLKElement& Prvek, int32_t index, bool checked);
    // Asks for the states of every object not busy with a command.
    void StateBoxClick(TTOLKElement& Prvek);
    // One tick of the state timer; true when every object is read (the timer may stop).
    bool ObjReadTimerTimer(TTOLKElement& Prvek);
    // A power-on or watchdog box or the watchdog combo changed (the fields hold the new values).
    void ObjCfgBoxClick();
    void LabelEditChange() { Page.LabelEditChange(); }
    // Names, channel options and device page into the element (OK without the display flag).
    void Write(TTOLKElement& Prvek) const;

    // The power label of object 0 for a state image ("" when the image holds no power).
    static std::string PowerText(const uint8_t* state, size_t length);

    TActorDevicePage Page;
    std::array<TRelaySetupChannel, kChannels> Channels{};
    bool Online = false;
    int32_t StateInit = 0;
    int32_t Family = 0;
    int32_t PictureVariant = 0;
    bool OneChannel = false;
    // A channel had the watchdog on when the dialog opened: the watchdog group is shown.
    bool OBJWDTAble = false;
    int32_t WdtValue = kWdtValueLast;  // the one combo value for every channel
    int32_t LoadedWdtValue = kWdtValueLast;  // the combo's value as the dialog opened
    bool WdtComboVisible = false;
    bool PowerVisible = false;
    std::string Power;
    bool StateEnabled = true;
    bool ReadButtonVisible = false;
    bool ChangeObjConfig = false;

private:
    void ShowState(const class TTOLKObject& object);
};
