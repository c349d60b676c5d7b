// Channel-state and data texts: what a channel's last message reported, the names of a data
// transmitter's bytes and bits, and contact-state masks.
#include <algorithm>
#include <string>

#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/level_texts.h"
#include "core/model/link_record.h"
#include "core/model/mode_flags.h"
#include "core/model/object.h"
#include "core/model/sub_channel.h"
#include "core/model/value_texts.h"
#include "core/setup/sens_display_code.h"
#include "core/setup/sens_text_parts.h"
#include "core/setup/uni_sens_grafika.h"

namespace {

// Longest message the texts look at.
constexpr int32_t kMaxMessageLength = 50;

// How many bytes a message of group T needs before its state can be worded: the payload
// bytes the text reads must be there (byte 6 the mask, then the values).
int32_t NeededLength(int32_t T, int32_t aSensType) {
    // The values start at byte 7, so groups 4 and 7 need 8 bytes, or 9 with a second value, and
    // groups 5 and 6 need 12 because the unit is read from byte 11. Other groups need only the 6
    // header bytes.
    switch (T) {
    case 0:
    case 1:
    case 2:
    case 3: return 7;
    case 4:
    case 7: return (aSensType & kSensSecondValue) ? 9 : 8;
    case 5:
    case 6: return 12;
    default: return 6;
    }
}

// The text of a button or contact message: the condition of a link that would match it.
std::string ButtonState(TTOLKObject* Kanal, int32_t T, uint8_t M, int32_t aSensType, const std::string& path) {
    // The message is recast as link data so that DejVstupPopis can word it: the channel's ID goes
    // in with its high byte first, then the group and the condition mask. The bytes behind them
    // stay zero.
    if (!Kanal) return {};
    TTOLKTxRec record;
    record.SetOwnData(std::vector<uint8_t>(16, 0));
    record.State = trsREAD;
    uint8_t* d = record.Data();
    d[0] = static_cast<uint8_t>(Kanal->ID >> 16);
    d[1] = static_cast<uint8_t>(Kanal->ID >> 8);
    d[2] = static_cast<uint8_t>(Kanal->ID);
    d[3] = static_cast<uint8_t>(0xF0 | T);
    d[4] = M;
    return TUniSensGrafika::DejVstupPopis(Kanal, &record, aSensType, path);
}

std::string PercentState(std::span<const uint8_t> msg, uint8_t M, int32_t aSensType, const std::string& path) {
    std::string text = LevelToPercentText(msg[7]);
    if (aSensType & kSensSecondValue) text += "; " + LevelToPercentText(msg[8]);
    text += ";  ";
    uint32_t S = SensStateSet(M, aSensType);
    // Mask 15 widens to 0x3F and is then cut to the items the channel offers. What is left means
    // every state when it is the four single items (0x0F), the two either-items (0x30), or on 1,
    // on 2 and "either off" (0x1A).
    if (S == 0x0F || S == 0x30 || S == 0x1A) {
        // A family may word "every state" as one item.
        const std::string all = LngTextDef(nullptr, path + "P0/CSAll", "");
        // An empty text means the family has no such wording, and the items are listed one by one.
        // Otherwise clearing S makes the list below come out empty.
        if (!all.empty()) {
            text += all;
            S = 0;
        }
    }
    return text + SensStateList(S, TSensListKind::Plain, "P0/", path);
}

std::string AnalogState(std::span<const uint8_t> msg, int32_t T, uint8_t M, int32_t aSensType,
                        const std::string& path) {
    std::string text;
    // The flag is read from the whole byte 6, since M holds just its low four bits. The value
    // still follows the notice.
    if (msg[6] & 0x20) text = SensText(path, "AV/InvalidValue") + " ";
    // High byte first: 00 00 01 2C gives 300. The casts keep a top byte of 0x80 or more from being
    // shifted into the sign bit of an int.
    const uint32_t value = uint32_t{msg[7]} << 24 | uint32_t{msg[8]} << 16 | uint32_t{msg[9]} << 8 | msg[10];
    text += AnalogValueToStr(value, T) + " " + UnitCodeToStr(msg[11], kUnitTextUnit | kUnitTextPrefix) + "; ";
    return text + SensStateList(SensStateSet(M, aSensType), TSensListKind::Plain, "AV/", path);
}

// A state message names the device it came from or went to, when that is in the project.
std::string StateMessage(const TTOLKObject* Kanal, std::span<const uint8_t> msg) {
    std::string text = LngText(nullptr, "Info/MsgType0D");
    // NeededLength asks only 6 bytes of this group, so the bytes up to 10 are checked here before
    // they are read.
    if (!Kanal || !Kanal->ParentIsInArray(15) || msg.size() < 11) return text;
    text += (msg[10] & 0xC0) == 0xC0 ? " << " : " >> ";
    const uint32_t D = uint32_t{msg[6]} << 16 | uint32_t{msg[7]} << 8 | msg[8];
    if (D > 0) return text + "[" + IntToHexStrAnsi(D, 6) + "/" + std::to_string(msg[9]) + "]";
    return text + "?";
}

}  // namespace

