/*
 * Takes a repeater route of up to four hops from text to message bytes. Texts are parsed into
 * slots, printed back in several modes, merged from a source and a default route, and written out
 * as three bytes per repeater. A slot of 0 is empty and is skipped when hops are counted or
 * printed. Some results depend on RFInterfaceDevID in the context, so the tests about the
 * connected transceiver set it before they call the route.
 */
#include "core/model/route_ids.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/model/program_context.h"
#include "core/model/radio_message.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

TTOLKROUTEIDS Route(int32_t a, int32_t b = 0, int32_t c = 0, int32_t d = 0) {
    TTOLKROUTEIDS r;
    r.SetRouteIDs(a, b, c, d);
    return r;
}

TEST(RouteIds, ReadsRouteTexts) {
    struct Case {
        const char* text;
        int count;
        std::array<int32_t, 4> ids;
    };
    // A run of twelve digits splits into two IDs, and a fifth ID is dropped because there are four
    // slots.
    const Case cases[] = {
        {"123456 654321", 2, {0x123456, 0x654321, 0, 0}},
        {"12345G", 0, {0, 0, 0, 0}},
        {"", 0, {0, 0, 0, 0}},
        {"111111 222222 333333 444444 555555", 4, {0x111111, 0x222222, 0x333333, 0x444444}},
        {"+aabbcc,112233/445566;778899=", 4, {0xAABBCC, 0x112233, 0x445566, 0x778899}},
        {"123456654321", 2, {0x123456, 0x654321, 0, 0}},
        // A bad group ends the text; what was read stays.
        {"123456 65432X 111111", 1, {0x123456, 0, 0, 0}},
        {"  1234", 1, {0x1234, 0, 0, 0}},
        {"12 34", 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The slots start at 9 so that a value left over from before the call would show in the
        // comparison.
        TTOLKROUTEIDS r = Route(9, 9, 9, 9);
        EXPECT_EQ(r.SetRouteByString(c.text), c.count) << c.text;
        EXPECT_EQ(r.RouteID, c.ids) << c.text;
    }
}

// The empty middle slot leaves no gap or doubled separator in any of the modes.
TEST(RouteIds, PrintsRouteTexts) {
    const TTOLKROUTEIDS r = Route(0x123456, 0, 0x654321);
    EXPECT_EQ(r.GetRouteString(0), "123456 654321");
    EXPECT_EQ(r.GetRouteString(1), "->123456->654321->");
    EXPECT_EQ(r.GetRouteString(2), "123456 >654321 >");
    EXPECT_EQ(r.GetRouteString(3), "123456654321");
    EXPECT_EQ(r.GetRouteString(0x11), "->123456->654321->");  // only the low four bits count
    EXPECT_EQ(Route(0x0000AB).GetRouteString(0), "0000AB");
    for (int mode = 0; mode < 4; ++mode) EXPECT_EQ(TTOLKROUTEIDS{}.GetRouteString(mode), "");
}

// Zero to four repeaters: parsed, printed, compiled into a message, with the route state
// byte and the route bytes behind the message type.
TEST(RouteIds, RoutesOfZeroToFourRepeaters) {
    const std::vector<int32_t> all = {0xA10001, 0x010000, 0xB20002, 0xC30003};
    // Indexed by the number of repeaters: 0x00 for none, then 0xC1 for one and 0x10 more for each
    // further one.
    const uint8_t states[] = {0x00, 0xC1, 0xD1, 0xE1, 0xF1};
    for (size_t n = 0; n <= 4; ++n) {
        std::string text;
        for (size_t k = 0; k < n; ++k) text += (k ? " " : "") + FormatTolkID(all[k]);
        TTOLKROUTEIDS parsed;
        ASSERT_EQ(parsed.SetRouteByString(text), static_cast<int>(n));
        EXPECT_EQ(parsed.GetRouteString(0), text);
        EXPECT_EQ(parsed.GetJMPS(-1), static_cast<int>(n));
        EXPECT_EQ(parsed.HasRoute(-1), n > 0);

        auto msg = NewTolkMessage(0);
        ASSERT_TRUE(msg);
        // Mode 0 takes the source route alone, so the empty default adds nothing and the count
        // equals n.
        EXPECT_EQ(msg->RID.CompileFrom(parsed, TTOLKROUTEIDS{}, 0, -1), static_cast<int>(n));
        EXPECT_EQ(msg->SetRouteState(static_cast<int>(n)), states[n]);
        EXPECT_EQ(msg->GetRouteJMPS(), static_cast<int>(n));

        // A three-byte message (length 3, type 0x12) gets its route appended.
        std::array<uint8_t, 51> data{3, 0x12, 0x55, 0x66};
        const size_t L = 3;
        if (msg->RouteState != 0) {
            // The length grows by three bytes per repeater and one for the moved type: with two
            // repeaters 3 + 6 + 1 = 10.
            data[0] = static_cast<uint8_t>(L + 3 * n + 1);
            // The type has to be copied behind the payload, to index 4, before the next line
            // overwrites index 1 with the route state. The repeater IDs follow from index 5.
            data[L + 1] = data[1];
            data[1] = msg->RouteState;
            for (size_t k = 0; k < n; ++k) {
            ASSERT_TRUE(msg->RID.WriteToBytes(static_cast<int>(k), data, L + 2 + 3 * k, true));
        }
        }
        std::vector<uint8_t> expected = {static_cast<uint8_t>(n ? L + 3 * n + 1 : L), n ? states[n] : uint8_t{0x12},
                                         0x55, 0x66};
        if (n) expected.push_back(0x12);
        const std::vector<uint8_t> idBytes = {0xA1, 0x00, 0x01, 0x00, 0x00, 0x00,  // 010000 goes as zeros
                                              0xB2, 0x00, 0x02, 0xC3, 0x00, 0x03};
        // Three bytes belong to each repeater, high byte first, so n repeaters need the first 3 *
        // n of these.
        expected.insert(expected.end(), idBytes.begin(), idBytes.begin() + static_cast<std::ptrdiff_t>(3 * n));
        EXPECT_EQ(std::vector<uint8_t>(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(expected.size())),
                  expected)
            << n << " repeaters";
    }
}

TEST(RouteIds, WriteToBytesKeepsInsideTheOutput) {
    const TTOLKROUTEIDS r = Route(0x010000, 0xABCDEF);
    std::array<uint8_t, 5> out{9, 9, 9, 9, 9};
    // With the last argument false, 010000 is written as it stands; the message test above passes
    // true and gets zeros for the same ID.
    EXPECT_TRUE(r.WriteToBytes(0, out, 0, false));
    EXPECT_EQ(out, (std::array<uint8_t, 5>{0x01, 0x00, 0x00, 9, 9}));
    EXPECT_TRUE(r.WriteToBytes(1, out, 2, true));
    EXPECT_EQ(out, (std::array<uint8_t, 5>{0x01, 0x00, 0xAB, 0xCD, 0xEF}));
    EXPECT_TRUE(r.WriteToBytes(7, out, 0, false));  // no such slot: zeros
    EXPECT_EQ(out[0], 0);
    // Three bytes from index 3 would need index 5 in a five-byte array. The call is refused as a
    // whole, so out[3] keeps the 0xCD from the earlier write.
    EXPECT_FALSE(r.WriteToBytes(1, out, 3, false));
    EXPECT_FALSE(r.WriteToBytes(1, out, 100, false));
    EXPECT_EQ(out[3], 0xCD);
}

// An interface in the first slot is not counted as a hop, while one in the second slot still is.
// GetRouteID numbers the filled slots behind it, so index 1 of {0, 222222, 0, 333333} is 333333.
TEST(RouteIds, CountsJumpsBehindTheInterface) {
    EXPECT_EQ(Route(0xAABBCC, 0x111111).GetJMPS(0xAABBCC), 1);
    EXPECT_EQ(Route(0x111111, 0xAABBCC).GetJMPS(0xAABBCC), 2);
    EXPECT_EQ(Route(0xAABBCC, 0x111111).GetRouteID(0, 0xAABBCC), 0x111111);
    EXPECT_EQ(Route(0, 0x222222, 0, 0x333333).GetRouteID(1, 0), 0x333333);
    EXPECT_EQ(Route(0x222222).GetRouteID(3, 0), 0);
    // -999 stands for the connected transceiver.
    Ctx().RFInterfaceDevID = 0xAABBCC;
    EXPECT_EQ(Route(0xAABBCC, 0x111111).GetJMPS(kRouteConnectedInterface), 1);
    // With no transceiver connected nothing matches the first slot, and both IDs count as hops.
    Ctx().RFInterfaceDevID = -1;
    EXPECT_EQ(Route(0xAABBCC, 0x111111).GetJMPS(kRouteConnectedInterface), 2);
}

TEST(RouteIds, SlotOperations) {
    TTOLKROUTEIDS r = Route(1, 2, 3, 4);
    // Two slots go from index 1 on, and the 4 behind them moves up into the hole.
    r.DeleteRouteID(1, 2);
    EXPECT_EQ(r.RouteID, (std::array<int32_t, 4>{1, 4, 0, 0}));
    r = Route(1, 2, 3, 4);
    // A count running past the last slot is cut to what is there.
    r.DeleteRouteID(2, 10);
    EXPECT_EQ(r.RouteID, (std::array<int32_t, 4>{1, 2, 0, 0}));
    r.DeleteRouteID(-1, 1);
    r.DeleteRouteID(4, 1);
    EXPECT_EQ(r.RouteID, (std::array<int32_t, 4>{1, 2, 0, 0}));

    r = Route(5, 6, 5, 0);
    // The search reports the last match: 5 sits in slots 0 and 2. An ID of 0 is never found,
    // although slot 3 is empty.
    EXPECT_EQ(r.SearchRouteID(5), 2);
    EXPECT_EQ(r.SearchRouteID(7), -1);
    EXPECT_EQ(r.SearchRouteID(0), -1);
    // The first add takes the one free slot, which leaves none for the second.
    EXPECT_EQ(r.AddRouteID(8), 3);
    EXPECT_EQ(r.AddRouteID(9), -1);

    // The flag true empties the slots behind the one written, so {5, 6, 5, 8} becomes {5, 7, 0,
    // 0}. Slot 4 does not exist, and the call for it changes nothing, not even the tail.
    r.SetRouteID(7, 1, true);
    EXPECT_EQ(r.RouteID, (std::array<int32_t, 4>{5, 7, 0, 0}));
    r.SetRouteID(7, 4, true);
    EXPECT_EQ(r.RouteID, (std::array<int32_t, 4>{5, 7, 0, 0}));

    TTOLKROUTEIDS dest = Route(9, 9, 9, 9);
    // True packs the filled slots to the front, false keeps their places; the count returned is
    // the same.
    EXPECT_EQ(Route(0, 3, 0, 4).CopyTo(dest, true), 2);
    EXPECT_EQ(dest.RouteID, (std::array<int32_t, 4>{3, 4, 0, 0}));
    EXPECT_EQ(Route(0, 3, 0, 4).CopyTo(dest, false), 2);
    EXPECT_EQ(dest.RouteID, (std::array<int32_t, 4>{0, 3, 0, 4}));
}

// A device's route is the hops before it: a routed search that the device repeated itself comes
// back with a route that runs on past it.
TEST(RouteIds, RouteToADeviceEndsBeforeIt) {
    constexpr int32_t kA = 0x2F0101, kB = 0x2F0102, kC = 0x2F0103, kD = 0x2F0104;
    const struct {
        const char* what;
        TTOLKROUTEIDS route;
        int32_t device;
        TTOLKROUTEIDS want;
    } cases[] = {
        {"device first", Route(kA, kB, kC), kA, Route(0)},
        {"device in the middle", Route(kA, kB, kC), kB, Route(kA)},
        {"device the last hop", Route(kA, kB, kC), kC, Route(kA, kB)},
        {"device the fourth hop", Route(kA, kB, kC, kD), kD, Route(kA, kB, kC)},
        {"device not in the route", Route(kA, kB, kC), kD, Route(kA, kB, kC)},
        {"empty route", Route(0), kB, Route(0)},
        {"held twice: cut at its first place", Route(kA, kB, kA), kA, Route(0)},
        {"no device", Route(kA, kB), 0, Route(kA, kB)},
    };
    for (const auto& c : cases) {
        // The cut must be made at the first place of the device. SearchRouteID gives the last one,
        // which for A, B, A would leave A in its own route.
        const TTOLKROUTEIDS cut = c.route.RouteTo(c.device);
        EXPECT_EQ(cut, c.want) << c.what << ": " << cut.GetRouteString(0);
        EXPECT_EQ(cut.SearchRouteID(c.device), -1) << c.what;
        EXPECT_EQ(cut.RouteTo(c.device), cut) << c.what << ": cutting again changes nothing";
    }
}

// Mode 0 uses the source, mode 1 the source or, if that is empty, the default, mode 2 the default
// followed by the source, mode 3 the default alone. In mode 2 a repeated ID cuts out the loop
// between its two places: A, B, C, A, D becomes A, D. An interface in the joined route drops
// itself and the hops before it, so A, B, iface, C becomes C. Only then is the result limited to
// what four slots hold.
TEST(RouteIds, CompilesMessageRoutes) {
    const int32_t A = 0x111111, B = 0x222222, C = 0x333333, D = 0x444444, E = 0x555555;
    const int32_t iface = 0x999999;
    struct Case {
        const char* what;
        TTOLKROUTEIDS source, defaults;
        int mode;
        int32_t iface;
        std::array<int32_t, 4> ids;
    };
    const Case cases[] = {
        {"mode 0 direct", {}, Route(A), 0, -1, {0, 0, 0, 0}},
        {"mode 0 packs source", Route(0, B, 0, C), Route(A), 0, -1, {B, C, 0, 0}},
        {"mode 1 default", {}, Route(0, A), 1, -1, {A, 0, 0, 0}},
        {"mode 1 source", Route(C), Route(A), 1, -1, {C, 0, 0, 0}},
        {"mode 2 default", {}, Route(A, B), 2, -1, {A, B, 0, 0}},
        {"mode 2 joins and cuts loop", Route(B, C), Route(A, B), 2, iface, {A, B, C, 0}},
        {"mode 2 source holds interface", Route(iface, C), Route(A, B), 2, iface, {C, 0, 0, 0}},
        {"mode 2 cuts longer loop", Route(C, A, D), Route(A, B), 2, -1, {A, D, 0, 0}},
        {"mode 2 first four", Route(C, D, E), Route(A, B), 2, -1, {A, B, C, D}},
        {"mode 3 default", Route(C), Route(A), 3, -1, {A, 0, 0, 0}},
        {"other mode", Route(C), Route(A), 7, -1, {0, 0, 0, 0}},
        {"starts behind interface", Route(A, iface, B), {}, 0, iface, {B, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        TTOLKROUTEIDS r = Route(9, 9, 9, 9);
        r.CompileFrom(c.source, c.defaults, c.mode, c.iface);
        EXPECT_EQ(r.RouteID, c.ids) << c.what;
    }
}

TEST(RouteIds, DefaultRouteRestartsAtConnectedTransceiver) {
    Ctx().RFInterfaceDevID = 0x777777;
    TTOLKROUTEIDS r;
    // The interface argument is -1, yet the route restarts behind 0x777777, the transceiver in the
    // context: of the joined 111111, 777777, 222222, 333333 the last two remain.
    EXPECT_EQ(r.CompileFrom(Route(0x333333), Route(0x111111, 0x777777, 0x222222), 2, -1), 2);
    EXPECT_EQ(r.RouteID, (std::array<int32_t, 4>{0x222222, 0x333333, 0, 0}));
    // The route may be compiled from itself.
    r.CompileFrom(r, Route(0x111111), 2, -1);
    EXPECT_EQ(r.RouteID, (std::array<int32_t, 4>{0x111111, 0x222222, 0x333333, 0}));
}

// A leading hex digit 4 marks an ID with a sub-number, which is the next digit printed in decimal:
// 0x4F0000AB gives 0000AB/15. Zero and negative IDs print as nothing, other values above 0xFFFFFF
// as a question mark.
TEST(RouteIds, FormatsIds) {
    EXPECT_EQ(FormatTolkID(0x42123456), "123456/2");
    EXPECT_EQ(FormatTolkID(0x4F0000AB), "0000AB/15");
    EXPECT_EQ(FormatTolkID(0), "");
    EXPECT_EQ(FormatTolkID(-5), "");
    EXPECT_EQ(FormatTolkID(0xAB), "0000AB");
    EXPECT_EQ(FormatTolkID(0xFFFFFF), "FFFFFF");
    EXPECT_EQ(FormatTolkID(0x50000000), "?");
    EXPECT_EQ(FormatTolkID(0x01000000), "?");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
