/*
 * Turns a device picture's file name into a rule for the devices it fits, and scores devices
 * against that rule. Setting a name derives an upper-case key, and the key yields ID bits, a mask,
 * a firmware variant and a base level. CompareID only reads these four values, so a name must be
 * set first. A key that cannot be read leaves the level at -1, which makes every comparison fail.
 */
#include "core/app/device_image.h"

#include <array>
#include <filesystem>
#include <optional>
#include <system_error>

#include "core/platform/code_page.h"

namespace {

// The family is the top byte of a 24-bit ID, the sub-type form its top twelve bits.
constexpr int32_t kFamilyMask = 0xFF0000;
constexpr int32_t kSubTypeMask = 0xFFF000;
// Families $40-$47 share their pictures with $60-$67: bit 21 is left out of the mask.
constexpr int32_t kSharedFamilyMask = 0xDF0000;
constexpr int32_t kGlassMask = 0xFF000F;

// Levels are multiples of 16, which leaves the low four bits free for the match quality CompareID
// adds.
struct PrefixLevel {
    std::string_view prefix;
    int32_t level;
};
constexpr std::array<PrefixLevel, 3> kPrefixes{{{"Z8_", 16}, {"Z9_", 32}, {"Z5_", 48}}};

// The glass-panel family addresses its sub-types by the ID's low nibble.
struct GlassKey {
    std::string_view key;
    int32_t bits;
};
constexpr std::array<GlassKey, 7> kGlassKeys{{
    {"Z9_B4_W32", 0xB40000},
    {"Z9_B4_S22", 0xB40008},
    {"Z9_B4_S22B", 0xB40003},
    {"Z9_B4_W31", 0xB40004},
    {"Z9_B4_W11", 0xB40007},
    {"Z9_B4_S21", 0xB4000A},
    {"Z9_B4_S11", 0xB4000F},
}};

// Hexadecimal digits only (upper case, the key is upper case); nullopt for anything else.
std::optional<int32_t> ReadHex(std::string_view digits) {
    // Callers pass at most three digits, so the value cannot overflow.
    if (digits.empty()) return std::nullopt;
    int32_t value = 0;
    for (const char c : digits) {
        int32_t digit = 0;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return std::nullopt;
        value = value * 16 + digit;
    }
    return value;
}

// A variant of -1 means the name gave none.
struct IdPart {
    int32_t bits;
    int32_t mask;
    int32_t variant;
};

// FF, FFF, FFVvv or FFFVvv. A two-digit family may be 0 (the default picture); a three-digit
// part and a part with a variant must read above 0.
std::optional<IdPart> ReadIdPart(std::string_view part) {
    std::string_view id = part;
    std::string_view variantDigits;
    if (const size_t v = part.find('V'); v != std::string_view::npos) {
        id = part.substr(0, v);
        variantDigits = part.substr(v + 1);
        // This also rejects a bare "V", so from here on empty variant digits mean there was no "V"
        // at all.
        if (variantDigits.size() != 2) return std::nullopt;
    }
    if (id.size() != 2 && id.size() != 3) return std::nullopt;
    const std::optional<int32_t> idValue = ReadHex(id);
    const std::optional<int32_t> variant = variantDigits.empty() ? std::optional<int32_t>(-1) : ReadHex(variantDigits);
    if (!idValue || !variant) return std::nullopt;
    const bool plainFamily = id.size() == 2 && variantDigits.empty();
    const int32_t whole = variantDigits.empty() ? *idValue : (*idValue << 8) | *variant;
    // "00" passes as a plain family, while "000" and "00V00" are refused and "00V01" passes with a
    // whole value of 1.
    if (!plainFamily && whole <= 0) return std::nullopt;
    // "45V05" gives bits 0x450000 and variant 5; "451" gives bits 0x451000 under the longer mask.
    if (id.size() == 2) return IdPart{*idValue << 16, kFamilyMask, *variant};
    return IdPart{*idValue << 12, kSubTypeMask, *variant};
}

}  // namespace

TTOLKDeviceImage::TTOLKDeviceImage(const std::string& nFileName) { setImageFileName(nFileName, false); }

bool TTOLKDeviceImage::setImageFileName(const std::string& nFileName, bool checkExist) {
    if (nFileName == iImageFile) return true;
    img128index = -1;
    iImageFile = nFileName;
    iImageKEY = GenerateImageKey(nFileName);
    // Reads iImageKEY, so the key has to be generated first.
    GenerateImageFilter();
    if (!IsValidKey()) return false;
    if (!checkExist) return true;
    std::error_code ec;
    return std::filesystem::exists(iImageFile, ec);
}

std::string TTOLKDeviceImage::GenerateImageKey(const std::string& aImagaFile) {
    std::u16string name = Utf8ToUtf16(std::filesystem::path(aImagaFile).filename().string());
    for (char16_t& c : name) {
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    }
    // Removes the first dot and up to four characters after it: "z9_45v05.png" becomes "Z9_45V05".
    if (const size_t dot = name.find(u'.'); dot != std::u16string::npos) name.erase(dot, 5);
    return Utf16ToUtf8(name);
}

void TTOLKDeviceImage::GenerateImageFilter() {
    // Every early return below leaves these values, the state of a name that is no key.
    IDbits = 0;
    IDmask = 0xFFFFFF;
    FWvar = -1;
    sysLevel = -1;
    const std::string_view key = iImageKEY;
    const size_t underscore = key.find('_');
    if (underscore == std::string_view::npos) return;
    const std::string_view prefix = key.substr(0, underscore + 1);
    int32_t level = -1;
    for (const PrefixLevel& p : kPrefixes) {
        if (p.prefix == prefix) level = p.level;
    }
    if (level < 0) return;

    if (const std::optional<IdPart> id = ReadIdPart(key.substr(underscore + 1))) {
        IDbits = id->bits;
        IDmask = id->mask;
        FWvar = id->variant;
        // For "Z9_45" the mask becomes 0xDF0000, so a device 0x651234 is reduced to 0x450000 and
        // matches too. Three-digit parts keep their own mask.
        if (IDmask == kFamilyMask && IDbits >= 0x400000 && IDbits <= 0x470000) IDmask = kSharedFamilyMask;
    } else {
        // Names such as "Z9_B4_W32" fail the hexadecimal reading and are looked up whole, prefix
        // included.
        const GlassKey* glass = nullptr;
        for (const GlassKey& g : kGlassKeys) {
            if (g.key == key) glass = &g;
        }
        if (!glass) return;
        IDbits = glass->bits;
        IDmask = kGlassMask;
    }
    // Set last, so that only a fully read key gets a level.
    sysLevel = level;
}

// Returns -1 for no match, otherwise the level with 8 for an exact variant or 1 for a picture
// without one. A device of variant 5 scores 32 | 8 = 40 with "Z9_45V05" and 33 with "Z9_45".
int32_t TTOLKDeviceImage::CompareID(int32_t aDevID, int32_t aVarVerBuild) const {
    if ((aDevID & IDmask) != IDbits) return -1;
    const int32_t variant = (aVarVerBuild >> 16) & 0xFF;
    // The levels have their low bits clear, so the additions are ORs; a picture that is no
    // key (level -1) therefore never scores.
    if (variant != 0) {
        if (FWvar < 0) return sysLevel | 1;
        if (FWvar == variant) return sysLevel | 8;
        return -1;
    }
    // A device reporting variant 0 matches "V00" exactly, but is refused by a picture made for
    // another variant.
    if (FWvar == 0) return sysLevel | 8;
    if (FWvar < 0) return sysLevel | 1;
    return -1;
}
