#pragma once
#include <QDialog>

#include <array>
#include <cstdint>

#include "core/devices/actors/valve_setup_model.h"
#include "gui/common/typed_fields.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabBar;
class LanguageDocument;
class TActorDevicePageBox;
class TRangeSlider;
class TSettingsDialogRegistry;
class TTOLKElement;
class TValveStatePanel;

// The setup dialog of a valve drive: a tab per channel in use with the channel's name, minimum
// and maximum level and what happens beyond them, power-on, and for valve outputs the output
// mode, PWM period, output watchdog and its level; the device page; channel 1's state with a
// manual level sent at once. Only the channels changed here reach the element, and only on OK.
class TValveSetupForm : public QDialog {
    Q_OBJECT
public:
    TValveSetupForm(QWidget* owner, TTOLKElement& element, bool online, int32_t startObjIndex);

    // Fills every control. Called when the dialog is first shown.
    void FormShow();
    void setVisible(bool visible) override;
    void OKButtonClick();
    void AdvanceBitBtnClick();

    TValveSetupModel& Model() { return model_; }

    TTOLKElement* Prvek;
    bool Online;
    int32_t StartObjIndex;

    QTabBar* KanalTabControl = nullptr;
    QGroupBox* ChannelGroup = nullptr;
    QLabel* ChannelLabel = nullptr;
    QLineEdit* ChannelLabelEdit = nullptr;
    QGroupBox* MinLevelGroup = nullptr;
    TRangeSlider* MinLevelBar = nullptr;
    QLabel* MinLevelLabel = nullptr;
    QCheckBox* MinLevelUsedZeroCheckBox = nullptr;
    QCheckBox* MinLevelZeroEnabledCheckBox = nullptr;
    QGroupBox* MaxLevelGroup = nullptr;
    TRangeSlider* MaxLevelBar = nullptr;
    QLabel* MaxLevelLabel = nullptr;
    QCheckBox* MaxLevelUsedFullCheckBox = nullptr;
    QCheckBox* MaxLevel100EnabledCheckBox = nullptr;
    QCheckBox* PwrOnBox = nullptr;
    // Byte 2 bit 6: output mode "full" (0) or "low" (1).
    QGroupBox* OutputModeGroup = nullptr;
    QButtonGroup* OutputModeRadios = nullptr;
    std::array<QRadioButton*, 2> OutputModeRadio{};
    QGroupBox* PWMGroup = nullptr;
    QComboBox* PWMPeriodCombo = nullptr;
    QCheckBox* OWDTBox = nullptr;
    // The watchdog's level: user level (1), "0,0 %" (2), "100%" (3).
    QButtonGroup* OWDTRadios = nullptr;
    std::array<QRadioButton*, 3> OWDTRadio{};
    QGroupBox* ActiveLevelGroup = nullptr;
    TRangeSlider* ActiveLevelBar = nullptr;
    QLabel* ActiveLevelLabel = nullptr;
    // Channel 1's state and manual level, the diagnostics and the read-all button.
    TValveStatePanel* StatePanel = nullptr;
    TActorDevicePageBox* DevicePage = nullptr;
    QPushButton* AdvanceBitBtn = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

private:
    void FillTexts();
    void BuildTabs();
    // Shows the selected tab from the model's view.
    void ShowTab();
    void ShowLevels(const TValveChannelView& v);
    void ShowValveOutput(const TValveChannelView& v);
    // The state side of the tab shown (channel 1's state, the diagnostics, the read-all button).
    void ShowStateSide();
    void KanalTabControlChange(int index);
    // Runs a change of the model unless the dialog is being filled, then shows the tab again.
    template <class ChangeFn>
    void Change(ChangeFn&& change);
    void RateOrModeChange();
    const LanguageDocument* Lng() const;

    TValveSetupModel model_;
    TTypedFields fields_{*this};  // the new level of the state side
    bool shown_ = false;
    bool filling_ = true;  // the handlers do nothing while the controls are filled
};

// Opens the valve setup dialog from the settings-dialog registry.
int32_t OpenValveSetup(TTOLKElement& element, bool online, int32_t startObjIndex);
// Registers the valve setup dialog for the valve element class.
void RegisterValveSetupForm(TSettingsDialogRegistry& registry);
