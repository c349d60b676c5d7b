// The four-channel regulator's setup model without a window: what the opening takes from the
// device (and warns about), which panels of the element box show, what OK writes and what it
// leaves alone, the repeater word, and the state polling on the manual clock.
#include "core/devices/lightreg/quvex_setup_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/devices/lightreg/element_quvex.h"
#include "core/model/app_mode_flags.h"
#include "core/model/element_class_type.h"
#include "core/model/language.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/actor_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int32_t kId = 0x1C0010;  // capability word 0x21E57: BM39, no PGM, no R2
// The polling test puts this value into MemStateState in place of 1, to play a device that has
// answered the request.
constexpr int32_t kStateDone = 8;

// The message list, clock and debug flag belong to a context shared by the tests, so the fixture
// resets what a test could inherit. Devices come from Device() with their memories in the read
// state, so an msChange found after Write() stems from the model under test.
class QuvexSetupModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishWith("");
        // Captions() compares whole lists, so a message left by an earlier test would fail the
        // next one.
        TestCtx().messages->shown.clear();
    }
    // Reset here as well as in the panel test, because a test that ends early on a fatal assertion
    // would otherwise leave the debug panels switched on for the tests after it.
    void TearDown() override { Ctx().appModeFlags.DbgFcnEn = 0; }

    // PIR (8 bytes), light sensor (9 bytes), then regulators of the given types (type 19: 14
    // bytes, type 20: 22 bytes, type 8: the AC object, 31 bytes), all switched on.
    static std::unique_ptr<TTOLKElementQuvex> Device(const std::vector<uint8_t>& types = {20, 20}) {
        // Object indexes follow the order of the channels: 0 is the PIR, 1 the light sensor, and
        // the given types start at 2. With the default types the regulators are therefore objects
        // 2 and 3.
        ActorDeviceSpec spec;
        spec.id = kId;
        spec.classType = ectQuvex;
        spec.fwVer = 520;
        spec.config = Bytes(16, 0);
        spec.channels = {Pattern(67, 8), Pattern(83, 9)};
        for (uint8_t type : types) spec.channels.push_back(Pattern(type, type == 19 ? 14 : type == 8 ? 31 : 22));
        auto e = MakeActorDevice<TTOLKElementQuvex>(spec);
        e->FWVer = spec.fwVer;
        return e;
    }
    // Message type, byte 1 switched on, then 0x10 + i.
    static Bytes Pattern(uint8_t type, size_t length) {
        // Pattern(20, 22) gives 20, 0x80, 0x12, 0x13 and so on up to 0x25. Neighbouring bytes
        // differ, so a copy shifted by one place shows up in a comparison. The length must be at
        // least 2, since byte 1 is set unconditionally.
        Bytes cfg(length, 0);
        cfg[0] = type;
        cfg[1] = 0x80;
        for (size_t i = 2; i < length; ++i) cfg[i] = static_cast<uint8_t>(0x10 + i);
        return cfg;
    }
    // Hands over the captions shown so far and empties the list, so a second call returns just the
    // messages shown since the first.
    static std::vector<std::string> Captions() {
        std::vector<std::string> shown;
        for (const MessageRequest& m : TestCtx().messages->shown) shown.push_back(m.caption);
        TestCtx().messages->shown.clear();
        return shown;
    }
    // Every object's configuration and its state.
    static std::vector<std::pair<Bytes, int32_t>> Objects(const TTOLKElement& e) {
        // The bytes and states are copied, so a list taken before Write() can be compared with one
        // taken after it to find a change in either.
        std::vector<std::pair<Bytes, int32_t>> all;
        for (const TTOLKObject* o = e.Objects.get(); o; o = o->Next()) all.emplace_back(o->MemConfig, o->MemConfigState);
        return all;
    }
};

