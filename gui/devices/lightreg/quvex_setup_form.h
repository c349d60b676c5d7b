#pragma once
#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>

#include "core/devices/lightreg/quvex_setup_model.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QVBoxLayout;
class QWidget;
class TQuvexDaliPage;
class TQuvexDebugPanel;
class TQuvexLightGroup;
class TQuvexPirGroup;
class TQuvexStateGroup;
class TQuvexTemplateList;
class TRetrChoiceModel;
class TSettingsDialogRegistry;
class TTOLKElement;

// The compact setup dialog of the four-channel presence and light regulator: a left column with
// the device picture, the element box (name, manual programming, visibility, repeater) and the
// identification group; a middle panel with the PIR, light-sensor and state groups; a state bar
// with the read button; a button bar; and a right-hand debug panel that is cut off until the
// debug button opens it. The groups are filled by their own parts through the hooks; a group that
// nobody fills stays hidden. OK writes the model's changes into the element, Cancel drops them,
// and the hand-over button ends the dialog with kOpenLuvo2Setup so the element opens the
// second-generation dialog instead.
class TQuvexSetupForm final : public QDialog {
    Q_OBJECT
public:
    // What the groups of the dialog do at the points of the opening and of the state timer.
    // Empty hooks are skipped.
    struct TPageHooks {
        std::function<void()> FillCaptions;      // captions and lists of the PIR, light, state and identification groups
        std::function<void()> UpdatePirPage;     // PIR parameters from the model
        std::function<void()> UpdateLightPage;   // light corrections from the model
        std::function<void()> UpdateRegliDebug;  // the regulators' debug labels
        std::function<void()> UpdateDaliAc;      // DALI application-controller settings
        std::function<void()> UpdateStatePage;   // device state; at the opening and on every timer tick
        std::function<void()> UpdateStateDebug;  // the debug rows of the states, after each state refresh
        std::function<void()> CommandSent;       // a command was queued (the model's LastCmd)
        std::function<void()> FillTemplates;     // the settings-template list
        std::function<void()> AdvanceChanged;    // the debug panel was opened or closed
        std::function<void()> CheckShowCfgMem;   // a pending display of the configuration memory
    };

    // Adds `more` to a hook, after what it did so far.
    static void Chain(std::function<void()>& hook, std::function<void()> more);

    TQuvexSetupForm(QWidget* parent, TTOLKElement& element, bool online, int32_t startObjIndex);
    ~TQuvexSetupForm() override;

    // The OK sequence: pending edits committed, the model written into the element. False, with
    // nothing written, while a typed value cannot be read.
    bool Apply();
    // The debug panel on or off (with the hand-over button).
    void SetAdvanced(bool on);
    // The state group and the state bar from the model.
    void UpdateStatePage();
    // Requests fresh states (online only); the read button waits until they are current.
    void ReadStateButtonClick();
    void ShowWarning(const std::string& captionKey, const std::string& textKey) const {
        model.ShowWarning(captionKey, textKey);
    }

    TQuvexSetupModel model;
    TPageHooks Hooks;

    QWidget* PictureArea = nullptr;       // the device picture with what its parts lay over it
    QGridLayout* PictureLayout = nullptr;
    QLabel* DeviceImage = nullptr;
    QGroupBox* ElementBox = nullptr;
    QLabel* ElementLabel = nullptr;
    QLineEdit* LabelEdit0 = nullptr;
    QWidget* ManualPanel = nullptr;
    QCheckBox* ManProgBox = nullptr;
    QWidget* SearchPanel = nullptr;
    QLabel* SearchLabel = nullptr;
    QComboBox* SearchCombo = nullptr;
    QWidget* RetrPanel = nullptr;
    QLabel* RetrLabel = nullptr;
    QCheckBox* RetrActiveBox = nullptr;
    QComboBox* RetrCombo = nullptr;
    QGroupBox* IdentGroup = nullptr;      // identification: its part builds the controls
    QVBoxLayout* IdentLayout = nullptr;

    QWidget* MiddlePanel = nullptr;
    QGroupBox* PirGroup = nullptr;        // PIR parameters
    QVBoxLayout* PirLayout = nullptr;
    QGroupBox* LightGroup = nullptr;      // light-sensor corrections
    QVBoxLayout* LightLayout = nullptr;
    QGroupBox* DeviceStateGroup = nullptr;  // device state
    QVBoxLayout* StateLayout = nullptr;

    TQuvexPirGroup* PirPart = nullptr;
    TQuvexLightGroup* LightPart = nullptr;
    TQuvexStateGroup* StatePart = nullptr;
    TQuvexDebugPanel* DebugPart = nullptr;
    TQuvexDaliPage* DaliPart = nullptr;
    TQuvexTemplateList* TemplatePart = nullptr;

    QWidget* DebugPravyPanel = nullptr;   // debug pages: their part builds them
    QVBoxLayout* DebugLayout = nullptr;
    QPushButton* RedirectLuvo2Button = nullptr;

    QLabel* StateLabel = nullptr;
    QPushButton* ReadStateButton = nullptr;
    QComboBox* TemplateCombo = nullptr;
    QPushButton* AdvanceBitBtn = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QTimer* StateGrafikaTimer = nullptr;

public slots:
    // One tick of the 200 ms state timer.
    void StateGrafikaTimerTimer();

private:
    void BuildControls();
    QWidget* BuildLeftColumn();
    QWidget* BuildElementBox();
    QWidget* BuildMiddlePanel();
    QWidget* BuildStateBar();
    void BuildPages();
    void FormShow();
    void FillTexts();
    void ShowElementBox();
    void LoadPicture();
    void HideEmptyGroups();
    void ShowStateBar();
    void LabelEdit0Change();
    void CfgBoxClick();
    void RetrActiveBoxClick(TRetrChoice::Sender sender);
    static void Run(const std::function<void()>& hook);

    TRetrChoiceModel* retrModel_ = nullptr;
    bool filling_ = false;
};

// Opens the dialog modally: mrOk, mrCancel or the hand-over result.
int32_t OpenQuvexSetup(TTOLKElement& element, bool online, int32_t startObjIndex);
void RegisterQuvexSetupForm(TSettingsDialogRegistry& registry);
