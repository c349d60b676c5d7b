// A change made in the setup of a device whose settings were never read, over the air with the
// window core's own kernels: the dimmer needs the password "1234" the project does not hold, and
// has settings of its own. Writes leave the change alone and say so; the read the password starts
// lays only the change over the device's own settings, which the next write puts in the device.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/app/init_element.h"
#include "core/model/cmdi_state.h"
#include "core/model/element.h"
#include "core/model/element_class_type.h"
#include "core/model/element_list.h"
#include "core/model/language.h"
#include "core/model/list_membership.h"
#include "core/model/memory_image.h"
#include "core/model/message_port.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/unread_change.h"
#include "core/devices/actors/dimm1_setup_model.h"
#include "core/radio/tolk_kernel.h"
#include "core/workspace/device_state_text.h"
#include "core/workspace/main_commands.h"
#include "core/workspace/main_window_core.h"
#include "core/workspace/tree_popup_commands.h"
#include "tests/core/workspace/commands_on_the_air.h"
#include "tests/core/workspace/typed_password.h"
#include "tests/sim/sim_device_objects.h"
#include "tests/sim/sim_radio_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

constexpr int32_t kInterface = 0x123456;
constexpr int32_t kGuarded = 0x2A0201;
constexpr int kMemories = 9;

using Bytes = std::vector<uint8_t>;

// The first channel's settings of its own: Time at min 10, Keep state, Logarithmic, Trailing
// edge, Rise 2 s, Decay 5 s.
const Bytes kOwnChannel{0x05, 0xA0, 0xC0, 0x34, 0x00, 0x00, 0x64};
// Rise 10 s in the setup: the rise code 5 in the high half of byte 3.
constexpr int32_t kRise10s = 0xF00 + 5 * 16;
const Bytes kOwnWithRise10s{0x05, 0xA0, 0xC0, 0x54, 0x00, 0x00, 0x64};

class UnreadChangeOnTheAir : public testing::Test, protected CommandsOnTheAir {
protected:
    UnreadChangeOnTheAir() : CommandsOnTheAir(kInterface) {}
    void SetUp() override {
        StartCore();
        core->SetPassSetupPort(std::make_unique<TypedPassword>(typed));
        // The device holds what its device-type row gives, its first channel settings of its own.
        const std::unique_ptr<TTOLKElement> row = TTOLKInitElement::NewElement(kGuarded, 0);
        ASSERT_NE(row, nullptr);
        ASSERT_EQ(row->ElementClassType, ectDimm1);
        guarded.EnableSession("1234");
        guarded.EnableMemories();
        for (int32_t m = 0; m < kMemories; ++m)
            if (const TTOLKMem* mem = row->GetMemP(m); mem && !mem->Mem.empty())
                guarded.memory.Set(m, mem->Mem, static_cast<uint8_t>(std::clamp(mem->DataSize, 0, 7)));
        std::copy_n(row->MemBase.Mem.begin(), std::min(row->MemBase.Mem.size(), guarded.baseMemory.size()),
                    guarded.baseMemory.begin());
        for (const TTOLKObject* o = row->Objects.get(); o; o = o->Next()) {
            SimDeviceObjects::Object object;
            object.config = o->MemConfig;
            object.state = {0x00};
            objects.objects.push_back(std::move(object));
        }
        ASSERT_FALSE(objects.objects.empty());
        ASSERT_EQ(objects.objects[0].config.size(), kOwnChannel.size());
        objects.objects[0].config = kOwnChannel;
        // Its object memory holds the channels' configurations as it reads them out: a size per
        // channel, then per channel its length and bytes.
        ASSERT_TRUE(guarded.memory.mems[2].has_value());
        Bytes& image = guarded.memory.mems[2]->bytes;
        Bytes laid;
        for (const SimDeviceObjects::Object& o : objects.objects) laid.push_back(static_cast<uint8_t>(o.config.size() + 1));
        for (const SimDeviceObjects::Object& o : objects.objects) {
            laid.push_back(static_cast<uint8_t>(o.config.size()));
            laid.insert(laid.end(), o.config.begin(), o.config.end());
        }
        ASSERT_LE(laid.size(), image.size());
        std::fill(std::copy(laid.begin(), laid.end(), image.begin()), image.end(), 0);
        guarded.session.requestHandlers.push_back(objects.Handler());
        air.Attach(guarded);
        air.SetRange(kInterface, kGuarded, true, -62);
        // The dimmer's setup: Rise 10 s on the first channel (unless a test makes another change), OK.
        Ctx().settingsDialogs.Register(ectDimm1, [this](TTOLKElement& e, bool online, int32_t) {
            TDimm1SetupModel setup;
            setup.Load(e, online, 0);
            change(setup);
            setup.Write(e);
            return mrOk;
        });
    }
    void TearDown() override { StopCore(); }

