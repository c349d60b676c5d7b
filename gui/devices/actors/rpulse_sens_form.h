#pragma once
#include <array>

#include "core/devices/actors/rpulse_sens_model.h"
#include "gui/common/typed_fields.h"
#include "gui/setup/link_editor_form.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;
class TSettingsDialogRegistry;

// The pulse relay's link editor: which outputs a link pulses, the pulse time and delay (typed or
// taken from the channel's configuration), the only-hold option and the link flags.
class TRPulseSensForm final : public TLinkEditorForm {
    Q_OBJECT
public:
    TRPulseSensForm(TTOLKElement& Prvek, TTOLKTxRec& TxRec, TTOLKObject* SensObj, QWidget* parent = nullptr);

    TRPulseSensModel& Model() { return model_; }
    TTypedFields& Fields() { return fields_; }

    QGroupBox* ActionGroup = nullptr;
    QButtonGroup* ActionButtons = nullptr;
    std::array<QRadioButton*, 1> ActionItems{};
    QGroupBox* OutputBox = nullptr;
    std::array<QCheckBox*, TRPulseSensModel::kOutputs> CurReleBox{};
    QGroupBox* TimeBox = nullptr;
    QLabel* TimeLabel = nullptr;
    QLineEdit* TimeEdit = nullptr;
    QToolButton* TimeSpinUp = nullptr;
    QToolButton* TimeSpinDown = nullptr;
    QCheckBox* TimePresetBox = nullptr;
    QLabel* DelayLabel = nullptr;
    QLineEdit* DelayEdit = nullptr;
    QToolButton* DelaySpinUp = nullptr;
    QToolButton* DelaySpinDown = nullptr;
    QCheckBox* DelayPresetBox = nullptr;
    QCheckBox* OnlyHoldBox = nullptr;

protected:
    void BeforeSensPanel() override;
    void AfterSensPanel() override;
    void SensChanged(int32_t ASensInputType, int32_t ASensBtns) override;
    bool ReadTypedValues() override;
    bool CanApply() const override;
    void WriteFamilyBytes(uint8_t* data) override;
    void ApplyFailed() override;

private:
    void ActionGroupClick();
    void PresetBoxClick();
    void Spin(bool time, bool up);
    void ToModel();
    void FromModel();
    void ShowTimes();

    TRPulseSensModel model_;
    // The pulse time and the delay; a pause in typing takes them.
    TTypedFields fields_{*this, kTypedValueMs};
    bool keptSaid_ = false;  // OK said a value kept at the nearest its field holds
    bool filling_ = true;  // the handlers do nothing while the controls are filled
};

// Registers the pulse relay's link editor under its kind.
void RegisterRPulseSensForm(TSettingsDialogRegistry& registry);
