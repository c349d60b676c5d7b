/*
 * Turns a four-bit state mask into a list of language texts: SensStateSet widens the mask and
 * limits it to the channel's items, then SensStateList walks the bits in a fixed order and fetches
 * each text through SensText.
 */
#include "core/setup/sens_text_parts.h"

#include <utility>

#include "core/model/language.h"
#include "core/setup/sens_display_code.h"
#include "core/setup/sens_state_items.h"

std::string SensText(const std::string& path, const std::string& item) {
    return LngTextAlt(nullptr, path + item, "Base/Sens/" + item);
}

std::string HalfPercent(uint32_t v) { return std::to_string(v / 2) + "," + std::to_string((v % 2) * 5) + " %"; }

// Mask 0x08 widens to 0x28; a channel without the either-items keeps 0x08.
uint32_t SensStateSet(uint32_t mask, int32_t aSensType) { return WidenStateMask(mask) & SensItemMask(aSensType); }

std::string SensStateList(uint32_t S, TSensListKind kind, const std::string& family, const std::string& path) {
    using Item = std::pair<uint32_t, const char*>;
    static const Item onItems[] = {{kCSOn12, "CSOn12"}, {kCSOn1, "CSOn1"}, {kCSOn2, "CSOn2"}};
    static const Item offItems[] = {{kCSOff12, "CSOff12"}, {kCSOff1, "CSOff1"}, {kCSOff2, "CSOff2"}};
    const char sep = kind == TSensListKind::When ? '+' : ',';
    std::string text;
    auto add = [&](const Item(&items)[3]) {
        for (const auto& [bit, key] : items)
            if (S & bit) text += SensText(path, family + key) + sep;
    };
    if (kind == TSensListKind::OffFirst) {
        add(offItems);
        add(onItems);
    } else {
        add(onItems);
        add(offItems);
    }
    // An empty set adds nothing, and back() must not be called on an empty string.
    if (!text.empty() && text.back() == sep) text.pop_back();
    return text;
}
