#pragma once
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QVBoxLayout;
class TQuvexSetupForm;
class TQuvexSetupModel;

// The right-hand debug panel of the four-channel regulator's dialog: raw configuration and state
// bytes (Obj), the decoded PIR state with the three element switches and the PIR off-time of base
// byte 39 (PIR), two regulator command lists that only show (REGLI), a place for the DALI
// application controller's page (DALI, hidden until that page offers it), the light-sensor chip
// with the light rows (LIGHT); the PIR debug transmission, a state read and the
// configuration-memory viewer.
class TQuvexDebugPanel final : public QWidget {
public:
    TQuvexDebugPanel(TQuvexSetupForm& form, QWidget* parent);

    // Captions and lists, once at the opening.
    void FillCaptions();
    // The element switches, the off-time list and the configuration labels from the shadows.
    void UpdatePirPage();
    void UpdateRegliDebug();
    // The chip list, the light configuration label and light rows 1..4.
    void UpdateLightPage();
    // The state labels, the PIR grid and the light rows from the objects' states.
    void UpdateStateDebug();
    void CommandSent();
    // The panel was opened or closed.
    void AdvanceChanged();
    // Writes a row of the light grid (adding rows as needed), only while the panel is visible.
    void SetDebugLightRow(int32_t row, const std::string& name, const std::string& value);
    void ShowCfgMemButtonClick();
    // Opens the viewer when a display is pending and the configuration memory is read.
    void CheckShowCfgMem();

    // Shows a copy of the configuration memory; the memory editor by default, modally.
    std::function<void(std::vector<uint8_t>&)> ShowMemory;

    QTabWidget* DebugPages = nullptr;
    QLabel* DebugObjPirCfgLabel = nullptr;
    QLabel* DebugObjLightCfgLabel = nullptr;
    std::array<QLabel*, 4> DebugRegliCfgLabels{};
    QLabel* DebugObjPirStateLabel = nullptr;
    QLabel* DebugObjLightStateLabel = nullptr;
    QLabel* DebugObjRegliStateLabel = nullptr;
    QLabel* DebugObjCmdLabel = nullptr;
    QLabel* DbgDaliACCfg = nullptr;    // the DALI controller's configuration and state: its page writes them
    QLabel* DbgDaliACState = nullptr;

    QTableWidget* DebugPirStringGrid = nullptr;
    std::array<QCheckBox*, 3> PirEnabledBoxes{};
    QGroupBox* DebugPirOffTimePanel = nullptr;
    QComboBox* DebugPirOffTimeCombo = nullptr;
    QCheckBox* DebugPirInitLEDHideBox = nullptr;

    QComboBox* ControlFcCombo = nullptr;
    QComboBox* ControlUni0Combo = nullptr;

    QWidget* DaliPage = nullptr;  // the DALI application controller's part fills DaliLayout
    QVBoxLayout* DaliLayout = nullptr;

    QComboBox* LightSensALSCombo = nullptr;
    QTableWidget* DebugLightGrid = nullptr;

    QPushButton* DebugTxPirBtn = nullptr;
    QPushButton* dbgReadStateBtn = nullptr;
    QPushButton* ShowCfgMemButton = nullptr;

private:
    QWidget* BuildObjPage();
    QWidget* BuildPirPage();
    QWidget* BuildRegliPage();
    QWidget* BuildLightPage();
    void Connect();
    void PirEnabledClick(size_t element, bool on);
    void OffTimeChange();
    void ShowCfgLabels();

    TQuvexSetupForm& form_;
    TQuvexSetupModel& model_;
    bool filling_ = false;
};

// Puts the debug panel into the dialog's right-hand panel and hangs it on the dialog's hooks.
TQuvexDebugPanel* AttachQuvexDebugPanel(TQuvexSetupForm& form);
