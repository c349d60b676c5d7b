// What the data node's test page reads from its objects: the data channel's state and reply
// images and the relays' states, whatever their length.
#include "core/devices/datanode/datix_test_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/model/object.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

// An object whose state was read, holding the images.
std::unique_ptr<TTOLKObject> Read(Bytes state, Bytes reply = {}) {
    auto o = std::make_unique<TTOLKObject>();
    o->MemStateState = 8;
    o->MemState = std::move(state);
    o->MemSlaveState = std::move(reply);
    return o;
}

TEST(DatixTestState, StatisticsOfAFullState) {
    // Valid, object state 3, 0x0123 free, template 4 sent 1.2 s ago, template 2 received over
    // 25 s ago, 0x0201 bytes sent, 5 received, locked for 0.5 s.
    const Bytes state = {0x13, 0x01, 0x23, 4, 2, 12, 255, 0x01, 0x02, 0x05, 0x00, 5};
    const TDatixStateTexts t = DatixStateTexts(state);
    EXPECT_EQ(t.Valid, "VALID");
    EXPECT_EQ(t.ObjState, "3");
    EXPECT_EQ(t.TxFree, "291");
    EXPECT_EQ(t.LastSent, "4 (1,2 s)");
    EXPECT_EQ(t.LastReceived, "2 (> 25 s)");
    EXPECT_EQ(t.SentBytes, "513 bytes");
    EXPECT_EQ(t.ReceivedBytes, "5 bytes");
    EXPECT_EQ(t.Lock, "Locked (0,5 s)");
    EXPECT_EQ(t.TxTimer, "12");
    EXPECT_EQ(t.RxTimer, "255");
    EXPECT_TRUE(DatixStateValid(*Read(state)));

    struct Case {
        uint8_t b0, lock;
        const char* valid;
        const char* lockText;
    } cases[] = {{0x00, 0, "-", "-"}, {0x20, 255, "INVALID", "Locked (> 25,5 s)"}, {0x3F, 254, "INVALID+VALID", "Locked (25,4 s)"}};
    for (const Case& c : cases) {
        Bytes s = state;
        s[0] = c.b0;
        s[11] = c.lock;
        EXPECT_EQ(DatixStateTexts(s).Valid, c.valid);
        EXPECT_EQ(DatixStateTexts(s).Lock, c.lockText);
    }
}

TEST(DatixTestState, ShortImagesShowWhatTheyLackAsUnknown) {
    // Every length up to the full state, each an exact-size copy, so reading past its end is caught.
    const Bytes full = {0x13, 0x01, 0x23, 4, 2, 12, 255, 0x01, 0x02, 0x05, 0x00, 5};
    for (size_t n = 0; n <= full.size(); ++n) {
        const Bytes s(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
        const TDatixStateTexts t = DatixStateTexts(s);
        EXPECT_EQ(t.Valid == "?", n < 1) << n;
        EXPECT_EQ(t.TxFree == "?", n < 3) << n;
        EXPECT_EQ(t.LastSent == "?", n < 6) << n;
        EXPECT_EQ(t.LastReceived == "?", n < 7) << n;
        EXPECT_EQ(t.SentBytes == "?", n < 9) << n;
        EXPECT_EQ(t.ReceivedBytes == "?", n < 11) << n;
        EXPECT_EQ(t.Lock == "?", n < 12) << n;
        EXPECT_EQ(DatixStateValid(*Read(s)), n > 6) << n;
    }
    // A reply in the state image (bit 7), or a state not read, is no state.
    Bytes marked = full;
    marked[0] |= 0x80;
    EXPECT_FALSE(DatixStateValid(*Read(marked)));
    const auto reading = Read(full);
    reading->MemStateState = 128;
    EXPECT_FALSE(DatixStateValid(*reading));
    EXPECT_EQ(DatixDebugText("Data.State[]= ", full, false), "Data.State[]= 13 01 23 04 02 0C FF 01 02 05 00 05 ?");
    EXPECT_EQ(DatixDebugText("Data.Cmd[]= ", Bytes{}, true), "Data.Cmd[]= ");
}

TEST(DatixTestState, RepliesOfVariablesAndFrames) {
    // INT32 variable 3 holding -2, 1.5 s old.
    const std::optional<TDatixReply> v = DatixDecodeReply(*Read({}, {0x80, 3, 0xDE, 0x00, 15, 0xFF, 0xFF, 0xFF, 0xFE}));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->Number, 3);
    EXPECT_EQ(v->VarType, 30);  // bits 0-4 of 0xDE
    EXPECT_FALSE(v->IsFrame());
    EXPECT_EQ(DatixReplyValueText(*v), "-2");
    EXPECT_EQ(DatixReplyHexText(*v), "FF FF FF FE");
    EXPECT_EQ(DatixReplyAgeText(*v), "Oldtime: 15 x 0,1s");

    // A text variable: zero bytes show as "!", codes above 127 and control characters escaped.
    const std::optional<TDatixReply> t = DatixDecodeReply(*Read({}, {0x80, 2, 5, 0, 0, 'A', 0x00, 0xE9, '\n', 'z'}));
    ASSERT_TRUE(t);
    EXPECT_EQ(DatixReplyValueText(*t), "A!\\xE9\\nz");
    // A text shorter than its type is unknown.
    EXPECT_EQ(DatixReplyValueText(*DatixDecodeReply(*Read({}, {0x80, 2, 8, 0, 0, 'A'}))), "?");

    const std::optional<TDatixReply> f = DatixDecodeReply(*Read({}, {0x80, 255, 0, 0, 0, 'O', 'K', 0x0D}));
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->IsFrame());
    EXPECT_EQ(DatixFrameReplyText(*f), "Frame: \"OK\\r\"\r\n4F 4B 0D");

    // Images of any length: more than 4 bytes and a read state make a reply.
    const Bytes full = {0x80, 3, 0x1E, 0, 1, 9};
    for (size_t n = 0; n <= full.size(); ++n) {
        const std::optional<TDatixReply> r = DatixDecodeReply(*Read({}, Bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n))));
        ASSERT_EQ(r.has_value(), n > 4) << n;
        if (r) {
            EXPECT_EQ(DatixReplyValueText(*r), "?") << "an INT32 needs four bytes";
        }
    }
    const auto pending = Read({}, full);
    pending->MemStateState = 32;
    EXPECT_FALSE(DatixDecodeReply(*pending));
    EXPECT_EQ(DatixShortHex(std::string(60, 'A'), kDatixHexLabelChars).size(), 38u);
}

TEST(DatixTestState, RelayStateNeedsMoreThanOneByte) {
    struct Case {
        Bytes state;
        int32_t objState;
        std::optional<bool> on;
    } cases[] = {
        {{0x01, 0x00}, 8, true}, {{0xFE, 0x00}, 8, false}, {{0x01}, 8, std::nullopt},
        {{}, 8, std::nullopt},   {{0x01, 0x00}, 64, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto o = Read(c.state);
        o->MemStateState = c.objState;
        EXPECT_EQ(DatixRelayOn(*o), c.on) << c.state.size() << " " << c.objState;
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
