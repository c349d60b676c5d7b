/*
 * Turns signal strength values and coded correction bytes into display texts by range.
 */
#include "core/model/rssi_texts.h"

#include <algorithm>

#include "core/model/hex_texts.h"

int ByteToRssi(uint8_t b) {
    return static_cast<int8_t>(b);
}

std::string RssiToText(int rssi, bool withDbm, bool dbmOnly) {
    if (rssi == -128) return "?";
    if (rssi == -127) return "-";
    if (rssi < -119 || rssi > -1) return {};
    const std::string dbm = std::to_string(rssi) + "dBm";
    // dbmOnly has an effect only together with withDbm.
    if (withDbm && dbmOnly) return dbm;
    // Linear from -90dBm (0%) to -40dBm (100%) and clamped outside: -70 gives 2 * 20 = 40%.
    std::string s = std::to_string(2 * std::clamp(rssi + 90, 0, 50)) + "%";
    if (withDbm) s += "(" + dbm + ")";
    return s;
}

std::string RssiCorrectionText(int code, bool showHex) {
    if (code == 0) return "-";
    // Code 64 gives -130dBm, and 127 gives 130 - 63, so -67dBm.
    if (code >= 64 && code <= 127) return "=-" + std::to_string(130 - (code & 63)) + "dBm";
    if (code >= 160 && code <= 167) return "corr-" + std::to_string(168 - code) + "dBm";
    if (code >= 168 && code <= 191) return "corr+" + std::to_string(code - 168) + "dBm";
    return showHex ? "0x" + ByteToHex2(static_cast<uint8_t>(code)) : std::string();
}
