// The search panel of the DALI configuration dialog: which of its buttons and menu items stand
// and can be used for the engine's state, where the shared places go, and the captions and Tags
// of the buttons that depend on the gateway's driver.
#include "core/devices/dali/dali_search_controls.h"

#include "core/devices/dali/dali_search.h"
#include "core/model/cmdi_state.h"
#include "core/model/element.h"
#include "core/model/program_context.h"
#include "core/radio/sniffer_kernel.h"

namespace {

constexpr uint32_t Shown(int32_t tag) { return 1u << tag; }
constexpr uint32_t Usable(int32_t tag) { return 1u << (tag + 16); }
constexpr uint32_t Both(int32_t tag) { return Shown(tag) | Usable(tag); }
constexpr uint32_t kSearches =
    Both(dscShort) | Both(dscNew) | Both(dscReAddress) | Both(dscShortRead) | Both(dscScan) | Both(dscClearAllAddr);
// Connection attempts after which the engine gives the device up.
constexpr int32_t kGivenUp = 100;
// The link table's states: changed, and waiting to be written.
constexpr int32_t kMem6Changed = 3;
constexpr int32_t kMem6Writing = 4;

bool IsShown(uint32_t word, int32_t tag) { return (word & Shown(tag)) != 0; }
bool IsUsable(uint32_t word, int32_t tag) { return (word & Usable(tag)) != 0; }

uint32_t IdleWord(const TDALISEARCH& engine) {
    uint32_t word = 0;
    if (engine.LampsLost) word |= Both(dscEraseLost);
    if (engine.LampsColission) word |= Both(dscRepair);
    if (engine.LampsChange) {
        word |= Both(dscWrite) | Both(dscDiscard);
    } else if (engine.DaliACMB2->Mem6Status >= kMem6Changed) {
        word |= Both(dscWrite);
    } else {
        if (engine.AState == 1) word |= Both(dscUnlock);
        if (engine.AState == 0) word |= Both(dscLock);
        word |= kSearches;
    }
    return word;
}

// More than one of these standing in the panel puts them behind the advance button.
uint32_t WithAdvance(uint32_t word) {
    const bool reAddress = IsShown(word, dscReAddress) || IsShown(word, dscClearAllAddr);
    const int shown = int{reAddress} + int{IsShown(word, dscUnlock)} + int{IsShown(word, dscLock)} +
                      int{IsShown(word, dscEraseLost)};
    return shown > 1 ? word | Both(dscAdvance) : word;
}

}  // namespace

TDaliSearchState DaliSearchControlWord(const TDALISEARCH& engine) {
    TDaliSearchState s;
    if (!engine.DaliACObject) {
        s.noChannel = true;
        return s;
    }
    if (TRF868SnifferKernel* layer = Ctx().snifferKernel; layer && !layer->ComOpened()) {
        s.word = kDaliSearchConnectionLost;
        s.reconnect = TDaliReconnect::Interface;
        return s;
    }
    const bool sessionUp = !engine.Prvek || engine.Prvek->CMDIState < stCMDILost;
    if (!sessionUp && engine.AttemptsToCon >= kGivenUp) {
        s.word = kDaliSearchConnectionLost;
        s.reconnect = TDaliReconnect::Device;
        return s;
    }
    // Nothing can be started before the driver is known: its state decides the searches offered,
    // and the engine steps only once it was read (the bar says that it is being read).
    if (!engine.ChannelStateKnown()) {
        s.busy = true;
        return s;
    }
    if (engine.AState >= 2 || engine.DaliACMB2->Mem6Status >= kMem6Writing) {
        s.word = Both(dscStop);
        s.busy = true;
        return s;
    }
    s.word = WithAdvance(IdleWord(engine));
    return s;
}

TDaliSearchLook DaliSearchLook(uint32_t word) {
    TDaliSearchLook look;
    for (int32_t tag = 0; tag < dscCount; ++tag)
        look.buttons[static_cast<size_t>(tag)] = {IsShown(word, tag), IsUsable(word, tag)};
    for (const int32_t tag : {dscLock, dscUnlock, dscEraseLost, dscRepair})
        look.menu[static_cast<size_t>(tag)] = {IsShown(word, tag), IsUsable(word, tag)};
    // The re-addressing action is reached through the advance menu while the button stands.
    if (IsShown(word, dscAdvance)) {
        look.buttons[dscReAddress].visible = false;
        look.buttons[dscClearAllAddr].visible = false;
    }
    bool placeTaken = false;
    for (const int32_t tag : {dscRepair, dscEraseLost, dscUnlock, dscLock}) {
        TDaliControlLook& button = look.buttons[static_cast<size_t>(tag)];
        button.visible = button.visible && !placeTaken;
        placeTaken = placeTaken || button.visible;
    }
    // A variable item stands for both columns of its slot.
    for (int32_t slot = 0; slot < 3; ++slot) {
        const int32_t without = DaliVariableButton(slot, false).tag;
        const int32_t with = DaliVariableButton(slot, true).tag;
        const TDaliControlLook either{IsShown(word, without) || IsShown(word, with),
                                      IsUsable(word, without) || IsUsable(word, with)};
        look.menu[static_cast<size_t>(without)] = look.menu[static_cast<size_t>(with)] = either;
    }
    return look;
}

TDaliVariableButton DaliVariableButton(int32_t slot, bool withAddressCache) {
    static constexpr TDaliVariableButton kWithout[] = {
        {dscShort, "DALIConfig/SShort"}, {dscNew, "DALIConfig/SNew"}, {dscReAddress, "DALIConfig/SReAddress"}};
    static constexpr TDaliVariableButton kWith[] = {{dscShortRead, "DALIConfig/SShortRead"},
                                                    {dscScan, "DALIConfig/SScan"},
                                                    {dscClearAllAddr, "DALIConfig/SClearAllAddr"}};
    if (slot < 0 || slot > 2) return {};
    return withAddressCache ? kWith[slot] : kWithout[slot];
}

std::string DaliSearchCaptionKey(int32_t tag) {
    switch (tag) {
    case dscLock: return "DALIConfig/SLockBt";
    case dscStop: return "DALIConfig/StopBt";
    case dscUnlock: return "DALIConfig/SUnlockBt";
    case dscEraseLost: return "DALIConfig/RemoveLampsBtn";
    case dscWrite: return "DALIConfig/WriteGroupChangesBtn";
    case dscDiscard: return "DALIConfig/DiscardGroupChangesBtn";
    case dscRepair: return "DALIConfig/RepareGroups";
    default: return {};
    }
}
