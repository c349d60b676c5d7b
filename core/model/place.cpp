/*
 * Converts placements to and from the seven placement bytes of a name slot. Both directions share
 * one bit layout, so a change in one must be mirrored in the other.
 */
#include "core/model/place.h"

void PlaceFromSlotBytes(std::span<const uint8_t, kPlaceBytes> bytes, TTOLKPlace& place) {
    place.Section = bytes[0];
    place.Floor = bytes[1];
    // The top bit of byte 2 is the cabinet flag: 0x85 gives Room 5 with Cabinet true.
    place.Room = bytes[2] & 0x7F;
    place.Cabinet = (bytes[2] & 0x80) != 0;
    place.Col = bytes[3] >> 4;
    place.Row = bytes[3] & 0x0F;
    place.DefGroup = bytes[4];
    place.UserGroup = static_cast<uint16_t>(bytes[5] | (bytes[6] << 8));
}

void PlaceToSlotBytes(const TTOLKPlace& place, std::span<uint8_t, kPlaceBytes> bytes) {
    bytes[0] = static_cast<uint8_t>(place.Section);
    bytes[1] = static_cast<uint8_t>(place.Floor);
    bytes[2] = static_cast<uint8_t>((place.Room & 0x7F) | (place.Cabinet ? 0x80 : 0));
    bytes[3] = static_cast<uint8_t>(((place.Col & 0x0F) << 4) | (place.Row & 0x0F));
    bytes[4] = place.DefGroup;
    bytes[5] = static_cast<uint8_t>(place.UserGroup);
    bytes[6] = static_cast<uint8_t>(place.UserGroup >> 8);
}

void PlaceClearLocation(TTOLKPlace& place) {
    const bool channel = place.Channel;
    // Enabled falls back to false here as well.
    place = TTOLKPlace{};
    place.Channel = channel;
}
