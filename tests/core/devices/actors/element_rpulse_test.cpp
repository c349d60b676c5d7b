// The pulse relay as the link views and trees reach it: new links, link texts, which
// transmitters may drive it, its info texts, its longest pulse and its dialogs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/devices/actor_link_editors.h"
#include "core/model/language_document.h"
#include "core/model/link_record.h"
#include "core/model/link_record_state.h"
#include "core/model/program_context.h"
#include "core/model/settings_dialog_registry.h"
#include "tests/core/devices/actors/rpulse_fixture.h"
#include "tests/support/fake_ports.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// A record without data gives an empty vector, which fails the comparison; the caller keeps the
// range within the record.
std::vector<uint8_t> Bytes(const TTOLKTxRec& rec, int first, int count) {
    const uint8_t* d = rec.Data();
    return d ? std::vector<uint8_t>(d + first, d + first + count) : std::vector<uint8_t>();
}

TEST_F(RPulseTest, NewLinkPulsesTheChosenOutputWithTheChannelsTimes) {
    struct Case {
        int32_t msgType;
        int output;
        uint8_t byte4;
    };
    // Types 4 and 7 and types 5 and 6 get their own condition byte; others keep the transmitter's.
    const Case cases[] = {{5, 1, 0x80}, {6, 0, 0x80}, {4, 1, 0x0C}, {7, 0, 0x0C}, {0, 0, 0x33}, {3, 1, 0x33}};
    // These three bytes are what the transmitter puts into bytes 4-6 of the link. Types 4 to 7
    // replace the first of them, while 0x44 and 0x55 must come through for every type.
    tx->Condition = {0x33, 0x44, 0x55};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.msgType);
        tx->MsgType = c.msgType;
        // A new relay for each case, so each link is the first in an empty memory.
        auto pulse = Pulse();
        TTOLKTxRec* rec = pulse->NewSens(pulse->ObjectOfIndex(c.output), button);
        ASSERT_NE(rec, nullptr);
        EXPECT_EQ(rec->Prvek, pulse.get());
        EXPECT_EQ(rec->State, trsNEWx);
        EXPECT_EQ(rec->GetID(), button->ID) << "the transmitter wrote its half";
        EXPECT_EQ(Bytes(*rec, 4, 1), std::vector<uint8_t>{c.byte4});
        EXPECT_EQ(Bytes(*rec, 5, 2), (std::vector<uint8_t>{0x44, 0x55}));
        // The mask is 1 << output, so output 1 gives 0x02. 0x2C is the pulse action, and the five
        // 0xFF bytes after it leave pulse time and delay to the channel's own settings.
        const std::vector<uint8_t> action = {static_cast<uint8_t>(1 << c.output), 0x2C, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                             0x00, 0x00};
        EXPECT_EQ(Bytes(*rec, 7, 9), action);
    }
}

TEST_F(RPulseTest, NewLinkNeedsATransmitterAndRoom) {
    auto pulse = Pulse();
    // A copy of the whole link memory, taken first so that a refused link can be shown to have
    // changed no byte of it.
    const std::vector<uint8_t> before = pulse->MemTx.Mem;
    TTOLKObject orphan;  // an object of no device
    // The cast gives both list entries one type; a plain nullptr beside `&orphan` would not let
    // the loop deduce it.
    for (TTOLKObject* input : {static_cast<TTOLKObject*>(nullptr), &orphan}) {
        EXPECT_EQ(pulse->NewSens(pulse->ObjectOfIndex(0), input), nullptr);
        EXPECT_EQ(pulse->FirstTxRec(), nullptr) << "nothing allocated";
        EXPECT_EQ(pulse->MemTx.Mem, before);
    }
    // The last argument is the link memory size: 16 bytes take one link, so the second is refused.
    auto full = Pulse({{0x01, 0x80}}, {}, 0x0400, 16);
    ASSERT_NE(full->NewSens(full->ObjectOfIndex(0), button), nullptr);
    EXPECT_EQ(full->NewSens(full->ObjectOfIndex(0), button), nullptr) << "link memory full";
}

// A pulse link of output 2 with the action part given as bytes 8-15.
class RPulseLinkText : public RPulseTest {
protected:
    // Declared before `rec`, whose initializer makes the link on this relay.
    std::unique_ptr<TTOLKElementRPulse> pulse = Pulse();
    TTOLKTxRec* rec = pulse->NewSens(pulse->ObjectOfIndex(1), button);

