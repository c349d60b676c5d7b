/*
 * Edits one link record that ties a sensor input to a device's PIR object, as the state behind a
 * setup page. Prepare copies the record into ShadowTxRec and derives the item lists and the
 * current row of kActions from it. Each edit then changes the shadow or a selection member and
 * ends in ControlUpdate, which recomputes what the page shows. Changes of input type or action
 * pass through UpdateActions first, since they can switch the row. The caller's record changes
 * only in Write, and only while CanApply holds.
 */
#include "core/devices/lightreg/luvo2_sens_model.h"

#include <algorithm>

#include "core/devices/lightreg/element_luvo2.h"
#include "core/devices/lightreg/luvo2_features.h"
#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/link_record.h"
#include "core/model/mode_flags.h"
#include "core/model/object.h"
#include "core/model/time_codes.h"

namespace {

// Searched in this order; the first applying row of an item is used.
const std::vector<TSensSet> kActions = {
    {0x60, 0, 0, 0xFF, 0xC1},  {0x61, 1, 0, 0xFF, 0xD8},  {0x63, 2, 0, 0x0F, 0xEE}, {0x62, 2, 0, 0xFF, 0xE4},
    {0x65, 3, 0, 0x0F, 0xFE},  {0x64, 3, 0, 0xFF, 0xF4},  {0x6F, 4, 0, 0xFF, 0x100},
};

constexpr int32_t kPirTimeMin = 5;
constexpr int32_t kPirTimeMax = 127;
// Six bits: the time shares byte 10 with two flags in bits 0 and 1, so 63 is the largest code that
// fits.
constexpr int32_t kOffTimeMax = 63;
constexpr int32_t kSlaveFirstGenLists = 66;  // the PIR and offset lists of older devices
constexpr uint8_t kLedAction = 0xFB;
constexpr int32_t kLedForever = 0xFFFF;

std::string TimeCodeText(int32_t code) {
    if (code == 0) return "-";
    const int32_t tenths = TimeTableTenths(code);
    return SecondsToTimeText(tenths / 10.0, tenths % 10 != 0 ? 1 : 0, true);
}

bool Listed(const std::vector<ComboListItem>& items, int32_t data) {
    return std::any_of(items.begin(), items.end(), [data](const ComboListItem& i) { return i.data == data; });
}

}  // namespace

const std::vector<TSensSet>& TLuvo2SensModel::Actions() { return kActions; }

// Without a current row the result is 0, so every option test in ControlUpdate fails and the
// optional controls are off.
int32_t TLuvo2SensModel::Param() const {
    return CurSensSet >= 0 ? kActions[static_cast<size_t>(CurSensSet)].Param : 0;
}

