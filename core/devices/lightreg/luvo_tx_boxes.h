#pragma once
#include <cstdint>

class TLuvoSetupModel;
class TSettingMap;

// The transmit boxes of the first-generation sensor's objects, all in configuration byte 1:
// bit 7 the object transmits at all, bit 4 Tx, bit 2 Repeat, bit 3 Ack.
struct TLuvoTxBoxes {
    bool Tx = false, Repeat = false, Ack = false;
};
struct TLuvoTxView {
    TLuvoTxBoxes Boxes;
    bool TxEnabled = false;         // the object transmits at all
    bool RepeatAckEnabled = false;  // and Tx is on
};
TLuvoTxView LuvoTxView(uint8_t byte1);
// Byte 1 with the boxes' bits; the other bits stay.
uint8_t LuvoTxByte(uint8_t byte1, const TLuvoTxBoxes& boxes);

// Where the boxes lie: each a setting of its own in configuration byte 1.
TSettingMap LuvoTxSettings();
// The light sensor's configuration: its boxes, and what a template writes beside them (the other
// bits of byte 1 and the bytes after it).
TSettingMap LuvoLightSettings();

// The light sensor page: its only controls are these boxes.
TLuvoTxView LuvoLightView(const TLuvoSetupModel& m);
// A click on one of the boxes; one that checks Tx checks Repeat too.
void LuvoLightTxClick(TLuvoSetupModel& m, TLuvoTxBoxes boxes, bool txChecked);
