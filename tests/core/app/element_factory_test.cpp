/*
 * Tests how devices are made from a shared list of rows, each describing a range of device IDs and
 * firmware versions. A lookup takes an ID and a version word, finds the row that covers both, or
 * makes a fallback row from the ID alone, and the row then decides the device's class, its counts
 * and its initial memory. The word comes from the caller, a firmware reply or a project file,
 * depending on the entry point. Since the list is static and outlives a test, the fixtures clear
 * it first and add their rows afterwards.
 */
#include "core/app/element_factory.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <typeindex>
#include <typeinfo>

#include "core/app/init_element.h"
#include "core/devices/actors/element_dimm1.h"
#include "core/devices/actors/element_relay8.h"
#include "core/devices/actors/element_roll_design.h"
#include "core/devices/datanode/element_datix.h"
#include "core/devices/gateways/element_sbcgate.h"
#include "core/devices/lightreg/element_luvo2.h"
#include "core/devices/lightreg/element_quvex.h"
#include "core/devices/transmitters/element_counter.h"
#include "core/devices/transmitters/element_octin.h"
#include "core/devices/transmitters/element_tanalog.h"
#include "core/devices/transmitters/element_uni_sens.h"
#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/init_data.h"
#include "core/model/language.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/radio_message.h"
#include "tests/support/fake_ports.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

class ElementFactory : public ::testing::Test {
protected:
    // Rows left by an earlier test would change the counts and could be found in place of a
    // fallback.
    void SetUp() override { TTOLKInitElement::ClearInitElements(); }
};

// The fallback row keeps the exact word 0x400 but serves the whole variant: the range runs from
// the word with its low 16 bits cleared to the same word with them set.
TEST_F(ElementFactory, FallbackRowIsMadeOnceAndKept) {
    TTOLKInitParam param;
    TTOLKInitElement* row = TTOLKInitElement::SetInitParam(param, 0x2F0012, 0x00000400, true, false);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->ElementCreatedByID);
    EXPECT_EQ(row->ElementClassType, ectRelay8);
    EXPECT_EQ(row->IDbits, 0x2F0000);
    EXPECT_EQ(row->IDMask, 0xFF0000);
    EXPECT_EQ(row->TempVarVerBuild(), 0x400u);
    EXPECT_EQ(row->minVarVerBuild, 0u);
    EXPECT_EQ(row->maxVarVerBuild, 0xFFFFu);
    EXPECT_EQ(row->IDNum, 1);
    EXPECT_EQ(row->ObjNum, 2);
    EXPECT_EQ(row->CMDIMode, 0);
    EXPECT_EQ(row->Description.substr(0, 1), "?");
    EXPECT_EQ(row->InitDataStr, "");
    EXPECT_EQ(param.ElementClassType, ectRelay8);
    EXPECT_EQ(TTOLKInitElement::LastInitElement(), row);

    TTOLKInitParam again;
    // 0x2F0040 & 0xFF0000 is 0x2F0000 again, so the row made for 0x2F0012 is found and no second
    // one is appended.
    EXPECT_EQ(TTOLKInitElement::SetInitParam(again, 0x2F0040, 0x00000400, true, false), row);
    EXPECT_EQ(TTOLKInitElement::InitElementCount(), 1);
}

