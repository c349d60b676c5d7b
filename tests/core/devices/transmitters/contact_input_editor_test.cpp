// The contact input dialog's rules and the input analyser word, on a setup engine of an
// eight-input contact transmitter.
#include "core/devices/transmitters/contact_input_editor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/devices/transmitters/element_octin.h"
#include "core/devices/transmitters/octin_setup.h"
#include "core/model/object.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/project_device.h"

namespace VORNA_UNITY_ID {

namespace {

using C = TTOLKContactConfig;

// Drives the contact input dialog without a window, against a setup engine whose shadow
// configurations stand between the dialog and the device. A test prepares the shadows, opens an
// editor on one input, makes choices, looks at the view Rebuild returns, and lets Apply write the
// result back to the shadows with their change marks. One test goes on to ApplyShadow, which
// carries the shadows into the device's objects. The long-time rules of the analyser word are
// tested on the bare word, its storage on the engine's configuration memory.
class ContactInputEditorTest : public ::testing::Test {
protected:
    // The inputs get their bytes before SetElement, because the tests expect the shadows to start
    // out with them. All eight start alike: M1, sending, with repetition, and 0x0B as the repeat
    // byte. ShadowCfgMem is filled after SetElement, and its 16 bytes leave room for the analyser
    // word at bytes 8 to 11.
    void SetUp() override {
        LoadEnglishWith("");
        device = MakeProjectDevice<TTOLKElementOctin>(0x860100, 8);
        for (TTOLKObject* o = device->Objects.get(); o; o = o->Next()) {
            o->ObjType = 0x41;
            o->MemConfig = {0x41, 0xD4, 0x01, 0x0B, 0x00, 0x00};
        }
        device->MemConfig.Mem.assign(16, 0);
        device->MemConfig.Length = 16;
        engine.SetElement(device.get());
        engine.ShadowCfgMem.assign(16, 0);
    }
    // Configuration bytes 1..5 of input i's shadow.
    std::vector<uint8_t> Shadow(int i) const {
        // A shadow lies one place behind the device's configuration: the type byte is b[1] and
        // configuration byte 1, the flags, is b[2]. An untouched input therefore returns D4 01 0B
        // 00 00.
        const auto& b = engine.ShadowObjConfig[static_cast<size_t>(i)];
        return {b[2], b[3], b[4], b[5], b[6]};
    }
    // Writes past the dialog, without setting a change mark. Call it before Opened, which is where
    // the editor gets to see the engine.
    void SetShadow(int i, uint8_t flags, uint8_t byte2) {
        auto& b = engine.ShadowObjConfig[static_cast<size_t>(i)];
        b[2] = flags;
        b[3] = byte2;
    }
    // The editor may end up on another input than i: for a pair it moves to the destination, so
    // read EditObjIndex rather than assume i.
    TContactInputEditor Opened(int i) {
        TContactInputEditor e;
        e.Open(engine, i, false);
        return e;
    }
    // The result keeps the order of the buttons passed in, so an expected list has to follow that
    // order.
    static std::vector<int> VisibleOf(const TContactCfgView& v, std::initializer_list<TContactBtn> buttons) {
        std::vector<int> visible;
        for (TContactBtn b : buttons)
            if (v.Buttons[b].Visible) visible.push_back(b);
        return visible;
    }

