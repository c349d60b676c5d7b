/*
 * Tests the conversion of a device element to XML and back, through ElementToXml and
 * ElementFromXml. Some tests build a device in code, write it, and compare the text or read it
 * into a second device; the ElementXmlRead fixture instead feeds short hand-written XML to a
 * device and inspects its fields. The debug flags and the random source live in the context behind
 * Ctx(), so a test that depends on either sets it before the call it affects. The recorded events
 * show when a conversion starts and ends, and with what result.
 */
#include "core/app/element_xml.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "core/app/app_setup_record.h"
#include "core/app/init_element.h"
#include "core/model/element.h"
#include "core/model/link_record.h"
#include "core/model/list_membership.h"
#include "core/model/memory_image.h"
#include "core/model/program_context.h"
#include "core/model/xml_helpers.h"
#include "tests/support/project_builder.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// A device that records the events the project file raises.
class RecordingElement : public TTOLKElement {
public:
    // Returning 0 while storing the pair lets a test check order as well as content. One write
    // leaves {12, 0}; a read leaves {10, 0} at its start and {11, result} at its end when it fails
    // with -3.
    int32_t CheckAdvanceFnc(int32_t events, int32_t EvIndex) override {
        calls.emplace_back(events, EvIndex);
        return 0;
    }
    std::vector<std::pair<int32_t, int32_t>> calls;
};

// The counts go in before CheckObjectCount, and the tests then reach objects 0 to objects - 1
// through ObjectOfIndex. The argument is narrowed to a byte, so it has to stay below 256.
std::unique_ptr<RecordingElement> Device(int objects) {
    auto e = std::make_unique<RecordingElement>();
    e->Platny = true;
    e->ArrayIdent = laReal;
    e->CMDIMode = cmdiNormal;
    e->IDNum = static_cast<uint8_t>(objects);
    e->ObjNum = static_cast<uint8_t>(objects);
    e->CheckObjectCount(true, true, false);
    return e;
}

// Length is taken before the move, because the vector's size can't be relied on afterwards.
// ReadDate, DataSize and the fault fields are not touched, so a caller sets them separately.
void SetMem(TTOLKMem& m, std::vector<uint8_t> bytes, int32_t state) {
    m.Length = static_cast<int32_t>(bytes.size());
    m.Mem = std::move(bytes);
    m.State = state;
}

// A link memory of 64 bytes with one record in block 1.
std::vector<uint8_t> LinkMemory() {
    // Four rows of 16 bytes, where a row of only 0xFF counts as free and is left out of the file.
    // Only the row at offsets 16 to 31 is filled, each byte with its own offset apart from the
    // first.
    std::vector<uint8_t> bytes(64, 0xFF);
    for (int i = 16; i < 32; ++i) bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    bytes[16] = 0x12;
    return bytes;
}

