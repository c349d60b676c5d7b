#pragma once
#include <QGroupBox>

#include <functional>

#include "core/devices/lightreg/luvo_state_cmds.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QTimer;
class TLuvoSetupModel;
class TLuvoSpinEdit;

// The control group of the first-generation sensor's state page: composes the manual regulator
// command in the model's ControlRegliCmd (mode, optional new levels, the low and normal time
// actions) and sends it. Typed values apply 1 s after the last key or when the edit is left.
class TLuvoStateControl final : public QGroupBox {
    Q_OBJECT
public:
    static constexpr int kChangeDelayMs = 1000;

    TLuvoStateControl(TLuvoSetupModel& model, QWidget* parent);

    // Fills the group from the command; offline the combos show no selection and all is disabled.
    void Refresh();
    void SetTexts();
    // Applies what was typed (the change timer's end).
    void ControlChangeTimerTimer();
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
    QTimer* ControlChangeTimer = nullptr;

private:
    void Build();
    void ControlRegliBoxClick();
    void ControlEditChange();
    void ControlEditExit();
    void Step(TLuvoControlField field, bool up);
    bool Editable() const;

    TLuvoSetupModel& model_;
    int filling_ = 0;  // the group's re-entrancy tag
};