// Each case spoils one memory of a fresh device. The states used differ (changed, 1 and 0), which
// shows that it is enough for one memory not to be in the read state, whatever else it is in.
TEST_F(QuvexSetupModelTest, AnyMemoryNotReadOpensWithDifferentSettings) {
    struct Case {
        const char* name;
        void (*spoil)(TTOLKElement&);
        bool different;
    };
    const Case cases[] = {
        {"all read", [](TTOLKElement&) {}, false},
        {"base memory", [](TTOLKElement& e) { e.MemBase.State = msChange; }, true},
        {"configuration memory", [](TTOLKElement& e) { e.MemConfig.State = 1; }, true},
        {"link memory", [](TTOLKElement& e) { e.MemTx.State = 0; }, true},
        {"an object's configuration", [](TTOLKElement& e) { e.ObjectOfIndex(3)->MemConfigState = msChange; }, true},
    };
    for (const Case& c : cases) {
        auto device = Device();
        c.spoil(*device);
        TQuvexSetupModel model;
        model.Load(*device, false, 0);
        EXPECT_EQ(model.DifferentCfgInDevice, c.different) << c.name;
        EXPECT_EQ(model.StateBarLook(), c.different ? TSetupStateLook::Different : TSetupStateLook::Old) << c.name;
    }
}

// The types give object 0 the PIR, 1 the light sensor, 2 to 6 five regulators and 7 the AC object.
// Four objects get an odd length, but the one at index 6 is beyond the four regulators the model
// keeps, so three warnings are expected.
TEST_F(QuvexSetupModelTest, OpeningWarnsAboutOddLengthsAndIgnoresAFifthRegulator) {
    auto device = Device({19, 20, 20, 20, 20, 8});
    device->ObjectOfIndex(0)->MemConfig = Pattern(67, 9);   // PIR above 8
    device->ObjectOfIndex(2)->MemConfig = Pattern(19, 15);  // first-generation regulator above 14
    device->ObjectOfIndex(3)->MemConfig = Pattern(20, 21);  // second layout below 22
    device->ObjectOfIndex(6)->MemConfig = Pattern(20, 5);   // the fifth: not looked at
    TQuvexSetupModel model;
    model.Load(*device, false, 0);
    std::vector<std::string> expected;
    // The key ends in the message type in hexadecimal: 67 is 43, 19 is 13 and 20 is 14. The order
    // is that of the objects in the device.
    for (const char* key : {"OBJTypes/OBJType43", "OBJTypes/OBJType13", "OBJTypes/OBJType14"})
        expected.push_back(LngText(nullptr, key));
    // Comparing the complete list also proves that the 5-byte object at index 6 raised no warning,
    // which a search for the three captions would miss.
    EXPECT_EQ(Captions(), expected);
    EXPECT_EQ(model.PocetRegli, 4);
    EXPECT_TRUE(model.Regli2Used) << "a type-20 regulator";
    // Slot 0 of a shadow holds the object's length and byte n of the object sits in slot n + 1.
    // The PIR's slot 0 is thus 9, and byte 30 of the 31-byte AC object is found in slot 31.
    EXPECT_EQ(model.NastaveniPIR[0], 9);
    EXPECT_EQ(model.NastaveniRegLi[0][0], 15);
    EXPECT_EQ(model.NastaveniRegLi[3][0], 22) << "the fourth regulator, not the fifth";
    EXPECT_EQ(model.NastaveniDaliAc[0], 31);
    EXPECT_EQ(model.NastaveniDaliAc[31], device->ObjectOfIndex(7)->MemConfig[30]);

    // OK with changed regulators and AC writes four regulators and the AC, never the fifth.
    const Bytes fifth = device->ObjectOfIndex(6)->MemConfig;
    // The fill covers slot 0 too, so the type byte and the length in the objects must survive
    // although the shadow no longer holds a true length.
    for (auto& shadow : model.NastaveniRegLi) shadow.fill(0xAB);
    model.NastaveniDaliAc.fill(0xCD);
    // Write() goes by these flags. None is set for the PIR, which is why object 0 is expected to
    // stay in the read state below.
    model.ChangeObjRegLi = model.ChangeObjDaliAC = true;
    model.Write();
    for (int32_t i = 2; i <= 5; ++i) {
        const TTOLKObject& o = *device->ObjectOfIndex(i);
        EXPECT_EQ(o.MemConfigState, msChange) << i;
        EXPECT_EQ(o.MemConfig[0], i == 2 ? 19 : 20) << "the message type stays";
        EXPECT_EQ(o.MemConfig[1], 0xAB) << i;
    }
    EXPECT_EQ(device->ObjectOfIndex(6)->MemConfig, fifth);
    EXPECT_EQ(device->ObjectOfIndex(6)->MemConfigState, msRead);
    EXPECT_EQ(device->ObjectOfIndex(7)->MemConfig[30], 0xCD);
    EXPECT_EQ(device->ObjectOfIndex(0)->MemConfigState, msRead) << "PIR unchanged";
}

