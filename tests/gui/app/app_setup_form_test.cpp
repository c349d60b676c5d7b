/*
 * Drives the setup dialog and its service box through real widgets: key presses, button clicks and
 * combo choices. Both run modally, so a test first arms a handler with WhenTheDialogOpens and only
 * then opens the dialog; the handler answers while it is open. Entries typed in the box change
 * TempAppSetup, the dialog's working copy, and AppSetupDialog passes that copy back to the caller
 * when OK is pressed. The shared context supplies the program folder and records the messages
 * shown.
 */
#include "gui/app/app_setup_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <string>

#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "gui/app/pass_form.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Types an entry into the service box as a user does, then presses its OK or Cancel.
void AnswerServiceBox(const QString& typed, bool ok) {
    // Only arms the answer, so it must run before whatever opens the box. The lambda captures by
    // value because it runs after this function has returned.
    WhenTheDialogOpens<TPassForm>([typed, ok](TPassForm& box) {
        CheckPicture(box, "service_password.png");
        QTest::keyClicks(box.PassEdit, typed);
        (ok ? box.OKButton : box.CancelButton)->click();
    });
}

TEST(PassForm, MasksAndUpperCasesTheEntryAndAcceptsOnlyThePassword) {
    struct Case {
        const char* typed;
        bool ok;
        int result;
        std::string passString;
    };
    // The second row is refused yet leaves its upper-cased text in PassString, which lets a caller
    // recognise other keywords after a rejected box. Cancel leaves PassString empty although text
    // was typed, so it cannot pass for a keyword.
    const Case cases[] = {
        {"d6f2", true, QDialog::Accepted, "D6F2"},
        {"kwent7384", true, QDialog::Rejected, "KWENT7384"},
        {"d6f2", false, QDialog::Rejected, ""},
    };
    for (const Case& c : cases) {
        TPassForm box(nullptr);
        EXPECT_EQ(box.windowTitle(), QString("Servisní heslo"));
        EXPECT_EQ(box.PassEdit->echoMode(), QLineEdit::Password);
        AnswerServiceBox(c.typed, c.ok);
        EXPECT_EQ(box.exec(), c.result) << c.typed;
        EXPECT_EQ(box.PassString, c.passString) << c.typed;
    }
}

class AppSetupFormTest : public testing::Test {
protected:
    AppSetupFormTest() {
        LoadLngFile(kLngCodeEnglish);
        setup.Language = kLngCodeEnglish;
    }
    // Presses the service button of the dialog and answers the box.
    static void Service(TAppSetupForm& form, const QString& typed, bool ok = true) {
        AnswerServiceBox(typed, ok);
        form.ServisBtn->click();
    }
    TAppSetup setup;
};

TEST_F(AppSetupFormTest, ServiceBoxKeywordsChangeTheWorkingCopyOnly) {
    TAppSetupForm form(nullptr, setup);
    EXPECT_EQ(form.ServisBtn->text().toStdString(), LngText(nullptr, "ControlTab/Level1")) << "in the user's language";
    const int servicePage = form.PageControl->indexOf(form.ServicePage);
    EXPECT_FALSE(form.PageControl->isTabVisible(servicePage));
    Service(form, "d6f2");
    EXPECT_TRUE(form.TempAppSetup.Service);
    EXPECT_TRUE(form.PageControl->isTabVisible(servicePage));
    EXPECT_TRUE(form.FWViewCheck->isChecked() && form.DbgModeCheck->isChecked());
    Service(form, "kwent7384");
    // Each keyword adds its bits to those already set: 0x80 stays and the next entry adds 0x100,
    // giving 0x180. Debug bits alone do not reveal the debug page.
    EXPECT_EQ(form.TempAppSetup.DbgFcnEn, 0x80u);
    Service(form, "GORUNFEX");
    EXPECT_EQ(form.TempAppSetup.DbgFcnEn, 0x180u);
    EXPECT_FALSE(form.PageControl->isTabVisible(form.PageControl->indexOf(form.DebugPage)));
    Service(form, "TOLUM");
    EXPECT_TRUE(form.KalderunoMode);
    EXPECT_TRUE(form.PageControl->isTabVisible(form.PageControl->indexOf(form.DebugPage)));
    EXPECT_FALSE(Ctx().kalderunoMode) << "nothing reaches the program before OK";
    EXPECT_EQ(Ctx().appSetup.DbgFcnEn, 0u);

    // Cancelling the box is an action of its own: it clears the service flags, the check boxes and
    // the debug bits and hides the page again, even though the right password was typed.
    Service(form, "d6f2", false);
    EXPECT_FALSE(form.TempAppSetup.Service || form.TempAppSetup.BetaFcn || form.TempAppSetup.VazbyDebug);
    EXPECT_FALSE(form.FWViewCheck->isChecked() || form.DbgModeCheck->isChecked());
    EXPECT_EQ(form.TempAppSetup.DbgFcnEn, 0u);
    EXPECT_FALSE(form.PageControl->isTabVisible(servicePage));
}

