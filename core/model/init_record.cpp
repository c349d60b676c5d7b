/*
 * Converts one configuration record between its fields and its text, and merges its data bytes
 * into device memory. EncodeRec and DecodeRec are the two directions, so the number, state and run
 * forms have to be changed in both together. recData and recDataMask grow side by side, one mask
 * byte per data byte, with value bits outside the mask kept at zero. An absent index, state or
 * size is -1, while absent extra data or offset is 0. The builders at the end fill the fields
 * first and then encode them into InitDataStr when asked to.
 */
#include "core/model/init_record.h"

#include <algorithm>

#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/link_record.h"
#include "core/platform/code_page.h"

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr int kMaxTextChars = 1000;  // characters StringToUTF8HEX takes at most
constexpr int kRunPiece = 0xF00;     // runs longer than a count can say are written in such pieces
constexpr int kMaxRunCount = 0xFFF;

// Value of an upper-case hex digit, -1 for anything else (field numbers are written upper case).
int UpperNibble(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Value of a hex digit in either case, -1 for anything else.
int AnyNibble(char c) {
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return UpperNibble(c);
}

int AnyPair(char high, char low) {
    const int h = AnyNibble(high);
    const int l = AnyNibble(low);
    return h < 0 || l < 0 ? -1 : h << 4 | l;
}

bool IsX(char c) { return c == 'x' || c == 'X'; }

bool IsCopyTypeLetter(char c) { return c == 'G' || c == 'I' || c == 'N' || c == 'Q' || c == 'Y'; }

// Up to eight upper-case hex digits from pos; 5, 6 and 7 digits with their top bit set are
// negative. False (value untouched) when no digit stands there.
bool ReadFieldNumber(std::string_view s, size_t& pos, int32_t& value) {
    // Lower-case letters end the number, so field marks such as s and x can follow it directly.
    // FFFFF reads as -1 and 80000 as -0x80000, but FFFF is 65535, since up to four digits are
    // taken as positive. A ninth digit is left unread.
    uint32_t v = 0;
    int digits = 0;
    while (digits < 8 && pos < s.size()) {
        const int n = UpperNibble(s[pos]);
        if (n < 0) break;
        v = v << 4 | static_cast<uint32_t>(n);
        ++digits;
        ++pos;
    }
    if (digits == 0) return false;
    if (digits >= 5 && digits <= 7) {
        const int bits = digits * 4;
        // The shift is 20, 24 or 28 here. Eight digits need no extension, and a shift by 32 would
        // be undefined.
        if ((v >> (bits - 1)) & 1) v |= ~0u << bits;
    }
    value = static_cast<int32_t>(v);
    return true;
}

void AppendHex(std::string& s, uint32_t value, int digits) {
    for (int i = digits - 1; i >= 0; --i) s += kHexDigits[(value >> (4 * i)) & 15];
}

// One element of the data part (mask and value of one byte).
struct DataElement {
    uint8_t mask = 0;
    uint8_t value = 0;
    bool operator==(const DataElement&) const = default;
};

void AppendElement(std::string& s, DataElement e, bool pairForm) {
    // The pair form can hold any mask: mask 0F with value 05 is written 0F05, in the plain form
    // x5. The plain form would write an irregular mask as a full byte, so the caller has to choose
    // the pair form for those.
    if (pairForm) {
        AppendHex(s, e.mask, 2);
        AppendHex(s, e.value, 2);
        return;
    }
    switch (e.mask) {
    case 0x00: s += "xx"; break;
    case 0x0F: s += 'x'; s += kHexDigits[e.value & 15]; break;
    case 0xF0: s += kHexDigits[e.value >> 4]; s += 'x'; break;
    default: AppendHex(s, e.value, 2); break;
    }
}

void AppendCount(std::string& s, int count) {
    // Both forms are four characters long, which the reader relies on: 20 becomes ..14 and 300
    // becomes .12C. The second dot is read back as a high digit of 0.
    if (count < 256) {
        s += "..";
        AppendHex(s, static_cast<uint32_t>(count), 2);
    } else {
        s += '.';
        AppendHex(s, static_cast<uint32_t>(count), 3);
    }
}

void AppendRun(std::string& s, DataElement e, int count, bool pairForm) {
    // A run costs four characters for the count plus one element. Plain elements have two
    // characters, so three of them are no longer than a run and four are; in the pair form a run
    // pays from three on.
    const int minRun = pairForm ? 3 : 4;
    // What remains after the pieces is at least 0x100, so it is itself written as a run. 5000
    // equal bytes become a piece of 0xF00 and one of 0x488.
    while (count > kMaxRunCount) {
        AppendCount(s, kRunPiece);
        AppendElement(s, e, pairForm);
        count -= kRunPiece;
    }
    if (count >= minRun) {
        AppendCount(s, count);
        AppendElement(s, e, pairForm);
        return;
    }
    for (int i = 0; i < count; ++i) AppendElement(s, e, pairForm);
}

// Reads one plain element (two characters); an element of no known form repeats the previous one.
DataElement ReadPlainElement(char c0, char c1, DataElement previous) {
    // A full pair is tried first, then xx, then a single x, because the later tests accept what
    // the earlier ones should have caught. Beside a single x an unreadable digit counts as 0, with
    // its half still masked in.
    const int pair = AnyPair(c0, c1);
    if (pair >= 0) return {0xFF, static_cast<uint8_t>(pair)};
    if (IsX(c0) && IsX(c1)) return {0x00, 0};
    if (IsX(c0)) {
        const int n = AnyNibble(c1);
        return {0x0F, static_cast<uint8_t>(n < 0 ? 0 : n)};
    }
    if (IsX(c1)) {
        const int n = AnyNibble(c0);
        return {0xF0, static_cast<uint8_t>(n < 0 ? 0 : n << 4)};
    }
    return previous;
}

DataElement ReadPairElement(std::string_view s) {
    // Needs four characters, which the caller cuts off beforehand. An unreadable mask becomes 0,
    // so that byte changes nothing in the target.
    const int mask = AnyPair(s[0], s[1]);
    const int value = AnyPair(s[2], s[3]);
    return {static_cast<uint8_t>(mask < 0 ? 0 : mask), static_cast<uint8_t>(value < 0 ? 0 : value)};
}

// Device address of the last data byte a mask lets through; -1 when it lets none through.
int32_t LastWrOffset(std::span<const uint8_t> mask, uint16_t offset) {
    // Masked-out bytes at the end do not count: the mask FF 00 FF 00 at offset 13 gives 15, so
    // they do not make a memory grow.
    for (size_t i = mask.size(); i > 0; --i)
        if (mask[i - 1] != 0) return offset + static_cast<int32_t>(i - 1);
    return -1;
}

}  // namespace

