#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/device_id.h"

struct TDeviceTemplateList;

// Settings templates of the presence and light regulators, kept in the program-wide device
// template list: "(description);OC0=<PIR>;OC1=<light>;OC2=<first regulator>;" with every
// configuration byte as two upper-case hexadecimal digits, configuration byte 0 first.
//
// The shadows handed in have the setup dialogs' form: byte 0 the object's configuration length,
// bytes 1.. its configuration bytes. A shadow never takes more than it holds, whatever the
// stored length or the template says.

// The texts of the template list and of its messages, as the dialogs show them.
inline constexpr char kRegliNewTemplates[] = "New templates";
inline constexpr char kRegliTemplateTitle[] = "Creating new template";
inline constexpr char kRegliTemplatePrompt[] = "Put description of teplate";
inline constexpr char kRegliTemplateDefault[] = "My setting";
inline constexpr char kRegliTemplateCreated[] = "New template created.";
inline constexpr char kRegliTemplateUsed[] = "Template used.";
// The list shows at most this many characters of a template.
inline constexpr size_t kRegliTemplateShownChars = 1000;

// Which shadows a template wrote.
struct TRegliTemplateApplied {
    bool Pir = false;
    bool Light = false;
    bool Regulator = false;
};

// The template text of the shadows.
std::string RegliTemplateText(std::string_view description, std::span<const uint8_t> pir,
                              std::span<const uint8_t> light, std::span<const uint8_t> regulator);
// Writes every "key=hex;" part of a template into its shadow from index 1 on: OC0 the PIR, OC1 the
// light sensor, OC2 the regulator. A pair of characters that is no hexadecimal number keeps its
// byte; parts without "=" and unknown keys are skipped; the shadow's length byte stays.
TRegliTemplateApplied RegliApplyTemplate(std::string_view text, std::span<uint8_t> pir, std::span<uint8_t> light,
                                         std::span<uint8_t> regulator);

// The family code a device's templates are filed under: device ID bits 16 to 23.
inline uint8_t RegliTemplateFamily(int32_t deviceId) { return static_cast<uint8_t>(FamilyCodeOf(deviceId)); }
// The templates of a family as the template list shows them, in list order: each entry from its
// 14th character on, at most kRegliTemplateShownChars characters.
std::vector<std::string> RegliTemplateTexts(const TDeviceTemplateList& list, uint8_t family);
// What the list shows of a template: the description between its leading "(" and ");", without
// the configuration bytes behind it; a text of another form, or with an empty description, is
// shown whole.
std::string RegliTemplateDescription(std::string_view text);
// Puts a new template in front of the family's others and numbers them all 1..n anew; the other
// families' entries stay behind them in their order.
void RegliStoreTemplate(TDeviceTemplateList& list, uint8_t family, const std::string& text);
