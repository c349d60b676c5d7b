/*
 * Holds what a setup dialog for a design-frame shutter shows and edits: the channel's timing
 * values, the manual control and the push-button functions. FormShow fills values and texts from
 * the device; ReadEdits turns typed texts into values and formats these back into texts; Write
 * puts the settings into the device's memory images. Manual commands are placed on the first
 * object, and Tick, which has to be called repeatedly, polls for the replies and updates the
 * displayed state. Write and the tab change read the texts first, so typed values are taken before
 * anything is stored.
 */
#include "core/devices/actors/roll_design_setup_model.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/devices/object_state_follow.h"
#include "core/model/element.h"
#include "core/model/memory_image.h"
#include "core/model/number_format.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/platform/clock.h"
#include "core/setup/link_editor_times.h"

namespace {

using M = TRollDesignSetupModel;
using B = TRollDesignButtons;

// A command or its reply still under way: a read request would overwrite it.
constexpr int32_t kObjStateCmdSent = 128;
// State byte 0.
constexpr uint8_t kMoving = 0x40;
// Read only while kMoving is set: 0x50 is a move up, 0x40 a move down.
constexpr uint8_t kMovingUp = 0x10;
constexpr int32_t kStateActPos = 1;
constexpr int32_t kStateActIncl = 2;
constexpr int64_t kNanosPerSecond = TTypedSeconds::kNanosPerSecond;
constexpr int64_t kTickNanos = kNanosPerSecond / 20;   // 0.05 s
constexpr int64_t kLevelNanos = kNanosPerSecond / 2;   // 0.5 % read as a number
// Turns ticks into hundredths of a second for ClockText: 1800 ticks become 9000, which is 90 s.
constexpr int64_t kHundredthsPerTick = 5;

uint32_t Now() { return Ctx().clock().TickMs(); }

// A state image shorter than expected reads as 0 past its end.
uint8_t StateByte(const TTOLKObject& o, size_t index) { return index < o.MemState.size() ? o.MemState[index] : 0; }

// A plain number, exact on its decimal text (no time syntax).
bool ReadPlainNumber(std::string_view text, TTypedSeconds& value) {
    if (text.find(':') != std::string_view::npos) return false;
    return ReadTypedSeconds(text, value);
}

// Relies on the button edits following eTime in the order of TValue, vTime first. An entry added
// to one list needs its counterpart at the same place in the other.
B::TValue ButtonValue(M::TEdit e) { return static_cast<B::TValue>(e - M::eTime); }

bool IsCommandBusy(int32_t state) { return state == kObjStateCmdPending || state == kObjStateCmdSent; }

}  // namespace

// Any tag but those of the run time and the position is taken as the tilt, so callers must pass
// one of the three.
M::TEdit TRollDesignSetupModel::EditOfTag(int32_t tag) {
    if (tag == kGoTimeTag) return eGoTime;
    return tag == kActPosTag ? eActPos : eActIncl;
}

TTOLKObject* TRollDesignSetupModel::FirstObject() const { return prvek_ ? prvek_->Objects.get() : nullptr; }

// Gives the byte behind a one-byte edit. It is null for the run time, which has 16 bits, and for
// the button edits, whose values live in Buttons.
uint8_t* TRollDesignSetupModel::ChannelValue(TEdit e) {
    switch (e) {
        case ePosScale: return &RollObj.PosScale;
        case eInclScale: return &RollObj.InclScale;
        case eInclHyst: return &RollObj.InclHyst;
        case eStepOnTime: return &RollObj.StepOnTime;
        case eStepOffTime: return &RollObj.StepOffTime;
        case eStepMax: return &RollObj.StepMax;
        case eActPos: return &RollObj.ActPos;
        case eActIncl: return &RollObj.ActIncl;
        default: return nullptr;
    }
}

