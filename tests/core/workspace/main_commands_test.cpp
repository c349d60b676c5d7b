#include "core/workspace/main_commands.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/app/app_setup_record.h"
#include "core/app/device_services.h"
#include "core/app/project_file.h"
#include "core/model/cmdi_state.h"
#include "core/model/device_services_port.h"
#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/language.h"
#include "core/model/list_membership.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/radio_message.h"
#include "core/radio/com_drv_thread.h"
#include "core/radio/com_kernel.h"
#include "core/radio/sniffer_kernel.h"
#include "core/radio/tolk_kernel.h"
#include "core/workspace/main_action_rules.h"
#include "core/workspace/main_window_core.h"
#include "tests/core/workspace/fake_window_shell.h"
#include "tests/support/fake_ports.h"
#include "tests/support/project_device.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

class MainCommandsTest : public testing::Test {
protected:
    MainCommandsTest() {
        core = std::make_unique<TMainWindowCore>(
            shell, std::make_unique<TRF868ComDrvThread>(TRF868ComDrvThread::Start::Manual));
        commands = std::make_unique<TMainCommands>(*core, shell);
        commands->SetElementState = [this](TTOLKElement* device, int32_t state, bool autoLogin) {
            marked.emplace_back(device, state, autoLogin);
            return stateAfter[device];
        };
        auto port = std::make_unique<RecordingWorkspacePort>();
        workspace = port.get();
        Ctx().SetWorkspacePort(std::move(port));
        // The session kernel finds the project's devices through it, as in the program.
        Ctx().SetDeviceServicesPort(std::make_unique<TTOLKDeviceServices>());
        shell.caption = "Main";
    }
    ~MainCommandsTest() override {
        Ctx().SetWorkspacePort(std::make_unique<IWorkspacePort>());
        Ctx().SetDeviceServicesPort(std::make_unique<IDeviceServicesPort>());
    }

    TTOLKElement* Add(std::unique_ptr<TTOLKElement> device) {
        return TTOLKProjectFile::GetMainProject()->Elements->Add(std::move(device));
    }
    // A remote-controllable device with one object in the given configuration and state-image states.
    TTOLKElement* AddRemote(int32_t id, int32_t configState, int32_t stateState) {
        TTOLKElement* device = Add(MakeProjectDevice(id, 1));
        device->Objects->MemConfigState = configState;
        device->Objects->MemStateState = stateState;
        return device;
    }
    std::vector<std::string> Asked() const {
        std::vector<std::string> texts;
        for (const MessageRequest& r : TestCtx().messages->shown) texts.push_back(r.text);
        return texts;
    }

    FakeWindowShell shell;
    std::unique_ptr<TMainWindowCore> core;
    std::unique_ptr<TMainCommands> commands;
    RecordingWorkspacePort* workspace = nullptr;
    std::vector<std::tuple<TTOLKElement*, int32_t, bool>> marked;
    // The element state the kernel answers for a device after marking it (0 when not set).
    std::map<TTOLKElement*, int32_t> stateAfter;
};

// ---- marking loops ----------------------------------------------------------------------------

TEST_F(MainCommandsTest, ReadAllMarksRemoteDevicesAndRereadsObjectsThatWereRead) {
    struct Case {
        int32_t before, after;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {8, 1}, {16, 1}};
    std::vector<TTOLKElement*> devices;
    for (int i = 0; i < 4; ++i)
        devices.push_back(AddRemote(0x2A0010 + i * 0x10, cases[i].before, cases[(i + 1) % 4].before));
    TTOLKElement* txOnly = AddRemote(0x2B0010, 8, 8);
    txOnly->CMDIMode = cmdiTxOnly;
    TTOLKElement* virtualOne = AddRemote(0x2B0020, 8, 8);
    virtualOne->ArrayIdent = laVirtual;

    TestCtx().messages->answers = {mrYes};
    commands->MenuKomDownloadClick();
    ASSERT_EQ(Asked(), std::vector<std::string>{LngText(nullptr, "Messages/ReadAllSure")});
    EXPECT_EQ(TestCtx().messages->shown[0].caption, "Main");
    ASSERT_EQ(marked.size(), 4u) << "only remote-controllable devices";
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(marked[i], std::make_tuple(devices[i], 1, true));
        EXPECT_EQ(devices[i]->Objects->MemConfigState, cases[i].after) << "configuration from " << cases[i].before;
        EXPECT_EQ(devices[i]->Objects->MemStateState, cases[(i + 1) % 4].after);
    }
    for (TTOLKElement* untouched : {txOnly, virtualOne}) {
        EXPECT_EQ(untouched->Objects->MemConfigState, 8);
        EXPECT_EQ(untouched->Objects->MemStateState, 8);
    }
    EXPECT_TRUE(core->ReadAllRun.Running()) << "the run is followed to its end";
    EXPECT_EQ(shell.status[kStatusPanelLog], "") << "the line of an earlier run goes";
}