TTOLKInitRec::TTOLKInitRec(std::string nRecStr) : InitDataStr(std::move(nRecStr)) { ClearRec(); }

void TTOLKInitRec::ClearRec() {
    // InitDataStr is left alone, because the walk decodes from it and the builders append to it.
    recType = 0;
    recIndex = -1;
    recState = -1;
    recCopyType = 0;
    recCopyTreeLevel = 0;
    recExtData = 0;
    recMemSize = -1;
    recOffset = 0;
    recDataMask.clear();
    recData.clear();
}

// ---- numbers and types ----

std::string TTOLKInitRec::IntToHEX8Str(int32_t aValue, int minCharCount) {
    const auto u = static_cast<uint32_t>(aValue);
    int digits = 0;
    char pad = '0';
    if (aValue >= 0) {
        // Finds the fewest digits that hold the value. 0x80000 fits in five digits but would read
        // back as negative, so it gets a sixth and is written 080000.
        digits = 1;
        while (digits < 8 && (u >> (4 * digits)) != 0) ++digits;
        // A reader takes 5 to 7 digits with the top bit set as negative.
        if (digits >= 5 && digits <= 7 && ((u >> (4 * digits - 1)) & 1)) ++digits;
    } else {
        pad = 'F';
        // Five digits are the shortest form a reader takes as negative: -1 is FFFFF, and -0x80001
        // needs six digits, F7FFFF.
        if (aValue >= -0x80000) digits = 5;
        else if (aValue >= -0x800000) digits = 6;
        else if (aValue >= -0x8000000) digits = 7;
        else digits = 8;
    }
    // The padding repeats the sign, F for negative values and 0 for others, so a wider number
    // reads back the same. Eight is the limit because the reader takes no more digits.
    const int width = std::max(digits, std::min(minCharCount, 8));
    std::string s(static_cast<size_t>(width - digits), pad);
    AppendHex(s, u, digits);
    return s;
}

