#pragma once
#include <string>
#include <string_view>

#include "core/devices/datanode/datix_test_cmds.h"

// Commands of the data node tester beyond those of the test page: the node is asked to format
// its variables with a macro and answers with a frame reply holding the text it made.

// What follows the code of a format command (then the macro characters).
inline constexpr uint8_t kDatixFormatHead[] = {0x40, 0x00, 0x00, 0x00, 0xA0};

// The macro (the node's bytes) as a format command: at most 19 characters (more are cut);
// empty without characters.
TDatixCmd DatixCmdFormatMakro(std::string_view makro);
// The macro with the digits after each ":" replaced by the variable index in decimal, so one
// macro tests the variable of every slot: "%:12d" with variable 3 is "%:3d".
std::string DatixTesterMakroFor(std::string_view makro, int32_t varIndex);
// Whether the node answers the macro with a text (its last character is one of F, H, I, M, U,
// X, d, f, i, s, u, x) rather than with bytes.
bool DatixTesterMakroIsText(std::string_view makro);
