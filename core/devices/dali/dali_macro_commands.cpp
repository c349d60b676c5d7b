// Macro commands of the DALI driver's record cache: building the 12-byte command, sending it
// until the driver acknowledges it, reading the results and answers of the queue it expands
// into, and handing those answers to the lamps.
#include "core/devices/dali/dali_search.h"
#include "core/model/hex_texts.h"

namespace {
constexpr int32_t kKindQueue = 3;
constexpr uint32_t kAckPending = 0xE0;  // bits 5-7 of the command word
constexpr uint32_t kIndexAssigned = 0x10;
constexpr uint32_t kQueueCmd = 0x1F;  // bits 5-13: not yet acknowledged, forward-frame queue
constexpr uint32_t kFromRecord0 = 0x8000;
constexpr uint32_t kMakroWord = 0x00C00000;
constexpr uint32_t kDefaultCmd = 0x83E0;
constexpr int32_t kAnswerRecord0 = 56;
constexpr uint32_t kOpSetShortAddress = 128;

// A short address byte has bit 0 set and bit 7 clear, such as 11 for lamp 5. Group, broadcast and
// special addresses have bit 7 set and fail the test.
bool ValidShort(uint32_t b) { return (b & 0x81) == 1; }
// Records from 32 up give 0 instead of an undefined shift, so the three masks do not track them.
uint32_t Bit(int32_t r) { return r >= 0 && r < 32 ? 1u << r : 0u; }
}  // namespace

// The index counts on from the last command word, wraps from 15 to 0 and carries bit 4 as its
// "assigned" mark. After a word ending in 0x1F the next one ends in 0x10.
uint32_t TDALISEARCH::RCFWDNewSendIndex(uint32_t nCmd, bool applyIndex) {
    const uint32_t index = (((RCFWDWriteData[0] & 0x0F) + 1) & 0x0F) | kIndexAssigned;
    nCmd = (nCmd & ~0x1Fu) | index;
    if (applyIndex) RCFWDWriteData[0] = nCmd;
    return nCmd;
}

// Address and device type are filled in from the lamp only where their bytes are zero, and not for
// macro words. A word without an assigned index gets the next one. Returns 0 and leaves the
// current command untouched when bits 5-13 do not mark an unacknowledged forward-frame queue.
uint32_t TDALISEARCH::RCFWDCreate(int32_t aLampIndex, uint32_t nCmd, uint32_t nWrDataL, uint32_t nWrDataH) {
    if (nCmd == 0) nCmd = kDefaultCmd;
    if (aLampIndex >= 0 && aLampIndex < kDaliLampGroup0 && !(nCmd & kMakroWord)) {
        const TDaliLamp& lamp = *Lamps[static_cast<size_t>(aLampIndex)];
        if (((nWrDataL >> 8) & 0xFF) == 0) nWrDataL |= static_cast<uint32_t>(lamp.GetActiveShortAddress()) << 8;
        if (((nWrDataL >> 16) & 0xFF) == 0) nWrDataL |= static_cast<uint32_t>(lamp.GetDeviceType() & 0xFF) << 16;
    }
    if (!(nCmd & kIndexAssigned)) nCmd = RCFWDNewSendIndex(nCmd, false);
    if (((nCmd >> 5) & 0x1FF) != kQueueCmd) return 0;
    RCFWDWriteData = {nCmd, nWrDataL, nWrDataH};
    // The count and masks belong to the previous queue. If they were kept, RCFWDProcess would take
    // records of the new one as already read or finished.
    RCFWDcount = 0;
    RCFWDsetMask = RCFWDfinMask = RCFWDreadBWDmask = 0;
    SetRCType(0x80 | kKindQueue, (nCmd & kFromRecord0) ? 0 : static_cast<int32_t>((nCmd >> 16) & 0x3F));
    return nCmd;
}

// The first 24 characters are 12 bytes, lowest byte of each word first: "E0830000" gives
// 0x000083E0. Anything shorter, or an invalid pair, returns 0 before the current command is
// changed.
uint32_t TDALISEARCH::RCFWDCreateByStr(int32_t aLampIndex, const std::string& nCmdStr) {
    if (nCmdStr.size() < 24) return 0;
    std::array<uint32_t, 3> w{};
    for (size_t i = 0; i < 12; ++i) {
        uint8_t b = 0;
        if (!HexPairToByte(nCmdStr, b, static_cast<int>(2 * i + 1))) return 0;
        w[i / 4] |= static_cast<uint32_t>(b) << (8 * (i % 4));
    }
    return RCFWDCreate(aLampIndex, w[0], w[1], w[2]);
}

