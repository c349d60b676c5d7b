#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/devices/actor_device_page.h"
#include "core/devices/dimm_state_model.h"
#include "core/model/combo_lists.h"
#include "core/setup/typed_value.h"

class TTOLKElement;
class TTOLKObject;

// One tab of the dialog's tab row: a channel 0..3, or all channels (-1).
struct TDimm1SetupTab {
    int32_t Channel = 0;
    std::string Caption;
};

// The setup dialog of first-generation dimmers and radio-to-DALI gateways without its controls:
// shadows of the channels' seven configuration bytes, of their names and of the configuration
// memory's first 32 bytes (the DALI addresses), the device page with the power-on action or the
// PWM period in base byte 39, the tab row, the channel page's edits and the write-back on OK.
// Nothing reaches the element before Write, which writes only what was edited.
class TDimm1SetupModel final : public IDimmStateModel {
public:
    static constexpr int32_t kChannels = 4;
    static constexpr int32_t kShadowBytes = 7;
    static constexpr int32_t kCfgMemBytes = 32;
    static constexpr int32_t kAllChannels = -1;
    static constexpr int32_t kOptionByte = 39;
    static constexpr uint32_t kMaxLowLevel = 65535;
    static constexpr int32_t kDaliGroups = 16;
    // Channel kinds of configuration byte 0.
    static constexpr int32_t kKindDimmer = 3;
    static constexpr int32_t kKindDali = 4;
    static constexpr int32_t kKindController = 5;

    using Shadow = std::array<uint8_t, kShadowBytes>;

    TDimm1SetupModel();

    // Takes the shadows of the element (whose firmware values are derived afresh), builds the tab
    // row and selects the tab of StartObjIndex; every change flag is cleared.
    void Load(TTOLKElement& Prvek, bool Online, int32_t StartObjIndex);
    // OK: puts what was edited into the element, marks it to be written and the display changed.
    void Write(TTOLKElement& Prvek) const;

    // ---- tab row ----
    void SelectTab(int32_t index);
    // The channel of the selected tab; kAllChannels on the all-channels tab or without tabs.
    int32_t ShownChannel() const;
    // "Advance": a tab for every channel object, enabled or not, and the all-channels tab shown.
    void AdvanceBitBtnClick();

    // ---- device page and base byte 39 ----
    void PwrOnActionChange(int32_t data);
    // The PWM period chooser picked a period (its inviting first item changes nothing).
    void Mode25ComboChange(int32_t code);

    // ---- channel page: each edits the shown channel's shadow and marks it ----
    void ChannelLabelEditChange(const std::string& text);
    void SetManualTime(int32_t code);
    // An item of the rise or decay list (its data) was chosen.
    void SetRamp(int32_t itemData);
    // A mode group (bit 5, 6 or 7 of byte 2) chose item 0 or 1.
    void SetModeBit(int32_t bit, int32_t item);
    void SetPwrOnBox(bool keepState);
    void SetMinLevel(int32_t level);
    void SetDisabled(bool disabled);
    // The DALI address list of a DALI channel chose the address byte.
    void DaliAdresaChange(int32_t address);

    // ---- low-level time of the shown channel (bytes 5-6, tenths of a second) ----
    uint32_t Delay2Index() const;
    // Reads a typed time: an unreadable one changes nothing, one beyond kMaxLowLevel (or below 0)
    // keeps the nearest the bytes hold.
    TTypedOutcome ParseLowLevelTime(std::string_view text);
    // The spin buttons.
    void StepLowLevelTime(bool up);
    // The low-level time typed as text, in tenths: the smallest n with seconds - n x 0.1 <= 0.04,
    // within 0..kMaxLowLevel; false for an unreadable text.
    static bool LowLevelTenths(std::string_view text, uint32_t& tenths);
    // The same count not limited to the field.
    static bool LowLevelCount(std::string_view text, int64_t& tenths);

    // ---- what the page needs ----
    int32_t Kind(int32_t channel) const override;
    bool Enabled(int32_t channel) const override;
    // The family code with bit 15 of the ID (0x2D0000 is family 0x2D).
    int32_t FamilyBits() const { return familyBits_; }
    int32_t FW2Ver() const { return fw2Ver_; }
    // Whether the element's configuration memory holds the byte.
    bool CfgMemHolds(int32_t index) const { return index < cfgMemLength_; }
    // Bytes of the channel object's stored configuration: an edit of a byte beyond them is not kept.
    int32_t ConfigLength(int32_t channel) const;
    // Whether the channel object's own stored configuration has it enabled.
    bool StoredEnabled(int32_t channel) const;
    // The DALI address byte of a channel in the configuration memory.
    static int32_t DaliAddressByte(int32_t channel) { return 9 + 2 * channel; }
    static int32_t DaliFlagsByte(int32_t channel) { return 8 + 2 * channel; }
    // The period the chooser holds, -1 when the base image has no byte 39.
    int32_t PwmPeriod() const { return pwmPeriod_; }
    // The DALI button: visible, and enabled.
    bool DaliButtonVisible() const;
    bool DaliButtonEnabled() const;

    // ---- what the state groups need ----
    TTOLKElement* StateElement() const override { return Prvek; }
    bool StateOnline() const override { return Online; }
    bool FirstGeneration() const override { return true; }
    bool StateDefV3() const override { return false; }
    TTOLKObject* ChannelObject(int32_t channel) const override;
    std::string ChannelName(int32_t channel) const override;
    bool PwmFamily() const override;
    bool IsColour(int32_t) const override { return false; }
    int32_t ShadowColourMode(int32_t) const override { return 0; }
    int32_t StateTab() const override { return ShownChannel(); }
    TTOLKObject* DaliControllerObject() const override { return nullptr; }
    // The main window's caption, as over the program's other questions.
    std::string DaliAskCaption() const override;

    TTOLKElement* Prvek = nullptr;
    bool Online = false;
    int32_t StartObjIndex = 0;

    std::array<Shadow, kChannels> ChannelCfgShadow{};
    std::array<std::string, kChannels> JmenoKanalu{};
    std::array<uint8_t, kCfgMemBytes> CfgMem{};

    TActorDevicePage Page;
    std::array<bool, kChannels> ChangeObjConfig{};
    bool ChangeCfgMem = false;
    // The DALI channels (a bit each) switched in the configuration memory by their box: on a
    // device never read the read switches them in the device's memory too.
    uint8_t DaliSwitched = 0;

    // Power-on action (family 0x38 from second firmware 0x201).
    bool PwrOnActionVisible = false;
    bool PwrOnActionEnabled = false;
    std::vector<ComboListItem> PwrOnActionItems;
    int32_t PwrOnActionData = 0;

    // The DALI address list: "Group g" with the address byte 0x80 + 2g.
    std::vector<ComboListItem> DaliAddresses;

    std::vector<TDimm1SetupTab> Tabs;
    int32_t TabIndex = -1;
    bool AdvanceVisible = false;

private:
    Shadow* Shown();
    void Changed();
    void BuildTabs(bool everyChannel);
    void LoadPowerOnAction();
    uint8_t BaseByte(int32_t index) const;
    void StoreLowLevel(uint32_t tenths);

    std::array<int32_t, kChannels> configLength_{};
    int32_t familyBits_ = 0;
    int32_t fw2Ver_ = 0;
    int32_t cfgMemLength_ = 0;
    int32_t objectCount_ = 0;
    int32_t pwmPeriod_ = -1;
};
