// What both gateways share: fixed object names, labels kept in the project, and the texts of
// links from and messages of their destination and emulator objects.
#include <gtest/gtest.h>

#include "core/devices/gateways/element_pcb.h"
#include "core/devices/gateways/element_sbcgate.h"
#include "core/model/language.h"
#include "core/model/memory_image.h"
#include "core/model/place.h"
#include "tests/core/devices/gateways/gateway_device_fixture.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Both gateway types are built with the same ID and three objects, so the expectations hold for
// either type without a table of differences.
template <class T>
class GatewayObjects : public ::testing::Test {
protected:
    void SetUp() override {
        // The language is loaded before the gateway is made, since the tests compare with English
        // texts such as "Keyboard emulator" and "State message".
        LoadEnglishWith("");
        gate = MakeGateway<T>(0xE01230, 3);
        keyboard = gate->ObjectOfIndex(1);
        percent = gate->ObjectOfIndex(2);
        keyboard->SetSubChannel(5, 0, "Key A");
        percent->SetSubChannel(0x0102, 0, "Dimmer");
    }
    std::unique_ptr<T> gate;
    TTOLKObject* keyboard = nullptr;
    TTOLKObject* percent = nullptr;
};

using Gateways = ::testing::Types<TTOLKElementPCB, TTOLKElementSbcgate>;
TYPED_TEST_SUITE(GatewayObjects, Gateways);

TYPED_TEST(GatewayObjects, ObjectsKeepTheirNamesAndTheDeviceLabelStaysInTheProject) {
    auto& gate = *this->gate;
    // Indexes 0 to 2 are the gateway's objects and each refuses a label with -1; index -1
    // addresses the device itself and accepts one with a positive result.
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(gate.NastavNazev(i, "Renamed"), -1) << i;
    EXPECT_EQ(gate.Nazev(1, true, false, false), "Keyboard emulator");
    EXPECT_EQ(gate.MemOBJName.State, msRead) << "a refused label changes nothing";

    EXPECT_GT(gate.NastavNazev(-1, "Hall gateway"), 0);
    EXPECT_EQ(gate.Nazev(-1, true, false, false), "Hall gateway");
    EXPECT_EQ(gate.MemOBJName.State, msRead) << "the label is never written to the device";
}

TYPED_TEST(GatewayObjects, EveryObjectStandsWhereTheDeviceStands) {
    auto& gate = *this->gate;
    TTOLKPlace place;
    place.Enabled = true;
    place.DefGroup = 3;
    // The placement is set through object 2 but read back through -1 as well. Comparing pointers
    // shows that there is one shared placement, so a change made through one object applies to the
    // whole device.
    gate.NastavUmisteni(2, place);
    EXPECT_EQ(gate.MemOBJName.State, msRead);
    EXPECT_EQ(gate.GetUmisteni(2, true), &gate.Umisteni) << "an object's placement is the device's";
    EXPECT_TRUE(gate.GetUmisteni(-1, true)->Enabled) << "stored for the device";
    EXPECT_EQ(gate.GetUmisteni(-1, true)->DefGroup, 3);
}

