#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// Options of the device password dialog; each is the bit of its number in the set's
// 16-bit value (poDeviceSetPassword is 64, poDeviceChangePassword 128).
enum TPassOption : uint8_t {
    poCurrentPass,           // the current-password field is shown
    poCurrentCheck,          // OK requires the current-password field to equal the old password
    poNewPass,               // the new-password field is shown, and its text is the result
    poRepeatNewPass,         // the repeat field is shown and must equal the new password
    poRepeatNewCheck,        // OK is disabled while the repeat differs
    poLabels,                // the field labels are shown
    poDeviceSetPassword,     // preset: enter the password a device has
    poDeviceChangePassword,  // preset: give a device a new password, twice
    poDefault,               // preset: a new password
};

struct TPassOptions {
    uint16_t Value = 0;

    constexpr TPassOptions() = default;
    constexpr explicit TPassOptions(uint16_t value) : Value(value) {}
    constexpr TPassOptions(std::initializer_list<TPassOption> options) {
        for (const TPassOption o : options) Value = static_cast<uint16_t>(Value | (1u << o));
    }
    constexpr bool Has(TPassOption o) const { return (Value & (1u << o)) != 0; }
    constexpr bool operator==(const TPassOptions&) const = default;
};

// The dialog as it is shown: the options with the presets replaced, and the prompt.
struct TPassSetupView {
    TPassOptions options;
    std::string prompt;
};
// Replaces a preset by the options it stands for; a preset gives its own prompt when none is given.
TPassSetupView ResolvePassSetup(TPassOptions given, const std::string& prompt);

// The text the dialog hands back: the new password with poNewPass, else the current one.
bool PassSetupResultIsNew(TPassOptions options);

// A password the user typed in the form the project stores and the session kernel presents.
std::string StoredPassText(std::string_view entry);
// Whether a typed password can be kept in the project once converted to the stored form:
// a framed text is stored as it stands and may be too long for the project file.
bool PassEntryStorable(std::string_view entry);

// What OK does with the fields' texts.
enum class TPassSetupVerdict {
    Accept,           // the dialog closes with OK
    CurrentMismatch,  // the current password differs from the old one: selected and focused
    RepeatMismatch,   // the repeat differs from the new password: red, selected and focused
    CurrentTooLong,   // the result cannot be stored: marked as a mismatch
    NewTooLong,
};
struct TPassSetupTexts {
    std::string oldPass;
    std::string current;
    std::string newPass;
    std::string repeat;
};
TPassSetupVerdict PassSetupOkVerdict(TPassOptions options, const TPassSetupTexts& texts);
