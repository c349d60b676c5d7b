#pragma once
#include <QDialog>

#include <array>
#include <cstdint>

#include "core/devices/actors/relay_design_setup_model.h"
#include "gui/common/typed_fields.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabBar;
class QTimer;
class QToolButton;
class LanguageDocument;
class TActorDevicePageBox;
class TSettingsDialogRegistry;
class TTOLKElement;

// The setup dialog of a design-frame relay: names, the two channels switched by hand and read
// back, their power-on options, the functions of the frame's two buttons and the device page.
// A manual switch is queued at once; the rest reaches the element's images only on OK.
class TRelayDesignSetupForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kObjReadMs = 100;
    static constexpr int kChannels = TRelayDesignSetupModel::kChannels;
    static constexpr int kItems = TRelayDesignButtons::kItems;
    // How soon a typed time is looked at again when the program's clock lags the timer.
    static constexpr int kRetryMs = 50;

    TRelayDesignSetupForm(QWidget* owner, TTOLKElement& element, bool online);

    void FormShow();
    void setVisible(bool visible) override;
    void OKButtonClick();
    void ObjReadTimerTimer();
    void StateBoxClick();
    // Timer1: reads the typed times once the pause after the last change has passed.
    void Timer1Timer();

    TRelayDesignSetupModel& Model() { return model_; }

    TTOLKElement* Prvek;
    bool Online;

    QGroupBox* NamesGroup = nullptr;
    std::array<QLabel*, kChannels> ChannelLabel{};
    std::array<QLineEdit*, kChannels> LabelEdit{};
    QGroupBox* StateGroup = nullptr;
    std::array<QCheckBox*, kChannels> CurReleBox{};
    QPushButton* ReadStateButton = nullptr;
    QGroupBox* PwrOnGroup = nullptr;
    std::array<QCheckBox*, kChannels> PwrOnBox{};
    QGroupBox* TxGroup = nullptr;
    std::array<QCheckBox*, kChannels> TxBox{};

    QGroupBox* ButtonGroup = nullptr;
    QTabBar* TxButtonTabControl = nullptr;
    QGroupBox* InputGroup = nullptr;
    QCheckBox* ActiveBox = nullptr;
    QCheckBox* OnBox = nullptr;
    QCheckBox* OffBox = nullptr;
    QGroupBox* ActionGroup = nullptr;
    QButtonGroup* ActionButtons = nullptr;
    std::array<QRadioButton*, kItems> ActionItems{};
    QGroupBox* TimeBox = nullptr;
    QLabel* TimeLabel = nullptr;
    QLineEdit* TimeEdit = nullptr;
    QToolButton* TimeSpinUp = nullptr;
    QToolButton* TimeSpinDown = nullptr;
    QLabel* DelayLabel = nullptr;
    QLineEdit* DelayEdit = nullptr;
    QToolButton* DelaySpinUp = nullptr;
    QToolButton* DelaySpinDown = nullptr;
    QGroupBox* OutputGroup = nullptr;
    std::array<QCheckBox*, kChannels> OutReleBox{};

    TActorDevicePageBox* DevicePage = nullptr;
    QLabel* RelayImage = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QTimer* ObjReadTimer = nullptr;
    QTimer* Timer1 = nullptr;

private:
    QWidget* BuildButtonPage(QWidget* parent);
    void FillTexts();
    void LoadPicture();
    void ShowStates();
    void ShowButton();
    void ShowTimes();
    void ButtonToModel();
    void CurReleBoxClick(int32_t index);
    void ObjCfgBoxClick();
    void TxButtonTabControlChange(int tab);
    void ActionGroupClick();
    void BSBoxClick();
    void OutReleBox1Click();
    void TimeEditChange();
    void Spin(bool timer, bool up);
    void ReportInvalidButton();
    const LanguageDocument* Lng() const;

    TRelayDesignSetupModel model_;
    // The typing pause is Timer1's, counted on the program's clock.
    TTypedFields fields_{*this};
    bool shown_ = false;
    bool filling_ = false;
};

// Opens the design-frame relay's setup dialog from the settings-dialog registry.
int32_t OpenRelayDesignSetup(TTOLKElement& element, bool online);
// Registers the design-frame relay's setup dialog for its element class.
void RegisterRelayDesignSetupForm(TSettingsDialogRegistry& registry);
