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
class TLuvoPirPage;
class TTypedFields;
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
    // The start level and the two times are built into the PIR page's regulator group. The eight
    // typed values are declared to the dialog's typed fields.
    TLuvoRegliPage(TLuvoSetupModel& model, TLuvoPirPage& pirPage, TTypedFields& fields, QWidget* parent = nullptr);

    // Fills the page from the shadow; a field being typed into keeps its text.
    void UpdateRegliPage();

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

private:
    void BuildControls(TLuvoPirPage& pirPage);
    QWidget* BuildLevels();
    QWidget* BuildParameters();
    QWidget* BuildOutputs();
    void BuildRegControl(TLuvoPirPage& pirPage);
    void LevelRowOf(LevelRow& row, TLuvoRegliByte field, int line);
    TLuvoSpinEdit* TypedEdit(TLuvoRegliByte field, const QString& unit, const char* widest, QWidget* parent);
    void SetTexts();
    void FillCombos();
    void RegliBoxClick();
    // Takes what waits typed, then the step of `field` (lrbNone: no field of its own), then shows
    // the page again; the stepped field shows its new value whatever it held.
    void Step(TLuvoRegliByte field, const std::function<void()>& step);
    TLuvoSpinEdit* EditOf(TLuvoRegliByte field) const;
    void ShowTyped(TLuvoSpinEdit* edit, const std::string& value);

    TLuvoSetupModel& model_;
    TTypedFields& fields_;  // the dialog's
    bool filling_ = false;
};

// Puts a regulator page on the dialog's regulator sheet (and its start level and times on the PIR
// page) and hangs it on the dialog's hook.
TLuvoRegliPage* AttachLuvoRegliPage(TLuvoSetupForm& form, TLuvoPirPage& pirPage);
