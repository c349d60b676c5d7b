/*
 * Keeps one configuration record as a length byte, a header byte, further header bytes and data,
 * and turns the data into text and back. The header byte holds the header length in bits 0-3
 * (itself included), the type in bits 4-6 and the disable flag in bit 7. The setters that resize a
 * part also update iRecLen, which counts the whole record with its own byte, and StoredBytes
 * relies on it for the final image. Records form a chain in which each owns its successor through
 * Dalsi.
 */
#include "core/model/cfg_record.h"

#include <algorithm>

#include "core/model/hex_texts.h"
#include "core/model/program_context.h"
#include "core/platform/code_page.h"

namespace {

// Signed on purpose: for vectors shorter than four bytes `Size(bytes) - 4` goes negative and the
// range checks below fail, where an unsigned size would wrap around.
int32_t Size(const std::vector<uint8_t>& v) { return static_cast<int32_t>(v.size()); }

// Bytes 01 02 03 04 read as 0x01020304 with firstMSB and as 0x04030201 without. All four must lie
// inside the vector, otherwise the default comes back.
int32_t GetInt32(const std::vector<uint8_t>& bytes, int32_t index, bool firstMSB, int32_t defaultResult) {
    if (index < 0 || index > Size(bytes) - 4) return defaultResult;
    uint32_t v = 0;
    for (int32_t i = 0; i < 4; ++i) {
        const uint32_t b = bytes[static_cast<size_t>(index + i)];
        v |= firstMSB ? b << (8 * (3 - i)) : b << (8 * i);
    }
    return static_cast<int32_t>(v);
}

void SetInt32(std::vector<uint8_t>& bytes, int32_t index, bool firstMSB, int32_t value) {
    if (index < 0 || index > Size(bytes) - 4) return;
    const auto v = static_cast<uint32_t>(value);
    for (int32_t i = 0; i < 4; ++i) {
        const int shift = firstMSB ? 8 * (3 - i) : 8 * i;
        bytes[static_cast<size_t>(index + i)] = static_cast<uint8_t>(v >> shift);
    }
}

// The bytes as 8-bit characters, a zero byte as "\0".
std::string AsciiText(std::span<const uint8_t> data) {
    std::string s;
    for (uint8_t b : data) {
        if (b == 0) s += "\\0";
        else s += static_cast<char>(b);
    }
    return s;
}

// Backslashes are doubled so that a real one can't be mistaken for the start of an escape. Bytes
// 128 to 254 pass unchanged, because the caller converts them from the code page afterwards.
std::string EscapedText(std::span<const uint8_t> data) {
    static constexpr const char* kNamed[] = {"\\b", "\\t", "\\n", "\\v", "\\f", "\\r"};
    std::string s;
    for (uint8_t b : data) {
        if (b >= 8 && b <= 13) s += kNamed[b - 8];
        else if (b == '\\') s += "\\\\";
        else if (b < 32 || b == 255) s += "\\x" + ByteToHex2(b);
        else s += static_cast<char>(b);
    }
    return s;
}

// Two-digit hexadecimal separated by blanks; with macros, "%" format specifiers stand as characters.
std::string HexText(std::span<const uint8_t> data, bool withMakro) {
    std::string s;
    bool inSpec = false;
    for (uint8_t b : data) {
        if (inSpec) {
            if (b == 0) s += "\\0";
            else s += static_cast<char>(b);
            // The character that ends a specifier is still written as itself, and a second "%"
            // ends it too: 25 25 41 becomes "%% 41".
            if (b == '%' || !IsFormatSpecChar(static_cast<char>(b))) inSpec = false;
            continue;
        }
        if (!s.empty()) s += ' ';
        if (withMakro && b == '%') {
            s += '%';
            inSpec = true;
        } else {
            s += ByteToHex2(b);
        }
    }
    return s;
}

// A single byte that is neither printable nor one of the named escapes 8-13 turns the whole text
// to hexadecimal, and so does any byte from 128 up. "OK" with a line end takes the escaped form.
TTOLKCFGRECSTYPE AutoForm(std::span<const uint8_t> data) {
    bool escapes = false;
    for (uint8_t b : data) {
        if (b < 8 || (b >= 14 && b <= 31) || b >= 128) return TOLKcrsHEX;
        if (b >= 8 && b <= 13) escapes = true;
    }
    return escapes ? TOLKcrsASCIIwithESCAPE : TOLKcrsASCII;
}

}  // namespace

TTOLKCfgRecord::TTOLKCfgRecord() { EIOValue = eioPlain; }

