/*
 * Derives a two-byte hash by enciphering one short block built from selected message bytes.
 */
#include "core/radio/status_hash.h"

#include <algorithm>

#include "core/model/radio_security.h"

std::array<uint8_t, 2> StatusMessageHash(std::span<const uint8_t> msgData, int length, uint8_t cntH,
                                         uint8_t cntL) {
    std::array<uint8_t, 16> block{};
    block[0] = cntH;
    block[1] = cntL;
    block[2] = msgData.size() > 1 ? msgData[1] : 0;
    // With length 9 and 8 data bytes the last index is 7; empty data gives -1, copying nothing.
    const int last = std::min({length, 15, static_cast<int>(msgData.size()) - 1});
    size_t at = 3;
    for (int i = 3; i <= last; ++i) block[at++] = msgData[static_cast<size_t>(i)];
    SetDefaultMsgKey();
    EncryptMsgBytes(block, 0, 15);
    return {block[0], block[1]};
}
