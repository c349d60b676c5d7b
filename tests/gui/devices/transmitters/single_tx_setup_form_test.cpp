// The push buttons' label dialog opened as the element's settings, worked as a user works it.
#include "gui/devices/transmitters/single_tx_setup_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <string>

#include "core/model/language.h"
#include "core/model/program_context.h"
#include "gui/devices/transmitters/transmitter_dialogs.h"
#include "tests/core/devices/transmitters/button4_fixture.h"
#include "tests/gui/support/dialog_checks.h"

namespace {

class SingleTxSetupFormTest : public Button4Test {
protected:
    std::unique_ptr<TTOLKElementButton4> e = Button(0x410000);

    void SetUp() override {
        Button4Test::SetUp();
        // A wide picture: it must keep its proportions in the square box.
        QImage wide(200, 100, QImage::Format_RGB32);
        wide.fill(Qt::darkGreen);
        ASSERT_TRUE(wide.save(QString::fromStdString(Picture("Z9_41.bmp")), "BMP"));
        RegisterTransmitterDialogs(Ctx().settingsDialogs);
        e->NastavNazev(-1, "Hall");
        e->MemOBJName.State = msChange;
        e->ZmenaZobrazeni = false;
    }
};

TEST_F(SingleTxSetupFormTest, OkAfterAnEditStoresTheLabelInTheProject) {
    WhenTheDialogOpens<TSingleTxSetupForm>([&](TSingleTxSetupForm& form) {
        EXPECT_EQ(form.windowTitle().toStdString(), "Settings - " + e->Nazev(63, true, false, false));
        EXPECT_EQ(form.ElementLabel->text(), "Label");
        EXPECT_EQ(form.LabelEdit0->text(), "Hall");
        EXPECT_EQ(form.LabelEdit0->maxLength(), 32);
        EXPECT_FALSE(form.ChangeLabels) << "filling the field is no edit";
        EXPECT_EQ(form.OKButton->text(), "OK");
        EXPECT_FALSE(form.OKButton->icon().isNull());
        EXPECT_EQ(form.CancelButton->text(), "Cancel");
        ASSERT_FALSE(form.Image1->pixmap().isNull());
        EXPECT_EQ(form.Image1->pixmap().width(), form.Image1->width());
        EXPECT_EQ(form.Image1->pixmap().height(), form.Image1->width() / 2);
        CheckPicture(form, "single_tx_setup_form.png");

        form.LabelEdit0->selectAll();
        QTest::keyClicks(form.LabelEdit0, "Staircase light by the front door, west");
        EXPECT_EQ(form.LabelEdit0->text(), "Staircase light by the front doo") << "at most 32 characters";
        form.OKButton->click();
    });
    EXPECT_EQ(e->Nastaveni(false, 0), QDialog::Accepted);
    // The device's name slot keeps what it can hold of the label.
    EXPECT_EQ(e->Nazev(-1, false, false, false), "Staircase light by the front do");
    EXPECT_EQ(e->MemOBJName.State, msRead) << "kept in the project, never queued for the device";
    EXPECT_TRUE(e->ZmenaZobrazeni);
}

TEST_F(SingleTxSetupFormTest, OkWithoutAnEditOnlyRedraws) {
    WhenTheDialogOpens<TSingleTxSetupForm>([](TSingleTxSetupForm& form) { form.OKButton->click(); });
    EXPECT_EQ(e->Nastaveni(false, 0), QDialog::Accepted);
    EXPECT_EQ(e->Nazev(-1, false, false, false), "Hall");
    EXPECT_EQ(e->MemOBJName.State, msChange);
    EXPECT_TRUE(e->ZmenaZobrazeni);
}

TEST_F(SingleTxSetupFormTest, CancelChangesNothing) {
    WhenTheDialogOpens<TSingleTxSetupForm>([](TSingleTxSetupForm& form) {
        QTest::keyClicks(form.LabelEdit0, " and more");
        form.CancelButton->click();
    });
    EXPECT_EQ(e->Nastaveni(false, 0), QDialog::Rejected);
    EXPECT_EQ(e->Nazev(-1, false, false, false), "Hall");
    EXPECT_EQ(e->MemOBJName.State, msChange);
    EXPECT_FALSE(e->ZmenaZobrazeni);
}

TEST_F(SingleTxSetupFormTest, TextsComeFromTheLanguageLoadedNow) {
    // A language reload replaces the program's document; the dialog reads the new one.
    LoadEnglishWith("");
    Ctx().lngDocument = LanguageDocument::FromText(
        R"(<Language code="CZ"><Config><Setting>Nastaveni</Setting><Label>Popis</Label></Config></Language>)");
    auto other = Button(0x400000);
    WhenTheDialogOpens<TSingleTxSetupForm>([](TSingleTxSetupForm& form) {
        EXPECT_EQ(form.ElementLabel->text(), "Popis");
        EXPECT_TRUE(form.windowTitle().startsWith("Nastaveni - "));
        EXPECT_TRUE(form.Image1->pixmap().isNull()) << "Z9_40.bmp of the fixture is no picture";
        CheckPicture(form, "single_tx_setup_form_no_picture.png");
    });
    other->Nastaveni(false, 0);
}

}  // namespace
