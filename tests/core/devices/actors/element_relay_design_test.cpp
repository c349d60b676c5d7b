// The design-frame relay as the link views reach it: new links, link texts, which transmitters may
// drive it with which firmware, and its two dialogs opened through the registry.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/devices/actor_link_editors.h"
#include "core/devices/actors/element_relay_design.h"
#include "core/model/element_class_type.h"
#include "core/model/link_record.h"
#include "core/model/link_record_state.h"
#include "core/model/program_context.h"
#include "core/model/settings_dialog_registry.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/actor_device.h"
#include "tests/support/fake_transmitter.h"

namespace VORNA_UNITY_ID {

namespace {

// Checks the two-channel design relay by linking it to a fake transmitter and reading back the
// record, its text and the calls made to registered dialogs. Every test starts with its own
// transmitter and relay, built as members before SetUp loads the English texts that the link texts
// are compared with. Device() makes further relays when a test needs other firmware. NewSens
// creates the record, DejSnimac describes it, KompatibilniTyp decides whether a transmitter is
// acceptable, and SensEdit passes the record to the editor.
class RelayDesignTest : public ::testing::Test {
protected:
    void SetUp() override { LoadEnglishWith(""); }

    // Gives each caller a separate device with two relay channels and 32 zero configuration bytes.
    // The default firmware 0x0400 is new enough for the wider set of transmitters, so only the
    // compatibility test passes another version.
    static std::unique_ptr<TTOLKElementRelayDesign> Device(int32_t fwVer = 0x0400) {
        ActorDeviceSpec spec;
        spec.id = 0x300012;
        spec.classType = ectRelayDesign;
        spec.channels = {{0x01, 0x80}, {0x01, 0x80}};
        spec.fwVer = fwVer;
        spec.config.assign(32, 0);
        return MakeActorDevice<TTOLKElementRelayDesign>(spec);
    }

