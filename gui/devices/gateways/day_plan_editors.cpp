/*
 * Runs the two day plan editors modally and brings their edits into the caller's data only after
 * OK. Each function builds its form on the stack, fills it, calls exec and then writes back, so
 * Cancel leaves before the write step.
 */
#include "gui/devices/gateways/day_plan_editors.h"

#include <QComboBox>
#include <QGroupBox>
#include <QString>

#include <cstdint>

#include "core/devices/gateways/gatix_day_plan.h"
#include "core/devices/gateways/gatix_element.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "core/model/text_helpers.h"
#include "gui/devices/gateways/gatix_day_plan_edit_form.h"
#include "gui/devices/gateways/wexa_hcl_day_plan_edit_form.h"

bool EditSevenDayPlan(QWidget* owner, const TZ9GatixCfgRegMap& map, const TTOLKWexaDayPlan& pagePlan,
                      const std::string& caption) {
    TWexaHCLDayPlanEditForm form(map, pagePlan, caption, owner);
    if (form.exec() != QDialog::Accepted) return false;
    form.DayPlan->DPWriteToElm();
    return true;
}

bool EditTwoDayPlan(QWidget* owner, TGatixElement& plan, const std::vector<TDayPlanComboItem>& levels) {
    constexpr int32_t kDays = 2;
    // The division rounds down: 40 words give 10 stamps for each of the two days, and 3 words give
    // 0.
    const auto stamps = static_cast<int32_t>(plan.MBConfigArray.size() / 4);
    TGatixDayPlanEditForm form(owner);
    if (form.ImportData(1, plan.MBConfigArray, kDays, stamps) <= 0) {
        // A map whose plan object holds no whole stamp: there is nothing to show or keep.
        Ctx().messagePort().ShowMessage(MessageRequestFromFlags(
            StrReplace(LngText(nullptr, "Gatix/Config/DayPlanSheet/NoStamps"), "%s", plan.Popis, true),
            LngText(nullptr, "Gatix/Config/DayPlanSheet/EditTitle"), MB_OK | MB_ICONWARNING));
        return false;
    }
    // The level list goes into the first row's combo before exec, because the form builds its
    // other rows when it is first shown and copies the items from this one. Levels added later
    // would be missing there.
    QComboBox* values = form.DayPlanEditDay1Time1Combo;
    values->clear();
    for (const TDayPlanComboItem& item : levels)
        values->addItem(QString::fromStdString(item.text), static_cast<int>(item.value));
    form.DayPlanEditGroup->setTitle(QString::fromStdString(plan.Popis));
    if (form.exec() != QDialog::Accepted) return false;
    // An export that reports nothing written counts as false, even after OK.
    return form.ExportData(1, plan.MBConfigArray) > 0;
}
