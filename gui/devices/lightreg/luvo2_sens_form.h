#pragma once
#include <array>

#include "core/devices/lightreg/luvo2_sens_model.h"
#include "gui/setup/link_editor_form.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class TSettingsDialogRegistry;

// The link editor of the presence (PIR) output of a second-generation or four-channel light
// regulator: what the transmitter's condition does to the PIR (excite, off, timer, added time,
// LED test), the PIR timer and the motion-suppression time after OFF, the PIR-light and
// long-off options, the PIR's influence on the regulators, and the link flags.
class TLuvo2SensForm final : public TLinkEditorForm {
    Q_OBJECT
public:
    TLuvo2SensForm(TTOLKElement& Prvek, TTOLKTxRec& TxRec, TTOLKObject* SensObj, QWidget* parent = nullptr);

    TLuvo2SensModel& Model() { return model_; }

    QGroupBox* ActionGroup = nullptr;
    QButtonGroup* ActionButtons = nullptr;
    std::array<QRadioButton*, TLuvo2SensModel::kItems> ActionItems{};
    QGroupBox* OutputBox = nullptr;
    std::array<QCheckBox*, 1> CurReleBox{};
    QGroupBox* TimeGroup = nullptr;
    QLabel* TimeLabel = nullptr;
    QComboBox* PirTimeCombo = nullptr;
    QComboBox* LedTimeCombo = nullptr;
    QComboBox* LedPatternCombo = nullptr;
    QLabel* OffTimeLabel = nullptr;
    QComboBox* OffTimeCombo = nullptr;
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
    bool ReadTypedValues() override { return true; }
    bool CanApply() const override;
    void WriteFamilyBytes(uint8_t* data) override;

private:
    QGroupBox* BuildTimeGroup();
    // Runs a parameter change unless the controls are being filled, then shows the model.
    template <class F>
    void Parametr(F change);
    void FromModel();

    TLuvo2SensModel model_;
    bool filling_ = true;  // the handlers do nothing while the controls are filled
};

// Registers the PIR link editor under its kind, for the PIR outputs' link edits.
void RegisterLuvo2SensForm(TSettingsDialogRegistry& registry);