    std::unique_ptr<FakeTransmitterElement> tx = MakeFakeTransmitter(0x410000, 2);
    // A plain pointer into tx, which therefore has to be declared first and outlive it.
    TTOLKObject* button = tx->ObjectOfIndex(1);
    std::unique_ptr<TTOLKElementRelayDesign> relay = Device();
};

TEST_F(RelayDesignTest, NewLinkDrivesTheChosenChannelAndNeedsATransmitter) {
    for (int channel : {0, 1}) {
        TTOLKTxRec* rec = relay->NewSens(relay->ObjectOfIndex(channel), button);
        ASSERT_NE(rec, nullptr);
        const uint8_t* d = rec->Data();
        EXPECT_EQ(rec->State, trsNEWx);
        EXPECT_EQ(rec->GetID(), button->ID);
        // Channel 0 gives mask 1 and channel 1 gives mask 2. Both links are made on the same
        // relay, so the second must not inherit the first one's bit.
        EXPECT_EQ(d[7], 1 << channel);
        EXPECT_EQ(std::vector<uint8_t>(d + 8, d + 16), std::vector<uint8_t>(8, 0));
    }
    // Remembering the first record of the list shows whether the refused call put a new one there.
    const TTOLKTxRec* last = relay->FirstTxRec();
    EXPECT_EQ(relay->NewSens(relay->ObjectOfIndex(0), nullptr), nullptr);
    EXPECT_EQ(relay->FirstTxRec(), last) << "nothing allocated without a transmitter";
}

TEST_F(RelayDesignTest, LinkTextNamesTheActionOfCodes32To43WithoutTimes) {
    TTOLKTxRec* rec = relay->NewSens(relay->ObjectOfIndex(1), button);
    ASSERT_NE(rec, nullptr);
    const std::string input = tx->DejVstupPopis(button, rec);
    struct Case {
        uint8_t code;
        const char* name;
    };
    // 0x20 to 0x2B are codes 32 to 43, and the rows touch both ends. 0x2C is 44, just outside: its
    // name is empty, but the input text and the arrow remain.
    const Case cases[] = {{0x20, "ON/OFF"}, {0x26, "TIMER"}, {0x2A, "ADDTIMER/LTOFF"}, {0x2B, "ADDTIMER/OFF"},
                          {0x2C, ""}};
    uint8_t* d = rec->Data();
    // Bytes 9-11 hold 300 and byte 13 holds 20. With zero times, a missing time text would prove
    // nothing.
    d[9] = 0x00, d[10] = 0x01, d[11] = 0x2C, d[13] = 0x14;  // times are never shown
    for (const Case& c : cases) {
        d[8] = c.code;
        std::string text;
        int32_t result = relay->DejSnimac(rec, button, relay->ObjectOfIndex(1), text);
        EXPECT_EQ(text, input + " -> " + c.name) << int(c.code);
        // The link drives channel index 1, and the result is the index plus one. Without a channel
        // the result is 0, and for the channel that is not driven it is negative.
        EXPECT_EQ(result, 2);
        EXPECT_LT(relay->DejSnimac(rec, button, relay->ObjectOfIndex(0), text), 0) << "channel 1 not driven";
        EXPECT_EQ(relay->DejSnimac(rec, button, nullptr, text), 0);
    }
}

// Types 0 and 3 pass with firmware 0x0300, while 4 and 13 need 0x0400. New firmware is not enough
// by itself: with only 15 bytes of base memory type 5 is refused and type 2 still passes, as on an
// old device. Types 8 and -1 fail even on a full new device.
TEST_F(RelayDesignTest, OlderFirmwareTakesButtonTransmittersOnly) {
    struct Case {
        int32_t fwVer;
        size_t baseBytes;
        int32_t msgType;
        bool compatible;
    };
    const Case cases[] = {
        {0x0300, 40, 0, true},  {0x0300, 40, 3, true},  {0x0300, 40, 4, false}, {0x0300, 40, 13, false},
        {0x0400, 40, 4, true},  {0x0400, 40, 7, true},  {0x0400, 40, 13, true}, {0x0400, 40, 8, false},
        {0x0400, 40, -1, false}, {0x0400, 15, 5, false}, {0x0400, 15, 2, true},
    };
    for (const Case& c : cases) {
        auto device = Device(c.fwVer);
        // Contents and length are set to the same size, because the device keeps them separately.
        device->MemBase.Mem.resize(c.baseBytes);
        device->MemBase.Length = static_cast<int32_t>(c.baseBytes);
        tx->MsgType = c.msgType;
        EXPECT_EQ(device->KompatibilniTyp(device->ObjectOfIndex(0), button), c.compatible)
            << std::hex << c.fwVer << " type " << std::dec << c.msgType << " base " << c.baseBytes;
    }
    EXPECT_FALSE(relay->KompatibilniTyp(relay->ObjectOfIndex(0), nullptr));
}

TEST_F(RelayDesignTest, SetupAndLinkEditorOpenThroughTheRegistry) {
    int setups = 0;
    Ctx().settingsDialogs.Register(ectRelayDesign, [&](TTOLKElement& element, bool, int32_t) {
        EXPECT_EQ(&element, relay.get());
        ++setups;
        return 1;
    });
    EXPECT_EQ(relay->Nastaveni(false, 0), 1);
    EXPECT_EQ(setups, 1);

    TTOLKTxRec* rec = relay->NewSens(relay->ObjectOfIndex(0), button);
    int edits = 0;
    Ctx().settingsDialogs.RegisterLinkEditor(kRelayLinkEditor, [&](TTOLKElement& p, TTOLKTxRec& r, TTOLKObject&) {
        EXPECT_EQ(&p, relay.get());
        EXPECT_EQ(&r, rec);
        ++edits;
        return 1;
    });
    EXPECT_EQ(relay->SensEdit(rec, button), 1);
    EXPECT_EQ(relay->SensEdit(rec, nullptr), -1);
    // Still one edit, so the call without a transmitter returned -1 without opening the editor.
    EXPECT_EQ(edits, 1);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
