#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/devices/lightreg/luvo_setup_model.h"
#include "core/setup/typed_value.h"

// The manual regulator command of the first-generation sensor's state page (ControlRegliCmd: one
// byte per entry, entry 0 the number that follow) and the fixed commands next to it.
using TLuvoRegliCmd = std::array<int32_t, TLuvoSetupModel::kCmdWords>;

// The value of a command combo's item: the two hex digits at characters 3-4 ("0x30 = ON+OFF" gives
// 0x30); `none` without a selection (empty text) or when they are no hex digits.
inline constexpr int32_t kLuvoFcNone = 0x30;
inline constexpr int32_t kLuvoButtonNone = 0x18;
int32_t LuvoComboValue(const std::string& item, int32_t none);
// The combos' items in the debug area: function codes (entry 5) and button codes (entry 2).
std::vector<std::string> LuvoFcItems();
std::vector<std::string> LuvoButtonItems();
// The function combo's and the button combo's items (empty: no selection) into entries 5 and 2.
void LuvoControlCodes(TLuvoRegliCmd& cmd, const std::string& fcItem, const std::string& buttonItem);

// The control group as the command stands.
struct TLuvoControlView {
    int32_t Mode = 0;         // 0 no effect, 1 automatic, 2 off, 3 low, 4 normal, 5 dimm
    bool UseLevel = false;    // entry 8 bit 3: entries 6 and 7 are used
    int32_t NormalAction = 0; // 0 no effect, 1 reset, 2 configured time, 3 new time
    int32_t LowAction = 0;
    int32_t LuxCode = 0;      // entry 6
    std::string LuxText;      // its lux
    std::string OutText;      // entry 7 as percent with one decimal
    std::string NormalTime;   // entry 11's seconds, "-" for code 0
    std::string LowTime;      // entry 10's
};
TLuvoControlView LuvoControlView(const TLuvoRegliCmd& cmd);

// The combos, the level box and the illuminance bar changed: entry 8 and entry 6.
void LuvoControlSet(TLuvoRegliCmd& cmd, int32_t mode, bool useLevel, int32_t normalAction, int32_t lowAction,
                    int32_t luxCode);

// The spin buttons' and the edits' fields.
enum class TLuvoControlField { Out, Lux, LowTime, NormalTime };

// What the user typed into the control group's edits; a text that is no number changes nothing.
struct TLuvoControlTyped {
    std::string Out, Lux, NormalTime, LowTime;
};
// Takes what can be read of the fields the command uses; the first of them (in the order of the
// struct) that cannot be read, none when all could.
std::optional<TLuvoControlField> LuvoControlApply(TLuvoRegliCmd& cmd, const TLuvoControlTyped& typed);

// Takes the typed text of one field into its entry: the value, or the nearest the field holds
// said as the group shows it (output 0 to 100 %, illuminance 16 to 248 as lux, a time of the
// table); a text that is no number leaves the entry and says kLuvoInvalidValue.
TTypedOutcome LuvoControlTake(TLuvoRegliCmd& cmd, TLuvoControlField field, const std::string& text);

// The spin buttons: one step up or down within the field's range (time codes keep bit 7).
void LuvoControlStep(TLuvoRegliCmd& cmd, TLuvoControlField field, bool up);

// The command bytes: the composed one (all 13 entries), a switch command and identification.
enum class TLuvoSwitch { PirRegOff, PirRegOn, OffsetOn, OffsetOff };
std::vector<uint8_t> LuvoComposedCmd(const TLuvoRegliCmd& cmd);
std::vector<uint8_t> LuvoSwitchCmd(TLuvoSwitch which);
// Identification is the second generation's command (Luvo2IdentCmd).