// Some masks skip bits in the middle so that one row serves several families: 0xDA1234 & 0xBD8000
// is 0x980000, and 0x9F7123 & 0xFE9000 is 0x9E1000. An expected class ectUnknown stands for no row
// at all.
TEST_F(ElementFactory, FallbackEntries) {
    struct Case { int32_t id; int classType; int32_t bits; int32_t mask; int cmdi, ids, objs; };
    const Case cases[] = {
        {0x140123, ectSbcgate, 0x140000, 0xFF8000, 3, 16, 3},
        {0x1C8123, ectQuvex, 0x1C8000, 0xFFF000, 0, 1, 2},
        {0x1C5123, ectUnknown, 0, 0, 0, 0, 0},
        {0xBC0001, ectRelay8, 0xBC0000, 0xFF0000, 0, 1, 2},
        {0x3A0001, ectDimm1, 0x3A0000, 0xFF0000, 0, 1, 5},
        {0x970001, ectLuvo, 0x970000, 0xFF8000, 0, 3, 3},
        {0xDA1234, ectLuvo2, 0x980000, 0xBD8000, 0, 6, 6},
        {0x9E0123, ectLuvo2, 0x9E0000, 0xFFF000, 0, 6, 7},
        {0x9F7123, ectLuvo2, 0x9E1000, 0xFE9000, 0, 4, 4},
        {0x9E4123, ectLuvo2, 0x9E4000, 0xFFF000, 0, 6, 7},
        {0x9E2123, ectUnknown, 0, 0, 0, 0, 0},
        {0x9F0123, ectUnknown, 0, 0, 0, 0, 0},
        {0xE10005, ectPCB, 0xE00000, 0xFF0000, 3, 16, 3},
        {0xFE0005, ectUniSens, 0xFE0000, 0xFF0000, 3, 1, 1},
        {0x400000, ectUnknown, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.id);
        const TTOLKInitElement* row = TTOLKInitElement::CreateByID(c.id, 0x00010203, false);
        if (c.classType == ectUnknown) {
            EXPECT_EQ(row, nullptr);
            continue;
        }
        ASSERT_NE(row, nullptr);
        // The list is not cleared between the cases, so the last row has to be compared and not
        // the count.
        EXPECT_EQ(TTOLKInitElement::LastInitElement(), row) << "appended whatever the caller asks";
        EXPECT_EQ(row->ElementClassType, c.classType);
        EXPECT_EQ(row->IDbits, c.bits);
        EXPECT_EQ(row->IDMask, c.mask);
        EXPECT_EQ(row->CMDIMode, c.cmdi);
        EXPECT_EQ(row->IDNum, c.ids);
        EXPECT_EQ(row->ObjNum, c.objs);
        // The word 0x00010203 has variant 1, which gives the range 0x010000 to 0x01FFFF.
        EXPECT_EQ(row->minVarVerBuild, 0x010000u);
        EXPECT_EQ(row->maxVarVerBuild, 0x01FFFFu);
        // The table gives the second PCB family the first one's bits.
        if (c.id >> 16 != 0xE1) {
            EXPECT_EQ((c.id & row->IDMask), row->IDbits) << "the row serves the ID it was made for";
        }
    }
}

// A class type passed by the caller wins over the row's, and ectUnknown means that the row
// decides.
TEST_F(ElementFactory, ClassTypeComesFromTheFactory) {
    const auto row = TTOLKInitElement::CreateByStr("ectDimm1,$FF0000,$2A0000");
    const auto byRow = TTOLKInitElement::CreateElementByInit(ectUnknown, row.get());
    ASSERT_NE(byRow, nullptr);
    EXPECT_EQ(byRow->ElementClassType, ectDimm1);
    const auto byValue = TTOLKInitElement::CreateElementByInit(ectValve, row.get());
    EXPECT_EQ(byValue->ElementClassType, ectValve);
    // A number above the known class types is kept in the element, which needs no row either.
    const auto outside = TTOLKInitElement::CreateElementByInit(40, nullptr);
    ASSERT_NE(outside, nullptr);
    EXPECT_EQ(outside->ElementClassType, 40);
    // Called directly with neither type nor row, the factory still makes an element. It is the
    // lookup below that makes none for class type 0.
    EXPECT_EQ(TTOLKInitElement::CreateElementByInit(ectUnknown, nullptr)->ElementClassType, ectUnknown);

    TTOLKInitElement::AddByStr("ectNothing,$FF0000,$230000,$0,$0,$FFFF");
    TTOLKInitParam param;
    // The row itself is found and returned, so a caller has to test param.Element and not the
    // result.
    EXPECT_NE(TTOLKInitElement::SetInitParam(param, 0x230000, 0, true, true), nullptr);
    EXPECT_EQ(param.Element, nullptr) << "class type 0 creates nothing";
}

