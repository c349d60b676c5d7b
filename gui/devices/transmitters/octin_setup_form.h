#pragma once
#include <QDialog>

#include <array>
#include <cstdint>
#include <memory>

#include "core/devices/transmitters/contact_config.h"
#include "core/devices/transmitters/octin_setup.h"
#include "core/devices/transmitters/octin_setup_rows.h"
#include "core/setup/retr_choice.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTimer;
class QToolButton;
class QWidget;
class ShapeWidget;
class TTOLKElement;
class TTOLKElementOctin;

// The setup dialog of the eight-input contact transmitter: the inputs' live states on one
// page, the device settings, the input analyser and every input's mode, events,
// transmission and name on the other. Works on the setup engine's shadows; OK writes them
// into the element, Cancel leaves it.
class TOctinSetupForm : public QDialog {
    Q_OBJECT
public:
    TOctinSetupForm(QWidget* owner, TTOLKElementOctin& element, bool online, int32_t startObjIndex);
    ~TOctinSetupForm() override;

    // The start sequence; runs when the dialog is first shown.
    void FormShow();
    void setVisible(bool visible) override;

    // One state timer step (the timer runs it; tests call it directly).
    void StateTimerTimer();
    void CfgRowsRefresh();
    void StateRowsRefresh();
    void OKButtonClick();
    void AdvanceBitBtnClick(QObject* sender);
    // The mode, event or transmission button of input `index`.
    void ObjXCfgClick(int32_t index);
    void InpCfgBtnClick();

    // The settings row of one input.
    struct TCfgRowControls {
        QFrame* Bevel = nullptr;
        QLabel* InLabel = nullptr;
        QToolButton* TypeBtn = nullptr;
        QToolButton* ICSTypeBtn = nullptr;
        QToolButton* TxTypeBtn = nullptr;
        QLineEdit* NameEdit = nullptr;
    };
    // The state row of one input.
    struct TStateRowControls {
        QFrame* Bevel = nullptr;
        ShapeWidget* InputStateShape = nullptr;   // level lamp
        ShapeWidget* InputStatusShape = nullptr;  // input state frame
        ShapeWidget* OutShape = nullptr;          // channel state frame
        QLabel* TypeImage = nullptr;
        QLabel* InputIndexLabel = nullptr;
        QLabel* InputStatusLabel = nullptr;
        QLabel* NameLabel = nullptr;
        QLabel* OutLabel = nullptr;
    };

    std::unique_ptr<TTOLKElementSetupOctin> ESetup;
    TTOLKContactConfig OctinLng;
    TRetrChoice RetrChoice;
    std::array<TCfgRowControls, kOctinRows> CfgRows{};
    std::array<TStateRowControls, kOctinRows> StateRows{};
    TOctinStateRows StateRowTexts;

    QGroupBox* ElementBox = nullptr;
    QLabel* ElementLabel = nullptr;
    QLineEdit* LabelEdit0 = nullptr;
    QTabWidget* PageControl = nullptr;
    QWidget* StateSheet = nullptr;
    QWidget* ElementSheet = nullptr;
    QGroupBox* InpStateGroup = nullptr;
    QWidget* InpStChPanel = nullptr;
    QPushButton* ReadStateButton = nullptr;
    QFrame* StateBottonPanel = nullptr;
    QLabel* StateBottonWarningLabel = nullptr;
    QGroupBox* ManualBox = nullptr;
    QCheckBox* ManProgBox = nullptr;
    QCheckBox* ManControlBox = nullptr;
    QGroupBox* SearchBox = nullptr;
    QLabel* SearchModeLabel = nullptr;
    QComboBox* SearchCombo = nullptr;
    QGroupBox* RetrGroup = nullptr;
    QCheckBox* RetrActiveBox = nullptr;
    QComboBox* RetrGroupCombo = nullptr;
    QGroupBox* InpCfgAllGroup = nullptr;
    QGroupBox* InpCfgAnalyseGroup = nullptr;
    QToolButton* InpCfgFOffBtn = nullptr;
    QToolButton* InpCfgHOffBtn = nullptr;
    QToolButton* InpCfgFOnBtn = nullptr;
    QToolButton* InpCfgHOnBtn = nullptr;
    QGroupBox* InpCfgChGroup = nullptr;
    QWidget* InpCfgChPanel = nullptr;
    QLabel* InpCfgInputLabel = nullptr;
    QLabel* InpCfgModeAndTypeLabel = nullptr;
    QLabel* InpCfgEventsLabel = nullptr;
    QLabel* InpCfgTxModeLabel = nullptr;
    QLabel* InpCfgNameLabel = nullptr;
    QPushButton* InpCfgFactoryBtn = nullptr;
    QListWidget* LogList = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* AdvanceBitBtn = nullptr;
    QPushButton* DevelopBtn = nullptr;
    QTimer* StateTimer = nullptr;

private:
    void BuildControls();
    QWidget* BuildStatePage();
    QWidget* BuildSettingsPage();
    void BuildCfgRow(int32_t i);
    void BuildStateRow(int32_t i);
    // The four analyser buttons from the analyser word; disabled while the configuration
    // memory has no room for it.
    void AnalyserButtonsRefresh();
    int32_t ContactNum() const;

    TTOLKElementOctin& element_;
    TOctinStepGuard stepGuard_;
    bool shown_ = false;
    bool refreshing_ = false;
};

// Opens the dialog modal over the active window; mrOk after OK, else mrCancel.
int32_t OpenOctinSetup(TTOLKElement& element, bool online, int32_t startObjIndex);
