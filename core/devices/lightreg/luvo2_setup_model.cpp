#include "core/devices/lightreg/luvo2_setup_model.h"

#include <algorithm>

#include "core/devices/dali/dali_ac.h"
#include "core/devices/device_template_list.h"
#include "core/devices/lightreg/light_calib.h"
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

namespace {

constexpr char kInvalidCfgKey[] = "Messages/InvalidObjCfg";
constexpr char kTemplateCreated[] = "New template created.";
constexpr char kTemplateUsed[] = "Template used.";
constexpr uint32_t kRepeaterParam = 0x200;
constexpr int32_t kAc215Fw = 532;
constexpr std::array<int32_t, TLuvo2SetupModel::kCmdWords> kControlRegliCmd = {12, 1,   0x18, 0xC5, 0, 0x30, 0xB9,
                                                                               0xA0, 0, 0, 0x0F, 0x0C, 0};

// Length and as many configuration bytes as the shadow holds; the length byte saturates.
template <size_t N>
void CopyIn(const TTOLKObject& obj, std::array<uint8_t, N>& shadow) {
    shadow.fill(0);
    shadow[0] = static_cast<uint8_t>(std::min<size_t>(obj.MemConfig.size(), 255));
    std::copy_n(obj.MemConfig.begin(), std::min(obj.MemConfig.size(), N - 1), shadow.begin() + 1);
}

// Configuration bytes 1..last (as far as the object's configuration and the shadow go) from the
// shadow; byte 0, the message type, stays. The object is marked to write.
template <size_t N>
void CopyOut(const std::array<uint8_t, N>& shadow, int32_t last, TTOLKObject& obj) {
    const size_t end = std::min({obj.MemConfig.size(), static_cast<size_t>(last) + 1, N - 1});
    for (size_t b = 1; b < end; ++b) obj.MemConfig[b] = shadow[b + 1];
    obj.MemConfigState = msChange;
}

}  // namespace

TLuvo2SetupModel::TLuvo2SetupModel() = default;

TLuvo2SetupModel::~TLuvo2SetupModel() = default;

uint8_t TLuvo2SetupModel::BaseByte(int32_t index, uint8_t missing) const {
    const std::vector<uint8_t>& base = Prvek->MemBase.Mem;
    return static_cast<size_t>(index) < base.size() ? base[static_cast<size_t>(index)] : missing;
}

void TLuvo2SetupModel::LogStep(const std::string& step) { OpenLog.LogTime(step, false); }

void TLuvo2SetupModel::FinishLog() { OpenLog.LogTimeFin("Hotovo", "\t "); }

