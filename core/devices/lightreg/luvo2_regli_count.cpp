#include "core/devices/lightreg/luvo2_regli_count.h"

#include <algorithm>

#include "core/devices/dali_ac.h"
#include "core/devices/lightreg/luvo2_pir_cfg.h"
#include "core/devices/lightreg/luvo2_regli_cfg.h"
#include "core/devices/lightreg/luvo2_setup_model.h"
#include "core/model/language.h"

namespace {

constexpr uint8_t kFirstEnabled = 0x94;      // enabled, state transmitted and repeated
constexpr int32_t kCopiedBytes = 18;         // configuration bytes 1..18 go to a new regulator
constexpr uint32_t kAppChannelsPerRegli = 0x404;
constexpr uint8_t kFixedNormal = 200;
constexpr uint8_t kFixedLow = 60;

uint8_t& At(TRegliShadow& s, int32_t n) { return s[static_cast<size_t>(n + 1)]; }

int32_t NormalType(const TRegliShadow& s) { return (RegliCfgByte(s, 3) >> 6) & 3; }
int32_t LowType(const TRegliShadow& s) { return (RegliCfgByte(s, 3) >> 4) & 3; }

// The first regulator taken into use. The control types and set-points are bytes of the second
// layout only; in the first layout the same bytes hold light set-points, which stay.
void EnableFirst(TLuvo2SetupModel& m, int32_t t) {
    TRegliShadow& s = m.NastaveniRegLi[0];
    At(s, 1) = kFirstEnabled;
    if (m.Regli2Used) {
        if (t < 2) {
            // Alone it regulates both levels by its light sensor.
            if (At(s, 3) > 15) {
                At(s, 6) = 248;
                At(s, 5) = 0;
            }
            At(s, 3) &= 0x0F;
        } else {
            // With others it follows its own curves 0 and 1.
            At(s, 3) = static_cast<uint8_t>((At(s, 3) & 0x0F) | 0x50);
            At(s, 6) = 0;
            At(s, 5) = 1;
        }
        At(s, 4) |= 0x80;
    }
    m.ChangeObjRegLiX[0] = true;
}

// Regulator i becomes a copy of regulator source: a regulated level gets a fixed output (only
// the first regulator has a light sensor), a level on the source's own curve the same curve
// of regulator i.
void CopyRegulator(TLuvo2SetupModel& m, int32_t source, int32_t i) {
    const TRegliShadow& from = m.NastaveniRegLi[static_cast<size_t>(source)];
    TRegliShadow& s = m.NastaveniRegLi[static_cast<size_t>(i)];
    std::copy_n(from.begin() + 2, kCopiedBytes, s.begin() + 2);
    if (m.Regli2Used) {
        const int32_t normal = NormalType(s);
        const int32_t low = LowType(s);
        if (normal == rtRegulation) {
            At(s, 3) |= 0x80;
            At(s, 6) = kFixedNormal;
        } else if (normal == rtCurve && At(s, 6) == 2 * source) {
            At(s, 6) = static_cast<uint8_t>(2 * i);
        }
        if (low == rtRegulation) {
            At(s, 3) |= 0x20;
            At(s, 5) = kFixedLow;
        } else if (low == rtCurve && At(s, 5) == 2 * source + 1) {
            At(s, 5) = static_cast<uint8_t>(2 * i + 1);
        }
    }
    m.ChangeObjRegLiX[static_cast<size_t>(i)] = true;
}

}  // namespace

int32_t RegliCountTarget(int32_t count, int32_t radioTag, int32_t step) {
    return step != 0 ? count + step : radioTag;
}

bool SetRegliCount(TLuvo2SetupModel& m, int32_t t) {
    const int32_t before = ActiveRegliCount(m);
    if (t < 0 || t > std::min(m.PocetRegli, TLuvo2SetupModel::kRegulators) || t == before) return false;
    int32_t count = before;
    if (count == 0) {
        EnableFirst(m, t);
        count = 1;
    }
    for (int32_t i = count; i < t; ++i) CopyRegulator(m, count - 1, i);
    for (int32_t i = t; t < before && i < TLuvo2SetupModel::kRegulators; ++i) {
        At(m.NastaveniRegLi[static_cast<size_t>(i)], 1) &= 0x7F;
        m.ChangeObjRegLiX[static_cast<size_t>(i)] = true;
    }
    if (m.DaliAC) m.DaliAC->CheckAssignedCmdAddr(((1u << t) - 1) * kAppChannelsPerRegli, false);
    return true;
}

std::string RegliTabCaption(int32_t t, int32_t count) {
    if (t > 0) return " [" + std::to_string(t + 1) + "]";
    const std::string type = LngText(nullptr, "Luvo/Info/ObjTypeRegli");
    return count == 1 ? type : type + " [1]";
}
