/*
 * Converts the data channel and first relay blocks of the shadow state to one line of
 * semicolon-ended pieces, and reads such a line back into them. Reading overwrites bytes in place
 * and sets the change flag of the block it touched, which marks it for a later Apply. The element
 * itself is not touched here.
 */
#include "core/devices/datanode/datix_setup_templates.h"

#include <algorithm>
#include <span>

#include "core/devices/datanode/datix_setup_state.h"
#include "core/model/hex_texts.h"

namespace {

template <size_t N>
std::string Hex(const std::array<uint8_t, N>& bytes, int32_t length) {
    // The clamp keeps a stored length outside 0 to N from reading past the array: a relay length
    // of 20 gives 15 bytes.
    const auto n = static_cast<size_t>(std::clamp<int32_t>(length, 0, static_cast<int32_t>(N)));
    return BytesToHexAnsiAll(std::span<const uint8_t>(bytes.data(), n), "");
}

}  // namespace

std::string DatixTemplateText(const TDatixSetupState& state, std::string_view description) {
    const TDatixObjCfg& data = state.NastaveniDATA[0];
    const TDatixRelayCfg& relay = state.NastaveniRELAY[0];
    return "(" + std::string(description) + ");OC0=" + Hex(data.Bytes, data.Length) + ";OC1=" +
           Hex(relay.Bytes, relay.Length) + ";";
}

bool DatixApplyTemplate(TDatixSetupState& state, std::string_view text) {
    bool applied = false;
    while (!text.empty()) {
        const size_t end = text.find(';');
        const std::string_view piece = text.substr(0, end);
        // A last piece without a semicolon still counts: it takes the rest, and text becomes
        // empty, which ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const size_t eq = piece.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view key = piece.substr(0, eq);
        const std::string_view value = piece.substr(eq + 1);
        if (key == "OC0") {
            std::array<uint8_t, TDatixObjCfg::kMaxBytes>& bytes = state.NastaveniDATA[0].Bytes;
            // Length stays as loaded, so DatixTemplateText goes on printing that number of bytes.
            HexTextToBytes(value, bytes, false, TDatixObjCfg::kMaxBytes);
            state.ChangeObjDATA = true;
            applied = true;
        } else if (key == "OC1") {
            std::array<uint8_t, TDatixRelayCfg::kMaxBytes>& bytes = state.NastaveniRELAY[0].Bytes;
            HexTextToBytes(value, bytes, false, TDatixRelayCfg::kMaxBytes);
            state.ChangeObjRELAY = true;
            applied = true;
        }
    }
    return applied;
}
