#pragma once
#include <array>

#include "core/devices/actors/dimm2_link_model.h"
#include "gui/setup/link_editor_form.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QRadioButton;
class TDimmSens2Params;
class TSettingsDialogRegistry;

// The link editor of second-generation dimmers and radio-to-DALI gateways: the action, the
// output channels, the link flags and the action's parameters (levels, times, ramp, direct-value
// curves). A colour link offers the colour actions and the colour-temperature channels.
class TDimmSens2Form final : public TLinkEditorForm {
    Q_OBJECT
public:
    TDimmSens2Form(TTOLKElement& Prvek, TTOLKTxRec& TxRec, TTOLKObject* SensObj, bool IsDimm2Color, bool DefV3,
                   QWidget* parent = nullptr);

    TDimm2LinkModel& Model() { return model_; }

    QGroupBox* ActionGroup = nullptr;
    QButtonGroup* ActionButtons = nullptr;
    std::array<QRadioButton*, kDimm2ListItems> ActionItems{};
    QGroupBox* OutputBox = nullptr;
    std::array<QCheckBox*, TDimm2LinkModel::kOutputs> CurDimmBox{};
    QGroupBox* ParamGroup = nullptr;
    TDimmSens2Params* Params = nullptr;

protected:
    void BeforeSensPanel() override;
    void AfterSensPanel() override;
    void SensChanged(int32_t ASensInputType, int32_t ASensBtns) override;
    bool ReadTypedValues() override { return true; }
    bool CanApply() const override;
    void WriteFamilyBytes(uint8_t* data) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ActionGroupClick();
    void ToModel();
    void FromModel();
    // The parameter panel for the model as it stands now.
    void Redraw();

    TDimm2LinkModel model_;
    bool filling_ = true;
};

// Registers the editor for level links and for colour-temperature links.
void RegisterDimmSens2Form(TSettingsDialogRegistry& registry);
