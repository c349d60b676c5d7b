#pragma once
#include <cstdint>

// A check box of a link editor as the dialog shows it.
struct TLinkFlagBox {
    bool Checked = false;
    bool Enabled = true;
    bool Visible = true;
};

// Bits of the transmitter panel's input-kind word that tell what the transmitter supports.
inline constexpr int32_t kSensSupportsAck = 0x01000000;       // bit 24
inline constexpr int32_t kSensSupportsSecurity = 0x02000000;  // bit 25

// How a link editor writes the security and acknowledgement bits on OK.
enum class TLinkFlagWrite {
    AsTheyStand,    // from the boxes, whether shown, enabled or not
    ClearDisabled,  // a disabled or hidden box clears its bit
};

// The four link flags of record byte 3 (bit 7 enabled, 6 locked, 5 security, 4 acknowledgement).
struct TLinkEditorFlags {
    TLinkFlagBox EnableBox, LockBox, SecurityBox, ACKBox;

    // Checks the boxes from byte 3.
    void Load(uint8_t byte3);
    // The transmitter's support (input-kind word): a supported flag's box is shown and enabled;
    // an unsupported one stays visible but disabled while checked, so the user sees and can keep
    // what the record holds, and is hidden otherwise.
    void SensSupport(int32_t sensInputType);
    // Byte 3 with bits 7-4 from the boxes; the low nibble stays.
    uint8_t Store(uint8_t byte3, TLinkFlagWrite mode) const;
};
