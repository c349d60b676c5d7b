#pragma once
#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class TLuvoSetupForm;
class TLuvoSetupModel;
class TLuvoStateControl;
class TRangeSlider;

// The state and control page of the first-generation sensor's setup dialog: the live PIR, light
// and regulator states, the state read, the manual regulator command (TLuvoStateControl), four
// switch commands and identification. The dialog's 200 ms state timer drives it
// (StateGrafikaTimerTimer): the display, and online the polling that enables the buttons once
// every state is current.
class TLuvoStatePage final : public QWidget {
    Q_OBJECT
public:
    TLuvoStatePage(TLuvoSetupForm& form, QWidget* parent);

    // The commands this page sends.
    enum TControl { cSend, cPirRegOff, cPirRegOn, cOffsetOn, cOffsetOff, cIdentGo, cIdentStop };

    // The state display and the control group (the opening; online the states are asked for).
    void UpdateStatePage();
    void UpdateStateDisplay();
    void StateGrafikaTimerTimer();
    void ReadStateButtonClick();
    void ControlGoButtonClick(TControl control);

    QGroupBox* PirGroup = nullptr;
    QLabel* PresenceShape = nullptr;
    QLabel* LightShape = nullptr;
    std::array<QLabel*, 3> PirErrLabels{};
    QLabel* LightErrLabel = nullptr;
    QProgressBar* PirTimeBar = nullptr;
    QLabel* LuxCaption = nullptr;
    QLabel* LuxLabel = nullptr;
    QProgressBar* LuxBar = nullptr;

    QGroupBox* ModeGroup = nullptr;
    QWidget* AutoGroup = nullptr;
    QRadioButton* AutoRadio = nullptr;
    QRadioButton* ManualRadio = nullptr;
    QRadioButton* OffRadio = nullptr;
    QRadioButton* LowRadio = nullptr;
    QRadioButton* NormalRadio = nullptr;
    QRadioButton* DimmRadio = nullptr;
    QWidget* DimmGroup = nullptr;
    QLabel* DimmLabel = nullptr;
    QLabel* NormalTimeCaption = nullptr;
    QLabel* NormalTimeLabel = nullptr;
    QLabel* LowTimeCaption = nullptr;
    QLabel* LowTimeLabel = nullptr;
    QProgressBar* WantedBar = nullptr;
    QLabel* WantedLabel = nullptr;
    QCheckBox* PirRegDisabledBox = nullptr;
    QPushButton* PirRegDisabledOnButton = nullptr;
    QPushButton* PirRegDisabledOffButton = nullptr;
    QLabel* OffsetDisabledImage = nullptr;
    QPushButton* StateOutOffsetDisabledON = nullptr;
    QPushButton* StateOutOffsetDisabledOff = nullptr;

    QGroupBox* OutGroup = nullptr;
    QLabel* Out1Caption = nullptr;
    QLabel* Out2Caption = nullptr;
    TRangeSlider* Out1Bar = nullptr;
    TRangeSlider* Out2Bar = nullptr;
    QLabel* Out1Label = nullptr;
    QLabel* Out2Label = nullptr;

    TLuvoStateControl* ControlGroup = nullptr;
    QGroupBox* IdentGroup = nullptr;
    QSpinBox* IdentSpin = nullptr;
    QPushButton* IdentGoBitBtn = nullptr;
    QPushButton* IdentStopBitBtn = nullptr;
    QPushButton* ReadStateButton = nullptr;

    // The debug area.
    QLabel* PirDebugLabel = nullptr;
    QLabel* LightDebugLabel = nullptr;
    QLabel* RegliDebugLabel = nullptr;
    QLabel* CmdDebugLabel = nullptr;
    QTableWidget* DebugGrid = nullptr;
    QComboBox* FcCombo = nullptr;
    QComboBox* Uni0Combo = nullptr;
    QPushButton* DebugReadStateButton = nullptr;

private:
    void Build();
    void BuildStateGroups(class QGridLayout* grid);
    void BuildDebug();
    void FillTexts();
    void ShowPir();
    void ShowRegli();
    void EnableCommands(bool ready);
    void ControlCodesChange();

    TLuvoSetupForm& form_;
    TLuvoSetupModel& model_;
    int updating_ = 0;  // the sheet's re-entrancy tag
    bool opened_ = false;
    std::vector<uint8_t> lastPirState_;
    bool pirShownOnce_ = false;
};

// Builds the state page on the dialog's state sheet and sets the dialog's state hooks.
TLuvoStatePage* AttachLuvoStatePage(TLuvoSetupForm& form);
