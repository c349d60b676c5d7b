// The remote's label dialog opened as the element's settings, worked as a user works it.
#include "gui/devices/transmitters/remo4x8_setup_form.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "core/devices/transmitters/element_remo4x8.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "gui/devices/transmitters/transmitter_dialogs.h"
#include "tests/core/devices/transmitters/transmitter_family_fixture.h"
#include "tests/gui/support/dialog_checks.h"

namespace VORNA_UNITY_ID {

namespace {

// Tests a label dialog through the element that opens it. Each test first hands a lambda to
// WhenTheDialogOpens and then calls Nastaveni, whose return value tells how the dialog was closed.
// The checks afterwards read the names back from the element, so they cover the whole way from the
// fields into the project. The picture test opens the dialog for two addresses while the same
// bitmap lies in the folder.
class Remo4x8SetupFormTest : public TransmitterFamilyTest {
protected:
    std::unique_ptr<TTOLKElementRemo4x8> e = Device<TTOLKElementRemo4x8>(0x740010, 4, ectRemo4x8);

    void SetUp() override {
        TransmitterFamilyTest::SetUp();
        RegisterTransmitterDialogs(Ctx().settingsDialogs);
        e->NastavNazev(-1, "Car");
        e->NastavNazev(0, "Gate");
        // Index 1 is left without a name, so group B has to show an empty field rather than a
        // neighbour's label.
        e->NastavNazev(2, "Garage");
        // Both values are set after the renames and opposite to what OK must leave, so msRead and
        // true can later come from nowhere but the dialog.
        e->MemOBJName.State = msChange;
        e->ZmenaZobrazeni = false;
    }

    // The colour in the middle of the dialog's picture.
    static QColor PictureCentre(const TRemo4x8SetupForm& form) {
        const QImage image = form.Image1->pixmap().toImage();
        return image.pixelColor(image.width() / 2, image.height() / 2);
    }
    void SaveRedPicture() {
        // A picture of one solid colour has a red centre however it is scaled, so the test does
        // not depend on the size of the box.
        QImage tall(100, 200, QImage::Format_RGB32);
        tall.fill(Qt::red);
        ASSERT_TRUE(tall.save(QString::fromStdString(AddPicture("Z9_Remo4x8.bmp")), "BMP"));
    }
};

TEST_F(Remo4x8SetupFormTest, RenamingAGroupKeepsItsLabelInTheProject) {
    WhenTheDialogOpens<TRemo4x8SetupForm>([&](TRemo4x8SetupForm& form) {
        EXPECT_EQ(form.windowTitle(), "Hand-held remote with four groups of two buttons");
        EXPECT_EQ(form.ElementLabel->text(), "Label");
        EXPECT_EQ(form.LabelA->text(), "Group A");
        EXPECT_EQ(form.LabelD->text(), "Group D");
        EXPECT_EQ(form.LabelEdit0->text(), "Car");
        EXPECT_EQ(form.LabelAEdit->text(), "Gate");
        EXPECT_EQ(form.LabelBEdit->text(), "");
        EXPECT_EQ(form.LabelCEdit->text(), "Garage");
        EXPECT_EQ(form.LabelCEdit->maxLength(), 31);
        EXPECT_FALSE(form.ChangeLabels);
        EXPECT_FALSE(form.Image1->pixmap().isNull()) << "the drawn remote without a picture file";
        CheckPicture(form, "remo4x8_setup_form.png");

        // The selection lets the typed word replace "Garage"; without it the keys would add to the
        // old label.
        form.LabelCEdit->selectAll();
        QTest::keyClicks(form.LabelCEdit, "Carport");
        form.OKButton->click();
    });
    EXPECT_EQ(e->Nastaveni(false, 0), mrOk);
    EXPECT_EQ(e->Nazev(2, false, false, false), "Carport");
    EXPECT_EQ(e->Nazev(0, false, false, false), "Gate");
    EXPECT_EQ(e->Nazev(1, false, false, false), "");
    EXPECT_EQ(e->Nazev(-1, false, false, false), "Car");
    EXPECT_EQ(e->MemOBJName.State, msRead) << "kept in the project, never queued for the device";
    EXPECT_TRUE(e->ZmenaZobrazeni);
}

TEST_F(Remo4x8SetupFormTest, CancelChangesNothing) {
    WhenTheDialogOpens<TRemo4x8SetupForm>([](TRemo4x8SetupForm& form) {
        // The edit goes into the empty group B, so a label that slipped through on Cancel would
        // show up under index 1.
        QTest::keyClicks(form.LabelBEdit, "Barrier");
        form.CancelButton->click();
    });
    EXPECT_EQ(e->Nastaveni(false, 0), mrCancel);
    EXPECT_EQ(e->Nazev(1, false, false, false), "");
    EXPECT_FALSE(e->ZmenaZobrazeni);
}

TEST_F(Remo4x8SetupFormTest, ThePictureFileShowsOnlyForTheRemotesFamily) {
    SaveRedPicture();
    QColor centre;
    WhenTheDialogOpens<TRemo4x8SetupForm>([&](TRemo4x8SetupForm& form) { centre = PictureCentre(form); });
    e->Nastaveni(false, 0);
    EXPECT_EQ(centre, QColor(Qt::red));

    // The type and the channel count are the same as before and the bitmap is still there; just
    // the address differs, 0x76 in place of 0x74.
    auto other = Device<TTOLKElementRemo4x8>(0x760010, 4, ectRemo4x8);
    WhenTheDialogOpens<TRemo4x8SetupForm>([&](TRemo4x8SetupForm& form) {
        // Without this check a missing picture would pass too, since an image without pixels has
        // no red centre either.
        EXPECT_FALSE(form.Image1->pixmap().isNull());
        centre = PictureCentre(form);
    });
    other->Nastaveni(false, 0);
    EXPECT_NE(centre, QColor(Qt::red)) << "another family's remote gets the drawn picture";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