// Nothing to write over the radio (no device, or none with changes): Write changes ends at once
// and says there was nothing to write, claiming no device as written.
TEST_F(MainCommandsTest, WriteChangesWithNothingToWriteEndsWithItsLineAtOnce) {
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    AddRemote(0x2B0020, 8, 8)->ArrayIdent = laVirtual;
    TTOLKElement* unchanged = AddRemote(0x2A0010, 8, 8);
    stateAfter[unchanged] = 8;  // read, nothing changed
    commands->MenuKomUploadClick();
    ASSERT_EQ(marked.size(), 1u) << "the device is still asked to write what it has";
    EXPECT_FALSE(core->WriteRun.Running());
    EXPECT_EQ(shell.status[kStatusPanelLog], "Write changes: nothing to write");
    EXPECT_EQ(shell.traffic, std::vector<std::string>{"Write changes: nothing to write"});
}

// Only devices with something to write are followed and counted as written.
TEST_F(MainCommandsTest, WriteChangesFollowsOnlyDevicesWithSomethingToWrite) {
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    struct Case {
        int32_t state;
        bool followed;
    };
    const Case cases[] = {{0, false}, {8, false}, {1, false}, {8 | 32, true}, {64, true}, {128, true}, {0x120, true}};
    std::vector<TTOLKElement*> devices;
    for (size_t i = 0; i < std::size(cases); ++i) {
        TTOLKElement* device = AddRemote(0x2A0010 + static_cast<int32_t>(i) * 0x10, 8, 8);
        stateAfter[device] = cases[i].state;
        devices.push_back(device);
    }
    commands->MenuKomUploadClick();
    // Every device is asked to write its changes; only one with something to write is handed to
    // the session kernel (the query that logs in).
    std::vector<std::tuple<TTOLKElement*, int32_t, bool>> expected;
    for (size_t i = 0; i < std::size(cases); ++i) {
        expected.emplace_back(devices[i], 32, false);
        if (cases[i].followed) expected.emplace_back(devices[i], -1, true);
    }
    EXPECT_EQ(marked, expected);
    ASSERT_TRUE(core->WriteRun.Running());
    EXPECT_EQ(core->WriteRun.ProgressText(), "Write changes: 0 of 4 devices done") << "four have something to write";
}

// A project with nothing to read over the radio: Read all ends at once and says so.
TEST_F(MainCommandsTest, ReadAllWithNoDeviceToReadEndsWithItsLineAtOnce) {
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    AddRemote(0x2B0020, 8, 8)->ArrayIdent = laVirtual;
    shell.status[kStatusPanelLog] = "Read all: devices read 3, failed 1";
    TestCtx().messages->answers = {mrYes};
    commands->MenuKomDownloadClick();
    EXPECT_TRUE(marked.empty());
    EXPECT_FALSE(core->ReadAllRun.Running());
    EXPECT_EQ(shell.status[kStatusPanelLog], "Read all: devices read 0, failed 0");
    EXPECT_EQ(shell.traffic, std::vector<std::string>{"Read all: devices read 0, failed 0"});
}

