/*
 * Checks which link actions are offered for a combination of source, target, existing record and
 * view direction. A fixture builds small devices with prepared link memory, and a table passes
 * their objects, devices and groups to GetLinkActionFlags. The resulting mask is compared in its
 * text form, so a failing row shows both the hexadecimal value and the names of the bits. The
 * record list of a device must be built from its memory before records are looked up in it.
 */
#include "core/model/link_action_rules.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "core/model/element.h"
#include "core/model/list_membership.h"
#include "core/model/tree_group_children.h"
#include "tests/support/link_test_devices.h"

namespace VORNA_UNITY_ID {

namespace {

// A device whose objects report their message type as configuration byte 0, input and output alike.
class TypedDevice : public TTOLKElement {
public:
    // Ignores the direction argument, so a test sets an object's type through its configuration
    // alone. A null object or an empty configuration gives -1 instead of reading byte 0.
    int32_t DejTyp(const TTOLKObject* Kanal, bool /*ObjMsgType*/) override {
        return Kanal && !Kanal->MemConfig.empty() ? Kanal->MemConfig[0] : -1;
    }
};

std::unique_ptr<TypedDevice> Device(int32_t id, std::vector<std::vector<uint8_t>> objectConfigs) {
    return link_test_devices::Device<TypedDevice>(id, std::move(objectConfigs));
}

// A receiver with outputs of message type 2 (object 0 marked as the automatic target) and the
// destination, priority, retransmission and type-2 capabilities.
std::unique_ptr<TypedDevice> Receiver(int32_t id, int32_t memLength) {
    // Two outputs share type 2 and the third has type 5, so that one device serves the rows for
    // the same type and for another type.
    auto e = Device(id, {{2, 0x80}, {2, 0x00}, {5, 0x00}});
    e->FWVer = 1;
    e->FWAbleFnc = 0x1000 | 0x400 | 0x200 | 0x10100;
    link_test_devices::SetLinkMemory(*e, memLength);
    return e;
}

using link_test_devices::PutRecord;

TTOLKTxRec* RecordAt(TTOLKElement& e, int32_t addr) { return e.GetTxRecByAddr(addr, false, nullptr); }

// A tree group node over a few objects.
class GroupNode : public TEIOClass, public ITreeGroupChildren {
public:
    GroupNode() { EIOValue = 0x100; }
    // Returns the first match in vector order, or null if nothing matches. The entries are
    // dereferenced without a test, so the vector must not hold null.
    TTOLKObject* FindObjectUnder(const std::function<bool(TTOLKObject&)>& match) const override {
        for (TTOLKObject* o : objects)
            if (match(*o)) return o;
        return nullptr;
    }
    // Pointers to objects that belong to the devices; the devices must outlive their use through
    // the group.
    std::vector<TTOLKObject*> objects;
};

constexpr int32_t kTx = 0x551230;

struct Fixture {
    // The members declared below are already built when this body runs, so their objects and link
    // memory can be used here. Records lie 16 bytes apart; the flag byte 0x82 is an enabled record
    // of type 2, and 0xC2 adds the lock bit 0x40.
    Fixture() {
        // Records at 0 (plain link to output 0), 16 (the same, locked), 32 (retransmission),
        // 48 (destination record of another transmitter), 64 (object link); 80.. free.
        PutRecord(*receiver, 0, kTx, 0x82, 0x01, 0x00);
        PutRecord(*receiver, 16, kTx, 0xC2, 0x01, 0x00);
        PutRecord(*receiver, 32, kTx, 0x82, 0x00, 0x01);
        PutRecord(*receiver, 48, 0x771234, 0x8D, 0x00, 0x00);
        PutRecord(*receiver, 64, 0x661234, 0x8F, 0x00, 0x00);
        // Comes after the records are written, because the record list is made from these bytes;
        // RecordAt then finds the records by address.
        receiver->UpdateTxRecMem(-2, 0);
        PutRecord(*full, 0, kTx, 0x82, 0x01, 0x00);
        // The second record uses up the 32 bytes of link memory (2 * 16). With no free place left,
        // the "full link memory" row loses NewTx, Copy, Clone and Move but keeps Edit and Del.
        PutRecord(*full, 16, kTx, 0x82, 0x02, 0x00);
        full->UpdateTxRecMem(-2, 0);
        PutRecord(*spare, 0, kTx, 0x82, 0x01, 0x00);
        spare->UpdateTxRecMem(-2, 0);
        // The bytes still hold a link of the same transmitter, but the deleted state outweighs
        // them: the row expects neither RecSameID nor Edit and Del, just what a new link offers.
        spare->FirstTxRec()->State = trsDELE;
        untyped->Platny = true;
        // The object count is set before CheckObjectCount, since object 0 is fetched from this
        // device later.
        untyped->ObjNum = 1;
        untyped->CheckObjectCount(true, true, false);
        // The transmitter comes second, behind a device with another ID, so the group is not
        // represented by its first object alone.
        group.objects = {other->ObjectOfIndex(0), transmitter->ObjectOfIndex(0)};
        outputs.objects = {receiver->ObjectOfIndex(1), spare->ObjectOfIndex(0)};
    }
    std::unique_ptr<TypedDevice> transmitter = Device(kTx, {{2}});
    // Type 13 makes the source a destination: its row expects InTxDest where a type 2 source gives
    // InTxState.
    std::unique_ptr<TypedDevice> destination = Device(0x7A0000, {{13}});
    std::unique_ptr<TypedDevice> twoObjects = Device(0x560000, {{2}, {2}});
    std::unique_ptr<TypedDevice> other = Device(0x559990, {{2}});  // same family as the transmitter
    std::unique_ptr<TypedDevice> receiver = Receiver(0x9A1230, 256);
    std::unique_ptr<TypedDevice> full = Receiver(0x9A2230, 32);
    std::unique_ptr<TypedDevice> noLinks = Receiver(0x9A3230, 0);
    std::unique_ptr<TypedDevice> spare = Receiver(0x9A4230, 64);
    std::unique_ptr<TTOLKElement> untyped = std::make_unique<TTOLKElement>();  // a family that gives no types
    GroupNode group;    // transmitters
    GroupNode outputs;  // outputs of other receivers
};

TEST(LinkActionRules, FixtureTable) {
    Fixture f;
    TTOLKObject* tx = f.transmitter->ObjectOfIndex(0);
    TTOLKObject* out0 = f.receiver->ObjectOfIndex(0);
    TTOLKObject* out2 = f.receiver->ObjectOfIndex(2);
    TTOLKTxRec* plain = RecordAt(*f.receiver, 0);
    TTOLKTxRec* locked = RecordAt(*f.receiver, 16);
    TTOLKTxRec* retr = RecordAt(*f.receiver, 32);
    TTOLKTxRec* dest = RecordAt(*f.receiver, 48);
    TTOLKTxRec* pair = RecordAt(*f.receiver, 64);
    // Stops the test here if a lookup failed; a null record would otherwise pass as "no record"
    // and give misleading flags.
    ASSERT_TRUE(plain && locked && retr && dest && pair);
    TTOLKTxRec* deleted = f.spare->FirstTxRec();

    struct Case {
        const char* name;
        TEIOClass* source;
        TEIOClass* target;
        // Null stands for a new link without an existing record.
        TTOLKTxRec* record;
        bool reverse;
        // The mask in hexadecimal, then the names of its bits. Source, target and record names end
        // with a comma and actions stand in brackets without one, so a row without actions ends in
        // ",)".
        const char* flags;
    };
    // The rows vary few things at a time, so neighbours explain each other. The record at address
    // 0 has nothing above it and gets no moveUP; the locked one at 16 gets both directions but
    // loses Del.
    const Case cases[] = {
        {"new link onto the marked output", tx, f.receiver.get(), nullptr, false,
         "0x0E100506 (InObj,InTxState,OutElement,OutObjAuto,[NewTx][Retr][PR])"},
        {"plain record", tx, out0, plain, false,
         "0x2FBC1256 (InObj,InTxState,OutObj,RecSameID,RecSameOT,RecFcn,"
         "[NewTx][Copy][Clone][Move][Edit][Del][Retr][PR][moveDOWN])"},
        {"locked record", tx, out0, locked, false,
         "0x3EBC1256 (InObj,InTxState,OutObj,RecSameID,RecSameOT,RecFcn,"
         "[NewTx][Copy][Clone][Move][Edit][Retr][PR][moveUP][moveDOWN])"},
        {"retranslation record", tx, out0, retr, false,
         "0x1FB04216 (InObj,InTxState,OutObj,RecSameID,RecRetr,[NewTx][Clone][Edit][Del][Retr][PR][moveUP])"},
        {"destination record, reverse view onto another device", tx, f.full.get(), dest, true,
         "0x09802506 (InObj,InTxState,OutElement,OutObjAuto,RecDEST,[Edit][Del])"},
        {"object link record", tx, out0, pair, false,
         "0x0F910206 (InObj,InTxState,OutObj,RecOBJPair,[NewTx][Edit][Del][Retr][PR])"},
        {"output of another type", tx, out2, plain, false,
         "0x2FB01216 (InObj,InTxState,OutObj,RecSameID,RecFcn,[NewTx][Clone][Edit][Del][Retr][PR][moveDOWN])"},
        {"reverse view, output of another type", tx, out2, plain, true,
         "0x2F901236 (InObj,InTxState,OutObj,RecSameID,RecSameOwn,RecFcn,[NewTx][Edit][Del][Retr][PR][moveDOWN])"},
        {"reverse view, another output of the same type", tx, f.receiver->ObjectOfIndex(1), plain, true,
         "0x2F9E1276 (InObj,InTxState,OutObj,RecSameID,RecSameOwn,RecSameOT,RecFcn,"
         "[NewTx][AddCh][Copy][Move][Edit][Del][Retr][PR][moveDOWN])"},
        {"full link memory", tx, f.full->ObjectOfIndex(0), RecordAt(*f.full, 0), false,
         "0x29801256 (InObj,InTxState,OutObj,RecSameID,RecSameOT,RecFcn,[Edit][Del][moveDOWN])"},
        {"deleted record", tx, f.spare->ObjectOfIndex(0), deleted, false,
         "0x06100206 (InObj,InTxState,OutObj,[NewTx][Retr][PR])"},
        {"destination source", f.destination->ObjectOfIndex(0), f.receiver.get(), nullptr, false,
         "0x0E10050A (InObj,InTxDest,OutElement,OutObjAuto,[NewTx][Retr][PR])"},
        {"transmitter of unknown type", f.untyped->ObjectOfIndex(0), out0, nullptr, false,
         "0x08000206 (InObj,InTxState,OutObj,)"},
        {"source device with two objects", f.twoObjects.get(), out0, nullptr, false,
         "0x08000201 (InElement,OutObj,)"},
        {"no link memory", tx, f.noLinks->ObjectOfIndex(0), nullptr, false,
         "0x00000206 (InObj,InTxState,OutObj,)"},
        {"group of transmitters", &f.group, out0, plain, false,
         "0x29AC12C0 (InOutMulti,OutObj,RecSameOT,RecFcn,[Copy][Clone][Move][Edit][Del][moveDOWN])"},
        {"reverse view onto a group of outputs", tx, &f.outputs, plain, true,
         "0x01A01096 (InObj,InTxState,InOutMulti,RecSameID,RecFcn,[Clone][Edit][Del])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LinkActionFlagsToStr(GetLinkActionFlags(c.source, c.target, c.record, c.reverse)), c.flags);
    }
}

TEST(LinkActionRules, FlagText) {
    EXPECT_EQ(LinkActionFlagsToStr(0), "0x00000000 ()");
    EXPECT_EQ(LinkActionFlagsToStr(lafUnlockedRec), "0x08000000 ()") << "the unlocked-record bit has no name";
    // The order of the OR does not matter, and the names do not follow the bit values either:
    // OutLFB (0x800) is printed before RecSameID (0x10), because target names precede record
    // names. The sum is 0x20000000 + 0x100000 + 0x800 + 0x10 + 0x1 = 0x20100811.
    EXPECT_EQ(LinkActionFlagsToStr(lafMoveDown | lafNewTx | lafRecSameID | lafOutLFB | lafInElement),
              "0x20100811 (InElement,OutLFB,RecSameID,[NewTx][moveDOWN])");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
