// The glass panels' label dialog.
#include "gui/devices/transmitters/glazo_rf_setup_form.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

#include "core/devices/transmitters/element_glazo_rf.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "gui/devices/transmitters/transmitter_dialogs.h"
#include "tests/core/devices/transmitters/transmitter_family_fixture.h"
#include "tests/gui/support/dialog_checks.h"

namespace VORNA_UNITY_ID {

namespace {

// Checks the label dialog of a glass panel in two ways: opened through Nastaveni, where OK stores
// a new device label, and built directly with its element pointer cleared, where exec must end by
// itself. SetUp registers the dialogs, supplies the panel's picture and names the element Kitchen.
// It leaves the name memory at msChange, so the msRead after OK can only come from the accepted
// dialog, while the rejected one leaves msChange standing.
class GlazoRFSetupFormTest : public TransmitterFamilyTest {
protected:
    // The initialiser runs after the base constructor and before SetUp, which already needs the
    // element to name it.
    std::unique_ptr<TTOLKElementGlazoRF> e = Device<TTOLKElementGlazoRF>(0xB40014, 3, ectGlazoRF);

    void SetUp() override {
        TransmitterFamilyTest::SetUp();
        RegisterTransmitterDialogs(Ctx().settingsDialogs);
        QImage wide(200, 100, QImage::Format_RGB32);
        wide.fill(Qt::darkBlue);
        ASSERT_TRUE(wide.save(QString::fromStdString(AddPicture("Z9_B4_W31.bmp")), "BMP"));
        e->NastavNazev(-1, "Kitchen");
        e->MemOBJName.State = msChange;
    }
};

TEST_F(GlazoRFSetupFormTest, OkStoresTheDeviceLabel) {
    // The qualified call reads the base class's channel label past any override in the panel's
    // class.
    const std::string channel0 = e->TTOLKElement::Nazev(0, false, false, false);
    WhenTheDialogOpens<TGlazoRFSetupForm>([&](TGlazoRFSetupForm& form) {
        EXPECT_EQ(form.windowTitle(), "Settings - Glass panel with three keys");
        EXPECT_EQ(form.LabelEdit0->text(), "Kitchen");
        ASSERT_FALSE(form.Image1->pixmap().isNull()) << "the picture of the panel's variant";
        // pixelColor gives an invalid colour outside the image, so this also requires a pixmap
        // larger than 64 by 32.
        EXPECT_EQ(form.Image1->pixmap().toImage().pixelColor(64, 32), QColor(Qt::darkBlue));
        CheckPicture(form, "glazo_rf_setup_form.png");
        form.LabelEdit0->setText("Dining room");
        form.OKButton->click();
    });
    EXPECT_EQ(e->Nastaveni(false, 0), mrOk);
    EXPECT_EQ(e->Nazev(-1, false, false, false), "Dining room");
    EXPECT_EQ(e->TTOLKElement::Nazev(0, false, false, false), channel0) << "the panel keeps no channel label";
    EXPECT_EQ(e->MemOBJName.State, msRead);
    EXPECT_TRUE(e->ZmenaZobrazeni);
}

TEST_F(GlazoRFSetupFormTest, ClosesAtOnceWithoutAnElement) {
    TGlazoRFSetupForm form(nullptr, *e);
    form.Prvek = nullptr;
    // Should it stay open, it is accepted after a while and the test fails instead of hanging.
    QTimer::singleShot(5000, &form, &QDialog::accept);
    EXPECT_EQ(form.exec(), QDialog::Rejected);
    EXPECT_EQ(e->Nazev(-1, false, false, false), "Kitchen");
    EXPECT_EQ(e->MemOBJName.State, msChange);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