TEST_F(MainCommandsTest, ReadAllAndWriteAllDoNothingUnlessYes) {
    TTOLKElement* device = AddRemote(0x2A0010, 8, 8);
    for (int answer : {mrNo, mrCancel}) {
        TestCtx().messages->answers = {answer, answer};
        commands->MenuKomDownloadClick();
        commands->ToolWriteAllClick();
    }
    EXPECT_TRUE(marked.empty());
    EXPECT_EQ(device->Objects->MemConfigState, 8);
    EXPECT_EQ(TestCtx().messages->shown.size(), 4u);
}

TEST_F(MainCommandsTest, WriteChangesAsksNothingWhileWriteAllAsksFirst) {
    TTOLKElement* device = AddRemote(0x2A0010, 8, 8);
    stateAfter[device] = 8 | 32;
    commands->MenuKomUploadClick();
    EXPECT_TRUE(TestCtx().messages->shown.empty());
    ASSERT_EQ(marked.size(), 2u);
    EXPECT_EQ(marked[0], std::make_tuple(device, 32, false));
    EXPECT_EQ(marked[1], std::make_tuple(device, -1, true)) << "something to write: the session may start";
    EXPECT_TRUE(core->WriteRun.Running()) << "the writing is followed to its end";
    EXPECT_FALSE(core->ReadAllRun.Running());

    TestCtx().messages->answers = {mrYes};
    commands->ToolWriteAllClick();
    EXPECT_EQ(Asked(), std::vector<std::string>{LngText(nullptr, "Messages/WriteAllSure")});
    ASSERT_EQ(marked.size(), 4u);
    EXPECT_EQ(marked[2], std::make_tuple(device, 64, false));
    EXPECT_EQ(marked[3], std::make_tuple(device, -1, true));
}

// Write all follows every device to its end: a device that was given something to write, and a
// device of which nothing was read, which cannot be written and counts as not written for the
// reason its failed session gave (which it keeps), or for having never been read.
TEST_F(MainCommandsTest, WriteAllFollowsEveryDeviceAndCountsTheUnreadOnesAsNotWritten) {
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    TTOLKElement* written = AddRemote(0x2F0201, 8, 8);
    stateAfter[written] = 8 | 32;
    TTOLKElement* cutShort = AddRemote(0x230201, 8, 8);
    cutShort->CMDIState = stCMDINotRead;
    cutShort->MemBase.ReadFault = kReadFaultShort;
    AddRemote(0x210201, 0, 0);  // never read
    // The state rule ends a failed session's state when it is asked to write.
    commands->SetElementState = [this](TTOLKElement* device, int32_t state, bool autoLogin) {
        marked.emplace_back(device, state, autoLogin);
        device->CMDIState = stCMDIOff;
        return stateAfter[device];
    };
    TestCtx().messages->answers = {mrYes};
    commands->ToolWriteAllClick();
    ASSERT_EQ(marked.size(), 4u) << "each asked to write, the one with something to write handed on";
    EXPECT_EQ(cutShort->CMDIState, stCMDINotRead) << "nothing was tried: the failure stays marked";
    ASSERT_TRUE(core->WriteAllRun.Running());
    EXPECT_EQ(core->WriteAllRun.ProgressText(), "Write all: 0 of 3 devices done");
    EXPECT_EQ(shell.status[kStatusPanelLog], "");

    // Nothing is left to the session kernel (nothing marked here is real work): the run ends,
    // each device not written told in the text log with why, then its line.
    core->RefreshTimerTimer();
    EXPECT_FALSE(core->WriteAllRun.Running());
    ASSERT_EQ(shell.traffic.size(), 3u);
    // The failed devices in any order, then the line.
    const auto lineOf = [&](const std::string& id) {
        for (size_t i = 0; i < 2; ++i)
            if (shell.traffic[i].rfind(id + " ", 0) == 0) return shell.traffic[i];
        return std::string();
    };
    EXPECT_NE(lineOf("230201").find(": Memory not read: basic settings (its answers came back short)"),
              std::string::npos)
        << lineOf("230201");
    EXPECT_NE(lineOf("210201").find("not written, its settings were never read from the device: read it first"),
              std::string::npos)
        << lineOf("210201");
    EXPECT_EQ(shell.traffic[2], "Write all: devices written 1, failed 2");
}