TEST_F(QuvexSetupModelTest, OkWritesOnlyWhatChanged) {
    auto device = Device();
    const Bytes base = device->MemBase.Mem;
    const auto objects = Objects(*device);
    const std::string name = device->Nazev(-1, false, false, false);

    TQuvexSetupModel untouched;
    untouched.Load(*device, false, 0);
    // Cleared first, so that finding it true afterwards proves that Write() set it.
    device->ZmenaZobrazeni = false;
    untouched.Write();
    EXPECT_TRUE(device->ZmenaZobrazeni) << "the display flag is set anyway";
    EXPECT_EQ(device->MemBase.Mem, base);
    EXPECT_EQ(device->MemBase.State, msRead);
    EXPECT_EQ(Objects(*device), objects);
    EXPECT_EQ(device->Nazev(-1, false, false, false), name);

    // Loaded from the same device after the untouched OK, so the snapshots taken at the top still
    // apply. The name lies outside the base memory and the object configurations, hence both must
    // remain equal while the name changes.
    TQuvexSetupModel renamed;
    renamed.Load(*device, false, 0);
    renamed.LabelEdit0Change("Hall ceiling");
    renamed.Write();
    EXPECT_EQ(device->Nazev(-1, false, false, false), "Hall ceiling");
    EXPECT_EQ(device->MemBase.Mem, base);
    EXPECT_EQ(device->MemBase.State, msRead);
    EXPECT_EQ(Objects(*device), objects);
}

TEST_F(QuvexSetupModelTest, ElementBoxWritesByte27AndTheRepeaterWord) {
    struct Case {
        uint8_t before;  // byte 27 as read: bit 0 is manual control, kept as it was
        bool manProg;
        int32_t search;
        uint8_t after;
    };
    // Bits 7..6 hold the visibility plus one, bits 3..2 are 01 for programming allowed and 10 for
    // not allowed, and bits 1..0 are carried over. For 0x45 with false and 2 that makes 11 00 10
    // 01, or 0xC9. Visibility -1 stands for 00, so 0x05 with true and -1 comes out as 0x05 again.
    const Case cases[] = {
        {0x4A, false, 2, 0xCA},  // manual control off, programming unchecked, visibility 2
        {0x45, false, 2, 0xC9},  // manual control on
        {0x4A, true, 0, 0x46},
        {0x05, true, -1, 0x05},  // nothing changed: nothing to write
        {0xC9, true, 1, 0x85},
    };
    for (const Case& c : cases) {
        auto device = Device();
        device->MemBase.Mem[27] = c.before;
        // Bytes 29 to 31 form the repeater word. They get distinct values because a click in the
        // box that leaves the repeater alone must not disturb them.
        device->MemBase.Mem[29] = 0x4A;
        device->MemBase.Mem[30] = 0x12;
        device->MemBase.Mem[31] = 0x34;
        TQuvexSetupModel model;
        model.Load(*device, false, 0);
        model.CfgBoxClick(c.manProg, c.search);
        model.Write();
        EXPECT_EQ(device->MemBase.Mem[27], c.after) << int(c.before);
        EXPECT_EQ(Bytes(device->MemBase.Mem.begin() + 29, device->MemBase.Mem.begin() + 32), (Bytes{0x4A, 0x12, 0x34}));
        EXPECT_EQ(device->MemBase.State, c.after == c.before ? msRead : msChange) << int(c.before);
    }
}

