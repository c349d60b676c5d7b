#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/setup/typed_value.h"

// The actions that add time to a running timer hold two times in tenths of a second: the most the
// timer may reach, and what each press adds. An added time that reaches the maximum would make
// every press run the timer out to it, so the two are kept apart by one spin step.

// A link time in tenths stepped once the way the spin buttons step it (StepTimeValue, unit 1 s);
// negative values step from 0.
int32_t StepLinkTenths(int32_t tenths, bool up);

// After the maximum time changed: an added time not below it becomes the maximum stepped down once.
void KeepAddTimeBelowMax(int32_t& addTime, int32_t maxTime);

// After the added time changed: a maximum time not above it becomes the added time stepped up
// once, at most maxLimit.
void KeepMaxTimeAboveAdd(int32_t& maxTime, int32_t addTime, int32_t maxLimit);

// Takes a typed added time rounded to tenths within min..max, kept below the maximum time: one
// beyond the range or at or above the maximum is kept at the nearest it may be and said, each
// value written as the field shows it (`text`). A text that is no time leaves it.
TTypedOutcome TakeAddTime(std::string_view typed, int32_t min, int32_t max, int32_t maxTime,
                          const std::function<std::string(int64_t)>& text, int32_t& addTime);
