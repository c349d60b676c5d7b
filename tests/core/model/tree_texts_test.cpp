#include <gtest/gtest.h>

#include "core/model/element.h"
#include "core/model/firmware_flags.h"
#include "core/model/language.h"
#include "core/model/list_membership.h"
#include "core/model/lng_cache.h"
#include "tests/support/fake_ports.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// A device whose names are fixed, so that node texts can be compared.
class NamedDevice : public TTOLKElement {
public:
    std::string Nazev(int32_t LabelID, bool, bool, bool) override {
        return LabelID == -1 ? "Hall" : "out" + std::to_string(LabelID);
    }
};

std::unique_ptr<NamedDevice> Device(int objects, int32_t arrayIdent = laReal) {
    auto e = std::make_unique<NamedDevice>();
    e->ID = 0x9A9230;
    e->Platny = true;
    e->ArrayIdent = arrayIdent;
    e->CMDIMode = 0;
    e->IDNum = 1;
    e->ObjNum = static_cast<uint8_t>(objects);
    e->CheckObjectCount(true, true, false);
    return e;
}

}  // namespace

TEST(TreeTexts, PlaceTextFromThePlaceList) {
    auto& places = InstallFakeProjectPlaces();
    places.places = {{0x010000, "North wing"}, {0x010200, "Second floor"}, {0x010203, "Kitchen"}};
    TTOLKObjectInfo node;
    const struct {
        uint32_t place;
        uint8_t mask;
        int mode;
        std::string text;
        int32_t image;
    } cases[] = {
        {0x00000000, 0x70, 0, "-/-/-", 17},
        {0x05010203, 0x70, 0, "North wing/Second floor/Kitchen", 16},
        {0x05010203, 0xF0, 0, "Group5/North wing/Second floor/Kitchen", 16},
        {0x00010203, 0x80, 0, "Group0", 17},
        {0x00018200, 0x20, 0, "(-2)", 16},
        {0x00018000, 0x20, 0, "(128)", 16},
        {0x00010207, 0x30, 0, "Second floor/(7)", 16},
        // An empty room of a named floor is not taken for the floor, nor an empty floor for the section.
        {0x00010200, 0x10, 0, "-", 17},
        {0x00010003, 0x20, 0, "-", 17},
        {0x00030000, 0x40, 0, "(3)", 16},
        {0x00010200, 0x70, 1, "North wing/Second floor", 16},
        {0x00010203, 0x70, 2, "Kitchen", 16},
    };
    for (const auto& c : cases) {
        node.TreeCachePlaceID = c.place;
        int32_t image = -1;
        EXPECT_EQ(node.TreeCacheGenPlaceText(image, c.mask, c.mode), c.text) << std::hex << c.place;
        EXPECT_EQ(image, c.image) << std::hex << c.place;
    }
}

