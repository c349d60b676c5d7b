// The motion, climate, flood and CO2 transmitters: what each channel's object type (or, for the
// flood detector, its index) gives its texts, panel and new links, their channel names and the
// one label they keep.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/devices/transmitters/element_co2_temp_rh.h"
#include "core/devices/transmitters/element_drena.h"
#include "core/devices/transmitters/element_pyxo.h"
#include "core/devices/transmitters/element_temp_rh.h"
#include "core/setup/uni_sens_grafika.h"
#include "tests/core/devices/transmitters/transmitter_family_fixture.h"
#include "tests/support/fake_ports.h"

namespace VORNA_UNITY_ID {

namespace {

// Holds one device of each kind, built anew for each test. The temperature and CO2 devices end
// with a channel whose type they do not handle, and the flood detector's types contradict its
// indexes, so the tests can tell a lookup by type from a lookup by index.
class SensorTransmitterTest : public TransmitterFamilyTest {
protected:
    // A device whose channels have these object types.
    template <class T>
    static std::unique_ptr<T> Sensor(int32_t id, int32_t classType, const std::vector<int32_t>& types) {
        // The channel count comes from the list, so each entry has an object to go to and the
        // order of the list is the channel order.
        auto e = Device<T>(id, static_cast<int>(types.size()), classType);
        for (size_t i = 0; i < types.size(); ++i) e->ObjectOfIndex(static_cast<int32_t>(i))->ObjType = types[i];
        return e;
    }

    std::unique_ptr<TTOLKElementPyxo> pyxo = Sensor<TTOLKElementPyxo>(0x900010, ectPyxo, {66});
    // Type 82 is handled by the CO2 device but not by this one, so the last channel shows that a
    // type known elsewhere is still refused here.
    std::unique_ptr<TTOLKElementTempRH> tempRH = Sensor<TTOLKElementTempRH>(0x800010, ectTempRH, {80, 81, 68, 82});
    // Index 0 carries type 80 and index 1 type 65, the reverse of the message types expected from
    // them, 65 and 80. A lookup by object type would swap the two channels.
    std::unique_ptr<TTOLKElementDrena> drena = Sensor<TTOLKElementDrena>(0x890010, ectDrena, {80, 65, 0});
    std::unique_ptr<TTOLKElementCO2TempRH> co2 = Sensor<TTOLKElementCO2TempRH>(0x8A0010, ectCO2TempRh,
                                                                               {82, 69, 80, 81, 65});
};

TEST_F(SensorTransmitterTest, ChannelsAreToldByTheirType) {
    // In the handled rows the low byte of displayCode equals the group, and newByte3 is 0xA0 plus
    // the group: 0x02040F06 goes with group 6 and 0xA6. An empty unit means the panel must get no
    // unit text, while an empty newByte4 means that byte is not checked.
    const struct {
        TTOLKTransmitterElement* device;
        int index;
        int32_t msgType;
        int32_t group;
        int32_t displayCode;  // 0: the device does not handle the channel
        const char* path;
        std::optional<std::string> unit;
        uint8_t newByte3;
        std::optional<uint8_t> newByte4;
    } cases[] = {
        {pyxo.get(), 0, 66, 2, 0x02000C02, "RxPir/Sens/", std::nullopt, 0xA2, 0x00},
        {tempRH.get(), 0, 80, 6, 0x02020F06, "Temp/Sens/", "°C", 0xA6, std::nullopt},
        {tempRH.get(), 1, 81, 6, 0x02030F06, "TxRH/Sens/", "%", 0xA6, std::nullopt},
        {tempRH.get(), 2, 68, 2, 0x02024C02, "RegRH/Sens/", std::nullopt, 0xA2, 0x00},
        {tempRH.get(), 3, 0, -1, 0, "", std::nullopt, 0, std::nullopt},
        // The flood detector goes by index, whatever the object types say.
        {drena.get(), 0, 65, 2, 0x02020C02, "TDrena/Flood/Sens/", std::nullopt, 0xA2, 0x00},
        {drena.get(), 1, 80, 6, 0x02020006, "TDrena/Temp/Sens/", "°C", 0xA6, std::nullopt},
        {drena.get(), 2, 0, -1, 0, "", std::nullopt, 0, std::nullopt},
        {co2.get(), 0, 82, 6, 0x02040F06, "CO2/Sens/", "ppm", 0xA6, std::nullopt},
        {co2.get(), 1, 69, 2, 0x02024C02, "RegCO2/Sens/", std::nullopt, 0xA2, 0x00},
        {co2.get(), 2, 80, 6, 0x02020F06, "Temp/Sens/", "°C", 0xA6, std::nullopt},
        {co2.get(), 3, 81, 6, 0x02030F06, "TxRH/Sens/", "%", 0xA6, std::nullopt},
        {co2.get(), 4, 0, -1, 0, "", std::nullopt, 0, std::nullopt},
    };
    FakeSensPanelPort& panels = InstallFakeSensPanels();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.device->ID << " channel " << c.index);
        TTOLKObject* channel = c.device->ObjectOfIndex(c.index);
        // An unhandled channel answers 0 here and -1 for its group below, whereas a null channel
        // answers -1 even for the message type. A caller must not treat 0 and -1 as the same
        // result.
        EXPECT_EQ(c.device->DejTyp(channel, true), c.msgType);
        EXPECT_EQ(c.device->DejTyp(channel, false), c.group);
        EXPECT_EQ(c.device->DejTyp(nullptr, true), -1);
        TTOLKTxRec* record = NewRecord();
        // The counter runs on over all cases, so only the difference around one call tells whether
        // that call built a panel.
        const int before = panels.created;
        if (!c.displayCode) {
            EXPECT_FALSE(c.device->ChannelSens(channel));
            EXPECT_EQ(c.device->DejVstupPopis(channel, record), "?");
            EXPECT_EQ(c.device->GenerujSnimacPanel(nullptr, channel, record, 0), -1);
            EXPECT_EQ(panels.created, before) << "no panel built";
            continue;
        }
        EXPECT_EQ(c.device->ZapisSnimacData(channel, record), 1);
        EXPECT_EQ(record->Data()[3], c.newByte3) << "no acknowledgement";
        if (c.newByte4) {
            EXPECT_EQ(record->Data()[4], *c.newByte4);
        }
        // The expected text comes from the shared helper with the row's code and path, so this
        // checks which arguments the device passes on, not the wording.
        EXPECT_EQ(c.device->DejVstupPopis(channel, record),
                  TUniSensGrafika::DejVstupPopis(channel, record, c.displayCode, c.path));

