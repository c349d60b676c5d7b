#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class LanguageDocument;
class TTOLKElement;
class TTOLKObject;
class TTOLKTxRec;

// The radio objects both gateways show to the receivers of a project: a destination, a
// keyboard emulator and a percent emulator (the IP gateway adds a data transmitter). Their
// object types are the first configuration byte.
inline constexpr int32_t kGateObjDestination = 77;
inline constexpr int32_t kGateObjKeyboard = 104;
inline constexpr int32_t kGateObjPercent = 92;
inline constexpr int32_t kGateObjData = 25;

// Message types the objects send.
inline constexpr int32_t kGateMsgState = 13;
inline constexpr int32_t kGateMsgButtons = 1;
inline constexpr int32_t kGateMsgPercent = 7;
inline constexpr int32_t kGateMsgData = 14;

// Language paths of the transmitter panel's texts.
inline constexpr const char* kGateKeyboardPath = "Gatix/KBEmulator/Sens/";
inline constexpr const char* kGatePercentPath = "Gatix/PercEmulator/Sens/";
inline constexpr const char* kGateDestinationPanelPath = "xxGatix/KBEmulator/Sens/";
inline constexpr const char* kGateDestinationStatePath = "ddd";

// Panel codes: the link panel, the input text with and without a named sub-channel, and
// the state text.
inline constexpr int32_t kGateDestinationCode = 13;
inline constexpr int32_t kGateKeyboardPanelCode = 0x03420F01;
inline constexpr int32_t kGateKeyboardNamedCode = 0x03024F01;
inline constexpr int32_t kGateKeyboardUnnamedCode = 0x03424F01;
inline constexpr int32_t kGateKeyboardStateCode = 0x03024F01;
inline constexpr int32_t kGatePercentPanelCode = 0x03408F07;
inline constexpr int32_t kGatePercentNamedCode = 0x03008F07;
inline constexpr int32_t kGatePercentUnnamedCode = 0x03408F07;
inline constexpr int32_t kGatePercentStateCode = 0x03408F07;

// The fixed name of the gateway object with the index (0 destination, 1 keyboard emulator,
// 2 percent emulator, 3 data transmitter); empty for another index.
std::string GateObjectName(const LanguageDocument* doc, int32_t index);

// Whether an object sends its messages: a configuration of at least 2 bytes whose byte 1
// has both bits $90 set.
bool GateObjectSends(const TTOLKObject& o);

// "[" + text + "] " of the object's sub-channel with the code; empty when it has none.
std::string GateSubChannelTag(const TTOLKObject& o, int32_t code);

// Text of a link's input from a destination, keyboard-emulator or percent-emulator object
// (the emulators name the sub-channel whose code is record bytes 5-6); nothing for an
// object of another type.
std::optional<std::string> GateEmulatorInputText(TTOLKObject* Kanal, TTOLKTxRec* ATxRec);

// State text of such an object from its last message (the emulators name the sub-channel
// whose code is data bytes 7-8 or 10-11; a message too short for them names none); nothing
// for an object of another type.
std::optional<std::string> GateEmulatorStateText(const TTOLKObject* Kanal, const std::vector<uint8_t>& LastMsgData,
                                                 int32_t DataLength);

// A gateway's labels and placements live in the project only: the name memory is marked
// read, so nothing of it is written to the device.
void GateKeepNamesInProject(TTOLKElement& e);