TTOLKCfgRecord::~TTOLKCfgRecord() {
    // Takes the chain apart in a loop. Left to the members' own destructors, each record would
    // destroy the next one recursively, and a long chain could exhaust the stack.
    Head next = std::move(Dalsi);
    while (next) {
        Head after = std::move(next->Dalsi);
        next.reset();
        next = std::move(after);
    }
}

// Derived from the length byte, not from iData: length 9 with a header of 3 gives 5. A length too
// small for its header counts as no data.
int32_t TTOLKCfgRecord::GetDataLen() const { return std::max(0, iRecLen - GetHeaderLen() - 1); }

void TTOLKCfgRecord::SetRecDisable(int32_t nDisable) {
    // Only exactly 1 disables; any other number, 2 or -1 included, enables the record.
    if (nDisable == 1) iHeader |= 0x80;
    else iHeader &= 0x7F;
}

bool TTOLKCfgRecord::SetRecType(int32_t nRecType, bool nRecDisable, int32_t nHeaderLen, int32_t nDataLen) {
    const int32_t h = std::clamp(nHeaderLen, 0, kMaxHeaderLen);
    const int32_t dataLen = std::max(0, nDataLen);
    // Checked before any field changes, so a refused call leaves the record as it was.
    if (h + 1 + dataLen > kMaxRecLen) return false;
    iRecLen = static_cast<uint8_t>(h + 1 + dataLen);
    // Type 2, enabled, with a header of 3 gives 0x23; with 5 data bytes iRecLen is 9. Only three
    // bits of the type are kept, so 9 is stored as 1.
    iHeader = static_cast<uint8_t>(h | ((nRecType << 4) & 0x70) | (nRecDisable ? 0x80 : 0));
    iHeaderData.assign(static_cast<size_t>(std::max(0, h - 1)), 0);
    iData.assign(static_cast<size_t>(dataLen), 0);
    return true;
}

bool TTOLKCfgRecord::SetHeaderLen(int32_t nHeaderLen) {
    const int32_t h = std::clamp(nHeaderLen, 0, kMaxHeaderLen);
    // A header length of 0 makes the record just its length byte, whatever iData still holds.
    const int32_t len = h == 0 ? 1 : h + Size(iData) + 1;
    if (len > kMaxRecLen) return false;
    iHeaderData.resize(static_cast<size_t>(std::max(0, h - 1)), 0);
    iHeader = static_cast<uint8_t>((iHeader & 0xF0) | h);
    iRecLen = static_cast<uint8_t>(len);
    return true;
}

bool TTOLKCfgRecord::SetDataLen(int32_t nDataLen) {
    const int32_t dataLen = std::max(0, nDataLen);
    if (GetHeaderLen() + 1 + dataLen > kMaxRecLen) return false;
    // Data that still fits is kept and added bytes are zero, which WriteString needs for the bytes
    // before its offset.
    iData.resize(static_cast<size_t>(dataLen), 0);
    iRecLen = static_cast<uint8_t>(GetHeaderLen() + 1 + dataLen);
    return true;
}

// Index 0 is the byte after the header byte. A default outside 0..255 lets the caller tell a
// missing byte from a stored one.
int32_t TTOLKCfgRecord::GetHeaderData(int32_t hindex, int32_t DefaultResult) const {
    if (hindex < 0 || hindex >= Size(iHeaderData)) return DefaultResult;
    return iHeaderData[static_cast<size_t>(hindex)];
}

void TTOLKCfgRecord::SetHeaderData(int32_t hindex, uint8_t nHValue) {
    if (hindex < 0 || hindex >= GetHeaderLen() - 1 || hindex >= Size(iHeaderData)) return;
    iHeaderData[static_cast<size_t>(hindex)] = nHValue;
}

int32_t TTOLKCfgRecord::GetData(int32_t nDataIndex, int32_t DefaultResult) const {
    if (nDataIndex < 0 || nDataIndex >= Size(iData)) return DefaultResult;
    return iData[static_cast<size_t>(nDataIndex)];
}

void TTOLKCfgRecord::SetData(int32_t nDataIndex, uint8_t nValue) {
    if (nDataIndex < 0 || nDataIndex >= Size(iData)) return;
    iData[static_cast<size_t>(nDataIndex)] = nValue;
}

int32_t TTOLKCfgRecord::GetDataInt(int32_t nDataIndex, bool FirstMSB, int32_t DefaultResult) const {
    return GetInt32(iData, nDataIndex, FirstMSB, DefaultResult);
}

