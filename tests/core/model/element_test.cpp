/*
 * Exercises a device element together with the objects it owns: building both object lists,
 * reading and writing their memories, and deciding whether settings may open. Most tests make a
 * small device with the helper, change its memory, state or list directly, and then check what the
 * methods return. The methods also reach shared state through the test context, namely the clock,
 * the program setup and the list of shown messages. Tests that count messages need that list empty
 * when they start, or clear it themselves between calls.
 */
#include "core/model/element.h"

#include <gtest/gtest.h>

#include "core/app/app_setup_record.h"
#include "core/model/device_id.h"
#include "core/model/firmware_flags.h"
#include "core/model/language.h"
#include "core/model/list_membership.h"
#include "core/model/memory_image.h"
#include "core/model/mode_flags.h"
#include "core/model/object.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// With ids left at 0 the device gets as many transmitter IDs as objects. CheckObjectCount has to
// come last, because it builds the object list from the counts set before it.
std::unique_ptr<TTOLKElement> Device(int objects, int ids = 0) {
    auto e = std::make_unique<TTOLKElement>();
    e->ID = 0x9A1230;
    e->Platny = true;
    e->ArrayIdent = laReal;
    e->CMDIMode = 0;
    e->IDNum = static_cast<uint8_t>(ids ? ids : objects);
    e->ObjNum = static_cast<uint8_t>(objects);
    e->CheckObjectCount(true, true, false);
    return e;
}

}  // namespace

TEST(Element, NewElementState) {
    // Built directly and not through the helper, so that the values checked are those the
    // constructor leaves.
    TTOLKElement e(nullptr, ectRelay8);
    EXPECT_EQ(e.EIOValue, eioElement);
    EXPECT_EQ(e.ElementClassType, ectRelay8);
    EXPECT_FALSE(e.Platny);
    EXPECT_EQ(e.CMDIMode, -1);
    EXPECT_EQ(e.CMDIState, stCMDIOff);
    EXPECT_EQ(e.MemBase.ByteCount(), 32);
    EXPECT_EQ(e.MemBase.DataSize, 3);
    EXPECT_EQ(e.MemTx.DataAllocType, 1);
    EXPECT_EQ(e.MemType6.DataAllocType, 6);
    EXPECT_EQ(e.MemOBJName.MemType, 3);
    EXPECT_TRUE(e.MemOBJName.Mem.empty());
    EXPECT_EQ(e.TreeCacheImageIndex, -1);
    EXPECT_FALSE(e.IsInArray(laAny)) << "an invalid element is in no list";
}

TEST(Element, ObjectListFollowsTheCount) {
    auto e = Device(4);
    ASSERT_EQ(e->CheckObjectCount(false, false, false), 4);
    for (int i = 0; i < 4; ++i) {
        TTOLKObject* o = e->ObjectOfIndex(i);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->Parent, e.get());
        EXPECT_EQ(o->ID, 0x9A1230 + i);
        // The top byte is 0x40 with the object's index and the lower 24 bits are the device's ID,
        // so object 1 gives 0x419A1230. The object's own ID instead counts up from the device's:
        // 0x9A1231.
        EXPECT_EQ(o->GetObjID(), ((0x40 | i) << 24) | 0x9A1230);
        EXPECT_EQ(e->ObjectOfTxID(0x9A1230 + i, false), o);
    }
    TTOLKObject* kept = e->ObjectOfIndex(1);
    kept->MemConfig = {0x07, 0x90};
    // Lowering the count alone frees nothing. With all flags off the call still returns 4, and
    // only the call with the first two flags set cuts the list to 2. Pointers to the objects that
    // remain stay valid, but those to objects 2 and 3 do not.
    e->ObjNum = 2;
    EXPECT_EQ(e->CheckObjectCount(false, false, false), 4) << "extra objects are counted, not freed";
    EXPECT_EQ(e->CheckObjectCount(true, true, false), 2);
    EXPECT_EQ(e->ObjectOfIndex(2), nullptr);
    EXPECT_EQ(e->ObjectOfIndex(1), kept) << "kept objects keep their address";
    EXPECT_EQ(kept->MemConfig.size(), 2u);
    EXPECT_EQ(e->CheckObjectCount(false, false, true), 2);
    EXPECT_TRUE(kept->MemConfig.empty()) << "reinit clears the configuration";

    // Two objects now share one transmitter ID: object 0 keeps the device's ID and object 1 falls
    // back to 0.
    e->IDNum = 1;
    e->CheckObjectCount(false, false, false);
    EXPECT_EQ(kept->ID, 0) << "an index beyond the IDs has no transmitter ID";
    e->ObjectOfIndex(0)->ObjType = 0x21;
    EXPECT_EQ(e->ObjectOfType(0x21), e->ObjectOfIndex(0));
    EXPECT_EQ(e->ObjectOfType(0x22), nullptr);
}

