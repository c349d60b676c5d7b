/*
 * Checks the texts that a device element builds about itself, its link records and its memories,
 * and the registries through which its dialogs and panels are opened. The tests take a device with
 * a blank link memory from one helper, write raw bytes or states into it and compare the string
 * that comes back. The fixture loads the English language first, so expected words are either
 * literal English or looked up with the same LngText keys. Application state such as the service
 * flag, the dialog registry and the shown messages is reached through Ctx() and TestCtx().
 */
#include <gtest/gtest.h>

#include "core/app/init_element.h"
#include "core/app/app_setup_record.h"
#include "core/model/popup_obj_cmd.h"
#include "core/model/servis_mem.h"
#include "core/model/diag_words.h"

#include <cstddef>

#include "core/model/element.h"
#include "core/model/link_record.h"
#include "core/model/object.h"
#include "core/model/language.h"
#include "core/model/list_membership.h"
#include "core/model/memory_image.h"
#include "core/model/firmware_flags.h"
#include "core/model/retranslator_value.h"
#include "core/model/rssi_texts.h"
#include "core/setup/uni_sens_grafika.h"
#include "tests/support/fake_ports.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// A device of a family that names itself and, for TCP devices, gives its network address.
class NamedDevice : public TTOLKElement {
public:
    std::string Nazev(int32_t LabelID, bool, bool, bool) override {
        // Label 63 answers with the type name and -1 with the device's own name, so a caption test
        // can tell the two apart. Other labels give "out" and the number: 2 becomes "out2".
        return LabelID == 63 ? "Relay" : LabelID == -1 ? name : "out" + std::to_string(LabelID);
    }
    std::string GetDeviceString(int32_t strIndex, int32_t iStrMode) override {
        // Only the raw address at index 1 is replaced. A request for index 2 reaches the base
        // class, which with an address set returns a "TCP ..." text.
        return strIndex == 1 ? address : TTOLKElement::GetDeviceString(strIndex, iStrMode);
    }
    // The channels report the message type kept in their first configuration byte.
    int32_t DejTyp(const TTOLKObject* Kanal, bool ObjMsgType) override {
        // The configuration byte serves only a message type query on a channel with an index of 0
        // or more. Other queries go to the base class, and an empty configuration gives -1 instead
        // of reading byte 0.
        if (!ObjMsgType && Kanal && Kanal->Index >= 0) return Kanal->MemConfig.empty() ? -1 : Kanal->MemConfig[0];
        return TTOLKElement::DejTyp(Kanal, ObjMsgType);
    }
    std::string name = "Hall";
    std::string address;
};

// The counts are set before CheckObjectCount, which brings the object list into line with ObjNum,
// so ObjectOfIndex(0) to objects - 1 can be used afterwards. The fixed ID 0x9A1230 is the one
// found in the expected captions and dumps.
std::unique_ptr<NamedDevice> Device(int objects) {
    auto e = std::make_unique<NamedDevice>();
    e->ID = 0x9A1230;
    e->Platny = true;
    e->ArrayIdent = laReal;
    e->CMDIMode = 0;
    e->IDNum = 1;
    e->ObjNum = static_cast<uint8_t>(objects);
    e->CheckObjectCount(true, true, false);
    // Bytes of 0xFF are free link memory. Sixty-four of them make four blocks of 16, enough for
    // the records requested here with NewTxRec, and Length has to agree with the size of the
    // image.
    e->MemTx.Mem.assign(64, 0xFF);
    e->MemTx.Length = 64;
    return e;
}

class DeviceTexts : public ::testing::Test {
protected:
    // The fatal form matters: when the language does not load, the test body is not run at all,
    // instead of failing on text after text.
    void SetUp() override { ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish); }
};

}  // namespace

TEST_F(DeviceTexts, CMDIStateString) {
    auto e = Device(1);
    e->CMDIErrDataSet(stCMDINoBaseID, "12");
    const struct {
        TCMDIState state;
        // As the rows show, 0x100 adds the error detail, 0x1000 encloses an error in "!!", 0x4000
        // adds a trailing space and 0x8000 a further leading one. The low bits choose which states
        // get a text, so stCMDILost is empty for 0x8006 but named for -1. An ordinary state such
        // as stCMDIConnect gets no "!!" even with 0x1000 set.
        int32_t mode;
        std::string text;
    } cases[] = {
        {stCMDIOff, 0x8006, "  Disconnect"},
        {stCMDILost, 0x8006, ""},
        {stCMDILost, -1, "!! Not responding!!"},
        // -1 stands for $100F, which does not ask for the error detail ($100).
        {stCMDINoBaseID, -1, "!! Invalid ID!!"},
        {stCMDINoBaseID, 0x1101, "!! Invalid ID (#12)!!"},
        {stCMDINoBaseID, 0x0101, " Invalid ID (#12)"},
        {stCMDIDeviceLock, 0x4001, " Device is locked now "},
        {stCMDILogin, 0x8, " Login now"},
        {stCMDILogout, 0x1007, ""},
        {stCMDIConnect, 0x1002, " Connect"},
        {stCMDIActiveMenu, 0x1, " Menu is active now"},
        {stCMDIBadPass, 0xC001, "  Invalid password "},
    };
    for (const auto& c : cases) {
        e->CMDIState = c.state;
        EXPECT_EQ(e->GetCMDIStateString(c.mode), c.text) << c.state << " mode " << c.mode;
    }
    // The state still holds an error that mode -1 reports in the rows above, so the transmit-only
    // mode alone silences it.
    e->CMDIMode = cmdiTxOnly;
    e->CMDIState = stCMDINoBaseID;
    EXPECT_EQ(e->GetCMDIStateString(-1), "");
}

