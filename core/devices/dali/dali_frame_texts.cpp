/*
 * Builds the display texts for frames, arc levels and bit fields. For ordinary opcodes
 * DaliCmdToText first gets a code from DaliOpcodeInDeviceType that holds the device type above the
 * opcode; that one integer then selects the name, decides on the query prefix and is returned.
 * Names come from tables searched by opcode, while numbered scenes and groups are worked out
 * separately. The caller's string is overwritten, not appended to.
 */
#include "core/devices/dali/dali_frame_texts.h"

#include <cmath>

#include "core/devices/dali/dali_frame_classify.h"
#include "core/devices/dali/dali_addressing_commands.h"
#include "core/model/number_format.h"

namespace {

constexpr int32_t kDt6 = 6;
constexpr std::string_view kReserved = "reserved";

// In this and the following tables the position is the opcode minus the table's first opcode, so
// inserting a name shifts all later ones. A size larger than the list would leave null pointers at
// the end.
constexpr std::array<const char*, 11> kArcCmds{
    "OFF", "UP", "DOWN", "STEP UP", "STEP DOWN", "RECALL MAX LEVEL", "RECALL MIN LEVEL", "STEP DOWN AND OFF",
    "ON AND STEP UP", "ENABLE DAPC SEQUENCE", "GO TO LAST ACTIVE LEVEL"};
constexpr std::array<const char*, 6> kConfigCmds32{
    "RESET", "STORE ACTUAL LEVEL IN THE DTR0", "SAVE PERSISTENT VARIABLES", "SET OPERATING MODE",
    "RESET MEMORY BANK", "IDENTIFY DEVICE"};
constexpr std::array<const char*, 7> kLevelCmds42{
    "SET MAX LEVEL (DTR0)",  "SET MIN LEVEL (DTR0)",  "SET SYSTEM FAILURE LEVEL (DTR0)",
    "SET POWER ON LEVEL (DTR0)", "SET FADE TIME (DTR0)", "SET FADE RATE (DTR0)",
    "SET EXTENDED FADE TIME (DTR0)"};
constexpr std::array<const char*, 2> kAddressCmds128{"SET SHORT ADDRESS (DTR0)", "ENABLE WRITE MEMORY"};
constexpr std::array<const char*, 25> kQueries144{
    "STATUS",           "CONTROL GEAR PRESENT", "LAMP FAILURE",        "LAMP POWER ON",
    "LIMIT ERROR",      "RESET STATE",          "MISSIGN SHORT ADDRESS", "VERSION EN 62386-102",
    "CONTENT DTR0",     "DEVICE TYPE",          "PHYSICAL MINIMUM",    "POWER FAILURE",
    "CONTENT DTR1",     "CONTENT DTR2",         "OPERATING MODE",      "LIGTH SOURCE TYPE",
    "ACTUAL LEVEL",     "MAX LEVEL",            "MIN LEVEL",           "POWER ON LEVEL",
    "SYSTEM FAILURE LEVEL", "FADE TIME/RATE",   "MANUFACTURE SPECIFIC MODE", "NEXT DEVICE TYPE",
    "EXTENDED FADE TIME"};
// READ MEMORY LOCATION is opcode 197, which HasQueryPrefix leaves out, so it gets no "QUERY " in
// front.
constexpr std::array<const char*, 6> kQueries192{
    "GROUPS 0-7", "GROUPS 8-15", "RANDOM ADDRESS (H)", "RANDOM ADDRESS (M)", "RANDOM ADDRESS (L)",
    "READ MEMORY LOCATION (DTR1,DTR0)"};
constexpr std::array<const char*, 5> kDt6Cmds224{
    "REFERENCE SYSTEM POWER", "ENABLE CURRENT PROTECTOR", "DISABLE CURRENT PROTECTOR",
    "SELECT DIMMING CURVE", "STORE DTR AS FAST FADE TIME"};
// Device-type-6 queries 237..255; the standard texts put "DT6: " in front.
constexpr std::array<const char*, 19> kDt6Queries237{
    "GEAR TYPE",          "DIMMING CURVE",    "POSSIBLE OPERATING MODES", "FEATURES",
    "FAILURE STATUS",     "SHORT CIRCUIT",    "OPEN CIRCUIT",             "LOAD DECREASE",
    "LOAD INCREASE",      "CURRENT PROTECTOR ACTIVE", "THERMAL SHUT DOWN", "THERMAL OVERLOAD",
    "REFERENCE RUNNING",  "REFERENCE MEASUREMENT FAILED", "CURRENT PROTECTOR ENABLED",
    "OPERATING MODE",     "FAST FADE TIME",   "MIN FAST FADE TIME",       "EXTENDED VERSION NUMBER"};

// The name at code - first, nullptr when the code is outside the table.
template <size_t N>
const char* NameAt(const std::array<const char*, N>& names, int32_t code, int32_t first) {
    // The lower bound is tested first, so the subtraction cannot go negative. In the plain opcode
    // tables a code with a device type in its upper bits fails the second test.
    if (code < first || code - first >= static_cast<int32_t>(N)) return nullptr;
    return names[static_cast<size_t>(code - first)];
}

// "NAME (n)" for the commands that carry a scene or group number in the opcode.
std::string NumberedName(int32_t code) {
    struct Range {
        int32_t first;
        const char* name;
        const char* tail;
    };
    static constexpr std::array<Range, 6> kRanges{{
        {16, "GO TO SCENE (", ")"},
        {64, "SET SCENE (", ",DTR0)"},
        {80, "REMONE FROM SCENE (", ")"},
        {96, "ADD TO GROUP (", ")"},
        {112, "REMOVE FROM GROUP (", ")"},
        {176, "SCENE LEVEL (", ")"},
    }};
    // The ranges span 16 opcodes each and do not overlap: 66 gives "SET SCENE (2,DTR0)".
    for (const Range& r : kRanges)
        if (code >= r.first && code < r.first + 16)
            return std::string(r.name) + std::to_string(code - r.first) + r.tail;
    return {};
}

std::string OpcodeName(int32_t code, DaliTextVariant variant) {
    const bool older = variant == DaliTextVariant::OlderDialog;
    // The bounds match the 19 table entries, so the index runs from 0 to 18; bounds and table have
    // to change together.
    if (code >= kDaliDt6Code + 237 && code <= kDaliDt6Code + 255) {
        const std::string name = kDt6Queries237[static_cast<size_t>(code - kDaliDt6Code - 237)];
        return older ? name : "DT6: " + name;
    }
    if (const char* name = NameAt(kDt6Cmds224, code, kDaliDt6Code + 224)) return name;
    // This has to precede the table loop, where 151 would find the standard name first.
    if (code == 151 && older) return "VERSION NUMBER";
    if (code == 170) return "CONTROL GEAR FAILURE";
    // 255 arrives here without a device type when none is given or the older dialog asks; in
    // device type 6 it was named above.
    if (code == 255) return "EXTENDED VERSION NUMBER";
    // The opcode ranges of these tables do not overlap, so at most one lookup gives a name and
    // their order is free.
    for (const char* name : {NameAt(kArcCmds, code, 0), NameAt(kConfigCmds32, code, 32),
                             NameAt(kLevelCmds42, code, 42), NameAt(kAddressCmds128, code, 128),
                             NameAt(kQueries144, code, 144), NameAt(kQueries192, code, 192)})
        if (name) return name;
    if (code >= 0 && code < 256) {
        std::string numbered = NumberedName(code);
        if (!numbered.empty()) return numbered;
    }
    // Opcodes 224..254 in a device type other than 6 end here: 8 << 16 | 230 is in no table and
    // lies above the numbered ranges.
    return std::string(kReserved);
}

bool HasQueryPrefix(int32_t code) {
    return (code >= 144 && code <= 168) || code == 170 || (code >= 176 && code <= 196) || code == 255 ||
           (code >= kDaliDt6Code + 237 && code <= kDaliDt6Code + 255);
}

std::string AddressText(uint32_t addressByte) {
    switch (DaliAddressKindOf(addressByte)) {
    case kDaliFwdShort: return "A" + std::to_string((addressByte >> 1) & 63u);
    case kDaliFwdGroup: return "G" + std::to_string((addressByte >> 1) & 15u);
    case kDaliFwdBcast: return "Broadcast";
    default: return "-";
    }
}

std::string SpecialCmdText(uint32_t addressByte, uint32_t data) {
    const TDaliSpecialCmd* cmd = DaliFindSpecialCmd(addressByte);
    if (!cmd) return std::string(kReserved);
    std::string text = cmd->name;
    if (cmd->flags & kDaliFwdSpecData) text += " (" + std::to_string(data) + ")";
    return text;
}

// The device type the texts read opcodes 224..255 in.
int32_t TextDeviceType(int32_t deviceType, DaliTextVariant variant) {
    if (deviceType < 0 || deviceType > 0xFF) return 0;
    if (variant == DaliTextVariant::OlderDialog || deviceType < 0xF0) return deviceType;
    const int32_t folded = DaliFoldDeviceType(deviceType);
    // Folding leaves values such as 0xF3 alone; the texts read these in device type 6, whereas the
    // classifier keeps 0xF3.
    return folded >= 0xF0 ? kDt6 : folded;
}

}  // namespace

