/*
 * Checks the logic behind a link panel without building its controls. TxRecNew writes a fresh
 * transmitter half, bytes 0-6 of a link record, from a channel's ID and group. A panel takes a
 * working copy of its record when it is constructed, and TxRecUpdate writes that copy back or
 * starts a new half for another target. The panel also forms condition captions, the change event
 * and a debug dump from its state. The last tests cover scaling by screen resolution and the
 * search for a default picture on disk.
 */
#include "core/setup/uni_sens_grafika.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <vector>

#include "core/app/app_setup_record.h"
#include "core/model/program_context.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/temp_folder.h"

namespace VORNA_UNITY_ID {

namespace {

// The panel without controls: what it shows is recorded, control texts come from a table.
class PanelModel final : public TUniSensGrafika {
public:
    using TUniSensGrafika::TUniSensGrafika;
    int32_t SetSensType(int32_t aSensType, const std::string& aLngPath) override {
        SensType = static_cast<uint32_t>(aSensType);
        LngPath = aLngPath;
        return aSensType;
    }
    int32_t Show(int32_t) override {
        Init = false;
        return 0;
    }
    std::map<TSensControl, std::string> texts;
    std::vector<std::string> captions;

protected:
    // A control missing from the table answers with the base class's text, so a test can check the
    // first captions by leaving the table empty.
    std::string ControlText(TSensControl control) const override {
        auto it = texts.find(control);
        return it != texts.end() ? it->second : TUniSensGrafika::ControlText(control);
    }
    void SetGroupCaption(const std::string& caption) override { captions.push_back(caption); }
};

// Copies bytes 0-6: the ID in 0-2, flags and group in 3, the condition in 4-6. Byte 7 is left out
// because it belongs to the receiver.
std::vector<uint8_t> Half(const TTOLKTxRec* r) { return {r->Data(), r->Data() + 7}; }

class SensPanel : public SensTexts {
protected:
    // The device must stay declared first: members are initialised in this order, and both
    // pointers below are obtained through it.
    std::unique_ptr<SensTestDevice> device = MakeSensDevice(2);
    TTOLKObject* channel = device->ObjectOfIndex(1);
    TTOLKTxRec* record = device->NewTxRec(16, 0);
};

TEST_F(SensPanel, NewLinkDefaultConditionByGroup) {
    // The result is the group itself, or -1 for a group without a default; such a row still
    // expects the ID, the group and a zero condition in the record. The ID 0x040000 changes group
    // 0's first condition byte from 0x0F to 0x08, and the first object's type changes group 4's
    // from 0x80 to 0x0C.
    const struct {
        int group;
        int32_t objectID;  // 0: the channel's own
        int32_t firstObjectType;
        int32_t result;
        std::vector<uint8_t> condition;
    } cases[] = {
        {0, 0, 0, 0, {0x0F, 0xFF, 0xFF}},     {0, 0x040000, 0, 0, {0x08, 0xFF, 0xFF}},
        {1, 0, 0, 1, {0x0F, 0, 0}},           {2, 0, 0, 2, {0x0F, 0xFF, 0xFF}},
        {3, 0, 0, 3, {0x0F, 0, 0}},           {4, 0, 0, 4, {0x80, 0, 0}},
        {4, 0, 1, 4, {0x0C, 0, 0}},           {5, 0, 0, 5, {0, 0, 0}},
        {5, 0, 1, 5, {0x80, 0, 0}},           {6, 0, 1, 6, {0x80, 0, 0}},
        {7, 0, 1, 7, {0x80, 0, 0}},           {9, 0, 0, 9, {0xFF, 0xFF, 0xFF}},
        {14, 0, 0, 14, {0xFF, 0xFF, 0xFF}},   {13, 0, 0, 13, {0, 0, 0}},
        {8, 0, 0, -1, {0, 0, 0}},             {10, 0, 0, -1, {0, 0, 0}},
        {11, 0, 0, -1, {0, 0, 0}},            {12, 0, 0, -1, {0, 0, 0}},
        {15, 0, 0, -1, {0, 0, 0}},
    };
    const int32_t ownID = channel->ID;
    for (const auto& c : cases) {
        channel->MemConfig = {static_cast<uint8_t>(c.group), 0x90};
        channel->ID = c.objectID ? c.objectID : ownID;
        device->ObjectOfIndex(0)->ObjType = c.firstObjectType;
        // The filler makes untouched bytes visible: expected zeros must really have been written,
        // and byte 7 must still read 0x5A.
        std::fill(record->Data(), record->Data() + 16, 0x5A);
        ASSERT_EQ(TUniSensGrafika::TxRecNew(channel, record), c.result) << c.group;
        // The ID goes in highest byte first, and byte 3 joins 0xB0 with the group: group 14 gives
        // 0xBE.
        std::vector<uint8_t> expected{static_cast<uint8_t>(channel->ID >> 16), static_cast<uint8_t>(channel->ID >> 8),
                                      static_cast<uint8_t>(channel->ID), static_cast<uint8_t>(0xB0 | c.group)};
        expected.insert(expected.end(), c.condition.begin(), c.condition.end());
        EXPECT_EQ(Half(record), expected) << "group " << c.group << " first object type " << c.firstObjectType;
        EXPECT_EQ(record->Data()[7], 0x5A) << "the receiver's half is left alone";
    }
}

TEST_F(SensPanel, NewLinkRefusesWhatItCannotFill) {
    channel->MemConfig = {0, 0x90};
    EXPECT_EQ(TUniSensGrafika::TxRecNew(nullptr, record), -2);
    EXPECT_EQ(TUniSensGrafika::TxRecNew(channel, nullptr), -2);
    channel->MemConfig.clear();
    EXPECT_EQ(TUniSensGrafika::TxRecNew(channel, record), -2) << "a channel without group";

    // A detached record of five bytes has no room for the transmitter half.
    channel->MemConfig = {0, 0x90};
    TTOLKTxRec shortRecord;
    shortRecord.SetOwnData({1, 2, 3, 4, 5});
    EXPECT_EQ(TUniSensGrafika::TxRecNew(channel, &shortRecord), -2);
    // The bytes are compared as well as the result, because a refused record must not be left half
    // filled.
    EXPECT_EQ(std::vector<uint8_t>(shortRecord.Data(), shortRecord.Data() + 5), (std::vector<uint8_t>{1, 2, 3, 4, 5}));
}

TEST_F(SensPanel, WorkingCopyIsWrittenBackKeepingTheRecordFlags) {
    channel->MemConfig = {0, 0x90};
    TUniSensGrafika::TxRecNew(channel, record);
    record->Data()[3] = 0xD0;  // enabled, locked, acknowledged; group 0
    record->Data()[7] = 0x77;
    PanelModel panel(channel, record);
    EXPECT_TRUE(panel.Init);
    EXPECT_TRUE(panel.ShowWarning);
    EXPECT_EQ(panel.ActTxRecData[3], 0xD0);
    EXPECT_EQ(panel.ActTxRecData[7], 0x77);
    EXPECT_EQ(panel.ActTxRecData[8], 0) << "only bytes 0-7 are taken";

    panel.ActTxRecData[3] = 0x20;  // the copy's flags are not the record's
    panel.ActTxRecData[4] = 0x1A;
    panel.ActTxRecData[5] = 0x12;
    panel.ActTxRecData[6] = 0x34;
    panel.ActTxRecData[7] = 0x99;
    // The result is 1 when the working copy is written back and 0 otherwise, even if a new half
    // was made instead.
    EXPECT_EQ(panel.TxRecUpdate(nullptr, nullptr), 1) << "null stands for the panel's own";
    EXPECT_EQ(Half(record), (std::vector<uint8_t>{panel.ActTxRecData[0], panel.ActTxRecData[1],
                                                 panel.ActTxRecData[2], 0xD0, 0x1A, 0x12, 0x34}));
    EXPECT_EQ(record->Data()[7], 0x77) << "byte 7 is the receiver's";

    // Another record, or another object, gets a new transmitter half; the copy is not written.
    TTOLKTxRec* other = device->NewTxRec(16, 0);
    EXPECT_EQ(panel.TxRecUpdate(channel, other), 0);
    EXPECT_EQ(other->Data()[4], 0x0F);
    EXPECT_EQ(record->Data()[4], 0x1A);
    TTOLKObject* otherChannel = device->ObjectOfIndex(0);
    otherChannel->MemConfig = {2, 0x90};
    // The null record is the panel's own, which is now filled anew for the other channel: byte 3
    // goes from 0xD0 to 0xB0 | 2, so the flags kept above are replaced too.
    EXPECT_EQ(panel.TxRecUpdate(otherChannel, nullptr), 0);
    EXPECT_EQ(record->GetID(), otherChannel->ID);
    EXPECT_EQ(record->Data()[3], 0xB2);

    PanelModel empty;
    EXPECT_EQ(empty.ActTxRecData, (std::array<uint8_t, 11>{})) << "no record: a zero copy";
    EXPECT_EQ(empty.TxRecUpdate(nullptr, nullptr), 0) << "nothing to write into";
}

TEST_F(SensPanel, ChangeEventAndDebugCaption) {
    channel->MemConfig = {0, 0x90};
    channel->ID = 0x9A1231;
    TUniSensGrafika::TxRecNew(channel, record);
    PanelModel panel(channel, record);
    panel.SetSensType(0x4F00, "Base/Sens/");
    int group = 0;
    panel.SensGroup = &group;
    panel.SensUniType = 0x7F000011;
    panel.SensBtn = 0x2A;
    struct Event {
        void* sender;
        int32_t input, buttons;
        TUniSensGrafika* panel;
    };
    std::vector<Event> events;
    device->SensOnChange = [&](void* sender, int32_t input, int32_t buttons, TUniSensGrafika* p) {
        events.push_back({sender, input, buttons, p});
    };

    panel.DoSensChange();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].sender, &group);
    EXPECT_EQ(events[0].input, 0x7F000011);
    EXPECT_EQ(events[0].buttons, 0x2A);
    EXPECT_EQ(events[0].panel, &panel);