TEST_F(MainCommandsTest, ReadServiceDataRereadsOnlyMemoriesThatWereRead) {
    TTOLKElement* device = AddRemote(0x2A0010, 8, 8);
    TTOLKElement* txOnly = AddRemote(0x2B0010, 8, 8);
    txOnly->CMDIMode = cmdiTxOnly;
    device->MemBase.State = 8;
    device->MemServis.State = 16;
    device->MemConfig.State = 8;
    txOnly->MemBase.State = 8;
    TestCtx().messages->answers = {mrYes};
    commands->MenuKomReadServisClick();
    EXPECT_EQ(Asked(), std::vector<std::string>{" Načíst u všech přístrojů BASEMEM a SERVISMEM?"})
        << "the key with blanks comes back as it stands";
    EXPECT_EQ(device->MemBase.State, 2);
    EXPECT_EQ(device->MemServis.State, 16) << "a changed memory is not thrown away";
    EXPECT_EQ(device->MemConfig.State, 8);
    EXPECT_EQ(txOnly->MemBase.State, 8);
    EXPECT_TRUE(marked.empty());
}

// ---- communication setup --------------------------------------------------------------------

class RecordingSetupWindow final : public IComSetupWindow {
public:
    int Execute(TRF868ComKernel&, TComSetupChoice& choice) override {
        given = choice;
        if (result == mrOk) {
            choice.cfgi = 77;
            choice.autoCfgi = false;
            choice.local = false;
            choice.address = "10.0.0.5";
            choice.port = "9500";
        }
        return result;
    }
    TComSetupChoice given;
    int result = mrOk;
};

TEST_F(MainCommandsTest, CommunicationSetupHandsTheIdentifierInAndTakesItBack) {
    core->SnifferKernel->SetCFGI(-12);
    commands->MenuKomSetupClick();
    EXPECT_EQ(core->SnifferKernel->CFGI(), -12) << "without a setup window nothing changes";
    EXPECT_EQ(shell.status[kStatusPanelSetup], core->KomKernel->GetSetupString());

    auto window = std::make_unique<RecordingSetupWindow>();
    RecordingSetupWindow* setup = window.get();
    core->KomKernel->SetSetupWindow(std::move(window));
    setup->result = mrCancel;
    commands->MenuKomSetupClick();
    EXPECT_EQ(setup->given.cfgi, 12);
    EXPECT_TRUE(setup->given.autoCfgi);
    EXPECT_EQ(core->SnifferKernel->CFGI(), -12);

    setup->result = mrOk;
    commands->MenuKomSetupClick();
    EXPECT_EQ(core->SnifferKernel->CFGI(), 77);
    EXPECT_EQ(core->KomKernel->GetSetupString(), "TCP 10.0.0.5:9500");
    EXPECT_EQ(shell.status[kStatusPanelSetup], "TCP 10.0.0.5:9500");
}

// A device that can be reached over the network.
class NetworkDevice final : public TTOLKElement {
public:
    std::string GetDeviceString(int32_t strIndex, int32_t iStrMode) override {
        if (strIndex == 1) return address;
        return TTOLKElement::GetDeviceString(strIndex, iStrMode);
    }
    std::string address;
};

TEST_F(MainCommandsTest, ADeviceDroppedOnTheSetupButtonBringsItsSetupStringAfterTheQuestion) {
    NetworkDevice device;
    device.Platny = true;
    EXPECT_FALSE(TMainCommands::ToolSetupAccepts(nullptr));
    EXPECT_FALSE(TMainCommands::ToolSetupAccepts(&device)) << "no address";
    device.address = "192.168.1.50:9600";
    device.NastavNazev(-1, "Hall");
    ASSERT_TRUE(TMainCommands::ToolSetupAccepts(&device));
    const std::string before = core->KomKernel->GetSetupString();

    TestCtx().messages->answers = {mrNo};
    commands->ToolSetupDragDrop(&device);
    EXPECT_EQ(core->KomKernel->GetSetupString(), before);
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u) << "the user is asked";

    TestCtx().messages->answers = {mrYes};
    commands->ToolSetupDragDrop(&device);
    EXPECT_EQ(core->KomKernel->GetSetupString().rfind("TCP 192.168.1.50:9500", 0), 0u);
    EXPECT_EQ(shell.status[kStatusPanelSetup], core->KomKernel->GetSetupString());
    EXPECT_FALSE(core->KomKernel->Opened()) << "not opened by the drop";
}

