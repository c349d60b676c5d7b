/*
 * Answers a transmitter's questions about a channel by asking the derived class for its row and
 * passing that to the table functions.
 */
#include "core/devices/transmitters/sensor_transmitter_element.h"

#include "core/devices/transmitters/sensor_channel_types.h"

int32_t TSensorTransmitterElement::DejTyp(const TTOLKObject* Kanal, bool ObjMsgType) {
    // A null channel gives -1 for both questions, whereas a channel without a row gives 0 for the
    // message type.
    if (!Kanal) return -1;
    return SensorChannelDejTyp(ChannelRow(*Kanal), ObjMsgType);
}

std::optional<TTxChannelSens> TSensorTransmitterElement::ChannelSens(const TTOLKObject* Kanal) {
    const TSensorChannelType* row = Kanal ? ChannelRow(*Kanal) : nullptr;
    if (!row) return std::nullopt;
    return SensorChannelSens(*row);
}

void TSensorTransmitterElement::AdjustNewTxRec(TTOLKObject* ASensObj, TTOLKTxRec& ATxRec) {
    if (const TSensorChannelType* row = ChannelRow(*ASensObj); row && row->ClearsByte4) ClearByte4(ATxRec);
    // Applies to channels without a row too.
    ClearAckFlag(ATxRec);
}
