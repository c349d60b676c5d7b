#pragma once
#include <QDialog>

#include <array>
#include <cstdint>

#include "core/devices/actors/roll_design_setup_model.h"
#include "gui/common/typed_fields.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolButton;
class LanguageDocument;
class TActorDevicePageBox;
class TRollControlBox;
class TRollDesignButtonPage;
class TSettingsDialogRegistry;
class TTOLKElement;

// The setup dialog of a design-frame shutter drive: the channel name and timings, the drive moved
// by hand with its state, the device page and the functions of the frame's two buttons. A manual
// command is queued at once; the rest reaches the element's images only on OK. Every typed field
// goes through the dialog's binding: a value that cannot be read, or was kept as the nearest its
// field holds, is said at OK or when another button function is chosen, naming its field.
class TRollDesignSetupForm : public QDialog {
    Q_OBJECT
public:
    using TEdit = TRollDesignSetupModel::TEdit;
    static constexpr int kObjReadMs = 100;
    static constexpr int kChannelEdits = TRollDesignSetupModel::kChannelEdits;

    TRollDesignSetupForm(QWidget* owner, TTOLKElement& element, bool online);

    void FormShow();
    void setVisible(bool visible) override;
    void OKButtonClick();
    // The dialog's timer: runs the state timers and shows the state.
    void ObjReadTimerTimer();

    TRollDesignSetupModel& Model() { return model_; }
    QLineEdit* EditOf(TEdit e) const;
    QToolButton* SpinOf(TEdit e, bool up) const;

    TTOLKElement* Prvek;
    bool Online;

    QGroupBox* ChannelGroup = nullptr;
    QLabel* ChannelLabel = nullptr;
    QLineEdit* LabelEdit1 = nullptr;
    std::array<QLabel*, kChannelEdits> ValueLabel{};
    TRollControlBox* ControlGroup = nullptr;
    TActorDevicePageBox* DevicePage = nullptr;
    TRollDesignButtonPage* ButtonPage = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QTimer* ObjReadTimer = nullptr;
    // The typing pause after which a typed value is taken.
    QTimer* ProcessTimer = nullptr;

private:
    void FillTexts();
    void ShowChannelValues();
    // A spin button of a channel value: what waits typed there is taken first, then the step.
    void StepChannelValue(TEdit e, bool up);
    void ReportInvalidButton();
    const LanguageDocument* Lng() const;

    struct TChannelEdit {
        QLineEdit* Edit = nullptr;
        QToolButton* SpinUp = nullptr;
        QToolButton* SpinDown = nullptr;
    };
    std::array<TChannelEdit, kChannelEdits> edits_{};
    TRollDesignSetupModel model_;
    TTypedFields fields_{*this, static_cast<int>(TRollDesignSetupModel::kProcessMs)};
    bool shown_ = false;
    bool filling_ = false;
};

// Opens the design-frame shutter's setup dialog from the settings-dialog registry.
int32_t OpenRollDesignSetup(TTOLKElement& element, bool online);
// Registers the design-frame shutter's setup dialog for its element class.
void RegisterRollDesignSetupForm(TSettingsDialogRegistry& registry);
