/*
 * Drives the template editor the way a user does and checks what reaches the configuration record.
 * The form works on a shadow copy of the record, shown twice: as hex and as text with escapes. An
 * edit in either field is taken into the shadow by a pause timer, by leaving the field or by OK,
 * and the other field is then redrawn; the record itself is written on OK. The fixture builds a
 * small record list, and its helpers set the record, list and capacities before showing the form,
 * then type, paste or place the caret. Timer handlers are called directly, so no test waits for
 * the pause.
 */
#include "gui/devices/datanode/datix_msg_edit_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

#include "core/devices/datanode/datix_msg_forms.h"
#include "core/devices/datanode/datix_variable.h"
#include "core/model/cfg_record.h"
#include "core/model/language.h"
#include "core/model/program_context.h"
#include "gui/common/combo_data.h"
#include "tests/support/source_paths.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Head = TTOLKCfgRecord::Head;

// Built from the byte range and not from a C string, so templates holding zero bytes compare in
// full.
std::string DataOf(const TTOLKCfgRecord& rec) { return std::string(rec.iData.begin(), rec.iData.end()); }

// Types the text at the caret key by key, as a user would.
void Type(QLineEdit* edit, const QString& text) {
    for (const QChar c : text) {
        // The event has key code 0 and carries the character as its text, which is what the line
        // edit inserts. Unlike setText this counts as typing, and it leaves the rest of the field
        // as it is.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
}

// Replaces the edit's text as a user would: into the field, select all, type.
void Retype(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    // Lets the focus change run to its end first. The field just left may be taken and the fields
    // redrawn, which must not happen between selecting and typing.
    QApplication::processEvents();
    edit->selectAll();
    // Deletes with a key, not with clear(), so the emptying counts as an edit by the user too.
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Puts a text into the edit as typed, whatever characters it holds (a paste).
void Paste(QLineEdit* edit, const QString& text) {
    // del() and insert() count as edits, where setText would not emit textEdited. This also gets
    // characters in that cannot be sent as single key clicks.
    edit->selectAll();
    edit->del();
    edit->insert(text);
}

// The list starts with two transmit templates, no receive template and three variables, so the
// first receive template a test adds is number 1. The record pointers point into list, which as a
// fixture member outlives the forms a test opens.
class MsgEditForm : public testing::Test {
protected:
    void SetUp() override {
        // The folder is set before the language file is loaded. The tests compare with English
        // texts written out here, so a failed load ends the test at once.
        Ctx().programFolder = SourceDir();
        ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
        // The capacities size the lists of the form, which add one item for "none": 6 variables
        // give 7 items, 3 transmit templates give 4. They exceed what is defined below, so items
        // without a definition occur as well.
        caps.MaxTxMsg = 3;
        caps.MaxRxMsg = 2;
        caps.MaxVar = 6;
        TTOLKCfgRecord* lamp = AddTemplate(kDatixRecTxMsg, {}, "LAMP?\r\n");
        lamp->Note = "lamp hours";
        AddTemplate(kDatixRecTxMsg, {}, "PWR ON\r");
        // These become variables 1 to 3. Numbers 4 to 6 stay within the capacity but undefined,
        // which MacroListsShowAndRewriteTheMacroAtTheCaret uses with ":5".
        for (const char* name : {"Hours", "Power", "Input"}) {
            TDatixVariable var = TDatixVariable::New(31);
            var.Name = name;
            ASSERT_TRUE(DatixEncodeVariable(var, *TTOLKCfgRecord::AddRec(list, kDatixRecVariable, 100)));
        }
    }

    TTOLKCfgRecord* AddTemplate(int32_t type, const std::vector<uint8_t>& header, const std::string& data) {
        TTOLKCfgRecord* rec = TTOLKCfgRecord::AddRec(list, type, 100);
        // The header length counts one more than the bytes given, so an empty header gives
        // GetHeaderLen() 1 and the four bytes {2, 1, 0, 9} give 5.
        EXPECT_TRUE(rec->SetRecType(type, false, static_cast<int32_t>(header.size()) + 1, 0));
        for (size_t i = 0; i < header.size(); ++i) rec->SetHeaderData(static_cast<int32_t>(i), header[i]);
        // The length is passed explicitly, so zero bytes within the data are written and not taken
        // as its end.
        EXPECT_TRUE(rec->WriteData({reinterpret_cast<const uint8_t*>(data.data()), data.size()},
                                   static_cast<int32_t>(data.size())));
        return rec;
    }

    // Opens the editor on the record as the setup dialog does, and makes it the active window.
    void Open(TDatixMsgEditForm& form, TTOLKCfgRecord* rec) {
        // The record, its list and the capacities are in place before show(), because the tests
        // read the filled fields as soon as this returns.
        form.MsgRec = rec;
        form.CfgRec = list.get();
        form.Capacities = caps;
        form.show();
        // A widget has the focus only while its window is the active one. Without this the
        // hasFocus checks and the handling on leaving a field would not work.
        QApplication::setActiveWindow(&form);
        QApplication::processEvents();
    }

    // Puts the caret into the edit as a click would and lets the inspector look.
    void Inspect(TDatixMsgEditForm& form, QLineEdit* edit, int caret) {
        // The focus comes first, since the inspector serves a data edit that has it. The caret is
        // set afterwards, so that events of the focus change cannot move it, and then the
        // inspector's timer handler is called by hand.
        edit->setFocus();
        QApplication::processEvents();
        edit->setCursorPosition(caret);
        form.MakroTimerTimer();
    }

    TDatixCapacities caps;
    Head list;
};

}  // namespace

TEST_F(MsgEditForm, TransmitTemplateHeaderAndNoteReachTheRecordOnOk) {
    // Template numbers count from 1, so this is "PWR ON\r", the second one from SetUp. The window
    // title shows the same number.
    TTOLKCfgRecord* rec = TTOLKCfgRecord::GetRecOfIndex(list, kDatixRecTxMsg, 2);
    TDatixMsgEditForm form;
    Open(form, rec);

    EXPECT_EQ(form.windowTitle(), "Transmit template 2");
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(255, 255, 194));
    EXPECT_TRUE(form.TxSetupGroup->isVisible());
    EXPECT_FALSE(form.RxSetupGroup->isVisible());
    EXPECT_FALSE(form.HeaderCombos[6]->isVisible()) << "H6 is kept but not shown";
    EXPECT_EQ(form.HeaderCombos[6]->itemText(7), "(7)");
    EXPECT_EQ(form.HeaderLabels[3]->text(), "Send count");
    // The hex form writes two upper case digits and a blank for each byte, the last one included,
    // so seven bytes make 21 characters.
    EXPECT_EQ(form.TxMsgDataHEXEdit->text(), "50 57 52 20 4F 4E 0D ");
    // The carriage return shows as the two characters backslash and r, since the field has one
    // line and could not show the byte itself.
    EXPECT_EQ(form.TxMsgDataTextEdit->text(), "PWR ON\\r");
    EXPECT_TRUE(form.EnableBtn->isChecked());
    EXPECT_EQ(form.MakroVarCombo->count(), 7);
    EXPECT_EQ(form.MakroVarCombo->itemText(2), ":2 - Power (FLOAT (real number))");

    // Looks the item up by its data, so the test does not depend on the order of the list. The
    // choice lands in the shadow header at once, while the record still has its old length further
    // down.
    form.HeaderCombos[3]->setCurrentIndex(form.HeaderCombos[3]->findData(5));
    EXPECT_EQ(form.Shadow().ShadowHeader[3], 5);
    form.MsgNoteEdit->setFocus();
    form.MsgNoteEdit->setText("power on");
    // One event object serves both presses, as sendEvent does not take ownership of it. The first
    // moves the focus from the note to OK, the second presses OK.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(form.MsgNoteEdit, &enter);
    QApplication::processEvents();
    EXPECT_TRUE(form.isVisible()) << "Enter in the note moves to OK, it does not close";
    EXPECT_TRUE(form.OKButton->hasFocus());
    EXPECT_EQ(rec->GetHeaderLen(), 1) << "nothing is written before OK";
    QApplication::sendEvent(form.OKButton, &enter);

    EXPECT_EQ(form.result(), QDialog::Accepted);
    // Header byte 3 is now in use, so bytes 0 to 3 have to exist: four bytes and the extra one
    // counted in the length make 5.
    EXPECT_EQ(rec->GetHeaderLen(), 5);
    EXPECT_EQ(rec->GetHeaderData(3, -1), 5);
    EXPECT_EQ(DataOf(*rec), "PWR ON\r");
    EXPECT_EQ(rec->Note, "power on");
    EXPECT_FALSE(rec->IsDisabled());
}

