// The pair link editor opened through the element's link edit, worked as a user works it.
#include "gui/devices/transmitters/dyad_sens_pair_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/model/list_membership.h"
#include "core/model/message_port.h"
#include "gui/common/field_caption.h"
#include "gui/common/shape_widget.h"
#include "gui/devices/transmitters/transmitter_dialogs.h"
#include "tests/core/devices/transmitters/dyad_fixture.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/gui/support/typed_sweep.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Works the editor of a link that is stored twice: as a source record in the device with the input
// (A) and as a destination record in the device with the output (B). The tests open it from either
// side, through SensEdit or by constructing the form, then press OK and compare the raw bytes and
// State of both records. SetUp puts two devices and two repeaters into the project, and names them
// because titles, route lists and messages show the names. Where OK is refused, both records must
// be just as they were.
class DyadSensPairFormTest : public DyadTest {
protected:
    TempFolder folder;
    TTOLKElementDyad* a = nullptr;
    TTOLKElementDyad* b = nullptr;
    TTOLKElement* repeaterA = nullptr;
    TTOLKElement* repeaterB = nullptr;

    void SetUp() override {
        DyadTest::SetUp();
        // Pictures are looked for below the program folder, so it has to point to the temporary
        // one before a form opens.
        Ctx().programFolder = folder.Path().string();
        QImage picture(100, 170, QImage::Format_RGB32);
        picture.fill(Qt::lightGray);
        // QImage::save does not create missing folders.
        std::filesystem::create_directories(folder.Path() / "Img");
        ASSERT_TRUE(picture.save(QString::fromStdString((folder.Path() / "Img" / "Z9_84.bmp").string()), "BMP"));
        // Without the registration SensEdit would have no form to open.
        RegisterTransmitterDialogs(Ctx().settingsDialogs);
        a = AddDyad(0x840100);
        b = AddDyad(0x840200);
        a->NastavNazev(-1, "Boiler room");
        b->NastavNazev(-1, "Gate");
        repeaterA = AddRepeater(0x300001, "Hall");
        repeaterB = AddRepeater(0x300002, "Attic");
    }

    TTOLKObject* A(int index) { return a->ObjectOfIndex(index); }
    TTOLKObject* B(int index) { return b->ObjectOfIndex(index); }

    static void Choose(QComboBox* combo, int32_t id) {
        // The items carry the device ID as their data; ID 0 is the direct link without a repeater.
        const int index = combo->findData(id);
        // An ID that is not in the list gives -1, which would silently clear the selection. The
        // assertion leaves only this helper, so the test runs on after it.
        ASSERT_GE(index, 0) << std::hex << id;
        combo->setCurrentIndex(index);
    }

    // The source record of input 0 of A to output 2 of B, as it stands in A.
    TTOLKTxRec* SourceRecord() {
        // The device's own object comes first and the partner's second; for B's record the two are
        // swapped.
        TTOLKTxRec* r = a->NewSens(A(0), B(2));
        // A new record starts as trsNEWx. With trsREAD a test can tell a record that OK wrote
        // (trsEDIT) from one left alone.
        r->State = trsREAD;
        return r;
    }
};

