// The switching relay as the link views and trees reach it: new links, link texts, which
// transmitters may drive it, its dialogs, and the power-measuring relay as a transmitter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/app/init_element.h"
#include "core/devices/actor_link_editors.h"
#include "core/model/app_mode_flags.h"
#include "core/model/link_record.h"
#include "core/model/link_record_state.h"
#include "core/model/settings_dialog_registry.h"
#include "core/setup/uni_sens_grafika.h"
#include "tests/core/devices/actors/relay8_fixture.h"
#include "tests/support/fake_ports.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Builds relays with Relay(), links them to a transmitter object through NewSens and checks what
// comes back as raw record bytes, texts, dialog calls and panels. In the 16-byte link record,
// bytes 4-6 carry the transmitter's condition, byte 7 the mask of driven channels and bytes 8-15
// the action with its times. NewSens has the transmitter fill its half, so a power channel works
// as a transmitter only because the measuring relay can write a condition too. Bytes() copies a
// slice of that record and returns an empty vector when there is no data, so a comparison fails
// instead of reading through null.
std::vector<uint8_t> Bytes(const TTOLKTxRec& rec, int first, int count) {
    const uint8_t* d = rec.Data();
    return d ? std::vector<uint8_t>(d + first, d + first + count) : std::vector<uint8_t>();
}

// Byte 7 is a bit mask, normally 1 << channel index: channel 2 gives 0x04 and channel 7 gives
// 0x80. The two 0xBC ids ignore the choice and set both bits, so channel 0 and channel 1 give 0x03
// alike.
TEST_F(Relay8Test, NewLinkDrivesTheChosenChannelOrBothOfTheTwoChannelRelay) {
    struct Case {
        int32_t id;
        int channels;
        int channel;
        uint8_t mask;
    };
    const Case cases[] = {
        {0x220000, 8, 2, 0x04}, {0x220000, 8, 7, 0x80}, {0x200000, 2, 1, 0x02},
        {0xBC0000, 2, 0, 0x03}, {0xBC0000, 2, 1, 0x03}, {0xBC8000, 2, 0, 0x03},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Each case gets a new relay, so a link from the case before can't take up memory or be
        // mistaken for this one.
        auto relay = Relay(c.id, c.channels);
        TTOLKTxRec* rec = relay->NewSens(relay->ObjectOfIndex(c.channel), button);
        ASSERT_NE(rec, nullptr);
        EXPECT_EQ(rec->Prvek, relay.get());
        EXPECT_EQ(rec->Length(), 16);
        // A record that has just been created must carry the new state, not look like one already
        // stored in the device.
        EXPECT_EQ(rec->State, trsNEWx);
        EXPECT_EQ(rec->GetID(), button->ID) << "the transmitter wrote its half";
        EXPECT_EQ(Bytes(*rec, 4, 3), (std::vector<uint8_t>{0x0C, 0x00, 0x00}));
        EXPECT_EQ(Bytes(*rec, 7, 1), std::vector<uint8_t>{c.mask});
        EXPECT_EQ(Bytes(*rec, 8, 8), std::vector<uint8_t>(8, 0)) << "no action, no times";
    }
}

// NewSens returns null in each failing case here, and a refused link must leave the relay's link
// memory as it was.
TEST_F(Relay8Test, NewLinkNeedsRoomAndATransmitter) {
    // The last argument limits the link memory to 16 bytes, which is exactly one record: the first
    // link fits and the second finds no room.
    auto full = Relay(0x220000, 8, {0x01, 0x80}, 16);
    ASSERT_NE(full->NewSens(full->ObjectOfIndex(0), button), nullptr);
    EXPECT_EQ(full->NewSens(full->ObjectOfIndex(1), button), nullptr) << "link memory full";

    auto relay = Relay(0x220000);
    // A copy of the whole link memory taken before the refused calls. Comparing against it catches
    // stray bytes that a check of the record list alone would not show.
    const std::vector<uint8_t> before = relay->MemTx.Mem;
    TTOLKObject orphan;  // an object of no device
    // There are two ways to have no transmitter: a null object, and an object that exists but
    // belongs to no device that could write the condition half.
    for (TTOLKObject* input : {static_cast<TTOLKObject*>(nullptr), &orphan}) {
        EXPECT_EQ(relay->NewSens(relay->ObjectOfIndex(0), input), nullptr);
        EXPECT_EQ(relay->FirstTxRec(), nullptr) << "nothing allocated";
        EXPECT_EQ(relay->MemTx.Mem, before);
    }
    EXPECT_EQ(relay->NewSens(nullptr, button), nullptr) << "no output channel";
    EXPECT_EQ(relay->FirstTxRec(), nullptr);
}

