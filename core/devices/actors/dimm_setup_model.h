#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/devices/actor_device_page.h"
#include "core/devices/dimm_state_model.h"
#include "core/model/cfg_record.h"
#include "core/model/combo_lists.h"

class TDALIAC;
class TTOLKElement;
class TTOLKObject;

// The power-on list's choice `data` in a channel's configuration, as the channel page sets it:
// 0x200 keeps the state after a power failure; else the state is not kept, and in the
// second-generation layout (`defV3`) bit 4 of byte 2 says whether a level 0x100 | level is set
// (into byte 7); in the older layout a DALI output of firmware `fwVer` 4.05 and up keeps the bit
// alone.
void DimmChoosePwrOnLevel(std::span<uint8_t> config, int32_t data, bool defV3, int32_t fwVer);

// Whether both dimmer setups offer "Advance" (a tab for every channel) on a device whose first
// channel is of kind `kind0`: DALI outputs, and in the developer's advanced functions power
// stages and the PWM family's outputs.
bool DimmAdvanceOffered(int32_t kind0, bool pwmFamily);

// A channel switched on or off in its flags byte, as both setups switch it: off clears bit 6
// with bit 7, on sets bit 7 alone.
void DimmSetEnabled(uint8_t& flags, bool enabled);

// The minimum or maximum level chosen in a channel's configuration of the second-generation
// layout (`defV3`; the older layout has no maximum): where the limits were read from the device
// (`limitsKnown`) the other limit follows so that the minimum never stands above the maximum.
void DimmChooseLimit(std::span<uint8_t> config, bool maximum, int32_t level, bool defV3, bool limitsKnown);

// One tab of the dialog's tab row: a channel (0..3), all channels (-1) or the DALI
// application controller (-2).
struct TDimmSetupTab {
    int32_t Object = 0;
    std::string Caption;
};

// The setup dialog of second-generation dimmers and DALI gateways without its controls: shadows
// of the channel configurations, names and configuration memory, the device page with the
// power-on action, the tab row, the channel page's edits and the write-back on OK. Nothing
// reaches the element before Write, except the DALI application controller, which its model
// edits in place and Close restores unless OK kept it.
class TDimmSetup2Model final : public IDimmStateModel {
public:
    static constexpr int32_t kChannels = 4;
    static constexpr int32_t kShadowBytes = 11;
    static constexpr int32_t kNames = 8;
    static constexpr int32_t kCfgMemBytes = 32;
    static constexpr int32_t kAllChannelsTab = -1;
    static constexpr int32_t kDaliTab = -2;
    static constexpr int32_t kNoChannel = -100;
    static constexpr int32_t kOptionByte = 39;
    // Curve editor modes below and from firmware 5.16.
    static constexpr int32_t kCurveModeOld = 0x2D8;
    static constexpr int32_t kCurveModeNew = 0x6D8;

    using Shadow = std::array<uint8_t, kShadowBytes>;

    TDimmSetup2Model();
    ~TDimmSetup2Model() override;
    TDimmSetup2Model(const TDimmSetup2Model&) = delete;
    TDimmSetup2Model& operator=(const TDimmSetup2Model&) = delete;

    // Takes the shadows of the element, builds the tab row and selects the tab of StartObjIndex.
    void Load(TTOLKElement& Prvek, bool Online, int32_t StartObjIndex, bool DefV2, bool DefV3);
    // Puts the shadows into the element (OK, without the display flag). False when the curves
    // did not fit into the configuration memory (everything else is written).
    bool Write(TTOLKElement& Prvek);
    // The dialog closes (after OK or not): a controller change that OK did not keep is undone.
    void Close();

    // The dialog's caption: "Setting - " the device type and its ID.
    std::string Caption() const;

    // ---- tab row ----
    void BuildTabs(bool first);
    void SelectTab(int32_t index);
    // The object of the selected tab.
    int32_t ShownObject() const;
    // The channel whose page is shown, kNoChannel on the other tabs.
    int32_t ShownChannel() const;
    // "Advance": every configured channel gets its tab.
    void AdvanceBitBtnClick();

    // ---- device page (bytes 27, 29-31 and the power-on action in byte 39) ----
    void LabelEditChange() { Page.LabelEditChange(); }
    void ConfigClick() { Page.ConfigClick(); }
    void PwrOnActionChange(int32_t data);

