/*
 * Holds an editable copy of a 16-byte link record for a light regulator and derives from it what
 * the link panel shows. Prepare reads the device's abilities and the record, and Decode spreads
 * the bytes over the Shadow fields. Handlers such as ModeChange or TimeChange alter a shadow and
 * then call ControlUpdate, which recalculates the groups, lists and OK state. Write packs the
 * shadows back into bytes 3 and 7 to 15, but also relies on Commands and the save box as the last
 * ControlUpdate left them. Prepare must therefore run first, and SensChanged must follow whenever
 * the transmitter's input changes.
 */
#include "core/devices/lightreg/regli_sens_model.h"

#include <algorithm>

#include "core/devices/lightreg/element_luvo2.h"
#include "core/devices/lightreg/luvo2_features.h"
#include "core/devices/lightreg/regli_combo_lists.h"
#include "core/devices/lightreg/regli_texts.h"
#include "core/model/device_floats.h"
#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/level_texts.h"
#include "core/model/link_record.h"
#include "core/model/mode_flags.h"
#include "core/model/number_format.h"
#include "core/model/object.h"

namespace {

// Searched in this order; the items show the rows in Index order.
const std::array<TSensSet, TLuvo2RegliSensModel::kItems> kActions = {{
    {0x71, 1, 1, 0x00E, 0x007},
    {0x72, 0, 0, 0x001, 0x043},
    {0x77, 3, 1, 0x00E, 0x107},
    {0x78, 2, 0, 0x001, 0x143},
    {0x73, 4, 1, 0x0EE, 0x003},
    {0x74, 5, 0, 0x011, 0x021},
    {0x75, 6, 0, 0x011, 0x022},
    {0x76, 7, 0, 0x011, 0x043},
    {0x7E, 8, 4, 0xC00, 0x008},
    {0x7F, 9, 3, 0x300, 0x031},
    {0x70, 10, 2, 0x0FF, 0x081},
    {0x79, 11, 0, 0xFFF, 0x200},
    {0x7A, 12, 1, 0x0EE, 0x600},
    {0x7D, 13, 4, 0x800, 0x800},
}};

constexpr int32_t kFirmwareDimmLevel = 262;   // 0x77 and 0x78 without the second generation
constexpr int32_t kFirmwareSpecial = 512;     // 0x79 without the second generation
constexpr int32_t kFirmwareSpecialFull = 275; // type-20 regulators with filter and mode change
constexpr int32_t kSlaveFirstGenLists = 66;   // PIR and offset lists of first-generation devices
constexpr int32_t kLightLevelMaxCode = 248;
constexpr int32_t kLightLevelMinSpin = 16;
constexpr uint8_t kDimmWithLevel = 13;        // mode 5 with the link's level
constexpr uint8_t kLightValueMode = 92;       // mode 4 with the received level, times reset
constexpr uint8_t kDirectMode = 93;           // mode 5 with the received level, times reset

// The mode change the "<" button steps through: a mode, with or without resetting the times.
constexpr int32_t kModeCycle[] = {0, 2, 0x152, 1, 0xA1, 0x21, 0x150, 0xA0, 0x20, 3, 4, 5};

// The dimm, normal and low time settings of a group as list data (setting shl 8, code when 3).
int32_t TimeData(int32_t setting, int32_t code) { return (setting << 8) | (setting == 3 ? (code & 0xFF) : 0); }

}  // namespace

const std::array<TSensSet, TLuvo2RegliSensModel::kItems>& TLuvo2RegliSensModel::Actions() { return kActions; }

// Converts a display position into a table row, since the two orders differ: item 2 is row 3,
// function 0x78. The Index values cover 0 to 13 once each, so Prepare can use the result for its
// items without testing for -1.
int TLuvo2RegliSensModel::RowOfItem(int item) {
    for (size_t r = 0; r < kActions.size(); ++r)
        if (kActions[r].Index == item) return static_cast<int>(r);
    return -1;
}

std::string TLuvo2RegliSensModel::ItemCaptionKey(int item) {
    const int row = RowOfItem(item);
    if (row < 0) return {};
    return "ObjRegli/TxFnc/TxFnc" + IntToHexStrAnsi(kActions[static_cast<size_t>(row)].FNC, 2);
}

int32_t TLuvo2RegliSensModel::NextInitLevel(int32_t level) {
    switch (level) {
        case 200: return 160;
        case 160: return 100;
        case 100: return 20;
        case 20: return 0;
        default: return 200;  // 0 and every value outside the cycle
    }
}

// The last mode wraps to the first, so 5 leads to 0. A mode outside the cycle also continues at 0.
int32_t TLuvo2RegliSensModel::NextSpecialMode(int32_t mode) {
    constexpr size_t n = std::size(kModeCycle);
    for (size_t i = 0; i < n; ++i)
        if (kModeCycle[i] == mode) return kModeCycle[(i + 1) % n];
    return 0;
}

// The three entries that only choose a setting, without a time code, need four lines. Entries
// carrying setting 3 and a code need eight.
int TLuvo2RegliSensModel::TimeListLines(int32_t data) { return data == 0 || data == 0x100 || data == 0x200 ? 4 : 8; }

// Without a chosen row the result is 0, so every test of a parameter flag fails.
int32_t TLuvo2RegliSensModel::Param() const {
    return CurSensSet >= 0 ? kActions[static_cast<size_t>(CurSensSet)].Param : 0;
}