    // The seven bytes are the panel's copy of what TxRecNew wrote: ID 9A 12 31, B0 for group 0,
    // then the condition 0F FF FF.
    const std::string dump = "*TxRec[]= 9A 12 31 B0 0F FF FF, SensUniType= 7F000011, SensBtn= 2A     (SensType= 00004F00)";
    // Each change sets the caption, if only to empty text, so an old dump disappears. With the
    // debug view on but the switch off nothing shows; the first double click turns the switch on
    // and the dump appears. The second, made while the debug view is off, still turns the switch
    // off, so the last caption is empty.
    Ctx().appSetup.VazbyDebug = true;
    panel.DoSensChange();
    panel.GroupDblClick();
    panel.DoSensChange();
    Ctx().appSetup.VazbyDebug = false;
    panel.DoSensChange();
    panel.GroupDblClick();
    Ctx().appSetup.VazbyDebug = true;
    panel.DoSensChange();
    EXPECT_EQ(panel.captions, (std::vector<std::string>{"", "", dump, "", ""}))
        << "the dump needs both the debug view and the group's switch";

    // Without a handler or an object a change raises no event, so the count stays at five. The
    // handler also refers to the local events list, which ends before the fixture's device does.
    device->SensOnChange = nullptr;
    panel.DoSensChange();
    PanelModel detached(nullptr, nullptr);
    detached.DoSensChange();
    EXPECT_EQ(events.size(), 5u);
}

