#include "core/workspace/link_actions.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/app/project_file.h"
#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/link_action_rules.h"
#include "core/model/list_membership.h"
#include "core/model/program_context.h"
#include "core/model/tree_group_children.h"
#include "core/radio/com_drv_thread.h"
#include "core/workspace/main_window_core.h"
#include "tests/core/workspace/fake_window_shell.h"
#include "tests/support/fake_ports.h"
#include "tests/support/link_test_devices.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// A device whose objects give their message type in configuration byte 0 (input and output
// alike), which makes plain links, and whose link dialog answers as the test says.
class LinkDevice final : public TTOLKElement {
public:
    int32_t DejTyp(const TTOLKObject* Kanal, bool /*ObjMsgType*/) override {
        return Kanal && !Kanal->MemConfig.empty() ? Kanal->MemConfig[0] : -1;
    }
    TTOLKTxRec* NewSens(TTOLKObject* Vystup, TTOLKObject* Vstup) override {
        TTOLKTxRec* rec = NewTxRec(16, 0);
        if (!rec || !Vstup) return rec;
        // The transmitter's half stays empty when the transmitter refuses to write it.
        if (auto* tx = dynamic_cast<LinkDevice*>(Vstup->Parent); tx && tx->refusesTxHalf) return rec;
        rec->SetID(Vstup->ID);
        uint8_t* d = rec->Data();
        d[3] = static_cast<uint8_t>(0x80 | DejTyp(Vstup, false));
        d[7] = Vystup ? static_cast<uint8_t>(1 << Vystup->Index) : 0;
        return rec;
    }
    int32_t ZapisSnimacData(TTOLKObject* ASensObj, TTOLKTxRec* ATxRec) override {
        return refusesTxHalf ? 0 : TTOLKElement::ZapisSnimacData(ASensObj, ATxRec);
    }
    int32_t SensEdit(TTOLKTxRec* TxRec, TTOLKObject* SensObj) override {
        edited.push_back(SensObj);
        seenBytes.assign(TxRec->Data(), TxRec->Data() + 16);
        if (editThrows) throw std::runtime_error("no dialog");
        return editResult;
    }
    std::vector<TTOLKObject*> edited;
    std::vector<uint8_t> seenBytes;
    int32_t editResult = mrOk;
    bool editThrows = false;
    bool refusesTxHalf = false;
};

// A tree group node over a few objects.
class GroupNode final : public TEIOClass, public ITreeGroupChildren {
public:
    GroupNode() { EIOValue = 0x100; }
    TTOLKObject* FindObjectUnder(const std::function<bool(TTOLKObject&)>& match) const override {
        for (TTOLKObject* o : objects)
            if (match(*o)) return o;
        return nullptr;
    }
    std::vector<TTOLKObject*> objects;
};

constexpr int32_t kTx1 = 0x551230;
constexpr int32_t kTx2 = 0x551240;  // same family as kTx1
constexpr int32_t kDest = 0x7A0010;
constexpr int32_t kReceiver = 0x9A1230;
constexpr uint32_t kFwDestPriRetr = 0x1000 | 0x400 | 0x200 | 0x10100;  // and type-2 links

using link_test_devices::PutRecord;
using link_test_devices::SetLinkMemory;

// Addresses and states of a device's record list, and its link memory, to compare.
struct LinkSnapshot {
    std::vector<uint8_t> memory;
    std::vector<std::pair<int32_t, int32_t>> records;
    bool operator==(const LinkSnapshot&) const = default;
};
LinkSnapshot Snapshot(const TTOLKElement& e) {
    LinkSnapshot s{e.MemTx.Mem, {}};
    for (const TTOLKTxRec* r = e.FirstTxRec(); r; r = r->Next()) s.records.emplace_back(r->Adresa, r->State);
    return s;
}

class LinkActionsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
        auto workspace = std::make_unique<RecordingWorkspacePort>();
        notices = workspace.get();
        Ctx().SetWorkspacePort(std::move(workspace));
        core = std::make_unique<TMainWindowCore>(
            shell, std::make_unique<TRF868ComDrvThread>(TRF868ComDrvThread::Start::Manual));
        core->ViewMode = 2;
        auto services = std::make_unique<FakeDeviceServicesPort>();
        services->project = TTOLKProjectFile::GetMainProject()->Elements.get();
        services->compatibleFamilies = {0x12};
        Ctx().SetDeviceServicesPort(std::move(services));
        core->LinkActions = std::make_unique<TLinkActions>(*core, shell);
        actions = core->LinkActions.get();
        for (auto* slot : {&actions->Ports.RetrForm, &actions->Ports.DestForm, &actions->Ports.PriorityForm}) {
            const std::string name = slot == &actions->Ports.RetrForm ? "retr"
                                     : slot == &actions->Ports.DestForm ? "dest"
                                                                         : "priority";
            *slot = [this, name](TTOLKElement&, TTOLKTxRec& rec, TTOLKObject* sensObj) {
                dialogs.push_back(name);
                dialogBytes.assign(rec.Data(), rec.Data() + 16);
                dialogSensObj = sensObj;
                return dialogResult;
            };
        }
        core->ViewSteps.VazbyGridUpdate = [this] { ++gridUpdates; };
        core->ViewSteps.VazbyZpetGridUpdate = [this](bool) { ++zpetGridUpdates; };

        tx1 = AddDevice(kTx1, {{2}});
        tx2 = AddDevice(kTx2, {{2}});
        dest = AddDevice(kDest, {{13}});
        // Outputs 0 and 1 take type-2 links (0 the automatic target), output 2 type 5; four link blocks.
        receiver = AddDevice(kReceiver, {{2, 0x80}, {2, 0x00}, {5, 0x00}});
        receiver->FWVer = 1;
        receiver->FWAbleFnc = kFwDestPriRetr;
        SetLinkMemory(*receiver, 64);
        PutRecord(*receiver, 0, kTx1, 0x82, 0x01, 0x00);
        PutRecord(*receiver, 16, kTx1, 0xC2, 0x01, 0x00);  // locked
        PutRecord(*receiver, 32, kTx2, 0x82, 0x02, 0x00);
        receiver->UpdateTxRecMem(-2, 0);
        TestCtx().messages->shown.clear();
    }
    void TearDown() override { Ctx().SetWorkspacePort(std::make_unique<IWorkspacePort>()); }

    LinkDevice* AddDevice(int32_t id, std::vector<std::vector<uint8_t>> configs) {
        auto e = link_test_devices::Device<LinkDevice>(id, std::move(configs));
        return static_cast<LinkDevice*>(TTOLKProjectFile::GetMainProject()->Elements->Add(std::move(e)));
    }
    TTOLKTxRec* At(TTOLKElement& e, int32_t addr) { return e.GetTxRecByAddr(addr, false, nullptr); }
    TTOLKObject* Obj(TTOLKElement* e, int32_t index = 0) { return e->ObjectOfIndex(index); }
    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> texts;
        for (const MessageRequest& m : TestCtx().messages->shown) texts.push_back(m.text);
        return texts;
    }
    void Act(int32_t action, TEIOClass* input, TTOLKTxRec* record, TEIOClass* output) {
        actions->VazbyAkce(static_cast<uint32_t>(action), input, record, output);
    }

    FakeWindowShell shell;
    std::unique_ptr<TMainWindowCore> core;
    TLinkActions* actions = nullptr;
    RecordingWorkspacePort* notices = nullptr;
    std::vector<std::string> dialogs;
    std::vector<uint8_t> dialogBytes;
    TTOLKObject* dialogSensObj = nullptr;
    int dialogResult = mrOk;
    int gridUpdates = 0;
    int zpetGridUpdates = 0;
    LinkDevice* tx1 = nullptr;
    LinkDevice* tx2 = nullptr;
    LinkDevice* dest = nullptr;
    LinkDevice* receiver = nullptr;
};

