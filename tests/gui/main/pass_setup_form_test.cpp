// The device password dialog as a user works it, and the main window's password flow
// through it down to the project file.
#include "gui/main/pass_setup_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include <string>

#include "core/app/init_element.h"
#include "core/app/project_file.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/program_context.h"
#include "core/workspace/main_window_core.h"
#include "gui/common/bgr_color.h"
#include "gui/main/main_form.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/support/project_builder.h"
#include "tests/support/temp_folder.h"

namespace VORNA_UNITY_ID {

namespace {

// The numbers hold blue in the high byte and red in the low one. 0x0000FF is thus pure red, and
// 0xF0CAA6 has blue F0, green CA and red A6.
const QColor kRed = BgrToQColor(0x0000FF);
const QColor kSkyBlue = BgrToQColor(0xF0CAA6);

// Replaces the field's text as typing does.
void Type(QLineEdit* edit, const std::string& text) {
    // Selecting everything first makes the next key replace the old text instead of adding to it.
    edit->setFocus();
    edit->selectAll();
    if (text.empty()) {
        // An empty text cannot be typed, so Backspace deletes the selection instead.
        QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QApplication::sendEvent(edit, &erase);
        return;
    }
    // One key event carries the whole text, and the line edit inserts it at once. Unlike setText,
    // this also emits textEdited, as a user's typing does.
    QKeyEvent typing(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromStdString(text));
    QApplication::sendEvent(edit, &typing);
}

// The dialog marks a field by changing the background colour in its palette, so the tests read the
// mark from there.
QColor Base(const QLineEdit* edit) { return edit->palette().color(QPalette::Base); }

class PassSetupFormTest : public testing::Test {
protected:
    // The tests compare captions with English texts. A failed assertion in SetUp makes Google Test
    // skip the test body, so a missing language file shows up here and not as many wrong captions.
    void SetUp() override { ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish); }
    QWidget owner;
};

TEST_F(PassSetupFormTest, NewPasswordIsAskedTwiceAndTakenOnlyWhenBothMatch) {
    // The string goes in and comes out: the stars are passed in, and the accepted password
    // replaces them.
    std::string pass = "****";
    // The steps are handed over before PassSetupDialog is called, because that call returns only
    // once the dialog has ended. The lambda plays the user in the meantime.
    WhenTheDialogOpens<TPassSetupForm>([](TPassSetupForm& form) {
        EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_EQ(form.windowTitle(), "Change it");
        EXPECT_EQ(form.PromptLabel->text().toStdString(), LngText(nullptr, "PopupMenu/PassChangeQuery"));
        EXPECT_TRUE(form.PromptLabel->isVisible());
        EXPECT_FALSE(form.CurrPassEdit->isVisible());
        EXPECT_FALSE(form.CurrPassLabel->isVisible());
        EXPECT_TRUE(form.NewPassEdit->isVisible());
        EXPECT_TRUE(form.RepPassEdit->isVisible());
        EXPECT_EQ(form.NewPassLabel->text().toStdString(), LngText(nullptr, "PasswordSetup/NewPassword"));
        EXPECT_EQ(form.RepPassLabel->text().toStdString(), LngText(nullptr, "PasswordSetup/RepeatNewPassword"));
        EXPECT_TRUE(form.NewPassLabel->isVisible());
        EXPECT_EQ(form.focusWidget(), form.NewPassEdit);
        EXPECT_EQ(form.NewPassEdit->echoMode(), QLineEdit::Password);
        EXPECT_EQ(form.NewPassEdit->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter), '*');

        Type(form.NewPassEdit, "abc");
        Type(form.RepPassEdit, "abd");
        // The two texts differ only in the last character. A refused OK marks the repeat field,
        // selects its whole text and gives it the focus, so the user can type over it straight
        // away.
        form.OKButton->click();
        EXPECT_TRUE(form.isVisible()) << "a mismatch keeps the dialog open";
        EXPECT_EQ(Base(form.RepPassEdit), kRed);
        EXPECT_EQ(form.RepPassEdit->selectedText(), "abd");
        EXPECT_EQ(form.RepPassEdit->toolTip().toStdString(), LngText(nullptr, "PasswordSetup/RepeatMismatch"))
            << "the red field says why";
        EXPECT_EQ(form.focusWidget(), form.RepPassEdit);
        CheckPicture(form, "pass_setup_change.png");

        Type(form.RepPassEdit, "abc");
        EXPECT_NE(Base(form.RepPassEdit), kRed) << "the repeat looks normal once it matches";
        form.OKButton->click();
        EXPECT_FALSE(form.isVisible());
    });
    // Option value 128 asks for a new password twice, without the current one. Value 64, used
    // below, asks for one password in the current password's field.
    EXPECT_EQ(PassSetupDialog(&owner, "Change it", "", pass, TPassOptions(128)), mrOk);
    EXPECT_EQ(pass, "abc");
}