// A session that left memories unread names them, those that failed alike together, and why.
TEST_F(DeviceTexts, CMDIStateStringNamesTheMemoriesNotRead) {
    auto e = Device(1);
    e->CMDIState = stCMDINotRead;
    // Memories with equal fault codes form one group, placed where its first memory comes: basic
    // and channel settings share a reason although the links are set between them. 0xA0 is not the
    // short-answer code, so it is printed as a hexadecimal refusal code.
    e->MemBase.ReadFault = kReadFaultShort;
    e->MemTx.ReadFault = 0xA0;
    e->MemOBJ.ReadFault = kReadFaultShort;
    const std::string detail =
        "Memory not read: basic settings, channel settings (its answers came back short); links (refused by the "
        "device, code A0)";
    EXPECT_EQ(e->GetCMDIStateString(0x1101), "!! " + detail + "!!");
    EXPECT_EQ(e->GetCMDIStateString(0x9301), " !! " + detail + "!!") << "as the info view asks";
    EXPECT_EQ(e->GetCMDIStateString(-1), "!! Memory not read!!") << "without the detail";
    EXPECT_EQ(e->GetCMDIStateString(0x8006), "") << "not asked for errors";
    // With the faults cleared, 0x0101 still asks for the detail but there is none to give, so the
    // headline stands without a colon or a list.
    for (TTOLKMem* m : {&e->MemBase, &e->MemTx, &e->MemOBJ}) m->ReadFault = 0;
    EXPECT_EQ(e->GetCMDIStateString(0x0101), " Memory not read");
}

// A session that left memories unwritten names them and why, and the memories it left unread too.
TEST_F(DeviceTexts, CMDIStateStringNamesTheMemoriesNotWritten) {
    auto e = Device(1);
    e->CMDIState = stCMDINotWritten;
    e->MemConfig.WriteFault = kReadFaultShort;
    e->MemTx.WriteFault = 0x8E;
    EXPECT_EQ(e->GetCMDIStateString(0x0101),
              " Memory not written: extended settings (its answers came back short); links (refused by the device, "
              "code 8E)");
    // The state stays stCMDINotWritten. The second part of the text comes from ReadFault alone and
    // follows the write part after a semicolon.
    e->MemOBJ.ReadFault = kReadFaultShort;
    EXPECT_EQ(e->GetCMDIStateString(0x0101),
              " Memory not written: extended settings (its answers came back short); links (refused by the device, "
              "code 8E); Memory not read: channel settings (its answers came back short)");
    EXPECT_EQ(e->GetCMDIStateString(-1), "!! Memory not written!!") << "without the detail";
}

TEST_F(DeviceTexts, DejSnimacDescribesFunctions) {
    auto e = Device(4);
    TTOLKObject* out2 = e->ObjectOfIndex(2);
    TTOLKTxRec* r = e->NewTxRec(16, 0x123456);
    ASSERT_NE(r, nullptr);
    // Writes through d change the record that the element then describes. Bytes 0 to 2 hold the
    // transmitter ID, byte 3 the flags and message type, byte 7 the channel mask, byte 8 the
    // function and the bytes from 9 on its parameters.
    uint8_t* d = r->Data();
    const std::string priority = LngText(nullptr, "SensPriority/Priority");
    const struct {
        std::vector<uint8_t> bytes;  // bytes 3 and 7 .. 15
        TTOLKObject* channel;
        // The result tells how the record concerns the given channel. Mask 0x04 has bit 2 set,
        // which is out2, so functions 5 and 12 give 3; with mask 0x01 or no channel, function 5 or
        // 6 gives 0. Function 7 gives 0 even though the mask names out2, and function 3 has no
        // description, hence -1 and an empty text.
        int32_t result;
        std::string text;
    } cases[] = {
        {{0x81, 0x04, 5, 3, 1}, out2, 3, " -> " + priority + " (T:3): set (R:1)"},
        {{0x81, 0x04, 5, 3, 0}, nullptr, 0, " -> " + priority + " (T:3): clear (R:0)"},
        {{0x81, 0x01, 6, 3, 0}, out2, 0, " -> " + priority + " (T:3): set and clear (R:0)"},
        {{0x81, 0x04, 7, 9}, out2, 0, " -> " + priority + " (T:9)"},
        {{0x81, 0x04, 12, 1, 0x25, 0x18}, out2, 3, " -> " + priority + " (T:1):  Variable set[2] (R:5/-/-/0)"},
        {{0x81, 0x04, 0}, out2, 0, "-"},
        {{0x8D, 0x04, 0}, out2, 3, "Destination (without acknowledge)"},
        {{0x9D, 0x01, 0}, out2, 1, "Destination"},
        {{0x9D, 0x01, 0}, nullptr, 0, "Destination"},
        {{0x81, 0x04, 3}, out2, -1, ""},
        {{0x81, 0x04, 1, 0, 0, 0, 0, 0, 0, 0xFC}, out2, 0, "Retransmission {4xID}"},
    };
    for (const auto& c : cases) {
        // Clearing from byte 3 on keeps a longer row from leaking parameters into the next one,
        // while the ID in bytes 0 to 2 stays.
        std::fill(d + 3, d + 16, 0);
        d[3] = c.bytes[0];
        // Entry 0 went to byte 3, and the others start at byte 7: in the first row entry 2, the 5,
        // lands in d[8] as the function, and the 3 after it in d[9] is shown as "T:3".
        for (size_t i = 1; i < c.bytes.size(); ++i) d[6 + i] = c.bytes[i];
        std::string text;
        EXPECT_EQ(e->DejSnimac(r, nullptr, c.channel, text), c.result) << c.text;
        EXPECT_EQ(text, c.text);
    }
    d[3] = 0x8F;
    std::string kept = "kept";
    EXPECT_EQ(e->DejSnimac(r, nullptr, out2, kept), -1);
    EXPECT_EQ(kept, "kept") << "an object link record is not described";
    EXPECT_EQ(e->DejSnimac(nullptr, nullptr, out2, kept), -1);
    d[3] = 0x81;
    d[8] = 7;
    d[9] = 9;
    std::string before = "input";
    e->DejSnimac(r, nullptr, out2, before);
    EXPECT_EQ(before, "input -> " + priority + " (T:9)") << "without a transmitter object the text is kept";
}

