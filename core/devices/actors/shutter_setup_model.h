#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/devices/actor_device_page.h"
#include "core/devices/actors/roll_control_state.h"
#include "core/setup/typed_value.h"

class TTOLKElement;
class TTOLKObject;

// Whether a channel's configuration is of a drive in use: the first four get a tab of their own.
bool RollChannelInUse(std::span<const uint8_t> config);

// One channel of the shutter setup dialog: a working copy of the object's configuration and
// name, and the values of its manual control.
struct TRollObj {
    static constexpr int32_t kConfigBytes = 10;

    TTOLKObject* Z9Object = nullptr;  // the channel's object, null for an unused slot (not owned)
    std::array<uint8_t, kConfigBytes> Config{};
    int32_t NastaveniVelikost = 0;    // configuration bytes the object holds, at most 10
    std::string JmenoKanalu;
    bool ChangeLabel = false;
    bool ChangeObjConfig = false;
    // Manual control: target position and tilt (0..200 in 0.5 %), run time (0.05 s) and the
    // state reads still wanted.
    uint8_t ActPos = 0;
    uint8_t ActIncl = 0;
    uint16_t GoTimer = 0;
    int32_t TimeToRead = 0;
    int32_t ReadCnt = 0;

    bool Holds(int32_t byte) const { return byte >= 0 && byte < NastaveniVelikost; }
};

// The shutter setup dialog without its controls: a page per channel in use with its name, its
// six timing values, the swapped relays and the power-on behaviour, and the device page. The
// dialog mirrors the fields into its controls and calls the handlers; the element changes only
// on Write.
class TRollSetupModel : public TRollControlState {
public:
    static constexpr int32_t kSlots = 8;
    static constexpr int32_t kTabChannels = 4;

    // Configuration bytes of a channel.
    static constexpr int32_t kSwapByte = 2;      // bit 7 swap relays, bits 5-4 power-on run
    static constexpr int32_t kInclHystByte = 3;  // bits 6-0, 0.05 s
    static constexpr int32_t kInclScaleByte = 4; // 0.05 s
    static constexpr int32_t kPosScaleByte = 5;  // 1 s
    static constexpr int32_t kStepOnByte = 6;    // 0.05 s
    static constexpr int32_t kStepOffByte = 7;   // 0.05 s
    static constexpr int32_t kStepMaxByte = 8;   // steps + 1
    static constexpr int32_t kPriorityByte = 9;  // bits 7-6 mode, bits 5-0 value
    static constexpr std::array<int32_t, 6> kEditBytes = {kInclHystByte, kInclScaleByte, kPosScaleByte,
                                                          kStepOnByte,   kStepOffByte,   kStepMaxByte};
    static constexpr uint8_t kInclHystMask = 0x7F;
    static constexpr uint8_t kSwapRelays = 0x80;
    static constexpr uint8_t kRunMask = 0x30;
    static constexpr uint8_t kRunUp = 0x20;
    static constexpr uint8_t kModeMask = 0xC0;
    static constexpr uint8_t kPriorityMask = 0x3F;
    static constexpr std::array<uint8_t, 3> kRunValues = {0x00, 0x20, 0x30};
    static constexpr std::array<uint8_t, 4> kModeValues = {0x00, 0x40, 0x80, 0xC0};
    static constexpr int32_t kPriorityValues = 64;

    // Base memory bytes 14-15 when the image holds them, else -1.
    static int32_t FirmwareVersion(const TTOLKElement& Prvek);
    // Whether the device's channels carry the power-on behaviour and the swapped relays.
    static bool Extended(int32_t family, int32_t version);

    // Fills the slots, the tabs and the device page from the element and shows the start channel.
    void FormShow(TTOLKElement& Prvek, bool Online, int32_t StartObjIndex);
    // Marks changed tabs and fills what the shown channel's page displays.
    void ShowChannel();
    // Another tab was chosen (a pending edit is to be taken before).
    void KanalTabControlChange(int32_t tab);

    // A channel edit is being typed into: true when its value is to be taken later.
    bool EditChange(int32_t byte);
    // Takes the typed text of a channel edit: unreadable leaves the byte unchanged, a value
    // outside the field's range keeps the nearest count the byte holds. The channel is marked
    // changed only when the byte's value changed.
    TTypedOutcome ApplyChannelEdit(int32_t byte, std::string_view text);
    // One step of a spin button beside a channel edit.
    void StepChannelValue(int32_t byte, bool up);
    void ReverseModeBoxClick(bool checked);
    // A power-on list changed: the values the three lists now show (-1 where none is selected).
    void PowerOnChange(int32_t run, int32_t mode, int32_t priority);
    // The shown channel's name was edited.
    void ChannelLabelEditChange(const std::string& text);

