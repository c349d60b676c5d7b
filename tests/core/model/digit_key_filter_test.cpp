/*
 * Checks the filter that rewrites a typed key in place: digits and codes 1 to 26 pass, the other
 * characters of the digit row turn into their digit, and the remaining keys tried become 0. With
 * the flag set, comma and point both turn into the separator held in the shared program context,
 * which the test therefore sets before each call.
 */
#include "core/model/digit_key_filter.h"

#include <gtest/gtest.h>

#include "core/model/program_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Code 27 lies just past the control codes let through, and comma and point are refused because
// the flag is false.
TEST(DigitKeyFilter, MapsTheDigitRowOfUsAndCzechKeyboards) {
    const struct {
        char16_t key;
        char16_t expected;
    } cases[] = {
        {u'5', u'5'},      {1, 1},           {26, 26},         {u'!', u'1'},      {u'+', u'1'},
        {u'@', u'2'},      {u'\u011B', u'2'}, {u'\u011A', u'2'}, {u'\u0161', u'3'}, {u'$', u'4'},
        {u'\u010D', u'4'}, {u'\u0159', u'5'}, {u'^', u'6'},     {u'\u017D', u'6'}, {u'&', u'7'},
        {u'\u00FD', u'7'}, {u'*', u'8'},      {u'\u00E1', u'8'}, {u'(', u'9'},      {u'\u00CD', u'9'},
        {u')', u'0'},      {u'\u00E9', u'0'}, {u'\u00C9', u'0'}, {u'a', 0},         {u' ', 0},
        {27, 0},           {u',', 0},        {u'.', 0},
    };
    for (const auto& c : cases) {
        char16_t key = c.key;
        DigitKeyFilter(key, false);
        EXPECT_EQ(key, c.expected) << static_cast<int>(c.key);
    }
}

TEST(DigitKeyFilter, DecimalKeysBecomeTheLocaleSeparatorWhenAllowed) {
    for (const char separator : {'.', ','}) {
        Ctx().decimalSeparator = separator;
        for (const char16_t typed : {u',', u'.'}) {
            char16_t key = typed;
            DigitKeyFilter(key, true);
            EXPECT_EQ(key, static_cast<char16_t>(separator));
        }
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
