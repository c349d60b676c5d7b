/*
 * Runs the curve dialog on one regulator curve of a configuration record list and writes the curve
 * back only after the user accepts it.
 */
#include "gui/devices/lightreg/edit_regli_curve.h"

#include <QDialog>

#include "core/devices/lightreg/luvo2_features.h"
#include "core/model/element.h"
#include "gui/setup/luvo_curve_edit_form.h"

int32_t EditRegliCurve(QWidget* AOwner, TTOLKElement* Prvek, TTOLKCfgRecord::Head& CfgRec, int32_t Param,
                       const std::function<int(TLuvoCurveEditForm&)>& runModal) {
    const int32_t curve = Param & 0xFF;
    if (curve > 7) return 0;
    TCurveEditMode mode = cemInLight16 | cemOutPercentNormalLow | cemShowBoth;
    if (Prvek && Luvo2Features(Prvek, lf2R2 | lf2LIGHT2) != 0 && Prvek->FWVer >= 275) mode |= cemInLight16DIV;

    TLuvoCurveEditForm form(AOwner);
    if (Prvek) form.Curve().LngSoubor = Prvek->lngSoubor;
    if (form.SetAndLoadCrv(Prvek, &CfgRec, curve, mode) < 0) return 0;
    form.SetLabels("", "");
    form.SetInputLabels("", "", "");
    const auto minLevel = static_cast<uint8_t>((Param >> 8) & 0xFF);
    const auto maxLevel = static_cast<uint8_t>((Param >> 16) & 0xFF);
    // A maximum of 0 stands for 200: Param 0x000A02 edits curve 2 with limits 10 to 200.
    form.SetOutputLimits(minLevel, maxLevel == 0 ? 200 : maxLevel);
    const TCurveEditModel& edited = form.Curve();
    // Looked up before the dialog runs. A curve without a stored record is written on OK even if
    // untouched.
    const bool existed = TTOLKCfgRecord::GetRecOfIndex(CfgRec, edited.CrvRecType, edited.RecIndex()) != nullptr;
    // A copy is needed, because edited refers to the form's live model and would otherwise be
    // compared with itself.
    const TCurveEditModel loaded = edited;
    const int result = runModal ? runModal(form) : form.exec();
    if (result != QDialog::Accepted) return 0;
    // OK on a stored curve left as it was changes nothing: the record is not marked for writing.
    if (existed && SameCurve(loaded, edited)) return 0;
    return WriteCrvOrTell(edited, &CfgRec) ? 1 : 0;
}