TYPED_TEST(GatewayObjects, LinkInputNamesTheEmulatorsSubChannelOrShowsTheCode) {
    auto& gate = *this->gate;
    const auto named = LinkFrom(*this->keyboard, 1, 0x01, 5);
    const std::string namedText = gate.DejVstupPopis(this->keyboard, named.get());
    // rfind with position 0 can match only at the start of the text, so this is a prefix test.
    EXPECT_EQ(namedText.rfind("[Key A] ", 0), 0u) << namedText;
    EXPECT_EQ(namedText.find("[#"), std::string::npos) << "a named key shows no code";
    EXPECT_GT(namedText.size(), 8u) << "the condition follows the name";

    const auto unnamed = LinkFrom(*this->keyboard, 1, 0x01, 6);
    const std::string unnamedText = gate.DejVstupPopis(this->keyboard, unnamed.get());
    EXPECT_EQ(unnamedText.rfind("[#0006] ", 0), 0u) << "without a sub-channel the code shows: " << unnamedText;
    // "[Key A] " and "[#0006] " are both eight characters long, so substr(8) strips the bracketed
    // part from either text and leaves the condition. A key name of another length would need
    // another offset.
    EXPECT_EQ(unnamedText.substr(8), namedText.substr(8)) << "the same condition either way";

    // The same naming rule for the percent emulator, whose code takes two non-zero bytes, 0x0102;
    // it would not be found if just one byte were compared.
    const auto value = LinkFrom(*this->percent, 7, 0x4F, 0x0102);
    EXPECT_EQ(gate.DejVstupPopis(this->percent, value.get()).rfind("[Dimmer] ", 0), 0u);
    EXPECT_EQ(gate.DejVstupPopis(gate.ObjectOfIndex(0), nullptr), "State message");
    EXPECT_EQ(gate.DejVstupPopis(nullptr, nullptr), "?");
}

TYPED_TEST(GatewayObjects, LastMessageNamesTheSubChannelOnlyWhenItHoldsTheCode) {
    auto& gate = *this->gate;
    // Count, message type 1, four bytes of header, the button mask, then the code.
    const std::vector<uint8_t> full = {8, 0x01, 0, 0, 0, 0, 0x01, 0x00, 0x05};
    // The count in byte 0 does not include itself: 8 there goes with nine bytes in all, and the
    // explicit length passed here is 9.
    const std::string text = gate.DejPopisStavuKanalu(this->keyboard, full, static_cast<int32_t>(full.size()));
    EXPECT_EQ(text.rfind("[Key A] ", 0), 0u) << text;
    EXPECT_EQ(gate.DejPopisStavuKanalu(this->keyboard, full, -1), text) << "byte 0 as the count";

    // Cut before the code's second byte, while the lengths claim more: nothing past the bytes given.
    const std::vector<uint8_t> cut(full.begin(), full.begin() + 8);
    // The vector holds 8 bytes. 8 is its true length, 9 and 40 claim more, and -1 falls back to
    // byte 0. With the code's low byte gone, no bracketed name or number may appear for any of
    // them.
    for (const int32_t claimed : {8, 9, 40, -1}) {
        const std::string cutText = gate.DejPopisStavuKanalu(this->keyboard, cut, claimed);
        EXPECT_EQ(cutText.find('['), std::string::npos) << claimed << ": " << cutText;
    }
    // Here the excess comes from the data: byte 0 claims 200 bytes while eight exist, so the
    // vector's own size has to limit the read.
    const std::vector<uint8_t> claimsMore = {200, 0x01, 0, 0, 0, 0, 0x01, 0x00};
    EXPECT_EQ(gate.DejPopisStavuKanalu(this->keyboard, claimsMore, -1).find('['), std::string::npos);
    // The code stands high byte first in the last two bytes, 0x01 0x02 giving 0x0102. Removing the
    // final byte leaves eleven, and the name must disappear rather than be matched on half a code.
    const std::vector<uint8_t> percentFull = {11, 0x07, 0, 0, 0, 0, 0x4F, 100, 0, 0, 0x01, 0x02};
    EXPECT_EQ(gate.DejPopisStavuKanalu(this->percent, percentFull, 12).rfind("[Dimmer] ", 0), 0u);
    const std::vector<uint8_t> percentCut(percentFull.begin(), percentFull.end() - 1);
    EXPECT_EQ(gate.DejPopisStavuKanalu(this->percent, percentCut, 11).find("[Dimmer]"), std::string::npos)
        << "the percent emulator's code is bytes 10-11";

    // An object of a type the gateway does not handle gets "?" from both text methods, even with a
    // complete message at hand.
    TTOLKObject other;
    other.ObjType = 0x21;
    EXPECT_EQ(gate.DejPopisStavuKanalu(&other, full, 9), "?");
    EXPECT_EQ(gate.DejVstupPopis(&other, nullptr), "?");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