TEST_F(MsgEditForm, CancelWritesNothingAndDisableWritesTheFlag) {
    TTOLKCfgRecord* rec = TTOLKCfgRecord::GetRecOfIndex(list, kDatixRecTxMsg, 1);
    // Taken before the first form opens, so the comparison after Cancel covers header, flag and
    // data in one go.
    const std::vector<uint8_t> before = rec->StoredBytes();
    {
        // The block destroys the cancelled form before a second one opens on the same record.
        TDatixMsgEditForm form;
        Open(form, rec);
        form.DisableBtn->click();
        form.MsgNoteEdit->setText("changed");
        form.TxMsgDataHEXEdit->setText("41");
        form.CancelButton->click();
        EXPECT_EQ(form.result(), QDialog::Rejected);
    }
    EXPECT_EQ(rec->StoredBytes(), before);
    EXPECT_EQ(rec->Note, "lamp hours");

    TDatixMsgEditForm form;
    Open(form, rec);
    form.DisableBtn->click();
    EXPECT_TRUE(form.DisableBtn->isChecked());
    EXPECT_FALSE(form.EnableBtn->isChecked());
    // A disabled template locks its data and header fields but not the note, which can still be
    // changed.
    EXPECT_FALSE(form.TxMsgDataHEXEdit->isEnabled());
    EXPECT_FALSE(form.HeaderCombos[0]->isEnabled());
    EXPECT_TRUE(form.MsgNoteEdit->isEnabled());
    form.OKButton->click();
    EXPECT_TRUE(rec->IsDisabled());
    // Disabling sets the flag and leaves the data as it was, so the template can be enabled again
    // later.
    EXPECT_EQ(DataOf(*rec), "LAMP?\r\n");
}

