#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// What the design frames' button pages share: the two 16-byte functions at the start of the
// configuration memory, the message of a function that cannot be stored, and the clock text
// their time edits show.
namespace design_buttons {

inline constexpr int kButtons = 2;
inline constexpr int kRecordBytes = 16;
inline constexpr size_t kConfigBytes = 32;
// Bytes every function carries alike.
inline constexpr int kActiveByte = 3;
inline constexpr int kPressByte = 4;
inline constexpr uint8_t kActive = 0xC0;
inline constexpr uint8_t kOffPress = 0x05;
inline constexpr uint8_t kOnPress = 0x0A;
// The press byte's bits a function composes; bits 4-5 (a conversion mode no control shows) are
// carried as loaded.
inline constexpr uint8_t kComposedPress = 0xCF;
// The fixed message of a button function that cannot be stored.
inline constexpr char kInvalidText[] = "Neplatné nastavení funkce tlačitek přístroje.";

// A duration in hundredths of a second as the dialogs' time edits show it: "1:30", "1:00:00",
// "2.05", "0" (whole hours and minutes with ":", the seconds with as many decimals as needed).
std::string ClockText(int64_t hundredths, char separator);

}  // namespace design_buttons
