// The pulse counter setup dialog worked as a user works it: templates and their locks, typed
// ratios, mode changes, the state page with its set commands, and what OK and Cancel write.
#include "gui/devices/transmitters/cnt_setup_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <cfloat>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/devices/counter_formats.h"
#include "core/devices/transmitters/element_counter.h"
#include "core/model/language.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "gui/devices/transmitters/transmitter_dialogs.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/gui/support/event_loop.h"
#include "tests/gui/support/label_edit_checks.h"
#include "tests/gui/devices/transmitters/cnt_text_answers.h"
#include "tests/support/fake_ports.h"
#include "tests/support/project_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using ByteList = std::vector<uint8_t>;

// Factory configurations: object 0 counts IN1 always and sends the count, object 1 reports IN2.
const ByteList kCfg0 = {0x55, 0xD4, 0xD1, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x0C};
// Byte 2 carries the mode in bits 2 to 5: 0xC5 gives 1, the contact state, where the 0xD1 of
// object 0 gives 4, counting without a gate. Bytes 3 to 6 are the ratio as a little-endian float,
// here 1.0.
const ByteList kCfg1 = {0x55, 0xD4, 0xC5, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x0C};
// IN1 passive, 1000 pulses, the quantity carrying the count.
const ByteList kState = {0x44, 0x00, 0x00, 0x03, 0xE8, 0x00, 0x00, 0x00, 0x03, 0xE8};

// Gives each test a two-object counter whose settings and states count as read, so that a later
// msChange or a queued command can come from nothing but the dialog. Forms are either opened
// through the device's settings call or built directly on the device, with handlers called by
// hand.
class CntSetupFormTest : public ::testing::Test {
protected:
    // The forms take this device by reference, so it has to outlive them; it also carries what one
    // form wrote into the next form of the same test.
    std::unique_ptr<TTOLKElementCounter> e;
    // Stands in for the user at the text prompts: it hands out the scripted answers and records
    // what was asked. It works for a form once AnswerFor has been called on it.
    CntTextAnswers input;

    // English texts are loaded first because the tests compare captions literally, and the dialogs
    // are registered so that the device's Nastaveni can find its form.
    void SetUp() override {
        LoadEnglishWith("");
        RegisterTransmitterDialogs(Ctx().settingsDialogs);
        e = MakeProjectDevice<TTOLKElementCounter>(0x8D0100, 2);
        e->ElementClassType = ectTCnt;
        // Forty bytes reach just far enough for the template word in bytes 38 and 39, which starts
        // as 0, meaning own settings.
        e->MemBase.Mem.assign(40, 0);
        e->MemBase.Length = 40;
        e->MemBase.Mem[27] = 0x45;  // control and programming on, visible permanently
        e->MemBase.Mem[29] = 0x82;  // repeater off
        e->MemBase.State = msRead;
        for (int32_t i = 0; i < 2; ++i) {
            TTOLKObject* o = e->ObjectOfIndex(i);
            o->ObjType = kCounterObjType;
            o->MemConfig = i == 0 ? kCfg0 : kCfg1;
            // The tests take 8 as settled: OK without a change leaves it, and a changed
            // configuration turns it into msChange.
            o->MemConfigState = 8;
            o->MemState = kState;
            o->MemStateState = 8;
            // A state stamped with the present time counts as fresh; without it the online tests
            // would start with the old-states warning.
            o->MemStateTime = Ctx().clock().Now();
        }
    }

    TTOLKObject* Obj(int32_t i) { return e->ObjectOfIndex(i); }
    // The stored template word, low byte first: template 0xFF31 reads back as 0x31, 0xFF.
    ByteList Wizard() const { return {e->MemBase.Mem[38], e->MemBase.Mem[39]}; }