TEST_F(DyadSensPairFormTest, OkCreatesTheMissingSourceRecord) {
    // Only B knows of the link at first; A has no record of it until OK.
    TTOLKTxRec* dest = b->NewSens(B(2), A(0));
    WhenTheDialogOpens<TDyadSensPairForm>([&](TDyadSensPairForm& form) {
        EXPECT_EQ(form.windowTitle(), "Link of an input to an output");
        EXPECT_EQ(form.SourceGroup->title().toStdString(),
                  "  " + a->Nazev(63, true, false, false) + " - Boiler room  ");
        // Object 0 is called Input 1 and object 2 Output 1, so the caption is not simply the
        // object's index plus one.
        EXPECT_EQ(form.SourceChNameLabel->text(), "Input 1");
        EXPECT_EQ(form.DestChNameLabel->text(), "Output 1");
        EXPECT_FALSE(form.SourceImage->pixmap().isNull());
        // The first channel sits at y = 3 and the next row 81 pixels lower, at 84.
        EXPECT_EQ(form.DestChShape->pos(), QPoint(32, 84)) << "the third channel: left column, second row";
        EXPECT_EQ(form.SourceChShape->pos(), QPoint(32, 3));
        EXPECT_EQ(form.ActionCombo->count(), 3);
        EXPECT_EQ(form.ActionCombo->currentText(), "OFF");
        // Byte 8 counts steps of 5.12 s: 60 steps are 307.2 s, shown as 5:07.20.
        EXPECT_EQ(form.TimeEdit->text(), "5:07.20");
        EXPECT_TRUE(form.EnableBox->isChecked());
        EXPECT_FALSE(form.LockBox->isChecked());
        EXPECT_TRUE(form.SecurityBox->isChecked());
        EXPECT_TRUE(form.ACKBox->isChecked());
        EXPECT_EQ(form.TraceID0Combo->currentIndex(), 0);
        EXPECT_EQ(form.TraceID0Combo->itemText(0), "---- directly ----");
        EXPECT_FALSE(form.TraceID0Label->isVisible());
        EXPECT_FALSE(form.SourceDEBUGGroup->isVisible());
        CheckPicture(form, "dyad_sens_pair_form.png");
        form.OKButton->click();
        EXPECT_FALSE(form.isVisible());
    });
    EXPECT_EQ(b->SensEdit(dest, A(0)), mrOk);
    TTOLKTxRec* source = a->FirstTxRec();
    ASSERT_NE(source, nullptr);
    // The new record begins with B's ID (84 02 00), has 60 = 3C in byte 8 and OFF as 0 in byte 9,
    // and ends with six zero bytes for a direct route.
    EXPECT_EQ(Bytes(source), (std::vector<uint8_t>{0x84, 0x02, 0x00, 0xBF, 0x02, 0x80, 0x01, 0x4E, 0x3C, 0x00, 0, 0, 0,
                                                    0, 0, 0}));
    EXPECT_EQ(source->State, trsEDIT);
    // The record that already existed is marked as edited too, so both halves of the link are due
    // to be written.
    EXPECT_EQ(dest->State, trsEDIT);
    EXPECT_TRUE(a->ZmenaZobrazeni);
    EXPECT_TRUE(b->ZmenaZobrazeni);
}

TEST_F(DyadSensPairFormTest, ASourceOutsideTheProjectIsUnknownAndNothingIsWritten) {
    TTOLKTxRec* dest = b->NewSens(B(2), A(1));
    // The record now names a device that the project does not hold, while the form is still asked
    // for input 1.
    dest->SetID(0x840500);
    const std::vector<uint8_t> before = Bytes(dest);
    // Cleared so that the count at the end covers only what OK reports.
    TestCtx().messages->shown.clear();
    bool stayedOpen = false;
    WhenTheDialogOpens<TDyadSensPairForm>([&](TDyadSensPairForm& form) {
        EXPECT_EQ(form.SourceGroup->title(), "  Unknown 840500  ");
        // The object's index in brackets stands in for the channel name, which only a known device
        // could give.
        EXPECT_EQ(form.SourceChNameLabel->text(), "Unknown 840500 [1]");
        EXPECT_FALSE(form.SourceImage->isVisible()) << "no picture of an unknown device";
        QTest::mouseDClick(form.SourceGroup, Qt::LeftButton, {}, QPoint(5, 5));
        CheckPicture(form, "dyad_sens_pair_form_unknown.png");
        EXPECT_EQ(form.DestGroup->title().toStdString(), "  " + b->Nazev(63, true, false, false) + " - Gate  ");
        form.OKButton->click();
        // Read inside the callback, because SensEdit returns only after the dialog has closed.
        stayedOpen = form.isVisible();
    });
    // OK did not end the dialog, so it counts as cancelled when the callback is over.
    EXPECT_EQ(b->SensEdit(dest, A(1)), mrCancel);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(Bytes(dest), before);
    // Still the state of a new record: the refused OK did not mark it as edited.
    EXPECT_EQ(dest->State, trsNEWx);
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u) << "OK says why it wrote nothing";
    EXPECT_NE(TestCtx().messages->shown[0].text.find("840500"), std::string::npos);
}

