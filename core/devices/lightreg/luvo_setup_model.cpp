/*
 * Copies a sensor's settings into editable fields when its setup dialog opens and carries the
 * edited ones back on OK. Load fills the shadows, mode fields and versions; edits and templates
 * then change these fields and raise flags, and Write transfers the flagged parts. Load has to
 * come first, since Write, TemplateTexts and CreateTemplate rely on Prvek being set. The element
 * is held by pointer and not owned, so it has to outlive the use of the model.
 */
#include "core/devices/lightreg/luvo_setup_model.h"

#include <algorithm>

#include "core/devices/device_template_list.h"
#include "core/devices/dimm_state_control.h"
#include "core/devices/unread_device_options.h"
#include "core/devices/lightreg/regli_setup_templates.h"
#include "core/model/element.h"
#include "core/model/memory_image.h"
#include "core/model/message_port.h"
#include "core/model/object.h"
#include "core/model/program_context.h"

namespace {

constexpr int32_t kLabelDeviceInfo = 255;
constexpr size_t kSlaveVersionByte = 30;
constexpr size_t kMasterVersionHigh = 14;
constexpr size_t kMasterVersionLow = 15;
constexpr char kInvalidPir[] = "Neplatna data nastaveni senzoru pohybu!";
constexpr char kInvalidLight[] = "Neplatna data nastaveni senzoru osvetleni!";
constexpr char kInvalidRegli[] = "Neplatna data nastaveni regulatoru!";
constexpr char kTemplateCreated[] = "New template created.";
constexpr char kTemplateUsed[] = "Template used.";
// The regulator command the manual control starts from.
constexpr std::array<int32_t, TLuvoSetupModel::kCmdWords> kControlRegliCmd = {12,  1, 24, 197, 0,  48, 185,
                                                                              160, 0, 0,  15,  12, 0};

}  // namespace

// Requires 16 base bytes although it returns a configuration byte, because Load takes a result of
// 0 or more as leave to index base bytes 14 and 15.
int32_t LuvoVerzeSlave(const TTOLKElement& element) {
    const std::vector<uint8_t>& base = element.MemBase.Mem;
    const std::vector<uint8_t>& config = element.MemConfig.Mem;
    return base.size() > 15 && config.size() > kSlaveVersionByte ? config[kSlaveVersionByte] : -1;
}

TTOLKObject* TLuvoSetupModel::Object(int32_t index) const { return Prvek ? Prvek->ObjectOfIndex(index) : nullptr; }

int32_t TLuvoSetupModel::Family() const { return Prvek ? (Prvek->GetFC(0xFF8000) >> 16) & 0xFF : 0; }

void TLuvoSetupModel::Say(const std::string& text, unsigned flags) const {
    Ctx().messagePort().ShowMessage(MessageRequestFromFlags(text, Caption, flags));
}

// Byte k of the configuration lands in shadow[k + 1]: 8 bytes fill shadow[1] to shadow[8] and the
// rest stays 0. A missing object leaves the whole shadow zero and gives no warning.
void TLuvoSetupModel::LoadShadow(int32_t index, Shadow& shadow, int32_t expected, const char* warning) {
    shadow.fill(0);
    const TTOLKObject* o = Object(index);
    if (!o) return;
    const std::vector<uint8_t>& cfg = o->MemConfig;
    // The real length is kept, capped at what one byte holds, even where fewer bytes are copied: a
    // length of 20 stores 20 here but copies 15.
    shadow[0] = static_cast<uint8_t>(std::min<size_t>(cfg.size(), 255));
    std::copy_n(cfg.begin(), std::min<size_t>(cfg.size(), kShadow - 1), shadow.begin() + 1);
    // The dialog goes on: the first 15 bytes are still edited and written back.
    if (static_cast<int32_t>(cfg.size()) > expected) Say(warning, MB_OK | MB_ICONWARNING);
}

void TLuvoSetupModel::Load(TTOLKElement& element, bool online) {
    Prvek = &element;
    Online = online;
    ShowCfgMem = false;

    const std::vector<uint8_t>& base = element.MemBase.Mem;
    const std::vector<uint8_t>& config = element.MemConfig.Mem;
    VerzeSlave = LuvoVerzeSlave(element);
    // A version of 0 or more proves that base holds both bytes. High byte 1 and low byte 4 give
    // 260.
    VerzeMaster = VerzeSlave < 0 ? -1 : base[kMasterVersionHigh] * 256 + base[kMasterVersionLow];
    // Set before the shadows load, because a length warning uses it as its message title.
    Caption = element.Nazev(kLabelDeviceInfo, false, false, false);

    DeviceName = element.Nazev(-1, false, false, false);
    const uint8_t mode = base.size() > static_cast<size_t>(kModeByte) ? base[kModeByte] : 0;
    ManProg = (mode & 0x04) != 0;
    ManControl = (mode & 0x01) != 0;
    // The top two bits hold the index plus one: 0x86 gives 134 / 64 - 1 = 1, and a byte below 0x40
    // gives -1.
    SearchMode = mode / 64 - 1;

    LoadShadow(0, NastaveniPIR, kPirCfgMax, kInvalidPir);
    LoadShadow(1, NastaveniLight, kLightCfgMax, kInvalidLight);
    LoadShadow(2, NastaveniRegLi, kRegliCfgMax, kInvalidRegli);
    CfgMem.fill(0);
    std::copy_n(config.begin(), std::min<size_t>(config.size(), kCfgMem), CfgMem.begin());
    ControlRegliCmd = kControlRegliCmd;

    ChangeLabels = ChangeConfig = false;
    ChangeObjPIR = ChangeObjRegLi = ChangeObjLight = false;
    StateInit.fill(0);
    ReadStateTime.fill(0);
    ReadStateLastLevel.fill(0);
    // Online the configuration memory is read again, unless an edit of it waits to be written.
    if (Online) DimmRequestConfigRead(element);
}

