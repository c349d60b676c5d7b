#pragma once
#include <QGroupBox>

#include <array>
#include <cstdint>

#include "core/devices/actors/roll_control_state.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolButton;
class LanguageDocument;
class TRangeSlider;
class TTypedFields;

// The control and state group of the shutter setup dialog: moves the shown channel by hand
// (stop, step, run for a time, go to a position and tilt) and shows where the drive stands
// beside the targets. The rules live in the dialog's model; the dialog calls ShowControl when
// the channel changes and ticks the state timer. Its edits are fields of the dialog's typed-field
// binding; a command waits until a value of them not taken as typed is said.
class TRollControlBox final : public QGroupBox {
    Q_OBJECT
public:
    using TRollButton = TRollControlState::TRollButton;

    // The edits are bound to `fields`, the dialog's binding, which takes them after its typing
    // pause, when they are left, and at OK.
    TRollControlBox(TRollControlState& model, TTypedFields& fields, QWidget* parent = nullptr);

    void FillTexts(const LanguageDocument* lng);
    // The three edits and the thumbs from the shown channel's values.
    void ShowControl();
    // The state display (marks, arrows, debug text) after a tick of the state timer.
    void ShowState();
    // Takes a value still typed into a control edit; false when one cannot be read (it stays).
    bool ActEditExit();
    void ActProcessTimerTimer() { ActEditExit(); }
    // A command or read button.
    void ActButtonsClick(TRollButton button);
    // Offline the group and its controls are disabled.
    void SetOnline(bool online);

    // The edit and spin buttons of a control tag (90 run time, 91 position, 92 tilt).
    QLineEdit* EditOf(int32_t tag) const;
    QToolButton* SpinOf(int32_t tag, bool up) const;
    QPushButton* ButtonOf(TRollButton button) const { return buttons_[static_cast<size_t>(button)]; }

    QLabel* ActPosLabel = nullptr;
    QLabel* ActInclLabel = nullptr;
    QLabel* GoTimeLabel = nullptr;
    QLabel* PosBarLabel = nullptr;
    QLabel* InclBarLabel = nullptr;
    TRangeSlider* ActPosBar = nullptr;
    TRangeSlider* ActInclBar = nullptr;
    QLabel* Up1Label = nullptr;
    QLabel* Down1Label = nullptr;
    QLabel* DebugLabel = nullptr;
    // The binding's typing pause.
    QTimer* ActProcessTimer = nullptr;

protected:
    // A double click on the run time chooses the default run of three minutes.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TControlEdit {
        QLineEdit* Edit = nullptr;
        QToolButton* SpinUp = nullptr;
        QToolButton* SpinDown = nullptr;
    };
    QWidget* EditRow(int32_t tag, const char* name);
    TRangeSlider* Bar(int32_t tag, const char* name);
    QPushButton* Button(TRollButton button, const char* name);
    void Build();
    void StepControlValue(int32_t tag, bool up);
    void ChooseDefaultRun();
    const TControlEdit& ControlOf(int32_t tag) const;

    TRollControlState& model_;
    TTypedFields& fields_;  // the dialog's binding
    std::array<TControlEdit, 3> edits_{};
    std::array<QPushButton*, 7> buttons_{};
    bool filling_ = false;
};
