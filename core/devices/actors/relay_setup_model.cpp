/*
 * Keeps a working copy of the setup of a relay with up to eight channels, from opening the dialog
 * to OK. Load reads the element into Channels and the watchdog fields, the handlers adjust them,
 * and Write merges them back into each object's configuration byte. The channels share one
 * watchdog value, WdtValue, while each has its own tick. StateInit holds back switch commands
 * during filling, and ChangeObjConfig decides whether Write touches channel options at all.
 */
#include "core/devices/actors/relay_setup_model.h"

#include "core/devices/object_state_follow.h"
#include "core/model/element.h"
#include "core/model/object.h"
#include "core/model/unread_change.h"

namespace {

constexpr int32_t kReadAtOnceFrom = 100;
constexpr int32_t kReadButtonMaxObjects = 6;
constexpr int32_t kVariantByte = 13;

bool ChannelIndex(const TTOLKObject& o) { return o.Index >= 0 && o.Index < TRelaySetupModel::kChannels; }

}  // namespace

bool RelayOptionsEditable(uint8_t cfg) { return (cfg & TRelaySetupModel::kCfgOptionsEnabled) != 0; }

// Values 2 and 3 of the low two bits count as ticked; 0 and 1 do not.
bool RelayWdtTicked(uint8_t cfg) { return (cfg & TRelaySetupModel::kCfgWdt) >= TRelaySetupModel::kWdtValueFirst; }

uint8_t RelayChannelOptions(uint8_t cfg, bool pwrOn, int32_t wdt) {
    // Its boxes were disabled, and the one list value of the other channels is not its choice.
    if (!RelayOptionsEditable(cfg)) return cfg;
    using M = TRelaySetupModel;
    const auto bits = static_cast<uint8_t>(wdt & M::kCfgWdt);
    // With cfg 0x82, pwrOn true and wdt 3, the masked byte is 0x80 and the result 0xA3. Bits
    // outside the two options are kept.
    return static_cast<uint8_t>((cfg & ~(M::kCfgPwrOn | M::kCfgWdt)) | (pwrOn ? M::kCfgPwrOn : 0) | bits);
}

bool TRelaySetupModel::ManualControlHidden(int32_t family) {
    return family == 0x20 || family == 0x23 || family == 0xB1;
}

std::string TRelaySetupModel::PowerText(const uint8_t* state, size_t length) {
    // The power is in bytes 4 and 5, high byte first, in tenths of a watt: 0x01 0x2C is 300 and
    // gives "30,0 W".
    if (!state || length < 6) return {};
    const int32_t tenths = (state[4] << 8) | state[5];
    return std::to_string(tenths / 10) + "," + std::to_string(tenths % 10) + " W";
}

void TRelaySetupModel::Load(TTOLKElement& Prvek, bool nOnline, int32_t StartObjIndex) {
    Online = nOnline;
    Channels = {};
    PowerVisible = false;
    Power.clear();
    Family = (Prvek.GetFC(0xFF0000) >> 16) & 0xFF;
    OneChannel = Prvek.ObjNum == 1;
    // An image too short to hold this byte gives variant 0.
    PictureVariant = Prvek.MemBase.ByteCount() > kVariantByte ? Prvek.MemBase.Mem[kVariantByte] : 0;
    OBJWDTAble = false;
    int32_t comboValue = 0;
    ++StateInit;
    for (TTOLKObject* o = Prvek.Objects.get(); o; o = o->Next()) {
        if (!ChannelIndex(*o)) continue;
        TRelaySetupChannel& c = Channels[static_cast<size_t>(o->Index)];
        c.Exists = true;
        c.Name = Prvek.Nazev(o->Index, false, false, false);
        c.StateKnown = o->StateTaken();
        c.StateOn = c.StateKnown && ObjectIsOn(*o);
        const auto cfg = static_cast<uint8_t>(o->GetCfgValue(kCfgByte, 1, 0xFF, 0));
        c.PwrOn = (cfg & kCfgPwrOn) != 0;
        c.OptionsEnabled = RelayOptionsEditable(cfg);
        c.Wdt = RelayWdtTicked(cfg);
        if (c.Wdt) {
            OBJWDTAble = true;
            // The last ticked channel in object order decides the shared value: channels with 2
            // and then 3 give 3.
            comboValue = cfg & kCfgWdt;
        }
    }
    --StateInit;
    // Without any ticked channel the list starts at 3. The second copy lets Write tell whether the
    // value was changed.
    WdtValue = LoadedWdtValue = comboValue != 0 ? comboValue : kWdtValueLast;

    TActorDevicePageVariant variant;
    variant.ManualControlShown = !ManualControlHidden(Family);
    // Nothing is remembered for a device on automatic: clearing Auto starts from group 1.
    variant.RememberAutoSetting = false;
    Page = TActorDevicePage(variant);
    Page.Load(Prvek);

    // Called for its side effect of working out WdtComboVisible. It also sets ChangeObjConfig, so
    // the flag has to be cleared after it.
    ObjCfgBoxClick();
    ChangeObjConfig = false;

    StateEnabled = Online;
    ReadButtonVisible = Online && Prvek.ObjNum <= kReadButtonMaxObjects;
    if (Online && StartObjIndex >= kReadAtOnceFrom) StateBoxClick(Prvek);
}