// Loads everything the panel needs from the element and the stored link. The order matters: the
// object loop can still raise Regli2Used and SpecialVersion, on which item availability and the
// time list depend, and Decode needs the shadows already reset.
void TLuvo2RegliSensModel::Prepare(TTOLKElement& Prvek, const TTOLKTxRec& TxRec) {
    Prvek.GetFWParams(true);
    VerzeMaster = Prvek.FWVer;
    // Drops the low four bits: 0x420 becomes 66.
    VerzeSlave = Prvek.FW2Ver / 16;
    DeviceFeatures = Luvo2Features(&Prvek, 0xFFFFFFFFu);
    Regli2Used = (DeviceFeatures & lf2R2) != 0;
    Regli29Used = (DeviceFeatures & lf2R29) != 0;
    SpecialVersion = 0;
    DebugBoxes = GetDbgMode() != 0;
    ObjectCount = 0;
    for (TTOLKObject* o = Prvek.Objects.get(); o; o = o->Next()) ++ObjectCount;

    // Regulators fill the four output boxes in object order; a fifth finds no box.
    for (int i = 0; i < kOutputs; ++i) {
        Outputs[static_cast<size_t>(i)] = {false, true, false};
        OutputNames[static_cast<size_t>(i)] = std::to_string(i + 1);
        OutputIndex[static_cast<size_t>(i)] = -1;
    }
    const uint8_t* d = TxRec.Data();
    // Decode reads up to byte 15, so a shorter record is not used in part: the shadow stays all
    // zero and no output is ticked.
    const bool whole = d && TxRec.Length() >= 16;
    size_t box = 0;
    for (TTOLKObject* o = Prvek.Objects.get(); o && box < Outputs.size(); o = o->Next()) {
        const bool dali = o->ObjType == TTOLKElementLuvo2::kObjDaliRegulator;
        if (o->ObjType != TTOLKElementLuvo2::kObjRegulator && !dali) continue;
        if (dali) {
            const std::string label = Prvek.TTOLKElement::Nazev(o->Index, false, false, false);
            if (box == 0) {
                const std::string def = Prvek.ObjDefName(o->Index, "");
                OutputNames[box] = label.empty() ? def : def + " - " + label;
            } else if (!label.empty()) {
                OutputNames[box] = label;
            }
            // A DALI regulator counts as second generation whatever the feature bits say.
            // SpecialVersion 1 permits configuration writes, and 2 adds the mode change and the
            // filter.
            Regli2Used = true;
            SpecialVersion = VerzeMaster >= kFirmwareSpecialFull ? 2 : 1;
        } else if (box == 0) {
            OutputNames[box] = Prvek.Nazev(o->Index, true, false, false);
        }
        OutputIndex[box] = o->Index;
        Outputs[box].Visible = true;
        // Byte 7 has one bit per object index, so 0x05 ticks objects 0 and 2. An index above 7 has
        // no bit and can't be ticked from the record.
        Outputs[box].Checked = whole && o->Index >= 0 && o->Index < 8 && ((d[7] >> o->Index) & 1) != 0;
        ++box;
    }

    for (int i = 0; i < kItems; ++i) {
        const uint8_t fnc = kActions[static_cast<size_t>(RowOfItem(i))].FNC;
        // Availability depends only on the device and stays fixed after this. UpdateActions
        // combines it with the transmitter's input to get ItemEnabled.
        bool available = true;
        if ((fnc == 0x77 || fnc == 0x78) && !Regli2Used && VerzeMaster < kFirmwareDimmLevel) available = false;
        if (fnc == 0x79 && !Regli2Used && VerzeMaster < kFirmwareSpecial) available = false;
        if (fnc == 0x7A && !Regli2Used) available = false;
        ItemAvailable[static_cast<size_t>(i)] = available;
    }

    // 0x370 asks for the codes 255, 254..195 and 127..10 with the setting in bits 8-9, plus the
    // three entries without a code. Devices that are not second generation lose the codes above
    // 127.
    FillRegliTimeCombo(TimeItems, 0x370, Regli2Used);
    LevelItems.clear();
    FillRegliLevelCombo(LevelItems, 7, DeviceFeatures);

    ShadowTxRec.fill(0);
    if (whole)
        for (size_t i = 0; i < ShadowTxRec.size(); ++i) ShadowTxRec[i] = d[i];
    Flags.Load(static_cast<uint8_t>(ShadowTxRec[3]));
    SensInputType = kInitialSensInputType;
    SensBtns = 15;
    ShadowSTDx = ShadowTMDV = ShadowSpecialOn = ShadowSpecialOff = ShadowLCV = 0;
    ShadowDOSV = kDefaultDOSV;
    ShadowWriteCfg = 0;
    ShadowWriteCfgValue = ShadowSpecialMode = ShadowSpecialCheckCS = 0;
    Regli1Mode = false;
    // Forgets the cached key so that SpecialUpdate builds the value list anew for this device.
    valuesKey_ = 0xFFFFFFFFu;
    Decode();

    // CurSensSet is set directly from the stored function. UpdateActions then sees no change of
    // row and does not apply its reset of dimming modes to a link that has just been opened. An
    // unknown function leaves both the row and the selection at -1.
    CurSensSet = -1;
    for (size_t r = 0; r < kActions.size(); ++r)
        if (kActions[r].FNC == ShadowTxRec[8]) {
            CurSensSet = static_cast<int>(r);
            break;
        }
    Selected = CurSensSet >= 0 ? kActions[static_cast<size_t>(CurSensSet)].Index : -1;
    UpdateActions();
}

// Second-generation records have one level byte, and this tells which level it holds. Byte 12
// decides if its bit 3 says that a level is used, otherwise byte 13 does; mode 5 with bit 3 (0x0D)
// means the dimming level. With byte 12 at 12 the answer is false, even if byte 13 is 13.
bool TLuvo2RegliSensModel::ByteTenIsDOSV() const {
    const int32_t b = (ShadowTxRec[12] & 8) != 0 ? ShadowTxRec[12] : ShadowTxRec[13];
    return (b & 0x0F) == 0x0D;
}

