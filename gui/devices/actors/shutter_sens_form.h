#pragma once
#include <array>

#include "core/devices/actors/shutter_sens_model.h"
#include "gui/common/typed_fields.h"
#include "gui/setup/link_editor_form.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabBar;
class QToolButton;
class TRangeSlider;
class TSettingsDialogRegistry;

// The shutter link editor: which channels a link moves, the action, and its parameters by time
// (delay, travel time, reverse run, initial stepping) or by position (open and close position
// and tilt, on upright bars), and the link flags. Both shutter families open it.
class TRollSensForm final : public TLinkEditorForm {
    Q_OBJECT
public:
    TRollSensForm(TTOLKElement& Prvek, TTOLKTxRec& TxRec, TTOLKObject* SensObj, QWidget* parent = nullptr);

    TRollSensModel& Model() { return model_; }
    TTypedFields& Fields() { return fields_; }

    // One edited value: its label, edit, spin buttons and, for positions and tilts, its bar.
    struct TParamControls {
        QLabel* Label = nullptr;
        QLineEdit* Edit = nullptr;
        QToolButton* SpinUp = nullptr;
        QToolButton* SpinDown = nullptr;
        TRangeSlider* Bar = nullptr;
    };
    TParamControls& Controls(TRollSensModel::TParam p) { return params_[static_cast<size_t>(p)]; }

    QGroupBox* ActionGroup = nullptr;
    QButtonGroup* ActionButtons = nullptr;
    std::array<QRadioButton*, TRollSensModel::kItems> ActionItems{};
    QGroupBox* OutputBox = nullptr;
    std::array<QCheckBox*, TRollSensModel::kOutputs> CurReleBox{};
    QGroupBox* ParamsGroup = nullptr;
    QTabBar* ParamTabControl = nullptr;
    QGroupBox* TimeGroup = nullptr;
    QCheckBox* StartStepBox = nullptr;
    QGroupBox* OpenGroup = nullptr;
    QGroupBox* CloseGroup = nullptr;

protected:
    void BeforeSensPanel() override;
    void AfterSensPanel() override;
    void SensChanged(int32_t ASensInputType, int32_t ASensBtns) override;
    bool ReadTypedValues() override;
    bool CanApply() const override;
    void WriteFamilyBytes(uint8_t* data) override;

private:
    QWidget* ParamRow(QWidget* parent, TRollSensModel::TParam p, bool withBar);
    void Spin(TRollSensModel::TParam p, bool up);
    void ToModel();
    void FromModel();
    void ShowTabs();

    TRollSensModel model_;
    std::array<TParamControls, TRollSensModel::kParams> params_{};
    // The edited values; a pause in typing takes them.
    TTypedFields fields_{*this, kTypedValueMs};
    bool filling_ = true;  // the handlers do nothing while the controls are filled
};

// Registers the shutter link editor under its kind, for both shutter families.
void RegisterRollSensForm(TSettingsDialogRegistry& registry);