TEST_F(ElementFactory, EachClassTypeGetsItsFamilyClass) {
    const std::pair<int32_t, std::type_index> cases[] = {
        {ectUnknown, typeid(TTOLKElement)},         {ectElement, typeid(TTOLKElement)},
        {ectUniSens, typeid(TTOLKElementUniSens)},   {ectTAnalog, typeid(TTOLKElementTANALOG)},
        {ectTCnt, typeid(TTOLKElementCounter)},      {ectRelay8, typeid(TTOLKElementRelay8)},
        {ectRollDesign, typeid(TTOLKElementRollDesign)}, {ectDimm1, typeid(TTOLKElementDimm1)},
        {ectLuvo2, typeid(TTOLKElementLuvo2)},       {ectSbcgate, typeid(TTOLKElementSbcgate)},
        {ectDatix, typeid(TTOLKElementDatix)},       {ectQuvex, typeid(TTOLKElementQuvex)},
        {ectOctin, typeid(TTOLKElementOctin)},       {kElementClassTypeCount, typeid(TTOLKElement)},
    };
    for (const auto& [classType, type] : cases) {
        const auto element = TTOLKInitElement::CreateElementByInit(classType, nullptr);
        ASSERT_NE(element, nullptr);
        // typeid of the dereferenced pointer gives the class actually created. Types without a
        // class of their own, and those past the end of the table, give the common base class.
        EXPECT_EQ(std::type_index(typeid(*element)), type) << classType;
        EXPECT_EQ(element->ElementClassType, classType);
    }
}

TEST_F(ElementFactory, ForeignIdGivesNoDeviceButKeepsItsFallbackRow) {
    EXPECT_EQ(TTOLKInitElement::NewElement(0xA10005, 0), nullptr);
    // The fallback row stays in the list although no device came of it. FirstInitElement is used
    // below only once the count shows that there is one.
    ASSERT_EQ(TTOLKInitElement::InitElementCount(), 1);
    EXPECT_EQ(TTOLKInitElement::FirstInitElement()->IDbits, 0xA10000);
    EXPECT_EQ(TTOLKInitElement::NewElement(0x408000, 0), nullptr) << "no row, no fallback";
}

TEST_F(ElementFactory, NewElementFromAnIdPreparesTheDevice) {
    TTOLKInitElement::AddByStr("ectTAnalog,$FF8000,$8C0000,$00000106,$000000,$00FFFF,$00040400,,*,\"\",,"
                               ";DM0S3$23=..2000;OC0S3$2=0780;OC3S3$2=0781;");
    // With 4 IDs per device the blocks start at multiples of 4, so 0x8C0006 belongs to the block
    // 0x8C0004 to 0x8C0007.
    const auto element = TTOLKInitElement::NewElement(0x8C0006, 0x00000109);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->ElementClassType, ectTAnalog);
    EXPECT_EQ(element->ID, 0x8C0004) << "moved to the base ID of its block";
    // ArrayIdent tells how a device was made: 1024 from a bare ID, 256 from a firmware reply, 512
    // from another message, 15 from a project file and 1 for a virtual device.
    EXPECT_EQ(element->ArrayIdent, 1024);
    EXPECT_TRUE(element->Platny);
    EXPECT_EQ(element->IDNum, 4);
    EXPECT_EQ(element->ObjNum, 4);
    EXPECT_EQ(element->CMDIMode, 0);
    ASSERT_NE(element->ObjectOfIndex(3), nullptr);
    // The two bytes of the OC3 record. Index 3 is the last of the 4 objects.
    EXPECT_EQ(element->ObjectOfIndex(3)->MemConfig, (std::vector<uint8_t>{0x07, 0x81}));
    EXPECT_EQ(element->MemBase.Mem.size(), 32u);
}

