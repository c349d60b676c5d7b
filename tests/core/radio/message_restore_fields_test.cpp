/*
 * Restores single log lines through the logger and compares each resulting message with a printed
 * record of its fields. One helper prints what the line and its frame decide, the other prints
 * what is alike for the messages restored here. Decoding runs through a message layer placed in
 * the shared context for the length of the loop. A second test checks which nodes of an XML log
 * are copied as lines before any restoring takes place.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "core/model/hex_texts.h"
#include "core/radio/message_logger.h"
#include "core/radio/sniffer_kernel.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

// Every field of messages restored from log lines, for each kind of frame the decoder knows and
// for the ways a line can be written: what an open of a stored log gives must not change.

namespace {

// Taking a span lets the byte arrays of a message be printed whole, without a separate length for
// each one.
std::string Hex(std::span<const uint8_t> bytes) { return BytesToHexAnsiAll(bytes, ""); }

// The fields a line and its frame decide, in one line.
std::string Fields(const TTOLKMessage& m) {
    // Large enough for the fixed set of numbers; snprintf is given its size and would cut a longer
    // text rather than write past the end. The raw text, which may be longer than any frame, is
    // therefore appended as a string below and not printed into this buffer.
    char head[200];
    std::snprintf(head, sizeof head,
                  "t=%u ref=%d rssi=%d lqi=%u ds=%d type=%02X id=%06X id2=%X route=%02X rid=%X,%X,%X,%X "
                  "cnt=%02X%02X hash=%02X%02X ok=%d",
                  m.Time, m.TimeRef, m.RSSI, m.LQI, m.DecodeState, m.MsgType, static_cast<unsigned>(m.DevID),
                  static_cast<unsigned>(m.DevID2), m.RouteState, static_cast<unsigned>(m.RID.RouteID[0]),
                  static_cast<unsigned>(m.RID.RouteID[1]), static_cast<unsigned>(m.RID.RouteID[2]),
                  static_cast<unsigned>(m.RID.RouteID[3]), m.CntH, m.CntL, m.HashH, m.HashL, m.HashOK);
    // Trailing zero bytes are cut to keep the expected texts short, but one byte is left, so an
    // untouched buffer prints as "00". A frame that really ends in zeros loses them too: raw
    // 0305030000 appears as data 030503.
    std::string data = Hex(m.MsgData);
    while (data.size() > 2 && data.ends_with("00")) data.resize(data.size() - 2);
    // The raw text is printed as the line wrote it, while the data is printed from bytes. The line
    // with 060500abcdef11 thus keeps its small letters under raw and shows 060500ABCDEF11 under
    // data.
    return std::string(head) + " raw=" + std::string(m.RAWData) + " retr=" + Hex(m.RetrData) + " data=" + data;
}

// The fields every restored message of a one-line log has alike.
std::string CommonFields(const TTOLKMessage& m) {
    // Kept apart from the other fields so that the table need not repeat these values in each row.
    // A restored message that differs here fails against one common text.
    char text[200];
    // The last value is 0 when Find gives null, meaning that the message has no texts attached.
    std::snprintf(text, sizeof text, "idx=%d fidx=%d color=%06X tag=%d rto=%u real=%g pass=%s texts=%d", m.Index,
                  m.FilterIndex, static_cast<unsigned>(m.LineColor), m.Tag, m.ReplyTimeout, m.RealTime,
                  Hex(m.PassData).c_str(), m.Texts.Find() != nullptr);
    return text;
}

struct RestoreCase {
    // A complete log line: tick, reference mark, signal strength, quality and frame, separated by
    // colons. Numbers may be padded with zeros: a tick of 16 digits is read and the same tick with
    // 17 is not. A sign or a space in the tick refuses the line. The mark counts wherever it
    // stands in its field, so xRef_1y sets the reference, and an empty field leaves it off. Fields
    // after the fifth are ignored.
    const char* line;
    // A line that reads but whose frame is refused still has an entry here, with a negative ds.
    // That keeps the two failures apart: a bad tick, strength or quality gives no message, while a
    // bad frame gives a message with its error.
    const char* fields;  // null for a line that gives no message
};

// Strings and fields were chosen to show what the decoder changes. Added bytes are taken out of
// the data and the length byte is lowered to match: 0805029988ABCDEF11 keeps 9988 under retr and
// leaves 060502ABCDEF11, so length 08 becomes 06. A routed frame carries its real type behind the
// payload: 0AC100ABCDEF1105112233 gives type 05, route C1 and route id 112233, and again length
// 06, because the type and a three-byte id are gone.
TEST(MessageRestoreFields, EveryFieldOfEveryKindOfFrameAndLine) {
    // Several rows differ in one byte to show one rule. With the last byte 86 the hash fits and ds
    // is 0; with 87 it is -7 and the length byte stays as received. Digits past the announced
    // length are not used: 040500123456 announces four bytes, so the id is read as 123400 and the
    // frame refused with -6. A pair that is not hexadecimal is stored as FF and ends the reading,
    // as in 0505AB12X4FF. In type 84 the id bytes stand reversed at every other place, so 56, 34,
    // 12 give 123456.
    const RestoreCase cases[] = {
        // The ways a line is written.
        {"100:Ref_0:D8:64:0B0A3A0001000000000000",
         "t=100 ref=0 rssi=-40 lqi=100 ds=-8 type=0A id=000000 id2=0 route=00 rid=0,0,0,0 cnt=FFFF hash=0000 ok=0"
         " raw=0B0A3A0001000000000000"
         " retr=000100 data=0B0A3A"},
        {"0:Ref_1:00:00:060500ABCDEF11",
         "t=0 ref=1 rssi=0 lqi=0 ds=0 type=05 id=ABCDEF id2=0 route=00 rid=0,0,0,0 cnt=FFFF hash=0000 ok=0"
         " raw=060500ABCDEF11"
         " retr=000000 data=060500ABCDEF11"},
        {"4294967295:xRef_1y:ff:0a:060500abcdef11:more:fields",
         "t=4294967295 ref=1 rssi=-1 lqi=10 ds=0 type=05 id=ABCDEF id2=0 route=00 rid=0,0,0,0 cnt=FFFF hash=0000 ok=0"
         " raw=060500abcdef11"
         " retr=000000 data=060500ABCDEF11"},
        {"0000000000000012:Ref_0:80:FF:060500ABCDEF11",
         "t=12 ref=0 rssi=-128 lqi=255 ds=0 type=05 id=ABCDEF id2=0 route=00 rid=0,0,0,0 cnt=FFFF hash=0000 ok=0"
         " raw=060500ABCDEF11"
         " retr=000000 data=060500ABCDEF11"},
        {"12:Ref_0:7E:01:",
         "t=12 ref=0 rssi=126 lqi=1 ds=-1 type=00 id=000000 id2=0 route=00 rid=0,0,0,0 cnt=0000 hash=0000 ok=0"
         " raw="
         " retr=000000 data=00"},
        {"12::01:02:0B",
         "t=12 ref=0 rssi=1 lqi=2 ds=-1 type=00 id=000000 id2=0 route=00 rid=0,0,0,0 cnt=0000 hash=0000 ok=0"
         " raw=0B"
         " retr=000000 data=00"},
        {"12:Ref_0:0000000000000001:02:0B",
         "t=12 ref=0 rssi=1 lqi=2 ds=-1 type=00 id=000000 id2=0 route=00 rid=0,0,0,0 cnt=0000 hash=0000 ok=0"
         " raw=0B"
         " retr=000000 data=00"},
        {"00000000000000012:Ref_0:01:02:0B",
         nullptr},
        {"12:Ref_0:01:00000000000000100:0B",
         nullptr},
        {"12:Ref_0:01:100:0B",
         nullptr},
        {"12:Ref_0:7f:02:0B",
         nullptr},
        {"+12:Ref_0:01:02:0B",
         nullptr},
        {"12 :Ref_0:01:02:0B",
         nullptr},
        {"12:Ref_0:01:02",
         nullptr},
        {"12:Ref_0:01:02:0B0A 3A",
         "t=12 ref=0 rssi=1 lqi=2 ds=-3 type=00 id=000000 id2=0 route=00 rid=0,0,0,0 cnt=0000 hash=0000 ok=0"
         " raw=0B0A 3A"
         " retr=000000 data=0B0AFF"},
        // Each kind of frame the decoder knows, and its refusals.
        {"1:Ref_0:C5:30:060500ABCDEF11",
         "t=1 ref=0 rssi=-59 lqi=48 ds=0 type=05 id=ABCDEF id2=0 route=00 rid=0,0,0,0 cnt=FFFF hash=0000 ok=0"
         " raw=060500ABCDEF11"
         " retr=000000 data=060500ABCDEF11"},
        {"1:Ref_0:C5:30:0A0D00ABCDEF1234560102",
         "t=1 ref=0 rssi=-59 lqi=48 ds=0 type=0D id=ABCDEF id2=123456 route=00 rid=0,0,0,0 cnt=FFFF hash=0000 ok=0"
         " raw=0A0D00ABCDEF1234560102"
         " retr=000000 data=0A0D00ABCDEF1234560102"},
        {"1:Ref_0:C5:30:0805029988ABCDEF11",
         "t=1 ref=0 rssi=-59 lqi=48 ds=0 type=05 id=ABCDEF id2=0 route=00 rid=0,0,0,0 cnt=FFFF hash=0000 ok=0"
         " raw=0805029988ABCDEF11"
         " retr=998800 data=060502ABCDEF11"},
        {"1:Ref_0:C5:30:0AC100ABCDEF1105112233",
         "t=1 ref=0 rssi=-59 lqi=48 ds=0 type=05 id=ABCDEF id2=0 route=C1 rid=112233,0,0,0 cnt=FFFF hash=0000 ok=0"
         " raw=0AC100ABCDEF1105112233"
         " retr=000000 data=060500ABCDEF11"},
        {"1:Ref_0:C5:30:0DD900ABCDEF1105112233445566",
         "t=1 ref=0 rssi=-59 lqi=48 ds=0 type=05 id=ABCDEF id2=0 route=D9 rid=112233,445566,0,0 cnt=FFFF hash=0000 ok=0"
         " raw=0DD900ABCDEF1105112233445566"
         " retr=000000 data=060500ABCDEF11"},
        {"1:Ref_0:C5:30:0F0510ABCDEF666768696A6B6C6D6E21",
         "t=1 ref=0 rssi=-59 lqi=48 ds=0 type=05 id=ABCDEF id2=0 route=00 rid=0,0,0,0 cnt=FFFF hash=0021 ok=0"
         " raw=0F0510ABCDEF666768696A6B6C6D6E21"
         " retr=000000 data=0E0510ABCDEF666768696A6B6C6D6E21"},
        {"1:Ref_0:C5:30:1105129192ABCDEF666768696A6B6C6D6E21",
         "t=1 ref=0 rssi=-59 lqi=48 ds=0 type=05 id=ABCDEF id2=0 route=00 rid=0,0,0,0 cnt=FFFF hash=0021 ok=0"
         " raw=1105129192ABCDEF666768696A6B6C6D6E21"
         " retr=919200 data=0E0512ABCDEF666768696A6B6C6D6E21"},
        {"1:Ref_0:C5:30:120D20ABCDEF666768696A6B6C6D6ECC198E86",
         "t=1 ref=0 rssi=-59 lqi=48 ds=0 type=0D id=ABCDEF id2=666768 route=00 rid=0,0,0,0 cnt=2143 hash=8E86 ok=1"
         " raw=120D20ABCDEF666768696A6B6C6D6ECC198E86"
         " retr=000000 data=0E0D20ABCDEF666768696A6B6C6D6ECC198E86"},
        {"1:Ref_0:C5:30:140D229192ABCDEF666768696A6B6C6D6ECC198E86",
         "t=1 ref=0 rssi=-59 lqi=48 ds=0 type=0D id=ABCDEF id2=666768 route=00 rid=0,0,0,0 cnt=2143 hash=8E86 ok=1"
         " raw=140D229192ABCDEF666768696A6B6C6D6ECC198E86"
         " retr=919200 data=0E0D22ABCDEF666768696A6B6C6D6ECC198E86"},
        {"1:Ref_0:C5:30:120D20ABCDEF666768696A6B6C6D6ECC198E87",
         "t=1 ref=0 rssi=-59 lqi=48 ds=-7 type=0D id=ABCDEF id2=0 route=00 rid=0,0,0,0 cnt=2043 hash=8E87 ok=0"
         " raw=120D20ABCDEF666768696A6B6C6D6ECC198E87"
         " retr=000000 data=120D20ABCDEF666768696A6B6C6D6ECC198E87"},
        {"1:Ref_0:C5:30:160530ABCDEF29CB2D84CA1F251C0F703232DE3D0B4043",
         "t=1 ref=0 rssi=-59 lqi=48 ds=0 type=05 id=ABCDEF id2=0 route=00 rid=0,0,0,0 cnt=2143 hash=0000 ok=1"
         " raw=160530ABCDEF29CB2D84CA1F251C0F703232DE3D0B4043"
         " retr=000000 data=0C0530ABCDEF666768696A6B6C6D6E6F707172730C2143"},
        {"1:Ref_0:C5:30:1805329192ABCDEF29CB2D84CA1F251C0F703232DE3D0B4043",
         "t=1 ref=0 rssi=-59 lqi=48 ds=0 type=05 id=ABCDEF id2=0 route=00 rid=0,0,0,0 cnt=2143 hash=0000 ok=1"
         " raw=1805329192ABCDEF29CB2D84CA1F251C0F703232DE3D0B4043"
         " retr=919200 data=0C0532ABCDEF666768696A6B6C6D6E6F707172730C2143"},
        {"1:Ref_0:C5:30:160530ABCDEF29CB2D84CA1F251C0F703232DE3D0B4044",
         "t=1 ref=0 rssi=-59 lqi=48 ds=-9 type=05 id=ABCDEF id2=0 route=00 rid=0,0,0,0 cnt=E8CF hash=0000 ok=0"
         " raw=160530ABCDEF29CB2D84CA1F251C0F703232DE3D0B4044"
         " retr=000000 data=160530ABCDEF0784073631766EC33E528DA71A2368E8CF"},
        {"1:Ref_0:C5:30:0788123456010203",
         "t=1 ref=0 rssi=-59 lqi=48 ds=0 type=88 id=123456 id2=0 route=00 rid=0,0,0,0 cnt=0000 hash=0000 ok=0"
         " raw=0788123456010203"
         " retr=000000 data=0788123456010203"},
        {"1:Ref_0:C5:30:089015123456FF0102",
         "t=1 ref=0 rssi=-59 lqi=48 ds=0 type=90 id=123456 id2=15 route=00 rid=0,0,0,0 cnt=0000 hash=0000 ok=0"
         " raw=089015123456FF0102"
         " retr=000000 data=089015123456FF0102"},
        {"1:Ref_0:C5:30:189215123456FFE9876711BF679C8CE1550D269803CF2F9F96",
         "t=1 ref=0 rssi=-59 lqi=48 ds=0 type=92 id=123456 id2=15 route=00 rid=0,0,0,0 cnt=0000 hash=0000 ok=0"
         " raw=189215123456FFE9876711BF679C8CE1550D269803CF2F9F96"
         " retr=000000 data=189215123456FF34C3AD8EE2DB79D80A5BC94DB907B983C590"},
        {"1:Ref_0:C5:30:189315123456FFE9876711BF679C8CE1550D269803CF2F9F96",
         "t=1 ref=0 rssi=-59 lqi=48 ds=0 type=93 id=123456 id2=15 route=00 rid=0,0,0,0 cnt=0000 hash=0000 ok=0"
         " raw=189315123456FFE9876711BF679C8CE1550D269803CF2F9F96"
         " retr=000000 data=189315123456FF34C3AD8EE2DB79D80A5BC94DB907B983C590"},
        {"1:Ref_0:C5:30:11D115123456FF0102030491112233445566",
         "t=1 ref=0 rssi=-59 lqi=48 ds=0 type=91 id=123456 id2=15 route=D1 rid=112233,445566,0,0 cnt=0000 hash=0000 ok=0"
         " raw=11D115123456FF0102030491112233445566"
         " retr=000000 data=0A9115123456FF01020304"},
        {"1:Ref_0:C5:30:1CC01501888888888888888888888888888888888888888888888888",
         "t=1 ref=0 rssi=-59 lqi=48 ds=0 type=C0 id=000000 id2=0 route=00 rid=0,0,0,0 cnt=0000 hash=0000 ok=0"
         " raw=1CC01501888888888888888888888888888888888888888888888888"
         " retr=000000 data=1CC01501888888888888888888888888888888888888888888888888"},
        {"1:Ref_0:C5:30:0B8415B38AFF56FF34FF1200",
         "t=1 ref=0 rssi=-59 lqi=48 ds=0 type=84 id=123456 id2=15 route=00 rid=0,0,0,0 cnt=0000 hash=0000 ok=0"
         " raw=0B8415B38AFF56FF34FF1200"
         " retr=000000 data=0B8415B38AFF56FF34FF12"},
        {"1:Ref_0:C5:30:0B8415B38A00FF00FF00FF00",
         "t=1 ref=0 rssi=-59 lqi=48 ds=0 type=84 id=000000 id2=15 route=00 rid=0,0,0,0 cnt=0000 hash=0000 ok=0"
         " raw=0B8415B38A00FF00FF00FF00"
         " retr=000000 data=0B8415B38A00FF00FF00FF"},
        {"1:Ref_0:C5:30:0B8515ABCDEF400102030405",
         "t=1 ref=0 rssi=-59 lqi=48 ds=0 type=85 id=ABCDEF id2=15 route=00 rid=0,0,0,0 cnt=0000 hash=0000 ok=0"
         " raw=0B8515ABCDEF400102030405"
         " retr=000000 data=0B8515ABCDEF400102030405"},
        {"1:Ref_0:C5:30:06821512345678",
         "t=1 ref=0 rssi=-59 lqi=48 ds=0 type=82 id=000000 id2=0 route=00 rid=0,0,0,0 cnt=0000 hash=0000 ok=0"
         " raw=06821512345678"
         " retr=000000 data=06821512345678"},
        {"1:Ref_0:C5:30:01020",
         "t=1 ref=0 rssi=-59 lqi=48 ds=-1 type=00 id=000000 id2=0 route=00 rid=0,0,0,0 cnt=0000 hash=0000 ok=0"
         " raw=01020"
         " retr=000000 data=00"},
        {"1:Ref_0:C5:30:010203",
         "t=1 ref=0 rssi=-59 lqi=48 ds=-2 type=00 id=000000 id2=0 route=00 rid=0,0,0,0 cnt=0000 hash=0000 ok=0"
         " raw=010203"
         " retr=000000 data=00"},
        {"1:Ref_0:C5:30:G10203",
         "t=1 ref=0 rssi=-59 lqi=48 ds=-2 type=00 id=000000 id2=0 route=00 rid=0,0,0,0 cnt=0000 hash=0000 ok=0"
         " raw=G10203"
         " retr=000000 data=00"},
        {"1:Ref_0:C5:30:300203",
         "t=1 ref=0 rssi=-59 lqi=48 ds=-2 type=00 id=000000 id2=0 route=00 rid=0,0,0,0 cnt=0000 hash=0000 ok=0"
         " raw=300203"
         " retr=000000 data=00"},
        {"1:Ref_0:C5:30:0505AB12X4FF",
         "t=1 ref=0 rssi=-59 lqi=48 ds=-3 type=00 id=000000 id2=0 route=00 rid=0,0,0,0 cnt=0000 hash=0000 ok=0"
         " raw=0505AB12X4FF"
         " retr=000000 data=0505AB12FF"},
        {"1:Ref_0:C5:30:04C1AABBCC",
         "t=1 ref=0 rssi=-59 lqi=48 ds=-4 type=C1 id=000000 id2=0 route=00 rid=0,0,0,0 cnt=0000 hash=0000 ok=0"
         " raw=04C1AABBCC"
         " retr=000000 data=04C1AABBCC"},
        {"1:Ref_0:C5:30:06880001020304",
         "t=1 ref=0 rssi=-59 lqi=48 ds=-30 type=88 id=000000 id2=0 route=00 rid=0,0,0,0 cnt=0000 hash=0000 ok=0"
         " raw=06880001020304"
         " retr=000000 data=06880001020304"},
        {"1:Ref_0:C5:30:079015123456FF00",
         "t=1 ref=0 rssi=-59 lqi=48 ds=-40 type=90 id=000000 id2=0 route=00 rid=0,0,0,0 cnt=0000 hash=0000 ok=0"
         " raw=079015123456FF00"
         " retr=000000 data=079015123456FF"},
        {"1:Ref_0:C5:30:0A9215123456FF01020304",
         "t=1 ref=0 rssi=-59 lqi=48 ds=-41 type=92 id=123456 id2=15 route=00 rid=0,0,0,0 cnt=0000 hash=0000 ok=0"
         " raw=0A9215123456FF01020304"
         " retr=000000 data=0A9215123456FF01020304"},
        {"1:Ref_0:C5:30:03C01501",
         "t=1 ref=0 rssi=-59 lqi=48 ds=-44 type=C0 id=000000 id2=0 route=00 rid=0,0,0,0 cnt=0000 hash=0000 ok=0"
         " raw=03C01501"
         " retr=000000 data=03C01501"},
        {"1:Ref_0:C5:30:0484150102",
         "t=1 ref=0 rssi=-59 lqi=48 ds=-20 type=84 id=000000 id2=0 route=00 rid=0,0,0,0 cnt=0000 hash=0000 ok=0"
         " raw=0484150102"
         " retr=000000 data=0484150102"},
        {"1:Ref_0:C5:30:0305030000",
         "t=1 ref=0 rssi=-59 lqi=48 ds=-5 type=05 id=000000 id2=0 route=00 rid=0,0,0,0 cnt=0000 hash=0000 ok=0"
         " raw=0305030000"
         " retr=000000 data=030503"},
        {"1:Ref_0:C5:30:040500123456",
         "t=1 ref=0 rssi=-59 lqi=48 ds=-6 type=05 id=123400 id2=0 route=00 rid=0,0,0,0 cnt=FFFF hash=0000 ok=0"
         " raw=040500123456"
         " retr=000000 data=0405001234"},
        {"1:Ref_0:C5:30:080D00ABCDEF010203",
         "t=1 ref=0 rssi=-59 lqi=48 ds=-6 type=0D id=ABCDEF id2=0 route=00 rid=0,0,0,0 cnt=FFFF hash=0000 ok=0"
         " raw=080D00ABCDEF010203"
         " retr=000000 data=080D00ABCDEF010203"},
        {"1:Ref_0:C5:30:1305302222222222222222222222222222222222",
         "t=1 ref=0 rssi=-59 lqi=48 ds=-8 type=05 id=222222 id2=0 route=00 rid=0,0,0,0 cnt=FFFF hash=0000 ok=0"
         " raw=1305302222222222222222222222222222222222"
         " retr=000000 data=1305302222222222222222222222222222222222"},
        {"1:Ref_0:C5:30:2F0500ABCDEF",
         "t=1 ref=0 rssi=-59 lqi=48 ds=-6 type=05 id=ABCDEF id2=0 route=00 rid=0,0,0,0 cnt=FFFF hash=0000 ok=0"
         " raw=2F0500ABCDEF"
         " retr=000000 data=2F0500ABCDEF"},
        {"1:Ref_0:C5:30:0605",
         "t=1 ref=0 rssi=-59 lqi=48 ds=-1 type=00 id=000000 id2=0 route=00 rid=0,0,0,0 cnt=0000 hash=0000 ok=0"
         " raw=0605"
         " retr=000000 data=00"},
        {"1:Ref_0:C5:30:" "2E9015123456FF" "0102030405060708091011121314151617181920212223242526272829303132333435363738394041",
         "t=1 ref=0 rssi=-59 lqi=48 ds=0 type=90 id=123456 id2=15 route=00 rid=0,0,0,0 cnt=0000 hash=0000 ok=0"
         " raw=2E9015123456FF0102030405060708091011121314151617181920212223242526272829303132333435363738394041"
         " retr=000000 data=2E9015123456FF01020304050607080910111213141516171819202122232425262728293031323334353637383940"},
        {"1:Ref_0:C5:30:" "2E9015123456FF" "010203040506070809101112131415161718192021222324252627282930313233343536373839404142",
         "t=1 ref=0 rssi=-59 lqi=48 ds=0 type=90 id=123456 id2=15 route=00 rid=0,0,0,0 cnt=0000 hash=0000 ok=0"
         " raw=2E9015123456FF010203040506070809101112131415161718192021222324252627282930313233343536373839404142"
         " retr=000000 data=2E9015123456FF01020304050607080910111213141516171819202122232425262728293031323334353637383940"},
        // A text longer than any frame: refused by the decoder, kept whole.
        {"1:Ref_0:C5:30:0B" "111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111",
         "t=1 ref=0 rssi=-59 lqi=48 ds=-1 type=00 id=000000 id2=0 route=00 rid=0,0,0,0 cnt=0000 hash=0000 ok=0"
         " raw=0B111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111"
         " retr=000000 data=00"},
    };
    // Only the decoder is wanted, so the layer gets a null communication kernel; the cast picks
    // the constructor for it.
    TRF868SnifferKernel layer(static_cast<TRF868ComKernel*>(nullptr));
    // Has to be set before the first line is loaded. Without a layer in the context a message is
    // restored but stays undecoded, with state -1, and the expected fields would not match.
    Ctx().snifferKernel = &layer;
    for (const RestoreCase& c : cases) {
        SCOPED_TRACE(c.line);
        TLogLineTexts lines;
        lines.Add(c.line);
        // A new log for each row keeps the message at index 1, which the common fields below
        // expect.
        TTOLKMessageLogger log;
        // Goes through the loading of a whole log rather than the restoring of one message, so the
        // index and the list links are covered as well.
        log.LoadFromLines(lines);
        if (!c.fields) {
            EXPECT_EQ(log.iMessageCount(), 0);
            continue;
        }
        if (log.iMessageCount() != 1) {
            // Reported without leaving the test, and the row is skipped because iFirstMessage
            // could be null below. An ASSERT would return from the test and pass over the reset of
            // the context pointer after the loop.
            ADD_FAILURE() << "the line gives no message";
            continue;
        }
        EXPECT_EQ(Fields(*log.iFirstMessage()), c.fields);
        char common[100];
        // The values a message has after loading: first in its log, not yet filtered and without a
        // tag or reply timeout. The time is read from the context's clock after the message was
        // made, so both readings must agree in the digits that %g prints. The twelve zeros stand
        // for the six bytes of PassData.
        std::snprintf(common, sizeof common, "idx=1 fidx=0 color=FFFFFF tag=0 rto=0 real=%g pass=000000000000 texts=0",
                      Ctx().clock().Now());
        EXPECT_EQ(CommonFields(*log.iFirstMessage()), common);
    }
    // Reached after each run of the loop, since its checks do not return. The layer is a local
    // object, and a pointer left behind would dangle for the next test.
    Ctx().snifferKernel = nullptr;
}

TEST(MessageRestoreFields, OnlyTheLinesOfALogAreCopiedOut) {
    struct CopyCase {
        const char* log;
        std::vector<std::string> lines;
    };
    // Only child elements named exactly LogLine count. An empty one gives an empty line and is not
    // skipped, so the second log has three lines. Loose text, the comment, Other and LogLineX are
    // passed over without ending the copy, and the line behind them is still found.
    const CopyCase cases[] = {
        {"<Log/>", {}},
        {"<Log><LogLine>1:Ref_0:C5:30:0B</LogLine><LogLine/><LogLine>2:Ref_1:C5:30:0C</LogLine></Log>",
         {"1:Ref_0:C5:30:0B", "", "2:Ref_1:C5:30:0C"}},
        {"<Log>text<LogLine>1:Ref_0:C5:30:0B</LogLine><!-- note --><Other>x</Other><LogLineX>y</LogLineX>"
         "<LogLine>2:Ref_0:C5:30:0C</LogLine></Log>",
         {"1:Ref_0:C5:30:0B", "2:Ref_0:C5:30:0C"}},
    };
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.log);
        pugi::xml_document doc;
        // The default options drop comments, so parse_comments is needed for the comment node to
        // exist and be passed over. With parse_embed_pcdata the text of an element is stored in
        // the element itself and not in a child node, so the copy has to find it there.
        ASSERT_TRUE(doc.load_string(c.log, pugi::parse_default | pugi::parse_comments | pugi::parse_embed_pcdata));
        const TLogLineTexts copied = TTOLKMessageLogger::CopyLogLines(doc.child("Log"));
        std::vector<std::string> lines;
        // The views are turned into strings at once, so that they can be compared with the
        // expected list as a whole.
        copied.ForEach([&lines](std::string_view line) { lines.emplace_back(line); });
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(copied.Count(), c.lines.size());
    }
    // An empty node is what pugixml returns when a document has no such child, so a document
    // without a log needs no check by the caller.
    EXPECT_EQ(TTOLKMessageLogger::CopyLogLines(pugi::xml_node()).Count(), 0u) << "no log: no lines";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
