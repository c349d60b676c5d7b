#pragma once
#include <QWidget>

#include <array>
#include <functional>

#include "core/devices/dimm_state_control.h"

class QPushButton;
class QTimer;
class TDimmDiagGroupBox;
class IDimmStateModel;
class TDimmStateGroupBox;
class TTypedFieldNotes;

// The state groups of a dimmer setup dialog (either generation): a channel tab shows its
// channel's group, the all-channels tab the groups of every configured and enabled channel with
// the read-all button and, with the advanced functions, the power-stage diagnostics. Levels sent
// from here go to the device at once, independent of OK; a 200 ms timer redraws the groups and
// polls the channels after a command until their levels stand. The first generation has no level
// shortcuts (label double-clicks, "reg"), and "Advance" keeps its diagnostics on the all-channels
// tab, where they show the controller's timer.
class TDimmStatePanel final : public QWidget {
    Q_OBJECT
public:
    TDimmStatePanel(IDimmStateModel& model, TTypedFieldNotes& notes, QWidget* parent = nullptr);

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
    void EditNewLevelTimerTimer();
    // Takes a level still waiting in a New level edit, as its timer would: before a tab change or
    // OK asks the dialog's notes.
    void TakeTypedLevel();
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
    // The Send button: a level still typed is taken first, and one not taken as typed is said.
    void SendButtonClick(int channel);
    void SetStateTexts();
    void ConvertEdit(int channel);
    // Moves the bar by program: the edit follows, the user's move mark does not.
    void SetBar(int channel, int level);
    void ShowGroup(int channel, bool allChannels);
    bool DiagVisible() const;
    // A read of the channels also reads a power stage's diagnostic words again, as each read
    // button does.
    void ReloadDiagWithReads();
    // The controller's timer is shown with its OK status.
    bool DiagOpen() const;
    void FillDiag();

    IDimmStateModel& model_;
    TTypedFieldNotes& notes_;  // the dialog's: a typed level not taken as typed waits there
    int editChannel_ = -1;
    bool settingBar_ = false;
    bool debug_ = false;
    bool diagAdvanced_ = false;
};
