/*
 * Rewrites a typed character in place, testing control codes and digits first, then the decimal
 * signs, then a table of the characters on the digit keys.
 */
#include "core/model/digit_key_filter.h"

#include "core/model/program_context.h"

namespace {

// The characters on the keys of each digit, "1" to "9" and then "0".
struct DigitKey {
    char16_t digit;
    char16_t keys[3];
};

constexpr DigitKey kDigitKeys[] = {
    {u'1', {u'!', u'+', 0}},           {u'2', {u'@', u'\u011B', u'\u011A'}},
    {u'3', {u'#', u'\u0161', u'\u0160'}}, {u'4', {u'$', u'\u010D', u'\u010C'}},
    {u'5', {u'%', u'\u0159', u'\u0158'}}, {u'6', {u'^', u'\u017E', u'\u017D'}},
    {u'7', {u'&', u'\u00FD', u'\u00DD'}}, {u'8', {u'*', u'\u00E1', u'\u00C1'}},
    {u'9', {u'(', u'\u00ED', u'\u00CD'}}, {u'0', {u')', u'\u00E9', u'\u00C9'}},
};

}  // namespace

void DigitKeyFilter(char16_t& key, bool allowDecimal) {
    if ((key >= 1 && key <= 26) || (key >= u'0' && key <= u'9')) return;
    if (allowDecimal && (key == u',' || key == u'.')) {
        // Going through unsigned char gives a code of 0 to 255, with no sign extension into the
        // upper byte.
        key = static_cast<char16_t>(static_cast<unsigned char>(Ctx().decimalSeparator));
        return;
    }
    for (const auto& d : kDigitKeys) {
        for (const char16_t k : d.keys) {
            // The 0 in the row of digit 1 is padding; without this test an incoming 0 would match
            // it and become 1.
            if (k != 0 && k == key) {
                key = d.digit;
                return;
            }
        }
    }
    key = 0;
}
