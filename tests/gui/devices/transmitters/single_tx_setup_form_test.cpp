// The push buttons' label dialog opened as the element's settings, worked as a user works it.
#include "gui/devices/transmitters/single_tx_setup_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <memory>
#include <string>

#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "gui/devices/transmitters/transmitter_dialogs.h"
#include "tests/core/devices/transmitters/button4_fixture.h"
#include "tests/gui/support/dialog_checks.h"

namespace VORNA_UNITY_ID {

namespace {

// Tests the label dialog of a push button element, mostly through Nastaveni with a lambda that
// acts as the user. The fixture starts with a stored name, a pending name state and a cleared
// redraw flag, so every test can tell apart an edit confirmed with OK, OK without an edit, and
// Cancel. A small form derived from the same base class later checks dialogs with several label
// fields, without going through Nastaveni.
class SingleTxSetupFormTest : public Button4Test {
protected:
    // The top byte of the address goes with the picture's name: 0x41 with Z9_41.bmp here, and 0x40
    // with Z9_40.bmp in the language test.
    std::unique_ptr<TTOLKElementButton4> e = Button(0x410000);

    void SetUp() override {
        Button4Test::SetUp();
        // A wide picture: it must keep its proportions in the square box.
        QImage wide(200, 100, QImage::Format_RGB32);
        wide.fill(Qt::darkGreen);
        ASSERT_TRUE(wide.save(QString::fromStdString(Picture("Z9_41.bmp")), "BMP"));
        RegisterTransmitterDialogs(Ctx().settingsDialogs);
        e->NastavNazev(-1, "Hall");
        // With msChange as the start, the state shows whether the dialog stored a label: it turns
        // to msRead after an edit and stays as it is otherwise.
        e->MemOBJName.State = msChange;
        e->ZmenaZobrazeni = false;
    }
};

TEST_F(SingleTxSetupFormTest, OkAfterAnEditStoresTheLabelInTheProject) {
    WhenTheDialogOpens<TSingleTxSetupForm>([&](TSingleTxSetupForm& form) {
        EXPECT_EQ(form.windowTitle().toStdString(), "Settings - " + e->Nazev(63, true, false, false));
        EXPECT_EQ(form.ElementLabel->text(), "Label");
        EXPECT_EQ(form.LabelEdit0->text(), "Hall");
        EXPECT_EQ(form.LabelEdit0->maxLength(), 31) << "what the device's name slot keeps";
        EXPECT_FALSE(form.ChangeLabels) << "filling the field is no edit";
        EXPECT_EQ(form.OKButton->text(), "OK");
        EXPECT_FALSE(form.OKButton->icon().isNull());
        EXPECT_EQ(form.CancelButton->text(), "Cancel");
        ASSERT_FALSE(form.Image1->pixmap().isNull());
        EXPECT_EQ(form.Image1->pixmap().width(), form.Image1->width());
        // The bitmap is 200 by 100, so at the full width of the box its height must be half that
        // width.
        EXPECT_EQ(form.Image1->pixmap().height(), form.Image1->width() / 2);
        CheckPicture(form, "single_tx_setup_form.png");

        form.LabelEdit0->selectAll();
        // The text has 39 characters and the field takes 31, so "or, west" is lost while typing
        // and not later when the label is stored.
        QTest::keyClicks(form.LabelEdit0, "Staircase light by the front door, west");
        EXPECT_EQ(form.LabelEdit0->text(), "Staircase light by the front do") << "at most what the slot keeps";
        form.OKButton->click();
    });
    EXPECT_EQ(e->Nastaveni(false, 0), mrOk);
    EXPECT_EQ(e->Nazev(-1, false, false, false), "Staircase light by the front do") << "stored as it was shown";
    EXPECT_EQ(e->MemOBJName.State, msRead) << "kept in the project, never queued for the device";
    EXPECT_TRUE(e->ZmenaZobrazeni);
}

TEST_F(SingleTxSetupFormTest, WithoutAPictureFileTheDialogKeepsNoRoomForIt) {
    int heightWith = 0;
    WhenTheDialogOpens<TSingleTxSetupForm>([&](TSingleTxSetupForm& form) {
        EXPECT_TRUE(form.Image1->isVisible());
        heightWith = form.height();
    });
    // The lambda presses no button, and a dialog closed that way must count as cancelled.
    EXPECT_EQ(e->Nastaveni(false, 0), mrCancel);

    // The file is removed between two openings, so the second dialog has to look for it afresh and
    // cannot reuse the first one's picture.
    ASSERT_TRUE(std::filesystem::remove(Picture("Z9_41.bmp")));
    int heightWithout = 0;
    WhenTheDialogOpens<TSingleTxSetupForm>([&](TSingleTxSetupForm& form) {
        EXPECT_FALSE(form.Image1->isVisible());
        heightWithout = form.height();
        CheckPicture(form, "single_tx_setup_form_no_picture.png");
    });
    EXPECT_EQ(e->Nastaveni(false, 0), mrCancel);
    EXPECT_LT(heightWithout, heightWith) << "no empty square where the picture would be";
}

TEST_F(SingleTxSetupFormTest, OkWithoutAnEditOnlyRedraws) {
    WhenTheDialogOpens<TSingleTxSetupForm>([](TSingleTxSetupForm& form) { form.OKButton->click(); });
    EXPECT_EQ(e->Nastaveni(false, 0), mrOk);
    EXPECT_EQ(e->Nazev(-1, false, false, false), "Hall");
    // Unlike OK after an edit, this leaves the name state alone; the redraw flag is set in both
    // cases.
    EXPECT_EQ(e->MemOBJName.State, msChange);
    EXPECT_TRUE(e->ZmenaZobrazeni);
}

TEST_F(SingleTxSetupFormTest, CancelChangesNothing) {
    WhenTheDialogOpens<TSingleTxSetupForm>([](TSingleTxSetupForm& form) {
        // Nothing is selected first, so the keys add to "Hall"; the field has really changed when
        // Cancel is pressed.
        QTest::keyClicks(form.LabelEdit0, " and more");
        form.CancelButton->click();
    });
    EXPECT_EQ(e->Nastaveni(false, 0), mrCancel);
    EXPECT_EQ(e->Nazev(-1, false, false, false), "Hall");
    EXPECT_EQ(e->MemOBJName.State, msChange);
    EXPECT_FALSE(e->ZmenaZobrazeni);
}

TEST_F(SingleTxSetupFormTest, TextsComeFromTheLanguageLoadedNow) {
    // A language reload replaces the program's document; the dialog reads the new one.
    LoadEnglishWith("");
    // The document is swapped after the fixture has set up its element, so texts remembered from
    // the first language would show as English here.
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

namespace {

// A member with channel labels, as the two-contact transmitter's: one change flag covers all fields.
class ChannelLabelsForm final : public TTxLabelSetupForm {
public:
    explicit ChannelLabelsForm(TTOLKElement& element) : TTxLabelSetupForm(nullptr, element, {}) {
        // The number ties a field to the element's name of the same index: text in channel1 is
        // read from and written to Nazev(1), that in channel2 Nazev(2).
        channel1 = AddChannelField(1, "CH1");
        channel2 = AddChannelField(2, "CH2");
    }
    QLineEdit* channel1;
    QLineEdit* channel2;
};

TEST_F(SingleTxSetupFormTest, OneChangeFlagCoversEveryLabelField) {
    auto device = MakeProjectDevice(0x880000, 3);
    TTOLKElement& plain = *device;
    plain.NastavNazev(-1, "Door");
    plain.NastavNazev(1, "Left");
    // The start is msRead, the opposite of the fixture's, so the msChange expected at the end must
    // come from the OK click.
    plain.MemOBJName.State = msRead;

    ChannelLabelsForm form(plain);
    form.show();
    EXPECT_EQ(form.channel1->text(), "Left");
    EXPECT_FALSE(form.ChangeLabels);
    CheckPicture(form, "tx_label_setup_form_channels.png");
    // The flag must react to setText as well as to typing, and an edit of one field is enough to
    // set it.
    form.channel2->setText("Right");
    EXPECT_TRUE(form.ChangeLabels);
    // The name changes behind the open dialog, whose field still says "Door". OK writes all fields
    // once the flag is set, so the older text wins.
    plain.NastavNazev(-1, "Renamed meanwhile");
    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(plain.Nazev(2, false, false, false), "Right");
    EXPECT_EQ(plain.Nazev(1, false, false, false), "Left");
    EXPECT_EQ(plain.Nazev(-1, false, false, false), "Door") << "the unchanged device field is written too";
    // The push button dialog ends in msRead after an edit; a form that adds nothing of its own
    // leaves msChange.
    EXPECT_EQ(plain.MemOBJName.State, msChange) << "this member leaves the name memory to the common rule";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
