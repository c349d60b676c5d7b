// The floor-heating regulator's setup dialog on a connected device: the simulated regulator on the
// air behind the transceiver simulator on a pseudo-terminal, with the real message layer and
// session kernel on the manual clock. The relay is switched by hand, its state and the floor
// temperature are read back into their rows, for either firmware generation.
#include "tests/gui/devices/actors/actor_setup_online.h"
#include "tests/sim/sim_fervo.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>
#include <string>
#include <vector>

#include "core/devices/datanode/element_fervo.h"
#include "core/model/element_class_type.h"
#include "core/model/language.h"
#include "core/model/program_context.h"
#include "gui/devices/datanode/fervo_setup_form.h"

namespace VORNA_UNITY_ID {

namespace {

class FervoSetupOnline : public ActorSetupOnline, public ::testing::WithParamInterface<bool> {
protected:
    TTOLKElementFervo* reg = nullptr;
    bool second = true;

    void SetUp() override {
        ActorSetupOnline::SetUp();
        second = GetParam();
        const std::vector<std::vector<uint8_t>> configs = SimFervo::Configs(second);
        sim.objects.resize(configs.size());
        SimFervo::Attach(sim.objects, second);
        reg = AddActor<TTOLKElementFervo>(ectFervo, static_cast<int>(configs.size()), {});
        size_t i = 0;
        for (TTOLKObject* o = reg->Objects.get(); o; o = o->Next(), ++i) {
            o->MemConfig = configs[i];
            o->ObjType = configs[i][0];
            o->MemConfigState = 8;
        }
        reg->MemBase.Mem[14] = 0x00;
        reg->MemBase.Mem[15] = second ? 0x20 : 0x1F;
        reg->GetFWParams(true);
        ASSERT_TRUE(t.Open());
    }
    static std::string T(const char* key) { return LngText(nullptr, key); }
    static std::string Cell(const TFervoSetupForm& form, TFervoStateRow row) {
        return form.StateList->item(form.StateRowOf(row), 1)->text().toStdString();
    }
};

TEST_P(FervoSetupOnline, TheOnButtonSwitchesTheRelayAndTheRowsReadItBack) {
    TFervoSetupForm form(nullptr, *reg, true);
    form.show();
    form.ObjReadTimer->stop();
    ASSERT_TRUE(ServeObjects(t, *reg));
    form.ObjReadTimerTimer();
    EXPECT_EQ(Cell(form, TFervoStateRow::RequiredRelay), T("State/RelayOff"));
    EXPECT_EQ(Cell(form, TFervoStateRow::ActualRelay), T("State/RelayOff"));
    // The floor sensor is object 1 of the second generation and object 3 of the first.
    const std::string sep(1, Ctx().decimalSeparator);
    EXPECT_EQ(Cell(form, TFervoStateRow::FloorTemp), "23" + sep + "5 \u00B0C");
    if (!second) {
        EXPECT_EQ(Cell(form, TFervoStateRow::AmbientTemp), "21" + sep + "0 \u00B0C");
        EXPECT_EQ(Cell(form, TFervoStateRow::AmbientRH), "45" + sep + "0 %");
    }
    for (const std::string& p : ObjectPayloads(t)) EXPECT_EQ(p.substr(2), "00") << "state reads only: " << p;

    const std::vector<uint8_t> base = reg->MemBase.Mem;
    const std::vector<uint8_t> config = reg->ObjectOfIndex(0)->MemConfig;
    form.ControlOnButton->click();
    EXPECT_EQ(reg->ObjectOfIndex(0)->MemCMD, std::vector<uint8_t>{0x1F});
    EXPECT_TRUE(form.ObjReadTimer->isActive());
    form.ObjReadTimer->stop();
    ASSERT_TRUE(ServeObjects(t, *reg));
    const std::vector<std::string> payloads = ObjectPayloads(t);
    EXPECT_NE(std::find(payloads.begin(), payloads.end(), "00011F"), payloads.end());
    EXPECT_EQ(sim.objects[0].state[4], 0x09) << "RegOut and RelayOut";
    form.ObjReadTimerTimer();
    EXPECT_EQ(Cell(form, TFervoStateRow::RequiredRelay), T("State/RelayOn"));
    EXPECT_EQ(Cell(form, TFervoStateRow::ActualRelay), T("State/RelayOn"));
    EXPECT_EQ(form.DebugLabel->text().toStdString(),
              "FervoState = 0x09 (FloorError=0, DutyCycle=0, OffRegOut=0, RelayOut=1, Offline=0, FloorOver=0, RegOut=1)");

    // Cancel: the command went, the element is as it was (the readings mark it for redisplay).
    reg->ZmenaZobrazeni = false;
    form.CancelButton->click();
    EXPECT_EQ(reg->MemBase.Mem, base);
    EXPECT_EQ(reg->ObjectOfIndex(0)->MemConfig, config);
    EXPECT_EQ(reg->ObjectOfIndex(0)->MemConfigState, 8);
    EXPECT_FALSE(reg->ZmenaZobrazeni);
}

TEST_P(FervoSetupOnline, TheOffButtonSwitchesTheRelayOff) {
    sim.objects[0].state = {0x01, 0x00, 0x00, 0x00, 0x09};
    TFervoSetupForm form(nullptr, *reg, true);
    form.show();
    form.ControlOffButton->click();
    form.ObjReadTimer->stop();
    ASSERT_TRUE(ServeObjects(t, *reg));
    form.ObjReadTimerTimer();
    EXPECT_EQ(sim.objects[0].state, (std::vector<uint8_t>{0x00, 0x00, 0x00, 0x00, 0x00}));
    EXPECT_EQ(Cell(form, TFervoStateRow::ActualRelay), T("State/RelayOff"));
    form.CancelButton->click();
}

INSTANTIATE_TEST_SUITE_P(Generations, FervoSetupOnline, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Second" : "First"; });

}  // namespace

}  // namespace VORNA_UNITY_ID