void TLuvoSetupModel::LabelEditChange(const std::string& text) {
    DeviceName = text;
    ChangeLabels = true;
}

// Reverses the decoding in Load. Each box sets one bit of a pair, so ManProg on, ManControl off
// and SearchMode 1 give 0x04 + 0x02 + 0x80 = 0x86. Bits 4 and 5 come out as 0.
uint8_t TLuvoSetupModel::ModeByte() const {
    const int32_t visibility = std::clamp(SearchMode, -1, kSearchModes - 1) + 1;
    return static_cast<uint8_t>((ManProg ? 0x04 : 0x08) + (ManControl ? 0x01 : 0x02) + (visibility << 6));
}

std::vector<std::string> TLuvoSetupModel::TemplateTexts() const {
    return RegliTemplateTexts(Ctx().deviceTemplates, RegliTemplateFamily(Prvek->ID));
}

void TLuvoSetupModel::CreateTemplate(const std::string& description) {
    const std::string text = RegliTemplateText(description, NastaveniPIR, NastaveniLight, NastaveniRegLi);
    RegliStoreTemplate(Ctx().deviceTemplates, RegliTemplateFamily(Prvek->ID), text);
    Say(kTemplateCreated, MB_OK);
}

void TLuvoSetupModel::ApplyTemplate(const std::string& text) {
    const TRegliTemplateApplied applied = RegliApplyTemplate(text, NastaveniPIR, NastaveniLight, NastaveniRegLi);
    // A flag raised by an earlier edit stays raised when the template lacks that part.
    ChangeObjPIR = ChangeObjPIR || applied.Pir;
    ChangeObjLight = ChangeObjLight || applied.Light;
    ChangeObjRegLi = ChangeObjRegLi || applied.Regulator;
    Say(kTemplateUsed, MB_OK);
}

void TLuvoSetupModel::RequestCfgMemView() {
    if (Online) DimmRequestConfigRead(*Prvek);
    ShowCfgMem = true;
}

// Clearing the flag limits the true result to a single timer step per request. Offline no read is
// asked for, so memory already in the read state is reported at the next step.
bool TLuvoSetupModel::CfgMemViewReady() {
    if (!ShowCfgMem || !Prvek || Prvek->MemConfig.State != msRead) return false;
    ShowCfgMem = false;
    return true;
}

void TLuvoSetupModel::Write() {
    if (ChangeLabels) Prvek->NastavNazev(-1, DeviceName);
    const auto writeBack = [this](int32_t index, const Shadow& shadow) {
        TTOLKObject* o = Object(index);
        if (!o) return;
        // Byte 0 is the object's message type: it stays as the device has it.
        const size_t end = std::min<size_t>(o->MemConfig.size(), kShadow - 1);
        bool changed = false;
        // Shadow positions run one ahead, and the limit of 15 keeps b + 1 inside the array. The
        // configuration's length stays as it is: 8 bytes take shadow[2] to shadow[8].
        for (size_t b = 1; b < end; ++b) {
            changed = changed || o->MemConfig[b] != shadow[b + 1];
            o->MemConfig[b] = shadow[b + 1];
        }
        // The same bytes again are nothing to write: the device is not marked changed by them.
        if (changed) o->MemConfigState = msChange;
    };
    if (ChangeObjPIR) writeBack(0, NastaveniPIR);
    if (ChangeObjLight) writeBack(1, NastaveniLight);
    if (ChangeObjRegLi) writeBack(2, NastaveniRegLi);
    std::vector<uint8_t>& base = Prvek->MemBase.Mem;
    if (ChangeConfig && base.size() > static_cast<size_t>(kModeByte)) {
        // The edit is made on a copy, so the old bytes are still there for KeepOptionsLeft and for
        // the comparison that decides whether the base memory is marked changed.
        std::vector<uint8_t> written = base;
        written[kModeByte] = ModeByte();
        KeepOptionsLeft(base, written);
        if (written != base) {
            base = std::move(written);
            Prvek->MemBase.State = msChange;
        }
    }
    Prvek->ZmenaZobrazeni = true;
}
