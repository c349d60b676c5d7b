// The shutter drives as the link views and trees reach them: new links, link texts, type names
// and their dialogs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/app/init_element.h"
#include "core/devices/actors/element_roll6.h"
#include "core/devices/actors/element_roll_design.h"
#include "core/devices/actors/shutter_links.h"
#include "core/model/element_class_type.h"
#include "core/model/language.h"
#include "core/model/link_record.h"
#include "core/model/link_record_state.h"
#include "core/model/program_context.h"
#include "core/model/settings_dialog_registry.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/actor_device.h"
#include "tests/support/fake_transmitter.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Gives an empty vector when the record has no data, so a comparison with expected bytes fails
// instead of reading through null. The range itself is not checked: `first + count` has to stay
// within the record, which is 16 bytes long for a shutter link.
std::vector<uint8_t> Bytes(const TTOLKTxRec& rec, int first, int count) {
    const uint8_t* d = rec.Data();
    return d ? std::vector<uint8_t>(d + first, d + first + count) : std::vector<uint8_t>();
}

// Builds a drive of class T whose channels share the same ten configuration bytes. `linkBytes`
// sizes the link memory, so a test that wants it to run full passes 16, the length of one link
// record.
template <class T>
std::unique_ptr<T> Shutter(int32_t id, int channels, int32_t classType, int32_t linkBytes = 256) {
    ActorDeviceSpec spec;
    spec.id = id;
    spec.classType = classType;
    spec.channels.assign(static_cast<size_t>(channels), {0x02, 0xA0, 0x00, 0x02, 0x00, 0xB4, 0x06, 0x05, 0x10, 0x20});
    spec.linkBytes = linkBytes;
    return MakeActorDevice<T>(spec);
}

class ShutterTest : public ::testing::Test {
protected:
    void SetUp() override { LoadEnglishWith(""); }
    // The link text cases switch the separator in the shared context, so it goes back to a point
    // for the tests that follow.
    void TearDown() override { Ctx().decimalSeparator = '.'; }

    std::unique_ptr<TTOLKElementRoll6> Roll6(int32_t id = 0x3C0000, int channels = 4, int32_t linkBytes = 256) {
        return Shutter<TTOLKElementRoll6>(id, channels, ectRoll6, linkBytes);
    }
    std::unique_ptr<TTOLKElementRollDesign> Design() {
        return Shutter<TTOLKElementRollDesign>(0x340000, 1, ectRollDesign);
    }

    // Has to stay declared before `button`, whose initializer already reads `tx`.
    std::unique_ptr<FakeTransmitterElement> tx = MakeFakeTransmitter(0x410000, 2);
    TTOLKObject* button = tx->ObjectOfIndex(1);
};

TEST_F(ShutterTest, NewLinkMovesTheChannelUpAndDownByTimeForThreeMinutes) {
    auto roll = Roll6();
    auto design = Design();
    struct Case {
        TTOLKElement* device;
        int channel;
        uint8_t mask;
    };
    // The mask is one bit per channel, counted from zero: channel 1 gives 1 << 1 = 0x02 and
    // channel 3 gives 1 << 3 = 0x08.
    const Case cases[] = {{roll.get(), 1, 0x02}, {roll.get(), 3, 0x08}, {design.get(), 0, 0x01}};
    for (const Case& c : cases) {
        TTOLKTxRec* rec = c.device->NewSens(c.device->ObjectOfIndex(c.channel), button);
        ASSERT_NE(rec, nullptr);
        EXPECT_EQ(rec->Length(), 16);
        EXPECT_EQ(rec->State, trsNEWx);
        EXPECT_EQ(rec->GetID(), button->ID) << "the transmitter wrote its half";
        // Bytes 7-15 are the channel mask, the action 0x31, the by-time option 0x05, a delay of
        // zero and the travel time. The times count in steps of 0.05 s, high byte first: 0x0E10 =
        // 3600 steps = 180 s, the three minutes.
        EXPECT_EQ(Bytes(*rec, 7, 9),
                  (std::vector<uint8_t>{c.mask, 0x31, 0x05, 0x00, 0x00, 0x0E, 0x10, 0x00, 0x00}));
    }
}

