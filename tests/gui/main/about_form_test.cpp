// The About dialog from the Help menu: what it shows and what its links open.
#include "gui/main/about_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include <memory>
#include <string>

#include "core/app/app_setup.h"
#include "core/app/app_setup_record.h"
#include "core/model/brand_values.h"
#include "core/model/language.h"
#include "core/model/program_context.h"
#include "gui/main/main_actions.h"
#include "gui/main/main_form.h"
#include "tests/core/app/fake_app_shell_port.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

void Click(QWidget* widget) {
    const QPointF at(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

class AboutFormTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
        AppSetupObject().SetShellPort(std::make_unique<FakeAppShellPort>(shell));
    }
    FakeShellLog shell;
};

TEST_F(AboutFormTest, ShowsVersionAddressesAndLogoWithNothingCutOff) {
    Ctx().exeVersionText.clear();
    QWidget owner;
    TAboutForm form(&owner);
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(form.windowTitle().toStdString(), LngText(nullptr, "About/Title"));
    EXPECT_EQ(Ctx().exeVersionText, GetExeFileVersion()) << "the version is read again";
    EXPECT_EQ(form.NumberLabel->text().toStdString(), LngText(nullptr, "About/Version") + ": " + GetExeFileVersion());
    EXPECT_TRUE(form.NumberLabel->alignment().testFlag(Qt::AlignRight)) << "no update page: right-aligned";
    EXPECT_FALSE(form.SwUpdateURLButton->isVisible());
    // This build's addresses are short enough to be shown whole.
    EXPECT_EQ(form.WebLabel->text().toStdString(), BrandValueText(3, false));
    EXPECT_EQ(form.WebLabel->toolTip(), "");
    EXPECT_EQ(form.MailLabel->text().toStdString(), BrandValueText(4, false));
    EXPECT_EQ(form.CloseButton->text().toStdString(), LngText(nullptr, "Buttons/Close"));
    EXPECT_EQ(QApplication::focusWidget(), form.CloseButton);
    EXPECT_TRUE(form.CloseButton->isDefault());
    EXPECT_EQ(form.WebLabel->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(form.MailLabel->cursor().shape(), Qt::PointingHandCursor);

    EXPECT_TRUE(form.LogoImage->isVisible()) << "the program folder has the picture";
    EXPECT_EQ(form.AboutHorniPanel->height(), 121);
    EXPECT_EQ(form.CommLabel->pos(), QPoint(8, 92));
    EXPECT_EQ(form.height(),
              form.AboutHorniPanel->height() + form.AboutStredniPanel->height() + form.AboutDolniPanel->height());
    EXPECT_EQ(form.minimumSize(), form.maximumSize()) << "a fixed border";

    CheckPicture(form, "about_form.png");
    for (QLabel* label : {form.WebLabel, form.MailLabel, form.NumberLabel})
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->objectName().toStdString() << " is cut short";
}

TEST_F(AboutFormTest, LinksOpenThroughTheInternetGuard) {
    TAboutForm form(nullptr);
    form.show();
    QApplication::processEvents();
    Ctx().appSetup.AccessToInternet = "NO";
    Click(form.WebLabel);
    EXPECT_TRUE(shell.urls.empty()) << "web access refused";
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    Click(form.MailLabel);
    ASSERT_EQ(shell.urls.size(), 1u) << "mail links are always allowed";
    EXPECT_EQ(shell.urls[0], "mailto:" + BrandValueText(4, false));

    Ctx().appSetup.AccessToInternet = "YES";
    Click(form.WebLabel);
    ASSERT_EQ(shell.urls.size(), 2u);
    EXPECT_EQ(shell.urls[1], BrandValueText(3, false));
    form.SwUpdateURLButtonClick();
    EXPECT_EQ(shell.urls.size(), 2u) << "no update page in this build";
}

TEST_F(AboutFormTest, HelpMenuOpensItModallyAndCloseEndsIt) {
    TMainForm window;
    ASSERT_TRUE(window.IsBuilt());
    window.UpdateActions();
    QAction* about = window.Actions()->Action("MenuNapAbout");
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isEnabled());
    bool shown = false;
    WhenTheDialogOpens<TAboutForm>([&](TAboutForm& form) {
        shown = true;
        EXPECT_EQ(form.parentWidget(), &window);
        form.CloseButton->click();
        EXPECT_FALSE(form.isVisible());
    });
    about->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(window.findChild<TAboutForm*>(), nullptr) << "freed when it closes";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
