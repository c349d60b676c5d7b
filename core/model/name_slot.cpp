#include "core/model/name_slot.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/program_context.h"
#include "core/model/text_helpers.h"
#include "core/platform/code_page.h"

namespace {

bool SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// Bytes a UTF-8 character starting with `lead` takes; 0 for a byte that starts none.
size_t Utf8SequenceLength(uint8_t lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC0 && lead < 0xE0) return 2;
    if (lead >= 0xE0 && lead < 0xF0) return 3;
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    return 0;
}

// Whether the code page maps every ASCII byte to itself: UTF-8 and windows-1250 .. 1258, the
// pages labels are written in (all known to the converter).
bool KeepsAscii(std::string_view codePage) {
    if (SameName(codePage, "UTF-8")) return true;
    return codePage.size() == 12 && SameName(codePage.substr(0, 11), "windows-125") && codePage[11] >= '0' &&
           codePage[11] <= '8';
}

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::string CodePageOfByte(uint8_t codePageByte) {
    if (codePageByte == kCodePageByteUtf8) return CodePageName(65001);
    if (codePageByte >= 226 && codePageByte <= 234) return CodePageName(codePageByte + kCodePageByteOffset);
    return Ctx().ansiCodePage;
}

size_t LabelCutLength(std::span<const uint8_t> bytes, size_t maxLen, bool utf8) {
    const size_t n = std::min(bytes.size(), maxLen);
    if (!utf8 || n == 0) return n;
    // Find the start of the last character: at most three continuation bytes back.
    size_t start = n;
    for (size_t back = 0; back < 4 && start > 0; ++back) {
        --start;
        if ((bytes[start] & 0xC0) != 0x80) {
            const size_t need = Utf8SequenceLength(bytes[start]);
            return (need == 0 || start + need <= n) ? n : start;
        }
    }
    return n;  // stray continuation bytes: nothing to repair here
}

EncodedLabel EncodeLabel(std::string_view utf8) {
    EncodedLabel out;
    if (utf8.empty()) return out;
    for (int cp = 1250; cp <= 1257; ++cp) {
        const std::string name = CodePageName(cp);
        if (!Utf8FitsCodePage(utf8, name)) continue;
        std::string bytes = Utf8ToCodePage(utf8, name);
        // $FF ends a label in the slot; a code page that needs it would cut the text.
        if (bytes.find('\xFF') != std::string::npos) continue;
        out.bytes = std::move(bytes);
        const bool systemPage = cp == 1250 && SameName(name, Ctx().ansiCodePage);
        out.codePageByte = systemPage ? 0 : static_cast<uint8_t>(cp - kCodePageByteOffset);
        return out;
    }
    out.codePageByte = kCodePageByteUtf8;
    out.bytes = std::string(utf8);
    return out;
}

size_t LabelStoredSize(std::string_view utf8) {
    const EncodedLabel label = EncodeLabel(utf8);
    return label.bytes.size() + (label.codePageByte != 0 ? 1 : 0);
}

std::string DecodeLabel(std::span<const uint8_t> textArea, bool hasCodePageByte) {
    uint8_t cpByte = 0;
    if (hasCodePageByte) {
        if (textArea.empty()) return {};
        cpByte = textArea[0];
        textArea = textArea.subspan(1);
    }
    size_t end = 0;
    while (end < textArea.size() && textArea[end] != 0 && textArea[end] != 0xFF) ++end;
    const bool utf8 = cpByte == kCodePageByteUtf8;
    // A label cut inside a character by an older writer loses that character only.
    end = LabelCutLength(textArea, end, utf8);
    const std::string_view raw(reinterpret_cast<const char*>(textArea.data()), end);
    if (raw.empty()) return {};
    const std::string codePage = CodePageOfByte(cpByte);
    // Most labels are plain ASCII: no converter needed (every device's names are decoded on load).
    if (IsAscii(raw) && KeepsAscii(codePage)) return std::string(raw);
    return CodePageToUtf8(raw, codePage);
}

int32_t LabelRoom(const TTOLKElement& element, int32_t LabelID) {
    int32_t start = 0;
    if (element.ObjNameAnalyse(LabelID, start) < 0) return -1;
    // Slots are aligned to their size: the text starts 1 or 8 bytes into its slot.
    return kNameSlotSize - start % kNameSlotSize;
}

std::string LabelKeptPart(std::string_view typed, int32_t room) {
    // Broken UTF-8 is kept with '?' for each bad byte: a slot never gets half a character.
    const std::string text = Utf16ToUtf8(Utf8ToUtf16(typed));
    const std::string_view utf8 = text;
    // Where each character ends, so that the label is only ever cut between characters.
    std::vector<size_t> ends;
    for (size_t at = 0; at < utf8.size();) {
        at += std::max<size_t>(1, Utf8SequenceLength(static_cast<uint8_t>(utf8[at])));
        ends.push_back(std::min(at, utf8.size()));
    }
    // Every character takes a byte at least; a longer start never takes fewer bytes, so the
    // longest start that fits is the answer.
    for (size_t n = std::min(ends.size(), static_cast<size_t>(std::max(room, 0))); n > 0; --n) {
        const std::string_view start = utf8.substr(0, ends[n - 1]);
        if (LabelStoredSize(start) <= static_cast<size_t>(room)) return std::string(start);
    }
    return {};
}

std::string LabelRefusal(const TTOLKElement& element, int32_t LabelID, std::string_view utf8) {
    const int32_t room = LabelRoom(element, LabelID);
    if (room < 0) return LngText(element.lngSoubor, "Config/LabelNoNameMemory");
    const std::string kept = LabelKeptPart(utf8, room);
    if (kept == utf8) return {};
    return StrReplace(LngText(element.lngSoubor, "Config/LabelTooLong"), "%k", kept, true);
}
