#pragma once
#include <QDialog>

#include <array>
#include <cstdint>

#include "core/devices/actors/rpulse_setup_model.h"
#include "gui/common/typed_fields.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;
class QToolButton;
class LanguageDocument;
class TActorDevicePageBox;
class TSettingsDialogRegistry;
class TTOLKElement;

// The pulse relay's setup dialog: names, each output's pulse width and delay, the outputs' states
// with a test pulse per output, the diagnostic values in the advanced view, and the device page.
// Tests and reads are queued at once (and stay queued on Cancel); the rest reaches the element's
// images only on OK.
class TRPulseSetupForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kProcessMs = 2000;
    static constexpr int kStateMs = 200;
    static constexpr int kChannels = TRPulseSetupModel::kChannels;

    TRPulseSetupForm(QWidget* owner, TTOLKElement& element, bool online);

    void setVisible(bool visible) override;
    void OKButtonClick();
    void ProcessTimerTimer();
    void StateGrafikaTimerTimer();
    void ReadAllStateButtonClick();
    void TestBtnClick(int ch);
    void AdvanceBitBtnClick();

    TRPulseSetupModel& Model() { return model_; }

    TTOLKElement* Prvek;
    bool Online;

    TActorDevicePageBox* DevicePage = nullptr;
    QLabel* DeviceImage = nullptr;
    QListWidget* DiagList = nullptr;
    QPushButton* AdvanceBitBtn = nullptr;
    std::array<QGroupBox*, kChannels> ChGroup{};
    std::array<QLabel*, kChannels> ChLabel{};
    std::array<QLineEdit*, kChannels> LabelEdit{};
    std::array<QLabel*, kChannels> TimeLabel{};
    std::array<QLineEdit*, kChannels> TimeEdit{};
    std::array<QToolButton*, kChannels> TimeUp{};
    std::array<QToolButton*, kChannels> TimeDown{};
    std::array<QLabel*, kChannels> DelayLabel{};
    std::array<QLineEdit*, kChannels> DelayEdit{};
    std::array<QToolButton*, kChannels> DelayUp{};
    std::array<QToolButton*, kChannels> DelayDown{};
    QGroupBox* StateGroup = nullptr;
    std::array<QLabel*, kChannels> ActualStateLabel{};
    std::array<QLabel*, kChannels> StateLabel{};
    std::array<QPushButton*, kChannels> TestBtn{};
    QPushButton* ReadAllStateButton = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QTimer* ProcessTimer = nullptr;  // the typing pause after which a typed time is taken
    QTimer* StateGrafikaTimer = nullptr;

private:
    void FormShow();
    void FillTexts();
    void LoadPicture();
    void ShowPulseTimes();
    void ShowPulseState();
    void Spin(int ch, bool width, bool up);
    const LanguageDocument* Lng() const;

    TRPulseSetupModel model_;
    bool shown_ = false;
    bool filling_ = false;  // the busy mark: the edits are being filled
    TTypedFields fields_{*this, kProcessMs};
};

// Registers the pulse relay's setup dialog for its element class.
void RegisterRPulseSetupForm(TSettingsDialogRegistry& registry);