// Gives nearly every written part a value that differs from its default, so a part lost on the way
// shows up. WrittenForm spells out the exact text for these values, so a change here has to be
// carried over to its expected strings.
std::unique_ptr<RecordingElement> FullDevice() {
    auto e = Device(4);
    e->ID = 0x12AB3C;
    e->CMDIState = stCMDIDeviceLock;
    e->HesloState = hsChange;
    e->Heslo = "secret";
    e->HesloNew = "";
    e->HesloRqSet = true;
    e->InterfaceIndex = 2;
    // The two zero hops are deliberate: the written route holds RID0 and RID2 only.
    e->RID.SetRouteIDs(0x0A0B0C, 0, 0x123456, 0);
    std::vector<uint8_t> base(32, 0);
    for (size_t i = 0; i < base.size(); ++i) base[i] = static_cast<uint8_t>(i * 7);
    base[24] = 4;  // IDs and objects, as the device was made
    base[25] = 4;
    SetMem(e->MemBase, base, 8);
    e->MemBase.ReadDate = 45351.968043981484;
    e->MemBase.DataSize = 3;
    SetMem(e->MemConfig, std::vector<uint8_t>(20, 0xA5), 16);  // a partial last row
    SetMem(e->MemTx, LinkMemory(), 8);
    // Has to come after the link memory is set, since the link records are derived from that
    // image.
    e->UpdateTxRecMem(-2, -1);
    TTOLKObject* o = e->ObjectOfIndex(1);
    o->ObjType = 0x21;
    o->Priority = 0x00012345;
    o->ID = 0x40ABCD;
    o->MemConfig = {0x01, 0xFF, 0x00};
    o->MemConfigState = 8;
    o->MemState = {0x10};
    o->MemStateState = 2;
    // The zero between two values and the zeros at the end are written differently: the text
    // becomes 050007.. with Length 5, and the length is what restores the tail.
    o->MemSlaveData = {0x05, 0x00, 0x07, 0x00, 0x00};
    // Added in the order 3, -2 but written as -2, 3, so the list is kept sorted by code. The type
    // 300 of the second one does not fit in a byte, which shows that the field is wider than that.
    o->SetSubChannel(3, 0x1F, "first");
    o->SetSubChannel(-2, 300, "wide value");
    e->CfgPlus.SetValue(-20, 7, "kept");
    // The value has to equal CMDIState, as an error entry belonging to another state is not
    // written.
    e->CfgPlus.SetValue(kCfgPlusCMDIErrData, stCMDIDeviceLock, "error of this state");
    e->RssiSet(0, -70, Ctx().clock().Now() - 1, 0);  // old: read back as old
    return e;
}

// Raw format adds no indentation or line breaks, so the results can be compared with one-line
// literals.
std::string Text(const pugi::xml_node& node) {
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return out.str();
}

// Writes with a pinned random source, so that two writes of the same device are identical.
std::string Write(TTOLKElement& e, pugi::xml_document& doc) {
    Ctx().SeedRandom(77);
    // Empties the document first, so one that is used for a second write holds a single Element.
    doc.reset();
    const pugi::xml_node node = ElementToXml(doc, e);
    EXPECT_TRUE(node);
    return Text(node);
}

TEST(ElementXml, RoundTripIsIdentical) {
    Ctx().appSetup.DbgFcnEn = 1;  // slave data is read back only with the debug functions
    auto original = FullDevice();
    // Without a link record neither text would hold a TxRec, and the comparison below would pass
    // without testing it.
    ASSERT_NE(original->FirstTxRec(), nullptr);
    pugi::xml_document doc;
    const std::string first = Write(*original, doc);

    auto copy = Device(4);
    ASSERT_EQ(ElementFromXml(doc.child("Element"), copy.get()), 1);
    pugi::xml_document doc2;
    EXPECT_EQ(Write(*copy, doc2), first);

    // Equal texts alone would not reveal a field that both writes drop, so the fields are also
    // compared with the values FullDevice set.
    EXPECT_EQ(copy->ID, 0x12AB3C);
    EXPECT_EQ(copy->Heslo, "secret");
    EXPECT_TRUE(copy->HesloRqSet);
    EXPECT_EQ(copy->HesloState, hsChange);
    EXPECT_EQ(copy->RID, original->RID);
    EXPECT_EQ(copy->MemBase.Mem, original->MemBase.Mem);
    // Compared as an exact double: the date has to survive the text form without rounding.
    EXPECT_EQ(copy->MemBase.ReadDate, original->MemBase.ReadDate);
    EXPECT_EQ(copy->MemTx.Mem, LinkMemory());
    EXPECT_EQ(copy->ObjectOfIndex(1)->Priority, 0x00012345u);
    // The head of the list is the entry with code -2, although it was added last.
    EXPECT_EQ(copy->ObjectOfIndex(1)->SubChannel->ObjType, 300);
    EXPECT_EQ(copy->CfgPlus.GetTextNC(-20), "kept");
}