void TLuvo2SensModel::Prepare(TTOLKElement& Prvek, const TTOLKTxRec& TxRec) {
    Prvek.GetFWParams(true);
    VerzeMaster = Prvek.FWVer;
    VerzeSlave = Prvek.FW2Ver / 16;
    DeviceFeatures = Luvo2Features(&Prvek, 0xFFFFFFFFu);

    ShadowTxRec.fill(0);
    const uint8_t* d = TxRec.Data();
    // A record shorter than 16 bytes is not read at all; the shadow then stays zero.
    if (d && TxRec.Length() >= 16)
        for (size_t i = 0; i < ShadowTxRec.size(); ++i) ShadowTxRec[i] = d[i];
    auto& s = ShadowTxRec;

    for (int i = 0; i < kItems; ++i) ItemAvailable[static_cast<size_t>(i)] = i != kLedItem;
    // A record that already holds function 0x6F keeps its item with the debug functions off,
    // provided firmware and features allow it.
    ItemAvailable[kLedItem] = VerzeMaster >= kFirmwareLedTest && Has(lf2R2) && (DbgFcnOn() || s[8] == 0x6F);

    PirTimeItems.clear();
    OffTimeItems.clear();
    // One descending pass fills both lists, longest code first: PIR times 127..5, off times 63..0.
    for (int32_t code = kPirTimeMax; code >= 0; --code) {
        if (code >= kPirTimeMin) PirTimeItems.push_back({TimeCodeText(code), code});
        if (code <= kOffTimeMax) OffTimeItems.push_back({TimeCodeText(code), code});
    }
    LedTimeItems = {{"OFF", 0}, {"10 minut", 600}, {"trvale", kLedForever}};
    LedPatternItems = {{"R=PirOff, G=AdcActivity, 500ms", 0x19800F},
                       {"R=AdcLow, G=AdcHigh, 500ms", 0x190A05},
                       {"R=AdcActivity, G=PirOn, 500ms", 0x190F40}};

    // The output is the device's PIR object.
    PirIndex = -1;
    OutputName.clear();
    for (TTOLKObject* o = Prvek.Objects.get(); o; o = o->Next())
        if (o->ObjType == TTOLKElementLuvo2::kObjPir) {
            PirIndex = o->Index;
            OutputName = Prvek.Nazev(o->Index, true, false, false);
            break;
        }
    // Byte 7 is a mask of outputs by object index, so only indexes 0..7 can be ticked; index 2 is
    // tested as bit 0x04.
    Output = {PirIndex >= 0 && PirIndex < 8 && ((s[7] >> PirIndex) & 1) != 0, true, PirIndex >= 0};

    Flags.Load(static_cast<uint8_t>(s[3]));
    SensInputType = kInitialSensInputType;
    SensBtns = 15;

    if (s[8] == 0x6F) {
        LedTime = s[10] + 256 * s[11];
        LedPattern = s[12] | (s[13] << 8) | (s[14] << 16);
        // A stored value outside the list gets its own entry, so that it can be shown and written
        // back unchanged: 300 appears as "300 s".
        if (!Listed(LedTimeItems, LedTime)) LedTimeItems.push_back({std::to_string(LedTime) + " s", LedTime});
        if (LedPattern != 0 && !Listed(LedPatternItems, LedPattern))
            LedPatternItems.push_back({"0x" + IntToHexStrAnsi(static_cast<uint32_t>(LedPattern), 6), LedPattern});
        RememberedPirLight = RememberedLongOff = false;
        RememberedPirTime = RememberedOffTime = 0;
        // With 0x6F these bytes hold the LED action and time, now kept in LedTime. Left in place,
        // they would be taken for flags and a PIR time once another action is chosen.
        s[9] = s[10] = s[11] = 0;
    } else {
        RememberedLongOff = (s[10] & 2) != 0;
        RememberedPirLight = (s[10] & 1) != 0;
        // Codes below 5 are not in the PIR list, so the default stands in for them when a timed
        // action is chosen later.
        RememberedPirTime = s[11] < kPirTimeMin ? kDefaultPirTime : s[11];
        RememberedOffTime = s[10] >> 2;
        LedTime = 0;
        LedPattern = kDefaultLedPattern;
    }

    CurSensSet = -1;
    for (size_t r = 0; r < kActions.size(); ++r)
        if (kActions[r].FNC == s[8]) {
            CurSensSet = static_cast<int>(r);
            break;
        }
    Selected = CurSensSet >= 0 ? kActions[static_cast<size_t>(CurSensSet)].Index : -1;
    if (Selected >= 0 && !ItemAvailable[static_cast<size_t>(Selected)]) Selected = -1;
    // May replace the row just found: a loaded 0x62 moves to the 0x63 row if the input type has a
    // bit in 0x0F. Write turns it back into 0x62 while long off is not ticked.
    UpdateActions();
}

bool TLuvo2SensModel::RowApplies(int row) const {
    return row >= 0 && (kActions[static_cast<size_t>(row)].SITMask & SensInputType) != 0;
}

// Table order decides between rows of one item: for item 2, input type 0x01 gives 0x63, while 0x10
// misses its mask 0x0F and gives 0x62.
int TLuvo2SensModel::FirstApplyingRow(int item) const {
    for (size_t r = 0; r < kActions.size(); ++r)
        if (kActions[r].Index == item && RowApplies(static_cast<int>(r))) return static_cast<int>(r);
    return -1;
}

void TLuvo2SensModel::SensChanged(int32_t ASensInputType, int32_t ASensBtns) {
    SensInputType = ASensInputType;
    SensBtns = ASensBtns;
    Flags.SensSupport(SensInputType);
    UpdateActions();
}

// An unavailable item clears the selection but leaves CurSensSet alone; CanApply then refuses
// because Selected is -1.
void TLuvo2SensModel::ActionGroupClick(int item) {
    Selected = item >= 0 && item < kItems && ItemAvailable[static_cast<size_t>(item)] ? item : -1;
    UpdateActions();
}

