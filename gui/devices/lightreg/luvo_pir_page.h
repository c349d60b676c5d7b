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
class TTypedFieldNotes;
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

    TLuvoPirPage(TLuvoSetupModel& model, TTypedFieldNotes& notes, QWidget* parent = nullptr);

    // Fills the page from the shadow; ignored while already filling.
    void UpdatePirPage();
    // The state display's refresh: only while nobody is typing (no typed value waits).
    void UpdateFromState();

    // The typed values (PirChangeTimerTimer), also run when an edit is left while the timer runs.
    void PirChangeTimerTimer();
    void PirEditChange();
    // `edit` the edit whose editing ended (null: none in particular).
    void PirEditExit(const QWidget* edit = nullptr);
    // A typed value that waits, or one that could not be read and still stands in its edit, is
    // read now; false (with the message, the edit focused and its text kept) when it cannot be:
    // then a click is not taken, and OK writes nothing.
    bool ApplyPending();
    // Focuses the edit whose value could not be read, its text selected.
    void FocusInvalid();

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

    QTimer* PirChangeTimer = nullptr;

private:
    void BuildControls();
    QGroupBox* ActionGroup(std::array<QComboBox*, kLuvoActFields>& combos, std::array<QLabel*, kLuvoActFields>& labels);
    void SetTexts();
    void PirBoxClick();
    void TrimBoxClick();
    void Spin(void (*step)(TLuvoSetupModel&, bool), bool up);
    void ShowInvalid(QLineEdit* edit);
    void ShowKeepingTyped();
    bool Idle() const;

    TLuvoSetupModel& model_;
    TTypedFieldNotes& notes_;  // the dialog's: a value kept as the nearest its field holds is said at OK
    bool filling_ = false;
    QLineEdit* invalidEdit_ = nullptr;  // the edit whose typed value could not be taken
};

// Puts a PIR page on the dialog's PIR sheet (its sensor boxes into the debug area) and hangs it
// on the dialog's hooks.
TLuvoPirPage* AttachLuvoPirPage(TLuvoSetupForm& form);
