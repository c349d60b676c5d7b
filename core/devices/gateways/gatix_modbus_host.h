#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The gateway's address as the setup dialog's address and unit-ID edits give it.
struct GatixModbusHost {
    std::string host;
    uint16_t port = 502;
};

// A host, optionally followed by ":" and a port: a ":" at character position 8 or later
// splits the text (up to 6 characters after it are the port, the rest before it the host);
// an earlier ":" belongs to the host name. Port 502 when none is given or it is no number
// of 1..65535.
GatixModbusHost ParseModbusHost(std::string_view text);

// The unit ID of an edit's text: 1 when the text is no number of 1..247 (the protocol
// carries it in one byte and units 248..255 are reserved).
int32_t ModbusUnitIdFromText(std::string_view text);
