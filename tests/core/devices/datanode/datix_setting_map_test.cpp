#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/devices/datanode/datix_cfg_mem.h"
#include "core/devices/datanode/datix_channel_cfg.h"
#include "core/devices/datanode/datix_obj_cfg.h"
#include "core/devices/datanode/datix_setup_state.h"
#include "core/devices/datanode/element_datix.h"
#include "core/model/cfg_record.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/setup/retr_choice.h"
#include "tests/core/devices/datanode/datix_setup_fixture.h"
#include "tests/core/devices/setting_map_rig.h"

namespace VORNA_UNITY_ID {

namespace {

using namespace datix_setup_fixture;

// A serial data node as the program holds it before a read: the registry's channels (a data
// channel, three transmit channels, transmission off), two relays, settings bytes zero.
std::unique_ptr<TTOLKElement> ProgramsNode() {
    Bytes data = Cfg(kDatixObjData, 15);
    data[1] = 0x80;
    Bytes tx = Cfg(kDatixObjDataTx, 8);
    tx[1] = 0x80;
    auto node = DatixSetupNode({data, tx, tx, tx, Cfg(kDatixObjRelay, 4, 0), Cfg(kDatixObjRelay, 4, 0)});
    node->MemBase.Mem[15] = 0x18;  // firmware 1.18: little-endian values offered
    return node;
}

// The device's own data channel: every serial and transmit setting other than the program's.
Bytes DevicesDataChannel() {
    TDatixObjCfg c;
    c.Length = 15;
    c.SetByte(0, kDatixObjData);
    c.SetTxOn(true);
    c.SetTxAck(true);
    c.SetTxRepeat(true);
    c.SetBaudIndex(9);
    c.SetStopBits(2);
    c.SetWordFormat(6);
    c.SetParityOdd(true);
    c.SetStartDelim(2);
    c.SetEndDelim(1);
    c.SetBitReverse(true);
    c.SetHandShake(1);
    c.SetIdleIndex(5);
    c.SetTxBreakIndex(3);
    c.SetCrcType(3);
    c.SetLittleEndian(true);
    c.SetCrcHex(true);
    c.SetCrc16(true);
    c.SetTxSource(3);
    c.SetTxSpacing(7);
    c.SetTxCut(true);
    c.SetFastRepeat(true);
    c.SetMsgTypeSel(1);
    c.SetStartChar(0x3A);
    c.SetEndChar(0x0D);
    c.SetCrcPolynom(0x1021);
    c.SetCrcInit(0xFFFF);
    return Bytes(c.Bytes.begin(), c.Bytes.begin() + c.Length);
}

void DevicesNode(TTOLKElement& e) {
    const uint8_t settings[] = {0x85, 0x00, 0x42, 0x34, 0xA1};
    std::copy(std::begin(settings), std::end(settings), e.MemBase.Mem.begin() + 27);
    e.ObjectOfIndex(0)->MemConfig = DevicesDataChannel();
    for (int32_t i = 1; i <= 3; ++i) e.ObjectOfIndex(i)->MemConfig = {kDatixObjDataTx, 0x9C, 0, 0, 0, 0, 0x83, 0x83};
    for (int32_t i = 4; i <= 5; ++i) e.ObjectOfIndex(i)->MemConfig = {kDatixObjRelay, 0xA0, 0x11, 0x22};
}

// An edit of the setup dialog's state, then its OK.
TSetupEdit Edit(const char* what, const std::function<void(TDatixSetupState&)>& edit,
                  const std::function<void(TTOLKElement&)>& deviceHolds = nullptr) {
    return {what,
            [edit](TTOLKElement& e) {
                TDatixSetupState state;
                state.Load(e);
                edit(state);
                EXPECT_EQ(state.Apply(e), TDatixSetupState::ApplyResult::Applied);
            },
            deviceHolds};
}

// An edit of one data block (0 the data channel, 1-3 the transmit channels).
TSetupEdit Block(const char* what, int32_t block, const std::function<void(TDatixObjCfg&)>& edit,
                   const std::function<void(TTOLKElement&)>& deviceHolds = nullptr) {
    return Edit(
        what,
        [=](TDatixSetupState& s) {
            edit(s.NastaveniDATA[static_cast<size_t>(block)]);
            s.ChangeObjDATA = true;
        },
        deviceHolds);
}

std::function<void(TDatixObjCfg&)> List(TDatixChannelList list, int32_t value) {
    return [=](TDatixObjCfg& c) { DatixChannelListChange(c, list, value, true); };
}

// The device holds the data channel's bits of `mask` in byte `at` clear.
std::function<void(TTOLKElement&)> DeviceWithout(size_t at, uint8_t mask) {
    return [=](TTOLKElement& e) { e.ObjectOfIndex(0)->MemConfig[at] &= static_cast<uint8_t>(~mask); };
}

// The edits of the data node's setup each table lays over the device's own bytes.
std::vector<TSetupEdit> DatixEdits() {
    return {
        Block("transmission on", 0, [](TDatixObjCfg& c) { c.SetTxOn(true); }, DeviceWithout(1, 0x10)),
        Block("acknowledged", 0, [](TDatixObjCfg& c) { c.SetTxAck(true); }, DeviceWithout(1, 0x08)),
        Block("19200 baud", 0, List(TDatixChannelList::Baud, 5)),
        Block("seven data bits and parity", 0, List(TDatixChannelList::DataBits, 2)),
        Block("one and a half stop bits", 0, List(TDatixChannelList::StopBits, 3)),
        Block("start delimiter mode 1", 0, List(TDatixChannelList::StartDelim, 1)),
        Block("end delimiter mode 3", 0, List(TDatixChannelList::EndDelim, 3)),
        Block("handshake 2", 0, List(TDatixChannelList::HandShake, 2)),
        Block("receive idle 200 bit times", 0, List(TDatixChannelList::Idle, 9)),
        Block("transmit break 150 %", 0, List(TDatixChannelList::TxBreak, 8)),
        Block("check sum CRC with swapped bytes", 0, List(TDatixChannelList::CrcType, 5)),
        Block("little-endian values", 0, List(TDatixChannelList::ByteOrder, 1), DeviceWithout(5, 0x10)),
        Block("start character", 0, List(TDatixChannelList::StartChar, 0x02)),
        Block("end character", 0, List(TDatixChannelList::EndChar, 0x03)),
        Block("an 8-bit polynomial", 0, [](TDatixObjCfg& c) { DatixApplyCrcText(c, true, "0x31"); },
              DeviceWithout(5, 0x40)),
        Block("a 16-bit check sum with its polynomial", 0,
              [](TDatixObjCfg& c) {
                  c.SetCrc16(true);
                  DatixApplyCrcText(c, true, "0x8005");
              },
              DeviceWithout(5, 0x40)),
        Block("the second protocol preset", 0, [](TDatixObjCfg& c) { DatixApplyProtocol(c, 129); }),
        Block("transmit channel 1 sends variable 5", 1, [](TDatixObjCfg& c) { c.SetTxSource(5); }),
        Block("transmit channel 2 spaced by index 10", 2, [](TDatixObjCfg& c) { c.SetTxSpacing(10); }),
        Block("transmit channel 3 as VAR", 3, [](TDatixObjCfg& c) { c.SetMsgTypeSel(3); }),
        Edit("the first relay from a template",
             [](TDatixSetupState& s) {
                 s.NastaveniRELAY[0].Bytes = {kDatixObjRelay, 0xC0, 0x05};
                 s.ChangeObjRELAY = true;
             }),
        Edit("manual programming allowed",
             [](TDatixSetupState& s) {
                 s.ManProg = true;
                 s.ChangeConfig = true;
             },
             [](TTOLKElement& e) { e.MemBase.Mem[27] = 0x89; }),
        Edit("visible temporarily",
             [](TDatixSetupState& s) {
                 s.SearchMode = 2;
                 s.ChangeConfig = true;
             }),
        Edit("repeater on",
             [](TDatixSetupState& s) {
                 ClickRetrEntry(s.RetrCfgData, TRetrChoice::Sender::ActiveBox, true, 0);
                 s.ChangeConfig = true;
             },
             [](TTOLKElement& e) { e.MemBase.Mem[29] = 0x82; }),
        // The list is disabled until the repeater is switched on.
        Edit("repeater on, group 1234, second repeater",
             [](TDatixSetupState& s) {
                 ClickRetrEntry(s.RetrCfgData, TRetrChoice::Sender::ActiveBox, true, 0);
                 ClickRetrEntry(s.RetrCfgData, TRetrChoice::Sender::List, false,
                                (1234 << 5) | (1 << 3) | (1 << 1) | 0x20000);
                 s.ChangeConfig = true;
             }),
    };
}

// The edits no table made before: every protocol preset, the protocol unlocked, transmission
// switched off, an 8-bit initial value, a transmit channel switched on.
std::vector<TSetupEdit> MoreDatixEdits() {
    return {
        Block("the factory protocol preset", 0, [](TDatixObjCfg& c) { DatixApplyProtocol(c, 128); }),
        Block("the third protocol preset", 0, [](TDatixObjCfg& c) { DatixApplyProtocol(c, 130); }),
        Block("the second protocol preset, then 9600 baud", 0,
              [](TDatixObjCfg& c) {
                  DatixApplyProtocol(c, 129);
                  DatixChannelListChange(c, TDatixChannelList::Baud, 3, true);
              }),
        Block("transmission off", 0, [](TDatixObjCfg& c) { c.SetTxOn(false); }),
        Block("an 8-bit initial value", 0, [](TDatixObjCfg& c) { DatixApplyCrcText(c, false, "0x5A"); },
              DeviceWithout(5, 0x40)),
        Block("transmit channel 2 transmission on", 2, [](TDatixObjCfg& c) { c.SetTxOn(true); },
              [](TTOLKElement& e) { e.ObjectOfIndex(2)->MemConfig[1] &= static_cast<uint8_t>(~0x10); }),
    };
}

// The device's data channel with transmission on and off, a 16-bit and an 8-bit check sum, each
// protocol preset locked, and unlocked.
std::vector<TDeviceImages> DatixVariants() {
    const TDeviceImages own = ImagesOf(*SettingMapRig{ProgramsNode, DevicesNode}.Holding());
    std::vector<TDeviceImages> variants;
    const auto with = [&own](const std::function<void(TDatixObjCfg&)>& set) {
        TDeviceImages v = own;
        TDatixObjCfg c;
        c.Length = static_cast<int32_t>(v.channels[0].size());
        std::copy(v.channels[0].begin(), v.channels[0].end(), c.Bytes.begin());
        set(c);
        std::copy_n(c.Bytes.begin(), c.Length, v.channels[0].begin());
        return v;
    };
    for (const bool on : {false, true})
        for (const bool crc16 : {false, true})
            variants.push_back(with([=](TDatixObjCfg& c) {
                c.SetTxOn(on);
                c.SetCrc16(crc16);
            }));
    for (const int32_t preset : {128, 129, 130}) {
        variants.push_back(with([=](TDatixObjCfg& c) { DatixApplyProtocol(c, preset); }));
        variants.push_back(with([=](TDatixObjCfg& c) {
            DatixApplyProtocol(c, preset);
            c.Unlock();
        }));
    }
    return variants;
}

// A data channel's record as its bytes hold it.
TDatixObjCfg ConfigOf(const Bytes& bytes) {
    TDatixObjCfg c;
    c.Length = static_cast<int32_t>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), c.Bytes.begin());
    return c;
}