bool TRelaySetupModel::CurReleBoxClick(TTOLKElement& Prvek, int32_t index, bool checked) {
    // Clicks reported during filling or while offline queue nothing and do not start the timer.
    if (StateInit > 0 || !Online) return false;
    TTOLKObject* o = Prvek.ObjectOfIndex(index);
    if (!o || !ChannelIndex(*o)) return false;
    QueueObjectSwitch(*o, checked);
    Channels[static_cast<size_t>(index)].StateOn = checked;
    Channels[static_cast<size_t>(index)].StateKnown = true;
    return true;
}

void TRelaySetupModel::StateBoxClick(TTOLKElement& Prvek) { RequestObjectStates(Prvek); }

void TRelaySetupModel::ShowState(const TTOLKObject& o) {
    // A state image not taken from the device says nothing of the output now.
    if (!ChannelIndex(o) || !o.StateTaken()) return;
    Channels[static_cast<size_t>(o.Index)].StateOn = ObjectIsOn(o);
    Channels[static_cast<size_t>(o.Index)].StateKnown = true;
    // The power label comes from object 0 only, and is hidden again when its state image is too
    // short to hold a power value.
    if (o.Index != 0) return;
    Power = PowerText(o.MemState.data(), o.MemState.size());
    PowerVisible = !Power.empty();
}

bool TRelaySetupModel::ObjReadTimerTimer(TTOLKElement& Prvek) {
    StateInit = 1;
    const bool all = FollowObjectStates(Prvek, [this](TTOLKObject& o) { ShowState(o); });
    StateInit = 0;
    return all;
}

void TRelaySetupModel::ObjCfgBoxClick() {
    ChangeObjConfig = true;
    bool anyTicked = false;
    for (const TRelaySetupChannel& c : Channels) anyTicked = anyTicked || (c.Exists && c.Wdt);
    // Unticking every watchdog hides the list, and ticking one again shows it, because OBJWDTAble
    // stays as Load set it.
    WdtComboVisible = OBJWDTAble && anyTicked;
}

void TRelaySetupModel::Write(TTOLKElement& Prvek) const {
    Page.Write(Prvek);
    if (Page.ChangeLabels)
        for (TTOLKObject* o = Prvek.Objects.get(); o; o = o->Next())
            if (ChannelIndex(*o))
                Prvek.NastavNazev(o->Index, Channels[static_cast<size_t>(o->Index)].Name);
    // Names and the device page are already handled at this point, so they are written even when
    // no channel option changed.
    if (!ChangeObjConfig) return;
    for (TTOLKObject* o = Prvek.Objects.get(); o; o = o->Next()) {
        if (!ChannelIndex(*o) || o->MemConfig.size() < 2) continue;
        const TRelaySetupChannel& c = Channels[static_cast<size_t>(o->Index)];
        uint8_t& cfg = o->MemConfig[kCfgByte];
        // An unticked channel gets 0, and every ticked one gets the same WdtValue, so editable
        // channels loaded with 2 and 3 end up alike. A channel with bit 7 clear keeps its byte.
        cfg = RelayChannelOptions(cfg, c.PwrOn, c.Wdt && OBJWDTAble ? WdtValue : 0);
        o->MemConfigState = msChange;
        // On the device the one list's value goes into every channel that has a watchdog, also
        // one the program's bytes show without.
        if (OBJWDTAble && WdtValue != LoadedWdtValue && !o->ConfigUnread.base.empty()) o->ConfigUnread.shared = WdtValue;
    }
}