// A link of the relay with the action part given as bytes 8-15.
class Relay8LinkText : public Relay8Test {
protected:
    // Members are built in declaration order, so relay must stay above rec, whose initializer
    // calls it.
    std::unique_ptr<TTOLKElementRelay8> relay = Relay(0x220000);
    // The link drives channel index 2, so its mask is 0x04. The result tests below rely on this
    // choice.
    TTOLKTxRec* rec = relay->NewSens(relay->ObjectOfIndex(2), button);

    // Overwrites the action part in place and leaves the condition and the channel mask alone.
    // Callers pass exactly eight bytes, which fill the 16-byte record to its end.
    void SetAction(const std::vector<uint8_t>& bytes8to15) {
        uint8_t* d = rec->Data();
        std::copy(bytes8to15.begin(), bytes8to15.end(), d + 8);
    }
    // Hands back the text that DejSnimac writes through its reference parameter. The numeric
    // result is stored only when the caller passes a pointer for it.
    std::string Text(TTOLKObject* input, TTOLKObject* channel, int32_t* result = nullptr) {
        std::string text;
        const int32_t r = relay->DejSnimac(rec, input, channel, text);
        if (result) *result = r;
        return text;
    }
};

// Bytes 9-11 are the timer and bytes 12-13 the delay, both high byte first in tenths of a second.
// 0x000258 is 600, shown as 1:00, and 0x0032 is 50, shown as 5.0 s. Which times appear depends on
// the action code: ON/OFF prints its delay but not the timer value 0x64, and the ADDTIMER actions
// print neither although both are filled.
TEST_F(Relay8LinkText, ActionTimesAndOnlyHoldOption) {
    struct Case {
        std::vector<uint8_t> action;  // bytes 8-15
        const char* text;             // after the input text and " -> "
    };
    // Two rows need care. Code 0x2F shows no delay although bytes 12-13 are not zero, because it
    // doesn't use them as one. For the hold option the upper half of byte 15 decides: 0x12 and
    // 0x22 share the lower half, yet only 0x12 adds the suffix.
    const Case cases[] = {
        {{0x26, 0x00, 0x02, 0x58, 0x00, 0x00, 0x00, 0x00}, "TIMER (Timer 1:00)"},
        {{0x28, 0x00, 0x17, 0x70, 0x00, 0x32, 0x00, 0x00}, "TIMER+OFF (Delay 5.0 s Timer 10:00)"},
        {{0x29, 0x01, 0x02, 0x03, 0x04, 0x05, 0x00, 0x00}, "ADDTIMER"},
        {{0x2B, 0x01, 0x02, 0x03, 0x04, 0x05, 0x00, 0x00}, "ADDTIMER/OFF"},
        {{0x20, 0x00, 0x00, 0x64, 0x00, 0x0F, 0x00, 0x00}, "ON/OFF (Delay 1.5 s)"},
        {{0x23, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, "ON"},
        {{0x2C, 0x00, 0x00, 0x64, 0x01, 0x2C, 0x00, 0x00}, "PULSE (Delay 30.0 s Timer 10.0 s)"},
        {{0x2F, 0x00, 0x00, 0x0A, 0x44, 0x02, 0xFF, 0x02}, "(ON+ON+OFF) (Timer 1.0 s)"},
        {{0x23, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x12}, "ON - Only hold states"},
        {{0x23, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x22}, "ON"},
        {{0x26, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x1F}, "TIMER (Timer 1.0 s) - Only hold states"},
    };
    // One input text serves all cases, since SetAction never touches the condition bytes it is
    // made from.
    const std::string input = tx->DejVstupPopis(button, rec);
    for (const Case& c : cases) {
        SetAction(c.action);
        EXPECT_EQ(Text(button, nullptr), input + " -> " + c.text);
    }
}

// The result is the channel index plus one, so index 2 gives 3. A channel whose mask bit is clear
// gives -1, and asking without a channel gives 0, which is why 0 can't stand for the first
// channel.
TEST_F(Relay8LinkText, ResultIsTheChannelWhoseBitIsSet) {
    SetAction({0x23, 0, 0, 0, 0, 0, 0, 0});
    int32_t result = 0;
    Text(button, relay->ObjectOfIndex(2), &result);
    EXPECT_EQ(result, 3);
    Text(button, relay->ObjectOfIndex(0), &result);
    EXPECT_EQ(result, -1) << "the base's result";
    Text(button, nullptr, &result);
    EXPECT_EQ(result, 0);
}

TEST_F(Relay8LinkText, RecordsTheBaseKnowsAreAnsweredByIt) {
    SetAction({0x00, 0, 0, 0, 0, 0, 0, 0});
    // The starting value -5 is none of the expected results, so the check for 0 proves that the
    // call wrote it.
    int32_t result = -5;
    EXPECT_EQ(Text(button, relay->ObjectOfIndex(2), &result), "-");
    EXPECT_EQ(result, 0);

    std::string text = "x";
    // A null record is refused with -1 before any of its data is needed.
    EXPECT_EQ(relay->DejSnimac(nullptr, button, nullptr, text), -1);
}

TEST_F(Relay8LinkText, WithoutTransmitterObjectTheInputIsTheCommonText) {
    SetAction({0x23, 0, 0, 0, 0, 0, 0, 0});
    Ctx().appModeFlags.Service = true;  // the common text then shows the condition bytes
    // 0C0000 is bytes 4-6 in hexadecimal, the same condition that the new-link test finds in a
    // fresh record.
    EXPECT_EQ(Text(nullptr, nullptr), "0/0C0000 -> ON");
}

// Here one relay is the transmitter and another the receiver, so the input half of the text must
// come from the measuring relay and the action half from the driven one.
TEST_F(Relay8LinkText, PowerChannelAsInputIsDescribedByItsRelay) {
    auto meter = Relay(0xA10000, 2, {0x01, 0x90});
    TTOLKObject* power = meter->ObjectOfIndex(0);
    TTOLKTxRec* link = relay->NewSens(relay->ObjectOfIndex(0), power);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetMsgType(), 6);
    // A new link has action 0, which gives "-" as its text. Code 0x23 is set so that the action
    // part reads ON.
    link->Data()[8] = 0x23;
    std::string text;
    relay->DejSnimac(link, power, nullptr, text);
    const std::string input = TUniSensGrafika::DejVstupPopis(power, link, 0x03000C06, "Relay/Sens/");
    // Both sides of the next comparison could be "?" and still match, so this makes sure that a
    // real description was produced.
    EXPECT_NE(input, "?");
    EXPECT_EQ(text, input + " -> ON");
}

