// What the developer pages show of the commissioning engine: the lamp table and the mirror of
// the driver's record cache, as grid texts.
#include "core/devices/dali/dali_engine_grids.h"

#include "core/devices/dali/dali_address_texts.h"
#include "core/devices/dali/dali_search.h"
#include "core/model/hex_texts.h"
#include "core/platform/date_time_text.h"

namespace {

// These are the values of RCType that RCShowInGrid can decode. The two words of a record carry
// different fields under each kind, so a record is only readable together with the RCType in
// force. With another kind, such as the flashing kind 4, the description column stays empty.
constexpr int32_t kKindSearch = 1;
constexpr int32_t kKindShort = 2;
constexpr int32_t kKindQueue = 3;
// Must equal the number of fixed rows RCShowInGrid fills before the records, since it sizes the
// grid and offsets each record row.
constexpr size_t kCacheHeadRows = 3;

std::string Hex(uint32_t v, int digits) { return IntToHexStrAnsi(v, digits); }

// A short-address byte has bit 0 set and bit 7 clear, with the slot in bits 1-6: 0x07 is slot 3,
// 0x7F is slot 63. The mask value 0xFF fails because of bit 7, and 0x00 because of bit 0.
bool ValidShort(uint32_t b) { return (b & 0x81) == 1; }

std::string GroupsText(uint16_t mask) {
    std::string text;
    DaliGroupMaskToText(mask, true, true, text);
    return text;
}

// LampsToGrid uses this as the header of its MB2 column, so the state shows without a row of its
// own. Values outside -1 to 4 give "MB2:?".
std::string Mem6StatusText(int32_t status) {
    switch (status) {
    case 0: return "MB2:LASTSAVE";
    case 1: return "MB2:Reading";
    case 2: return "MB2:Read";
    case 3: return "MB2:Change";
    case 4: return "MB2:Writting";
    case -1: return "MB2:Init";
    default: return "MB2:?";
    }
}

// A short-address byte with its slot, " (!!!)" for a byte that is none.
std::string ShortText(uint32_t b, const char* invalid) {
    return "0x" + Hex(b, 2) + (ValidShort(b) ? " (A" + std::to_string(b >> 1) + ")" : invalid);
}

// Kind 1: the random address, the gear's short address and the one assigned to it.
std::string SearchRecordText(uint32_t low, uint32_t high) {
    std::string text = "SA=0x" + Hex(low & 0xFFFFFF, 6);
    const uint32_t sa = low >> 24;
    // 0xFF is tested first because ValidShort rejects it too, and it would otherwise be marked "
    // (!!!)" like a malformed byte.
    text += sa == 0xFF ? ", SHORT= (MASK)" : ", SHORT=" + ShortText(sa, " (!!!)");
    const uint32_t assigned = high >> 24;
    // An assigned byte of 0xFF adds nothing to the text. A valid one such as 0x0B gives " <<0x0B
    // (A5)", and other values, 0x00 included, are marked.
    if (ValidShort(assigned)) text += " <<" + ShortText(assigned, "");
    else if (assigned != 0xFF) text += " <<0x" + Hex(assigned, 2) + "(!!!)";
    return text;
}

// Kind 2: what the driver read from one short address.
std::string ShortRecordText(uint32_t low, uint32_t high) {
    constexpr uint32_t kPresent = 1u << 23;
    constexpr uint32_t kComplete = 1u << 22;
    constexpr uint32_t kErrorMark = 1u << 31;
    std::string text;
    if (low & kPresent) text += "[Used]";
    // The error code in bits 24-30 of the high word is looked at only while the complete bit is
    // clear, so "[Rd]" and "[Err..]" never appear together.
    if (low & kComplete) text += "[Rd]";
    else if (high & kErrorMark) text += "[Err" + Hex((high >> 24) & 0x7F, 2) + "]";
    const uint32_t type = (low >> 16) & 0x0F;
    // The type field has four bits, and its values 14 and 15 are left out of the text.
    if (type < 14) text += "DT" + std::to_string(type) + ",";
    if (((low >> 20) & 3) == 1) text += "LIN,";
    return text + "Gr:" + Hex(low & 0xFFFF, 4) + ",";
}

// Takes the result from the top four bits of the low word and the answer from the high word.
// Result 0 means the frame still waits, so no answer byte is printed.
std::string ResultText(uint32_t result, uint32_t high) {
    const std::string answer = Hex(high & 0xFF, 2) + "); ";
    switch (result) {
    case 0: return ">>WAIT; ";
    case kRCFWDNoAnswer: return "<<NOBWD(0x" + answer;
    case kRCFWDBackward: return "<<BWD(0x" + answer;
    case kRCFWDCollision: return "<<COLL(0x" + answer;
    case kRCFWDBusError: return "<<BUSERR(0x" + answer;
    default: return "<<??" "?(0x" + Hex(high & 0xFFFF, 4) + "); ";
    }
}

// Kind 3: a forward frame of the queue with its result.
std::string QueueRecordText(uint32_t low, uint32_t high) {
    // Without this test an all-zero record would be printed as a waiting frame.
    if (low == 0 && high == 0) return "";
    const bool frame24 = (low & kRCFWD24Bit) != 0;
    std::string text;
    if (frame24) {
        std::string address;
        DaliFwd24AddrToText(low & 0xFFFFFF, address);
        text = "[" + address + "]";
    } else {
        text = "[" + DaliAddrByteToText((low >> 8) & 0xFF) + "]";
        // Bits 16-23 hold a device type only beside a 16-bit frame. In a 24-bit frame they are
        // part of the frame itself.
        if (const uint32_t type = (low >> 16) & 0xFF) text += "DT" + std::to_string(type) + ";";
    }
    text += ResultText(low >> 28, high);
    if (low & kRCFWDDtr) {
        if (!frame24) {
            text += "DTR=0x" + Hex((high >> 16) & 0xFF, 2) + ";";
        } else {
            const uint32_t frame = low & 0xFFFF;
            // A 24-bit frame carries two DTR bytes in the upper half of the high word. The four
            // frames 0xFE19 to 0xFE1C label that pair DTR2,1 and the others DTR1,0.
            text += (frame >= 0xFE19 && frame <= 0xFE1C ? "DTR2,1=0x" : "DTR1,0=0x") + Hex(high >> 16, 4) + ";";
        }
    }
    text += frame24 ? "FWD=0x" + Hex(low & 0xFFFFFF, 6) + ";" : "FWD=0x" + Hex(low & 0xFFFF, 4) + ";";
    // Limited to 16-bit frames because with a 24-bit frame the top byte can be half of the DTR
    // pair printed above.
    if (!frame24 && (high >> 24) != 0) text += "B1Q=0x" + Hex(high >> 24, 2) + ";";
    return text;
}

// Lists the bytes from the lowest up, low word first: low 0x04030201 starts the text with
// "01,02,03,04". The neighbouring Data column prints the same record as one number, highest digit
// first.
std::string RecordBytesText(uint32_t low, uint32_t high) {
    std::string text;
    for (int i = 0; i < 8; ++i) {
        const uint32_t word = i < 4 ? low : high;
        if (i > 0) text += ",";
        text += Hex((word >> (8 * (i % 4))) & 0xFF, 2);
    }
    return text;
}

}  // namespace