// A hex text that does not read keeps the editor open on its field, said naming the field, with
// the typed text left to mend; the template keeps what it held, through Cancel and when opened
// again (it used to be emptied without a word).
TEST_F(MsgEditForm, AHexTextThatDoesNotReadIsRefusedAndTheTemplateKeepsItsBytes) {
    // One transmit and one receive template, since both kinds share the hex field and must refuse
    // in the same way.
    TTOLKCfgRecord* ping = AddTemplate(kDatixRecTxMsg, {}, "PING\r\n");
    TTOLKCfgRecord* ok = AddTemplate(kDatixRecRxMsg, {}, "OK\r\n");
    // Each entry breaks the rule of two upper case digits per byte in its own way: an odd or
    // missing digit, a sign, a prefix, lower case as in "4a", or characters that are no digits.
    const char* malformed[] = {"abc", "-5", "41 4", "414", "0x41", "4a", "41 42 G", "garbage <<>> \""};
    for (TTOLKCfgRecord* rec : {ping, ok}) {
        const std::vector<uint8_t> before = rec->StoredBytes();
        const std::string held = DataOf(*rec);
        for (const char* typed : malformed) {
            SCOPED_TRACE(typed);
            // The list of shown messages outlives the form, so it is emptied for each text to make
            // the count of one below hold.
            TestCtx().messages->shown.clear();
            TDatixMsgEditForm form;
            Open(form, rec);
            const QString heldText = form.TxMsgDataTextEdit->text();
            Retype(form.TxMsgDataHEXEdit, typed);
            // click() does not move the focus, so the hex field is not left first. The typed text
            // is still pending, and OK itself has to take it and refuse it.
            form.OKButton->click();
            EXPECT_TRUE(form.isVisible()) << "the editor stays";
            ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
            const std::string said = TestCtx().messages->shown[0].text;
            EXPECT_EQ(said.rfind("Hexadecimal: \"", 0), 0u) << said;
            EXPECT_NE(said.find("\" cannot be read: each byte is two digits"), std::string::npos) << said;
            EXPECT_EQ(form.TxMsgDataHEXEdit->text(), typed) << "the typed text stays to be mended";
            EXPECT_TRUE(form.TxMsgDataHEXEdit->hasFocus());
            // Neither the shadow nor the text field may pick up part of the malformed input, so
            // both still show what the record held.
            EXPECT_EQ(form.Shadow().ShadowData, held);
            EXPECT_EQ(form.TxMsgDataTextEdit->text(), heldText);
            // The refusal repeats for as long as the text is unreadable, hence the second message.
            // Cutting an overlong text is different: that is said once and then accepted.
            form.OKButton->click();
            EXPECT_TRUE(form.isVisible()) << "refused until mended";
            EXPECT_EQ(TestCtx().messages->shown.size(), 2u);
            form.CancelButton->click();
            EXPECT_EQ(form.result(), QDialog::Rejected);
            EXPECT_EQ(rec->StoredBytes(), before);
        }
        // Opened again, the form must render the untouched bytes, so the expectation is worked out
        // from the bytes saved before the loop.
        TDatixMsgEditForm again;
        Open(again, rec);
        bool hasZero = false;
        EXPECT_EQ(again.TxMsgDataTextEdit->text().toStdString(), DatixMsgTextForm(held, hasZero));
        EXPECT_EQ(again.TxMsgDataHEXEdit->text().toStdString(), DatixMsgHexForm(held));
    }
}

