#pragma once
#include <QWidget>

#include <string>

#include "core/devices/actors/valve_state_control.h"
#include "core/setup/typed_value.h"

class QFrame;
class QPushButton;
class QTimer;
class TDimmDiagGroupBox;
class TDimmStateGroupBox;
class TTOLKElement;
class TTypedFields;
class TValveSetupModel;

// The state side of the valve setup dialog: channel 1's actual level with its PWM timing, status
// and PWM indicator, a new level by bar, edit or spin buttons sent with the apply button, the
// read buttons, and with the advanced functions the radio processor's diagnostic words. Levels
// sent from here go to the device at once, independent of OK; a 200 ms timer redraws the group
// and polls the channel after a command or read.
class TValveStatePanel final : public QWidget {
    Q_OBJECT
public:
    // The new level is a field of `fields`, the dialog's typed-field binding; this panel's pause
    // timer takes what was typed there.
    TValveStatePanel(TValveSetupModel& model, TTOLKElement& element, TTypedFields& fields, QWidget* parent = nullptr);

    // After the settings side was loaded: texts, the first drawing, online the first read, and
    // the timer.
    void Load();
    // Shows what the model's selected tab has of the state side.
    void ShowTab();

    // ---- handlers ----
    void StateGrafikaTimerTimer();
    void ActLevelBarChange();
    void NewLevelEditChange();
    void EditNewLevelTimerTimer();
    // OK's step: a level still being typed is taken now, also when the focus never left its field.
    void TakeTypedLevel();
    void NewLevelSpinButtonClick(bool up);
    void ActLevelBarKeyPress(bool inEdit);
    void GoUpButtonClick();
    void ReadStateButtonClick();
    void ReadAllStateButtonClick();
    void DimmReloadButtonClick();
    // Redraws channel 1's group.
    void ShowState();

    TValveStateControl Control;
    TDimmStateGroupBox* StateControl1Group = nullptr;
    QFrame* Shape1 = nullptr;  // the PWM indicator
    QPushButton* ReadAllStateButton = nullptr;
    TDimmDiagGroupBox* DimmGroupBox = nullptr;
    QTimer* StateGrafikaTimer = nullptr;
    QTimer* EditNewLevelTimer = nullptr;

private:
    void SetTexts();
    // Takes a level typed into the edit: the bar moves to it (the nearest it holds).
    TTypedOutcome TakeLevel(const std::string& text);
    void ConvertEdit();
    // Moves the bar by program: the edit follows, the user's move mark does not.
    void SetBar(int level);
    void FillDiag();

    TTOLKElement& element_;
    TTypedFields& fields_;  // the dialog's: a typed level not taken as typed waits there
    bool settingBar_ = false;
    bool taking_ = false;   // the bar moves to a typed level
};
