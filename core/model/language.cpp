/*
 * Turns language keys into display texts and manages the language file those texts come from. A
 * language code is packed into an integer, mapped to a file and parsed into the document held by
 * the program context. Look-ups without a document of their own read that one. The other text
 * functions, such as those with a default, a replacement or a plural form, build on LngGetText,
 * which follows redirections from key to key. Until a load succeeds there is no program document,
 * and look-ups in it answer as for missing keys.
 */
#include "core/model/language.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "core/model/text_helpers.h"
#include "core/model/xml_node.h"

namespace {

constexpr const char* kMissing = "???";
constexpr const char* kError = "!!!";
// Counts look-ups, not redirections: a key may be redirected three times, and the fourth answer
// must be a text.
constexpr int kMaxLookUps = 4;
constexpr size_t kMaxRedirectUnits = 200;
constexpr size_t kMaxJoinUnits = 200;

// One character of a UTF-8 text at byte i: its byte length and its UTF-16 code
// units (two beyond the basic plane). A broken sequence counts as one byte, one unit.
struct CharStep {
    size_t bytes;
    size_t units;
};

// Lead bytes 0xC0, 0xC1 and those above 0xF4 never start a valid sequence, so they keep the
// one-byte step. The step is never 0, which lets the loops below always advance.
CharStep StepAt(std::string_view s, size_t i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    CharStep step{1, 1};
    if (c >= 0xF0 && c <= 0xF4) step = {4, 2};
    else if (c >= 0xE0 && c < 0xF0) step = {3, 1};
    else if (c >= 0xC2 && c < 0xE0) step = {2, 1};
    // Checked before the continuation bytes are read, as a sequence cut off at the end of the text
    // would be read past its end.
    if (i + step.bytes > s.size()) return {1, 1};
    for (size_t k = 1; k < step.bytes; ++k) {
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return {1, 1};
    }
    return step;
}

// The first `units` UTF-16 code units of a UTF-8 text (texts count characters that way).
std::string_view Utf8Prefix(std::string_view s, size_t units) {
    size_t i = 0;
    while (i < s.size()) {
        const CharStep step = StepAt(s, i);
        // A two-unit character that no longer fits is left out whole: with one unit left, an emoji
        // ends the prefix instead of being split.
        if (step.units > units) break;
        units -= step.units;
        i += step.bytes;
    }
    return s.substr(0, i);
}

// Number of UTF-16 code units of the first `bytes` bytes.
size_t Utf16Units(std::string_view s, size_t bytes) {
    size_t units = 0;
    for (size_t i = 0; i < bytes && i < s.size();) {
        const CharStep step = StepAt(s, i);
        units += step.units;
        i += step.bytes;
    }
    return units;
}

// Keys containing "Hint" answer with an empty text, which IsMarker does not recognise, so
// LngGetTextDef and LngGetTextAlt return that empty text rather than their substitute.
std::string MissingAnswer(std::string_view key) {
    return key.find("Hint") != std::string_view::npos ? std::string() : std::string(kMissing);
}

// One look-up of a key in a document, without following redirections.
std::string LookUp(const LanguageDocument* doc, const std::string& key) {
    if (!doc) return MissingAnswer(key);
    pugi::xml_node node;
    // An index answer is final even if its node is empty: the key then counts as missing. The
    // XPath search over the whole document runs only when the index gives no answer at all.
    if (const std::optional<pugi::xml_node> indexed = doc->FindIndexed(key)) {
        node = *indexed;
    } else {
        bool failed = false;
        node = XmlSelectNode(doc->DocumentElement(), "//" + key, &failed);
        if (failed) return kError;
    }
    if (!node) return MissingAnswer(key);
    std::string text = node.text().get();
    if (text.empty()) {
        if (const pugi::xml_attribute source = node.attribute("srctxt")) {
            return std::string(kMissing) + "(" + source.value() + ")";
        }
    }
    return text;
}

// The key a "@@@" answer leads to: "@@@.name" is relative to the current key's path.
std::string RedirectKey(const std::string& key, std::string_view answer) {
    if (answer.size() >= 4 && answer[3] == '.') {
        std::string target;
        const size_t slash = key.rfind('/');
        // From "Base/Config/Channel", "@@@.Name" leads to "Base/Config/Name". A last slash before
        // the fifth character drops the path: from "Ab/C" the same answer leads to just "Name".
        if (slash != std::string::npos && Utf16Units(key, slash) >= 4) target = key.substr(0, slash + 1);
        return target.append(Utf8Prefix(answer.substr(4), kMaxRedirectUnits));
    }
    return std::string(Utf8Prefix(answer.substr(3), kMaxRedirectUnits));
}

bool IsMarker(const std::string& answer) { return answer == kMissing || answer == kError; }

const LanguageDocument* Resolve(const LanguageDocument* doc) { return doc ? doc : LngDocument(); }

std::string BaseFileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

}  // namespace

