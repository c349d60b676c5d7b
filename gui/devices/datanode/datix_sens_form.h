#pragma once
#include <array>

#include "core/devices/datanode/datix_sens_model.h"
#include "gui/common/typed_fields.h"
#include "gui/setup/link_editor_form.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TSettingsDialogRegistry;

// The link editor of the data node's data channel: what a transmitter makes the node do (send
// a message template, store its value in a variable, change a variable by a constant), with
// the messages' delay and repetition and the link flags.
class TDatixSensForm final : public TLinkEditorForm {
    Q_OBJECT
public:
    TDatixSensForm(TTOLKElement& Prvek, TTOLKTxRec& TxRec, TTOLKObject* SensObj, QWidget* parent = nullptr);

    TDatixSensModel& Model() { return model_; }
    TTypedFields& Fields() { return fields_; }

    static constexpr int kConstantMs = 1500;

    QGroupBox* ActionGroup = nullptr;
    QButtonGroup* ActionButtons = nullptr;
    std::array<QRadioButton*, kDatixSensItems> ActionItems{};
    QGroupBox* OutputBox = nullptr;
    std::array<QCheckBox*, 1> CurReleBox{};  // the data channel
    QGroupBox* ValueGroup = nullptr;
    QLabel* ValueIndexLabel = nullptr;
    QComboBox* ValueIndexCombo = nullptr;
    QLabel* ValueFixValueLabel = nullptr;
    QComboBox* ValueFixValueCombo = nullptr;
    QLabel* ValueFixValueEditLabel = nullptr;
    QLineEdit* ValueFixValueEdit = nullptr;
    QLabel* ValueHexLabel = nullptr;
    QCheckBox* RotateBox = nullptr;
    QGroupBox* MsgGroup = nullptr;
    QLabel* MsgIDOnLabel = nullptr;
    QComboBox* MsgIDOnCombo = nullptr;
    QLabel* MsgIDOffLabel = nullptr;
    QComboBox* MsgIDOffCombo = nullptr;
    QLabel* MsgShortLabel = nullptr;
    QComboBox* MsgShortCombo = nullptr;
    QLabel* MsgDelayLabel = nullptr;
    QComboBox* MsgDelayCombo = nullptr;
    QLabel* MsgCountLabel = nullptr;
    QComboBox* MsgCountCombo = nullptr;
    QLabel* MsgRepeatTimeLabel = nullptr;
    QComboBox* MsgRepeatTimeCombo = nullptr;

protected:
    void BeforeSensPanel() override;
    void AfterSensPanel() override;
    void SensChanged(int32_t ASensInputType, int32_t ASensBtns) override;
    bool ReadTypedValues() override;
    bool CanApply() const override;
    void WriteFamilyBytes(uint8_t* data) override;
    void ApplyFailed() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildValueGroup();
    void BuildMsgGroup();
    void ActionGroupClick();
    void ParametrClick(QObject* sender);
    void ParametrDblClick(QObject* sender);
    void ParametrEditChange();
    void ToModel();
    void FromModel();
    void ShowConstant();

    TDatixSensModel model_;
    // The constant; a pause in typing or leaving the edit takes it.
    TTypedFields fields_{*this, kConstantMs};
    bool filling_ = true;     // the handlers do nothing while the controls are filled
    bool refused_ = false;    // OK stopped at a typed constant, not at the transmitter
    TDatixConstKind shownKind_ = TDatixConstKind::None;  // of the constant the edit shows
};

// Registers the data channel's link editor under the node's kind.
void RegisterDatixSensForm(TSettingsDialogRegistry& registry);
