// The eight-input contact transmitter as the links, trees and panels ask it.
#include "core/devices/transmitters/element_octin.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/model/firmware_flags.h"
#include "core/model/language.h"
#include "core/model/link_record.h"
#include "core/model/object.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/project_device.h"

namespace VORNA_UNITY_ID {

namespace {

// Gives eight inputs of one project device a contact configuration and checks what the device
// derives from those bytes: display code, message type, firmware abilities, link texts and
// compatibility. Each input starts as a working contact, and a test then overwrites MemConfig or
// ObjType of the one it looks at, which is enough to change the answer. Inputs left untouched
// serve as the contrast.
class OctinTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishWith("");
        device = MakeProjectDevice<TTOLKElementOctin>(0x860100, 8);
        for (TTOLKObject* o = device->Objects.get(); o; o = o->Next()) {
            o->ObjType = TTOLKElementOctin::kContactInputType;
            // By the table of the display code test, 0xD4 with 0x01 is mode M1 sending every
            // change, so an untouched input is a transmitting contact.
            o->MemConfig = {0x41, 0xD4, 0x01, 0x0B, 0x00, 0x00};
        }
    }
    TTOLKObject* In(int index) { return device->ObjectOfIndex(index); }

    std::unique_ptr<TTOLKElementOctin> device;
};

// The low two bits of byte 2 pick the mode and the next two the send type. For 0x05 that is 1 and
// 1, M1 with OFF only, giving 0x03020402; for 0x0B it is 3 and 2, M4 with ON only, giving
// 0x03020B02. In mode M2 the low bit of the flags byte tells a pair from a single button.
TEST_F(OctinTest, DisplayCodeFollowsModeSendTypeAndPair) {
    struct Case {
        uint8_t flags;
        uint8_t byte2;
        int32_t code;
        const char* path;
    };
    const Case cases[] = {
        {0x90, 0x00, 0x03020800, ""},           // M2 button
        {0x91, 0x0C, 0x03020C00, ""},           // M2 pair: the send type does not count
        {0xD4, 0x01, 0x03020C02, "aXX/Sens/"},  // M1, every change
        {0xD4, 0x05, 0x03020402, "aXX/Sens/"},  // M1, OFF only
        {0xD4, 0x09, 0x03020802, "aXX/Sens/"},  // M1, ON only
        {0xD4, 0x0D, 0x03020C02, "aXX/Sens/"},  // M1, special
        {0xD4, 0x02, 0x03020C02, "aXX/Sens/"},  // M3
        {0xD4, 0x03, 0x03020F02, "aXX/Sens/"},  // M4
        {0xD4, 0x07, 0x03020402, "aXX/Sens/"},  // M4, OFF only
        {0xD4, 0x0B, 0x03020B02, "aXX/Sens/"},  // M4, ON only
    };
    for (const Case& c : cases) {
        In(0)->MemConfig = {0x41, c.flags, c.byte2, 0x0B, 0, 0};
        // Preset so that a path left unwritten shows up; M2 and objects of another type must clear
        // it.
        std::string path = "stale";
        EXPECT_EQ(device->GetSensType(In(0), path), c.code) << std::hex << int{c.flags} << " " << int{c.byte2};
        EXPECT_EQ(path, c.path);
    }
    In(1)->ObjType = 1;
    std::string path = "stale";
    EXPECT_EQ(device->GetSensType(In(1), path), 0);
    EXPECT_EQ(path, "");
    EXPECT_EQ(device->GetSensType(nullptr, path), 0);
}

TEST_F(OctinTest, AnInputOffersAMessageTypeOnlyWhileItExistsAndTransmits) {
    struct Case {
        std::vector<uint8_t> config;
        int32_t type;
    };
    // The bits 0x80 and 0x10 of byte 1 are both needed: 0x90 has them, while 0x80 and 0x10 alone
    // give -1, as does a configuration without the third byte. With both set, mode 0 in byte 2
    // gives type 0 and modes 1 and 3 give 2. The other message type stays 0x41 in every row.
    const Case cases[] = {
        {{0x41, 0x90, 0x00}, 0},     {{0x41, 0x90, 0x01}, 2}, {{0x41, 0x90, 0x03}, 2},
        {{0x41, 0x80, 0x01}, -1},    {{0x41, 0x10, 0x01}, -1}, {{0x41, 0x90}, -1},
    };
    for (const Case& c : cases) {
        In(0)->MemConfig = c.config;
        EXPECT_EQ(device->DejTyp(In(0), false), c.type) << testing::PrintToString(c.config);
        EXPECT_EQ(device->DejTyp(In(0), true), 0x41);
    }
    EXPECT_EQ(device->DejTyp(nullptr, false), -1);
    In(1)->ObjType = 1;
    EXPECT_EQ(device->DejTyp(In(1), false), -1);

    TTOLKObject* special = device->AddLFBObject(0x0001, 2, 0);
    ASSERT_NE(special, nullptr);
    ASSERT_LT(special->Index, kLFBIndexLimit);
    special->MemConfig = {0x02, 0x00};
    EXPECT_EQ(device->DejTyp(special, false), -1) << "fewer than three configuration bytes";
    // For this kind of object the third configuration byte is itself the answer, without the flag
    // test that the inputs go through.
    special->MemConfig = {0x02, 0x00, 0x05};
    EXPECT_EQ(device->DejTyp(special, false), 5);
}

