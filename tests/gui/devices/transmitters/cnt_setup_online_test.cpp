// The pulse counter setup dialog on a connected device: the simulated counter on the air behind
// the transceiver simulator on a pseudo-terminal, with the real message layer and session
// kernel on the manual clock.
// The simulator's headers come before Qt's, whose keyword macros would clash with their names.
#include "tests/core/radio/session_object_serve.h"
#include "tests/sim/sim_device_objects.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <string>
#include <vector>

#include "core/devices/counter_formats.h"
#include "core/devices/transmitters/element_counter.h"
#include "core/model/element_list.h"
#include "gui/devices/transmitters/cnt_setup_form.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/gui/devices/transmitters/cnt_text_answers.h"
#include "tests/support/fake_ports.h"
#include "tests/support/project_device.h"

namespace VORNA_UNITY_ID {

namespace {

using ByteList = std::vector<uint8_t>;

// Runs the dialog and the session kernel against a simulated counter with two objects, so that a
// count typed in the dialog goes out as a radio payload and its effect comes back in a state read.
// SetUp gives the simulator and the project's device the same configurations, registers the
// simulator's handler and then opens the link. In the tests the dialog queues work on the objects,
// ServeObjects carries it over the link, and ObjReadTimerTimer then brings the replies into the
// fields. Both objects start with a count of 7.
class CntSetupOnline : public ::testing::Test {
protected:
    TTOLKElements project;
    FakeDeviceServicesPort& services = InstallFakeDeviceServices();
    CntTextAnswers input;
    SessionRig t;
    SimDeviceObjects sim;
    // Points into project, which takes over the device in SetUp.
    TTOLKElementCounter* d = nullptr;

    void SetUp() override {
        LoadEnglishWith("");
        services.project = &project;
        t.dataAnswer = -1;  // the kernel takes the replies itself
        // Object 0 counts IN1 and sends the quantity, 1000 pulses to the unit; object 1 the same
        // under a ratio of 0.
        const ByteList cfg0 = {0x55, 0xD4, 0xD5, 0x00, 0x00, 0x7A, 0xC4, 0x34, 0x03};
        const ByteList cfg1 = {0x55, 0xD4, 0xD5, 0x00, 0x00, 0x00, 0x00, 0x34, 0x0C};
        sim.objects.resize(2);
        for (size_t i = 0; i < 2; ++i) {
            sim.objects[i].config = i == 0 ? cfg0 : cfg1;
            // The count stands twice, high byte first, in bytes 1 to 4 and 6 to 9: here 7 in both
            // places.
            sim.objects[i].state = {0x44, 0, 0, 0, 0x07, 0x34, 0, 0, 0, 0x07};
            sim.objects[i].counter = true;
        }
        t.device.session.requestHandlers.push_back(sim.Handler());
        auto e = MakeProjectDevice<TTOLKElementCounter>(SessionRig::kDevice, 2);
        e->ElementClassType = ectTCnt;
        e->MemBase.Mem.assign(40, 0);
        e->MemBase.Length = 40;
        for (size_t i = 0; i < 2; ++i) {
            TTOLKObject* o = e->ObjectOfIndex(static_cast<int32_t>(i));
            o->ObjType = kCounterObjType;
            o->MemConfig = sim.objects[i].config;
            o->MemConfigState = 8;
        }
        d = static_cast<TTOLKElementCounter*>(project.Add(std::move(e)));
        ASSERT_TRUE(t.Open());
    }