TEST(Element, LFBObjectsStaySortedAndDefaultIsMadeOnDemand) {
    auto e = Device(1);
    // The list ID is the given number plus 0x40000, and the objects are added out of order on
    // purpose. Index is -1000 minus the number without its 0x8000 bit: 5 gives -1005 and 0x8009
    // gives -1009.
    e->AddLFBObject(0x0005, 3, 0x01020304);
    e->AddLFBObject(0x0002, 3, 0);
    e->AddLFBObject(0x8009, 3, 0);
    TTOLKObject* again = e->AddLFBObject(0x0005, 4, 0);
    std::vector<int32_t> ids;
    for (TTOLKObject* o = e->LFBObjects.get(); o; o = o->Next()) ids.push_back(o->ID);
    EXPECT_EQ(ids, (std::vector<int32_t>{0x40002, 0x40005, 0x48009}));
    EXPECT_EQ(again->ObjType, 4) << "an object with the ID is reused";
    EXPECT_EQ(again->Index, -1005);
    EXPECT_EQ(e->GetLFBObject(0x48009, false)->Index, -1009);
    // 0x40002 was inserted ahead of an existing object, so the links in both directions have to be
    // right afterwards.
    EXPECT_EQ(e->GetLFBObject(0x40002, false)->Dalsi.get(), again);
    EXPECT_EQ(again->Predchozi, e->GetLFBObject(0x40002, false));
    // With the second argument true the search returns the object after the given ID, and null
    // after the last one. Starting from ID 0 this gives the first object, which lets a caller walk
    // the list by IDs.
    EXPECT_EQ(e->GetLFBObject(0x40002, true), again);
    EXPECT_EQ(e->GetLFBObject(0x48009, true), nullptr);
    EXPECT_EQ(e->ObjectOfTxID(0x40005, true), again);
    EXPECT_EQ(e->ObjectOfTxID(0x40005, false), nullptr);

    EXPECT_EQ(e->GetLFBObject(0x40000, false), nullptr) << "no default without the firmware flags";
    // Only with these firmware flags does asking for 0x40000 create the object. A lookup can
    // therefore change the list, and the new object sorts first because its number is 0.
    e->FWAbleFnc = fwUSMPOn | fwUSMTX | fwTXMem;
    TTOLKObject* def = e->GetLFBObject(0x40000, false);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(e->LFBObjects.get(), def) << "the default object goes to the head";
    EXPECT_EQ(def->ObjType, 97);
    EXPECT_EQ(def->Index, -1000);
    EXPECT_EQ(def->MemConfig, (std::vector<uint8_t>{0xFF, 0xD0, 0x00, 0x80, 0x08, 0xFF, 0xFF}));
    EXPECT_EQ(def->MemConfigState, 8);
    EXPECT_EQ(e->DejTyp(def, false), 0x00);
    EXPECT_EQ(e->DejTyp(def, true), 0xFF);
    EXPECT_EQ(e->GetLFBObject(0, true), def);
}

