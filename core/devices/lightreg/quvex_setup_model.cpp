/*
 * Holds the working copy behind the setup dialog. Load fills the shadows and base values from the
 * element and clears the change flags, the click handlers alter the copy and raise a flag, and
 * Write carries only flagged parts back to the element. Load must come first because the other
 * methods use Prvek. Regulators are matched to shadows purely by their order in the object list,
 * so that list must keep its order between Load and Write.
 */
#include "core/devices/lightreg/quvex_setup_model.h"

#include "core/devices/dimm_state_control.h"
#include "core/devices/lightreg/luvo2_features.h"
#include "core/devices/lightreg/luvo2_pir_cfg.h"
#include "core/model/element.h"
#include "core/model/memory_image.h"
#include "core/model/mode_flags.h"
#include "core/model/object.h"
#include "core/model/unread_change.h"

namespace {

constexpr char kInvalidCfgKey[] = "Messages/InvalidObjCfg";
constexpr int32_t kOffTimeItems = 32;
constexpr int32_t kRetrActiveMask = 0xC00000;
constexpr int32_t kRetrActive = 0x400000;
constexpr int32_t kShadowLast = 14;     // PIR and light: configuration bytes 1..14
constexpr int32_t kRegShadowLast = 30;  // regulators and AC: bytes 1..30

}  // namespace

// The low six bits can reach 63 but the list has 32 items: 0x9F gives 31, while 0x3F has no item
// and gives -1.
int32_t QuvexBm39OffTimeIndex(uint8_t byte39) { return (byte39 & 0x3F) < kOffTimeItems ? byte39 & 0x3F : -1; }

void TQuvexSetupModel::Load(TTOLKElement& element, bool online, int32_t startObjIndex) {
    Prvek = &element;
    Online = online;
    StartObjIndex = startObjIndex;
    isRegliServiceMode = DbgModeOn();
    ShowCfgMem = false;
    // The warnings that LoadObjects may show use this caption, so it is set before them.
    Caption = Prvek->GetFormCaption(Prvek->lngSoubor, "%cfg", false, false, false, " - ");

    RefreshVersions();
    DeviceFeatures = Luvo2Features(Prvek, 0xFFFFFFFFu);
    // This assignment has to precede LoadObjects, which can only raise the flag; afterwards it
    // would wipe out what the objects reported.
    DifferentCfgInDevice = RegliMemoriesDiffer(*Prvek);
    LoadObjects();

    RetrCfgData = RegliRetrWord(*Prvek);
    Retr.Init(RegliRetrFactoryText(*Prvek), TRetrChoice::Rule::Hex);
    // Sender::None brings the choice in line with the loaded word without counting as a user's
    // edit.
    RetrActiveBoxClick(TRetrChoice::Sender::None, false, -1);

    DeviceName = Prvek->Nazev(-1, false, false, false);
    Box = RegliDeviceBoxOf(RegliBaseByte(*Prvek, kRegliModeByte, 0));
    ManProgEnabled = Box.ManProg || HasFeature(lf2PGM);
    BaseByte39 = RegliBaseByte(*Prvek, kRegliBM39Byte, 255);
    Bm39OffTimeIndex = QuvexBm39OffTimeIndex(BaseByte39);
    Bm39LedStartOff = (BaseByte39 & 0x80) != 0;

    ChangeLabels = ChangeConfig = ChangeBM39 = false;
    ChangeObjPIR = ChangeObjRegLi = ChangeObjLight = ChangeObjDaliAC = false;
    PirReactionsCleared = false;
    ReadStateTime.fill(0);
    ReadStateStable.fill(2);
    // A value not above 0 makes the state bar look old until a poll changes it.
    OldState = -1;
}

void TQuvexSetupModel::RefreshVersions() {
    Prvek->GetFWParams(true);
    // The division drops the low four bits: 1056..1071 all give 66, and 1072 gives 67.
    VerzeSlave = Prvek->FW2Ver / 16;
}