        // An assertion that stops the test, because lastSetup would otherwise still hold the panel
        // of an earlier case and the checks below would compare the wrong one.
        ASSERT_EQ(c.device->GenerujSnimacPanel(nullptr, channel, record, 0), 1);
        EXPECT_EQ(panels.lastSetup.SensType, c.displayCode);
        EXPECT_EQ(panels.lastSetup.LngPath, c.path);
        EXPECT_EQ(panels.lastSetup.UnitText, c.unit);
        EXPECT_EQ(panels.lastSetup.Aspect100, 100);
        // Pairs with the build above before the same device builds its next panel; the CO2 device
        // goes through four such rounds.
        EXPECT_EQ(c.device->UvolniSnimacPanel(), 1);
    }
}

TEST_F(SensorTransmitterTest, StateTextsUseTheChannelsPath) {
    // A CO2 value message as the transmitter panel reads it.
    const std::vector<uint8_t> message = {0x0A, 0x06, 0x52, 0x8A, 0x00, 0x10, 0x00, 0x00, 0x01, 0x90, 0x00};
    TTOLKObject* channel = co2->ObjectOfIndex(0);
    EXPECT_EQ(co2->DejPopisStavuKanalu(channel, message, 11),
              TUniSensGrafika::DejPopisStavuKanalu(channel, message, 11, 0x02040F06, "CO2/Sens/"));
    EXPECT_EQ(co2->DejPopisStavuKanalu(co2->ObjectOfIndex(4), message, 11), "?") << "a type it does not handle";
    EXPECT_EQ(tempRH->DejPopisStavuKanalu(tempRH->ObjectOfIndex(3), message, 11), "?");
    // The motion transmitter leaves the state text to the common element.
    const std::vector<uint8_t> motion = {0x08, 0x02, 0x42, 0x90, 0x00, 0x10, 0x01, 0x00, 0x00};
    // Shows first that the shared helper can read this message, so the "?" below comes from the
    // motion transmitter not using it and not from a bad message.
    ASSERT_NE(TUniSensGrafika::DejPopisStavuKanalu(pyxo->ObjectOfIndex(0), motion, 9, 0x02000C02, "RxPir/Sens/"), "?");
    EXPECT_EQ(pyxo->DejPopisStavuKanalu(pyxo->ObjectOfIndex(0), motion, 9), "?");
}