TEST_F(DeviceTexts, RetransmissionCompletedFromTheDevice) {
    auto e = Device(1);
    e->FWAbleFnc = fwRetr;
    TTOLKTxRec* r = e->NewTxRec(16, 0x123456);
    uint8_t* d = r->Data();
    d[3] = 0x80; d[8] = 1; d[9] = 0x42;
    // Bytes 29 to 31 of the base image are the device's own retransmission setting, which the text
    // relies on as long as the record does not name a retranslator.
    auto setRetr = [&e](uint8_t b29, uint8_t b30, uint8_t b31) {
        e->MemBase.Mem[29] = b29;
        e->MemBase.Mem[30] = b30;
        e->MemBase.Mem[31] = b31;
    };
    // One string goes through all the calls without being cleared. That works because a
    // retransmission text replaces the content, unlike a priority text, which is appended to it.
    std::string text;
    setRetr(0x42, 0, 0);  // on, group and number completed from the device ID
    EXPECT_EQ(e->DejSnimac(r, nullptr, nullptr, text), 0);
    EXPECT_EQ(text, "Retransmission (" + RetrConfigToText(e->GetRetrID(false, -1), true) + ")");
    // The expected text above is built from the device's own GetRetrID, so an empty description on
    // both sides would pass there; this check rules that out.
    EXPECT_NE(text, "Retransmission ()");
    setRetr(0x82, 0x12, 0x34);  // off in the device
    e->DejSnimac(r, nullptr, nullptr, text);
    EXPECT_EQ(text, "Retransmission (" + LngText(nullptr, "RetrSens/RetrIsDisabled") + ")");
    d[10] = 0x12;  // the record names the retranslator itself
    e->DejSnimac(r, nullptr, nullptr, text);
    EXPECT_EQ(text, "Retransmission (144/" + LngText(nullptr, "RetrSens/Retr1") + ")");
    // The last two arguments decide how much is added to the bare function name: with both false
    // only the name is left, with both true the result equals the DejSnimac text.
    EXPECT_EQ(r->GetFunctionName(nullptr, false, false), "Retransmission");
    EXPECT_EQ(r->GetFunctionName(nullptr, true, true), text);
    // d[10] still names a retranslator, but without fwRetr in the device's flags the part in
    // brackets is dropped.
    e->FWAbleFnc = 0;
    e->DejSnimac(r, nullptr, nullptr, text);
    EXPECT_EQ(text, "Retransmission") << "a device without retransmission";
}