// The single output cannot be unticked: a click in either direction ticks it, which CanApply
// requires.
void TLuvo2SensModel::OutputClick(bool /*checked*/) {
    Output.Checked = true;
    ControlUpdate();
}

void TLuvo2SensModel::UpdateActions() {
    for (int i = 0; i < kItems; ++i)
        ItemEnabled[static_cast<size_t>(i)] = ItemAvailable[static_cast<size_t>(i)] && FirstApplyingRow(i) >= 0;
    const int row = Selected >= 0 ? FirstApplyingRow(Selected) : -1;
    // The bytes are adjusted only when the row really changes, so repeated calls keep the user's
    // edits. What is restored are the values read by Prepare, not later edits.
    if (row >= 0 && row != CurSensSet) {
        CurSensSet = row;
        const int32_t P = Param();
        auto& s = ShadowTxRec;
        if ((P & pspTimer) == 0) s[11] = 0;
        else if (s[11] == 0) s[11] = RememberedPirTime;
        if ((P & pspPirLight) != 0) s[10] = (s[10] & ~1) | (RememberedPirLight ? 1 : 0);
        if ((P & pspLongOff) != 0) s[10] = (s[10] & ~2) | (RememberedLongOff ? 2 : 0);
    }
    ControlUpdate();
}

void TLuvo2SensModel::ControlUpdate() {
    const int32_t P = Param();
    const auto& s = ShadowTxRec;
    // Only the two rows of item 3 (0xFE and 0xF4) have all four of these bits.
    TimeCaptionKey = (P & 0xF0) == 0xF0 ? "RxPir/Control/AddTime" : "RxPir/Control/Time";

    LedVisible = (P & pspLedTest) != 0;
    PirTimeVisible = !LedVisible;
    PirTimeEnabled = PirTimeVisible && (P & pspTimer) != 0;
    PirTime = PirTimeEnabled ? s[11] & 0x7F : -1;

    OffTime = (s[10] >> 2) & 0x3F;
    // Where the action offers long off, the off time shows only while that flag is set.
    OffTimeVisible = (P & pspOffLock) != 0 && ((P & pspLongOff) == 0 || (s[10] & 2) != 0) &&
                     (Has(lf2R2) || Has(lf2LIGHT2));

    // An option the action lacks is shown disabled in a fixed state: this box ticked, the long-off
    // box unticked.
    PirLightBox = (P & pspPirLight) != 0 ? TLinkFlagBox{(s[10] & 1) != 0, true, true} : TLinkFlagBox{true, false, true};
    LongOffBox = (P & pspLongOff) != 0 ? TLinkFlagBox{(s[10] & 2) != 0, true, true} : TLinkFlagBox{false, false, true};

    const int32_t pir = s[9] & 0x0C;
    PirAction = pir == 4 ? 1 : pir == 8 ? 2 : 0;
    const int32_t offset = s[9] & 0x03;
    Offset = offset == 1 ? 1 : offset == 2 ? 2 : 0;
    // Older devices show the choice only if the record already uses it. VerzeSlave is FW2Ver / 16,
    // so 1071 gives 66 and hides it, 1072 gives 67 and shows it.
    PirActionVisible = VerzeSlave > kSlaveFirstGenLists || PirAction != 0;
    OffsetVisible = VerzeSlave > kSlaveFirstGenLists || Offset != 0;

    OKEnabled = CanApply();
}

void TLuvo2SensModel::LedTimeChange(int32_t seconds) {
    if (seconds < 0) return;
    LedTime = seconds;
    if (LedPattern == 0) LedPattern = kDefaultLedPattern;
    ControlUpdate();
}

void TLuvo2SensModel::LedPatternChange(int32_t pattern) {
    if (pattern < 0) return;
    LedPattern = pattern;
    ControlUpdate();
}

void TLuvo2SensModel::PirLightChange(bool checked) {
    if (PirLightBox.Enabled) ShadowTxRec[10] = (ShadowTxRec[10] & ~1) | (checked ? 1 : 0);
    ControlUpdate();
}

void TLuvo2SensModel::LongOffChange(bool checked) {
    if (LongOffBox.Enabled) ShadowTxRec[10] = (ShadowTxRec[10] & ~2) | (checked ? 2 : 0);
    ControlUpdate();
}

