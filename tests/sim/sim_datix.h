#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/sim/sim_device_objects.h"

class TTOLKElement;

// A simulated serial data node behind SimDeviceObjects: its data channel (object type 24, index
// 0), three data transmit channels (25) and two relays (1). What the node does with the test
// commands is not laid down anywhere; these are the simulator's choices:
// - the data channel answers a state read, and every command that is not a variable's, with a
//   12-byte state image: byte 0 0x11 (valid, data object state 1), free transmit bytes (512
//   less what waits), the last sent template and the last received one (0: none) with the
//   tenths of a second since (255 above 25 s), the bytes sent and received (low byte first) and
//   the transmit lock time 0;
// - reading or writing variable n answers a reply image: 0x80 (a reply, not a state), n, the
//   variable's type (0 for a variable the node does not have), the age of the value in tenths
//   of a second (high byte first) and the value; a write stores the bytes it carries, cut or
//   padded with zeros to the type's length (4 for numbers);
// - sending a frame answers a reply with the number 255 holding the frame; sending a template
//   or a frame adds its bytes to the bytes sent and makes it the last sent (a frame counts as 0);
// - the format command (A0 + n, 40 00 00 00 A0, n macro characters) answers a reply with the
//   number 255 holding the text the node made: "%%" gives "%", a macro "%...:v<c>" gives the
//   value of variable v, as 1, 2 or 4 bytes (its lowest, most significant first) for the types
//   b, w and m and as its value text for every other type, width and precision ignored; other
//   characters stay, and the text is cut to 19 bytes. How the node formats is its own; reading
//   variable 255 answers the last such reply (or the last frame sent) again;
// - reset clears both byte counters, stop and flush empty the transmit buffer;
// - the relays take the one-byte switching commands on bit 0 of a two-byte state.
// Every test command is recorded in `log` ("write 3 FF FF FF FE", "template 4 255 255 255",
// "frame 00 01 02" with the mode byte, "frame old 01 02", "format %:3d", "reset", "stop", "flush").
class SimDatix {
public:
    static constexpr uint8_t kDataType = 24;
    static constexpr uint8_t kDataTxType = 25;
    static constexpr uint8_t kRelayType = 1;
    static constexpr uint16_t kBufferBytes = 512;

    struct Variable {
        uint8_t type = 0;
        std::vector<uint8_t> value;
        uint32_t writtenMs = 0;
    };

    // Five variables (1 INT32 21, 2 an 8-character text "HELLO", 3 FLOAT 22.5, 4 UINT32 1000,
    // 5 MSGID 1), two transmit templates and one receive template.
    SimDatix();

    // The configurations of the node's objects by index.
    static std::vector<std::vector<uint8_t>> Configs();
    // Writes the node's configuration memory into the element's image: the capacity record
    // (4 transmit, 2 receive templates, 8 variables, frames of 64 bytes, 8 parameters,
    // 16-byte variables), the templates and the variables with their names.
    void WriteConfigMemory(TTOLKElement& element) const;
    // Gives objects with the node's configurations (Configs, in that order) their behaviour and
    // first states. The objects must not outlive this node.
    void Attach(std::vector<SimDeviceObjects::Object>& objects);
    // The state image as the data channel answers it now.
    std::vector<uint8_t> State() const;

    std::vector<Variable> variables;             // variable n is variables[n - 1]
    std::vector<std::string> txTemplates;        // template m is txTemplates[m - 1]
    std::vector<std::string> rxTemplates;
    std::vector<std::vector<uint8_t>> frames;    // frames sent on the serial port
    std::vector<std::string> log;
    uint16_t sentBytes = 0;
    uint16_t receivedBytes = 0;
    uint16_t waiting = 0;                        // bytes in the transmit buffer
    uint8_t lastSent = 0;
    uint8_t lastReceived = 0;
    uint32_t lastSentMs = 0;
    bool sentAny = false;
    // The last frame reply (a frame sent or a macro formatted), without its length.
    std::vector<uint8_t> lastFrameReply;

private:
    std::vector<uint8_t> Answer(const std::vector<uint8_t>& data);
    std::vector<uint8_t> VariableReply(uint8_t n) const;
    std::vector<uint8_t> Format(std::string_view makro) const;
    void Sent(uint8_t templateNumber, size_t bytes);
};
