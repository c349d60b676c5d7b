/*
 * Checks, from tables of input and expected text, how lamp indexes, address bytes, group masks and
 * 24-bit forward frames become DALI addresses; input that names no address gives 0 or an empty
 * text.
 */
#include "core/devices/dali/dali_address_texts.h"

#include <gtest/gtest.h>

#include <vector>

namespace VORNA_UNITY_ID {

namespace {

TEST(DaliAddressTexts, LampIndexesAndAddressBytes) {
    // Index n maps to n * 2 + 1, so 63 gives 127; the indexes just outside 0 to 63 give 0, which
    // no valid index can yield.
    EXPECT_EQ(LampIndexToShortAddr(0), 1);
    EXPECT_EQ(LampIndexToShortAddr(63), 127);
    EXPECT_EQ(LampIndexToShortAddr(64), 0);
    EXPECT_EQ(LampIndexToShortAddr(-1), 0);

    const std::vector<std::pair<uint32_t, const char*>> bytes = {
        {0x00, "A0"}, {0x7F, "A63"}, {0x80, "G0"}, {0x9F, "G15"}, {0xA0, ""}, {0xFE, ""}, {0xFF, "MASK"}, {0x1FF, ""},
    };
    for (const auto& [byte, text] : bytes) EXPECT_EQ(DaliAddrByteToText(byte), text) << byte;
}

TEST(DaliAddressTexts, GroupMasks) {
    struct Case {
        uint16_t mask;
        bool hex, names;
        const char* text;
    };
    // Bit n stands for Gn: 5 has bits 0 and 2 set, hence G0,G2. An empty mask shows --, with its
    // leading space even when the hex part is off.
    const std::vector<Case> cases = {
        {0, true, true, "0000 --"},        {5, false, true, "G0,G2"},  {5, true, true, "0005 G0,G2"},
        {0xA000, true, false, "A000"},     {0, false, true, " --"},    {0x8000, false, true, "G15"},
        {0xFFFF, false, true, "G0,G1,G2,G3,G4,G5,G6,G7,G8,G9,G10,G11,G12,G13,G14,G15"},
    };
    for (const Case& c : cases) {
        std::string text = "stale";
        DaliGroupMaskToText(c.mask, c.hex, c.names, text);
        EXPECT_EQ(text, c.text) << c.mask;
    }
}

TEST(DaliAddressTexts, Fwd24AddressesAndInstances) {
    // The top byte holds the address, the middle one the instance: in 0x7F21FF, 0x7F >> 1 is 63
    // and 0x21 is 0x20 + 1, giving A63/FINL1. An instance byte without a text leaves the address
    // alone.
    const std::vector<std::pair<uint32_t, const char*>> cases = {
        {0x030000, "A1/I0"},           {0x7F21FF, "A63/FINL1"},     {0x814000, "DG0"},
        {0xBF7F00, "DG31/FITL31"},     {0xFD8000, "BrUnaddr/IG0"},  {0xFFA500, "Broadcast/FIGL5"},
        {0x03C300, "A1/IT3"},          {0x03E000, "A1"},            {0x03FB00, "A1"},
        {0x03FC00, "A1/FDevL"},        {0x03FD00, "A1/FIBrL"},      {0x03FE00, "A1/Device"},
        {0x03FF00, "A1/IBroadcast"},   {0x031F00, "A1/I31"},        {0x035F00, "A1"},
        {0x020000, ""},                {0xC10000, ""},              {0xFE0000, ""},
    };
    for (const auto& [frame, text] : cases) {
        // Starting from stale text proves that even an empty result overwrites the string.
        std::string got = "stale";
        DaliFwd24AddrToText(frame, got);
        EXPECT_EQ(got, text) << std::hex << frame;
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
