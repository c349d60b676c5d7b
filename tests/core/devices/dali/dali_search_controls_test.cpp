/*
 * Checks the path from engine state to panel: DaliSearchControlWord condenses the engine, its
 * device and the transceiver into a word plus flags, and DaliSearchLook turns that word into
 * visible and enabled marks for buttons and menu items. Each case builds a fresh rig, puts the
 * engine into one state and compares sets of control tags. Lost connections and a missing DALI
 * object are checked separately because they override the usual offer. The last test covers the
 * re-addressing buttons, which depend only on a slot and the driver's address cache.
 */
#include "core/devices/dali/dali_search_controls.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/devices/dali/dali_search.h"
#include "core/model/program_context.h"
#include "core/radio/sniffer_kernel.h"
#include "tests/core/devices/dali/dali_engine_rig.h"

namespace VORNA_UNITY_ID {

// Which buttons and menu items the DALI search panel offers for the engine's state: the shared
// places, the advance button and menu, the write-back of pending changes, the busy engine, the
// lost device and transceiver, and the re-addressing buttons by the gateway's driver.

namespace {

using Tags = std::set<int32_t>;

// Makes a lamp look found and unchanged. The address byte is 2 * index + 1, so lamp 4 gets 9, and
// Groups equals GroupsRead because a difference between them counts as a pending change.
void Present(TDaliLamp& lamp, uint32_t groups = 0) {
    lamp.ShortAddr = static_cast<uint8_t>(lamp.index * 2 + 1);
    lamp.ConfigState = 3;
    lamp.Groups = lamp.GroupsRead = groups;
}

// Gateway tables of two records: A1 in group 1, or both empty.
std::vector<uint8_t> GearTable() { return Mem6Image(40, {{10, {16, 2}}, {16, {0x00, 0, 0x83, 0}}}); }
std::vector<uint8_t> EmptyTable() { return Mem6Image(40, {{10, {16, 2}}}); }

// Collects the tags whose chosen flag is set. Passing the flag as a member pointer lets one walk
// serve both visible and enabled, and sets make the comparison independent of panel order.
Tags Where(const std::array<TDaliControlLook, dscCount>& looks, bool TDaliControlLook::*what) {
    Tags tags;
    for (int32_t t = 0; t < dscCount; ++t)
        if (looks[static_cast<size_t>(t)].*what) tags.insert(t);
    return tags;
}

// Pending work narrows the offer: a changed lamp or link table hides the lock, search and menu
// entries until it is written or discarded, and a running job leaves only stop.
TEST(DaliSearchControls, ThePanelOffersWhatTheEngineStateAllows) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas capture nothing and reach the state only
        // through the rig and engine they are given.
        void (*prepare)(DaliEngineRig&, TDALISEARCH&);
        Tags buttons;  // visible and enabled
        Tags menu;
        bool busy;
    };
    // The menu lists all six searches, while the panel has room for four. Re-addressing and
    // clearing all addresses are reached through the advance menu only.
    const Tags searches{dscShort, dscNew, dscReAddress, dscShortRead, dscScan, dscClearAllAddr};
    // Takes the first set by value, so the shared set of searches is never changed by a case.
    const auto with = [](Tags a, const Tags& b) { return a.insert(b.begin(), b.end()), a; };
    const Case cases[] = {
        {"idle in normal mode: lock, the searches, re-addressing behind the advance button",
         [](DaliEngineRig&, TDALISEARCH&) {}, {dscLock, dscShort, dscNew, dscShortRead, dscScan, dscAdvance},
         with({dscLock}, searches), false},
        {"idle in configuration mode: unlock instead of lock",
         [](DaliEngineRig&, TDALISEARCH& e) { e.AState = 1; },
         {dscUnlock, dscShort, dscNew, dscShortRead, dscScan, dscAdvance}, with({dscUnlock}, searches), false},
        {"only a pending lamp change: write and discard, nothing else",
         [](DaliEngineRig&, TDALISEARCH& e) {
             // The order matters: Present sets both group fields to 0x0100, and the assignment
             // after it makes Groups differ from GroupsRead, which is the pending change.
             Present(*e.Lamp(4), 0x0100);
             e.Lamp(4)->Groups = 0x0300;
         },
         {dscWrite, dscDiscard}, {}, false},
        {"lost lamps and a group collision: repair takes the place, erasing goes into the menu",
         [](DaliEngineRig& rig, TDALISEARCH& e) {
             // The table has to be in place before AnalyseMem6 reads it, and the lamp's groups are
             // then set to disagree with it.
             SetMem6(*rig.device, GearTable());
             e.DaliACMB2->AnalyseMem6();
             Present(*e.Lamp(1), 0x0400);  // the gateway keeps group 1
             // 13 is the address byte of lamp 6 (2 * 6 + 1). It keeps an address while its state
             // is no longer the 3 of a present lamp, and that combination makes it a lost lamp
             // that can be erased.
             e.Lamp(6)->ShortAddr = 13;
             e.Lamp(6)->ConfigState = 1;  // no longer answers
         },
         {dscRepair, dscShort, dscNew, dscShortRead, dscScan, dscAdvance},
         with({dscLock, dscEraseLost, dscRepair}, searches), false},
        {"a changed link table alone: write",
         [](DaliEngineRig& rig, TDALISEARCH& e) {
             SetMem6(*rig.device, EmptyTable());
             // The state is set before the analysis so that the table is taken in as changed. No
             // lamp differs here, hence write without discard.
             rig.device->MemType6.State = msChange;
             e.DaliACMB2->AnalyseMem6();
         },
         {dscWrite}, {}, false},
        {"a link table being written: only stop",
         [](DaliEngineRig& rig, TDALISEARCH& e) {
             SetMem6(*rig.device, EmptyTable());
             e.DaliACMB2->AnalyseMem6();
             // The table is analysed once as loaded and again after the state has turned to
             // msToWrite, so the engine meets the write with a table it already knows.
             rig.device->MemType6.State = msToWrite;
             e.DaliACMB2->AnalyseMem6();
         },
         {dscStop}, {}, true},
        {"a scan running: only stop", [](DaliEngineRig&, TDALISEARCH& e) { e.AState = 4; }, {dscStop}, {}, true},
        {"a device lost for 99 attempts is still tried",
         [](DaliEngineRig& rig, TDALISEARCH& e) {
             rig.device->CMDIState = stCMDILost;
             // One short of the limit: at 100 attempts the device is given up and the panel shows
             // only the banner.
             e.AttemptsToCon = 99;
         },
         {dscLock, dscShort, dscNew, dscShortRead, dscScan, dscAdvance}, with({dscLock}, searches), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DaliEngineRig rig;
        TDALISEARCH& e = rig.Start();
        c.prepare(rig, e);
        // Runs before the control word is read, so the word is built from the state the case has
        // just prepared.
        e.GetControlAvailable(0, true, true);
        const TDaliSearchState s = DaliSearchControlWord(e);
        EXPECT_EQ(s.busy, c.busy);
        EXPECT_EQ(s.reconnect, TDaliReconnect::None);
        const TDaliSearchLook look = DaliSearchLook(s.word);
        EXPECT_EQ(Where(look.buttons, &TDaliControlLook::visible), c.buttons);
        // Enabled is wider than visible: a button's enabled mark also covers what the menu offers.
        // Where the menu is empty the two sets are the same.
        EXPECT_EQ(Where(look.buttons, &TDaliControlLook::enabled), with(c.buttons, Where(look.menu, &TDaliControlLook::enabled)))
            << "a button hidden in a shared place or behind the advance button stays usable through the menu";
        EXPECT_EQ(Where(look.menu, &TDaliControlLook::visible), c.menu);
    }
}

// A lost or locked device counts as out of reach only from 100 attempts on, whereas a closed
// transceiver counts at once, with 0 attempts. The banner differs accordingly between device and
// interface.
TEST(DaliSearchControls, AGatewayOutOfReachShowsOnlyTheBanner) {
    struct Case {
        const char* name;
        bool interfaceClosed;
        TCMDIState session;
        int32_t attempts;
        TDaliReconnect reconnect;
    };
    const Case cases[] = {
        {"the device given up after 100 attempts", false, stCMDILost, 100, TDaliReconnect::Device},
        {"a locked device given up", false, stCMDIDeviceLock, 100, TDaliReconnect::Device},
        {"the transceiver closed", true, stCMDIOff, 0, TDaliReconnect::Interface},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DaliEngineRig rig;
        TDALISEARCH& e = rig.Start();
        e.AState = 4;  // even a running scan shows no stop button then
        rig.device->CMDIState = c.session;
        e.AttemptsToCon = c.attempts;
        // A sniffer layer over a null kernel plays the closed transceiver. It lives on the stack
        // of this iteration, so the context must let go of its pointer before the iteration ends.
        TRF868SnifferKernel layer(static_cast<TRF868ComKernel*>(nullptr));
        if (c.interfaceClosed) Ctx().snifferKernel = &layer;
        const TDaliSearchState s = DaliSearchControlWord(e);
        Ctx().snifferKernel = nullptr;
        EXPECT_EQ(s.word, kDaliSearchConnectionLost);
        EXPECT_EQ(s.reconnect, c.reconnect);
        // The connection outranks the scan: AState 4 would mean busy on a reachable gateway.
        EXPECT_FALSE(s.busy);
        const TDaliSearchLook look = DaliSearchLook(s.word);
        EXPECT_TRUE(Where(look.buttons, &TDaliControlLook::visible).empty());
        EXPECT_TRUE(Where(look.menu, &TDaliControlLook::visible).empty());
    }
}

// Without a DALI object there is no channel to search, so the word stays 0, which differs from the
// connection-lost word and asks for no reconnect banner.
TEST(DaliSearchControls, ADeviceWithoutDaliObjectOffersNothing) {
    DaliEngineRig rig(DaliDeviceSpec{}.Apps(0).WithAC(false));
    TDALISEARCH& e = rig.Start();
    const TDaliSearchState s = DaliSearchControlWord(e);
    EXPECT_TRUE(s.noChannel);
    EXPECT_EQ(s.word, 0u);
}

// Three places on the panel change their meaning with the cache: slot 0 is tag 3 without it and
// tag 6 with it. Tag and caption must switch together, or a button would run another action than
// its label says.
TEST(DaliSearchControls, TheReAddressingButtonsFollowTheDriversAddressCache) {
    struct Case {
        bool cache;
        TDaliVariableButton expected[3];
    };
    const Case cases[] = {
        {false, {{3, "DALIConfig/SShort"}, {4, "DALIConfig/SNew"}, {5, "DALIConfig/SReAddress"}}},
        {true, {{6, "DALIConfig/SShortRead"}, {7, "DALIConfig/SScan"}, {8, "DALIConfig/SClearAllAddr"}}},
    };
    for (const Case& c : cases)
        for (int32_t slot = 0; slot < 3; ++slot) {
            const TDaliVariableButton b = DaliVariableButton(slot, c.cache);
            EXPECT_EQ(b.tag, c.expected[slot].tag) << slot;
            // Comparing through std::string checks the characters of the key, not the address of a
            // literal.
            EXPECT_EQ(std::string(b.captionKey), c.expected[slot].captionKey) << slot;
        }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
