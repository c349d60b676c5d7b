#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/devices/actor_device_page.h"
#include "core/devices/transmitters/tanalog_numbers.h"
#include "core/devices/transmitters/tanalog_object_config.h"
#include "core/devices/transmitters/tanalog_setup_shadow.h"

class TTOLKElement;
struct TTAnalogPreset;

// How a typed number compares with the stored one.
enum class TTAnalogNumberRead { Unreadable, Same, Different };

// An input type chosen from the list, as the channel's list sets it in the value object: its bits
// go into bytes 2 and 3; a PT1000 or NI1000 transform is dropped for a voltage or current type.
void ChooseTAnalogInputType(TTAnalogValueConfig& config, int32_t code);

// What the analog input setup dialog edits, without its controls: the shadows of the device
// name, the channel names, the four object configurations, the configuration memory and the
// device page (base bytes 27 and 29-31), with their change flags. Nothing reaches the element
// before Write.
class TTAnalogSetup {
public:
    static constexpr uint32_t kApplyDelayMs = 5000;

    TTAnalogSetup();

    // Fills the shadows from the element and clears every change flag.
    void Load(TTOLKElement& Prvek);
    // What OK writes, in its order: the names, the changed object configurations (each also
    // writes the configuration memory), the base bytes, the configuration memory; then the
    // element's display-change flag. Only what differs from the element is written and marked
    // for the device: an edit that came back to the value the device holds marks nothing.
    void Write(TTOLKElement& Prvek) const;

    // The channels (0 and 1) whose value configuration names an object and is enabled.
    std::vector<int32_t> OfferedChannels() const;
    // The channel's value object is of the value type (its page can be filled).
    bool HasValueObject(int32_t ch) const;
    TTAnalogValueConfig Value(int32_t ch) const;
    TTAnalogPercentConfig Percent(int32_t ch) const;

    // An input type chosen from the list: its bits go into bytes 2 and 3; a PT1000 or NI1000
    // transform is dropped for a voltage or current type.
    void ChooseInputType(int32_t ch, int32_t code);
    // The preset of the channel's input type, none when it has no preset.
    const TTAnalogPreset* ChannelPreset(int32_t ch) const;
    // Writes the preset of the channel's input type into its shadows; false when there is none.
    bool ApplyPreset(int32_t ch);

    // Transforms 1 and 2 suit only a low-range resistance, table 2 only a table 1 of 8 points or
    // fewer; the others always.
    bool TransformOffered(int32_t ch, int32_t code) const;
    // The input type fixes the transform: a named type whose code has bits 8-11 (PT1000,
    // NI1000). The transform the user chose also sits in bits 8-11 of the channel's code, so a
    // 0-10 V input converted by table 1 (code $421) is no such type and its list stays open.
    bool TransformFixed(int32_t ch) const;
    void ChooseTransform(int32_t ch, int32_t code);
    void ChooseUnitPrefix(int32_t ch, int32_t prefix);
    void ChooseUnit(int32_t ch, int32_t unit);
    void ChooseTxMode(int32_t ch, int32_t code);
    void ChoosePeriod(int32_t ch, int32_t code);
    void ChoosePercentTxMode(int32_t ch, int32_t code);
    void ChoosePercentPeriod(int32_t ch, int32_t code);
    void ChooseInverted(int32_t ch, bool on);
    void NameEdited(int32_t ch, const std::string& name);

    float Number(int32_t ch, TTAnalogNumber n) const;
    // Reads a typed number in the user's format and compares it with the stored single.
    TTAnalogNumberRead ReadNumber(int32_t ch, TTAnalogNumber n, std::string_view text, float& value) const;
    // What the number field of the channel holds.
    TTAnalogNumberRange NumberRange(int32_t ch, TTAnalogNumber n) const;
    // Takes a typed number: one outside its field, or with more digits than the device keeps, as
    // the nearest value the field holds; an unreadable text stores nothing. The stored value
    // typed again is taken as it is, also where it lies outside the field. A value that differs
    // from the stored one raises the change flag of the shadow it lives in. A and B are stored
    // only while the transform is the linear function.
    TTypedOutcome TakeNumber(int32_t ch, TTAnalogNumber n, std::string_view text);

    // A number edit changed at `now`: it waits to be applied, the apply timer starting again.
    void NumberEdited(int32_t ch, TTAnalogNumber n, uint32_t now);
    struct PendingEdit {
        int32_t Channel = 0;
        TTAnalogNumber Number = anCorrection;
        uint32_t Due = 0;
    };
    const std::optional<PendingEdit>& Pending() const { return pending_; }
    // The apply timer's step: the pending edit when its time has come (it no longer waits then).
    std::optional<PendingEdit> ApplyStep(uint32_t now);
    // The pending edit, taken at once (leaving the edit, a tab change, OK).
    std::optional<PendingEdit> TakePending();

    // The developer view of a channel: its bytes in hexadecimal, and the template line the
    // label's hint offers for copying into a preset (0 value, 1 percent, 2 parameter numbers).
    std::string DeveloperText(int32_t ch) const;
    std::string DeveloperHint(int32_t ch, int32_t tag) const;

    TTAnalogSetupShadow Shadow;
    std::array<std::string, TTAnalogSetupShadow::kObjects> JmenoKanalu{};
    TActorDevicePage Page;
    bool ChangeLabels = false;
    std::array<bool, TTAnalogSetupShadow::kObjects> ChangeObjConfig{};
    // The channels whose preset was loaded: on a device never read the read loads it over the
    // device's percent object and numbers too, where the program's held it already.
    std::array<bool, TTAnalogSetupShadow::kObjects> PresetLoaded{};  // by channel

private:
    void ObjChanged(int32_t index);
    // Edits a channel's value or percent configuration and raises its change flag.
    void EditValue(int32_t ch, const std::function<void(TTAnalogValueConfig&)>& edit);
    void EditPercent(int32_t ch, const std::function<void(TTAnalogPercentConfig&)>& edit);
    TTAnalogObjConfig& Obj(int32_t index);
    const TTAnalogObjConfig& Obj(int32_t index) const;

    std::optional<PendingEdit> pending_;
};