// ---- default route ----------------------------------------------------------------------------

TEST_F(MainCommandsTest, DefaultRouteIsEditedBothWays) {
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    std::string offered;
    std::string answer;
    bool ok = true;
    TTypedOutcome outcome;
    // The question as the typed prompt works it: OK over a text its take cannot read keeps it
    // open, and the user then cancels.
    commands->Windows.inputTypedQuery = [&](const std::string& caption, const std::string& prompt,
                                            const std::string& text, const TMainCommandWindows::TTakeTyped& take) {
        // The title reads as the route to any device; the prompt says what the first character selects.
        EXPECT_EQ(caption, "Route to device [??????]");
        EXPECT_EQ(prompt, LngText(nullptr, "PopupMenu/DefaultRouteModes") + "\n" +
                              LngText(nullptr, "PopupMenu/RouteChangeQuery"));
        offered = text;
        if (!ok) return false;
        outcome = take(answer);
        return outcome.Read();
    };
    TTOLKKernel& session = *core->RFKernel;
    // Each answer with the mode set to 1 before it: a text that is no route keeps mode and route.
    struct Case {
        const char* answer;
        bool read;
        int32_t mode;
        int32_t firstId;
        const char* offeredNext;
    };
    const Case cases[] = {
        {"+2A0011 2B0022", true, 2, 0x2A0011, "+2A0011 2B0022"},
        {"=2A0011", true, 3, 0x2A0011, "=2A0011"},
        {"2A0011", true, 1, 0x2A0011, " 2A0011"},
        {"2A00ZZ", false, 1, 0x2A0011, " 2A0011"},
        {"+2A0011 x", false, 1, 0x2A0011, " 2A0011"},
        {"2A11", false, 1, 0x2A0011, " 2A0011"},
        {"2A0011 2A0012 2A0013 2A0014 2A0015", false, 1, 0x2A0011, " 2A0011"},
        {"", true, 0, 0, " 010000"},
        {"+", true, 0, 0, " 010000"},
    };
    commands->DebugFirstRouteLabelDblClick();
    EXPECT_EQ(offered, " 010000") << "mode 0";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        answer = c.answer;
        session.DefaultRouteMode = 1;
        commands->DebugFirstRouteLabelDblClick();
        EXPECT_EQ(outcome.Read(), c.read);
        if (!c.read) {
            EXPECT_EQ(outcome.Text, LngText(nullptr, "PopupMenu/RouteNotValid"));
        }
        EXPECT_EQ(session.DefaultRouteMode, c.mode);
        if (c.mode > 0) {
            EXPECT_EQ(session.DefaultRoute.RouteID[0], c.firstId);
        }
        commands->DebugFirstRouteLabelDblClick();
        EXPECT_EQ(offered, c.offeredNext);
    }
    session.DefaultRouteMode = 3;
    ok = false;
    commands->DebugFirstRouteLabelDblClick();
    EXPECT_EQ(session.DefaultRouteMode, 3) << "cancel changes nothing";
}

// ---- memory editor copy-back -----------------------------------------------------------------

