/*
 * Checks that the settings passes carry the [ViewFilter] section into Ctx().viewFilter on loading
 * and back to the file on saving. Device ids are hex text without a prefix there: 40000A loads as
 * 0x40000A and is saved as 40000A again.
 */
#include "core/app/view_filter_settings.h"

#include <gtest/gtest.h>

#include "core/app/app_setup.h"
#include "core/model/program_context.h"
#include "core/platform/ini_file.h"
#include "tests/core/app/fake_app_shell_port.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

TEST(ViewFilter, SettingsPassesCarryTheSection) {
    FakeShellLog shell;
    AppSetupObject().SetShellPort(std::make_unique<FakeAppShellPort>(shell));
    TempFolder tmp;
    Ctx().settingsFileName = tmp / "VORNA.ini";
    TempFolder::WriteFile(Ctx().settingsFileName, "[ViewFilter]\r\nCFGI=7\r\nDevID_Length=1\r\nDevID0=40000A\r\n");
    // Has to come before the passes, which would otherwise leave the view filter out.
    AddViewFilterSettings(AppSetupObject());
    AppSetupObject().RunSettingsLoadPass();
    EXPECT_EQ(Ctx().viewFilter.CFGI, 7);
    ASSERT_EQ(Ctx().viewFilter.DevID, (std::vector<int32_t>{0x40000A}));

    Ctx().viewFilter.CFGI = 9;
    AppSetupObject().RunSettingsSavePass();
    EXPECT_EQ(IniFile(Ctx().settingsFileName).ReadInteger("ViewFilter", "CFGI", 0), 9);
    EXPECT_EQ(IniFile(Ctx().settingsFileName).ReadString("ViewFilter", "DevID0", ""), "40000A");
}

}  // namespace VORNA_UNITY_ID
