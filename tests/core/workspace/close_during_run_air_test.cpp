// Closing the window while a run over devices goes on, and the end of the connection after a
// run, with the window core's own kernels on the transceiver simulator and two devices on the
// air. The close first says that the run stops and what it leaves; Cancel keeps the window and
// the run, OK goes on to the save question, whose No closes without saving and whose Yes saves
// the project with just what was said left undone. A lost connection says the work left goes on
// by itself only when work was left.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/app/project_file.h"
#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "core/model/text_helpers.h"
#include "core/radio/com_kernel.h"
#include "core/radio/element_work.h"
#include "core/radio/tolk_kernel.h"
#include "core/workspace/main_window_core.h"
#include "core/workspace/transceiver_failure_text.h"
#include "tests/core/workspace/commands_on_the_air.h"
#include "tests/sim/sim_device_objects.h"
#include "tests/sim/sim_radio_device.h"
#include "tests/support/fake_ports.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

namespace fs = std::filesystem;

constexpr int32_t kInterface = 0x123456;
constexpr int32_t kFirst = 0x2A0301;
constexpr int32_t kSecond = 0x2A0302;

// Answers as the recording port does, after the user took some time over each question: the
// window's timers, and with them the radio, go on meanwhile.
class PonderingMessagePort final : public IMessagePort {
public:
    int ShowMessage(const MessageRequest& request) override {
        if (ponder && !pondering_) {
            pondering_ = true;
            ponder();
            pondering_ = false;
        }
        return recorder.ShowMessage(request);
    }
    RecordingMessagePort recorder;
    std::function<void()> ponder;

private:
    bool pondering_ = false;
};

// Two typical devices without a password in the transceiver's range.
class TwoDevicesOnTheAir : public testing::Test, protected CommandsOnTheAir {
protected:
    TwoDevicesOnTheAir() : CommandsOnTheAir(kInterface) {}
    void SetUp() override {
        dialogs = &InstallFakeFileDialogs();
        auto port = std::make_unique<PonderingMessagePort>();
        pondering = port.get();
        TestCtx().messages = &port->recorder;
        Ctx().SetMessagePort(std::move(port));
        uint32_t seed = 3;
        for (Device* d : {&first, &second}) {
            d->sim.EnableSession("");
            d->sim.EnableMemories();
            d->sim.memory.FillTypical(seed++, 2);
            d->objects.objects.resize(2);
            d->sim.session.requestHandlers.push_back(d->objects.Handler());
            air.Attach(d->sim);
            air.SetRange(kInterface, d->sim.AirId(), true, -60);
        }
        StartCore();
    }
    void TearDown() override { StopCore(); }

    // Connected, both devices taken in and read; false when any of it failed.
    bool ConnectedWithBothRead() {
        if (!Connect()) return false;
        for (Device* d : {&first, &second}) {
            auto made = std::make_unique<TTOLKElement>();
            made->Platny = true;
            made->ID = d->sim.AirId();
            made->CMDIMode = cmdiNormal;
            d->element = TakeIn(std::move(made));
            if (!d->element) return false;
        }
        return LineAfter([&] { return !core->TakeInRun.Running(); }) == "Devices taken in: read 2, failed 0";
    }
    // Read all started, one of its devices done and the other one in its session, some of its
    // work done; that one, or null when it did not come so far.
    TTOLKElement* ReadAllHalfWay() {
        TestCtx().messages->answers = {mrYes};
        commands->MenuKomDownloadClick();
        if (!core->ReadAllRun.Running()) return nullptr;
        const auto oneDoneOneUnderWay = [&] {
            TTOLKElement* underWay = core->RFKernel->GetLastPrvek();
            TTOLKElement* other = underWay == first.element ? second.element : first.element;
            return underWay && (core->RFKernel->GetElementState(other, false) & kWorkToLogIn) == 0;
        };
        if (!RunUntil(oneDoneOneUnderWay, 30000)) return nullptr;
        RunUntil([] { return false; }, 300);
        return oneDoneOneUnderWay() ? core->RFKernel->GetLastPrvek() : nullptr;
    }
    // The devices of a project with work left that a session would do.
    int32_t DevicesLeft(TTOLKProjectFile& project) const {
        int32_t left = 0;
        for (TTOLKElement* e = project.Elements->FirstElement(); e; e = e->Dalsi.get())
            if ((core->RFKernel->GetElementState(e, false) & kWorkToLogIn) != 0) ++left;
        return left;
    }
    std::vector<MessageRequest>& Shown() { return TestCtx().messages->shown; }
    static std::string CloseQuestion(const std::string& lines) {
        return StrReplace(LngText(nullptr, "Messages/CloseStopsWork"), "%l", "\n\n" + lines + "\n\n", true);
    }

