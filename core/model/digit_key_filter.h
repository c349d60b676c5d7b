#pragma once

// Lets numeric fields accept digits typed without Shift on US and Czech keyboards:
// control characters (1..26) and "0".."9" pass, the shifted US symbols and the
// Czech letters on the digit row become their digits, "," and "." become the
// context's decimal separator when `allowDecimal`, every other key becomes 0
// (suppressed).
void DigitKeyFilter(char16_t& key, bool allowDecimal);
