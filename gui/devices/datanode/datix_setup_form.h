#pragma once
#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/devices/datanode/datix_setup_state.h"
#include "core/setup/retr_choice.h"
#include "gui/common/typed_fields.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTimer;
class QWidget;
class LanguageDocument;
class TRetrChoiceModel;
class TDatixCfgRecPage;
class TDatixChannelPage;
class TDatixMsgPage;
class TDatixVarPage;
class TDatixTxSetupPage;
class TDatixTestPage;
class TFormDataTest;
class TSettingsDialogRegistry;
class TTOLKElement;

// The settings dialog of the serial data node. It loads a TDatixSetupState when created, lets
// its pages and the device box change that state, and writes it into the element on OK; Cancel
// drops it. The pages register themselves as tabs with a refresh hook.
class TDatixSetupForm final : public QDialog {
    Q_OBJECT
public:
    // What a page is for: where the dialog starts and when a tab is shown.
    enum class PageRole { Normal, Transmit, Test, Advanced };
    static constexpr int32_t kTestStartIndex = 100;
    static constexpr int kStateTimerMs = 200;

    TDatixSetupForm(QWidget* parent, TTOLKElement& element, bool online, int32_t startObjIndex);
    ~TDatixSetupForm() override;

    // Adds a page as a tab; `refresh` fills it from State (when it becomes active, after a
    // template was applied); `shown`, when given, says whether the node has use for the page.
    // Returns its tab index.
    int AddPage(QWidget* page, const QString& title, PageRole role, std::function<void()> refresh,
                std::function<bool()> shown = {});
    // The tab caption of a page.
    void SetPageTitle(QWidget* page, const QString& title);
    // The list pages show their record counts in their captions again (after a raw edit).
    void ShowRecordCounts();
    // The used bytes of the configuration memory in the debug grid.
    void ShowCfgMemUsed(int32_t usedBytes);
    // Chooses the start page (call after the pages are added; the constructor calls it first).
    void ShowStartPage();
    // Puts a panel on the settings page beside the device box; `refresh` fills it with that page.
    void AddSettingsPanel(QWidget* panel, std::function<void()> refresh);
    // Every page fills itself again from State.
    void RefreshPages();
    // The pages of a role fill themselves again.
    void RefreshPage(PageRole role);
    // The OK sequence; false (and the dialog stays open) when nothing could be written.
    bool Apply();
    // A changed label the device cannot keep whole is said over its edit: true.
    bool RefuseLabels();
    // The advanced view on or off.
    void SetAdvanced(bool on);
    // One tick of the state timer (the memory view, then the test page).
    void StateTimerTick();
    // Shows the developer tester beside the dialog; pressed while it is shown it closes and
    // frees it.
    void TesterShowBtnClick();
    bool Advanced() const { return advanced_; }

    TDatixSetupState State;
    // The typed fields of the pages: OK and a page change take what waits typed in them and wait
    // until what was not taken as typed is said.
    TTypedFields& Fields = *new TTypedFields(*this);
    TTypedFieldNotes& Notes = Fields.Notes();
    TTOLKElement* Prvek = nullptr;
    bool Online = false;
    int32_t StartObjIndex = 0;
    bool ShowCfgMem = false;

    // Asks for a template description; a test answers in place of the input box.
    std::function<std::optional<QString>(const QString& title, const QString& prompt, const QString& value)> AskText;
    // Shows a memory image; a test looks at it in place of the memory editor.
    std::function<void(std::vector<uint8_t>& bytes)> ShowMemory;
    // One tick of the state timer for the test page.
    std::function<void()> StateTick;
    // The test page became the start page (it issues its read command).
    std::function<void()> TestPageOpened;

    QTabWidget* PageControl = nullptr;
    QWidget* SettingsPage = nullptr;
    QGroupBox* ElementBox = nullptr;
    QLabel* ElementLabel = nullptr;
    QLineEdit* LabelEdit0 = nullptr;
    QGroupBox* SearchBox = nullptr;
    QComboBox* SearchCombo = nullptr;
    QGroupBox* ManualBox = nullptr;
    QCheckBox* ManProgBox = nullptr;
    QCheckBox* ManControlBox = nullptr;
    QGroupBox* RetrGroup = nullptr;
    QCheckBox* RetrActiveBox = nullptr;
    QComboBox* RetrCombo = nullptr;
    QComboBox* TemplateCombo = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* AdvanceBitBtn = nullptr;
    QPushButton* WizardBtn = nullptr;
    QPushButton* TesterShowBtn = nullptr;
    QWidget* DebugPanel = nullptr;
    QTableWidget* DebugGrid = nullptr;
    QPushButton* ShowCfgMemButton = nullptr;
    QTimer* StateTimer = nullptr;
    TDatixChannelPage* ChannelPage = nullptr;
    TDatixTxSetupPage* TxSetupPage = nullptr;
    TDatixVarPage* VarPage = nullptr;
    TDatixMsgPage* TxMsgPage = nullptr;
    TDatixMsgPage* RxMsgPage = nullptr;
    TDatixCfgRecPage* CfgRecPage = nullptr;
    TDatixTestPage* TestPage = nullptr;
    // The developer tester, none while it is not open. The dialog owns it: closing the dialog
    // frees it.
    std::unique_ptr<TFormDataTest> FormDataTest;

private:
    struct Page {
        QWidget* widget = nullptr;
        PageRole role = PageRole::Normal;
        std::function<void()> refresh;
        std::function<bool()> shown;
    };

    void BuildControls();
    void AttachPages();
    void FillTexts();
    void Load();
    void ShowDeviceBox();
    void FillDebugGrid();
    void UpdateTabs();
    void LabelEdit0Change();
    void CfgBoxClick();
    void RetrActiveBoxClick(TRetrChoice::Sender sender);
    void PageControlChange(int index);
    void TemplateComboChange(int index);
    void CreateTemplate();
    void WizardBtnClick();
    void ShowCfgMemButtonClick();
    void OKButtonClick();
    void StartStateTimer();
    int TabOfRole(PageRole role) const;
    const LanguageDocument* Lng() const;

    TRetrChoice retrChoice_;
    TRetrChoiceModel* retrModel_ = nullptr;
    QHBoxLayout* settingsRow_ = nullptr;
    std::vector<Page> pages_;
    bool filling_ = false;
    bool leaving_ = false;  // a page change is being checked: the page brought back asks nothing
    bool advanced_ = false;
};

// Opens the dialog modally; mrOk when the user took the settings.
int32_t OpenDatixSetup(TTOLKElement& element, bool online, int32_t startObjIndex);
void RegisterDatixSetupForm(TSettingsDialogRegistry& registry);