// Acceptance depends on the message type the transmitter reports. The table covers both sides of
// the accepted values: 7 passes and 9 fails, 13 passes and 14 fails, and -1, no type at all, is
// refused.
TEST_F(Relay8Test, RelaysTakeButtonsPercentAnalogValuesAndStates) {
    auto relay = Relay(0x220000);
    struct Case {
        int32_t msgType;
        bool compatible;
    };
    const Case cases[] = {{-1, false}, {0, true}, {3, true}, {7, true}, {9, false}, {13, true}, {14, false}};
    for (const Case& c : cases) {
        // The same button is reused with another reported type, so nothing but the type can change
        // the answer.
        tx->MsgType = c.msgType;
        EXPECT_EQ(relay->KompatibilniTyp(relay->ObjectOfIndex(0), button), c.compatible) << c.msgType;
    }
    EXPECT_FALSE(relay->KompatibilniTyp(relay->ObjectOfIndex(0), nullptr));
}

// Type 6 needs a measuring id and both bits 0x80 and 0x10 in configuration byte 1. 0x90 and 0xB0
// have both, while 0x80 and 0x10 each lack one and give -1. The id 0x220000 gives -1 even with
// 0x90.
TEST_F(Relay8Test, ChannelsTransmitPowerOnlyOnTheMeasuringFamilyWhenConfigured) {
    struct Case {
        int32_t id;
        uint8_t config1;
        int32_t type;
    };
    const Case cases[] = {
        {0xA10000, 0x90, 6}, {0xA18000, 0xB0, 6}, {0xA10000, 0x80, -1}, {0xA10000, 0x10, -1}, {0x220000, 0x90, -1},
    };
    auto relay = Relay(0x220000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        auto r = Relay(c.id, 2, {0x01, c.config1});
        TTOLKObject* channel = r->ObjectOfIndex(1);
        EXPECT_EQ(r->DejTyp(channel, false), c.type);
        // With the second argument true, a relay channel answers 1 whatever its id and
        // configuration.
        EXPECT_EQ(r->DejTyp(channel, true), 1);
        // The receiving relay asks the channel for its type, so a channel that doesn't transmit
        // power is refused as a transmitter.
        EXPECT_EQ(relay->KompatibilniTyp(relay->ObjectOfIndex(0), channel), c.type == 6);
    }
    EXPECT_EQ(relay->DejTyp(nullptr, false), -1);
    EXPECT_EQ(relay->DejTyp(nullptr, true), -1);

    // Objects of other types: the LFB object tells its type in configuration byte 2.
    TTOLKObject* lfb = relay->AddLFBObject(0x040000, 0x20, 0);
    ASSERT_NE(lfb, nullptr);
    // Byte 2 is 0x0D, so the reported type is 13. Without that byte, as in the shorter
    // configuration below, the type is unknown and the answer is -1.
    lfb->MemConfig = {0x20, 0x00, 0x0D};
    EXPECT_EQ(relay->DejTyp(lfb, false), 13);
    EXPECT_EQ(relay->DejTyp(lfb, true), 0);
    lfb->MemConfig = {0x20, 0x00};
    EXPECT_EQ(relay->DejTyp(lfb, false), -1);
    TTOLKObject* other = relay->ObjectOfIndex(3);
    // The same 0x0D in byte 2 must be ignored for an object type that is neither a relay channel
    // nor the LFB object.
    other->ObjType = 17;
    other->MemConfig = {0x11, 0x00, 0x0D};
    EXPECT_EQ(relay->DejTyp(other, false), -1);
    EXPECT_EQ(relay->DejTyp(other, true), 0);
}