TEST_F(DeviceTexts, DejVstupPopisMarkers) {
    auto e = Device(2);
    TTOLKObject* channel = e->ObjectOfIndex(0);
    channel->MemConfig = {0x01, 0x90};
    TTOLKTxRec* r = e->NewTxRec(16, channel->ID);
    uint8_t* d = r->Data();
    d[3] = 0x81; d[4] = 0x0F; d[5] = 0x12; d[6] = 0xAB;
    EXPECT_EQ(e->DejVstupPopis(channel, nullptr), "(!1)");
    // The record carries the ID of object 0. Object 1 has no configuration either, so its type
    // would not fit, yet the ID is what gets reported: it is compared before the type.
    EXPECT_EQ(e->DejVstupPopis(e->ObjectOfIndex(1), r), "(mismatched ID!)");
    // The low half of byte 3 is the message type: 2 here against the 1 in the channel's
    // configuration. Type 15 below does not match either but has a text of its own.
    d[3] = 0x82;
    EXPECT_EQ(e->DejVstupPopis(channel, r), "(mismatched type!)");
    d[3] = 0x8F;
    EXPECT_EQ(e->DejVstupPopis(channel, r), "(objlink type!)");
    d[3] = 0x81;
    EXPECT_EQ(e->DejVstupPopis(channel, r), "?");
    // The service flag turns the "?" into raw data: message type 1, then bytes 4 to 6 in
    // hexadecimal, 0F 12 AB.
    Ctx().appSetup.Service = true;
    EXPECT_EQ(e->DejVstupPopis(channel, r), "1/0F12AB");
    r->SetID(0x040005);
    EXPECT_EQ(e->DejVstupPopis(nullptr, r), "?") << "another local function block";
    // In a function text the input part stands before the arrow.
    d[8] = 7;
    r->SetID(channel->ID);
    std::string text;
    e->DejSnimac(r, channel, nullptr, text);
    EXPECT_EQ(text, "1/0F12AB -> " + LngText(nullptr, "SensPriority/Priority") + " (T:0)");
    // The second argument of GetFunctionName adds the input part and its arrow. The third is false
    // in both calls, which leaves out the "(T:0)" that DejSnimac shows.
    EXPECT_EQ(r->GetFunctionName(channel, false, false), LngText(nullptr, "SensPriority/Priority"));
    EXPECT_EQ(r->GetFunctionName(channel, true, false), "1/0F12AB -> " + LngText(nullptr, "SensPriority/Priority"));
}

TEST_F(DeviceTexts, OwnPseudoTransmitter) {
    auto e = Device(1);
    TTOLKObject* own = e->AddLFBObject(0x040000, 97, 0x8008FFFF);
    ASSERT_NE(own, nullptr);
    TTOLKTxRec* r = e->NewTxRec(16, 0);
    EXPECT_EQ(e->ZapisSnimacData(own, r), 1);
    EXPECT_EQ(r->GetID(), 0x040000);
    EXPECT_EQ(r->GetFlags(), 0x80);
    EXPECT_EQ(r->GetRecData(4, 0xFF), 8u);
    // The object type selects the value written to byte 4 of the record: 97 gives 8 and 98 gives
    // 12. ZapisSnimacData has to be called again, as the record does not follow the object by
    // itself.
    own->ObjType = 98;
    e->ZapisSnimacData(own, r);
    EXPECT_EQ(r->GetRecData(4, 0xFF), 12u);
    EXPECT_EQ(e->ZapisSnimacData(own, nullptr), 0);

    auto& panels = InstallFakeSensPanels();
    // The return value is 1 with or without a panel, so only the counters of the fake tell whether
    // one was created.
    EXPECT_EQ(e->GenerujSnimacPanel(nullptr, e->ObjectOfIndex(0), r, 0), 1);
    EXPECT_EQ(panels.created, 0) << "only the own pseudo transmitter has a base panel";
    own->Index = -1000;
    EXPECT_EQ(e->GenerujSnimacPanel(nullptr, own, r, 0), 1);
    ASSERT_NE(panels.last, nullptr);
    EXPECT_EQ(e->SensGraphics.get(), panels.last);
    EXPECT_EQ(panels.last->sensType, 2048);
    EXPECT_EQ(panels.last->lngPath, "Base/SensLFB/LFB0000/");
    EXPECT_EQ(panels.last->shown, 1);
    // SensGraphics holds the panel and is emptied by this call, so everything asked of panels.last
    // comes before it.
    EXPECT_EQ(e->UvolniSnimacPanel(), 0);
    EXPECT_EQ(e->SensGraphics, nullptr);
}

TEST_F(DeviceTexts, DeviceStringAndCaption) {
    auto e = Device(1);
    e->address = "192.168.1.50:9600";
    // The address ends in 9600 and the text in 9500, so the port shown is not simply copied from
    // the address. Without an address, index 2 gives an empty string.
    EXPECT_EQ(e->GetDeviceString(2, 0), "TCP 192.168.1.50:9500,Hall");
    EXPECT_EQ(e->GetDeviceString(0, 0), "");
    e->address.clear();
    EXPECT_EQ(e->GetDeviceString(2, 0), "");
}

// A window's caption names the device by type, name and ID; a device without a name of its
// own leaves out the name and the " > " that would lead to it.
TEST_F(DeviceTexts, FormCaption) {
    struct Case {
        const char* name;
        const char* key;
        bool type, named, id;
        const char* caption;
    };
    const Case cases[] = {
        {"Hall", "%cfg", false, true, false, "Settings - Relay (ID:9A1230)"},
        {"Hall", "%xy", false, false, false, " ???%xy|"},
        {"Hall", "", true, true, true, "Relay > Hall (ID:9A1230)"},
        {"Hall", "", false, true, false, "Hall"},
        {"Hall", "PopupMenu/PassChangeTitle", true, true, true, "New device password|Relay > Hall (ID:9A1230)"},
        {"", "PopupMenu/PassChangeTitle", true, true, true, "New device password|Relay (ID:9A1230)"},
        {"", "", true, true, false, "Relay"},
        {"", "", false, true, true, " (ID:9A1230)"},
    };
    for (const Case& c : cases) {
        auto e = Device(1);
        e->name = c.name;
        EXPECT_EQ(e->GetFormCaption(nullptr, c.key, c.type, c.named, c.id, "|"), c.caption) << c.name << c.key;
    }
}

