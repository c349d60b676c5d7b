#pragma once
#include <array>

#include "core/devices/lightreg/luvo_regli_sens_model.h"
#include "gui/common/typed_fields.h"
#include "gui/setup/link_editor_form.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;
class TSettingsDialogRegistry;

// The link editor of the regulator object of a first-generation presence and light sensor: the
// function (mode changes, levels, dimming, a received light value or output level, the modes the
// buttons may choose, special requests), what the regulator does when the transmitter's condition
// turns on and off, the levels and times the link carries, the PIR control and output offset, and
// the link flags. Functions the device's radio firmware does not know cannot be chosen.
class TLuvoRegliSensForm final : public TLinkEditorForm {
    Q_OBJECT
public:
    TLuvoRegliSensForm(TTOLKElement& Prvek, TTOLKTxRec& TxRec, TTOLKObject* SensObj, QWidget* parent = nullptr);

    TLuvoRegliSensModel& Model() { return model_; }
    TTypedFields& Fields() { return fields_; }

    // Typed values are taken after this pause.
    static constexpr int kTypedEditMs = 1500;

    // The ON or the OFF group.
    struct TModeControls {
        QGroupBox* Group = nullptr;
        QLabel* ModeLabel = nullptr;
        QComboBox* Mode = nullptr;
        QLabel* HighLabel = nullptr;
        QComboBox* HighTime = nullptr;
        QLabel* LowLabel = nullptr;
        QComboBox* LowTime = nullptr;
        QCheckBox* NewLevel = nullptr;
    };
    // A typed value with its spin buttons.
    struct TTypedControls {
        QLabel* Label = nullptr;
        QLineEdit* Edit = nullptr;
        QToolButton* Up = nullptr;
        QToolButton* Down = nullptr;
    };

    QGroupBox* ActionGroup = nullptr;
    QButtonGroup* ActionButtons = nullptr;
    std::array<QRadioButton*, TLuvoRegliSensModel::kItems> ActionItems{};
    QGroupBox* OutputBox = nullptr;
    std::array<QCheckBox*, 1> CurReleBox{};
    TModeControls OnControls, OffControls;
    QGroupBox* CommandsGroup = nullptr;
    std::array<QCheckBox*, 5> CommandBoxes{};
    QGroupBox* SpecialGroup = nullptr;
    std::array<QCheckBox*, 8> SpecialBoxes{};  // bits 7 down to 0
    QGroupBox* LevelGroup = nullptr;
    TTypedControls Light, InitLevel;
    QCheckBox* ActionSaveBox = nullptr;
    QRadioButton* LightUseAV32bRadio = nullptr;
    QRadioButton* LightUseLCVRadio = nullptr;
    QGroupBox* TimeGroup = nullptr;
    TTypedControls NormalTime, LowTime;
    QGroupBox* PirGroup = nullptr;
    QLabel* PirLabel = nullptr;
    QComboBox* PirCombo = nullptr;
    QLabel* OffsetLabel = nullptr;
    QComboBox* OffsetCombo = nullptr;

protected:
    void BeforeSensPanel() override;
    void AfterSensPanel() override;
    void SensChanged(int32_t ASensInputType, int32_t ASensBtns) override;
    bool ReadTypedValues() override;
    bool CanApply() const override;
    void WriteFamilyBytes(uint8_t* data) override;

private:
    using TEdit = TLuvoRegliSensModel::TEdit;
    QGroupBox* BuildModeGroup(TModeControls& c, bool on);
    QGroupBox* BuildCommandsGroup();
    QGroupBox* BuildSpecialGroup();
    QGroupBox* BuildLevelGroup();
    QGroupBox* BuildTimeGroup();
    QGroupBox* BuildPirGroup();
    // Builds one typed value into the grid's row and binds it.
    void BuildTyped(TTypedControls& c, QGridLayout* grid, int row, const char* name, TEdit edit);
    // A spin button: what waits typed first, then the step, then the field shows the value anew.
    void Step(TTypedControls& c, TEdit edit, bool up);
    void ShowTypedValues();
    void ModeTexts(TModeControls& c);
    void ShowModeGroup(TModeControls& c, const TLuvoRegliSensModel::TModeGroup& g);
    void ShowTyped(TTypedControls& c, bool visible, bool enabled, const std::string& text);
    // Runs a parameter change unless the controls are being filled, then shows the model.
    template <class F>
    void Parametr(F change);
    void FromModel();

    TLuvoRegliSensModel model_;
    bool filling_ = true;  // the handlers do nothing while the controls are filled
    TTypedFields fields_{*this, kTypedEditMs};
};

// Registers the regulator link editor under its kind, for the regulator object's link edits.
void RegisterLuvoRegliSensForm(TSettingsDialogRegistry& registry);
