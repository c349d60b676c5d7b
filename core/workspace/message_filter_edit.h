#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TTOLKFilter;

// The message filter dialog's fields as texts and switches.
struct TMessageFilterFields {
    bool Enabled = false;
    bool RefreshFilter = false;
    bool CFGI_Enabled = false;
    uint8_t CFGI = 0;
    std::string DevID;
    std::string DevIDMask;
    bool DevID_Enabled = false;
    std::string MsgType;
    std::string MsgTypeMask;
    bool MsgType_Enabled = false;
    bool WhiteBlack_Enabled = false;
    std::string WhiteList;
    std::string BlackList;
};

// A ";"-separated list of hexadecimal items: the readable values and the unreadable items, and
// each item's value by its place in the list (none for an unreadable one).
struct THexListRead {
    std::vector<uint32_t> Values;
    std::vector<std::string> Bad;
    std::vector<std::optional<uint32_t>> Items;
};

// Splits at ";" (a trailing ";" adds nothing; a leading ";" leaves the whole text one item, which
// does not read) and reads each item as hexadecimal, masked with valueMask.
THexListRead ReadHexList(std::string_view text, uint32_t valueMask);

// The dialog's fields shown from the filter.
TMessageFilterFields MessageFilterFieldsFrom(const TTOLKFilter& filter);
// The number field's label: "0x" and two hex digits.
std::string CfgiHexLabel(int32_t value);

// Writes the fields into the filter in the dialog's order. Every unreadable item adds a message to
// messages; an unreadable value is left out with the mask at its place, so that the rest still pair
// up as typed. Returns an empty text on success, else the refusal (the dialog stays open): a value
// read has no mask read at its place (the filter walks both lists in step); what was written before
// the refused step stays, the refused lists keep their old values.
std::string ApplyMessageFilterFields(const TMessageFilterFields& fields, TTOLKFilter& filter,
                                     std::vector<std::string>& messages);
