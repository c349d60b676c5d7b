#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/devices/transmitter_element.h"

// Object types of the gateways' radio objects (their first configuration byte).
inline constexpr int32_t kGateObjDestination = 77;
inline constexpr int32_t kGateObjKeyboard = 104;
inline constexpr int32_t kGateObjPercent = 92;
inline constexpr int32_t kGateObjData = 25;

// Message types the objects send.
inline constexpr int32_t kGateMsgState = 13;
inline constexpr int32_t kGateMsgButtons = 1;
inline constexpr int32_t kGateMsgPercent = 7;
inline constexpr int32_t kGateMsgData = 14;

// A radio gateway as a transmitter of the project: a destination (object 0), a keyboard
// emulator (1) and a percent emulator (2), whose sub-channels are the virtual keys and values
// the gateway sends, and which receivers link to. The objects keep fixed names; the device's
// label and placement (also asked for an object) live in the project only. The texts of a
// link from an emulator and of its last message name the sub-channel they carry, and the
// link panel lists the emulator's sub-channels.
class TTOLKGatewayTransmitter : public TTOLKTransmitterElement {
public:
    using TTOLKTransmitterElement::TTOLKTransmitterElement;

    // Only the device's own label (-1) is stored; an object's is refused with -1.
    int32_t NastavNazev(int32_t LabelID, const std::string& InNazev) override;
    // Destination: the state-message text; the emulators: "[" + the sub-channel of record
    // bytes 5-6 + "] " and the condition, or the condition with the code when none matches.
    std::string DejVstupPopis(TTOLKObject* Kanal, TTOLKTxRec* ATxRec) override;
    // The emulators name the sub-channel whose code is data bytes 7-8 (keyboard) or 10-11
    // (percent) of the last message; a message too short for them names none.
    std::string DejPopisStavuKanalu(const TTOLKObject* Kanal, const std::vector<uint8_t>& LastMsgData,
                                    int32_t DataLength) override;
    // The link panel's display code and path of the object.
    std::optional<TTxChannelSens> ChannelSens(const TTOLKObject* Kanal) override;
    // The link panel with the picture (151 % wide for the IP families) and, but for the
    // destination, the code list of the object's sub-channels with a code of 0..65535 (text the
    // description, item value the code with the value in bits 16-31).
    std::optional<TSensPanelSetup> SensPanelSetup(TTOLKObject* ASensObj) override;

    // Whether an object sends its messages: a configuration of at least 2 bytes whose byte 1
    // has both bits $90 set.
    static bool ObjectSends(const TTOLKObject& o);

protected:
    // The fixed name of the object with the index (0 destination, 1 keyboard emulator,
    // 2 percent emulator, 3 data transmitter); empty for another index.
    std::string ObjectName(int32_t index) const;
    // "[" + text + "] " of the object's sub-channel with the code; empty when it has none.
    static std::string SubChannelTag(const TTOLKObject& o, int32_t code);
    // Family codes of the IP gateway (ID bits 16-23 in place); their pictures are wider.
    static constexpr int32_t kFamilyIP = 0xE00000;
    static constexpr int32_t kFamilyIP2 = 0xE10000;
};