void TQuvexSetupModel::LoadObjects() {
    // Zeroing makes the length byte 0 for an object the device lacks, which the rest of the dialog
    // reads as "not there" instead of seeing data from an earlier load.
    NastaveniPIR.fill(0);
    NastaveniLight.fill(0);
    for (RegShadow& s : NastaveniRegLi) s.fill(0);
    NastaveniDaliAc.fill(0);
    PocetRegli = 0;
    // The feature sets the starting value; a regulator of type Regli2 found in the walk below can
    // still turn it on.
    Regli2Used = HasFeature(lf2R2);
    for (TTOLKObject* o = Prvek->Objects.get(); o; o = o->Next()) LoadObject(*o);
}

void TQuvexSetupModel::LoadObject(TTOLKObject& obj) {
    // Tested before the type, so an unread configuration counts even for an object the dialog does
    // not edit.
    if (obj.MemConfigState != msRead) DifferentCfgInDevice = true;
    const int32_t type = Prvek->DejTyp(&obj, true);
    switch (type) {
    // Returns at once, so the length warning below is not applied to the controller.
    case kRegliTypeDaliAC: RegliShadowIn(obj, NastaveniDaliAc); return;
    case kRegliTypeRegli1:
    case kRegliTypeRegli2:
        // Channels beyond the fourth are not the dialog's: they are left as they are.
        if (PocetRegli >= kRegulators) return;
        if (type == kRegliTypeRegli2) Regli2Used = true;
        // The count is also the index: the first regulator goes to shadow 0 and the count ends as
        // the number loaded.
        RegliShadowIn(obj, NastaveniRegLi[static_cast<size_t>(PocetRegli++)]);
        break;
    case kRegliTypePir: RegliShadowIn(obj, NastaveniPIR); break;
    case kRegliTypeLight: RegliShadowIn(obj, NastaveniLight); break;
    case kRegliTypeDimm: break;  // only looked at
    default: return;
    }
    const std::string caption = RegliCfgLengthWarning(type, static_cast<int32_t>(obj.MemConfig.size()));
    if (!caption.empty()) ShowWarning(caption, kInvalidCfgKey);
}

// Of bits 23 and 22, only the pattern 01 counts as active; 11 does not.
bool TQuvexSetupModel::RetrPanelVisible() const { return DbgFcnOn() || (RetrCfgData & kRetrActiveMask) == kRetrActive; }

bool TQuvexSetupModel::ManualPanelVisible() const { return DbgFcnOn() || HasFeature(lf2PGM); }

bool TQuvexSetupModel::SearchPanelVisible() const { return DbgFcnOn() || Box.SearchMode != 2; }

void TQuvexSetupModel::ShowWarning(const std::string& captionKey, const std::string& textKey) const {
    RegliShowWarning(Prvek, Caption, captionKey, textKey);
}

void TQuvexSetupModel::LabelEdit0Change(const std::string& text) {
    DeviceName = text;
    ChangeLabels = true;
}

void TQuvexSetupModel::CfgBoxClick(bool manProg, int32_t searchMode) {
    Box.ManProg = manProg;
    Box.SearchMode = searchMode;
    ChangeConfig = true;
}

TRetrChoice::View TQuvexSetupModel::RetrActiveBoxClick(TRetrChoice::Sender sender, bool checked,
                                                       int32_t selectedIndex) {
    if (sender != TRetrChoice::Sender::None) ChangeConfig = true;
    return Retr.Click(RetrCfgData, sender, checked, selectedIndex);
}

TRegliStatePoll TQuvexSetupModel::Poll() {
    return {.Prvek = Prvek, .Online = Online, .ReadStateTime = ReadStateTime, .ReadStateStable = ReadStateStable,
            .OldState = OldState};
}

void TQuvexSetupModel::ReadStateButtonClick() { RegliReadStates(Poll()); }

