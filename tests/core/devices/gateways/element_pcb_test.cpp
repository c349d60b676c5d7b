/*
 * Checks the IP gateway element: its application and hardware values, names, picture, object
 * types, project file round trip, settings dialog and network address. Most tests use a gateway
 * built by MakeGateway with four objects, and store device data as sub-channels of object 0, from
 * which the element's getters derive their answers. The address tests additionally run a simulated
 * transceiver over TCP and publish its kernel in the shared context, where the gateway finds it.
 * Within a test the order of steps matters, since later expectations build on values stored
 * earlier.
 */
#include "core/devices/gateways/element_pcb.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "core/app/element_xml.h"
#include "core/model/language.h"
#include "core/model/memory_image.h"
#include "core/model/program_context.h"
#include "tests/core/devices/gateways/gateway_device_fixture.h"
#include "tests/core/radio/kernel_rig.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Gives each test its own gateway of family 0xE0 with a known name. The English texts are loaded
// first because the tests compare names with English literals.
class ElementPCB : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishWith("");
        gate = MakeGateway<TTOLKElementPCB>(0xE01230, 4);
        gate->NastavNazev(-1, "Hall gateway");
    }
    // Writes to object 0, where the gateway keeps its own data such as version, hardware type and
    // address. Numeric entries leave the text empty, and the address uses the text with value 0.
    void SetSub(int32_t code, int32_t value, const std::string& text = "") {
        gate->ObjectOfIndex(0)->SetSubChannel(code, value, text);
    }
    std::unique_ptr<TTOLKElementPCB> gate;
};

TEST(ElementPCBHwType, HardwareTypeOfAnApplication) {
    struct Case {
        uint32_t varVer;
        bool shl16;
        uint32_t type;
    };
    // The low 16 bits hold the variant in the high byte and the version in the low byte, and a
    // hardware type may already stand above them. That type wins: 0x140C0A gives 0x14, which is
    // 20, although 0x0C0A alone gives 40. With variant 0 the version decides, so 20 gives type 20
    // but 21 gives 40. An unmatched value gives 0, and shl16 returns the type moved up by 16 bits,
    // so 40 becomes 0x280000.
    const Case cases[] = {
        {0x0A0B, false, 20},     {0x0A0A, false, 20},     {0x0C0A, false, 40},     {0x0C0B, false, 40},
        {0x2B05, false, 40},     {0x2800, false, 40},     {0x31FF, false, 40},     {0x3200, false, 0},
        {0x0A0C, false, 0},      {10, false, 20},         {20, false, 20},         {21, false, 40},
        {22, false, 40},         {29, false, 20},         {30, false, 0},          {9, false, 0},
        {0x280000, false, 40},   {0x280000, true, 0x280000}, {0x0C0A, true, 0x280000}, {0x140C0A, false, 20},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TTOLKElementPCB::GetHwTypeByVarVer(c.varVer, c.shl16), c.type) << std::hex << c.varVer << " " << c.shl16;
}