TEST_F(PassSetupFormTest, EnterPasswordShowsOneFieldAndReturnsWhatWasTyped) {
    std::string pass = "*****";
    WhenTheDialogOpens<TPassSetupForm>([](TPassSetupForm& form) {
        EXPECT_EQ(form.PromptLabel->text().toStdString(), LngText(nullptr, "PopupMenu/PassSetQuery"));
        EXPECT_TRUE(form.CurrPassEdit->isVisible());
        EXPECT_EQ(form.CurrPassEdit->text(), "") << "the old password is never shown";
        for (QWidget* hidden : std::initializer_list<QWidget*>{form.CurrPassLabel, form.NewPassLabel, form.RepPassLabel,
                                                                form.NewPassEdit, form.RepPassEdit})
            EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
        EXPECT_EQ(form.focusWidget(), form.CurrPassEdit);
        CheckPicture(form, "pass_setup_enter.png");
        // The bytes C4 9B are one letter in UTF-8, so five characters make six bytes. The password
        // must come back with the same bytes.
        Type(form.CurrPassEdit, "h\xC4\x9B" "slo");
        form.OKButton->click();
        EXPECT_FALSE(form.isVisible()) << "nothing is compared";
    });
    EXPECT_EQ(PassSetupDialog(&owner, "Enter it", "", pass, TPassOptions(64)), mrOk);
    EXPECT_EQ(pass, "h\xC4\x9B" "slo");
}

TEST_F(PassSetupFormTest, CaptionNamingTheDeviceShowsWhole) {
    // The caption the main window gives: the dialog's title, the device's type and its ID.
    const std::string caption = "Device password - Universal relay actuator with eight outputs > (ID:2A0201)";
    std::string pass = "****";
    WhenTheDialogOpens<TPassSetupForm>([&](TPassSetupForm& form) {
        // Measured with the dialog's own font, so the check holds whatever font the machine uses.
        // The dialog has to be wider than the caption text alone.
        const int captionWidth = form.fontMetrics().horizontalAdvance(QString::fromStdString(caption));
        EXPECT_GT(form.width(), captionWidth);
        form.CancelButton->click();
    });
    EXPECT_EQ(PassSetupDialog(&owner, caption, "", pass, TPassOptions(64)), mrCancel);
}

TEST_F(PassSetupFormTest, CurrentCheckStaysOpenOnOneWrongCharacter) {
    // Here the string passed in is the password to check against, so it has to be the real one and
    // not stars.
    std::string pass = "secret";
    WhenTheDialogOpens<TPassSetupForm>([](TPassSetupForm& form) {
        EXPECT_FALSE(form.PromptLabel->isVisible()) << "no prompt given";
        // Only the case of the last letter differs, which shows that the comparison is
        // case-sensitive.
        Type(form.CurrPassEdit, "secreT");
        form.OKButton->click();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.CurrPassEdit->selectedText(), "secreT");
        EXPECT_EQ(form.CurrPassEdit->toolTip().toStdString(), LngText(nullptr, "PasswordSetup/CurrentMismatch"));
        EXPECT_EQ(form.focusWidget(), form.CurrPassEdit);
        Type(form.CurrPassEdit, "secret");
        form.OKButton->click();
        EXPECT_FALSE(form.isVisible());
    });
    EXPECT_EQ(PassSetupDialog(&owner, "Check", "", pass, {poCurrentPass, poCurrentCheck}), mrOk);
    EXPECT_EQ(pass, "secret");
}

TEST_F(PassSetupFormTest, TwoEmptyFieldsGiveAnEmptyPasswordAndCancelGivesNothing) {
    std::string pass = "old";
    // Both fields start empty and therefore match, so OK is accepted at once and "old" becomes an
    // empty password.
    WhenTheDialogOpens<TPassSetupForm>([](TPassSetupForm& form) { form.OKButton->click(); });
    EXPECT_EQ(PassSetupDialog(&owner, "", "", pass, TPassOptions(128)), mrOk);
    EXPECT_EQ(pass, "");

    pass = "old";
    WhenTheDialogOpens<TPassSetupForm>([](TPassSetupForm& form) {
        Type(form.NewPassEdit, "typed");
        Type(form.RepPassEdit, "typed");
        form.CancelButton->click();
    });
    EXPECT_EQ(PassSetupDialog(&owner, "", "", pass, TPassOptions(128)), mrCancel);
    // The string is neither "old" nor "typed" after a cancel. A caller must go by the returned
    // result and must not store the string unless that is mrOk.
    EXPECT_EQ(pass, "") << "cancel leaves the password empty";
}

