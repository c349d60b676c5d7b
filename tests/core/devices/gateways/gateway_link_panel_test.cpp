// The transmitter panel a link dialog shows for a link from a gateway object, built through
// the sens-panel port (a recording fake here).
#include <gtest/gtest.h>

#include "core/devices/gateways/element_pcb.h"
#include "core/devices/gateways/element_sbcgate.h"
#include "tests/core/devices/gateways/gateway_device_fixture.h"
#include "tests/support/fake_ports.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// What differs between the families: the ID, how many objects, the answer without a panel
// and the picture's width.
template <class T>
struct Family;
// The typed tests compile once per family, and each value that may differ is looked up here, so a
// further family needs its own specialization before it can join the type list.
template <>
struct Family<TTOLKElementPCB> {
    static constexpr int32_t kID = 0xE01230;
    static constexpr int kObjects = 4;
    // The value expected from GenerujSnimacPanel when it is handed an object that gets no panel;
    // the two families answer differently, so the test cannot compare with one constant.
    static constexpr int32_t kNoPanel = -1;
    static constexpr int32_t kAspect = 151;
};
template <>
struct Family<TTOLKElementSbcgate> {
    static constexpr int32_t kID = 0x141230;
    static constexpr int kObjects = 3;
    static constexpr int32_t kNoPanel = 255;
    static constexpr int32_t kAspect = 100;
};

// Each test starts with a newly built gateway whose object 1 holds four sub-channels. The port is
// installed before the gateway exists, and the tests read from it what the gateway asked for.
template <class T>
class GatewayLinkPanel : public ::testing::Test {
protected:
    void SetUp() override {
        port = &InstallFakeSensPanels();
        gate = MakeGateway<T>(Family<T>::kID, Family<T>::kObjects);
        keyboard = gate->ObjectOfIndex(1);
        keyboard->SetSubChannel(5, 0, "Key A");
        // The second argument ends up above bit 16 of the offered code: 6 with 3 becomes 6 | 3 <<
        // 16 = 0x00030006, while a 0 there leaves the plain key number.
        keyboard->SetSubChannel(6, 3, "Key B");
        // 0xFFFF is the highest 16-bit code and must still be listed as an ordinary key.
        keyboard->SetSubChannel(0xFFFF, 0, "Last");
        // A negative code must be left out of the panel's list, so the expected keys below have
        // three entries for four sub-channels.
        keyboard->SetSubChannel(-4, 0, "Hidden");
    }
    FakeSensPanelPort* port = nullptr;
    std::unique_ptr<T> gate;
    TTOLKObject* keyboard = nullptr;
    int host = 0;  // stands for the dialog's host panel
};

using Gateways = ::testing::Types<TTOLKElementPCB, TTOLKElementSbcgate>;
TYPED_TEST_SUITE(GatewayLinkPanel, Gateways);

TYPED_TEST(GatewayLinkPanel, KeyboardEmulatorPanelListsItsKeys) {
    auto& gate = *this->gate;
    const auto rec = LinkFrom(*this->keyboard, 1, 0x01, 5);
    // Only the address matters: the test checks that the same pointer reaches the panel. The int
    // behind it is no TPanelHost, so nothing may dereference it as one.
    auto* host = reinterpret_cast<TPanelHost*>(&this->host);
    EXPECT_EQ(gate.GenerujSnimacPanel(host, this->keyboard, rec.get(), 0), 1);
    ASSERT_EQ(this->port->created, 1);
    const TSensPanelSetup& setup = this->port->lastSetup;
    EXPECT_EQ(setup.SensType, 0x03420F01);
    EXPECT_EQ(setup.LngPath, "Gatix/KBEmulator/Sens/");
    EXPECT_EQ(setup.Aspect100, Family<TypeParam>::kAspect);
    const std::vector<TSensItem> keys = {{"Key A", 5}, {"Key B", 6 | 3 << 16}, {"Last", 0xFFFF}};
    EXPECT_EQ(setup.CodeItems, keys);
    FakeSensPanel* panel = this->port->last;
    EXPECT_EQ(panel->host, host);
    EXPECT_EQ(panel->Control(TSensControl::BSCodeCombo).Items, keys) << "the panel offers them";
    EXPECT_EQ(panel->shown, 1);
}