std::string TTOLKInitRec::RecTypeToStr(uint16_t aRecType) {
    if (aRecType == 0) return "xx";
    // A type that is not two characters with the first in the ASCII range gives an empty text.
    if ((aRecType >> 8) == 0 || aRecType >= 0x8000) return {};
    return {static_cast<char>(aRecType >> 8), static_cast<char>(aRecType & 0xFF)};
}

uint16_t TTOLKInitRec::StrToRecType(std::string_view aInitDataStr, size_t offset) {
    if (offset + 2 > aInitDataStr.size()) return 0;
    return InitRecType(aInitDataStr[offset], aInitDataStr[offset + 1]);
}

// ---- text form ----

std::string TTOLKInitRec::EncodeRec(int32_t nAdd) {
    // A record with the type letters DM, index 1, state 1, size 16 and sixteen zero bytes becomes
    // DM1S0$10=..1000 between two separators.
    std::string s(1, SepChar());
    s += RecTypeToStr(recType);
    // An index up to 15 is one bare digit behind the type; others need the x, so that the decoder
    // knows to read several digits. 20 becomes x14 and -2 becomes xFFFFE.
    if (recIndex >= 0 && recIndex <= 15) {
        s += kHexDigits[recIndex];
    } else if (recIndex >= 16) {
        s += 'x' + IntToHEX8Str(recIndex, 1);
    } else if (recIndex != -1) {
        s += 'x' + IntToHEX8Str(recIndex, 5);
    }
    if (IsCopyTypeLetter(static_cast<char>(recCopyType))) {
        s += static_cast<char>(recCopyType);
        // A level of 10 or more is not written and reads back as 0.
        if (recCopyTreeLevel < 10) s += static_cast<char>('0' + recCopyTreeLevel);
    }
    if (recState != -1) {
        // A state with one bit set is written as the number of that bit, 64 as S6; a mixed one
        // such as 5 becomes s05.
        const bool singleBit = recState > 0 && recState <= 128 && (recState & (recState - 1)) == 0;
        // In sub-channel records the state is a code and not a set of bits, so code 4 is written
        // s04 rather than S2.
        if (recType == irtSC || recType == irtCP || recState < 0) {
            s += 's' + IntToHEX8Str(recState, 2);
        } else if (recState == 0) {
            s += "S-";
        } else if (singleBit) {
            int bit = 0;
            while ((1 << bit) != recState) ++bit;
            s += 'S';
            s += static_cast<char>('0' + bit);
        } else {
            s += 's' + IntToHEX8Str(recState, 2);
        }
    }
    if (recExtData != 0) s += '^' + IntToHEX8Str(recExtData, 1);
    if (recMemSize != -1) s += '$' + IntToHEX8Str(recMemSize, 1);
    if (recOffset != 0) s += ':' + IntToHEX8Str(recOffset, 1);
    // The data part has to come last, since the decoder takes everything behind its mark as data.
    // Mode 5 asks for the mark and for run counts.
    s += GetRecDataStr(5);
    s += SepChar();
    AddRec(s, nAdd);
    return s;
}

