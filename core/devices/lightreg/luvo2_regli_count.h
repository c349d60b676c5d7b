#pragma once
#include <cstdint>
#include <string>

class TLuvo2SetupModel;

// How many regulators of the second-generation regulator are in use, and the captions of the
// regulator tabs that follow from it.

// The count a count control asks for: a radio gives its own Tag 0..4, the "-" and "+" buttons
// (step -1 and +1) one less or one more than the count in use.
int32_t RegliCountTarget(int32_t count, int32_t radioTag, int32_t step);

// Sets the number of regulators in use to t (DevProfileRegCount1BoxClick without its refresh).
// From none, the first regulator is enabled: with one regulator it regulates both levels, with
// more it follows its own curves; each further regulator copies the last one in use and takes
// its own curves or fixed levels; regulators beyond t are switched off and keep their other
// bytes. The DALI application controller then activates the DALI channels of the regulators in
// use; that edit is not undone by Cancel. False when nothing happens (t outside
// 0..PocetRegli, or the count already t).
bool SetRegliCount(TLuvo2SetupModel& m, int32_t t);

// The caption of regulator tab t (0..3) while count regulators are in use: the object type
// alone for a single regulator, " [n]" for the further tabs, the type and " [1]" for the first.
std::string RegliTabCaption(int32_t t, int32_t count);
