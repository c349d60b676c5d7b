#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/model/element.h"
#include "core/model/list_membership.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/model/setting_map.h"
#include "core/model/unread_change.h"
#include "core/setup/retr_choice.h"

// A change made in a device's setup before anything of the device was read is held back; the
// read that comes later lays it over the device's own bytes setting by setting, where the
// device's class says its settings lie. The rig makes a change once on a found device never read
// (the program's bytes), lets the read bring a device image that holds a value other than the
// program's in every setting, and compares what the read leaves with the same change made on
// the device's image itself: the settings the change changed are the user's, every other the
// device's, whatever map the class gives.

// A click on the repeater box or list of a setup page, the list filled with every entry; the
// entry is named by its value. `target` is the setup shadow or a value of bytes 29-31 a page keeps.
template <class Target>
void ClickRetrEntry(Target& target, TRetrChoice::Sender sender, bool checked, int32_t entryValue) {
    TRetrChoice choice;
    choice.Init("factory");
    choice.FillAll();
    int32_t index = -1;
    for (size_t i = 0; i < choice.Entries().size(); ++i)
        if (choice.Entries()[i].value == entryValue) index = static_cast<int32_t>(i);
    choice.Click(target, sender, checked, index);
}

// One edit operation of a setup model, made on an element and written back into it as its OK
// writes it.
struct TSetupChange {
    std::string what;
    std::function<void(TTOLKElement&)> make;
    // What the device holds for the setting the change sets, where the common device image holds
    // the change's own value (a switch has two values: the program's and the device's).
    std::function<void(TTOLKElement&)> deviceHolds = nullptr;
};

struct SettingMapRig {
    // The device as the program holds it before any read, and what the device itself holds.
    std::function<std::unique_ptr<TTOLKElement>()> programs;
    std::function<void(TTOLKElement&)> devices;
    // Memories laid over setting by setting; the others a change must leave alone.
    std::vector<int32_t> memories = {kMemBase, kMemConfig, kMemScene, kMemLowBat, kMemType6, kMemServis};

    static std::string Hex(const std::vector<uint8_t>& bytes) {
        std::string text;
        char pair[4];
        for (const uint8_t b : bytes) {
            std::snprintf(pair, sizeof pair, "%02X ", b);
            text += pair;
        }
        return text;
    }

    // What the lay-over used to make: every bit the change changed the change's, every other
    // the device's, so that a number became one neither chose.
    static std::vector<uint8_t> BitByBit(const std::vector<uint8_t>& device, const std::vector<uint8_t>& base,
                                         const std::vector<uint8_t>& made) {
        std::vector<uint8_t> laid = device;
        for (size_t i = 0; i < laid.size() && i < base.size() && i < made.size(); ++i) {
            const auto changed = static_cast<uint8_t>(base[i] ^ made[i]);
            laid[i] = static_cast<uint8_t>((laid[i] & ~changed) | (made[i] & changed));
        }
        return laid;
    }

    // A found device none of whose memories or configurations was ever read.
    static void AsFoundNeverRead(TTOLKElement& e) {
        e.Platny = true;
        e.ArrayIdent = laReal;
        for (int32_t id = kMemBase; id < kMemDiagLog; ++id) {
            TTOLKMem* mem = e.GetMemP(id);
            if (!mem) continue;
            mem->ReadDate = 0;
            mem->State = mem->Length > 0 ? msKnown : 0;
        }
        for (TTOLKObject* o = e.Objects.get(); o; o = o->Next()) {
            o->ConfigTaken = false;
            o->MemConfigState = 0;
        }
    }

    // Marked to be written, or changed without a mark (a setup that records a setting of the
    // project's only): a read requested then meets the change as well.
    static bool Changed(int32_t state, const std::vector<uint8_t>& base, const std::vector<uint8_t>& now) {
        return (state & msChangePending) != 0 || (!base.empty() && base != now);
    }
    static int32_t ReadState(int32_t state) { return (state & msChangePending) != 0 ? state : msPresent; }

