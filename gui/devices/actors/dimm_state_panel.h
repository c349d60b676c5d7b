#pragma once
#include <QWidget>

#include <array>
#include <functional>
#include <string>

#include "core/devices/dimm_state_control.h"
#include "core/setup/typed_value.h"

class QPushButton;
class QTimer;
class TDimmDiagGroupBox;
class IDimmStateModel;
class TDimmStateGroupBox;
class TTypedFields;

// The state groups of a dimmer setup dialog (either generation): a channel tab shows its
// channel's group, the all-channels tab the groups of every configured and enabled channel with
// the read-all button and, with the advanced functions, the power-stage diagnostics. Levels sent
// from here go to the device at once, independent of OK; a 200 ms timer redraws the groups and
// polls the channels after a command until their levels stand. The first generation has no level
// shortcuts (label double-clicks, "reg"), and "Advance" keeps its diagnostics on the all-channels
// tab, where they show the controller's timer. The New level edits are typed fields of the
// dialog's binding: a typed level moves the bar after the edit's pause, on leaving the edit, on
// Enter, before Send, a tab change or OK.
class TDimmStatePanel final : public QWidget {
    Q_OBJECT
public:
    TDimmStatePanel(IDimmStateModel& model, TTypedFields& fields, QWidget* parent = nullptr);

    // After the model was loaded: texts, the first drawing and (with `readAll`) every state read.
    void Load(bool readAll);
    // Shows the groups of the model's selected tab.
    void ShowTab();
    // "Advance": the second generation puts the power-stage diagnostics up on every tab.
    void AdvanceClicked();
    // The debug caption with the raw state bytes.
    void SetDebug(bool on);

    // ---- handlers ----
    void GoUpButtonClick(int channel, int level);
    void ActLevelBarChange(int channel);
    void NewLevelEditChange(int channel);
    // The edit's pause is over: every level still typed moves its bar.
    void EditNewLevelTimerTimer();
    void NewLevelSpinButtonClick(int channel, bool up);
    void ActLevelBarKeyPress(int channel, bool inEdit);
    void ReadStateButtonClick(int channel);
    void ReadAllStateButtonClick();
    void StateBoxClick();
    void StateGrafikaTimerTimer();
    void DimmReloadButtonClick();
    // Redraws one channel's group, or all of them (-1).
    void ShowChannelState(int channel);

    // Called on every 200 ms tick after the groups were drawn and the channels polled: the DALI
    // pages follow the states (set by the dialog).
    std::function<void()> OnTick;

    TDimmStateControl Control;
    std::array<TDimmStateGroupBox*, TDimmStateControl::kChannels> Groups{};
    QPushButton* ReadAllStateButton = nullptr;
    TDimmDiagGroupBox* DiagGroup = nullptr;
    QTimer* StateGrafikaTimer = nullptr;
    QTimer* EditNewLevelTimer = nullptr;

private:
    // Who moves a bar: the user (a new choice that replaces what was typed), a level taken from
    // the edit, or the program (a level sent or read), which leaves the user's move mark alone.
    enum class TBarMove { User, Typed, Program };

    // The Send button: a level still typed is taken first, and one not taken as typed is said.
    void SendButtonClick(int channel);
    void SetStateTexts();
    // Takes the text typed into a channel's edit: the bar moves to the level it gives.
    TTypedOutcome TakeLevel(int channel, const std::string& text);
    // The edit shows the bar's level (a field being typed into once it is left).
    void ShowLevelText(int channel, bool anew);
    bool LevelWaiting() const;
    // Moves the bar by program: the edit follows (`anew`: whatever it held), the user's move mark
    // does not.
    void SetBar(int channel, int level, bool anew);
    void ShowGroup(int channel, bool allChannels);
    bool DiagVisible() const;
    // A read of the channels also reads a power stage's diagnostic words again, as each read
    // button does.
    void ReloadDiagWithReads();
    // The controller's timer is shown with its OK status.
    bool DiagOpen() const;
    void FillDiag();

    IDimmStateModel& model_;
    TTypedFields& fields_;  // the dialog's: OK and a tab change say a level not taken as typed
    TBarMove barMove_ = TBarMove::User;
    bool debug_ = false;
    bool diagAdvanced_ = false;
};
