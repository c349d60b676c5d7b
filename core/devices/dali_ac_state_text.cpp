/*
 * Turns raw status bytes of dimmers and DALI controllers into readable text. DaliAcStateStr walks
 * the state image from the front and adds the sections its flags ask for, checking the length
 * before each group of later bytes. AppendLampErrors adds the lamp section last.
 */
#include "core/devices/dali_ac_state_text.h"

#include "core/devices/dimm_objects.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/object.h"

namespace {

constexpr int32_t kMsgTypeAC = 8;
constexpr const char* kCrLf = "\r\n";

std::string Hex2(uint8_t b) { return ByteToHex2(b); }

// Needs at least 14 bytes in s, which the caller checks. Bytes 6..13 hold one bit for each of the
// 64 addresses. Only one form is written: flag 32 wins over 64, and 64 over 128.
void AppendLampErrors(const std::vector<uint8_t>& s, uint32_t flags, std::string& text) {
    if (flags & 32) {
        for (size_t k = 6; k <= 13; ++k) {
            const size_t first = 8 * (k - 6);
            text += "CGERR" + std::to_string(first) + "-" + std::to_string(first + 7) + ">> ";
            for (int bit = 0; bit < 8; ++bit) text += (s[k] >> bit) & 1 ? "1," : "0,";
            text += kCrLf;
        }
    } else if (flags & 64) {
        text += "CGERR: ";
        for (size_t k = 6; k <= 13; ++k)
            for (int bit = 0; bit < 8; ++bit)
                if ((s[k] >> bit) & 1) text += "A" + std::to_string(8 * (k - 6) + static_cast<size_t>(bit)) + ", ";
        text += kCrLf;
    } else if (flags & 128) {
        text += "CGERR=0x";
        // Runs from byte 13 down, so the hex number starts with the highest addresses and bit 0 of
        // byte 6 is its lowest bit.
        for (size_t k = 13; k >= 6; --k) text += Hex2(s[k]);
    }
}

}  // namespace

std::string DimmChStatusText(uint8_t status, const TTOLKObject* Obj) {
    // Only the low nibble counts. Code 7 needs the object for its text, and the codes not listed
    // (4, 5 and 8 to 11) share the driver error text.
    switch (status & 0x0F) {
    case 0: return LngText(nullptr, "Dimm/State/StatusOK");
    case 1: return LngText(nullptr, "Dimm/State/StatusRun");
    case 2: return LngText(nullptr, "Dimm/State/StatusErrD22");
    case 3: return LngText(nullptr, "Dimm/State/StatusErrD23");
    case 6: return LngText(nullptr, "Dimm/State/StatusErrD2Locked");
    case 7: return DimmIdentStatusText(Obj);
    case 12: case 13: case 14: case 15: return LngText(nullptr, "Dimm/State/StatusErr");
    default: return LngText(nullptr, "Dimm/State/StatusErrD2Driver");
    }
}

std::string DaliAcStateStr(const TTOLKObject* Obj, uint32_t flags) {
    std::string text = (flags & 1) ? std::string("DaliAc.State[]:") + kCrLf : std::string();
    // A heading already asked for is still returned when there is no usable image. Five bytes are
    // the minimum because the sections below read s[0] to s[4] without another check.
    if (!Obj || Obj->DejTyp(true) != kMsgTypeAC || Obj->MemState.size() < 5) return text;
    const std::vector<uint8_t>& s = Obj->MemState;
    if (flags & 2) {
        for (uint8_t b : s) text += " " + Hex2(b);
        text += kCrLf;
    }
    if (flags & 4) {
        if (s[0] & 0x08) text += "[DaliOn]";
        if (s[0] & 0x04) text += "[DaliReady]";
        if (s[0] & 0x02) text += "[DaliPwr]";
        text += (s[0] & 0x01) ? "[Overload] " : " ";
        if (s[0] & 0x80) text += "bAState,";
        if (s[0] & 0x40) text += "Initialise,";
        if (s[0] & 0x20) text += "Quiescent";
        if (s[1] != 0) text += " AState=0x" + Hex2(s[1]);
    }
    // With this bit set the text ends after the bus state, so the driver, device address and lamp
    // sections are left out whatever the flags say.
    if (s[0] & 0x10) return text;
    if (flags & 8) text += "Drv:" + IntToHexStrAnsi(s[2], 1) + ",xx" + "; DSA:0x" + Hex2(s[3]) + kCrLf;
    if ((flags & 16) && s.size() >= 6) {
        text += "DevSA:0x" + Hex2(s[4]);
        // Only an odd byte below 0x80 is shown as a short address: 0x0B gives A5, while 0xFF gets
        // no address.
        if ((s[4] & 0x81) == 1) text += "(A" + std::to_string(s[4] >> 1) + ")";
        if (s[5] & 0x80) text += " [ACPresent]";
        if (s[5] & 0x40) text += " [ACActive]";
        if (s[5] & 0x20) text += " [PwrCclNtf]";
        text += "NoI:" + std::to_string(s[5] & 0x0F) + kCrLf;
    }
    if (s.size() >= 14) AppendLampErrors(s, flags, text);
    return text;
}
