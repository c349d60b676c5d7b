#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/devices/lightreg/luvo2_state_poll.h"
#include "core/devices/lightreg/regli_setup_shadows.h"
#include "core/setup/element_setup.h"
#include "core/setup/retr_choice.h"

class TTOLKElement;
class TTOLKObject;

// The PIR off-time index of base byte 39 as the dialog reads it: bits 0-5 where its list has the
// item, else -1 (none selected).
int32_t QuvexBm39OffTimeIndex(uint8_t byte39);

// The compact setup dialog of the four-channel presence and light regulator without its controls:
// shadows of the PIR, light-sensor, up to four regulator and the DALI application-controller
// configurations (index k of a shadow holds configuration byte k - 1, index 0 the length), the
// element box of base bytes 27 and 29-31, base byte 39, the change flags, the write-back of OK
// and the state polling. Nothing reaches the element before Write.
class TQuvexSetupModel {
public:
    static constexpr int32_t kRegulators = 4;
    static constexpr int32_t kSmallShadow = 16;  // PIR, light: length + 15 bytes
    static constexpr int32_t kRegShadow = 32;    // regulator, AC: length + 31 bytes
    static constexpr int32_t kStateStartIndex = 100;
    static constexpr uint32_t kStateTimerMs = 200;
    static constexpr int32_t kSearchModes = 3;

    using SmallShadow = std::array<uint8_t, kSmallShadow>;
    using RegShadow = std::array<uint8_t, kRegShadow>;

    // The data part of the opening: versions, features, shadows (warning about unexpected
    // configuration lengths), name, element box, repeater word, change flags and polling fields.
    void Load(TTOLKElement& element, bool online, int32_t startObjIndex);

    bool HasFeature(uint32_t mask) const { return (DeviceFeatures & mask) == mask; }
    // Whether opening reads the states at once.
    bool ReadStatesAtOnce() const { return Online && StartObjIndex >= kStateStartIndex; }

    // Panels of the element box: repeater, manual programming, visibility; the box itself is
    // shown when any of them is.
    bool RetrPanelVisible() const;
    bool ManualPanelVisible() const;
    bool SearchPanelVisible() const;
    bool ElementBoxVisible() const { return RetrPanelVisible() || ManualPanelVisible() || SearchPanelVisible(); }

    // A warning box over the dialog. Each argument is a language key unless it begins with a
    // blank; an empty caption gives the dialog's caption, an empty text "!".
    void ShowWarning(const std::string& captionKey, const std::string& textKey) const;

    void LabelEdit0Change(const std::string& text);
    // The manual-programming box or the visibility list changed.
    void CfgBoxClick(bool manProg, int32_t searchMode);
    // A repeater control was clicked (sender None: refresh from RetrCfgData).
    TRetrChoice::View RetrActiveBoxClick(TRetrChoice::Sender sender, bool checked, int32_t selectedIndex);

    // The firmware fields again (VerzeSlave), as each state refresh takes them.
    void RefreshVersions();

    // Requests fresh states of the switched-on objects and the AC object; only online.
    void ReadStateButtonClick();
    // Puts a command into the object's CMD buffer (state 64) and has the state timer read the
    // object again shiftMs sooner than after a plain request; kept in LastCmd. Only online.
    bool QueueCommand(TTOLKObject& obj, const std::vector<uint8_t>& bytes, uint32_t shiftMs);
    // One polling step of the state timer; true when every object is current (the read button
    // is enabled only then).
    bool PollStates();
    // What the state bar says: settings that differ from the device, old states, or nothing.
    TSetupStateLook StateBarLook() const;

    // The off-time list or the LED box of base byte 39 changed (index -1: none selected).
    void DebugPirOffTimeComboChange(int32_t offTimeIndex, bool ledStartOff);
    // The viewer of the configuration memory was asked for: online a read is requested, unless a
    // write is pending (it would be dropped); the viewer waits for the memory to be read.
    void ShowCfgMemButtonClick();
    // True once, when the viewer waits and the configuration memory is read.
    bool CheckShowCfgMem();

    // The write-back of OK: name, changed shadows, bytes 27, 29-31 and 39; the display flag.
    void Write();

    TTOLKElement* Prvek = nullptr;
    bool Online = false;
    int32_t StartObjIndex = 0;
    std::string Caption;

    SmallShadow NastaveniPIR{};
    SmallShadow NastaveniLight{};
    std::array<RegShadow, kRegulators> NastaveniRegLi{};
    RegShadow NastaveniDaliAc{};
    uint32_t DeviceFeatures = 0;
    int32_t PocetRegli = 0;
    int32_t VerzeSlave = 0;
    bool Regli2Used = false;
    bool isRegliServiceMode = false;

    bool ChangeLabels = false;
    bool ChangeConfig = false;
    bool ChangeBM39 = false;
    bool ChangeObjPIR = false;
    // Switch-on-only cleared the regulators' OFF reactions: on a device never read the read clears
    // them on the device's regulators too.
    bool PirReactionsCleared = false;
    bool ChangeObjRegLi = false;
    bool ChangeObjLight = false;
    bool ChangeObjDaliAC = false;

    bool DifferentCfgInDevice = false;
    int32_t OldState = -1;
    std::array<int32_t, kRegliPolledObjects> ReadStateStable{};
    std::array<uint32_t, kRegliPolledObjects> ReadStateTime{};
    bool ShowCfgMem = false;
    // The bytes of the last command queued (count byte first); empty before one.
    std::vector<uint8_t> LastCmd;

    // The element box: the name, base byte 27 (manual control only kept) and the repeater word.
    std::string DeviceName;
    TRegliDeviceBox Box;
    bool ManProgEnabled = false;
    int32_t RetrCfgData = 0;
    TRetrChoice Retr;
    // Base byte 39 as read (255 when missing), the PIR off-time index (-1: none selected) and
    // whether the LED is not prolonged after start.
    uint8_t BaseByte39 = 255;
    int32_t Bm39OffTimeIndex = -1;
    bool Bm39LedStartOff = false;

private:
    void LoadObjects();
    void LoadObject(TTOLKObject& obj);
    TRegliStatePoll Poll();
};
