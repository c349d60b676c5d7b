/*
 * Works out, from the loaded register map and the session's variant and version, which pages the
 * setup dialog shows and what its labels, caption and description say. For most pages this comes
 * down to whether an object type has a count above zero. MakeAppVariantView gathers the texts into
 * one struct. GatixChangeMark stands apart: it stores only the bits of pending changes, takes the
 * current visibility as an argument and returns the new one.
 */
#include "core/devices/gateways/gatix_setup_frame.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/devices/gateways/element_pcb.h"
#include "core/devices/gateways/gatix_modbus_session.h"
#include "core/devices/gateways/gatix_variant_files.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/mode_flags.h"

namespace {

// Object types of the pages that show when their type has objects.
int32_t PageObjectType(GatixSetupPage page) {
    switch (page) {
    case GatixSetupPage::Relay: return 1;
    case GatixSetupPage::Roll: return 2;
    case GatixSetupPage::Dimm: return 3;
    case GatixSetupPage::Button: return 4;
    case GatixSetupPage::Contact: return 5;
    case GatixSetupPage::Percent: return 6;
    case GatixSetupPage::AV: return 7;
    case GatixSetupPage::Keyboard: return 8;
    case GatixSetupPage::PercentEmulator: return 9;
    case GatixSetupPage::Curves: return 10;
    case GatixSetupPage::Zones: return 12;
    case GatixSetupPage::RData: return 18;
    case GatixSetupPage::TData: return 19;
    // Pages without a single type of their own give 0; GatixPageVisible answers for them before it
    // looks up a type.
    default: return 0;
    }
}

bool HasObjects(const TZ9GatixCfgRegMap& map, int32_t type) { return map.MBObj[static_cast<size_t>(type)].Count > 0; }

bool HasDayPlanBlocks(const TZ9GatixCfgRegMap& map, int32_t type) {
    const TZ9GatixMBECfg& t = map.MBObj[static_cast<size_t>(type)];
    return t.Count > 0 && t.ConfigStep > 0;
}

// The lines of a message whose breaks are "\r\n" or "\n".
std::vector<std::string> SplitLines(const std::string& text) {
    // Starting with one empty line keeps lines.back() valid from the first character on. A break
    // at the very end leaves an empty last line.
    std::vector<std::string> lines(1);
    for (const char c : text) {
        if (c == '\n') lines.emplace_back();
        else if (c != '\r') lines.back() += c;
    }
    return lines;
}

std::string VersionText(int32_t version) {
    // The last decimal digit is the minor number: 34 gives "3.4" and 105 gives "10.5".
    if (version < 1) return "?";
    return std::to_string(version / 10) + "." + std::to_string(version % 10);
}

}  // namespace

bool GatixPageVisible(GatixSetupPage page, const TZ9GatixCfgRegMap& map, bool modbusMode) {
    switch (page) {
    case GatixSetupPage::Listen:
    case GatixSetupPage::Dest:
    case GatixSetupPage::Export: return !modbusMode;
    case GatixSetupPage::Keyboard:
    // The alternative mode shows these two whatever the map holds; only the Modbus mode asks for
    // objects.
    case GatixSetupPage::PercentEmulator: return !modbusMode || HasObjects(map, PageObjectType(page));
    default: break;
    }
    if (!modbusMode) return false;
    if (page == GatixSetupPage::DayPlan) return HasDayPlanBlocks(map, 13) || HasDayPlanBlocks(map, 14);
    if (page == GatixSetupPage::ExportCSV) {
        // Entry 0 is skipped because the object types count from 1.
        return std::any_of(map.MBObj.begin() + 1, map.MBObj.end(), [](const TZ9GatixMBECfg& t) { return t.Count >= 1; });
    }
    return HasObjects(map, PageObjectType(page));
}

