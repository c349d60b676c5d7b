#pragma once
#include <QGroupBox>

#include <array>
#include <cstdint>
#include <functional>

#include "core/devices/actors/roll_control_state.h"
#include "gui/common/typed_field_notes.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolButton;
class LanguageDocument;
class TRangeSlider;

// The control and state group of the shutter setup dialog: moves the shown channel by hand
// (stop, step, run for a time, go to a position and tilt) and shows where the drive stands
// beside the targets. The rules live in the dialog's model; the dialog calls ShowControl when
// the channel changes and ticks the state timer. A typed value not taken as typed is noted in the
// dialog's notes, and a command waits until it is said.
class TRollControlBox final : public QGroupBox {
    Q_OBJECT
public:
    static constexpr int kProcessMs = 3000;
    using TRollButton = TRollControlState::TRollButton;

    TRollControlBox(TRollControlState& model, TTypedFieldNotes& notes, QWidget* parent = nullptr);

    void FillTexts(const LanguageDocument* lng);
    // The three edits and the thumbs from the shown channel's values.
    void ShowControl();
    // The state display (marks, arrows, debug text) after a tick of the state timer.
    void ShowState();
    // Takes a value typed into a control edit; false when it cannot be read (the edit marked).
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
    QTimer* ActProcessTimer = nullptr;
    // A dialog that takes every typed value at once sets these: a change in a control edit then
    // calls EditChanged instead of starting the group's own timer, and a pending value is taken
    // by TakeEdits (false when a value cannot be read).
    std::function<void()> EditChanged;
    std::function<bool()> TakeEdits;

protected:
    // An edit left while its typed value waits is taken at once; a double click on the run
    // time types the default run of three minutes.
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
    void ActEditChange(int32_t tag);
    void StepControlValue(int32_t tag, bool up);
    const TControlEdit& ControlOf(int32_t tag) const;

    TRollControlState& model_;
    TTypedFieldNotes& notes_;
    TTypedWait typed_{this, kProcessMs};  // the control tag whose edit waits
    std::array<TControlEdit, 3> edits_{};
    std::array<QPushButton*, 7> buttons_{};
    bool filling_ = false;
};
