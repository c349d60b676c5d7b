/*
 * Reads and writes bit fields in the AC object's configuration bytes and supplies the texts for
 * choosing and displaying them. A field is a byte offset and a mask; values are passed shifted
 * down to bit 0. One read and write pair works on a controller, the other on a plain byte span
 * such as a copy, where a write marks nothing for sending. Both refuse a field whose byte is not
 * held.
 */
#include "core/devices/dali_ac_config_fields.h"

#include <bit>

#include "core/devices/dali_ac.h"
#include "core/model/hex_texts.h"
#include "core/model/object.h"

namespace {

// A zero mask would otherwise give a shift of 8.
int Shift(uint8_t mask) { return mask == 0 ? 0 : std::countr_zero(mask); }

// Offset 0 is refused as well, so no field can live in the first byte.
bool HoldsByte(size_t size, int32_t byte) { return byte > 0 && static_cast<size_t>(byte) < size; }

bool HoldsByte(const TDALIAC* ac, int32_t byte) {
    return TDALIAC::HasDaliACObj(ac) && HoldsByte(ac->DaliACObject->MemConfig.size(), byte);
}

// Bits that do not fit are cut off: 5 under mask 0xC0 becomes 0x40.
uint8_t Placed(uint32_t value, uint8_t mask) { return static_cast<uint8_t>((value << Shift(mask)) & mask); }

}  // namespace

std::optional<uint32_t> DaliAcCfgRead(const TDALIAC* ac, TDaliAcCfgField field) {
    if (!TDALIAC::HasDaliACObj(ac)) return std::nullopt;
    return DaliAcCfgRead(std::span<const uint8_t>(ac->DaliACObject->MemConfig), field);
}

// True means the byte exists, not that it changed.
bool DaliAcCfgWrite(TDALIAC* ac, TDaliAcCfgField field, uint32_t value) {
    if (!HoldsByte(ac, field.byte)) return false;
    // Through the controller, which marks the configuration only when the byte really changes.
    ac->SetACCfgByte(field.byte, Placed(value, field.mask), field.mask);
    return true;
}

std::optional<uint32_t> DaliAcCfgRead(std::span<const uint8_t> cfg, TDaliAcCfgField field) {
    if (!HoldsByte(cfg.size(), field.byte)) return std::nullopt;
    return (cfg[static_cast<size_t>(field.byte)] & field.mask) >> Shift(field.mask);
}

bool DaliAcCfgWrite(std::span<uint8_t> cfg, TDaliAcCfgField field, uint32_t value) {
    if (!HoldsByte(cfg.size(), field.byte)) return false;
    uint8_t& byte = cfg[static_cast<size_t>(field.byte)];
    byte = static_cast<uint8_t>((byte & ~field.mask) | Placed(value, field.mask));
    return true;
}

std::vector<ComboListItem> DaliAcOpModeItems() {
    std::vector<ComboListItem> items{{"0x00 standard mode", 0}};
    for (int32_t m = 0x80; m <= 0xFF; ++m)
        items.push_back({"0x" + IntToHexStrAnsi(static_cast<uint32_t>(m), 2) + " - manufacturer specific mode", m});
    return items;
}

// Values are twice the address, with the low bit clear: A5 is 10.
std::vector<ComboListItem> DaliAcShortAddrItems() {
    std::vector<ComboListItem> items{{"Mask", kDaliAcShortAddrMask}};
    for (int32_t n = 0; n < 64; ++n)
        items.push_back({"0x " + IntToHexStrAnsi(static_cast<uint32_t>(2 * n), 2) + " - A" + std::to_string(n), 2 * n});
    return items;
}

const std::vector<std::string>& DaliAcRepArcTexts() {
    static const std::vector<std::string> texts{"0 = None", "1 = Only once", "2 = Periodic", "3 = Turbo mode"};
    return texts;
}

// The order must follow the map index, since the texts describe maps 0 to 3 in turn.
const std::vector<std::string>& DaliAcDDMapTexts() {
    static const std::vector<std::string> texts{"Reg0-1;Reg1-1;Reg2-1;Reg3-1;", "Reg0-1;Reg1-1;Reg0-2;Reg1-2;",
                                                "Reg0-1;Reg0-2;Reg1-1;Reg1-2;", "Reg0-1;Reg0-1;Reg0-1;Reg0-1;"};
    return texts;
}

std::string DaliAcCfgDebugText(const TDALIAC* ac) {
    if (!TDALIAC::HasDaliACObj(ac)) return "DaliACCfg:";
    return "DaliACCfg:" + BytesToHexAnsiAll(ac->DaliACObject->MemConfig, " ");
}
