// Labels and placements in the name memory's 32-byte slots, and type names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/init_element.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/list_membership.h"
#include "core/model/name_slot.h"
#include "core/platform/code_page.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

constexpr int kObjects = 4;

// A device with four objects whose name memory holds `slots` slots (the device's and
// the first slots - 1 objects').
std::unique_ptr<TTOLKElement> Device(int slots = kObjects + 1, const LanguageDocument* doc = nullptr) {
    auto e = std::make_unique<TTOLKElement>(doc);
    e->ID = 0x9A1230;
    e->Platny = true;
    e->ArrayIdent = laReal;
    e->CMDIMode = cmdiNormal;
    e->IDNum = kObjects;
    e->ObjNum = kObjects;
    e->CheckObjectCount(true, true, false);
    e->MemOBJName.Mem.assign(static_cast<size_t>(slots) * kNameSlotSize, 0);
    e->MemOBJName.Length = slots * kNameSlotSize;
    return e;
}

std::vector<uint8_t> Slot(const TTOLKElement& e, int labelID) {
    const auto begin = e.MemOBJName.Mem.begin() + (labelID + 1) * kNameSlotSize;
    return {begin, begin + kNameSlotSize};
}

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TTOLKPlace Place() {
    TTOLKPlace p;
    p.Enabled = true;
    p.Section = 2;
    p.Floor = 130;
    p.Room = 5;
    p.Cabinet = true;
    p.Col = 3;
    p.Row = 4;
    p.DefGroup = 0x81;
    p.UserGroup = 0x1234;
    return p;
}

const std::vector<uint8_t> kPlaceSlotBytes = {0x02, 0x82, 0x85, 0x34, 0x81, 0x34, 0x12};

}  // namespace

// Each label is stored in the first code page that holds it and reads back unchanged,
// with and without a placement in its slot.
TEST(ElementNames, LabelsRoundTripInTheCodePageTheyNeed) {
    struct Case {
        const char* label;
        const char* systemPage;
        int codePageByte;  // 0: none, the system code page
    };
    const Case cases[] = {
        {"Kuchyň přízemí", "windows-1250", 0},
        {"Kuchyň přízemí", "windows-1252", 226},
        {"Dětský pokoj", "WINDOWS-1250", 0},
        {"Кабинет", "windows-1250", 227},
        {"Кухня", "windows-1250", 1},  // я is $FF in windows-1251, which would end the label
        {"Κουζίνα", "windows-1250", 229},
        {"Vėjų kambarys", "windows-1250", 233},
        {"Žluťoučký кот", "windows-1250", 1},
        {"Kuchyň 厨房", "windows-1252", 1},
    };
    for (const bool withPlace : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.label) + " / " + c.systemPage + (withPlace ? " / placed" : ""));
            Ctx().ansiCodePage = c.systemPage;
            auto e = Device();
            if (withPlace) {
                ASSERT_EQ(e->NastavUmisteni(1, Place()), 3 * kNameSlotSize);
            }
            ASSERT_EQ(e->NastavNazev(1, c.label), 3 * kNameSlotSize);
            const std::vector<uint8_t> slot = Slot(*e, 1);
            size_t text = withPlace ? 8 : 1;
            std::string stored;
            if (c.codePageByte == 0) {
                EXPECT_EQ(slot[0] & kNameFlagCodePage, 0);
                stored = Utf8ToCodePage(c.label, c.systemPage);
            } else {
                EXPECT_EQ(slot[0] & kNameFlagCodePage, kNameFlagCodePage);
                EXPECT_EQ(slot[text], c.codePageByte);
                ++text;
                stored = c.codePageByte == 1 ? std::string(c.label)
                                             : Utf8ToCodePage(c.label, CodePageName(c.codePageByte + 1024));
            }
            EXPECT_EQ(std::vector<uint8_t>(slot.begin() + static_cast<long>(text),
                                           slot.begin() + static_cast<long>(text + stored.size())),
                      Bytes(stored));
            EXPECT_EQ(slot[text + stored.size()], 0) << "the rest of the slot is cleared";
            EXPECT_EQ(e->Nazev(1, false, false, false), c.label);
            if (withPlace) {
                EXPECT_EQ(std::vector<uint8_t>(slot.begin() + 1, slot.begin() + 8), kPlaceSlotBytes);
                EXPECT_EQ(slot[0] & kNameFlagPlace, kNameFlagPlace);
            }
        }
    }
}