uint16_t TTOLKInitRec::DecodeRec(std::string_view sRec) {
    // Cleared first, so that a text that is refused leaves an empty record and not the fields of
    // the previous one.
    ClearRec();
    if (sRec.size() < 4 || sRec[0] != SepChar()) return 0;
    // The search starts behind the two type characters; the shortest record is a type between two
    // separators.
    const size_t close = sRec.find(SepChar(), 3);
    if (close == std::string_view::npos) return 0;
    const std::string_view body = sRec.substr(0, close);

    // For xx the fields are still read, but the result is 0, which a walk takes as its end.
    const uint16_t type = (body[1] == 'x' && body[2] == 'x') ? 0 : StrToRecType(body, 1);
    size_t pos = 3;
    if (pos < body.size()) {
        const int n = UpperNibble(body[pos]);
        if (n >= 0) {
            recIndex = n;
            ++pos;
        } else if (body[pos] == 'x') {
            ++pos;
            // An x without digits leaves the index at -1.
            ReadFieldNumber(body, pos, recIndex);
        }
    }
    // Characters that open no known field are skipped one at a time. When a field occurs twice,
    // the later one counts.
    while (pos < body.size()) {
        const char c = body[pos++];
        if (c == 'S') {
            recState = -1;
            if (pos < body.size()) {
                const char d = body[pos++];
                if (d == '-') recState = 0;
                else if (d >= '0' && d <= '7') recState = 1 << (d - '0');
            }
        } else if (c == 's') {
            ReadFieldNumber(body, pos, recState);
        } else if (IsCopyTypeLetter(c)) {
            recCopyType = static_cast<uint8_t>(c);
            recCopyTreeLevel = 0;
            if (pos < body.size() && body[pos] >= '0' && body[pos] <= '9')
                recCopyTreeLevel = static_cast<uint8_t>(body[pos++] - '0');
        } else if (c == '^') {
            ReadFieldNumber(body, pos, recExtData);
        } else if (c == '$') {
            ReadFieldNumber(body, pos, recMemSize);
        } else if (c == ':') {
            int32_t offset = recOffset;
            // The offset has 16 bits, so higher ones are dropped: 10005 gives 5.
            if (ReadFieldNumber(body, pos, offset)) recOffset = static_cast<uint16_t>(offset);
        } else if (c == '=' || c == '~') {
            // The mark is passed along because SetRecDataByStr picks the plain or the pair form by
            // it.
            if (!SetRecDataByStr(body.substr(pos - 1), true)) {
                ClearRec();  // a data part this large is no record this program can hold
                return 0;
            }
            break;
        }
    }
    recType = type;
    return recType;
}

void TTOLKInitRec::AddRec(std::string_view sRec, int32_t nAdd) {
    // 0 stores nothing, -1 replaces the whole text and other values append. Neighbouring records
    // share one separator: with # for it, #A# and #B# become #A#B#.
    if (nAdd == 0) return;
    if (nAdd == -1) InitDataStr.clear();
    if (sRec.empty()) return;
    const char sep = SepChar();
    if (!InitDataStr.empty() && InitDataStr.back() == sep) {
        if (sRec.front() == sep) sRec.remove_prefix(1);
    } else if (sRec.front() != sep) {
        InitDataStr += sep;
    }
    InitDataStr += sRec;
    if (InitDataStr.back() != sep) InitDataStr += sep;
}

size_t TTOLKInitRec::RecPos(int32_t nIndex) const {
    if (nIndex < 0) return std::string::npos;
    // Counts separators from the start of the text, so the cost grows with the index. The last
    // separator is found too although no record begins there; callers detect this by the missing
    // closing one.
    size_t start = InitDataStr.find(SepChar());
    for (int32_t i = 0; i < nIndex && start != std::string::npos; ++i) start = InitDataStr.find(SepChar(), start + 1);
    return start;
}

std::string TTOLKInitRec::SearchRec(int32_t nIndex, bool aDecode) {
    std::string found;
    const size_t start = RecPos(nIndex);
    const size_t end = start == std::string::npos ? start : InitDataStr.find(SepChar(), start + 1);
    if (end != std::string::npos) found = InitDataStr.substr(start, end - start + 1);
    if (aDecode) {
        // A record that is not found clears the fields, so they cannot be taken for those of the
        // wanted one.
        if (found.empty()) ClearRec();
        else DecodeRec(found);
    }
    return found;
}

std::string TTOLKInitRec::StringToUTF8HEX(const std::string& aText, int32_t offset) {
    const std::u16string text = Utf8ToUtf16(aText);
    // The offset is 1-based and counts UTF-16 units; 0 and 1 both mean the start.
    const size_t from = static_cast<size_t>(std::max(offset, 1) - 1);
    if (from >= text.size()) return {};
    std::u16string_view part = std::u16string_view(text).substr(from, kMaxTextChars);
    // Never cut a surrogate pair in two.
    if (part.size() == static_cast<size_t>(kMaxTextChars) && part.back() >= 0xD800 && part.back() <= 0xDBFF)
        part.remove_suffix(1);
    const std::string bytes = Utf16ToUtf8(part);
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (char b : bytes) AppendHex(hex, static_cast<uint8_t>(b), 2);
    return hex;
}

