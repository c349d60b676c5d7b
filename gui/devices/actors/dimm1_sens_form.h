#pragma once
#include <array>
#include <string>

#include "core/devices/actors/dimm_sens_model.h"
#include "gui/common/typed_fields.h"
#include "gui/setup/link_editor_form.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;
class QToolButton;
class TSettingsDialogRegistry;

// The link editor of first-generation dimmers and gateways: which outputs a link drives, the
// action, its level, timer or delay (maximum and added time for the ADDTIMER actions), the reduced
// level after the timer, the ramp (the channel's own or the link's rise and decay), and the link
// flags.
class TDimmSensForm final : public TLinkEditorForm {
    Q_OBJECT
public:
    TDimmSensForm(TTOLKElement& Prvek, TTOLKTxRec& TxRec, TTOLKObject* SensObj, QWidget* parent = nullptr);

    TDimmSensModel& Model() { return model_; }
    TTypedFields& Fields() { return fields_; }

    QGroupBox* ActionGroup = nullptr;
    QButtonGroup* ActionButtons = nullptr;
    std::array<QRadioButton*, TDimmSensModel::kItems> ActionItems{};
    QGroupBox* OutputBox = nullptr;
    std::array<QCheckBox*, TDimmSensModel::kOutputs> CurDimmBox{};
    QGroupBox* TimeGroup = nullptr;
    QLabel* TimeLabel = nullptr;
    QLineEdit* TimeEdit = nullptr;
    QToolButton* TimeSpinUp = nullptr;
    QToolButton* TimeSpinDown = nullptr;
    QLabel* DelayLabel = nullptr;
    QLineEdit* DelayEdit = nullptr;
    QToolButton* DelaySpinUp = nullptr;
    QToolButton* DelaySpinDown = nullptr;
    QGroupBox* LevelGroup = nullptr;
    QLabel* LevelCaption = nullptr;
    QSlider* Level1TrackBar = nullptr;
    QLabel* LevelLabel = nullptr;
    QCheckBox* VAL2CheckBox = nullptr;
    QLabel* Level2Caption = nullptr;
    QSlider* Level2TrackBar = nullptr;
    QLabel* Level2Label = nullptr;
    QLabel* Time2Label = nullptr;
    QLineEdit* Time2Edit = nullptr;
    QGroupBox* RampGroup = nullptr;
    QRadioButton* PresetRampRadio = nullptr;
    QRadioButton* UserRampRadio = nullptr;
    QLabel* RiseLabel = nullptr;
    QComboBox* RiseCombo = nullptr;
    QLabel* DecayLabel = nullptr;
    QComboBox* DecayCombo = nullptr;

protected:
    void BeforeSensPanel() override;
    void AfterSensPanel() override;
    void SensChanged(int32_t ASensInputType, int32_t ASensBtns) override;
    bool ReadTypedValues() override;
    bool CanApply() const override;
    void WriteFamilyBytes(uint8_t* data) override;

private:
    void BuildTimeGroup();
    void BuildLevelGroup();
    void BuildRampGroup();
    void Connect();
    // Runs a handler of the model: a typed value still waiting is taken first, the controls
    // follow the model after.
    template <class F>
    void Handle(F&& f);
    // A spin button steps the time of its field from what was typed there.
    void Step(QLineEdit& edit, void (TDimmSensModel::*step)(bool), bool up);
    void ToModel();
    void FromModel();
    // The time fields as the model shows them; a field that now shows another time (the action
    // changed) starts afresh.
    void ShowTimeEdits();

    TDimmSensModel model_;
    // The timer and the delay; a pause in typing takes them.
    TTypedFields fields_{*this, kTypedValueMs};
    std::string timerShows_, delayShows_;  // the caption key of what each time field shows
    bool filling_ = true;  // the handlers do nothing while the controls are filled
};

// Registers the first-generation dimmer link editor under its kind.
void RegisterDimmSensForm(TSettingsDialogRegistry& registry);