void TLuvo2SensModel::PirActionChange(int item) {
    if (item < 0 || item > 2) return;
    // Bits 2 and 3 carry the reaction; the mask keeps the offset in bits 0 and 1 and the action in
    // the high nibble.
    ShadowTxRec[9] = (ShadowTxRec[9] & 0xF3) | (item == 1 ? 4 : item == 2 ? 8 : 0);
    ControlUpdate();
}

void TLuvo2SensModel::OffsetChange(int item) {
    if (item < 0 || item > 2) return;
    ShadowTxRec[9] = (ShadowTxRec[9] & 0xFC) | item;
    ControlUpdate();
}

void TLuvo2SensModel::PirTimeChange(int32_t code) {
    // Bit 7 is not part of the time and is kept: 0x85 with code 20 becomes 0x94.
    if (PirTimeVisible && code >= kPirTimeMin && code <= kPirTimeMax)
        ShadowTxRec[11] = code | (ShadowTxRec[11] & 0x80);
    ControlUpdate();
}

void TLuvo2SensModel::OffTimeChange(int32_t code) {
    if (OffTimeVisible && code >= 0 && code <= kOffTimeMax) ShadowTxRec[10] = (ShadowTxRec[10] & 3) | (code << 2);
    ControlUpdate();
}

// Also guards the shift by PirIndex and the table index in Write.
bool TLuvo2SensModel::CanApply() const {
    return CurSensSet >= 0 && RowApplies(CurSensSet) && Selected >= 0 && ItemEnabled[static_cast<size_t>(Selected)] &&
           kActions[static_cast<size_t>(CurSensSet)].Index == Selected && Output.Checked && PirIndex >= 0 &&
           PirIndex < 8;
}

// The buffer must hold at least 16 bytes. Bytes 3 and 7..15 are written, the others stay; on false
// nothing is touched. The shadow is normalised along the way.
bool TLuvo2SensModel::Write(uint8_t* data) {
    if (!data || !CanApply()) return false;
    auto& s = ShadowTxRec;
    data[3] = Flags.Store(data[3], TLinkFlagWrite::ClearDisabled);
    data[7] = static_cast<uint8_t>(Output.Checked ? 1u << PirIndex : 0u);
    int32_t fnc = kActions[static_cast<size_t>(CurSensSet)].FNC;
    int32_t action = 0;
    switch (fnc) {
        case 0x60: action = 0xC; s[10] &= ~2; break;
        case 0x61: action = 0xD; s[10] &= ~3; break;
        case 0x62: action = 0xE; s[10] &= ~3; break;
        case 0x63:
            action = 0xE;
            s[10] &= ~1;
            if ((s[10] & 2) == 0) fnc = 0x62;  // without long off it is the plain timer
            break;
        case 0x64: action = 0xF; s[10] &= ~3; break;
        case 0x65:
            action = 0xF;
            s[10] &= ~1;
            if ((s[10] & 2) == 0) fnc = 0x64;
            break;
        default: break;
    }
    // The action goes into the high nibble, over the reaction and offset: 0xD with a low nibble of
    // 5 gives 0xD5.
    if (fnc != 0x6F) s[9] = (s[9] & 0x0F) | (action << 4);
    // Only an OFF-like function of a device with the second regulator generation carries the
    // suppression time.
    const bool offLock = (fnc == 0x61 || fnc == 0x63 || fnc == 0x65) && Has(lf2R2);
    // Judged on the final function, so a 0x63 reduced to 0x62 loses its off time too.
    if (!offLock) s[10] &= 3;
    if (fnc == 0x6F) {
        s[9] = kLedAction;
        s[10] = LedTime & 0xFF;
        s[11] = (LedTime >> 8) & 0xFF;
        // Time 0 stores an empty pattern. Otherwise the low byte goes first: 0x190A05 becomes 05
        // 0A 19 00 in bytes 12..15.
        const int32_t pattern = LedTime > 0 ? (LedPattern != 0 ? LedPattern : kDefaultLedPattern) : 0;
        for (int i = 0; i < 4; ++i) s[12 + static_cast<size_t>(i)] = (pattern >> (8 * i)) & 0xFF;
    }
    s[8] = fnc;
    data[8] = static_cast<uint8_t>(fnc);
    for (size_t i = 9; i < 16; ++i) data[i] = static_cast<uint8_t>(s[i]);
    return true;
}