// When the missing record cannot be made, OK says why; nothing is written and the dialog stays.
TEST_F(DyadSensPairFormTest, AMissingRecordThatCannotBeMadeIsExplained) {
    TTOLKTxRec* dest = b->NewSens(B(2), A(0));
    // Fills A's link memory with 16-byte records for an unrelated ID until NewTxRec returns null,
    // so there is no room left for the missing record.
    while (a->NewTxRec(16, 0x123456)) {
    }
    // The whole link memory is kept, to show that the failed attempt disturbed none of the other
    // records.
    const std::vector<uint8_t> links = a->MemTx.Mem;
    const std::vector<uint8_t> before = Bytes(dest);
    TestCtx().messages->shown.clear();
    bool stayedOpen = false;
    WhenTheDialogOpens<TDyadSensPairForm>([&](TDyadSensPairForm& form) {
        form.OKButton->click();
        stayedOpen = form.isVisible();
    });
    EXPECT_EQ(b->SensEdit(dest, A(0)), mrCancel);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(a->MemTx.Mem, links);
    EXPECT_EQ(Bytes(dest), before);
    EXPECT_EQ(dest->State, trsNEWx);
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    const MessageRequest& said = TestCtx().messages->shown[0];
    // A is the device without room, so its name has to appear, not that of B, whose record was
    // opened.
    EXPECT_NE(said.text.find("Boiler room"), std::string::npos) << "names the device: " << said.text;
    EXPECT_EQ(said.icon, MessageIcon::Warning);
}