// Fills only the shadows that the stored function uses; the others keep the defaults from Prepare.
// Running it twice without that reset would add the PIR and offset bits again.
void TLuvo2RegliSensModel::Decode() {
    const auto& s = ShadowTxRec;
    const int32_t fnc = s[8];
    if (fnc >= 0x71 && fnc <= 0x7F) {
        // Both top bits of byte 9 set mark the second-generation layout, in which bytes 10 and 11
        // have other meanings.
        if ((s[9] & 0xC0) == 0xC0) {
            Regli1Mode = false;
            if (fnc == 0x79) {
                ShadowSpecialOn = ShadowSpecialOff = s[10];
                // Bits 4-5 of byte 10 give the kind of write, and zero means there is none. The
                // key is collected from several bytes: 0x10, 0x01, 0x04 and 0x20 in bytes 10, 11,
                // 15 and 13 give 0x10010420. WriteSpecial splits it the same way.
                if ((s[10] & 0x30) != 0) {
                    ShadowWriteCfg = (static_cast<uint32_t>(s[10] & 0x30) << 24) | (static_cast<uint32_t>(s[11]) << 16) |
                                     (static_cast<uint32_t>(s[15] & 0xFC) << 8) | static_cast<uint32_t>(s[13]);
                    ShadowWriteCfgValue = s[12];
                }
                // Byte 15 is shared: its low two bits are bits 8-9 of the mode, its upper six
                // belong to the write key. Bytes 14 and 15 of 0x52 and 0x05 give mode 0x152.
                ShadowSpecialMode = ((s[15] & 3) << 8) | s[14];
                ShadowSpecialCheckCS = s[9] & 0x1F;
            } else if (fnc == 0x7A) {
                ShadowSpecialOn = s[10];
                ShadowSpecialOff = s[11];
            } else if (ByteTenIsDOSV()) {
                ShadowDOSV = s[10];
            } else {
                ShadowLCV = s[10];
            }
            // For 0x79 these bits are part of the filter condition instead; Write leaves
            // ShadowSTDx out of byte 9 for that function.
            ShadowSTDx = s[9] & 0x0F;
            ShadowTMDV = s[11];
        } else {
            Regli1Mode = true;
            if (fnc == 0x79) {
                ShadowSpecialOn = ShadowSpecialOff = s[10] & 0xF0;
            } else {
                ShadowLCV = s[10];
                ShadowDOSV = s[11];
            }
            // The low nibble of byte 9 carries the PIR action and offset for both directions. The
            // low nibbles of the targets are zero at this point, so adding cannot carry into the
            // request bits.
            ShadowSpecialOn += s[9] & 0x0F;
            ShadowSpecialOff += s[9] & 0x0F;
        }
    }
    if (fnc == 0x70) {
        // The allowed commands fill byte 9; the levels sit where OK puts them, so that a stored
        // link keeps its levels when it is opened and confirmed again.
        if ((s[9] & 0xC0) == 0xC0 && Regli2Used) {
            if (ByteTenIsDOSV()) ShadowDOSV = s[10];
            else ShadowLCV = s[10];
            ShadowTMDV = s[11];
        } else {
            ShadowLCV = s[10];
            ShadowDOSV = s[11];
        }
    }
    // The sense is inverted: a set bit 4 means that the save box is not ticked. Functions without
    // the bit get 1, the unticked state.
    ActionSaveValue = fnc == 0x71 || fnc == 0x77 ? (s[9] >> 4) & 1 : 1;
    LightUseLCV = fnc == 0x7E && (s[9] & 0x10) != 0;
}

void TLuvo2RegliSensModel::SensChanged(int32_t ASensInputType, int32_t ASensBtns) {
    SensInputType = ASensInputType;
    SensBtns = ASensBtns;
    Flags.SensSupport(SensInputType);
    valuesKey_ = 0xFFFFFFFFu;  // the transmitter items name the new condition
    UpdateActions();
}

// Decides whether a function suits the current transmitter and device. The row's input mask must
// share a bit with SensInputType, and firmware or generation limits follow. Special functions
// accept inputs from 0xF00 only from SpecialVersion 2, where SpecialUpdate also offers the filter.
bool TLuvo2RegliSensModel::RowApplies(int row) const {
    if (row < 0) return false;
    const TSensSet& set = kActions[static_cast<size_t>(row)];
    if ((set.SITMask & SensInputType) == 0) return false;
    const int32_t P = set.Param;
    if ((P & rspDimmLevel) != 0 && VerzeMaster < kFirmwareDimmLevel && !Regli2Used) return false;
    if ((P & rspSpecial) != 0) {
        if (VerzeMaster < kFirmwareSpecial && !Regli2Used) return false;
        if (SpecialVersion < 2 && (SensInputType & 0xF00) != 0) return false;
    }
    if ((P & rspNoOff) != 0 && !Regli2Used) return false;
    return true;
}

void TLuvo2RegliSensModel::ActionGroupClick(int item) {
    Selected = item >= 0 && item < kItems ? item : -1;
    UpdateActions();
}

// Outputs influence none of the groups, so only the OK state is recalculated.
void TLuvo2RegliSensModel::OutputClick(int box, bool checked) {
    if (box < 0 || box >= kOutputs) return;
    Outputs[static_cast<size_t>(box)].Checked = checked;
    OKEnabled = CanApply();
}

// Refreshes which items are enabled before ControlUpdate, because CanApply reads them there. A
// selected item that has become disabled stays selected, but OK is refused.
void TLuvo2RegliSensModel::UpdateActions() {
    for (int i = 0; i < kItems; ++i) {
        ItemEnabled[static_cast<size_t>(i)] = ItemAvailable[static_cast<size_t>(i)] && RowApplies(RowOfItem(i));
    }
    const int row = Selected >= 0 ? RowOfItem(Selected) : -1;
    if (row != CurSensSet) {
        // Param depends on CurSensSet, so the old row's flag must be read before the row changes.
        const bool leavingDimmLevel = (Param() & rspDimmLevel) != 0;
        CurSensSet = row;
        if (leavingDimmLevel && (Param() & rspDimmLevel) == 0) {
            // The link's own level no longer comes with dimming: dimm becomes normal and off.
            if ((ShadowTxRec[12] & 7) == 5) ShadowTxRec[12] = 4;
            // The whole byte is replaced, so 13 becomes 2 and bit 3 and the time settings go with
            // it.
            if ((ShadowTxRec[13] & 7) == 5) ShadowTxRec[13] = 2;
            // Clears the dimm time setting of both directions.
            ShadowSTDx = 0;
        }
    }
    ControlUpdate();
}

// Gives the OK state and is also Write's precondition. At least one visible output must be ticked,
// since the record would otherwise address no regulator.
bool TLuvo2RegliSensModel::CanApply() const {
    if (CurSensSet < 0 || Selected < 0 || !RowApplies(CurSensSet) || !ItemEnabled[static_cast<size_t>(Selected)])
        return false;
    for (const TLinkFlagBox& box : Outputs)
        if (box.Visible && box.Checked) return true;
    return false;
}