// Completes the macro words from the lamp, then queues them through RCFWDCreate. For macros 4 and
// 5 the upper half of the data marks the groups to change.
uint32_t TDALISEARCH::RCFWDCreateMakro(int32_t aLampIndex, uint32_t nMakro, uint32_t nMakroData) {
    const uint32_t makro = nMakro & 0xFF;
    if (aLampIndex >= 0 && aLampIndex < kDaliLampGroup0) {
        const TDaliLamp& lamp = *Lamps[static_cast<size_t>(aLampIndex)];
        if (((nMakro >> 8) & 0xFF) == 0) {
            // Macro 5 aims at the address belonging to the lamp's table position, 11 for lamp 5,
            // because it moves the gear there. The other macros use the address the lamp answers
            // to now.
            const uint32_t a = makro == 5 ? static_cast<uint32_t>(aLampIndex * 2 + 1) : lamp.GetActiveShortAddress();
            nMakro |= a << 8;
        }
        if (((nMakro >> 16) & 0xFF) == 0) nMakro |= static_cast<uint32_t>(lamp.GetDeviceType() & 0xFF) << 16;
        const uint32_t wanted = lamp.GetGroups(false);
        const uint32_t diff = wanted ^ lamp.GetGroups(true);
        if ((makro == 4 || makro == 5) && diff != 0) {
            nMakroData = (nMakroData & 0xFFFF) | diff << 16;
            // The lower half says which of the marked groups are added; the rest are removed.
            // Wanted 0x0006 against 0x0003 differs in 0x0005, so the data is 0x00050004: add group
            // 2, remove group 0.
            if (makro == 4) nMakroData = (nMakroData & 0xFFFF0000) | (wanted & diff);
        }
        if (makro == 5) {
            // The wanted group: given in bits 8-12, else the lamp's first wanted group (16: none).
            uint32_t g = (nMakroData >> 8) & 0x1F;
            if (g == 0) {
                const int32_t first = TDaliLamp::Groups2Index(wanted, true);
                g = first < 0 ? 16 : static_cast<uint32_t>(first);
            }
            nMakroData = (nMakroData & ~0x1F00u) | g << 8;
            // The chosen group is marked even if it is not part of the difference, so the
            // expansion adds it again. The other marked groups become removals.
            if (g < 16 && diff != 0) nMakroData |= 1u << (16 + g);
            if ((nMakroData & 0xFF) == 0 && lamp.OldShortAddrValid()) nMakroData |= lamp.OldShortAddr;
        }
    }
    // Clears bits 25-31, which these two macros do not use, and keeps the no-mirror mark in bit
    // 24.
    if (makro == 4 || makro == 5) nMakro &= 0x01FFFFFF;
    return RCFWDCreate(aLampIndex, kRCFWDMakroCmd, nMakro, nMakroData);
}

// Picks the one thing to ask for next: the acknowledgment, then records not yet known, then
// results and answers in blocks of eight. Returns kRCFWDDone once nothing is outstanding. With
// aSend false it only reports the choice.
uint32_t TDALISEARCH::RCFWDProcess(bool aSend) {
    if (RCType != kKindQueue) return kRCFWDDone;
    if ((RCFWDWriteData[0] & kAckPending) == kAckPending) {
        // Not acknowledged yet: (re)sent on every free step.
        if (aSend) SendCmdExt(12, RCFWDWriteData.data(), 2);
        return RCFWDWriteData[0];
    }
    const int32_t count = RCFWDcount < RCFWDGetMaskSize() ? RCFWDcount : RCFWDGetMaskSize();
    // Shifting a 32-bit value by 32 is undefined, so a full queue gets its mask directly.
    const uint32_t m = count >= 32 ? 0xFFFFFFFFu : (1u << count) - 1;
    int32_t selector = -1;
    const uint32_t unread = m & ~RCFWDsetMask;
    if (unread) {
        for (int32_t r = 0; r < 32 && selector < 0; ++r)
            if (unread & Bit(r)) selector = r;
    } else {
        const uint32_t unfinished = m & ~RCFWDfinMask;
        const uint32_t noAnswer = m & RCFWDfinMask & ~RCFWDreadBWDmask;
        for (int32_t k = 0; k < 4 && selector < 0; ++k) {
            const uint32_t block = 0xFFu << (8 * k);
            // Selector 0x80 + 8k asks for the results of eight records and 56 + k for their
            // answers. With 12 finished records and only record 9 unanswered, the selector is 57.
            // A queue of one record reads record 0 itself, which holds both.
            if (unfinished & block) selector = count == 1 ? 0 : 0x80 + 8 * k;
            else if (noAnswer & block) selector = count == 1 ? 0 : kAnswerRecord0 + k;
        }
    }
    if (selector < 0) return kRCFWDDone;
    const uint32_t cmd = (0x10 | (RCFWDWriteData[0] & 0x0F)) << 24 | static_cast<uint32_t>(selector);
    if (aSend) SendDriverCmd(cmd, false);
    return cmd;
}

