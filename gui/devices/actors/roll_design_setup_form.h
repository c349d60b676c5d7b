#pragma once
#include <QDialog>

#include <array>
#include <cstdint>

#include "core/devices/actors/roll_design_setup_model.h"
#include "gui/common/typed_field_notes.h"

class QGroupBox;
class QLabel;
class QLineEdit;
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
// command is queued at once; the rest reaches the element's images only on OK. A typed value that
// cannot be read, or was kept as the nearest its field holds, is said before OK or another button
// function goes on.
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
    // The dialog's timer: takes typed values once their pause has passed and runs the state timers.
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

protected:
    // Leaving an edit takes a pending typed value at once.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillTexts();
    void ShowChannelValues();
    void ShowAll();
    // Reports the edit that could not be read: the fixed message for a number, and the focus.
    void ReportFailedEdit();
    void ReportInvalidButton();
    bool Taken(bool ok);
    // Notes what became of the typed texts the model took since it was last asked.
    void NoteOutcomes();
    // Takes every edit and says the first that was not taken as typed; false when one was said.
    bool EditsSaid();
    const LanguageDocument* Lng() const;

    struct TChannelEdit {
        QLineEdit* Edit = nullptr;
        QToolButton* SpinUp = nullptr;
        QToolButton* SpinDown = nullptr;
    };
    std::array<TChannelEdit, kChannelEdits> edits_{};
    TRollDesignSetupModel model_;
    TTypedFieldNotes notes_{*this};
    bool shown_ = false;
    bool filling_ = false;
};

// Opens the design-frame shutter's setup dialog from the settings-dialog registry.
int32_t OpenRollDesignSetup(TTOLKElement& element, bool online);
// Registers the design-frame shutter's setup dialog for its element class.
void RegisterRollDesignSetupForm(TSettingsDialogRegistry& registry);