    // Picks a template by its data value, not its position. Qt's activated signal comes from a
    // user's choice and not from setCurrentIndex, so the handler is called by hand. A failed
    // ASSERT here leaves just this helper, and the test goes on.
    static void ChooseTemplate(TTCntSetupForm& form, int32_t data) {
        const int index = form.TemplateCombo->findData(data);
        ASSERT_GE(index, 0) << data;
        form.TemplateCombo->setCurrentIndex(index);
        form.TemplateComboChange();
    }
    // Does the same for a list of one object. The handler takes row and control in one number, 100
    // times the object plus the control, so object 1 starts at 100. The tags of the state page's
    // buttons count objects from 1 instead.
    static void Choose(TTCntSetupForm& form, int32_t obj, int32_t control, int32_t data) {
        QComboBox* combo = form.ObjCombo(obj, control);
        const int index = combo->findData(data);
        ASSERT_GE(index, 0) << data;
        combo->setCurrentIndex(index);
        form.ObjCfgBoxClick(100 * obj + control);
    }
    // Types a ratio into the list key by key, as the user does.
    static void TypeRatio(TTCntSetupForm& form, int32_t obj, const char* text) {
        QLineEdit* edit = form.ObjCfg[static_cast<size_t>(obj)].RatioCombo->lineEdit();
        // The old text goes by a key press, not by setText, so that the edit reports it as user
        // editing, which the pause timer depends on.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    // The answer follows the order mode, gate, output, ratio, prefix, unit; the expected lists of
    // the template test are written in that same order. The transmission list is not part of it.
    static std::vector<bool> Enabled(TTCntSetupForm& form, int32_t obj) {
        std::vector<bool> enabled;
        for (int32_t control : {ccMode, ccGate, ccOutput, ccRatio, ccPrefix, ccUnit})
            enabled.push_back(form.ObjCombo(obj, control)->isEnabled());
        return enabled;
    }
};

TEST_F(CntSetupFormTest, OpensThroughTheSettingsAndShowsTheDevice) {
    e->NastavNazev(0, "Heating");
    // Neither Accepted nor Rejected, so the check at the end fails if the callback never ran.
    int32_t result = -1;
    // The callback has to be in place before Nastaveni is called, because that call returns once
    // the dialog is closed, and it is the OK click in here that closes it.
    WhenTheDialogOpens<TTCntSetupForm>([&](TTCntSetupForm& form) {
        EXPECT_TRUE(form.windowTitle().endsWith("(ID:8D0100)")) << form.windowTitle().toStdString();
        EXPECT_EQ(form.ObjCfg[0].NameEdit->text(), "Heating");
        // The flag tells whether a template may replace the name: object 0 has a name from the
        // user, object 1 has none.
        EXPECT_FALSE(form.DefLabelCh[0]);
        EXPECT_TRUE(form.DefLabelCh[1]);
        EXPECT_EQ(form.ObjCfg[0].ModeCombo->currentData().toInt(), 4);
        EXPECT_EQ(form.ObjCfg[0].GateCombo->currentData().toInt(), 4);
        EXPECT_EQ(form.ObjCfg[0].OutputCombo->currentData().toInt(), 0);
        EXPECT_FALSE(form.ObjCfg[0].RatioCombo->isVisible()) << "the count is sent: no ratio";
        EXPECT_EQ(form.ObjCfg[1].ModeCombo->currentData().toInt(), 1);
        EXPECT_EQ(form.ObjCfg[1].ModeCombo->currentText().toStdString(),
                  "Contact state of IN2");
        // Object 1 reports a contact and counts nothing, so there is nothing to gate.
        EXPECT_FALSE(form.ObjCfg[1].GateCombo->isEnabled());
        EXPECT_EQ(form.ObjCfg[0].TxCombo->currentData().toInt(), 0xD0);
        EXPECT_EQ(form.ObjCfg[0].TxCombo->currentText().toStdString(), "Send at most every 1 min, repeat every 10 min");
        EXPECT_EQ(form.ObjCfg[0].TxCombo->itemText(1).toStdString(), "Send at most every 7.5 s, repeat every 75 s");
        EXPECT_TRUE(form.ObjCfg[0].RepeatBox->isVisible());
        EXPECT_FALSE(form.ManControlBox->isVisible());
        EXPECT_FALSE(form.RetrGroup->isVisible());
        EXPECT_EQ(form.TemplateCombo->currentData().toInt(), 0);
        EXPECT_EQ(form.RetrGroupCombo->count(), 1 + 2048 * 3) << "the repeater list is filled when shown";
        EXPECT_FALSE(form.ReadAllStateButton->isVisible()) << "offline";
        CheckPicture(form, "cnt_setup_settings.png");
        // The page must be in front before visibility is checked: Qt reports widgets on a hidden
        // page as not visible, and the check for the missing button would pass for the wrong
        // reason.
        form.ObjPageControl->setCurrentIndex(1);
        EXPECT_FALSE(form.ObjState[0].SetCountButton->isVisible()) << "offline";
        EXPECT_EQ(form.ObjState[0].CountEdit->text(), "1000 pulses");
        EXPECT_EQ(form.ObjState[0].LevelLabel->text(), "Input passive");
        CheckPicture(form, "cnt_setup_states.png");
        form.OKButton->click();
        result = form.result();
    });
    EXPECT_EQ(e->Nastaveni(false, 0), 1);
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(Obj(0)->MemConfigState, 8) << "nothing changed, nothing to write";
    EXPECT_EQ(e->MemBase.State, msRead);
}

// A label typed one character too long for its slot stops at what the slot keeps.
TEST_F(CntSetupFormTest, LabelFieldsHoldWhatTheirSlotsKeep) {
    // Gathered inside the dialog and compared after it, so the test sees both what the fields held
    // and what OK stored from them.
    std::vector<QString> held;
    WhenTheDialogOpens<TTCntSetupForm>([&](TTCntSetupForm& form) {
        for (QLineEdit* edit : {form.LabelEdit0, form.ObjCfg[0].NameEdit, form.ObjCfg[1].NameEdit})
            held.push_back(TypeTooLongLabel(edit));
        form.OKButton->click();
    });
    e->Nastaveni(false, 0);
    EXPECT_EQ(held, std::vector<QString>(3, SlotLabel()));
    // Label -1 is the one that belongs to no object; 0 and 1 are the names of the objects.
    for (const int32_t label : {-1, 0, 1})
        EXPECT_EQ(QString::fromStdString(e->Nazev(label, false, false, false)), SlotLabel()) << "label " << label;
}

TEST_F(CntSetupFormTest, TemplatesLockTheirObjects) {
    // The cases run in order on one form, each on top of what the previous template left. The last
    // one needs this: own settings keep object 1 counting as 0xFF31 set it up, and that is why its
    // gate and ratio lists open. After a contact mode they would stay locked, as in the two water
    // cases, where just the mode list is free.
    const struct {
        int32_t data;
        std::vector<bool> obj0;
        std::vector<bool> obj1;
    } cases[] = {
        {0xFF01, {false, false, false, false, false, false}, {false, false, false, false, false, false}},
        {0x0F40, {false, false, false, false, false, false}, {true, false, false, false, false, false}},
        {0x0F41, {false, false, false, false, false, false}, {true, false, false, false, false, false}},
        {0xFF31, {false, false, false, false, false, false}, {false, false, false, false, false, false}},
        // Own settings unlock both objects; object 1 still counts as the template left it.
        {0x0000, {true, true, true, true, true, true}, {true, true, true, true, true, true}},
    };
    TTCntSetupForm form(nullptr, *e, false);
    input.AnswerFor(form);
    form.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        ChooseTemplate(form, c.data);
        EXPECT_EQ(form.ShadowWizard, c.data);
        EXPECT_EQ(Enabled(form, 0), c.obj0);
        EXPECT_EQ(Enabled(form, 1), c.obj1);
    }
    // The water template converts 4 pulses to one litre on object 0 only.
    ChooseTemplate(form, 0x0F40);
    EXPECT_EQ(form.ObjCfg[0].RatioCombo->currentText(), "4 : 1");
    EXPECT_EQ(form.ObjCfg[0].NameEdit->text(), "Vodomer [litry]");
    EXPECT_EQ(form.NastaveniObjCNT[1].Bytes(), kCfg1);
    form.reject();
}