TEST_F(QuvexSetupModelTest, RepeaterBoxSetsItsBitsAndKeepsTheRest) {
    using S = TRetrChoice::Sender;
    auto device = Device();
    device->MemBase.Mem[29] = 0x3C;  // bits 21..18 set, bits 23..22 and 17..16 clear
    TQuvexSetupModel model;
    model.Load(*device, false, 0);
    EXPECT_FALSE(model.RetrPanelVisible()) << "not active, no debug functions";
    // Byte 29 is the top byte of the 24-bit word, so shifting RetrCfgData right by 16 gives it
    // back. Passing -1 selects no list entry: 0x3C (00 1111 00) becomes 0x7E (01 1111 10) with the
    // middle bits intact.
    TRetrChoice::View view = model.RetrActiveBoxClick(S::ActiveBox, true, -1);
    EXPECT_TRUE(model.ChangeConfig);
    EXPECT_TRUE(view.active);
    EXPECT_TRUE(view.listEnabled);
    EXPECT_EQ(model.RetrCfgData >> 16, 0x7E) << "01 1111 10";
    view = model.RetrActiveBoxClick(S::ActiveBox, false, view.selected);
    EXPECT_FALSE(view.active);
    EXPECT_FALSE(view.listEnabled);
    EXPECT_EQ(model.RetrCfgData >> 16, 0x3C) << "back as the device held it, not 10 1111 10";
    // The word is back to the value that was read, so the memory must not be marked for writing
    // even though the first click raised ChangeConfig.
    model.Write();
    EXPECT_EQ(device->MemBase.Mem[29], 0x3C);
    EXPECT_EQ(device->MemBase.State, msRead) << "an OK that changes nothing marks nothing";

    // Switched off from on: 10 in bits 23..22 and 17..16, the bits between kept.
    device->MemBase.Mem[29] = 0x7E;
    // The first model left the memory in the read state, so the msChange checked at the end can
    // come only from this one. Here the device held the repeater as on, so there is no earlier off
    // value to return to and the explicit off pattern is written.
    TQuvexSetupModel on;
    on.Load(*device, false, 0);
    view = on.RetrActiveBoxClick(S::ActiveBox, false, -1);
    EXPECT_FALSE(view.active);
    EXPECT_EQ(on.RetrCfgData >> 16, 0xBE) << "10 1111 10";
    on.Write();
    EXPECT_EQ(device->MemBase.Mem[29], 0xBE);
    EXPECT_EQ(device->MemBase.State, msChange);
}

TEST_F(QuvexSetupModelTest, AnUnknownRepeaterValueShowsSecondFramedInQuestionMarks) {
    auto device = Device();
    device->MemBase.Mem[29] = 0x42;  // active, low bits 0x2ABCD are no list value
    device->MemBase.Mem[30] = 0xAB;
    device->MemBase.Mem[31] = 0xCD;
    TQuvexSetupModel model;
    model.Load(*device, false, 0);
    EXPECT_TRUE(model.RetrPanelVisible());
    // With Sender::None the call just builds the view, and the false and -1 passed along are not
    // taken as the user's choice.
    const TRetrChoice::View view = model.RetrActiveBoxClick(TRetrChoice::Sender::None, false, -1);
    EXPECT_FALSE(model.ChangeConfig) << "a refresh changes nothing";
    // Fatal on purpose, because entry 1 is indexed below. The unknown value comes from the low 18
    // bits of 0x42ABCD: the top byte contributes its two lowest bits, 2, which gives 2ABCD.
    ASSERT_GT(model.Retr.Entries().size(), 6000u);
    EXPECT_EQ(view.selected, 1);
    EXPECT_EQ(model.Retr.Entries()[1].text, "??2ABCD??");
}

