#pragma once
#include <cstdint>
#include <string>

#include "core/devices/dali/dali_frame_texts.h"

// The text of a query's answer (or of a value to be written by its command) in a device
// type. setCommand and queryCommand get the command and query pair of a level or of the
// dimming curve (-1 otherwise). Values 256..259 are the presets of the levels and of the
// dimming curve. Returns the level or value to be written (-1 when the value means none),
// -2 when the opcode is not decoded; opcodes 255 and above are not.
int32_t DaliReplyToText(std::string& text, int32_t deviceType, int32_t opcode, int32_t value,
                        int32_t& setCommand, int32_t& queryCommand,
                        DaliTextVariant variant = DaliTextVariant::Standard);
