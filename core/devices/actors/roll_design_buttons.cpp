/*
 * Decodes the two 16-byte push-button records of a configuration image into plain fields a dialog
 * can show, and encodes those fields back. Load copies both records and shows the first; the
 * handlers change the fields and mark them touched; StoreButtonFunction encodes them into their
 * record, and Write copies both records into an image. One set of fields serves both functions, so
 * the shown one has to be stored before another is loaded, which TxButtonTabControlChange does,
 * and before Write, which copies the records only.
 */
#include "core/devices/actors/roll_design_buttons.h"

#include <algorithm>

#include "core/model/setting_map.h"

namespace {

using design_buttons::kActive;
using design_buttons::kActiveByte;
using design_buttons::kOffPress;
using design_buttons::kOnPress;
using design_buttons::kComposedPress;
using design_buttons::kPressByte;
constexpr int kChannelByte = 7;
constexpr int kCodeByte = 8;
constexpr int kModeByte = 9;
constexpr int kDelayByte = 10;
constexpr int kTimeByte = 12;
constexpr int kReversByte = 14;
// Bytes 12 to 15 have two readings: times in a record whose mode is kCmdByTime, positions and
// tilts in the others.
constexpr int kOpenPosByte = 12;
constexpr int kClosePosByte = 14;

constexpr uint8_t kCodeStop = 0x30;
constexpr uint8_t kModeByPosition = 7;     // codes 0x31..0x35, 0x3A, 0x3B
constexpr uint8_t kModeOneWay = 9;         // the open-only and close-only codes
constexpr uint8_t kLastNoStepping = 0x32;  // initial stepping only for the codes above

// Items offered with both buttons (Jal, Roll, Open + Close) and with one (all but Jal and
// Open + Close): Roll is in both.
bool BothItem(int item) { return item == 0 || item == 1 || item == 5; }
bool OneButtonItem(int item) { return item != 0 && item != 5; }

bool OpenOnly(uint8_t code) { return code == 0x36 || code == 0x38 || code == 0x3C || code == 0x3E; }
bool CloseOnly(uint8_t code) { return code == 0x37 || code == 0x39 || code == 0x3D; }

}  // namespace

const std::array<const char*, TRollDesignButtons::kItems>& TRollDesignButtons::ActionCaptions() {
    static const std::array<const char*, kItems> captions = {"Jal",   "Roll",         "Stop",        "Open",
                                                             "Close", "Open + Close", "Open / Stop", "Close / Stop"};
    return captions;
}

// Several codes share an item, so the way back is not exact: 0x36 and 0x38 both select Open, for
// which CodeOfItem writes 0x38.
int TRollDesignButtons::ItemOfCode(uint8_t code) {
    switch (code) {
        case 0x31: case 0x32: return 0;
        case 0x33: case 0x34: case 0x35: return 1;
        case 0x36: case 0x38: return 3;
        case 0x37: case 0x39: return 4;
        case 0x3A: case 0x3B: return 5;
        case 0x3C: return 6;
        case 0x3D: return 7;
        default: return 2;  // Stop, and codes without an item of their own (Direct 0x3E)
    }
}

// Jal and Open + Close exist for both buttons only; asked for with one they give the stop code.
// Roll is 0x34 for both buttons and 0x33 for one.
uint8_t TRollDesignButtons::CodeOfItem(int item, bool both) {
    switch (item) {
        case 0: return both ? 0x31 : kCodeStop;
        case 1: return both ? 0x34 : 0x33;
        case 3: return 0x38;
        case 4: return 0x39;
        case 5: return both ? 0x3A : kCodeStop;
        case 6: return 0x3C;
        case 7: return 0x3D;
        default: return kCodeStop;
    }
}

int32_t TRollDesignButtons::MaxOf(TValue v) {
    if (v == vTime) return kTimeMax;
    return v == vReversTime ? kReversTimeMax : kLevelMax;
}

int32_t& TRollDesignButtons::Value(TValue v) {
    switch (v) {
        case vTime: return TimeIndex;
        case vReversTime: return ReversTimeIndex;
        case vOpenPos: return OpenPos;
        case vOpenIncl: return OpenIncl;
        case vClosePos: return ClosePos;
        default: return CloseIncl;
    }
}

// The cast only shares the switch above: the other overload changes nothing, and the value is
// returned as a copy.
int32_t TRollDesignButtons::Value(TValue v) const { return const_cast<TRollDesignButtons*>(this)->Value(v); }

