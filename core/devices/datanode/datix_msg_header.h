#pragma once
#include <array>
#include <cstdint>

class TTOLKCfgRecord;

// Header data of a message template. The bytes the program does not know (past H6 of a
// transmit template, past H1 of a receive template) are kept as stored.
inline constexpr int32_t kDatixMsgHeaderBytes = 14;
using TDatixMsgHeader = std::array<uint8_t, kDatixMsgHeaderBytes>;

// Header bytes of a transmit template and their encodings.
enum TDatixTxHeaderField : int32_t {
    dtxCount = 0,       // H0: sent value + 1 times (1 to 256)
    dtxPause = 1,       // H1: milliseconds 1 to 255; 0 none
    dtxSendDelay = 2,   // H2: send delay in tenths of a second 1 to 254; 0 none; 255 = 25.5 s
    dtxSendCount = 3,   // H3: send count value + 1 for 0 to 254; 255 has no count of its own
    dtxRepeatTime = 4,  // H4: repeat time in tenths of a second 1 to 254; 0 none; 255 = 25.5 s
    dtxTenths = 5,      // H5: tenths of a second 1 to 255; 0 none
    dtxPlain = 6,       // H6: a plain number 0 to 255
};
inline constexpr int32_t kDatixTxHeaderFields = 7;

// The header data bytes of a template; a byte the record does not store reads as 0.
TDatixMsgHeader DatixReadMsgHeader(const TTOLKCfgRecord& rec);
// Stores the header up to its last non-zero byte (header length = that count + 1; only the
// header byte when all are zero). False, and the record unchanged, when the record would
// pass the record length limit.
bool DatixWriteMsgHeader(TTOLKCfgRecord& rec, const TDatixMsgHeader& header);

// Receive filter (header bytes H0 and H1 of a receive template): the template applies
// after either of two transmit templates has been sent; 0 is none, both 0 always.
struct TDatixRxFilter {
    uint8_t AfterTxMsg1 = 0;
    uint8_t AfterTxMsg2 = 0;

    bool Always() const { return AfterTxMsg1 == 0 && AfterTxMsg2 == 0; }
    static TDatixRxFilter FromRecord(const TTOLKCfgRecord& rec);
    // Writes the two bytes and leaves the rest of the header as it was.
    bool StoreTo(TTOLKCfgRecord& rec) const;
};
