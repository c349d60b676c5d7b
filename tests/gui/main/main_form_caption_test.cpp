/*
 * Checks that the main window's title is the built-in one at first and comes from the language
 * file once a program folder supplies one.
 */
#include <gtest/gtest.h>

#include "core/model/language.h"
#include "core/app/app_setup_record.h"
#include "core/model/lng_cache.h"
#include "core/model/program_context.h"
#include "gui/main/main_form.h"
#include "tests/support/temp_folder.h"

namespace VORNA_UNITY_ID {

TEST(MainFormLanguage, TakesItsTitleFromTheLanguageFile) {
    {
        TMainForm form;
        EXPECT_EQ(form.windowTitle().toStdString(), "VORNA Tamrel");
    }
    // The window loads the language file when it is created.
    TempFolder programFolder;
    TempFolder::WriteFile(programFolder / "lang/EN.lng",
                          "<L><MainForm><Caption>Translated</Caption></MainForm></L>");
    Ctx().programFolder = programFolder.Path().string();
    Ctx().appSetup.Language = 0;
    TMainForm form;
    EXPECT_EQ(form.windowTitle().toStdString(), "Translated");
    ASSERT_NE(Ctx().lngCache, nullptr);
    // The count is 500 although the file holds a single caption, so it does not tell how many
    // texts were read.
    EXPECT_EQ(Ctx().lngCache->itCount, 500u);
}

}  // namespace VORNA_UNITY_ID