bool TRollDesignButtons::Load(const std::vector<uint8_t>& config) {
    // Both functions need the full 32 bytes: a shorter image would be written past its end.
    Visible = config.size() >= kConfigBytes;
    // With a short image the records stay all zero, which LoadButtonFunction shows as inactive,
    // with neither button box set and so no action selected.
    TxI = 0;
    TxButton = {};
    if (Visible)
        for (int b = 0; b < kButtons; ++b)
            std::copy_n(config.begin() + b * kRecordBytes, kRecordBytes, TxButton[static_cast<size_t>(b)].begin());
    LoadButtonFunction();
    ChangeConfig = false;
    return Visible;
}

void TRollDesignButtons::LoadButtonFunction() {
    const auto& d = TxButton[static_cast<size_t>(TxI)];
    touched_ = false;
    Active = (d[kActiveByte] & 0x80) != 0;
    OffBox = (d[kPressByte] & 0x04) != 0;
    OnBox = (d[kPressByte] & 0x08) != 0;
    // A press byte of 0x38, for example, gives OnBox set, OffBox clear and ConvertMode 3.
    ConvertMode = (d[kPressByte] >> 4) & 0x03;
    CmdType = d[kModeByte] & 0x0F;
    StartStep = (d[kModeByte] & kStartStep) != 0;
    DelayIndex = 0;
    if (CmdType == kCmdByTime) {
        TimeIndex = (d[kTimeByte] << 8) | d[kTimeByte + 1];
        ReversTimeIndex = d[kReversByte];
        // The record holds no positions in this mode, so the position tab starts from 200 if the
        // user changes over to it.
        OpenPos = OpenIncl = ClosePos = CloseIncl = kLevelMax;
        ByTime = true;
    } else {
        TimeIndex = kDefaultTime;
        ReversTimeIndex = 0;
        OpenPos = d[kOpenPosByte];
        OpenIncl = d[kOpenPosByte + 1];
        ClosePos = d[kClosePosByte];
        CloseIncl = d[kClosePosByte + 1];
        ByTime = false;
    }
    // The boxes must be read before this: UpdateButtonActions drops the item if they do not offer
    // it, as with a stop code while both boxes are set.
    Selected = ItemOfCode(d[kCodeByte]);
    UpdateButtonActions();
}

bool TRollDesignButtons::TxButtonTabControlChange(int tab, bool editsRead) {
    const bool stored = editsRead && StoreButtonFunction();
    // The reload below overwrites these fields, so they are kept to tell whether what is shown
    // differs afterwards.
    const bool active = Active, on = OnBox, off = OffBox;
    const int selected = Selected;
    // A function that cannot be stored stays selected; either way it is shown as its image holds it.
    if (stored && tab >= 0 && tab < kButtons) TxI = tab;
    LoadButtonFunction();
    if (active != Active || on != OnBox || off != OffBox || selected != Selected) ChangeConfig = true;
    return stored;
}

void TRollDesignButtons::Touch() {
    touched_ = true;
    ChangeConfig = true;
}

void TRollDesignButtons::BSBoxClick() {
    Touch();
    UpdateButtonActions();
}

void TRollDesignButtons::ActionGroupClick() {
    Touch();
    UpdateButtonActions();
}

void TRollDesignButtons::StartStepBoxClick() { Touch(); }

void TRollDesignButtons::ControlTabChange(bool byTime) {
    // Choosing the tab already shown must not mark the function touched, or it would be encoded
    // anew.
    if (byTime == ByTime) return;
    ByTime = byTime;
    Touch();
}

void TRollDesignButtons::ValueChange() { Touch(); }

void TRollDesignButtons::Spin(TValue v, bool up) {
    int32_t& value = Value(v);
    // At either end of the range nothing changes and the function stays untouched.
    if (up && value < MaxOf(v)) ++value;
    else if (!up && value > 0) --value;
    else return;
    Touch();
}

void TRollDesignButtons::BarChange(TValue v, int32_t position) {
    if (v == vTime || v == vReversTime) return;
    // The bar runs from the top down: position 60 gives 140, which is 70 %.
    Value(v) = kLevelMax - std::clamp(position, 0, static_cast<int>(kLevelMax));
    Touch();
}

// With neither box set no item is offered and the selection falls to -1. Going from ON alone to
// both boxes also clears Open, while Roll stays, being offered either way.
void TRollDesignButtons::UpdateButtonActions() {
    for (int i = 0; i < kItems; ++i) {
        bool on = false;
        if (OnBox && OffBox) on = BothItem(i);
        else if (OnBox || OffBox) on = OneButtonItem(i);
        ItemEnabled[static_cast<size_t>(i)] = on;
    }
    if (Selected >= 0 && (Selected >= kItems || !ItemEnabled[static_cast<size_t>(Selected)])) Selected = -1;
}

// An inactive function may be stored with no button and no action chosen; with no action it gets
// the stop code.
bool TRollDesignButtons::ButtonFunctionValid() const {
    if (!Active) return true;
    return (OnBox || OffBox) && Selected >= 0 && Selected < kItems && ItemEnabled[static_cast<size_t>(Selected)];
}