// Fills the ON group from byte 12 or the OFF group from byte 13. Bits 0-2 are the mode, bit 3 the
// use of the link's level, bits 4-5 the low and bits 6-7 the normal time setting. For example,
// 0xD4 is mode 4 with low setting 1 and normal setting 3, whose code comes from byte 15.
void TLuvo2RegliSensModel::ModeGroup(TModeGroup& g, bool on, int32_t P) {
    const size_t byte = on ? 12 : 13;
    const int32_t b = ShadowTxRec[byte];
    const int32_t mode = b & 7;
    const bool chosen = CurSensSet >= 0;
    const bool G = SecondGeneration();
    g.Visible = chosen && (P & (rspSpecial | rspNoOff)) == 0;
    g.Enabled = (P & (on ? rspOn : rspOff)) != 0 && (P & (rspLightValue | rspDirect | rspDimmLevel | rspSpecial)) == 0;
    g.DimmTimeVisible = G;
    g.ModeVisible = !on || (P & rspCommands) == 0;
    g.Mode = -1;
    g.DimmTime = g.NormalTime = g.LowTime = -1;
    // Here the display is fixed and does not follow the bytes: ON shows mode 4, OFF shows mode 2
    // with the first time entry, which is 0x3FF for second-generation devices.
    if ((P & rspLightValue) != 0) {
        if (on) {
            g.Mode = 4;
        } else if (!TimeItems.empty()) {
            g.Mode = 2;
            g.DimmTime = g.NormalTime = g.LowTime = TimeItems.front().data;
        }
    } else if ((P & (on ? rspOn : rspOff)) != 0) {
        // A stored mode with no entry in the list shows as nothing selected.
        if ((P & rspCommands) == 0 && mode < kModes) g.Mode = mode;
        // Each direction has its own two-bit setting, but both share one code in ShadowTMDV. Bytes
        // 15 and 14 are shared likewise, so changing a code for ON also changes OFF where its
        // setting is 3.
        const int32_t dimmSetting = on ? ShadowSTDx & 3 : (ShadowSTDx >> 2) & 3;
        g.DimmTime = TimeData(dimmSetting, ShadowTMDV);
        g.NormalTime = TimeData((b >> 6) & 3, ShadowTxRec[15]);
        g.LowTime = TimeData((b >> 4) & 3, ShadowTxRec[14]);
    }
    if ((P & (rspLightValue | rspDirect | rspDimmLevel)) != 0) {
        // Ticked but disabled: the function always uses a level, and NewLevelChange ignores a
        // disabled box.
        g.NewLevel = {true, false, true};
    } else if (mode == 5 || (P & rspCommands) != 0 || (!Regli2Used && mode == 4)) {
        g.NewLevel = {(b & 8) != 0, true, true};
    } else {
        g.NewLevel = {false, false, true};
    }
    // With dimming in both directions, the OFF box is labelled as using the zero level.
    const bool bothDimm = G && (ShadowTxRec[12] & 7) == 5 && (ShadowTxRec[13] & 7) == 5;
    g.NewLevelKey = !on && ((P & rspDimmLevel) != 0 || bothDimm) ? "Regli/Control/UseZeroLevel"
                                                                  : "Regli/Control/UseRecLevel";
}

// Recalculates everything shown from the shadows; the guard makes a nested call return at once.
// The fixed mode bytes come first because the groups read them, and the level group comes after
// both mode groups because it uses their ticks.
void TLuvo2RegliSensModel::ControlUpdate() {
    if (controlUpdating_) return;
    controlUpdating_ = true;
    const int32_t P = Param();
    auto& s = ShadowTxRec;
    if ((P & rspDimmLevel) != 0) s[12] = s[13] = kDimmWithLevel;
    if ((P & rspLightValue) != 0) s[12] = kLightValueMode;
    // 93 is 0x5D: mode 5, bit 3 set and setting 1 for both times. The 92 above differs only in
    // having mode 4.
    if ((P & rspDirect) != 0) s[12] = kDirectMode;

    if ((P & rspSpecial) != 0) {
        On.CaptionKey.clear();
        Off.CaptionKey.clear();
    } else if ((P & rspLightValue) != 0) {
        On.CaptionKey = "Regli/Control/SetLightPos";
        Off.CaptionKey = "Regli/Control/SetLightNeg";
    } else if ((P & rspUni) != 0) {
        On.CaptionKey = Off.CaptionKey = "Regli/Control/SetUni";
    } else if ((P & rspOnOff) != 0) {
        // The ON caption depends on the mode, so mode 4 uses the key ending in SetOnOff4.
        On.CaptionKey = "Regli/Control/SetOnOff" + std::to_string(s[12] & 7);
        Off.CaptionKey = "Regli/Control/SetOnOffElse";
    } else {
        On.CaptionKey = "Regli/Control/SetOn";
        Off.CaptionKey = "Regli/Control/SetOff";
    }
    ModeGroup(On, true, P);
    ModeGroup(Off, false, P);

    // The transmitter's buttons that can choose each mode.
    const int32_t btn = SensBtns;
    CommandsVisible = CurSensSet >= 0 && (P & rspCommands) != 0;
    // Some commands need several buttons at once. With SensBtns at 3, only entries 1 and 2 are
    // possible; with 15, all five are. Write turns these into the command bits of function 0x70.
    Commands = {(btn & 0x0A) == 0x0A, (btn & 0x05) != 0, (btn & 0x02) != 0, (btn & 0x08) != 0, (btn & 0x0F) == 0x0F};

    const bool G = SecondGeneration();
    const int32_t onMode = s[12] & 7;
    const int32_t offMode = s[13] & 7;
    // A group without level controls is not shown at all.
    Level.Visible = CurSensSet >= 0 && (P & (rspSpecial | rspNoOff | rspDirect)) == 0;
    const bool values = (P & rspLightValue) == 0;
    Level.LightVisible = Level.InitVisible = values;
    Level.SourceVisible = !values;
    const bool onTicked = On.NewLevel.Checked;
    const bool offTicked = Off.NewLevel.Checked;
    // Mode 5 uses the dimming level, so the light level matters only if a ticked group has another
    // mode.
    Level.LightEnabled = (onTicked && onMode != 5) || (offTicked && offMode != 5);
    const bool bothDimm = G && onMode == 5 && offMode == 5;
    Level.InitEnabled = onTicked || (offTicked && !bothDimm);
    if ((P & rspSaveBox) != 0) {
        // Where the box is not offered it is disabled, and Write then leaves bit 4 of byte 9 clear
        // whatever ActionSaveValue holds.
        const bool offered = onMode == 1 || onMode == 4 || onMode == 5 || (onMode == 3 && Regli29Used);
        Level.SaveBox = offered ? TLinkFlagBox{ActionSaveValue == 0, true, true} : TLinkFlagBox{false, false, true};
    } else {
        Level.SaveBox = {false, false, false};
    }

    PirListsVisible = CurSensSet >= 0 && !G && (P & rspSpecial) == 0 && !(!Regli2Used && VerzeSlave < kSlaveFirstGenLists);
    // Both are two-bit fields with three choices; the value 3 shows as no selection.
    PirAction = (ShadowSpecialOn >> 2) & 3;
    Offset = ShadowSpecialOn & 3;
    if (PirAction > 2) PirAction = -1;
    if (Offset > 2) Offset = -1;
    SpecialUpdate(P);

    OKEnabled = CanApply();
    controlUpdating_ = false;
}