TEST_F(SensPanel, ConditionCaptions) {
    channel->MemConfig = {0, 0x90};
    PanelModel panel(channel, nullptr);
    // Made-up words, so that a result shows whether its caption came from a control or from the
    // language texts.
    panel.texts = {{TSensControl::BSOn1Box, "on1"},        {TSensControl::BSOff1Box, "off1"},
                   {TSensControl::BSOn2Box, "on2"},        {TSensControl::BSOff2Box, "off2"},
                   {TSensControl::P0Ch1Radio, "first"},    {TSensControl::P0Ch2Radio, "second"},
                   {TSensControl::P0StateRadio, "states"}, {TSensControl::P0ConvertCombo, "range"}};
    auto bs = [](const char* key) { return BaseSens(std::string("BS/") + key); };
    // The type and byte 4 decide the wording, and the index picks the item asked for; negative
    // indexes reach the radio and combo captions. 0x8F04 with 0x90 gives "first" for -2 and
    // "second" for -3, while 0x8F07 with 0xC0 gives them the other way round. An index that has no
    // caption gives empty text.
    const struct {
        int32_t sensType;
        uint8_t byte4;
        int32_t index;
        std::string text;
    } cases[] = {
        {0x4F00, 0x0A, 9, bs("TopLeft") + "," + bs("BottomRight")},
        {0x4F00, 0x1A, 8, bs("BottomLeft")},  // inversion: the pair's other item
        {0x4F00, 0x25, 8, bs("BottomHalf")},  // compliance: only index 8, the condition's mask
        {0x4F00, 0x25, 4, ""},
        {0x4F00, 0x3F, 8, ""},
        {0x8F04, 0x4A, 8, BaseSens("P0/CSOn1")},
        {0x8F04, 0x0F, 3, ""},
        {0x8F04, 0x0F, 8, ""},  // both halves of contact 2 already in the condition
        {0x8F04, 0x04, 1, "on1 & off2"},
        {0x8F04, 0x04, 8, "on1"},
        {0x8F04, 0x14, 2, "on1 & off2"},  // inverted: on 2 reads as off 2
        {0x8F04, 0x00, 0, ""},
        {0x8F04, 0x01, 4, "off1 & on2"},
        {0x8F04, 0x03, 4, ""},
        {0x8F04, 0x02, -1, "range"},
        {0x8F04, 0x02, -2, ""},
        {0x8F04, 0x50, -1, "states"},
        {0x8F04, 0x50, -2, ""},
        {0x8F04, 0x90, -2, "first"},
        {0x8F04, 0x90, -3, "second"},
        {0x8F07, 0xC0, -2, "second"},
        {0x8F07, 0xC0, -3, "first"},
        {0x0F05, 0x00, -1, "states"},
        {0x0F05, 0x00, -3, "first"},
        {0x0F06, 0x00, -3, "second"},
        {0x0F06, 0x40, -1, "states"},
        {0x0F06, 0x40, -2, ""},
        {0x0F05, 0x90, -1, "range"},
        {0x0F05, 0x90, 8, ""},
        {0x4F00, 0x00, -1, ""},
        {0x112E009, 0x00, -1, ""},
        {0x8F04, 0x90, -4, ""},
        {0x4F00, 0x00, 16, ""},
    };
    for (const auto& c : cases) {
        panel.SetSensType(c.sensType, "Base/Sens/");
        panel.ActTxRecData[4] = c.byte4;
        EXPECT_EQ(panel.GetSensText(c.index), c.text) << std::hex << c.sensType << " " << int(c.byte4) << std::dec
                                                      << " index " << c.index;
    }
    PanelModel bare(channel, nullptr);
    bare.SetSensType(0x8F04, "Base/Sens/");
    bare.ActTxRecData[4] = 0x04;
    EXPECT_EQ(bare.GetSensText(1), bs("CSOn1") + " & " + bs("CSOff2")) << "the boxes' first captions";
    PanelModel noObject(nullptr, nullptr);
    noObject.SetSensType(0x4F00, "Base/Sens/");
    EXPECT_EQ(noObject.GetSensText(8), "");
}