void TLuvo2SetupModel::Load(TTOLKElement& element, bool online, int32_t startObjIndex) {
    Prvek = &element;
    Online = online;
    StartObjIndex = startObjIndex;
    OpenLog.LogTime("Start", true);
    isRegliServiceMode = DbgModeOn();
    ShowCfgMem = false;

    Prvek->GetFWParams(true);
    VerzeMaster = Prvek->FWVer;
    VerzeSlave = Prvek->FW2Ver >> 4;
    DeviceFeatures = Luvo2Features(Prvek, 0xFFFFFFFFu);
    DifferentCfgInDevice =
        Prvek->MemBase.State != msRead || Prvek->MemConfig.State != msRead || Prvek->MemTx.State != msRead;

    NastaveniPIR.fill(0);
    NastaveniLight.fill(0);
    for (RegShadow& s : NastaveniRegLi) s.fill(0);
    for (SmallShadow& s : NastaveniDimm) s.fill(0);
    for (auto& slots : RegLiPomocneH) slots.fill(0);
    JmenoKanalu.fill({});
    DaliAC = std::make_unique<TDALIAC>(Prvek);
    DaliAC->ShadowDaliAcCfgCreate();
    PocetPir = PocetLight = PocetRegli = PocetDimm = 0;
    VybranaRegli = 0;
    Regli2Used = HasFeature(lf2R2);
    Regli29Used = HasFeature(lf2R29);
    RegliWithDALI = HasFeature(lf2DALIAC);
    RegliWithDALI215 = RegliWithDALI && Prvek->FWVer > kAc215Fw;
    StateObjEnabled = 0;
    LoadObjects();
    LogStep("Objects");

    ChangeCfgRec = false;
    TTOLKCfgRecord::Clear(CfgRec);
    if (IsNewLayout(false)) TTOLKCfgRecord::DeCodeCfgMem(CfgRec, Prvek, 0);
    Caption = Prvek->GetFormCaption(Prvek->lngSoubor, "%cfg", false, false, false, " - ");

    RetrShown = Prvek->IsFWParam(kRepeaterParam, kRepeaterParam);
    RetrCfgData = (BaseByte(kRetrByte, 0) << 16) | (BaseByte(kRetrByte + 1, 0) << 8) | BaseByte(kRetrByte + 2, 0);
    Retr.Init(RetrConfigToText(Prvek->GetRetrID(true, -1), true) + " " +
              LngText(Prvek->lngSoubor, "RetrSens/Factory"));

    DeviceName = Prvek->Nazev(-1, false, false, false);
    const uint8_t mode = BaseByte(kModeByte, 0);
    ManProg = (mode & 0x04) != 0;
    ManProgEnabled = ManProg || HasFeature(lf2PGM);
    ManControl = (mode & 0x01) != 0;
    SearchMode = mode / 64 - 1;
    BaseByte39 = BaseByte(kBM39Byte, 255);
    Bm39OffTimeIndex = BaseByte39 & 0x3F;
    Bm39LedStartOff = (BaseByte39 & 0x80) != 0;

    ControlRegliCmd = kControlRegliCmd;
    ChangeLabels = false;
    ChangeJmenoKanalu = 0;
    ChangeConfig = false;
    ChangeObjPIR = false;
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

void TLuvo2SetupModel::LoadObjects() {
    for (TTOLKObject* o = Prvek->Objects.get(); o; o = o->Next()) {
        const int32_t index = o->Index;
        if (index >= 0 && index < kNames) {
            if (o->MemConfigState == msRead) {
                StateObjEnabled |= static_cast<uint16_t>(1u << (8 + index));
                if (o->MemConfig.size() > 1 && (o->MemConfig[1] & 0x80) != 0)
                    StateObjEnabled |= static_cast<uint16_t>(1u << index);
            }
        }
        if (o->MemConfigState != msRead) DifferentCfgInDevice = true;
        const auto length = static_cast<int32_t>(o->MemConfig.size());
        switch (Prvek->DejTyp(o, true)) {
        case kTypeDimm:
            if (PocetDimm < kDimmers) {
                CopyIn(*o, NastaveniDimm[static_cast<size_t>(PocetDimm++)]);
                if (length > 20) ShowWarning("OBJTypes/OBJType04", kInvalidCfgKey);
            }
            break;
        case kTypeRegli1:
            if (PocetRegli < kRegulators) {
                CopyIn(*o, NastaveniRegLi[static_cast<size_t>(PocetRegli++)]);
                if (length > 14) ShowWarning("OBJTypes/OBJType13", kInvalidCfgKey);
            }
            break;
        case kTypeRegli2:
            if (PocetRegli < kRegulators) {
                Regli2Used = true;
                const int32_t r = PocetRegli++;
                CopyIn(*o, NastaveniRegLi[static_cast<size_t>(r)]);
                if (length != 22 && length != 23) ShowWarning("OBJTypes/OBJType14", kInvalidCfgKey);
                // Remembered set-points: low {off, curve 2r+1, 40}, normal {248, curve 2r, 200}.
                auto& slots = RegLiPomocneH[static_cast<size_t>(r)];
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
            CopyIn(*o, NastaveniPIR);
            if (length > 8) ShowWarning("OBJTypes/OBJType43", kInvalidCfgKey);
            break;
        case kTypeLight:
            ++PocetLight;
            CopyIn(*o, NastaveniLight);
            if (length > 12) ShowWarning("OBJTypes/OBJType53", kInvalidCfgKey);
            break;
        default:
            break;
        }
        if (index >= 0 && index < kNames)
            JmenoKanalu[static_cast<size_t>(index)] = Prvek->Nazev(index, false, false, false);
    }
}

TLuvo2SetupModel::TStartChoice TLuvo2SetupModel::StartPage() const {
    if (StartObjIndex >= kStateStartIndex) return {TStartPage::State, 0};
    if (StartObjIndex == 0) return {TStartPage::Pir, 0};
    if (StartObjIndex == 1) return {TStartPage::Light, 0};
    if (StartObjIndex >= 2 && StartObjIndex <= 5) return {TStartPage::Regulator, StartObjIndex - 2};
    return {TStartPage::Settings, 0};
}

void TLuvo2SetupModel::ShowWarning(const std::string& captionKey, const std::string& textKey) const {
    const LanguageDocument* lng = Prvek ? Prvek->lngSoubor : nullptr;
    const auto text = [lng](const std::string& key) { return key.starts_with(' ') ? key : LngText(lng, key); };
    const std::string caption = captionKey.empty() ? Caption : text(captionKey);
    const std::string message = textKey.empty() ? std::string("!") : text(textKey);
    Ctx().messagePort().ShowMessage(MessageRequestFromFlags(message, caption, MB_OK | MB_ICONWARNING));
}

void TLuvo2SetupModel::Say(const std::string& text) const {
    Ctx().messagePort().ShowMessage(MessageRequestFromFlags(text, Caption, MB_OK));
}

void TLuvo2SetupModel::LabelEdit0Change(const std::string& text) {
    DeviceName = text;
    ChangeLabels = true;
}

void TLuvo2SetupModel::RegChNameChange(int32_t objIndex, const std::string& text) {
    if (objIndex < 0 || objIndex >= kNames) return;
    JmenoKanalu[static_cast<size_t>(objIndex)] = text;
    ChangeJmenoKanalu |= 1u << objIndex;
}

TRetrChoice::View TLuvo2SetupModel::RetrActiveBoxClick(TRetrChoice::Sender sender, bool checked,
                                                       int32_t selectedIndex) {
    if (sender != TRetrChoice::Sender::None) ChangeConfig = true;
    return Retr.Click(RetrCfgData, sender, checked, selectedIndex);
}

uint8_t TLuvo2SetupModel::BM39Value() const {
    uint8_t value = BaseByte39 & 0x40;
    if (Bm39OffTimeIndex >= 0) value |= static_cast<uint8_t>(Bm39OffTimeIndex & 0x3F);
    if (Bm39LedStartOff) value |= 0x80;
    return value;
}

void TLuvo2SetupModel::ReadStateButtonClick() { Luvo2ReadStates(*this); }

std::vector<std::string> TLuvo2SetupModel::TemplateTexts() const {
    return RegliTemplateTexts(Ctx().deviceTemplates, RegliTemplateFamily(Prvek->ID));
}

void TLuvo2SetupModel::CreateTemplate(const std::string& description) {
    const std::string text = RegliTemplateText(description, NastaveniPIR, NastaveniLight, NastaveniRegLi[0]);
    RegliStoreTemplate(Ctx().deviceTemplates, RegliTemplateFamily(Prvek->ID), text);
    Say(kTemplateCreated);
}

void TLuvo2SetupModel::ApplyTemplate(const std::string& text, const std::function<void()>& refreshPages) {
    const TRegliTemplateApplied applied = RegliApplyTemplate(text, NastaveniPIR, NastaveniLight, NastaveniRegLi[0]);
    ChangeObjPIR = ChangeObjPIR || applied.Pir;
    ChangeObjLight = ChangeObjLight || applied.Light;
    ChangeObjRegLiX[0] = ChangeObjRegLiX[0] || applied.Regulator;
    if (refreshPages) refreshPages();
    Say(kTemplateUsed);
}

bool TLuvo2SetupModel::CfgRecFits() {
    return Prvek && TTOLKCfgRecord::GetUnusedBytes(CfgRec, Prvek->MemConfig.ByteCount()) >= 0;
}

bool TLuvo2SetupModel::Write() {
    const bool writeCfgRec = Regli2Used && ChangeCfgRec;
    if (writeCfgRec && !CfgRecFits()) return false;
    if (ChangeLabels) Prvek->NastavNazev(-1, DeviceName);
    for (int32_t i = 0; i < Prvek->ObjNum && i < kNames; ++i)
        if ((ChangeJmenoKanalu >> i) & 1u) Prvek->NastavNazev(i, JmenoKanalu[static_cast<size_t>(i)]);

    int32_t regulator = 0;
    for (TTOLKObject* o = Prvek->Objects.get(); o; o = o->Next()) {
        switch (Prvek->DejTyp(o, true)) {
        case kTypeDaliAC:
            ChangeObjDaliAC = false;  // OK keeps the controller's edits
            break;
        case kTypeRegli1:
        case kTypeRegli2:
            if (regulator < kRegulators && ChangeObjRegLiX[static_cast<size_t>(regulator)])
                CopyOut(NastaveniRegLi[static_cast<size_t>(regulator)], 30, *o);
            ++regulator;
            break;
        case kTypePir:
            if (ChangeObjPIR) CopyOut(NastaveniPIR, 14, *o);
            break;
        case kTypeLight:
            if (ChangeObjLight) CopyOut(NastaveniLight, 14, *o);
            break;
        default:
            break;  // dimmer objects are only looked at
        }
    }

    std::vector<uint8_t>& base = Prvek->MemBase.Mem;
    const auto put = [&base](int32_t index, int32_t value) {
        if (static_cast<size_t>(index) < base.size()) base[static_cast<size_t>(index)] = static_cast<uint8_t>(value);
    };
    if (ChangeConfig) {
        put(kModeByte, (ManProg ? 4 : 8) + (ManControl ? 1 : 2) + 64 * (std::clamp(SearchMode, -1, 2) + 1));
        put(kRetrByte, RetrCfgData >> 16);
        put(kRetrByte + 1, RetrCfgData >> 8);
        put(kRetrByte + 2, RetrCfgData);
        Prvek->MemBase.State = msChange;
    }
    if (HasFeature(lf2BM39) && ChangeBM39 && base.size() > static_cast<size_t>(kBM39Byte)) {
        put(kBM39Byte, BM39Value());
        Prvek->MemBase.State = msChange;
    }
    if (writeCfgRec) TTOLKCfgRecord::EnCodeCfgMem(CfgRec, Prvek, 0);
    Prvek->ZmenaZobrazeni = true;
    return true;
}

void TLuvo2SetupModel::Close() {
    if (HasDaliAC() && ChangeObjDaliAC) DaliAC->ShadowDaliAcCfgRestore();
    ChangeObjDaliAC = false;
}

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

TLIGHTCALIB& TLuvo2SetupModel::LightCalibTool() {
    if (!LightCalib) LightCalib = std::make_unique<TLIGHTCALIB>(Prvek);
    return *LightCalib;
}