// A channel value that lies past the end of the configuration shows as empty text, not as 0.
std::string TRollDesignSetupModel::ValueText(TEdit e) const {
    if (ChannelEdit(e) && !Holds[static_cast<size_t>(e)]) return {};
    if (e == eGoTime) return ValueTextOf(e, RollObj.GoTimer);
    if (ButtonEdit(e)) return ValueTextOf(e, Buttons.Value(ButtonValue(e)));
    return ValueTextOf(e, *const_cast<TRollDesignSetupModel*>(this)->ChannelValue(e));
}

// Formats a stored count in the unit its edit shows: a level of 140 reads as 70 %, a position
// scale of 60 as 60 s.
std::string TRollDesignSetupModel::ValueTextOf(TEdit e, int64_t value) const {
    const char separator = Ctx().decimalSeparator;
    switch (e) {
        case ePosScale: return design_buttons::ClockText(value * 100, separator);
        case eStepMax: return std::to_string(value);
        case eActPos:
        case eActIncl:
        case eOpenPos:
        case eOpenIncl:
        case eClosePos:
        case eCloseIncl: return FloatToStrFixed(static_cast<double>(value) * 0.5, 5, 1);
        default: return design_buttons::ClockText(value * kHundredthsPerTick, separator);
    }
}

// Limits a typed count to 0..max and notes an outcome when it had to. A position typed as 120
// counts 240 half percents and is kept as 200. The outcome quotes the typed text, so this must run
// before the texts are formatted anew.
int32_t TRollDesignSetupModel::Fitted(TEdit e, int64_t count, int32_t max) {
    const TFittedCount fitted = FitTypedCount(count, 0, max);
    if (fitted.Kept)
        outcomes_[static_cast<size_t>(e)] = TypedKept(Texts[static_cast<size_t>(e)], ValueTextOf(e, 0),
                                                      ValueTextOf(e, max), ValueTextOf(e, fitted.Count));
    return static_cast<int32_t>(fitted.Count);
}

std::array<TTypedOutcome, TRollDesignSetupModel::kEdits> TRollDesignSetupModel::TakeOutcomes() {
    std::array<TTypedOutcome, kEdits> taken = std::move(outcomes_);
    // The move leaves unspecified contents behind, so the slots are emptied for the next reading.
    outcomes_ = {};
    return taken;
}

void TRollDesignSetupModel::FormShow(TTOLKElement& Prvek, bool nOnline) {
    prvek_ = &Prvek;
    Online = nOnline;
    RollObj = {};
    Holds = {};
    ChannelName = Prvek.Nazev(0, false, false, false);
    // The last object wins; a short configuration offers only the bytes it holds.
    for (TTOLKObject* o = Prvek.Objects.get(); o; o = o->Next()) {
        for (int32_t i = 0; i < kChannelEdits; ++i) {
            const auto byte = static_cast<size_t>(kEditBytes[static_cast<size_t>(i)]);
            Holds[static_cast<size_t>(i)] = byte < o->MemConfig.size();
            *ChannelValue(static_cast<TEdit>(i)) = Holds[static_cast<size_t>(i)] ? o->MemConfig[byte] : 0;
        }
        RollObj.ActPos = static_cast<uint8_t>(o->GetStateValue(kStateActPos, 1, 0xFF, 0));
        RollObj.ActIncl = static_cast<uint8_t>(o->GetStateValue(kStateActIncl, 1, 0xFF, 0));
    }
    Page = TActorDevicePage();
    Page.Load(Prvek);
    RollObj.GoTimer = kGoTimeStart;
    Buttons.Load(Prvek.MemConfig.Mem);
    ShowChannelValues();
    ShowButtonValues();
    // Cleared only after the texts are shown: ShowChannelValues compares them with those left from
    // before and may just have set ChangeObjConfig.
    ChangeLabels = ChangeConfig = ChangeObjConfig = false;
    // Must be 0 before ReadStateButtonClick below, which does nothing otherwise.
    StateInit = 0;
    ForceRead = 0;
    objReadOn_ = false;
    stateReadDue_.reset();
    if (Online) ReadStateButtonClick();
}

