#pragma once
#include <cstdint>

// Whether a transceiver reached over TCP is the radio interface built into an IP gateway: it
// answers with the gateway's own ID, and while the program holds the pipe the gateway's own
// radio work is suspended. A network transceiver of its own answers with an ID that is no
// gateway's, and nothing of any device is suspended while it is used.
class TTcpGatewayRadio {
public:
    // The answer for the transceiver's ID; looked up once for each ID it is asked about.
    bool Suspended(int32_t transceiverId);

private:
    int32_t id_ = -1;
    bool gateway_ = false;
};
