#include <gtest/gtest.h>

#include "core/model/language.h"
#include "core/model/lng_cache.h"
#include "core/model/program_context.h"
#include "gui/main/main_form.h"

TEST(MainFormLanguage, TakesItsTitleFromTheLanguageFile) {
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    {
        TMainForm form;
        EXPECT_EQ(form.windowTitle().toStdString(), "VORNA Tamrel");
    }
    Ctx().lngDocument = LanguageDocument::FromText("<L><MainForm><Caption>Translated</Caption></MainForm></L>");
    TMainForm form;
    EXPECT_EQ(form.windowTitle().toStdString(), "Translated");
    ASSERT_NE(Ctx().lngCache, nullptr);
    EXPECT_EQ(Ctx().lngCache->itCount, 500u);
}