TEST(ElementXml, WrittenForm) {
    auto e = FullDevice();
    pugi::xml_document doc;
    Write(*e, doc);
    const pugi::xml_node el = doc.child("Element");
    std::vector<std::string> attrs;
    for (const auto& a : el.attributes()) attrs.push_back(std::string(a.name()) + "=" + a.value());
    // The order of the attributes is checked too. The numbers are those of laReal (2), hsChange
    // (4), cmdiNormal (0) and stCMDIDeviceLock (6).
    EXPECT_EQ(attrs, (std::vector<std::string>{"ArrayIdent=2", "PassState=4", "CMDIMode=0", "CMDIState=6"}));
    std::vector<std::string> children;
    for (const auto& c : el.children()) children.push_back(c.name());
    // Only the three memories that FullDevice filled appear: MemBase as Mem00, MemConfig as Mem01
    // and MemTx as Mem07. Objects are written even when nothing in them was set.
    EXPECT_EQ(children, (std::vector<std::string>{"ID", "Pass", "Pass2", "Route", "Mem00", "Mem01", "Mem07", "TxRec",
                                                  "Obj", "Obj", "Obj", "Obj", "CfgPlus"}));
    EXPECT_STREQ(el.child_value("ID"), "12AB3C");
    // The password is stored scrambled, so the six characters of "secret" take 28 in the file.
    EXPECT_EQ(std::string(el.child_value("Pass")).size(), 28u);
    // Pass2 is written although the new password is empty, because its Wr attribute carries
    // HesloRqSet.
    EXPECT_STREQ(el.child("Pass2").attribute("Wr").value(), "1");
    EXPECT_EQ(Text(el.child("Route")), "<Route RFi=\"2\" RID0=\"#0A0B0C\" RID2=\"#123456\"/>");
    EXPECT_EQ(std::string(el.child("Mem00").attribute("ReadDate").value()).substr(0, 1), "#");
    EXPECT_FALSE(el.child("Mem01").attribute("ReadDate"));  // state below 8
    // The image has 20 bytes, so row 1 holds 4 of them and is padded with 12 zero bytes to the
    // full 16.
    EXPECT_EQ(Text(el.child("Mem01").last_child()),
              "<MemData Block=\"1\">A5A5A5A5000000000000000000000000</MemData>");
    // Free link-memory rows are left out.
    const pugi::xml_node link = el.child("Mem07");
    EXPECT_EQ(std::distance(link.children().begin(), link.children().end()), 1);
    EXPECT_STREQ(link.child("MemData").attribute("Block").value(), "1");
    // InDevice is made of two bytes of the record at 16: offset 19 holds 0x13 and offset 24 holds
    // 0x18, giving 0x1813, which is 6163.
    EXPECT_EQ(Text(el.child("TxRec")), "<TxRec Address=\"16\" Length=\"16\" State=\"3\" InDevice=\"6163\"/>");
    const pugi::xml_node obj = el.find_child_by_attribute("Obj", "Index", "1");
    // Number forms differ by field: ObjType is decimal (0x21 becomes 33), Priority has a dollar
    // sign and eight hex digits, and IDs and sub-channel types have a hash sign and hex digits.
    EXPECT_EQ(Text(obj),
              "<Obj Index=\"1\" ObjType=\"33\" State=\"-1\" Priority=\"$00012345\" ID=\"#40ABCD\">"
              "<MemConfig State=\"8\">01FF00</MemConfig><MemState State=\"2\">10</MemState>"
              "<MemSlaveData Length=\"5\">050007..</MemSlaveData>"
              "<SubChannel Code=\"-2\" OBJType=\"#12C\">wide value</SubChannel>"
              "<SubChannel Code=\"3\" OBJType=\"#1F\">first</SubChannel></Obj>");
    // An object left at its defaults is written without Priority and ID, and without any child.
    EXPECT_EQ(Text(el.find_child_by_attribute("Obj", "Index", "0")), "<Obj Index=\"0\" ObjType=\"0\" State=\"-1\"/>");
    const pugi::xml_node cfg = el.child("CfgPlus");
    EXPECT_EQ(Text(cfg.first_child()), "<SubChannel Code=\"-20\" OBJType=\"#07\">kept</SubChannel>");
    // This entry is not one that FullDevice stores by hand: its type is 1, while the error entry
    // holds stCMDIDeviceLock, which is 6.
    EXPECT_STREQ(cfg.last_child().attribute("Code").value(), "-6");
    EXPECT_STREQ(cfg.last_child().attribute("OBJType").value(), "#01");
    EXPECT_EQ(e->calls, (std::vector<std::pair<int32_t, int32_t>>{{12, 0}}));
    EXPECT_FALSE(ElementToXml(pugi::xml_node(), *e));  // nowhere to write: nothing
}

