#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "core/devices/actors/design_buttons_common.h"

// The two push-button functions of a design-frame shutter drive without their controls. Each
// function is a 16-byte record in the shutter link layout (configuration bytes 0-15 and 16-31);
// the dialog shows one at a time, mirrors the fields below into its controls and calls the
// handlers. A function whose controls the user did not change is kept byte for byte: encoding
// it again would map codes the controls cannot show onto others (0x32 to 0x31, Direct to Stop)
// and change what the device does.
class TSettingMap;

class TRollDesignButtons {
public:
    static constexpr int kButtons = design_buttons::kButtons;
    static constexpr int kRecordBytes = design_buttons::kRecordBytes;
    static constexpr size_t kConfigBytes = design_buttons::kConfigBytes;
    static constexpr int kItems = 8;  // Jal, Roll, Stop, Open, Close, Open + Close, Open / Stop, Close / Stop
    static constexpr int32_t kTimeMax = 0xFFFF;
    static constexpr int32_t kReversTimeMax = 0xFF;
    static constexpr int32_t kLevelMax = 200;
    static constexpr int32_t kDefaultTime = 1800;  // 90 s
    static constexpr uint8_t kCmdByTime = 5;
    static constexpr uint8_t kStartStep = 0x20;

    // The fixed captions of the action list.
    static const std::array<const char*, kItems>& ActionCaptions();
    // The item a loaded code selects, and the code an item writes.
    static int ItemOfCode(uint8_t code);
    static uint8_t CodeOfItem(int item, bool both);

    // The values of the time and position tabs, in the order the dialog reads their edits.
    enum TValue { vTime, vReversTime, vOpenPos, vOpenIncl, vClosePos, vCloseIncl, kValues };
    static int32_t MaxOf(TValue v);

    // Copies the functions out of a configuration image and shows the first one; false (the page
    // hidden, nothing shown or written) below 32 bytes.
    bool Load(const std::vector<uint8_t>& config);
    // Another function tab was chosen, after the dialog read its edits (`editsRead`): stores the
    // shown function and shows the chosen one. False when the shown function cannot be stored:
    // it then stays selected and is shown again as stored.
    bool TxButtonTabControlChange(int tab, bool editsRead);
    // The ON, OFF or active box, an action item, the stepping box or a control tab was clicked;
    // the fields hold the new values.
    void BSBoxClick();
    void ActionGroupClick();
    void StartStepBoxClick();
    void ControlTabChange(bool byTime);
    // A value edit was typed into or a value was taken from one.
    void ValueChange();
    // A spin button beside a value edit, a bar moved to `position` (200 minus the value).
    void Spin(TValue v, bool up);
    void BarChange(TValue v, int32_t position);
    // The valid action items after a change of the ON and OFF boxes.
    void UpdateButtonActions();
    bool ButtonFunctionValid() const;
    // Whether the chosen action stores value `v` on the tab that shows it: Stop (or no action)
    // stores none, a one-way action only its own side. A value it does not store would be typed,
    // said and dropped, so its controls stay disabled.
    bool Stores(TValue v) const;
    // Stores the shown function into its image; false (nothing stored) when it is invalid.
    bool StoreButtonFunction();
    // Where the functions lie in the configuration memory: each is one setting, the bytes a stored
    // function writes (what its values mean depends on its action and mode).
    static TSettingMap FunctionSettings();

    // Copies the functions into the first 32 bytes of a configuration image of that size or more.
    void Write(std::vector<uint8_t>& config) const;

    int32_t& Value(TValue v);
    int32_t Value(TValue v) const;

    bool Visible = false;
    int TxI = 0;
    std::array<std::array<uint8_t, kRecordBytes>, kButtons> TxButton{};

    // The shown function as its controls show it.
    bool Active = false;
    bool OnBox = false;
    bool OffBox = false;
    int ConvertMode = 0;  // bits 4-5 of byte 4, carried (its list stays hidden)
    int Selected = -1;    // action item, -1 none
    std::array<bool, kItems> ItemEnabled{};
    bool ByTime = false;  // the time tab, else the position tab
    bool StartStep = false;
    int32_t CmdType = 0;
    int32_t DelayIndex = 0;
    int32_t TimeIndex = kDefaultTime;
    int32_t ReversTimeIndex = 0;
    int32_t OpenPos = 0;
    int32_t OpenIncl = 0;
    int32_t ClosePos = 0;
    int32_t CloseIncl = 0;

    // The device configuration changed (the dialog writes the functions with the device page).
    bool ChangeConfig = false;

private:
    void LoadButtonFunction();
    void Touch();

    bool touched_ = false;  // the shown function's controls changed since it was shown
};