TEST_F(ShutterTest, NewLinkNeedsATransmitterAndRoom) {
    // 16 bytes of link memory hold exactly one record. The call without a transmitter comes first,
    // while the memory is still empty, so a null first record proves that the refusal reserved
    // nothing.
    auto roll = Roll6(0x240000, 1, 16);
    EXPECT_EQ(roll->NewSens(roll->ObjectOfIndex(0), nullptr), nullptr);
    EXPECT_EQ(roll->FirstTxRec(), nullptr) << "nothing allocated without a transmitter";
    ASSERT_NE(roll->NewSens(roll->ObjectOfIndex(0), button), nullptr);
    EXPECT_EQ(roll->NewSens(roll->ObjectOfIndex(0), button), nullptr) << "link memory full";
    auto design = Design();
    EXPECT_EQ(design->NewSens(design->ObjectOfIndex(0), nullptr), nullptr);
}

// A link of channel 1 of each family, with the action part given as bytes 8-15.
class ShutterLinkText : public ShutterTest {
protected:
    // Order matters in these members: each record is made from the device declared above it and
    // from the base fixture's `button`. They are built in the constructor, before SetUp loads the
    // texts.
    std::unique_ptr<TTOLKElementRoll6> roll = Roll6();
    std::unique_ptr<TTOLKElementRollDesign> design = Design();
    TTOLKTxRec* rollRec = roll->NewSens(roll->ObjectOfIndex(0), button);
    TTOLKTxRec* designRec = design->NewSens(design->ObjectOfIndex(0), button);

    // Overwrites the action part in place and returns what the device writes after the input text
    // and the arrow. The mask in byte 7 stays as NewSens left it, and `action` may hold at most
    // eight bytes, because the record ends at byte 15.
    std::string Text(TTOLKElement& device, TTOLKTxRec* rec, const std::vector<uint8_t>& action) {
        std::copy(action.begin(), action.end(), rec->Data() + 8);
        std::string text;
        device.DejSnimac(rec, button, nullptr, text);
        const std::string input = tx->DejVstupPopis(button, rec) + " -> ";
        EXPECT_EQ(text.substr(0, input.size()), input);
        // The min keeps substr from throwing when the text is shorter than the expected input
        // part; the check above has then already failed and the result is empty.
        return text.substr(std::min(text.size(), input.size()));
    }
    // The code is given as it stands in the key, two hexadecimal digits in capitals, such as "3E".
    static std::string Fnc(const char* code) { return LngText(nullptr, std::string("ObjRoll/TxFnc/TxFnc") + code); }
};