GatixAppVariantView MakeAppVariantView(const GatixModbusSession& session, TTOLKElement& element) {
    const TZ9GatixCfgRegMap& map = session.MBConfigMap;
    const int32_t variant = session.ModbusAppVariant;
    const int32_t version = session.ModbusAppVersion;
    GatixAppVariantView view;
    view.labelsRed = map.VarVerValidCode(variant, version) < 1;
    view.variantText = map.VariantName.empty() ? std::to_string(variant) : map.VariantName;
    view.variantVisible = variant >= 0;
    view.versionText = VersionText(version);
    view.hint = session.ModbusAppVariantHint;
    // Without a map (none installed, or none of the variant read) the intro page says so.
    if (map.AppVariant < 0 && view.hint.empty() && !GatixVariantsFileInstalled()) view.hint = GatixNoMapText(variant, version);
    // Has to come after the fallback above, which may just have filled the hint; the message then
    // heads the description lines.
    const bool noMap = map.AppVariant < 0 && !view.hint.empty();

    // The variant goes above the low byte, the version into it: variant 12 and version 34 give 12
    // * 256 + 34 = 3106. Negative values count as 0 here, while the caption shows the variant
    // number as it is.
    const auto varVer = static_cast<uint32_t>(std::max(0, variant) * 256 + std::max(0, version));
    const auto hwType = static_cast<int32_t>(TTOLKElementPCB::GetHwTypeByVarVer(varVer, false));
    view.caption = element.GetFormCaption(element.lngSoubor, "Config/Setting", false, false, false,
                                          " - " + TTOLKElementPCB::GetHwTypeString(hwType)) +
                   " - " + LngText(nullptr, "Gatix/Config/ModbusSheet/ModbusAppVariant") + ": " +
                   std::to_string(variant) + " / " + LngText(nullptr, "Gatix/Config/ModbusSheet/ModbusAppVersion") +
                   ": " + view.versionText;

    view.imageFile = map.ImageFile;
    if (noMap) view.descriptionLines = SplitLines(view.hint);
    if (!map.VariantDesc.empty()) {
        view.descriptionLines.push_back(map.VariantDesc);
        view.descriptionLines.emplace_back();
    }
    const bool developer = DbgFcnTest(2);
    for (int32_t type = 1; type <= kGatixObjTypeMax; ++type) {
        const TZ9GatixMBECfg& t = map.MBObj[static_cast<size_t>(type)];
        if (t.Count <= 0) continue;
        std::string line = std::to_string(t.Count) + " x " + t.DSObjName;
        if (developer) {
            line += " (" + std::to_string(t.ConfigOffset) + "/" + std::to_string(t.ConfigStep) + ", " +
                    std::to_string(t.DataOffset) + "/" + std::to_string(t.DataStep) + ")";
        }
        view.descriptionLines.push_back(line);
    }
    view.tabFile = map.TabFile;
    view.restartButtonVisible = GetMBCfgRegAddr(map, rkRadioRestart) != 0 && (DbgFcnOn() || DbgModeOn());
    return view;
}

// A mark that is already visible stays so until Bits is 0, even when the tag holds no bits. Bits
// add up: a tag of 2 followed by Bits 4 becomes 6, and only Bits 0 or SetTag takes one away again.
bool GatixChangeMark::Set(int32_t Bits, bool shownNow) {
    bool shown = shownNow || tag_ > 0;
    if (Bits == 0) {
        tag_ = 0;
        shown = false;
    } else if (Bits > 0) {
        tag_ |= Bits;
        shown = true;
    }
    return shown;
}

GatixRect GatixChangeMark::Frame(const GatixRect& first, const GatixRect& last) {
    GatixRect frame;
    frame.left = first.left - 6;
    frame.top = first.top - 5;
    // The right edge comes from the last button: with first.left 100, last.left 200 and last.width
    // 75 the frame starts at 94 and is 275 - 94 + 6 = 187 wide. Top comes from the first button
    // and height from the last, so the margins are even only for buttons of equal height in one
    // row.
    frame.width = last.left + last.width - frame.left + 6;
    frame.height = last.height + 10;
    return frame;
}
