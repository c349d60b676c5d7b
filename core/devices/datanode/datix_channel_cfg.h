#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/model/combo_lists.h"
#include "core/setup/typed_value.h"

class LanguageDocument;
class TDatixObjCfg;

// What the settings page of the data node shows and writes for the serial port of the data
// channel (block 0): which bits each list writes, the check sum edits, the baud, idle and
// break texts, and the protocol list.

// The lists of the settings page.
enum class TDatixChannelList {
    Baud,
    DataBits,
    Parity,
    StopBits,
    HandShake,
    BitOrder,
    ByteOrder,
    StartDelim,
    EndDelim,
    StartChar,
    EndChar,
    Idle,
    TxBreak,
    CrcType,
    CrcBits,
    CrcForm,
};

// Writes the chosen item value of a list into its bits; the byte order only from firmware 0x0112.
void DatixChannelListChange(TDatixObjCfg& cfg, TDatixChannelList list, int32_t value, bool isFw0112);

// A typed check sum value: "0x" and hex digits, padded on the right with "0" to 6 characters
// (16-bit) or 4 (8-bit); any other text as a decimal number; nothing when the text is neither.
// A number too long for any check sum reads as the largest (or smallest) 64-bit value.
std::optional<int64_t> DatixParseCrcText(const std::string& text, bool crc16);
// The check sum polynomial (bytes 10, 11) or initial value (bytes 12, 13) as the edits show
// it: "0x" and four hex digits, or two of the low byte at 8 bits.
std::string DatixCrcText(const TDatixObjCfg& cfg, bool polynom);
// Reads a typed value into the polynomial or the initial value. A text that is no number changes
// nothing; a value the width cannot hold (above 0xFF at 8 bits, 0xFFFF at 16, or below 0) keeps
// the nearest it can.
TTypedOutcome DatixApplyCrcText(TDatixObjCfg& cfg, bool polynom, const std::string& text);

// "9600", "115 200": rates above 1000 in thousands, a blank and the hundreds; then a blank and
// the unit when it is not empty.
std::string DatixBaudText(int32_t rate, const std::string& unit);
// A time in microseconds: below 1000 "104.2 µs", below 10,000 "1.04 ms", below 100,000
// "12.5 ms", else "150 ms", with the given decimal separator.
std::string DatixTimeText(double us, char decimalSeparator);
// Items of the receive idle list (at a baud rate) and of the transmit break list (after an
// idle time in microseconds); the item value is the table index.
std::string DatixIdleItemText(int32_t index, int32_t baudRate, char decimalSeparator);
std::string DatixTxBreakItemText(int32_t index, double idleTimeUs, char decimalSeparator);

// The protocol list for a byte 14: the custom and the factory item and, for a value no item
// has, one more item with the value OR 0x80 (the known protocol of that value, else the
// unknown text, with the changed text in front while the lock bit is clear); `selected` is
// the index of the item shown.
struct TDatixProtocolList {
    std::vector<ComboListItem> items;
    int32_t selected = -1;
};
TDatixProtocolList DatixProtocolItems(int32_t byte14, const LanguageDocument* doc);
// A chosen protocol: for the presets 128, 129 and 130 writes bytes 0 to 13 and sets byte 14 to
// the preset, so that the list shows it locked as a device reports it; false (nothing
// written) for any other value.
bool DatixApplyProtocol(TDatixObjCfg& cfg, int32_t value);