TEST_F(ElementPCB, AppValueFromTheStoredSubChannelsOrTheSetupEntry) {
    // Of 0x10C only 0x0C remains, which is variant 12. With version 10 this makes 0x0C0A, for
    // which the table gives type 40, and the three bytes together read 0x280C0A.
    SetSub(TTOLKElementPCB::kSubAppVariant, 0x10C);  // only the low byte counts
    SetSub(TTOLKElementPCB::kSubAppVersion, 10);
    EXPECT_EQ(gate->GetAppValue(106, 0), 40u) << "taken from the table without a stored type";
    EXPECT_EQ(gate->GetAppValue(105, 0), 12u);
    EXPECT_EQ(gate->GetAppValue(104, 0), 10u);
    EXPECT_EQ(gate->GetAppValue(100, 0), 0x280C0Au);
    EXPECT_EQ(gate->GetAppValue(101, 0), 0x280Cu);
    // A second argument other than 0 masks the result: 0x280C0A and 0xFF00 leave 0x0C00. With 0
    // the value comes back unmasked.
    EXPECT_EQ(gate->GetAppValue(100, 0xFF00), 0x0C00u);
    SetSub(TTOLKElementPCB::kSubHwType, 20);
    EXPECT_EQ(gate->GetAppValue(106, 0), 20u) << "a stored type wins";

    // The four bytes from the top are 0x41, type 0x28, variant 0x0C and version 0x0B. Selector 103
    // reads the top byte and 102 the upper two. The text carries further values as eight hex
    // digits each, separated by semicolons, and 110 and 120 read the first and the second.
    gate->CfgPlus.SetValue(TTOLKElementPCB::kCfgPlusAppValue, 0x41280C0B, "0000001F;0000A003;rest");
    EXPECT_EQ(gate->GetAppValue(106, 0), 40u) << "the setup entry wins over the sub-channels";
    EXPECT_EQ(gate->GetAppValue(103, 0), 0x41u);
    EXPECT_EQ(gate->GetAppValue(102, 0), 0x4128u);
    EXPECT_EQ(gate->GetAppValue(110, 0), 0x1Fu);
    EXPECT_EQ(gate->GetAppValue(120, 0), 0xA003u);
    gate->CfgPlus.SetValue(TTOLKElementPCB::kCfgPlusAppValue, 0x280C0B, "0000001G;0000A0");
    EXPECT_EQ(gate->GetAppValue(110, 0), 0u) << "not hex";
    EXPECT_EQ(gate->GetAppValue(120, 0), 0u) << "too short";
    // The number is still present, but without text the whole entry is ignored and the type 20
    // stored in the sub-channel counts again.
    gate->CfgPlus.SetValue(TTOLKElementPCB::kCfgPlusAppValue, 0x280C0B, "");
    EXPECT_EQ(gate->GetAppValue(106, 0), 20u) << "an entry without text is no entry";

    // Only the low 24 bits form the radio ID, so the leading 0x7F is dropped.
    SetSub(TTOLKElementPCB::kSubRadioID, 0x7FE01234);
    EXPECT_EQ(gate->GetAppValue(200, 0), 0xE01234u);
    // Unknown selectors, negative ones included, give 0 instead of an error.
    EXPECT_EQ(gate->GetAppValue(300, 0), 0u);
    EXPECT_EQ(gate->GetAppValue(-106, 0), 0u);
}

TEST_F(ElementPCB, DeviceStringsGiveTheAddressWithoutItsPort) {
    EXPECT_EQ(gate->GetDeviceString(1, 0), "");
    SetSub(TTOLKElementPCB::kSubIPAddress, 0, "192.168.1.1:502");
    EXPECT_EQ(gate->GetDeviceString(0, 0), "");
    EXPECT_EQ(gate->GetDeviceString(1, 0), "192.168.1.1");
    // The stored port 502 is cut off, and the connection string carries 9500 in its place,
    // followed by the device name.
    EXPECT_EQ(gate->GetDeviceString(2, 0), "TCP 192.168.1.1:9500,Hall gateway");
}

TEST_F(ElementPCB, ObjectNamesModelNamesAndTheRest) {
    EXPECT_EQ(gate->Nazev(2, true, true, false), "Hall gateway - Percent emulator");
    EXPECT_EQ(gate->Nazev(2, true, false, true), "Hall gateway - Percent emulator") << "PreAuto switches the prefix on";
    EXPECT_EQ(gate->Nazev(3, true, false, false), "Data transmitter");
    // Labels from 256 up name the object at label minus 256 without the device name, even when
    // both prefix flags are set: 258 is object 2.
    EXPECT_EQ(gate->Nazev(258, true, true, true), "Percent emulator");
    EXPECT_EQ(gate->Nazev(256, true, false, false), "Destination");
    // 260 would be object 4, one past the last of the four objects, so it is as unknown as the
    // numbers between the two label ranges.
    for (const int32_t label : {64, 100, 254, 260}) EXPECT_EQ(gate->Nazev(label, true, true, false), "?") << label;
    EXPECT_EQ(gate->Nazev(-1, true, false, false), "Hall gateway");

    EXPECT_EQ(gate->Nazev(63, true, false, false), "IP gateway, DIN-rail IP gateway") << "type unknown";
    SetSub(TTOLKElementPCB::kSubHwType, 40);
    EXPECT_EQ(gate->Nazev(63, true, false, false), "DIN-rail IP gateway");
    gate->ID = 0xE11230;
    SetSub(TTOLKElementPCB::kSubHwType, 20);
    EXPECT_EQ(gate->Nazev(63, true, false, false), "IP gateway");
    // The ID family is decisive here: type 20 is still stored from the step before, yet the name
    // is no longer that of an IP gateway.
    gate->ID = 0x121230;
    EXPECT_EQ(gate->Nazev(63, true, false, false), "Radio gateway");
}

TEST_F(ElementPCB, BothIPFamiliesStandInOneTreeGroup) {
    const uint32_t e0 = gate->GetTreeDeviceType();
    gate->ID = 0xE11230;
    EXPECT_EQ(gate->GetTreeDeviceType(), e0);
    gate->ID = 0xE31230;
    // Other families keep their own group, formed by the top byte of the ID with the lower 16 bits
    // cleared.
    EXPECT_EQ(gate->GetTreeDeviceType(), 0xE30000u);
}