// Replaces the texts, and with them anything typed but not yet read. SpinValue and BarChange
// therefore call TakePending first, and ObjReadTimerTimer leaves the texts alone while typing is
// pending.
void TRollDesignSetupModel::ShowChannelValues() {
    for (int32_t i = 0; i <= eGoTime; ++i) {
        const auto e = static_cast<TEdit>(i);
        std::string text = ValueText(e);
        // A shown value that differs from the edit's text is a change of that edit.
        if (ChannelEdit(e) && text != Texts[static_cast<size_t>(i)]) ChangeObjConfig = true;
        Texts[static_cast<size_t>(i)] = std::move(text);
    }
    processDue_.reset();
}

void TRollDesignSetupModel::ShowButtonValues() {
    for (int32_t i = eTime; i < kEdits; ++i) Texts[static_cast<size_t>(i)] = ValueText(static_cast<TEdit>(i));
    processDue_.reset();
}

// Each change starts the wait again, so ProcessDue turns true only when typing has paused for
// kProcessMs.
void TRollDesignSetupModel::EditChange(TEdit e, std::string text) {
    if (e < 0 || e >= kEdits) return;
    Texts[static_cast<size_t>(e)] = std::move(text);
    if (ChannelEdit(e)) ChangeObjConfig = true;
    // A button value marks its function changed when it is read and differs (ReadEdits).
    processDue_ = Now() + kProcessMs;
}

bool TRollDesignSetupModel::ProcessDue() const { return processDue_ && TickReached(Now(), *processDue_); }

// True when nothing waits to be read. When a waiting text cannot be read it is false, and
// SpinValue and BarChange then do nothing.
bool TRollDesignSetupModel::TakePending() { return !processDue_ || ReadEdits(); }

bool TRollDesignSetupModel::EditExit() {
    // Leaving a field changes nothing by itself: a value taken that differs marks what it belongs to.
    return TakePending();
}

bool TRollDesignSetupModel::ReadEdit(TEdit e) {
    const auto i = static_cast<size_t>(e);
    // An edit with no byte behind it counts as read, or its empty text would block all the others.
    if (ChannelEdit(e) && !Holds[i]) return true;
    if (ButtonEdit(e) && !Buttons.Visible) return true;
    const bool level = e == eActPos || e == eActIncl || e == eOpenPos || e == eOpenIncl || e == eClosePos ||
                       e == eCloseIncl;
    const bool number = level || e == eStepMax;
    TTypedSeconds typed;
    if (number ? !ReadPlainNumber(Texts[i], typed) : !ReadTypedSeconds(Texts[i], typed)) {
        FailedEdit = e;
        FailedMessage = number;
        // A number carries the fixed message; the field's name goes beside it when it is said.
        outcomes_[i] = number ? TTypedOutcome(TTypedTake::Unreadable, kBadNumberText) : TypedNotRead(Texts[i], true);
        return false;
    }
    int64_t unit = level ? kLevelNanos : kTickNanos;
    if (e == ePosScale || e == eStepMax) unit = kNanosPerSecond;
    // Levels are read as if they were seconds, which keeps their decimals exact: 70 over a unit of
    // 0.5 counts 140. A run time of 90 s over 0.05 s counts 1800.
    const int64_t count = TypedUnitsReaching(typed, unit);
    if (e == eGoTime) {
        RollObj.GoTimer = static_cast<uint16_t>(Fitted(e, count, kGoTimeMax));
    } else if (ButtonEdit(e)) {
        const B::TValue v = ButtonValue(e);
        const int32_t value = Fitted(e, count, B::MaxOf(v));
        // Only a real difference touches the function. Without this test, merely reading the texts
        // would have it encoded anew instead of kept byte for byte.
        if (value != Buttons.Value(v)) {
            Buttons.Value(v) = value;
            Buttons.ValueChange();
        }
    } else {
        *ChannelValue(e) = static_cast<uint8_t>(Fitted(e, count, level ? kLevelMax : kValueMax));
    }
    return true;
}