void TTOLKCfgRecord::SetDataInt(int32_t nDataIndex, bool FirstMSB, int32_t nValue) {
    SetInt32(iData, nDataIndex, FirstMSB, nValue);
}

int32_t TTOLKCfgRecord::GetHeaderDataInt(int32_t hindex, bool FirstMSB, int32_t DefaultResult) const {
    return GetInt32(iHeaderData, hindex, FirstMSB, DefaultResult);
}

void TTOLKCfgRecord::SetHeaderDataInt(int32_t hindex, bool FirstMSB, int32_t nValue) {
    SetInt32(iHeaderData, hindex, FirstMSB, nValue);
}

bool TTOLKCfgRecord::WriteData(std::span<const uint8_t> nDataArray, int32_t nDataLen) {
    if (nDataLen < 0 || !SetDataLen(nDataLen)) return false;
    // A source shorter than nDataLen fills only the front; the rest keeps what SetDataLen left
    // there. The source must not view this record's iData, which the resize may have moved.
    const auto n = std::min(nDataArray.size(), static_cast<size_t>(nDataLen));
    std::copy_n(nDataArray.begin(), n, iData.begin());
    return true;
}

bool TTOLKCfgRecord::WriteString(const std::string& nString, int32_t offset) {
    if (offset < 0) return false;
    // Converted before measuring, since the length limit applies to code page bytes and a UTF-8
    // text may be longer. The data then ends with the text, without a terminator.
    const std::string bytes = Utf8ToCodePage(nString, Ctx().ansiCodePage);
    if (!SetDataLen(offset + static_cast<int32_t>(bytes.size()))) return false;
    std::copy(bytes.begin(), bytes.end(), iData.begin() + offset);
    return true;
}

std::string TTOLKCfgRecord::ReadString(int32_t offset) const {
    int32_t start = offset;
    if (offset < 0) {
        const int32_t n = GetData(0, 0);
        // A negative offset skips that many blocks of n bytes plus the leading count byte: with n
        // = 4, -1 starts at 5 and -2 at 9. A count outside 1..31 means there are no such blocks,
        // and reading starts at 0.
        start = (n >= 1 && n <= 31) ? n * -offset + 1 : 0;
    }
    if (start >= Size(iData)) return {};
    const std::span<const uint8_t> rest(iData.data() + start, iData.size() - static_cast<size_t>(start));
    return CodePageToUtf8(AsciiText(rest), Ctx().ansiCodePage);
}

std::string TTOLKCfgRecord::ReadStringEx(TTOLKCFGRECSTYPE OutFormat, bool withMakro) const {
    const std::span<const uint8_t> data(iData);
    if (OutFormat == TOLKcrsAUTO) OutFormat = AutoForm(data);
    std::string raw;
    switch (OutFormat) {
        case TOLKcrsASCII: raw = AsciiText(data); break;
        case TOLKcrsASCIIwithESCAPE: raw = EscapedText(data); break;
        case TOLKcrsHEX: raw = HexText(data, withMakro); break;
        default: return {};
    }
    return CodePageToUtf8(raw, Ctx().ansiCodePage);
}

// Copies the content but neither Dalsi nor EIOValue, so the target stays at its place in its own
// chain. Returns the record length, or -1 without a source.
int32_t TTOLKCfgRecord::CloneFrom(const TTOLKCfgRecord* sRec) {
    if (!sRec) return -1;
    if (sRec == this) return iRecLen;
    iRecLen = sRec->iRecLen;
    iHeader = sRec->iHeader;
    iHeaderData = sRec->iHeaderData;
    iData = sRec->iData;
    return iRecLen;
}

// Searches only behind this record. The result still belongs to the chain and must not be deleted.
TTOLKCfgRecord* TTOLKCfgRecord::GetNextSameTypeRec() const {
    for (TTOLKCfgRecord* r = Dalsi.get(); r; r = r->Dalsi.get())
        if (r->GetRecType() == GetRecType()) return r;
    return nullptr;
}

std::vector<uint8_t> TTOLKCfgRecord::StoredBytes() const {
    // The length byte rules: whatever the fields say, exactly iRecLen bytes go to the memory,
    // so a record whose parts disagree with its length can never shift the records behind it.
    std::vector<uint8_t> out{iRecLen, iHeader};
    out.insert(out.end(), iHeaderData.begin(), iHeaderData.end());
    out.insert(out.end(), iData.begin(), iData.end());
    out.resize(iRecLen, 0);
    return out;
}