// A row's initial configuration is decoded once for all its devices: each device still gets
// what the text applied to it gives, and a changed text is what the next device gets.
TEST_F(ElementFactory, EveryDeviceOfARowGetsTheRowsCurrentInitialConfiguration) {
    // The record xx does not decode. It stands between a record that must apply, FM1:6=AB, and one
    // that must not, DM1=FF.
    TTOLKInitElement* row = TTOLKInitElement::AddByStr(
        "ectTAnalog,$FF8000,$8C0000,$00000106,$000000,$00FFFF,$00040400,,*,\"\",,"
        ";DM0S3$23=..2000;OC0S3$2=0780;OC3S3$2=0781;DM1S3$10=0102..04;FM1:6=AB;xx;DM1=FF;");
    ASSERT_NE(row, nullptr);
    // Joins the base memory, the configuration of each object in list order and memory 1, if
    // present, into one vector, so that two devices can be compared in one step.
    const auto configOf = [](TTOLKElement& e) {
        std::vector<uint8_t> all = e.MemBase.Mem;
        for (const TTOLKObject* o = e.Objects.get(); o; o = o->Next())
            all.insert(all.end(), o->MemConfig.begin(), o->MemConfig.end());
        if (const TTOLKMem* m = e.GetMemP(1)) all.insert(all.end(), m->Mem.begin(), m->Mem.end());
        return all;
    };
    // What the text gives when applied to the device record by record.
    const auto fromText = [&](const std::string& text) {
        std::unique_ptr<TTOLKElement> e = TTOLKInitElement::NewElement(0x8C0006, 0x00000109);
        TTOLKInitData data(text, e.get());
        data.WriteToElement(kInitWriteNoLinks);
        return configOf(*e);
    };
    const auto first = TTOLKInitElement::NewElement(0x8C0006, 0x00000109);
    // Another block of the same row, so this device can be served from what was decoded for the
    // first one.
    const auto second = TTOLKInitElement::NewElement(0x8C0016, 0x00000109);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(configOf(*first), configOf(*second));
    EXPECT_EQ(configOf(*first), fromText(row->InitDataStr));
    const TTOLKMem* mem1 = first->GetMemP(1);
    ASSERT_NE(mem1, nullptr);
    ASSERT_GE(mem1->Mem.size(), 7u);
    EXPECT_EQ(mem1->Mem[6], 0xAB) << "the records up to the one that does not decode apply";
    EXPECT_NE(mem1->Mem[0], 0xFF) << "none after it";

    // The text is assigned directly, with no call that announces the change. A decoded copy may be
    // used only as long as it still belongs to the current text.
    row->InitDataStr = ";DM0S3$23=..2000;OC0S3$2=0790;OC3S3$2=0791;";
    const auto changed = TTOLKInitElement::NewElement(0x8C0026, 0x00000109);
    ASSERT_TRUE(changed && changed->ObjectOfIndex(3));
    EXPECT_EQ(changed->ObjectOfIndex(3)->MemConfig, (std::vector<uint8_t>{0x07, 0x91}));
    EXPECT_EQ(configOf(*changed), fromText(row->InitDataStr));
}

// Bytes 7 to 14 become 0xA7 to 0xAE, so each copied byte shows where it came from. Bytes 15 to 17
// hold the version 0x010410, which lies in variant 1. The length in byte 0 decides whether they
// count.
TTOLKMessage Reply(uint8_t type, uint8_t length) {
    TTOLKMessage msg;
    msg.MsgType = type;
    msg.DevID = 0x231234;
    msg.MsgData[0] = length;
    for (int i = 7; i <= 14; ++i) msg.MsgData[i] = static_cast<uint8_t>(0xA0 + i);
    msg.MsgData[15] = 0x01;
    msg.MsgData[16] = 0x04;
    msg.MsgData[17] = 0x10;
    msg.MsgData[18] = 0x77;
    return msg;
}

// Two rows with the same mask and ID bits that differ in their version range. Plain gives 1 ID and
// 1 object, variant 1 gives 2 and 2, so the counts of a new device tell which row was chosen.
class ElementFactoryRows : public ElementFactory {
protected:
    void SetUp() override {
        // This has to run first: it clears the list, and would remove the rows if it came after
        // them.
        ElementFactory::SetUp();
        plain = TTOLKInitElement::AddByStr("ectRelay8,$FF0000,$230000,$00000405,$000000,$00FFFF,$00010101,,*,\"\",,"
                                           ";DM0S3$2B=..2800;OC0S3$2=0180;");
        variant1 = TTOLKInitElement::AddByStr("ectRelay8,$FF0000,$230000,$00010400,$010000,$01FFFF,$00020201,,*,"
                                              "\"\",,;DM0S3$2B=..2800;");
    }
    TTOLKInitElement* plain = nullptr;
    TTOLKInitElement* variant1 = nullptr;
};