// Both objects count the same input, and IN2 decides which of them is counting at the moment.
// Object 1 reaches IN1 through mode 6, the count of the other input.
TEST_F(CntSetupFormTest, ElectricalTemplateCountsBothTariffsOfIn1) {
    TTCntSetupForm form(nullptr, *e, false);
    input.AnswerFor(form);
    form.show();
    ChooseTemplate(form, 0xFF31);
    const struct {
        int32_t mode;
        int32_t gate;
        const char* gateText;
    } expected[] = {{4, 8, "Count while IN2 is passive"}, {6, 12, "Count while IN2 is active"}};
    for (int32_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const TTCntSetupForm::TObjCfgControls& c = form.ObjCfg[static_cast<size_t>(i)];
        EXPECT_EQ(c.ModeCombo->currentData().toInt(), expected[i].mode);
        EXPECT_EQ(c.GateCombo->currentData().toInt(), expected[i].gate);
        EXPECT_EQ(c.GateCombo->currentText().toStdString(), expected[i].gateText);
        EXPECT_EQ(c.OutputCombo->currentData().toInt(), 1);
        EXPECT_EQ(c.RatioCombo->currentText(), "1000 : 1");
        EXPECT_EQ(c.PrefixCombo->currentText() + c.UnitCombo->currentText(), "kWh");
    }
    EXPECT_EQ(form.ObjCfg[0].NameEdit->text(), "T1");
    EXPECT_EQ(form.ObjCfg[1].NameEdit->text(), "T2");
    EXPECT_TRUE(form.DefLabelCh[0]) << "a template's name stays replaceable";
    form.OKButton->click();

    // Bits 2 to 5 of byte 2 join three lists: 0xE5 holds 9, gate 8 plus output 1, and 0xFD below
    // holds 15, gate 12 plus 2 for the other input plus output 1. The bytes 00 00 7A C4 are the
    // float -1000, the stored form of 1000 : 1.
    EXPECT_EQ(Obj(0)->MemConfig, (ByteList{0x55, 0xD4, 0xE5, 0x00, 0x00, 0x7A, 0xC4, 0x34, 0x03}));
    EXPECT_EQ(Obj(1)->MemConfig, (ByteList{0x55, 0xD4, 0xFD, 0x00, 0x00, 0x7A, 0xC4, 0x34, 0x0C}));
    EXPECT_EQ(Obj(0)->MemConfigState, msChange);
    EXPECT_EQ(Wizard(), (ByteList{0x31, 0xFF}));
    EXPECT_EQ(e->MemBase.Mem[27], 0x45);
    EXPECT_EQ(e->MemBase.Mem[29], 0x82) << "the repeater value is written back as read";
    // The template word lies in the base memory, so storing it marks that memory for writing as
    // well as the objects.
    EXPECT_EQ(e->MemBase.State, msChange);
    EXPECT_EQ(e->Nazev(0, false, false, false), "T1");
    EXPECT_TRUE(e->ZmenaZobrazeni);
}

