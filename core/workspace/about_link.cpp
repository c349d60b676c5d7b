/*
 * Shortens a long address for display and recovers the full one from whichever field still holds
 * it.
 */
#include "core/workspace/about_link.h"

#include "core/app/utf16_text_cut.h"

namespace {

constexpr int kWholeChars = 32;
// 29 characters plus the three dots make 32, the same limit a whole address has to keep.
constexpr int kShortenedChars = 29;

}  // namespace

TAboutLink AboutLink(const std::string& address) {
    if (Utf16Length(address) <= kWholeChars) return {address, {}};
    return {CutToChars(address, kShortenedChars) + "...", address};
}

std::string AboutLinkUrl(const TAboutLink& link, bool mail) {
    const std::string& address = link.hint.empty() ? link.caption : link.hint;
    if (address.empty()) return {};
    return mail ? "mailto:" + address : address;
}
