// The valve drive as the link views reach it: new links by the transmitter's message type, link
// texts, which transmitters may drive it, and its link editor opened through the registry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/devices/actor_link_editors.h"
#include "core/model/link_record_state.h"
#include "core/model/program_context.h"
#include "core/model/settings_dialog_registry.h"
#include "tests/core/devices/actors/valve_fixture.h"

namespace VORNA_UNITY_ID {

namespace {

TEST_F(ValveTest, NewLinkTakesItsDefaultsFromTheTransmittersMessageType) {
    struct Case {
        int32_t msgType;
        std::vector<uint8_t> bytes4to9;
    };
    // Bytes 4-6 are the condition, 7 the channel mask, 8 the action and 9 starts at 200. Types 5
    // and 6 share action 0x51 but differ in their condition bytes; type 13 gets the same defaults
    // as buttons.
    const Case cases[] = {
        {0, {0x0C, 0x00, 0x00, 0x01, 0x00, 200}},  // buttons: no action chosen
        {4, {0x0C, 0x00, 0x00, 0x01, 0x5E, 200}},  // percent: DIRECT
        {5, {0x90, 0x00, 0x05, 0x01, 0x51, 200}},
        {6, {0x94, 0x0A, 0x00, 0x01, 0x51, 200}},
        {13, {0x0C, 0x00, 0x00, 0x01, 0x00, 200}},
    };
    for (const Case& c : cases) {
        tx->MsgType = c.msgType;
        // The valve is shared by the whole loop, so its link memory has to hold these five links
        // and the one made after it.
        TTOLKTxRec* rec = valve->NewSens(valve->ObjectOfIndex(0), button);
        ASSERT_NE(rec, nullptr);
        const std::vector<uint8_t> d = Bytes(*rec);
        EXPECT_EQ(std::vector<uint8_t>(d.begin() + 4, d.begin() + 10), c.bytes4to9) << c.msgType;
        EXPECT_EQ(std::vector<uint8_t>(d.begin() + 10, d.end()), std::vector<uint8_t>(6, 0));
        EXPECT_EQ(rec->State, trsNEWx);
    }
    // Remembered so that the call without a transmitter can be shown to leave the start of the
    // list unchanged.
    const TTOLKTxRec* first = valve->FirstTxRec();
    EXPECT_EQ(valve->NewSens(valve->ObjectOfIndex(1), nullptr), nullptr);
    EXPECT_EQ(valve->FirstTxRec(), first);
    TTOLKTxRec* second = valve->NewSens(valve->ObjectOfIndex(1), button);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Data()[7], 0x02);
}

TEST_F(ValveTest, LinkTextIsTheActionsNameWithoutTimes) {
    // The first of the nine bytes, 0x02, is the mask of the second channel, which is why the
    // object of index 1 gives 2 and index 0 a negative result. The time bytes are not zero, so a
    // text that showed times would fail.
    TTOLKTxRec* rec = Link(0x80, {0x02, 0x58, 150, 40, 0x80, 0x17, 0x70, 0x00, 0x00});
    ASSERT_NE(rec, nullptr);
    const std::string input = tx->DejVstupPopis(button, rec);
    std::string text;
    EXPECT_EQ(valve->DejSnimac(rec, button, valve->ObjectOfIndex(1), text), 2);
    EXPECT_EQ(text, input + " -> TIMER");
    EXPECT_LT(valve->DejSnimac(rec, button, valve->ObjectOfIndex(0), text), 0);
    // Changing the action byte alone must change the name. Without an object the text is still
    // written and the result is 0.
    rec->Data()[8] = 0x5E;
    EXPECT_EQ(valve->DejSnimac(rec, button, nullptr, text), 0);
    EXPECT_EQ(text, input + " -> DIRECT");
}

TEST_F(ValveTest, ButtonsPercentAnalogValuesAndStatesMayDriveAValve) {
    // The values sit on both sides of each limit: 0 to 7 and 13 are accepted, -1, 8, 12 and 14
    // refused.
    for (int32_t type : {-1, 0, 4, 7, 8, 12, 13, 14}) {
        tx->MsgType = type;
        EXPECT_EQ(valve->KompatibilniTyp(valve->ObjectOfIndex(0), button), (type >= 0 && type <= 7) || type == 13)
            << type;
    }
    EXPECT_FALSE(valve->KompatibilniTyp(valve->ObjectOfIndex(0), nullptr));
}

TEST_F(ValveTest, LinkEditorAndSetupOpenThroughTheRegistry) {
    TTOLKTxRec* rec = Link(0x80, {0x01, 0x53, 200, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(valve->SensEdit(rec, button), -1) << "no editor registered";
    int edits = 0;
    Ctx().settingsDialogs.RegisterLinkEditor(kValveLinkEditor, [&](TTOLKElement& p, TTOLKTxRec& r, TTOLKObject& s) {
        EXPECT_EQ(&p, valve.get());
        EXPECT_EQ(&r, rec);
        EXPECT_EQ(&s, button);
        ++edits;
        return 1;
    });
    EXPECT_EQ(valve->SensEdit(rec, button), 1);
    EXPECT_EQ(valve->SensEdit(nullptr, button), -1);
    EXPECT_EQ(valve->SensEdit(rec, nullptr), -1);
    // The calls with a null record or null transmitter returned -1 and left the count at one.
    EXPECT_EQ(edits, 1);

    int setups = 0;
    Ctx().settingsDialogs.Register(ectValve, [&](TTOLKElement&, bool, int32_t objIndex) {
        // The valve passes the requested channel on unchanged, where the pulse relay replaces it
        // with -1.
        EXPECT_EQ(objIndex, 1);
        ++setups;
        return 1;
    });
    EXPECT_EQ(valve->Nastaveni(false, 1), 1);
    EXPECT_EQ(setups, 1);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
