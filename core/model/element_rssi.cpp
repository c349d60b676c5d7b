// The device's history of received signal strengths and its text form in the project file.
#include <cctype>
#include <span>
#include <string_view>

#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/program_context.h"
#include "core/model/radio_message.h"

namespace {

std::string Hex(uint32_t v, int digits) { return IntToHexStrAnsi(v, digits); }

// These numbers index RssiArray and also serve as mask bits and as the first digit of an exported
// item, so renumbering them would change how saved project texts are read.
constexpr int32_t kSlotDirect = 0;
constexpr int32_t kSlotRouted = 1;
constexpr int32_t kSlotSdrDirect = 2;
constexpr int32_t kSlotSdrRouted = 3;
constexpr int32_t kSlotTx = 4;
constexpr int32_t kSlotTxAlt = 5;
// Not an array slot: this digit marks the item that carries the bytes of LastSDRData.
constexpr int32_t kSdrItem = 7;
constexpr uint8_t kMsgSdr = 0x85;
constexpr uint8_t kRoutedState = 0xC0;
constexpr int64_t kDirectKeepMs = 2000;

// The whole text as a hexadecimal number; false for an empty text or any other character.
bool ParseHex(std::string_view s, uint32_t& value) {
    // On failure value may hold a partly read number, which is why HexOrZero checks the result
    // before using it. More than eight digits would keep just the low 32 bits.
    if (s.empty()) return false;
    value = 0;
    for (const char c : s) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
        value = value * 16 + static_cast<uint32_t>(std::isdigit(static_cast<unsigned char>(c))
                                                        ? c - '0'
                                                        : std::toupper(static_cast<unsigned char>(c)) - 'A' + 10);
    }
    return true;
}

uint32_t HexOrZero(std::string_view s) {
    uint32_t v = 0;
    return ParseHex(s, v) ? v : 0;
}

int32_t RouteSlotID(const TTOLKMessage& m, int index) {
    if (index < 0 || index >= static_cast<int>(m.RID.RouteID.size())) return 0;
    const int32_t id = m.RID.RouteID[static_cast<size_t>(index)];
    return id > 0 ? id : 0;
}

}  // namespace

void TTOLKElement::RssiSet(int32_t index, int8_t nRssi, TDateTime nTime, int32_t nTID) {
    // Out-of-range slots are ignored silently, so imported slot numbers can't reach past the
    // array.
    if (index < 0 || index >= kRssiSlots) return;
    RssiArray[static_cast<size_t>(index)] = TTOLKRssiRec{nRssi, nTime, nTID};
}

// Bit i empties slot i, and bit 0x80 drops the SDR bytes with their time. RssiImport passes 255 to
// clear both kinds.
void TTOLKElement::RssiClear(uint32_t aMask) {
    for (int32_t i = 0; i < kRssiSlots; ++i)
        if (aMask & (1u << i)) RssiSet(i, 0, 0, 0);
    if (aMask & 0x80) {
        LastSDRTime = 0;
        LastSDRData.clear();
    }
}

void TTOLKElement::RssiAdd(const TTOLKMessage* AMsg) {
    if (!AMsg) return;
    const TTOLKMessage& m = *AMsg;
    const uint8_t t = m.MsgType;
    const uint8_t r = m.RouteState;
    const TDateTime now = Ctx().clock().Now();
    // Types without bit 0x80 touch only the two transmit slots, and only for types up to 15; bit
    // 0x08 of byte 2 chooses between them.
    if (!(t & 0x80)) {
        if (t <= 15) RssiSet((m.MsgData[2] & 0x08) ? kSlotTxAlt : kSlotTx, m.RSSI, now, 0);
        return;
    }
    const bool routed = r >= kRoutedState;
    const int jumps = ((r >> 4) & 3) + 1;
    if (!routed) {
        // Even reply types leave the direct entries alone.
        if (t & 1) {
            RssiSet(kSlotDirect, m.RSSI, now, ID);
            RssiSet(kSlotRouted, 0, 0, 0);
        }
    } else {
        const int step = r & 7;
        // Bit 0x08 of the route state gives the direction of travel. State 0xC9 has one jump and
        // step 1, so the message arrived from position 2, beyond the last repeater, and counts as
        // direct. State 0xC8 has step 0 and arrived from position 1, so it goes to the routed
        // slot.
        const int arrivedFrom = (r & 0x08) ? step + 1 : step - 1;
        if (jumps < arrivedFrom) {
            RssiSet(kSlotDirect, m.RSSI, now, ID);
        } else if (arrivedFrom == 1 && step == 0) {
            // The answer came back through the first repeater.
            RssiSet(kSlotRouted, m.RSSI, now, RouteSlotID(m, 0));
            // A direct reading up to two seconds old stays beside the routed one; an older one is
            // emptied.
            if (RssiAgeMs(now, RssiArray[kSlotDirect].Time) > kDirectKeepMs) RssiSet(kSlotDirect, 0, 0, 0);
        }
    }
    if (t != kMsgSdr) return;
    // Bytes 0-2 are reserved for an address filled in below, and the rest are copied from message
    // byte 6 onward. Byte 3 is thus message byte 6, read as a signed strength.
    LastSDRData.assign(m.MsgData[0] > 14 ? 16 : 12, 0);
    for (size_t i = 3; i < LastSDRData.size(); ++i) LastSDRData[i] = m.MsgData[i + 3];
    const auto sdrRssi = static_cast<int8_t>(LastSDRData[3]);
    if (!routed) {
        LastSDRData[2] = m.MsgData[2];
        RssiSet(kSlotSdrDirect, sdrRssi, now, m.MsgData[2]);
        RssiSet(kSlotSdrRouted, 0, 0, 0);
    } else {
        m.RID.WriteToBytes(jumps - 1, std::span<uint8_t>(LastSDRData), 0, false);
        // The strength is credited to the last repeater of the route, index jumps - 1. The direct
        // and routed SDR slots exclude each other, so setting one empties the other.
        RssiSet(kSlotSdrRouted, sdrRssi, now, RouteSlotID(m, jumps - 1));
        RssiSet(kSlotSdrDirect, 0, 0, 0);
    }
    LastSDRTime = now;
}

