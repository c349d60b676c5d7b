// The IP gateway session's application identity: the register map of the variant and
// version, the radio ID, the run state and the clock values.
#include "core/devices/gateways/gatix_modbus_session.h"
#include "core/devices/gateways/gatix_variant_files.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/mode_flags.h"
#include "core/model/program_context.h"
#include "core/model/text_helpers.h"

namespace {

constexpr const char* kLineBreak = "\r\n";

// version div 10 "." version mod 10
std::string VersionText(int32_t version) { return std::to_string(version / 10) + "." + std::to_string(version % 10); }

// Variant 4 and version 23 put "4" in place of %1 and "2.3" in place of %2.
std::string WithVariantAndVersion(const std::string& text, int32_t variant, int32_t version) {
    return StrReplace(StrReplace(StrReplace(text, "%n", kLineBreak, true), "%1", std::to_string(variant), true), "%2",
                      VersionText(version), true);
}

// The error text goes in last, so a %f or %o that happens to stand inside it is left as it is.
std::string VariantFileErrorText(const TZ9GatixLoadResult& load) {
    std::string text = LngText(nullptr, "Gatix/Config/ModbusSheet/VariantFileError");
    text = StrReplace(text, "%f", load.FileName, true);
    text = StrReplace(text, "%o", std::to_string(load.ErrorOffset), true);
    return StrReplace(text, "%e", load.ErrorText, true);
}

}  // namespace

// Loads the register map for a detected variant and version and tells the user when it can't be
// used. Apart from a broken file, each outcome ends by storing the pair and notifying the view, so
// the same pair is not loaded or reported again on the next call. ModbusAppVariantHint keeps the
// message for as long as the problem lasts and is cleared by a valid map.
void GatixModbusSession::SetModbusAppVariant(int32_t nVariant, int32_t nVersion) {
    if (nVariant == ModbusAppVariant && nVersion == ModbusAppVersion) return;
    // Loading goes into a local map, so a failed load leaves MBConfigMap as it was.
    TZ9GatixCfgRegMap temp;
    const TZ9GatixLoadResult load = LoadCfgRegMap(temp, nVariant, nVersion);
    if (load.Result == kGatixLoadInvalidFile) {
        // A broken variant file changes nothing, so that the next check tries again.
        view_->ShowMessage(VariantFileErrorText(load));
        // Returning before the pair is stored is what makes the next call pass the comparison at
        // the top and load again.
        return;
    }
    if (load.Result == kGatixLoadNoFile || load.Result == kGatixLoadNoVariant) {
        // No map of the variant at all: say so plainly, with where the file goes (an update of
        // the gateway would not help).
        ModbusAppVariantHint = GatixNoMapText(nVariant, nVersion);
        view_->ShowMessage(ModbusAppVariantHint);
    } else if (load.Result < 0) {
        // Tested after the named results, so this text is for the remaining negative ones.
        ModbusAppVariantHint = WithVariantAndVersion(
            LngTextDef(nullptr, "Gatix/Config/ModbusSheet/ModbusUnknownAppVersion",
                       "Unsupported version application.%nDetected variant %1 and version %2%nPlease update Korvalen Duvivure!"),
            nVariant, nVersion);
        view_->ShowMessage(ModbusAppVariantHint);
    } else {
        // The map is taken over before its format is checked, so the current map may be one whose
        // valid code is below 1; the hint then holds the reason.
        MBConfigMap = temp;
        if (MBConfigMap.CfgRegMapValidCode() < 1) {
            std::string text = WithVariantAndVersion(
                LngTextDef(nullptr, "Gatix/Config/ModbusSheet/ModbusRQNewPA", "Unsupported version application. Please update!"),
                nVariant, nVersion);
            // The debug addition sets the formats the map requires (RQ) against the newest ones
            // this program understands (APP).
            if (DbgFcnOn()) {
                text += std::string(kLineBreak) + kLineBreak + "RQ: " + std::to_string(MBConfigMap.MapVersionMin) + "/" +
                        std::to_string(MBConfigMap.MBCfgVersionMin) + "  APP: " + std::to_string(kGatixMapVersionMax) + "/" +
                        std::to_string(kGatixMBCfgVersionMax);
            }
            ModbusAppVariantHint = text;
            view_->ShowMessage(text);
        } else {
            ModbusAppVariantHint.clear();
        }
        // The clock values were read through the previous map's addresses, so they are reset once
        // the map has been replaced.
        UpdateRTCView(-1);
    }
    ModbusAppVariant = nVariant;
    ModbusAppVersion = nVersion;
    view_->AppVariantChanged();
}