bool TRollDesignSetupModel::ReadEdits() {
    // Cleared before reading, so a text that fails does not come due again until something is
    // edited.
    processDue_.reset();
    FailedEdit = kEdits;
    FailedMessage = false;
    // Reading stops at the first text that fails, which FailedEdit then names; kEdits there means
    // none did. Values of the edits before it have already been taken.
    for (int32_t i = 0; i <= eGoTime; ++i)
        if (!ReadEdit(static_cast<TEdit>(i))) return false;
    ShowChannelValues();
    if (!Buttons.Visible) return true;
    for (int32_t i = eTime; i < kEdits; ++i)
        if (!ReadEdit(static_cast<TEdit>(i))) return false;
    ShowButtonValues();
    return true;
}

// Reads one edit at once, without the wait of EditChange. If the text is unreadable, the earlier
// text returns and the value stays; a value out of range is limited and shown that way. The
// outcome is moved out of its slot, so TakeOutcomes does not report it a second time.
TTypedOutcome TRollDesignSetupModel::TakeEdit(TEdit e, std::string_view text) {
    if (e < 0 || e >= kEdits) return {};
    const auto i = static_cast<size_t>(e);
    std::string before = std::move(Texts[i]);
    Texts[i] = std::string(text);
    // Set even if the text then proves unreadable: Write compares each byte and marks an object
    // only where one differs.
    if (ChannelEdit(e)) ChangeObjConfig = true;
    outcomes_[i] = {};
    if (!ReadEdit(e)) Texts[i] = std::move(before);
    else if (ButtonEdit(e)) ShowButtonValues();
    else ShowChannelValues();
    return std::exchange(outcomes_[i], {});
}

bool TRollDesignSetupModel::SpinValue(TEdit e, bool up) {
    // Pending text is taken first, so that the step starts from the number the user sees.
    if (!TakePending()) return false;
    if (ButtonEdit(e)) {
        Buttons.Spin(ButtonValue(e), up);
        ShowButtonValues();
        return true;
    }
    if (e == eGoTime) {
        int32_t v = RollObj.GoTimer;
        if (up && v < kGoTimeMax) ++v;
        else if (!up && v > 0) --v;
        RollObj.GoTimer = static_cast<uint16_t>(v);
    } else if (uint8_t* value = ChannelValue(e); value && (!ChannelEdit(e) || Holds[static_cast<size_t>(e)])) {
        const int32_t max = ChannelEdit(e) ? kValueMax : kLevelMax;
        if (up && *value < max) ++*value;
        else if (!up && *value > 0) --*value;
    }
    // No change flag is needed for a stepped channel value: ShowChannelValues finds its text
    // different and sets ChangeObjConfig.
    ShowChannelValues();
    return true;
}

bool TRollDesignSetupModel::BarChange(TEdit e, int32_t position) {
    if (!TakePending()) return false;
    const int32_t value = kLevelMax - std::clamp(position, 0, static_cast<int>(kLevelMax));
    if (e == eActPos || e == eActIncl) {
        *ChannelValue(e) = static_cast<uint8_t>(value);
        ShowChannelValues();
    } else if (ButtonEdit(e)) {
        // Passes the position and not `value`, because TRollDesignButtons::BarChange does the
        // subtraction itself.
        Buttons.BarChange(ButtonValue(e), position);
        ShowButtonValues();
    }
    return true;
}

void TRollDesignSetupModel::LabelEditChange(std::string text) {
    ChannelName = std::move(text);
    ChangeLabels = true;
}

bool TRollDesignSetupModel::TxButtonTabControlChange(int tab) {
    // Read before the tab changes, while the texts still belong to the function shown. If one is
    // unreadable the tab stays, and that function is shown again from its stored record.
    const bool read = ReadEdits();
    const bool stored = Buttons.TxButtonTabControlChange(tab, read);
    ShowButtonValues();
    return stored;
}