std::string LngCodeToStr(int32_t code) {
    std::string text;
    const auto bits = static_cast<uint32_t>(code);
    for (int shift = 24; shift >= 0; shift -= 8) {
        auto c = static_cast<unsigned char>(bits >> shift);
        if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
        // Zero bytes and the source variant's top byte 1 fall outside 48..90 and vanish, so
        // 0x0100454E gives "EN" like 0x454E. The range also keeps "." and "/" out of the file name
        // built from this text.
        if (c >= 48 && c <= 90) text.push_back(static_cast<char>(c));
    }
    return text;
}

int32_t LngStrToCode(std::string_view text) {
    uint32_t code = 0;
    size_t taken = 0;
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
        // The first character outside the range ends the code rather than being skipped, so "en *"
        // packs to 0x454E; the star then makes it 0x0100454E.
        if (c < 48 || c > 90 || taken == 4) break;
        code = (code << 8) | c;
        ++taken;
    }
    // A "*" from the third character on marks the source variant ("EN *").
    const size_t star = text.rfind('*');
    if (star != std::string_view::npos && Utf16Units(text, star) >= 2) code |= 0x01000000u;
    return static_cast<int32_t>(code);
}

std::string LngFileName(int32_t code) {
    // Without a context there is no program folder. LoadLngFile relies on this: it touches Ctx()
    // only after a file name was found.
    if (code == 0 || !HasCtx()) return {};
    const std::string text = LngCodeToStr(code);
    if (text.empty()) return {};
    const std::string name = Ctx().programFolder + "/lang/" + text + ".lng";
    std::error_code ec;
    // The error_code overload keeps an unreadable path from throwing; it counts as no file.
    if (!std::filesystem::is_regular_file(name, ec) || ec) return {};
    return name;
}

int32_t LoadLngFile(int32_t code) {
    std::string fileName = LngFileName(code);
    // The name is tested before each fallback, so code ends up as the language whose file was
    // really found, and that is what gets returned.
    for (int32_t fallback : {kLngCodeEnglish, kLngCodeCzech}) {
        if (!fileName.empty()) break;
        code = fallback;
        fileName = LngFileName(code);
    }
    if (fileName.empty()) return 0;

    // Parse before replacing: a broken file must not leave the program without texts.
    std::unique_ptr<LanguageDocument> loaded = LanguageDocument::FromFile(fileName);
    // A broken file does not lead on to the fallbacks. The message is fixed in two languages,
    // since there may be no document to look it up in.
    if (!loaded) {
        const std::string base = BaseFileName(fileName);
        std::string text = "Neplatný obsah souboru \"" + base + "\"!\rInvalid file \"" + base + "\"!";
        Ctx().messagePort().ShowMessage(MessageRequestFromFlags(std::move(text), std::string(), MB_OK));
        return 0;
    }
    // Pointers obtained earlier from LngDocument may dangle after this. The texts cached by
    // LngPercentText are not renewed.
    Ctx().lngDocument = std::move(loaded);
    return code;
}

const LanguageDocument* LngDocument() { return HasCtx() ? Ctx().lngDocument.get() : nullptr; }

std::string LngGetText(const LanguageDocument* doc, std::string_view key) {
    // Must come first, because key.back() below needs a non-empty key.
    if (key.empty()) return {};
    // A literal text where a key is expected, or a path, is shown as it stands.
    if (key.find(' ') != std::string_view::npos || key.back() == '/') return std::string(key);
    doc = Resolve(doc);
    std::string current(key);
    // Each "@@@" answer replaces the current key, so a relative redirection starts from the key
    // reached last, not from the one the caller gave.
    for (int lookUp = 1;; ++lookUp) {
        std::string answer = LookUp(doc, current);
        if (answer.rfind("@@@", 0) != 0) return answer;
        // A redirection loop ends here.
        if (lookUp == kMaxLookUps) return kMissing;
        current = RedirectKey(current, answer);
    }
}

std::string LngGetTextAlt(const LanguageDocument* doc, std::string_view key, std::string_view secondKey) {
    std::string answer = LngGetText(doc, key);
    return IsMarker(answer) ? LngGetText(doc, secondKey) : answer;
}

std::string LngGetTextDef(const LanguageDocument* doc, std::string_view key, std::string_view defaultText) {
    std::string answer = LngGetText(doc, key);
    return IsMarker(answer) ? std::string(defaultText) : answer;
}

std::string LngGetTextRepl(const LanguageDocument* doc, std::string_view key, std::string_view placeholder,
                           std::string_view value) {
    return StrReplace(LngGetText(doc, key), placeholder, value, true);
}