TEST_F(ElementPCB, ObjectTypesAndTheDataTransmitterOnlyWhileItSends) {
    struct Case {
        int index;
        const char* config;
        int32_t objectType;
        int32_t messageType;
    };
    // The first byte is the object type, as 0x5C is 92, and the third the message type. The second
    // byte decides about sending: with 0x80 the percent emulator keeps its type but has no message
    // type, while the data transmitter loses both. A configuration cut down to one byte counts as
    // not sending.
    const Case cases[] = {
        {0, "4DD80D00", 77, 13}, {1, "68D00100", 104, 1}, {2, "5CD00700", 92, 7}, {2, "5C800700", 92, -1},
        {3, "19900E00", 25, 14}, {3, "19800E00", 0, -1},  {3, "19", 0, -1},
    };
    for (const Case& c : cases) {
        TTOLKObject* o = gate->ObjectOfIndex(c.index);
        o->ReplaceConfigByStr(c.config, msRead);
        EXPECT_EQ(gate->DejTyp(o, true), c.objectType) << c.config;
        EXPECT_EQ(gate->DejTyp(o, false), c.messageType) << c.config;
    }
    EXPECT_EQ(gate->DejTyp(nullptr, true), -1);
    // The last case left object 3 with the single byte 19, so this answer does not depend on a
    // complete configuration.
    EXPECT_EQ(gate->GenerujCfgProGrafiku(gate->ObjectOfIndex(3)), 0x0313130E);
    EXPECT_EQ(gate->GenerujCfgProGrafiku(gate->ObjectOfIndex(0)), -1);
}

TEST_F(ElementPCB, DataTransmitterLinkNamesItsSubChannelZero) {
    TTOLKObject* data = gate->ObjectOfIndex(3);
    data->ReplaceConfigByStr("19900E00", msRead);
    const auto rec = LinkFrom(*data, 14, 0xF0, 0);
    const std::string unnamed = gate->DejVstupPopis(data, rec.get());
    EXPECT_FALSE(unnamed.empty());
    EXPECT_EQ(unnamed.find('['), std::string::npos) << unnamed;
    // The name is added after the link record was made, so the description must look it up at the
    // time of the call and not take it from the record.
    data->SetSubChannel(0, 0, "Meter");
    EXPECT_EQ(gate->DejVstupPopis(data, rec.get()), "[Meter] " + unnamed);
}

TEST_F(ElementPCB, PictureOfTheHardwareTypeSharedByBothIPFamilies) {
    TempFolder folder;
    Ctx().programFolder = folder.Path().string();
    // Both pictures exist, so the choice between them comes from the hardware type and not from a
    // missing file. The suffix V28 is type 40 in hex.
    TempFolder::WriteFile(folder / "Img/Z9_E0.bmp", "BM");
    TempFolder::WriteFile(folder / "Img/Z9_E0V28.bmp", "BM");
    gate->ID = 0xE11230;
    EXPECT_EQ(gate->PictureFile(), folder / "Img/Z9_E0.bmp") << "type unknown: the family's picture";
    SetSub(TTOLKElementPCB::kSubHwType, 40);
    EXPECT_EQ(gate->PictureFile(), folder / "Img/Z9_E0V28.bmp");
}

TEST(ElementPCBProjectFile, FixedDestinationGatewayGetsItsOneObject) {
    // The two IDs differ in bit 15: 0x1234 has it clear and ends with one object, 0x9234 has it
    // set and keeps all three. Both devices are written with three objects, so the reduction must
    // happen on reading.
    for (const auto& [id, objects] : {std::pair{0xF81234, 1}, std::pair{0xF89234, 3}}) {
        auto written = MakeGateway<TTOLKElementPCB>(id, 3);
        std::vector<uint8_t> base(32, 0);
        base[24] = 2;
        base[25] = 3;
        written->MemBase.Mem = base;
        written->MemBase.Length = 32;
        written->MemBase.State = msRead;
        // A recognisable configuration that differs from the fixed one, to show whether reading
        // replaced it or kept it.
        written->ObjectOfIndex(0)->ReplaceConfigByStr("12345678", msRead);
        pugi::xml_document doc;
        const pugi::xml_node node = ElementToXml(doc, *written);
        ASSERT_TRUE(node);

        TTOLKElementPCB read;
        EXPECT_EQ(ElementFromXml(node, &read), 1);
        ASSERT_EQ(read.ID, id);
        int count = 0;
        // Walks the object list itself, so that a corrected ObjNum with leftover objects, or the
        // reverse, is noticed.
        for (const TTOLKObject* o = read.Objects.get(); o; o = o->Next()) ++count;
        EXPECT_EQ(count, objects) << std::hex << id;
        EXPECT_EQ(read.ObjNum, objects);
        const std::vector<uint8_t> config = read.ObjectOfIndex(0)->MemConfig;
        if (objects == 1) {
            EXPECT_EQ(config, (std::vector<uint8_t>{0x4D, 0xD8, 0x0D, 0x00}));
            EXPECT_EQ(read.ObjectOfIndex(0)->ObjType, 77);
        } else {
            EXPECT_EQ(config, (std::vector<uint8_t>{0x12, 0x34, 0x56, 0x78})) << "bit 15 set: as stored";
        }
    }
}