const std::string kNoCoupl = "Messages/NoCoupl";

// New records from a destination input: their fixed bytes as the dialog sees them, the dialog
// that fits them, and a confirmed dialog leaves them changed.
TEST_F(LinkActionsTest, NewRecordsFromDestinationInput) {
    SetLinkMemory(*receiver, 64);  // an empty link memory
    receiver->UpdateTxRecMem(-2, 0);
    struct Case {
        int32_t action;
        const char* dialog;
        uint8_t byte3, byte7, byte8;
    };
    const Case cases[] = {
        {lafNewTx, "dest", 0x9D, 0xFF, 0x00},
        {lafRetr, "retr", 0x8D, 0x00, 0x01},
        {lafPR, "priority", 0x8D, 0xFF, 0x07},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        dialogs.clear();
        Act(c.action, Obj(dest), nullptr, receiver);
        ASSERT_EQ(dialogs, std::vector<std::string>{c.dialog});
        EXPECT_EQ(dialogBytes[3], c.byte3);
        EXPECT_EQ(dialogBytes[4] | dialogBytes[5] | dialogBytes[6], 0);
        EXPECT_EQ(dialogBytes[7], c.byte7);
        EXPECT_EQ(dialogBytes[8], c.byte8);
        EXPECT_EQ(dialogSensObj, Obj(dest));
    }
    std::vector<int32_t> states;
    for (const TTOLKTxRec* r = receiver->FirstTxRec(); r; r = r->Next()) states.push_back(r->State);
    EXPECT_EQ(states, (std::vector<int32_t>{trsEDIT, trsEDIT, trsEDIT})) << "OK turns the new records into changed ones";
    EXPECT_TRUE(TestCtx().messages->shown.empty());
    EXPECT_EQ(gridUpdates, 3);
}

// A cancelled or failed dialog of a record this call made leaves the link memory as it was,
// a locked clone included.
TEST_F(LinkActionsTest, CancelledNewRecordsLeaveTheLinkMemory) {
    struct Case {
        const char* name;
        int32_t action;
        TEIOClass* input;
        int32_t recordAddr;  // -1 none
        TEIOClass* output;
        bool throws;
    };
    const Case cases[] = {
        {"new link", lafNewTx, Obj(tx2), -1, Obj(receiver, 1), false},
        {"clone", lafClone, Obj(tx2), 0, Obj(receiver), false},
        {"clone of the locked record", lafClone, Obj(tx2), 16, Obj(receiver), false},
        {"retransmission", lafRetr, Obj(tx2), -1, Obj(receiver), false},
        {"priority", lafPR, Obj(tx2), -1, Obj(receiver), false},
        {"new link, dialog fails", lafNewTx, Obj(tx2), -1, Obj(receiver, 1), true},
    };
    dialogResult = mrCancel;
    receiver->editResult = mrCancel;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        receiver->editThrows = c.throws;
        TestCtx().messages->shown.clear();
        const LinkSnapshot before = Snapshot(*receiver);
        const size_t opened = dialogs.size() + receiver->edited.size();
        Act(c.action, c.input, c.recordAddr < 0 ? nullptr : At(*receiver, c.recordAddr), c.output);
        EXPECT_EQ(dialogs.size() + receiver->edited.size(), opened + 1) << "a dialog was opened";
        EXPECT_EQ(Snapshot(*receiver), before);
        const std::vector<std::string> expected =
            c.throws ? std::vector<std::string>{"Failed to display the dialog!"} : std::vector<std::string>{};
        EXPECT_EQ(MessageTexts(), expected);
    }
}