    // ---- channel page: each edits the shown channel's shadow and marks it ----
    void ChannelLabelEditChange(const std::string& text);
    void SetPwrOnBox(bool keepState);
    void SetPwrOnLevel(int32_t data);
    void SetSlowingChanges(bool on);
    void SetMinLevelMode(int32_t data);
    // A mode group (bit 5, 6 or 7 of byte 2) chose item 0 or 1.
    void SetModeBit(int32_t bit, int32_t item);
    void SetManualTime(int32_t data);
    // An item of the rise, decay or fade list (its data) was chosen.
    void SetRamp(int32_t itemData);
    void SetMinLevel(int32_t level);
    void SetMaxLevel(int32_t level);
    // The low-level time list's data, in tenths of a second.
    void SetLowLevelTime(int32_t tenths);
    void SetDisabled(bool disabled);
    // The slowing-changes step (0..7) or the PWM period code chosen for OK.
    void SetSlowStep(int32_t step);
    void SetPwmPeriod(int32_t code);

    // ---- curve of the shown channel ----
    int32_t CurveMode() const;
    int32_t CurveIndex(int32_t channel) const { return channel * 2; }
    uint8_t CurveMinLevel(int32_t channel) const;
    uint8_t CurveMaxLevel(int32_t channel) const;
    bool HasCfgRec() const { return CfgRecUsed; }
    // The record list the curve editor writes into; nullptr when the memory keeps no records.
    TTOLKCfgRecord::Head* CurveRecords() { return CfgRecUsed ? &CfgRec : nullptr; }
    void CurveWritten() { ChangeCfgMem = true; }

    // ---- what the page rules need ----
    int32_t Kind(int32_t channel) const override;
    bool Enabled(int32_t channel) const override;
    bool IsColour(int32_t channel) const override;
    int32_t Family() const { return family_; }
    // The family code with bit 15 of the ID (the single-output families compare it).
    int32_t FamilyBits() const { return familyBits_; }
    bool HasDaliAC() const;
    TTOLKObject* ChannelObject(int32_t channel) const override;

    // ---- what the state groups need ----
    TTOLKElement* StateElement() const override { return Prvek; }
    bool StateOnline() const override { return Online; }
    bool FirstGeneration() const override { return false; }
    bool StateDefV3() const override { return DefV3; }
    std::string ChannelName(int32_t channel) const override;
    bool PwmFamily() const override;
    int32_t ShadowColourMode(int32_t channel) const override;
    int32_t StateTab() const override { return ShownObject(); }
    TTOLKObject* DaliControllerObject() const override;
    std::string DaliAskCaption() const override { return Caption(); }
    // Step of slowing changes and PWM period as shown: the chosen one, else base byte 39's.
    int32_t SlowStep() const;
    int32_t PwmPeriod() const;

    TTOLKElement* Prvek = nullptr;
    bool Online = false;
    int32_t StartObjIndex = 0;
    bool DefV2 = false;
    bool DefV3 = false;

    std::array<Shadow, kChannels> ChannelCfgShadow{};
    std::array<std::string, kNames> JmenoKanalu{};
    std::array<uint8_t, kCfgMemBytes> CfgMem{};
    bool CfgRecUsed = false;
    TTOLKCfgRecord::Head CfgRec;
    std::unique_ptr<TDALIAC> DaliAC;

    TActorDevicePage Page;
    std::array<bool, kChannels> ChangeObjConfig{};
    bool ChangeCfgMem = false;
    bool ChangeObjDaliAC = false;

    // Power-on action (families 0x38 and 0x3F).
    bool PwrOnActionEnabled = false;
    std::string PwrOnActionLabel;
    std::vector<ComboListItem> PwrOnActionItems;
    int32_t PwrOnActionData = 0;

    std::optional<int32_t> SlowStepChosen;
    std::optional<int32_t> PwmPeriodChosen;

    std::vector<TDimmSetupTab> Tabs;
    int32_t TabIndex = -1;
    bool AdvanceVisible = false;
    bool Advanced = false;

private:
    Shadow* Shown();
    void Changed();
    // Whether the channel's limits were read from the device (else one limit does not move the other).
    bool LimitsKnown(int32_t channel) const;
    void LoadPowerOnAction();
    uint8_t BaseByte(int32_t index) const;

    int32_t family_ = 0;
    int32_t familyBits_ = 0;
};
