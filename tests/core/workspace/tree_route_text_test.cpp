/*
 * Checks that a typed route text is taken whole or not at all. Each row works on a copy of one
 * two-ID route: a valid text must give what SetRouteByString makes of it, and a refused one must
 * leave the old route standing.
 */
#include "core/workspace/tree_route_text.h"

#include <gtest/gtest.h>

#include <string>

#include "core/model/route_ids.h"

namespace VORNA_UNITY_ID {

namespace {

TEST(TreeRouteText, TypedTextsGiveTheRouteOrKeepIt) {
    struct Case {
        std::string text;
        bool valid;
        std::string route;  // GetRouteString(0) afterwards
    };
    TTOLKROUTEIDS start;
    start.SetRouteByString("2A0011 2A0022");
    const std::string kept = start.GetRouteString(0);
    // An empty text is valid, and four IDs pass where five are refused. One bad ID spoils the good
    // one before it.
    const Case cases[] = {
        {"2A0033", true, ""},
        {"2a0033 2A0044", true, ""},
        {"", true, ""},
        {"2A0033,2A0044;2A0055/2A0066", true, ""},
        {"2A0033 2A00Z4", false, kept},
        {"2A0033 2A004", false, kept},
        {"2A0033x", false, kept},
        {"2A0033 2A0044 2A0055 2A0066 2A0077", false, kept},
        {"\xff\x01 abc", false, kept},
    };
    for (const Case& c : cases) {
        TTOLKROUTEIDS route = start;
        EXPECT_EQ(SetRouteFromTypedText(route, c.text), c.valid) << c.text;
        if (c.valid) {
            TTOLKROUTEIDS plain;
            plain.SetRouteByString(c.text);
            EXPECT_EQ(route.GetRouteString(0), plain.GetRouteString(0)) << c.text;
        } else {
            EXPECT_EQ(route.GetRouteString(0), c.route) << c.text;
        }
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
