/*
 * Builds messages, runs them through CompileTolkMessage on a kernel with a fake port, and checks
 * the bytes, the hexadecimal RAWData and the resulting state. Compiling works in place: it extends
 * MsgData, updates the length in byte 0 and writes RAWData, two digits a byte with the length byte
 * included. Several tests then pass only that text to DecodeRAWData in a second message, so what
 * one side adds the other has to take off again. The port supplies the length limit and the
 * default network.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/model/radio_constants.h"
#include "tests/core/radio/fake_sniffer_port.h"

namespace VORNA_UNITY_ID {

namespace {

// A status message: type, control byte, device ABCDEF, then data bytes up to `length`.
TTOLKMessage Status(uint8_t type, uint8_t control, int length) {
    TTOLKMessage msg;
    msg.MsgType = type;
    msg.MsgData[0] = static_cast<uint8_t>(length);
    msg.MsgData[1] = type;
    msg.MsgData[2] = control;
    msg.MsgData[3] = 0xAB;
    msg.MsgData[4] = 0xCD;
    msg.MsgData[5] = 0xEF;
    // The value follows from the position, 66 hexadecimal at byte 6 up to 78 at byte 24, so data
    // shifted by even one place fails the comparison.
    for (int i = 6; i <= length; ++i) msg.MsgData[static_cast<size_t>(i)] = static_cast<uint8_t>(0x60 + i);
    return msg;
}

// A command to device 123456 with `length` bytes and data counting from 1 at byte 7.
TTOLKMessage Command(uint8_t type, int length) {
    TTOLKMessage msg;
    msg.MsgType = type;
    msg.DevID = 0x123456;
    msg.MsgData[0] = static_cast<uint8_t>(length);
    // Bytes 1 to 6 are left unset because compiling fills them from MsgType, the network and
    // DevID.
    for (int i = 7; i <= length; ++i) msg.MsgData[static_cast<size_t>(i)] = static_cast<uint8_t>(i - 6);
    return msg;
}

TEST(SnifferCompile, StatusProtectionsSurviveTheWayThroughTheDecoder) {
    for (const uint8_t protection : {0, 1, 2, 3}) {
        for (const uint8_t retr : {0, 2}) {
            // 6 and 24 are the shortest and longest status accepted. 19 is the longest that fits
            // the 22 byte cipher layout, and 20 the first that needs more.
            for (const int length : {6, 10, 19, 20, 24}) {
                SCOPED_TRACE("protection " + std::to_string(protection) + " retr " + std::to_string(retr) +
                             " length " + std::to_string(length));
                SnifferRig rig;
                // Protection sits in bits 4 and 5 and the number of retranslation bytes in the low
                // bits, so protection 3 with two bytes gives 32 hexadecimal.
                TTOLKMessage sent = Status(0x05, static_cast<uint8_t>(protection << 4 | retr), length);
                sent.CntH = 0x21;
                sent.CntL = 0x43;
                sent.RetrData = {0x91, 0x92, 0x93};
                // Kept because compiling changes the message itself, enciphering its data and
                // raising its length.
                const TTOLKMessage plain = sent;
                ASSERT_EQ(rig.kernel->CompileTolkMessage(&sent), kMsgCompiled);

                TTOLKMessage got;
                got.RAWData = sent.RAWData;
                ASSERT_EQ(rig.kernel->DecodeRAWData(&got, false), 0) << sent.RAWData;
                ASSERT_EQ(got.MsgData[0], length);
                for (int i = 2; i <= length; ++i) EXPECT_EQ(got.MsgData[static_cast<size_t>(i)], plain.MsgData[static_cast<size_t>(i)]) << i;
                EXPECT_EQ(got.DevID, 0xABCDEF);
                // A count of 2 carries the first two bytes of RetrData; the third is set but not
                // expected back.
                if (retr) {
                    EXPECT_EQ(got.RetrData[0], 0x91);
                    EXPECT_EQ(got.RetrData[1], 0x92);
                }
                // Protection 1 has room for one counter byte, CntH, and the decoder hands it back
                // in HashL, not in CntH.
                if (protection == 1) {
                    EXPECT_EQ(got.HashL, 0x21) << "the counter travels in the last byte";
                }
                if (protection >= 2) {
                    EXPECT_TRUE(got.HashOK);
                    EXPECT_EQ(got.CntH, 0x21);
                    EXPECT_EQ(got.CntL, 0x43);
                }
            }
        }
    }
}

TEST(SnifferCompile, StatusLayoutsByProtection) {
    SnifferRig rig;
    TTOLKMessage counter = Status(0x05, 0x10, 8);
    ASSERT_EQ(rig.kernel->CompileTolkMessage(&counter), kMsgCompiled);
    // The counter adds one byte to the eight.
    EXPECT_EQ(counter.MsgData[0], 9);
    EXPECT_EQ(counter.MsgData[9], 1) << "a zero counter is sent as 1";

    TTOLKMessage hash = Status(0x05, 0x20, 8);
    hash.CntH = 0x21;
    hash.CntL = 0x43;
    ASSERT_EQ(rig.kernel->CompileTolkMessage(&hash), kMsgCompiled);
    // Four bytes are added to the eight: two masked counter bytes at 9 and 10, then the hash at 11
    // and 12.
    EXPECT_EQ(hash.MsgData[0], 12);
    EXPECT_EQ(hash.MsgData[11], hash.HashH);
    EXPECT_EQ(hash.MsgData[12], hash.HashL);
    // Each counter byte is sent XORed with a mask and with the opposite half of the hash: CntH
    // with HashL, CntL with HashH. XORing the known parts away must leave the mask.
    EXPECT_EQ(hash.MsgData[9] ^ hash.HashL ^ 0x21, radio_constants::kStatusHashMaskH);
    EXPECT_EQ(hash.MsgData[10] ^ hash.HashH ^ 0x43, radio_constants::kStatusHashMaskL);

    TTOLKMessage cipher10 = Status(0x05, 0x30, 10);
    ASSERT_EQ(rig.kernel->CompileTolkMessage(&cipher10), kMsgCompiled);
    // Ten bytes are filled up to byte 19; the plain length follows at 20 and the counter at 21 and
    // 22.
    EXPECT_EQ(cipher10.MsgData[0], 22);
    EXPECT_EQ(cipher10.RAWData.size(), 46u);
    EXPECT_EQ(cipher10.RAWData.substr(0, 12), "160530ABCDEF") << "the head stays plain";

    TTOLKMessage cipher20 = Status(0x05, 0x30, 20);
    ASSERT_EQ(rig.kernel->CompileTolkMessage(&cipher20), kMsgCompiled);
    // Twenty bytes leave nothing to fill, so just the plain length and the two counter bytes are
    // added: 20 + 3.
    EXPECT_EQ(cipher20.MsgData[0], 23);
}

TEST(SnifferCompile, RefusesLengthsOutsideTheLimits) {
    struct Case {
        const char* name;
        TTOLKMessage msg;
        int maxLen;
    };
    TTOLKMessage routedLong = Command(0x90, 40);
    // D1 means two repeaters, which add the moved type byte and two IDs of three bytes: 40 + 1 + 6
    // = 47. The message alone would pass the limit of 45, so the check has to count the route.
    routedLong.RouteState = 0xD1;
    TTOLKMessage otherShort = Status(0x40, 0, 5);
    const std::vector<Case> cases = {
        {"status of 5", Status(0x05, 0, 5), 45},
        {"status of 25", Status(0x05, 0, 25), 45},
        {"command of 5", Command(0x90, 5), 45},
        {"command of 46", Command(0x90, 46), 45},
        {"routed command beyond 45", routedLong, 45},
        {"other type of 5", otherShort, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SnifferRig rig;
        rig.port->msgMaxLen = c.maxLen;
        // The cases are constant and compiling writes into its message, so each run takes a copy.
        TTOLKMessage msg = c.msg;
        EXPECT_EQ(rig.kernel->CompileTolkMessage(&msg), kMsgInvalid);
        EXPECT_EQ(msg.DecodeState, kMsgInvalid);
        EXPECT_TRUE(msg.RAWData.empty());
    }
    SnifferRig newer;
    newer.port->msgMaxLen = 47;
    TTOLKMessage fits = routedLong;
    EXPECT_EQ(newer.kernel->CompileTolkMessage(&fits), kMsgCompiled) << "47 fits a newer transceiver";
    // 47 bytes and the length byte make 48, or 96 digits.
    EXPECT_EQ(fits.RAWData.size(), 96u);
}

TEST(SnifferCompile, CommandCarriesNetworkAndDeviceAndSecuredOneIsPaddedAndEnciphered) {
    SnifferRig rig;
    TTOLKMessage plain = Command(0x90, 9);
    ASSERT_EQ(rig.kernel->CompileTolkMessage(&plain), kMsgCompiled);
    EXPECT_EQ(plain.RAWData, "099015123456FF010203");
    EXPECT_EQ(plain.DevID2, 0x15) << "the interface's default network";

    TTOLKMessage secured = Command(0x92, 12);
    secured.PassData = {1, 2, 3, 4, 5, 6};
    ASSERT_EQ(rig.kernel->CompileTolkMessage(&secured), kMsgCompiled);
    // Twelve bytes are padded to 22, which with the length byte makes 46 digits. The first seven
    // bytes stay readable, leaving 7 to 22, exactly 16 bytes, for the cipher.
    EXPECT_EQ(secured.RAWData.size(), 46u);
    EXPECT_EQ(secured.RAWData.substr(0, 14), "169215123456FF");

    // The device's side: the same key deciphers bytes 7..22; the pad counts on from byte 8.
    TTOLKMessage got;
    got.PassData = secured.PassData;
    got.RAWData = secured.RAWData;
    // No command is left pending, and the key stands in the received message itself.
    rig.kernel->pRMCmdMsg = nullptr;
    ASSERT_EQ(rig.kernel->DecodeRAWData(&got, true), kMsgEdited);
    for (int i = 7; i <= 12; ++i) EXPECT_EQ(got.MsgData[static_cast<size_t>(i)], i - 6);
    // Byte 8 holds 2, so the pad runs from 3 at byte 13 to 12 at byte 22.
    for (int i = 13; i <= 22; ++i) EXPECT_EQ(got.MsgData[static_cast<size_t>(i)], 2 + (i - 12)) << i;
}

TEST(SnifferCompile, RouteMovesTheTypeBehindTheMessageAndWritesTheIds) {
    SnifferRig rig;
    TTOLKMessage msg = Command(0x90, 8);
    msg.RID.SetRouteIDs(0x112233, 0x445566, 0, 0);
    msg.SetRouteState(2);
    ASSERT_EQ(rig.kernel->CompileTolkMessage(&msg), kMsgCompiled);
    // The route state takes over byte 1 and the displaced type 90 goes behind the last data byte,
    // followed by the IDs in travel order. The length becomes 8 + 1 + 6 = 15, 0F.
    EXPECT_EQ(msg.RAWData, "0FD1151234" "56FF0102" "90" "112233" "445566");

    TTOLKMessage got;
    got.RAWData = msg.RAWData;
    ASSERT_EQ(rig.kernel->DecodeRAWData(&got, true), 0);
    EXPECT_EQ(got.MsgType, 0x90);
    EXPECT_EQ(got.RouteState, 0xD1);
    EXPECT_EQ(got.RID, msg.RID);
    EXPECT_EQ(got.DevID, 0x123456);

    TTOLKMessage direct = Command(0x90, 8);
    // Without a route state there is nothing to append, and the result is 0.
    EXPECT_EQ(rig.kernel->CompileTolkMessageRoute(&direct), 0);
}

TEST(SnifferCompile, ActualNetworkIdentifier) {
    struct Case {
        int32_t stored;
        int32_t interfaceDefault;
        int32_t actual;
    };
    // A positive stored value wins over the interface's default. Zero or a negative value yields
    // to the default, and when that is -1 the negative value serves with its sign dropped, so -33
    // becomes 33 hexadecimal.
    for (const Case c : {Case{0x22, 0x15, 0x22}, Case{0, 0x15, 0x15}, Case{-0x33, 0x15, 0x15},
                         Case{-0x33, -1, 0x33}}) {
        SnifferRig rig;
        rig.port->defaultCfgi = c.interfaceDefault;
        rig.kernel->SetCFGI(c.stored);
        EXPECT_EQ(rig.kernel->GetActualCFGI(), c.actual) << c.stored;
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