TYPED_TEST(GatewayLinkPanel, EachObjectGetsItsPanelAndOthersNone) {
    // Object 0 gets an empty code list although the keyboard object has keys, which shows that the
    // items come from the object passed in and not from the gateway as a whole.
    auto& gate = *this->gate;
    gate.GenerujSnimacPanel(nullptr, gate.ObjectOfIndex(0), nullptr, 0);
    EXPECT_EQ(this->port->lastSetup.SensType, 13);
    EXPECT_EQ(this->port->lastSetup.LngPath, "xxGatix/KBEmulator/Sens/");
    EXPECT_TRUE(this->port->lastSetup.CodeItems.empty());
    TTOLKObject* percent = gate.ObjectOfIndex(2);
    percent->SetSubChannel(0x0102, 0, "Dimmer");
    gate.GenerujSnimacPanel(nullptr, percent, nullptr, 0);
    EXPECT_EQ(this->port->lastSetup.SensType, 0x03408F07);
    EXPECT_EQ(this->port->lastSetup.LngPath, "Gatix/PercEmulator/Sens/");
    EXPECT_EQ(this->port->lastSetup.CodeItems, (std::vector<TSensItem>{{"Dimmer", 0x0102}}));

    // Taken after the earlier panels, so the comparison at the end detects one more creation
    // whatever the count was before.
    const int created = this->port->created;
    TTOLKObject other;
    other.ObjType = 0x21;
    EXPECT_EQ(gate.GenerujSnimacPanel(nullptr, &other, nullptr, 0), Family<TypeParam>::kNoPanel);
    EXPECT_EQ(this->port->created, created) << "no panel for another object";
}

TYPED_TEST(GatewayLinkPanel, PanelWritesItsConditionBackAndIsFreedOnce) {
    auto& gate = *this->gate;
    const auto rec = LinkFrom(*this->keyboard, 1, 0x01, 5);
    gate.GenerujSnimacPanel(nullptr, this->keyboard, rec.get(), 0);
    FakeSensPanel* panel = this->port->last;
    // Two separate bytes are changed, so the check below needs the panel's data to be carried over
    // at both offsets of the record.
    panel->ActTxRecData[4] = 0x02;  // the user picked another key
    panel->ActTxRecData[6] = 0x06;
    EXPECT_EQ(gate.ZapisSnimacData(this->keyboard, rec.get()), 1);
    EXPECT_EQ(rec->GetRecData(4, 0xFF), 0x02u);
    EXPECT_EQ(rec->GetRecData(6, 0xFF), 0x06u);

    // The flag is copied out before the panel is released, because the panel itself may not be
    // touched afterwards; the shared pointer keeps the bool alive.
    const std::shared_ptr<bool> freed = panel->freed;
    EXPECT_EQ(gate.UvolniSnimacPanel(), 1);
    EXPECT_TRUE(*freed);
    EXPECT_EQ(gate.UvolniSnimacPanel(), 0) << "nothing left to free";

    // Without a panel a new link gets the transmitter half of the object.
    auto fresh = std::make_unique<TTOLKTxRec>();
    fresh->SetOwnData(std::vector<uint8_t>(16, 0));
    // This call has to come after UvolniSnimacPanel: with a panel still open the record would be
    // filled from the panel's data, as in the first half of the test.
    EXPECT_EQ(gate.ZapisSnimacData(this->keyboard, fresh.get()), 1);
    EXPECT_EQ(fresh->GetID(), this->keyboard->ID);
    EXPECT_EQ(fresh->GetRecData(3, 0xFF), 0xB1u);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