TEST_F(MainCommandsTest, MemoryEditorCopiesBackWhatMayBeWrittenAndSaysTheProjectChanged) {
    TTOLKElement* device = AddRemote(0x2A0010, 8, 8);
    for (int32_t id = 0; id <= 8; ++id)
        if (TTOLKMem* m = device->GetMemP(id)) {
            m->Mem.assign(16, 0x11);
            m->State = 8;
            m->AAddr = 5;
            m->AEndAddr = 7;
        }
    device->Objects->MemConfig.assign(4, 0x22);
    core->PopupElement = device;
    core->PopupObject = device->Objects.get();
    int result = mrOk;
    bool exportSeen = true;
    commands->Windows.memoryEditor = [&](std::vector<uint8_t>& bytes, int32_t base, bool exportEnabled) {
        EXPECT_EQ(base, 0);
        exportSeen = exportEnabled;
        for (uint8_t& b : bytes) b = 0xEE;
        return result;
    };
    for (int32_t id = 0; id <= 8; ++id) {
        TTOLKMem* m = device->GetMemP(id);
        if (!m) continue;
        workspace->sent.clear();
        commands->TreePServiceEditClick(id);
        const bool writable = id != 2 && id != 8;
        EXPECT_EQ(m->Mem, std::vector<uint8_t>(16, writable ? 0xEE : 0x11)) << "memory " << id;
        EXPECT_EQ(m->State, writable ? 16 : 8) << "memory " << id;
        EXPECT_EQ(m->AAddr, writable ? 0 : 5) << "memory " << id;
        EXPECT_EQ(m->AEndAddr, writable ? 16 : 7) << "memory " << id;
        EXPECT_EQ(workspace->sent, writable ? std::vector<int32_t>{0x2A0010} : std::vector<int32_t>{}) << id;
    }
    EXPECT_FALSE(exportSeen) << "export only with the debug functions";

    workspace->sent.clear();
    commands->TreePServiceEditClick(-1);
    EXPECT_EQ(device->Objects->MemConfig, std::vector<uint8_t>(4, 0xEE));
    EXPECT_EQ(device->Objects->MemConfigState, 16);
    EXPECT_EQ(workspace->sent, std::vector<int32_t>{0x2A0010});

    // Cancel in the editor keeps everything.
    result = mrCancel;
    device->MemConfig.Mem.assign(16, 0x11);
    device->MemConfig.State = 8;
    workspace->sent.clear();
    commands->TreePServiceEditClick(1);
    EXPECT_EQ(device->MemConfig.Mem, std::vector<uint8_t>(16, 0x11));
    EXPECT_EQ(device->MemConfig.State, 8);
    EXPECT_TRUE(workspace->sent.empty());
}

TEST_F(MainCommandsTest, PopupServiceItemsActOnThePopupDevice) {
    std::vector<std::string> shown;
    commands->Windows.debugMessage = [&](const std::string& text, const std::string&) { shown.push_back(text); };
    commands->DevelopGetElementServisPopupClick();
    commands->DevelopReadServisMemPopupClick();
    commands->DevelopGetElementStatusPopupClick();
    EXPECT_TRUE(shown.empty()) << "nothing without a popup device";

    TTOLKElement* device = AddRemote(0x2A0010, 8, 8);
    core->PopupElement = device;
    device->MemBase.State = 8;
    device->MemServis.State = 8;
    device->MemConfig.State = 8;
    commands->DevelopReadServisMemPopupClick();
    EXPECT_EQ(device->MemBase.State, 2);
    EXPECT_EQ(device->MemServis.State, 2);
    EXPECT_EQ(device->MemConfig.State, 8);
    commands->DevelopGetElementServisPopupClick();
    commands->DevelopGetElementStatusPopupClick();
    EXPECT_EQ(shown.size(), 2u);
}

// ---- help files -------------------------------------------------------------------------------