TEST_F(CntSetupFormTest, FactoryTemplateClearsNamesAndStoresNoWord) {
    // The device starts with a user's name and the word of a locking template, so the test shows
    // that both are really removed and were not just empty from the start.
    e->NastavNazev(0, "Old");
    e->MemBase.Mem[38] = 0x31;
    e->MemBase.Mem[39] = 0xFF;
    TTCntSetupForm form(nullptr, *e, false);
    input.AnswerFor(form);
    form.show();
    ChooseTemplate(form, 0x00FF);
    EXPECT_EQ(form.ObjCfg[0].NameEdit->text(), "");
    EXPECT_TRUE(form.DefLabelCh[0]);
    // The list value 0x00FF is a choice and not a word to keep: the form turns it into 0 at once,
    // the same word as own settings.
    EXPECT_EQ(form.ShadowWizard, 0);
    EXPECT_EQ(Enabled(form, 0)[0], true) << "the factory template locks nothing";
    form.OKButton->click();
    EXPECT_EQ(Wizard(), (ByteList{0, 0}));
    EXPECT_EQ(e->Nazev(0, false, false, false), "");
}

TEST_F(CntSetupFormTest, TypedRatiosAreStoredAfterThePauseOrOnLeaving) {
    // 0xD5 holds 5 in the mode bits, counting (4) plus quantity output (1); with the count sent,
    // the ratio list would be hidden.
    Obj(0)->MemConfig[2] = 0xD5;  // count IN1, send the quantity
    // A ratio N : 1 is stored as -N and 1 : N as N; a lone 5 means 5 : 1. 1e39 is beyond a float
    // and is held at the largest one. The order matters: the three unreadable texts expect -5
    // because that was the last ratio taken before them.
    const struct {
        const char* text;
        float stored;
        bool read;
    } cases[] = {{"2:1", -2.0F, true},   {"1:2", 2.0F, true},    {"1e39:1", -FLT_MAX, true},
                 {"5", -5.0F, true},     {"abc", -5.0F, false},  {"0:3", -5.0F, false},
                 {"3 : 0", -5.0F, false}};
    TTCntSetupForm form(nullptr, *e, false);
    input.AnswerFor(form);
    form.show();
    QComboBox* ratio = form.ObjCfg[0].RatioCombo;
    ASSERT_TRUE(ratio->isVisible());
    EXPECT_EQ(ratio->currentText(), "1 : 1");
    // A copy of the device's bytes, compared after the refused OK to show that the edits stayed in
    // the form's own copy.
    const std::vector<uint8_t> stored = Obj(0)->MemConfig;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TypeRatio(form, 0, c.text);
        EXPECT_TRUE(form.EditTimer->isActive()) << "typing waits for a pause";
        EXPECT_EQ(form.EditTimer->interval(), 3000);
        // Leaving the list takes the text at once and stops the timer, so the test need not wait
        // out the three seconds.
        form.ObjCfgOnExit();
        EXPECT_FALSE(form.EditTimer->isActive());
        EXPECT_EQ(CounterRatio(form.NastaveniObjCNT[0].Bytes()), c.stored);
        // A ratio that cannot be read stays in the list for the user to mend; the old one is kept.
        EXPECT_EQ(ratio->currentText().toStdString(), c.read ? CounterRatioText(c.stored) : c.text);
    }
    // OK says the ratio that cannot be read, naming its list, and the dialog stays on it.
    const size_t said = TestCtx().messages->shown.size();
    form.OKButton->click();
    ASSERT_EQ(TestCtx().messages->shown.size(), said + 1);
    EXPECT_NE(TestCtx().messages->shown.back().text.find("Channel 1: ratio"), std::string::npos)
        << TestCtx().messages->shown.back().text;
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(ratio->currentText(), "3 : 0");
    EXPECT_EQ(Obj(0)->MemConfig, stored) << "nothing written";
    // Picking an offered ratio takes it at once.
    ratio->setCurrentIndex(ratio->findText("1000 : 1"));
    form.ObjCfgBoxClick(ccRatio);
    EXPECT_FALSE(form.EditTimer->isActive());
    EXPECT_EQ(CounterRatio(form.NastaveniObjCNT[0].Bytes()), -1000.0F);
    // The timer is still running when OK is clicked, so OK itself must take the text; 1:4 is
    // stored as 4.
    TypeRatio(form, 0, "1:4");
    form.OKButton->click();
    EXPECT_EQ(CounterRatio(Obj(0)->MemConfig), 4.0F) << "OK takes a ratio still being typed";
}