// The answer follows the code that would be written: Open gives 0x38, an open-only code, so its
// closing position and tilt are not stored. Both times count as stored for any code but stop.
bool TRollDesignButtons::Stores(TValue v) const {
    const uint8_t code = CodeOfItem(Selected, OnBox && OffBox);
    if (code == kCodeStop) return false;
    if (v == vOpenPos || v == vOpenIncl) return !CloseOnly(code);
    if (v == vClosePos || v == vCloseIncl) return !OpenOnly(code);
    return true;
}

bool TRollDesignButtons::StoreButtonFunction() {
    if (!ButtonFunctionValid()) return false;
    if (!touched_) return true;
    auto& d = TxButton[static_cast<size_t>(TxI)];
    d[kActiveByte] = Active ? kActive : 0;
    // The press byte is built from nothing, so ConvertMode has to be put back here or bits 4-5
    // would be lost.
    uint8_t press = static_cast<uint8_t>(ConvertMode << 4);
    if (OffBox) press |= kOffPress;
    if (OnBox) press |= kOnPress;
    d[kPressByte] = press;
    d[kChannelByte] = 1;
    const uint8_t code = CodeOfItem(Selected, OnBox && OffBox);
    d[kCodeByte] = code;
    // LoadButtonFunction sets DelayIndex to 0, so an encoded function has no delay unless the
    // field is set after loading.
    d[kDelayByte] = static_cast<uint8_t>(DelayIndex >> 8);
    d[kDelayByte + 1] = static_cast<uint8_t>(DelayIndex);
    if (code == kCodeStop) {
        // Clears bytes 9 to 15, the delay just written included.
        std::fill(d.begin() + kModeByte, d.end(), uint8_t{0});
        return true;
    }
    // Jal is written as 0x31 and so does not carry the stepping bit even with the box ticked;
    // Roll, from 0x33 up, does.
    const uint8_t stepping = code > kLastNoStepping && StartStep ? kStartStep : 0;
    if (ByTime) {
        // With stepping the mode is 0x05 | 0x20 = 0x25.
        d[kModeByte] = static_cast<uint8_t>(kCmdByTime | stepping);
        d[kTimeByte] = static_cast<uint8_t>(TimeIndex >> 8);
        d[kTimeByte + 1] = static_cast<uint8_t>(TimeIndex);
        d[kReversByte] = static_cast<uint8_t>(ReversTimeIndex);
        return true;
    }
    d[kOpenPosByte] = static_cast<uint8_t>(OpenPos);
    d[kOpenPosByte + 1] = static_cast<uint8_t>(OpenIncl);
    d[kClosePosByte] = static_cast<uint8_t>(ClosePos);
    d[kClosePosByte + 1] = static_cast<uint8_t>(CloseIncl);
    // Moves both ways keep this mode; a one-way action changes it and has its other side zeroed.
    // Open with stepping ends with mode 0x09 | 0x20 = 0x29 and zeros in bytes 14 and 15.
    uint8_t mode = kModeByPosition;
    if (OpenOnly(code)) {
        d[kClosePosByte] = d[kClosePosByte + 1] = 0;
        mode = kModeOneWay;
    } else if (CloseOnly(code)) {
        d[kOpenPosByte] = d[kOpenPosByte + 1] = 0;
        mode = kModeOneWay;
    }
    d[kModeByte] = static_cast<uint8_t>(mode | stepping);
    return true;
}

// Offsets count from the start of the configuration memory: the code byte of the second function
// is 16 + 8 = 24.
TSettingMap TRollDesignButtons::FunctionSettings() {
    TSettingMap map;
    for (int b = 0; b < kButtons; ++b) {
        const auto at = [b](int byte, uint8_t mask = 0xFF) {
            return TSettingPart{static_cast<size_t>(b * kRecordBytes + byte), mask};
        };
        // The press byte's bits 4-5 are carried as the device has them: no part of the function.
        TSetting function{{at(kActiveByte), at(kPressByte, kComposedPress), at(kChannelByte), at(kCodeByte)}};
        // The mode, the delay and the times or positions: a stop clears them all.
        for (int byte = kModeByte; byte < kRecordBytes; ++byte) function.parts.push_back(at(byte));
        map.Add(std::move(function));
    }
    return map;
}

void TRollDesignButtons::Write(std::vector<uint8_t>& config) const {
    // A smaller image is left alone, since the copy would run past its end.
    if (config.size() < kConfigBytes) return;
    for (int b = 0; b < kButtons; ++b)
        std::copy(TxButton[static_cast<size_t>(b)].begin(), TxButton[static_cast<size_t>(b)].end(),
                  config.begin() + b * kRecordBytes);
}
