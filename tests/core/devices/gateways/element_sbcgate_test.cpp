/*
 * Checks the names, object types and settings dialog of the board gateway, which has three objects
 * and no data transmitter. Each test starts from a gateway made by MakeGateway with a known name
 * and English texts, then changes labels, object configurations or the ID and compares the
 * answers.
 */
#include "core/devices/gateways/element_sbcgate.h"

#include <gtest/gtest.h>

#include "core/model/memory_image.h"
#include "core/model/program_context.h"
#include "tests/core/devices/gateways/gateway_device_fixture.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

class ElementSbcgate : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishWith("");
        gate = MakeGateway<TTOLKElementSbcgate>(0x141230, 3);
        gate->NastavNazev(-1, "Board gateway");
    }
    std::unique_ptr<TTOLKElementSbcgate> gate;
};

TEST_F(ElementSbcgate, ObjectNamesWithTheDeviceNameWhenAskedEvenByPreAutoAlone) {
    EXPECT_EQ(gate->Nazev(1, true, false, true), "Board gateway - Keyboard emulator");
    EXPECT_EQ(gate->Nazev(1, true, true, false), "Board gateway - Keyboard emulator");
    EXPECT_EQ(gate->Nazev(1, true, false, false), "Keyboard emulator");
    EXPECT_EQ(gate->Nazev(0, true, false, false), "Destination");
    EXPECT_EQ(gate->Nazev(258, true, true, true), "Percent emulator");
    // Searching backwards from position 0 can only match at the start, so this tests the prefix
    // and leaves the base's own text open.
    EXPECT_EQ(gate->Nazev(3, true, false, true).rfind("Board gateway - ", 0), 0u) << "label 3 is the base's, prefixed";
    // With three objects the labels above 256 end at 258, so 259 is already unknown.
    for (const int32_t label : {64, 100, 254, 259, 300}) EXPECT_EQ(gate->Nazev(label, true, true, false), "?") << label;
    EXPECT_EQ(gate->Nazev(-1, true, false, false), "Board gateway");
}

TEST_F(ElementSbcgate, PercentEmulatorSendsOnlyWithBothConfigurationBits) {
    struct Case {
        int index;
        const char* config;
        int32_t objectType;
        int32_t messageType;
    };
    // The second byte of the percent emulator must have both bits: 0x80 alone and 0x10 alone each
    // give type 0 and no message type, and so does a configuration that ends after the first byte.
    const Case cases[] = {
        {0, "4DD80D00", 77, 13}, {1, "68D00100", 104, 1}, {2, "5CD00700", 92, 7},
        {2, "5C800700", 0, -1},  {2, "5C100700", 0, -1},  {2, "5C", 0, -1},
    };
    for (const Case& c : cases) {
        TTOLKObject* o = gate->ObjectOfIndex(c.index);
        o->ReplaceConfigByStr(c.config, msRead);
        EXPECT_EQ(gate->DejTyp(o, true), c.objectType) << c.config;
        EXPECT_EQ(gate->DejTyp(o, false), c.messageType) << c.config;
    }
    // Built by hand because this gateway has no object at index 3. Type 25 is the data
    // transmitter's on the IP gateway, and here it must be refused although the object claims it.
    TTOLKObject fourth;
    fourth.Index = 3;
    fourth.ObjType = 25;
    EXPECT_EQ(gate->DejTyp(&fourth, true), 0);
    EXPECT_EQ(gate->DejTyp(&fourth, false), -1) << "no data transmitter on this gateway";
    EXPECT_EQ(gate->DejTyp(nullptr, false), -1);
}

TEST_F(ElementSbcgate, SettingsOpenTheDialogExceptForTheFamiliesWithoutOne) {
    int opened = 0;
    Ctx().settingsDialogs.Register(ectSbcgate, [&](TTOLKElement&, bool, int32_t) {
        ++opened;
        return 1;
    });
    gate->ElementClassType = ectSbcgate;
    EXPECT_EQ(gate->Nastaveni(false, 0), 1);
    EXPECT_EQ(opened, 1);
    // The handler stays registered and the class type unchanged, so the ID family alone leads to
    // the answer 2. The counter afterwards proves that the dialog was not called on the way.
    for (const int32_t id : {0xED1230, 0x101230}) {
        gate->ID = id;
        EXPECT_EQ(gate->Nastaveni(false, 0), 2) << std::hex << id;
    }
    EXPECT_EQ(opened, 1) << "no dialog for those";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