void TLuvo2RegliSensModel::ModeChange(bool on, int index) {
    if (index < 0 || index >= kModes) return;
    int32_t& b = ShadowTxRec[on ? 12 : 13];
    // The time settings in the upper nibble survive. Bit 3 is kept only when switching to mode 5:
    // 0xDC becomes 0xDD for mode 5 but 0xD2 for mode 2.
    b = (b & ~0x0F) | index | (index == 5 ? b & 8 : 0);
    ControlUpdate();
}

void TLuvo2RegliSensModel::NewLevelChange(bool on, bool checked) {
    const TModeGroup& g = on ? On : Off;
    if (!g.NewLevel.Enabled) return;
    int32_t& b = ShadowTxRec[on ? 12 : 13];
    b = checked ? b | 8 : b & ~8;
    ControlUpdate();
}

// Takes list data with the setting in bits 8-9 and the code below; negative data means no
// selection. The code is stored only for setting 3, so another choice leaves the code shared with
// the other direction intact. Normal with 0x350 sets bits 6-7 of the mode byte and puts 0x50 into
// byte 15.
void TLuvo2RegliSensModel::TimeChange(bool on, TTimeList list, int32_t data) {
    if (data < 0) return;
    const int32_t setting = (data >> 8) & 3;
    const int32_t code = data & 0xFF;
    int32_t& b = ShadowTxRec[on ? 12 : 13];
    switch (list) {
        case TTimeList::Dimm: {
            const int shift = on ? 0 : 2;
            ShadowSTDx = (ShadowSTDx & ~(3 << shift)) | (setting << shift);
            if (setting == 3) ShadowTMDV = code;
            break;
        }
        case TTimeList::Normal:
            b = (b & 0x3F) | (setting << 6);
            if (setting == 3) ShadowTxRec[15] = code;
            break;
        case TTimeList::Low:
            b = (b & 0xCF) | (setting << 4);
            if (setting == 3) ShadowTxRec[14] = code;
            break;
    }
    ControlUpdate();
}

void TLuvo2RegliSensModel::InitLevelChange(int32_t level) {
    // The whole byte range is allowed because the list also offers special output levels above the
    // percent range.
    if (level < 0 || level > 255) return;
    ShadowDOSV = level;
    ControlUpdate();
}

void TLuvo2RegliSensModel::InitLevelCycle() {
    ShadowDOSV = NextInitLevel(ShadowDOSV);
    ControlUpdate();
}

void TLuvo2RegliSensModel::LightLevelSpin(bool up) {
    // The arrows go no lower than 16, although typing can give lower codes. From code 5, either
    // arrow leads to 16.
    ShadowLCV = std::clamp(ShadowLCV + (up ? 1 : -1), kLightLevelMinSpin, kLightLevelMaxCode);
    ControlUpdate();
}

void TLuvo2RegliSensModel::InitLevelSpin(bool up) {
    // A special level above the limit lands on the limit, whichever arrow is used.
    ShadowDOSV = std::clamp(ShadowDOSV + (up ? 1 : -1), 0, kDefaultDOSV);
    ControlUpdate();
}

void TLuvo2RegliSensModel::SaveBoxChange(bool checked) {
    ActionSaveValue = checked ? 0 : 1;
    ControlUpdate();
}

void TLuvo2RegliSensModel::LevelSourceChange(bool useLCV) {
    LightUseLCV = useLCV;
    ControlUpdate();
}

void TLuvo2RegliSensModel::PirActionChange(int value, bool on) {
    if (value < 0 || value > 2) return;
    int32_t& special = on ? ShadowSpecialOn : ShadowSpecialOff;
    // Replaces only bits 2-3: 0xC9 with value 1 becomes 0xC5, leaving the requests and the offset
    // alone.
    special = (special & ~0x0C) | (value << 2);
    ControlUpdate();
}

void TLuvo2RegliSensModel::OffsetChange(int value, bool on) {
    if (value < 0 || value > 2) return;
    int32_t& special = on ? ShadowSpecialOn : ShadowSpecialOff;
    special = (special & ~0x03) | value;
    ControlUpdate();
}

TTypedOutcome TLuvo2RegliSensModel::TakeLightLevel(std::string_view text) {
    double lux = 0;
    // Text that is not a number leaves the level as it was.
    if (!TryStrToFloat(text, lux)) return TypedNotRead(text, false);
    // The first code whose value reaches the typed one; above every code the highest.
    int32_t code = kLightLevelMaxCode;
    for (int32_t c = 0; c <= kLightLevelMaxCode; ++c)
        if (ByteFloatToFloat(c) >= lux) {
            code = c;
            break;
        }
    ShadowLCV = code;
    ControlUpdate();
    // A value inside the range counts as accepted even when it was raised to the next code.
    // Outside it, the outcome carries both limits and the text of the level kept.
    if (lux >= ByteFloatToFloat(0) && lux <= ByteFloatToFloat(kLightLevelMaxCode)) return {};
    return TypedKept(text, ByteFloatToStr(0), ByteFloatToStr(kLightLevelMaxCode), LightLevelText());
}

