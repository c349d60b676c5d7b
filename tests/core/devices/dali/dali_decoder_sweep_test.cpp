// Every decoder over every 16-bit frame in the device types that matter: each answers,
// and (under the address sanitizer) none reads past a table.
#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "core/devices/dali/dali_address_texts.h"
#include "core/devices/dali/dali_frame_classify.h"
#include "core/devices/dali/dali_frame_texts.h"
#include "core/devices/dali/dali_reply_texts.h"

namespace VORNA_UNITY_ID {

namespace {

// Feeds whole ranges of frames, opcodes and values to the decoders and checks rules that hold for
// any input instead of single texts. The device types returned here drive both large sweeps, each
// run once per text variant. The frame sweep also compares the text decoder with the classifier,
// which must agree on what is a direct arc power frame.
std::vector<int32_t> SweptDeviceTypes() {
    std::vector<int32_t> types{0, 6, 8};
    for (int32_t t = 0xF0; t <= 0xFF; ++t) types.push_back(t);
    return types;
}

TEST(DaliDecoderSweep, FrameTextsAndClassification) {
    constexpr uint32_t kKinds = kDaliFwdShort | kDaliFwdGroup | kDaliFwdBcast | kDaliFwdSpec;
    std::string text;
    for (const DaliTextVariant variant : {DaliTextVariant::Standard, DaliTextVariant::OlderDialog}) {
        for (const int32_t deviceType : SweptDeviceTypes()) {
            // The counter must be wider than 16 bits, or it would wrap at 0xFFFF and the loop
            // would not end.
            for (uint32_t frame = 0; frame <= 0xFFFF; ++frame) {
                const int32_t decoded = DaliCmdToText(text, deviceType, frame, true, true, true, variant);
                const uint32_t word = DaliFwdClassify(frame, deviceType);
                // A frame must be of exactly one addressing kind, and -1 must come back for direct
                // arc power and for nothing else, as with 02FE.
                if (text.empty() || (word & kDaliFwdFrame) == 0 || std::popcount(word & kKinds) != 1 ||
                    (decoded == -1) != ((word & kDaliFwdDapc) != 0)) {
                    FAIL() << std::hex << "frame " << frame << " device type " << deviceType << ": " << text;
                }
            }
        }
    }
}

TEST(DaliDecoderSweep, RepliesAndAddresses) {
    std::string text;
    for (const DaliTextVariant variant : {DaliTextVariant::Standard, DaliTextVariant::OlderDialog}) {
        for (const int32_t deviceType : SweptDeviceTypes()) {
            // Both ranges overshoot a byte at each end, so out-of-range arguments are covered too.
            for (int32_t opcode = -1; opcode <= 256; ++opcode) {
                for (int32_t value = -1; value <= 260; ++value) {
                    // Starting at 0 shows whether a result of -2 really set both commands to -1.
                    int32_t setCommand = 0;
                    int32_t queryCommand = 0;
                    const int32_t result =
                        DaliReplyToText(text, deviceType, opcode, value, setCommand, queryCommand, variant);
                    if (result == -2 && (!text.empty() || setCommand != -1 || queryCommand != -1))
                        FAIL() << "opcode " << opcode << " value " << value << ": " << text;
                }
            }
        }
    }
    for (uint32_t frame = 0; frame <= 0xFFFF; ++frame) {
        // The shift puts the swept bits into the upper two bytes of a 24-bit frame.
        DaliFwd24AddrToText(frame << 8, text);
        DaliGroupMaskToText(static_cast<uint16_t>(frame), true, true, text);
        ASSERT_FALSE(text.empty());
        static_cast<void>(DaliAddrByteToText(frame));
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