void TDALISEARCH::LampsToGrid(TDaliGridText& aGrid, int32_t) {
    aGrid.Reset(6, kDaliLampCount);
    aGrid.headers = {"No.", "SA", "CfgState", "Group/RdGroup", "MB2", "Description"};
    aGrid.widths = {30, 140, 100, 150, 150, 200};
    // Runs before Mem6Status is read for the header, so keep this order.
    DaliACMB2->AnalyseMem6();
    aGrid.headers[4] = Mem6StatusText(DaliACMB2->Mem6Status);
    for (int32_t n = 0; n < kDaliLampCount; ++n) {
        const TDaliLamp& lamp = *Lamps[static_cast<size_t>(n)];
        std::vector<std::string>& row = aGrid.rows[static_cast<size_t>(n)];
        row[0] = std::to_string(n);
        std::string sa = "0x" + Hex(lamp.ShortAddr, 2);
        if (lamp.ShortAddr != 0) sa += " " + DaliAddrByteToText(lamp.ShortAddr);
        // Example: if lamp 5 has the old address byte 0x07, its old slot is 3. Row 3, when
        // vacated, then gets " (A5)", while row 5 itself shows "<<0x07 A3".
        if (lamp.ShortAddr == 0xFF)  // vacated: the gear that moves away from here
            for (int32_t j = 0; j < kDaliLampGroup0; ++j) {
                const TDaliLamp& other = *Lamps[static_cast<size_t>(j)];
                if (other.OldShortAddrValid() && (other.OldShortAddr >> 1) == n) sa += " (A" + std::to_string(j) + ")";
            }
        if (lamp.OldShortAddrValid())
            sa += "<<0x" + Hex(lamp.OldShortAddr, 2) + " A" + std::to_string(lamp.OldShortAddr >> 1);
        row[1] = sa;
        row[2] = TDaliLamp::StateGridText(lamp.ConfigState);
        if (lamp.BWDCollCount > 0) row[2] += " (" + std::to_string(lamp.BWDCollCount) + ")";
        row[3] = GroupsText(lamp.GetGroups(false)) + " / " + GroupsText(lamp.GetGroups(true));
        row[4] = TDALIAC::GetCGConfigString(lamp.MB2CGConfig, 50);
        row[5] = lamp.Name;
    }
}

