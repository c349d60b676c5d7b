/*
 * Copies a regulator device's objects, names and base bytes into shadows, lets the dialog edit
 * those, and writes back the parts whose change flags are set. Load comes first: it sets Prvek,
 * which Write and the template methods use unchecked. Regulators are matched to their shadows by
 * their order among the device's regulators, so LoadObjects, Write and RegulatorObject have to
 * count alike. Close ends the session and undoes DALI controller edits that Write has not
 * accepted.
 */
#include "core/devices/lightreg/luvo2_setup_model.h"

#include <algorithm>

#include "core/devices/dali_ac.h"
#include "core/devices/device_template_list.h"
#include "core/devices/dimm_state_control.h"
#include "core/devices/lightreg/light_calib.h"
#include "core/devices/lightreg/luvo2_pir_cfg.h"
#include "core/devices/lightreg/luvo2_state_poll.h"
#include "core/devices/lightreg/regli_setup_templates.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/memory_image.h"
#include "core/model/message_port.h"
#include "core/model/mode_flags.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/retranslator_value.h"
#include "core/model/unread_change.h"

namespace {

constexpr char kInvalidCfgKey[] = "Messages/InvalidObjCfg";
constexpr char kTemplateCreated[] = "New template created.";
constexpr char kTemplateUsed[] = "Template used.";
constexpr uint32_t kRepeaterParam = 0x200;
// Compared with "greater than", so the 215 variant starts at version 533.
constexpr int32_t kAc215Fw = 532;
constexpr std::array<int32_t, TLuvo2SetupModel::kCmdWords> kControlRegliCmd = {12, 1,   0x18, 0xC5, 0, 0x30, 0xB9,
                                                                               0xA0, 0, 0, 0x0F, 0x0C, 0};

}  // namespace

// The feature bit decides at once; otherwise a single regulator of the second type is enough. The
// search stops after kRegulators regulators of the first type, just as LoadObjects ignores
// regulators beyond that number.
bool Luvo2SecondLayout(const TTOLKElement& device) {
    if (Luvo2Features(&device, lf2R2) != 0) return true;
    int32_t regulators = 0;
    for (const TTOLKObject* o = device.Objects.get(); o && regulators < TLuvo2SetupModel::kRegulators; o = o->Next()) {
        const int32_t type = o->DejTyp(true);
        if (type == TLuvo2SetupModel::kTypeRegli2) return true;
        if (type == TLuvo2SetupModel::kTypeRegli1) ++regulators;
    }
    return false;
}

// Wider than Luvo2SecondLayout: the second light layout alone also moves the reactions, so true
// here does not imply the second regulator layout.
bool Luvo2ReactionsInRegulators(const TTOLKElement& device) {
    return Luvo2SecondLayout(device) || Luvo2Features(&device, lf2LIGHT2) != 0;
}

// Drops the two top bits, of which bit 7 is the LED flag Load reads separately: 0x85 gives index 5
// with the LED flag set.
int32_t Luvo2Bm39OffTimeIndex(uint8_t byte39) { return byte39 & 0x3F; }

TLuvo2SetupModel::TLuvo2SetupModel() = default;

TLuvo2SetupModel::~TLuvo2SetupModel() = default;

void TLuvo2SetupModel::LogStep(const std::string& step) { OpenLog.LogTime(step, false); }

void TLuvo2SetupModel::FinishLog() { OpenLog.LogTimeFin("Hotovo", "\t "); }

