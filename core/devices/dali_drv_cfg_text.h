#pragma once
#include <string>

class TTOLKElement;

// Appends the debug text of the DALI driver configuration that a gateway keeps in its
// configuration memory (memory 1): driver version, channel count, available services,
// driver state and the dimmer words of the channels. A memory that holds no DALI driver
// configuration (fewer than 16 bytes, another header, a version outside 0x0600..0x6FFF)
// leaves the text unchanged.
void DaliDrvCfgMemDebugStr(const TTOLKElement& element, std::string& text);