TEST_F(DyadSensPairFormTest, RoutesAreWrittenInTravelOrderAndReversed) {
    // first and second are the choices in the two lists; source and dest are the six route bytes
    // expected in each record, three for each repeater.
    struct Case {
        const char* what;
        int32_t first, second;
        std::vector<uint8_t> source, dest;
    };
    const Case cases[] = {
        {"A then B", 0x300001, 0x300002, {0x30, 0, 1, 0x30, 0, 2}, {0x30, 0, 2, 0x30, 0, 1}},
        {"only the second", 0, 0x300002, {0x30, 0, 2, 0, 0, 0}, {0x30, 0, 2, 0, 0, 0}},
        {"directly", 0, 0, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
    };
    TTOLKTxRec* source = SourceRecord();
    TTOLKTxRec* dest = b->NewSens(B(2), A(0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new form for each case, on the same two records: each route has to replace the one
        // left by the case before, down to six zeros for the direct link.
        TDyadSensPairForm form(nullptr, *a, *source, *A(0));
        form.show();
        // A repeater chosen only in the second list moves to the front of the route, so no empty
        // place comes before a used one.
        Choose(form.TraceID0Combo, c.first);
        Choose(form.TraceID1Combo, c.second);
        // The label beside a list is shown only while that list holds a repeater.
        EXPECT_EQ(form.TraceID0Label->isVisible(), c.first != 0);
        EXPECT_EQ(form.TraceID1Label->isVisible(), c.second != 0);
        form.OKButton->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(Route(source), c.source);
        // B's record describes the way back, so 300001, 300002 in the source becomes 300002,
        // 300001 here. A single repeater reads the same both ways.
        EXPECT_EQ(Route(dest), c.dest);
    }
}

TEST_F(DyadSensPairFormTest, ARouteOutsideTheProjectIsKept) {
    TTOLKTxRec* source = SourceRecord();
    b->NewSens(B(2), A(0));
    // Bytes 10 to 12 hold the first repeater; this writes AB AC AD, an ID that is in no project
    // list.
    for (int i = 10; i < 13; ++i) source->Data()[i] = static_cast<uint8_t>(0xAB + i - 10);
    TDyadSensPairForm form(nullptr, *a, *source, *A(0));
    form.show();
    // The direct link, the unknown ID, Attic and Hall. The second list has no unknown ID to show
    // and so holds three items.
    ASSERT_EQ(form.TraceID0Combo->count(), 4);
    EXPECT_EQ(form.TraceID0Combo->currentIndex(), 1);
    EXPECT_EQ(form.TraceID0Combo->currentText(), "? [ABACAD]");
    EXPECT_EQ(form.TraceID0Combo->itemText(2), "Attic [300002]") << "sorted by label";
    EXPECT_EQ(form.TraceID1Combo->count(), 3) << "each list gets its own unknown item";
    EXPECT_TRUE(form.TraceID0Label->isVisible());
    form.OKButton->click();
    // Pressing OK without touching the lists must not drop a repeater just because the project
    // does not know it.
    EXPECT_EQ(Route(source), (std::vector<uint8_t>{0xAB, 0xAC, 0xAD, 0, 0, 0}));
}

TEST_F(DyadSensPairFormTest, OnIsOfferedOnlyAboveFirmware2FF) {
    TTOLKTxRec* source = SourceRecord();
    b->NewSens(B(2), A(0));
    source->Data()[9] = 0x15;  // stored: ON after the time-out
    {
        TDyadSensPairForm form(nullptr, *a, *source, *A(0));
        form.show();
        // The firmware that B has from the fixture is high enough, so the stored ON can be shown.
        EXPECT_EQ(form.ActionCombo->currentText(), "ON");
    }
    // Bytes 14 and 15 hold the firmware version, high byte first: 02 FF is the last version
    // without ON. It is B's version that counts, as B has the output.
    b->MemBase.Mem[14] = 0x02;
    b->MemBase.Mem[15] = 0xFF;
    // The form is built again after the change, so the list of actions is filled for the new
    // version.
    TDyadSensPairForm form(nullptr, *a, *source, *A(0));
    form.show();
    EXPECT_EQ(form.ActionCombo->count(), 2);
    EXPECT_EQ(form.ActionCombo->currentIndex(), -1) << "a stored ON shows no selection";
    // Item 1 is OFF. Choosing it replaces the stored ON, which this shorter list cannot offer.
    form.ActionCombo->setCurrentIndex(1);
    form.OKButton->click();
    // The low two bits of byte 7 say that there is an action, and byte 9 says which: 0 is OFF.
    EXPECT_EQ(source->Data()[7] & 3, 2);
    EXPECT_EQ(source->Data()[9], 0) << "OFF";
}

TEST_F(DyadSensPairFormTest, FlagsActionAndDebugBitsGoToBothRecords) {
    TTOLKTxRec* source = SourceRecord();
    TTOLKTxRec* dest = b->NewSens(B(2), A(0));
    // Opened from B's side this time; the object passed is still A's input, as when the form is
    // opened from A.
    TDyadSensPairForm form(nullptr, *b, *dest, *A(0));
    form.show();
    // The debug group stays hidden until the source group is double-clicked.
    QTest::mouseDClick(form.SourceGroup, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(form.SourceDEBUGGroup->isVisible());
    EXPECT_TRUE(form.PCFG_STXChangeBox->isChecked());
    EXPECT_FALSE(form.PCFG_STXRepeatBox->isChecked());
    form.PCFG_STXChangeBox->setChecked(false);
    form.PCFG_STXRepeatBox->setChecked(true);
    form.LockBox->setChecked(true);
    form.ACKBox->setChecked(false);
    // Item 0 is no action, which clears the low two bits of byte 7.
    form.ActionCombo->setCurrentIndex(0);
    form.OKButton->click();
    for (TTOLKTxRec* r : {source, dest}) {
        // From BF to EF: the lock sets 40 and the missing ACK clears 10, while the other flags
        // stay.
        EXPECT_EQ(r->Data()[3], 0xEF);
        // From 4E to 2C: STX change clears 40, STX repeat sets 20, no action clears the low bits,
        // and 0C is kept.
        EXPECT_EQ(r->Data()[7], 0x2C) << "no action, STX repeat, DTXQ, DTXQAR";
        EXPECT_EQ(r->Data()[9], 0);
    }
}

TEST_F(DyadSensPairFormTest, TypedTimesAreReadAfterAPauseOrWhenLeavingTheEdit) {
    TTOLKTxRec* source = SourceRecord();
    TTOLKTxRec* dest = b->NewSens(B(2), A(0));
    TDyadSensPairForm form(nullptr, *a, *source, *A(0));
    form.show();
    // Focus events reach a widget only in the active window; without this, leaving the edit would
    // go unnoticed.
    QApplication::setActiveWindow(&form);
    EXPECT_FALSE(form.Timer1->isActive()) << "filling the edit is no typing";
    typed_sweep::TypeInto(form.TimeEdit, "10");
    ASSERT_TRUE(form.Timer1->isActive());
    EXPECT_EQ(form.Timer1->interval(), 3000);
    // Setting the interval of a running timer restarts it, so the pause of 3 s is over at once.
    form.Timer1->setInterval(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Timer1->isActive(); }));
    // 10 s lies between 5.12 (step 1) and 10.24 (step 2), and step 2 is taken. The index changes
    // before the text does.
    EXPECT_EQ(form.TimeIndex, 2);
    EXPECT_EQ(form.TimeEdit->text(), "10") << "the text being typed stays until the field is left";
    form.ActionCombo->setFocus();
    EXPECT_EQ(form.TimeEdit->text(), "10.24");

    typed_sweep::TypeInto(form.TimeEdit, "20");
    // The edit is left before the pause is over, so leaving it has to read the text and also stop
    // the timer.
    form.ActionCombo->setFocus();
    EXPECT_FALSE(form.Timer1->isActive());
    EXPECT_EQ(form.TimeEdit->text(), "20.48") << "read when the edit is left";
    typed_sweep::TypeInto(form.TimeEdit, "10");
    // Read by the timer while the edit keeps the focus, so the field still says 10 and the index
    // is 2.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Timer1->isActive(); }));

    form.TimeSpinUp->click();
    // One step up from index 2 is 3, and 3 times 5.12 is 15.36.
    EXPECT_EQ(form.TimeEdit->text(), "15.36");
    typed_sweep::TypeInto(form.TimeEdit, "1:00");
    form.TimeSpinDown->click();
    // 1:00 is read as step 12 (61.44 s), and one step down gives 11. Stepping from the old index 3
    // would give 2.
    EXPECT_EQ(form.TimeIndex, 11) << "the typed time counts before the step";

    typed_sweep::TypeInto(form.TimeEdit, "20");
    TestCtx().messages->shown.clear();
    // The typed 20 becomes 20.48, a value the user has not seen, so the first OK only reports it
    // and the second one writes.
    form.OKButton->click();
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u) << "the step kept is said once";
    EXPECT_NE(TestCtx().messages->shown[0].text.find("\"20\" is not a value this field holds: it keeps 20.48."),
              std::string::npos)
        << TestCtx().messages->shown[0].text;
    EXPECT_EQ(form.TimeEdit->text(), "20.48");
    form.OKButton->click();
    EXPECT_EQ(TestCtx().messages->shown.size(), 1u);
    // 20.48 s is step 4, and it has to be the same in both records.
    EXPECT_EQ(source->Data()[8], 4);
    EXPECT_EQ(dest->Data()[8], 4);
}

