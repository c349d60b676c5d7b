#pragma once
#include <string>
#include <vector>

#include "core/model/combo_lists.h"

class LanguageDocument;

// The PWM period of the dimmers of family 0x2D (base byte 39): 1..127 in steps of 800 ms,
// 128 + n for n minutes, 0 for none.

// The period chooser: its first item ("change the period ...", which is never itself a choice)
// invites one, then the periods offered with their codes.
std::vector<ComboListItem> DimmPwmPeriodItems(const LanguageDocument* lng);
// Data of the chooser's inviting first item.
inline constexpr int kDimmPwmPeriodInvite = 37;

// " (10 s)" or " (2 min)" after the caption of the set period; empty without a period.
std::string DimmPwmPeriodText(int code);
