#pragma once
#include <QGroupBox>
#include <QString>

#include <functional>

#include "core/devices/lightreg/luvo_state_cmds.h"
#include "gui/common/typed_fields.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTimer;
class TLuvoSetupModel;
class TLuvoSpinEdit;

// The control group of the first-generation sensor's state page: composes the manual regulator
// command in the model's ControlRegliCmd (mode, optional new levels, the low and normal time
// actions) and sends it. Typed values are taken 1 s after the last key, when the edit is left, and
// before the command goes.
class TLuvoStateControl final : public QGroupBox {
    Q_OBJECT
public:
    static constexpr int kChangeDelayMs = 1000;

    TLuvoStateControl(TLuvoSetupModel& model, QWidget* parent);

    // Fills the group from the command; offline the combos show no selection and all is disabled.
    void Refresh();
    void SetTexts();
    // What was typed is taken now; false (with the message naming the field) while a value cannot
    // be read or was kept unsaid: the command must not go with an entry the user meant otherwise.
    bool TakeTyped();
    // Sends the composed command (the page queues it).
    std::function<void()> Send;

    QLabel* ModeLabel = nullptr;
    QComboBox* ModeCombo = nullptr;
    QCheckBox* UseLevelBox = nullptr;
    TLuvoSpinEdit* OutEdit = nullptr;
    TLuvoSpinEdit* LuxEdit = nullptr;
    QSlider* LuxBar = nullptr;
    QLabel* NormalLabel = nullptr;
    QComboBox* NormalCombo = nullptr;
    TLuvoSpinEdit* NormalEdit = nullptr;
    QLabel* LowLabel = nullptr;
    QComboBox* LowCombo = nullptr;
    TLuvoSpinEdit* LowEdit = nullptr;
    QPushButton* ControlGoButton = nullptr;
    QTimer* ControlChangeTimer = nullptr;  // the pause in typing

private:
    void Build();
    void ControlRegliBoxClick();
    void Step(TLuvoControlField field, bool up);
    bool Editable() const;
    QLineEdit* EditOf(TLuvoControlField field) const;

    TLuvoSetupModel& model_;
    int filling_ = 0;  // the group's re-entrancy tag
    TTypedFields fields_{*this, kChangeDelayMs};
};
