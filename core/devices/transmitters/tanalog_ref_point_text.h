#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// How a calibration reference point is kept in a sub-channel text of the project: "REF,"
// followed by eight values (kind, reference, second reference, setup byte, raw U_hi, U_lo,
// U_in and the raw reference reading), each "$0", four hexadecimal digits of its low 16 bits
// and ",".
using TTAnalogRefPointValues = std::array<int32_t, 8>;

std::string TAnalogRefPointText(const TTAnalogRefPointValues& values);
// The values of a text that begins "REF,"; none for another text. The text may have been
// edited by hand: a value that does not read is 0, and an empty or missing value makes it and
// every value after it 0.
std::optional<TTAnalogRefPointValues> TAnalogReadRefPointText(std::string_view text);