// A refused text mended, or the template typed in its other form, is taken; a template disabled
// meanwhile keeps its bytes.
TEST_F(MsgEditForm, ARefusedTextMendedOrTypedInTheOtherFormIsTaken) {
    TTOLKCfgRecord* rec = AddTemplate(kDatixRecTxMsg, {}, "PING\r\n");
    {
        TDatixMsgEditForm form;
        Open(form, rec);
        // The last byte has a single digit, so OK refuses the text. Completing it to 47 gives 50
        // 4F 4E 47, "PONG", and drops the line end that the template held before.
        Retype(form.TxMsgDataHEXEdit, "50 4F 4E 4");
        form.OKButton->click();
        ASSERT_TRUE(form.isVisible());
        Retype(form.TxMsgDataHEXEdit, "50 4F 4E 47");
        form.OKButton->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(DataOf(*rec), "PONG");
    }
    // The refusal above left a message, and the cases below require that none is shown.
    TestCtx().messages->shown.clear();
    {
        TDatixMsgEditForm form;
        Open(form, rec);
        Retype(form.TxMsgDataHEXEdit, "abc");
        // Moving to the text field leaves the hex field with an unreadable text. Leaving refuses
        // it without a message, and the text stays in place for mending.
        Retype(form.TxMsgDataTextEdit, "PONG\\r");  // leaving the hex field takes it: refused, red
        EXPECT_EQ(form.TxMsgDataHEXEdit->text(), "abc");
        form.OKButton->click();
        EXPECT_EQ(form.result(), QDialog::Accepted) << "the text form replaced what was refused";
        EXPECT_TRUE(TestCtx().messages->shown.empty());
        EXPECT_EQ(DataOf(*rec), "PONG\r");
        // Once the text form was taken, the hex field is redrawn from the shadow, so the refused
        // "abc" disappears.
        EXPECT_EQ(form.TxMsgDataHEXEdit->text(), "50 4F 4E 47 0D ");
    }
    {
        TDatixMsgEditForm form;
        Open(form, rec);
        Retype(form.TxMsgDataHEXEdit, "abc");
        // Disabling throws the pending hex text away and shows the held bytes again. OK then finds
        // nothing unreadable and closes without a message.
        form.DisableBtn->click();
        EXPECT_EQ(form.TxMsgDataHEXEdit->text(), "50 4F 4E 47 0D ") << "a disabled template shows what it holds";
        form.OKButton->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_TRUE(TestCtx().messages->shown.empty());
        EXPECT_TRUE(rec->IsDisabled());
        EXPECT_EQ(DataOf(*rec), "PONG\r");
    }
}

