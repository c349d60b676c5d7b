#pragma once
#include <QDialog>

#include <array>
#include <cstdint>

#include "core/devices/actors/shutter_setup_model.h"
#include "gui/common/typed_fields.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class QTimer;
class QToolButton;
class LanguageDocument;
class TActorDevicePageBox;
class TRollControlBox;
class TSettingsDialogRegistry;
class TTOLKElement;

// The setup dialog of the shutter and venetian-blind drives: a tab per channel in use with the
// channel's name, travel, tilt and step times, the swapped relays and the power-on behaviour,
// the device page, and the channel's manual control and state. Commands are queued at once;
// everything else reaches the element only on OK. A typed value that cannot be read, or was kept
// as the nearest its field holds, is said before OK or another channel goes on.
class TRollSetupForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kProcessMs = 3000;
    static constexpr int kObjReadMs = static_cast<int>(TRollSetupModel::kObjReadMs);
    static constexpr int kEdits = static_cast<int>(TRollSetupModel::kEditBytes.size());

    TRollSetupForm(QWidget* owner, TTOLKElement& element, bool online, int32_t startObjIndex);

    // Fills every control. Called when the dialog is first shown.
    void FormShow();
    void setVisible(bool visible) override;
    void OKButtonClick();
    // Takes what was typed into the edits and waits; a text that cannot be read stays.
    void EditExit();
    void ProcessTimerTimer() { EditExit(); }
    // One tick of the state timer.
    void ObjReadTimerTimer();
    void ReadAllStateButtonClick();

    TRollSetupModel& Model() { return model_; }

    // One timing value of a channel: its label, edit and spin buttons; the edit carries its
    // configuration byte in the "tag" property.
    struct TChannelEdit {
        QLabel* Label = nullptr;
        QLineEdit* Edit = nullptr;
        QToolButton* SpinUp = nullptr;
        QToolButton* SpinDown = nullptr;
    };
    // The controls of a configuration byte (3..8).
    TChannelEdit& EditOf(int32_t byte);

    TTOLKElement* Prvek;
    bool Online;
    int32_t StartObjIndex;

    QTabBar* KanalTabControl = nullptr;
    QGroupBox* ChannelGroup = nullptr;
    QLabel* ChannelLabel = nullptr;
    QLineEdit* ChannelLabelEdit = nullptr;
    std::array<TChannelEdit, kEdits> Edits{};
    QCheckBox* ReverseModeBox = nullptr;
    QGroupBox* POnGroup = nullptr;
    QLabel* PowerOnActLabel = nullptr;
    QComboBox* PowerOnActCombo = nullptr;
    QLabel* PowerOnPrLabel = nullptr;
    QComboBox* PowerOnPrCombo = nullptr;
    QComboBox* PowerOnPrValueCombo = nullptr;
    TRollControlBox* ControlGroup = nullptr;
    QPushButton* ReadAllStateButton = nullptr;
    TActorDevicePageBox* DevicePage = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QTimer* ProcessTimer = nullptr;  // the typing pause after which a typed value is taken
    QTimer* ObjReadTimer = nullptr;

private:
    void FillTexts();
    void BuildTabs();
    void ShowChannel();
    void KanalTabControlChange(int index);
    void EditChange(int32_t byte);
    void StepChannelValue(int32_t byte, bool up);
    void ReverseModeBoxClick();
    void PowerOnChange();
    void ChannelLabelEditChange(const QString& text);
    void SetEditColour(QLineEdit* edit, bool changing);
    const LanguageDocument* Lng() const;

    TRollSetupModel model_;
    TTypedFields fields_{*this, kProcessMs};
    bool shown_ = false;
    bool filling_ = true;  // the handlers do nothing while the controls are filled
};

// Opens the shutter setup dialog from the settings-dialog registry.
int32_t OpenRollSetup(TTOLKElement& element, bool online, int32_t startObjIndex);
// Registers the shutter setup dialog for the shutter element class.
void RegisterRollSetupForm(TSettingsDialogRegistry& registry);