TEST_F(MainCommandsTest, ManualsComeFromThreeFoldersWithTheLanguagesOwnFirst) {
    // The two folders side by side, so that the program folder's paths sort first.
    TempFolder root;
    const std::string program = root / "a_program";
    const std::string work = root / "b_work";
    Ctx().programFolder = program;
    Ctx().workFolder = work;
    for (const char* name : {"b_guide.pdf", "Manual_EN.PDF", "notes.txt", "Doc/a_intro.pdf", "Doc/manual_DE.pdf",
                             "Doc/C_relays.pdf"})
        TempFolder::WriteFile(program + "/" + name, "x");
    for (const char* name : {"Doc/d_dimmers.pdf", "Doc/e_extra.pdf"}) TempFolder::WriteFile(work + "/" + name, "x");
    std::filesystem::create_directories(program + "/folder.pdf");

    Ctx().appSetup.Language = LngStrToCode("DE");
    std::vector<std::string> captions = commands->HelpFilesUpdate();
    EXPECT_EQ(core->HelpFiles.size(), 7u) << "seven manuals are listed";
    // Whole paths sort without regard to case ("B_GUIDE.PDF" before "DOC/..."); the language's
    // own manual comes first and the seventh is not offered.
    EXPECT_EQ(captions,
              (std::vector<std::string>{"manual_DE", "b_guide", "a_intro", "C_relays", "Manual_EN", "d_dimmers"}));

    Ctx().appSetup.Language = LngStrToCode("HU");
    captions = commands->HelpFilesUpdate();
    EXPECT_EQ(captions.front(), "Manual_EN") << "else the English manual";

    // A manual opens from where it is, and one that vanished is not opened.
    std::vector<std::string> opened;
    commands->Windows.openDocument = [&](const std::string& path) { opened.push_back(path); };
    commands->MenuNapDocClick(6);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], work + "/Doc/d_dimmers.pdf");
    std::filesystem::remove(work + "/Doc/d_dimmers.pdf");
    commands->MenuNapDocClick(6);
    commands->MenuNapDocClick(0);
    commands->MenuNapDocClick(8);
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(TestCtx().messages->shown.empty());
}

// ---- developer menu and settings ------------------------------------------------------------

TEST_F(MainCommandsTest, ModeTogglesAndForcedLanguage) {
    int changes = 0;
    commands->OnTextsChanged = [&] { ++changes; };
    commands->MenuDevKalderunoModeClick();
    commands->MenuDevFenraskoModeClick();
    EXPECT_TRUE(Ctx().kalderunoMode);
    EXPECT_TRUE(Ctx().partnerBrandMode);
    TMainActionState state = core->ActionState();
    EXPECT_TRUE(MainActionRules::KalderunoMode(state));
    EXPECT_TRUE(MainActionRules::FenraskoMode(state));
    commands->MenuDevKalderunoModeClick();
    commands->MenuDevFenraskoModeClick();
    EXPECT_FALSE(Ctx().kalderunoMode);
    EXPECT_FALSE(Ctx().partnerBrandMode);

    ASSERT_TRUE(commands->MenuDevLngClick(kLngCodeEnglish));
    EXPECT_EQ(Ctx().appSetup.Language, kLngCodeEnglish);
    // A language without a file loads the English one, and that is the code in use.
    ASSERT_TRUE(commands->MenuDevLngClick(LngStrToCode("HU")));
    EXPECT_EQ(Ctx().appSetup.Language, kLngCodeEnglish);
    EXPECT_EQ(changes, 6);
}