bool TRollDesignSetupModel::HasChannel() const { return FirstObject() != nullptr; }

void TRollDesignSetupModel::StartObjReadTimer() {
    objReadOn_ = true;
    nextObjRead_ = Now() + kObjReadMs;
}

// Fires once; another call before it is due only moves the time.
void TRollDesignSetupModel::StartObjStateReadTimer() { stateReadDue_ = Now() + kObjStateReadMs; }

void TRollDesignSetupModel::ActButtonsClick(TRollButton button) {
    if (button == TRollButton::ReadState) {
        ReadStateButtonClick();
        return;
    }
    TTOLKObject* o = FirstObject();
    // StateInit is 1 while a poll walks the objects, and commands are refused for that time.
    if (!Online || StateInit != 0 || !o) return;
    o->MemCMD = CommandBytes(button, RollObj.GoTimer, RollObj.ActPos, RollObj.ActIncl);
    o->MemStateState = kObjStateCmdPending;
    StartObjReadTimer();
    // After a stop only the reply is polled for; the other commands also ask for the state again
    // after kObjStateReadMs, to follow the movement.
    if (button != TRollButton::GoStop) StartObjStateReadTimer();
    // With one channel, the next two reads at standstill count this down to 0 instead of copying
    // the read position over the chosen targets; the third read copies it.
    if (button == TRollButton::GoPos) ForceRead = 2;
}

void TRollDesignSetupModel::ReadStateButtonClick() {
    TTOLKObject* o = FirstObject();
    if (!Online || StateInit != 0 || !o) return;
    // A command not sent yet or awaiting its reply stays: it would be lost.
    if (!IsCommandBusy(o->MemStateState)) o->MemStateState = kObjStateReadRq;
    // Polling starts even when a busy command holds back the read request, so the end of that
    // command is still noticed.
    StartObjReadTimer();
}

void TRollDesignSetupModel::ObjStateReadTimerTimer() {
    stateReadDue_.reset();
    ReadStateButtonClick();
}

void TRollDesignSetupModel::Tick() {
    const uint32_t now = Now();
    // A read request that goes through restarts the poll timer, so a poll due in this same tick
    // waits another kObjReadMs.
    if (stateReadDue_ && TickReached(now, *stateReadDue_)) ObjStateReadTimerTimer();
    if (objReadOn_ && TickReached(now, nextObjRead_)) {
        // Counted from now, so a late tick leads to one poll and not to several in a row.
        nextObjRead_ = now + kObjReadMs;
        ObjReadTimerTimer();
    }
}

void TRollDesignSetupModel::ObjReadTimerTimer() {
    if (!prvek_) return;
    TargetsMoved = false;
    // Holds back ActButtonsClick and ReadStateButtonClick during the loop; it has to return to 0
    // at the end or both would stay blocked.
    StateInit = 1;
    bool unfinished = false;
    for (TTOLKObject* o = prvek_->Objects.get(); o; o = o->Next()) {
        // Any other state, such as a command still pending, keeps the timer running for another
        // poll.
        if (o->MemStateState != kObjStateRead) {
            unfinished = true;
            continue;
        }
        // A state image not taken from the device says nothing of the drive now.
        if (!o->StateTaken()) continue;
        // A position of 140 puts the mark at 60.
        PosSelStart = kLevelMax - StateByte(*o, 1);
        InclSelStart = kLevelMax - StateByte(*o, 2);
        const uint8_t flags = StateByte(*o, 0);
        if ((flags & kMoving) == 0) {
            UpArrow = DownArrow = false;
            if (ForceRead <= 0) {
                RollObj.ActPos = StateByte(*o, 1);
                RollObj.ActIncl = StateByte(*o, 2);
                TargetsMoved = true;
            } else {
                --ForceRead;
                StartObjStateReadTimer();
            }
        } else {
            UpArrow = (flags & kMovingUp) != 0;
            DownArrow = !UpArrow;
            // Once seen moving, the drive must be read twice at standstill before its position
            // becomes the target: the first of these reads only uses up this 1.
            ForceRead = 1;
            StartObjStateReadTimer();
        }
        // A value being typed is not overwritten by the display of the state.
        if (!ProcessPending()) ShowChannelValues();
    }
    StateInit = 0;
    // Polling ends once all objects are read. A state read scheduled above starts it again when it
    // comes due.
    if (!unfinished) objReadOn_ = false;
}

