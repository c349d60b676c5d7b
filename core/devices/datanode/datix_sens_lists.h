#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/model/combo_lists.h"

class TTOLKElement;
class TTOLKObject;

// A variable of the node as the link dialog offers it.
struct TDatixSensVar {
    int32_t Number = 0;
    int32_t VarType = 0;  // 0: not defined
    bool HasEnum = false;
    std::string Text;     // the list text
};

// What the link dialog offers of the node: its variables (1..MaxVar of the capacity record,
// none without that record) and the messages it can send (none, the transmit templates
// 1..MaxTxMsg, and from firmware 258 the variables as message 128 - I).
struct TDatixSensLists {
    std::vector<TDatixSensVar> Variables;  // index i holds variable i + 1
    std::vector<ComboListItem> Messages;   // "none" first

    // The variable of a number, null beyond the node's variables.
    const TDatixSensVar* Variable(int32_t number) const;
};

// Firmware from which a link can send a variable as a message.
inline constexpr int32_t kDatixVarMsgFw = 258;

// Reads the node's configuration memory and the notes of its data channel (the name of a
// variable without one of its own, the note of a template).
TDatixSensLists DatixSensLists(TTOLKElement& node, const TTOLKObject* dataChannel);

// The entry of a variable or message missing from a list.
std::string DatixSensMissingVarText(const TTOLKElement& node, int32_t number);
std::string DatixSensMissingMsgText(const TTOLKElement& node, int32_t number);