// The setup's OK with the device box and every channel written as it shows them: an image the
// setup could have written.
void DatixOk(TTOLKElement& e) {
    TDatixSetupState state;
    state.Load(e);
    state.ChangeConfig = state.ChangeObjDATA = state.ChangeObjRELAY = true;
    state.Apply(e);
}

}  // namespace

// Each setting the data node's setup changes before the first read is the user's after it, every
// other the device's: the serial port's lists and edits, the transmit settings, a protocol preset
// as one value, a relay's template bytes as one, and the device box.
TEST(DatixSettingMap, EachSettingOfTheSetupIsLaidOverTheDevicesOwn) {
    LoadEnglishWith("");
    SettingMapRig rig{ProgramsNode, DevicesNode};
    rig.memories = {kMemBase};
    EXPECT_TRUE(rig.Check(DatixEdits())) << "a table that bit-by-bit laying would pass";
}

// Each edit, laid over the device's data channel transmitting or not, with either check sum, each
// protocol preset, and over random devices, is what the same edit makes on the device's bytes, or
// waits where that moves a setting the user did not change; over the device of the table it is laid.
TEST(DatixSettingMap, EachEditIsLaidOverDevicesOfEveryProtocol) {
    LoadEnglishWith("");
    SettingMapRig rig{ProgramsNode, DevicesNode};
    rig.memories = {kMemBase};
    std::vector<TSetupEdit> edits = DatixEdits();
    for (TSetupEdit& edit : MoreDatixEdits()) edits.push_back(std::move(edit));
    const std::vector<TOverImages> tallies = SettingMapProperty{rig, DatixVariants(), 60, DatixOk}.Check(edits);
    ASSERT_EQ(tallies.size(), edits.size());
    for (size_t i = 0; i < edits.size(); ++i) {
        SCOPED_TRACE(edits[i].what);
        EXPECT_GT(tallies[i].laid, 0);
        EXPECT_TRUE(LaidOverImages(rig, edits[i], ImagesOf(*rig.Holding(&edits[i])))) << "waits over the table's device";
    }
}