TEST_F(DyadSensPairFormTest, AnUnreadableTimeKeepsTheDialogOpen) {
    TTOLKTxRec* source = SourceRecord();
    TTOLKTxRec* dest = b->NewSens(B(2), A(0));
    const std::vector<uint8_t> before = Bytes(source);
    TDyadSensPairForm form(nullptr, *a, *source, *A(0));
    form.show();
    QApplication::setActiveWindow(&form);
    typed_sweep::TypeInto(form.TimeEdit, "5 min");
    TestCtx().messages->shown.clear();
    form.OKButton->click();
    EXPECT_TRUE(form.isVisible());
    // The rejected text stays and is selected, so typing again replaces it.
    EXPECT_EQ(form.TimeEdit->selectedText(), "5 min");
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u) << "never kept open without a word";
    const std::string& said = TestCtx().messages->shown[0].text;
    const std::string field = FieldCaption(*form.TimeEdit).toStdString();
    ASSERT_FALSE(field.empty());
    // rfind from position 0 tests how the text begins: the message has to open with the caption of
    // the field.
    EXPECT_EQ(said.rfind(field + ": \"5 min\" is not a time", 0), 0u) << said;
    EXPECT_EQ(said.find("10 s"), std::string::npos) << "no unit is offered that the field cannot read: " << said;
    EXPECT_EQ(Bytes(source), before);
    EXPECT_EQ(source->State, trsREAD);
    // The partner's record is left alone too: still new, not edited.
    EXPECT_EQ(dest->State, trsNEWx);
}