    // Found and taken in: its read is refused for the password.
    TTOLKElement* TakeInRefused() {
        if (!Connect()) return nullptr;
        TTOLKElement* device = TakeIn(kGuarded);
        if (LineAfter([&] { return !core->TakeInRun.Running(); }) != "Devices taken in: read 0, failed 1") return nullptr;
        return device && device->CMDIState == stCMDIBadPass ? device : nullptr;
    }
    void EnterPassword(TTOLKElement& device, const std::string& text) {
        typed = text;
        core->PopupElement = &device;
        popup->PassSetClick();
    }
    std::string Write(TTOLKElement& device) {
        core->PopupElement = &device;
        popup->WriteDirectClick();
        return LineAfter([&] { return core->DeviceRuns.empty(); });
    }
    bool Logged(const std::string& text) const {
        return std::any_of(shell.traffic.begin(), shell.traffic.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }

    // The device's first channel holds `config`, in its object and in its object memory image.
    void HoldFirstChannel(const Bytes& config) {
        objects.objects[0].config = config;
        Bytes& image = guarded.memory.mems[2]->bytes;
        // The first channel's bytes follow a size per channel and the channel's length byte.
        const auto at = static_cast<std::ptrdiff_t>(objects.objects.size()) + 1;
        std::copy(config.begin(), config.end(), image.begin() + at);
    }

    SimRadioDevice guarded{kGuarded};
    SimDeviceObjects objects;
    std::string typed;
    std::function<void(TDimm1SetupModel&)> change = [](TDimm1SetupModel& setup) { setup.SetRamp(kRise10s); };
};

const char* const kHeldBack = "settings not read yet, read the device first; the changes made to them wait";
const char* const kNotLaid =
    "settings read, but the changes made before their first read could not be laid over them (channel 1) and "
    "wait, unwritten: Read of the device drops them (it asks first); then make them again in the setup";

// The change made before the read: Write changes, Write all and the device's Write leave it
// alone and say so, and nothing reaches the device. The password given, the read lays the change
// over the device's own settings and the change waits; the next Write puts in the device only
// what was changed.
TEST_F(UnreadChangeOnTheAir, AChangeBeforeTheFirstReadChangesOnlyWhatWasChanged) {
    TTOLKElement* device = TakeInRefused();
    ASSERT_NE(device, nullptr);
    TTOLKObject* channel = device->ObjectOfIndex(0);
    ASSERT_NE(channel, nullptr);
    const Bytes defaults = channel->MemConfig;
    ASSERT_NE(defaults, kOwnChannel);

    ASSERT_EQ(Ctx().settingsDialogs.Open(*device, false, 0), mrOk);
    ASSERT_EQ(channel->MemConfigState, msChange);
    EXPECT_EQ(channel->MemConfig[3] & 0xF0, 0x50);
    EXPECT_TRUE(HoldsUnreadChanges(*device));

    const size_t answered = guarded.session.log.size();
    EXPECT_EQ(Write(*device), std::string("Write 2A0201 failed: ") + kHeldBack);
    commands->MenuKomUploadClick();
    EXPECT_EQ(LineAfter([&] { return !core->WriteRun.Running(); }), "Write changes: devices written 0, failed 1");
    TestCtx().messages->answers = {mrYes};
    commands->ToolWriteAllClick();
    EXPECT_EQ(LineAfter([&] { return !core->WriteAllRun.Running(); }), "Write all: devices written 0, failed 1");
    EXPECT_TRUE(Logged(std::string("2A0201 ")));
    EXPECT_TRUE(Logged(std::string(": ") + kHeldBack + " - the device asks for a password"))
        << "the text log names the device, why and what to do";
    EXPECT_EQ(guarded.session.log.size(), answered) << "no write was tried";
    EXPECT_EQ(objects.objects[0].config, kOwnChannel);
    EXPECT_EQ(channel->MemConfigState, msChange) << "the change waits";

    EnterPassword(*device, "1234");
    EXPECT_EQ(LineAfter([&] { return core->DeviceRuns.empty(); }), "Read 2A0201: done");
    EXPECT_EQ(channel->MemConfig, kOwnWithRise10s) << "the device's own settings, the rise changed";
    EXPECT_EQ(channel->MemConfigState, msChange);
    EXPECT_TRUE(TTOLKKernel::ChangesWaiting(*device));
    EXPECT_FALSE(HoldsUnreadChanges(*device));
    EXPECT_EQ(objects.objects[0].config, kOwnChannel) << "a read writes nothing";

    EXPECT_EQ(Write(*device), "Write 2A0201: done");
    const Bytes& held = objects.objects[0].config;
    ASSERT_EQ(held.size(), kOwnChannel.size());
    for (size_t i = 0; i < held.size(); ++i)
        EXPECT_EQ(held[i], kOwnWithRise10s[i]) << "byte " << i << ": only the rise differs from the device's own";
    EXPECT_FALSE(TTOLKKernel::ChangesWaiting(*device));
}

// A change the read cannot meet (made without the setup, so nothing of what it was made on was
// kept, as after the project was opened again) is not read over: the read leaves it, the writes
// still leave it alone; the device's own Read asks first, and Yes takes the device's settings.
TEST_F(UnreadChangeOnTheAir, AChangeTheReadCannotMeetWaitsForTheUsersWord) {
    TTOLKElement* device = TakeInRefused();
    ASSERT_NE(device, nullptr);
    TTOLKObject* channel = device->ObjectOfIndex(0);
    ASSERT_NE(channel, nullptr);
    channel->MemConfig[3] = 0x50;
    channel->MemConfigState = msChange;
    const Bytes changed = channel->MemConfig;

    EnterPassword(*device, "1234");
    EXPECT_EQ(LineAfter([&] { return core->DeviceRuns.empty(); }),
              "Read 2A0201: done; the changes made before its first read could not be laid over its own settings "
              "(channel 1): they wait, unwritten; Read of the device asks before it drops them")
        << "the read says what it could not keep";
    EXPECT_EQ(channel->MemConfig, changed) << "not read over";
    // The settings were read: the write says what waits and how to be rid of it, and the setup
    // that what it shows of them is the change over the program's defaults.
    EXPECT_EQ(Write(*device), std::string("Write 2A0201 failed: ") + kNotLaid);
    EXPECT_EQ(objects.objects[0].config, kOwnChannel);
    EXPECT_EQ(UnreadSetupNoteText(*device),
              "Changes made before the first read could not be laid over the device's settings (channel 1): shown "
              "here over the program's defaults, not the device's");

    TestCtx().messages->shown.clear();
    TestCtx().messages->answers = {mrNo};
    popup->ReadAllClick();
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u) << "the read asks before it drops the change";
    EXPECT_EQ(channel->MemConfig, changed) << "No keeps it";
    TestCtx().messages->answers = {mrYes};
    popup->ReadAllClick();
    EXPECT_EQ(LineAfter([&] { return core->DeviceRuns.empty(); }), "Read 2A0201: done");
    EXPECT_EQ(channel->MemConfig, kOwnChannel);
    EXPECT_FALSE(TTOLKKernel::ChangesWaiting(*device));
    EXPECT_EQ(UnreadSetupNoteText(*device), "") << "the setup shows the device's settings";
}

