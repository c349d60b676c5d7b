#pragma once
#include <QGroupBox>

#include <array>
#include <functional>

#include "core/devices/actors/dimm_dali_page.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class TDimmSetup2Model;
struct TDimmChannelView;

// The channel page of the second-generation dimmer setup dialog: the channel's name, level
// limits, ramps, power-on behaviour, modes and curve, shown from the dialog's shadows
// (DimmChannelView) and handing every edit to the model, after which it redraws itself.
class TDimmChannelPageBox final : public QGroupBox {
    Q_OBJECT
public:
    TDimmChannelPageBox(TDimmSetup2Model& model, QWidget* parent = nullptr);

    // Redraws the page of the model's shown channel (nothing while no channel tab is selected).
    void ShowChannel();
    // Redraws the DALI address group alone (the addressing's progress).
    void ShowDaliAddress();

    QLabel* NameLabel = nullptr;
    QLineEdit* ChannelLabelEdit = nullptr;
    QCheckBox* DisabledBox = nullptr;

    QGroupBox* LevelGroup = nullptr;
    QLabel* MinLabel = nullptr;
    QComboBox* MinCombo = nullptr;
    QSlider* MinBar = nullptr;
    QLabel* MaxLabel = nullptr;
    QComboBox* MaxCombo = nullptr;
    QSlider* MaxBar = nullptr;
    QComboBox* MinModeCombo = nullptr;
    QPushButton* DT8Button = nullptr;
    QGroupBox* LowLevelGroup = nullptr;
    QComboBox* LowLevelCombo = nullptr;

    QGroupBox* RampGroup = nullptr;
    QLabel* ManualLabel = nullptr;
    QComboBox* ManualCombo = nullptr;
    QLabel* RiseLabel = nullptr;
    QComboBox* RiseCombo = nullptr;
    QLabel* DecayLabel = nullptr;
    QComboBox* DecayCombo = nullptr;
    QLabel* FadeLabel = nullptr;
    QComboBox* FadeCombo = nullptr;

    QCheckBox* PwrOnBox = nullptr;
    QComboBox* PwrOnLevelCombo = nullptr;

    // Mode groups of byte 2 bits 7, 6 and 5 ("2.7", "2.6", "2.5").
    std::array<QGroupBox*, 3> ModeGroup{};
    std::array<QButtonGroup*, 3> ModeRadios{};
    std::array<std::array<QRadioButton*, 2>, 3> ModeRadio{};
    QComboBox* PwmPeriodCombo = nullptr;
    QCheckBox* SlowingBox = nullptr;
    QComboBox* SlowStepCombo = nullptr;

    QPushButton* CurveButton = nullptr;
    QGroupBox* VoltGroup = nullptr;
    QLabel* VoltLabel = nullptr;
    // The DALI address group of a kind-4 channel: the address serving it and the addressing of
    // its gear.
    QGroupBox* DaliAddrGroup = nullptr;
    QLabel* DaliAddrLabel = nullptr;
    QPushButton* DaliAdresaButton = nullptr;
    // What the group shows for a channel, and the addressing button's action (set by the dialog).
    std::function<TDimmDaliAddressView(int channel)> DaliAddressView;
    std::function<void(int channel)> DaliAdresaButtonClick;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowName(const TDimmChannelView& view);
    void ShowLevels(const TDimmChannelView& view);
    void ShowModes(const TDimmChannelView& view);
    // Runs an edit of the model unless the page is being filled, then redraws.
    template <class EditFn>
    void Edit(EditFn&& edit);
    void CurveEditBtnClick();
    void Dimm2DT8InfoButtonClick();
    void Mode25ComboChange();

    TDimmSetup2Model& model_;
    bool filling_ = false;
};