    struct Device {
        explicit Device(int32_t id) : sim(id) {}
        SimRadioDevice sim;
        SimDeviceObjects objects;
        TTOLKElement* element = nullptr;
    };
    // The user takes long enough over a question that the session under way would end meanwhile.
    void PonderOverQuestions() {
        pondering->ponder = [this] { RunUntil([] { return false; }, 15000); };
    }
    PonderingMessagePort* pondering = nullptr;
    Device first{kFirst};
    Device second{kSecond};
    FakeFileDialogs* dialogs = nullptr;
    TempFolder tmp;
};

using CloseDuringReadAll = TwoDevicesOnTheAir;

TEST_F(CloseDuringReadAll, CancelKeepsTheWindowAndTheRunWhichEndsAsItWould) {
    ASSERT_TRUE(ConnectedWithBothRead());
    TTOLKElement* underWay = ReadAllHalfWay();
    ASSERT_NE(underWay, nullptr);
    Shown().clear();
    PonderOverQuestions();
    TestCtx().messages->answers = {mrCancel};

    EXPECT_FALSE(core->FormCloseQuery());
    ASSERT_EQ(Shown().size(), 1u) << "no save question after Cancel";
    EXPECT_EQ(Shown()[0].text, CloseQuestion("Read all: 1 of 2 devices not read yet"));
    EXPECT_EQ(Shown()[0].buttons, mbtOk | mbtCancel);
    EXPECT_EQ(Shown()[0].defaultResult, mrCancel) << "a stray Enter keeps the work going";
    EXPECT_TRUE(core->ComOpened);
    EXPECT_TRUE(core->ElementsProcessTimer.Enabled);
    EXPECT_TRUE(core->ReadAllRun.Running());

    pondering->ponder = nullptr;
    EXPECT_EQ(LineAfter([&] { return !core->ReadAllRun.Running(); }), "Read all: devices read 2, failed 0");
    EXPECT_EQ(DevicesLeft(*TTOLKProjectFile::GetMainProject()), 0);
    EXPECT_EQ(underWay->CMDIState, stCMDIOff) << "interrupted, not failed";
}

struct SaveCase {
    const char* name;
    int saveAnswer;
    bool saved;
};

class CloseDuringReadAllAndSave : public TwoDevicesOnTheAir, public testing::WithParamInterface<SaveCase> {};

