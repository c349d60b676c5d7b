/*
 * Fills a channel's setup with the defaults that belong to its input type. TAnalogPresetOf finds
 * the table entry for a type code, and ApplyTAnalogPreset writes its three templates over the
 * value object, the percent object and the channel's parameter block in the shadow. Nothing is
 * sent to the device here.
 */
#include "core/devices/transmitters/tanalog_presets.h"

#include <array>
#include <span>

#include "core/devices/transmitters/tanalog_codes.h"
#include "core/devices/transmitters/tanalog_setup_shadow.h"
#include "core/model/mask_bytes.h"

namespace {

constexpr size_t kValueBytes = 10;
constexpr size_t kPercentBytes = 12;
constexpr size_t kParamBytes = 24;
constexpr size_t kParamsOffset = 0x38;
constexpr size_t kBlockSize = 72;

// Two characters stand for one byte, so the three texts of an entry are 20, 24 and 48 characters
// long, matching the byte counts above.
constexpr std::array<TTAnalogPreset, 9> kPresets{{
    {0, "xx800060080000000000", "xx80680A000000000000C842", "0000803F000000000000803F000000000000000000000000"},
    {0x21, "xx94216008000000000E", "xx80680A0000000000002041", "0000803F000000000000003F000090400000B04000000000"},
    {0x31, "xx94316008000000000E", "xx80680A0000000000004040", "0000803F00000000CDCCCC3DCDCCAC3F3333D33F00000000"},
    {0x43, "xx944360080000000012", "xx80680A0000000000401C46", "0000803F000000000000C84200A08C4500E0AB4500000000"},
    {0x54, "xx945460080000000012", "xx80680A000000000000FA44", "0000803F000000000000C842000061440080894400000000"},
    {0x92, "xx9492600800000000CF", "xx80680A000000000000A041", "0000803F000000000000803F000010410000304100000000"},
    {kTAnalogTestInputType, "xx94E11008000000000E", "xx80680A0000000000002041",
     "0000803F000000000000003F000090400000B04000000000"},
    {0x154, "xx945C61080000000004", "xx80680A000000000000C842", "0000803F000000000000003F000040400000A04000000000"},
    {0x254, "xx945C62080000000004", "xx80680A000000000000C842", "0000803F000000000000003F000040400000A04000000000"},
}};

}  // namespace

// The whole code is compared, bits 8-11 included, so 0x54, 0x154 and 0x254 find different entries.
// The pointer leads into the constant table and stays valid.
const TTAnalogPreset* TAnalogPresetOf(int32_t inputType) {
    for (const TTAnalogPreset& preset : kPresets)
        if (preset.InputType == inputType) return &preset;
    return nullptr;
}

void ApplyTAnalogPreset(TTAnalogSetupShadow& shadow, int32_t ch, const TTAnalogPreset& preset) {
    if (ch < 0 || ch >= kTAnalogChannelCount) return;
    const auto k = static_cast<size_t>(ch);
    WriteMaskBytes(std::span<uint8_t>(shadow.ObjConfig[k].Bytes).first(kValueBytes), preset.Value);
    // The percent objects follow the value objects in ObjConfig.
    WriteMaskBytes(std::span<uint8_t>(shadow.ObjConfig[k + kTAnalogChannelCount].Bytes).first(kPercentBytes),
                   preset.Percent);
    // Channel 0's parameters start at byte 56 and channel 1's at 56 + 72 = 128.
    WriteMaskBytes(std::span<uint8_t>(shadow.CfgMem.Bytes).subspan(kParamsOffset + kBlockSize * k, kParamBytes),
                   preset.Params);
}