TTypedOutcome TLuvo2RegliSensModel::TakeInitLevel(std::string_view text) {
    double percent = 0;
    if (!TryStrToFloat(text, percent)) return TypedNotRead(text, false);
    ShadowDOSV = PercentToLevel(percent);
    ControlUpdate();
    // Rounded as the level is, but not limited: whether the typed percent lies beyond the field.
    const int64_t typed = DelphiRound(std::clamp(percent * 2, -1.0, kDefaultDOSV + 1.0));
    // The clamp above stops one step beyond each end, so a huge number stays convertible and still
    // differs from the limited level. Typing 50 gives level 100, as levels count half percents.
    if (typed == ShadowDOSV) return {};
    return TypedKept(text, FloatToStrFixed(0, 15, 1), FloatToStrFixed(kDefaultDOSV / 2.0, 15, 1), InitLevelText());
}

std::string TLuvo2RegliSensModel::LightLevelText() const { return ByteFloatToStr(ShadowLCV); }

std::string TLuvo2RegliSensModel::InitLevelText() const {
    // The list's special output levels have no percent.
    if (ShadowDOSV > kDefaultDOSV) return RegliOutLevelText(ShadowDOSV, Regli29Used);
    return FloatToStrFixed(ShadowDOSV / 2.0, 15, 1);
}

// Packs the shadows into the caller's record and returns false, with the record unchanged, when
// CanApply refuses. The bytes are first assembled in ShadowTxRec, so the model's own copy changes
// too. Byte 9 comes last because its layout decides what bytes 10 and 11 mean.
bool TLuvo2RegliSensModel::Write(uint8_t* data) {
    if (!data || !CanApply()) return false;
    const int32_t fnc = kActions[static_cast<size_t>(CurSensSet)].FNC;
    auto& s = ShadowTxRec;
    data[3] = Flags.Store(data[3], TLinkFlagWrite::ClearDisabled);
    uint8_t outputs = 0;
    // Collects the object indexes rather than the box numbers: boxes for objects 1 and 3 give
    // 0x0A.
    for (size_t i = 0; i < Outputs.size(); ++i)
        if (Outputs[i].Visible && Outputs[i].Checked && OutputIndex[i] >= 0 && OutputIndex[i] < 8)
            outputs = static_cast<uint8_t>(outputs | (1u << OutputIndex[i]));
    data[7] = outputs;
    s[7] = outputs;
    data[8] = static_cast<uint8_t>(fnc);
    s[8] = fnc;

    const bool G = SecondGeneration();
    int32_t d = 0;
    switch (fnc) {
        case 0x70:
            // Entry 1 has no bit of its own. When all are possible the result is 0xF0, whose two
            // top bits select the second-generation layout below if Regli2Used is set.
            d = (Commands[0] ? 0x10 : 0) | (Commands[2] ? 0x20 : 0) | (Commands[3] ? 0x40 : 0) | (Commands[4] ? 0x80 : 0);
            break;
        case 0x71:
        case 0x77:
            d = G ? 0xC0 : 0;
            if (Level.SaveBox.Enabled && ActionSaveValue == 1) d |= 0x10;
            if (fnc == 0x77) s[12] = s[13] = kDimmWithLevel;
            break;
        case 0x72: case 0x73: case 0x74: case 0x75: case 0x76:
            // In the first generation, the upper nibble of byte 9 repeats the function number:
            // 0x73 gives 0x30. Values up to 0x60 can't be mistaken for the second-generation mark.
            d = G ? 0xC0 : (fnc - 0x70) << 4;
            break;
        case 0x78:
            d = G ? 0xC0 : 0x20;
            s[12] = s[13] = kDimmWithLevel;
            break;
        case 0x79:
        case 0x7A:
            // Fills bytes 10 to 15 itself and returns the start value of byte 9 in d.
            WriteSpecial(fnc, G, d);
            break;
        case 0x7D:
            for (size_t i = 10; i < 16; ++i) s[i] = 0;
            d = 0xC0;
            break;
        case 0x7E:
            d = (G ? 0xC0 : 0) | (LightUseLCV ? 0x10 : 0);
            // Sets mode 4 with bit 3 for ON and mode 2 for OFF, both with time settings 0.
            s[12] = 12;
            s[13] = 2;
            break;
        case 0x7F:
            d = G ? 0xC0 : 0;
            s[12] |= 8;
            break;
        default: return false;
    }
    if ((d & 0xC0) == 0xC0 && Regli2Used) {
        // Function 0x79 has its filter condition in the low bits of d, so the dimm time settings
        // must not be mixed in.
        s[9] = fnc == 0x70 || fnc == 0x79 ? d : d | (ShadowSTDx & 0x0F);
        if (fnc != 0x79 && fnc != 0x7A && fnc != 0x7D) {
            // This layout has room for one level, as byte 11 takes the dimm time code. The choice
            // uses bytes 12 and 13, which must be final by now so that Decode makes the same
            // choice.
            s[10] = ByteTenIsDOSV() ? ShadowDOSV : ShadowLCV;
            s[11] = ShadowTMDV;
        }
    } else {
        // The first generation keeps the PIR action and offset here and has no dimm time settings.
        s[9] = fnc == 0x70 ? d : d | (ShadowSpecialOn & 0x0F);
        // A first-generation special link keeps its requests in byte 10 (the PIR and offset bits
        // are in byte 9); the levels there would turn into requests the user never made.
        if (fnc != 0x79) {
            s[10] = ShadowLCV;
            s[11] = ShadowDOSV;
        }
    }
    for (size_t i = 9; i < 16; ++i) data[i] = static_cast<uint8_t>(s[i]);
    return true;
}

// --- special functions (0x79 and 0x7A) ---

namespace {

// The value 1 in bits 16-23, the part of the write key that goes into byte 11.
constexpr uint32_t kAddressOne = 0x00010000;
constexpr int32_t kFilterOn = 0x10;       // the filter asks for a condition
constexpr int32_t kSensValueInputs = 0xF00;

TLinkFlagBox BitBox(int32_t byte, int bit, bool visible) { return {((byte >> bit) & 1) != 0, true, visible}; }

}  // namespace

TRegliWriteCfgContext TLuvo2RegliSensModel::WriteCfgContext() const {
    TRegliWriteCfgContext ctx;
    ctx.SpecialVersion = SpecialVersion;
    ctx.Regli29Used = Regli29Used;
    ctx.Features = DeviceFeatures;
    ctx.ObjectCount = ObjectCount;
    ctx.FWVer = VerzeMaster;
    ctx.SensInputType = SensInputType;
    ctx.SensText = SensText;
    return ctx;
}