// Nastaveni runs its checks first and then calls the dialog registered for the class type,
// returning that dialog's result. A failed check returns 2, shows one message and never reaches
// the dialog.
TEST_F(Relay8Test, SetupOpensTheRelayDialogOnceTheChecksPass) {
    struct Opened {
        TTOLKElement* element;
        bool online;
        int32_t objIndex;
    };
    std::vector<Opened> opened;
    Ctx().settingsDialogs.Register(ectRelay8, [&](TTOLKElement& element, bool online, int32_t objIndex) {
        opened.push_back({&element, online, objIndex});
        return 1;
    });

    auto relay = Relay(0x220000);
    EXPECT_EQ(relay->Nastaveni(true, 3), 1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].element, relay.get());
    EXPECT_TRUE(opened[0].online);
    EXPECT_EQ(opened[0].objIndex, 3);
    EXPECT_TRUE(TestCtx().messages->shown.empty());
    opened.clear();

    relay->ArrayIdent = laVirtual;  // a virtual device is never set up online
    // Online is requested here, yet the dialog must receive false.
    EXPECT_EQ(relay->Nastaveni(true, 0), 1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_FALSE(opened[0].online);
    opened.clear();

    relay->ArrayIdent = laReal;
    relay->ObjectOfIndex(0)->MemState.clear();  // the relay's dialog does not ask for states
    // The buffer and its length are shortened together so that they stay consistent. 20 bytes of
    // base memory are too few, and this, not the cleared state, is what stops the setup.
    relay->MemBase.Mem.resize(20);
    relay->MemBase.Length = 20;
    EXPECT_EQ(relay->Nastaveni(false, 0), 2);
    EXPECT_TRUE(opened.empty()) << "nothing opens when the checks fail";
    EXPECT_EQ(TestCtx().messages->shown.size(), 1u);
}

// SensEdit is called on one relay with a record that belongs to another. The editor must receive
// the owner taken from the record, not the relay that was asked, or it would edit the wrong
// device.
TEST_F(Relay8Test, LinkEditorIsTheRelayKindForTheRecordsOwner) {
    auto relay = Relay(0x220000);
    auto owner = Relay(0x230000, 1);
    TTOLKTxRec* rec = owner->NewSens(owner->ObjectOfIndex(0), button);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(relay->SensEdit(rec, button), -1) << "no editor registered";

    std::vector<TTOLKElement*> prvek;
    Ctx().settingsDialogs.RegisterLinkEditor(kRelayLinkEditor, [&](TTOLKElement& p, TTOLKTxRec& r, TTOLKObject& s) {
        EXPECT_EQ(&r, rec);
        EXPECT_EQ(&s, button);
        prvek.push_back(&p);
        return 1;
    });
    EXPECT_EQ(relay->SensEdit(rec, button), 1);
    EXPECT_EQ(prvek, std::vector<TTOLKElement*>{owner.get()});
    EXPECT_EQ(relay->SensEdit(nullptr, button), -1);
    EXPECT_EQ(relay->SensEdit(rec, nullptr), -1);
    // The count is still one, so the calls with a null record or null transmitter were turned away
    // before the editor.
    EXPECT_EQ(prvek.size(), 1u);
}

