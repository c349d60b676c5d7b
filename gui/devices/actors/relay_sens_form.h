#pragma once
#include <array>
#include <functional>

#include "core/devices/actors/relay_sens_model.h"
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

// The relay link editor: which outputs a link switches, the action, its timer and delay, and the
// link flags. It serves every device whose link records use the relay layout.
class TRelaySensForm final : public TLinkEditorForm {
    Q_OBJECT
public:
    TRelaySensForm(TTOLKElement& Prvek, TTOLKTxRec& TxRec, TTOLKObject* SensObj, QWidget* parent = nullptr);

    TRelaySensModel& Model() { return model_; }
    TTypedFields& Fields() { return fields_; }

    QGroupBox* ActionGroup = nullptr;
    QButtonGroup* ActionButtons = nullptr;
    std::array<QRadioButton*, TRelaySensModel::kItemsMax> ActionItems{};
    QGroupBox* OutputBox = nullptr;
    std::array<QCheckBox*, 8> CurReleBox{};
    QGroupBox* TimeBox = nullptr;
    QLabel* TimeLabel = nullptr;
    QLineEdit* TimeEdit = nullptr;
    QToolButton* TimeSpinUp = nullptr;
    QToolButton* TimeSpinDown = nullptr;
    QLabel* DelayLabel = nullptr;
    QLineEdit* DelayEdit = nullptr;
    QToolButton* DelaySpinUp = nullptr;
    QToolButton* DelaySpinDown = nullptr;
    QCheckBox* OnlyHoldBox = nullptr;

protected:
    void BeforeSensPanel() override;
    void AfterSensPanel() override;
    void SensChanged(int32_t ASensInputType, int32_t ASensBtns) override;
    bool ReadTypedValues() override;
    bool CanApply() const override;
    void WriteFamilyBytes(uint8_t* data) override;

private:
    void ActionGroupClick();
    void ShowTimes();
    // A spin button steps the field's value from what was typed there.
    void Step(QLineEdit& edit, const std::function<void()>& step);
    void ToModel();
    void FromModel();

    TRelaySensModel model_;
    // The timer and the delay; a pause in typing takes them as the record's times.
    TTypedFields fields_{*this, kTypedValueMs};
    bool filling_ = true;  // the handlers do nothing while the controls are filled
};

// Registers the relay link editor under its kind, for every element that opens it.
void RegisterRelaySensForm(TSettingsDialogRegistry& registry);