TEST(Element, ObjectValueReads) {
    auto e = Device(2);
    TTOLKObject* o = e->ObjectOfIndex(0);
    o->MemConfig = {0x11, 0x22, 0x33, 0x44, 0x55};
    // The arguments are offset, size, mask and default. A positive size reads the first byte as
    // the highest, a negative one as the lowest: bytes 0x22 and 0x33 give 0x2233 or 0x3322.
    EXPECT_EQ(o->GetCfgValue(1, -2, 0xFFFF, 0), 0x3322u);
    EXPECT_EQ(o->GetCfgValue(1, 2, 0xFFFF, 0), 0x2233u);
    EXPECT_EQ(o->GetCfgValue(0, 0, 0xFF, 7), 5u) << "the length";
    // Offset 3 with size 3 needs bytes 3 to 5, but the last one is 4. The whole read then gives
    // the default and no partial value.
    EXPECT_EQ(o->GetCfgValue(3, 3, 0xFFFFFF, 7), 7u) << "past the end gives the default";
    EXPECT_EQ(o->GetCfgValue(1, 6, 0xFFFFFFFF, 7), 0x22334455u) << "at most 4 bytes";
    EXPECT_EQ(o->GetStateValue(0, 1, 0xFF, 9), 9u);

    o->SetCfgByte(0, 0x00, 0xFF);
    EXPECT_EQ(o->MemConfig[0], 0x11) << "the type cannot be changed";
    o->SetCfgByte(1, 0x22, 0xF0);
    EXPECT_EQ(o->MemConfigState, 0) << "same bits, no change";
    // Only the bits in the mask are replaced: 0x22 keeps its low 2 and takes the high 8, giving
    // 0x82. A real change sets the state to 16, while the call before it, writing equal bits, left
    // it at 0.
    o->SetCfgByte(1, 0x80, 0xF0);
    EXPECT_EQ(o->MemConfig[1], 0x82);
    EXPECT_EQ(o->MemConfigState, 16);
    // Index 5 is one past the end. The write is dropped and the configuration does not grow.
    o->SetCfgByte(5, 0xFF, 0xFF);
    EXPECT_EQ(o->MemConfig.size(), 5u);

    o->MemSlaveData = {0x01, 0x02, 0x00, 0x00};
    // Here a positive size takes the first byte as the lowest, the opposite of GetCfgValue: 0x01,
    // 0x02 reads as 0x0201. A size of -2 is no byte order either and gives -1, as does a read past
    // the end.
    EXPECT_EQ(o->MemSlaveDataGetValue(0, 2), 0x0201);
    EXPECT_EQ(o->MemSlaveDataGetValue(0, -1), 2);
    EXPECT_EQ(o->MemSlaveDataGetValue(0, 0), 4);
    EXPECT_EQ(o->MemSlaveDataGetValue(3, 2), -1);
    EXPECT_EQ(o->MemSlaveDataGetValue(0, -2), -1);
    o->MemSlaveDataResize(6, 0xEE);
    EXPECT_EQ(o->MemSlaveData, (std::vector<uint8_t>{0x01, 0x02, 0x00, 0x00, 0xEE, 0xEE}));
}

