// The similar-device analyser: which channel configurations and device links may be copied,
// the questions it asks, and the copies.
#include "core/workspace/dev_similar.h"
#include "core/workspace/device_tree.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/language.h"
#include "core/model/link_record.h"
#include "core/model/list_membership.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "tests/core/workspace/tree_test_devices.h"
#include "tests/support/fake_ports.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Bytes in one block of link memory; record lengths and addresses in these tests are multiples of
// it.
constexpr int32_t kBlock = 16;

// A device of 4 channels of type 1 with read configurations of 4 bytes and a link memory of
// linkBlocks blocks.
std::unique_ptr<TTOLKElement> Device(int32_t id, int32_t linkBlocks = 8) {
    // The third configuration byte starts at the low byte of the ID and rises by one per channel:
    // 0xA40001 gives 01 to 04, 0xA40011 gives 11 to 14 hex. Source and destination therefore
    // differ, and a copy can be seen. Byte 1 carries bit $80, which some cases clear.
    auto e = tree_test::NewDevice(id, 4);
    uint8_t fill = static_cast<uint8_t>(id);
    for (TTOLKObject* o = e->Objects.get(); o; o = o->Next()) {
        o->MemConfig = {1, 0x80, fill++, 0x55};
        o->MemConfigState = 8;
    }
    // Mem and Length must agree; the default of 8 blocks gives 128 bytes, all 0xFF before records
    // are added.
    e->MemTx.Mem.assign(static_cast<size_t>(linkBlocks * kBlock), 0xFF);
    e->MemTx.Length = linkBlocks * kBlock;
    return e;
}

// count records of `blocks` blocks each, from transmitter ID firstId on; locked on request.
void AddRecords(TTOLKElement& e, int count, int blocks, int32_t firstId, bool locked = false) {
    // Transmitter IDs rise by one per record, so three records from 0x3A0200 end at 0x3A0202. The
    // fatal assertion needs a void function and leaves only this helper, not the test that called
    // it.
    for (int i = 0; i < count; ++i) {
        TTOLKTxRec* r = e.NewTxRec(blocks * kBlock, firstId + i);
        ASSERT_NE(r, nullptr);
        r->SetEnabled(true);
        r->SetLocked(locked);
    }
}

// Each record as "address/length/state", and its transmitter.
std::string Records(const TTOLKElement& e) {
    // A 32-byte record at address 0 in state 4 gives "0/32/4:" and then the transmitter ID in
    // decimal. Records are separated by one space, and a device without records gives an empty
    // string.
    std::string s;
    for (const TTOLKTxRec* r = e.FirstTxRec(); r; r = r->Next())
        s += (s.empty() ? "" : " ") + std::to_string(r->Adresa) + "/" + std::to_string(r->Delka) + "/" +
             std::to_string(r->State) + ":" + std::to_string(r->GetID());
    return s;
}

// Fixture with one analyser working on devices owned by the list. The same list is set as the
// project of the fake device services, so devices must be added through Add() to belong to the
// project.
class DevSimilarTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
        services.project = &list;
    }
    // The list takes ownership; the returned pointer is valid only until the list is cleared.
    TTOLKElement* Add(std::unique_ptr<TTOLKElement> e) { return list.Add(std::move(e)); }

    FakeDeviceServicesPort& services = InstallFakeDeviceServices();
    TTOLKElements list;
    TTOLKDevSimilar similar;
};