// A transmitter that refuses to write its half of a new record leaves a record that names no
// transmitter: it is not kept, no dialog opens on it, and the user is told which transmitter.
TEST_F(LinkActionsTest, ANewRecordTheTransmitterRefusedIsNotKept) {
    struct Case {
        const char* name;
        int32_t action;
        LinkDevice* transmitter;
        TEIOClass* output;
    };
    const Case cases[] = {
        {"new link", lafNewTx, tx2, Obj(receiver, 1)},
        {"new link from a destination input", lafNewTx, dest, receiver},
        {"retransmission", lafRetr, tx2, Obj(receiver)},
        {"priority", lafPR, tx2, Obj(receiver)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.transmitter->refusesTxHalf = true;
        TestCtx().messages->shown.clear();
        dialogs.clear();
        receiver->edited.clear();
        const LinkSnapshot before = Snapshot(*receiver);
        Act(c.action, Obj(c.transmitter), nullptr, c.output);
        c.transmitter->refusesTxHalf = false;
        EXPECT_EQ(Snapshot(*receiver), before) << "no record is kept";
        EXPECT_TRUE(dialogs.empty());
        EXPECT_TRUE(receiver->edited.empty());
        const std::vector<std::string> texts = MessageTexts();
        ASSERT_EQ(texts.size(), 1u) << "one message, not also the general refusal";
        const std::string id = IntToHexStrAnsi(static_cast<uint32_t>(c.transmitter->ID), 6);
        EXPECT_NE(texts[0].find(id), std::string::npos) << texts[0];
        EXPECT_EQ(texts[0].find('%'), std::string::npos) << texts[0];
    }
}

// Edit and Replace of an existing record: cancelled they change nothing; Replace confirmed
// names the new transmitter.
TEST_F(LinkActionsTest, EditAndReplaceOfAnExistingRecord) {
    receiver->editResult = mrCancel;
    const LinkSnapshot before = Snapshot(*receiver);
    Act(lafEdit, Obj(tx1), At(*receiver, 0), Obj(receiver));
    Act(lafReplace, Obj(tx2), At(*receiver, 0), Obj(receiver));
    ASSERT_EQ(receiver->edited, (std::vector<TTOLKObject*>{Obj(tx1), Obj(tx2)}));
    EXPECT_EQ(receiver->seenBytes[2], kTx2 & 0xFF) << "the dialog of Replace sees the new transmitter";
    EXPECT_EQ(Snapshot(*receiver), before);
    EXPECT_TRUE(notices->sent.empty()) << "a cancelled edit or replace changes nothing";

    // OK over the record as it was changes nothing either.
    receiver->editResult = mrOk;
    Act(lafEdit, Obj(tx1), At(*receiver, 0), Obj(receiver));
    EXPECT_EQ(Snapshot(*receiver), before);
    EXPECT_TRUE(notices->sent.empty()) << "an OK without an edit marks no project changed";

    Act(lafReplace, Obj(tx2), At(*receiver, 0), Obj(receiver));
    EXPECT_EQ(At(*receiver, 0)->GetID(), kTx2);
    EXPECT_EQ(At(*receiver, 0)->State, trsEDIT);
    EXPECT_EQ(notices->sent, std::vector<int32_t>{kReceiver});
    EXPECT_TRUE(TestCtx().messages->shown.empty());
}

// Copy keeps the source and Move deletes it; neither opens a dialog, and both tell the window.
TEST_F(LinkActionsTest, CopyAndMove) {
    Act(lafCopy, Obj(tx1), At(*receiver, 0), Obj(receiver, 1));
    TTOLKTxRec* copy = At(*receiver, 48);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetID(), kTx1);
    EXPECT_EQ(copy->GetChMask(), 0x02) << "the output's channel";
    EXPECT_EQ(copy->State, trsEDIT);
    EXPECT_EQ(At(*receiver, 0)->State, trsREAD);
    EXPECT_FALSE(notices->sent.empty());

    copy->State = trsDELE;  // room for the move
    Act(lafMove, Obj(tx1), At(*receiver, 0), Obj(receiver, 1));
    EXPECT_EQ(At(*receiver, 48)->State, trsEDIT);
    EXPECT_EQ(At(*receiver, 0)->State, trsDELE);
    EXPECT_TRUE(dialogs.empty());
    EXPECT_TRUE(receiver->edited.empty());
    EXPECT_TRUE(TestCtx().messages->shown.empty());
}