void TDALISEARCH::RCFWDReceive(int32_t MultiCRI, uint32_t RCRecLow, uint32_t RCRecHigh) {
    const int32_t code = MultiCRI & 0xFF;
    uint32_t& w0 = RCFWDWriteData[0];
    if ((w0 & kAckPending) == kAckPending) {
        // The reply counts as the acknowledgment only if it is for the record named in the command
        // word's top byte. Clearing bits 5-7 stops the resending. The mirror is then built before
        // the same reply is evaluated below, since that needs RCFWDcount.
        if (code != static_cast<int32_t>(w0 >> 24)) return;  // the queue is not the driver's yet
        w0 &= ~kAckPending;
        RCFWDAfterWriteMakro(code < kRCFWDRecords ? code : 0);
    }
    if (code >= kAnswerRecord0 && code < kRCacheRecords) {
        for (int32_t i = 0; i < 8; ++i) {
            const int32_t r = 8 * (code - kAnswerRecord0) + i;
            if (r >= RCFWDcount) break;
            const uint32_t word = i < 4 ? RCRecLow : RCRecHigh;
            RCFWDReceiveFin(r, 0, static_cast<int32_t>((word >> (8 * (i % 4))) & 0xFF));
        }
    } else if (code < kAnswerRecord0) {
        if (RCRecLow == 0 && RCRecHigh == 0) {
            // An empty record marks the end of the queue, so the count shrinks to it. This ends
            // the reading of a macro whose expansion is not mirrored and which starts with the
            // largest count.
            if (code < RCFWDcount) RCFWDcount = code;
            return;
        }
        RCFWDsetMask |= Bit(code);
        const uint32_t result = (RCRecHigh >> 12) & 0x0F;
        if (result) RCFWDReceiveFin(code, result << 4, (result & kRCFWDBackward) ? static_cast<int32_t>(RCRecHigh & 0xFF) : -1);
    } else if (code >= 128 && code < 192) {
        for (int32_t i = 0; i < 8; ++i) {
            const uint32_t word = i < 4 ? RCRecLow : RCRecHigh;
            RCFWDReceiveFin(code - 128 + i, (word >> (8 * (i % 4))) & 0xF0, -1);
        }
    }
}

// Result and answer may come in separate replies and in either order. The result is stored first,
// and the answer is passed on only when both are there. An answer arriving before its result is
// dropped and asked for again.
void TDALISEARCH::RCFWDReceiveFin(int32_t aRecIndex, uint32_t BWDResult, int32_t a) {
    if (aRecIndex < 0 || aRecIndex >= kRCFWDRecords || aRecIndex >= RCFWDcount) return;
    TRCRecord& rec = RCache[static_cast<size_t>(aRecIndex)];
    if (BWDResult > 15) {
        const uint32_t result = (BWDResult >> 4) & 0x0F;
        rec.high = (rec.high & ~0xF000u) | result << 12;
        rec.low = (rec.low & 0x0FFFFFFF) | result << 28;
        RCFWDfinMask |= Bit(aRecIndex);
        // No usable answer will follow these results, so 0 stands in for it and closes the record
        // without another read.
        if ((result & (kRCFWDNoAnswer | kRCFWDBusError)) && a < 0) a = 0;
    }
    const uint32_t result = rec.low >> 28;
    if (result == 0 || a < 0) return;
    if (aRecIndex < 32 && (RCFWDreadBWDmask & Bit(aRecIndex))) return;  // handed once
    if ((rec.high & 0xFF) == 0) rec.high |= static_cast<uint32_t>(a & 0xFF);
    // The answer is also kept in the cache's answer records: record 10 goes to cache record 57,
    // bits 16-23 of the low word.
    TRCRecord& answers = RCache[static_cast<size_t>(kAnswerRecord0 + aRecIndex / 8)];
    const int32_t at = aRecIndex % 8;
    uint32_t& word = at < 4 ? answers.low : answers.high;
    const uint32_t shift = 8 * static_cast<uint32_t>(at % 4);
    word = (word & ~(0xFFu << shift)) | static_cast<uint32_t>(a & 0xFF) << shift;
    RCFWDreadBWDmask |= Bit(aRecIndex);

    if (rec.low & kRCFWD24Bit) return;
    const uint32_t addr = (rec.low >> 8) & 0xFF;
    const uint32_t op = rec.low & 0xFF;
    if (!ValidShort(addr)) return;  // groups, broadcast, special commands and arc levels
    const uint32_t dtr0 = (rec.high >> 16) & 0xFF;
    if (op == kOpSetShortAddress && (rec.low & kRCFWDDtr)) {
        // DTR0 holds the new address and addr the old one. The lamp at the new position is
        // completed only if it was waiting for exactly this old address.
        if (ValidShort(dtr0) && Lamps[dtr0 >> 1]->OldShortAddr == addr) LampWriteSAFin(static_cast<int32_t>(dtr0 >> 1));
        return;
    }
    // A write carries the query that reads its value back; its answer is that query's.
    const uint32_t paired = (rec.low & kRCFWDDtr) && !(rec.low & kRCFWDAnswer) ? (rec.high >> 24) & 0xFF : 0;
    StoreAnswer(static_cast<int32_t>(addr >> 1), static_cast<int32_t>(paired ? paired : op), static_cast<int32_t>(result * 16), a);
}