// The check sum's initial value and polynomial are read from their text at the check sum's width:
// "7" is 7 at either width, "0x07" is 7 at 8 bits and $0700 at 16. Typed either way on the
// program's 8-bit check sum the change is the same, and the device's 16-bit one takes another word
// from each: over it the change waits, never laying its byte under the device's own high byte.
// Over a device of the change's width it is laid.
TEST(DatixSettingMap, ACheckSumValueTypedAtTheProgramsWidthWaitsOverAnother) {
    LoadEnglishWith("");
    SettingMapRig rig{ProgramsNode, DevicesNode};
    rig.memories = {kMemBase};
    const TDeviceImages device = ImagesOf(*rig.Holding());
    ASSERT_TRUE(ConfigOf(device.channels[0]).Crc16());
    for (const bool polynom : {false, true}) {
        SCOPED_TRACE(polynom ? "polynomial" : "initial value");
        const size_t high = polynom ? 10 : 12;
        const auto typed = [polynom](const char* text) {
            return Block(text, 0, [polynom, text](TDatixObjCfg& c) { DatixApplyCrcText(c, polynom, text); });
        };
        const TSetupEdit decimal = typed("7"), hex = typed("0x07");
        std::unique_ptr<TTOLKElement> byDecimal = rig.NeverRead(), byHex = rig.NeverRead();
        decimal.make(*byDecimal);
        hex.make(*byHex);
        ASSERT_EQ(byDecimal->ObjectOfIndex(0)->MemConfig, byHex->ObjectOfIndex(0)->MemConfig) << "the same change";
        const TDeviceImages decimalOnDevice = EditedImages(rig, decimal, device), hexOnDevice = EditedImages(rig, hex, device);
        EXPECT_EQ(HexOf({decimalOnDevice.channels[0][high], decimalOnDevice.channels[0][high + 1]}), HexOf({0x00, 0x07}));
        EXPECT_EQ(HexOf({hexOnDevice.channels[0][high], hexOnDevice.channels[0][high + 1]}), HexOf({0x07, 0x00}));
        for (const TSetupEdit* edit : {&decimal, &hex}) {
            SCOPED_TRACE(edit->what);
            const std::optional<TDeviceImages> laid = LaidOverImages(rig, *edit, device);
            EXPECT_FALSE(laid) << "laid as " << HexOf(laid->channels[0]);
            TDeviceImages narrow = device;
            TDatixObjCfg c = ConfigOf(narrow.channels[0]);
            c.SetCrc16(false);
            std::copy_n(c.Bytes.begin(), c.Length, narrow.channels[0].begin());
            const std::optional<TDeviceImages> laidNarrow = LaidOverImages(rig, *edit, narrow);
            ASSERT_TRUE(laidNarrow);
            EXPECT_EQ(HexOf(laidNarrow->channels[0]), HexOf(EditedImages(rig, *edit, narrow).channels[0]));
        }
    }
}

