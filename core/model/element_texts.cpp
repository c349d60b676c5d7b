// Diagnostic and status texts of a device: service connection state, developer dump,
// dialog caption, short base-memory diagnosis and service-memory status.
#include <cstdio>

#include "core/model/element.h"
#include "core/model/element_class_names.h"
#include "core/model/servis_mem.h"
#include "core/model/diag_words.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/mem_read_faults.h"
#include "core/model/memory_image.h"
#include "core/model/mode_flags.h"
#include "core/model/program_context.h"
#include "core/model/rssi_texts.h"
#include "core/model/time_codes.h"

namespace {

// Text of a diagnostic word, as the short base-memory text shows it.
std::string DiagWordText(int32_t kind, int32_t word) {
    double value = 0;
    std::string text;
    DiagWordToStr(kind, word, value, text, false);
    return text;
}

std::string Hex(uint32_t v, int digits) { return IntToHexStrAnsi(v, digits); }

// The remainder keeps a value from 0 up to two digits, so 7 becomes "07" and 107 also becomes
// "07".
std::string TwoDigits(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v % 100);
    return buf;
}

std::string TimeText(const CalendarTime& c) {
    return TwoDigits(c.hour) + ":" + TwoDigits(c.minute) + ":" + TwoDigits(c.second);
}

std::string DateTimeText(TDateTime t) {
    const CalendarTime c = DateTimeToCalendar(t);
    return std::to_string(c.day) + "." + std::to_string(c.month) + "." + std::to_string(c.year) + " " + TimeText(c);
}

// Up to maxDataLen bytes as hex, ".." when there are more.
std::string DataDump(const std::vector<uint8_t>& bytes, int32_t maxDataLen) {
    std::string s;
    // A negative limit counts as 0. With a limit of 2, the bytes 0A 1B 2C give "0A1B.."; with 0,
    // non-empty data gives just "..".
    const size_t n = std::min(bytes.size(), static_cast<size_t>(std::max(maxDataLen, 0)));
    for (size_t i = 0; i < n; ++i) s += Hex(bytes[i], 2);
    if (bytes.size() > n) s += "..";
    return s;
}

// Indexed by the record's State, so the order matters; the dump checks for 0-6 before looking
// here.
const char* const kTxRecTags[] = {"[FREE]", "[DELE]", "[NEWx]", "[READ]", "[EDIT]", "[TOWR]", "[TOER]"};

std::string CMDIModeText(int32_t mode) {
    switch (mode) {
    case 0: return "0=Normal";
    case 1: return "1=Control";
    case 2: return "2=Battery";
    case 3: return "3=TxOnly";
    default: return std::to_string(mode);
    }
}

}  // namespace

