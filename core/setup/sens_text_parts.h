#pragma once
#include <cstdint>
#include <string>

// Pieces shared by the condition and state texts of the transmitter panel.

// Text of key path + item, with the common transmitter texts ("Base/Sens/" + item) as fallback.
std::string SensText(const std::string& path, const std::string& item);

// A half-percent value as "50,5 %" (a fixed comma, as the devices' manuals write it).
std::string HalfPercent(uint32_t v);

// The six-bit state set of a four-bit condition, limited to the items the channel offers.
uint32_t SensStateSet(uint32_t mask, int32_t aSensType);

// Orders of the state item lists: on items first, off items first, or joined by "+".
enum class TSensListKind { Plain, OffFirst, When };

// The texts of the items of S (keys path + family + "CSOn12" ...), each followed by the
// list's separator, without the last separator.
std::string SensStateList(uint32_t S, TSensListKind kind, const std::string& family, const std::string& path);
