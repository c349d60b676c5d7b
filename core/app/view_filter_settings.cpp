/*
 * Registers a settings participant whose callbacks look the view filter up through Ctx() at each
 * load or save, not at registration.
 */
#include "core/app/view_filter_settings.h"

#include "core/app/app_setup.h"
#include "core/model/program_context.h"

void AddViewFilterSettings(TTOLKAPPSETUP& setup) {
    setup.AddSettingsParticipant({"ViewFilter",
                                  [](IniFile& file) { Ctx().viewFilter.LoadFromInitFile(file, "ViewFilter"); },
                                  [](IniFile& file) { Ctx().viewFilter.SaveToInitFile(file, "ViewFilter"); }});
}