TEST(TreeTexts, GroupNodeTexts) {
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    Ctx().lngCache = std::make_unique<TLngCache>(100);
    TTOLKObjectInfo node;
    int32_t image = 0;
    node.EIOValue = 0x10C;
    node.TreeCacheType = 0x9A8021;
    EXPECT_TRUE(node.TreeCacheUpdate(-1));
    EXPECT_EQ(node.TreeCacheText, "9A8 / 21") << "hexadecimal forms for types without a text";
    EXPECT_EQ(node.TreeCacheImageIndex, 19);
    EXPECT_EQ(Ctx().lngCache->GetText(0x9A8000), "9A8");
    EXPECT_EQ(Ctx().lngCache->GetText(0x21), "21");
    Ctx().lngCache->AddText(0x9A0000, "Relays");
    node.TreeCacheType = 0x9A0121;
    EXPECT_EQ(node.TreeCacheGenText(image), "Relays / G121");
    EXPECT_EQ(image, 21);
    node.EIOValue = 0x104;
    EXPECT_EQ(node.TreeCacheGenText(image), "G121");
    node.EIOValue = 0x108;
    node.TreeCacheType = 0x02012000;
    EXPECT_EQ(node.TreeCacheGenText(image), "G2");
    node.TreeCacheType = 0x01010000;
    EXPECT_EQ(node.TreeCacheGenText(image), " DG1");
    node.EIOValue = 0x10C;
    node.TreeCacheType = 0x9A8A21;
    EXPECT_EQ(node.TreeCacheGenText(image), "9A8 / A21");
    // Families that share a type name read apart by the IDs they hold.
    node.EIOValue = 0x108;
    const std::string relay = LngTextDef(nullptr, "FC20", "");
    ASSERT_FALSE(relay.empty());
    ASSERT_EQ(LngTextDef(nullptr, "FC26", ""), relay) << "the case this guards: two families, one type name";
    node.TreeCacheType = 0x200000;
    EXPECT_EQ(node.TreeCacheGenText(image), relay + " (20xxxx)");
    node.TreeCacheType = 0x260000;
    EXPECT_EQ(node.TreeCacheGenText(image), relay + " (26xxxx)");
    node.TreeCacheType = 0x4E8000;
    EXPECT_EQ(node.TreeCacheGenText(image), LngTextDef(nullptr, "FC4E8", "") + " (4E8xxx)");
    node.EIOValue = 0x430;
    node.TreeCacheMask = 0;
    EXPECT_EQ(node.TreeCacheGenText(image), "-/-");
    EXPECT_EQ(image, 17);
    node.EIOValue = 1;
    EXPECT_EQ(node.TreeCacheGenText(image), "?_01_?");
    EXPECT_FALSE(node.TreeCacheUpdate(-3));
}

TEST(TreeTexts, DeviceStateImages) {
    const struct {
        int32_t arrayIdent, cmdiMode, lastState;
        TCMDIState cmdi;
        int32_t state;
    } cases[] = {
        {laReal, 0, 0, stCMDIOff, 0},       {laReal, 0, 8, stCMDIOff, 2},
        {laReal, 0, 0x12, stCMDIOff, 5},    {laReal, 0, 0x09, stCMDIOff, 3},
        {laReal, 0, 0x100, stCMDIOff, 6},   {laReal, 0, 8, stCMDILost, 6},
        {laReal, 0, 8, stCMDIDeviceLock, 11}, {laReal, 0, 8, stCMDIActiveMenu, 10},
        {laReal, 0, 8, stCMDIBadPass, 9},   {laReal, 2, 0x12, stCMDILost, 2},
        // A session that left a memory unread: the failure mark, though what was read is read.
        {laReal, 0, 8, stCMDINotRead, 6},
        {laReal, 1, 8, stCMDIOff, 0},       {laVirtual, 0, 8, stCMDIOff, 1},
        {laProject4, 0, 8, stCMDIOff, 4},   {laProject8, 0, 8, stCMDIOff, -1},
    };
    for (const auto& c : cases) {
        auto e = Device(1, c.arrayIdent);
        e->CMDIMode = c.cmdiMode;
        e->LastElementState = c.lastState;
        e->CMDIState = c.cmdi;
        ASSERT_TRUE(e->TreeCacheUpdate(-1));
        EXPECT_EQ(e->TreeCacheStateIndex, c.state) << c.arrayIdent << "/" << c.cmdiMode << "/" << c.lastState;
    }
}

