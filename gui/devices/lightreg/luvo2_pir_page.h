#pragma once
#include <QWidget>

#include <array>
#include <functional>

#include "core/devices/lightreg/luvo2_pir_cfg.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class QTimer;
class TLuvo2SetupForm;
class TLuvo2SetupModel;
class TRangeSlider;
class TTypedFields;

// The PIR page of the second-generation regulator setup dialog: sensors, time, light threshold,
// sensitivity, trimmer options, mode and transmission of the PIR object, and what the regulators
// do when presence starts and ends. Every edit goes through the PIR codec into the model's
// shadows; nothing reaches the device here. The typed fields are the dialog's: its OK and page
// change take and refuse them with those of the other pages.
class TLuvo2PirPage final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kChangeDelayMs = 1500;

    TLuvo2PirPage(TLuvo2SetupModel& model, TTypedFields& fields, QWidget* parent = nullptr);

    // Fills the page from the shadows; ignored while already filling.
    void UpdatePirPage();
    bool Filling() const { return filling_; }

    // The caption of regulator tab [r + 1] of the dialog (set by the owner).
    std::function<QString(int)> RegTabCaption;
    // The PIR state image (set by the owner; empty: no state).
    std::function<std::vector<uint8_t>()> PirStateImage;
    // A regulator shadow was changed: the regulator page shows its service text again.
    std::function<void()> RegulatorsChanged;

    // The edit of one control (PirBoxClick).
    void PirBoxClick(TPirCtl ctl, int32_t value, QWidget* control);
    // Takes what was typed into the time, light and insensitivity fields (the typing pause).
    void PirChangeTimerTimer();
    // Shows or hides the sensitivity edit, then sets the track's range.
    void PirSensValueLabelDblClick();
    int SelectedTab() const { return tab_; }

    QGroupBox* ParamGroup = nullptr;
    QLabel* TimeLabel = nullptr;
    QComboBox* TimeCombo = nullptr;
    QLabel* LightLabel = nullptr;
    QComboBox* LightCombo = nullptr;
    QLineEdit* TimeEdit = nullptr;   // hidden: the combos set time and light
    QLineEdit* LightEdit = nullptr;  // hidden
    QLabel* SensLabel = nullptr;
    TRangeSlider* SensTrack = nullptr;
    QLabel* SensValueLabel = nullptr;
    QLabel* SensEditLabel = nullptr;
    QLineEdit* SensEdit = nullptr;
    std::array<QPushButton*, 4> PresetButtons{};
    QLabel* ModeLabel = nullptr;
    QComboBox* ModeCombo = nullptr;
    QCheckBox* PowerUpBox = nullptr;
    QCheckBox* TrimBox = nullptr;
    QCheckBox* SensOnDeviceBox = nullptr;
    // The sensor boxes and the "PirCfg:" line belong to the service panel's PIR tab, which takes
    // ServiceBox; the page keeps driving them.
    QWidget* ServiceBox = nullptr;
    std::array<QCheckBox*, 3> SensorBoxes{};
    QLabel* ServiceLabel = nullptr;

    QGroupBox* TxGroup = nullptr;
    QCheckBox* TxBox = nullptr;
    QCheckBox* RepeatBox = nullptr;
    QCheckBox* AckBox = nullptr;

    QGroupBox* RegControlGroup = nullptr;
    QCheckBox* TModeBox = nullptr;
    QTabBar* RegControlTabSet = nullptr;
    QGroupBox* ActGroup = nullptr;
    QGroupBox* DeactGroup = nullptr;
    // Per group, by TPirReactField: level, low time, normal time, dimmer time.
    std::array<QComboBox*, 4> ActCombos{};
    std::array<QComboBox*, 4> DeactCombos{};
    std::array<QLabel*, 4> ActLabels{};
    std::array<QLabel*, 4> DeactLabels{};

    QTimer* PirChangeTimer = nullptr;  // the typing pause of the dialog's fields

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void SetTexts();
    void SetPresets();
    void SetPirSensRange();
    void FillReactions(const TPirPageView& v);
    void FillTabs(const TPirPageView& v);
    void BindFields();
    void ShowSens(const TPirPageView& v);
    QGroupBox* ReactionGroup(std::array<QComboBox*, 4>& combos, std::array<QLabel*, 4>& labels, bool activation);

    TLuvo2SetupModel& model_;
    TTypedFields& fields_;
    bool filling_ = false;
    int tab_ = 0;
};

// Puts a PIR page on the dialog's PIR page and hangs it on the dialog's refresh hook.
TLuvo2PirPage* AttachLuvo2PirPage(TLuvo2SetupForm& form);
