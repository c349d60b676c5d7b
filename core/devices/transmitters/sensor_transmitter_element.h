#pragma once
#include <cstdint>
#include <optional>

#include "core/devices/transmitter_element.h"

struct TSensorChannelType;

// The motion, climate, flood and CO2 transmitters: each channel is one sensor value or
// switching condition, and its row of the sensor channel table tells what it sends, its texts,
// its panel and its new links. The device label is the only one kept.
class TSensorTransmitterElement : public TTOLKTransmitterElement {
public:
    using TTOLKTransmitterElement::TTOLKTransmitterElement;

    // The row's message type or group; 0 / -1 for a channel the device does not handle.
    int32_t DejTyp(const TTOLKObject* Kanal, bool ObjMsgType) override;
    std::optional<TTxChannelSens> ChannelSens(const TTOLKObject* Kanal) override;
    // No acknowledgement; a switching condition has no button bits.
    void AdjustNewTxRec(TTOLKObject* ASensObj, TTOLKTxRec& ATxRec) override;

protected:
    // The row of a (non-null) channel; none for a channel the device does not handle.
    virtual const TSensorChannelType* ChannelRow(const TTOLKObject& Kanal) const = 0;
};