TEST(TreeTexts, DeviceAndObjectNodes) {
    auto e = Device(2);
    e->ID = 0x9A9230;
    e->Umisteni.Enabled = true;
    e->Umisteni.Section = 1;
    e->Umisteni.Floor = 2;
    e->Umisteni.Room = 3;
    e->Umisteni.DefGroup = 0x04;
    e->Umisteni.UserGroup = 0x0102;
    e->MemBase.Mem[28] = 5;
    e->LastElementState = 8;
    e->ObjectOfIndex(0)->ObjType = 0x21;
    e->ObjectOfIndex(0)->MemConfig = {0x21, 0x90};
    e->ObjectOfIndex(1)->LastObjectState = 0x02;
    EXPECT_TRUE(e->TreeCacheUpdate(-1));
    EXPECT_EQ(e->TreeCacheText, "Hall");
    EXPECT_EQ(e->TreeCacheImageIndex, 19);
    EXPECT_EQ(e->TreeCachePlaceID, 0x05010203u);
    EXPECT_EQ(e->TreeCacheGroups, 0x010204u);
    EXPECT_EQ(e->TreeCacheType, 0x9A8000u);
    EXPECT_EQ(e->TreeCacheStateIndex, 2);
    TTOLKObject* o0 = e->ObjectOfIndex(0);
    EXPECT_EQ(o0->TreeCacheText, "out0");
    EXPECT_EQ(o0->TreeCacheType, 0x9A8021u);
    EXPECT_EQ(o0->TreeCacheImageIndex, 40);
    EXPECT_EQ(o0->TreeCacheStateIndex, 2);
    EXPECT_EQ(e->ObjectOfIndex(1)->TreeCacheStateIndex, 3) << "the object's own state decides";
    EXPECT_EQ(e->ObjectOfIndex(1)->TreeCacheImageIndex, 41);

    // A device heard in a search shows its answer flags.
    e->ArrayIdent = laSearch200;
    e->MemBase.Mem.resize(30, 0);
    e->MemBase.Mem[26] = 0x20;  // little-endian value with bit $20 and without bit $10
    EXPECT_TRUE(e->TreeCacheUpdate(-1));
    EXPECT_EQ(e->TreeCacheImageIndex, 36);
    EXPECT_EQ(e->TreeCacheStateIndex, -1);
    EXPECT_EQ(o0->TreeCacheImageIndex, 3);
    e->CMDIMode = cmdiTxOnly;
    e->TreeCacheUpdate(-1);
    EXPECT_EQ(e->TreeCacheImageIndex, 19);
    EXPECT_FALSE(e->TreeCacheUpdate(-3));
    EXPECT_TRUE(e->TreeCacheUpdate(-2));
    EXPECT_EQ(e->TreeCacheText, "");
}

TEST(TreeTexts, RetranslatorObjectNode) {
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    auto e = Device(1);
    e->FWAbleFnc = fwRetr;
    e->MemBase.Mem[29] = 0x42;
    e->MemBase.Mem[30] = 0x12;
    e->MemBase.Mem[31] = 0x01;
    auto retr = std::make_unique<TTOLKObject>();
    retr->Parent = e.get();
    retr->ObjType = 15;
    retr->Index = kRetranslatorObjectIndex;
    retr->MemConfig = {0, 0x80};
    e->VirtObjects = std::move(retr);
    e->TreeCacheUpdate(-1);
    EXPECT_EQ(e->VirtObjects->TreeCacheText, LngText(nullptr, "RetrSens/TxFnc01") + " 144/" + LngText(nullptr, "RetrSens/Retr1"));
    EXPECT_EQ(e->VirtObjects->TreeCacheImageIndex, 42);
    EXPECT_EQ(e->VirtObjects->TreeCacheStateIndex, -1);
}

TEST(TreeTexts, EditPlaceMarksTheProjectChanged) {
    auto& places = InstallFakeProjectPlaces();
    auto& workspace = InstallRecordingWorkspacePort();
    auto e = Device(1);
    EXPECT_EQ(e->EditPlace(0), 1);
    EXPECT_EQ(workspace.sent, std::vector<int32_t>{0});
    places.dialogResult = 2;
    EXPECT_EQ(e->ObjectOfIndex(0)->EditPlace(0), 2);
    EXPECT_EQ(workspace.sent.size(), 1u);
    TTOLKObjectInfo group;
    group.EIOValue = 0x430;
    EXPECT_EQ(group.EditPlace(0), 0);
    EXPECT_EQ(places.edited.size(), 2u);
}

}  // namespace VORNA_UNITY_ID