bool TQuvexSetupModel::QueueCommand(TTOLKObject& obj, const std::vector<uint8_t>& bytes, uint32_t shiftMs) {
    // A command that was not queued leaves LastCmd showing the previous one.
    if (!RegliQueueCommand(Poll(), obj, bytes, shiftMs)) return false;
    // bytes[0] counts the bytes after it, so {2, a, b, c} is kept as {2, a, b}. The vector must
    // hold at least bytes[0] + 1 bytes.
    LastCmd.assign(bytes.begin(), bytes.begin() + bytes[0] + 1);
    return true;
}

bool TQuvexSetupModel::PollStates() { return RegliPollStates(Poll()); }

TSetupStateLook TQuvexSetupModel::StateBarLook() const {
    // A difference outranks the age of the state, so it is tested first.
    if (ChangeObjPIR || ChangeObjRegLi || ChangeObjLight || DifferentCfgInDevice) return TSetupStateLook::Different;
    return OldState > 0 ? TSetupStateLook::Plain : TSetupStateLook::Old;
}

void TQuvexSetupModel::DebugPirOffTimeComboChange(int32_t offTimeIndex, bool ledStartOff) {
    Bm39OffTimeIndex = offTimeIndex;
    Bm39LedStartOff = ledStartOff;
    ChangeBM39 = true;
}

void TQuvexSetupModel::ShowCfgMemButtonClick() {
    // Offline no read is requested, but the display request is still noted and is met if the
    // configuration is already read.
    if (Online) DimmRequestConfigRead(*Prvek);
    ShowCfgMem = true;
}

bool TQuvexSetupModel::CheckShowCfgMem() {
    if (!ShowCfgMem || Prvek->MemConfig.State != msRead) return false;
    // Clearing the request makes each one answer true once, so a caller that keeps polling does
    // not open the display again.
    ShowCfgMem = false;
    return true;
}

void TQuvexSetupModel::Write() {
    if (ChangeLabels) Prvek->NastavNazev(-1, DeviceName);
    // Counts regulators the way LoadObject did, so each object gets back the shadow it was loaded
    // into.
    int32_t regulator = 0;
    for (TTOLKObject* o = Prvek->Objects.get(); o; o = o->Next()) {
        switch (Prvek->DejTyp(o, true)) {
        case kRegliTypeDaliAC:
            if (ChangeObjDaliAC) RegliShadowOut(NastaveniDaliAc, kRegShadowLast, *o);
            break;
        case kRegliTypeRegli1:
        case kRegliTypeRegli2:
            if (regulator < kRegulators && ChangeObjRegLi) {
                RegliShadowOut(NastaveniRegLi[static_cast<size_t>(regulator)], kRegShadowLast, *o);
                // Runs after the shadow is written out and only for regulators, since the clearing
                // of their reactions came from a PIR edit, not from their own controls.
                if (PirReactionsCleared) ForceUnreadBits(o->ConfigUnread, PirClearedRegulatorBits());
            }
            // Advances even when nothing was written; regulators past the fourth thereby fail the
            // range test and stay untouched.
            ++regulator;
            break;
        case kRegliTypePir:
            if (ChangeObjPIR) RegliShadowOut(NastaveniPIR, kShadowLast, *o);
            break;
        case kRegliTypeLight:
            if (ChangeObjLight) RegliShadowOut(NastaveniLight, kShadowLast, *o);
            break;
        default: break;
        }
    }
    // One flag covers both the mode byte and the Retr word, so they are written together whichever
    // of them was edited.
    if (ChangeConfig) RegliWriteDeviceBox(*Prvek, RegliModeByte(Box), RetrCfgData);
    if (HasFeature(lf2BM39) && ChangeBM39)
        RegliWriteBM39(*Prvek, RegliBM39Value(BaseByte39, Bm39OffTimeIndex, Bm39LedStartOff));
    // Set even when no flag was raised.
    Prvek->ZmenaZobrazeni = true;
}