TEST_F(DeviceTexts, NastaveniReportsEveryReasonOnce) {
    auto e = Device(2);
    e->MemBase.Mem.resize(16);
    e->MemBase.Length = 16;
    // Only the second channel gets a configuration, so the message complains about the settings of
    // channel 1 alone but about the state of both. Channels are numbered from 1 in the text,
    // objects from 0.
    e->ObjectOfIndex(1)->MemConfig = {1, 2};
    e->CMDIState = stCMDIConnect;
    // All the reasons are gathered into one message, separated by "\r", instead of stopping at the
    // first.
    EXPECT_EQ(e->Nastaveni(true, 0), 2);
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_EQ(TestCtx().messages->shown[0].text,
              "Nelze otevřít nastavení protože (Unable to open settings because): "
              "\rNení načtena základní pamět přístroje! Not loaded base memory device!"
              "\rNení načteno nastavení kanálu 1!Not Loaded setting channel 1!"
              "\rNení načten stav kanálu 1!Not loaded state of channel 1!"
              "\rNení načten stav kanálu 2!Not loaded state of channel 2!"
              "\rProbíhá komunikace s přístrojem! Now there is communication with the device!");
    auto ready = Device(1);
    // Only Length is raised, as the base image of a new device already reaches byte 31, which
    // another test writes directly. A lost connection does not block the dialog: the state is
    // reset to stCMDIOff and no second message appears.
    ready->MemBase.Length = 32;
    ready->ObjectOfIndex(0)->MemConfig = {1, 2};
    ready->ObjectOfIndex(0)->MemState = {1};
    ready->CMDIState = stCMDILost;
    EXPECT_EQ(ready->Nastaveni(true, 0), 0);
    EXPECT_EQ(ready->CMDIState, stCMDIOff);
    EXPECT_EQ(TestCtx().messages->shown.size(), 1u);
}

TEST_F(DeviceTexts, SettingsDialogRegistry) {
    auto e = Device(1);
    e->ElementClassType = ectRelay8;
    EXPECT_EQ(Ctx().settingsDialogs.Open(*e, true, 0), -1);
    // A command that finds no dialog says so instead of doing nothing.
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_EQ(TestCtx().messages->shown[0].text, LngText(nullptr, "Messages/NoDeviceDialog"));
    EXPECT_NE(TestCtx().messages->shown[0].text, "Messages/NoDeviceDialog") << "the key is in the language file";
    bool seenOnline = false;
    // The handler keeps references to e and seenOnline, so it must not be called once this test
    // has returned.
    Ctx().settingsDialogs.Register(ectRelay8, [&](TTOLKElement& el, bool online, int32_t) {
        seenOnline = online && &el == e.get();
        return 1;
    });
    EXPECT_EQ(Ctx().settingsDialogs.Open(*e, true, 0), 1);
    EXPECT_TRUE(seenOnline);
    EXPECT_TRUE(Ctx().settingsDialogs.Has(ectRelay8));
    e->ElementClassType = ectUnknown;
    EXPECT_EQ(Ctx().settingsDialogs.Open(*e, true, 0), -1) << "keyed by the element's class type";
    EXPECT_EQ(TestCtx().messages->shown.size(), 2u) << "one message per command that found no dialog";
}

TEST_F(DeviceTexts, SetupDialogKinds) {
    auto e = Device(1);
    e->ElementClassType = ectDimm1;
    const TSetupDialogKind second{"Second", true, false};
    EXPECT_EQ(Ctx().settingsDialogs.Open(*e, true, 3, second), -1);
    std::vector<std::string> opened;
    // The name is captured by value because the loop variable changes, while the rest is captured
    // by reference. Both kinds are registered for one class type, so opened shows which handler
    // ran and with which flags.
    for (const char* name : {"First", "Second"})
        Ctx().settingsDialogs.RegisterKind(ectDimm1, name, [&, name](TTOLKElement& el, bool online, int32_t obj,
                                                                      const TSetupDialogKind& kind) {
            EXPECT_EQ(&el, e.get());
            EXPECT_TRUE(online);
            EXPECT_EQ(obj, 3);
            opened.push_back(std::string(name) + (kind.DefV2 ? "+V2" : "") + (kind.DefV3 ? "+V3" : ""));
            return 1;
        });
    EXPECT_TRUE(Ctx().settingsDialogs.HasKind(ectDimm1, "Second"));
    EXPECT_EQ(Ctx().settingsDialogs.Open(*e, true, 3, second), 1);
    EXPECT_EQ(Ctx().settingsDialogs.Open(*e, true, 3, {"First"}), 1);
    EXPECT_EQ(opened, (std::vector<std::string>{"Second+V2", "First"}));
    EXPECT_EQ(Ctx().settingsDialogs.Open(*e, true, 3), -1) << "the kinds are apart from the class's own dialog";
    e->ElementClassType = ectRelay8;
    EXPECT_EQ(Ctx().settingsDialogs.Open(*e, true, 3, second), -1) << "keyed by class type and kind";
    EXPECT_EQ(opened.size(), 2u);
    // The three are the open before registration, the one without a kind and the one for another
    // class type. The two that reached a handler added no message.
    EXPECT_EQ(TestCtx().messages->shown.size(), 3u) << "each open that found no dialog told the user";
}