TEST_F(SensPanel, DpiScale) {
    PanelModel panel;
    EXPECT_EQ(panel.ScaleDpi(20), 20);
    // 144 is one and a half times the usual 96 dpi, hence 150 percent: 20 becomes 30, and 7
    // becomes 10.5, which gives 10 and not 11.
    panel.UpdateDpiScale(144);
    EXPECT_EQ(panel.hDPIscale, 150);
    EXPECT_EQ(panel.defDeltaTopBox, 30);
    EXPECT_EQ(panel.defDeltaTopCombo, 45);
    EXPECT_EQ(panel.ScaleDpi(7), 10);
}

TEST_F(SensPanel, DefaultPictureIsTheFirstExistingCandidate) {
    TempFolder folder;
    Ctx().programFolder = folder.Path().string();
    const auto img = folder.Path() / "Img";
    // Ordered from first choice to last. All the files exist at the start and the one just found
    // is removed, so each step shows which name comes next.
    const std::vector<std::string> order = {"ID/123456.bmp", "Z5_12V03.bmp", "Z9_12V03.bmp", "Z5_12.bmp",
                                            "Z9_12.bmp",     "Z8_12.bmp",    "Z7_12.bmp"};
    EXPECT_EQ(TUniSensGrafika::GetDefImgFile(0x123456, true, 3), "") << "nothing there";
    for (const auto& name : order) TempFolder::WriteFile((img / name).string(), "BM");
    for (const auto& name : order) {
        EXPECT_EQ(TUniSensGrafika::GetDefImgFile(0x123456, true, 3), (img / name).string());
        std::filesystem::remove(img / name);
    }

    // Variant 0 skips the variant names; the other system's picture only on request.
    for (const char* name : {"Z5_12V00.bmp", "Z9_12V00.bmp", "Z7_12.bmp"}) TempFolder::WriteFile((img / name).string(), "BM");
    // The V00 files show that variant 0 does not match them. With bit 15 of the ID clear,
    // Z7_12.bmp belongs to the other system, so it is found only when the flag is true.
    EXPECT_EQ(TUniSensGrafika::GetDefImgFile(0x123456, false, 0), "");
    EXPECT_EQ(TUniSensGrafika::GetDefImgFile(0x123456, true, 0), (img / "Z7_12.bmp").string());
    // Bit 15 of the ID: the Z7 pictures are the family's own, Z9 the other's.
    EXPECT_EQ(TUniSensGrafika::GetDefImgFile(0x12B456, false, 0), (img / "Z7_12.bmp").string());
    TempFolder::WriteFile((img / "Z9_12.bmp").string(), "BM");
    std::filesystem::remove(img / "Z7_12.bmp");
    EXPECT_EQ(TUniSensGrafika::GetDefImgFile(0x12B456, false, 0), "");
    EXPECT_EQ(TUniSensGrafika::GetDefImgFile(0x12B456, true, 0), (img / "Z9_12.bmp").string());
    std::filesystem::create_directories(img / "Z8_12.bmp");
    EXPECT_EQ(TUniSensGrafika::GetDefImgFile(0x12B456, false, 0), "") << "a folder is no picture";
    // 0xC12356 is looked up as 123F56: the leading C goes and an F comes in before the last two
    // digits.
    TempFolder::WriteFile((img / "ID/123F56.bmp").string(), "BM");
    EXPECT_EQ(TUniSensGrafika::GetDefImgFile(0xC12356, false, 0), (img / "ID/123F56.bmp").string())
        << "a planned device's ID is taken in its full form";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