    static bool Has(const std::vector<std::string>& payloads, const std::string& p) {
        return std::find(payloads.begin(), payloads.end(), p) != payloads.end();
    }
};

TEST_F(CntSetupOnline, CounterSetTo1000ComesBackInTheStateRead) {
    TTCntSetupForm form(nullptr, *d, true);
    // The answering timer has to run before a click opens a prompt: the prompt is modal, and
    // click() returns only once it is closed.
    input.AnswerFor(form);
    form.show();
    form.ControlReadStateButtonClick();
    ASSERT_TRUE(ServeObjects(t, *d));
    // The set commands wait until the session with the device has ended.
    ASSERT_TRUE(t.RunUntil([&] { return d->CMDIState == stCMDIOff; }, 60000));
    // The slot is called directly, so the test need not wait for the form's own timer before it
    // looks at the fields.
    form.ObjReadTimerTimer();
    EXPECT_EQ(form.ObjState[0].CountEdit->text(), "7 pulses");
    // A click on a disabled button does nothing, so the test stops here rather than fail later for
    // an unclear reason.
    ASSERT_TRUE(form.ObjState[0].SetCountButton->isEnabled());

    input.answers = {"1000"};
    form.ObjState[0].SetCountButton->click();
    // 64 marks the command as waiting in the object; the ServeObjects below sends it.
    ASSERT_EQ(d->ObjectOfIndex(0)->MemStateState, 64);
    ASSERT_TRUE(ServeObjects(t, *d));
    const std::vector<std::string> payloads = ObjectPayloads(t);
    // Object 00 and $0A, then $C0 00, the count 000003E8 (1000) and its bitwise complement
    // FFFFFC17.
    EXPECT_TRUE(Has(payloads, "000AC000000003E8FFFFFC17")) << "$0A once, then the ten command bytes";
    EXPECT_EQ(sim.objects[0].state, (ByteList{0x44, 0, 0, 0x03, 0xE8, 0x34, 0, 0, 0x03, 0xE8}));
    const auto state = DecodeCounterState(d->ObjectOfIndex(0)->MemState);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->Count, 1000u);
    form.ObjReadTimerTimer();
    EXPECT_EQ(form.ObjState[0].CountEdit->text(), "1000 pulses");
    form.reject();
}

TEST_F(CntSetupOnline, AMismatchedComplementIsRefusedByTheDevice) {
    TTOLKObject* o = d->ObjectOfIndex(0);
    // Filling MemCMD and setting the state to 64 queues the command without the dialog, so its
    // bytes can be spoilt first.
    o->MemCMD = CounterSetCommandBuffer(1000);
    // The last byte turns from 17 to 16, so the complement no longer matches the count 000003E8.
    o->MemCMD.back() ^= 0x01;
    o->MemStateState = 64;
    ServeObjects(t, *d);
    EXPECT_EQ(sim.objects[0].state[9], 0x07) << "the count stays";
}

TEST_F(CntSetupOnline, SetQuantityUnderRatioZeroSendsNothing) {
    TTCntSetupForm form(nullptr, *d, true);
    input.AnswerFor(form);
    form.show();
    form.ControlReadStateButtonClick();
    ASSERT_TRUE(ServeObjects(t, *d));
    form.ObjReadTimerTimer();
    // Payloads up to here belong to the first read; the loop at the end looks only at the later
    // ones.
    const size_t before = ObjectPayloads(t).size();
    EXPECT_FALSE(form.ObjState[1].SetQuantityButton->isEnabled());
    input.answers = {"5"};
    // The handler is called directly because a click on the disabled button would not reach it. An
    // answer is ready, so a prompt would have left its trace in questions.
    form.Obj0StateCNTBtnClick(237);
    EXPECT_TRUE(input.questions.empty());
    EXPECT_TRUE(d->ObjectOfIndex(1)->MemCMD.empty());
    // Another state request and two seconds on the manual clock give a queued command the chance
    // to go out.
    t.kernel->GetElementState(d, true);
    t.Run(2000);
    for (size_t i = before; i < ObjectPayloads(t).size(); ++i)
        EXPECT_NE(ObjectPayloads(t)[i].substr(0, 6), "010AC0") << "no set command";
    EXPECT_EQ(sim.objects[1].state[9], 0x07);
    form.reject();
}

}  // namespace

}  // namespace VORNA_UNITY_ID
