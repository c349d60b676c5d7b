/*
 * Holds both button functions as raw records in TxButton and a decoded copy of the shown one in
 * the public fields. Load fills the records, ShowButton decodes one, the handlers change the
 * fields, and StoreShown encodes them back. Write copies only the records, so changes still held
 * in the fields are lost unless StoreShown succeeds first. Switching tabs and clicking an output
 * store by themselves; after the other handlers the caller has to do it.
 */
#include "core/devices/actors/relay_design_buttons.h"

#include <algorithm>

#include "core/devices/actors/design_buttons_common.h"
#include "core/devices/actors/relay_sens_model.h"
#include "core/model/program_context.h"
#include "core/model/setting_map.h"
#include "core/platform/clock.h"
#include "core/setup/link_editor_times.h"

namespace {

// Bytes of a button function.
using design_buttons::kActive;
using design_buttons::kActiveByte;
using design_buttons::kOffPress;
using design_buttons::kOnPress;
using design_buttons::kComposedPress;
using design_buttons::kPressByte;
constexpr int kOutputByte = 7;
constexpr int kCodeByte = 8;
constexpr int kTimerByte = 9;
constexpr int kDelayByte = 12;

constexpr uint8_t kFirstCode = 0x20;

}  // namespace

std::string TRelayDesignButtons::TimeText(int32_t tenths, char separator) {
    // The time is passed on in hundredths: 900 tenths go in as 9000.
    return design_buttons::ClockText(static_cast<int64_t>(tenths) * 10, separator);
}

bool TRelayDesignButtons::Load(const std::vector<uint8_t>& config) {
    Visible = config.size() >= kConfigBytes;
    parseDue_.reset();
    TxI = 0;
    // The records are zeroed before the size matters, so a short image leaves empty functions and
    // not those of an earlier load.
    TxButton = {};
    if (Visible)
        for (int b = 0; b < kButtons; ++b)
            std::copy_n(config.begin() + b * kRecordBytes, kRecordBytes, TxButton[static_cast<size_t>(b)].begin());
    ShowButton();
    ChangeConfig = false;
    return Visible;
}

bool TRelayDesignButtons::TxButtonTabControlChange(int tab) {
    const bool stored = StoreShown();
    // An invalid function stays as stored; the shown one is loaded again either way.
    if (stored && tab >= 0 && tab < kButtons) TxI = tab;
    ShowButton();
    return stored;
}

void TRelayDesignButtons::ShowButton() {
    const auto& d = TxButton[static_cast<size_t>(TxI)];
    // Decoding starts a fresh comparison: until a handler calls Touch, StoreShown leaves this
    // record alone.
    touched_ = false;
    Active = (d[kActiveByte] & 0x80) != 0;
    OffBox = (d[kPressByte] & 0x04) != 0;
    OnBox = (d[kPressByte] & 0x08) != 0;
    ConvertMode = (d[kPressByte] >> 4) & 0x03;
    const int code = d[kCodeByte];
    // Code 0x28 gives item 8. Codes below 0x20 give no item, and codes above 0x2B are shown as the
    // last item, 11.
    Selected = code < kFirstCode ? -1 : std::min(code - kFirstCode, kItems - 1);
    TimeIndex = (d[kTimerByte] << 16) | (d[kTimerByte + 1] << 8) | d[kTimerByte + 2];
    DelayIndex = (d[kDelayByte] << 8) | d[kDelayByte + 1];
    // An output byte of 0 is shown as output 1; once the function is changed and stored, that
    // becomes an explicit 0x01.
    Out1 = (d[kOutputByte] & 0x01) != 0 || d[kOutputByte] == 0;
    Out2 = (d[kOutputByte] & 0x02) != 0;
    UpdateActions();
}