TEST(Element, PriorityAbility) {
    auto e = Device(2);
    e->ObjectOfIndex(0)->MemConfig = {0x01, 0xC0};
    e->ObjectOfIndex(1)->MemConfig = {0x01, 0xC0};
    // The argument -1 asks for the whole device, which is unable only when every object has bits
    // 7-6 set to 11. Once object 1 changes to 10, the device and that object are able while object
    // 0 still is not.
    EXPECT_EQ(e->PriorityAble(-1), -1) << "bits 7-6 = 11 on every object";
    e->ObjectOfIndex(1)->MemConfig[1] = 0x80;
    EXPECT_EQ(e->PriorityAble(0), -1);
    EXPECT_EQ(e->PriorityAble(1), 0) << "no link memory";
    // Gives the device a link memory, the one thing lacking when the result was 0. The same
    // configuration now yields 3, and 2 while the device is connecting.
    TOLKMEM(&e->MemTx).Init(7, 64, -1, 0);
    EXPECT_EQ(e->PriorityAble(-1), 3);
    e->CMDIState = stCMDIConnect;
    EXPECT_EQ(e->PriorityAble(1), 2);
    e->CMDIMode = 2;
    EXPECT_EQ(e->PriorityAble(1), 0);
    e->CMDIMode = 3;
    EXPECT_EQ(e->PriorityAble(1), -1);

    e->CMDIMode = 0;
    TTOLKObject* o = e->ObjectOfIndex(1);
    EXPECT_EQ(o->GetPriorityLevel(), -1);
    // Bit 7 marks the stored priority as not valid, so 0x85 gives -1 while 0x05 gives 5. Object 0,
    // which cannot have a priority at all, gives -2.
    o->Priority = 0x85;
    EXPECT_EQ(o->GetPriorityLevel(), -1);
    o->Priority = 0x05;
    EXPECT_EQ(o->GetPriorityLevel(), 5);
    EXPECT_EQ(e->ObjectOfIndex(0)->GetPriorityLevel(), -2);
}

TEST(Element, RealDevicePairingInTheValueStore) {
    auto v = Device(1);
    v->ArrayIdent = laVirtual;
    // ID and name share one entry in the value store. It must exist only while at least one of
    // them is set, so writing 0 to an empty store may not create it.
    v->RealIDSet(0);
    EXPECT_FALSE(v->CfgPlus.CodeExists(kCfgPlusRealDevice, true));
    v->RealIDSet(0x9A1234);
    EXPECT_EQ(v->RealID(), 0x9A1234);
    EXPECT_EQ(v->RealIDStr(), "9A1234");
    v->RealDeviceNameSet("Hall");
    EXPECT_EQ(v->RealDeviceName(), "Hall");
    v->RealIDSet(0);
    EXPECT_EQ(v->RealDeviceName(), "Hall") << "the name keeps the entry";
    EXPECT_EQ(v->RealIDStr(), "");
    v->RealDeviceNameSet("");
    EXPECT_FALSE(v->CfgPlus.CodeExists(kCfgPlusRealDevice, true));

    v->RealIDSet(0x9A1234);
    // The ID is still stored. The reading depends on the list the device is in, so only the answer
    // changes.
    v->ArrayIdent = laReal;
    EXPECT_EQ(v->RealID(), 0) << "only a virtual device has a real ID";
}

TEST(Element, ConnectionErrorDetailAndCollections) {
    auto e = Device(2);
    e->CMDIErrDataSet(stCMDINoBaseID, "12");
    EXPECT_EQ(e->CMDIErrDataGet(stCMDINoBaseID), "12");
    // Bit 0x80 of the state is ignored when the detail is looked up, and the text is read as a
    // decimal number. The detail belongs to one state, so asking for another gives an empty text.
    EXPECT_EQ(e->CMDIErrDataGetID(stCMDINoBaseID | 0x80), 12);
    EXPECT_EQ(e->CMDIErrDataGet(stCMDIDeviceLock), "");
    e->ArrayIdent = laSearch200;
    EXPECT_EQ(e->CMDIErrDataGet(stCMDINoBaseID), "") << "only for project devices";
    e->ArrayIdent = laReal;
    e->CMDIErrDataSet(stCMDIDeviceLock, "x1");
    EXPECT_EQ(e->CMDIErrDataGetID(stCMDIDeviceLock), 0) << "not a number";
    // This state takes no detail. Setting it leaves no entry at all, so the "x1" kept for the
    // device lock is gone as well.
    e->CMDIErrDataSet(stCMDILost, "z");
    EXPECT_FALSE(e->CfgPlus.CodeExists(kCfgPlusCMDIErrData, true));

    // Index -1 is the device itself and 0 to 7 are objects, nine places for the nine codes -17 to
    // -9. Index 8 has no code and is ignored.
    e->COLLECTIONSet(-1, 7, "");
    e->COLLECTIONSet(1, 9, "b");
    e->COLLECTIONSet(8, 1, "ignored");
    EXPECT_EQ(e->COLLECTIONGetID(-1, false), 7);
    EXPECT_EQ(e->COLLECTIONGetID(1, false), 9);
    EXPECT_EQ(e->COLLECTIONGetID(0, false), 0);
    EXPECT_EQ(e->COLLECTIONGetID(0, true), 7) << "inherited from the device";
    EXPECT_EQ(e->COLLECTIONGetID(3, true), 0) << "beyond the objects";
    e->COLLECTIONSet(1, 0, "");
    EXPECT_EQ(e->COLLECTIONGetID(1, false), 0);
    e->COLLECTIONSet(0, 4, "a");
    e->COLLECTIONSet(7, 4, "a");
    // Code -18 lies just outside the collection range. It must survive the clearing of everything
    // with -2 and be the only entry left.
    e->CfgPlus.SetValue(-18, 1, "other");
    e->COLLECTIONClear(-2);
    EXPECT_EQ(e->CfgPlus.First()->Code, -18) << "only codes -17 to -9 are cleared";
    EXPECT_EQ(e->CfgPlus.First()->Next(), nullptr);
}

