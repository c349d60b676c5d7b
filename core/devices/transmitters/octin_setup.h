#pragma once
#include <array>
#include <cstdint>

#include "core/setup/element_setup.h"

class TTOLKElementOctin;

// The input analyser word: four times in units of 20 ms common to all inputs of the
// eight-input contact transmitter (configuration bytes 8..11, least significant first).
// Parameter 0 filter of the normal level, 1 filter of the active level (seven bits each),
// 2 and 3 the long (hold) times of the two levels; a long time never stays below its filter.
struct TInpAnalyseCfg {
    static constexpr uint32_t kRecommended = 0x19190382;
    // Where the word lies in the configuration memory, one byte per parameter.
    static constexpr int32_t kAddress = 8;
    static constexpr int32_t kBytes = 4;

    uint32_t Value = 0;

    // The byte of the parameter; parameters 0 and 1 without bit 7.
    int32_t GetCfgValX(int32_t aParamType) const;
    // Parameter 0 is written with bit 7 set, parameter 1 with bit 7 clear; a long time below
    // its filter follows the new value, as does a filter above its long time.
    void SetCfgValX(int32_t aParamType, int32_t newVal);
};

// Caption of an analyser value: the time in milliseconds, "40 ms".
std::string InpAnalyseValueCaption(int32_t units);
// The four preset values (units of 20 ms) of a parameter 0..3.
std::array<int32_t, 4> InpAnalysePresets(int32_t aParamType);
// Track bar range of a parameter; the developer level widens it.
struct TInpAnalyseRange {
    int32_t Min;
    int32_t Max;
};
TInpAnalyseRange InpAnalyseRange(int32_t aParamType, bool developer);

// The setup engine of the eight-input contact transmitter: the common shadows plus the
// analyser word kept in the shadow configuration memory.
class TTOLKElementSetupOctin : public TTOLKElementSetup {
public:
    static constexpr int32_t kContactInputType = 0x41;

    TTOLKElementOctin* ElementOctin = nullptr;

    // The analyser word; 0 while the shadow is shorter than twelve bytes.
    uint32_t GetInpAnCfg() const;
    // Stores a changed word and marks the configuration memory changed; true when it changed.
    // A shadow too short for the word is left as it is (false).
    bool SetInpAnCfg(uint32_t nCfg);
    // Whether input i has a shadow block holding a contact input.
    bool IsContactInput(int32_t i) const;
};
