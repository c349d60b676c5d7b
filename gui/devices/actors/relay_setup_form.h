#pragma once
#include <QDialog>

#include <array>
#include <cstdint>

#include "core/devices/actors/relay_setup_model.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class LanguageDocument;
class TActorDevicePageBox;
class TSettingsDialogRegistry;
class TTOLKElement;

// The setup dialog of a switching relay: names, the channels switched by hand and read back, the
// measured power, the channels' power-on and offline-watchdog options and the device page. A
// manual switch is queued at once (and stays queued on Cancel); the rest reaches the element's
// images only on OK.
class TRelaySetupForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kObjReadMs = 100;
    static constexpr int kChannels = TRelaySetupModel::kChannels;

    TRelaySetupForm(QWidget* owner, TTOLKElement& element, bool online, int32_t startObjIndex);

    // Fills every control and starts the state reading. Called when the dialog is first shown.
    void FormShow();
    void setVisible(bool visible) override;
    void OKButtonClick();
    void ObjReadTimerTimer();
    void StateBoxClick();

    TRelaySetupModel& Model() { return model_; }

    TTOLKElement* Prvek;
    bool Online;
    int32_t StartObjIndex;

    QGroupBox* NamesGroup = nullptr;
    std::array<QLabel*, kChannels> ChannelLabel{};
    std::array<QLineEdit*, kChannels> LabelEdit{};
    QGroupBox* StateGroup = nullptr;
    std::array<QCheckBox*, kChannels> CurReleBox{};
    QLabel* PowerLabel = nullptr;
    QPushButton* ReadStateButton = nullptr;
    QGroupBox* PwrOnGroup = nullptr;
    std::array<QCheckBox*, kChannels> PwrOnBox{};
    QGroupBox* ObjWDTGroup = nullptr;
    std::array<QCheckBox*, kChannels> ObjWDTBox{};
    QLabel* ObjWDTLabel = nullptr;
    QComboBox* ObjWDTCombo = nullptr;
    TActorDevicePageBox* DevicePage = nullptr;
    QLabel* RelayImage = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QTimer* ObjReadTimer = nullptr;

private:
    void FillTexts();
    void LoadPicture();
    void ShowStates();
    void ShowOptions();
    void CurReleBoxClick(int32_t index);
    void ObjCfgBoxClick();
    const LanguageDocument* Lng() const;

    TRelaySetupModel model_;
    bool shown_ = false;
    bool filling_ = false;
};

// Opens the relay setup dialog from the settings-dialog registry.
int32_t OpenRelaySetup(TTOLKElement& element, bool online, int32_t startObjIndex);
// Registers the relay setup dialog for the relay element class.
void RegisterRelaySetupForm(TSettingsDialogRegistry& registry);