// Recalculates the special group from the two special bytes, the write key, the mode word and the
// filter. It runs inside ControlUpdate and hides or empties what the device version or the chosen
// function does not support.
void TLuvo2RegliSensModel::SpecialUpdate(int32_t P) {
    const bool special = CurSensSet >= 0 && (P & rspSpecial) != 0;
    const bool offGroup = special && (P & rspSpecialOff) != 0;
    const bool G = SecondGeneration();
    // Only the second-generation 0x79 record has room for a write, a mode change and a filter.
    const bool writes = special && !offGroup && G && SpecialVersion >= 1;
    const bool full = special && !offGroup && G && SpecialVersion >= 2;
    const int32_t kind = static_cast<int32_t>((ShadowWriteCfg >> 28) & 3);

    SpecialOn.Visible = special;
    SpecialOff.Visible = offGroup;
    SpecialOn.TitleKey = offGroup ? "Regli/Control/SetOn" : "";
    SpecialOff.TitleKey = "Regli/Control/SetOff";
    // The two lower boxes come from the write kind in ShadowWriteCfg, not from bits 5 and 4 of the
    // special byte.
    SpecialOn.Boxes = {BitBox(ShadowSpecialOn, 7, true), BitBox(ShadowSpecialOn, 6, true),
                       BitBox(kind, 1, writes && DebugBoxes), BitBox(kind, 0, writes)};
    // Without the debug box of kind 2 the write box stands for any write.
    if (!DebugBoxes) SpecialOn.Boxes[3].Checked = kind != 0;
    SpecialOff.Boxes = {BitBox(ShadowSpecialOff, 7, true), BitBox(ShadowSpecialOff, 6, true),
                        BitBox(ShadowSpecialOff, 5, DebugBoxes), BitBox(ShadowSpecialOff, 4, DebugBoxes)};
    for (auto [group, byte] : {std::pair{&SpecialOn, ShadowSpecialOn}, std::pair{&SpecialOff, ShadowSpecialOff}}) {
        group->PirAction = (byte >> 2) & 3;
        group->Offset = byte & 3;
        if (group->PirAction > 2) group->PirAction = -1;
        if (group->Offset > 2) group->Offset = -1;
    }

    ModeChangeVisible = full;
    const int32_t mode = ShadowSpecialMode;
    // Each field keeps its bit position, so the values match the list data directly: 0x152 gives
    // mode 2, dimm 0x100, high 0x40 and low 0x10. A two-bit field with both bits set shows as no
    // selection.
    ModeChangeMode = (mode & 7) < kModes ? mode & 7 : -1;
    ModeChangeDimm = (mode & 0x300) != 0x300 ? mode & 0x300 : -1;
    ModeChangeHigh = (mode & 0xC0) != 0xC0 ? mode & 0xC0 : -1;
    ModeChangeLow = (mode & 0x30) != 0x30 ? mode & 0x30 : -1;

    const bool filterSet = (ShadowSpecialCheckCS & kFilterOn) != 0;
    const bool valueInputs = (SensInputType & kSensValueInputs) != 0;
    // A stored condition stays visible even if the transmitter no longer delivers values;
    // FilterRed marks that case.
    FilterVisible = full && (filterSet || valueInputs);
    FilterRed = filterSet && !valueInputs;
    FilterItems.clear();
    if (FilterVisible) {
        FilterItems.push_back({LngText(nullptr, "Regli/Control/Always"), 0});
        std::string condition = SensText ? SensText(-1) : std::string();
        std::string when = LngText(nullptr, "Regli/Control/WhenIsCS");
        // A panel without a text for its condition as a whole names the transmitter.
        const std::string named =
            condition.empty() ? LngText(nullptr, "Regli/Control/TxCondition") : "\"" + condition + "\"";
        if (const size_t at = when.find("%1"); at != std::string::npos) when.replace(at, 2, named);
        for (int32_t j = 0; j < 16; ++j) {
            std::string state = SensText ? SensText(j) : std::string();
            if (state.empty()) state = "(" + std::to_string(j) + ")";
            FilterItems.push_back({when + " " + state, kFilterOn | j});
        }
    }

    WriteCfgVisible = writes;
    WriteCfgEnabled = writes && kind > 0;
    if (writes) {
        ParamItems = TRegliWriteCfgTable::ParameterItems(SpecialVersion, ShadowWriteCfg);
        const uint32_t key = ShadowWriteCfg & rwcKeyMask;
        // Building the list is tied to the key and the input type, so changing just the value
        // keeps it. ValuesVersion counts the rebuilds, which lets a view notice when its items are
        // out of date.
        if (key != valuesKey_ || SensInputType != valuesSensInputType_) {
            Values = TRegliWriteCfgValues::Build(key, WriteCfgContext());
            // A key no row offers keeps its value: it is shown as the number it is.
            if (Values.Items.empty() && key != 0)
                Values.Items.push_back({std::to_string(ShadowWriteCfgValue & 0xFF),
                                        static_cast<int>((ShadowWriteCfg & rwcValueKeyMask) | (ShadowWriteCfgValue & 0xFF))});
            valuesKey_ = key;
            valuesSensInputType_ = SensInputType;
            ++ValuesVersion;
        }
        ValueIndex = Values.IndexOf(ShadowWriteCfg, ShadowWriteCfgValue);
        ApplyBox = {(ShadowWriteCfg & rwcApply) != 0, WriteCfgEnabled, Values.ApplyOffered};
    } else {
        ParamItems.clear();
        ValueIndex = -1;
        ApplyBox = {false, false, false};
    }
}

void TLuvo2RegliSensModel::SpecialBoxChange(bool on, int bit, bool checked) {
    if (bit < 4 || bit > 7) return;
    if (on && bit <= 5) {
        // Boxes 5 and 4 of the ON group are the write kind, at most what the device knows.
        const int32_t old = static_cast<int32_t>((ShadowWriteCfg >> 28) & 3);
        int32_t kind = checked ? old | (1 << (bit - 4)) : old & ~(1 << (bit - 4));
        if (bit == 4 && !DebugBoxes) kind = checked ? 1 : 0;
        // Ticking both boxes gives 3, which is cut to the device's highest kind, so a version 2
        // device ends with 2 and a version 1 device with 1.
        kind = std::min(kind, SpecialVersion);
        // A new kind also sets the address back to 1, as the old address belonged to the previous
        // kind.
        if (kind != old) {
            ShadowWriteCfg = (ShadowWriteCfg & ~(rwcKindMask | rwcAddressMask)) | (static_cast<uint32_t>(kind) << 28) |
                             kAddressOne;
        }
    } else {
        int32_t& special = on ? ShadowSpecialOn : ShadowSpecialOff;
        special = checked ? special | (1 << bit) : special & ~(1 << bit);
    }
    ControlUpdate();
}

