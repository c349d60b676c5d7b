/*
 * Keeps a dialog's edits apart from the device element until OK. Load copies the label, mode byte,
 * repeater bytes and relay parameters and clears the change flags; the edit handlers alter the
 * copies and raise the matching flag; Write puts back the flagged groups. ControlClick and
 * StateBoxClick bypass the copies and set object states directly. Load has to come first, and the
 * element must outlive the model's use of it, since Prvek is a plain pointer.
 */
#include "core/devices/datanode/fervo_setup_model.h"

#include "core/devices/counter_setup_rows.h"
#include "core/devices/datanode/fervo_tables.h"
#include "core/devices/device_setup_bytes.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/memory_image.h"
#include "core/model/mode_flags.h"
#include "core/model/object.h"
#include "core/model/retranslator_value.h"

namespace {

constexpr int32_t kTFOfflineFrom = 256;
constexpr int32_t kRelayIndex = 0;
constexpr uint8_t kProgBit = 0x04;
constexpr uint8_t kControlBit = 0x01;
constexpr int32_t kReadRequested = 1;
constexpr int32_t kCommandPending = 64;

// A read is asked for only where no command waits or runs.
void RequestRead(TTOLKObject& o) {
    if (o.MemStateState <= msRead) o.MemStateState = kReadRequested;
}

}  // namespace

void TFervoSetupModel::Load(TTOLKElement& element, bool online) {
    Prvek = &element;
    Online = online;
    FervoLight = IsFervoLight(element);
    FervoTFOffline = element.FWVer > kTFOfflineFrom;
    DebugMode = GetDbgMode() != 0;

    Label = element.Nazev(-1, false, false, false);
    const uint8_t mode = BaseByte(element.MemBase, kBaseModeByte);
    ManProg = (mode & kProgBit) != 0;
    ManControl = (mode & kControlBit) != 0;
    // The top two bits hold the index plus one: 0x85 / 64 = 2 gives index 1, and 0x0A gives -1.
    // EncodeModeByte reverses this.
    SearchIndex = mode / 64 - 1;

    RetrCfgData = ReadRetrCfgData(element.MemBase);
    Retr.Init(RetrConfigToText(element.GetRetrID(true, -1), true) + " " +
              LngText(element.lngSoubor, "RetrSens/Factory"));
    Retr.FillAll();
    Retr.Click(RetrCfgData, TRetrChoice::Sender::None, false, -1);

    const TTOLKObject* relay = Relay();
    // Without a relay the copy is made from an empty configuration, so it holds no parameter and
    // RegParamBarChange returns false.
    NastaveniObjFervo = TFervoRegParams::Of(relay ? relay->MemConfig : std::vector<uint8_t>{});
    PwrOn = NastaveniObjFervo.PwrOn().value_or(false);
    ChangeLabels = ChangeConfig = ChangeObjConfig = false;
}

TTOLKObject* TFervoSetupModel::Relay() const {
    if (!Prvek) return nullptr;
    TTOLKObject* o = Prvek->ObjectOfIndex(kRelayIndex);
    return o && Prvek->DejTyp(o, true) == kFervoObjRelay ? o : nullptr;
}

void TFervoSetupModel::LabelEditChange(const std::string& text) {
    Label = text;
    ChangeLabels = true;
}

void TFervoSetupModel::CfgBoxClick(bool manProg, bool manControl, int32_t searchIndex) {
    ManProg = manProg;
    ManControl = manControl;
    SearchIndex = searchIndex;
    ChangeConfig = true;
}

TRetrChoice::View TFervoSetupModel::RetrActiveBoxClick(TRetrChoice::Sender sender, bool checked,
                                                       int32_t selectedIndex) {
    if (sender != TRetrChoice::Sender::None) ChangeConfig = true;
    // Click updates RetrCfgData in place, and Write later takes bytes 29-31 from it.
    return Retr.Click(RetrCfgData, sender, checked, selectedIndex);
}

bool TFervoSetupModel::RegParamBarChange(TFervoBar bar, int32_t position) {
    if (!NastaveniObjFervo.SetPosition(bar, position)) return false;
    ChangeObjConfig = true;
    return true;
}

void TFervoSetupModel::ObjCfgBoxClick(bool pwrOn) {
    PwrOn = pwrOn;
    ChangeObjConfig = true;
}

bool TFervoSetupModel::ControlClick(TControl control) {
    if (!Online || !Prvek) return false;
    for (TTOLKObject* o = Prvek->Objects.get(); o; o = o->Next()) {
        const int32_t type = Prvek->DejTyp(o, true);
        if (type == kFervoObjRelay) {
            if (control == TControl::Read) {
                RequestRead(*o);
            } else {
                // A command replaces whatever state the relay is in, while RequestRead gives way.
                // As 64 lies above msRead, a later read request leaves the pending command alone.
                o->MemCMD = {control == TControl::On ? kCmdOn : kCmdOff};
                o->MemStateState = kCommandPending;
            }
        } else if (type == kFervoObjTemp || type == kFervoObjRH) {
            // The sensors are asked for a read with each of the three buttons, not just Read.
            RequestRead(*o);
        }
    }
    return true;
}

bool TFervoSetupModel::StateBoxClick() {
    if (!Online || !Prvek) return false;
    for (TTOLKObject* o = Prvek->Objects.get(); o; o = o->Next()) RequestRead(*o);
    return true;
}

uint8_t TFervoSetupModel::BaseEnByte() const { return EncodeModeByte(ManControl, ManProg, SearchIndex); }

void TFervoSetupModel::Write() {
    if (!Prvek) return;
    if (ChangeLabels) Prvek->NastavNazev(-1, Label);
    if (ChangeObjConfig) {
        for (TTOLKObject* o = Prvek->Objects.get(); o; o = o->Next()) {
            if (Prvek->DejTyp(o, true) != kFervoObjRelay) continue;
            // WriteTo covers the first bytes of the configuration, at most 15; anything behind
            // them stays as the object has it.
            NastaveniObjFervo.WriteTo(o->MemConfig, PwrOn);
            o->MemConfigState = msChange;
        }
    }
    // An image too short for byte 27 gets nothing and is not marked: there is nothing to send.
    const std::vector<uint8_t> before = Prvek->MemBase.Mem;
    // The old image has to be copied before this first SetBaseByte: MarkBaseSetupWritten compares
    // against it and marks the memory for sending only when a byte differs.
    if (ChangeConfig && SetBaseByte(Prvek->MemBase, kBaseModeByte, BaseEnByte())) {
        // RetrCfgData packs the three bytes with the highest first: 0x420103 puts 0x42 in byte 29,
        // 0x01 in byte 30 and 0x03 in byte 31. The results are ignored, so a shorter image takes
        // just the bytes it has.
        SetBaseByte(Prvek->MemBase, kBaseRetrActiveByte, static_cast<uint8_t>(RetrCfgData >> 16));
        SetBaseByte(Prvek->MemBase, kBaseRetrGroupByte, static_cast<uint8_t>(RetrCfgData >> 8));
        SetBaseByte(Prvek->MemBase, kBaseRetrSlotByte, static_cast<uint8_t>(RetrCfgData));
        MarkBaseSetupWritten(Prvek->MemBase, before);
    }
    Prvek->ZmenaZobrazeni = true;
}