TEST(ElementXml, ValueStoreEntriesOfOtherStatesAreLeftOut) {
    auto e = Device(0);
    e->CMDIState = stCMDIOff;
    // The device is off, while this entry holds the device lock state, so the writer drops it.
    e->CfgPlus.SetValue(kCfgPlusCMDIErrData, stCMDIDeviceLock, "old error");
    e->CfgPlus.SetValue(-6, 1, "stale history");
    pugi::xml_document doc;
    Write(*e, doc);
    const pugi::xml_node cfg = doc.child("Element").child("CfgPlus");
    EXPECT_TRUE(cfg);  // written since the store has entries
    EXPECT_FALSE(cfg.first_child());
    e->CfgPlus.Clear();
    Write(*e, doc);
    EXPECT_FALSE(doc.child("Element").child("CfgPlus"));
}

// A memory whose read failed is kept with the memory, and the device's state comes back from it;
// the state in the file stays one of the values a reader of the older form knows (0, no session).
TEST(ElementXml, UnreadMemoriesComeBackWithTheirState) {
    auto e = Device(0);
    e->CMDIState = stCMDINotRead;
    // With no bytes and no length, the fault alone has to be enough for Mem02 to be written.
    e->MemOBJ.ReadFault = kReadFaultShort;  // its length was never known
    SetMem(e->MemConfig, std::vector<uint8_t>(8, 1), 0);
    e->MemConfig.ReadFault = 0xA0;
    SetMem(e->MemScene, std::vector<uint8_t>(8, 2), 8);
    pugi::xml_document doc;
    Write(*e, doc);
    const pugi::xml_node el = doc.child("Element");
    // The file does not name the unread state. On reading, it is worked out again from the
    // ReadFault marks of the memories.
    EXPECT_STREQ(el.attribute("CMDIState").value(), "0");
    EXPECT_STREQ(el.child("Mem02").attribute("ReadFault").value(), "1");
    EXPECT_STREQ(el.child("Mem01").attribute("ReadFault").value(), "160");
    EXPECT_FALSE(el.child("Mem04").attribute("ReadFault")) << "a memory read is written as before";

    auto back = Device(0);
    ASSERT_EQ(ElementFromXml(el, back.get()), 1);
    EXPECT_EQ(back->CMDIState, stCMDINotRead);
    EXPECT_EQ(back->MemOBJ.ReadFault, kReadFaultShort);
    EXPECT_EQ(back->MemConfig.ReadFault, 0xA0);
    EXPECT_EQ(back->MemScene.ReadFault, 0);

    // A failed session of another kind stays what it was; a fault of no known kind reads as none.
    for (const auto& [xml, state, fault] : std::vector<std::tuple<std::string, TCMDIState, int32_t>>{
             {"<Element CMDIState=\"8\"><Mem01 ReadFault=\"1\"/></Element>", stCMDIBadPass, 1},
             {"<Element CMDIState=\"0\"><Mem01 ReadFault=\"7\"/></Element>", stCMDIOff, 0},
             {"<Element CMDIState=\"0\"><Mem01 ReadFault=\"256\"/></Element>", stCMDIOff, 0}}) {
        pugi::xml_document read;
        ASSERT_TRUE(read.load_string(xml.c_str()));
        auto device = Device(0);
        ASSERT_EQ(ElementFromXml(read.child("Element"), device.get()), 1) << xml;
        EXPECT_EQ(device->CMDIState, state) << xml;
        EXPECT_EQ(device->MemConfig.ReadFault, fault) << xml;
    }
}