// Each case starts from a pair that may be copied, channel 0 of one device to channel 1 of another
// in the same family, and changes just what it names. A wrong verdict therefore points at a single
// rule.
TEST_F(DevSimilarTest, ChannelConfigurationCopyRefusals) {
    struct Case {
        const char* what;
        // The channel pointers are passed by reference so that a case can pick other channels as
        // well as alter the given ones.
        std::function<void(TTOLKElement& src, TTOLKElement& dst, TTOLKObject*& from, TTOLKObject*& to)> setUp;
        bool able;
    };
    const Case cases[] = {
        {"two channels of similar devices", [](auto&, auto&, auto*&, auto*&) {}, true},
        {"two channels of one device", [](auto& s, auto&, auto*& f, auto*& t) { f = s.ObjectOfIndex(0), t = s.ObjectOfIndex(1); }, true},
        {"the same channel", [](auto&, auto&, auto*& f, auto*& t) { t = f; }, false},
        {"other object types", [](auto&, auto&, auto*&, auto*& t) { t->ObjType = 2; }, false},
        {"source configuration not read (state 7)", [](auto&, auto&, auto*& f, auto*&) { f->MemConfigState = 7; }, false},
        {"unequal lengths", [](auto&, auto&, auto*&, auto*& t) { t->MemConfig.push_back(0); }, false},
        {"type 8 with bit $80 set", [](auto&, auto&, auto*& f, auto*& t) { f->ObjType = t->ObjType = 8; }, false},
        {"type 8 with bit $80 clear",
         [](auto&, auto&, auto*& f, auto*& t) { f->ObjType = t->ObjType = 8, t->MemConfig[1] = 0; }, false},
        {"type 4 with bit $80 clear",
         [](auto&, auto&, auto*& f, auto*& t) { f->ObjType = t->ObjType = 4, t->MemConfig[1] = 0; }, false},
        {"type 4 with bit $80 set", [](auto&, auto&, auto*& f, auto*& t) { f->ObjType = t->ObjType = 4; }, true},
        {"type 20, bit $80 clear, beside a type-8 object",
         [](auto&, auto& d, auto*& f, auto*& t) {
             // For type 20 the destination's bit $80 matters only when its device also has a
             // type-8 object. Channel 3 is used for that because it is not the copy's destination,
             // which is channel 1.
             f->ObjType = t->ObjType = 20, t->MemConfig[1] = 0;
             d.ObjectOfIndex(3)->ObjType = 8;
         },
         false},
        {"type 20, bit $80 clear, no type-8 object",
         [](auto&, auto&, auto*& f, auto*& t) { f->ObjType = t->ObjType = 20, t->MemConfig[1] = 0; }, true},
        {"type 20, bit $80 set, beside a type-8 object",
         [](auto&, auto& d, auto*& f, auto*& t) {
             // Same neighbour as in the case before, but the destination keeps bit $80 from
             // Device(), and that alone turns the refusal into a permitted copy.
             f->ObjType = t->ObjType = 20;
             d.ObjectOfIndex(3)->ObjType = 8;
         },
         true},
        {"another family", [](auto&, auto& d, auto*&, auto*&) { d.ID = 0x3A0001; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same two IDs are added again in every case, so the devices altered by the previous
        // one must go first.
        list.Clear(acForce);
        TTOLKElement& src = *Add(Device(0xA40001));
        TTOLKElement& dst = *Add(Device(0xA40011));
        TTOLKObject* from = src.ObjectOfIndex(0);
        TTOLKObject* to = dst.ObjectOfIndex(1);
        c.setUp(src, dst, from, to);
        // One analyser serves all the cases and still holds the channels of the previous one,
        // whose devices have just been cleared; it is initialised before new channels are set.
        similar.Init();
        similar.SetSource(from);
        similar.SetDest(to);
        EXPECT_EQ(similar.IsCopyObjConfigAble(), c.able);
        // Taken after setUp, so the comparison is with the configuration as the case left it, for
        // instance with the extra byte of the unequal lengths.
        const std::vector<uint8_t> before = to->MemConfig;
        const int32_t stateBefore = to->MemConfigState;
        // The copy is tried even after a refusal: it has to apply the same rules itself and not
        // rely on the caller having asked.
        EXPECT_EQ(similar.CopyObjConfigProcess(), c.able);
        if (c.able) {
            EXPECT_EQ(to->MemConfig, from->MemConfig);
            // The state goes from the 8 set in Device() to 16, since the new bytes exist only in
            // memory until they are written to the device.
            EXPECT_EQ(to->MemConfigState, 16) << "changed, to be written";
            // Reached through the channel's parent and not through dst, because in the case of two
            // channels of one device the destination belongs to src.
            EXPECT_TRUE(to->Parent->ZmenaZobrazeni);
        } else {
            EXPECT_EQ(to->MemConfig, before) << "a refused copy changes nothing";
            EXPECT_EQ(to->MemConfigState, stateBefore);
        }
    }
}

// The question is compared with texts built from the language file, so a change of wording there
// does not break the test; the order of the parts does.
TEST_F(DevSimilarTest, TheChannelQuestionNamesBothChannels) {
    TTOLKElement& src = *Add(Device(0xA40001));
    TTOLKElement& dst = *Add(Device(0xA40011));
    EXPECT_EQ(similar.CopyObjConfigMessageBox("Window"), mrCancel) << "without channels nothing is asked";
    EXPECT_TRUE(TestCtx().messages->shown.empty());
    similar.SetSource(src.ObjectOfIndex(0));
    similar.SetDest(dst.ObjectOfIndex(2));
    // The answer has to be queued before the call, which returns it as its result.
    TestCtx().messages->answers = {mrYes};
    EXPECT_EQ(similar.CopyObjConfigMessageBox("Window"), mrYes);
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    const MessageRequest& asked = TestCtx().messages->shown[0];
    // The caption runs from source to destination, with the ID in hexadecimal and the channel
    // index after the slash. The text below names them the other way round, the destination first.
    EXPECT_EQ(asked.caption, LngText(nullptr, "ControlTab/CopyObjConfigTitle") + " (A40001/0 >> A40011/2)");
    EXPECT_EQ(asked.text, LngText(nullptr, "ControlTab/CopyObjConfig") + "\r\n" + dst.ObjectOfIndex(2)->Nazev(true, true, false) +
                              "\r\n" + LngText(nullptr, "ControlTab/CopyObjConfigBy") + "\r\n" +
                              src.ObjectOfIndex(0)->Nazev(true, true, false) + "?\r\n\r\n" +
                              LngText(nullptr, "ControlTab/CopyObjConfigPostFix"));
    EXPECT_EQ(asked.buttons, mbtYes | mbtNo | mbtCancel);
    EXPECT_EQ(asked.icon, MessageIcon::Question);
}

// The check for room has to come before the questions and the deletions. Otherwise the destination
// would lose links, or the user would be asked about them, for a copy that cannot be completed.
TEST_F(DevSimilarTest, LinksThatCannotFitAreRefusedBeforeAnythingIsDeleted) {
    struct Case {
        const char* what;
        int destBlocks;
        std::function<void(TTOLKElement& src, TTOLKElement& dst)> fill;
    };
    const Case cases[] = {
        {"10 slots against 11 records", 10,
         [](auto& s, auto& d) {
             // The default 8 blocks cannot hold 11 one-block records, so the source memory grows
             // to 16 blocks, 256 bytes, before they are added. The destination has 10 blocks, 160
             // bytes, against the 176 needed, even if its four links all go.
             s.MemTx.Mem.assign(16 * kBlock, 0xFF), s.MemTx.Length = 16 * kBlock;
             AddRecords(s, 11, 1, 0x3A0100);
             AddRecords(d, 4, 1, 0x3A0200);
         }},
        {"two 32-byte records against three free blocks", 4,
         [](auto& s, auto& d) {
             // Two records of 2 blocks need 4 blocks. The destination has 4, but its locked link
             // may stay, which leaves 3, so the room is reckoned as if the user kept it.
             AddRecords(s, 2, 2, 0x3A0100);
             AddRecords(d, 1, 1, 0x3A0200, true);  // locked: the user may keep it
         }},
        {"a source without records", 4, [](auto&, auto& d) { AddRecords(d, 1, 1, 0x3A0200); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list.Clear(acForce);
        TTOLKElement& src = *Add(Device(0xA40001));
        TTOLKElement& dst = *Add(Device(0xA40011, c.destBlocks));
        c.fill(src, dst);
        const std::string before = Records(dst);
        // The raw image is compared besides the record list, so a change to the bytes is noticed
        // even when addresses, lengths and states stay the same.
        const std::vector<uint8_t> image = dst.MemTx.Mem;
        similar.SetSource(&src);
        similar.SetDest(&dst);
        // True stands for a drop, the form that can ask the user; the refusal must come before any
        // question.
        EXPECT_FALSE(similar.IsCopyTxRecAble(true, "Window"));
        EXPECT_FALSE(similar.CopyTxRecProcess(false));
        EXPECT_TRUE(TestCtx().messages->shown.empty()) << "nothing asked, not even for locked links";
        EXPECT_EQ(Records(dst), before);
        EXPECT_EQ(dst.MemTx.Mem, image);
    }
}

TEST_F(DevSimilarTest, ACopyReplacesEveryDestinationLink) {
    TTOLKElement& src = *Add(Device(0xA40001));
    TTOLKElement& dst = *Add(Device(0xA40011));
    // Records of different sizes, 32 and 16 bytes, make the addresses in the copy show how they
    // were placed.
    AddRecords(src, 1, 2, 0x3A0100);
    AddRecords(src, 1, 1, 0x3A0101);
    AddRecords(dst, 3, 1, 0x3A0200);
    similar.SetSource(&src);
    similar.SetDest(&dst);
    ASSERT_TRUE(similar.IsCopyTxRecAble(false, "Window"));
    EXPECT_TRUE(TestCtx().messages->shown.empty()) << "without a drop nothing is asked";
    ASSERT_TRUE(similar.CopyTxRecProcess(false));
    // The counters describe the finished copy: two records found in the source, three old ones
    // deleted, two written.
    EXPECT_EQ(similar.ctrSourceCount, 2);
    EXPECT_EQ(similar.ctrDestDelete, 3);
    EXPECT_EQ(similar.ctrDestCount, 2);
    EXPECT_EQ(similar.ctrDestSize, 8);
    // The copies lie one behind the other from address 0: the first takes bytes 0 to 31, so the
    // second starts at 32. That is possible only because the old link at address 0 made way.
    EXPECT_EQ(Records(dst), "0/32/4:" + std::to_string(0x3A0100) + " 32/16/4:" + std::to_string(0x3A0101))
        << "the new records never were in the device: the old ones are gone";
    const TTOLKTxRec* copied = dst.FirstTxRec();
    // Compares the whole first record, whose length is 32 bytes; equal addresses and IDs alone
    // would not prove that the contents came along.
    EXPECT_TRUE(std::equal(copied->Data(), copied->Data() + 32, src.FirstTxRec()->Data()));
    // As with a copied channel configuration, 16 marks contents that still have to be written to
    // the device.
    EXPECT_EQ(dst.MemTx.State, 16);
    EXPECT_TRUE(dst.ZmenaZobrazeni);
}

TEST_F(DevSimilarTest, ACopyBetweenOneDevicesOwnLinksIsRefused) {
    TTOLKElement& device = *Add(Device(0xA40001));
    AddRecords(device, 2, 1, 0x3A0100);
    // The source is given as a channel and the destination as the device itself. The refusal must
    // therefore compare the devices behind them, not the two pointers passed in.
    similar.SetSource(device.ObjectOfIndex(0));
    similar.SetDest(&device);
    const std::string before = Records(device);
    EXPECT_FALSE(similar.IsCopyTxRecAble(true, "Window"));
    EXPECT_FALSE(similar.CopyTxRecProcess(false));
    EXPECT_EQ(Records(device), before);
}

TEST_F(DevSimilarTest, ACopyLeftPartialByScatteredRoomCountsWhatWasCopied) {
    TTOLKElement& src = *Add(Device(0xA40001));
    TTOLKElement& dst = *Add(Device(0xA40011, 4));
    AddRecords(src, 1, 2, 0x3A0100);
    // Blocks 1 and 3 hold locked links the user keeps: two free blocks, but not side by side.
    AddRecords(dst, 4, 1, 0x3A0200);
    // Addresses are in bytes, so 16 and 48 are blocks 1 and 3. The unlocked links in blocks 0 and
    // 2 are not neighbours, while the source record needs 32 bytes in one piece.
    for (TTOLKTxRec* r = dst.FirstTxRec(); r; r = r->Next()) r->SetLocked(r->Adresa == 16 || r->Adresa == 48);
    similar.SetSource(&src);
    similar.SetDest(&dst);
    // The preliminary check adds up blocks only: 4 minus 2 locked leaves 2, which is what the
    // record needs. It does not see that they are apart, so a true result here does not guarantee
    // a complete copy.
    ASSERT_TRUE(similar.IsCopyTxRecAble(false, "Window")) << "four blocks, two of them kept: room for two";
    // One answer for each locked link; No keeps the link.
    TestCtx().messages->answers = {mrNo, mrNo};
    EXPECT_FALSE(similar.CopyTxRecProcess(false));
    // A caller must look at the result and the counters after a copy: here one source record was
    // found and none could be placed.
    EXPECT_EQ(similar.ctrDestCount, 0);
    EXPECT_EQ(similar.ctrSourceCount, 1);
    EXPECT_EQ(TestCtx().messages->shown.size(), 2u) << "each locked link was asked about";
}

// The first half checks the wording for a destination without links, the second the wording with
// links to delete and the effect of the user's answer.
TEST_F(DevSimilarTest, TheLinkQuestion) {
    TTOLKElement& src = *Add(Device(0xA40001));
    TTOLKElement& dst = *Add(Device(0xB20002));
    AddRecords(src, 2, 1, 0x3A0100);
    similar.SetSource(&src);
    similar.SetDest(&dst);
    EXPECT_FALSE(similar.IsCopyTxRecAble(true, "Window")) << "the families differ";
    // Called directly, because IsCopyTxRecAble has just refused the pair; the question needs its
    // counts, here 2 new links and none to delete.
    ASSERT_TRUE(similar.CopyTxRecProcess(true));
    const std::string newCount = LngGetTextRepl(nullptr, "ControlTab/ReplaceLinksNewCnt", "%i", "2");
    // Only builds the request. The two messages counted at the end come from the two calls that
    // were given answers.
    const MessageRequest empty = similar.CopyTxRecQuestion();
    EXPECT_EQ(empty.caption, LngText(nullptr, "ControlTab/ReplaceLinksTitle") + " (A40001 >> B20002)");
    EXPECT_EQ(empty.text, newCount + "\r\n\r\n" + LngText(nullptr, "ControlTab/ReplaceLinks") + " " +
                              dst.Nazev(-1, true, false, false) + "\r\n" +
                              LngText(nullptr, "ControlTab/ReplaceLinksWith") + " " +
                              src.Nazev(-1, true, false, false) + "?")
        << "without links to delete the text starts with the new count";

    TTOLKElement& similarDst = *Add(Device(0xA40021));
    AddRecords(similarDst, 3, 1, 0x3A0200);
    similar.SetDest(&similarDst);
    // The answers are used up in order, No for the first call and Yes for the second. The source
    // stays set from above; only the destination was changed.
    TestCtx().messages->answers = {mrNo, mrYes};
    EXPECT_FALSE(similar.IsCopyTxRecAble(true, "Window")) << "only Yes";
    EXPECT_TRUE(similar.IsCopyTxRecAble(true, "Window"));
    ASSERT_EQ(TestCtx().messages->shown.size(), 2u);
    // Searching backwards from position 0 can match only at the start, so this checks the
    // beginning of the text: first the 3 links to be deleted, then the new count.
    EXPECT_EQ(TestCtx().messages->shown[1].text.rfind(
                  LngGetTextRepl(nullptr, "ControlTab/ReplaceLinksDelCnt", "%i", "3") + "\r\n" + newCount, 0),
              0u);
}

TEST_F(DevSimilarTest, DragSourcesAndTheSearch) {
    TDeviceTree tree;
    // Both tree sources share one tree and differ only in their names, so the name has to decide
    // between project and search. The second value is true for the grids.
    TDragControl search{&tree, false, "SearchTreeView", nullptr};
    TDragControl project{&tree, false, "ProjectTreeView", nullptr};
    TDragControl identGrid{nullptr, true, "IdentGrid", nullptr};
    TDragControl searchGrid{nullptr, true, "SearchGrid", nullptr};
    TDragControl otherGrid{nullptr, true, "VazbyGrid", nullptr};
    EXPECT_EQ(ddGetSenderType(project, 0xFFFF, true), 0);
    EXPECT_EQ(ddGetSenderType(search, 0xFFFF, true), 3);
    // The same grid with the same mask gives -1 or 0x100 depending on the last argument alone, so
    // callers must expect -1 as a result.
    EXPECT_EQ(ddGetSenderType(identGrid, 0xFFFF, true), -1);
    EXPECT_EQ(ddGetSenderType(identGrid, 0xFFFF, false), 0x100);
    EXPECT_EQ(ddGetSenderType(project, 2, false), 0);
    const struct {
        const TDragControl& source;
        bool fromSearch;
    } cases[] = {{search, true}, {identGrid, true}, {searchGrid, true}, {project, false}, {otherGrid, false}};
    for (const auto& c : cases) {
        similar.ddSource = c.source;
        EXPECT_EQ(similar.IsDDFromSearch(), c.fromSearch) << c.source.Name;
    }
    TTOLKElement& device = *Add(Device(0xA40001));
    // A grid has no tree node to ask, so what it offers for dragging is the entry of its row;
    // otherGrid keeps a null entry.
    searchGrid.RowEntry = &device;
    EXPECT_EQ(ddGetEIOClass(searchGrid, 0xFFFF, 0xF0F), &device) << "the search grid offers its row";
    EXPECT_EQ(ddGetEIOClass(otherGrid, 0xFFFF, 0xF0F), nullptr);
    // The device starts at 0xA40001 and has 4 channels, so 0xA40002 is one further on and selects
    // channel index 1. The device itself becomes the source element too.
    similar.SetSourceByID(0xA40002, true);
    EXPECT_EQ(similar.SourceObj, device.ObjectOfIndex(1)) << "an ID of the identification grid";
    EXPECT_EQ(similar.SourceElement, &device);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