TTypedOutcome TRollDesignSetupModel::ApplyControlEdit(int32_t tag, std::string_view text) {
    return TakeEdit(EditOfTag(tag), text);
}

void TRollDesignSetupModel::StepControlValue(int32_t tag, bool up) { SpinValue(EditOfTag(tag), up); }

void TRollDesignSetupModel::ActPosBarChange(int32_t tag, int32_t position) { BarChange(EditOfTag(tag), position); }

std::string TRollDesignSetupModel::ControlText(int32_t tag) const { return Texts[EditOfTag(tag)]; }

int32_t TRollDesignSetupModel::BarPosition(int32_t tag) const {
    return kLevelMax - (tag == kActPosTag ? RollObj.ActPos : RollObj.ActIncl);
}

bool TRollDesignSetupModel::Write(TTOLKElement& Prvek) {
    // Both checks come before Prvek is touched, so a refused write leaves the device as it was.
    if (!ReadEdits()) return false;
    if (Buttons.Visible && !Buttons.StoreButtonFunction()) return false;
    if (ChangeLabels) Page.ChangeLabels = true;
    const bool changeConfig = ChangeConfig || Buttons.ChangeConfig || Page.ChangeConfig;
    // Handed over before Page.Write, so that a changed button function counts as a change of the
    // page as well.
    Page.ChangeConfig = changeConfig;
    // Leaving a field counts as a change of the device's setup; the device is marked changed only
    // when a byte of it did change, or it would be written as it is.
    const std::vector<uint8_t> baseBefore = Prvek.MemBase.Mem;
    const int32_t baseState = Prvek.MemBase.State;
    const std::vector<uint8_t> configBefore = Prvek.MemConfig.Mem;
    const int32_t configState = Prvek.MemConfig.State;
    Page.Write(Prvek);
    if (Prvek.MemBase.Mem == baseBefore) Prvek.MemBase.State = baseState;
    if (Page.ChangeLabels) Prvek.NastavNazev(0, ChannelName);
    if (ChangeObjConfig) {
        // Each object gets the shown values, which FormShow took from the last one; bytes past the
        // end of a shorter configuration are skipped.
        for (TTOLKObject* o = Prvek.Objects.get(); o; o = o->Next()) {
            // Only a value that differs from the device's is a change to be written.
            bool any = false;
            for (int32_t i = 0; i < kChannelEdits; ++i) {
                const auto byte = static_cast<size_t>(kEditBytes[static_cast<size_t>(i)]);
                if (byte >= o->MemConfig.size()) continue;
                const uint8_t value = *ChannelValue(static_cast<TEdit>(i));
                if (o->MemConfig[byte] == value) continue;
                o->MemConfig[byte] = value;
                any = true;
            }
            if (any) o->MemConfigState = msChange;
        }
    }
    // Without the button page the configuration memory is left alone.
    if (changeConfig && Buttons.Visible && Prvek.MemConfig.Mem.size() >= TRollDesignButtons::kConfigBytes) {
        Buttons.Write(Prvek.MemConfig.Mem);
        // The change flag can be set although the bytes match, for instance when a value was
        // altered and put back; the memory then regains its earlier state.
        Prvek.MemConfig.State = Prvek.MemConfig.Mem == configBefore ? configState : msChange;
    }
    Prvek.ZmenaZobrazeni = true;
    return true;
}