// A memory whose write failed keeps its change mark and why in the file, and the device's state
// comes back from it, ahead of a memory left unread.
TEST(ElementXml, UnwrittenMemoriesComeBackWithTheirState) {
    auto e = Device(0);
    e->CMDIState = stCMDINotWritten;
    SetMem(e->MemConfig, std::vector<uint8_t>(8, 1), 16);
    e->MemConfig.WriteFault = 0x8E;
    // Both kinds of fault are present, so the test shows which decides the state: the failed write
    // does, and the read fault still comes back on its own memory.
    e->MemOBJ.ReadFault = kReadFaultShort;
    pugi::xml_document doc;
    Write(*e, doc);
    const pugi::xml_node el = doc.child("Element");
    EXPECT_STREQ(el.attribute("CMDIState").value(), "0");
    EXPECT_STREQ(el.child("Mem01").attribute("WriteFault").value(), "142");
    EXPECT_STREQ(el.child("Mem01").attribute("State").value(), "16") << "still to be written";

    auto back = Device(0);
    ASSERT_EQ(ElementFromXml(el, back.get()), 1);
    EXPECT_EQ(back->CMDIState, stCMDINotWritten);
    EXPECT_EQ(back->MemConfig.WriteFault, 0x8E);
    EXPECT_EQ(back->MemConfig.State, 16);
    EXPECT_EQ(back->MemConfig.Mem, std::vector<uint8_t>(8, 1));
    EXPECT_EQ(back->MemOBJ.ReadFault, kReadFaultShort);
}

// Each test gets a new device with four objects, but the Read calls within one test share it. What
// an earlier Read left behind is therefore the starting point of the next, and several tests rely
// on that.
class ElementXmlRead : public ::testing::Test {
protected:
    int32_t Read(const char* xml) {
        // Uses EXPECT rather than ASSERT because a fatal assertion needs a function returning
        // void. The return value is that of ElementFromXml: 1 for success, negative for a failure.
        EXPECT_TRUE(doc.load_string(xml));
        return ElementFromXml(doc.child("Element"), device.get());
    }
    pugi::xml_document doc;
    std::unique_ptr<RecordingElement> device = Device(4);
};

TEST_F(ElementXmlRead, ConnectionStatesInProgressBecomeOff) {
    const struct {
        const char* xml;
        TCMDIState state;
    } cases[] = {
        {"<Element CMDIState=\"3\"/>", stCMDIOff},        {"<Element CMDIState=\"1\"/>", stCMDIOff},
        {"<Element CMDIState=\"6\"/>", stCMDIDeviceLock}, {"<Element CMDIState=\"8\"/>", stCMDIBadPass},
        {"<Element CMDIState=\"9\"/>", stCMDIOff},        {"<Element CMDIState=\"-4\"/>", stCMDIOff},
    };
    for (const auto& c : cases) {
        // Set again for each case to a state that none of them expects, so a result left over from
        // the case before can't pass.
        device->CMDIState = stCMDILost;
        EXPECT_EQ(Read(c.xml), 1);
        EXPECT_EQ(device->CMDIState, c.state) << c.xml;
    }
    device->CMDIState = stCMDILost;
    EXPECT_EQ(Read("<Element/>"), 1);
    EXPECT_EQ(device->CMDIState, stCMDILost);  // no attribute: unchanged
    // None of the elements read here has ArrayIdent, so the value that Device set (laReal, 2) is
    // still there.
    EXPECT_EQ(device->ArrayIdent, 2);
}

TEST_F(ElementXmlRead, ObjectIndexBeyondTheDeviceIsIgnored) {
    // Three objects are offered: index 9 is past the four that exist, index 2 is valid, and the
    // last has no index. Only the second is applied; the last must not fall back to object 0.
    EXPECT_EQ(Read("<Element><Obj Index=\"9\" ObjType=\"5\"><MemConfig State=\"8\">0102</MemConfig></Obj>"
                   "<Obj Index=\"2\" ObjType=\"7\"/><Obj ObjType=\"8\"/></Element>"),
              1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(device->ObjectOfIndex(i)->ObjType, i == 2 ? 7 : 0) << i;
        EXPECT_TRUE(device->ObjectOfIndex(i)->MemConfig.empty()) << i;
    }
    // The value a read object gets when the Priority attribute is absent.
    EXPECT_EQ(device->ObjectOfIndex(2)->Priority, 0xFFFFu);
}

