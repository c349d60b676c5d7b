// The percent emulator and transmitted-data channel lists of the IP gateway dialog, in step
// with the element's objects 92 and 25, and the words their panels write.
#include "core/devices/gateways/gatix_emulator_channels.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/devices/gateways/element_pcb.h"
#include "core/devices/gateways/gatix_element.h"
#include "core/devices/gateways/gatix_emulator_writes.h"
#include "core/devices/gateways/gatix_modbus_session.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/model/sub_channel.h"
#include "tests/core/devices/gateways/gateway_device_fixture.h"
#include "tests/core/devices/gateways/gatix_test_maps.h"

namespace VORNA_UNITY_ID {

namespace {

using Cells = std::array<std::string, 5>;
const std::vector<GatixChannelTypeEntry> kPercentTypes = {{"Percent", 92}};

struct Sub {
    int32_t code;
    int32_t type;
    std::string desc;
    bool operator==(const Sub&) const = default;
};

// Copies the object's chain of sub-channels in its stored order, so whole lists can be compared at
// once.
std::vector<Sub> SubsOf(const TTOLKObject& o) {
    std::vector<Sub> subs;
    for (const TTOLKSubChannel* s = o.SubChannel.get(); s; s = s->Next()) subs.push_back({s->Code, s->Value(), s->Text()});
    return subs;
}

class GatixEmulatorChannelsTest : public testing::Test {
protected:
    std::unique_ptr<TTOLKElementPCB> gate = MakeGateway<TTOLKElementPCB>(0xE01230, 4);
    // Refers to an object inside the gateway, so gate has to be declared first. The same holds for
    // list, which channels works on.
    TTOLKObject& percent = *gate->ObjectOfType(92);
    TGatixElementList list;
    GatixEmulatorChannels channels{list, kGatixPercentEmulators};
};

// The map has 4 emulators (codes 0 to 3) and the element stores codes 0, 1 and 7, which makes 5
// rows. Data addresses are 3100 plus 3 per code, so code 2 has 3106. Code 2 has no stored text and
// is named "?_3", after its code plus 1. Code 7 is outside the map and has no address.
TEST_F(GatixEmulatorChannelsTest, StoredChannelsAndTheMapsEmulatorsMakeTheRows) {
    percent.SetSubChannel(0, 92, "Hall");
    percent.SetSubChannel(1, 92, "Stairs");
    percent.SetSubChannel(7, 92, "Garden");
    channels.LoadFromElement(*gate);
    const TZ9GatixCfgRegMap map = MapWithType(9, 4, 0, 0, 3100, 3);
    channels.BuildFromMap(map);

    const std::vector<TGatixElement*> rows = channels.Rows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(channels.Cells(*rows[0], kPercentTypes), (Cells{"0", "#0000", "Percent", "Hall", "3100"}));
    EXPECT_EQ(channels.Cells(*rows[1], kPercentTypes), (Cells{"1", "#0001", "Percent", "Stairs", "3103"}));
    EXPECT_EQ(channels.Cells(*rows[2], kPercentTypes), (Cells{"2", "#0002", "Percent", "?_3", "3106"}));
    EXPECT_EQ(channels.Cells(*rows[3], kPercentTypes)[3], "?_4");
    EXPECT_EQ(channels.Cells(*rows[4], kPercentTypes), (Cells{"7", "#0007", "Percent", "Garden", "-"}));
    // Only a channel the map does not contain can be deleted; the others belong to the gateway's
    // own emulators.
    for (size_t r = 0; r < rows.size(); ++r) EXPECT_EQ(channels.Deletable(*rows[r], map), r == 4) << r;
    // Row counts from 1 while the vector counts from 0, so row 5 is rows[4] and row 0 does not
    // exist.
    EXPECT_EQ(channels.Row(5), rows[4]);
    EXPECT_EQ(channels.Row(0), nullptr);

    // Deleting the row of code 7 and storing: byte 1 says the device has channels.
    channels.DeleteRow(5);
    channels.StoreToElement(*gate, map, false);
    EXPECT_EQ(percent.MemConfig[1], 0xD8);
    // Storing also writes the two channels that came from the map alone, with their made-up names.
    EXPECT_EQ(SubsOf(percent), (std::vector<Sub>{{0, 92, "Hall"}, {1, 92, "Stairs"}, {2, 92, "?_3"}, {3, 92, "?_4"}}));
}

TEST_F(GatixEmulatorChannelsTest, StoringWithoutAMapKeepsTheChannelsAndClearsOrKeepsByte1) {
    percent.SetSubChannel(3, 0x0194, "Blinds");
    percent.SetSubChannel(5, 92, "Lights");
    channels.LoadFromElement(*gate);
    const TZ9GatixCfgRegMap empty;
    channels.BuildFromMap(empty);
    ASSERT_EQ(channels.Rows().size(), 2u);
    // A map without emulators covers no code, so even the first stored channel can be deleted.
    EXPECT_TRUE(channels.Deletable(*channels.Row(1), empty));
    EXPECT_EQ(channels.Cells(*channels.Row(1), kPercentTypes)[2], "?") << "type 0x194 is no entry of the combo";

    const std::vector<Sub> stored = SubsOf(percent);
    // The last argument keeps byte 1. Without it the empty map would clear the byte, as the second
    // store shows, while the channels survive both.
    channels.StoreToElement(*gate, empty, true);
    EXPECT_EQ(percent.MemConfig[1], 0xD0) << "kept while the stored map is unknown";
    channels.StoreToElement(*gate, empty, false);
    EXPECT_EQ(percent.MemConfig[1], 0);
    EXPECT_EQ(SubsOf(percent), stored);
}

TEST_F(GatixEmulatorChannelsTest, AnObjectWithoutConfigurationGetsItsTypeAndEditsKeepTheHighByte) {
    TTOLKObject& data = *gate->ObjectOfType(25);
    data.MemConfig.clear();
    // Both channel objects work on the same list and tell their nodes apart by type. That is why
    // one more percent row must not change the count below.
    GatixEmulatorChannels sent(list, kGatixTransmittedData);
    const TZ9GatixCfgRegMap map = MapWithType(19, 2, 0, 0, 3200, 11);
    sent.BuildFromMap(map);
    channels.BuildFromMap(MapWithType(9, 1, 0, 0, 3100, 3));
    ASSERT_EQ(sent.Rows().size(), 2u) << "the other page's channels are not these";
    TGatixElement& second = *sent.Row(2);
    second.SetMBConfigDef(0x0119);
    // The type chosen in the combo replaces only the low byte: 25 is 0x19, so 0x0119 keeps its
    // high 0x01.
    GatixEmulatorChannels::Edit(second, "Meter", 25);
    EXPECT_EQ(second.MBConfigDef(), 0x0119);
    // A type of -1 means no choice, so just the text changes.
    GatixEmulatorChannels::Edit(second, "Meter 2", -1);
    EXPECT_EQ(second.Popis, "Meter 2");
    // This list shows the code as "#1", where the percent list pads it to four digits.
    EXPECT_EQ(sent.Cells(second, {{"Data", 25}})[1], "#1");
    sent.StoreToElement(*gate, map, false);
    // The empty configuration is created with the object type 25 first and then 0xD0, where the
    // percent object gets 0xD8.
    EXPECT_EQ(data.MemConfig, (std::vector<uint8_t>{25, 0xD0}));
    EXPECT_EQ(SubsOf(data), (std::vector<Sub>{{0, 25, "?_1"}, {1, 0x0119, "Meter 2"}}));
}

// Byte 1 tells the device whether the emulator has channels: a change of it is written to the
// device like a change of any other configuration byte; the same byte, a kept byte or a stub
// the device never gave is not.
TEST_F(GatixEmulatorChannelsTest, AChangedByte1IsMarkedForWriting) {
    const TZ9GatixCfgRegMap withChannels = MapWithType(9, 2, 0, 0, 3100, 3);
    // This map describes type 19 only, so for the percent object it has no channels.
    const TZ9GatixCfgRegMap withoutChannels = MapWithType(19, 2, 0, 0, 3200, 11);
    const struct {
        const char* what;
        std::vector<uint8_t> config;
        // Held by reference, so both maps must be declared before the table and outlive it.
        const TZ9GatixCfgRegMap& map;
        bool keepByte1;
        std::vector<uint8_t> stored;
        int32_t state;
    } cases[] = {
        {"channels come", {92, 0xD0, 7, 0}, withChannels, false, {92, 0xD8, 7, 0}, msChange},
        {"channels go", {92, 0xD8, 7, 0}, withoutChannels, false, {92, 0, 7, 0}, msChange},
        {"the same byte", {92, 0xD8, 7, 0}, withChannels, false, {92, 0xD8, 7, 0}, msRead},
        {"kept while no map describes the gateway", {92, 0xD0, 7, 0}, withoutChannels, true, {92, 0xD0, 7, 0}, msRead},
        {"a stub of the program's own", {}, withChannels, false, {92, 0xD8}, msRead},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        percent.MemConfig = c.config;
        // The object is shared by all cases. Setting msRead again makes sure that a msChange found
        // afterwards comes from this store.
        percent.MemConfigState = msRead;
        channels.StoreToElement(*gate, c.map, c.keepByte1);
        EXPECT_EQ(percent.MemConfig, c.stored);
        EXPECT_EQ(percent.MemConfigState, c.state);
    }
}

TEST(GatixMapUnknown, WhileTheMapHoldsNoObjectTypes) {
    GatixModbusSession session;
    EXPECT_TRUE(GatixMapUnknown(session)) << "nothing stored or read";
    // The variant number alone does not help: the answer depends on whether the map has object
    // types.
    session.ModbusAppVariant = 12;
    EXPECT_TRUE(GatixMapUnknown(session)) << "a stored variant without its map";
    session.MBConfigMap = MapWithType(9, 1, 0, 0, 3100, 3);
    EXPECT_FALSE(GatixMapUnknown(session));
}

TEST(GatixEmulatorWords, PercentWordsComposeAndFollowBack) {
    GatixEPercState state;
    state.Val1 = 200;
    state.Val2 = 100;
    state.Bits = {true, false, false, true};
    state.Init = true;
    const auto [word1, word2] = GatixEPercWords(state);
    // 200 is 0xC8 and 100 is 0x64, one byte each, first value high.
    EXPECT_EQ(word1, 0xC864);
    // The first and last of the four bits give 8 + 1 = 9 in the high byte. The low byte is bit 0
    // plus Init as bit 1, which makes 3.
    EXPECT_EQ(word2, 0x0903);
    const GatixEPercState back = GatixEPercStateOf(0xC800, 0x0801, false);
    EXPECT_EQ(back.Val1, 200);
    EXPECT_EQ(back.Val2, 0);
    // The value 9 reads the same from both ends, so this case settles the order: 0x08 is the first
    // bit.
    EXPECT_EQ(back.Bits, (std::array<bool, 4>{true, false, false, false}));
    // Bit 0 of the second word is set even when nothing is chosen.
    EXPECT_EQ(GatixEPercWords(GatixEPercState{}).second, 0x0001);
}

TEST(GatixEmulatorWords, EditTextsAndLogLines) {
    struct Case {
        const char* text;
        std::optional<uint16_t> word;
    };
    // Hexadecimal text is cut after four digits, so "$12345" gives 0x1234, while decimal 65536 is
    // refused. A lone "$" counts as 0 here, unlike in the debug panel.
    for (const Case& c : {Case{"", 0}, Case{"$C864", 0xC864}, Case{"#0903", 0x0903}, Case{"$12345", 0x1234},
                          Case{"513", 513}, Case{"$", 0}, Case{"x1", std::nullopt}, Case{"65536", std::nullopt},
                          Case{"$G1", std::nullopt}}) {
        EXPECT_EQ(GatixEmulatorEditWord(c.text), c.word) << c.text;
    }
    // Both words are shown as one 32-bit number: 0xC864 * 65536 + 0x0903 = 3361999107.
    EXPECT_EQ(GatixEPercLogLine(3100, 0xC864, 0x0903), "EPerc Write 3100 - #C8640903 (3361999107)");
    EXPECT_EQ(GatixEkbdLogLine(3002, 0x19), "Ekbd Write 3002 - #0019 (25)");
    // Each word is followed by a comma and a blank, the last one too.
    EXPECT_EQ(GatixTDataLogLine(3200, {1, 0xABCD}), "TData Write 3200 - 0001, ABCD, ");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