// Adding an output in the reverse view: the channel joins the record, the window is told and
// the reverse grid selects the record again.
TEST_F(LinkActionsTest, AddOutputInTheReverseView) {
    std::vector<int32_t> selected;
    actions->Ports.ZpetGridSelect = [&selected](int32_t txID, int32_t ownerID, int32_t address) {
        selected = {txID, ownerID, address};
    };
    core->VazbyZpet = true;
    Act(lafAddCh, Obj(tx1), At(*receiver, 0), Obj(receiver, 1));
    EXPECT_EQ(At(*receiver, 0)->GetChMask(), 0x03);
    EXPECT_EQ(At(*receiver, 0)->State, trsEDIT);
    EXPECT_EQ(notices->sent, std::vector<int32_t>{kReceiver});
    EXPECT_EQ(selected, (std::vector<int32_t>{kTx1, kReceiver, 0}));
    EXPECT_TRUE(TestCtx().messages->shown.empty());
}

// Copying a destination record in the reverse view onto a device without an output object
// allocates nothing and says it cannot be done.
TEST_F(LinkActionsTest, CopyWithoutOutputObject) {
    PutRecord(*receiver, 48, kDest, 0x9D, 0xFF, 0x00);
    receiver->UpdateTxRecMem(-2, 0);
    LinkDevice* other = AddDevice(0x9A2230, {{2, 0x00}});
    other->FWVer = 1;
    other->FWAbleFnc = kFwDestPriRetr;
    SetLinkMemory(*other, 64);
    core->VazbyZpet = true;
    const LinkSnapshot before = Snapshot(*other);
    Act(lafCopy, Obj(dest), At(*receiver, 48), other);
    EXPECT_EQ(Snapshot(*other), before);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{LngTextDef(nullptr, kNoCoupl, "Nelze!")});
    EXPECT_EQ(zpetGridUpdates, 1);
}

// A request the analysis does not allow does nothing, silently.
TEST_F(LinkActionsTest, RequestOutsideTheAnalysis) {
    const LinkSnapshot before = Snapshot(*receiver);
    Act(lafMoveUp, Obj(tx1), At(*receiver, 0), Obj(receiver));  // the first record of its transmitter
    Act(lafDel, Obj(tx1), At(*receiver, 16), Obj(receiver));     // locked
    core->ViewMode = 1;
    Act(lafUnlockedRec, nullptr, nullptr, receiver);              // not in the links view
    EXPECT_EQ(Snapshot(*receiver), before);
    EXPECT_TRUE(TestCtx().messages->shown.empty());
    EXPECT_EQ(gridUpdates, 0);
}

// Moving down exchanges the two records of the transmitter and the selection follows; moving
// up past the first record of the transmitter in its own list changes nothing.
TEST_F(LinkActionsTest, MoveUpAndDown) {
    Act(lafMoveDown, Obj(tx1), At(*receiver, 0), Obj(receiver));
    EXPECT_TRUE(At(*receiver, 0)->GetLocked());
    EXPECT_FALSE(At(*receiver, 16)->GetLocked());
    EXPECT_EQ(At(*receiver, 0)->State, trsEDIT);
    EXPECT_EQ(At(*receiver, 16)->State, trsEDIT);
    EXPECT_EQ(core->VazbyIndexSelected, 1);

    // Reverse view: another device's records allow the move up, but in the record's own list
    // nothing of its transmitter lies before it.
    LinkDevice* other = AddDevice(0x9A3230, {{2, 0x80}});
    SetLinkMemory(*other, 64);
    PutRecord(*other, 0, kTx2, 0x82, 0x01, 0x00);
    other->UpdateTxRecMem(-2, 0);
    core->VazbyZpet = true;
    const LinkSnapshot before = Snapshot(*receiver);
    Act(lafMoveUp, Obj(tx2), At(*receiver, 32), other);
    EXPECT_EQ(Snapshot(*receiver), before);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{LngTextDef(nullptr, kNoCoupl, "Nelze!")});
}