// The low four mode bits select which groups of states produce text: 1 errors, 2 connected, 4 off,
// 8 login and logout. Bit 0x100 adds error details, 0x1000 puts "!!" around errors, and 0x8000 and
// 0x4000 add a blank before and after. A negative mode asks for all groups with error marks.
std::string TTOLKElement::GetCMDIStateString(int32_t mode) {
    if (mode < 0) mode = 0x100F;
    // Only devices in the normal mode have a session to describe.
    if (CMDIMode != 0) return {};
    struct Row {
        int32_t bit;
        const char* key;
        bool error;
        int32_t detail;  // state whose error detail is shown with bit $100, -1 none
    };
    // The null key stands for a state without a row below, which then yields an empty text.
    Row row{0, nullptr, false, -1};
    switch (CMDIState) {
    case stCMDIOff: row = {0x4, " Disconnect", false, -1}; break;
    case stCMDILogin: row = {0x8, " Login now", false, -1}; break;
    case stCMDILogout: row = {0x8, " Logout now", false, -1}; break;
    case stCMDIConnect: row = {0x2, " Connect", false, -1}; break;
    case stCMDILost: row = {0x1, " Not responding", true, -1}; break;
    case stCMDINoBaseID: row = {0x1, " Invalid ID", true, stCMDINoBaseID}; break;
    case stCMDIDeviceLock: row = {0x1, " Device is locked now", true, stCMDIDeviceLock}; break;
    case stCMDIActiveMenu: row = {0x1, " Menu is active now", true, -1}; break;
    case stCMDIBadPass: row = {0x1, " Invalid password", true, -1}; break;
    case stCMDINotRead: row = {0x1, "MemRead/NotRead", true, -1}; break;
    case stCMDINotWritten: row = {0x1, "MemRead/NotWritten", true, -1}; break;
    }
    if (!row.key || !(mode & row.bit)) return {};
    std::string text = LngText(nullptr, row.key);
    if (TransferFailed(CMDIState)) {
        // Which memories and why come from the memories themselves; a session that failed to
        // write tells the memories it left unread too.
        text = " " + text;
        if (mode & 0x100) {
            // A failed write lists the write faults first and then, under their own label, the
            // memories left unread. After a failed read the first list already holds the read
            // faults, so the second stays empty.
            const bool notWritten = CMDIState == stCMDINotWritten;
            if (const std::string faults = notWritten ? MemWriteFaultsText(*this) : MemReadFaultsText(*this);
                !faults.empty())
                text += ": " + faults;
            if (const std::string unread = notWritten ? MemReadFaultsText(*this) : std::string(); !unread.empty())
                text += "; " + LngText(nullptr, "MemRead/NotRead") + ": " + unread;
        }
    }
    if (row.detail >= 0 && (mode & 0x100)) text += " (#" + CMDIErrDataGet(row.detail) + ")";
    // Leaving here when the text is empty keeps the marks and blanks from being put around
    // nothing.
    if (text.empty()) return text;
    // The marks go on before the outer blanks, so the blanks end up outside them.
    if (row.error && (mode & 0x1000)) text = "!!" + text + "!!";
    if (mode & 0x8000) text = " " + text;
    if (mode & 0x4000) text += " ";
    return text;
}