void TLuvo2SetupModel::Load(TTOLKElement& element, bool online, int32_t startObjIndex) {
    Prvek = &element;
    Online = online;
    StartObjIndex = startObjIndex;
    OpenLog.LogTime("Start", true);
    isRegliServiceMode = DbgModeOn();
    ShowCfgMem = false;
    CfgMemReadHeld = false;

    Prvek->GetFWParams(true);
    VerzeMaster = Prvek->FWVer;
    // The low four bits are dropped, so 0x123 becomes 0x12.
    VerzeSlave = Prvek->FW2Ver >> 4;
    DeviceFeatures = Luvo2Features(Prvek, 0xFFFFFFFFu);
    // Has to precede LoadObjects, which can only raise this flag, when it meets an object whose
    // configuration is not read.
    DifferentCfgInDevice = RegliMemoriesDiffer(*Prvek);

    // Loading again must not leave bytes of an earlier device in shadows for which the new one has
    // no object.
    NastaveniPIR.fill(0);
    NastaveniLight.fill(0);
    for (RegShadow& s : NastaveniRegLi) s.fill(0);
    for (SmallShadow& s : NastaveniDimm) s.fill(0);
    for (auto& slots : RegLiPomocneH) slots.fill(0);
    JmenoKanalu.fill({});
    DaliAC = std::make_unique<TDALIAC>(Prvek);
    // Takes the copy that Close goes back to when the controller's edits are not kept.
    DaliAC->ShadowDaliAcCfgCreate();
    // LoadObjects uses these counters as the next free shadow slot, so they must be zero before it
    // runs.
    PocetPir = PocetLight = PocetRegli = PocetDimm = 0;
    VybranaRegli = 0;
    Regli2Used = Luvo2SecondLayout(*Prvek);
    Regli29Used = HasFeature(lf2R29);
    RegliWithDALI = HasFeature(lf2DALIAC);
    RegliWithDALI215 = RegliWithDALI && Prvek->FWVer > kAc215Fw;
    StateObjEnabled = 0;
    LoadObjects();
    LogStep("Objects");

    ChangeCfgRec = false;
    // Cleared in every case, since only the new layout decodes a record from the configuration
    // memory.
    TTOLKCfgRecord::Clear(CfgRec);
    if (IsNewLayout(false)) TTOLKCfgRecord::DeCodeCfgMem(CfgRec, Prvek, 0);
    Caption = Prvek->GetFormCaption(Prvek->lngSoubor, "%cfg", false, false, false, " - ");

    RetrShown = Prvek->IsFWParam(kRepeaterParam, kRepeaterParam);
    RetrCfgData = RegliRetrWord(*Prvek);
    Retr.Init(RegliRetrFactoryText(*Prvek), TRetrChoice::Rule::Named);

    DeviceName = Prvek->Nazev(-1, false, false, false);
    const TRegliDeviceBox box = RegliDeviceBoxOf(RegliBaseByte(*Prvek, kModeByte, 0));
    ManProg = box.ManProg;
    // A device already in this mode keeps the option enabled even without lf2PGM, so that it can
    // still be switched off.
    ManProgEnabled = ManProg || HasFeature(lf2PGM);
    ManControl = box.ManControl;
    SearchMode = box.SearchMode;
    BaseByte39 = RegliBaseByte(*Prvek, kBM39Byte, 255);
    Bm39OffTimeIndex = Luvo2Bm39OffTimeIndex(BaseByte39);
    Bm39LedStartOff = (BaseByte39 & 0x80) != 0;

    ControlRegliCmd = kControlRegliCmd;
    // The flags are reset after the shadows are filled, so that a fresh load does not itself count
    // as an edit.
    ChangeLabels = false;
    ChangeJmenoKanalu = 0;
    ChangeConfig = false;
    ChangeObjPIR = false;
    PirReactionsCleared = false;
    ChangeObjRegLiX.fill(false);
    ChangeObjLight = false;
    ChangeObjDaliAC = false;
    ChangeBM39 = true;  // OK always writes byte 39 on devices that have it

    LightCorrInit(LightCorr);
    StateInit.fill(0);
    ReadStateTime.fill(0);
    ReadStateStable.fill(2);
    OldState = -1;
}

