#include "core/devices/transmitters/button4_tables.h"

#include <array>
#include <filesystem>
#include <span>
#include <system_error>

#include "core/model/program_context.h"

namespace {

// Family codes (bits 16-23) that share a value; unused places are 0, which no row means.
struct TFamilyValue {
    std::array<uint8_t, 12> Families;
    int32_t Value;
};

int32_t ValueOfFamily(std::span<const TFamilyValue> rows, int32_t family, int32_t otherwise) {
    if (family == 0) return otherwise;
    for (const TFamilyValue& row : rows)
        for (uint8_t f : row.Families)
            if (f != 0 && f == family) return row.Value;
    return otherwise;
}

constexpr int32_t FamilyOf(int32_t fullID) { return (fullID >> 16) & 0xFF; }

// Display codes of the families without sub-types; any other family: four buttons.
constexpr TFamilyValue kDisplayCodes[] = {
    {{0x41, 0x44, 0x46, 0x55, 0x5D, 0x69, 0x6D}, 0x02000C00},  // two buttons
    {{0x42, 0x5E}, 0x02001A00},                                 // up/down/stop
    {{0x50, 0x51}, 0x02040C00},                                 // two buttons, layout 4
    {{0x54, 0x5C, 0x68, 0x6C, 0x6E}, 0x02000800},               // one button
    {{0x56}, 0x02081A00},                                       // up/down/stop, layout 8
    {{0x57}, 0x02080F00},                                       // four buttons, layout 8
    {{0x60, 0x63, 0x65, 0x67}, 0x03000F00},                     // four buttons, acknowledged
    {{0x61, 0x64, 0x66}, 0x03000C00},                           // two buttons, acknowledged
    {{0x62}, 0x03001A00},                                       // up/down/stop, acknowledged
    {{0x70}, 0x03060F00},                                       // four buttons, layout 6, acknowledged
    {{0xB6, 0xB7}, 0x02060F00},                                 // four buttons, layout 6
};
constexpr int32_t kOtherDisplayCode = 0x02000F00;
// Family $53 by ID bits 13-14, family $73 by ID bits 12-14.
constexpr std::array<int32_t, 4> kFc53DisplayCodes = {0x02060F00, 0x02060800, 0x02060C00, 0x02060F00};
constexpr std::array<int32_t, 8> kFc73DisplayCodes = {0x02000C00, 0x02000C00, 0x02000C00, 0x02000C00,
                                                      0x02000800, 0x02000800, 0x02000800, 0x020A1A00};

// Message types by the family with ID bit 15 clear; any other: 96.
constexpr TFamilyValue kMessageTypes[] = {
    {{0x42, 0x56, 0x5E, 0x62}, 99},
    {{0x54, 0x5C, 0x68, 0x6C, 0x6E}, 97},
    {{0x41, 0x44, 0x46, 0x50, 0x51, 0x55, 0x5D, 0x61, 0x64, 0x66, 0x69, 0x6D}, 98},
    {{0xFF}, 0},
};
constexpr int32_t kOtherMessageType = 96;
// Family $73 by ID bits 12-14.
constexpr std::array<int32_t, 8> kFc73MessageTypes = {98, 98, 98, 98, 97, 97, 97, 99};

// Pictures of family $73 by ID bits 12-14 and of family $53 by ID bits 13-14 (none: empty).
constexpr std::array<const char*, 8> kFc73Pictures = {"Z9_730.bmp", "Z9_731.bmp", "Z9_732.bmp", "Z9_733.bmp",
                                                      "",           "",           "Z9_731.bmp", "Z9_737.bmp"};
constexpr std::array<const char*, 4> kFc53Pictures = {"Z9_530.bmp", "Z9_532.bmp", "Z9_534.bmp", ""};

// Channel texts of family $73 by LabelID OR (ID AND $FF7000).
struct TFc73Text {
    int32_t Value;
    TButton4ChannelText Text;
};
constexpr const char* kMsgType00 = "Base/Info/MsgType00";
constexpr const char* kChName7 = "TGlazo/Info/ChName7";
constexpr TFc73Text kFc73Texts[] = {
    {0x730000, {kMsgType00, "", " 1"}},
    {0x730001, {kMsgType00, "", " 2"}},
    {0x730002, {kMsgType00, "", " 3"}},
    {0x730003, {kMsgType00, "", " 4"}},
    {0x731000, {"TGlazo/Info/ChName3", "A", ""}},
    {0x732000, {"TGlazo/Info/ChName0", "A", ""}},
    {0x732001, {"TGlazo/Info/ChName2", "A", ""}},
    {0x733000, {kMsgType00, "", " 1"}},
    {0x733001, {kMsgType00, "", " 2"}},
    {0x733002, {kMsgType00, "", " 3"}},
    {0x734000, {kChName7, "", " 1"}},
    {0x734001, {kChName7, "", " 2"}},
    {0x734002, {kChName7, "", " 3"}},
    {0x734003, {kChName7, "", " 4"}},
    {0x736000, {kChName7, "", " 1"}},
    {0x736001, {kChName7, "", " 2"}},
};

// Glass channel-name digit offsets by the family with ID bit 15 clear.
constexpr TFamilyValue kGlassNameOffsets[] = {{{0xB7}, 8}, {{0x6D}, 0}, {{0x6E}, 4}};

// The picture under the program folder's "Img" when it exists.
std::string ExistingPicture(const char* name) {
    if (*name == '\0') return {};
    const std::filesystem::path path = std::filesystem::path(Ctx().programFolder) / "Img" / name;
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) ? path.string() : std::string();
}

// The family when ID bit 15 is clear, else a value no table holds.
constexpr int32_t FamilyWithBit15Clear(int32_t fullID) { return (fullID & 0x8000) ? -1 : FamilyOf(fullID); }

}  // namespace

int32_t Button4DisplayCode(int32_t channelID) {
    const int32_t family = FamilyOf(channelID);
    if (family == 0x53) return kFc53DisplayCodes[static_cast<size_t>((channelID >> 13) & 3)];
    if (family == 0x73) return kFc73DisplayCodes[static_cast<size_t>((channelID >> 12) & 7)];
    return ValueOfFamily(kDisplayCodes, family, kOtherDisplayCode);
}

int32_t Button4MessageType(int32_t deviceID) {
    const int32_t family = FamilyWithBit15Clear(deviceID);
    if (family == 0x73) return kFc73MessageTypes[static_cast<size_t>((deviceID >> 12) & 7)];
    return ValueOfFamily(kMessageTypes, family, kOtherMessageType);
}

std::string Button4SubTypePicture(int32_t deviceID) {
    const int32_t family = FamilyOf(deviceID);
    if (family == 0x73) return ExistingPicture(kFc73Pictures[static_cast<size_t>((deviceID >> 12) & 7)]);
    if (family == 0x53) return ExistingPicture(kFc53Pictures[static_cast<size_t>((deviceID >> 13) & 3)]);
    return {};
}

TButton4ChannelText Button4Fc73ChannelText(int32_t value) {
    for (const TFc73Text& row : kFc73Texts)
        if (row.Value == value) return row.Text;
    return {kMsgType00, "", ""};
}

int32_t Button4GlassNameOffset(int32_t deviceID) {
    return ValueOfFamily(kGlassNameOffsets, FamilyWithBit15Clear(deviceID), -1);
}