TEST_F(QuvexSetupModelTest, ElementBoxPanelsShowByDebugFunctionsFeatureAndValues) {
    struct Case {
        const char* name;
        bool debug;
        uint8_t byte27;
        uint8_t byte29;
        bool retr, manual, search;
    };
    // In byte 27, 0xC9 has 11 in its top bits (visibility 2) and 0x89 has 10 (visibility 1). In
    // byte 29, 0x80 is the repeater off and 0x40 is on. Without debug functions a panel appears
    // when its value departs from the quiet one: visibility 2, repeater off.
    const Case cases[] = {
        {"visibility 2, repeater off", false, 0xC9, 0x80, false, false, false},
        {"visibility 1", false, 0x89, 0x80, false, false, true},
        {"repeater on", false, 0xC9, 0x40, true, false, false},
        {"debug functions show all", true, 0xC9, 0x80, true, true, true},
    };
    for (const Case& c : cases) {
        Ctx().appModeFlags.DbgFcnEn = c.debug ? 1 : 0;
        auto device = Device();
        device->MemBase.Mem[27] = c.byte27;
        device->MemBase.Mem[29] = c.byte29;
        TQuvexSetupModel model;
        model.Load(*device, false, 0);
        EXPECT_EQ(model.RetrPanelVisible(), c.retr) << c.name;
        EXPECT_EQ(model.ManualPanelVisible(), c.manual) << c.name;
        EXPECT_EQ(model.SearchPanelVisible(), c.search) << c.name;
        EXPECT_EQ(model.ElementBoxVisible(), c.retr || c.manual || c.search) << c.name;
    }
    // The last case of the table leaves the debug functions on, so they are switched off before
    // the next device is opened.
    Ctx().appModeFlags.DbgFcnEn = 0;
    auto device = Device();
    device->MemBase.Mem[27] = 0xC5;  // manual programming on: the box stays usable without PGM
    TQuvexSetupModel model;
    model.Load(*device, false, 0);
    EXPECT_TRUE(model.Box.ManProg);
    EXPECT_TRUE(model.ManProgEnabled);
}

TEST_F(QuvexSetupModelTest, RegulatorShadowIsWrittenOnlyInsideTheObject) {
    auto device = Device({20});
    TQuvexSetupModel model;
    model.Load(*device, false, 0);
    // Slot 0 becomes 0x5A as well, so the shadow now claims 90 bytes. The object must still keep
    // its 22: byte 0 stays the type and the 21 others take the fill value.
    model.NastaveniRegLi[0].fill(0x5A);
    model.ChangeObjRegLi = true;
    model.Write();
    const Bytes& cfg = device->ObjectOfIndex(2)->MemConfig;
    ASSERT_EQ(cfg.size(), 22u) << "nothing appended";
    EXPECT_EQ(cfg[0], 20);
    EXPECT_EQ(Bytes(cfg.begin() + 1, cfg.end()), Bytes(21, 0x5A));
}

TEST_F(QuvexSetupModelTest, Byte39IsWrittenOnlyWhenChangedAndPresent) {
    struct Case {
        size_t baseLength;
        bool changed;
        bool written;
    };
    // The 39-byte memory ends at index 38, so byte 39 does not exist and a raised change flag must
    // have no effect. The second case changes the fields without the flag, which must not write
    // either.
    for (const Case c : {Case{40, true, true}, Case{40, false, false}, Case{39, true, false}}) {
        auto device = Device();
        device->MemBase.Mem.resize(c.baseLength, 0);
        if (c.baseLength > 39) device->MemBase.Mem[39] = 0x45;
        TQuvexSetupModel model;
        model.Load(*device, false, 0);
        // 0x45 has 5 in its low bits, and a missing byte is reported as -1.
        EXPECT_EQ(model.Bm39OffTimeIndex, c.baseLength > 39 ? 5 : -1);
        model.Bm39OffTimeIndex = 7;
        model.Bm39LedStartOff = true;
        model.ChangeBM39 = c.changed;
        model.Write();
        EXPECT_EQ(device->MemBase.Mem.size(), c.baseLength) << "never grows";
        if (c.baseLength > 39) {
            // The new value is bit 7 for the LED, bit 6 carried over from 0x45, and the index 7:
            // 0x80 + 0x40 + 0x07 = 0xC7.
            EXPECT_EQ(device->MemBase.Mem[39], c.written ? 0xC7 : 0x45) << "bit 6 kept";
        }
        EXPECT_EQ(device->MemBase.State, c.written ? msChange : msRead) << c.baseLength << c.changed;
    }
}

