#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/model/combo_lists.h"

class TTOLKElement;

// The lists of the data node's test page, read directly from the configuration memory the
// program holds of the device (not from what the setup dialog edits).

// A variable row of the index and all-values lists: its number, type (0: not defined) and text,
// "n - name", or "(n) - " and the not-defined text.
struct TDatixTestVar {
    int32_t Number = 0;
    int32_t VarType = 0;
    std::string Text;
};
// Variables 1 to `maxVar`.
std::vector<TDatixTestVar> DatixTestVariables(const TTOLKElement& element, int32_t maxVar);

// The message list: none, templates 1 to `maxTxMsg`, then the frames typed by hand (1000 text
// and 1001 hex before firmware 0x0112; from it 2001 hex, 2000 text, 2004 text with macros and,
// in developer mode, 2006 the test maker).
std::vector<ComboListItem> DatixTestMessages(const TTOLKElement& element, int32_t maxTxMsg, bool isFw0112,
                                             bool developer);
// Delay, count and repeat of a template send: "as the template says" (255) first, then 0 to 254.
std::vector<ComboListItem> DatixTestDelays(const TTOLKElement& element);
std::vector<ComboListItem> DatixTestCounts(const TTOLKElement& element);
std::vector<ComboListItem> DatixTestRepeats(const TTOLKElement& element);