TEST_F(ElementXmlRead, ObjectStatesAndBytes) {
    // Stands in the list before the read, to show that reading an object replaces its sub-channels
    // rather than adding to them.
    device->ObjectOfIndex(0)->SetSubChannel(5, 1, "old");
    EXPECT_EQ(Read("<Element><Obj Index=\"0\" ID=\"#40ABCD\" Priority=\"$00000003\">"
                   "<MemConfig State=\"16\">0A0BZZ0C</MemConfig><MemState State=\"32\">FF</MemState>"
                   "<SubChannel Code=\"4\">new</SubChannel></Obj></Element>"),
              1);
    const TTOLKObject* o = device->ObjectOfIndex(0);
    EXPECT_EQ(o->ID, 0x40ABCD);
    EXPECT_EQ(o->Priority, 3u);
    EXPECT_EQ(o->MemConfig, (std::vector<uint8_t>{0x0A, 0x0B}));  // cut at the pair that does not read
    EXPECT_EQ(o->MemConfigState, 16);
    EXPECT_EQ(o->MemStateState, 0);  // a pending read is gone after loading
    EXPECT_EQ(o->MemState, (std::vector<uint8_t>{0xFF}));
    ASSERT_NE(o->SubChannel, nullptr);
    EXPECT_EQ(o->SubChannel->Code, 4);
    // The SubChannel element has no OBJType, so this is the type used in its place.
    EXPECT_EQ(o->SubChannel->ObjType, 104);
    EXPECT_EQ(o->SubChannel->Next(), nullptr);
}

TEST_F(ElementXmlRead, SlaveDataIsReadOnlyWithTheDebugFunctions) {
    const char* xml = "<Element><Obj Index=\"1\"><MemSlaveData Length=\"6\">0A0B..</MemSlaveData></Obj></Element>";
    // The refused read has to come first, since the device is shared: after the accepted one the
    // data would already be there.
    Ctx().appSetup.DbgFcnEn = 0;
    EXPECT_EQ(Read(xml), 1);
    EXPECT_TRUE(device->ObjectOfIndex(1)->MemSlaveData.empty());
    Ctx().appSetup.DbgFcnEn = 1;
    EXPECT_EQ(Read(xml), 1);
    // The two dots end the digits, and Length 6 fills the remaining four bytes with zeros.
    EXPECT_EQ(device->ObjectOfIndex(1)->MemSlaveData, (std::vector<uint8_t>{0x0A, 0x0B, 0, 0, 0, 0}));
}

TEST_F(ElementXmlRead, MemoryRowsAndFills) {
    // Mem09 matches no memory of the device, and it neither fails the read nor changes the result
    // of 1.
    EXPECT_EQ(Read("<Element>"
                   "<Mem07 Length=\"48\" State=\"8\"><MemData Block=\"2\">00112233</MemData></Mem07>"
                   "<Mem01 Length=\"40\" Dynamic=\"300\"><MemData Block=\"0\">0102</MemData>"
                   "<Other/><MemData Block=\"1\">03</MemData><MemData Block=\"0\">EE</MemData></Mem01>"
                   "<Mem02 Length=\"8\"><MemData Block=\"5\">AA</MemData></Mem02>"
                   "<Mem09 Length=\"8\"/></Element>"),
              1);
    // Link memory starts out filled with 0xFF, the mark of a free row, so rows absent from the
    // file come back free. Block 2 begins at offset 2 * 16 = 32.
    std::vector<uint8_t> link(48, 0xFF);
    link[32] = 0x00;
    link[33] = 0x11;
    link[34] = 0x22;
    link[35] = 0x33;
    EXPECT_EQ(device->MemTx.Mem, link);
    // Dynamic supplies the fill byte, cut to its low eight bits: 300 & 0xFF is 44. DataAllocType
    // keeps the uncut 300.
    std::vector<uint8_t> config(40, 300 & 0xFF);
    config[0] = 1;
    config[1] = 2;
    config[16] = 3;  // the row of block 1 skips forward to its block; the row back to block 0 ends the image
    EXPECT_EQ(device->MemConfig.Mem, config);
    EXPECT_EQ(device->MemConfig.DataAllocType, 300);
    EXPECT_EQ(device->MemOBJ.Mem, std::vector<uint8_t>(8, 0));  // a block beyond the length is not read
}

