#pragma once
#include <QWidget>

#include <array>

#include "core/devices/lightreg/luvo_pir_cfg.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTimer;
class TLuvoSetupForm;
class TLuvoSetupModel;
class TTypedFields;
class TLuvoSpinEdit;
class TLuvoTxGroup;

// The PIR page of the first-generation sensor's setup dialog: light threshold, time,
// insensitivity, trimmer options, mode, power-up and transmission of the PIR object, and the
// actions on the device's own regulator when presence starts and ends. Every edit goes through
// the PIR rules into the model's shadow; nothing reaches the device here.
class TLuvoPirPage final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kChangeDelayMs = 1500;

    // The light and time edits are declared to the dialog's typed fields; the insensitivity box
    // is taken by the same pause in typing.
    TLuvoPirPage(TLuvoSetupModel& model, TTypedFields& fields, QWidget* parent = nullptr);

    // Fills the page from the shadow; ignored while already filling. A field being typed into
    // keeps its text.
    void UpdatePirPage();
    // The state display's refresh: only while nobody is typing (no typed value waits).
    void UpdateFromState();
    // Takes what waits typed in the insensitivity box; its text stays while it has the focus.
    void TakeSens();

    QGroupBox* ParamGroup = nullptr;
    QLabel* TimeLabel = nullptr;
    TLuvoSpinEdit* TimeEdit = nullptr;
    QLabel* LightLabel = nullptr;
    TLuvoSpinEdit* LightEdit = nullptr;
    QLabel* SensLabel = nullptr;
    QSpinBox* SensEdit = nullptr;
    QLabel* ModeLabel = nullptr;
    QComboBox* ModeCombo = nullptr;
    QCheckBox* TrimBox = nullptr;
    QCheckBox* TcBox = nullptr;
    QCheckBox* PonBox = nullptr;
    std::array<QCheckBox*, 3> SensorBoxes{};  // debug area

    TLuvoTxGroup* TxGroup = nullptr;

    QGroupBox* RegControlGroup = nullptr;
    QGridLayout* RegliRows = nullptr;  // the regulator page puts the start level and its times here
    QCheckBox* TModeBox = nullptr;
    QGroupBox* OnGroup = nullptr;
    QGroupBox* OffGroup = nullptr;
    // Per group, by TLuvoActField: mode, normal-time action, low-time action.
    std::array<QComboBox*, kLuvoActFields> OnCombos{};
    std::array<QComboBox*, kLuvoActFields> OffCombos{};
    std::array<QLabel*, kLuvoActFields> OnLabels{};
    std::array<QLabel*, kLuvoActFields> OffLabels{};

    QTimer* PirChangeTimer = nullptr;  // the dialog's pause in typing

private:
    void BuildControls();
    QGroupBox* ActionGroup(std::array<QComboBox*, kLuvoActFields>& combos, std::array<QLabel*, kLuvoActFields>& labels);
    void SetTexts();
    void PirBoxClick();
    void TrimBoxClick();
    void Spin(QLineEdit* edit, void (*step)(TLuvoSetupModel&, bool), bool up);
    bool Idle() const;

    TLuvoSetupModel& model_;
    TTypedFields& fields_;  // the dialog's
    bool filling_ = false;
    bool sensTyped_ = false;  // a number typed into the insensitivity box waits to be taken
};

// Puts a PIR page on the dialog's PIR sheet (its sensor boxes into the debug area) and hangs it
// on the dialog's hooks.
TLuvoPirPage* AttachLuvoPirPage(TLuvoSetupForm& form);