    static const TTOLKObject* ObjectOf(const TTOLKElement& e, int32_t index) {
        for (const TTOLKObject* o = e.Objects.get(); o; o = o->Next())
            if (o->Index == index) return o;
        return nullptr;
    }

    // Checks each change; answers whether the old lay-over bit by bit gets some change wrong.
    bool Check(const std::vector<TSetupChange>& changes) const {
        bool bitByBitWrong = false;
        for (const TSetupChange& change : changes) {
            SCOPED_TRACE(change.what);
            std::unique_ptr<TTOLKElement> unread = programs();
            AsFoundNeverRead(*unread);
            KeepUnreadBases(*unread);
            change.make(*unread);
            std::unique_ptr<TTOLKElement> device = programs();
            devices(*device);
            if (change.deviceHolds) change.deviceHolds(*device);
            std::unique_ptr<TTOLKElement> expected = programs();
            devices(*expected);
            if (change.deviceHolds) change.deviceHolds(*expected);
            change.make(*expected);
            bool reached = false;

            for (const int32_t id : memories) {
                SCOPED_TRACE(MemDebugName(id));
                TTOLKMem& mem = *unread->GetMemP(id);
                const std::vector<uint8_t>& own = device->GetMemP(id)->Mem;
                const std::vector<uint8_t>& want = expected->GetMemP(id)->Mem;
                if (!Changed(mem.State, mem.Unread.base, mem.Mem)) {
                    EXPECT_EQ(Hex(own), Hex(want)) << "changed on the device's bytes only";
                    continue;
                }
                reached = true;
                const std::vector<uint8_t> base = mem.Unread.base;
                const std::vector<uint8_t> made = mem.Mem;
                if (!HoldAsideForRead(mem.Unread, mem.Mem, ReadState(mem.State))) {
                    ADD_FAILURE() << "the change was not held back";
                    continue;
                }
                mem.Mem = own;
                const TUnreadMeeting met =
                    MeetUnreadChange(mem.Unread, mem.Mem, SettingsOfMemory(*unread, id, mem.Unread, mem.Mem));
                EXPECT_NE(met, TUnreadMeeting::GivenUp) << "the class names no setting for a bit the change changed";
                EXPECT_EQ(Hex(mem.Mem), Hex(want));
                if (BitByBit(own, base, made) != want) bitByBitWrong = true;
            }
            for (TTOLKObject* o = unread->Objects.get(); o; o = o->Next()) {
                SCOPED_TRACE("object " + std::to_string(o->Index));
                const TTOLKObject* own = ObjectOf(*device, o->Index);
                const TTOLKObject* want = ObjectOf(*expected, o->Index);
                if (!own || !want) continue;
                if (!Changed(o->MemConfigState, o->ConfigUnread.base, o->MemConfig)) {
                    EXPECT_EQ(Hex(own->MemConfig), Hex(want->MemConfig)) << "changed on the device's bytes only";
                    continue;
                }
                reached = true;
                const std::vector<uint8_t> base = o->ConfigUnread.base;
                const std::vector<uint8_t> made = o->MemConfig;
                if (!HoldAsideForRead(o->ConfigUnread, o->MemConfig, ReadState(o->MemConfigState))) {
                    ADD_FAILURE() << "the change was not held back";
                    continue;
                }
                o->MemConfig = own->MemConfig;
                const TUnreadMeeting met = MeetUnreadChange(o->ConfigUnread, o->MemConfig, SettingsOfConfig(*o));
                EXPECT_NE(met, TUnreadMeeting::GivenUp) << "the class names no setting for a bit the change changed";
                EXPECT_EQ(Hex(o->MemConfig), Hex(want->MemConfig));
                if (BitByBit(own->MemConfig, base, made) != want->MemConfig) bitByBitWrong = true;
            }
            EXPECT_TRUE(reached) << "the change reached no memory and no configuration";
        }
        return bitByBitWrong;
    }
};