TEST_F(ElementPCB, SettingsOpenTheFamilysDialog) {
    std::vector<TTOLKElement*> opened;
    Ctx().settingsDialogs.Register(ectPCB, [&](TTOLKElement& e, bool, int32_t) {
        opened.push_back(&e);
        return 1;
    });
    // The class type must equal the key the dialog was registered under for the gateway to reach
    // it.
    gate->ElementClassType = ectPCB;
    EXPECT_EQ(gate->Nastaveni(true, 0), 1);
    EXPECT_EQ(opened, std::vector<TTOLKElement*>{gate.get()});
}

// The gateway is the transceiver the program is connected to over TCP.
class ElementPCBAddress : public ::testing::Test {
protected:
    // The simulated identity is set before the kernel opens, and the run afterwards gives the
    // exchange time to deliver the device ID. A failed assertion here keeps the test body from
    // running without a connection.
    void SetUp() override {
        ASSERT_TRUE(rig.link.Valid());
        rig.link.sim.SetIdentity(8, 0x40, 0xE01234);
        ASSERT_GT(rig.kernel->Open(false), 0);
        rig.Run(50);
        ASSERT_EQ(rig.kernel->GetDeviceID(), 0xE01234);
        Ctx().comKernel = rig.kernel.get();
    }
    // The context holds a plain pointer to a kernel owned by rig. It is cleared here because rig
    // is destroyed after TearDown, and the pointer would otherwise dangle.
    void TearDown() override { Ctx().comKernel = nullptr; }
    KernelRig rig{TransceiverLink::Kind::Tcp};
};

TEST_F(ElementPCBAddress, StoredOnlyWhenNoneIsThereAndOnlyFromTheGatewayItself) {
    auto gate = MakeGateway<TTOLKElementPCB>(0xE01234, 4);
    // The argument selects the mode: 0 stores the address only when none is there, -1 just reports
    // whether one is available, and 1 overwrites a stored one.
    EXPECT_TRUE(gate->TryGetIPAddrFromRFI(0));
    EXPECT_EQ(gate->GetDeviceString(1, 0), "127.0.0.1");

    gate->ObjectOfIndex(0)->SetSubChannel(TTOLKElementPCB::kSubIPAddress, 0, "10.0.0.5:502");
    EXPECT_FALSE(gate->TryGetIPAddrFromRFI(0)) << "a stored address is kept";
    EXPECT_TRUE(gate->TryGetIPAddrFromRFI(-1)) << "an address is available";
    EXPECT_EQ(gate->GetDeviceString(1, 0), "10.0.0.5");
    EXPECT_TRUE(gate->TryGetIPAddrFromRFI(1));
    EXPECT_EQ(gate->GetDeviceString(1, 0), "127.0.0.1");

    auto created = MakeGateway<TTOLKElementPCB>(0xE01234, 4);
    created->CheckAdvanceFnc(1, 0);
    EXPECT_EQ(created->GetDeviceString(1, 0), "127.0.0.1") << "a new device takes it";

    auto other = MakeGateway<TTOLKElementPCB>(0xE01235, 4);
    EXPECT_FALSE(other->TryGetIPAddrFromRFI(1)) << "another gateway is not the transceiver";
    EXPECT_EQ(other->GetDeviceString(1, 0), "");

    // The context still points to the kernel, so this covers a closed connection and not an absent
    // kernel.
    rig.kernel->Close();
    auto later = MakeGateway<TTOLKElementPCB>(0xE01234, 4);
    EXPECT_FALSE(later->TryGetIPAddrFromRFI(1)) << "not while disconnected";
    EXPECT_EQ(later->GetDeviceString(1, 0), "");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