TEST_F(AppSetupFormTest, OkHandsBackTheCopyAndCancelDiscardsIt) {
    TAppSetup working = setup;
    bool kalderuno = false;
    // This handler runs inside AppSetupDialog and itself arms a second one, for the service box
    // that it opens from the dialog.
    WhenTheDialogOpens<TAppSetupForm>([](TAppSetupForm& form) {
        Service(form, "d6f2");
        form.CancelButton->click();
    });
    EXPECT_EQ(AppSetupDialog(nullptr, working, kalderuno), mrCancel);
    EXPECT_FALSE(working.Service);
    EXPECT_EQ(working.DbgFcnEn, 0u);

    // Starts from the unchanged record that the cancelled run left. The keyword switches on
    // Service, FWView and the twenty low debug bits (0xFFFFF). DbgMode still ends false because
    // its check box is cleared after the keyword, so OK has to take the state of the check box.
    WhenTheDialogOpens<TAppSetupForm>([](TAppSetupForm& form) {
        Service(form, "TOLUM");
        form.WebAccessCombo->setCurrentIndex(2);
        form.DbgModeCheck->setChecked(false);
        CheckPicture(form, "app_setup_form.png");
        form.OKButton->click();
    });
    EXPECT_EQ(AppSetupDialog(nullptr, working, kalderuno), mrOk);
    EXPECT_TRUE(working.Service);
    EXPECT_TRUE(working.FWView);
    EXPECT_FALSE(working.DbgMode);
    EXPECT_EQ(working.DbgFcnEn, 0xFFFFFu);
    EXPECT_EQ(working.AccessToInternet, "NO");
    EXPECT_EQ(working.Language, kLngCodeEnglish);
    EXPECT_TRUE(kalderuno);
}

TEST_F(AppSetupFormTest, LanguagesComeFromTheLanguageFolder) {
    TempFolder program;
    Ctx().programFolder = program.Path().string();
    // Written in another order than the CZ, DE, EN expected below, so the list cannot simply
    // follow the order of writing.
    for (const char* name : {"lang/EN.lng", "lang/DE.lng", "lang/CZ.lng"}) TempFolder::WriteFile(program / name, "x");
    {
        setup.Language = LngStrToCode("HU");
        TAppSetupForm form(nullptr, setup);
        ASSERT_EQ(form.LanguageCombo->count(), 3);
        EXPECT_EQ(form.LanguageCombo->itemText(0), "CZ");
        EXPECT_EQ(form.LanguageCombo->itemText(1), "DE");
        EXPECT_EQ(form.LanguageCombo->itemText(2), "EN");
        EXPECT_EQ(form.LanguageCombo->currentText(), "CZ") << "without the working language's file";
        form.LanguageCombo->setCurrentIndex(1);
        form.OKButton->click();
        EXPECT_EQ(form.TempAppSetup.Language, LngStrToCode("DE"));
    }
    // Neither the working language nor Czech: nothing is selected and OK keeps the language.
    std::filesystem::remove(program / "lang/CZ.lng");
    std::filesystem::remove(program / "lang/DE.lng");
    setup.Language = LngStrToCode("DE");
    TAppSetupForm form(nullptr, setup);
    // Only EN.lng is left, and the dialog does not offer it as a substitute. OK therefore has to
    // cope with index -1.
    EXPECT_EQ(form.LanguageCombo->currentIndex(), -1);
    form.OKButton->click();
    EXPECT_EQ(form.TempAppSetup.Language, LngStrToCode("DE"));
}

TEST_F(AppSetupFormTest, ServiceNoticesGoThroughTheMessagePort) {
    TAppSetupForm form(nullptr, setup);
    Service(form, "KOMVIRLUSAT");
    Service(form, "GRIMO");
    Service(form, "FEDUKLOR");
    // Messages are kept in the order of the three entries, so the index tells which entry raised
    // each one.
    const std::vector<MessageRequest>& shown = TestCtx().messages->shown;
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].icon, MessageIcon::Warning);
    EXPECT_NE(shown[1].text.find("\rExeFilePath=\""), std::string::npos);
    EXPECT_EQ(shown[2].icon, MessageIcon::Information);
    EXPECT_EQ(form.TempAppSetup.DbgFcnEn, 0u) << "GRIMO and FEDUKLOR switch everything off";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