TEST_F(MainCommandsTest, ApplicationSettingsChangeOnlyOnOk) {
    Ctx().appSetup.Language = kLngCodeEnglish;
    Ctx().appSetup.DbgMode = false;
    int applied = 0;
    commands->OnAppSetupApplied = [&] { ++applied; };
    int result = mrCancel;
    int32_t newLanguage = kLngCodeEnglish;
    bool kalderuno = false;
    commands->Windows.appSetup = [&](TAppSetup& working, bool& kalderunoMode) {
        working.DbgMode = true;
        working.Language = newLanguage;
        kalderunoMode = kalderuno;
        return result;
    };
    commands->MenuFileAppSetupClick();
    EXPECT_FALSE(Ctx().appSetup.DbgMode);
    EXPECT_EQ(applied, 0);

    result = mrOk;
    kalderuno = true;
    commands->MenuFileAppSetupClick();
    EXPECT_TRUE(Ctx().appSetup.DbgMode);
    EXPECT_TRUE(Ctx().kalderunoMode);
    EXPECT_EQ(applied, 1);
    EXPECT_TRUE(TestCtx().messages->shown.empty()) << "same language: no restart message";
    EXPECT_TRUE(TTOLKTreeSetup::DeferredOnChange(&core->ProjectTreeSetup, true)) << "the trees redraw";

    newLanguage = LngStrToCode("DE");
    commands->MenuFileAppSetupClick();
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_EQ(TestCtx().messages->shown[0].text, LngText(nullptr, "LanguageRestartRequired"));
    EXPECT_EQ(Ctx().appSetup.Language, LngStrToCode("DE")) << "without debug functions loaded at the next start";

    // With the debug functions the language is loaded at once; a broken file keeps the texts in
    // use and the choice for the next start.
    Ctx().appModeFlags.DbgFcnEn = 1;
    const std::string okText = LngText(nullptr, "Buttons/OK");
    TempFolder program;
    TempFolder::WriteFile(program / "lang/HU.lng", "<Language code=\"HU\"><Buttons>");
    Ctx().programFolder = program.Path().string();
    TestCtx().messages->shown.clear();
    newLanguage = LngStrToCode("HU");
    commands->MenuFileAppSetupClick();
    ASSERT_EQ(TestCtx().messages->shown.size(), 2u) << "restart notice, then the broken file";
    EXPECT_EQ(Ctx().appSetup.Language, LngStrToCode("HU"));
    EXPECT_EQ(LngText(nullptr, "Buttons/OK"), okText);
}

// The developer functions switched off after the message log ran: the log stops with its page,
// the status bar loses its frame and counter, the partner mode they switched on ends; the
// texts are put on again without it.
TEST_F(MainCommandsTest, DeveloperFunctionsOffStopWhatOnlyTheyShow) {
    Ctx().appSetup.DbgMode = true;
    Ctx().appModeFlags.DbgFcnEn = 0xFFFFF;
    Ctx().kalderunoMode = true;
    core->LogEnabled = true;
    shell.status[kStatusPanelMessage] = "17";
    shell.status[kStatusPanelLog] = "*8500123456...";
    int textsPut = 0;
    commands->OnTextsChanged = [&] { ++textsPut; };
    TAppSetup chosen = Ctx().appSetup;
    commands->Windows.appSetup = [&](TAppSetup& working, bool&) {
        working = chosen;
        return mrOk;
    };

    // Still on: nothing of it goes.
    commands->MenuFileAppSetupClick();
    EXPECT_TRUE(core->LogEnabled);
    EXPECT_TRUE(Ctx().kalderunoMode);
    EXPECT_EQ(shell.status[kStatusPanelMessage], "17");

    // As the service box leaves them on a wrong word or Cancel.
    chosen.DbgMode = false;
    chosen.DbgFcnEn = 0;
    chosen.Service = false;
    commands->MenuFileAppSetupClick();
    EXPECT_FALSE(core->LogEnabled) << "the log whose page is hidden stops";
    EXPECT_EQ(shell.status[kStatusPanelMessage], "") << "no frame counter";
    EXPECT_EQ(shell.status[kStatusPanelLog], "") << "no frame text where the end lines go";
    EXPECT_FALSE(Ctx().kalderunoMode) << "no partner notes on the Info page";
    EXPECT_EQ(textsPut, 1);

    // A message heard afterwards stays out of the log and off the status bar.
    std::unique_ptr<TTOLKMessage> heard = std::make_unique<TTOLKMessage>();
    core->SnifferNewMessage(*core->SnifferKernel, heard);
    EXPECT_NE(heard, nullptr);
    EXPECT_EQ(shell.status[kStatusPanelMessage], "");

    // A user who never had them keeps a partner mode set otherwise, and a log without the page
    // is not touched twice.
    Ctx().kalderunoMode = true;
    shell.status[kStatusPanelLog] = "Read 1C0102: done";
    commands->MenuFileAppSetupClick();
    EXPECT_TRUE(Ctx().kalderunoMode);
    EXPECT_EQ(shell.status[kStatusPanelLog], "Read 1C0102: done") << "an end line stays";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