// A text form that does not read is refused naming its field; one longer than a template holds
// keeps the first 230 bytes, said once, and the second OK writes them.
TEST_F(MsgEditForm, ATextFormThatDoesNotReadIsRefusedAndTooManyBytesAreSaidOnce) {
    TTOLKCfgRecord* rec = AddTemplate(kDatixRecTxMsg, {}, "PING\r\n");
    const std::vector<uint8_t> before = rec->StoredBytes();
    // The first escape has one digit, the second has characters that are no hex digits, and the
    // third is a character that has no single byte in the template's character set.
    for (const char* typed : {"PING\\x0", "A\\xZZ", "\xE6\xBC\xA2"}) {
        SCOPED_TRACE(typed);
        TestCtx().messages->shown.clear();
        TDatixMsgEditForm form;
        Open(form, rec);
        Paste(form.TxMsgDataTextEdit, QString::fromUtf8(typed));
        form.OKButton->click();
        EXPECT_TRUE(form.isVisible());
        ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
        EXPECT_EQ(TestCtx().messages->shown[0].text.rfind("Text: ", 0), 0u) << TestCtx().messages->shown[0].text;
        EXPECT_EQ(form.TxMsgDataTextEdit->text(), QString::fromUtf8(typed));
        // The hex field still shows "PING\r\n", so the refused text did not get as far as the
        // other form.
        EXPECT_EQ(form.TxMsgDataHEXEdit->text(), "50 49 4E 47 0D 0A ");
        form.CancelButton->click();
        EXPECT_EQ(rec->StoredBytes(), before);
    }

    TestCtx().messages->shown.clear();
    TDatixMsgEditForm form;
    Open(form, rec);
    QString pairs;
    // One byte more than a template holds: 231 pairs of three characters each.
    for (int i = 0; i < 231; ++i) pairs += "41 ";
    Paste(form.TxMsgDataHEXEdit, pairs);
    // The first OK cuts the data to 230 bytes, says so and stays open, so the user sees what will
    // be stored. The second OK finds a text that fits and writes it.
    form.OKButton->click();
    EXPECT_TRUE(form.isVisible()) << "the bytes kept are said before they are written";
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_EQ(TestCtx().messages->shown[0].text,
              "Hexadecimal: A template holds at most 230 bytes: the first 230 were kept.");
    // Each byte takes three characters with its blank, so 230 bytes are the first 690 characters.
    EXPECT_EQ(form.TxMsgDataHEXEdit->text(), pairs.left(230 * 3));
    EXPECT_EQ(rec->StoredBytes(), before);
    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(TestCtx().messages->shown.size(), 1u) << "said once";
    EXPECT_EQ(DataOf(*rec), std::string(230, 'A'));
}

TEST_F(MsgEditForm, TypedHexIsReadBackByTheTimerAndOnLeaving) {
    TTOLKCfgRecord* rec = AddTemplate(kDatixRecTxMsg, {}, "");
    TDatixMsgEditForm form;
    Open(form, rec);

    form.TxMsgDataHEXEdit->setFocus();
    QApplication::processEvents();
    // A macro stands in the hex form as plain characters between the pairs, so "%3:2d" goes into
    // the template unchanged while 41, 42 and 43 become bytes.
    Type(form.TxMsgDataHEXEdit, "41 42 %3:2d 43");
    EXPECT_TRUE(form.TxMsgTimer->isActive());
    EXPECT_EQ(form.TxMsgTimer->interval(), 3000);
    EXPECT_TRUE(form.MakroTimer->isActive()) << "the inspector runs while a data edit has the focus";
    // Puts the caret in the middle of the text. Redrawing the field would add the trailing blank
    // and could move the caret, so both are checked after the timer has run.
    form.TxMsgDataHEXEdit->setCursorPosition(5);
    form.TxMsgTimerTimer();
    EXPECT_EQ(form.Shadow().ShadowData, "AB%3:2dC");
    EXPECT_EQ(form.TxMsgDataHEXEdit->text(), "41 42 %3:2d 43") << "the field being typed keeps its text";
    EXPECT_EQ(form.TxMsgDataHEXEdit->cursorPosition(), 5) << "the caret stays";
    EXPECT_EQ(form.TxMsgDataTextEdit->text(), "AB%3:2dC");

    // Typing in the text form and leaving it applies at once.
    form.TxMsgDataTextEdit->setFocus();
    // Processing the focus change makes the form redraw the hex field now that nobody types in it,
    // which shows as the blank behind 43.
    QApplication::processEvents();
    EXPECT_EQ(form.TxMsgDataHEXEdit->text(), "41 42 %3:2d 43 ") << "the field left shows the template";
    // Type() inserts at the caret, so it has to stand at the end. Without this the line end could
    // land elsewhere in the template.
    form.TxMsgDataTextEdit->end(false);
    Type(form.TxMsgDataTextEdit, "\\r\\n");
    // Leaving the text field applies it without the pause. Both timers stop, because nothing is
    // pending and no data edit has the focus.
    form.OKButton->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(form.TxMsgTimer->isActive());
    EXPECT_FALSE(form.MakroTimer->isActive());
    EXPECT_EQ(form.Shadow().ShadowData, "AB%3:2dC\r\n");
    EXPECT_EQ(form.TxMsgDataHEXEdit->text(), "41 42 %3:2d 43 0D 0A ");

    // A pending edit is taken by OK.
    Retype(form.TxMsgDataHEXEdit, "XX XX XX XX XX XX XX XX 21");
    form.OKButton->click();
    EXPECT_EQ(DataOf(*rec), "AB%3:2dC!");
}