// A pause in typing stores the ratio typed, but the focused list keeps the text as typed and the
// keys land where the user puts them; leaving the list shows the ratio stored, which OK writes.
// A page change over a ratio that is no ratio keeps the settings page in front, saying why.
TEST_F(CntSetupFormTest, ARatioTakenWhileTypingKeepsItsTextUntilTheListIsLeft) {
    Obj(0)->MemConfig[2] = 0xD5;  // count IN1, send the quantity
    TTCntSetupForm form(nullptr, *e, false);
    form.show();
    // A widget has the keyboard focus only in the active window, and this test depends on real
    // focus changes, so the window is activated before the list is focused.
    QApplication::setActiveWindow(&form);
    QComboBox* ratio = form.ObjCfg[0].RatioCombo;
    ratio->setFocus();
    ASSERT_TRUE(ratio->lineEdit()->hasFocus());
    // Shortens the pause from 3000 ms to 1 ms, so that the timer itself takes the ratio while the
    // list keeps the focus.
    form.EditTimer->setInterval(1);
    // Reads the form's working copy; the device is not touched before OK.
    const auto stored = [&] { return CounterRatio(form.NastaveniObjCNT[0].Bytes()); };

    TypeRatio(form, 0, "1:0.3");
    // 1 : 0.3 is the same as 3.33 : 1, so it is stored as -3.33. The expected value is divided in
    // double and then narrowed to float, since the comparison is exact.
    ASSERT_TRUE(RunUntil([&] { return stored() == static_cast<float>(-1 / 0.3); })) << stored();
    EXPECT_EQ(ratio->currentText(), "1:0.3") << "the text being typed stays";
    // One more key without selecting or moving the cursor: had the form rewritten the text after
    // the pause, the 5 would not complete 0.35.
    QTest::keyClick(ratio->lineEdit(), Qt::Key_5);
    EXPECT_EQ(ratio->currentText(), "1:0.35") << "the next key lands at the end";
    ASSERT_TRUE(RunUntil([&] { return stored() == static_cast<float>(-1 / 0.35); })) << stored();
    EXPECT_EQ(ratio->currentText(), "1:0.35");

    // Moving the focus away is what ends the typing; from here the list may show the stored ratio
    // in its own wording.
    form.ObjCfg[0].NameEdit->setFocus();
    EXPECT_EQ(ratio->currentText().toStdString(), CounterRatioText(stored())) << "left: the stored ratio";

    // A ratio that is no ratio, left by a click on the state page's tab.
    ratio->setFocus();
    TypeRatio(form, 0, "0:2");
    const size_t said = TestCtx().messages->shown.size();
    // Asks for the state page, but the unreadable ratio has to turn the form back to the settings
    // page, with one message naming the list.
    form.ObjPageControl->setCurrentIndex(1);
    EXPECT_EQ(form.ObjPageControl->currentWidget(), form.ObjConfigTabSheet) << "the settings page stays in front";
    EXPECT_EQ(form.ObjPageControl->currentIndex(), 0);
    ASSERT_EQ(TestCtx().messages->shown.size(), said + 1);
    EXPECT_NE(TestCtx().messages->shown.back().text.find("Channel 1: ratio"), std::string::npos)
        << TestCtx().messages->shown.back().text;
    EXPECT_EQ(ratio->currentText(), "0:2");

    ratio->setFocus();
    // Replacing the text with a readable ratio is enough to free the dialog, and OK then stores 3
    // for 1 : 3.
    TypeRatio(form, 0, "1:3");
    form.OKButton->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(CounterRatio(Obj(0)->MemConfig), 3.0F);
}

// A ratio that is no ratio goes once its list can no longer be reached (a template locks it, the
// count is sent instead of the quantity): the list shows what the row holds and OK writes it.
TEST_F(CntSetupFormTest, AnUnreadableRatioGoesWithItsList) {
    // Each case makes the list unreachable in its own way. The template brings its own ratio, 1000
    // : 1, while hiding the list keeps the last readable one, 1.0, and leaves the text empty.
    const struct {
        const char* how;
        std::function<void(TTCntSetupForm&)> leave;
        const char* shown;
        float written;
    } cases[] = {
        {"locked by a template", [](TTCntSetupForm& form) { ChooseTemplate(form, 0xFF31); }, "1000 : 1", -1000.0F},
        {"hidden", [](TTCntSetupForm& form) { Choose(form, 0, ccOutput, 0); }, "", 1.0F},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // OK at the end of each turn writes into the shared device, so configuration and template
        // word are put back; otherwise the second turn would begin with the ratio list locked by
        // 0xFF31.
        Obj(0)->MemConfig = kCfg0;
        Obj(0)->MemConfig[2] = 0xD5;  // count IN1, send the quantity
        e->MemBase.Mem[38] = e->MemBase.Mem[39] = 0;  // no template locks it
        TTCntSetupForm form(nullptr, *e, false);
        form.show();
        TypeRatio(form, 0, "abc");
        form.ObjCfgOnExit();
        ASSERT_EQ(form.ObjCfg[0].RatioCombo->currentText(), "abc");
        c.leave(form);
        EXPECT_EQ(form.ObjCfg[0].RatioCombo->currentText(), c.shown);
        const size_t said = TestCtx().messages->shown.size();
        form.OKButton->click();
        EXPECT_FALSE(form.isVisible());
        // No message may appear: the user could not reach the list to mend the text.
        EXPECT_EQ(TestCtx().messages->shown.size(), said);
        EXPECT_EQ(CounterRatio(Obj(0)->MemConfig), c.written);
    }
}

