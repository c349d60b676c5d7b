/*
 * Copies a setup into a panel whose controls already exist, since CreateControls would reset the
 * captions and items written here, and calls Show last because it words the conditions from what
 * was stored before.
 */
#include "core/setup/sens_panel_build.h"

#include <algorithm>
#include <cstddef>

#include "core/setup/uni_sens_grafika.h"

namespace {

constexpr TSensControl kCodeRadios[] = {TSensControl::BSCodeRadio0, TSensControl::BSCodeRadio1,
                                        TSensControl::BSCodeRadio2, TSensControl::BSCodeRadio3};

}  // namespace

void BuildSensPanel(TUniSensGrafika& panel, const TSensPanelSetup& setup) {
    // Codes beyond the fourth are dropped; with fewer, the remaining radio buttons stay untouched.
    const size_t radios = std::min(setup.CodeRadios.size(), std::size(kCodeRadios));
    for (size_t i = 0; i < radios; ++i) {
        TSensControlView& radio = panel.Control(kCodeRadios[i]);
        radio.Caption = setup.CodeRadios[i].Text;
        radio.Tag = setup.CodeRadios[i].Value;
    }
    panel.Control(TSensControl::BSCodeCombo).Items = setup.CodeItems;
    panel.SetSensType(setup.SensType, setup.LngPath);
    if (setup.PictureFile) panel.LoadPicture(*setup.PictureFile, setup.Aspect100);
    if (setup.UnitText) panel.Control(TSensControl::AVValUnitLabel).Caption = *setup.UnitText;
    panel.Show(0);
}