// Each typed time at OK: taken on a step, kept at the step the pair holds (beyond its ends, or
// between two steps) and said once naming the field (the field showing it), or refused with both
// records as they were.
TEST_F(DyadSensPairFormTest, OkTakesKeepsOrRefusesTheTypedTime) {
    struct Case {
        const char* typed;
        bool accepted;      // at the first OK
        const char* shown;  // in the field after the first OK
        int index;          // byte 8 of both records once written
    };
    // 60 is the step stored beforehand, and no accepted case ends on it, so below it also marks
    // the text that cannot be read.
    const Case cases[] = {
        {"abc", false, "abc", 60},
        {"-5", false, "5.12", 1},
        {"99999999", false, "21:45.60", 255},
        {"1", false, "5.12", 1},
        {"1:00", false, "1:01.44", 12},
        {"10.24", true, "10.24", 2},
    };
    TTOLKTxRec* source = SourceRecord();
    TTOLKTxRec* dest = b->NewSens(B(2), A(0));
    const std::vector<uint8_t> before = Bytes(source);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // An earlier case may have written its own step, so each one starts from the first bytes,
        // with both records marked as read.
        std::copy(before.begin(), before.end(), source->Data());
        source->State = dest->State = trsREAD;
        {
            TDyadSensPairForm form(nullptr, *a, *source, *A(0));
            form.show();
            QApplication::setActiveWindow(&form);
            typed_sweep::TypeInto(form.TimeEdit, c.typed);
            TestCtx().messages->shown.clear();
            form.OKButton->click();
            // Only 10.24 is exactly a step; the other times have to be shown as changed before
            // they may be written.
            EXPECT_EQ(form.result() == QDialog::Accepted, c.accepted);
            EXPECT_EQ(form.TimeEdit->text().toStdString(), c.shown);
            if (!c.accepted) {
                ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
                const std::string& said = TestCtx().messages->shown[0].text;
                EXPECT_EQ(said.rfind(FieldCaption(*form.TimeEdit).toStdString() + ": \"" + c.typed + "\"", 0), 0u) << said;
                EXPECT_EQ(Bytes(source), before) << "nothing written before the user read what was said";
                EXPECT_EQ(form.focusWidget(), form.TimeEdit);
                // Said once: the second OK writes what the field shows, or again refuses what it cannot read.
                form.OKButton->click();
                // A corrected time passes at the second OK without a new message, while abc is
                // refused and reported again.
                EXPECT_EQ(TestCtx().messages->shown.size(), c.index == 60 ? 2u : 1u);
            } else {
                EXPECT_TRUE(TestCtx().messages->shown.empty());
            }
        }
        if (c.index == 60) {
            EXPECT_EQ(Bytes(source), before);
            // After two refusals neither record has been marked as edited.
            EXPECT_EQ(dest->State, trsREAD);
        } else {
            EXPECT_EQ(source->Data()[8], c.index);
            EXPECT_EQ(dest->Data()[8], c.index);
            EXPECT_EQ(source->State, trsEDIT) << "written";
        }
    }
}

TEST_F(DyadSensPairFormTest, OkWithoutAnEditKeepsTheTime) {
    TTOLKTxRec* source = SourceRecord();
    // 7 times 5.12 is 35.84.
    source->Data()[8] = 7;  // 35.84 s, no step of the spin buttons away from a typed text
    TTOLKTxRec* dest = b->NewSens(B(2), A(0));
    dest->Data()[8] = 7;
    TDyadSensPairForm form(nullptr, *a, *source, *A(0));
    form.show();
    QApplication::setActiveWindow(&form);
    // Entering and leaving the edit without typing must neither read the text as a new time nor
    // cause a message.
    form.TimeEdit->setFocus();
    form.ActionCombo->setFocus();
    TestCtx().messages->shown.clear();
    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(TestCtx().messages->shown.empty());
    // The step comes through unchanged, so showing it as text and closing with OK loses nothing.
    EXPECT_EQ(source->Data()[8], 7);
    EXPECT_EQ(dest->Data()[8], 7);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
