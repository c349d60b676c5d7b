/*
 * Checks the rules that turn action flags, a link record and user input into what the links view
 * does: drops, popup items, tools, toggles, immediate writing, keys, clicks and drags. Many tests
 * run a table of cases through one function. Where a record is needed, it is read from the memory
 * of a device built for the purpose, and that device has to outlive the pointers taken from it.
 */
#include "core/workspace/links_view_rules.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/model/element.h"
#include "core/model/link_action_rules.h"
#include "core/model/link_record.h"
#include "core/model/list_membership.h"
#include "core/model/object.h"
#include "tests/support/fake_ports.h"

namespace VORNA_UNITY_ID {

namespace {

// A real project device with one link record at address 0 in the given state.
std::unique_ptr<TTOLKElement> Owner(int32_t state) {
    auto e = std::make_unique<TTOLKElement>();
    e->ID = 0x9A1230;
    e->Platny = true;
    e->ArrayIdent = laReal;
    e->CMDIMode = 0;
    e->MemTx.Mem.assign(64, 0xFF);
    e->MemTx.Length = 64;
    e->MemTx.DataAllocType = 1;
    auto& m = e->MemTx.Mem;
    std::fill(m.begin(), m.begin() + 16, uint8_t{0});
    m[0] = 0x55;
    m[2] = 0x01;
    m[3] = 0x82;
    e->UpdateTxRecMem(-2, 0);
    // The state is not in the memory bytes; it is set on the record object, which can be fetched
    // only after the update has read them.
    e->FirstTxRec()->State = state;
    return e;
}

// Without Shift, an empty part that allows lafNewTx starts the link and opens no popup. On a
// record, or with Shift, the choice goes to the popup, and popupTag carries the flags left for it.
TEST(LinksViewRules, DropDecisions) {
    struct Case {
        int32_t flags;
        bool onRecord, shift;
        TLinksDrop expected;
    };
    // -1 sets every flag bit. The two tags expected from it differ by 0x6000000, the two bits that
    // Shift lets through.
    constexpr int32_t all = -1;
    const Case cases[] = {
        {lafNewTx | lafRetr, false, false, {false, 0, true}},             // empty part: new link at once
        {lafRetr, false, false, {true, lafRetr, false}},                // only Retr possible: popup as with Shift
        {lafNewTx | lafEdit, true, false, {true, lafNewTx, false}},     // on a record: popup, edit dropped
        {all, true, false, {true, 0x7E0000, false}},
        {all, false, true, {true, 0x67E0000, false}},                   // Shift widens to retr and priority
        {lafRetr | lafPR | lafClone, true, false, {true, lafRetr | lafPR | lafClone, false}},  // only Retr: as Shift
        {lafEdit, false, false, {false, 0, false}},                     // nothing to create: nothing happens
    };
    for (const Case& c : cases) {
        const TLinksDrop d = VazbyDropDecision(c.flags, c.onRecord, c.shift);
        EXPECT_EQ(d.openPopup, c.expected.openPopup) << std::hex << c.flags;
        EXPECT_EQ(d.popupTag, c.expected.popupTag) << std::hex << c.flags;
        EXPECT_EQ(d.runNewTx, c.expected.runNewTx) << std::hex << c.flags;
    }
}

TEST(LinksViewRules, PopupItemsFollowTheTag) {
    auto owner = Owner(trsREAD);
    TTOLKTxRec* rec = owner->FirstTxRec();
    using I = TLinksPopupItem;
    EXPECT_FALSE(VazbyPopupItemVisible(I::Insert, -1, rec));
    EXPECT_TRUE(VazbyPopupItemVisible(I::New, lafNewTx, rec));
    EXPECT_FALSE(VazbyPopupItemVisible(I::New, lafEdit, rec));
    EXPECT_TRUE(VazbyPopupItemVisible(I::Locked, lafEdit, rec));
    EXPECT_FALSE(VazbyPopupItemVisible(I::NewLocal, lafOutLFB, rec)) << "needs an output object too";
    EXPECT_TRUE(VazbyPopupItemVisible(I::NewLocal, lafOutLFB | lafOutObj, rec));
    // Acknowledge: with Edit and the flag set, a destination input or a destination record.
    EXPECT_FALSE(VazbyPopupItemVisible(I::Ack, lafEdit, rec));
    EXPECT_TRUE(VazbyPopupItemVisible(I::Ack, lafEdit | lafInTxDest, rec));
    // With the record's own flag set, the item no longer needs lafInTxDest, but it still needs
    // lafEdit.
    rec->SetAck(true);
    EXPECT_TRUE(VazbyPopupItemVisible(I::Ack, lafEdit, rec));
    EXPECT_FALSE(VazbyPopupItemVisible(I::Ack, lafInTxDest, rec));
    // The flag is cleared first so that message type 13 alone is what shows the item.
    rec->SetAck(false);
    rec->SetMsgType(13);
    EXPECT_TRUE(VazbyPopupItemVisible(I::Ack, lafEdit, rec));
    EXPECT_FALSE(VazbyPopupItemVisible(I::Ack, lafEdit, nullptr));
}

// Advance needs lafMoveDown, or lafOutLFB together with lafOutObj, the same pair the NewLocal
// popup item requires.
TEST(LinksViewRules, ToolStates) {
    EXPECT_TRUE(VazbyToolStates(lafMoveDown).advance);
    EXPECT_FALSE(VazbyToolStates(lafOutLFB).advance);
    EXPECT_TRUE(VazbyToolStates(lafOutLFB | lafOutObj).advance);
    const TLinksTools t = VazbyToolStates(lafNewTx | lafDel);
    EXPECT_TRUE(t.newTx && t.del);
    EXPECT_FALSE(t.edit || t.retr || t.priority || t.advance);
}

TEST(LinksViewRules, ToggleMarksRecordAndProjectChanged) {
    // The recording port has to be in place before the toggles, since it collects the IDs they
    // send.
    auto& workspace = InstallRecordingWorkspacePort();
    auto owner = Owner(trsREAD);
    TTOLKTxRec* rec = owner->FirstTxRec();
    VazbyToggleRecordFlag(*rec, TLinksRecordFlag::Enabled);
    EXPECT_FALSE(rec->GetEnabled());
    EXPECT_EQ(rec->State, trsEDIT);
    VazbyToggleRecordFlag(*rec, TLinksRecordFlag::Locked);
    VazbyToggleRecordFlag(*rec, TLinksRecordFlag::Ack);
    EXPECT_TRUE(rec->GetLocked());
    EXPECT_TRUE(rec->GetAck());
    // Each toggle sends the owner's ID, even when the record is already in trsEDIT, so three
    // toggles give three entries.
    EXPECT_EQ(workspace.sent, (std::vector<int32_t>{owner->ID, owner->ID, owner->ID}));
}

TEST(LinksViewRules, WriteNowOnlyForAnEditedRecordOfAReadyRealDevice) {
    // Each device below differs from the accepted one in a single condition, so a failed check
    // points to one rule.
    auto edited = Owner(trsEDIT);
    auto read = Owner(trsREAD);
    auto transmitOnly = Owner(trsEDIT);
    transmitOnly->CMDIMode = 3;
    auto virtualDevice = Owner(trsEDIT);
    virtualDevice->ArrayIdent = laVirtual;
    EXPECT_TRUE(VazbyMayWriteNow(edited->FirstTxRec(), true));
    EXPECT_FALSE(VazbyMayWriteNow(edited->FirstTxRec(), false));
    EXPECT_FALSE(VazbyMayWriteNow(read->FirstTxRec(), true));
    EXPECT_FALSE(VazbyMayWriteNow(transmitOnly->FirstTxRec(), true));
    EXPECT_FALSE(VazbyMayWriteNow(virtualDevice->FirstTxRec(), true));
    EXPECT_FALSE(VazbyMayWriteNow(nullptr, true));
}

}  // namespace

namespace {

TEST(LinksViewRules, KeysReleasedOverAGrid) {
    struct Case {
        int32_t key;
        bool ctrl;
        TLinksKey expected;
    };
    // Keys 87 and 119 act only with Ctrl, and Ctrl with an unassigned key such as 65 does nothing.
    const Case cases[] = {
        {93, false, TLinksKey::Advance}, {45, false, TLinksKey::Edit},     {46, false, TLinksKey::Delete},
        {13, false, TLinksKey::Click},   {87, true, TLinksKey::WriteNow},  {119, true, TLinksKey::WriteNow},
        {87, false, TLinksKey::None},    {119, false, TLinksKey::None},    {65, true, TLinksKey::None},
    };
    for (const Case& c : cases) EXPECT_EQ(VazbyKeyAction(c.key, c.ctrl), c.expected) << c.key << " " << c.ctrl;
}

// The owner with three objects (indexes 0, 1, 2); the record drives the channels of mask.
TTOLKObject* ClickTarget(int32_t mask, int32_t msgType, int32_t fnc, int32_t outputIndex) {
    // Static, so the device still lives when the caller reads the returned object. The next call
    // replaces the device and makes the earlier pointer invalid, so each result must be used
    // before calling again.
    static std::unique_ptr<TTOLKElement> owner;
    owner = Owner(trsREAD);
    owner->ObjNum = 3;
    owner->CheckObjectCount(true, true, false);
    TTOLKTxRec* rec = owner->FirstTxRec();
    rec->Data()[7] = static_cast<uint8_t>(mask);
    rec->Data()[8] = static_cast<uint8_t>(fnc);
    rec->SetMsgType(msgType);
    TTOLKObject* o = VazbyClickOutputObject(*rec, outputIndex);
    return o;
}

TEST(LinksViewRules, ClickOnAReverseRowSelectsTheDrivenOutput) {
    struct Case {
        int32_t mask, msgType, fnc, outputIndex;
        int32_t expectedIndex;  // -1: nothing selected
    };
    // Index 0 does not insist on output 0: mask 0b100 yields object 2, the lowest one driven. A
    // higher index must have its own bit, so index 1 with mask 0b001 selects nothing.
    const Case cases[] = {
        {0b101, 2, 0, 0, 0},   // joined row: the first driven object
        {0b100, 2, 0, 0, 2},
        {0b101, 2, 0, 2, 2},   // separate row of output 2
        {0b001, 2, 0, 1, -1},  // the row's output is not driven (any more)
        {0, 13, 0, 0, 0},      // destination record without outputs: the first object
        {0, 2, 1, 0, 0},       // retranslation record: the first object
        {0, 2, 0, 0, -1},
    };
    for (const Case& c : cases) {
        TTOLKObject* o = ClickTarget(c.mask, c.msgType, c.fnc, c.outputIndex);
        EXPECT_EQ(o ? o->Index : -1, c.expectedIndex) << c.mask << " " << c.msgType << " " << c.fnc;
    }
}

// A device with one object can stand for that object. With two objects the device is refused, and
// one of its objects has to be dragged instead.
TEST(LinksViewRules, DragsOfAnObjectOrAOneObjectDevice) {
    auto one = Owner(trsREAD);
    one->ObjNum = 1;
    one->CheckObjectCount(true, true, false);
    auto two = Owner(trsREAD);
    two->ObjNum = 2;
    two->CheckObjectCount(true, true, false);
    EXPECT_TRUE(VazbyDragAccepted(one.get()));
    EXPECT_FALSE(VazbyDragAccepted(two.get()));
    EXPECT_TRUE(VazbyDragAccepted(two->ObjectOfIndex(1)));
    EXPECT_FALSE(VazbyDragAccepted(nullptr));
}

}  // namespace

}  // namespace VORNA_UNITY_ID