// The ratio the device holds typed again is no change: OK marks nothing to write.
TEST_F(CntSetupFormTest, TheHeldRatioTypedAgainLeavesNothingToWrite) {
    // The device holds 1.0. As N : 1 is stored negative and 1 : N positive, 1 : 1 could be read
    // either way, and typing it must still not count as a change.
    Obj(0)->MemConfig[2] = 0xD5;
    TTCntSetupForm form(nullptr, *e, false);
    form.show();
    TypeRatio(form, 0, "1 : 1");
    form.OKButton->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(Obj(0)->MemConfigState, 8);
}

TEST_F(CntSetupFormTest, ContactModeToCountingTheOtherInput) {
    TTCntSetupForm form(nullptr, *e, false);
    input.AnswerFor(form);
    form.show();
    // Mode 6 makes object 1 count IN1, so its gate opens and the gate texts name IN2, the input
    // that is left.
    Choose(form, 1, ccMode, 6);
    EXPECT_EQ(form.NastaveniObjCNT[1].Mode(), 6);
    EXPECT_TRUE(form.ObjCfg[1].GateCombo->isEnabled());
    EXPECT_EQ(form.ObjCfg[1].GateCombo->itemText(1).toStdString(), "Count while IN2 is passive");
    Choose(form, 1, ccTransmission, 0);
    EXPECT_FALSE(form.ObjCfg[1].RepeatBox->isVisible());
    form.OKButton->click();
    EXPECT_EQ(CounterMode(Obj(1)->MemConfig), 6);
    // Choosing transmission 0 clears bit 0x10 of byte 1, turning 0xD4 into 0xC4, and the other
    // bits stay.
    EXPECT_EQ(Obj(1)->MemConfig[1], 0xC4);
    EXPECT_EQ(Obj(1)->MemConfigState, msChange);
    EXPECT_EQ(e->MemBase.State, msRead) << "no device option changed";
}

TEST_F(CntSetupFormTest, OkWritesOnlyTheBytesARowHolds) {
    // Nine factory bytes followed by nine of 0xA5, a configuration longer than the form's row.
    ByteList longCfg = kCfg0;
    longCfg.resize(18, 0xA5);
    Obj(0)->MemConfig = longCfg;
    TTCntSetupForm form(nullptr, *e, false);
    input.AnswerFor(form);
    form.show();
    Choose(form, 0, ccOutput, 1);
    form.OKButton->click();
    ASSERT_EQ(Obj(0)->MemConfig.size(), 18u);
    EXPECT_EQ(CounterMode(Obj(0)->MemConfig), 5);
    // OK must keep the length and the last three bytes, 15 to 17; nothing is claimed here about
    // bytes 9 to 14.
    EXPECT_EQ(ByteList(Obj(0)->MemConfig.begin() + 15, Obj(0)->MemConfig.end()), ByteList(3, 0xA5));
}

TEST_F(CntSetupFormTest, CancelAfterATemplateLeavesTheDevice) {
    TTCntSetupForm form(nullptr, *e, false);
    input.AnswerFor(form);
    form.show();
    // The template changes both configurations, the names and the template word, so one Cancel is
    // checked against everything that OK would have written.
    ChooseTemplate(form, 0xFF31);
    form.ObjCfg[0].NameEdit->setText("Typed");
    form.CancelButton->click();
    EXPECT_EQ(Wizard(), (ByteList{0, 0}));
    EXPECT_EQ(Obj(0)->MemConfig, kCfg0);
    EXPECT_EQ(Obj(1)->MemConfig, kCfg1);
    EXPECT_EQ(Obj(0)->MemConfigState, 8);
    EXPECT_EQ(e->MemBase.State, msRead);
    EXPECT_EQ(e->Nazev(0, false, false, false), "");
}