// Two numberings run side by side: the object's Index selects its name and its StateObjEnabled
// bits, while the order within a type selects the dimmer or regulator shadow.
void TLuvo2SetupModel::LoadObjects() {
    for (TTOLKObject* o = Prvek->Objects.get(); o; o = o->Next()) {
        const int32_t index = o->Index;
        if (index >= 0 && index < kNames) {
            if (o->MemConfigState == msRead) {
                // The high byte says the configuration was read, the low byte that bit 7 of its
                // byte 1 is set. Object 3 with both sets bits 11 and 3, which is 0x0808.
                StateObjEnabled |= static_cast<uint16_t>(1u << (8 + index));
                if (o->MemConfig.size() > 1 && (o->MemConfig[1] & 0x80) != 0)
                    StateObjEnabled |= static_cast<uint16_t>(1u << index);
            }
        }
        if (o->MemConfigState != msRead) DifferentCfgInDevice = true;
        const auto length = static_cast<int32_t>(o->MemConfig.size());
        switch (Prvek->DejTyp(o, true)) {
        case kTypeDimm:
            // Dimmers beyond the shadow array are passed over, without a length check as well.
            if (PocetDimm < kDimmers) {
                RegliShadowIn(*o, NastaveniDimm[static_cast<size_t>(PocetDimm++)]);
                WarnLength(kTypeDimm, length);
            }
            break;
        case kTypeRegli1:
            if (PocetRegli < kRegulators) {
                RegliShadowIn(*o, NastaveniRegLi[static_cast<size_t>(PocetRegli++)]);
                WarnLength(kTypeRegli1, length);
            }
            break;
        case kTypeRegli2:
            if (PocetRegli < kRegulators) {
                Regli2Used = true;
                const int32_t r = PocetRegli++;
                RegliShadowIn(*o, NastaveniRegLi[static_cast<size_t>(r)]);
                WarnLength(kTypeRegli2, length);
                // Remembered set-points: low {off, curve 2r+1, 40}, normal {248, curve 2r, 200}.
                auto& slots = RegLiPomocneH[static_cast<size_t>(r)];
                // For the second regulator (r = 1) the curve slots become 3 and 2. Slot 3, between
                // the two groups, keeps the zero from Load.
                slots[0] = 0;
                slots[1] = static_cast<uint8_t>(2 * r + 1);
                slots[2] = 40;
                slots[4] = 248;
                slots[5] = static_cast<uint8_t>(2 * r);
                slots[6] = 200;
            }
            break;
        case kTypePir:
            ++PocetPir;
            RegliShadowIn(*o, NastaveniPIR);
            WarnLength(kTypePir, length);
            break;
        case kTypeLight:
            ++PocetLight;
            RegliShadowIn(*o, NastaveniLight);
            WarnLength(kTypeLight, length);
            break;
        default:
            break;
        }
        if (index >= 0 && index < kNames) {
            // An object never named is "?" to the device's labels; its name edit shows no name.
            const std::string name = Prvek->Nazev(index, false, false, false);
            JmenoKanalu[static_cast<size_t>(index)] = name == "?" ? std::string() : name;
        }
    }
}

// Maps the object the dialog was opened on to a page. The state range is tested first and so wins
// over the others; index 4 opens regulator 2, and a negative or unlisted index falls through to
// the settings.
TLuvo2SetupModel::TStartChoice TLuvo2SetupModel::StartPage() const {
    if (StartObjIndex >= kStateStartIndex) return {TStartPage::State, 0};
    if (StartObjIndex == 0) return {TStartPage::Pir, 0};
    if (StartObjIndex == 1) return {TStartPage::Light, 0};
    if (StartObjIndex >= 2 && StartObjIndex <= 5) return {TStartPage::Regulator, StartObjIndex - 2};
    return {TStartPage::Settings, 0};
}

void TLuvo2SetupModel::ShowWarning(const std::string& captionKey, const std::string& textKey) const {
    RegliShowWarning(Prvek, Caption, captionKey, textKey);
}

// An empty caption from RegliCfgLengthWarning means there is nothing to report.
void TLuvo2SetupModel::WarnLength(int32_t type, int32_t length) const {
    const std::string caption = RegliCfgLengthWarning(type, length);
    if (!caption.empty()) ShowWarning(caption, kInvalidCfgKey);
}

void TLuvo2SetupModel::Say(const std::string& text) const {
    Ctx().messagePort().ShowMessage(MessageRequestFromFlags(text, Caption, MB_OK));
}

void TLuvo2SetupModel::LabelEdit0Change(const std::string& text) {
    DeviceName = text;
    ChangeLabels = true;
}

