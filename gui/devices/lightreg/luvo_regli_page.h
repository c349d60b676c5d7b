#pragma once
#include <QWidget>

#include <array>
#include <functional>
#include <string>

#include "core/devices/lightreg/luvo_regli_cfg.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSlider;
class QTimer;
class TLuvoPirPage;
class TTypedFieldNotes;
class TLuvoSetupForm;
class TLuvoSetupModel;
class TLuvoSpinEdit;
class TLuvoTxGroup;

// The regulator page of the first-generation sensor's setup dialog: wanted levels, switch-off,
// parameters, power-on state, outputs, ramps, automatic mode and transmission of the constant-light
// regulator; its start level and normal and low times sit in the PIR page's regulator group. Every
// edit goes through the regulator rules into the model's shadow; nothing reaches the device here.
class TLuvoRegliPage final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kChangeDelayMs = 1500;

    // The start level and the two times are built into the PIR page's regulator group.
    TLuvoRegliPage(TLuvoSetupModel& model, TLuvoPirPage& pirPage, TTypedFieldNotes& notes, QWidget* parent = nullptr);

    void UpdateRegliPage();
    // The typed values, also run when an edit is left while the timer runs.
    void RegliChangeTimerTimer();
    void RegliEditChange();
    void RegliEditExit();
    // A typed value that waits, or one that could not be read and still stands in its edit, is
    // read now; false while one cannot be (its edit keeps the text, marked).
    bool ApplyPending();
    // The edit whose typed value could not be read; null when there is none.
    QLineEdit* InvalidEdit() const { return invalid_; }

    // A wanted-level row: bar, typed value and spin.
    struct LevelRow {
        QLabel* Label = nullptr;
        QSlider* Bar = nullptr;
        TLuvoSpinEdit* Edit = nullptr;
    };
    QGroupBox* LevelGroup = nullptr;
    LevelRow Normal, Low, Off;
    QLabel* OffTimeLabel = nullptr;
    TLuvoSpinEdit* OffTimeEdit = nullptr;

    QGroupBox* ParamGroup = nullptr;
    QLabel* HysteresisLabel = nullptr;
    QComboBox* HysteresisCombo = nullptr;
    QLabel* HysteresisUnit = nullptr;
    QLabel* StepLabel = nullptr;
    QComboBox* StepCombo = nullptr;
    QLabel* PeriodLabel = nullptr;
    QComboBox* PeriodCombo = nullptr;
    QLabel* PeriodUnit = nullptr;

    QGroupBox* PwrGroup = nullptr;
    QComboBox* PwrCombo = nullptr;

    QGroupBox* OutputsGroup = nullptr;
    QLabel* MinLabel = nullptr;
    QSlider* MinBar = nullptr;
    QLabel* MinValue = nullptr;
    QLabel* OffsetLabel = nullptr;
    QSlider* OffsetBar = nullptr;
    QLabel* OffsetValue = nullptr;

    QGroupBox* RampGroup = nullptr;
    std::array<QLabel*, 2> RampLabels{};
    std::array<QComboBox*, 2> RampCombos{};

    QGroupBox* AutoGroup = nullptr;
    QComboBox* AutoCombo = nullptr;
    QLabel* PreloadLabel = nullptr;
    TLuvoSpinEdit* PreloadEdit = nullptr;

    TLuvoTxGroup* TxGroup = nullptr;

    // On the PIR page.
    QLabel* InitLevelLabel = nullptr;
    TLuvoSpinEdit* InitLevelEdit = nullptr;
    QLabel* NormalTimeLabel = nullptr;
    TLuvoSpinEdit* NormalTimeEdit = nullptr;
    QLabel* LowTimeLabel = nullptr;
    TLuvoSpinEdit* LowTimeEdit = nullptr;

    QTimer* RegliChangeTimer = nullptr;

private:
    void BuildControls(TLuvoPirPage& pirPage);
    QWidget* BuildLevels();
    QWidget* BuildParameters();
    QWidget* BuildOutputs();
    void BuildRegControl(TLuvoPirPage& pirPage);
    void LevelRowOf(LevelRow& row, TLuvoRegliByte field, int line);
    TLuvoSpinEdit* TypedEdit(const QString& unit, const char* widest, QWidget* parent);
    void SetTexts();
    void FillCombos();
    void RegliBoxClick();
    // Applies a waiting typed value, then the step, then shows the page again.
    void Step(const std::function<void()>& step);
    TLuvoSpinEdit* EditOf(TLuvoRegliByte field) const;
    void ShowTyped(TLuvoSpinEdit* edit, const std::string& value);

    TLuvoSetupModel& model_;
    TTypedFieldNotes& notes_;  // the dialog's: a value kept as the nearest its field holds is said at OK
    bool filling_ = false;
    QLineEdit* invalid_ = nullptr;  // the edit whose typed value could not be read
};

// Puts a regulator page on the dialog's regulator sheet (and its start level and times on the PIR
// page) and hangs it on the dialog's hook.
TLuvoRegliPage* AttachLuvoRegliPage(TLuvoSetupForm& form, TLuvoPirPage& pirPage);
