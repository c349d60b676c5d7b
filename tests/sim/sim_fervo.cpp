/*
 * Builds a simulated floor-heating regulator in two forms that must agree: live objects (Attach)
 * and a device-type row text (RowText). Both take their objects from Configs, so the count, order
 * and bytes match for a given generation. Attach also gives the relay Switch as its command
 * handler and each sensor a fixed reading.
 */
#include "tests/sim/sim_fervo.h"

#include <bit>

#include "core/model/hex_texts.h"

namespace {

constexpr size_t kRegStateByte = 4;
constexpr uint8_t kRelayBit = 0x01;
constexpr uint8_t kRegOut = 0x01;
constexpr uint8_t kRelayOut = 0x08;
constexpr uint8_t kCmdOn = 0x1F;
constexpr uint8_t kCmdOff = 0x0F;
constexpr float kFloorTemp = 23.5F;
constexpr float kRoomTemp = 21.0F;
constexpr float kRoomRH = 45.0F;
constexpr int32_t kSecondFirmware = 0x0201;
constexpr int32_t kFirstFirmware = 0x001F;

std::string Hex(const std::vector<uint8_t>& bytes) {
    std::string text;
    for (const uint8_t b : bytes) text += ByteToHex2(b);
    return text;
}

// Grows a short state to five bytes before looking at the command, so an empty command still
// leaves a full state. A command other than the single byte $1F or $0F changes no bits. From an
// all-zero state $1F gives 01 00 00 00 09, and $0F brings it back to zeros.
void Switch(SimDeviceObjects::Object& relay, const std::vector<uint8_t>& data) {
    if (relay.state.size() <= kRegStateByte) relay.state.resize(kRegStateByte + 1, 0);
    if (data.size() != 1 || (data[0] != kCmdOn && data[0] != kCmdOff)) return;
    const bool on = data[0] == kCmdOn;
    const auto set = [on](uint8_t& byte, uint8_t bits) {
        byte = static_cast<uint8_t>(on ? byte | bits : byte & ~bits);
    };
    set(relay.state[0], kRelayBit);
    set(relay.state[kRegStateByte], kRegOut | kRelayOut);
}

}  // namespace

std::vector<uint8_t> SimFervo::RelayConfig() {
    // Two-byte values stand high byte first: $0A8C is 2700, the floor limit of 27.0 °C in
    // hundredths.
    return {kRelayType, 0x20, 0x00, 0x0E, 0x10, 0x0A, 0x8C, 0x07, 0xD0, 50, 15, 0x0E, 0x10, 25, 0x00};
}

// Splits the float's bit pattern by shifts, so the byte order does not depend on the host: 23.5 is
// $41BC0000 and with flags 0 gives 00 41 BC 00 00.
std::vector<uint8_t> SimFervo::SensorState(uint8_t flags, float value) {
    const auto bits = std::bit_cast<uint32_t>(value);
    return {flags, static_cast<uint8_t>(bits >> 24), static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 8),
            static_cast<uint8_t>(bits)};
}

std::vector<std::vector<uint8_t>> SimFervo::Configs(bool secondGeneration) {
    const std::vector<uint8_t> temp = {kTempType, 0x00};
    if (secondGeneration) return {RelayConfig(), temp};
    return {RelayConfig(), temp, {kRHType, 0x00}, temp};
}

void SimFervo::Attach(std::vector<SimDeviceObjects::Object>& objects, bool secondGeneration) {
    const std::vector<std::vector<uint8_t>> configs = Configs(secondGeneration);
    // Stops at the shorter list: surplus objects stay untouched, and missing ones are not added.
    for (size_t i = 0; i < objects.size() && i < configs.size(); ++i) {
        SimDeviceObjects::Object& o = objects[i];
        o.config = configs[i];
        if (i == 0) {
            o.state = {0x00, 0x00, 0x00, 0x00, 0x00};
            o.drive = Switch;
            continue;
        }
        // Floor and room temperature share type 80, so only the index tells them apart; it must
        // follow the order in Configs.
        const bool floor = i == (secondGeneration ? 1u : 3u);
        const float value = floor ? kFloorTemp : configs[i][0] == kRHType ? kRoomRH : kRoomTemp;
        o.state = SensorState(0x00, value);
        o.keepsState = true;
    }
}

std::string SimFervo::RowText(int32_t id, bool secondGeneration) {
    const std::vector<std::vector<uint8_t>> configs = Configs(secondGeneration);
    const int32_t firmware = secondGeneration ? kSecondFirmware : kFirstFirmware;
    const auto objects = static_cast<uint8_t>(configs.size());
    std::vector<uint8_t> base(40, 0);
    const char type[] = "FLOOR00 ";
    for (size_t i = 0; i < 8; ++i) base[i] = static_cast<uint8_t>(type[i]);
    base[14] = static_cast<uint8_t>(firmware >> 8);
    base[15] = static_cast<uint8_t>(firmware);
    base[16] = 0x02;
    base[24] = 0x01;
    base[25] = objects;
    // Manual programming off, visible permanently; the repeater off on its factory setting.
    base[27] = 0x49;
    base[29] = 0x82;
    base[32] = 0x38;
    base[33] = 0xFF;
    base[34] = 0xF8;
    std::string text = "ectFervo,$FFFFFF,$" + IntToHexStrAnsi(static_cast<uint32_t>(id), 6) + ",$" +
                       IntToHexStrAnsi(static_cast<uint32_t>(firmware), 8) + ",$000000,$00FFFF,$0001" +
                       ByteToHex2(objects) + "01,, Floor-heating regulator,\"\",,";
    text += ";DM0S3$2B=" + Hex(base) + ";DM3S3$43=..4000;DM7S3^1$201=.200FF";
    // The length before each object's bytes is hexadecimal: the relay's 15 bytes are announced as
    // $F.
    for (size_t i = 0; i < configs.size(); ++i)
        text += ";OC" + std::to_string(i) + "S3$" + IntToHexStrAnsi(static_cast<uint32_t>(configs[i].size()), 1) + "=" +
                Hex(configs[i]);
    return text + ";";
}