// Each table row of this class type is turned into a device through the normal lookup by id and
// version, so a row that resolves to a different class is noticed.
TEST_F(Relay8Test, EveryBuiltInRelayRowMakesThisClass) {
    // The table is shared static state. It is emptied first so that only built-in rows are
    // counted, and again at the end so that no rows are left for later tests.
    TTOLKInitElement::ClearInitElements();
    AddBuiltInTextRows();
    int rows = 0;
    for (TTOLKInitElement* row = TTOLKInitElement::FirstInitElement(); row; row = row->Dalsi.get()) {
        if (row->ElementClassType != ectRelay8) continue;
        ++rows;
        SCOPED_TRACE(row->IDbits);
        const auto element = TTOLKInitElement::NewElement(row->IDbits, row->TempVarVerBuild());
        ASSERT_NE(element, nullptr);
        // The cast checks the real C++ class and the next line the type tag. Other code selects by
        // the tag, so the two must agree.
        EXPECT_NE(dynamic_cast<TTOLKElementRelay8*>(element.get()), nullptr);
        EXPECT_EQ(element->ElementClassType, ectRelay8);
    }
    // Without a lower bound the test would pass even if the loop found no matching row.
    EXPECT_GE(rows, 7);
    TTOLKInitElement::ClearInitElements();
}

// ---- the power-measuring relay as a transmitter ----

class Relay8PowerPanel : public Relay8Test {
protected:
    FakeSensPanelPort& panels = InstallFakeSensPanels();
    std::unique_ptr<TTOLKElementRelay8> meter = Relay(0xA10000, 2, {0x01, 0x90});
    TTOLKObject* power = meter->ObjectOfIndex(1);
    std::unique_ptr<TTOLKElementRelay8> receiver = Relay(0x220000);
    TTOLKTxRec* rec = receiver->NewSens(receiver->ObjectOfIndex(0), power);
};

TEST_F(Relay8PowerPanel, PanelShowsThePowerInWattsAndIsFreedOnce) {
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(meter->GenerujSnimacPanel(nullptr, power, rec, 0), 1);
    ASSERT_EQ(panels.created, 1);
    EXPECT_EQ(panels.lastSetup.SensType, 0x03000C06);
    EXPECT_EQ(panels.lastSetup.LngPath, "Relay/Sens/");
    EXPECT_EQ(panels.lastSetup.UnitText, "W");
    EXPECT_EQ(panels.lastSetup.Aspect100, 100);
    EXPECT_TRUE(panels.lastSetup.PictureFile.has_value());
    EXPECT_EQ(panels.last->sensType, 0x03000C06);
    EXPECT_EQ(panels.last->shown, 1);
    // Two separate members hold panels: SensGrafika for the power panel and SensGraphics for the
    // base's. Just one of them may be set after a call.
    EXPECT_TRUE(meter->SensGrafika);
    EXPECT_EQ(meter->SensGraphics, nullptr) << "the base's panel is for the LFB object only";

    // The panel is destroyed by the next call, so its shared flag is copied first and can still be
    // read afterwards.
    const std::shared_ptr<bool> freed = panels.last->freed;
    EXPECT_EQ(meter->UvolniSnimacPanel(), 1);
    EXPECT_TRUE(*freed);
    EXPECT_FALSE(meter->SensGrafika);
    EXPECT_EQ(meter->UvolniSnimacPanel(), 0) << "nothing left: the base's result";
}