TEST_F(MsgEditForm, ZeroByteShowsAsUnderscoreAndTheTextFormIsReadOnly) {
    // The length 3 is needed, since a string built from the literal alone would end at the zero
    // byte.
    TTOLKCfgRecord* rec = AddTemplate(kDatixRecTxMsg, {}, std::string("A\0B", 3));
    TDatixMsgEditForm form;
    Open(form, rec);
    EXPECT_EQ(form.TxMsgDataTextEdit->text(), "A_B");
    // The underscore stands for the zero byte here, and reading it back would give an ordinary
    // underscore. The text field is therefore locked as long as the data holds a zero byte.
    EXPECT_TRUE(form.TxMsgDataTextEdit->isReadOnly());
    EXPECT_EQ(form.TxMsgDataHEXEdit->text(), "41 00 42 ");

    // The zero byte replaced in the hex form: the text form may be typed again.
    Retype(form.TxMsgDataHEXEdit, "41 20 42");
    // With 20 in place of 00 the zero byte is gone, so taking the hex text also unlocks the text
    // field.
    form.TxMsgTimerTimer();
    EXPECT_FALSE(form.TxMsgDataTextEdit->isReadOnly());
    EXPECT_EQ(form.TxMsgDataTextEdit->text(), "A B");
}

TEST_F(MsgEditForm, MacroListsShowAndRewriteTheMacroAtTheCaret) {
    // The macro has precision 2, variable 5 and type f, but no width, so the width list must show
    // 0.
    TTOLKCfgRecord* rec = AddTemplate(kDatixRecTxMsg, {}, "A%.2:5fB");
    TDatixMsgEditForm form;
    Open(form, rec);
    ASSERT_EQ(form.TxMsgDataHEXEdit->text(), "41 %.2:5f 42 ");
    EXPECT_FALSE(form.MakroGroup->isVisible());
    EXPECT_TRUE(form.MakrosLabel->isVisible());

    // The macro begins at position 3 of "41 %.2:5f 42 ", so caret 5 lies inside it, behind the
    // point.
    Inspect(form, form.TxMsgDataHEXEdit, 5);
    EXPECT_TRUE(form.MakroGroup->isVisible());
    EXPECT_FALSE(form.MakrosLabel->isVisible());
    EXPECT_EQ(ComboSelectedData(form.MakroTypeCombo), 'f');
    EXPECT_EQ(form.MakroTypeCombo->currentText(), "f real number");
    EXPECT_EQ(ComboSelectedData(form.MakroVarCombo), 5);
    EXPECT_EQ(form.MakroVarCombo->currentText(), ":5 - (not defined)");
    EXPECT_EQ(ComboSelectedData(form.MakroWidthCombo), 0);
    EXPECT_EQ(ComboSelectedData(form.MakroPrecCombo), 2);
    EXPECT_EQ(form.MakroPrecCombo->currentText(), ".2 - 2   (0.12)");
    EXPECT_EQ(form.MakroPrecLabel->text(), "Decimals");
    EXPECT_TRUE(form.MakroPrecCombo->isVisible());

    // Choosing width 6 rewrites the macro in place; the change takes the edit's normal path.
    form.MakroWidthCombo->setFocus();
    // The focus leaves the hex field for the list, so the form has to remember which field and
    // which macro the lists belong to.
    QApplication::processEvents();
    form.MakroWidthCombo->setCurrentIndex(form.MakroWidthCombo->findData(6));
    EXPECT_EQ(form.TxMsgDataHEXEdit->text(), "41 %6.2:5f 42 ");
    // The "%" is at position 3, so 4 lies inside the rewritten macro and the inspector finds the
    // same one again.
    EXPECT_EQ(form.TxMsgDataHEXEdit->cursorPosition(), 4) << "just behind the macro's \"%\"";
    EXPECT_TRUE(form.TxMsgTimer->isActive());
    form.TxMsgTimerTimer();
    EXPECT_EQ(form.Shadow().ShadowData, "A%6.2:5fB");

    // A type character the list lacks is shown as it stands; choosing none removes the macro.
    Retype(form.TxMsgDataHEXEdit, "41 %7q 42");
    form.TxMsgTimerTimer();
    Inspect(form, form.TxMsgDataHEXEdit, 4);
    EXPECT_EQ(form.MakroTypeCombo->currentText(), "\"q\" ???");
    EXPECT_FALSE(form.MakroPrecCombo->isVisible());
    EXPECT_TRUE(form.MakroWidthCombo->isVisible()) << "a width in use stays visible";
    EXPECT_EQ(form.MakroWidthCombo->currentText(), "7!");
    form.MakroTypeCombo->setCurrentIndex(0);
    // Removing the macro leaves the blanks on both sides. Two blanks in a row still read as a
    // plain separator, so OK stores the two bytes "AB".
    EXPECT_EQ(form.TxMsgDataHEXEdit->text(), "41  42");
    form.OKButton->click();
    EXPECT_EQ(DataOf(*rec), "AB");
}

