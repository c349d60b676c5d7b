/*
 * Checks the accessors of a data channel's configuration block against raw byte values, which pins
 * down the bit layout. Blocks are built from index and value pairs, read through accessors, or
 * changed and compared as whole bytes. Further tests cover the serial time helpers, the protocol
 * presets and the way a block is read from an object's memory configuration and stored back.
 */
#include "core/devices/datanode/datix_obj_cfg.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

TDatixObjCfg Cfg(std::initializer_list<std::pair<int, uint8_t>> bytes) {
    TDatixObjCfg cfg;
    cfg.Length = 16;
    for (const auto& [index, value] : bytes) cfg.SetByte(index, value);
    return cfg;
}

}  // namespace

TEST(DatixObjCfg, SerialWordFormatOfTheDataChannel) {
    // Byte 2 is 1001 0010: the high nibble 9 is the baud index, bit 1 switches parity on and bit
    // 0, here clear, would make it odd. The word format joins bit 2 of byte 3 (4) with bit 1 of
    // byte 2 (2), which gives 6.
    const TDatixObjCfg cfg = Cfg({{2, 0x92}, {3, 0x04}});
    EXPECT_EQ(kDatixBaudRates[static_cast<size_t>(cfg.BaudIndex())], 115200);
    EXPECT_EQ(cfg.StopBits(), 0) << "one stop bit";
    EXPECT_TRUE(cfg.ParityOn());
    EXPECT_FALSE(cfg.ParityOdd()) << "even";
    EXPECT_EQ(cfg.DataBits(), 8);
    EXPECT_EQ(cfg.WordFormat(), 6) << "8 data bits and parity";

    EXPECT_EQ(Cfg({{2, 0x02}}).DataBits(), 7);
    EXPECT_EQ(Cfg({{2, 0x02}}).WordFormat(), 2);
    EXPECT_EQ(Cfg({{3, 0x04}}).WordFormat(), 4) << "nine-bit word without parity: 8 data bits";
    EXPECT_EQ(Cfg({{3, 0x04}}).DataBits(), 8);
}

TEST(DatixObjCfg, EachAccessorChangesOnlyItsOwnBits) {
    TDatixObjCfg cfg = Cfg({{0, 0x5A}, {1, 0x63}, {5, 0x80}, {15, 0xEE}});
    cfg.SetTxOn(true);
    // Switching on sets bits 7 and 4 (0x63 to 0xF3), so off does not undo it completely: bit 7
    // stays set afterwards.
    EXPECT_EQ(cfg.Byte(1), 0xF3);
    EXPECT_TRUE(cfg.TxOn());
    cfg.SetTxOn(false);
    EXPECT_EQ(cfg.Byte(1), 0xE3) << "off clears bit 4 only";
    EXPECT_FALSE(cfg.TxOn());
    cfg.SetTxAck(true);
    cfg.SetTxRepeat(true);
    EXPECT_EQ(cfg.Byte(1), 0xEF);
    EXPECT_FALSE(cfg.DriverEnableMode());
    EXPECT_TRUE(Cfg({{1, 0x02}}).DriverEnableMode());

    cfg.SetBaudIndex(3);
    cfg.SetStopBits(2);
    cfg.SetWordFormat(2);
    cfg.SetParityOdd(true);
    EXPECT_EQ(cfg.Byte(2), 0x3B);
    cfg.SetStartDelim(2);
    cfg.SetEndDelim(3);
    cfg.SetBitReverse(true);
    cfg.SetHandShake(1);
    EXPECT_EQ(cfg.Byte(3), 0xB9);
    cfg.SetIdleIndex(2);
    cfg.SetTxBreakIndex(8);
    EXPECT_EQ(cfg.Byte(4), 0x82);
    cfg.SetCrcType(5);
    cfg.SetLittleEndian(true);
    cfg.SetCrcHex(true);
    EXPECT_EQ(cfg.Byte(5), 0xB5) << "bit 7 stays as read";
    cfg.SetTxSpacing(15);
    cfg.SetFastRepeat(true);
    cfg.SetMsgTypeSel(1);
    EXPECT_EQ(cfg.Byte(7), 0x6F);
    EXPECT_FALSE(cfg.TxCut());
    EXPECT_EQ(cfg.Byte(0), 0x5A);
    EXPECT_EQ(cfg.Byte(15), 0xEE);
    // Index 30 lies behind the byte array: the write is dropped, and reads outside the array, also
    // at -1, return 0.
    cfg.SetByte(30, 1);
    EXPECT_EQ(cfg.Byte(30), 0);
    EXPECT_EQ(cfg.Byte(-1), 0);
}

TEST(DatixObjCfg, TransmitSourceAndProtocol) {
    // Byte 6 holds one of two sources: below 128 it is a variable number, from 128 up a template
    // number plus 128. So 130 means template 2, and the accessor for the other kind reads 0.
    EXPECT_EQ(Cfg({{6, 3}}).TxSourceVariable(), 3);
    EXPECT_EQ(Cfg({{6, 3}}).TxSourceTemplate(), 0);
    EXPECT_EQ(Cfg({{6, 130}}).TxSourceTemplate(), 2);
    EXPECT_EQ(Cfg({{6, 128}}).TxSourceTemplate(), 0);
    EXPECT_EQ(Cfg({{6, 128}}).TxSourceVariable(), 0);

    TDatixObjCfg cfg = Cfg({{14, 0x80}});
    EXPECT_TRUE(cfg.Locked());
    EXPECT_EQ(cfg.Protocol(), kDatixProtocolFactory);
    cfg.Unlock();
    EXPECT_EQ(cfg.Protocol(), kDatixProtocolCustom);
    EXPECT_FALSE(cfg.Locked());
}