// The last argument of the form puts it online, which brings out the read button. A quantity is
// converted with the ratio, so it can be set only while form and device agree on the settings; a
// plain count needs no ratio and stays available.
TEST_F(CntSetupFormTest, SetQuantityWaitsForTheSettingsAndFreshStates) {
    TTCntSetupForm form(nullptr, *e, true);
    input.AnswerFor(form);
    form.show();
    form.ObjPageControl->setCurrentIndex(1);
    EXPECT_TRUE(form.ReadAllStateButton->isVisible());
    EXPECT_TRUE(form.ObjState[1].SetQuantityButton->isEnabled());
    EXPECT_FALSE(form.OldStates);
    EXPECT_FALSE(form.CmdWarningPanel->isVisible());

    // Any state but the settled 8 would do to play a configuration not yet in agreement; the timer
    // handler is then called directly instead of waiting for a tick.
    Obj(0)->MemConfigState = 16;
    form.ObjReadTimerTimer();
    EXPECT_TRUE(form.ObjState[0].SetCountButton->isEnabled());
    EXPECT_FALSE(form.ObjState[0].SetQuantityButton->isEnabled());
    EXPECT_FALSE(form.ObjState[1].SetQuantityButton->isEnabled()) << "object 1 waits for object 0 too";
    EXPECT_EQ(form.CmdWarningLabel->text().toStdString(), LngText(nullptr, "ObjData/State/DifferentSettings"));
    // The device is settled again, so what blocks the button next is the edit made in the form
    // alone.
    Obj(0)->MemConfigState = 8;
    Choose(form, 0, ccOutput, 1);
    form.ObjReadTimerTimer();
    EXPECT_FALSE(form.ObjState[1].SetQuantityButton->isEnabled()) << "edited settings differ too";
    form.reject();

    // States older than 5 seconds keep the warning.
    for (int32_t i = 0; i < 2; ++i) Obj(i)->MemStateTime = Ctx().clock().Now() - 6.0 / 86400.0;
    TTCntSetupForm stale(nullptr, *e, true);
    input.AnswerFor(stale);
    stale.show();
    // Time is taken from the test clock, so the six seconds of age come from the time stamps,
    // counted in days, and no real waiting is needed.
    TestCtx().clock->Advance(100);
    stale.ObjReadTimerTimer();
    EXPECT_TRUE(stale.OldStates);
    EXPECT_TRUE(stale.CmdWarningLabel->text().endsWith(QString::fromStdString(LngText(nullptr, "Base/State/OldStates"))));
    EXPECT_FALSE(stale.CmdWarningLabel->text().contains(QString::fromStdString(LngText(nullptr, "ObjData/State/DifferentSettings"))));
    // Object 0 alone gets a new time; object 1 keeps its old one, and the flag clears all the
    // same.
    Obj(0)->MemStateTime = Ctx().clock().Now();
    stale.ObjReadTimerTimer();
    EXPECT_FALSE(stale.OldStates) << "a fresh state clears it";
    stale.reject();
}

TEST_F(CntSetupFormTest, SetButtonsQueueTheCommandOrNothing) {
    Obj(1)->MemConfig[2] = 0xD5;  // object 1 counts IN2 and sends the quantity, 1 : 1
    Obj(1)->MemConfig[5] = 0x7A;
    Obj(1)->MemConfig[6] = 0xC4;  // 1000 : 1
    // A tag is the object counted from 1 times 100, plus 33 for the count or 37 for the quantity.
    // For 237 the prompt shows 1000 pulses as 1.00000, and 2.5 goes out as 2500. Cases with an
    // empty command end without a confirmed value.
    const struct {
        int32_t tag;
        std::vector<std::string> answers;
        ByteList cmd;
        const char* shown;
    } cases[] = {
        {133, {"1000"}, CounterSetCommandBuffer(1000), "1000"},
        {133, {"12x"}, {}, "1000"},
        {133, {"4294967296"}, {}, "1000"},
        {237, {"2.5"}, CounterSetCommandBuffer(2500), "1.00000"},
        {237, {"-3"}, {}, "1.00000"},
        // Without conversion the count; a fraction is said once, then OK takes the nearest.
        {137, {"7.6", CntTextAnswers::kOkAgain}, CounterSetCommandBuffer(8), "1000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        // Cancel does not withdraw a queued command, so the one from the previous case is removed
        // here, and state 64, which marks it as pending, goes back to 8.
        for (int32_t i = 0; i < 2; ++i) {
            Obj(i)->MemCMD.clear();
            Obj(i)->MemStateState = 8;
        }
        TTCntSetupForm form(nullptr, *e, true);
        input.AnswerFor(form);
        form.show();
        // The prompt runs inside the button handler, so its answers have to be ready before the
        // call.
        input.answers = c.answers;
        input.questions.clear();
        form.Obj0StateCNTBtnClick(c.tag);
        ASSERT_EQ(input.questions.size(), 1u);
        EXPECT_EQ(input.questions[0].value, c.shown);
        EXPECT_EQ(input.questions[0].caption, LngText(nullptr, "Counter/Config/ChangeCountValue"));
        TTOLKObject* o = Obj(c.tag / 100 - 1);
        EXPECT_EQ(o->MemCMD, c.cmd);
        EXPECT_EQ(o->MemStateState, c.cmd.empty() ? 8 : 64);
        form.reject();
        EXPECT_EQ(o->MemCMD, c.cmd) << "Cancel leaves a queued command queued";
    }
}

// A new count or quantity typed into the set prompt: one that is no number keeps the prompt on it
// with a word naming it, one beyond what the counter holds or between two counts is shown as the
// count kept and said once, and the next OK sends exactly what the prompt showed.
TEST_F(CntSetupFormTest, TypedCountsAreTakenOrKeptWithAWord) {
    Obj(1)->MemConfig[2] = 0xD5;  // object 1 sends the quantity, 1000 pulses to the unit
    Obj(1)->MemConfig[5] = 0x7A;
    Obj(1)->MemConfig[6] = 0xC4;
    const std::string ok = CntTextAnswers::kOkAgain;
    // Quantities are multiplied by 1000 and rounded: 2.5004 becomes 2500 and shows as 2.5. 5000000
    // would be five thousand million pulses, so the largest 32-bit count is kept; its quantity,
    // 4294967.295, shows as 4294967.5 because a float of that size moves in steps of 0.5.
    const struct {
        int32_t tag;
        std::vector<std::string> answers;
        const char* shown;  // what the prompt shows after the first OK
        const char* said;   // in the one message said; none when empty
        std::optional<uint32_t> count;
    } cases[] = {
        {133, {"abc"}, "abc", "New pulse count: \"abc\" is not a number", std::nullopt},
        {133, {"4294967296", ok}, "4294967295", "New pulse count: \"4294967296\" is outside", 4294967295U},
        {133, {"-5", ok}, "0", "\"-5\" is outside", 0U},
        {133, {"1.5", ok}, "2", "\"1.5\" lies between two pulse counts: it keeps 2.", 2U},
        {233, {" 17 "}, " 17 ", "", 17U},
        {237, {"x1"}, "x1", "New quantity: \"x1\" is not a number", std::nullopt},
        {237, {"-3", ok}, "0", "\"-3\" is outside", 0U},
        {237, {"2.5004", ok}, "2.5", "\"2.5004\" lies between two pulse counts: it keeps 2.5.", 2500U},
        {237, {"5000000", ok}, "4294967.5", "it keeps 4294967.5", 4294967295U},
        {237, {"0.001"}, "0.001", "", 1U},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answers.front());
        TTOLKObject* o = Obj(c.tag / 100 - 1);
        o->MemCMD.clear();
        o->MemStateState = 8;
        TTCntSetupForm form(nullptr, *e, true);
        input.AnswerFor(form);
        form.show();
        input.answers = c.answers;
        input.questions.clear();
        const size_t before = TestCtx().messages->shown.size();
        form.Obj0StateCNTBtnClick(c.tag);
        ASSERT_EQ(input.questions.size(), 1u);
        ASSERT_FALSE(input.questions[0].shown.empty());
        // The first entry is the text after the first OK: the typed text where it was refused or
        // taken as it stood, the kept value where it was adjusted.
        EXPECT_EQ(input.questions[0].shown[0], c.shown);
        const std::vector<MessageRequest>& said = TestCtx().messages->shown;
        if (*c.said == 0) {
            EXPECT_EQ(said.size(), before);
        } else {
            ASSERT_EQ(said.size(), before + 1) << "said once";
            EXPECT_NE(said.back().text.find(c.said), std::string::npos) << said.back().text;
        }
        // Without a count the command must be empty, so a refused text leaves nothing queued and
        // the state at 8.
        EXPECT_EQ(o->MemCMD, c.count ? CounterSetCommandBuffer(*c.count) : ByteList{});
        EXPECT_EQ(o->MemStateState, c.count ? 64 : 8);
        form.reject();
    }
}