TEST_F(MsgEditForm, MacroInTheTextFormKeepsTheCharactersAround) {
    // The data has one byte per character: 0xF8 shows as "ř" and 0xED as "í". Rewriting the macro
    // must turn these back into the same bytes.
    TTOLKCfgRecord* rec = AddTemplate(kDatixRecTxMsg, {}, "P\xF8\xED%d\r");
    TDatixMsgEditForm form;
    Open(form, rec);
    ASSERT_EQ(form.TxMsgDataTextEdit->text(), "Pří%d\\r");
    // In "Pří%d\\r" the "%" is at position 3, so caret 4 stands just behind it. Positions count
    // characters of the field, not bytes of the source.
    Inspect(form, form.TxMsgDataTextEdit, 4);
    ASSERT_TRUE(form.MakroGroup->isVisible());
    form.MakroVarCombo->setCurrentIndex(form.MakroVarCombo->findData(3));
    EXPECT_EQ(form.TxMsgDataTextEdit->text(), "Pří%:3d\\r");
    form.OKButton->click();
    EXPECT_EQ(DataOf(*rec), "P\xF8\xED%:3d\r");

    // No macro at the caret: the hints come back.
    TDatixMsgEditForm again;
    Open(again, rec);
    // Caret 1 stands behind the "P", outside the macro that starts at position 3.
    Inspect(again, again.TxMsgDataTextEdit, 1);
    EXPECT_FALSE(again.MakroGroup->isVisible());
    EXPECT_TRUE(again.EscapeCharsLabel->isVisible());
}

TEST_F(MsgEditForm, ReceiveTemplateFilterListsAndAlways) {
    // Bytes 0 and 1 are the two transmit templates of the filter, here 2 and 1. Byte 3 = 9 has no
    // control in the editor and is there to show that it survives.
    TTOLKCfgRecord* rec = AddTemplate(kDatixRecRxMsg, {2, 1, 0, 9}, "OK");
    TDatixMsgEditForm form;
    Open(form, rec);

    EXPECT_EQ(form.windowTitle(), "Receive template 1");
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(194, 255, 194));
    EXPECT_FALSE(form.TxSetupGroup->isVisible());
    EXPECT_TRUE(form.RxSetupGroup->isVisible());
    EXPECT_EQ(form.MakroTypeCombo->count(), 15) << "receive templates also match ? and *";
    EXPECT_EQ(form.RxFilterCombo->currentIndex(), 1);
    EXPECT_TRUE(form.RxIndexCombo1->isVisible());
    EXPECT_TRUE(form.RxOrLabel->isVisible());
    // Three transmit templates fit, and item 0 is "(none)", so the index in the list equals the
    // template number. Number 3 has room but no template.
    ASSERT_EQ(form.RxIndexCombo1->count(), 4);
    EXPECT_EQ(form.RxIndexCombo1->itemText(0), "(none)");
    EXPECT_EQ(form.RxIndexCombo1->itemText(1), "1 - lamp hours [LAMP?\\r\\n]");
    EXPECT_EQ(form.RxIndexCombo1->itemText(3), "3 - (no template)");
    EXPECT_EQ(form.RxIndexCombo1->currentIndex(), 2);
    EXPECT_EQ(form.RxIndexCombo2->currentIndex(), 1);

    form.RxIndexCombo2->setCurrentIndex(3);
    form.OKButton->click();
    EXPECT_EQ(rec->GetHeaderData(0, -1), 2);
    EXPECT_EQ(rec->GetHeaderData(1, -1), 3);
    EXPECT_EQ(rec->GetHeaderData(3, -1), 9) << "a header byte the editor does not know stays";

    TDatixMsgEditForm always;
    Open(always, rec);
    // Choosing index 0 clears both template numbers in the header. The header keeps its length of
    // 5 and does not shrink back.
    always.RxFilterCombo->setCurrentIndex(0);
    EXPECT_FALSE(always.RxIndexCombo1->isVisible());
    always.OKButton->click();
    EXPECT_EQ(rec->GetHeaderData(0, -1), 0);
    EXPECT_EQ(rec->GetHeaderData(1, -1), 0);
    EXPECT_EQ(rec->GetHeaderLen(), 5);
}