// Compares the radio ID read from the gateway with the one in the project. The message appears
// when a differing ID is new; repeating the same ID just refreshes the label. An ID of 0 or below
// is remembered too, so the same differing ID after it is reported again.
void GatixModbusSession::ShowModbusRFID(int32_t ID) {
    const bool differs = ID > 0 && ID != ElementDeviceID;
    if (differs && ID != ModbusDeviceID) {
        // The comparison uses ElementDeviceID, but the text prefers ElementShownID when that is
        // positive.
        view_->ShowMessage(LngText(nullptr, "Gatix/Config/ModbusSheet/IDError") + kLineBreak + "#" +
                           IntToHexStrAnsi(static_cast<uint32_t>(ElementShownID > 0 ? ElementShownID : ElementDeviceID), 6) +
                           " <==> #" +
                           IntToHexStrAnsi(static_cast<uint32_t>(ID), 6));
    }
    // Stored after the test above, which needs the previous ID.
    ModbusDeviceID = ID;
    GatixRFIDView label;
    if (ID > 0) {
        label.visible = true;
        label.differs = differs;
        label.text = "#" + IntToHexStrAnsi(static_cast<uint32_t>(ID), 6) + (differs ? " !" : "");
    }
    view_->ShowModbusRFID(label);
}

void GatixModbusSession::ShowAppRunState(int32_t State) {
    // A negative State keeps the stored one and merely shows it again.
    if (State >= 0) ModbusAppRunState = State;
    GatixRunStateView panel;
    if (ModbusAppRunState >= 1) {
        panel.visible = true;
        // State 1 shows icon 5, state 2 icon 6 and state 3 icon 7.
        panel.icon = ModbusAppRunState + 4;
        std::string hint;
        if (ModbusAppRunState == 1) hint = LngText(nullptr, "Gatix/Config/ModbusSheet/ModbusAppStateRunHint");
        else if (ModbusAppRunState == 2) hint = LngText(nullptr, "Gatix/Config/ModbusSheet/ModbusAppStateTcpHint");
        else hint = LngText(nullptr, "Gatix/Config/ModbusSheet/ModbusAppStateUnlockHint");
        panel.hint = StrReplace(hint, "%n", "", true);
        // From state 2 on the hint also says that the application is suspended; state 1 shows the
        // run hint alone.
        if (ModbusAppRunState >= 2) panel.hint += " " + LngText(nullptr, "Gatix/Config/ModbusSheet/ModbusAppStateSuspended");
    }
    view_->ShowAppRunState(panel);
}

// Mode -1, or a map without a clock, clears both times; mode 1 takes them anew. With another mode
// the stored times stay, and the view is told the mode in every case.
void GatixModbusSession::UpdateRTCView(int32_t Mode) {
    const int32_t year = GetMBCfgRegAddr(MBConfigMap, rkYear);
    if (!GatixRTCAvailable(MBConfigMap) || Mode == -1) {
        RTC_DeviceTime = 0;
        RTC_LocalTime = 0;
    } else if (Mode == 1) {
        RTC_LocalTime = Ctx().clock().Now();
        const auto& image = ModbusTemp();
        // The six values are read from consecutive registers starting at the year, in the order of
        // the built-in addresses 80 to 85.
        const CalendarTime clock{image[year],         image[year + 1], image[year + 2], image[year + 3],
                                 image[year + 4],     image[year + 5], 0};
        // Registers that form no valid date give 0, the same value as a cleared time.
        RTC_DeviceTime = TryCalendarToDateTime(clock).value_or(0);
    }
    view_->UpdateRTCView(Mode);
}
