#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

class TTOLKElement;
class TTOLKElementSetupOctin;

// What the settings and state rows of the eight-input contact transmitter's setup dialog
// show, worked out without any widget so that the pairing rules can be checked directly.

constexpr int32_t kOctinRows = 8;

// One settings row (input i).
struct TOctinCfgRow {
    bool Used = false;               // i below ContactNum
    bool IsPairSource = false;       // described by the next row
    bool IsPairDestination = false;
    bool NeedsAdvanced = false;
    bool BevelVisible = false;
    bool LabelVisible = false;
    bool ModeVisible = false;
    // The mode button reaches over the row above (a pair's destination).
    bool ModeSpansRowAbove = false;
    int32_t ModePicture = -1;        // InputTypeIndex
    std::string ModeCaption;
    std::string ModeHint;
    bool EventVisible = false;
    std::string EventCaption;
    std::string EventHint;
    bool TxVisible = false;
    std::string TxCaption;
    std::string TxHint;
    bool NameVisible = false;
};

struct TOctinCfgRows {
    std::array<TOctinCfgRow, kOctinRows> Rows{};
    // The events column: advanced or developer mode.
    bool EventColumn = false;
    // No input needs the advanced level.
    bool AdvanceEnabled = true;
    // This refresh switched the engine's advanced mode on.
    bool AdvanceSwitchedOn = false;
};

// The settings rows from the engine's object shadows. An input only the advanced level can
// show switches the engine's AdvanceMode on; it stays on for the dialog's life.
TOctinCfgRows OctinCfgRowsRefresh(TTOLKElementSetupOctin& engine, int32_t contactNum);

// One state row (input i).
struct TOctinStateRow {
    bool Visible = false;
    // Channel name, its state frame and label: not for a pair source.
    bool ChannelVisible = false;
    std::string InputName;
    std::string ChannelName;
    uint32_t LampColor = 0;          // blue-green-red
    uint32_t FrameColor = 0;
    int32_t Picture = -1;            // state picture; negative: none
    std::string InputHint;
    std::string ChannelState;
    uint32_t ChannelColor = 0;
    bool ChannelStateVisible = false;
};

// The state rows; remembers each input frame's colour so that a change of the input's active
// state shows the picture of the former state for one more refresh.
class TOctinStateRows {
public:
    // names: the rows' name edits (an empty one gives the channel's caption); developer adds
    // the raw state word to the channel name.
    const std::array<TOctinStateRow, kOctinRows>& Refresh(TTOLKElement* element, int32_t contactNum,
                                                          const std::array<std::string, kOctinRows>& names,
                                                          bool developer);
    const std::array<TOctinStateRow, kOctinRows>& Rows() const { return rows_; }

private:
    std::array<TOctinStateRow, kOctinRows> rows_{};
    std::array<std::optional<uint32_t>, kOctinRows> frameColor_{};
};

// A timer step that arrives while the previous one still runs only counts down, as the
// dialog's state timer does with its tag.
class TOctinStepGuard {
public:
    template <class F>
    bool Run(F&& step) {
        if (tag_ > 0) {
            --tag_;
            return false;
        }
        tag_ = 1000;
        step();
        tag_ = 0;
        return true;
    }
    bool Running() const { return tag_ > 0; }

private:
    int32_t tag_ = 0;
};