TEST_F(LinkActionsTest, DeleteAllKeepsLockedRecords) {
    TestCtx().messages->answers = {mrYes};
    Act(lafUnlockedRec, nullptr, nullptr, receiver);
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_EQ(TestCtx().messages->shown[0].defaultResult, mrNo);
    EXPECT_EQ(At(*receiver, 0)->State, trsDELE);
    EXPECT_EQ(At(*receiver, 16)->State, trsREAD);
    EXPECT_EQ(At(*receiver, 32)->State, trsDELE);
    EXPECT_EQ(notices->sent, std::vector<int32_t>{kReceiver});
}

// Group clone of the first transmitter's links onto the other transmitters of a group node.
class LinkActionsGroupClone : public LinkActionsTest {
protected:
    void SetUp() override {
        LinkActionsTest::SetUp();
        for (int32_t id : {0x551250, 0x551260, 0x551270}) members.push_back(AddDevice(id, {{2}}));
        group.objects = {Obj(tx2), Obj(members[0])};
    }
    std::vector<LinkDevice*> members;
    GroupNode group;
};

TEST_F(LinkActionsGroupClone, YesThenNoClonesTheSelectedRecordPerObject) {
    TestCtx().messages->answers = {mrYes, mrNo};
    Act(lafClone, &group, At(*receiver, 16), Obj(receiver));
    ASSERT_EQ(TestCtx().messages->shown.size(), 2u);
    EXPECT_NE(TestCtx().messages->shown[1].text.find(" ( 2 )"), std::string::npos);
    // The second transmitter's own link is replaced by the clone, the member gets the free block.
    for (auto [addr, id] : {std::pair{32, kTx2}, std::pair{48, 0x551250}}) {
        TTOLKTxRec* r = At(*receiver, addr);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->GetID(), id);
        EXPECT_EQ(r->State, trsEDIT);
        EXPECT_FALSE(r->GetLocked()) << "clones are unlocked";
        EXPECT_EQ(r->GetChMask(), 0x01);
    }
    EXPECT_EQ(notices->sent, std::vector<int32_t>{kReceiver});
}

TEST_F(LinkActionsGroupClone, CancelClonesNothingSilently) {
    TestCtx().messages->answers = {mrYes, mrCancel};
    const LinkSnapshot before = Snapshot(*receiver);
    Act(lafClone, &group, At(*receiver, 0), Obj(receiver));
    EXPECT_EQ(Snapshot(*receiver), before);
    EXPECT_EQ(TestCtx().messages->shown.size(), 2u);
}

TEST_F(LinkActionsGroupClone, FullMemoryCountsTheFailedCopies) {
    group.objects = {Obj(members[0]), Obj(members[1]), Obj(members[2]), Obj(AddDevice(0x551280, {{2}}))};
    TestCtx().messages->answers = {mrYes, mrNo};
    Act(lafClone, &group, At(*receiver, 0), Obj(receiver));
    ASSERT_EQ(TestCtx().messages->shown.size(), 3u);
    const std::string& report = TestCtx().messages->shown[2].text;
    EXPECT_EQ(report.substr(report.size() - 7), " ( 3x )");
    EXPECT_EQ(At(*receiver, 48)->GetID(), 0x551250) << "the copy that fitted stays";
}