// Returns -1 and creates no panel for a relay outside the measuring family, an object of another
// type, or null.
TEST_F(Relay8PowerPanel, OtherChannelsAndFamiliesBuildNone) {
    auto plain = Relay(0x220000, 2, {0x01, 0x90});
    EXPECT_EQ(plain->GenerujSnimacPanel(nullptr, plain->ObjectOfIndex(0), rec, 0), -1);
    TTOLKObject* other = meter->ObjectOfIndex(0);
    other->ObjType = 17;
    EXPECT_EQ(meter->GenerujSnimacPanel(nullptr, other, rec, 0), -1);
    EXPECT_EQ(meter->GenerujSnimacPanel(nullptr, nullptr, rec, 0), -1);
    EXPECT_EQ(panels.created, 0);

    // The LFB object gets the base's panel.
    TTOLKObject* lfb = meter->AddLFBObject(0x040000, 0x20, 0);
    ASSERT_NE(lfb, nullptr);
    ASSERT_EQ(lfb->Index, -1000);
    EXPECT_EQ(meter->GenerujSnimacPanel(nullptr, lfb, rec, 0), 1);
    EXPECT_EQ(panels.created, 1);
    EXPECT_NE(meter->SensGraphics, nullptr);
    EXPECT_FALSE(meter->SensGrafika);
    // The result 0 comes from the base, yet its panel is released, as the null pointer below
    // shows. Only freeing the power panel returns 1.
    EXPECT_EQ(meter->UvolniSnimacPanel(), 0);
    EXPECT_EQ(meter->SensGraphics, nullptr);
}

// ZapisSnimacData takes the bytes from the open panel only for the record that panel was opened
// for. For another record, or with no panel, it writes a new condition.
TEST_F(Relay8PowerPanel, TransmitterHalfComesFromThePanelOrANewCondition) {
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->GetID(), power->ID) << "without a panel a new condition is written";
    EXPECT_EQ(rec->GetMsgType(), 6);

    meter->GenerujSnimacPanel(nullptr, power, rec, 0);
    // These edits change the panel's own working copy. The record sees them only once
    // ZapisSnimacData is called.
    panels.last->ActTxRecData[4] = 0x94;
    panels.last->ActTxRecData[5] = 0x0A;
    EXPECT_EQ(meter->ZapisSnimacData(power, rec), 1);
    EXPECT_EQ(Bytes(*rec, 4, 2), (std::vector<uint8_t>{0x94, 0x0A}));

    // Another record while the panel is open gets a condition of its own.
    TTOLKTxRec* second = receiver->NewSens(receiver->ObjectOfIndex(1), power);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetID(), power->ID);
    // Creating the second link must neither disturb the first record nor pick up the values edited
    // for it.
    EXPECT_EQ(Bytes(*rec, 4, 2), (std::vector<uint8_t>{0x94, 0x0A}));
    EXPECT_NE(Bytes(*second, 4, 2), (std::vector<uint8_t>{0x94, 0x0A}));
}

TEST_F(Relay8PowerPanel, TextsOnlyForPowerChannels) {
    ASSERT_NE(rec, nullptr);
    const std::string input = meter->DejVstupPopis(power, rec);
    EXPECT_EQ(input, TUniSensGrafika::DejVstupPopis(power, rec, 0x03000C06, "Relay/Sens/"));
    EXPECT_NE(input, "?");
    EXPECT_EQ(meter->DejVstupPopis(nullptr, rec), "?");
    EXPECT_EQ(meter->DejVstupPopis(power, nullptr), "?");
    auto plain = Relay(0x220000, 2, {0x01, 0x90});
    EXPECT_EQ(plain->DejVstupPopis(plain->ObjectOfIndex(0), rec), "?");

    // A state message of the channel: type 6, 1500.0 as a single in bytes 7-10, unit W in byte 11.
    const std::vector<uint8_t> message = {0x0B, 0x06, 0xA1, 0x00, 0x01, 0x00, 0x00, 0x44, 0xBB, 0x80, 0x00, 0x10};
    // The value bytes 44 BB 80 00, high byte first, have exponent 137, so the number is 1024 ×
    // 1.46484375 = 1500.
    const std::string state = meter->DejPopisStavuKanalu(power, message, -1);
    EXPECT_EQ(state.substr(0, 7), "1500 W;");
    EXPECT_EQ(state, TUniSensGrafika::DejPopisStavuKanalu(power, message, -1, 0x03000C06, "Relay/Sens/"));
    EXPECT_EQ(plain->DejPopisStavuKanalu(plain->ObjectOfIndex(0), message, -1), "?");
    TTOLKObject* other = meter->ObjectOfIndex(0);
    other->ObjType = 17;
    EXPECT_EQ(meter->DejPopisStavuKanalu(other, message, -1), "?");
    EXPECT_EQ(meter->DejPopisStavuKanalu(nullptr, message, -1), "?");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