// Taken in while out of its reach: the read fails and its settings are the program's. In reach
// again, a change made in its setup (the first channel's rise and label) is laid over the
// device's own settings by the device's Read, which asks nothing as it overwrites nothing, and by
// Read all, as by the read after the password: the device's other settings, its own label among
// them, stay its own; the next Write puts in the device what was changed beside
// them, byte for byte.
struct ReadCase {
    const char* what;
    bool readAll;  // else the device's Read, clicked on its first channel
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.what; }

class UnreadChangeRead : public UnreadChangeOnTheAir, public testing::WithParamInterface<ReadCase> {};

TEST_P(UnreadChangeRead, TheDevicesReadAndReadAllLayTheChangeOverTheDevicesOwnSettings) {
    guarded.SetPassword("");
    // The device's own label, in its name memory beside its channel's.
    const std::unique_ptr<TTOLKElement> own = TTOLKInitElement::NewElement(kGuarded, 0);
    ASSERT_NE(own, nullptr);
    ASSERT_GT(own->NastavNazev(-1, "Hall"), 0);
    ASSERT_TRUE(guarded.memory.mems[3].has_value());
    ASSERT_EQ(guarded.memory.mems[3]->bytes.size(), own->MemOBJName.Mem.size());
    guarded.memory.mems[3]->bytes = own->MemOBJName.Mem;
    const Bytes ownNames = own->MemOBJName.Mem;
    ASSERT_GT(own->NastavNazev(0, "Kitchen"), 0);
    const Bytes laidNames = own->MemOBJName.Mem;

    air.SetRange(kInterface, kGuarded, false);
    ASSERT_TRUE(Connect());
    TTOLKElement* device = TakeIn(kGuarded);
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(LineAfter([&] { return !core->TakeInRun.Running(); }), "Devices taken in: read 0, failed 1");
    air.SetRange(kInterface, kGuarded, true, -62);
    TTOLKObject* channel = device->ObjectOfIndex(0);
    ASSERT_NE(channel, nullptr);
    change = [](TDimm1SetupModel& setup) {
        setup.SetRamp(kRise10s);
        setup.ChannelLabelEditChange("Kitchen");
    };
    ASSERT_EQ(Ctx().settingsDialogs.Open(*device, false, 0), mrOk);
    ASSERT_EQ(channel->MemConfigState, msChange);
    ASSERT_EQ(device->MemOBJName.State, msChange);
    ASSERT_TRUE(HoldsUnreadChanges(*device));

    TestCtx().messages->shown.clear();
    if (GetParam().readAll) {
        TestCtx().messages->answers = {mrYes};
        commands->MenuKomDownloadClick();
        EXPECT_EQ(LineAfter([&] { return !core->ReadAllRun.Running(); }), "Read all: devices read 1, failed 0");
        ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
        EXPECT_EQ(TestCtx().messages->shown[0].text, LngText(nullptr, "Messages/ReadAllSure"));
    } else {
        core->PopupElement = device;
        core->PopupObject = channel;
        popup->ReadAllClick();
        EXPECT_EQ(LineAfter([&] { return core->DeviceRuns.empty(); }), "Read 2A0201: done");
        EXPECT_TRUE(TestCtx().messages->shown.empty()) << "nothing is overwritten: nothing to ask";
    }
    EXPECT_EQ(channel->MemConfig, kOwnWithRise10s) << "the device's own settings, the rise changed";
    EXPECT_EQ(device->MemOBJName.Mem, laidNames) << "the device's own labels, the first channel's changed";
    EXPECT_EQ(channel->MemConfigState, msChange);
    EXPECT_EQ(device->MemOBJName.State, msChange);
    EXPECT_FALSE(HoldsUnreadChanges(*device));
    EXPECT_EQ(objects.objects[0].config, kOwnChannel) << "a read writes nothing";
    EXPECT_EQ(guarded.memory.mems[3]->bytes, ownNames);

    EXPECT_EQ(Write(*device), "Write 2A0201: done");
    EXPECT_EQ(objects.objects[0].config, kOwnWithRise10s);
    EXPECT_EQ(guarded.memory.mems[3]->bytes, laidNames);
    EXPECT_FALSE(TTOLKKernel::ChangesWaiting(*device));
}

