#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "core/devices/actor_device_page.h"
#include "core/devices/actors/relay_design_buttons.h"

class TTOLKElement;
class TTOLKObject;

// One channel of the design-frame relay's setup dialog as its controls show it.
struct TRelayDesignChannel {
    bool Exists = false;
    std::string Name;
    bool StateOn = false;
    bool StateKnown = false;  // the output's state was read from the device: else not shown
    bool PwrOn = false;  // configuration byte 1 bit 5
    bool Tx = false;     // bit 4: its boxes stay hidden, the bit is written back as loaded
};

// The setup dialog of a design-frame relay without its controls: names, the two channels switched
// by hand and read back, the power-on options, the device page (no manual-control option: control
// at the device is always allowed) and the frame's two button functions. Manual commands go into
// the objects at once, everything else only on Write.
class TRelayDesignSetupModel {
public:
    static constexpr int kChannels = 2;
    // Configuration byte 1: the state kept after a power failure (bit 5), Tx (bit 4).
    static constexpr int32_t kCfgByte = 1;
    static constexpr uint8_t kCfgPwrOn = 0x20;
    static constexpr uint8_t kCfgTx = 0x10;
    // The fixed message of a button function that cannot be stored.
    static constexpr const char* kInvalidButtonText = design_buttons::kInvalidText;

    // Fills every field from the element; online the states are requested at once.
    void Load(TTOLKElement& Prvek, bool Online);
    // A state box was clicked into `checked`: queues the switch command; true when the state timer
    // is to be started.
    bool CurReleBoxClick(TTOLKElement& Prvek, int32_t index, bool checked);
    void StateBoxClick(TTOLKElement& Prvek);
    // One tick of the state timer; true when every object is read.
    bool ObjReadTimerTimer(TTOLKElement& Prvek);
    void ObjCfgBoxClick() { ChangeObjConfig = true; }
    void LabelEditChange() { Page.LabelEditChange(); }
    // OK: stores the shown button function and writes names, channel options, device page and
    // functions into the element. False (nothing written) when the shown function is invalid.
    bool Write(TTOLKElement& Prvek);

    TActorDevicePage Page;
    TRelayDesignButtons Buttons;
    std::array<TRelayDesignChannel, kChannels> Channels{};
    bool Online = false;
    int32_t StateInit = 0;
    bool StateEnabled = true;
    bool ChangeObjConfig = false;

private:
    void ShowState(const TTOLKObject& object);
};