// An ID of 0 takes the DevID of the message; any other ID given here is used in its place.
TEST_F(ElementFactoryRows, FirmwareReplyCreatesTheDeviceAndCopiesItsBaseBytes) {
    const auto element = TTOLKInitElement::NewElementFromSDR(0, Reply(133, 18));
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->ID, 0x231234);
    EXPECT_NE(dynamic_cast<TTOLKElementRelay8*>(element.get()), nullptr);
    EXPECT_EQ(element->ObjNum, 2) << "the variant-1 row was chosen";
    EXPECT_EQ(element->ArrayIdent, 256);
    const std::vector<uint8_t>& base = element->MemBase.Mem;
    ASSERT_EQ(base.size(), 40u);
    // Message bytes 7 to 14 go to base bytes 24 to 31, and message bytes 15 to 18 to base bytes 13
    // to 16.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(base[24 + i], 0xA7 + i);
    EXPECT_EQ(base[13], 0x01);
    EXPECT_EQ(base[14], 0x04);
    EXPECT_EQ(base[15], 0x10);
    EXPECT_EQ(base[16], 0x77);
    EXPECT_FALSE(element->LastSDRData.empty()) << "the reply entered the signal history";

    // A length of 17 is one short, so the version is ignored although its bytes are in the
    // message. Word 0 lies in the range of the plain row.
    const auto shortReply = TTOLKInitElement::NewElementFromSDR(0x230100, Reply(133, 17));
    ASSERT_NE(shortReply, nullptr);
    EXPECT_EQ(shortReply->ID, 0x230100);
    EXPECT_EQ(shortReply->ObjNum, 1) << "looked up with word 0";
    EXPECT_EQ(shortReply->MemBase.Mem[24], 0xA7);
    EXPECT_EQ(shortReply->MemBase.Mem[16], 0x00) << "bytes 13..16 are copied only from a long reply";
}

// A type 3 message creates a device too, but its bytes 15 to 17 are not read as a version, so the
// plain row is used. Types 15 and 134 create nothing.
TEST_F(ElementFactoryRows, OtherMessagesByType) {
    const auto plainMessage = TTOLKInitElement::NewElementFromSDR(0x230200, Reply(3, 18));
    ASSERT_NE(plainMessage, nullptr);
    EXPECT_EQ(plainMessage->ArrayIdent, 512);
    EXPECT_EQ(plainMessage->ObjNum, 1);
    EXPECT_EQ(plainMessage->MemBase.Mem[24], 0) << "no base bytes copied";
    EXPECT_EQ(TTOLKInitElement::NewElementFromSDR(0x230200, Reply(15, 18)), nullptr);
    EXPECT_EQ(TTOLKInitElement::NewElementFromSDR(0x230200, Reply(134, 18)), nullptr);
}

TEST_F(ElementFactoryRows, ProjectFileNodeSelectsTheRowByItsStoredVersion) {
    pugi::xml_document doc;
    // Block 1 stands first and holds only FF, so the block must be chosen by its attribute and not
    // by its place. In block 0 the characters 27 to 32 are 010410, a variant 1 version.
    doc.load_string("<Element><Mem00><MemData Block=\"1\">FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF</MemData>"
                    "<MemData Block=\"0\">00112233445566778899AABBCC0104100000</MemData></Mem00></Element>");
    int calls = 0;
    // Stands in for the code that loads the stored values. It sets ObjNum to 9, which differs from
    // the 2 of the row, so the order of the two steps shows in the result.
    const auto reader = [&calls](TTOLKElement& element, const pugi::xml_node& node, int32_t format) {
        ++calls;
        EXPECT_EQ(std::string(node.name()), "Element");
        EXPECT_EQ(format, 7);
        element.ObjNum = 9;
    };
    const auto element = TTOLKInitElement::NewElementFromXml(0x231234, doc.child("Element"), 7, reader);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(element->ArrayIdent, 15);
    EXPECT_EQ(element->ObjNum, 9) << "the reader runs after the row's preparation";
    EXPECT_EQ(element->IDNum, 2) << "variant-1 row";

    pugi::xml_document bare;
    bare.load_string("<Element/>");
    const auto noMemory = TTOLKInitElement::NewElementFromXml(0x231234, bare.child("Element"), 7);
    ASSERT_NE(noMemory, nullptr);
    EXPECT_EQ(noMemory->ObjNum, 1) << "looked up with word 0";
    // An empty node gives no device, whereas an element without memory above still gives one.
    EXPECT_EQ(TTOLKInitElement::NewElementFromXml(0x231234, pugi::xml_node(), 7), nullptr);
}