// Each object has its own bit in ChangeJmenoKanalu, which Write tests to store just the edited
// names. The range check guards both the array and the shift.
void TLuvo2SetupModel::RegChNameChange(int32_t objIndex, const std::string& text) {
    if (objIndex < 0 || objIndex >= kNames) return;
    JmenoKanalu[static_cast<size_t>(objIndex)] = text;
    ChangeJmenoKanalu |= 1u << objIndex;
}

TRetrChoice::View TLuvo2SetupModel::RetrActiveBoxClick(TRetrChoice::Sender sender, bool checked,
                                                       int32_t selectedIndex) {
    // Sender::None lets the view be worked out without marking the device settings as changed.
    if (sender != TRetrChoice::Sender::None) ChangeConfig = true;
    return Retr.Click(RetrCfgData, sender, checked, selectedIndex);
}

uint8_t TLuvo2SetupModel::BM39Value() const { return RegliBM39Value(BaseByte39, Bm39OffTimeIndex, Bm39LedStartOff); }

void TLuvo2SetupModel::ReadStateButtonClick() { Luvo2ReadStates(*this); }

namespace {
constexpr int32_t kCfgWritePending = msChange | msToWrite | msWrite | msWriting;
}

// First half of a two-step view: this asks for the memory, and CfgMemViewReady is then called
// until it returns true. A write still under way is remembered in CfgMemReadHeld so that the read
// can be requested again afterwards. Offline no read is requested and the memory is shown as it
// stands once its state is msRead.
void TLuvo2SetupModel::RequestCfgMemView() {
    ShowCfgMem = true;
    if (!Online || !Prvek) return;
    CfgMemReadHeld = (Prvek->MemConfig.State & kCfgWritePending) != 0;
    // Refuses while a write is pending, so the changed image stays to be written.
    DimmRequestConfigRead(*Prvek);
}

bool TLuvo2SetupModel::CfgMemViewReady() {
    if (!ShowCfgMem || !Prvek) return false;
    TTOLKMem& mem = Prvek->MemConfig;
    // The held-back write has finished, so the read is requested now. Returning false leaves the
    // answer to a later call, which looks at the state after this request.
    if (CfgMemReadHeld && Online && (mem.State & kCfgWritePending) == 0) {
        CfgMemReadHeld = false;
        DimmRequestConfigRead(*Prvek);
        return false;
    }
    // The state must equal msRead exactly; any additional flag keeps the view waiting.
    if (CfgMemReadHeld || mem.State != msRead) return false;
    // Clearing the request makes the method return true once per RequestCfgMemView.
    ShowCfgMem = false;
    return true;
}

std::vector<std::string> TLuvo2SetupModel::TemplateTexts() const {
    return RegliTemplateTexts(Ctx().deviceTemplates, RegliTemplateFamily(Prvek->ID));
}

// A template holds the PIR, the light and the first regulator only; the other regulators' shadows
// are not part of it.
void TLuvo2SetupModel::CreateTemplate(const std::string& description) {
    const std::string text = RegliTemplateText(description, NastaveniPIR, NastaveniLight, NastaveniRegLi[0]);
    RegliStoreTemplate(Ctx().deviceTemplates, RegliTemplateFamily(Prvek->ID), text);
    Say(kTemplateCreated);
}

void TLuvo2SetupModel::ApplyTemplate(const std::string& text, const std::function<void()>& refreshPages) {
    const TRegliTemplateApplied applied = RegliApplyTemplate(text, NastaveniPIR, NastaveniLight, NastaveniRegLi[0]);
    // The flags are combined with their old values, so a template that leaves a part alone does
    // not drop an earlier edit of it.
    ChangeObjPIR = ChangeObjPIR || applied.Pir;
    ChangeObjLight = ChangeObjLight || applied.Light;
    ChangeObjRegLiX[0] = ChangeObjRegLiX[0] || applied.Regulator;
    // Runs after the shadows have changed and before the message, so the pages already show the
    // new values while it is open. An empty function is allowed.
    if (refreshPages) refreshPages();
    Say(kTemplateUsed);
}

// Zero unused bytes still fits exactly; a negative result means the record is longer than the
// memory.
bool TLuvo2SetupModel::CfgRecFits() {
    return Prvek && TTOLKCfgRecord::GetUnusedBytes(CfgRec, Prvek->MemConfig.ByteCount()) >= 0;
}