// Builds the dump in sections: the heading, the session, memories, channels, transmitter records,
// family-specific configuration and the last SDR bytes. The lengths limit what is printed, not the
// counts shown next to the data.
std::string TTOLKElement::GetDebugStatusString(int32_t maxDataLen, int32_t maxTxRecCount, int32_t /*maxSubChCount*/) {
    static const std::string eol = "\r\n";
    std::string s = Hex(static_cast<uint32_t>(ID), 6) + ":" +
                    ElementClassTypeToStr(ElementClassType, true) + ":" +
                    CMDIModeText(CMDIMode) + ":Array=" + Hex(static_cast<uint32_t>(ArrayIdent), 4) + ":" +
                    std::to_string(IDNum) + "xID," + std::to_string(ObjNum) + "xOBJ," + std::string(71, '-') + eol;
    // Mode 0x130F selects every group of states together with error details and marks.
    s += "CMDIState=" + std::to_string(CMDIState) + "," + GetCMDIStateString(0x130F) + eol;
    if (RealID() > 0 || !RealDeviceName().empty())
        s += "RealID=" + Hex(static_cast<uint32_t>(RealID()), 6) + ", RealDeviceName=" + RealDeviceName() + eol;
    const TDateTime now = Ctx().clock().Now();
    for (int32_t id = 0; id <= 9; ++id) {
        const TTOLKMem* m = GetMemP(id);
        // Memories the device lacks, and those with state 0 and no bytes, are left out.
        if (!m || (m->State == 0 && m->Mem.empty())) continue;
        s += "MEM" + std::to_string(id) + MemDebugName(id) + ":0x" + Hex(static_cast<uint32_t>(m->Length), 4) + "/" +
             Hex(static_cast<uint32_t>(m->DataSize), 1) + ",S=" + std::to_string(m->State) + " " +
             TolkMemStateToStr(m->State);
        // A read less than half a day old shows just the time; an older one gets the date as well.
        if (m->ReadDate != 0)
            s += ", RDT=" + (now - m->ReadDate < 0.5 ? TimeText(DateTimeToCalendar(m->ReadDate))
                                                     : DateTimeText(m->ReadDate));
        if (maxDataLen > 0) s += ", D=" + DataDump(m->Mem, maxDataLen);
        s += eol;
    }
    for (const TTOLKObject* o = Objects.get(); o; o = o->Next()) {
        s += "OBJ" + std::to_string(o->Index) + "[id " + Hex(static_cast<uint32_t>(o->ID), 6) + "], OT=0x" +
             Hex(static_cast<uint32_t>(o->ObjType), 2) + ", CFG=" + std::to_string(o->MemConfigState) + " " +
             TolkMemStateToStr(o->MemConfigState) + ", D[" + std::to_string(o->MemConfig.size()) +
             "]=" + DataDump(o->MemConfig, maxDataLen) + ", ST=" + std::to_string(o->MemStateState) + " " +
             TolkMemStateToStr(o->MemStateState) + ", D[" + std::to_string(o->MemState.size()) +
             "]=" + DataDump(o->MemState, maxDataLen);
        // The command bytes are printed only in these two states. Unlike DataDump, this loop adds
        // no ".." when it cuts them short; the full count stands in the brackets.
        if (o->MemStateState == 64 || o->MemStateState == 32) {
            const size_t n = std::min(o->CMD.size(), static_cast<size_t>(std::max(maxDataLen, 0)));
            s += ", C[" + std::to_string(o->CMD.size()) + "]=";
            for (size_t i = 0; i < n; ++i) s += Hex(o->CMD[i], 2);
        }
        s += eol;
    }
    int32_t count = 0;
    // Records are printed in list order until maxTxRecCount is reached, so a limit of zero or less
    // prints none.
    for (const TTOLKTxRec* r = PrvniTx.get(); r && count < maxTxRecCount; r = r->Next(), ++count) {
        // The record number is its address divided by 16: address 0x0030 is shown as TR3.
        s += "TR" + std::to_string(r->Adresa / 16) + " A=" + Hex(static_cast<uint32_t>(r->Adresa), 4) + "/" +
             std::to_string(r->Delka) + ", S=" + std::to_string(r->State) +
             (r->State >= 0 && r->State <= 6 ? kTxRecTags[r->State] : "");
        s += r->InDevice < 0 ? ", InD=none" : ", InD=" + Hex(static_cast<uint32_t>(r->InDevice), 4);
        s += ", D= ";
        // The smaller of the limit and the record's own length applies, and a negative limit
        // prints nothing.
        for (int32_t i = 0; i < std::min(maxDataLen, r->Delka); ++i) s += Hex(r->GetRecData(i, 0xFF), 2);
        s += eol;
    }
    const std::string cfg = GetDebugCFGMEMString();
    if (!cfg.empty()) s += "CFGMEM >> " + cfg + eol;
    // These bytes come from RssiAdd or RssiImport and are printed in full, whatever maxDataLen
    // says.
    if (!LastSDRData.empty()) {
        s += "LastSDR: " + DateTimeText(LastSDRTime) + ", SDR=";
        for (uint8_t b : LastSDRData) s += Hex(b, 2);
        s += eol;
    }
    return s;
}

std::string TTOLKElement::GetFormCaption(const LanguageDocument* nXmlDoc, const std::string& nTextKey,
                                         bool bElementType, bool bElementName, bool bDevID, const std::string& sSep) {
    std::string key = nTextKey;
    std::string sep = sSep;
    std::string text;
    if (!key.empty() && key[0] == '%') {
        if (key == "%cfg") {
            key = "Config/Setting";
            sep = " - ";
            bElementType = true;
            bElementName = false;
            bDevID = true;
        } else {
            text = " ???" + key;
            key.clear();
        }
    }
    if (!key.empty()) text = LngGetText(nXmlDoc, key);
    // The separator follows only a heading that has text, so a missing one leaves no stray dash at
    // the front.
    if (!text.empty()) text += sep;
    if (bElementType) text += Nazev(63, false, false, false);
    // A device without a name of its own shows no empty " > " after its type.
    if (const std::string name = bElementName ? Nazev(-1, false, false, false) : std::string(); !name.empty()) {
        if (bElementType) text += " > ";
        text += name;
    }
    if (bDevID) text += " (ID:" + Hex(static_cast<uint32_t>(ID), 6) + ")";
    return text;
}

