#pragma once
#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "core/devices/lightreg/luvo2_setup_model.h"
#include "gui/common/typed_fields.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTimer;
class QVBoxLayout;
class QWidget;
class TLuvo2DaliAcPage;
class TLuvo2DaliGroup;
class TLuvo2LightPage;
class TLuvo2StatePage;
class TRetrChoiceModel;
class TSettingsDialogRegistry;
class TTOLKElement;

// The setup, state and control dialog of the second-generation presence and light regulator. It
// opens a TLuvo2SetupModel when created, lets its pages and the device-wide controls change the
// model's shadows, and writes them into the element on OK; Cancel drops them. The pages hang
// their controls on the page widgets and fill them from the model through the refresh hooks.
class TLuvo2RegliPage;
class TLuvo2PirPage;
class TLuvo2ServicePanel;
class TLuvo2SettingsPage;

class TLuvo2SetupForm final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kRegulatorTabs = TLuvo2SetupModel::kRegulators;

    // What the pages do when the opening, a page change, a template or another page asks them
    // to show the model again. Empty hooks are skipped.
    struct TPageHooks {
        std::function<void()> DeviceProfileInit;  // settings page: profiles and regulator count
        std::function<void()> UpdatePirPage;
        std::function<void()> UpdateLightPage;
        std::function<void()> UpdateRegliPage;    // the regulator page for model.VybranaRegli
        std::function<void()> UpdateDaliAcPage;
        std::function<void()> UpdateStatePage;
        std::function<void()> StateTimerTick;     // the state page's polling step
        std::function<void()> ReadStates;         // the state page's read button (default: the model's request)
    };

    TLuvo2SetupForm(QWidget* parent, TTOLKElement& element, bool online, int32_t startObjIndex);
    ~TLuvo2SetupForm() override;

    // Every page fills itself again from the model (after a template was applied).
    void RefreshPages();
    // Shows the regulator page for regulator r (0..3) in the place of its tab.
    void ShowRegulator(int32_t r);
    // The regulator tabs of the regulators in use, with their captions; when a regulator tab is
    // active, the regulator page moves to the tab of the wanted regulator (at most the last in
    // use). The rearrangement is not taken as the user changing pages.
    void UpdateRegliTabs();
    // The OK sequence; false (the dialog stays open) when nothing could be written.
    bool Apply();
    // The service panel on or off, with the service lines of the regulator and state pages.
    void SetAdvanced(bool on);
    bool Advanced() const;
    // A warning box over the dialog (see TLuvo2SetupModel::ShowWarning).
    void ShowWarning(const std::string& captionKey, const std::string& textKey) const {
        model.ShowWarning(captionKey, textKey);
    }

    TLuvo2SetupModel model;
    TPageHooks Hooks;
    // The typed fields of every page: OK takes and says them together.
    TTypedFields Fields{*this};

    // Asks for a template description; a test answers in place of the input box.
    std::function<std::optional<QString>(const QString& title, const QString& prompt, const QString& value)> AskText;

    QTabWidget* PageControl = nullptr;
    QWidget* StatePage = nullptr;
    QWidget* SettingsPage = nullptr;
    QVBoxLayout* SettingsLayout = nullptr;  // later groups of the settings page go here
    QWidget* PirPage = nullptr;
    QWidget* LightPage = nullptr;
    TLuvo2LightPage* LightSheet = nullptr;  // the light page's controls
    std::array<QWidget*, kRegulatorTabs> RegTabs{};
    QWidget* RegSheet = nullptr;            // the regulator controls, placed into the shown regulator's tab
    TLuvo2RegliPage* RegliPage = nullptr;   // the regulator page on RegSheet
    TLuvo2PirPage* PirControls = nullptr;   // the PIR page's controls on PirPage
    TLuvo2StatePage* StateControls = nullptr;  // the state page on StatePage
    TLuvo2SettingsPage* ProfileSheet = nullptr;  // profiles and regulator count on SettingsPage
    TLuvo2DaliGroup* DaliGroup = nullptr;        // the DALI controller's power-on group on SettingsPage
    TLuvo2DaliAcPage* DaliAcPage = nullptr;      // the DALI controller's configuration bytes in the service view
    TLuvo2ServicePanel* ServiceViews = nullptr;  // the service panel's tabs

    QGroupBox* ManualBox = nullptr;
    QCheckBox* ManProgBox = nullptr;
    QCheckBox* ManControlBox = nullptr;
    QGroupBox* SearchBox = nullptr;
    QComboBox* SearchCombo = nullptr;
    QGroupBox* RetrGroup = nullptr;
    QCheckBox* RetrActiveBox = nullptr;
    QComboBox* RetrCombo = nullptr;
    QListWidget* LogList = nullptr;

    QGroupBox* ElementBox = nullptr;
    QLabel* ElementLabel = nullptr;
    QLineEdit* LabelEdit0 = nullptr;
    QLabel* RegChNameLabel = nullptr;
    QLineEdit* RegChNameEdit = nullptr;

    QComboBox* TemplateCombo = nullptr;
    QPushButton* AdvanceBitBtn = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QWidget* ServicePanel = nullptr;
    QVBoxLayout* ServiceLayout = nullptr;
    QTimer* StateTimer = nullptr;

public slots:
    // One tick of the 200 ms state timer.
    void StateTimerTick();

private:
    void BuildControls();
    void BuildPages();
    void FillTexts();
    void Open();
    void ShowDeviceBox();
    void ShowStartPage();
    void FillTemplateCombo();
    void LabelEdit0Change();
    void RegChNameEditChange();
    void CfgBoxClick();
    void RetrActiveBoxClick(TRetrChoice::Sender sender);
    void PageControlChange(int index);
    void TemplateComboChange(int index);
    void OKButtonClick();
    void ReadStates();
    int RegulatorOfTab(int index) const;
    void PlaceRegSheet(int32_t r);
    void ShowRegChName(int r);
    static void Run(const std::function<void()>& hook);

    TRetrChoiceModel* retrModel_ = nullptr;
    bool filling_ = false;
    int32_t sheetRegulator_ = -1;
    bool rearranging_ = false;
    bool turning_ = false;          // a page change being checked
    QWidget* shownPage_ = nullptr;  // the page in front before a change (not owned)
};

// Opens the dialog modally; mrOk when the user took the settings.
int32_t OpenLuvo2Setup(TTOLKElement& element, bool online, int32_t startObjIndex);
void RegisterLuvo2SetupForm(TSettingsDialogRegistry& registry);