TEST_F(DeviceTexts, LinkEditorRegistry) {
    auto e = Device(1);
    TTOLKTxRec record;
    TTOLKObject channel;
    EXPECT_EQ(Ctx().settingsDialogs.OpenLinkEditor("PairEditor", *e, record, channel), -1);
    bool seenAll = false;
    Ctx().settingsDialogs.RegisterLinkEditor("PairEditor", [&](TTOLKElement& el, TTOLKTxRec& rec, TTOLKObject& obj) {
        // Comparing addresses shows that the handler works on the caller's own record and channel
        // and not on copies, so its edits reach the caller.
        seenAll = &el == e.get() && &rec == &record && &obj == &channel;
        return 1;
    });
    EXPECT_TRUE(Ctx().settingsDialogs.HasLinkEditor("PairEditor"));
    EXPECT_EQ(Ctx().settingsDialogs.OpenLinkEditor("PairEditor", *e, record, channel), 1);
    EXPECT_TRUE(seenAll);
    EXPECT_EQ(Ctx().settingsDialogs.OpenLinkEditor("OtherEditor", *e, record, channel), -1) << "keyed by kind";
    EXPECT_EQ(TestCtx().messages->shown.size(), 2u) << "each editor not found told the user";
}

// Text of a diagnostic word as the base-memory text shows it.
std::string WordText(int32_t kind, int32_t word) {
    double value = 0;
    std::string text;
    // The numeric value is dropped. Since expected words come from the same function, the tests
    // below check which bytes form which word and not the wording itself.
    DiagWordToStr(kind, word, value, text, false);
    return text;
}

TEST_F(DeviceTexts, BaseMemoryDiagnosis) {
    auto e = Device(1);
    e->MemBase.Mem.resize(21);
    EXPECT_EQ(e->BMGetDiagDataString(6), "") << "a base image of 21 bytes";
    e->MemBase.Mem.assign(40, 0);
    auto& b = e->MemBase.Mem;
    // Byte 16 is the number after "G" and byte 17 the voltage in tenths, 33 giving "3,3V". Bytes 8
    // and 9 form the word 0x8102 and bytes 10 and 11 the word 0x8001, high byte first.
    b[16] = 9; b[17] = 33; b[8] = 0x81; b[9] = 0x02; b[10] = 0x80; b[11] = 1;
    b[19] = 0xFF; b[20] = 0xFF; b[21] = 0xFF;
    EXPECT_EQ(e->BMGetDiagDataString(0x17),
              " [G9/3,3V/" + WordText(0x8102, 0x8102) + "/" + WordText(0x8001, 0x8001) + "/Run: >18d]");
    e->FWAbleFnc = 0x8000;
    // With these settings byte 10 is taken alone as 0xF6 under kind 0x9000, and no longer as a
    // word with byte 11. The selection 0x04 also leaves out the separators, so "G11" and "3,3V"
    // run together.
    b[16] = 11; b[10] = 0xF6;
    EXPECT_EQ(e->BMGetDiagDataString(0x04), "G113,3V" + WordText(0x8102, 0x8102) + WordText(0x9000, 0xF6));
    EXPECT_EQ(e->BMGetDiagDataString(0x20), "");
    b[16] = 9;
    EXPECT_EQ(e->BMGetDiagDataString(0x04).substr(0, 4), "G9b3");
    // The correction in byte 36 is shown with 9 in byte 16; the same selection 0x20 gave nothing
    // above with 11 there and byte 36 at zero.
    b[36] = 0x05;
    EXPECT_EQ(e->BMGetDiagDataString(0x20), " RTH" + RssiCorrectionText(5, true));
}

TEST_F(DeviceTexts, ServiceMemoryAbility) {
    auto e = Device(1);
    // The result climbs one step at a time: 1 when byte 0 has bit 0x80, 2 once an image is held, 3
    // when its state is msRead and 4 when it has a read date. Battery mode brings it back to 0
    // whatever is held.
    e->MemBase.Mem[0] = 0;
    EXPECT_EQ(e->ServisMemAble(), 0);
    e->MemBase.Mem[0] = 0x80;
    EXPECT_EQ(e->ServisMemAble(), 1);
    e->MemServis.Mem.assign(8, 0);
    EXPECT_EQ(e->ServisMemAble(), 2);
    e->MemServis.State = msRead;
    EXPECT_EQ(e->ServisMemAble(), 3);
    e->MemServis.ReadDate = 45000;
    EXPECT_EQ(e->ServisMemAble(), 4);
    e->CMDIMode = cmdiBattery;
    EXPECT_EQ(e->ServisMemAble(), 0);
    EXPECT_EQ(e->ServisMemGetString(3), TTOLKServisMem(e.get()).GetStatusString(3));
}