TEST_F(CntSetupFormTest, SetQuantityUnderRatioZeroAsksNothingAndSendsNothing) {
    Obj(0)->MemConfig[2] = 0xD5;
    // Zeroes the four bytes of the ratio, giving 0.0, under which no count can be worked out from
    // a quantity.
    for (int i = 3; i <= 6; ++i) Obj(0)->MemConfig[static_cast<size_t>(i)] = 0;
    TTCntSetupForm form(nullptr, *e, true);
    input.AnswerFor(form);
    form.show();
    EXPECT_FALSE(form.ObjState[0].SetQuantityButton->isEnabled());
    EXPECT_TRUE(form.ObjState[0].SetCountButton->isEnabled());
    input.answers = {"5"};
    // Calls the handler past the disabled button, so its own check is tested too. The answer above
    // is there so that an unwanted prompt would show up as a recorded question.
    form.Obj0StateCNTBtnClick(137);
    EXPECT_TRUE(input.questions.empty());
    EXPECT_TRUE(Obj(0)->MemCMD.empty());
    EXPECT_EQ(Obj(0)->MemStateState, 8);
    form.reject();
}

TEST_F(CntSetupFormTest, ReadButtonAsksForTheStates) {
    // A lost connection and a command waiting on object 1 are the two conditions the button treats
    // specially: the first is reset to off so that reading can start again, the second is left
    // alone.
    e->CMDIState = stCMDILost;
    Obj(1)->MemStateState = 64;
    TTCntSetupForm form(nullptr, *e, true);
    input.AnswerFor(form);
    form.show();
    // Stopped first, so that finding it active afterwards proves the click started it.
    form.ObjReadTimer->stop();
    form.ControlReadStateButtonClick();
    EXPECT_EQ(Obj(0)->MemStateState, 1);
    EXPECT_EQ(Obj(1)->MemStateState, 64) << "a pending command is not overtaken";
    EXPECT_EQ(e->CMDIState, stCMDIOff);
    EXPECT_TRUE(form.ObjReadTimer->isActive());
    EXPECT_EQ(form.ObjReadTimer->interval(), 100);
    form.reject();
}

}  // namespace

}  // namespace VORNA_UNITY_ID
