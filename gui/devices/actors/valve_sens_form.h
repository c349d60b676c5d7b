#pragma once
#include <array>
#include <string>

#include "core/devices/actors/valve_sens_model.h"
#include "gui/common/typed_fields.h"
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
    TTypedFields& Fields() { return fields_; }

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
    void ApplyFailed() override;

private:
    // Runs a handler of the model: a typed value still waiting is taken first, the controls
    // follow the model after.
    template <class F>
    void Handle(F&& f);
    // A spin button steps the time of its field from what was typed there.
    void Step(QLineEdit& edit, void (TValveSensModel::*step)(bool), bool up);
    void ToModel();
    void FromModel();
    // The time fields as the model shows them; a field that now shows another time (the action
    // changed) starts afresh.
    void ShowTimeEdits();

    TValveSensModel model_;
    // The timer, the delay and the reduced level's time; a pause in typing takes them.
    TTypedFields fields_{*this, kTypedValueMs};
    bool keptSaid_ = false;  // OK said a value kept at the nearest its field holds
    std::array<std::string, 3> editShows_;  // the caption key of what each time field shows
    bool filling_ = true;  // the handlers do nothing while the controls are filled
};

// Registers the valve link editor under its kind.
void RegisterValveSensForm(TSettingsDialogRegistry& registry);
