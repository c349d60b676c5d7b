#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/devices/actor_device_page.h"
#include "core/devices/actors/roll_control_state.h"
#include "core/devices/actors/roll_design_buttons.h"

class TTOLKElement;
class TTOLKObject;

// The channel values of the design-frame shutter dialog (configuration bytes 3..8, all 0..255)
// and its manual control values.
struct TRollDesignObj {
    uint8_t PosScale = 0;     // byte 5, travel time in 1 s
    uint8_t InclScale = 0;    // byte 4, tilt time in 0.05 s
    uint8_t InclHyst = 0;     // byte 3, tilt dead time in 0.05 s
    uint8_t StepOnTime = 0;   // byte 6, step time in 0.05 s
    uint8_t StepOffTime = 0;  // byte 7, step gap in 0.05 s
    uint8_t StepMax = 0;      // byte 8, maximum steps, stored as shown
    uint8_t ActPos = 0;       // targets of the manual commands, 0..200 in 0.5 %
    uint8_t ActIncl = 0;
    uint16_t GoTimer = 0;     // run time of the manual up and down commands, 0.05 s
};

// The setup dialog of a design-frame shutter drive without its controls: the channel name and six
// timing values, the device page, the two button functions and the manual control with its state
// polling. The dialog keeps every edit's text in Texts, calls the handlers and shows the fields;
// the element changes only on Write, manual commands go into the first object at once.
// The dialog's three timers run on the program's clock: the dialog ticks Tick() and takes the
// typed values when ProcessDue() says so.
class TRollDesignSetupModel : public TRollControlState {
public:
    // The edits in the order ReadEdits takes them.
    enum TEdit {
        ePosScale, eInclScale, eInclHyst, eStepOnTime, eStepOffTime, eStepMax,
        eActPos, eActIncl, eGoTime,
        eTime, eReversTime, eOpenPos, eOpenIncl, eClosePos, eCloseIncl,
        kEdits
    };
    static constexpr int32_t kChannelEdits = 6;
    static constexpr std::array<int32_t, kChannelEdits> kEditBytes = {5, 4, 3, 6, 7, 8};
    static constexpr int32_t kValueMax = 255;
    static constexpr int32_t kGoTimeMax = 0xFFFF;
    static constexpr uint16_t kGoTimeStart = 150;  // 7.5 s
    static constexpr uint32_t kObjReadMs = 100;
    static constexpr uint32_t kProcessMs = 2000;
    static constexpr uint32_t kObjStateReadMs = 1000;
    // The fixed message of a number that cannot be read.
    static constexpr char kBadNumberText[] = "Nelpatná hodnota";

    static bool ChannelEdit(TEdit e) { return e < eActPos; }
    static bool ButtonEdit(TEdit e) { return e >= eTime; }
    static TEdit EditOfTag(int32_t tag);

    void FormShow(TTOLKElement& Prvek, bool Online);
    // Fills Texts from the values; a channel text that changes counts as a change of its edit.
    // Stops the process timer.
    void ShowChannelValues();

    // ---- edits ----
    // The user typed into an edit: `text` is its new text; the value is taken later.
    void EditChange(TEdit e, std::string text);
    bool ProcessDue() const;
    bool ProcessPending() const { return processDue_.has_value(); }
    // An edit was left: a pending typed value is taken. False when a value cannot be read. The
    // device counts as changed only by a value that differs, not by the leaving.
    bool EditExit();
    // Takes every edit in turn; the first that cannot be read ends it (those before stay taken)
    // and is named in FailedEdit, with FailedMessage when the fixed message is to be shown. What
    // became of each edit's text is added to the outcomes (a value outside its field's range is
    // kept as the nearest the field holds).
    bool ReadEdits();
    // The edit's typed text taken on its own: read, stored (or the nearest its field holds) and
    // shown; one that cannot be read leaves the value and its text as they were. A number that
    // cannot be read is said with the fixed message.
    TTypedOutcome TakeEdit(TEdit e, std::string_view text);
    // The outcomes of the takes since the last call: the dialog says each once.
    std::array<TTypedOutcome, kEdits> TakeOutcomes();
    // Spin buttons (a pending typed value is taken first; false when it cannot be read).
    bool SpinValue(TEdit e, bool up);
    // A target or a button-page bar moved to `position` (200 minus the value).
    bool BarChange(TEdit e, int32_t position);
    void LabelEditChange(std::string text);
    // The visibility list, the manual boxes.
    void ConfigClick() { Page.ConfigClick(); }

    // ---- the button page ----
    // A function tab chosen: false when the shown function cannot be stored (it stays shown).
    bool TxButtonTabControlChange(int tab);
    void ShowButtonValues();

    // ---- manual control and state ----
    bool HasChannel() const override;
    void ActButtonsClick(TRollButton button) override;
    TTypedOutcome ApplyControlEdit(int32_t tag, std::string_view text) override;
    void StepControlValue(int32_t tag, bool up) override;
    void ActPosBarChange(int32_t tag, int32_t position) override;
    std::string ControlText(int32_t tag) const override;
    int32_t BarPosition(int32_t tag) const override;
    void ReadStateButtonClick();
    // Runs the state timers that are due on the program's clock.
    void Tick();
    void ObjReadTimerTimer();
    void ObjStateReadTimerTimer();
    bool ObjReadTimerOn() const { return objReadOn_; }
    bool ObjStateReadPending() const { return stateReadDue_.has_value(); }

    // OK: takes every edit, stores the shown button function and writes names, channel values,
    // device page and functions into the element. False (nothing written) when an edit cannot be
    // read or the shown function is invalid.
    bool Write(TTOLKElement& Prvek);

    TActorDevicePage Page;
    TRollDesignButtons Buttons;
    TRollDesignObj RollObj;
    std::array<std::string, kEdits> Texts{};
    // Which channel bytes the configuration holds (a short one shows and writes only those).
    std::array<bool, kChannelEdits> Holds{};
    std::string ChannelName;
    bool Online = false;
    bool ChangeLabels = false;
    bool ChangeConfig = false;
    bool ChangeObjConfig = false;
    int32_t StateInit = 0;
    int32_t ForceRead = 0;
    TEdit FailedEdit = kEdits;
    bool FailedMessage = false;

private:
    TTOLKObject* FirstObject() const;
    uint8_t* ChannelValue(TEdit e);
    std::string ValueText(TEdit e) const;
    // The text an edit shows for a value of its field.
    std::string ValueTextOf(TEdit e, int64_t value) const;
    // Takes a count read from an edit's text into its field's range 0..max; a count outside it
    // is kept as the nearest and noted in the outcomes.
    int32_t Fitted(TEdit e, int64_t count, int32_t max);
    // Reads one edit's text into its value; false (its outcome noted) when it cannot be read.
    bool ReadEdit(TEdit e);
    void StartObjReadTimer();
    void StartObjStateReadTimer();
    bool TakePending();

    TTOLKElement* prvek_ = nullptr;  // the dialog's element (not owned)
    std::array<TTypedOutcome, kEdits> outcomes_{};
    std::optional<uint32_t> processDue_;
    bool objReadOn_ = false;
    uint32_t nextObjRead_ = 0;
    std::optional<uint32_t> stateReadDue_;
};