    // Names, the changed channel configurations and the device page into the element.
    void Write(TTOLKElement& Prvek);

    // ---- manual control and state of the shown channel (shutter_setup_control.cpp) ----
    static constexpr std::array<int32_t, 3> kControlTags = {kGoTimeTag, kActPosTag, kActInclTag};
    static constexpr int32_t kGoTimeMin = 10;      // 0.5 s
    static constexpr int32_t kGoTimeMax = 11940;   // 597 s
    static constexpr uint32_t kObjReadMs = 150;    // the state timer's interval
    static constexpr uint32_t kRoundMs = 2000;     // a polling round is due after this

    // The command bytes a button puts into the channel's command buffer (empty for the read).
    static std::vector<uint8_t> CommandBytes(TRollButton button, const TRollObj& slot);
    // A command or the read button: queues it for the shown channel (online, not while the state
    // timer works).
    void ActButtonsClick(TRollButton button) override;
    // Asks for the state of every channel not busy with a command.
    void ReadAllStateButtonClick();
    TTypedOutcome ApplyControlEdit(int32_t tag, std::string_view text) override;
    void StepControlValue(int32_t tag, bool up) override;
    // A bar's thumb moved to `position` (200 minus the target).
    void ActPosBarChange(int32_t tag, int32_t position) override;
    // The text of a control edit: position and tilt in percent with one decimal, the run time
    // as a time.
    std::string ControlText(int32_t tag) const override;
    // The text a control edit shows for a value of its tag.
    static std::string ControlValueText(int32_t tag, int32_t value);
    // Where a bar's thumb stands: 200 minus the target.
    int32_t BarPosition(int32_t tag) const override;
    bool HasChannel() const override { return ShownIndex >= 0; }
    // The state timer starts: time is counted from now.
    void StartObjRead();
    // One tick of the state timer: follows the states read and asks for more while a drive moves.
    void ObjReadTimerTimer();

    uint32_t ObjReadTag = 0;          // milliseconds since the last polling round
    bool ReadAllVisible = false;

    // The text of a channel edit for its byte.
    std::string EditText(int32_t byte) const;
    // The text a channel edit shows for a stored byte value.
    static std::string ValueText(int32_t byte, uint8_t value);

    TRollObj* Shown() { return ShownIndex >= 0 ? &RollObj[static_cast<size_t>(ShownIndex)] : nullptr; }
    const TRollObj* Shown() const { return ShownIndex >= 0 ? &RollObj[static_cast<size_t>(ShownIndex)] : nullptr; }

    // ---- the dialog ----
    TActorDevicePage Page;
    std::array<TRollObj, kSlots> RollObj{};
    bool Online = false;
    int32_t StartObjIndex = 0;
    int32_t RollCount = 0;
    int32_t Family = 0;
    int32_t VerzeMaster = -1;
    bool ExtendedObjRoll = false;
    int32_t StateInit = 0;
    bool ChangeObjConfig = false;

    // ---- the tabs: one per channel in use, in channel order ----
    struct TTab {
        int32_t Channel = 0;   // object index
        bool Marked = false;   // "*" in front of the caption
    };
    std::vector<TTab> Tabs;
    int32_t TabIndex = -1;     // the selected tab, -1 none

    // ---- the shown channel's page ----
    int32_t ShownIndex = -1;   // the channel group's Tag: the shown object index, -1 none
    bool SwapVisible = false;
    bool SwapEnabled = false;
    bool SwapChecked = false;
    bool PowerOnVisible = false;
    int32_t RunValue = -1;                 // the run list's selected value, -1 none
    std::vector<uint8_t> ModeItems;        // the values the mode list offers
    int32_t ModeValue = -1;
    bool PriorityVisible = false;
    int32_t PriorityValue = 0;

private:
    struct TLimits {
        uint8_t Bits;
        int32_t Max;
        int64_t UnitNanos;
    };
    static TLimits LimitsOf(int32_t byte);
    void StoreCount(TRollObj& slot, int32_t byte, int32_t count);
    void ShowState(const TTOLKObject& object);
    uint32_t lastTickMs_ = 0;
};