TEST_F(OctinTest, NoLinksOfItsOwnAndNoLinkEditor) {
    device->GetFWParams(true);
    EXPECT_EQ(device->RelayNum, 0);
    EXPECT_EQ(device->ContactNum, 8);
    EXPECT_EQ(device->NewSens(In(0), In(1)), nullptr);
    EXPECT_EQ(device->SensEdit(nullptr, In(0)), -1);
}

// Compares the device's abilities with those of a plain element on the same memory. IDs 0x860100
// and 0x868100 both give 0x86 after the shift and lose the listed flags; 0x870100 keeps them.
TEST_F(OctinTest, TheFamilyLacksPrioritiesAndStateRepetition) {
    for (int32_t id : {0x860100, 0x868100, 0x870100}) {
        auto e = MakeProjectDevice<TTOLKElementOctin>(id, 8);
        e->MemBase.Mem.assign(40, 0);
        e->MemBase.Mem[12] = 0x8C;  // priorities by channel and state repetition
        e->MemBase.Mem[16] = 9;
        e->MemBase.Length = 40;
        // Carries over identity, mode and base memory, so that any difference in the result comes
        // from the class and not from the data.
        TTOLKElement plain;
        plain.Platny = true;
        plain.ArrayIdent = e->ArrayIdent;
        plain.CMDIMode = e->CMDIMode;
        plain.MemBase = e->MemBase;
        const uint32_t common = plain.GetFWParams(true);
        const uint32_t lacking = fwPriority | fwPriorityS | fwPriorityM | fwUSMPOn;
        // Without this check the test could pass for nothing: clearing flags that the common
        // result never had would change nothing.
        ASSERT_EQ(common & lacking, lacking);
        const uint32_t expected = (id >> 16) == 0x86 ? common & ~lacking : common;
        EXPECT_EQ(e->GetFWParams(true), expected) << std::hex << id;
        EXPECT_EQ(e->FWAbleFnc, expected);
    }
}

TEST_F(OctinTest, ALinkTheCommonTextCannotTellNamesItsFunction) {
    auto receiver = MakeProjectDevice<TTOLKElement>(0x200100, 2);
    // The receiver needs link memory before a record can be made; 64 bytes of 0xFF leave room for
    // the 16-byte one.
    receiver->MemTx.Mem.assign(64, 0xFF);
    receiver->MemTx.Length = 64;
    TTOLKTxRec* record = receiver->NewTxRec(16, 0);
    ASSERT_NE(record, nullptr);
    uint8_t* d = record->Data();
    d[0] = 0x86;
    d[1] = 0x01;
    d[2] = 0x00;
    // Outputs count from one here, so the value 2 belongs to the object with index 1. That is why
    // In(1) returns 2 and In(0) returns -1.
    d[7] = 0x02;   // output 2
    d[8] = 0x23;   // ON
    std::string text;
    EXPECT_EQ(device->DejSnimac(record, nullptr, In(1), text), 2);
    EXPECT_NE(text.find(" -> " + LngText(nullptr, "TxFnc23")), std::string::npos) << text;
    EXPECT_EQ(device->DejSnimac(record, nullptr, nullptr, text), 0);
    EXPECT_EQ(device->DejSnimac(record, nullptr, In(0), text), -1) << "another output: the common answer";
    d[8] = 0x7C;  // a code no language text names
    EXPECT_EQ(device->DejSnimac(record, nullptr, nullptr, text), 0);
    // The expected ending has five characters. A text shorter than that would wrap the start
    // position around and make substr throw.
    EXPECT_EQ(text.substr(text.size() - 5), " -> ?") << text;
    EXPECT_EQ(device->DejSnimac(nullptr, nullptr, nullptr, text), -1);
}

TEST_F(OctinTest, CompatibleWithContactAndDestinationMessageTypes) {
    auto other = MakeProjectDevice<TTOLKElementOctin>(0x860200, 8);
    TTOLKObject* input = other->ObjectOfIndex(0);
    input->ObjType = 0x41;
    TTOLKObject* output = device->ObjectOfIndex(2);
    // Turns one object into the receiving side; In(0) keeps its contact type and is refused with
    // the same partner.
    output->ObjType = 1;
    input->MemConfig = {0x41, 0x90, 0x01};
    EXPECT_TRUE(device->KompatibilniTyp(output, input));
    EXPECT_FALSE(device->KompatibilniTyp(In(0), input)) << "only an object of type 1 takes contact states";
    // Only the 0x10 bit is gone compared with 0x90, which is enough to make DejTyp answer -1 and
    // the pair incompatible.
    input->MemConfig = {0x41, 0x80, 0x01};
    EXPECT_FALSE(device->KompatibilniTyp(output, input)) << "an input that does not transmit";
    EXPECT_FALSE(device->KompatibilniTyp(nullptr, input));
    EXPECT_FALSE(device->KompatibilniTyp(output, nullptr));
}

TEST_F(OctinTest, TextsOfObjectsWithoutAContactConfiguration) {
    In(3)->ObjType = 1;
    TTOLKTxRec* none = nullptr;
    EXPECT_EQ(device->DejVstupPopis(In(3), none), "?");
    EXPECT_EQ(device->DejPopisStavuKanalu(In(3), {}, 0), "?");
    EXPECT_EQ(device->GenerujSnimacPanel(nullptr, In(3), nullptr, 0), -1);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
