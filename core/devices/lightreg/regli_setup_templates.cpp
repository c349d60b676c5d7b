/*
 * Converts the dialogs' three shadows into one line of template text and back, and files such
 * lines by device family. RegliTemplateText writes the OC0, OC1 and OC2 parts that
 * RegliApplyTemplate later finds by key, so the two must agree on keys and separators.
 * RegliStoreTemplate rebuilds a family's entries from what RegliTemplateTexts returns, with the
 * new one first.
 */
#include "core/devices/lightreg/regli_setup_templates.h"

#include <algorithm>
#include <optional>

#include "core/devices/device_template_list.h"
#include "core/model/hex_texts.h"
#include "core/model/settings_choice.h"
#include "core/platform/code_page.h"

namespace {

std::optional<uint8_t> HexDigit(char c) {
    if (c >= '0' && c <= '9') return static_cast<uint8_t>(c - '0');
    if (c >= 'A' && c <= 'F') return static_cast<uint8_t>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f') return static_cast<uint8_t>(c - 'a' + 10);
    return std::nullopt;
}

// The configuration bytes of a shadow: as many as its length byte says, at most what it holds.
std::string ShadowHex(std::span<const uint8_t> shadow) {
    if (shadow.empty()) return {};
    // The length byte may be larger than the shadow: length 40 in a shadow of 31 bytes yields 30
    // bytes.
    const size_t count = std::min<size_t>(shadow[0], shadow.size() - 1);
    return BytesToHexAnsiAll(shadow.subspan(1, count), "");
}

// Pair k of the text goes to shadow index k + 1; a pair that is not hexadecimal keeps its byte.
void FillShadow(std::string_view hex, std::span<uint8_t> shadow) {
    // Stops at the shorter of text and shadow. "0A1" sets only shadow[1] to 0x0A, as the single
    // last digit forms no pair; bytes behind the text keep their values.
    for (size_t k = 0; 2 * k + 1 < hex.size() && k + 1 < shadow.size(); ++k) {
        const std::optional<uint8_t> high = HexDigit(hex[2 * k]);
        const std::optional<uint8_t> low = HexDigit(hex[2 * k + 1]);
        if (high && low) shadow[k + 1] = static_cast<uint8_t>((*high << 4) | *low);
    }
}

}  // namespace

std::string RegliTemplateText(std::string_view description, std::span<const uint8_t> pir,
                              std::span<const uint8_t> light, std::span<const uint8_t> regulator) {
    return "(" + std::string(description) + ");OC0=" + ShadowHex(pir) + ";OC1=" + ShadowHex(light) +
           ";OC2=" + ShadowHex(regulator) + ";";
}

TRegliTemplateApplied RegliApplyTemplate(std::string_view text, std::span<uint8_t> pir, std::span<uint8_t> light,
                                         std::span<uint8_t> regulator) {
    TRegliTemplateApplied applied;
    while (!text.empty()) {
        const size_t end = text.find(';');
        const std::string_view part = text.substr(0, end);
        // A last part without a closing ";" is still handled: part then takes the whole rest, and
        // the emptied text ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const size_t eq = part.find('=');
        // The leading "(description)" normally has no "=" and drops out here.
        if (eq == std::string_view::npos) continue;
        const std::string_view key = part.substr(0, eq);
        const std::string_view value = part.substr(eq + 1);
        if (key == "OC0") {
            FillShadow(value, pir);
            // Tells that the key was present, not that bytes changed; an empty value sets it as
            // well.
            applied.Pir = true;
        } else if (key == "OC1") {
            FillShadow(value, light);
            applied.Light = true;
        } else if (key == "OC2") {
            FillShadow(value, regulator);
            applied.Regulator = true;
        }
    }
    return applied;
}

std::vector<std::string> RegliTemplateTexts(const TDeviceTemplateList& list, uint8_t family) {
    std::vector<std::string> texts;
    for (const std::string& entry : list.FamilyEntries(family)) {
        // The limit counts UTF-16 units, so the text is converted before the cut. Cutting the
        // UTF-8 form could split a letter such as "č".
        const std::u16string shown = Utf8ToUtf16(TDeviceTemplateList::DisplayText(entry));
        texts.push_back(Utf16ToUtf8(std::u16string_view(shown).substr(0, kRegliTemplateShownChars)));
    }
    return texts;
}

void RegliStoreTemplate(TDeviceTemplateList& list, uint8_t family, const std::string& text) {
    // The existing texts have to be collected before ReplaceFamily, since it receives the complete
    // new set, the added text at its head.
    std::vector<std::string> bodies{text};
    for (std::string& body : RegliTemplateTexts(list, family)) bodies.push_back(std::move(body));
    list.ReplaceFamily(family, bodies);
    SettingsChosen();
}

std::string RegliTemplateDescription(std::string_view text) {
    const size_t end = text.find(");");
    // For "(Hall);OC0=..." the end is found at 5 and the four characters from index 1 are
    // returned. An end of 1 means the brackets are empty.
    if (!text.starts_with('(') || end == std::string_view::npos || end == 1) return std::string(text);
    return std::string(text.substr(1, end - 1));
}