TEST_F(SensorTransmitterTest, ChannelNamesFollowFamilyAndIndex) {
    // The same class names its channels differently by family: both channels here have type 80,
    // yet the second is the external sensor. Index 1 of the 0x80 device is humidity, and in the
    // 0xA6 family humidity comes at index 2.
    auto family83 = Sensor<TTOLKElementTempRH>(0x830010, ectTempRH, {80, 80});
    auto familyA6 = Sensor<TTOLKElementTempRH>(0xA60010, ectTempRH, {80, 80, 81});
    for (auto* device : std::vector<TTOLKElement*>{pyxo.get(), tempRH.get(), family83.get(), familyA6.get(), drena.get(),
                                                   co2.get()})
        device->NastavNazev(-1, "Hall");
    // Adding 256 to an index asks for the bare channel name even with the prefix flag set: 257 is
    // 256 + 1 and gives the text of index 1 without "Hall". The motion transmitter, with its
    // single channel, answers the prefixed form with the device label alone, and an index past the
    // last channel gives "?" without a prefix.
    const struct {
        TTOLKElement* device;
        int32_t labelID;
        const char* plain;
        const char* prefixed;  // PreAuto
    } cases[] = {
        {pyxo.get(), 0, "Motion", "Hall"},
        {family83.get(), 0, "Temperature", "Hall - Temperature"},
        {family83.get(), 1, "Temperature of the external sensor", "Hall - Temperature of the external sensor"},
        {family83.get(), 2, "?", "?"},
        {family83.get(), 257, "Temperature of the external sensor", "Temperature of the external sensor"},
        {familyA6.get(), 2, "Relative humidity", "Hall - Relative humidity"},
        {tempRH.get(), 1, "Relative humidity", "Hall - Relative humidity"},
        {tempRH.get(), 2, "Humidity regulator", "Hall - Humidity regulator"},
        {tempRH.get(), 258, "Humidity regulator", "Humidity regulator"},
        {drena.get(), 0, "Flood", "Hall - Flood"},
        {drena.get(), 1, "Temperature", "Hall - Temperature"},
        {co2.get(), 0, "CO2 concentration", "Hall - CO2 concentration"},
        {co2.get(), 1, "CO2 regulator", "Hall - CO2 regulator"},
        {co2.get(), 3, "Relative humidity", "Hall - Relative humidity"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.device->ID << " label " << std::dec << c.labelID);
        EXPECT_EQ(c.device->Nazev(c.labelID, false, false, false), c.plain);
        EXPECT_EQ(c.device->Nazev(c.labelID, false, false, true), c.prefixed);
    }
    EXPECT_EQ(drena->Nazev(-1, false, false, false), "Hall");
    // The qualified call bypasses the override and asks the base class directly, so the two
    // results must agree.
    EXPECT_EQ(drena->Nazev(2, false, false, false), drena->TTOLKElement::Nazev(2, false, false, false))
        << "from index 2 on the common text";
}

TEST_F(SensorTransmitterTest, OnlyTheDeviceLabelIsKept) {
    // Set to msChange so that the move to msRead after a successful store can be seen.
    pyxo->MemOBJName.State = msChange;
    EXPECT_GE(pyxo->NastavNazev(0, "Corridor"), 0);
    EXPECT_EQ(pyxo->Nazev(-1, false, false, false), "Corridor") << "any index names the device";
    EXPECT_EQ(pyxo->MemOBJName.State, msRead);

    drena->MemOBJName.State = msChange;
    // A copy of the stored bytes, compared after both refused calls.
    const std::vector<uint8_t> names = drena->MemOBJName.Mem;
    // Unlike the motion transmitter, this device refuses a name for a channel index; only -1
    // addresses the label it keeps. A refusal must leave the state at msChange as well as the
    // bytes untouched.
    EXPECT_EQ(drena->NastavNazev(0, "Cellar"), -1);
    TTOLKPlace place;
    place.Enabled = true;
    place.Floor = 1;
    EXPECT_EQ(drena->NastavUmisteni(1, place), -1);
    EXPECT_EQ(drena->MemOBJName.Mem, names) << "nothing stored";
    EXPECT_EQ(drena->MemOBJName.State, msChange);
    EXPECT_GE(drena->NastavNazev(-1, "Cellar"), 0);
    EXPECT_EQ(drena->Nazev(-1, false, false, false), "Cellar");
    EXPECT_EQ(drena->MemOBJName.State, msRead);
}

TEST_F(SensorTransmitterTest, SetupOpensTheRegisteredDialog) {
    for (TTOLKElement* device : std::vector<TTOLKElement*>{pyxo.get(), tempRH.get(), drena.get(), co2.get()}) {
        SCOPED_TRACE(device->ElementClassType);
        TTOLKElement* opened = nullptr;
        // The handler is registered under the device's class type and notes which element it was
        // given. Its return value 1 comes back through Nastaveni, and the address check proves
        // that the device passes itself on.
        Ctx().settingsDialogs.Register(device->ElementClassType, [&](TTOLKElement& element, bool, int32_t) {
            opened = &element;
            return 1;
        });
        EXPECT_EQ(device->Nastaveni(false, 0), 1);
        EXPECT_EQ(opened, device);
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
