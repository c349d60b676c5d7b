#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/setup/typed_value.h"

// The manual control and state display of a shutter channel as the control group sees it: the
// shutter dialog and the design-frame shutter dialog each keep their own targets, timers and
// polling behind it, and one control group shows either.
class TRollControlState {
public:
    enum class TRollButton { GoStop, StepDown, StepUp, GoDown, GoUp, GoPos, ReadState };
    // The control edits and their spin buttons carry these tags.
    static constexpr int32_t kGoTimeTag = 90;
    static constexpr int32_t kActPosTag = 91;
    static constexpr int32_t kActInclTag = 92;
    static constexpr int32_t kLevelMax = 200;  // fully open

    virtual ~TRollControlState() = default;

    // The command bytes a button puts into a channel's command buffer (empty for the read): run
    // times big-endian in 0.05 s, targets in 0.5 %.
    static std::vector<uint8_t> CommandBytes(TRollButton button, uint16_t goTimer, uint8_t pos, uint8_t incl);

    // Whether a channel is shown (the control group acts on nothing otherwise).
    virtual bool HasChannel() const = 0;
    // A command or the read button.
    virtual void ActButtonsClick(TRollButton button) = 0;
    // Takes the text typed into a control edit: unreadable leaves the value unchanged, a value
    // outside the edit's range keeps the nearest the control holds.
    virtual TTypedOutcome ApplyControlEdit(int32_t tag, std::string_view text) = 0;
    virtual void StepControlValue(int32_t tag, bool up) = 0;
    // A bar's thumb moved to `position` (200 minus the target).
    virtual void ActPosBarChange(int32_t tag, int32_t position) = 0;
    // The text of a control edit.
    virtual std::string ControlText(int32_t tag) const = 0;
    // Where a bar's thumb stands: 200 minus the target.
    virtual int32_t BarPosition(int32_t tag) const = 0;

    // The shown channel's state: the bars' marks start at 200 minus the position and tilt read.
    int32_t PosSelStart = kLevelMax;
    int32_t InclSelStart = kLevelMax;
    bool UpArrow = false;
    bool DownArrow = false;
    std::string DebugText;
    bool DebugVisible = false;
    // A tick copied the read position and tilt into the shown channel's targets.
    bool TargetsMoved = false;

protected:
    TRollControlState() = default;
    TRollControlState(const TRollControlState&) = default;
    TRollControlState& operator=(const TRollControlState&) = default;
};
