// Which objects a device tree shows.
#include "core/workspace/tree_filter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "core/model/app_mode_flags.h"
#include "core/model/element.h"
#include "core/model/list_membership.h"
#include "core/model/object.h"
#include "core/model/program_context.h"

namespace VORNA_UNITY_ID {

namespace {

// A transmitter: every object reports a message type.
class Transmitter final : public TTOLKElement {
public:
    // A null object answers -1, so an object counts as having a message type just when it exists.
    int32_t DejTyp(const TTOLKObject* Kanal, bool /*ObjMsgType*/) override { return Kanal ? 1 : -1; }
};

// The defaults describe a real device that passes when both the input and the output switch are
// on. A case therefore changes just the fields it is about, and a rejection can be traced to that
// change.
struct DeviceSpec {
    int32_t id = 0x9A0001;
    int32_t objType = 1;
    int32_t objIndex = 0;
    std::vector<uint8_t> config;
    uint32_t place = 0;
    uint32_t groups = 0;
    int32_t arrayIdent = laReal;
    bool transmitter = true;
    bool linkMemory = false;
};

// Builds a fresh device from the description and hands it to the caller. The counts are set before
// CheckObjectCount, and the object is looked up after it. The looked-up pointer is used without a
// test, so objIndex has to name an existing object; the cases use 0 and 2.
std::unique_ptr<TTOLKElement> Device(const DeviceSpec& s) {
    std::unique_ptr<TTOLKElement> e = s.transmitter ? std::make_unique<Transmitter>() : std::make_unique<TTOLKElement>();
    e->ID = s.id;
    e->Platny = true;
    e->ArrayIdent = s.arrayIdent;
    e->CMDIMode = cmdiNormal;
    e->ObjNum = 3;
    e->IDNum = 3;
    e->CheckObjectCount(true, true, false);
    // Assigning Mem fills the buffer alone, so Length is set beside it to the same 64 bytes. This
    // block is what separates a linkable output from the rejected default device.
    if (s.linkMemory) {
        e->MemTx.Mem.assign(64, 0xFF);
        e->MemTx.Length = 64;
    }
    TTOLKObject* o = e->ObjectOfIndex(s.objIndex);
    o->ObjType = s.objType;
    o->MemConfig = s.config;
    // Place and groups go into the object's tree cache, from which the user criteria are judged.
    // The middle value is 0 throughout, which is why the cases on device groups treat the device
    // as one of group 0.
    o->TreeCacheSetFilterData(s.place, 0, s.groups);
    return e;
}

// filter may be null. The filter then runs with just its constructor arguments, leaving its user
// criteria as constructed.
struct Case {
    const char* name;
    DeviceSpec device;
    std::function<void(TTOLKTreeFilter&)> filter;
    bool passes;
};

// The filter is taken by value, so what a case changes in it does not reach the next case, and one
// constant filter can serve a whole table. The device lives until the end of the call, which keeps
// the tested object's pointer valid.
void Check(const Case& c, TTOLKTreeFilter f) {
    SCOPED_TRACE(c.name);
    if (c.filter) c.filter(f);
    auto e = Device(c.device);
    EXPECT_EQ(f.ViewFilterPass(e->ObjectOfIndex(c.device.objIndex)), c.passes);
}

// Leaving out config gives an object with an empty configuration, which the rules on disabled
// objects do not hide.
DeviceSpec Typed(int32_t id, int32_t objType, std::vector<uint8_t> config = {}) {
    DeviceSpec s;
    s.id = id;
    s.objType = objType;
    s.config = std::move(config);
    return s;
}

TEST(TreeFilter, InputAndOutputSwitches) {
    const auto inputsOnly = TTOLKTreeFilter(laProject, true, false, false);
    // The IDs show which bits decide. $930001 still counts as the range's top $930000, so the low
    // bits are dropped before comparing. Bit 15 is kept: $938001 becomes $938000, lies above the
    // top and passes. In the same way $8C0001 is excluded and $8C8001 is not.
    const Case inputs[] = {
        {"an object of no message type", [] { DeviceSpec s; s.transmitter = false; return s; }(), nullptr, false},
        {"a source by its configuration", Typed(0x920000, 1, {0x01, 0x90}), nullptr, true},
        {"below type 64 no source", Typed(0x5A0001, 63), nullptr, false},
        {"type 64 of an ordinary family", Typed(0x5A0001, 64), nullptr, true},
        {"family 9A lies in $980000..$9F0000", Typed(0x9A0001, 64), nullptr, false},
        {"family 92 excluded", Typed(0x920001, 64), nullptr, false},
        {"family 93 is the range's top, included", Typed(0x930001, 64), nullptr, false},
        {"$938000 lies beyond the range", Typed(0x938001, 64), nullptr, true},
        {"$8C0000 excluded", Typed(0x8C0001, 70), nullptr, false},
        {"$8C8000 is not $8C0000", Typed(0x8C8001, 70), nullptr, true},
        {"$DF0000 excluded", Typed(0xDF0001, 70), nullptr, false},
        {"$AD8000 inside $AD0000..$AE0000", Typed(0xAD8001, 70), nullptr, false},
    };
    for (const Case& c : inputs) Check(c, inputsOnly);

    // The second constructor argument admits inputs and the third outputs. Here the default device
    // fails although nothing hides it, because an output needs link memory.
    const auto outputsOnly = TTOLKTreeFilter(laProject, false, true, false);
    DeviceSpec linked;
    linked.linkMemory = true;
    // Copied from the linkable output with just the object type changed, so its rejection comes
    // from type 8 and not from missing memory.
    DeviceSpec dali = linked;
    dali.objType = 8;
    const Case outputs[] = {
        {"no link memory", DeviceSpec{}, nullptr, false},
        {"a linkable output", linked, nullptr, true},
        {"a DALI controller object takes no links", dali, nullptr, false},
    };
    for (const Case& c : outputs) Check(c, outputsOnly);

    Check({"neither switch", DeviceSpec{}, nullptr, false}, TTOLKTreeFilter(laProject, false, false, false));
    DeviceSpec found;
    // laProject covers the default laReal but not laSearch100, so the device is rejected with both
    // switches on.
    found.arrayIdent = laSearch100;
    Check({"a device outside the lists", found, nullptr, false}, TTOLKTreeFilter(laProject, true, true, false));
    EXPECT_FALSE(TTOLKTreeFilter(laProject, true, true, false).ViewFilterPass(nullptr));
}

// The first configuration byte is the type and bit $80 of the second is the enabled bit. {4, $00}
// is hidden and {83, $80} shown. With one byte there is no second one to test, so {4} passes.
TEST(TreeFilter, DisabledObjectsStayHidden) {
    const Case cases[] = {
        {"type 4 without the enabled bit", Typed(0x9A0001, 1, {4, 0x00}), nullptr, false},
        {"type 83 enabled", Typed(0x9A0001, 1, {83, 0x80}), nullptr, true},
        {"a one-byte configuration is not looked at", Typed(0x9A0001, 1, {4}), nullptr, true},
        {"type 8 hidden without the debug functions", Typed(0x9A0001, 1, {8, 0x80}), nullptr, false},
        {"family $E0 object type 92", Typed(0xE00001, 92, {1, 0x00}), nullptr, false},
        {"family $E0 object type 92 enabled", Typed(0xE00001, 92, {1, 0x80}), nullptr, true},
        {"family $E0 object type 91", Typed(0xE00001, 91, {1, 0x00}), nullptr, true},
    };
    for (const Case& c : cases) Check(c, TTOLKTreeFilter(laProject, true, true, false));
    DeviceSpec third = Typed(0xE00001, 1);
    // Index 2 is the third object. Its type 1 and empty configuration would pass elsewhere, so the
    // position within family $E0 is what hides it.
    third.objIndex = 2;
    Check({"family $E0 from the third object on", third, nullptr, false}, TTOLKTreeFilter(laProject, true, true, false));

    // The fourth constructor argument selects the short rule, which ignores a missing enabled bit
    // but not type 8.
    const TTOLKTreeFilter shortRule(laProject, true, true, true);
    Check({"the short rule keeps type 4", Typed(0x9A0001, 1, {4, 0x00}), nullptr, true}, shortRule);
    Check({"the short rule still hides type 8", Typed(0x9A0001, 1, {8, 0x00}), nullptr, false}, shortRule);

    // The flag sits in the shared context and stays on for the rest of the test, so the checks
    // that expect type 8 to be hidden have to come before this line.
    Ctx().appModeFlags.DbgFcnEn = 1;
    Check({"type 8 shown with the debug functions", Typed(0x9A0001, 1, {8, 0x00}), nullptr, true}, shortRule);
    Check({"also by the long rule", Typed(0x9A0001, 1, {8, 0x00}), nullptr, true},
        TTOLKTreeFilter(laProject, true, true, false));
}

TEST(TreeFilter, UserCriteria) {
    DeviceSpec placed;
    placed.place = 0x00010203;
    placed.groups = 0x0100;
    DeviceSpec unplaced;
    // The mask picks the part of the place that is compared: $00010203 & $00FFFF00 gives
    // $00010200, which equals PlaceID. With PlaceID $00010300 the same device fails.
    const auto placeFilter = [](TTOLKTreeFilter& f) {
        f.Enabled = true;
        f.WithPlaceEnabled = true;
        f.PlaceMask = 0x00FFFF00;
        f.PlaceID = 0x00010200;
    };
    // Runs the place criteria first and the case's own change after them, so the change can
    // overwrite a value such as PlaceID. Both functions are captured by copy because the returned
    // one outlives this call.
    const auto with = [placeFilter](std::function<void(TTOLKTreeFilter&)> more) {
        return [placeFilter, more](TTOLKTreeFilter& f) {
            placeFilter(f);
            more(f);
        };
    };
    DeviceSpec bit15 = placed;
    bit15.id = 0x9A8001;
    // The group masks need one common bit: $0100 & $0300 is not zero and passes, $0100 & $0400 is
    // zero and fails.
    const Case cases[] = {
        {"the place's section and floor match", placed, placeFilter, true},
        {"another floor", placed, with([](TTOLKTreeFilter& f) { f.PlaceID = 0x00010300; }), false},
        {"criteria not in force", placed, [](TTOLKTreeFilter& f) { f.PlaceID = 0x00FF0000; }, true},
        {"no place needs WithoutPlaceEnabled", unplaced, placeFilter, false},
        {"no place allowed", unplaced, with([](TTOLKTreeFilter& f) { f.WithoutPlaceEnabled = true; }), true},
        {"only without place", placed,
         [](TTOLKTreeFilter& f) {
             f.Enabled = true;
             f.WithoutPlaceEnabled = true;
         },
         false},
        {"a shared group", placed, with([](TTOLKTreeFilter& f) { f.GroupsMask = 0x0300; }), true},
        {"no shared group", placed, with([](TTOLKTreeFilter& f) { f.GroupsMask = 0x0400; }), false},
        {"device group table", placed,
         [](TTOLKTreeFilter& f) {
             f.Enabled = true;
             f.DevicegroupEnabled = true;
             f.DeviceGroup[1] = 1;
         },
         false},
        {"device group 0 selected", placed,
         [](TTOLKTreeFilter& f) {
             f.Enabled = true;
             f.DevicegroupEnabled = true;
             // Bit 0 of a table entry means selected: $81 has it and passes, while the $80 of the
             // object type case below does not. No place switch is on here, and the placed device
             // still passes.
             f.DeviceGroup[0] = 0x81;
         },
         true},
        {"family table", placed,
         [](TTOLKTreeFilter& f) {
             f.Enabled = true;
             f.FCEnabled = true;
             f.FC[0x9A] = 1;
         },
         true},
        {"family with bit 15 has its own entry", bit15,
         [](TTOLKTreeFilter& f) {
             f.Enabled = true;
             f.FCEnabled = true;
             f.FC[0x9A] = 1;
         },
         false},
        {"its entry", bit15,
         [](TTOLKTreeFilter& f) {
             f.Enabled = true;
             f.FCEnabled = true;
             // Bit 15 of the ID adds 256 to the family's index. $9A8001 uses entry $9A + 256 =
             // 410, while $9A0001 uses entry 154.
             f.FC[0x9A + 256] = 1;
         },
         true},
        {"object type table, present but not selected", placed,
         [](TTOLKTreeFilter& f) {
             f.Enabled = true;
             f.ObjectTypeEnabled = true;
             f.ObjectType[1] = 0x80;
         },
         false},
    };
    for (const Case& c : cases) Check(c, TTOLKTreeFilter(laProject, true, true, false));
}

}  // namespace

}  // namespace VORNA_UNITY_ID