TEST_F(MsgEditForm, AnyBytesRenderAndReadBack) {
    std::string every;
    // Starts at 1, so this string has no zero byte and its text form stays editable. The zero byte
    // has entries of its own below.
    for (int b = 1; b < 256; ++b) every += static_cast<char>(b);
    // Covers the full length of 230 bytes with macro signs, zero bytes, and a "%" that ends the
    // data or begins an unfinished macro. The two cuts from every hold the values 1 to 230 and 26
    // to 255, so each non-zero value occurs at least once.
    const std::vector<std::string> awkward{std::string(230, '%'), std::string("\0\xFF%", 3), "AB%", "%5",
                                           std::string("%\0", 2), every.substr(0, 230), every.substr(25)};
    for (const std::string& bytes : awkward) {
        TTOLKCfgRecord* rec = AddTemplate(kDatixRecRxMsg, {}, bytes);
        TDatixMsgEditForm form;
        Open(form, rec);
        // Both forms read back as shown: nothing changes.
        for (QLineEdit* edit : {form.TxMsgDataHEXEdit, form.TxMsgDataTextEdit}) {
            // With a zero byte in the data the text form is read-only and cannot be read back, so
            // the hex form alone is tried.
            if (edit->isReadOnly()) continue;
            const QString shown = edit->text();
            // Pastes the field's own text over itself. The characters do not change, but the edit
            // still counts as typed, so the timer handler parses them for real.
            Paste(edit, shown);
            ASSERT_TRUE(form.TxMsgTimer->isActive()) << "taken as typed";
            form.TxMsgTimerTimer();
            EXPECT_EQ(form.Shadow().ShadowData, bytes) << edit->text().toStdString();
        }
        // Walks the caret through the field in steps of 7 to let the inspector look inside, beside
        // and between broken macros. Looking must not alter the data, which the check after OK
        // confirms.
        for (int caret = 0; caret <= form.TxMsgDataHEXEdit->text().size(); caret += 7)
            Inspect(form, form.TxMsgDataHEXEdit, caret);
        form.OKButton->click();
        EXPECT_EQ(DataOf(*rec), bytes);
    }
}

TEST_F(MsgEditForm, PicturesShowEveryControl) {
    TTOLKCfgRecord* tx = AddTemplate(kDatixRecTxMsg, {1, 10, 0, 4, 50}, "LAMP%.2:1f\r\n");
    TDatixMsgEditForm txForm;
    Open(txForm, tx);
    // Four bytes take 12 characters, so "%.2:1f" begins at position 12 and caret 16 stands behind
    // its colon. This brings up the macro lists for the picture.
    Inspect(txForm, txForm.TxMsgDataHEXEdit, 16);
    ASSERT_TRUE(txForm.MakroGroup->isVisible());
    QApplication::processEvents();
    // Checks that the picture can be saved, not what it shows. The file name is fixed, so the next
    // run overwrites it.
    EXPECT_TRUE(txForm.grab().save(QDir::temp().filePath("datix_msg_edit_form_tx.png")));

    TTOLKCfgRecord* rx = AddTemplate(kDatixRecRxMsg, {1, 0}, "LAMP %u\r\n");
    TDatixMsgEditForm rxForm;
    Open(rxForm, rx);
    EXPECT_TRUE(rxForm.grab().save(QDir::temp().filePath("datix_msg_edit_form_rx.png")));
    // A control that reaches past the dialog's edge would be cut off. Hidden ones are skipped, as
    // they take no part in what the user sees.
    for (QWidget* w : rxForm.findChildren<QWidget*>()) {
        if (!w->isVisible()) continue;
        // Nested widgets have positions relative to their parent, so the corner is mapped to the
        // dialog before the comparison.
        const QRect inDialog(w->mapTo(&rxForm, QPoint(0, 0)), w->size());
        EXPECT_TRUE(rxForm.rect().contains(inDialog)) << w->metaObject()->className();
    }
}

}  // namespace VORNA_UNITY_ID