// Starts a new write for the first table row that matches the key. The old write word is replaced,
// not merged, and the value starts from the low byte of the row's Limits unless the row offers a
// special value.
void TLuvo2RegliSensModel::ParameterChange(uint32_t key) {
    const int row = TRegliWriteCfgTable::FirstRow(key, SpecialVersion);
    if (row < 0) {
        // "-" writes nothing; a stored key no row offers stays as it is.
        if ((key & rwcKeyMask) == 0) {
            ShadowWriteCfg = 0;
            ShadowWriteCfgValue = 0;
        }
    } else {
        const TRegliWriteCfgRow& r = TRegliWriteCfgTable::Rows()[static_cast<size_t>(row)];
        ShadowWriteCfg = r.Flags & rwcRowKeyMask;
        if (!TRegliWriteCfgTable::OffersSpecialValue(r)) ShadowWriteCfgValue = static_cast<int32_t>(r.Limits & 0xFF);
    }
    ControlUpdate();
}

void TLuvo2RegliSensModel::ValueChange(int index) {
    if (index < 0 || index >= static_cast<int>(Values.Items.size())) return;
    const uint32_t data = static_cast<uint32_t>(Values.Items[static_cast<size_t>(index)].data);
    // An item carries part of the key as well as the value, so both must be taken together.
    ShadowWriteCfg = (ShadowWriteCfg & ~rwcValueKeyMask) | (data & rwcValueKeyMask);
    ShadowWriteCfgValue = static_cast<int32_t>(data & 0xFF);
    ControlUpdate();
}

// Position and index run in opposite directions: with five items, position 0 selects index 4. A
// position outside the bar gives an index that ValueChange ignores.
void TLuvo2RegliSensModel::ValueTrackChange(int position) {
    // The top of the bar is the first item.
    ValueChange(static_cast<int>(Values.Items.size()) - 1 - position);
}

void TLuvo2RegliSensModel::ValueRounder() { ValueChange(Values.Rounder(ValueIndex)); }

void TLuvo2RegliSensModel::ApplyChange(bool checked) {
    ShadowWriteCfg = checked ? ShadowWriteCfg | rwcApply : ShadowWriteCfg & ~rwcApply;
    ControlUpdate();
}

void TLuvo2RegliSensModel::SpecialModeChange(TModeField field, int32_t data) {
    if (data < 0) return;
    int32_t mask = 0;
    switch (field) {
        case TModeField::Mode: mask = 0x007; break;
        case TModeField::Dimm: mask = 0x300; break;
        case TModeField::High: mask = 0x0C0; break;
        case TModeField::Low: mask = 0x030; break;
    }
    // The data already sits at the field's bits: 0x80 for High turns 0x152 into 0x192.
    ShadowSpecialMode = (ShadowSpecialMode & ~mask) | (data & mask);
    ControlUpdate();
}

void TLuvo2RegliSensModel::SpecialModeCycle() {
    ShadowSpecialMode = NextSpecialMode(ShadowSpecialMode);
    ControlUpdate();
}

void TLuvo2RegliSensModel::FilterChange(int32_t data) {
    if (data < 0) return;
    // Bit 4 asks for a condition and bits 0-3 hold the state number; 0 means always.
    ShadowSpecialCheckCS = data & 0x1F;
    ControlUpdate();
}

std::string TLuvo2RegliSensModel::WriteCfgDebugText() const {
    return "DBG: " + IntToHexStrAnsi(ShadowWriteCfg, 8) + "/" +
           IntToHexStrAnsi(static_cast<uint32_t>(ShadowWriteCfgValue) & 0xFF, 2);
}

// Packs a special function into bytes 10 to 15 and starts byte 9 in d. Bytes 11 to 15 are cleared
// first, so modes and times left from another function don't end up in the record.
void TLuvo2RegliSensModel::WriteSpecial(int32_t fnc, bool G, int32_t& d) {
    auto& s = ShadowTxRec;
    d = G ? 0xC0 : 0xA0;
    // Bits 4-5 are left free here for the write kind added below.
    s[10] = ShadowSpecialOn & 0xCF;
    for (size_t i = 11; i < 16; ++i) s[i] = 0;
    if (fnc == 0x7A) {
        // The first generation puts its levels into bytes 10 and 11 after this.
        s[11] = ShadowSpecialOff;
        return;
    }
    if (!G) {
        // The first generation reads its requests from byte 10 and its PIR and offset from byte 9.
        s[10] = ShadowSpecialOn & 0xF0;
        return;
    }
    // Limits a kind read from a stored link to what this device supports.
    const int32_t kind = std::min(static_cast<int32_t>((ShadowWriteCfg >> 28) & 3), SpecialVersion);
    if (kind > 0) {
        s[10] |= kind << 4;
        s[11] = static_cast<int32_t>((ShadowWriteCfg >> 16) & 0xFF);
        s[12] = ShadowWriteCfgValue & 0xFF;
        // For version 1, the rest of the key is not sent and bytes 13 and 15 stay zero.
        if (SpecialVersion > 1) {
            s[13] = static_cast<int32_t>(ShadowWriteCfg & 0xFF);
            s[15] = static_cast<int32_t>((ShadowWriteCfg >> 8) & 0xFC);
        }
    }
    if (SpecialVersion > 1) {
        // Bit 3 is not part of a mode change. Mode 0x152 puts 0x52 into byte 14 and adds 1 to byte
        // 15, where OR keeps the upper six bits of the write key.
        const int32_t mode = ShadowSpecialMode & 0x3F7;
        if (mode != 0) {
            s[14] = mode & 0xF7;
            s[15] |= (mode >> 8) & 3;
        }
        // The condition goes below the 0xC0 mark of byte 9, where Decode picks it up with the same
        // mask.
        d |= ShadowSpecialCheckCS & 0x1F;
    }
}