INSTANTIATE_TEST_SUITE_P(Reads, UnreadChangeRead,
                         testing::Values(ReadCase{"DevicesRead", false}, ReadCase{"ReadAll", true}),
                         [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.what); });

// A planned device moved onto the found one, never read: the plan is the user's, written whole.
TEST_F(UnreadChangeOnTheAir, APlanMovedOntoADeviceNeverReadIsWrittenWhole) {
    TTOLKElement* device = TakeInRefused();
    ASSERT_NE(device, nullptr);
    std::unique_ptr<TTOLKElement> made = TTOLKInitElement::NewElement(kGuarded, 0);
    ASSERT_NE(made, nullptr);
    made->ArrayIdent = laVirtual;
    TTOLKObject* planned = made->ObjectOfIndex(0);
    ASSERT_NE(planned, nullptr);
    planned->MemConfig[3] = 0x50;
    const Bytes plan = planned->MemConfig;
    TTOLKElements& elements = *TTOLKProjectFile::GetMainProject()->Elements;
    TTOLKElement* virtualDevice = elements.Add(std::move(made));
    TestCtx().messages->answers = {mrYes};
    elements.ReplaceElement(virtualDevice, device, true);
    ASSERT_EQ(device->ObjectOfIndex(0)->MemConfig, plan);
    EXPECT_FALSE(HoldsUnreadChanges(*device));

    EnterPassword(*device, "1234");
    EXPECT_EQ(LineAfter([&] { return core->DeviceRuns.empty(); }), "Read 2A0201: done");
    EXPECT_EQ(Write(*device), "Write 2A0201: done");
    EXPECT_EQ(objects.objects[0].config, plan);
}