std::string LngGetTextJoin(const LanguageDocument* doc, std::string_view key, std::string_view marker,
                           std::string_view text) {
    std::string answer = LngGetText(doc, key);
    // Without a marker the whole text is appended, with no length limit. Otherwise the tail starts
    // at the marker itself: marker "#" in "abc#12" appends " #12".
    if (marker.empty()) return answer + " " + std::string(text);
    const size_t at = text.find(marker);
    if (at == std::string_view::npos) return answer;
    return answer + " " + std::string(Utf8Prefix(text.substr(at), kMaxJoinUnits));
}

std::string LngChannelName(int index) {
    // The index counts from 0 and the shown number from 1; widening before the addition keeps the
    // largest int from overflowing.
    return LngGetTextDef(nullptr, "Base/Config/Channel", "Kanal") + " " + std::to_string(static_cast<int64_t>(index) + 1);
}

// The long form distinguishes 1, 2 to 4, and 5 or more, as languages such as Czech need separate
// plural forms.
std::string LngMinutesText(int minutes, bool longForm) {
    if (minutes <= 0) return "-";
    std::string unit;
    if (!longForm) unit = LngGetTextDef(nullptr, "Base/Config/TimeSettings/UnitMinutesAbbr", "min.");
    else if (minutes == 1) unit = LngGetTextDef(nullptr, "Base/Config/TimeSettings/UnitMinute1", "minute");
    else if (minutes <= 4) unit = LngGetTextDef(nullptr, "Base/Config/TimeSettings/UnitMinutes2", "minutes");
    else unit = LngGetTextDef(nullptr, "Base/Config/TimeSettings/UnitMinutes5", "minutes");
    return std::to_string(minutes) + " " + unit;
}

std::string LngDayName(int day, bool shortForm) {
    // Sunday-style numbering at either end of the week is accepted: 7 shares the key "Day0" with
    // 0. Day 8 stands for the week and ignores shortForm.
    if (day == 7) day = 0;
    if (day >= 0 && day <= 6) {
        std::string key = "Base/Config/TimeSettings/Day" + std::to_string(day);
        if (shortForm) key += "Short";
        return LngGetText(nullptr, key);
    }
    if (day == 8) return LngGetText(nullptr, "Base/Config/TimeSettings/Week");
    return "?";
}

// Needs a program context, unlike the plain look-ups, which cope without one.
std::string LngPercentText(uint8_t value, int flags) {
    auto& texts = Ctx().lngPercentTexts;
    if (!texts) {
        // Looked up once; they keep the language of their first use.
        texts = std::array<std::string, 5>{
            LngGetTextDef(nullptr, "Base/Config/PercentValues/PercFC", "REG"),
            LngGetTextDef(nullptr, "Base/Config/PercentValues/PercFE", "ACT"),
            LngGetTextDef(nullptr, "Base/Config/PercentValues/Color00", "Disabled"),
            LngGetTextDef(nullptr, "Base/Config/PercentValues/Color01", "Coolest"),
            LngGetTextDef(nullptr, "Base/Config/PercentValues/ColorC8", "Warmest"),
        };
    }
    const bool colour = flags >= 192;
    switch (value) {
        case 0: return colour ? (*texts)[2] : "0 %";
        case 1: return colour ? (*texts)[3] : std::string("1") + Ctx().decimalSeparator + "0 %";
        case 200: return colour ? (*texts)[4] : "100 %";
        case 252: return (*texts)[0];
        case 254: return (*texts)[1];
        default: break;
    }
    char buf[4];
    // "#", two hex digits and the terminator fill the four bytes exactly; 201 gives "#C9".
    std::snprintf(buf, sizeof buf, "#%02X", value);
    return buf;
}

std::string LngUnescape(std::string_view text, bool /*flag*/) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Other escapes and a lone backslash at the end are copied as they stand. A doubled
        // backslash is not an escape, so its second half still combines with a following "n" or
        // "t".
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == 't')) {
            out.push_back(text[i + 1] == 'n' ? '\r' : '\t');
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// The insert goes into both text and caption. Because LngGetText returns keys with a blank
// unchanged, literal texts can be passed too, and an empty captionKey gives an empty caption.
int LngMsgBox(std::string_view insert, std::string_view textKey, std::string_view captionKey, unsigned flags) {
    std::string text = LngGetTextRepl(nullptr, textKey, "%i", insert);
    std::string caption = LngGetTextRepl(nullptr, captionKey, "%i", insert);
    return Ctx().messagePort().ShowMessage(MessageRequestFromFlags(std::move(text), std::move(caption), flags));
}

bool LngQueryYesNo(std::string_view insert, std::string_view textKey, std::string_view captionKey) {
    // Any result other than Yes counts as a refusal.
    return LngMsgBox(insert, textKey, captionKey, MB_YESNO) == mrYes;
}