// Applies the rules that tie the press boxes to the actions. Both boxes enable just the two-press
// items, one box enables just the others, and no box enables none. An action that is no longer
// enabled is deselected: with item 8 chosen, clearing OFF sets Selected to -1 and disables both
// times.
void TRelayDesignButtons::UpdateActions() {
    for (int i = 0; i < kItems; ++i) {
        bool on = false;
        if (OnBox && OffBox) on = TwoPressItem(i);
        else if (OnBox || OffBox) on = !TwoPressItem(i);
        ItemEnabled[static_cast<size_t>(i)] = on;
    }
    if (Selected >= 0 && (Selected >= kItems || !ItemEnabled[static_cast<size_t>(Selected)])) Selected = -1;
    TimerEnabled = DelayEnabled = false;
    if (Selected < 0) return;
    const int32_t p = TRelaySensModel::Actions()[static_cast<size_t>(Selected)].Set.Param;
    // For actions with this flag the delay bytes hold an added time and the timer a maximum, so
    // only the labels change, not the fields.
    const bool add = (p & kRelayParamAddTimer) != 0;
    TimerLabelKey = add ? "Control/TimeSettings/TimerMax" : "Control/TimeSettings/Timer";
    DelayLabelKey = add ? "Control/TimeSettings/AddTime" : "Control/TimeSettings/Delay";
    TimerEnabled = (p & kRelayParamTimer) != 0;
    DelayEnabled = (p & kRelayParamDelay) != 0;
}

// Sets two marks with different reach: touched_ covers the shown function and is cleared when one
// is shown, ChangeConfig covers both functions and is cleared by Load.
void TRelayDesignButtons::Touch() {
    touched_ = true;
    ChangeConfig = true;
}

void TRelayDesignButtons::ActionGroupClick() {
    Touch();
    UpdateActions();
}

void TRelayDesignButtons::BSBoxClick() {
    Touch();
    UpdateActions();
}

void TRelayDesignButtons::OutReleBox1Click() {
    Touch();
    // The result is not used: if the function is invalid nothing is stored, and the new choice
    // stays in the fields with touched_ still set.
    StoreShown();
}

bool TRelayDesignButtons::Valid() const {
    if (!Active) return true;
    return (OnBox || OffBox) && Selected >= 0 && Selected < kItems && ItemEnabled[static_cast<size_t>(Selected)];
}

bool TRelayDesignButtons::StoreShown() {
    if (!Valid()) return false;
    if (!touched_) return true;
    auto& d = TxButton[static_cast<size_t>(TxI)];
    d[kActiveByte] = Active ? kActive : 0;
    // The press byte is built anew. Of the old one, bits 4-5 come back through ConvertMode: mode 2
    // gives 0x20.
    uint8_t press = static_cast<uint8_t>(ConvertMode << 4);
    if (OffBox) press = static_cast<uint8_t>(press + kOffPress);
    if (OnBox) press |= kOnPress;
    d[kPressByte] = press;
    d[kOutputByte] = static_cast<uint8_t>((Out1 ? 0x01 : 0) | (Out2 ? 0x02 : 0));
    // An inactive function without an action keeps its code: there is no item to encode.
    if (Selected >= 0) d[kCodeByte] = static_cast<uint8_t>(kFirstCode + Selected);
    // A time the action does not use is stored as 0, while its field keeps the value, so choosing
    // a suitable action again before the function is reloaded brings it back. A timer of 300 is
    // stored as 00 01 2C.
    const int32_t timer = TimerEnabled ? TimeIndex : 0;
    const int32_t delay = DelayEnabled ? DelayIndex : 0;
    d[kTimerByte] = static_cast<uint8_t>(timer >> 16);
    d[kTimerByte + 1] = static_cast<uint8_t>(timer >> 8);
    d[kTimerByte + 2] = static_cast<uint8_t>(timer);
    d[kDelayByte] = static_cast<uint8_t>(delay >> 8);
    d[kDelayByte + 1] = static_cast<uint8_t>(delay);
    return true;
}

