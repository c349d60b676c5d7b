#pragma once
#include <QGroupBox>

#include <array>

class QBoxLayout;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTimer;
class QToolButton;
class TDimm1SetupModel;
class TTypedFields;

// The channel group of the first-generation dimmer setup dialog: the channel's name, minimum
// level, ramps, low-level time, power-on behaviour, modes and DALI address, shown from the
// dialog's shadows (Dimm1ChannelView) and handing every edit to the model, after which it redraws
// itself. The low-level time is a field of the dialog's typed-field binding (whose typing pause is
// kProcessMs): taken after the pause, on leaving the edit, by the spin buttons, and before the
// dialog changes the tab or closes with OK.
class TDimm1ChannelBox final : public QGroupBox {
    Q_OBJECT
public:
    static constexpr int kProcessMs = 2000;

    TDimm1ChannelBox(TDimm1SetupModel& model, TTypedFields& fields, QWidget* parent = nullptr);

    // Redraws the page of the model's shown channel (nothing on the all-channels tab).
    void ShowChannel();
    // Applies a low-level time still being typed. False while the edit holds a time that cannot
    // be read: the text stays as typed, marked, and nothing is stored. One beyond the field keeps
    // the nearest it holds. The dialog's binding holds both.
    bool ApplyPendingEdit();

    QLabel* NameLabel = nullptr;
    QLineEdit* ChannelLabelEdit = nullptr;
    QCheckBox* DisabledBox = nullptr;

    QGroupBox* MinLevelGroup = nullptr;
    QSlider* MinLevelBar = nullptr;
    QLabel* MinLevelLabel = nullptr;

    QGroupBox* TimeGroup = nullptr;
    QLabel* ManualLabel = nullptr;
    QComboBox* ManualCombo = nullptr;
    QLabel* RiseLabel = nullptr;
    QComboBox* RiseCombo = nullptr;
    QLabel* DecayLabel = nullptr;
    QComboBox* DecayCombo = nullptr;
    // The fade list the shared ramp filler keeps its key on; this generation never shows it.
    QLabel* FadeLabel = nullptr;
    QComboBox* FadeCombo = nullptr;

    QGroupBox* LowLevelGroup = nullptr;
    QLineEdit* Delay2Edit = nullptr;
    QToolButton* Delay2SpinUp = nullptr;
    QToolButton* Delay2SpinDown = nullptr;
    QTimer* ProcessTimer = nullptr;  // the binding's typing pause

    QCheckBox* PwrOnBox = nullptr;

    // Mode groups of byte 2 bits 7, 6 and 5 ("2.7", "2.6", "2.5").
    std::array<QGroupBox*, 3> ModeGroup{};
    std::array<QButtonGroup*, 3> ModeRadios{};
    std::array<std::array<QRadioButton*, 2>, 3> ModeRadio{};
    QComboBox* Mode25Combo = nullptr;

    QGroupBox* DaliAddrGroup = nullptr;
    QComboBox* DaliAdresaCombo = nullptr;
    // Starts the DALI addressing of the channel; the dialog enables it and shows its progress.
    QPushButton* DaliAdresaButton = nullptr;

private:
    void BuildNames();
    void BuildLevels(QBoxLayout* column);
    void BuildTimes(QBoxLayout* column);
    void BuildModes(QBoxLayout* column);
    void FillTexts();
    // Runs an edit of the model unless the page is being filled, then redraws.
    template <class EditFn>
    void Edit(EditFn&& edit);
    void Delay2Spin(bool up);
    void Mode25ComboChange(int index);

    TDimm1SetupModel& model_;
    TTypedFields& fields_;
    bool filling_ = false;
};