std::string TUniSensGrafika::DejPopisStavuKanalu(TTOLKObject* Kanal, std::span<const uint8_t> MsgData,
                                                 int32_t DataLength, int32_t aSensType, const std::string& aLngPath) {
    // With -1 the first byte gives the length, not counting itself: a 5 there means 6 bytes.
    if (DataLength == -1) DataLength = MsgData.empty() ? 0 : MsgData[0] + 1;
    // Never past the bytes given, whatever the length says.
    DataLength = std::min({DataLength, kMaxMessageLength, static_cast<int32_t>(MsgData.size())});
    // This also stops negative lengths before the cast to size_t.
    if (DataLength < 6) return "?";
    const std::span<const uint8_t> msg = MsgData.first(static_cast<size_t>(DataLength));
    // Bits 4 to 6 of byte 1 are ignored, so 0x35 and 0x05 both count as group 5.
    if ((msg[1] & 0x80) || (msg[1] & 0x0F) != SensGroupNibble(aSensType)) return "?";
    const int32_t T = msg[1] & 0x0F;
    if (DataLength < NeededLength(T, aSensType)) return "?";
    // A message of exactly 6 bytes has no byte 6, and its mask is taken as 0.
    const auto M = static_cast<uint8_t>(DataLength > 6 ? msg[6] & 0x0F : 0);
    switch (T) {
    case 0:
    case 1:
    case 2:
    case 3: return ButtonState(Kanal, T, M, aSensType, aLngPath);
    case 4:
    case 7: return PercentState(msg, M, aSensType, aLngPath);
    case 5:
    case 6: return AnalogState(msg, T, M, aSensType, aLngPath);
    case 13: return StateMessage(Kanal, msg);
    default:
        if (!DbgFcnOn()) return {};
        return "(" + BytesToHexAnsiAll(msg.subspan(6), "") + ")";
    }
}

std::string TUniSensGrafika::GetDataName(int32_t aByteBitIndex, int32_t aShowMode, TTOLKObject* aDataObject,
                                         int32_t aSensType, const std::string& aLngPath) {
    // Indexes below 256 name a whole byte; above that the byte number is in bits 8 to 15 and the
    // bit number below it, so 0x0203 is bit 3 of byte 2.
    const bool isBit = aByteBitIndex >= 256;
    const int32_t B = isBit ? (aByteBitIndex >> 8) & 0xFF : aByteBitIndex & 0xFF;
    const int32_t N = isBit ? aByteBitIndex & 0xFF : -1;
    const int32_t group = SensGroupOf(aSensType);
    if (N > 7 || B < 1 || (group != 9 && group != 14) || B > SensDataByteCount(aSensType)) return {};
    std::string name;
    if (aShowMode & 1) {
        if (aDataObject) {
            if (const TTOLKSubChannel* entry = TTOLKSubChannel::Find(aDataObject->SubChannel, aByteBitIndex))
                name = entry->Popis;
        }
        // The name stored with the object goes before the language text.
        if (name.empty() && !aLngPath.empty()) {
            std::string key = aLngPath + "DATA/DB" + std::to_string(B);
            if (N >= 0) key += "Bit" + std::to_string(N);
            name = LngTextDef(nullptr, key, "");
        }
        // Without a name the byte (and bit) number stands for it.
        if (name.empty()) aShowMode = 0x1100;
    }
    // The label is built from right to left, so the order of these steps matters. Mode 0x111 for
    // bit 3 of byte 2 named "X" gives " - X", then ".3 - X", then "B2.3 - X".
    if ((aShowMode & 0x10) && !name.empty()) name = " - " + name;
    if ((aShowMode & 0x100) && N >= 0) {
        name = "." + std::to_string(N) + name;
        // A bit number is not shown without its byte number.
        aShowMode |= 0x1000;
    }
    if (aShowMode & 0x1000) name = "B" + std::to_string(B) + name;
    return name;
}

std::string TUniSensGrafika::BitMaskToString(int32_t value, const std::string& onstring,
                                             const std::string& offstring) {
    std::string text;
    // The highest bit comes first, and bits above 7 are ignored: 5 with "1" and "0" gives
    // "00000101b".
    for (int bit = 7; bit >= 0; --bit) text += (value >> bit) & 1 ? onstring : offstring;
    return text + "b";
}

std::string TUniSensGrafika::PxStateString(int32_t aType, int32_t aBtMask) {
    const std::string path = aType >= 2 || aType < 0 ? "Base/Sens/" : "Luvo/Regli/Sens/";
    auto item = [&path](const char* suffix) { return SensText(path, suffix); };
    // This test must come before the next one, because the low four bits of -1 are all set too.
    if (aBtMask == -1) return item("P0/State");
    if ((aBtMask & 0xF) == 0xF) return item("P0/CSAll");
    std::string text;
    // A full pair is named by its either-item alone: 0xB gives CSOn12 and then CSOff2.
    if ((aBtMask & 0xA) == 0xA) {
        text += item("P0/CSOn12") + ",";
    } else {
        if (aBtMask & 8) text += item("P0/CSOn1") + ",";
        if (aBtMask & 2) text += item("P0/CSOn2") + ",";
    }
    if ((aBtMask & 5) == 5) {
        text += item("P0/CSOff12") + ",";
    } else {
        if (aBtMask & 4) text += item("P0/CSOff1") + ",";
        if (aBtMask & 1) text += item("P0/CSOff2") + ",";
    }
    return text;
}
