/*
 * Turns level commands to a regulator object into sensor values in a light object's state. The
 * handler scans single and multi-object frames for the regulator's command and calls SetLevel,
 * which logs the level and rebuilds the whole state with values packed by FloatToFloat24. It
 * returns false even after a match, so the objects' handler then answers from the updated state.
 */
#include "tests/sim/lightreg/sim_luvo2_light.h"

#include <algorithm>
#include <cmath>

#include "tests/sim/sim_radio_device.h"

namespace {

constexpr uint8_t kObjFrame = 0x94;

size_t DataLength(uint8_t cmd) { return cmd >= 0xC0 ? (cmd & 0x07) : (cmd & 0x3F); }

}  // namespace

uint32_t FloatToFloat24(double x) {
    const uint32_t sign = x < 0 ? 0x800000u : 0;
    const double a = std::fabs(x);
    if (a == 0) return sign;
    int e = 0;
    const double m = std::frexp(a, &e);  // a = m x 2^e, m in [0.5, 1)
    auto mantissa = static_cast<uint32_t>(std::lround(std::ldexp(m, 16)));
    // Rounding can carry a value just below a power of two up to 0x10000, which needs 17 bits;
    // halving it and raising the exponent keeps the value.
    if (mantissa > 0xFFFF) {
        mantissa >>= 1;
        ++e;
    }
    // For 10, m is 0.625 and e is 4: mantissa 0xA000, exponent 130, packed as 0x412000. Clamping
    // keeps an extreme exponent out of the sign bit.
    const int exponent = std::clamp(e + 126, 0, 255);  // a = (mantissa) x 2^(exponent - 142)
    return sign | static_cast<uint32_t>(exponent) << 15 | (mantissa & 0x7FFF);
}

std::vector<uint8_t> Float24Bytes(double x) {
    const uint32_t f = FloatToFloat24(x);
    return {static_cast<uint8_t>(f >> 16), static_cast<uint8_t>(f >> 8), static_cast<uint8_t>(f)};
}

SimLuvo2Light::SimLuvo2Light(SimDeviceObjects& o, uint8_t regulatorIndex, uint8_t lightIndex)
    : objects(o), regulator(regulatorIndex), light(lightIndex) {
    SetLevel(0);
    // The initial state is not a level taken, so its entry is removed from the log.
    levels.clear();
}

void SimLuvo2Light::SetLevel(int level) {
    levels.push_back(level);
    if (light >= objects.objects.size()) return;
    std::vector<uint8_t> state(14, 0);
    state[0] = static_cast<uint8_t>(level);
    for (size_t k = 0; k < 3; ++k) {
        // With the default offsets and slopes, level 100 gives 210, 320 and 430 lux.
        const uint32_t f = FloatToFloat24(offset[k] + slope[k] * level);
        state[5 + 3 * k] = static_cast<uint8_t>(f >> 16);
        state[6 + 3 * k] = static_cast<uint8_t>(f >> 8);
        state[7 + 3 * k] = static_cast<uint8_t>(f);
    }
    objects.objects[light].state = state;
}

SimDeviceSession::RequestHandler SimLuvo2Light::Handler() {
    return [this](SimRadioDevice&, const AirMessage& plain, uint8_t&, std::vector<uint8_t>&) {
        if ((plain[1] & 0xFC) != kObjFrame || plain[0] < 9) return false;
        const std::vector<uint8_t> rq(plain.begin() + 9, plain.begin() + plain[0] + 1);
        const auto take = [&](uint8_t index, size_t at) {
            if (index == regulator && at + 2 < rq.size() && rq[at] == 0x04 && rq[at + 1] == 0x40)
                SetLevel(rq[at + 2]);
        };
        if (rq.empty() || rq[0] >= 0xC0) return false;
        if (rq[0] >= 0x80) {  // the multi-object block: index, command, data, ...
            for (size_t i = 0; i + 1 < rq.size();) {
                take(rq[i] & 0x3F, i + 1);
                i += 2 + DataLength(rq[i + 1]);
            }
        } else {
            take(rq[0], 1);
        }
        return false;  // the objects' own handler answers
    };
}