int32_t DaliOpcodeInDeviceType(int32_t opcode, int32_t deviceType, DaliTextVariant variant) {
    const int32_t last = variant == DaliTextVariant::OlderDialog ? 254 : 255;
    if (opcode < 224 || opcode > last) return opcode;
    // Device type 6 and opcode 238 give 0x600EE; device type 0 leaves the bare opcode.
    return TextDeviceType(deviceType, variant) << 16 | opcode;
}

int32_t DaliCmdToText(std::string& text, int32_t deviceType, uint32_t frame, bool withAddress,
                      bool withQueryPrefix, bool withCommand, DaliTextVariant variant) {
    const uint32_t addressByte = (frame >> 8) & 0xFFu;
    const uint32_t data = frame & 0xFFu;
    std::string command;
    bool queryPrefix = false;
    int32_t result;
    if ((addressByte & 1u) == 0) {
        command = "DAPC (" + std::to_string(data) + ")";
        result = -1;
    } else if (DaliAddressKindOf(addressByte) == kDaliFwdSpec) {
        command = SpecialCmdText(addressByte, data);
        // These results lie in 0x100..0x17F, above the plain opcodes and below 0x100E0, the
        // smallest code with a device type, so a caller can tell them apart. Address byte 0xA1
        // gives 0x150.
        result = static_cast<int32_t>(0x100 + (addressByte >> 1));
    } else {
        result = DaliOpcodeInDeviceType(static_cast<int32_t>(data), deviceType, variant);
        command = OpcodeName(result, variant);
        queryPrefix = HasQueryPrefix(result);
    }

    // The command is worked out before the three switches are looked at, so the returned code is
    // the same even when no text is wanted.
    text.clear();
    const std::string address = AddressText(addressByte);
    if (withAddress && !address.empty()) text += address + ": ";
    if (withQueryPrefix && queryPrefix) text += "QUERY ";
    if (withCommand) text += command;
    return result;
}