// Mode bit 1 puts "/" between the parts, 2 adds the brackets, 4 the diagnostic words, 0x10 the
// running time and 0x20 the RTH correction. Without bit 1 the parts follow each other directly.
std::string TTOLKElement::BMGetDiagDataString(int32_t aMode) {
    const std::string sep = (aMode & 1) ? "/" : "";
    const std::vector<uint8_t>& b = MemBase.Mem;
    std::string s;
    // Byte 21 is the highest one read in this block, so a shorter image skips the whole block,
    // brackets included.
    if (b.size() > 21) {
        if (aMode & 2) s += " [";
        if (aMode & 4) {
            s += b[16] == 9 && (FWAbleFnc & 0xC08000) ? "G9b" : "G" + std::to_string(b[16]);
            // Byte 17 holds tenths of a volt: 33 is shown as "3,3V". Values up to 7 are not shown.
            if (b[17] > 7) s += sep + std::to_string(b[17] / 10) + "," + std::to_string(b[17] % 10) + "V";
            // The top bit of the first byte tells whether a word is present. The whole word is
            // passed both as kind and as value, so bytes 90 01 are looked up as 0x9001.
            if (b[8] & 0x80) {
                const int32_t word = (b[8] << 8) | b[9];
                s += sep + DiagWordText(word, word);
            }
            // Above 10 in byte 16, byte 10 alone is the value, under the fixed kind 0x9000, and
            // zero means nothing to show. Otherwise bytes 10 and 11 form a word with the same
            // presence bit as above.
            if (b[16] > 10) {
                if (b[10] != 0) s += sep + DiagWordText(0x9000, b[10]);
            } else if (b[10] & 0x80) {
                const int32_t word = (b[10] << 8) | b[11];
                s += sep + DiagWordText(word, word);
            }
        }
        if (aMode & 0x10) {
            // The count is 24 bits, high byte first. All ones is shown as a lower bound instead of
            // being converted to a duration.
            const int64_t run = (b[19] << 16) | (b[20] << 8) | b[21];
            s += sep + "Run: " + (run == 0xFFFFFF ? std::string(">18d") : TenthsToDurationText(run, true, 2));
            // The start counter needs the debugging functions on and a service memory that has
            // really been read.
            if (DbgFcnOn() && MemServis.State == msRead) s += "," + TTOLKServisMem(this).GetStartCounterString(1);
        }
        if (aMode & 2) s += "]";
    }
    // Checked apart from the block above because it needs byte 36; it also lands outside the
    // brackets.
    if ((aMode & 0x20) && b.size() > 36 && b[36] != 0) s += " RTH" + RssiCorrectionText(b[36], true);
    return s;
}

// The steps run from 0, not available, through 1, no bytes yet, and 2, bytes present but not in
// the read state, to 3 and 4, read without and with a date. Bit 0x80 of base byte 0 must be set,
// so the base memory has to be loaded first.
int32_t TTOLKElement::ServisMemAble() const {
    if (!IsRCSupports() || MemBase.Mem.empty() || !(MemBase.Mem[0] & 0x80)) return 0;
    if (MemServis.Mem.empty()) return 1;
    if (MemServis.State != msRead) return 2;
    return MemServis.ReadDate == 0 ? 3 : 4;
}

std::string TTOLKElement::ServisMemGetString(int32_t aMode) {
    return TTOLKServisMem(this).GetStatusString(aMode);
}