void TDALISEARCH::RCShowInGrid(TDaliGridText& aGrid) const {
    aGrid.Reset(4, kCacheHeadRows + kRCacheRecords);
    aGrid.headers = {"", "Data0-Data7[]", "Data", "Popis[]"};
    aGrid.widths = {30, 180, 150, kGridRestWidth};
    // Each braced list replaces the whole row, so it must keep as many texts as there are headers.
    aGrid.rows[0] = {"RCFlash", "FlashingState: 0x" + Hex(RCFlash_FlashingState, 8),
                     "0x" + Hex(RCFlashData[2], 8) + Hex(RCFlashData[1], 8), "Time: " + DottedDateTimeText(RCFlashTime)};
    aGrid.rows[1] = {"Spec", "RCSpecType: " + Hex(static_cast<uint32_t>(RCSpecType), 2),
                     "0x" + Hex(RCSpecData[1], 8) + Hex(RCSpecData[0], 8), "Time: " + DottedDateTimeText(RCSpecTime)};
    aGrid.rows[2] = {"RCache", "RCType: " + Hex(static_cast<uint32_t>(RCType), 2), "RecRead: " + std::to_string(RCRecRead),
                     "Time: " + DottedDateTimeText(RCLastRecTime)};
    for (int32_t n = 0; n < kRCacheRecords; ++n) {
        const TRCRecord& r = RCache[static_cast<size_t>(n)];
        std::vector<std::string>& row = aGrid.rows[kCacheHeadRows + static_cast<size_t>(n)];
        row[0] = std::to_string(n);
        row[1] = RecordBytesText(r.low, r.high);
        row[2] = "0x" + Hex(r.high, 8) + Hex(r.low, 8);
        // The default case relies on Reset having left the cell empty.
        switch (RCType) {
        case kKindSearch: row[3] = SearchRecordText(r.low, r.high); break;
        case kKindShort: row[3] = ShortRecordText(r.low, r.high); break;
        case kKindQueue: row[3] = QueueRecordText(r.low, r.high); break;
        default: break;
        }
    }
}