// Rows are found among other children, their block wherever it stands among their attributes,
// their text also when it comes in pieces.
TEST_F(ElementXmlRead, MemoryRowsAmongOtherNodes) {
    // The parser drops the comment by default, but the text on either side of it stays in separate
    // nodes, and the CDATA part is a third. The reader has to join them to get 11 12 13.
    EXPECT_EQ(Read("<Element><Mem02 Length=\"32\"><!--c--><Other/>"
                   "<MemData Note=\"x\" Block=\"0\">0102030405060708090A0B0C0D0E0F10</MemData>"
                   "<MemData Block=\"1\">11<!--c-->12<![CDATA[13]]></MemData></Mem02></Element>"),
              1);
    std::vector<uint8_t> image(32, 0);
    for (uint8_t i = 0; i < 16; ++i) image[i] = static_cast<uint8_t>(i + 1);
    image[16] = 0x11;
    image[17] = 0x12;
    image[18] = 0x13;
    EXPECT_EQ(device->MemOBJ.Mem, image);
}

// A device of every built-in row, its memories filled, made again from what was written of it
// as a project is opened, writes the same element again.
TEST(ElementXmlEveryRow, DevicesReadBackToWhatWasWritten) {
    TempFolder folder;
    Ctx().programFolder = folder.Path().string();
    TTOLKInitElement::FillInitElements();
    // With the debug function that admits IDs of the test range: one row's type has only those.
    Ctx().appSetup.DbgFcnEn |= 0x20u;
    const TElementXmlReader reader = [](TTOLKElement& element, const pugi::xml_node& node, int32_t) {
        EXPECT_EQ(ElementFromXml(node, &element), 1);
    };
    uint32_t index = 0;
    for (const TTOLKInitElement* row = TTOLKInitElement::FirstInitElement(); row; row = row->Dalsi.get(), ++index) {
        // Names the row in a failure message, as the assertions inside the loop are the same for
        // every row.
        SCOPED_TRACE(testing::Message() << "row " << index << " " << std::hex << row->IDbits);
        std::unique_ptr<TTOLKElement> element = TTOLKInitElement::CreateElementByInit(ectUnknown, row);
        ASSERT_NE(element, nullptr);
        element->ID = row->IDbits;
        row->InitElement(element.get(), 1);
        element->ArrayIdent = laReal;
        project_builder::FillMemories(*element, index);
        pugi::xml_document written;
        ASSERT_TRUE(ElementToXml(written, *element));
        // Parsed from its text the way a project file is.
        const std::string text = Text(written.first_child());
        pugi::xml_document parsed;
        // With embedded text the parser may store an element's text in the element itself instead
        // of in a child node, so this also covers a layout that the plain load_string calls above
        // do not produce.
        ASSERT_TRUE(parsed.load_string(text.c_str(), pugi::parse_default | pugi::parse_ws_pcdata_single |
                                                         pugi::parse_embed_pcdata));
        std::unique_ptr<TTOLKElement> copy =
            TTOLKInitElement::NewElementFromXml(element->ID, parsed.first_child(), 4, reader);
        ASSERT_NE(copy, nullptr);
        // Checked apart from the text because NewElementFromXml picks the class itself, from the
        // ID and the node.
        EXPECT_EQ(copy->ElementClassType, element->ElementClassType);
        pugi::xml_document again;
        ASSERT_TRUE(ElementToXml(again, *copy));
        EXPECT_EQ(Text(again.first_child()), text);
    }
}