TEST(Element, DeviceGroupHoldTimeAndLocks) {
    auto e = Device(1);
    e->SetDeviceGroup(5);
    EXPECT_EQ(e->GetDeviceGroup(), 0) << "ignored until the base memory is read";
    // State 8 lets the group be written. The change then moves it to 16, the same value SetCfgByte
    // sets when it alters a configuration.
    e->MemBase.State = 8;
    e->SetDeviceGroup(5);
    EXPECT_EQ(e->GetDeviceGroup(), 5);
    EXPECT_EQ(e->MemBase.State, 16);
    EXPECT_TRUE(e->ZmenaZobrazeni);

    TestCtx().clock->SetNow(45000.0);
    // The hold time is given in milliseconds and kept as a point in time: 8640000 ms is 0.1 day,
    // so 45000.0 becomes 45000.1. Passing -1 reads it without change and 0 removes it.
    EXPECT_DOUBLE_EQ(e->SetCMDIHoldTime(8640000), 45000.1);
    EXPECT_DOUBLE_EQ(e->SetCMDIHoldTime(-1), 45000.1);
    EXPECT_EQ(e->SetCMDIHoldTime(0), 0.0);

    TTOLKObject* o = e->ObjectOfIndex(0);
    // Locking an object also counts on its parent device. The surplus Unlock below must take
    // neither counter under 0, or a later lock would not hold.
    o->Lockup();
    EXPECT_EQ(e->Lock, 1);
    o->Unlock();
    o->Unlock();
    EXPECT_EQ(o->Lock, 0);
    EXPECT_EQ(e->Lock, 0);
}

TEST(Element, MasterKeyForm) {
    const std::string good = "00112233445566778899AABBCCDDEEFF-0123456789ab";
    ASSERT_EQ(good.size(), 45u);
    auto e = Device(1);
    // The second argument stores the key and the third shows a message on failure. A check alone
    // therefore leaves MasterKey empty.
    EXPECT_TRUE(e->UseMasterKey(good, false, true));
    EXPECT_EQ(e->MasterKey, "");
    EXPECT_TRUE(e->UseMasterKey(good, true, true));
    EXPECT_EQ(e->MasterKey, good);
    EXPECT_TRUE(TestCtx().messages->shown.empty());

    // Each bad text breaks one rule of the form, 32 hex digits, a dash and 12 hex digits: a letter
    // beyond F, a digit in place of the dash, one character too few and one too many.
    std::string badDigit = good;
    badDigit[3] = 'G';
    std::string noDash = good;
    noDash[32] = '0';
    for (const std::string& bad : {badDigit, noDash, good.substr(0, 44), good + "0"}) {
        EXPECT_FALSE(e->UseMasterKey(bad, true, false)) << bad;
    }
    EXPECT_TRUE(TestCtx().messages->shown.empty());
    EXPECT_FALSE(e->UseMasterKey(badDigit, true, true));
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_EQ(TestCtx().messages->shown[0].text, "Zadán neplatný formát hodnoty!");
    EXPECT_EQ(e->MasterKey, good);
}

