#pragma once
#include <array>

#include "core/devices/actors/valve_sens_model.h"
#include "gui/setup/link_editor_form.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;
class TRangeSlider;
class TSettingsDialogRegistry;

// The valve link editor: which outputs a link drives, the action, the output level or level step
// (channel 1's limits marked on the bar), the timer, delay or added time, the reduced level taken
// when the timer runs out with its duration, and the link flags.
class TValveSensForm final : public TLinkEditorForm {
    Q_OBJECT
public:
    TValveSensForm(TTOLKElement& Prvek, TTOLKTxRec& TxRec, TTOLKObject* SensObj, QWidget* parent = nullptr);

    TValveSensModel& Model() { return model_; }

    QGroupBox* ActionGroup = nullptr;
    QButtonGroup* ActionButtons = nullptr;
    std::array<QRadioButton*, TValveSensModel::kItems> ActionItems{};
    QGroupBox* OutputBox = nullptr;
    std::array<QCheckBox*, TValveSensModel::kOutputs> CurReleBox{};
    QGroupBox* ParamsGroup = nullptr;
    QLabel* LevelCaption = nullptr;
    TRangeSlider* Level1TrackBar = nullptr;
    QLabel* LevelLabel = nullptr;
    QLabel* TimeLabel = nullptr;
    QLineEdit* TimeEdit = nullptr;
    QToolButton* TimeSpinUp = nullptr;
    QToolButton* TimeSpinDown = nullptr;
    QLabel* DelayLabel = nullptr;
    QLineEdit* DelayEdit = nullptr;
    QToolButton* DelaySpinUp = nullptr;
    QToolButton* DelaySpinDown = nullptr;
    QCheckBox* Level2CheckBox = nullptr;
    QWidget* Level2Panel = nullptr;
    QLabel* Level2Caption = nullptr;
    TRangeSlider* Level2TrackBar = nullptr;
    QLabel* Level2Label = nullptr;
    QCheckBox* Level2notimeCheckBox = nullptr;
    QLabel* Timer2Label = nullptr;
    QLineEdit* Timer2Edit = nullptr;
    QToolButton* Timer2SpinUp = nullptr;
    QToolButton* Timer2SpinDown = nullptr;

protected:
    void BeforeSensPanel() override;
    void AfterSensPanel() override;
    void SensChanged(int32_t ASensInputType, int32_t ASensBtns) override;
    bool ReadTypedValues() override;
    bool CanApply() const override;
    void WriteFamilyBytes(uint8_t* data) override;
    // An edit left while its typed value waits to be read is read at once.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs a handler of the model: a typed value still waiting is read first (an unreadable one
    // stops the handler, so its text is not overwritten), the controls follow the model after.
    template <class F>
    void Handle(F&& f);
    void ToModel();
    void FromModel();

    TValveSensModel model_;
    bool filling_ = true;  // the handlers do nothing while the controls are filled
};

// Registers the valve link editor under its kind.
void RegisterValveSensForm(TSettingsDialogRegistry& registry);