TEST(DatixObjCfg, CheckSumValuesFollowTheWidth) {
    // The two values are stored high byte first. With 8 bits just the low bytes 0x34 and 0xCD
    // count; after SetCrc16 bytes 12 and 13 together read as 0xABCD.
    TDatixObjCfg cfg = Cfg({{10, 0x12}, {11, 0x34}, {12, 0xAB}, {13, 0xCD}});
    EXPECT_EQ(cfg.CrcPolynom(), 0x34);
    EXPECT_EQ(cfg.CrcInit(), 0xCD);
    cfg.SetCrcPolynom(0x8005);
    EXPECT_EQ(cfg.Byte(10), 0x12) << "8 bits write the low byte only";
    EXPECT_EQ(cfg.Byte(11), 0x05);
    cfg.SetCrc16(true);
    EXPECT_EQ(cfg.CrcInit(), 0xABCD);
    cfg.SetCrcPolynom(0x8005);
    EXPECT_EQ(cfg.CrcPolynom(), 0x8005);
    EXPECT_EQ(cfg.Byte(10), 0x80);
}

TEST(DatixObjCfg, SerialTimeTables) {
    EXPECT_NEAR(DatixBitTimeUs(9600), 104.17, 0.01);
    // A baud rate of 0 yields a fixed 1000 instead of a division by zero.
    EXPECT_EQ(DatixBitTimeUs(0), 1000.0);
    EXPECT_NEAR(DatixIdleTimeUs(2, 9600), 1041.7, 0.1) << "10 bit times";
    EXPECT_EQ(DatixIdleTimeUs(12, 9600), 10000.0) << "large entries are microseconds";
    EXPECT_EQ(DatixIdleTimeUs(14, 0), 100000.0);
    EXPECT_NEAR(DatixTxBreakUs(8, DatixIdleTimeUs(2, 9600)), 1562.5, 0.1) << "150 %";
    EXPECT_EQ(DatixTxBreakUs(15, 1.0), 500000.0);
    EXPECT_EQ(DatixIdleTimeUs(16, 9600), 0.0);
    EXPECT_EQ(kDatixBaudRates[static_cast<size_t>(kDatixBaudChoices - 1)], 128000);
}

TEST(DatixObjCfg, ProtocolPresetsFillBytesZeroToThirteen) {
    // Bytes 14 and 15 and a Length of 15 are set beforehand to show that a preset leaves them
    // alone.
    TDatixObjCfg cfg = Cfg({{14, 0x05}, {15, 0x66}});
    cfg.Length = 15;
    ASSERT_TRUE(DatixApplyProtocolPreset(cfg, 130));
    const std::vector<uint8_t> first14(cfg.Bytes.begin(), cfg.Bytes.begin() + 14);
    EXPECT_EQ(first14, (std::vector<uint8_t>{0x18, 0x9C, 0x00, 0xB0, 0xA2, 0x40, 0x03, 0x00, 0x3A, 0x0D, 0x00,
                                             0x00, 0xFF, 0xFC}));
    EXPECT_EQ(cfg.Byte(14), 0x05);
    EXPECT_EQ(cfg.Byte(15), 0x66);
    EXPECT_EQ(cfg.Length, 15);
    EXPECT_EQ((*DatixProtocolPreset(128))[3], 0x50);
    EXPECT_EQ((*DatixProtocolPreset(129))[4], 0x52);
    EXPECT_FALSE(DatixApplyProtocolPreset(cfg, 131));
    EXPECT_FALSE(DatixProtocolPreset(0).has_value());
}

TEST(DatixObjCfg, LoadedFromAndStoredToTheObject) {
    TTOLKObject obj;
    obj.MemConfig = {1, 2, 3, 4, 5, 6, 7, 8};
    TDatixObjCfg cfg = TDatixObjCfg::FromObject(obj);
    EXPECT_EQ(cfg.Length, 8);
    EXPECT_EQ(cfg.Byte(7), 8);
    EXPECT_EQ(cfg.Byte(8), 0);
    cfg.SetTxSource(129);
    cfg.SetByte(9, 0xAA);  // beyond the object's bytes: not written
    cfg.StoreTo(obj);
    EXPECT_EQ(obj.MemConfig, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 129, 8}));
    EXPECT_EQ(obj.MemConfigState, msChange);

    // Length keeps the object's full 40 although the block's own array ends at index 29, so code
    // that walks Length bytes must also stop at the array's end.
    obj.MemConfig.assign(40, 0x11);
    EXPECT_EQ(TDatixObjCfg::FromObject(obj).Length, 40);
    EXPECT_EQ(TDatixObjCfg::FromObject(obj).Byte(29), 0x11);
}

}  // namespace VORNA_UNITY_ID
