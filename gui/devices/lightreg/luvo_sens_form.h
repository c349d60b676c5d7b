#pragma once
#include <array>

#include "core/devices/lightreg/luvo_sens_model.h"
#include "gui/common/typed_fields.h"
#include "gui/setup/link_editor_form.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;
class TSettingsDialogRegistry;

// The link editor of the PIR object of a first-generation presence and light sensor: what the
// transmitter's condition does to the PIR (excite, off, timer, added time), the time, the light
// condition and long-off options, the PIR's control of the regulator and the offset of its second
// output, and the link flags.
class TLuvoSensForm final : public TLinkEditorForm {
    Q_OBJECT
public:
    TLuvoSensForm(TTOLKElement& Prvek, TTOLKTxRec& TxRec, TTOLKObject* SensObj, QWidget* parent = nullptr);

    TLuvoSensModel& Model() { return model_; }
    TTypedFields& Fields() { return fields_; }

    // A typed time is taken after this pause.
    static constexpr int kTimeEditMs = 1500;

    QGroupBox* ActionGroup = nullptr;
    QButtonGroup* ActionButtons = nullptr;
    std::array<QRadioButton*, TLuvoSensModel::kItems> ActionItems{};
    QGroupBox* OutputBox = nullptr;
    std::array<QCheckBox*, 1> CurReleBox{};
    QGroupBox* TimeGroup = nullptr;
    QLabel* TimeLabel = nullptr;
    QLineEdit* TimeEdit = nullptr;
    QToolButton* TimeUp = nullptr;
    QToolButton* TimeDown = nullptr;
    QCheckBox* PirLigBox = nullptr;
    QCheckBox* LongOffBox = nullptr;
    QGroupBox* PirGroup = nullptr;
    QComboBox* PirRegDisabledCombo = nullptr;
    QGroupBox* OffsetGroup = nullptr;
    QComboBox* OffsetDisabledCombo = nullptr;

protected:
    void BeforeSensPanel() override;
    void AfterSensPanel() override;
    void SensChanged(int32_t ASensInputType, int32_t ASensBtns) override;
    bool ReadTypedValues() override;
    bool CanApply() const override;
    void WriteFamilyBytes(uint8_t* data) override;

private:
    QGroupBox* BuildTimeGroup();
    // Runs a parameter change unless the controls are being filled, then shows the model.
    template <class F>
    void Parametr(F change);
    void TimeStep(bool up);
    void FromModel();
    void ShowTime();

    TLuvoSensModel model_;
    bool filling_ = true;  // the handlers do nothing while the controls are filled
    TTypedFields fields_{*this, kTimeEditMs};
};

// Registers the PIR link editor under its kind, for the PIR object's link edits.
void RegisterLuvoSensForm(TSettingsDialogRegistry& registry);