// Only characters 27 to 32 of block 0 count: a shorter text or one with a character that is no
// hexadecimal digit there gives word 0 (the plain row), either letter case is read.
TEST_F(ElementFactoryRows, StoredVersionIsReadFromItsSixDigitsOnly) {
    // The texts have 32 characters except the third, which has 31. The last one starts its six
    // digits with a minus sign, which a general number parser would accept.
    const struct {
        const char* text;
        int idNum;
    } cases[] = {
        {"00112233445566778899AABBCC010410", 2},
        {"00112233445566778899AABBCC0104a0", 2},
        {"00112233445566778899AABBCC01041", 1},
        {"00112233445566778899AABBCC01g410", 1},
        {"00112233445566778899AABBCC-10410", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        pugi::xml_document doc;
        doc.append_child("Element").append_child("Mem00").append_child("MemData").text().set(c.text);
        doc.child("Element").child("Mem00").child("MemData").append_attribute("Block").set_value(0);
        const auto element = TTOLKInitElement::NewElementFromXml(0x231234, doc.child("Element"), 7);
        ASSERT_NE(element, nullptr);
        // IDNum 2 means the variant 1 row and 1 the plain row, which is what word 0 selects.
        EXPECT_EQ(element->IDNum, c.idNum);
    }
}

class ElementFactoryVirtual : public ElementFactory {
protected:
    void SetUp() override {
        ElementFactory::SetUp();
        TTOLKInitElement::AddByStr("ectTAnalog,$FF8000,$8C0000,$00000106,$000000,$00FFFF,$00040400,,*,\"\",,"
                                   ";DM0S3$23=..2000;");
        // The search for a free virtual ID looks at the devices of this project, so Take() can
        // occupy IDs before the call.
        InstallFakeDeviceServices().project = &project;
    }
    // Occupies the IDs from id to id + idNum - 1. The count is a uint8_t, so one device covers at
    // most 255 IDs.
    void Take(int32_t id, uint8_t idNum) {
        auto element = std::make_unique<TTOLKElement>();
        element->ID = id;
        element->IDNum = idNum;
        element->ArrayIdent = 1;
        element->Platny = true;
        project.Add(std::move(element));
    }
    TTOLKElements project;
    const int32_t base = ConvertIDtoVirtual(0x8C0000);
};

TEST_F(ElementFactoryVirtual, FirstFreeIdStepsPastTakenOnes) {
    Take(base, 4);
    Take(base + 4, 4);
    // Two blocks of 4 are taken, so base + 8 is the first free one. The result is counted from the
    // same base although 0x8C8000 is passed here and 0x8C0000 below.
    const auto element = TTOLKInitElement::NewElementVirtual(0x8C8000, 0x106, -1);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->ID, base + 8);
    EXPECT_EQ(element->ArrayIdent, 1);
    EXPECT_EQ(element->ElementClassType, ectTAnalog);

    // The index counts blocks and not IDs: 3 * 4 = 12.
    const auto given = TTOLKInitElement::NewElementVirtual(0x8C0000, 0x106, 3);
    ASSERT_NE(given, nullptr);
    EXPECT_EQ(given->ID, base + 12);
    Take(base + 12, 4);
    const auto taken = TTOLKInitElement::NewElementVirtual(0x8C0000, 0x106, 3);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->ID, base + 12) << "a given index is used as it is";
    EXPECT_TRUE(TestCtx().messages->shown.empty());
}

// The first device covers base to base + 254 and the second base + 252 to base + 255. The overlap
// is needed because one device cannot cover all 256 IDs, and it leaves not even the last block of
// 4 free.
TEST_F(ElementFactoryVirtual, FullBlockCreatesNothingAndSaysSo) {
    Take(base, 255);
    Take(base + 252, 4);
    EXPECT_EQ(TTOLKInitElement::NewElementVirtual(0x8C0000, 0x106, -1), nullptr);
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    // The caption is looked up by the same key, so the test does not depend on the wording of the
    // message.
    EXPECT_EQ(TestCtx().messages->shown[0].caption, LngText(nullptr, "Messages/NoFreeVirtualIDTitle"));
}

TEST_F(ElementFactoryVirtual, NoRowNoDevice) {
    // No row covers 0x550000, so the search for a free ID has no block size to work with and no
    // device is made.
    EXPECT_EQ(TTOLKInitElement::NewElementVirtual(0x550000, 0, -1), nullptr);
    EXPECT_EQ(TTOLKInitElement::ElementClassTypeToStr(ectTAnalog, false), "ectTAnalog");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