std::string TTOLKInitRec::UTF8HEXToString(std::string_view aUTF8HEX, int32_t offset) {
    std::string bytes;
    // Here the offset counts bytes of two digits each, unlike in StringToUTF8HEX: offset 3 starts
    // at digit 4, counted from 0.
    size_t pos = static_cast<size_t>(std::max(offset, 1) - 1) * 2;
    for (; pos + 2 <= aUTF8HEX.size(); pos += 2) {
        const int b = AnyPair(aUTF8HEX[pos], aUTF8HEX[pos + 1]);
        // A zero byte or an unreadable pair becomes a question mark, so the text contains no
        // terminator inside. A single digit left at the end is ignored.
        bytes += b <= 0 ? '?' : static_cast<char>(b);
    }
    if (IsValidUtf8(bytes)) return bytes;
    return CodePageToUtf8(bytes, "UTF-8");
}

// ---- data bytes ----

int32_t TTOLKInitRec::SetRecDataByte(int32_t nDataIndex, int32_t nDataValue, int32_t nDataMask) {
    // Index -1 appends behind the last byte.
    if (nDataIndex == -1) nDataIndex = GetRecDataLen();
    if (nDataIndex < 0 || nDataIndex >= kInitRecMaxBytes) return -1;
    const auto index = static_cast<size_t>(nDataIndex);
    if (index >= recData.size()) {
        // Bytes between the old end and the index get mask 0: writing index 5 of an empty record
        // leaves 0 to 4 without effect on a memory.
        recData.resize(index + 1, 0);
        recDataMask.resize(index + 1, 0);
    }
    const auto mask = static_cast<uint8_t>(nDataMask);
    recDataMask[index] = mask;
    // Without this, two elements that do the same could differ in hidden bits, and GetRecDataStr
    // would not join them into a run.
    recData[index] = static_cast<uint8_t>(nDataValue) & mask;  // zeros outside the mask
    return nDataIndex;
}

void TTOLKInitRec::SetRecDataFromMem(std::span<const uint8_t> pData, bool nClearBefore) {
    if (nClearBefore) {
        recData.clear();
        recDataMask.clear();
    }
    // The inner minimum keeps the unsigned subtraction from wrapping. Bytes beyond the room are
    // cut off without notice.
    const size_t room = static_cast<size_t>(kInitRecMaxBytes) - std::min(recData.size(), size_t{kInitRecMaxBytes});
    const size_t n = std::min(pData.size(), room);
    recData.insert(recData.end(), pData.begin(), pData.begin() + static_cast<std::ptrdiff_t>(n));
    recDataMask.insert(recDataMask.end(), n, 0xFF);
}

uint32_t TTOLKInitRec::GetRecData(int32_t nAddr, int32_t nBESize, uint32_t nResultMask) const {
    if (nResultMask == 0 || nBESize < 1 || nBESize > 4) return 0;
    // The address is a device address, and bytes are joined with the highest first: data 01 02 03
    // at offset 13, read at 14 with size 2, gives 0x0203. A range not wholly inside the data gives
    // 0, which cannot be told from stored zeros.
    const int32_t addr = nAddr & 0xFFFF;
    if (addr < recOffset) return 0;
    const auto first = static_cast<size_t>(addr - recOffset);
    if (first + static_cast<size_t>(nBESize) > recData.size()) return 0;
    uint32_t v = 0;
    for (int32_t i = 0; i < nBESize; ++i) v = v << 8 | recData[first + static_cast<size_t>(i)];
    return v & nResultMask;
}

int32_t TTOLKInitRec::GetRecDataLastWrOffset() const { return LastWrOffset(recDataMask, recOffset); }

int32_t TTOLKInitRec::GetRecDataMaskMode() const {
    // 0 means full masks throughout, 1 that half-byte or empty masks occur too, and 2 that some
    // mask can be written in the pair form alone.
    int32_t mode = 0;
    for (uint8_t m : recDataMask) {
        if (m == 0xFF) continue;
        if (m != 0x00 && m != 0x0F && m != 0xF0) return 2;
        mode = 1;
    }
    return mode;
}