TEST_F(ElementXmlRead, LinkRecordsFollowTheImage) {
    EXPECT_EQ(Read("<Element><Mem07 Length=\"64\" State=\"8\">"
                   "<MemData Block=\"1\">1211121314151617A819</MemData></Mem07>"
                   "<TxRec Address=\"16\" Length=\"16\" State=\"2\"/>"
                   "<TxRec Address=\"48\" Length=\"16\" State=\"4\"/></Element>"),
              1);
    const TTOLKTxRec* r = device->FirstTxRec();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Adresa, 16);
    EXPECT_EQ(r->State, trsEDIT);  // new becomes changed
    // The row starts at offset 16, so its fourth byte, 0x13, is at 19 and its ninth, 0xA8, is at
    // 24. These are the two bytes that make up InDevice; the TxRec child supplies none of it.
    EXPECT_EQ(r->InDevice, 0x13 | (0xA8 << 8));  // computed from the image
    EXPECT_EQ(r->Next(), nullptr);  // no record at 48: the child is ignored
}

TEST_F(ElementXmlRead, StagesAndClosingSteps) {
    EXPECT_EQ(ElementFromXml(pugi::xml_node(), device.get()), -1);
    TTOLKObject object;
    ASSERT_TRUE(doc.load_string("<Element/>"));
    EXPECT_EQ(ElementFromXml(doc.child("Element"), &object), -1);
    // Both refusals, for an empty node and for an object that is not a device, come before the
    // starting event is raised.
    EXPECT_TRUE(device->calls.empty());

    device->ObjectOfIndex(0)->ObjType = 3;
    // The length is the largest 32-bit signed value, which the memory stage refuses with -3. The
    // ID stands before it and the object after it, to show how far the reading got.
    EXPECT_EQ(Read("<Element><ID>ABCDEF</ID><Mem01 Length=\"2147483647\"/><Obj Index=\"0\" ObjType=\"9\"/></Element>"),
              -3);
    EXPECT_EQ(device->ID, 0xABCDEF);  // what was read stays
    EXPECT_EQ(device->ObjectOfIndex(0)->ObjType, 3);  // the reading stopped before the objects
    // The closing event is raised on failure too, and carries the result.
    EXPECT_EQ(device->calls, (std::vector<std::pair<int32_t, int32_t>>{{10, 0}, {11, -3}}));

    EXPECT_EQ(Read("<Element><ID>123456</ID></Element>"), 1);
    EXPECT_EQ(device->ID, 0xABCDEF);  // an ID once set is kept
}

TEST_F(ElementXmlRead, PasswordsAndRoute) {
    device->Heslo = "old";
    device->HesloNew = "older";
    device->HesloRqSet = true;
    device->InterfaceIndex = 3;
    device->RID.SetRouteIDs(1, 2, 3, 4);
    EXPECT_EQ(Read("<Element/>"), 1);
    // Passwords and route are cleared when their elements are absent, so nothing of the device's
    // earlier values remains. HesloRqSet is the exception.
    EXPECT_EQ(device->Heslo, "");
    EXPECT_EQ(device->HesloNew, "");
    EXPECT_TRUE(device->HesloRqSet);  // unchanged without "Pass2"
    EXPECT_EQ(device->InterfaceIndex, 0);
    EXPECT_EQ(device->RID, TTOLKROUTEIDS{});

    const std::string scrambled = ScramblePassText("pw", false);
    const std::string xml = "<Element><Pass>" + scrambled + "</Pass><Pass2/><Route RID1=\"#00ABCD\"/></Element>";
    EXPECT_EQ(Read(xml.c_str()), 1);
    EXPECT_EQ(device->Heslo, "pw");
    // Pass2 is present but has no Wr attribute, which counts as false.
    EXPECT_FALSE(device->HesloRqSet);
    EXPECT_EQ(device->RID.RouteID[1], 0xABCD);

    // A route saved through the device itself, taken from a search it repeated: the hops before it.
    device->ID = 0x2F0102;
    EXPECT_EQ(Read("<Element><Route RID0=\"#2F0101\" RID1=\"#2F0102\" RID2=\"#2F0103\"/></Element>"), 1);
    EXPECT_EQ(device->RID.GetRouteString(0), "2F0101");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
