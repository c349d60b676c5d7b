#pragma once
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TLuvo2SetupForm;
class TLuvo2SetupModel;

// The service panel of the second-generation regulator's setup dialog, for commissioning
// experts: the raw shadows and states with the configuration-memory viewer ("Obj"), the PIR
// diagnostics with the off-time of base byte 39 and a simulated PIR error ("PIR"), a prepared
// regulator command ("REGLI"), the DALI controller's page ("DALI") and the light diagnostics
// ("LIGHT"). It lives on the dialog's ServicePanel and follows the state refresh.
class TLuvo2ServicePanel final : public QWidget {
    Q_OBJECT
public:
    TLuvo2ServicePanel(TLuvo2SetupForm& form, QWidget* parent);

    // Everything from the model and the states (the light grid only while the panel is shown).
    void UpdateServicePanel();
    // The viewer button, and the state tick's check whether the memory is there to be shown.
    void ShowCfgMemButtonClick();
    void ShowCfgMemIfRead();
    void DebugPirOffTimeComboChange();
    void DebugPirErrButtonClick();
    void ControlUni0ComboChange();
    // Writes row `row` (1-based) of the light grid, only while the service panel is visible.
    void SetDebugLightRow(int32_t row, const QString& name, const QString& value);

    // Opens the memory editor on a copy of the configuration memory; a test replaces it.
    std::function<void(std::vector<uint8_t>&)> ShowMemory;

    QPushButton* ReadButton = nullptr;
    QTabWidget* Tabs = nullptr;

    QWidget* ObjTab = nullptr;
    QLabel* PirCfgLabel = nullptr;
    QLabel* LightCfgLabel = nullptr;
    QLabel* RegCfgLabel = nullptr;
    QLabel* PirStateLabel = nullptr;
    QLabel* LightStateLabel = nullptr;
    QLabel* RegliStateLabel = nullptr;
    QLabel* CmdLabel = nullptr;
    QPushButton* ShowCfgMemButton = nullptr;

    QWidget* PirTab = nullptr;
    QLabel* PirCaption = nullptr;
    QPushButton* PirDebugTxButton = nullptr;
    QTableWidget* PirGrid = nullptr;
    QGroupBox* OffTimeGroup = nullptr;
    QComboBox* DebugPirOffTimeCombo = nullptr;
    QCheckBox* DebugLedStartOffBox = nullptr;
    QPushButton* DebugPirErrButton = nullptr;

    QWidget* RegliTab = nullptr;
    QComboBox* ControlCmdCombo = nullptr;
    QComboBox* ControlUni0Combo = nullptr;

    QWidget* DaliTab = nullptr;

    QWidget* LightTab = nullptr;
    QComboBox* SensorChoiceCombo = nullptr;
    QTableWidget* LightGrid = nullptr;

private:
    void BuildObjTab();
    void BuildPirTab();
    void BuildRegliTab();
    void BuildLightTab();
    void UpdateObj();
    void UpdatePir();
    void UpdateLight();

    TLuvo2SetupForm& form_;
    TLuvo2SetupModel& model_;
    bool filling_ = false;
};

// Builds the panel into the dialog's ServicePanel, moves the PIR page's service boxes and the
// DALI controller's page onto its tabs and hooks it to the state page.
TLuvo2ServicePanel* AttachLuvo2ServicePanel(TLuvo2SetupForm& form);
