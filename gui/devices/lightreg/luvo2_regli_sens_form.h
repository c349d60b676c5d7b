#pragma once
#include <array>

#include "core/devices/lightreg/regli_sens_model.h"
#include "gui/common/typed_fields.h"
#include "gui/setup/link_editor_form.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QSlider;
class QToolButton;
class TSettingsDialogRegistry;

// The link editor of the regulator outputs of a second-generation light regulator: which
// regulators a link drives, the function, what the regulator does when the transmitter's
// condition turns on and off (mode, times, level from the link), the levels the link carries,
// the modes the buttons may choose, the special functions (requests, PIR and offset, a mode
// change, a condition filter, one configuration write) and the link flags. Records keep their
// format; the second generation is written only where the device has it.
class TLuvo2RegliSensForm final : public TLinkEditorForm {
    Q_OBJECT
public:
    TLuvo2RegliSensForm(TTOLKElement& Prvek, TTOLKTxRec& TxRec, TTOLKObject* SensObj, QWidget* parent = nullptr);

    TLuvo2RegliSensModel& Model() { return model_; }
    TTypedFields& Fields() { return fields_; }

    // The ON or the OFF group.
    struct TModeControls {
        QGroupBox* Group = nullptr;
        QLabel* ModeLabel = nullptr;
        QComboBox* Mode = nullptr;
        QLabel* TimesLabel = nullptr;
        QLabel* DimmLabel = nullptr;
        QComboBox* DimmTime = nullptr;
        QLabel* HighLabel = nullptr;
        QComboBox* HighTime = nullptr;
        QLabel* LowLabel = nullptr;
        QComboBox* LowTime = nullptr;
        QCheckBox* NewLevel = nullptr;
    };

    QGroupBox* ActionGroup = nullptr;
    QButtonGroup* ActionButtons = nullptr;
    std::array<QRadioButton*, TLuvo2RegliSensModel::kItems> ActionItems{};
    QGroupBox* OutputBox = nullptr;
    std::array<QCheckBox*, TLuvo2RegliSensModel::kOutputs> CurReleBox{};
    TModeControls OnControls, OffControls;
    QGroupBox* CommandsGroup = nullptr;
    std::array<QCheckBox*, 5> CommandBoxes{};
    QGroupBox* PirGroup = nullptr;
    QLabel* PirLabel = nullptr;
    QComboBox* PirCombo = nullptr;
    QLabel* OffsetLabel = nullptr;
    QComboBox* OffsetCombo = nullptr;
    QGroupBox* LevelGroup = nullptr;
    QLabel* LightLevelLabel = nullptr;
    QLineEdit* LightLevelEdit = nullptr;
    QToolButton* LightLevelUp = nullptr;
    QToolButton* LightLevelDown = nullptr;
    QLabel* InitLevelLabel = nullptr;
    QLineEdit* InitLevelEdit = nullptr;
    QToolButton* InitLevelUp = nullptr;
    QToolButton* InitLevelDown = nullptr;
    QToolButton* InitLevelCycle = nullptr;
    QComboBox* InitLevelCombo = nullptr;
    QSlider* InitLevelTrack = nullptr;
    QMenu* DimmPopup = nullptr;
    QCheckBox* ActionSaveBox = nullptr;
    QRadioButton* LightUseAV32bRadio = nullptr;
    QRadioButton* LightUseLCVRadio = nullptr;

    // A special group: boxes of bits 7, 6, 5 and 4, the PIR and offset lists.
    struct TSpecialControls {
        QGroupBox* Group = nullptr;
        std::array<QCheckBox*, 4> Boxes{};
        QLabel* PirLabel = nullptr;
        QComboBox* Pir = nullptr;
        QLabel* OffsetLabel = nullptr;
        QComboBox* Offset = nullptr;
    };
    TSpecialControls SpecialOnControls, SpecialOffControls;
    // Mode change, condition filter and configuration write of 0x79.
    QGroupBox* SpecialConfigGroup = nullptr;
    QLabel* ModeChangeLabel = nullptr;
    QComboBox* ModeChangeMode = nullptr;
    QComboBox* ModeChangeDimm = nullptr;
    QComboBox* ModeChangeHigh = nullptr;
    QComboBox* ModeChangeLow = nullptr;
    QToolButton* ModeChangeCycle = nullptr;
    QLabel* FilterLabel = nullptr;
    QComboBox* FilterCombo = nullptr;
    QLabel* SpecialConfigParamNameLabel = nullptr;
    QComboBox* ParamCombo = nullptr;
    QLabel* WriteValueLabel = nullptr;
    QComboBox* ValueCombo = nullptr;
    QToolButton* ValueRounder = nullptr;
    QSlider* ValueTrack = nullptr;
    QCheckBox* ApplyBox = nullptr;

    // Typed levels are read after this pause, as in the first-generation editor.
    static constexpr int kLevelEditMs = 1500;

protected:
    void BeforeSensPanel() override;
    void AfterSensPanel() override;
    void SensChanged(int32_t ASensInputType, int32_t ASensBtns) override;
    bool ReadTypedValues() override;
    bool CanApply() const override;
    void WriteFamilyBytes(uint8_t* data) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QGroupBox* BuildModeGroup(TModeControls& c, bool on);
    QGroupBox* BuildLevelGroup();
    QGroupBox* BuildSpecialGroup(TSpecialControls& c, bool on);
    QGroupBox* BuildSpecialConfigGroup();
    void SpecialTexts();
    void ShowSpecial();
    void ConnectModeGroup(TModeControls& c, bool on);
    void ModeTexts(TModeControls& c);
    void ShowModeGroup(TModeControls& c, const TLuvo2RegliSensModel::TModeGroup& g);
    void ActionGroupClick();
    // Runs a parameter change unless the controls are being filled (a level still being typed
    // is taken first), then shows the model; `level`, when given, is the level edit whose value
    // the change set anew.
    template <class F>
    void Parametr(F change, QLineEdit* level = nullptr);
    void FromModel();

    TLuvo2RegliSensModel model_;
    bool filling_ = true;  // the handlers do nothing while the controls are filled
    // The two level edits; a pause in typing takes them.
    TTypedFields fields_{*this, kLevelEditMs};
    int valuesVersion_ = -1;  // the value list the value combo holds
};

// Registers the regulator link editor under its kind, for the regulator outputs' link edits.
void RegisterLuvo2RegliSensForm(TSettingsDialogRegistry& registry);