// Plain ASCII labels skip the converter where the code page maps ASCII to itself; the text is
// what the converter gives, in every code page a slot can name.
TEST(ElementNames, AsciiLabelsReadAsTheConverterReadsThem) {
    const std::string ascii = "Hall 1+2 \\ ~\x01\x1F\x7F";
    const std::vector<uint8_t> bytes(ascii.begin(), ascii.end());
    std::vector<uint8_t> withPage = bytes;
    withPage.insert(withPage.begin(), 0);
    for (const char* systemPage : {"windows-1250", "WINDOWS-1252", "UTF-8", "UTF-7", "SHIFT_JIS", "no-such-page"}) {
        Ctx().ansiCodePage = systemPage;
        EXPECT_EQ(DecodeLabel(bytes, false), CodePageToUtf8(ascii, systemPage)) << systemPage;
        for (const int pageByte : {0, 1, 226, 230, 234, 235}) {
            withPage[0] = static_cast<uint8_t>(pageByte);
            EXPECT_EQ(DecodeLabel(withPage, true), CodePageToUtf8(ascii, CodePageOfByte(static_cast<uint8_t>(pageByte))))
                << systemPage << " " << pageByte;
        }
    }
    Ctx().ansiCodePage = "windows-1250";
    EXPECT_EQ(DecodeLabel(bytes, false), ascii);
}

TEST(ElementNames, SlotWithoutCodePageIsReadInTheSystemPage) {
    auto e = Device();
    ASSERT_GT(e->NastavNazev(-1, "Obývák"), 0);
    EXPECT_EQ(e->MemOBJName.Mem[0], 0) << "no code-page byte on a windows-1250 system";
    EXPECT_EQ(e->MemOBJName.Mem[3], 0xFD);  // ý in windows-1250
    Ctx().ansiCodePage = "windows-1251";
    EXPECT_EQ(e->Nazev(-1, false, false, false), "Obэvбk");
}