// The repeater the device holds off as $81, the program as $82, switched on: $42 as on the
// device's bytes, where bit by bit it would be $41, which reads as off.
TEST(DatixSettingMap, TheRepeaterSwitchedOnIsOnOverTheDevicesOwnOff) {
    LoadEnglishWith("");
    SettingMapRig rig{[] {
                          std::unique_ptr<TTOLKElement> e = ProgramsNode();
                          e->MemBase.Mem[29] = 0x82;
                          return e;
                      },
                      [](TTOLKElement& e) {
                          DevicesNode(e);
                          e.MemBase.Mem[29] = 0x81;
                      }};
    rig.memories = {kMemBase};
    const TSetupEdit edit = DatixEdits()[23];
    ASSERT_EQ(edit.what, "repeater on");
    const TDeviceImages device = ImagesOf(*rig.Holding());
    const TDeviceImages edited = EditedImages(rig, edit, device);
    EXPECT_EQ(edited.base[29], 0x42);
    const std::optional<TDeviceImages> laid = LaidOverImages(rig, edit, device);
    ASSERT_TRUE(laid);
    EXPECT_EQ(HexOf(laid->base), HexOf(edited.base));
}

// The configuration memory is a chain of records of their own lengths: a change of it cannot be
// laid setting by setting. The read gives it back, held back for the user's word.
TEST(DatixSettingMap, AChangedRecordChainWaitsForTheUsersWord) {
    LoadEnglishWith("");
    std::unique_ptr<TTOLKElement> node = ProgramsNode();
    MarkNeverRead(*node);
    KeepUnreadBases(*node);
    TDatixSetupState state;
    state.Load(*node);
    TTOLKCfgRecord::AddRecIndex(state.CfgRec, kDatixRecVariable, 2, 1000);
    state.ChangeCfgMem = true;
    ASSERT_EQ(state.Apply(*node), TDatixSetupState::ApplyResult::Applied);
    TTOLKMem& mem = node->MemConfig;
    const Bytes made = mem.Mem;
    EXPECT_TRUE(SettingsOfMemory(*node, kMemConfig, mem.Unread, mem.Mem).Empty());
    ASSERT_TRUE(HoldAsideForRead(mem.Unread, mem.Mem, mem.State));
    mem.Mem.assign(mem.Mem.size(), 0xFF);  // the device's own records
    EXPECT_EQ(MeetUnreadChange(mem.Unread, mem.Mem, SettingsOfMemory(*node, kMemConfig, mem.Unread, mem.Mem)),
              TUnreadMeeting::GivenUp);
    EXPECT_EQ(mem.Mem, made);
    EXPECT_TRUE(MemChangeHeldBack(mem));
}

}  // namespace VORNA_UNITY_ID
