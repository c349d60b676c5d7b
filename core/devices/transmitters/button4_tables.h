#pragma once
#include <cstdint>
#include <string>

// What the push-button transmitters derive from their device IDs: one family class serves
// many family codes (bits 16-23 of the full ID), some with sub-types in further ID bits.

// Display code of a channel by the channel's full ID.
int32_t Button4DisplayCode(int32_t channelID);
// Message type a channel without configuration sends, by the device's full ID.
int32_t Button4MessageType(int32_t deviceID);
// The device's own picture in the program folder's "Img" by its sub-type (families $73 and
// $53), only when the file exists; empty otherwise.
std::string Button4SubTypePicture(int32_t deviceID);

// A channel text: the language key, the text used when it is missing, and what follows it.
struct TButton4ChannelText {
    const char* Key;
    const char* Default;
    const char* Suffix;
};
// Text of channel LabelID of a family-$73 device by LabelID OR (ID AND $FF7000).
TButton4ChannelText Button4Fc73ChannelText(int32_t value);
// The digit offset of the glass channel-name table ("TGlazo/Info/ChName" + hex digit of
// (LabelID + offset) AND $F) for the families that name channels so; -1 for the others.
int32_t Button4GlassNameOffset(int32_t deviceID);