bool TLuvo2SetupModel::Write() {
    const bool writeCfgRec = Regli2Used && ChangeCfgRec;
    // Checked before anything is stored, so a false result leaves names, objects and base bytes
    // untouched.
    if (writeCfgRec && !CfgRecFits()) return false;
    if (ChangeLabels) Prvek->NastavNazev(-1, DeviceName);
    for (int32_t i = 0; i < Prvek->ObjNum && i < kNames; ++i)
        if ((ChangeJmenoKanalu >> i) & 1u) Prvek->NastavNazev(i, JmenoKanalu[static_cast<size_t>(i)]);

    int32_t regulator = 0;
    for (TTOLKObject* o = Prvek->Objects.get(); o; o = o->Next()) {
        switch (Prvek->DejTyp(o, true)) {
        case kTypeDaliAC:
            // With the flag down, the Close that follows does not restore the old controller
            // configuration.
            ChangeObjDaliAC = false;  // OK keeps the controller's edits
            break;
        case kTypeRegli1:
        case kTypeRegli2:
            // Regulators beyond kRegulators have no shadow, so the bound must be tested before the
            // flag is read.
            if (regulator < kRegulators && ChangeObjRegLiX[static_cast<size_t>(regulator)]) {
                RegliShadowOut(NastaveniRegLi[static_cast<size_t>(regulator)], 30, *o);
                if (PirReactionsCleared) ForceUnreadBits(o->ConfigUnread, PirClearedRegulatorBits());
            }
            // Counts unchanged regulators too. Counting only written ones would shift the later
            // shadows onto the wrong objects: if just the second changed, it must still be number
            // 1.
            ++regulator;
            break;
        case kTypePir:
            if (ChangeObjPIR) RegliShadowOut(NastaveniPIR, 14, *o);
            break;
        case kTypeLight:
            if (ChangeObjLight) RegliShadowOut(NastaveniLight, 14, *o);
            break;
        default:
            break;  // dimmer objects are only looked at
        }
    }

    // One flag covers the three mode options and the repeater word, so they are written together.
    if (ChangeConfig) RegliWriteDeviceBox(*Prvek, RegliModeByte({ManProg, ManControl, SearchMode}), RetrCfgData);
    // Load sets ChangeBM39 from the start, so the feature test is what keeps this write away from
    // devices without the byte.
    if (HasFeature(lf2BM39) && ChangeBM39) RegliWriteBM39(*Prvek, BM39Value());
    if (writeCfgRec) TTOLKCfgRecord::EnCodeCfgMem(CfgRec, Prvek, 0);
    Prvek->ZmenaZobrazeni = true;
    return true;
}

// Expected on either way out of the dialog: after a successful Write on a device with a controller
// object the flag is already down and nothing is restored.
void TLuvo2SetupModel::Close() {
    if (HasDaliAC() && ChangeObjDaliAC) DaliAC->ShadowDaliAcCfgRestore();
    ChangeObjDaliAC = false;
}

// Takes the position among regulators, not the object index. With objects PIR, light, regulator,
// regulator, position 1 returns the fourth object; a position past the last gives null.
TTOLKObject* TLuvo2SetupModel::RegulatorObject(int32_t regulator) const {
    if (!Prvek || regulator < 0) return nullptr;
    int32_t n = 0;
    for (TTOLKObject* o = Prvek->Objects.get(); o; o = o->Next()) {
        const int32_t type = Prvek->DejTyp(o, true);
        if (type != kTypeRegli1 && type != kTypeRegli2) continue;
        if (n++ == regulator) return o;
    }
    return nullptr;
}

bool TLuvo2SetupModel::HasDaliAC() const { return TDALIAC::HasDaliACObj(DaliAC.get()); }

// Created on first use and then kept, bound to the device of that moment, so Load must have run
// before.
TLIGHTCALIB& TLuvo2SetupModel::LightCalibTool() {
    if (!LightCalib) LightCalib = std::make_unique<TLIGHTCALIB>(Prvek);
    return *LightCalib;
}
