#pragma once
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;
class TLuvo2CmdForm;
class TLuvo2LampErrGroup;
class TLuvo2PirCmdForm;
class TLuvo2SetupForm;
class TLuvo2SetupModel;
class TRangeSlider;
class TTOLKObject;

// The state page of the second-generation regulator's setup dialog: the live PIR, light and
// regulator states, the state read, the device's identification and the manual commands through
// the command dialogs. The dialog's 200 ms state timer drives it (StateGrafikaTimerTimer): the
// light calibration tool, the page, the polling and the buttons that wait for current states.
class TLuvo2StatePage final : public QWidget {
    Q_OBJECT
public:
    TLuvo2StatePage(TLuvo2SetupForm& form, QWidget* parent);
    ~TLuvo2StatePage() override;

    // The controls that send something.
    enum TControl { cIdentGo, cIdentStop, cPirDebugTx, cPirCmd, cRegli1, cRegli2, cRegli3, cRegli4 };

    void UpdateStatePage();
    void StateGrafikaTimerTimer();
    void ReadStateButtonClick();
    void ControlGoButtonClick(TControl control);
    // The opening's part of the lamp errors: texts and what is shown.
    void LoadLampErrors();

    // Hooks of the DALI lamp errors and the service views (empty ones are skipped): the lamp-error
    // countdown of each online tick, the lamp-error part of the page refresh and the
    // configuration-memory view at the end of each tick.
    std::function<void()> LampErrorCountdown;
    std::function<void()> UpdateLampErrors;
    std::function<void()> ShowCfgMemIfRead;
    // The service views that show the states, at the end of each page refresh.
    std::function<void()> UpdateServiceViews;
    // Runs a command dialog modally; true for OK. A test may answer in place of the dialog.
    std::function<bool(TLuvo2PirCmdForm&, TTOLKObject*)> RunPirCmd;
    std::function<bool(TLuvo2CmdForm&, TTOLKObject*)> RunRegliCmd;

    QGroupBox* PirGroup = nullptr;
    QLabel* PirShape = nullptr;
    QLabel* PirLightShape = nullptr;
    std::array<QLabel*, 3> PirErrLabels{};
    QProgressBar* PirTimerBar = nullptr;
    QLabel* PirLedTestLabel = nullptr;
    QPushButton* PirCmdButton = nullptr;

    QGroupBox* LightGroup = nullptr;
    QLabel* LightErrLabel = nullptr;
    QLabel* LightValueLabel = nullptr;
    QLabel* LightSensorLabel = nullptr;
    QProgressBar* LightBar = nullptr;

    QGroupBox* OutGroup = nullptr;
    QLabel* Out1Caption = nullptr;
    QLabel* Out2Caption = nullptr;
    TRangeSlider* Out1Bar = nullptr;
    TRangeSlider* Out2Bar = nullptr;
    QLabel* Out1Text = nullptr;
    QLabel* Out2Text = nullptr;
    QLabel* OffsetDisabledPicture = nullptr;

    QGroupBox* RegliGroup = nullptr;
    QTableWidget* RegliGrid = nullptr;
    QLabel* ManualControlLabel = nullptr;
    std::array<QPushButton*, 4> RegliCmdButtons{};

    QGroupBox* IdentGroup = nullptr;
    QSpinBox* IdentSpin = nullptr;
    QPushButton* IdentGoButton = nullptr;
    QPushButton* IdentStopButton = nullptr;
    QPushButton* ReadButton = nullptr;
    QLabel* ServiceLabel = nullptr;       // the controller's state and the last command
    std::string LastCmdText = "CMD:";     // the last command sent from the page
    QLabel* LightServiceLabel = nullptr;  // the three sensor readings
    QLabel* BottomPanel = nullptr;
    TLuvo2LampErrGroup* LampErrors = nullptr;  // the DALI lamp errors, between the states and the bottom row

    // The command dialogs, created on first use and kept.
    TLuvo2CmdForm* Luvo2CmdForm = nullptr;
    TLuvo2PirCmdForm* Luvo2PirCmdForm = nullptr;

private:
    void Build();
    void FillTexts();
    void UpdatePir(const TTOLKObject* pir);
    void UpdateLight(const TTOLKObject* light);
    void UpdateOutputs();
    void UpdateRegliStateColumn(const TTOLKObject& obj, int32_t column);
    void RebuildGrid(int32_t columns);
    void FitGrid();
    void FitPage();
    void PlaceRegliButtons();
    void EnableCommands(bool ready);
    void Queue(TTOLKObject* obj, const std::vector<uint8_t>& bytes, uint32_t shiftMs);

    TLuvo2SetupForm& form_;
    TLuvo2SetupModel& model_;
    int updating_ = 0;  // the sheet's re-entrancy Tag
    bool gridBuilt_ = false;
    int32_t gridRows_ = 0;
    std::vector<uint8_t> lastPirState_;
    int32_t lastSideLight_ = -1;  // whether the side sensors were valid at the last light page refresh
};

// Builds the state page on the dialog's state sheet and sets the dialog's state hooks.
TLuvo2StatePage* AttachLuvo2StatePage(TLuvo2SetupForm& form);