std::string TTOLKInitRec::GetRecDataStr(int32_t aMode) const {
    // Bit 1 of the mode adds the mark, bit 2 asks for the pair form and bit 4 for run counts. A
    // pair-form text that is to be read back needs the mark, as the reader assumes the plain form
    // without it.
    const bool pairForm = (aMode & 2) != 0 || GetRecDataMaskMode() == 2;
    std::string s;
    if (aMode & 1) s += pairForm ? '~' : '=';
    const size_t n = recData.size();
    if ((aMode & 4) == 0) {
        for (size_t i = 0; i < n; ++i) AppendElement(s, {recDataMask[i], recData[i]}, pairForm);
        return s;
    }
    for (size_t i = 0; i < n;) {
        const DataElement e{recDataMask[i], recData[i]};
        size_t j = i + 1;
        while (j < n && DataElement{recDataMask[j], recData[j]} == e) ++j;
        AppendRun(s, e, static_cast<int>(j - i), pairForm);
        i = j;
    }
    return s;
}

bool TTOLKInitRec::SetRecDataByStr(std::string_view nDataStr, bool nClearBefore) {
    if (nClearBefore) {
        recData.clear();
        recDataMask.clear();
    }
    bool pairForm = false;
    size_t pos = 0;
    if (!nDataStr.empty() && (nDataStr[0] == '=' || nDataStr[0] == '~')) {
        pairForm = nDataStr[0] == '~';
        pos = 1;
    }
    const size_t width = pairForm ? 4 : 2;
    // Starts with mask 0, so an unreadable first element affects no bit.
    DataElement previous;
    while (pos < nDataStr.size()) {
        size_t count = 1;
        if (nDataStr[pos] == '.') {
            if (pos + 4 > nDataStr.size()) break;
            const int high = UpperNibble(nDataStr[pos + 1]);
            const int low = AnyPair(nDataStr[pos + 2], nDataStr[pos + 3]);
            // The count belongs to the element behind it: ..1400 is twenty zero bytes. A count of
            // 0 adds no byte.
            count = static_cast<size_t>((high < 0 ? 0 : high) * 256 + (low < 0 ? 0 : low));
            pos += 4;
        }
        // An element cut short at the end of the text is dropped, and the bytes read so far are
        // kept.
        if (pos + width > nDataStr.size()) break;
        const std::string_view element = nDataStr.substr(pos, width);
        pos += width;
        const DataElement e = pairForm ? ReadPairElement(element) : ReadPlainElement(element[0], element[1], previous);
        previous = e;
        if (recData.size() + count > static_cast<size_t>(kInitRecMaxBytes)) {
            // The data is filled up to the limit before failing, so a caller that ignores the
            // result is left with a full but valid pair of vectors.
            recData.resize(kInitRecMaxBytes, static_cast<uint8_t>(e.value & e.mask));
            recDataMask.resize(kInitRecMaxBytes, e.mask);
            return false;
        }
        recData.insert(recData.end(), count, static_cast<uint8_t>(e.value & e.mask));
        recDataMask.insert(recDataMask.end(), count, e.mask);
    }
    return true;
}

bool TTOLKInitRec::RecSizeFits() const { return RecSizeFits(RecBytes()); }

// A current size of 0 will do, because it has no influence on whether the result is -1.
bool TTOLKInitRec::RecSizeFits(TInitRecBytes bytes) const { return DynamicTargetSize(0, bytes.mask) >= 0; }

// The byte count a memory of currentSize takes with resizing; -1 for a size no memory may have.
int32_t TTOLKInitRec::DynamicTargetSize(int32_t currentSize, std::span<const uint8_t> mask) const {
    if (recMemSize >= 0) {
        // In a DM record the low three bits are not part of the byte count: 69 means 64 bytes. A
        // given size may also shrink the memory.
        const int32_t size = recType == irtDM ? (recMemSize & 0xFFFF8) : recMemSize;
        return size <= kInitRecMaxBytes ? size : -1;
    }
    const int32_t last = LastWrOffset(mask, recOffset);
    if (last >= kInitRecMaxBytes) return -1;
    // Without a given size the memory can grow but not shrink: data ending at address 14 needs 15
    // bytes, and a memory of 64 stays at 64.
    return std::max(currentSize, last + 1);
}

bool TTOLKInitRec::RecDataToDynamicMem(std::vector<uint8_t>& pMem, bool ResizeEnabled) const {
    return RecDataToDynamicMem(pMem, ResizeEnabled, RecBytes());
}