TEST(Element, SettingsBaseReportsEveryMissingPrecondition) {
    auto e = Device(2);
    // Half of the 32 bytes counts as not loaded. Together with a missing configuration, two
    // missing states and a running login this gives five reasons in a single message, where object
    // 0 appears as channel 1.
    e->MemBase.Length = 16;
    e->ObjectOfIndex(1)->MemConfig = {1, 2};
    e->CMDIState = stCMDILogin;
    EXPECT_EQ(e->Nastaveni(true, 0), 2);
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_EQ(TestCtx().messages->shown[0].text,
              "Nelze otevřít nastavení protože (Unable to open settings because): "
              "\rNení načtena základní pamět přístroje! Not loaded base memory device!"
              "\rNení načteno nastavení kanálu 1!Not Loaded setting channel 1!"
              "\rNení načten stav kanálu 1!Not loaded state of channel 1!"
              "\rNení načten stav kanálu 2!Not loaded state of channel 2!"
              "\rProbíhá komunikace s přístrojem! Now there is communication with the device!");

    e->MemBase.Length = 32;
    e->ObjectOfIndex(0)->MemConfig = {1, 2};
    e->CMDIState = stCMDILost;
    bool online = true;
    // The online flag is passed by reference and may be changed by the call. With the second
    // argument false, missing channel states do not refuse the opening: neither object has one and
    // the result is still 0.
    EXPECT_EQ(e->NastaveniEx(online, false), 0);
    EXPECT_TRUE(online);
    EXPECT_EQ(e->CMDIState, stCMDIOff) << "settings opened online leave the lost state";

    e->ArrayIdent = laVirtual;
    e->CMDIState = stCMDIActiveMenu;
    EXPECT_EQ(e->NastaveniEx(online, false), 0);
    EXPECT_FALSE(online) << "a virtual device is never online";
    EXPECT_EQ(e->CMDIState, stCMDIActiveMenu);
}

// A planned device is never read, so no channel of it ever has a state: its settings open
// without one, whether it is in the project already or only made with its planned ID. A real
// device still waits for its channels' states.
TEST(Element, SettingsOfAPlannedDeviceWaitForNoChannelState) {
    auto e = Device(2);
    e->MemBase.Length = 32;
    // Every channel gets a configuration, so the missing state is the only reason left for a
    // refusal.
    for (TTOLKObject* o = e->Objects.get(); o; o = o->Next()) o->MemConfig = {1, 0x80};
    bool online = false;
    EXPECT_EQ(e->NastaveniEx(online, true), 2) << "a real device's channels have no state yet";
    // The refusal of the real device left a message. It is cleared so that the check for an empty
    // list below covers only the planned device.
    TestCtx().messages->shown.clear();

    e->ArrayIdent = laVirtual;
    EXPECT_EQ(e->NastaveniEx(online, true), 0);
    // The device is in no list now, so its converted ID is the only sign that it is planned.
    e->ArrayIdent = 0;
    e->ID = ConvertIDtoVirtual(0x9A1230);
    EXPECT_EQ(e->NastaveniEx(online, true), 0) << "made with its planned ID, not yet in the project";
    EXPECT_TRUE(TestCtx().messages->shown.empty());

    // What a planned device lacks otherwise is still said.
    e->ObjectOfIndex(1)->MemConfig.clear();
    EXPECT_EQ(e->NastaveniEx(online, true), 2);
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_EQ(TestCtx().messages->shown[0].text,
              "Nelze otevřít nastavení protože (Unable to open settings because): "
              "\rNení načteno nastavení kanálu 2!Not Loaded setting channel 2!");
}