void DaliArcToText(int32_t level, bool linear, bool both, std::string& text, DaliTextVariant variant) {
    if (level == 255) {
        text = "mask";
        return;
    }
    // IEC 62386-102: level 254 is 100 %, level 1 is 0.1 %; level 0 is not treated apart.
    const double logPercent = std::pow(10.0, (level - 1) / (253.0 / 3.0) - 1.0);
    // The exponent is 2 at level 254, giving 100, and -1 at level 1, giving 0.1. The pair takes
    // precedence over the linear switch, but the older dialog ignores it; level 127 shows about
    // 3.12 and exactly 50.
    if (both && variant == DaliTextVariant::Standard) {
        text = FloatToAutoStr(logPercent) + " / " + FloatToAutoStr(level * 100.0 / 254.0) + " (lin)";
        return;
    }
    // The divisor here is 255, not the 254 of the pair above, so level 254 reads about 99.6 when
    // linear but 100 in the pair.
    text = FloatToAutoStr(linear ? level * 100.0 / 255.0 : logPercent) + " % arc power";
}

void DaliBitsToText(uint32_t value, bool withBitNumbers, const std::array<std::string_view, 8>& names,
                    std::string& text) {
    // The names must not point into text, since it is cleared before they are read. Bits above 7
    // are ignored, and a value with none of bits 0-7 set gives an empty text.
    text.clear();
    for (uint32_t bit = 0; bit < 8; ++bit) {
        if ((value >> bit & 1u) == 0) continue;
        if (!text.empty()) text += ',';
        if (withBitNumbers) text += "Bit" + std::to_string(bit) + "=";
        text += names[bit];
    }
}
