#pragma once
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/devices/lightreg/luvo2_profiles.h"

class ICfgRecEditorPort;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TLuvo2SetupForm;
class TLuvo2SetupModel;

// Puts profile items into a combo box (item data = the code) and selects the item at select;
// a list the user has dropped down is left alone.
void PutProfileItems(QComboBox* combo, const std::vector<TProfileItem>& items, int select);

// The device profiles of the second-generation regulator's settings page: the PIR profile, per
// regulator its PIR-control profile, regulator profile and DALI transmission button, the number
// of regulators in use and the configuration-record editor. Every choice goes into the model's
// shadows; nothing reaches the device here.
class TLuvo2SettingsPage final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRegulators = 4;
    static constexpr int kFilling = 1000;

    TLuvo2SettingsPage(TLuvo2SetupForm& form, QWidget* parent = nullptr);
    ~TLuvo2SettingsPage() override;

    // At opening: texts and the PIR profile list, then both refreshes.
    void DeviceProfileInit();
    // The PIR profile combo and the four PIR-control combos from the shadows.
    void UpdatePirProfile();
    // Count radios, regulator tabs, regulator profile combos and transmission buttons, then
    // UpdatePirProfile.
    void UpdateRegliCount();

    // The device-profile combo: marks the device's settings changed.
    void DevProfileComboChange();
    // The PIR profile combo (regulator -1) and the PIR-control combos (regulator 0..3).
    void DevProfilePirComboChange(int32_t regulator, int index);
    // A count radio (its Tag, step 0) or the "-" / "+" button (step -1 / +1).
    void DevProfileRegCount1BoxClick(int32_t tag, int32_t step);
    void DevProfileReg0ModeComboChange(int32_t regulator, int index);
    void DevProfileReg0TxModeBtnClick(int32_t regulator);
    void CfgRecListBtnClick();
    // Enabled while the record editor would open; otherwise its hint says why not.
    void UpdateCfgRecListBtn();

    // The configuration-record editor (tests put a fake in).
    std::unique_ptr<ICfgRecEditorPort> Editor;

    QLabel* DevProfileLabel = nullptr;
    QComboBox* DevProfileCombo = nullptr;

    QGroupBox* PirProfileGroup = nullptr;
    QLabel* PirProfileLabel = nullptr;
    QComboBox* PirProfileCombo = nullptr;

    QGroupBox* RegliGroup = nullptr;
    QLabel* CountLabel = nullptr;
    std::array<QRadioButton*, kRegulators + 1> CountRadios{};
    QPushButton* CountMinusBtn = nullptr;
    QPushButton* CountPlusBtn = nullptr;
    QPushButton* CfgRecListBtn = nullptr;

    // One row per regulator: its profile, its DALI transmission and its reaction to the PIR.
    struct TRegliPanel {
        QLabel* ProfileLabel = nullptr;
        QComboBox* ProfileCombo = nullptr;
        QPushButton* TxModeBtn = nullptr;
        QLabel* PirControlLabel = nullptr;
        QComboBox* PirControlCombo = nullptr;
    };
    std::array<TRegliPanel, kRegulators> Panels{};
    // Whether regulator r's row is shown (in use or enabled).
    bool PanelShown(int r) const;

protected:
    // A shown page reflects edits made on the PIR and regulator pages meanwhile.
    void showEvent(QShowEvent* event) override;

private:
    void Build();
    void FillRegliProfileCombo(int32_t regulator, QComboBox* combo);
    void RefreshAfterRegliChange();

    TLuvo2SetupForm& form_;
    TLuvo2SetupModel& model_;
    int pirTag_ = 0;    // the PIR profile group is being filled
    int regliTag_ = 0;  // the regulator group is being filled
    std::vector<TProfileItem> pirItems_;
    std::array<int64_t, kRegulators> pirControlKey_{-1, -1, -1, -1};
    std::array<std::vector<TProfileItem>, kRegulators> pirControlItems_{};
};

// Puts the settings page's profile groups on the dialog's settings page and hangs them on its
// hooks: the opening fills them, a PIR page refresh refreshes the PIR profiles first, and a
// regulator page refresh the regulator count, tabs and profiles first.
TLuvo2SettingsPage* AttachLuvo2SettingsPage(TLuvo2SetupForm& form);
