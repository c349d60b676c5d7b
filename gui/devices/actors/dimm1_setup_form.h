#pragma once
#include <QDialog>

#include <cstdint>

#include "core/devices/actors/dimm1_setup_model.h"
#include "gui/common/typed_fields.h"
#include "gui/devices/actors/dimm1_channel_box.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTabBar;
class QWidget;
class LanguageDocument;
class TActorDevicePageBox;
class TDimmStatePanel;
class TSettingsDialogRegistry;
class TTOLKElement;

// The setup dialog of first-generation dimmers and radio-to-DALI gateways: the device page with
// the power-on action, a tab per enabled channel (and one for all channels), the channel group,
// the DALI button that opens the older DALI dialog, and the write-back on OK. Everything stays in
// the model's shadows until OK; Cancel writes nothing. The channels' state groups below (one on a
// channel's tab, all with the diagnostics on the all-channels tab) act on the device at once: a
// level, a state read, the DALI addressing of a channel's gear.
class TDimmSetupForm : public QDialog {
    Q_OBJECT
public:
    TDimmSetupForm(QWidget* owner, TTOLKElement& element, bool online, int32_t startObjIndex);

    // Fills every control. Called when the dialog is first shown.
    void FormShow();
    void setVisible(bool visible) override;
    void OKButtonClick();
    void AdvanceBitBtnClick();
    void DALICfgBtnClick();
    void KanalTabControlChange(int index);
    void DaliAdresaButtonClick();

    TDimm1SetupModel& Model() { return model_; }

    TTOLKElement* Prvek;
    bool Online;
    int32_t StartObjIndex;

    TActorDevicePageBox* DevicePage = nullptr;
    QWidget* PwrOnActionPanel = nullptr;
    QLabel* PwrOnActionLabel = nullptr;
    QComboBox* PwrOnActionCombo = nullptr;
    QTabBar* KanalTabControl = nullptr;
    TDimm1ChannelBox* ChannelGroup = nullptr;
    // Where the channels' state groups and the diagnostics go.
    QWidget* StatePlace = nullptr;
    TDimmStatePanel* StatePanel = nullptr;
    QPushButton* AdvanceBitBtn = nullptr;
    QPushButton* DALICfgBtn = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

private:
    void FillTexts();
    void BuildTabBar();
    void ShowPages();
    // The addressing button of the shown DALI channel: free or not, and the progress.
    void ShowDaliAdresaButton();
    const LanguageDocument* Lng() const;

    TDimm1SetupModel model_;
    // The channel's low-level time and the state groups' New level edits are bound here, so that
    // OK and a tab change say them all.
    TTypedFields fields_{*this, TDimm1ChannelBox::kProcessMs};
    bool shown_ = false;
    bool filling_ = false;
};

// Opens the first-generation dimmer setup dialog; its modal result.
int32_t OpenDimmSetup(TTOLKElement& element, bool online, int32_t startObjIndex);
// Registers the dialog as the dimmer element's first-generation setup.
void RegisterDimmSetupForm(TSettingsDialogRegistry& registry);