TEST_F(ShutterLinkText, ActionWithDelayAndTravelTimeWhenByTime) {
    struct Case {
        char separator;
        std::vector<uint8_t> action;  // bytes 8-15
        std::string text;             // after the input text and " -> "
    };
    // Bytes 10-11 are the delay and 12-13 the travel time, in steps of 0.05 s: 0x0064 = 100 steps
    // = 5.00 s, 0x0960 = 2400 steps = 2:00. The change to clock text lies between 0x04AF = 1199
    // steps = 59.95 s and 0x04B0 = 1200 steps = 1:00. A time of zero is left out, and with both
    // zero the brackets go too. Codes 0x2C and 0x3F lie outside 0x30-0x3E and give no action text.
    const Case cases[] = {
        {'.', {0x34, 0x05, 0x00, 0x64, 0x09, 0x60, 0x00, 0x00}, Fnc("34") + "  (D= 5.00s T= 2:00 )"},
        {',', {0x34, 0x05, 0x00, 0x64, 0x09, 0x60, 0x00, 0x00}, Fnc("34") + "  (D= 5,00s T= 2:00 )"},
        // 59.95 s still with hundredths, a minute as clock text.
        {'.', {0x31, 0x25, 0x04, 0xAF, 0x04, 0xB0, 0x00, 0x00}, Fnc("31") + "  (D= 59.95s T= 1:00 )"},
        {'.', {0x38, 0x05, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00}, Fnc("38") + "  (T= 0.05s )"},
        {'.', {0x30, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, Fnc("30")},
        // By position: the action alone.
        {'.', {0x31, 0x07, 0x00, 0x64, 0xC8, 0xC8, 0x00, 0x64}, Fnc("31")},
        {'.', {0x38, 0x09, 0x00, 0x64, 0xC8, 0xC8, 0x00, 0x00}, Fnc("38")},
        {'.', {0x2C, 0x05, 0x00, 0x64, 0x09, 0x60, 0x00, 0x00}, ""},
        {'.', {0x3F, 0x05, 0x00, 0x64, 0x09, 0x60, 0x00, 0x00}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Set anew for each case, since the table mixes both separators. The drive and the design
        // frame must then give the same text for the same bytes.
        Ctx().decimalSeparator = c.separator;
        EXPECT_EQ(Text(*roll, rollRec, c.action), c.text);
        EXPECT_EQ(Text(*design, designRec, c.action), c.text);
    }
}

TEST_F(ShutterLinkText, DirectNotByPositionIsMarkedInvalidOnTheDriveOnly) {
    // Action 0x3E gets the mark when byte 9 is 0x05 or 0x00 and loses it with the by-position
    // option 0x09. The design frame shows the same 0x05 link without the mark.
    const std::string mark = "!!!Invalid settings!!! ";
    EXPECT_EQ(Text(*roll, rollRec, {0x3E, 0x05, 0, 0, 0, 0, 0, 0}), mark + Fnc("3E"));
    EXPECT_EQ(Text(*roll, rollRec, {0x3E, 0x00, 0, 0, 0, 0, 0, 0}), mark + Fnc("3E"));
    EXPECT_EQ(Text(*roll, rollRec, {0x3E, 0x09, 0, 0, 0xC8, 0xC8, 0, 0}), Fnc("3E"));
    EXPECT_EQ(Text(*design, designRec, {0x3E, 0x05, 0, 0, 0, 0, 0, 0}), Fnc("3E"));
}

TEST_F(ShutterLinkText, ResultIsTheChannelWhoseBitIsSet) {
    std::string text;
    // 0x0A sets bits 1 and 3, the second and fourth channels. The result counts from one, so
    // object 3 gives 4, while object 0, whose bit is clear, gives -1. Without an object the result
    // is 0, and without a record -1.
    rollRec->Data()[7] = 0x0A;
    EXPECT_EQ(roll->DejSnimac(rollRec, button, roll->ObjectOfIndex(3), text), 4);
    EXPECT_EQ(roll->DejSnimac(rollRec, button, roll->ObjectOfIndex(0), text), -1) << "the base's result";
    EXPECT_EQ(roll->DejSnimac(rollRec, button, nullptr, text), 0);
    EXPECT_EQ(roll->DejSnimac(nullptr, button, nullptr, text), -1);
}

TEST_F(ShutterTest, TypeNameOfTheOneChannelDriveFollowsItsVariant) {
    struct Case {
        int32_t id;
        int baseBytes;
        uint8_t variant;
        std::string key;  // the name's key; empty: the combined text
    };
    const std::string combined = LngText(nullptr, "FCS/FC24") + ", " + LngText(nullptr, "FCS/FC24VF0");
    const std::string combined8 = LngText(nullptr, "FCS/FC248") + ", " + LngText(nullptr, "FCS/FC248VF0");
    // The variant is read from byte 13 of the base memory. The row with 16 bytes holds that byte,
    // yet still expects the combined text: a memory that short does not count as a source of the
    // variant. 0x11 stands for a value without a name of its own, which falls back to the combined
    // text as well.
    const Case cases[] = {
        {0x240000, 40, 0x00, ""},         {0x240000, 40, 0xC8, "FCS/FC24VC8"}, {0x240000, 40, 0xE0, "FCS/FC24VF0"},
        {0x240000, 40, 0x11, ""},         {0x240000, 16, 0xC8, ""},            {0x248000, 40, 0x00, "FCS/FC248"},
        {0x248000, 40, 0xE0, "FCS/FC248VF0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + std::to_string(c.variant));
        auto roll = Roll6(c.id, 1);
        // `Mem` and `Length` are changed together so that they agree. The size must stay above 13
        // for the variant written next.
        roll->MemBase.Mem.resize(static_cast<size_t>(c.baseBytes));
        roll->MemBase.Length = c.baseBytes;
        roll->MemBase.Mem[13] = c.variant;
        const std::string expected =
            !c.key.empty() ? LngText(nullptr, c.key) : (c.id & 0x8000) ? combined8 : combined;
        EXPECT_EQ(roll->Nazev(63, false, false, false), expected);
        EXPECT_EQ(roll->Nazev(63, true, false, false), expected);
    }
    EXPECT_EQ(combined, "Shutter actuator, standard motors");

    // Other families keep the common name of their family code.
    auto four = Roll6(0x3C0000, 4);
    EXPECT_EQ(four->Nazev(63, false, false, false), "Four-channel shutter actuator");
    EXPECT_EQ(Design()->Nazev(63, false, false, false), "Shutter actuator, design frame");
    // Other labels are the common element's.
    auto one = Roll6(0x240000, 1);
    // The qualified call bypasses the override and gives the common element's own text to compare
    // with.
    EXPECT_EQ(one->Nazev(0, true, false, false), one->TTOLKElement::Nazev(0, true, false, false));
}

TEST_F(ShutterTest, SetupOpensTheDialogOnTheChannelOnceTheChecksPass) {
    struct Opened {
        TTOLKElement* element;
        int32_t objIndex;
    };
    std::vector<Opened> opened;
    // One recording handler serves both class types. The 1 it returns comes back as the result of
    // Nastaveni, which shows that the dialog was reached.
    for (int32_t type : {ectRoll6, ectRollDesign})
        Ctx().settingsDialogs.Register(type, [&](TTOLKElement& element, bool, int32_t objIndex) {
            opened.push_back({&element, objIndex});
            return 1;
        });
    auto roll = Roll6();
    auto design = Design();
    EXPECT_EQ(roll->Nastaveni(false, 2), 1);
    EXPECT_EQ(design->Nastaveni(false, 2), 1);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].element, roll.get());
    EXPECT_EQ(opened[0].objIndex, 2);
    EXPECT_EQ(opened[1].element, design.get());
    EXPECT_EQ(opened[1].objIndex, TTOLKElementRollDesign::kNoStartChannel) << "the frame has no start channel";
    // Emptied so that the check after the refused setup sees just that call.
    opened.clear();

    roll->MemBase.Mem.resize(20);  // not read whole: the checks refuse
    roll->MemBase.Length = 20;
    EXPECT_NE(roll->Nastaveni(false, 0), 0);
    EXPECT_TRUE(opened.empty());
}

TEST_F(ShutterTest, LinkEditorIsTheShutterKindForTheRecordsOwner) {
    auto roll = Roll6();
    auto design = Design();
    // The record belongs to the design frame on purpose: the drive is asked to edit it too, and
    // the editor must still receive the frame.
    TTOLKTxRec* rec = design->NewSens(design->ObjectOfIndex(0), button);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(roll->SensEdit(rec, button), -1) << "no editor registered";
    std::vector<TTOLKElement*> prvek;
    Ctx().settingsDialogs.RegisterLinkEditor(kRollLinkEditor, [&](TTOLKElement& p, TTOLKTxRec&, TTOLKObject&) {
        prvek.push_back(&p);
        return 1;
    });
    EXPECT_EQ(roll->SensEdit(rec, button), 1);
    EXPECT_EQ(design->SensEdit(rec, button), 1);
    EXPECT_EQ(roll->SensEdit(rec, nullptr), -1);
    EXPECT_EQ(design->SensEdit(nullptr, button), -1);
    // Two entries for four calls: the ones with a null record or null transmitter never reached
    // the editor, and both others passed on the record's owner.
    EXPECT_EQ(prvek, (std::vector<TTOLKElement*>{design.get(), design.get()}));
}

TEST_F(ShutterTest, EveryBuiltInShutterRowMakesItsClass) {
    // The rows form one static list, so it is emptied first to leave the built-in rows alone in
    // it, and again at the end so that they don't stay for other tests.
    TTOLKInitElement::ClearInitElements();
    AddBuiltInTextRows();
    int rows = 0;
    for (TTOLKInitElement* row = TTOLKInitElement::FirstInitElement(); row; row = row->Dalsi.get()) {
        if (row->ElementClassType != ectRoll6 && row->ElementClassType != ectRollDesign) continue;
        ++rows;
        SCOPED_TRACE(row->IDbits);
        const auto element = TTOLKInitElement::NewElement(row->IDbits, row->TempVarVerBuild());
        ASSERT_NE(element, nullptr);
        if (row->ElementClassType == ectRoll6) EXPECT_NE(dynamic_cast<TTOLKElementRoll6*>(element.get()), nullptr);
        else EXPECT_NE(dynamic_cast<TTOLKElementRollDesign*>(element.get()), nullptr);
    }
    // Without a lower bound the test would pass even if the list held no shutter row and the loop
    // checked nothing.
    EXPECT_GE(rows, 4);
    TTOLKInitElement::ClearInitElements();
}

// Every action code a shutter link can hold ($30..$3E, the two unnamed ones included) is named in
// the links grid of both shutter families.
TEST_F(ShutterLinkText, EveryActionCodeHasItsText) {
    // Byte 9 is 0x09, by position, so that 0x3E is not marked invalid and no times join the text.
    // The code is cast to int in the messages because a uint8_t would print as a character.
    for (uint8_t code = 0x30; code <= 0x3E; ++code) {
        for (const bool drive : {true, false}) {
            const std::string text = drive ? Text(*roll, rollRec, {code, 0x09, 0, 0, 0, 0, 0, 0})
                                           : Text(*design, designRec, {code, 0x09, 0, 0, 0, 0, 0, 0});
            EXPECT_FALSE(text.empty()) << std::hex << int(code);
            EXPECT_EQ(text.find('?'), std::string::npos) << std::hex << int(code) << ": " << text;
        }
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