TEST_F(QuvexSetupModelTest, StartIndexOfAStatePageReadsStatesOnlyOnline) {
    struct Case {
        bool online;
        int32_t start;
        bool reads;
    };
    // Both conditions are needed: start index 150 does not read offline, and being online does not
    // read at start index 3.
    for (const Case c : {Case{true, 150, true}, Case{true, 3, false}, Case{false, 150, false}}) {
        TQuvexSetupModel model;
        auto device = Device();
        model.Load(*device, c.online, c.start);
        EXPECT_EQ(model.ReadStatesAtOnce(), c.reads) << c.start;
    }
}

// OldState goes from -1 (nothing asked) to 0 (asked) and 1 (all stable). ReadStateStable of an
// object is 1 after its request and 2 once it has settled, while 0 marks a command sent. The clock
// is moved by hand, so the limits are checked to the millisecond.
TEST_F(QuvexSetupModelTest, StateTimerMarksObjectsStableThreeSecondsAfterTheirRequest) {
    auto device = Device({20, 8});
    device->ObjectOfIndex(1)->MemConfig[1] = 0x00;  // light sensor switched off: not read
    TQuvexSetupModel model;
    model.Load(*device, true, 0);
    EXPECT_TRUE(model.PollStates()) << "nothing asked: the opening's states count";
    EXPECT_EQ(model.OldState, -1);
    model.ReadStateButtonClick();
    EXPECT_EQ(model.OldState, 0);
    EXPECT_EQ(device->ObjectOfIndex(0)->MemStateState, 1);
    EXPECT_NE(device->ObjectOfIndex(1)->MemStateState, 1) << "switched off";
    EXPECT_EQ(device->ObjectOfIndex(3)->MemStateState, 1) << "the AC object is always read";
    EXPECT_EQ(model.ReadStateStable[0], 1);
    EXPECT_FALSE(model.PollStates());

    TestCtx().clock->Advance(500);
    // Answers just the objects that were asked, so the switched-off light sensor stays unread and
    // must not hold up the result.
    for (TTOLKObject* o = device->Objects.get(); o; o = o->Next())
        if (o->MemStateState == 1) o->MemStateState = kStateDone;
    // The request is now exactly 3000 ms old and that is not enough; the next millisecond is.
    // Counted from the answer at 500 ms, the wait would last until 3500 ms.
    TestCtx().clock->Advance(2500);
    EXPECT_FALSE(model.PollStates()) << "read done, but 3 s not yet past";
    TestCtx().clock->Advance(1);
    EXPECT_TRUE(model.PollStates());
    EXPECT_EQ(model.ReadStateStable[0], 2);
    EXPECT_EQ(model.OldState, 1);
    EXPECT_EQ(model.StateBarLook(), TSetupStateLook::Plain);

    // A command (stable 0) gets one more read once answered; stable 3 s after that read.
    model.ReadStateStable[2] = 0;
    device->ObjectOfIndex(2)->MemStateState = kStateDone;
    // Makes the first request older than three seconds, so the poll would succeed here if the time
    // were still counted from it.
    TestCtx().clock->Advance(3001);
    EXPECT_FALSE(model.PollStates());
    EXPECT_EQ(device->ObjectOfIndex(2)->MemStateState, 1) << "asked again";
    device->ObjectOfIndex(2)->MemStateState = kStateDone;
    TestCtx().clock->Advance(3000);
    EXPECT_FALSE(model.PollStates()) << "the new request counts from now, not earlier";
    TestCtx().clock->Advance(1);
    EXPECT_TRUE(model.PollStates());

    // Without a request the online model above reported its states as settled, whereas an offline
    // one must not, and its read click must leave OldState at -1.
    TQuvexSetupModel offline;
    offline.Load(*device, false, 0);
    offline.ReadStateButtonClick();
    EXPECT_EQ(offline.OldState, -1);
    EXPECT_FALSE(offline.PollStates()) << "offline the read button is never enabled";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