    // Writes the bytes over the action part of the one shared record and returns the whole text,
    // input part included. Mask and transmitter half keep what NewSens wrote.
    std::string Text(const std::vector<uint8_t>& bytes8to15) {
        std::copy(bytes8to15.begin(), bytes8to15.end(), rec->Data() + 8);
        std::string text;
        pulse->DejSnimac(rec, button, nullptr, text);
        return text;
    }
};

TEST_F(RPulseLinkText, TimesFromTheLinkOrTheChannelAndTheOnlyHoldOption) {
    struct Case {
        std::vector<uint8_t> action;  // bytes 8-15
        const char* text;             // after the input text and " -> "
    };
    Ctx().decimalSeparator = '.';  // the grid's times keep their comma
    // Bytes 9-11 are the pulse time and 12-13 the delay, high byte first, in tenths of a second:
    // 0x00000F = 15 gives T:1,5s and 0x0005 gives D:0,5s. A time filled with 0xFF comes from the
    // channel and shows as a star, but with both so the brackets vanish; a zero time is left out,
    // which leaves empty brackets when both are zero. In byte 15, 0x10 and 0x1F add the hold note
    // and 0x20 does not. Action 0x23 shows neither times nor note.
    const Case cases[] = {
        {{0x2C, 0x00, 0x00, 0x0F, 0x00, 0x05, 0x00, 0x00}, "PULSE (D:0,5s;T:1,5s)"},
        {{0x2C, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}, "PULSE"},
        {{0x2C, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00}, "PULSE (T:*)"},
        {{0x2C, 0x00, 0x01, 0x2C, 0xFF, 0xFF, 0x00, 0x00}, "PULSE (D:*;T:30,0s)"},
        {{0x2C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, "PULSE ()"},
        {{0x2C, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x10}, "PULSE - Only hold states"},
        {{0x2C, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x1F}, "PULSE - Only hold states"},
        {{0x2C, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x20}, "PULSE"},
        {{0x23, 0x00, 0x00, 0x0F, 0x00, 0x05, 0x00, 0x10}, "ON"},
    };
    // Taken once before the loop, so the input part has to stay the same whichever action bytes
    // are written.
    const std::string input = tx->DejVstupPopis(button, rec);
    for (const Case& c : cases) EXPECT_EQ(Text(c.action), input + " -> " + c.text);
}

TEST_F(RPulseLinkText, ResultIsTheOutputWhoseBitIsSet) {
    // Called for its effect on the record, which then holds a plain pulse action; the text is not
    // needed here.
    Text({0x2C, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00});
    std::string text;
    // The link's mask is 0x02, so the output of index 1 gives 2, counted from one, and the output
    // of index 0 a negative result. A null object gives 0, a null record -1.
    EXPECT_EQ(pulse->DejSnimac(rec, button, pulse->ObjectOfIndex(1), text), 2);
    EXPECT_LT(pulse->DejSnimac(rec, button, pulse->ObjectOfIndex(0), text), 0);
    EXPECT_EQ(pulse->DejSnimac(rec, button, nullptr, text), 0);
    EXPECT_EQ(pulse->DejSnimac(nullptr, button, nullptr, text), -1);
}

TEST_F(RPulseTest, ButtonsPercentAnalogValuesAndStatesMayDriveAPulse) {
    auto pulse = Pulse();
    struct Case {
        int32_t msgType;
        bool compatible;
    };
    // The accepted types are probed at 0, 5 and 7 and the refused ones just outside, at -1 and 8.
    // Type 13 is refused here, though the valve drive accepts it.
    const Case cases[] = {{-1, false}, {0, true}, {5, true}, {7, true}, {8, false}, {9, false}, {13, false}};
    for (const Case& c : cases) {
        tx->MsgType = c.msgType;
        EXPECT_EQ(pulse->KompatibilniTyp(pulse->ObjectOfIndex(0), button), c.compatible) << c.msgType;
    }
    EXPECT_FALSE(pulse->KompatibilniTyp(pulse->ObjectOfIndex(0), nullptr));
}

TEST_F(RPulseTest, ObjectInfoTextIsThePulseOutputsForEitherChannel) {
    auto pulse = Pulse();
    EXPECT_EQ(pulse->Nazev(256, true, false, false), "Pulse output");
    EXPECT_EQ(pulse->Nazev(257, false, false, false), "Pulse output");
    // Numbers other than the two object infos must match the common element's text, fetched with a
    // qualified call past the override.
    EXPECT_EQ(pulse->Nazev(63, true, false, false), pulse->TTOLKElement::Nazev(63, true, false, false));
    EXPECT_EQ(pulse->Nazev(0, true, false, false), pulse->TTOLKElement::Nazev(0, true, false, false));

    // A language document without the text's key. The relay gets a bare pointer to it, so the
    // document has to live through the call that follows.
    const auto bare = LanguageDocument::FromText("<Language><OBJTypes/></Language>");
    ASSERT_NE(bare, nullptr);
    pulse->lngSoubor = bare.get();
    EXPECT_EQ(pulse->Nazev(256, true, false, false), "") << "no key, no text";
}

TEST_F(RPulseTest, LongestPulseComesFromTheConfigurationMemory) {
    // The first three configuration bytes are the longest pulse, high byte first: 00 00 64 gives
    // 100, and 01 02 03 04 gives 0x010203 with the fourth byte ignored. Fewer than three bytes, a
    // null element or a value of zero give 50. Each temporary relay lives until its whole
    // statement ends, so the pointer from get() stays valid during the call.
    EXPECT_EQ(PulseMaxTime(Pulse({{0x01, 0x80}}, {0x00, 0x00, 0x64}).get()), 100);
    EXPECT_EQ(PulseMaxTime(Pulse({{0x01, 0x80}}, {0x01, 0x02, 0x03, 0x04}).get()), 0x010203);
    EXPECT_EQ(PulseMaxTime(Pulse({{0x01, 0x80}}, {0x00, 0x64}).get()), 50);
    EXPECT_EQ(PulseMaxTime(Pulse({{0x01, 0x80}}, {}).get()), 50);
    EXPECT_EQ(PulseMaxTime(nullptr), 50);
    EXPECT_EQ(PulseMaxTime(Pulse({{0x01, 0x80}}, std::vector<uint8_t>(16, 0)).get()), 50) << "none known yet";
}

TEST_F(RPulseTest, SetupOpensThePulseDialogWithoutStartChannelOnceTheChecksPass) {
    std::vector<int32_t> opened;
    Ctx().settingsDialogs.Register(ectRPulse, [&](TTOLKElement& element, bool, int32_t objIndex) {
        EXPECT_NE(dynamic_cast<TTOLKElementRPulse*>(&element), nullptr);
        opened.push_back(objIndex);
        return 1;
    });
    auto pulse = Pulse();
    EXPECT_EQ(pulse->Nastaveni(true, 1), 1);
    // Setup was asked for channel 1, but the dialog receives -1, no start channel.
    EXPECT_EQ(opened, std::vector<int32_t>{-1});
    EXPECT_TRUE(TestCtx().messages->shown.empty());

    // Memory and length are cut together to 20 bytes, which the checks refuse with 2. The count of
    // opened dialogs stays at the one from before.
    pulse->MemBase.Mem.resize(20);
    pulse->MemBase.Length = 20;
    EXPECT_EQ(pulse->Nastaveni(false, 0), 2);
    EXPECT_EQ(opened.size(), 1u) << "nothing opens when the checks fail";
}

TEST_F(RPulseTest, LinkEditorIsThePulseKind) {
    auto pulse = Pulse();
    TTOLKTxRec* rec = pulse->NewSens(pulse->ObjectOfIndex(0), button);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(pulse->SensEdit(rec, button), -1) << "no editor registered";
    int calls = 0;
    Ctx().settingsDialogs.RegisterLinkEditor(kRPulseLinkEditor, [&](TTOLKElement& p, TTOLKTxRec& r, TTOLKObject& s) {
        EXPECT_EQ(&p, pulse.get());
        EXPECT_EQ(&r, rec);
        EXPECT_EQ(&s, button);
        ++calls;
        return 1;
    });
    EXPECT_EQ(pulse->SensEdit(rec, button), 1);
    EXPECT_EQ(pulse->SensEdit(nullptr, button), -1);
    EXPECT_EQ(pulse->SensEdit(rec, nullptr), -1);
    // Of the three calls made after registering, the two with a null argument returned -1 without
    // reaching the editor.
    EXPECT_EQ(calls, 1);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
