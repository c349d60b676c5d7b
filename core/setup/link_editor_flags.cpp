/*
 * Carries the four check boxes to and from the high nibble of a record byte. Load has to run
 * before SensSupport, because an unsupported box stays visible only if it is already checked;
 * Store then merges the boxes back into the byte.
 */
#include "core/setup/link_editor_flags.h"

namespace {

void Support(TLinkFlagBox& box, bool supported) {
    box.Visible = supported || box.Checked;
    box.Enabled = supported;
}

uint8_t Bit(uint8_t byte, uint8_t bit, bool on) { return on ? static_cast<uint8_t>(byte | bit) : static_cast<uint8_t>(byte & ~bit); }

}  // namespace

void TLinkEditorFlags::Load(uint8_t byte3) {
    EnableBox.Checked = (byte3 & 0x80) != 0;
    LockBox.Checked = (byte3 & 0x40) != 0;
    SecurityBox.Checked = (byte3 & 0x20) != 0;
    ACKBox.Checked = (byte3 & 0x10) != 0;
}

void TLinkEditorFlags::SensSupport(int32_t sensInputType) {
    Support(ACKBox, (sensInputType & kSensSupportsAck) != 0);
    Support(SecurityBox, (sensInputType & kSensSupportsSecurity) != 0);
}

uint8_t TLinkEditorFlags::Store(uint8_t byte3, TLinkFlagWrite mode) const {
    // For byte 0x95 and a transmitter without acknowledgement, AsTheyStand gives 0x95 back, while
    // ClearDisabled gives 0x85.
    const auto value = [mode](const TLinkFlagBox& box) {
        return box.Checked && (mode == TLinkFlagWrite::AsTheyStand || (box.Enabled && box.Visible));
    };
    byte3 = Bit(byte3, 0x80, EnableBox.Checked);
    byte3 = Bit(byte3, 0x40, LockBox.Checked);
    byte3 = Bit(byte3, 0x20, value(SecurityBox));
    return Bit(byte3, 0x10, value(ACKBox));
}