TEST_P(CloseDuringReadAllAndSave, TheRunEndsWithTheWindowAndTheProjectIsSavedAsAnswered) {
    const SaveCase& c = GetParam();
    ASSERT_TRUE(ConnectedWithBothRead());
    TTOLKElement* underWay = ReadAllHalfWay();
    ASSERT_NE(underWay, nullptr);
    const int32_t underWayId = underWay->ID;
    const std::string file = tmp / "half.z9c";
    dialogs->answers = {file};
    Shown().clear();
    PonderOverQuestions();
    TestCtx().messages->answers = {mrOk, c.saveAnswer};

    EXPECT_TRUE(core->FormCloseQuery());
    ASSERT_EQ(Shown().size(), 2u);
    EXPECT_EQ(Shown()[0].text, CloseQuestion("Read all: 1 of 2 devices not read yet"));
    EXPECT_EQ(Shown()[1].text, LngText(nullptr, "Messages/SaveChanges")) << "the save question as it stands";
    EXPECT_FALSE(core->ReadAllRun.Running());
    EXPECT_EQ(core->RFKernel->GetLastPrvek(), nullptr);
    EXPECT_FALSE(core->KomKernel->Opened());
    for (const std::string& line : shell.traffic)
        EXPECT_EQ(line.find("Connect to go on"), std::string::npos) << "the close leaves nothing to Connect: " << line;

    EXPECT_EQ(fs::exists(file), c.saved);
    EXPECT_EQ(TTOLKProjectFile::GetMainProject()->iSaved, c.saved);
    if (!c.saved) return;
    TTOLKProjectFile reread;
    ASSERT_EQ(reread.LoadFromFile(file), kPFLoadOk);
    EXPECT_EQ(DevicesLeft(reread), 1) << "one device left unread, as the question said";
    TTOLKElement* left = reread.Elements->FirstElement();
    while (left && left->ID != underWayId) left = left->Dalsi.get();
    ASSERT_NE(left, nullptr);
    EXPECT_NE(core->RFKernel->GetElementState(left, false) & kWorkToLogIn, 0) << "the one the question counted";
}

INSTANTIATE_TEST_SUITE_P(Answers, CloseDuringReadAllAndSave,
                         testing::Values(SaveCase{"No", mrNo, false}, SaveCase{"Yes", mrYes, true}),
                         [](const testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

// The transceiver goes silent: its loss says the work left goes on by itself only when some is
// left, and names the run it stopped.
enum class LeftBehind { Nothing, WorkWithoutRun, ReadAll };

struct LossCase {
    const char* name;
    LeftBehind left;
    const char* key;
    bool goesOn;
};

class LossAfterARun : public TwoDevicesOnTheAir, public testing::WithParamInterface<LossCase> {};

TEST_P(LossAfterARun, TheLossSaysWorkGoesOnOnlyWhenSomeWasLeft) {
    const LossCase& c = GetParam();
    ASSERT_TRUE(ConnectedWithBothRead());
    switch (c.left) {
        case LeftBehind::Nothing: break;
        case LeftBehind::WorkWithoutRun:
            // Work no run follows: its session is under way when the transceiver goes.
            core->RFKernel->SetElementState(second.element, 1, false);
            ASSERT_TRUE(RunUntil([&] { return core->RFKernel->GetLastPrvek() == second.element; }, 10000));
            break;
        case LeftBehind::ReadAll: ASSERT_NE(ReadAllHalfWay(), nullptr); break;
    }
    const size_t messages = Shown().size();
    rig.link.sim.SetSilent(true);
    ASSERT_TRUE(RunUntil([&] { return Shown().size() > messages; }, 30000)) << "the loss is said";

    const std::string text = Shown().back().text;
    std::string expected = StrReplace(LngText(nullptr, c.key), "%i", TransceiverPlace(core->KomKernel->GetSetupString()), true);
    expected = StrReplace(StrReplace(expected, "%n", "1", true), "%c", "2", true);
    EXPECT_EQ(text, expected);
    EXPECT_EQ(text.find("goes on") != std::string::npos || text.find("by themselves") != std::string::npos, c.goesOn)
        << text;
    EXPECT_EQ(shell.status[kStatusPanelLog], text);
}

INSTANTIATE_TEST_SUITE_P(
    Left, LossAfterARun,
    testing::Values(LossCase{"Nothing", LeftBehind::Nothing, "Messages/ConnectionLostNothingLeft", false},
                    LossCase{"WorkWithoutRun", LeftBehind::WorkWithoutRun, "Messages/ConnectionLost", true},
                    LossCase{"ReadAllUnderWay", LeftBehind::ReadAll, "Messages/ConnectionLostReadAll", true}),
    [](const testing::TestParamInfo<LossCase>& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace VORNA_UNITY_ID
