// The label dialogs of the two-contact, access and universal transmitters opened as the
// element's settings and worked as a user works them.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "core/devices/transmitters/element_biko.h"
#include "core/devices/transmitters/element_co2_temp_rh.h"
#include "core/devices/transmitters/element_drena.h"
#include "core/devices/transmitters/element_dyad_acc.h"
#include "core/devices/transmitters/element_pyxo.h"
#include "core/devices/transmitters/element_temp_rh.h"
#include "core/devices/transmitters/element_uni_sens.h"
#include "core/model/hex_texts.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "gui/devices/transmitters/biko_setup_form.h"
#include "gui/devices/transmitters/dyad_acc_setup_form.h"
#include "gui/devices/transmitters/single_tx_setup_form.h"
#include "gui/devices/transmitters/transmitter_dialogs.h"
#include "gui/devices/transmitters/uni_sens_setup_form.h"
#include "tests/core/devices/transmitters/transmitter_family_fixture.h"
#include "tests/gui/support/dialog_checks.h"

namespace VORNA_UNITY_ID {

namespace {

// Opens the settings dialogs through the elements' own Nastaveni and checks what reaches the
// element when OK is pressed. SetUp registers the dialogs in the context, which is how Nastaveni
// finds the form for an element. Nastaveni blocks while its dialog is open, so each test first
// hands WhenTheDialogOpens a callback that works the form, then calls Nastaveni and looks at the
// names and states left in the element. A callback that ends without pressing OK makes Nastaveni
// return mrCancel.
class ContactUniSetupFormTest : public TransmitterFamilyTest {
protected:
    void SetUp() override {
        TransmitterFamilyTest::SetUp();
        RegisterTransmitterDialogs(Ctx().settingsDialogs);
    }
    // A picture file the dialog can show.
    void SavePicture(const std::string& name) {
        // The image is taller than wide and of one colour; the tests need only a file that loads
        // and takes up room in the form.
        QImage image(60, 120, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        // AddPicture supplies the path for the name, and the BMP is written to it. A failed save
        // ends only this helper, not the calling test, though the test is still marked as failed.
        ASSERT_TRUE(image.save(QString::fromStdString(AddPicture(name)), "BMP"));
    }
};

TEST_F(ContactUniSetupFormTest, TwoContactDialogRenamesAContact) {
    auto e = Device<TTOLKElementBiko>(0x880010, 3, ectBiko);
    // Index -1 is the label of the device itself; 0 and up are its objects.
    e->NastavNazev(-1, "Terrace door");
    e->NastavNazev(2, "Lock");
    // Set before the dialog so that msRead at the end can only come from pressing OK.
    e->MemOBJName.State = msChange;
    // The default picture is looked up by the ID in six hex digits, here 880010.
    SavePicture("ID/880010.bmp");
    WhenTheDialogOpens<TBikoSetupForm>([](TBikoSetupForm& form) {
        EXPECT_EQ(form.windowTitle(), "Settings - Two-contact transmitter");
        // Object 0 stands for both contacts together, so CH1 is object 1 and CH2 is object 2.
        EXPECT_EQ(form.LabelA->text(), "CH1+2");
        EXPECT_EQ(form.LabelB->text(), "CH1");
        EXPECT_EQ(form.LabelC->text(), "CH2");
        EXPECT_EQ(form.LabelEdit0->text(), "Terrace door");
        EXPECT_EQ(form.LabelCEdit->text(), "Lock");
        EXPECT_FALSE(form.Image1->pixmap().isNull()) << "the device's default picture";
        // Filling the edits from the element must not count as a change by the user.
        EXPECT_FALSE(form.ChangeLabels);
        CheckPicture(form, "biko_setup_form.png");
        // Object 1 has no name yet, so the typed keys alone make up its new one.
        QTest::keyClicks(form.LabelBEdit, "Handle");
        form.OKButton->click();
    });
    EXPECT_EQ(e->Nastaveni(false, 0), mrOk);
    EXPECT_EQ(e->Nazev(1, false, false, false), "Handle");
    EXPECT_EQ(e->Nazev(2, false, false, false), "Lock");
    EXPECT_EQ(e->Nazev(0, false, false, false), "") << "the device label is not passed to object 0";
    EXPECT_EQ(e->Nazev(-1, false, false, false), "Terrace door");
    EXPECT_EQ(e->MemOBJName.State, msRead);
    EXPECT_TRUE(e->ZmenaZobrazeni);
}

TEST_F(ContactUniSetupFormTest, AccessDialogLeavesOutTheMissingPicture) {
    auto e = Device<TTOLKElementDyadAcc>(0xAC0020, 2, ectDyadAcc);
    // Both heights are copied out of the callbacks, as the two forms are never open at the same
    // time.
    int heightWithout = 0;
    WhenTheDialogOpens<TDyadAccSetupForm>([&](TDyadAccSetupForm& form) {
        // With two objects and no combined one, CH1 is object 0 and CH2 is object 1, so the name
        // typed into LabelBEdit goes to object 1.
        EXPECT_EQ(form.LabelA->text(), "CH1");
        EXPECT_EQ(form.LabelB->text(), "CH2");
        EXPECT_FALSE(form.Image1->isVisible());
        heightWithout = form.height();
        CheckPicture(form, "dyad_acc_setup_form.png");
        QTest::keyClicks(form.LabelBEdit, "Exit");
        form.OKButton->click();
    });
    EXPECT_EQ(e->Nastaveni(false, 0), mrOk);
    EXPECT_EQ(e->Nazev(1, false, false, false), "Exit");
    EXPECT_EQ(e->MemOBJName.State, msRead);

    // The same element is opened again once its picture exists, so the picture alone accounts for
    // the difference in height.
    SavePicture("ID/AC0020.bmp");
    int heightWith = 0;
    WhenTheDialogOpens<TDyadAccSetupForm>([&](TDyadAccSetupForm& form) {
        EXPECT_TRUE(form.Image1->isVisible());
        heightWith = form.height();
    });
    EXPECT_EQ(e->Nastaveni(false, 0), mrCancel);
    EXPECT_LT(heightWithout, heightWith) << "no room kept for a missing picture";
}

TEST_F(ContactUniSetupFormTest, UniversalDialogShowsItsPictureAndNamesObjectZero) {
    // The two IDs lead to differently named files: one by a name for the kind of device, the other
    // by the ID itself.
    const struct {
        int32_t id;
        const char* picture;
    } cases[] = {{0x800010, "Z9_T_TempRH_TE.bmp"}, {0x9E0010, "ID_9E0010.bmp"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        auto e = Device<TTOLKElementUniSens>(c.id, 2, ectUniSens);
        e->MemBase.Length = 32;
        for (int i = 0; i < 2; ++i) {
            e->ObjectOfIndex(i)->MemConfig = {0x62, 0xD0, 0x00};
            e->ObjectOfIndex(i)->MemState = {0x00};
        }
        // Starts as true, so the check below also fails if the callback never runs.
        bool pictureShown = true;
        WhenTheDialogOpens<TUniSensSetupForm>([&](TUniSensSetupForm& form) {
            // The title comes from the element, through index 255, and is not a fixed text as in
            // the two-contact dialog.
            EXPECT_EQ(form.windowTitle().toStdString(), form.Prvek->Nazev(255, false, false, false));
            pictureShown = !form.Image1->pixmap().isNull();
        });
        EXPECT_EQ(e->Nastaveni(false, 0), mrCancel);
        EXPECT_FALSE(pictureShown) << "no file yet";

        // Saved only after the first opening, so the second one proves that the file is looked for
        // each time.
        SavePicture(c.picture);
        WhenTheDialogOpens<TUniSensSetupForm>([&](TUniSensSetupForm& form) {
            pictureShown = !form.Image1->pixmap().isNull();
            CheckPicture(form, "uni_sens_setup_form.png");
            form.LabelEdit0->setText("Weather");
            form.OKButton->click();
        });
        e->MemOBJName.State = msChange;
        EXPECT_EQ(e->Nastaveni(false, 0), mrOk);
        EXPECT_TRUE(pictureShown);
        EXPECT_EQ(e->Nazev(-1, false, false, false), "Weather");
        // The qualified call uses the base class's Nazev even where the element's class overrides
        // it, and so reads the name stored for object 0.
        EXPECT_EQ(e->TTOLKElement::Nazev(0, false, false, false), "Weather") << "the device label also names object 0";
        EXPECT_EQ(e->MemOBJName.State, msRead);
    }
}

TEST_F(ContactUniSetupFormTest, SensorTransmittersOpenTheSingleTransmitterDialog) {
    // Four element classes share one dialog; the vector owns the devices through the base class,
    // so the loop treats them alike.
    std::vector<std::unique_ptr<TTOLKElement>> devices;
    devices.push_back(Device<TTOLKElementPyxo>(0x900010, 1, ectPyxo));
    devices.push_back(Device<TTOLKElementTempRH>(0x800020, 3, ectTempRH));
    devices.push_back(Device<TTOLKElementDrena>(0x890030, 2, ectDrena));
    devices.push_back(Device<TTOLKElementCO2TempRH>(0x8A0040, 4, ectCO2TempRh));
    for (const auto& device : devices) {
        // Tells which of the four devices a failure belongs to.
        SCOPED_TRACE(device->ElementClassType);
        // For 0x900010 the name is ID/900010.bmp. Only the path is compared, so no image is drawn
        // for it.
        const std::string picture = AddPicture("ID/" + IntToHexStrAnsi(static_cast<uint32_t>(device->ID), 6) + ".bmp");
        std::string imageFile;
        WhenTheDialogOpens<TSingleTxSetupForm>([&](TSingleTxSetupForm& form) {
            // Copied out because the form is not at hand once Nastaveni has returned.
            imageFile = form.ImageFile;
            form.LabelEdit0->setText("Office");
            form.OKButton->click();
        });
        device->MemOBJName.State = msChange;
        EXPECT_EQ(device->Nastaveni(false, 0), mrOk);
        EXPECT_EQ(imageFile, picture) << "the device's default picture";
        EXPECT_EQ(device->Nazev(-1, false, false, false), "Office");
        EXPECT_EQ(device->MemOBJName.State, msRead);
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