TEST_F(DeviceTexts, DebugStatusString) {
    auto e = Device(1);
    e->ElementClassType = 7;
    e->ObjectOfIndex(0)->MemConfig = {0x01, 0x90, 0x33};
    e->ObjectOfIndex(0)->ObjType = 0x21;
    TTOLKTxRec* r = e->NewTxRec(16, 0x123456);
    r->InDevice = 0x2B5;
    e->LastSDRData = {0xAB, 0xCD};
    // The first argument fits the shortened data in the dump: three configuration bytes appear as
    // "D[3]=0190..", two of them and dots. Only the first line is compared in full; the rest is
    // searched for fragments, so other fields can change without breaking the test.
    const std::string dump = e->GetDebugStatusString(2, 5, 0);
    const std::string first = "9A1230:" + TTOLKInitElement::ElementClassTypeToStr(7, true) + ":0=Normal:Array=0002:1xID,1xOBJ," + std::string(71, '-') + "\r\n";
    EXPECT_EQ(dump.substr(0, first.size()), first);
    EXPECT_NE(dump.find("CMDIState=0, Disconnect\r\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("OBJ0[id 9A1230], OT=0x21, CFG=0 "), std::string::npos) << dump;
    EXPECT_NE(dump.find(", D[3]=0190.., ST="), std::string::npos) << dump;
    EXPECT_NE(dump.find("TR0 A=0000/16, S=2[NEWx], InD=02B5, D= 1234\r\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find(", SDR=ABCD\r\n"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("MEM1"), std::string::npos) << "empty images are left out";
    EXPECT_NE(dump.find("MEM7_TXMEM_:0x0040/0,S=0 "), std::string::npos) << dump;
}

TEST_F(DeviceTexts, PopupCommandOnlyForDevelopersOnline) {
    auto& workspace = InstallRecordingWorkspacePort();
    auto e = Device(1);
    TTOLKPopupObjCmd poc;
    EXPECT_EQ(e->GetPopupCmdForObj(poc, e->ObjectOfIndex(0)), -1);
    // Both conditions are switched on together, so the test shows that they are sufficient but not
    // which one the first call lacked.
    workspace.online = true;
    Ctx().appSetup.DbgFcnEn = 1;
    EXPECT_EQ(e->GetPopupCmdForObj(poc, nullptr), -1);
    EXPECT_EQ(e->GetPopupCmdForObj(poc, e->ObjectOfIndex(0)), 0);
    ASSERT_EQ(poc.CmdCount, 1);
    EXPECT_EQ(poc.CmdTitle[0], "Get object state");
    EXPECT_EQ(poc.Cmd[0], "00");
}

TEST_F(DeviceTexts, NewLinkTransmitterHalf) {
    auto e = Device(2);
    TTOLKObject* channel = e->ObjectOfIndex(1);
    TTOLKTxRec* r = e->NewTxRec(16, 0);
    const struct {
        uint8_t type;
        std::vector<uint8_t> condition;
    } cases[] = {{0, {0x0F, 0xFF, 0xFF}}, {1, {0x0F, 0, 0}}, {2, {0x0F, 0xFF, 0xFF}}, {3, {0x0F, 0, 0}},
                 {7, {0x80, 0, 0}}};
    // One record serves all the rows, so each call must overwrite the former condition: after type
    // 0 leaves 0F FF FF, type 1 has to bring back 0F 00 00. The flags are 0xB0 with the type in
    // the low half, for example 0xB7 for type 7.
    for (const auto& c : cases) {
        channel->MemConfig = {c.type, 0x90};
        ASSERT_EQ(TUniSensGrafika::TxRecNew(channel, r), c.type);
        EXPECT_EQ(r->GetID(), channel->ID);
        EXPECT_EQ(r->GetFlags(), 0xB0 | c.type);
        EXPECT_EQ((std::vector<uint8_t>{r->Data()[4], r->Data()[5], r->Data()[6]}), c.condition);
    }
    EXPECT_EQ(TUniSensGrafika::TxRecNew(nullptr, r), -2);
    EXPECT_EQ(TUniSensGrafika::TxRecNew(channel, nullptr), -2);
}

TEST_F(DeviceTexts, ButtonConditionTexts) {
    auto bs = [](const char* key) { return LngText(nullptr, std::string("Base/Sens/BS/") + key); };
    const struct {
        // The mask means nothing without the sensor type: 9 is TopLeft and BottomRight for 0x0F00,
        // CSOn1 and CSOff2 for 0x0F02 and "?" for 0x3F0F00. Bits that form a known combination get
        // one name, as 10 does with TopHalf.
        int32_t sensType, mask;
        std::string text;
    } cases[] = {
        {0x3F0F00, 9, "?"},
        {0x0F00, 9, bs("TopLeft") + "," + bs("BottomRight")},
        {0x0F00, 10, bs("TopHalf")},
        {0x0F02, 9, bs("CSOn1") + "," + bs("CSOff2")},
        {0x2F03, 0xA, bs("CSOn12")},
        {0x0800, 4, bs("AllButtons")},
        {0x0800, 8, bs("Single")},
        {0x1A00, 7, bs("Down") + "," + bs("Stop")},
        {0x0F00, 0, bs("None")},
        {0x060F00, 6, bs("Vertical3") + "," + bs("Vertical2")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TUniSensGrafika::BSBtMaskDesc(c.sensType, c.mask, "Base/Sens/"), c.text) << c.sensType << "/" << c.mask;

    auto e = Device(1);
    TTOLKObject* channel = e->ObjectOfIndex(0);
    channel->MemConfig = {0x00, 0x90};
    TTOLKTxRec* r = e->NewTxRec(16, 0);
    TUniSensGrafika::TxRecNew(channel, r);
    r->Data()[4] = 0x1A;
    // The low half of byte 4 is 0xA, the mask 10 that gave TopHalf above. In the literal, the
    // space after \x12 also ends the escape, which would otherwise take in any following
    // hexadecimal digits.
    EXPECT_EQ(TUniSensGrafika::DejVstupPopis(channel, r, 0x4F00, "Base/Sens/"), "\x12 " + bs("TopHalf"));
    // The low byte of the sensor type must equal the channel's message type. Here 1 meets a
    // channel of type 0, which is reported as a collision, whereas a record with a foreign ID
    // below gives an empty text.
    EXPECT_EQ(TUniSensGrafika::DejVstupPopis(channel, r, 0x4F01, "Base/Sens/"), "!!!Kolize!!!Collision!!!");
    r->SetID(0x111111);
    EXPECT_EQ(TUniSensGrafika::DejVstupPopis(channel, r, 0x4F00, "Base/Sens/"), "");
}

TEST_F(DeviceTexts, ValueConditionTexts) {
    auto k = [](const std::string& key) { return LngText(nullptr, "Base/Sens/" + key); };
    auto e = Device(1);
    TTOLKObject* channel = e->ObjectOfIndex(0);
    TTOLKTxRec* r = e->NewTxRec(16, channel->ID);
    const struct {
        uint8_t type;
        int32_t sensType;
        // Byte 4 says which parts of the condition count, and bytes 5 and 6 carry the values. For
        // 0x8F04 they are half percents, 101 giving "50,5 %", and with byte 4 at zero both limits
        // become "-". For type 7 they are joined to the number 1234.
        uint8_t b4, b5, b6;
        std::string text;
    } cases[] = {
        {4, 0x8F04, 0x0F, 101, 200, k("P0/Convert2") + " (50,5 %; 100,0 %)"},
        {4, 0x8F04, 0x00, 101, 200, k("P0/Convert2") + " (-; -)"},
        {4, 0x7F04, 0x4A, 0, 0, k("P0/State") + ": " + k("P0/CSOn12") + "," + k("P0/CSOn1") + "," + k("P0/CSOn2")},
        {4, 0x3F04, 0x65, 0, 0, k("BS/When") + " " + k("P0/CSOff12") + "+" + k("P0/CSOff1") + "+" + k("P0/CSOff2")},
        {7, 0xC08F07, 0xC0, 0x12, 0x34, "[#1234] " + k("P0/SecondVal") + "," + k("P0/FirstVal")},
        {5, 0x0F05, 0x82, 0xFF, 0xF6, k("AV/ConvBoxMax") + " -40"},
        {5, 0x0F05, 0x00, 0, 0, k("AV/Value")},
        {5, 0x0005, 0x4F, 0, 0, ""},
        {6, 0x3F06, 0x53, 0, 0, k("AV/CSOff12") + "," + k("AV/CSOff2") + "," + k("AV/CSOn12") + "," + k("AV/CSOn2")},
        {9, 0x112E009, 0xF0, 0, 0, k("DATA/Sens0")},
        {9, 0x112E009, 0x40, 0, 0, "?"},
        {13, 0x0D, 0x00, 0, 0, ""},
    };
    for (const auto& c : cases) {
        channel->MemConfig = {c.type, 0x90};
        // This has to come before the three writes, because it fills bytes 4 to 6 with the
        // defaults of the type and would wipe out the row's condition.
        TUniSensGrafika::TxRecNew(channel, r);
        r->Data()[4] = c.b4;
        r->Data()[5] = c.b5;
        r->Data()[6] = c.b6;
        EXPECT_EQ(TUniSensGrafika::DejVstupPopis(channel, r, c.sensType, "Base/Sens/"), c.text)
            << int(c.type) << " " << std::hex << int(c.b4);
    }
    channel->MemConfig = {3, 0x90};
    TUniSensGrafika::TxRecNew(channel, r);
    EXPECT_EQ(TUniSensGrafika::DejVstupPopis(channel, r, 0x4F01, "Base/Sens/"), "!!!Kolize!!!Collision!!!");
}

}  // namespace VORNA_UNITY_ID