// Reverse group clone: the selected input's link reaches the outputs of other receivers of the
// same family, reusing a record of the same input.
TEST_F(LinkActionsGroupClone, ReverseCopiesToTheOutputsOfOtherReceivers) {
    LinkDevice* fresh = AddDevice(0x9A4230, {{2, 0x80}, {2, 0x00}});
    SetLinkMemory(*fresh, 64);
    LinkDevice* holding = AddDevice(0x9A5230, {{2, 0x80}, {2, 0x00}});
    SetLinkMemory(*holding, 64);
    PutRecord(*holding, 0, kTx1, 0x82, 0x01, 0x00);
    holding->UpdateTxRecMem(-2, 0);
    GroupNode outputs;
    outputs.objects = {Obj(fresh, 1), Obj(holding, 1), Obj(receiver, 2)};
    actions->Ports.ZpetGridCurrentTexts = [] {
        return std::array<std::string, 3>{"Button", "Wall", "On -> Light"};
    };
    core->VazbyZpet = true;
    TestCtx().messages->answers = {mrYes, mrNo};
    Act(lafClone, Obj(tx1), At(*receiver, 0), &outputs);
    ASSERT_EQ(TestCtx().messages->shown.size(), 2u);
    EXPECT_EQ(TestCtx().messages->shown[0].caption, "Wall >> Button: On");
    ASSERT_NE(fresh->FirstTxRec(), nullptr);
    EXPECT_EQ(fresh->FirstTxRec()->GetID(), kTx1);
    EXPECT_EQ(fresh->FirstTxRec()->GetChMask(), 0x02);
    EXPECT_EQ(holding->FirstTxRec()->Next(), nullptr) << "the record of the same input is reused";
    EXPECT_EQ(holding->FirstTxRec()->GetChMask(), 0x03);
    EXPECT_EQ(holding->FirstTxRec()->State, trsEDIT);
}

// Edit of a record whose transmitter is not in the project offers it instead of a dialog, or
// says that it cannot be added.
TEST_F(LinkActionsTest, EditOfATransmitterOutsideTheProject) {
    PutRecord(*receiver, 48, 0x123456, 0x82, 0x01, 0x00);
    receiver->UpdateTxRecMem(-2, 0);
    const LinkSnapshot before = Snapshot(*receiver);
    struct Case {
        int32_t id;
        unsigned buttons;
        const char* key;
    };
    const Case cases[] = {
        {0x123456, mbtYes | mbtNo | mbtCancel, "ControlTab/AddToProjectButton"},
        {0x133456, mbtOk, "ControlTab/AddToProjectError"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        At(*receiver, 48)->SetID(c.id);
        TestCtx().messages->shown.clear();
        TestCtx().messages->answers = {mrNo};
        Act(lafEdit, Obj(tx1), At(*receiver, 48), Obj(receiver));
        EXPECT_TRUE(receiver->edited.empty());
        ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
        const MessageRequest& m = TestCtx().messages->shown[0];
        EXPECT_EQ(m.buttons, c.buttons);
        EXPECT_EQ(m.caption, shell.caption);
        const std::string idText = c.id == 0x123456 ? "123456" : "133456";
        EXPECT_EQ(m.text, LngGetTextRepl(nullptr, c.key, "%i", idText));
    }
    At(*receiver, 48)->SetID(0x123456);
    EXPECT_EQ(Snapshot(*receiver), before);
    EXPECT_EQ(gridUpdates, 0) << "the routine ends at once";
}

// A priority record without its dialog in the program cannot be shown: the new record goes.
TEST_F(LinkActionsTest, MissingPriorityDialog) {
    actions->Ports.PriorityForm = nullptr;
    const LinkSnapshot before = Snapshot(*receiver);
    Act(lafPR, Obj(tx2), nullptr, Obj(receiver));
    EXPECT_EQ(Snapshot(*receiver), before);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Failed to display the dialog!"});
}

}  // namespace

}  // namespace VORNA_UNITY_ID