// Refused for what it was never given, a device the kernel is to read online (also one whose
// lost session the opening lets start again) is said to be read now; offline, or with nothing
// left to read, the refusal says no such thing.
TEST(Element, SettingsRefusedWhileTheDeviceIsToBeReadSayItIsBeingRead) {
    const std::string beingRead = "\r" + LngText(nullptr, "Messages/SetupWaitsForRead");
    // Returns the text of the refusal, or an empty text if none was shown. The flag arrives by
    // value, so whatever NastaveniEx writes to it stays in this copy and does not reach the next
    // call.
    const auto refusal = [](TTOLKElement& e, bool online) {
        TestCtx().messages->shown.clear();
        EXPECT_EQ(e.NastaveniEx(online, true), 2);
        return TestCtx().messages->shown.empty() ? std::string() : TestCtx().messages->shown.back().text;
    };
    auto e = Device(2);
    e->MemBase.Length = 32;
    for (TTOLKObject* o = e->Objects.get(); o; o = o->Next()) o->MemConfig = {1, 0x80};
    e->MemBase.State = msPresent;  // its read failed: still to be read
    e->CMDIState = stCMDILost;

    std::string text = refusal(*e, true);
    EXPECT_EQ(e->CMDIState, stCMDIOff) << "the opening lets the kernel log in again";
    EXPECT_NE(text.find("Not loaded state of channel 2!"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with(beingRead)) << text;

    e->CMDIState = stCMDILost;
    EXPECT_EQ(refusal(*e, false).find(beingRead), std::string::npos) << "offline nothing is read";
    EXPECT_EQ(e->CMDIState, stCMDILost);

    // The base memory is read and no channel state has been asked for, so nothing is pending
    // although the opening is still refused. One state asked for is enough to bring the extra line
    // back.
    e->MemBase.State = msRead;
    e->CMDIState = stCMDIOff;
    EXPECT_EQ(refusal(*e, true).find(beingRead), std::string::npos) << "nothing left to read";
    e->ObjectOfIndex(1)->MemStateState = 1;  // its state asked for
    EXPECT_TRUE(refusal(*e, true).ends_with(beingRead));
    e->CMDIState = stCMDIBadPass;
    EXPECT_EQ(refusal(*e, true).find(beingRead), std::string::npos) << "no session starts by itself";
}

TEST(Element, BaseTextsOfChannelStates) {
    auto e = Device(1);
    // The highest byte of the third argument becomes configuration byte 2, which selects how the
    // state data is read.
    TTOLKObject* lfb = e->AddLFBObject(0x0001, 3, 0x03000000);  // configuration byte 2 = 3
    const std::vector<uint8_t> data = {7, 0x73, 0, 0, 0, 0, 0xAB, 0xCD};
    EXPECT_EQ(e->DejPopisStavuKanalu(lfb, data, -1), "?") << "debug functions off";
    Ctx().appSetup.DbgFcnEn = 1;
    EXPECT_EQ(e->DejPopisStavuKanalu(lfb, data, -1), "(ABCD)");
    EXPECT_EQ(e->DejPopisStavuKanalu(lfb, data, 100), "(ABCD)") << "never past the data";
    // Bytes 6 and 7 make up the text "(ABCD)". A length of 5 cuts them off, while -1 means all the
    // data and 100 is limited to what is there.
    EXPECT_EQ(e->DejPopisStavuKanalu(lfb, data, 5), "?");
    EXPECT_EQ(e->DejPopisStavuKanalu(nullptr, data, -1), "?");
    EXPECT_EQ(e->DejPopisStavuKanalu(lfb, {}, -1), "?");
    EXPECT_EQ(e->DejPopisStavuKanalu(e->ObjectOfIndex(0), data, -1), "?") << "regular objects have no type here";
}

TEST(Element, LinkCompatibilityFollowsTheReceiverFlags) {
    auto out = Device(1);
    auto in = Device(1);
    TTOLKObject* lfb = in->AddLFBObject(0x0001, 3, 0x02000000);  // message type 2
    EXPECT_FALSE(out->KompatibilniTyp(out->ObjectOfIndex(0), nullptr));
    EXPECT_FALSE(out->KompatibilniTyp(out->ObjectOfIndex(0), lfb));
    // The flags are set on the device whose method is called. They make its object compatible with
    // the other device's LFB object, while a regular object there is still refused.
    out->FWAbleFnc = 0x10100;
    EXPECT_TRUE(out->KompatibilniTyp(out->ObjectOfIndex(0), lfb));
    EXPECT_FALSE(out->KompatibilniTyp(out->ObjectOfIndex(0), in->ObjectOfIndex(0)));
}

TEST(Element, NeutralBaseOperations) {
    auto e = Device(1);
    EXPECT_EQ(e->CheckAdvanceFnc(3, 0), 0);
    EXPECT_EQ(e->NewSens(e->ObjectOfIndex(0), nullptr), nullptr);
    EXPECT_EQ(e->SensEdit(nullptr, nullptr), -1);
    EXPECT_EQ(e->GetDebugCFGMEMString(), "");
    EXPECT_EQ(e->GetDeviceString(2, 0), "") << "no network address in the base";
    // A given name wins. Without one, index -1 falls back to the device's ID in hex.
    EXPECT_EQ(e->ObjDefName(-1, ""), "9A1230");
    EXPECT_EQ(e->ObjDefName(3, "own"), "own");
    // Index -1 gives the device's own place and a valid index that of the object. These are
    // pointers into the element, so they last only as long as it does, and an index beyond the
    // objects gives null.
    EXPECT_EQ(e->GetUmisteni(-1, false), &e->Umisteni);
    EXPECT_EQ(e->GetUmisteni(0, false), &e->ObjectOfIndex(0)->PlaceData);
    EXPECT_EQ(e->GetUmisteni(5, false), nullptr);
    EXPECT_EQ(e->DejVstupPopis(nullptr, nullptr), "(!1)");
    EXPECT_EQ(e->GenerujSnimacPanel(nullptr, nullptr, nullptr, 0), 1);
    EXPECT_EQ(e->UvolniSnimacPanel(), 0);
}

TEST(Element, ObjectIdTextsAndConfigurationFromText) {
    auto e = Device(2);
    TTOLKObject* o = e->ObjectOfIndex(1);
    o->ObjType = 9;
    // Without the bits 0x90 in configuration byte 1 the text is the device's ID and the object's
    // index. With them it is the object's own ID, 0x9A1230 + 1.
    EXPECT_EQ(o->IDhexStr(2), "9A1230/1") << "no own ID without configuration bits $90";
    o->MemConfig = {0x09, 0x90};
    EXPECT_EQ(o->IDhexStr(3), "9A1231");
    o->ObjType = 8;
    EXPECT_EQ(o->IDhexStr(1), "");
    EXPECT_EQ(o->IDhexStr(9), "-");

    o->MemConfig = {0x01, 0x02, 0x03};
    // Two characters make a byte: 21 replaces the type and also sets ObjType, XX leaves 0x02, 7F
    // replaces 0x03, and 44 lengthens the configuration to four bytes. The second argument becomes
    // MemConfigState.
    o->ReplaceConfigByStr("21XX7F44", 8);
    EXPECT_EQ(o->MemConfig, (std::vector<uint8_t>{0x21, 0x02, 0x7F, 0x44})) << "XX keeps the byte";
    EXPECT_EQ(o->ObjType, 0x21);
    EXPECT_EQ(o->MemConfigState, 8);
    // An empty text removes the configuration, but the object keeps the type it had.
    o->ReplaceConfigByStr("", 0);
    EXPECT_TRUE(o->MemConfig.empty());
    EXPECT_EQ(o->ObjType, 0x21);

    e->RID.SetRouteIDs(0x100001, 0x9A0001, 0, 0);
    EXPECT_EQ(e->GetRouteID(-1, 0x100001), 1);
    // With 0 the result is the ID that follows the given one in the route.
    EXPECT_EQ(e->GetRouteID(0, 0x100001), 0x9A0001);
}

}  // namespace VORNA_UNITY_ID
