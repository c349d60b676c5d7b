#pragma once
#include <cstddef>
#include <cstdint>

#include "core/model/setting_map.h"

// The bits a setter of a configuration record writes, asked of the setter itself, so that a
// class's map of settings follows its record's layout without a second copy of it: the setter
// runs once on a record with every bit clear (`high` true: its value with every bit set) and
// once on one with every bit set (`high` false: its value with every bit clear); each bit that
// either run changed is the setter's.
template <class Config, class Set>
TSetting WrittenBy(Set set) {
    Config low;
    low.Bytes.fill(0);
    Config high;
    high.Bytes.fill(0xFF);
    const auto zeros = low.Bytes;
    const auto ones = high.Bytes;
    set(low, true);
    set(high, false);
    TSetting setting;
    for (size_t i = 0; i < zeros.size(); ++i) {
        const auto bits = static_cast<uint8_t>((low.Bytes[i] ^ zeros[i]) | (high.Bytes[i] ^ ones[i]));
        if (bits != 0) setting.parts.push_back(TSettingPart{i, bits});
    }
    return setting;
}

// The bits of `written` that none of `settings` holds, one setting per byte.
inline void AddUnheldBits(TSettingMap& map, const TSetting& written, const TSettingMap& settings) {
    for (const TSettingPart& part : written.parts) {
        uint8_t held = 0;
        for (const TSetting& s : settings.Settings())
            for (const TSettingPart& p : s.parts)
                if (p.at == part.at) held |= p.mask;
        const auto rest = static_cast<uint8_t>(part.mask & ~held);
        if (rest != 0) map.Bits(part.at, rest);
    }
}