// The low byte of expValue is rebuilt as a mask of the items written, while its higher bits are
// kept. A strength of 0 means an empty slot and is skipped. Slot 0 with age digit 3 and strength
// -75 gives "03B5;".
std::string TTOLKElement::RssiExport(int32_t& expValue, uint32_t aMode) const {
    const TDateTime now = Ctx().clock().Now();
    std::string text;
    expValue &= ~0xFF;
    for (int32_t i = 0; i < kRssiSlots; ++i) {
        const TTOLKRssiRec& rec = RssiArray[static_cast<size_t>(i)];
        if (!(aMode & (1u << i)) || rec.Rssi == 0) continue;
        text += Hex(static_cast<uint32_t>(i), 1) + Hex(static_cast<uint32_t>(RssiAgeDigit(now, rec.Time)), 1) +
                Hex(static_cast<uint8_t>(rec.Rssi), 2);
        // The sender's ID is written only when it is set and differs from this device's own, so
        // after import an own ID comes back as 0.
        if (rec.TID != 0 && rec.TID != ID) text += Hex(static_cast<uint32_t>(rec.TID) & 0xFFFFFF, 6);
        text += ";";
        expValue |= 1 << i;
    }
    // Mode bit 0x08, which also selects slot 3, asks for the SDR item, but its presence is
    // reported as 0x80.
    if ((aMode & 0x08) && !LastSDRData.empty()) {
        text += std::to_string(kSdrItem) + Hex(static_cast<uint32_t>(RssiAgeDigit(now, LastSDRTime)), 1) +
                BytesToHexAnsiAll(std::span<const uint8_t>(LastSDRData), "") + ";";
        expValue |= 0x80;
    }
    return text;
}

// Reverses RssiExport. Without bClear the items are laid over the existing readings and slots not
// named keep theirs.
void TTOLKElement::RssiImport(const std::string& sRssi, int32_t /*impValue*/, bool bClear) {
    if (bClear) RssiClear(255);
    const std::string_view all(sRssi);
    const TDateTime base = RssiImportBaseTime();
    size_t pos = 0;
    while (pos < all.size()) {
        const size_t semi = all.find(';', pos);
        // An empty item ends the list; text after the last ";" is not an item.
        if (semi == std::string_view::npos || semi == pos) break;
        const std::string_view item = all.substr(pos, semi - pos);
        pos = semi + 1;
        uint32_t code = 0;
        // An item whose two header digits are unreadable is skipped and the reading goes on with
        // the next one.
        if (item.size() < 2 || !ParseHex(item.substr(0, 2), code)) continue;
        const int32_t slot = static_cast<int32_t>(code >> 4);
        // The second digit is an age in minutes, turned into a fraction of a day; "03B5" is dated
        // three minutes before the base time.
        const TDateTime time = base - static_cast<double>(code & 0x0F) / 1440.0;
        if (slot < kRssiSlots) {
            // Fields are taken only when the item is long enough for them, so a short or
            // unreadable field becomes 0.
            const uint32_t rssi = item.size() >= 4 ? HexOrZero(item.substr(2, 2)) : 0;
            const uint32_t id = item.size() >= 10 ? HexOrZero(item.substr(4, 6)) : 0;
            RssiSet(slot, static_cast<int8_t>(static_cast<uint8_t>(rssi)), time, static_cast<int32_t>(id));
        } else if (slot == kSdrItem) {
            LastSDRTime = time;
            // Two digits make a byte after the header, so 24 digits give 12 bytes and an odd last
            // digit is dropped.
            LastSDRData.assign((item.size() - 2) / 2, 0);
            for (size_t i = 0; i < LastSDRData.size(); ++i)
                LastSDRData[i] = static_cast<uint8_t>(HexOrZero(item.substr(2 + 2 * i, 2)));
        }
    }
}

int8_t TTOLKElement::LastRSSi() const {
    // A device with a positive first route ID reports its routed strength, another its direct one.
    // Transmit-only devices use the main transmit slot and fall back to the alternative when it is
    // empty.
    if (CMDIMode != cmdiTxOnly) return RssiArray[GetRouteID(-1, 0) > 0 ? kSlotRouted : kSlotDirect].Rssi;
    return RssiArray[kSlotTx].Rssi != 0 ? RssiArray[kSlotTx].Rssi : RssiArray[kSlotTxAlt].Rssi;
}

int32_t TTOLKElement::RssiToImgIndex(int32_t aRssi, int32_t aZeroIndex) {
    // Index 0 is the weakest band and 3 the strongest: -75 gives 2. Zero, positive values and
    // anything below -120 return aZeroIndex.
    if (aRssi >= -120 && aRssi <= -91) return 0;
    if (aRssi >= -90 && aRssi <= -81) return 1;
    if (aRssi >= -80 && aRssi <= -66) return 2;
    if (aRssi >= -65 && aRssi <= -1) return 3;
    return aZeroIndex;
}
