/*
 * Feeds hexadecimal texts to DecodeRAWData and checks the state, the fields read and the
 * diagnostic text. The Decode helper puts the text into the message, and the kernel writes its
 * results back into that message, while the rig gathers diagnostics in bugs. The first tests go
 * through tables of refused and accepted messages; later ones look at routes, retranslation bytes
 * and enciphered status messages, which CipherStatus builds. The last one decodes thousands of
 * pseudo-random texts and checks bounds that hold for whatever comes in.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/model/radio_security.h"
#include "core/model/hex_texts.h"
#include "tests/core/radio/fake_sniffer_port.h"

namespace VORNA_UNITY_ID {

namespace {

struct DecodeCase {
    const char* name;
    std::string raw;
    int32_t state;
    // The full diagnostic text. The byte count in it is what remained at the failed check, which
    // need not be the length byte: a message of 4 with one repeater gives up 4 bytes to the route
    // and reports 0.
    std::string bug;
};

int32_t Decode(SnifferRig& rig, TTOLKMessage& msg, const std::string& raw) {
    msg.RAWData = raw;
    return rig.kernel->DecodeRAWData(&msg, false);
}

TEST(SnifferDecode, RefusesMalformedMessagesWithItsDiagnosticTexts) {
    const DecodeCase cases[] = {
        {"raw too short", "01020", -1, "DecodeRaw: neplatna delka RAW (5)"},
        {"raw too long", std::string(101, '0'), -1, "DecodeRaw: neplatna delka RAW (101)"},
        {"length byte 1", "010203", -2, "DecodeRaw: neplatna hodnota B0 (0x01)"},
        {"length byte not hex", "G10203", -2, "DecodeRaw: neplatna hodnota B0 (0xFF)"},
        {"length byte 48", "300203", -2, "DecodeRaw: neplatna hodnota B0 (0x30)"},
        {"byte not hex", "0505AB12X4FF", -3, "DecodeRaw: neplatny obsah RAW (X4)"},
        {"route longer than message", "04C1AABBCC", -4, "DecodeRaw: Neplatna delka trasovanych dat (0 B)"},
        {"object message short", "06880001020304", -30, "DecodeRaw(OBJxx): Neplatna delka  (6 B)"},
        {"command short", "079015123456FF00", -40, "DecodeRaw(RCxx): Neplatna delka  (7 B)"},
        {"secured command short", "0A92151234 56FF01020304", -41,
         "DecodeRaw(RCxx): Neplatna delka sifrovane zpravy (10 B)"},
        {"detection short", "03C01501", -44, "DecodeRaw(0xC0): Neplatna delka detekce RSSI (3 B)"},
        {"search short", "0484150102", -20, "DecodeRaw(Sxx): Neplatna delka  (4 B)"},
        {"retranslation bytes missing", "0305030000", -5, "DecodeRaw: Neplatna delka retranslovaneho paketu (0 B)"},
        {"status short", "040500123456", -6, "DecodeRaw: Neplatna delka stavoveho paketu (4 B)"},
        {"status long", "1B0500" + std::string(50, '1'), -6, "DecodeRaw: Neplatna delka stavoveho paketu (27 B)"},
        {"status with destination short", "080D00ABCDEF010203", -6,
         "DecodeRaw: Neplatna delka stavoveho paketu DEST (8 B)"},
        {"cipher status short", "130530" + std::string(34, '2'), -8,
         "DecodeRaw: Neplatna delka sifrovaneho paketu (19 B)"},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case keeps earlier diagnostics out, so the count of one below shows
        // that a refused message is reported exactly once.
        SnifferRig rig;
        TTOLKMessage msg;
        std::string raw = c.raw;
        // The spaces just make the table readable; left in, they would count as characters of the
        // message.
        std::erase(raw, ' ');
        EXPECT_EQ(Decode(rig, msg, raw), c.state);
        EXPECT_EQ(msg.DecodeState, c.state);
        ASSERT_EQ(rig.bugs.size(), 1u);
        EXPECT_EQ(rig.bugs[0], c.bug);
    }
}

struct FieldsCase {
    const char* name;
    std::string raw;
    uint8_t type;
    int32_t devId;
    // The second ID depends on the kind: the destination for status type 0D, the network byte for
    // commands and searches, and 0 for the other kinds listed.
    int32_t devId2;
    // The length after route and retranslation bytes are taken off. The routed status arrives with
    // 10 and loses one type byte and a three byte ID, which leaves 6; the retranslated one goes
    // from 8 to 6.
    int length;
};

TEST(SnifferDecode, ReadsTypeDeviceIdsAndInnerLengthOfEachMessageKind) {
    // A search holds pairs of mask and value, lowest ID byte first: FF56 FF34 FF12 fixes all three
    // bytes and gives 123456. With masks of 00 no single device is named, and the ID stays 0.
    const FieldsCase cases[] = {
        {"status", "060500ABCDEF11", 0x05, 0xABCDEF, 0, 6},
        {"status type keeps its low nibble", "062500ABCDEF11", 0x05, 0xABCDEF, 0, 6},
        {"status with destination", "0A0D00ABCDEF1234560102", 0x0D, 0xABCDEF, 0x123456, 10},
        {"retranslated status", "08050299 88ABCDEF11", 0x05, 0xABCDEF, 0, 6},
        {"routed status", "0AC100ABCDEF1105112233", 0x05, 0xABCDEF, 0, 6},
        {"object message", "0788123456010203", 0x88, 0x123456, 0, 7},
        {"command", "089015123456FF0102", 0x90, 0x123456, 0x15, 8},
        {"search for one ID", "0B8415B38AFF56FF34FF1200", 0x84, 0x123456, 0x15, 11},
        {"search by mask", "0B8415B38A00FF00FF00FF00", 0x84, 0, 0x15, 11},
        {"search reply", "0B8515ABCDEF400102030405", 0x85, 0xABCDEF, 0x15, 11},
        {"other type", "0682151234 5678", 0x82, 0, 0, 6},
    };
    for (const FieldsCase& c : cases) {
        SCOPED_TRACE(c.name);
        SnifferRig rig;
        TTOLKMessage msg;
        std::string raw = c.raw;
        std::erase(raw, ' ');
        EXPECT_EQ(Decode(rig, msg, raw), 0);
        EXPECT_TRUE(rig.bugs.empty());
        EXPECT_EQ(msg.MsgType, c.type);
        EXPECT_EQ(msg.DevID, c.devId);
        EXPECT_EQ(msg.DevID2, c.devId2);
        EXPECT_EQ(msg.MsgData[0], c.length);
    }
}

TEST(SnifferDecode, RoutedMessageGivesItsRouteAndRetranslationBytesMoveOut) {
    SnifferRig rig;
    TTOLKMessage routed;
    // Status 05 with two repeaters, on the way back (step 9).
    ASSERT_EQ(Decode(rig, routed, "0DD900ABCDEF1105112233445566"), 0);
    // D9 has 01 in bits 4 and 5, the number of repeaters less one, and step 9 in its low four
    // bits. The type 05 is fetched from behind the message and put back into byte 1.
    EXPECT_EQ(routed.RouteState, 0xD9);
    EXPECT_EQ(routed.GetRouteJMPS(), 2);
    EXPECT_EQ(routed.RID.RouteID[0], 0x112233);
    EXPECT_EQ(routed.RID.RouteID[1], 0x445566);
    EXPECT_EQ(routed.RID.RouteID[2], 0);
    EXPECT_EQ(routed.MsgData[1], 0x05);
    EXPECT_EQ(routed.MsgData[6], 0x11);
    EXPECT_EQ(routed.MsgData[7], 0x00) << "route bytes are cleared from the inner message";

    TTOLKMessage retr;
    ASSERT_EQ(Decode(rig, retr, "0805029988ABCDEF11"), 0);
    EXPECT_EQ(retr.RetrData[0], 0x99);
    EXPECT_EQ(retr.RetrData[1], 0x88);
    // With the two retranslation bytes gone, the rest moves down two places, so the data byte
    // received at 8 ends up at 6.
    EXPECT_EQ(retr.MsgData[6], 0x11);
}

TEST(SnifferDecode, DetectionTypeIsNotTakenForARoute) {
    SnifferRig rig;
    TTOLKMessage msg;
    // Route states begin at C1. Read as a route, C0 would stand for one repeater, and the last
    // four bytes would be cut off as type and ID.
    EXPECT_EQ(Decode(rig, msg, "1CC01501" + std::string(50, '8')), 0);
    EXPECT_EQ(msg.RouteState, 0);
    EXPECT_EQ(msg.MsgType, 0xC0);
}

// A cipher-protected status message of 22 bytes with a chosen plain length byte and filler.
std::string CipherStatus(uint8_t plainLength, bool goodFiller) {
    std::array<uint8_t, 23> d{};
    d[0] = 22;
    d[1] = 0x05;
    d[2] = 0x30;
    d[3] = 0xAB;
    d[4] = 0xCD;
    d[5] = 0xEF;
    // Data and filler form one rising run, 46 hexadecimal at byte 6 to 53 at byte 19, so with a
    // plain length of 10 the filler in bytes 11 to 19 continues the data.
    for (int i = 6; i <= 19; ++i) d[static_cast<size_t>(i)] = static_cast<uint8_t>(0x40 + i);
    // Byte 15 lies within the filler when the plain length is 10. It has to be spoiled before
    // enciphering, so that the message still deciphers and fails at the filler check alone.
    if (!goodFiller) d[15] = 0;
    d[20] = plainLength;
    d[21] = 0x12;
    d[22] = 0x34;
    // The key has to be set before enciphering, and it must be the one the decoder uses for status
    // messages. Bytes 0 to 5 stay plain because the decoder needs the type and control byte first.
    SetDefaultMsgKey();
    EncryptMsgBytes(d, 6, 22);
    return BytesToHexAnsiAll(std::span<const uint8_t>(d), "");
}

TEST(SnifferDecode, CipherStatusChecksPlainLengthAndFiller) {
    SnifferRig rig;
    TTOLKMessage good;
    ASSERT_EQ(Decode(rig, good, CipherStatus(10, true)), 0);
    EXPECT_TRUE(good.HashOK);
    EXPECT_EQ(good.MsgData[0], 10);
    EXPECT_EQ(good.CntH, 0x12);
    EXPECT_EQ(good.CntL, 0x34);
    EXPECT_EQ(good.MsgData[6], 0x46);

    TTOLKMessage badLength;
    // In this layout byte 20 holds the plain length itself, so data can reach byte 19 at most and
    // 20 is refused.
    EXPECT_EQ(Decode(rig, badLength, CipherStatus(20, true)), -9);
    TTOLKMessage badFiller;
    EXPECT_EQ(Decode(rig, badFiller, CipherStatus(10, false)), -10);
    // The good message left no diagnostic, so the two entries belong to the two refusals, in
    // order.
    ASSERT_EQ(rig.bugs.size(), 2u);
    EXPECT_EQ(rig.bugs[0], "DecodeRaw: Neplatna puvodni delka sifrovaneho paketu (20 B)");
    EXPECT_EQ(rig.bugs[1], "DecodeRaw: Neplatna vypln sifrovaneho paketu.");
}

TEST(SnifferDecode, NeverReadsBeyondItsInputWhateverItGets) {
    SnifferRig rig;
    // C, F and 8 occur more than once, which makes bytes of the route, search and command kinds
    // more frequent, while the X now and then yields a text that is not hexadecimal.
    const std::string alphabet = "0123456789ABCDEFCF8FX";
    // A fixed start value gives the same texts on every run, so a failing round can be repeated.
    uint32_t seed = 12345;
    for (int round = 0; round < 4000; ++round) {
        seed = seed * 1103515245u + 12345u;
        // Gives 6 to 101 characters, odd counts included.
        const size_t length = 6 + (seed >> 8) % 96;
        std::string raw;
        for (size_t i = 0; i < length; ++i) {
            seed = seed * 1103515245u + 12345u;
            // Higher bits choose the digit because the low bits of such a generator repeat after
            // short periods.
            raw += alphabet[(seed >> 16) % alphabet.size()];
        }
        // A plausible length byte more often than chance would give.
        if (round % 2 == 0) raw.replace(0, 2, ByteToHex2(static_cast<uint8_t>(2 + (seed >> 4) % 46)));
        TTOLKMessage msg;
        const int32_t state = Decode(rig, msg, raw);
        // 47 is the largest length byte accepted, so the stored length has to stay within it even
        // after a refusal.
        EXPECT_LE(msg.MsgData[0], 47);
        EXPECT_EQ(state, msg.DecodeState);
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
