#pragma once
#include <QDialog>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/devices/lightreg/luvo_pir_cfg.h"
#include "core/devices/lightreg/luvo_setup_model.h"
#include "gui/common/typed_fields.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimer;
class QVBoxLayout;
class QWidget;
class TLuvoLightPage;
class TLuvoPirPage;
class TLuvoRegliPage;
class TLuvoStatePage;
class TSettingsDialogRegistry;
class TTOLKElement;

// The setup, state and control dialog of the first-generation presence and light sensor. It
// opens a TLuvoSetupModel, lets its pages and the element box change the model, and writes it
// into the element on OK; Cancel drops it. The pages hang their controls on the page widgets
// and fill them from the model through the hooks; a page without controls shows no tab.
class TLuvoSetupForm final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kNarrowWidth = 613;
    static constexpr int kWideWidth = 905;  // with the debug area

    // What the pages do when the opening, a template or another page asks them to show the
    // model again. Empty hooks are skipped.
    struct TPageHooks {
        std::function<void()> UpdatePirPage;
        // The state display shows the PIR page again (trimmer values); the page skips it while
        // it is being filled or a typed value waits to be applied.
        std::function<void()> PirPageFromState;
        std::function<void()> UpdateLightPage;
        std::function<void()> UpdateRegliPage;
        std::function<void()> UpdateStatePage;  // state display and control group
        std::function<void()> StateTimerTick;   // the state page's polling step
    };

    TLuvoSetupForm(QWidget* parent, TTOLKElement& element, bool online);
    ~TLuvoSetupForm() override;

    // The PIR, light and regulator pages fill themselves again from the model.
    void RefreshPages();
    // The debug area on (905 wide) or off (613).
    void SetAdvanced(bool on);
    // The OK sequence: write-back into the element. False, with nothing written, while a typed
    // value cannot be read (its page is shown, the value kept in its edit with the message).
    bool Apply();

    TLuvoSetupModel model;
    // The typed fields of every page: a pause in typing takes what was typed, OK says a value
    // not taken as typed once before it writes anything.
    static constexpr int kTypingPauseMs = 1500;
    TTypedFields Fields{*this, kTypingPauseMs};
    TPageHooks Hooks;

    // Asks for a template description; a test answers in place of the input box.
    std::function<std::optional<QString>(const QString& title, const QString& prompt, const QString& value)> AskText;
    // Shows the configuration memory in the memory editor; a test looks at the bytes instead.
    std::function<void(std::vector<uint8_t>& bytes)> ShowMemory;

    QTabWidget* PageControl = nullptr;
    QWidget* StatePage = nullptr;  // state and control: the first page
    QWidget* PirPage = nullptr;
    QWidget* LightPage = nullptr;
    QWidget* RegliPage = nullptr;
    // The pages' controls on those widgets.
    TLuvoPirPage* PirSheet = nullptr;
    TLuvoLightPage* LightSheet = nullptr;
    TLuvoRegliPage* RegliSheet = nullptr;
    TLuvoStatePage* StateSheet = nullptr;

    QGroupBox* ElementBox = nullptr;
    QLabel* ElementLabel = nullptr;
    QLineEdit* LabelEdit = nullptr;
    QGroupBox* ManualBox = nullptr;
    QCheckBox* ManProgBox = nullptr;
    QCheckBox* ManControlBox = nullptr;
    QGroupBox* SearchBox = nullptr;
    QLabel* SearchModeLabel = nullptr;
    QComboBox* SearchCombo = nullptr;

    QWidget* DebugArea = nullptr;
    QVBoxLayout* DebugLayout = nullptr;  // the state page puts its raw views above the button
    QPushButton* CfgMemButton = nullptr;

    QComboBox* TemplateCombo = nullptr;
    QPushButton* AdvanceBitBtn = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QTimer* StateTimer = nullptr;

public slots:
    // One tick of the 200 ms state timer.
    void StateTimerTick();

private:
    void BuildControls();
    void BuildPages();
    void Open();
    void FillTexts();
    void ShowElementBox();
    void ShowPageTabs();
    void FillTemplateCombo();
    void LabelEditChange();
    void CfgBoxClick();
    void TemplateComboChange(int index);
    void CfgMemButtonClick();
    void OKButtonClick();
    // A typed value that cannot be read, or was kept as the nearest its field holds, is said with
    // its page in front and its field focused: true when one was (nothing is taken further).
    bool TypedRefused();
    // Another page chosen: the page left stays in front while its typed values are checked.
    void PageControlChange(int index);
    static void Run(const std::function<void()>& hook);

    bool filling_ = false;
    bool leaving_ = false;  // typed values are being checked: page changes meanwhile ask nothing
    int shownPage_ = 0;
};

// Opens the dialog modally; mrOk when the user took the settings.
int32_t OpenLuvoSetup(TTOLKElement& element, bool online);
void RegisterLuvoSetupForm(TSettingsDialogRegistry& registry);