TEST_F(PassSetupFormTest, RepeatCheckDisablesOkWhileTheFieldsDiffer) {
    std::string pass;
    WhenTheDialogOpens<TPassSetupForm>([](TPassSetupForm& form) {
        EXPECT_TRUE(form.NewPassLabel->isVisible()) << "no prompt: the default preset shows labels";
        // The normal background is read before any typing, since the field is expected to return
        // to it once the texts match.
        const QColor window = Base(form.NewPassEdit);
        // With poRepeatNewCheck the fields are compared at each change, not only on OK. "a"
        // against an empty repeat differs, so OK is disabled until the repeat is "a" too.
        Type(form.NewPassEdit, "a");
        EXPECT_EQ(Base(form.RepPassEdit), kSkyBlue);
        EXPECT_FALSE(form.OKButton->isEnabled());
        Type(form.RepPassEdit, "a");
        EXPECT_EQ(Base(form.RepPassEdit), window);
        EXPECT_TRUE(form.OKButton->isEnabled());
        // Emptying the first field leaves "a" in the repeat, so they differ again. Once both are
        // empty they match, and OK comes back.
        Type(form.NewPassEdit, "");
        EXPECT_FALSE(form.OKButton->isEnabled());
        Type(form.RepPassEdit, "");
        EXPECT_TRUE(form.OKButton->isEnabled());
        EXPECT_EQ(Base(form.RepPassEdit), form.palette().color(QPalette::Button)) << "nothing to repeat";
        form.OKButton->click();
    });
    EXPECT_EQ(PassSetupDialog(&owner, "", "", pass, {poNewPass, poRepeatNewPass, poRepeatNewCheck, poLabels}), mrOk);
}

// The password the user enters for a device is refused when the project file could not
// keep it; one that fits is stored and read back whole.
TEST_F(PassSetupFormTest, FramedPasswordTooLongForTheProjectIsRefusedAtEntry) {
    TTOLKInitElement::FillInitElements();
    TMainForm window;
    ASSERT_TRUE(window.IsBuilt());
    TTOLKProjectFile& project = *TTOLKProjectFile::GetMainProject();
    TTOLKElement* device = project_builder::AddDevice(project, 0xBC0010, 1);
    ASSERT_NE(device, nullptr);
    // Three characters of prefix, 62 letters and the closing bar make 66 characters, one more than
    // the project file keeps. With 61 letters the text has exactly 65, the longest that fits.
    const std::string tooLong = "|9|" + std::string(62, 'a') + "|";
    const std::string fits = "|9|" + std::string(61, 'a') + "|";
    WhenTheDialogOpens<TPassSetupForm>([&](TPassSetupForm& form) {
        EXPECT_EQ(form.parentWidget(), &window);
        EXPECT_TRUE(form.windowTitle().startsWith(QString::fromStdString(LngText(nullptr, "PopupMenu/PassSetTitle"))));
        Type(form.CurrPassEdit, tooLong);
        form.OKButton->click();
        EXPECT_TRUE(form.isVisible()) << "66 characters cannot be kept";
        EXPECT_EQ(Base(form.CurrPassEdit), kRed);
        // The refused text stays in the field in full, selected and not cut to the limit, so no
        // shortened password can slip through.
        EXPECT_EQ(form.CurrPassEdit->selectedText().toStdString(), tooLong);
        EXPECT_EQ(form.focusWidget(), form.CurrPassEdit);
        EXPECT_TRUE(form.CurrPassEdit->toolTip().contains("65"));
        CheckPicture(form, "pass_setup_too_long.png");
        Type(form.CurrPassEdit, fits);
        EXPECT_NE(Base(form.CurrPassEdit), kRed);
        form.OKButton->click();
        EXPECT_FALSE(form.isVisible());
    });
    // With true as the second argument the window asks for the password in one field and stores it
    // in Heslo. With false, further down, it asks for a new password in two fields.
    ASSERT_TRUE(window.Core()->ElementPasswordEdit(device, true, true));
    EXPECT_EQ(device->Heslo, fits);

    TempFolder tmp;
    ASSERT_EQ(project.SaveToFile(tmp / "p.z9c"), 0);
    // A second project object is loaded from the file, so the password found in it can only have
    // come from the disk.
    TTOLKProjectFile loaded;
    ASSERT_EQ(loaded.LoadFromFile(tmp / "p.z9c"), kPFLoadOk);
    const TTOLKElement* back = loaded.Elements->SearchElementID(0xBC0010, 15, false);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Heslo, fits);

    // The same for a new password, which both fields must give.
    WhenTheDialogOpens<TPassSetupForm>([&](TPassSetupForm& form) {
        // Both fields get the same text, so a mismatch cannot be the reason for the refusal. The
        // length is, and the mark goes to the first of the two fields.
        Type(form.NewPassEdit, tooLong);
        Type(form.RepPassEdit, tooLong);
        form.OKButton->click();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(Base(form.NewPassEdit), kRed);
        EXPECT_EQ(form.focusWidget(), form.NewPassEdit);
    });
    EXPECT_FALSE(window.Core()->ElementPasswordEdit(device, false, true));
    // A refused new password must leave nothing waiting on the device: no request to set it and no
    // text.
    EXPECT_FALSE(device->HesloRqSet);
    EXPECT_EQ(device->HesloNew, "");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