TEST(ElementNames, WritingMarksTheNameMemory) {
    auto e = Device();
    e->MemOBJName.State = msRead;
    e->MemOBJName.Mem[kNameSlotSize] = 0x41;  // other flag bits are kept
    ASSERT_GT(e->NastavNazev(0, "Hall"), 0);
    EXPECT_EQ(e->MemOBJName.State, msChange);
    EXPECT_TRUE(e->ZmenaZobrazeni);
    EXPECT_EQ(Slot(*e, 0)[0], 0x41);
    EXPECT_EQ(e->Nazev(0, true, true, false), "9A1230 - Hall");

    auto txOnly = Device();
    txOnly->CMDIMode = cmdiTxOnly;
    ASSERT_GT(txOnly->NastavNazev(0, "Hall"), 0);
    EXPECT_EQ(txOnly->MemOBJName.State, msRead) << "a transmit-only device keeps its labels in the project";

    ASSERT_GT(e->NastavNazev(0, ""), 0);
    EXPECT_EQ(Slot(*e, 0), std::vector<uint8_t>({0x41, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(e->Nazev(0, true, false, false), "Kanal 1");
    EXPECT_EQ(e->Nazev(0, false, false, false), "");
}

TEST(ElementNames, SlotsOutsideTheImageAreNotUsed) {
    auto e = Device(3);  // slots of the device and objects 0 and 1
    e->MemOBJName.Mem.resize(4 * kNameSlotSize);
    const std::vector<uint8_t> before = e->MemOBJName.Mem;
    EXPECT_EQ(e->NastavNazev(2, "Hall"), -1) << "slot 3 lies beyond Length";
    EXPECT_EQ(e->NastavUmisteni(2, Place()), -1);
    EXPECT_EQ(e->NastavNazev(7, "Hall"), -1) << "no such object";
    EXPECT_EQ(e->MemOBJName.Mem, before);
    EXPECT_EQ(e->MemOBJName.State, 0);
    EXPECT_EQ(e->Nazev(2, true, false, false), "Kanal 3");
    EXPECT_EQ(e->Nazev(5, true, false, false), "Kanal 6") << "default names also beyond ObjNum";
    int32_t start = 0;
    EXPECT_EQ(e->ObjNameAnalyse(2, start), -1);
    e->MemOBJName.Length = 4 * kNameSlotSize;
    e->MemOBJName.Mem.resize(3 * kNameSlotSize + 31);
    EXPECT_EQ(e->ObjNameAnalyse(2, start), -1) << "the slot must lie inside the bytes too";
}

// Decoding and writing placements; objects without their own take the device's.
TEST(ElementNames, Placements) {
    auto e = Device();
    ASSERT_GT(e->NastavNazev(-1, "Obývák"), 0);
    ASSERT_EQ(e->NastavUmisteni(-1, Place()), kNameSlotSize);
    EXPECT_EQ(e->MemOBJName.Mem[0], kNameFlagPlace);
    EXPECT_EQ(e->Nazev(-1, false, false, false), "Obývák");
    const TTOLKPlace& dev = e->Umisteni;
    EXPECT_TRUE(dev.Enabled);
    EXPECT_FALSE(dev.Channel);
    EXPECT_EQ(dev.Section, 2);
    EXPECT_EQ(dev.Floor, 130);
    EXPECT_EQ(dev.Room, 5);
    EXPECT_TRUE(dev.Cabinet);
    EXPECT_EQ(dev.Col, 3);
    EXPECT_EQ(dev.Row, 4);
    EXPECT_EQ(dev.DefGroup, 0x81);
    EXPECT_EQ(dev.UserGroup, 0x1234);

    // The device's write refreshes every object: object 2 inherits.
    const TTOLKPlace& inherited = e->ObjectOfIndex(2)->PlaceData;
    EXPECT_FALSE(inherited.Enabled);
    EXPECT_TRUE(inherited.Channel);
    EXPECT_EQ(inherited.Section, 2);
    EXPECT_EQ(inherited.Floor, 130);
    EXPECT_EQ(inherited.Room, 5);

    TTOLKPlace own;
    own.Enabled = true;
    own.Section = 7;
    ASSERT_GT(e->NastavUmisteni(2, own), 0);
    EXPECT_TRUE(inherited.Enabled);
    EXPECT_EQ(inherited.Section, 7);
    EXPECT_EQ(inherited.Floor, 0);

    // Removing the device's placement gives the label its bytes back.
    TTOLKPlace none;
    EXPECT_EQ(e->NastavUmisteni(-1, none), -1);
    EXPECT_EQ(e->MemOBJName.Mem[0], 0);
    EXPECT_EQ(e->Nazev(-1, false, false, false), "Obývák");
    EXPECT_FALSE(e->Umisteni.Enabled);
    EXPECT_EQ(e->Umisteni.Section, 0);
    e->ObjectOfIndex(1)->PlaceData.Section = 99;
    e->UpdateUmisteni();
    EXPECT_EQ(e->ObjectOfIndex(1)->PlaceData.Section, 0);

    // Clearing a placement that is not there leaves the slot as it is.
    const std::vector<uint8_t> before = Slot(*e, -1);
    EXPECT_EQ(e->NastavUmisteni(-1, none), -1);
    EXPECT_EQ(Slot(*e, -1), before);

    EXPECT_EQ(e->GetUmisteni(9, true), nullptr);
}

// Inserting a placement takes seven bytes from the label; labels are never left with a
// broken character, neither then nor when a long label is cut at the slot end.
TEST(ElementNames, LabelsAreCutAtCharacterBoundaries) {
    auto e = Device();
    const std::string single = "Abcdefghijklmnopqrstuvwxyz01234";  // 31 characters, windows-1250, no byte
    ASSERT_GT(e->NastavNazev(0, single + "567"), 0);
    EXPECT_EQ(e->Nazev(0, false, false, false), single) << "cut at the slot end";
    ASSERT_GT(e->NastavUmisteni(0, Place()), 0);
    EXPECT_EQ(e->Nazev(0, false, false, false), single.substr(0, 24));
    EXPECT_EQ(e->Nazev(0, false, false, false).size(), 24u);

    struct Case {
        std::string label;
        std::string beforePlace;  // what the slot keeps without a placement (30 label bytes)
        std::string afterPlace;   // and after one is inserted (23 label bytes)
    };
    // Characters no windows code page holds, so the labels are stored as UTF-8.
    auto times = [](const std::string& s, int n) {
        std::string r;
        for (int i = 0; i < n; ++i) r += s;
        return r;
    };
    const std::string hy = "\u0531";  // two bytes in UTF-8
    const std::string zh = "\u53A8";  // three bytes
    const Case cases[] = {
        {times(hy, 15), times(hy, 15), times(hy, 11)},                 // a lead byte alone at byte 31 goes
        {"x" + times(hy, 15), "x" + times(hy, 14), "x" + times(hy, 11)},  // cut at the slot end
        {times(hy, 15) + "x", times(hy, 15), times(hy, 11)},
        {"a" + times(zh, 10), "a" + times(zh, 9), "a" + times(zh, 7)},
        {times(zh, 10), times(zh, 10), times(zh, 7)},  // lead at byte 30, continuation at 31: both go
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto d = Device();
        ASSERT_GT(d->NastavNazev(-1, c.label), 0);
        ASSERT_EQ(d->MemOBJName.Mem[1], kCodePageByteUtf8);
        EXPECT_EQ(d->Nazev(-1, false, false, false), c.beforePlace);
        const std::string stored(d->MemOBJName.Mem.begin() + 2, d->MemOBJName.Mem.begin() + 32);
        EXPECT_EQ(stored.substr(0, stored.find('\0')), c.beforePlace) << "no broken character in the device";
        ASSERT_GT(d->NastavUmisteni(-1, Place()), 0);
        EXPECT_EQ(d->Nazev(-1, false, false, false), c.afterPlace);
        const std::string placed(d->MemOBJName.Mem.begin() + 9, d->MemOBJName.Mem.begin() + 32);
        EXPECT_EQ(placed.substr(0, placed.find('\0')), c.afterPlace) << "no broken character in the device";
    }
}

// An edit holds no more of a label than its slot keeps: what LabelKeptPart keeps is stored
// whole and reads back unchanged; a longer label is refused with the part the slot would keep.
TEST(ElementNames, ALabelEditKeepsWhatItsSlotKeeps) {
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    Ctx().ansiCodePage = "windows-1250";
    const auto times = [](const std::string& s, int n) {
        std::string r;
        for (int i = 0; i < n; ++i) r += s;
        return r;
    };
    const std::string az = "Abcdefghijklmnopqrstuvwxyz0123456789";
    const std::string cz = "Kuchyň přízemí a schodiště do sklepa";  // windows-1250: a byte each, no code-page byte
    const std::string ru = times("К", 40);                        // windows-1251: a code-page byte first
    const std::string zh = times("厨", 12);                        // UTF-8: three bytes each
    const std::string hy = times("\u0531", 40);                   // UTF-8: two bytes each
    const std::string smile = times("\U0001F600", 10);            // UTF-8: four bytes, two UTF-16 units
    const struct {
        std::string label;
        bool placed;
        std::string kept;
    } cases[] = {
        {az.substr(0, 31), false, az.substr(0, 31)},
        {az.substr(0, 32), false, az.substr(0, 31)},
        {az.substr(0, 32), true, az.substr(0, 24)},
        {cz, false, "Kuchyň přízemí a schodiště do s"},
        {ru, false, times("К", 30)},
        {ru, true, times("К", 23)},
        {zh, false, times("厨", 10)},
        {zh, true, times("厨", 7)},
        {hy, false, times("\u0531", 15)},
        {hy, true, times("\u0531", 11)},
        {smile, false, times("\U0001F600", 7)},
        {smile, true, times("\U0001F600", 5)},
        // A code-page byte is needed only once a character of that page is kept.
        {std::string(29, 'a') + "К", false, std::string(29, 'a') + "К"},
        {std::string(30, 'a') + "К", false, std::string(30, 'a')},
        {std::string(29, 'a') + "К", true, std::string(24, 'a')},
        {"Hall \xFF\xC4", false, "Hall ??"},  // broken UTF-8: a '?' for each bad byte
        {"", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label + (c.placed ? " / placed" : ""));
        auto e = Device();
        if (c.placed) {
            ASSERT_GT(e->NastavUmisteni(-1, Place()), 0);
        }
        const int32_t room = LabelRoom(*e, -1);
        EXPECT_EQ(room, c.placed ? 24 : 31);
        EXPECT_EQ(LabelKeptPart(c.label, room), c.kept);
        ASSERT_GT(e->NastavNazev(-1, c.kept), 0);
        EXPECT_EQ(e->Nazev(-1, false, false, false), c.kept) << "stored whole";
        const std::string refusal = LabelRefusal(*e, -1, c.label);
        if (c.kept == c.label) {
            EXPECT_EQ(refusal, "");
        } else {
            EXPECT_NE(refusal.find("\"" + c.kept + "\""), std::string::npos) << refusal;
        }
    }

    // A device whose name memory was never read has no slot: nothing can be kept.
    auto unread = Device(0);
    EXPECT_EQ(LabelRoom(*unread, -1), -1);
    EXPECT_EQ(LabelRefusal(*unread, -1, "Hall"), LngText(nullptr, "Config/LabelNoNameMemory"));
    EXPECT_EQ(LabelRoom(*Device(), kObjects), -1) << "no slot beyond the objects";
}

TEST(ElementNames, SlotMaintenanceForTheTextLoader) {
    auto e = Device();
    ASSERT_GT(e->NastavNazev(1, "Кабинет"), 0);
    const int32_t slot = 2 * kNameSlotSize;
    EXPECT_EQ(e->ObjPlaceResize(slot + 5, kNameFlagPlace), slot + 8);
    EXPECT_EQ(e->MemOBJName.Mem[static_cast<size_t>(slot)], kNameFlagPlace | kNameFlagCodePage);
    EXPECT_EQ(e->Nazev(1, false, false, false), "Кабинет");
    EXPECT_EQ(e->ObjPlaceResize(slot, kNameFlagPlace), slot + 8) << "a placement stays";
    EXPECT_EQ(e->ObjNameReset(slot + 3, 1), slot + 9);
    EXPECT_EQ(e->MemOBJName.Mem[static_cast<size_t>(slot + 8)], 1);
    EXPECT_EQ(e->Nazev(1, false, false, false), "");
    EXPECT_EQ(e->ObjNameReset(slot, 0), slot + 8);
    EXPECT_EQ(e->MemOBJName.Mem[static_cast<size_t>(slot)], kNameFlagPlace);
    EXPECT_EQ(e->ObjPlaceResize(slot, 0), slot + 1);
    EXPECT_EQ(e->MemOBJName.Mem[static_cast<size_t>(slot)], 0);
    EXPECT_EQ(e->ObjNameReset(-1, 0), -1);
    EXPECT_EQ(e->ObjNameReset(5 * kNameSlotSize, 0), -1);
    EXPECT_EQ(e->ObjPlaceResize(5 * kNameSlotSize, kNameFlagPlace), -1);
}

TEST(ElementNames, TypeNamesFromTheLanguageFile) {
    const auto doc = LanguageDocument::FromText(R"(<L>
        <FCS><FC9A8V03>Dimmer v3</FC9A8V03><FC9A8>Dimmer</FC9A8><FC9A8info>Dims lights</FC9A8info>
             <FC9A83V05>Sub dimmer</FC9A83V05></FCS>
        <OBJTypes><OBJType07>Switch</OBJType07><OBJType07info>On and off</OBJType07info></OBJTypes>
        <Base><SensLFB><LFB0002><Name>Panel</Name></LFB0002><LFBxxxx><Name>LFB </Name></LFBxxxx></SensLFB></Base>
        </L>)");
    ASSERT_NE(doc, nullptr);
    auto e = Device(kObjects + 1, doc.get());
    e->ID = 0x9A8230;
    e->MemBase.Mem[13] = 3;
    EXPECT_EQ(e->Nazev(63, false, false, false), "Dimmer v3");
    EXPECT_EQ(e->Nazev(255, false, false, false), "Dims lights");
    e->MemBase.Mem[13] = 4;
    EXPECT_EQ(e->Nazev(63, false, false, false), "Dimmer");
    e->ID = 0x9A1230;
    EXPECT_EQ(e->Nazev(63, false, false, false), "(9A)");
    EXPECT_EQ(e->Nazev(255, false, false, false), "");
    EXPECT_EQ(e->NazevLngFC(false, 0x9A8000, false, false, "x"), "");

    e->ObjectOfIndex(1)->MemConfig = {0x87, 0x00};
    EXPECT_EQ(e->Nazev(65, false, false, false), "Switch");
    EXPECT_EQ(e->Nazev(257, false, false, false), "On and off");
    e->ObjectOfIndex(2)->MemConfig = {0x12};
    EXPECT_EQ(e->Nazev(66, false, false, false), "12");
    EXPECT_EQ(e->Nazev(64 + 5, false, false, false), "") << "no object 5";
    EXPECT_EQ(e->Nazev(100, true, false, false), "");

    EXPECT_EQ(e->Nazev(-1002, false, false, false), "Panel");
    EXPECT_EQ(e->Nazev(-1010, false, false, false), "LFB 10");

    Ctx().lngDocument = LanguageDocument::FromText(R"(<L><FCS><FC9A83V05>Sub dimmer</FC9A83V05></FCS></L>)");
    EXPECT_EQ(TTOLKElement::NazevLngFCIdVar(true, 0x9AB230, 0x7000, 0x050000, ""), "Sub dimmer");
    EXPECT_EQ(TTOLKElement::NazevLngFCIdVar(true, 0x9AB230, 0x7000, 0x030000, ""), "(9A83V3)");
    EXPECT_EQ(TTOLKElement::NazevLngFCIdVar(true, 0x9AB236, 0x000F, 0, ""), "(9A86)");
    EXPECT_EQ(TTOLKElement::NazevLngFCIdVar(true, 0x9A1230, 0, 0, ""), "(9A)");
    EXPECT_EQ(TTOLKElement::NazevLngFCIdVar(false, 0x9A1230, 0, 0, ""), "");
    EXPECT_EQ(TTOLKElement::NazevLngFCIdVar(true, 0x9A1230, 0, 0, "info"), "");
}

// Without a language text the type name falls back to the family and sub-type digits; a
// variant word below 0 means the row or device has no firmware variant, so none is named.
TEST(ElementNames, FallbackTypeNameNamesAVariantOnlyWhenThereIsOne) {
    Ctx().lngDocument = LanguageDocument::FromText("<L><FCS><FC9A>Dimmer</FC9A></FCS></L>");
    struct Case {
        int32_t id;
        int32_t subMask;
        int32_t word;
        const char* text;
    };
    const Case cases[] = {
        {0x230000, 0, -1, "(23)"},
        {0x9AB230, 0x7000, -1, "(9A83)"},
        {0x9AB230, 0x7000, 0x030000, "(9A83V3)"},
        {0x238000, 0xFF0F, -1, "(2380)"},
        {0x9A0000, 0, -1, "Dimmer"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TTOLKElement::NazevLngFCIdVar(true, c.id, c.subMask, c.word, ""), c.text) << std::hex << c.id;

    // The built-in row of family $23 names no type and has variant 0.
    TempFolder folder;
    Ctx().programFolder = folder.Path().string();
    TTOLKInitElement::FillInitElements();
    TTOLKInitParam param;
    param.ID = 0x230000;
    param.TempVarVerBuild = 0x00000405;
    const TTOLKInitElement* row = TTOLKInitElement::SearchInit(param, false);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->TypeName, "*");
    EXPECT_EQ(row->GetTypeNameStr(), "(23)");
}

}  // namespace VORNA_UNITY_ID
