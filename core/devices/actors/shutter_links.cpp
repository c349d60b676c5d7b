/*
 * Builds a new shutter link record with a usable default action, and turns an existing record into
 * the text for the links grid. Both directions rely on the same byte offsets and on 16-bit times
 * stored high byte first in counts of 0.05 s, so a default written by one is read correctly by the
 * other.
 */
#include "core/devices/actors/shutter_links.h"

#include "core/devices/actor_new_link.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/link_record.h"
#include "core/model/time_codes.h"

namespace {

constexpr uint8_t kFirstCode = 0x30;
constexpr uint8_t kLastCode = 0x3E;
// From a minute on a time is shown as a clock text without hundredths.
constexpr uint32_t kClockFrom = 1200;

uint32_t Word(const TTOLKTxRec& rec, int32_t first) {
    return (rec.GetRecData(first, 0xFF) << 8) | rec.GetRecData(first + 1, 0xFF);
}

// A zero time adds nothing, which lets the caller drop the brackets when detail stays empty. 1199
// counts still show as 59.95 with the unit; 1200 counts become a clock text.
void AddTime(std::string& detail, const char* label, uint32_t twentieths) {
    if (twentieths == 0) return;
    const bool clock = twentieths >= kClockFrom;
    detail += label + SecondsToTimeText(twentieths * 0.05, clock ? 0 : 2, false) + (clock ? " " : "s ");
}

}  // namespace

TTOLKTxRec* NewShutterTxRec(TTOLKElement& owner, TTOLKObject* Vystup, TTOLKObject* Vstup) {
    TTOLKTxRec* record = NewActorTxRec(owner, Vystup, Vstup);
    if (!record) return nullptr;
    if (uint8_t* d = record->Data()) {
        d[kShutterActionByte] = 0x31;  // Jal
        d[kShutterModeByte] = kShutterByTime;
        // High byte first: 0x0E10 is 3600 counts, or 180 s.
        d[kShutterTimeByte] = 0x0E;  // 3600 x 0.05 s
        d[kShutterTimeByte + 1] = 0x10;
    }
    return record;
}

std::string ShutterFunctionText(const TTOLKTxRec& rec, bool markInvalidDirect) {
    const uint32_t code = rec.GetRecData(kShutterActionByte, 0xFF);
    if (code < kFirstCode || code > kLastCode) return {};
    // Masking keeps the stepping flag out of the comparison: 0x25 still counts as mode 5.
    const uint32_t mode = rec.GetRecData(kShutterModeByte, 0x0F);
    std::string text;
    if (markInvalidDirect && code == kShutterDirect && mode < 7)
        text = LngTextDef(nullptr, "Base/Control/InvalidControlSettings", "!!!Invalid settings!!!") + " ";
    text += LngText(nullptr, "ObjRoll/TxFnc/TxFnc" + IntToHexStrAnsi(code, 2));
    if (mode == kShutterByTime) {
        std::string detail;
        AddTime(detail, "D= ", Word(rec, kShutterDelayByte));
        AddTime(detail, "T= ", Word(rec, kShutterTimeByte));
        if (!detail.empty()) text += "  (" + detail + ")";
    }
    return text;
}
