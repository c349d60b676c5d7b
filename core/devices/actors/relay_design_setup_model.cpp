/*
 * Keeps a working copy of a two-channel relay's setup between opening the dialog and OK. Load
 * fills Channels, Page and Buttons from the element, the click and timer handlers update Channels,
 * and Write copies the edited parts back. Objects and Channels are matched by Index alone.
 * StateInit blocks switch commands while fields are being filled, and the change flags decide
 * which parts Write touches, so Load has to run before the other calls.
 */
#include "core/devices/actors/relay_design_setup_model.h"

#include <cstdint>
#include <vector>

#include "core/devices/object_state_follow.h"
#include "core/model/element.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"

namespace {

// Guards every use of Index as a subscript into Channels; objects outside 0 to 1 are passed over.
bool ChannelIndex(const TTOLKObject& o) { return o.Index >= 0 && o.Index < TRelayDesignSetupModel::kChannels; }

}  // namespace

void TRelayDesignSetupModel::Load(TTOLKElement& Prvek, bool nOnline) {
    Online = nOnline;
    Channels = {};
    // While this count is above zero CurReleBoxClick returns false, so a box that reports a change
    // during filling queues no command.
    ++StateInit;
    for (TTOLKObject* o = Prvek.Objects.get(); o; o = o->Next()) {
        if (!ChannelIndex(*o)) continue;
        TRelayDesignChannel& c = Channels[static_cast<size_t>(o->Index)];
        c.Exists = true;
        c.Name = Prvek.Nazev(o->Index, false, false, false);
        c.StateKnown = o->StateTaken();
        c.StateOn = c.StateKnown && ObjectIsOn(*o);
        const uint32_t cfg = o->GetCfgValue(kCfgByte, 1, 0xFF, 0);
        // A byte of 0x30 sets both PwrOn and Tx; 0x20 sets PwrOn alone.
        c.PwrOn = (cfg & kCfgPwrOn) != 0;
        c.Tx = (cfg & kCfgTx) != 0;
    }
    --StateInit;

    TActorDevicePageVariant variant;
    variant.ManualControlShown = false;
    variant.ManualControlAlwaysAllowed = true;
    variant.RememberAutoSetting = false;
    Page = TActorDevicePage(variant);
    Page.Load(Prvek);

    Buttons.Load(Prvek.MemConfig.Mem);
    // Until ObjCfgBoxClick sets this flag, Write leaves the channels' configuration bytes alone.
    ChangeObjConfig = false;
    StateEnabled = Online;
    if (Online) StateBoxClick(Prvek);
}

bool TRelayDesignSetupModel::CurReleBoxClick(TTOLKElement& Prvek, int32_t index, bool checked) {
    if (StateInit > 0 || !Online) return false;
    TTOLKObject* o = Prvek.ObjectOfIndex(index);
    if (!o || !ChannelIndex(*o)) return false;
    QueueObjectSwitch(*o, checked);
    // The commanded state is shown before the device has confirmed it; a later ShowState replaces
    // it with the state read back.
    Channels[static_cast<size_t>(index)].StateOn = checked;
    Channels[static_cast<size_t>(index)].StateKnown = true;
    return true;
}

void TRelayDesignSetupModel::StateBoxClick(TTOLKElement& Prvek) { RequestObjectStates(Prvek); }

void TRelayDesignSetupModel::ShowState(const TTOLKObject& o) {
    // A state image not taken from the device says nothing of the output now.
    if (!ChannelIndex(o) || !o.StateTaken()) return;
    Channels[static_cast<size_t>(o.Index)].StateOn = ObjectIsOn(o);
    Channels[static_cast<size_t>(o.Index)].StateKnown = true;
}

bool TRelayDesignSetupModel::ObjReadTimerTimer(TTOLKElement& Prvek) {
    StateInit = 1;
    const bool all = FollowObjectStates(Prvek, [this](TTOLKObject& o) { ShowState(o); });
    StateInit = 0;
    return all;
}

bool TRelayDesignSetupModel::Write(TTOLKElement& Prvek) {
    // This test comes before the first change to the element, so a refusal leaves nothing half
    // written.
    if (!Buttons.StoreShown()) return false;
    // The button functions and the device options share one change flag: either writes both.
    const bool changeConfig = Buttons.ChangeConfig || Page.ChangeConfig;
    // Page has to hold the combined flag before its Write runs, or a change to the buttons alone
    // would not reach it.
    Page.ChangeConfig = changeConfig;
    Page.Write(Prvek);
    if (Page.ChangeLabels)
        for (TTOLKObject* o = Prvek.Objects.get(); o; o = o->Next())
            if (ChannelIndex(*o))
                Prvek.NastavNazev(o->Index, Channels[static_cast<size_t>(o->Index)].Name);
    if (ChangeObjConfig) {
        for (TTOLKObject* o = Prvek.Objects.get(); o; o = o->Next()) {
            // The options sit in byte 1, so an image of fewer than two bytes has no place for them
            // and is skipped.
            if (!ChannelIndex(*o) || o->MemConfig.size() < 2) continue;
            const TRelayDesignChannel& c = Channels[static_cast<size_t>(o->Index)];
            uint8_t& cfg = o->MemConfig[kCfgByte];
            // Only bits 5 and 4 are replaced. With 0xB3 loaded, PwrOn cleared and Tx kept, the
            // result is 0x83 | 0x10 = 0x93.
            cfg = static_cast<uint8_t>((cfg & ~(kCfgPwrOn | kCfgTx)) | (c.PwrOn ? kCfgPwrOn : 0) | (c.Tx ? kCfgTx : 0));
            o->MemConfigState = msChange;
        }
    }
    if (changeConfig && Buttons.Visible && Prvek.MemConfig.Mem.size() >= TRelayDesignButtons::kConfigBytes) {
        const std::vector<uint8_t> before = Prvek.MemConfig.Mem;
        Buttons.Write(Prvek.MemConfig.Mem);
        // The functions written as they were (only a device option changed) are nothing to send.
        if (Prvek.MemConfig.Mem != before) Prvek.MemConfig.State = msChange;
    }
    return true;
}