bool TTOLKInitRec::RecDataToDynamicMem(std::vector<uint8_t>& pMem, bool ResizeEnabled, TInitRecBytes bytes) const {
    if (ResizeEnabled) {
        const int32_t size = DynamicTargetSize(static_cast<int32_t>(pMem.size()), bytes.mask);
        // Leaves before anything is changed, so a refused record keeps the memory as it was.
        if (size < 0) return false;
        pMem.resize(static_cast<size_t>(size), 0);
    }
    RecDataToStaticMem(pMem, bytes);
    return true;
}

void TTOLKInitRec::RecDataToStaticMem(std::span<uint8_t> pMem) const { RecDataToStaticMem(pMem, RecBytes()); }

void TTOLKInitRec::RecDataToStaticMem(std::span<uint8_t> pMem, TInitRecBytes bytes) const {
    // Also keeps the subtraction below from wrapping. Data reaching beyond the end of the memory
    // is cut off.
    if (recOffset >= pMem.size()) return;
    // One expression for every mask (a full mask takes the data byte as it is), so that the
    // loop runs over whole memory images at vector speed.
    const size_t n = std::min({bytes.data.size(), bytes.mask.size(), pMem.size() - recOffset});
    uint8_t* out = pMem.data() + recOffset;
    const uint8_t* data = bytes.data.data();
    const uint8_t* mask = bytes.mask.data();
    // Data 0x30 with mask 0xF0 over 0x47 gives 0x37; mask 0 leaves the byte as it is.
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>((data[i] & mask[i]) | (out[i] & ~mask[i]));
}

void TTOLKInitRec::SetRecDataTxRecID(int32_t nID) {
    // Stores the low 24 bits with the highest byte first, 0x012345 as 01 23 45. Data from byte 3
    // on is kept.
    SetRecDataByte(0, (nID >> 16) & 0xFF, 0xFF);
    SetRecDataByte(1, (nID >> 8) & 0xFF, 0xFF);
    SetRecDataByte(2, nID & 0xFF, 0xFF);
}

void TTOLKInitRec::SetRecFromTxRec(const TTOLKTxRec* nTxRec, bool useIndex, bool useSize, bool useDevID,
                                   int32_t nAdd) {
    // Without a link record the fields keep their previous content and nothing is encoded.
    if (!nTxRec) return;
    ClearRec();
    recType = irtTR;
    // The index counts steps of 16 bytes: address 48 gives 3.
    if (useIndex) recIndex = nTxRec->Adresa / 16;
    recState = nTxRec->State;
    if (useDevID && nTxRec->Prvek) recExtData = nTxRec->Prvek->ID;
    if (useSize) recMemSize = nTxRec->Delka;
    if (const uint8_t* bytes = nTxRec->Data())
        SetRecDataFromMem(std::span<const uint8_t>(bytes, static_cast<size_t>(std::max(nTxRec->Delka, 0))), true);
    if (nAdd != 0) EncodeRec(nAdd);
}

// ---- builders ----

void TTOLKInitRec::SetRec(uint16_t nType, int32_t nIndex, int32_t nState, int32_t nExtData, int32_t nMemSize,
                          int32_t nOffset, std::string_view nDataStr, int32_t nAdd) {
    ClearRec();
    recType = nType;
    recIndex = nIndex;
    recState = nState;
    recExtData = nExtData;
    recMemSize = nMemSize;
    recOffset = static_cast<uint16_t>(nOffset);
    // The text may open with = or ~; without a mark it is read as plain pairs. Data over the limit
    // is cut there.
    SetRecDataByStr(nDataStr, true);
    // Encoding comes last because it reads the fields set above; with 0 the record is only filled
    // in and InitDataStr stays unchanged.
    if (nAdd != 0) EncodeRec(nAdd);
}

void TTOLKInitRec::SetRecFromMem(uint16_t nType, int32_t nIndex, int32_t nState, int32_t nExtData,
                                 int32_t nMemSize, int32_t nOffset, std::span<const uint8_t> pData, int32_t nAdd) {
    ClearRec();
    recType = nType;
    recIndex = nIndex;
    recState = nState;
    recExtData = nExtData;
    recMemSize = nMemSize;
    recOffset = static_cast<uint16_t>(nOffset);
    // Raw bytes get full masks, so applying the record replaces whole bytes.
    SetRecDataFromMem(pData, true);
    if (nAdd != 0) EncodeRec(nAdd);
}
