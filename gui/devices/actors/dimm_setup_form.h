#pragma once
#include <QDialog>

#include <cstdint>
#include <functional>

#include "core/devices/actors/dimm_setup_model.h"
#include "gui/common/typed_fields.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabBar;
class QWidget;
class LanguageDocument;
class TActorDevicePageBox;
class TDimmChannelPageBox;
class TDimmDaliPageBox;
class TDimmStatePanel;
class TSettingsDialogRegistry;
class TTOLKElement;
struct TSetupDialogKind;

// The setup dialog of second-generation dimmers, DALI gateways and the single-output families
// 0x3E and 0x3F: the device page with the power-on action, a tab per channel (and for all
// channels and the DALI controller), the channel page and the write-back on OK. Everything but
// the DALI controller's configuration stays in the model's shadows until OK; closing without OK
// undoes a controller change.
class TDimmSetup2Form : public QDialog {
    Q_OBJECT
public:
    TDimmSetup2Form(QWidget* owner, TTOLKElement& element, bool online, int32_t startObjIndex, bool defV2,
                    bool defV3);

    // Fills every control. Called when the dialog is first shown.
    void FormShow();
    void setVisible(bool visible) override;
    void OKButtonClick();
    void AdvanceBitBtnClick();
    void KanalTabControlChange(int index);
    // Double-click on the button panel: the debug label with the shown channel's shadow.
    void BtnsPanelDblClick();
    // The DALI lamp configuration buttons; `oldButton` for the older dialog's.
    void DALICfgBtnClick(bool oldButton);
    void DeviceMapComboChange(int index);
    // The addressing button of a channel page.
    void DaliAdresaButtonClick(int channel);

    // The DALI lamp configuration dialogs (replaced by tests); their modal results.
    std::function<int32_t(TTOLKElement& device, QWidget* owner, bool online)> OpenDaliCfg;
    std::function<int32_t(TTOLKElement& device, QWidget* owner, bool online)> OpenDaliCfgOld;

    TDimmSetup2Model& Model() { return model_; }

    TTOLKElement* Prvek;
    bool Online;
    int32_t StartObjIndex;
    bool DefV2;
    bool DefV3;

    TActorDevicePageBox* DevicePage = nullptr;
    QGroupBox* PwrOnActionGroup = nullptr;
    QLabel* PwrOnActionLabel = nullptr;
    QComboBox* PwrOnActionCombo = nullptr;
    QTabBar* KanalTabControl = nullptr;
    TDimmChannelPageBox* ChannelPage = nullptr;
    // Where the state groups of the channels and the DALI controller's groups go.
    QWidget* StatePlace = nullptr;
    TDimmStatePanel* StatePanel = nullptr;
    QWidget* DaliPlace = nullptr;
    TDimmDaliPageBox* DaliPage = nullptr;
    QWidget* BtnsPanel = nullptr;
    QPushButton* AdvanceBitBtn = nullptr;
    // The device map: shown after "Advance" on DALI gateways.
    QComboBox* DeviceMapCombo = nullptr;
    QPushButton* D2SearchBtn = nullptr;
    QPushButton* OldBtn = nullptr;
    QLabel* DebugLabel = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillTexts();
    void BuildTabBar();
    void ShowPages();
    void ShowDebug();
    void ShowDaliButtons();
    void ShowDeviceMap();
    // What "Advance" and a device-map change do after the model: tabs, pages and the map.
    void AfterAdvance();
    // The tick of the state panel: the DALI tab's countdown and marks, the addressing's progress.
    void DaliTick();
    const LanguageDocument* Lng() const;

    TDimmSetup2Model model_;
    // The state groups' New level edits are bound here.
    TTypedFields fields_{*this};
    bool shown_ = false;
    bool filling_ = false;
    int debugCount_ = 0;
};

// Opens the second-generation dimmer setup dialog from the settings-dialog registry.
int32_t OpenDimmSetup2(TTOLKElement& element, bool online, int32_t startObjIndex, const TSetupDialogKind& kind);
// Registers the dialog as the dimmer element's second-generation setup.
void RegisterDimmSetup2Form(TSettingsDialogRegistry& registry);