    // Declared before the engine, which holds a plain pointer to it: members are destroyed in
    // reverse order, so the device outlives the engine.
    std::unique_ptr<TTOLKElementOctin> device;
    TTOLKElementSetupOctin engine;
};

TEST_F(ContactInputEditorTest, ABasicM1InputOffersOnlyM1AndM2) {
    TContactInputEditor e = Opened(0);
    EXPECT_FALSE(e.ContactCfg.isAdv());
    const TContactCfgView v = e.Rebuild(kFocusNone);
    EXPECT_EQ(VisibleOf(v, {cbM1, cbM2, cbM3, cbM4}), (std::vector<int>{cbM1, cbM2}));
    EXPECT_TRUE(v.Buttons[cbM1].Selected);
    EXPECT_EQ(v.Buttons[cbM1].Height, 72);
    EXPECT_EQ(v.Buttons[cbM2].Height, 36);
    EXPECT_FALSE(v.Buttons[cbNeg].Visible);
    EXPECT_FALSE(v.EventGroupVisible);
    EXPECT_EQ(v.DebugCaption, "");
    EXPECT_EQ(VisibleOf(v, {cbKind1A, cbKind2A, cbKind1B, cbKind2B}), (std::vector<int>{cbKind1A}));
    EXPECT_EQ(v.Buttons[cbKind1A].Caption, "IN1");
    EXPECT_TRUE(v.RepeatLabelVisible);
    // The repeat byte 0x0B would read "~30 s", as it does for send type 1 further down; with send
    // type 0 it is not used for the label.
    EXPECT_EQ(v.RepeatLabel, "10 min");
    EXPECT_FALSE(v.TrackVisible) << "send type 0 repeats every 10 minutes";

    // A configuration that needs the advanced level opens with it.
    SetShadow(1, 0xD4, 0x81);
    // Byte 2 is 0x81: M1 with the NC bit. The basic level hides the NC button, so opening raises
    // the level for a setting that could not be shown otherwise. M3 appears with it, but M4 stays
    // hidden even then.
    TContactInputEditor nc = Opened(1);
    EXPECT_TRUE(nc.ContactCfg.isAdv());
    const TContactCfgView w = nc.Rebuild(kFocusNone);
    EXPECT_TRUE(w.Buttons[cbNeg].Visible);
    EXPECT_TRUE(w.Buttons[cbNeg].On);
    EXPECT_TRUE(w.EventGroupVisible);
    EXPECT_TRUE(w.Buttons[cbM3].Visible);
    EXPECT_FALSE(w.Buttons[cbM4].Visible);
}

TEST_F(ContactInputEditorTest, TransmissionOffHidesItsButtonsAndOnFocusesTheSendType) {
    TContactInputEditor e = Opened(0);
    // The button toggles T. Only switching it on asks for a focus, because switching it off hides
    // the buttons the focus would go to.
    EXPECT_EQ(e.Choose(cbTxEn), kFocusNone);
    EXPECT_FALSE(e.ContactCfg.isTXEN());
    TContactCfgView v = e.Rebuild(kFocusNone);
    EXPECT_EQ(VisibleOf(v, {cbTxEn, cbTxAck, cbSType1, cbSType2, cbSType3, cbSType4, cbRepeat}),
              (std::vector<int>{cbTxEn}));
    EXPECT_FALSE(v.RepeatBevelVisible);
    EXPECT_FALSE(v.RepeatLabelVisible);
    const int32_t focus = e.Choose(cbTxEn);
    EXPECT_EQ(focus, kFocusSendType);
    v = e.Rebuild(focus);
    // Choose names a group and Rebuild turns it into a button, here the selected one: byte 2 is
    // 0x01, so the send type is 0 and cbSType1 is chosen.
    EXPECT_EQ(v.FocusButton, cbSType1);
    EXPECT_TRUE(v.Buttons[cbSType1].Selected);
    // Choices move the focus on through the groups.
    EXPECT_EQ(e.Choose(cbM2), kFocusKind);
    EXPECT_EQ(e.Choose(cbKind1A), kFocusEvent);
    // Here the focus value is the repetition flag itself and not one of the kFocus constants, so a
    // caller has to expect both kinds.
    EXPECT_EQ(e.Choose(cbTxAck), static_cast<int32_t>(C::kRepeatTx));
    EXPECT_EQ(e.Choose(cbM3), kFocusNone) << "a hidden choice changes nothing";
    // M2 without repetition offers no repeat button.
    e.ContactCfg.clearBit(C::kRepeatTx);
    EXPECT_FALSE(e.Rebuild(kFocusNone).Buttons[cbRepeat].Visible);
}

// Byte 2 is 0x05, send type 1, which shows the track that send type 0 hides. The position 11 comes
// from the repeat byte 0x0B and is also the lowest value outside developer mode. The developer
// range of 3 to 128 contains the normal one of 11 to 117.
TEST_F(ContactInputEditorTest, TheRepeatTrackSpansMoreInDeveloperMode) {
    SetShadow(0, 0xD4, 0x05);  // M1, OFF only
    for (bool developer : {false, true}) {
        engine.AdvanceMode = developer;
        engine.DevelopMode = developer;
        TContactInputEditor e = Opened(0);
        const TContactCfgView v = e.Rebuild(kFocusNone);
        EXPECT_TRUE(v.TrackVisible);
        EXPECT_EQ(v.Track.Min, developer ? 3 : 11);
        EXPECT_EQ(v.Track.Max, developer ? 128 : 117);
        EXPECT_EQ(v.Track.Position, 11);
        EXPECT_EQ(v.RepeatLabel, "~30 s");
        EXPECT_EQ(!v.DebugCaption.empty(), developer);
        // Moves only the editor's own copy. Nothing is applied, so the second pass starts from
        // position 11 again.
        e.TrackChanged(20);
        EXPECT_EQ(e.Rebuild(kFocusNone).RepeatLabel, "~53 s");
    }
}

// OK (also OK to all) over an input's settings as they were marks no input: nothing is written
// and the project stays as saved.
TEST_F(ContactInputEditorTest, OkWithoutAChangeMarksNoInput) {
    for (const bool toAll : {false, true}) {
        SCOPED_TRACE(toAll ? "OK to all" : "OK");
        // Opens and confirms once beforehand, so that anything this first OK writes is already in
        // the shadows. Its marks are then cleared, and those counted below come from the second OK
        // alone.
        Opened(1).Apply(engine, toAll);
        engine.ChangeObjConfig = {};
        TContactInputEditor e = Opened(1);
        e.Apply(engine, toAll);
        for (size_t k = 0; k < engine.ChangeObjConfig.size(); ++k) EXPECT_FALSE(engine.ChangeObjConfig[k]) << k;
    }
}

TEST_F(ContactInputEditorTest, APairIsStoredAtItsOddInputWithTheSourceBeforeIt) {
    TContactInputEditor first = Opened(0);
    first.Choose(cbM2);
    const TContactCfgView buttons = first.Rebuild(kFocusNone);
    // The button of the two-input kind already names both inputs before it is chosen, and its
    // height of 72 against 36 goes with the longer caption.
    EXPECT_EQ(buttons.Buttons[cbKind2A].Caption, "IN1\r\rIN2") << "the two-button kind on IN1 names IN1 and IN2";
    EXPECT_EQ(buttons.Buttons[cbKind2A].Height, 72);
    EXPECT_EQ(buttons.Buttons[cbKind1A].Height, 36);

    TContactInputEditor e = Opened(2);
    e.Choose(cbM2);
    e.Choose(cbKind2A);
    EXPECT_EQ(e.EditObjIndex, 3) << "the two-input kind on IN3 moves the dialog to IN4";
    EXPECT_EQ(e.Rebuild(kFocusNone).Buttons[cbKind2A].Caption, "IN3\r\rIN4");
    e.Apply(engine, false);
    // From 0xD4 to 0xD1 the repetition bit 0x04 goes and the destination bit 0x01 comes. The
    // source has bit 0x02 instead and loses T (0x10), giving 0xC2, so of the two only the
    // destination is set to send. Byte 2 is 0 in both, which is M2.
    EXPECT_EQ(Shadow(3), (std::vector<uint8_t>{0xD1, 0x00, 0x0B, 0, 0})) << "DST";
    EXPECT_EQ(Shadow(2), (std::vector<uint8_t>{0xC2, 0x00, 0x0B, 0, 0})) << "SRC, no DST, no T";
    EXPECT_TRUE(engine.ChangeObjConfig[2]);
    EXPECT_TRUE(engine.ChangeObjConfig[3]);
    EXPECT_EQ(Shadow(4), (std::vector<uint8_t>{0xD4, 0x01, 0x0B, 0, 0}));

    // Opened again from either input of the pair, the destination is edited.
    EXPECT_EQ(Opened(2).EditObjIndex, 3);
    EXPECT_EQ(Opened(3).EditObjIndex, 3);
    // A share source without its destination is edited where it stands.
    SetShadow(5, 0xC6, 0x01);
    EXPECT_EQ(Opened(5).EditObjIndex, 5);
}

TEST_F(ContactInputEditorTest, BackToOneInputWritesTheSingleConfigurationIntoBoth) {
    // An M1 pair made by hand: 0xC6 is the source with bit 0x02 and without T, 0xD5 the
    // destination with bit 0x01.
    SetShadow(0, 0xC6, 0x01);
    SetShadow(1, 0xD5, 0x01);
    TContactInputEditor e = Opened(1);
    e.Choose(cbKind1A);
    e.Apply(engine, false);
    EXPECT_EQ(Shadow(1), (std::vector<uint8_t>{0xD4, 0x01, 0x0B, 0, 0}));
    // The former source becomes a full input again, T included. Left at 0xC6 it would stay a
    // source whose destination is gone.
    EXPECT_EQ(Shadow(0), (std::vector<uint8_t>{0xD4, 0x01, 0x0B, 0, 0}));
}

TEST_F(ContactInputEditorTest, ApplyToAllCopiesBothFormsOfAPairOverTheFollowingInputs) {
    engine.ShadowObjConfig[7][1] = 0x42;  // not a contact input
    TContactInputEditor e = Opened(4);
    e.Choose(cbM2);
    e.Choose(cbKind2A);  // two buttons
    ASSERT_EQ(e.EditObjIndex, 5);
    // Even indexes take the source form and odd ones the destination form, counted on from the
    // pair at 4 and 5. Index 7 has another type byte and is passed over, yet index 6 still gets
    // its source form.
    e.Apply(engine, true);
    const std::vector<uint8_t> destination{0xD1, 0x00, 0x0B, 0, 0};
    const std::vector<uint8_t> source{0xC2, 0x00, 0x0B, 0, 0};
    EXPECT_EQ(Shadow(4), source);
    EXPECT_EQ(Shadow(5), destination);
    EXPECT_EQ(Shadow(6), source);
    EXPECT_EQ(Shadow(7), (std::vector<uint8_t>{0xD4, 0x01, 0x0B, 0, 0})) << "skipped";
    EXPECT_EQ(Shadow(3), (std::vector<uint8_t>{0xD4, 0x01, 0x0B, 0, 0})) << "inputs before are untouched";
    engine.ShadowObjConfig[7][1] = 0x41;
    TContactInputEditor again = Opened(4);
    again.Apply(engine, true);
    EXPECT_EQ(Shadow(7), destination);
}

// Applied to all on a device whose inputs were never read: each input the dialog wrote from IN5's
// settings (one holding them already too) is to be written, its change made on the bytes of IN5 it
// was kept with and tied to IN5, where the read lays it over IN5's bytes as the device holds
// them; IN5's own change stays its own. Where IN5's settings were read (nothing kept of them), the
// copies are the device's settings and are written as made.
TEST_F(ContactInputEditorTest, InputsWrittenFromAnotherAreMadeOnItsBytesOnADeviceNeverRead) {
    // IN5 differs from the other inputs in its repeat byte, 0x20 against 0x0B, so a copy can be
    // told from an input's own settings. The acknowledge choice then turns 0xD4 into 0xDC, the
    // bytes in copied.
    const std::vector<uint8_t> in5{0x41, 0xD4, 0x01, 0x20, 0x00, 0x00};
    const std::vector<uint8_t> copied{0x41, 0xDC, 0x01, 0x20, 0x00, 0x00};
    for (const bool in5Kept : {true, false}) {
        SCOPED_TRACE(in5Kept ? "IN5's bytes kept" : "IN5 read");
        for (TTOLKObject* o = device->Objects.get(); o; o = o->Next()) {
            // Only IN5 and IN8 get their bytes anew. On the second pass IN6 and IN7 still hold the
            // copies made by the first, and are nevertheless expected to be marked as changed.
            if (o->Index == 4) o->MemConfig = in5;
            if (o->Index == 7) o->MemConfig = copied;
            o->MemConfigState = msPresent;
            o->ConfigUnread = TUnreadChange{};
            // An empty base stands for settings that were read. Only IN5 is ever without one, and
            // only on the second pass.
            if (o->Index != 4 || in5Kept) o->ConfigUnread.base = o->MemConfig;
        }
        // Set again so that the shadows are taken from the bytes just given to the objects.
        engine.SetElement(device.get());
        TContactInputEditor e = Opened(4);
        e.Choose(cbTxAck);
        e.Apply(engine, true);
        ASSERT_TRUE(engine.ApplyShadow(0xFFFF));
        for (const TTOLKObject* o = device->Objects.get(); o; o = o->Next()) {
            SCOPED_TRACE("input " + std::to_string(o->Index + 1));
            const bool written = o->Index >= 4;
            EXPECT_EQ(o->MemConfigState, written ? msChange : msPresent);
            if (o->Index > 4) {
                EXPECT_EQ(o->MemConfig, copied);
                EXPECT_EQ(o->ConfigUnread.from, in5Kept ? 4 : -1);
                // The base is IN5's bytes from before the choice (0xD4), not the input's own old
                // ones, so the difference to copied is the acknowledge bit alone.
                EXPECT_EQ(o->ConfigUnread.base, in5Kept ? in5 : std::vector<uint8_t>{});
            } else {
                EXPECT_EQ(o->ConfigUnread.from, -1);
            }
        }
        EXPECT_EQ(device->ObjectOfIndex(4)->ConfigUnread.base, in5Kept ? in5 : std::vector<uint8_t>{});
    }
}

TEST(InpAnalyseCfg, LongTimesFollowTheirFiltersAndTheMarkerBitsAreKept) {
    struct Case {
        const char* what;
        uint32_t before;
        int32_t param;
        int32_t value;
        uint32_t after;
    };
    // Byte 0 holds the normal filter in seven bits under a set marker bit, byte 1 the active
    // filter, byte 2 the normal long time and byte 3 the active one; param 0 to 3 picks them in
    // that order. In the first row 10 becomes 0x8A in byte 0 and lifts byte 2 from 5 to 0x0A. In
    // the fourth row the filter is cut to 0x7F, but the long time is raised to the uncut 0xFF.
    const Case cases[] = {
        {"normal filter above its long time raises it", 0x19050382, 0, 10, 0x190A038A},
        {"normal filter within", 0x19190382, 0, 5, 0x19190385},
        {"active long time below its filter lowers it", 0x19190382, 3, 2, 0x02190282},
        {"active filter: seven bits, bit 7 clear", 0x19198382, 1, 0xFF, 0xFF197F82},
        {"normal long time below its filter", 0x19190382, 2, 1, 0x19010381},
        {"long times keep eight bits", 0x19190382, 2, 200, 0x19C80382},
    };
    for (const Case& c : cases) {
        TInpAnalyseCfg word{c.before};
        word.SetCfgValX(c.param, c.value);
        EXPECT_EQ(word.Value, c.after) << c.what << std::hex << " " << word.Value;
    }
    TInpAnalyseCfg word{0x19198382};
    EXPECT_EQ(word.GetCfgValX(0), 2);
    // Byte 1 is 0x83 here and reads as 3: bit 7 is left out of the value.
    EXPECT_EQ(word.GetCfgValX(1), 3);
    EXPECT_EQ(word.GetCfgValX(2), 25);
    EXPECT_EQ(InpAnalyseValueCaption(25), "500 ms");
}

TEST_F(ContactInputEditorTest, TheAnalyserWordIsStoredOnlyWhenChanged) {
    // The word is stored lowest byte first, so 82 03 19 19 reads as 0x19190382.
    engine.ShadowCfgMem[8] = 0x82;
    engine.ShadowCfgMem[9] = 0x03;
    engine.ShadowCfgMem[10] = 0x19;
    engine.ShadowCfgMem[11] = 0x19;
    EXPECT_EQ(engine.GetInpAnCfg(), TInpAnalyseCfg::kRecommended);
    EXPECT_FALSE(engine.SetInpAnCfg(TInpAnalyseCfg::kRecommended));
    EXPECT_FALSE(engine.ChangeCfgMem);
    EXPECT_TRUE(engine.SetInpAnCfg(0x01020304));
    EXPECT_TRUE(engine.ChangeCfgMem);
    EXPECT_EQ(std::vector<uint8_t>(engine.ShadowCfgMem.begin() + 8, engine.ShadowCfgMem.begin() + 12),
              (std::vector<uint8_t>{4, 3, 2, 1}));
    // Cleared so that the last check can only see a mark set by the write that is refused.
    engine.ChangeCfgMem = false;
    // Eleven bytes end one short of the word's last byte at index 11. Reading then gives 0, and
    // writing returns false without enlarging the memory.
    engine.ShadowCfgMem.resize(11);
    EXPECT_EQ(engine.GetInpAnCfg(), 0u);
    EXPECT_FALSE(engine.SetInpAnCfg(TInpAnalyseCfg::kRecommended)) << "no room for the word";
    EXPECT_EQ(engine.ShadowCfgMem.size(), 11u);
    EXPECT_FALSE(engine.ChangeCfgMem);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