// The road over the air for several changes made before the password: the device's first
// channel holds Rise 10 s, Decay 5 s and 10 s at the minimum; after the read and Write it holds
// each change and the rest as it had it. Bit by bit, Decay 1 s over the device's 5 s was written
// as 15 s.
struct UnreadRoadCase {
    const char* what;
    std::function<void(TDimm1SetupModel&)> change;
    Bytes written;
};

void PrintTo(const UnreadRoadCase& c, std::ostream* os) { *os << c.what; }

class UnreadChangeRoad : public UnreadChangeOnTheAir, public testing::WithParamInterface<UnreadRoadCase> {};

const Bytes kRoadChannel{0x05, 0xA0, 0xC0, 0x54, 0x00, 0x00, 0x64};

TEST_P(UnreadChangeRoad, TheDeviceHoldsTheChangeAndItsOwnOtherSettingsAfterTheWrite) {
    HoldFirstChannel(kRoadChannel);
    TTOLKElement* device = TakeInRefused();
    ASSERT_NE(device, nullptr);
    TTOLKObject* channel = device->ObjectOfIndex(0);
    ASSERT_NE(channel, nullptr);
    change = GetParam().change;
    ASSERT_EQ(Ctx().settingsDialogs.Open(*device, false, 0), mrOk);
    ASSERT_EQ(channel->MemConfigState, msChange);
    EXPECT_EQ(objects.objects[0].config, kRoadChannel) << "nothing written before the read";

    EnterPassword(*device, "1234");
    EXPECT_EQ(LineAfter([&] { return core->DeviceRuns.empty(); }), "Read 2A0201: done");
    EXPECT_EQ(channel->MemConfig, GetParam().written) << "laid over the device's own";
    EXPECT_EQ(Write(*device), "Write 2A0201: done");
    EXPECT_EQ(objects.objects[0].config, GetParam().written);
    EXPECT_FALSE(TTOLKKernel::ChangesWaiting(*device));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, UnreadChangeRoad,
    testing::Values(
        UnreadRoadCase{"Decay 1 s", [](TDimm1SetupModel& s) { s.SetRamp(0xF000 + 2); },
                       {0x05, 0xA0, 0xC0, 0x52, 0x00, 0x00, 0x64}},
        UnreadRoadCase{"Time at min 5 s", [](TDimm1SetupModel& s) { EXPECT_TRUE(s.ParseLowLevelTime("5").Read()); },
                       {0x05, 0xA0, 0xC0, 0x54, 0x00, 0x00, 0x32}},
        UnreadRoadCase{"Rise 30 s and Decay 1 s",
                       [](TDimm1SetupModel& s) {
                           s.SetRamp(0xF00 + 7 * 16);
                           s.SetRamp(0xF000 + 2);
                       },
                       {0x05, 0xA0, 0xC0, 0x72, 0x00, 0x00, 0x64}}),
    [](const testing::TestParamInfo<UnreadRoadCase>& info) { return "Case" + std::to_string(info.index); });

}  // namespace

}  // namespace VORNA_UNITY_ID