TSettingMap TRelayDesignButtons::FunctionSettings() {
    TSettingMap map;
    for (int b = 0; b < kButtons; ++b) {
        const auto at = [b](int byte, uint8_t mask = 0xFF) {
            // Offsets count from the start of the configuration: the second button's timer begins
            // at 1 * 16 + 9 = 25.
            return TSettingPart{static_cast<size_t>(b * kRecordBytes + byte), mask};
        };
        // The press byte's bits 4-5 are carried as the device has them: no part of the function.
        TSetting function{{at(kActiveByte), at(kPressByte, kComposedPress), at(kOutputByte), at(kCodeByte)}};
        for (int i = 0; i < 3; ++i) function.parts.push_back(at(kTimerByte + i));
        for (int i = 0; i < 2; ++i) function.parts.push_back(at(kDelayByte + i));
        map.Add(std::move(function));
    }
    return map;
}

// Only reports; the read stays pending until TakeTime or Load clears it.
bool TRelayDesignButtons::ParseDue(uint32_t now) const { return parseDue_ && TickReached(now, *parseDue_); }

namespace {

// Reads one time edit into whole tenths within 0..max; an unreadable text leaves `tenths` as it is.
TTypedOutcome ReadTenths(std::string_view text, int32_t max, int32_t& tenths) {
    TTypedSeconds value;
    if (!ReadTypedSeconds(text, value)) return TypedNotRead(text, true);
    // A delay typed as 7000 s is 70000 tenths and is cut to 65535. The outcome then carries the
    // typed text, both limits and the value kept.
    const TFittedCount fitted = FitTypedCount(value.Tenths(), 0, max);
    tenths = static_cast<int32_t>(fitted.Count);
    if (!fitted.Kept) return {};
    const char separator = Ctx().decimalSeparator;
    return TypedKept(text, TRelayDesignButtons::TimeText(0, separator), TRelayDesignButtons::TimeText(max, separator),
                     TRelayDesignButtons::TimeText(tenths, separator));
}

}  // namespace

TRelayDesignButtons::TTimesRead TRelayDesignButtons::ReadTimes(std::string_view timerText, std::string_view delayText) {
    TTimesRead read;
    read.Timer = TakeTimer(timerText);
    read.Delay = TakeDelay(delayText);
    return read;
}

TTypedOutcome TRelayDesignButtons::TakeTimer(std::string_view text) { return TakeTime(text, kMaxTimer, TimeIndex); }

TTypedOutcome TRelayDesignButtons::TakeDelay(std::string_view text) { return TakeTime(text, kMaxDelay, DelayIndex); }

TTypedOutcome TRelayDesignButtons::TakeTime(std::string_view text, int32_t max, int32_t& index) {
    // One deadline serves both edits, so reading either one cancels it.
    parseDue_.reset();
    const int32_t before = index;
    TTypedOutcome read = ReadTenths(text, max, index);
    // Reading back the same time does not count as a change, which keeps an untouched function's
    // bytes as they were.
    if (index != before) Touch();
    return read;
}

void TRelayDesignButtons::TimerSpin(bool up) {
    // One step is a tenth of a second. At either limit the method returns before Touch, so the
    // function is not marked changed.
    if (up && TimeIndex < kMaxTimer) ++TimeIndex;
    else if (!up && TimeIndex > 0) --TimeIndex;
    else return;
    Touch();
}

void TRelayDesignButtons::DelaySpin(bool up) {
    if (up && DelayIndex < kMaxDelay) ++DelayIndex;
    else if (!up && DelayIndex > 0) --DelayIndex;
    else return;
    Touch();
}

void TRelayDesignButtons::Write(std::vector<uint8_t>& config) const {
    if (config.size() < kConfigBytes) return;
    for (int b = 0; b < kButtons; ++b)
        std::copy(TxButton[static_cast<size_t>(b)].begin(), TxButton[static_cast<size_t>(b)].end(),
                  config.begin() + b * kRecordBytes);
}
