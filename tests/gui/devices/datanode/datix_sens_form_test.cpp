// The data node's link editor offscreen, with the fake transmitter and a node of three templates
// and two variables (one enumerated): what a record opens with, what OK writes for each kind of
// action and constant, the flags the transmitter cannot carry, and that Cancel writes nothing.
#include "gui/devices/datanode/datix_sens_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTimer>

#include <functional>

#include "core/model/link_record_state.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "gui/main/action_images.h"
#include "tests/core/devices/datanode/datix_sens_fixture.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Drives the link editor through its own widgets and then reads the record's raw bytes, so the
// tests cover the way from a control to the stored link. A test makes a node, adds a record whose
// bytes from 8 on it may choose, and opens the form on both. Choices and typed text pass into the
// form's model, and OK carries them to the record: byte 8 holds the action, bytes 9-15 its
// parameters. The fake transmitter and the message log outlive a form, so a test prepares or
// empties them before the step it judges.
class DatixSensFormTest : public DatixSensTest {
protected:
    void SetUp() override {
        DatixSensTest::SetUp();
        // Constants such as "1.5" are typed and "255.99" is expected back, so the separator is
        // fixed here instead of being taken from whatever the context held before.
        Ctx().decimalSeparator = '.';
    }
    static void Show(TDatixSensForm& form) {
        form.show();
        // Stopped after show, so that the icon timer cannot fire while a test runs the event loop
        // and change a picture just before it is compared.
        form.ActionIconsTimer->stop();
    }
    // Chooses the item with the data as a user would.
    static void Choose(QComboBox* combo, int data) {
        const int i = combo->findData(data);
        // A fatal assertion leaves only this helper. The calling test goes on with the old choice,
        // so a missing entry can bring further failures after this one.
        ASSERT_GE(i, 0) << combo->objectName().toStdString() << " lacks " << data;
        combo->setCurrentIndex(i);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so it is
        // sent by hand for handlers that listen to it.
        emit combo->activated(i);
    }
    // Types a constant and leaves the edit.
    static void Type(TDatixSensForm& form, const QString& text) {
        form.ValueFixValueEdit->setText(text);
        // setText does not emit textEdited, which Qt keeps for typing, so without this line the
        // form would not take the text as an edit.
        emit form.ValueFixValueEdit->textEdited(text);
        // The focus event is sent straight to the edit, so leaving it does not depend on the
        // offscreen window being active.
        QFocusEvent leave(QEvent::FocusOut);
        QApplication::sendEvent(form.ValueFixValueEdit, &leave);
    }
    static int ComboItemDataLast(QComboBox* combo) { return combo->itemData(combo->count() - 1).toInt(); }
    // The end of the range is exclusive: bytes 9 to 15, seven in all. Byte 8, the action, is left
    // out and compared on its own.
    static std::vector<uint8_t> Tail(const TTOLKTxRec& rec) { return {rec.Data() + 9, rec.Data() + 16}; }
};

TEST_F(DatixSensFormTest, NewLinkOpensWithTheFirstActionAndItsMessageList) {
    auto node = Node();
    TTOLKTxRec* rec = Link(*node);
    TDatixSensForm form(*node, *rec, button);
    Show(form);
    // Opening counts one build on the fake transmitter. The test ends by expecting one matching
    // free after OK, while the form object still exists, so closing releases it and not the
    // destructor.
    EXPECT_EQ(tx->built, 1);
    EXPECT_EQ(form.ActionButtons->checkedId(), 0);
    EXPECT_EQ(form.ActionItems[0]->text(), "      Send a message");
    for (QRadioButton* item : form.ActionItems) EXPECT_TRUE(item->isEnabled());
    EXPECT_TRUE(form.CurReleBox[0]->isVisible() && form.CurReleBox[0]->isChecked());
    EXPECT_EQ(form.CurReleBox[0]->text(), "Data channel");
    EXPECT_TRUE(form.MsgIDOnCombo->isVisible() && form.MsgIDOnCombo->isEnabled());
    EXPECT_FALSE(form.MsgIDOffCombo->isVisible());
    EXPECT_EQ(form.MsgIDOnLabel->text(), "Message");
    EXPECT_FALSE(form.ValueIndexCombo->isEnabled());
    EXPECT_FALSE(form.MsgDelayCombo->isEnabled()) << "no message chosen";
    EXPECT_EQ(form.MsgDelayCombo->currentText(), "As the template says");
    EXPECT_TRUE(form.OKButton->isEnabled());
    Choose(form.MsgIDOnCombo, 2);
    EXPECT_TRUE(form.MsgDelayCombo->isEnabled() && form.MsgCountCombo->isEnabled());
    // The item's data counts tenths of a second: 15 is shown as "1.5 s" and ends up as 15 in byte
    // 10 of the record.
    Choose(form.MsgDelayCombo, 15);
    EXPECT_EQ(form.MsgDelayCombo->currentText(), "1.5 s");
    Choose(form.MsgCountCombo, 2);
    // The event goes straight to the combo. Index 0 stands for the template's own count, which the
    // model holds as 255 and OK later writes as 0xFF into byte 11.
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(form.MsgCountCombo, &twice);
    form.MsgCountCombo->hidePopup();
    EXPECT_EQ(form.MsgCountCombo->currentIndex(), 0) << "a double-click goes back to the template's count";
    EXPECT_EQ(form.Model().ShadowRepeatCnt, 255);
    // With the timer stopped the icons are filled in by hand, and the pending events are handled
    // before the picture is taken.
    form.ActionImages->Update(tx->InputKinds);
    QApplication::processEvents();
    CheckPicture(form, "datix_sens_form.png");

    form.ActionItems[6]->click();  // a 16-bit constant
    EXPECT_TRUE(form.ValueIndexCombo->isEnabled());
    EXPECT_TRUE(form.ValueFixValueEdit->isVisible() && form.ValueFixValueEdit->isEnabled());
    Choose(form.ValueIndexCombo, 1);
    // Variable 1 is the enumerated one, so adding means moving to the next value: the step is
    // fixed at 1 and the edit is locked.
    Choose(form.ValueFixValueCombo, kDatixOpAdd);
    EXPECT_EQ(form.ValueFixValueCombo->currentText(), "Next value");
    EXPECT_FALSE(form.ValueFixValueEdit->isEnabled()) << "the step of an enumeration";
    EXPECT_EQ(form.ValueFixValueEdit->text(), "1");
    EXPECT_TRUE(form.RotateBox->isVisible());
    form.RotateBox->click();
    QApplication::processEvents();
    CheckPicture(form, "datix_sens_form_constant.png");
    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(rec->Data()[8], 0x84);
    // Message 2, delay 15, count and repeat time left at 0xFF, the step 0x0001 in bytes 13-14.
    // Byte 15 joins the operation, the rotate box and variable 1: 0xC0 | 0x20 | 1 = 0xE1.
    EXPECT_EQ(Tail(*rec), (std::vector<uint8_t>{2, 15, 0xFF, 0xFF, 0x00, 0x01, 0xC0 | 0x20 | 1}));
    EXPECT_EQ(rec->State, trsEDIT);
    EXPECT_EQ(tx->freed, 1);
}

TEST_F(DatixSensFormTest, UnknownFunctionOpensWithNoActionAndOkOff) {
    auto node = Node();
    // Byte 8 holds a code that matches none of the offered actions. The form must not pick one in
    // its place, as OK would then change the link's meaning, so OK waits until the user chooses an
    // action.
    TTOLKTxRec* rec = Link(*node, {0x86});
    TDatixSensForm form(*node, *rec, button);
    Show(form);
    EXPECT_EQ(form.ActionButtons->checkedId(), -1);
    EXPECT_FALSE(form.OKButton->isEnabled());
    form.ActionItems[3]->click();
    EXPECT_TRUE(form.OKButton->isEnabled());
    EXPECT_TRUE(form.MsgIDOffCombo->isVisible());
}

// Runs one record per action code through open, edit and OK, then compares all seven parameter
// bytes. Bytes the edit did not concern are compared too, so a field that slips into its neighbour
// is caught.
TEST_F(DatixSensFormTest, OkWritesEachKindOfActionsBytes) {
    struct Case {
        const char* name;
        // Which kinds of input the transmitter offers. It is set before the form is made, so that
        // the form opens with it.
        int32_t inputKinds;
        std::vector<uint8_t> tail;  // bytes 8-15 of the record
        std::function<void(TDatixSensForm&)> work;
        std::vector<uint8_t> written;  // bytes 9-15
    };
    // In the first case 0xE5 & 0x1F = 0x05, so only the variable's number survives in byte 15. In
    // the third, -2 becomes 0xFFFE in bytes 13-14 while 4 and 6 before it stay. In the last, bit 7
    // is already set in byte 9 (0x81) and message 2 in byte 13 becomes 0x82.
    const std::vector<Case> cases = {
        {"$80: count and repeat time, byte 15 cut to five bits", 0x030000FF, {0x80, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0xE5},
         [](TDatixSensForm& f) {
             Choose(f.MsgIDOnCombo, 2);
             Choose(f.MsgCountCombo, 3);
             Choose(f.MsgRepeatTimeCombo, 5);
         },
         {2, 0xFF, 3, 5, 0, 0, 0x05}},
        {"$83 on a value transmitter: size and selector kept", 0x03000200, {0x83, 1, 0, 7, 8, 0x11, 0x22, 0xE3},
         [](TDatixSensForm&) {}, {1, 0, 7, 8, 0x11, 0x22, 0x03}},
        {"$84: the constant in bytes 13-14", 0x030000FF, {0x84, 1, 10, 4, 6, 0x12, 0x34, 0x02},
         [](TDatixSensForm& f) { Type(f, "-2"); }, {1, 10, 4, 6, 0xFF, 0xFE, 0x02}},
        {"$88: the constant in bytes 11-14", 0x030000FF, {0x88, 3, 0, 9, 9, 9, 9, 0x01},
         [](TDatixSensForm& f) { Type(f, "#01020304"); }, {3, 0, 1, 2, 3, 4, 0x01}},
        {"$8C: the short flags in bit 7 of bytes 9 and 13", 0x030000FF, {0x8C, 0x81, 0, 2, 3, 0x02, 0, 0},
         [](TDatixSensForm& f) { Choose(f.MsgShortCombo, TDatixSensModel::kShortOnce); },
         {0x81, 0, 2, 3, 0x82, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tx->InputKinds = c.inputKinds;
        auto node = Node();
        TTOLKTxRec* rec = Link(*node, c.tail);
        TDatixSensForm form(*node, *rec, button);
        Show(form);
        c.work(form);
        form.OKButton->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        // The action code itself must come through unchanged, since no case clicks another action.
        EXPECT_EQ(rec->Data()[8], c.tail[0]);
        EXPECT_EQ(Tail(*rec), c.written);
    }
}

// Covers how typed text becomes stored bytes for each kind of constant, and the two-step OK for
// numbers out of range: the first click reports the limited value and writes nothing, the second
// accepts it.
TEST_F(DatixSensFormTest, TypedConstantsAreStoredByKindAndFirmware) {
    struct Case {
        int32_t fw;
        uint8_t fnc;
        const char* text;
        std::vector<uint8_t> bytes11to14;
        const char* kept;  // the value a number beyond the kind's range keeps, said once at OK
    };
    // The 16-bit kinds leave bytes 11-12 at 0xFF and use 13-14. For 0x85 the scale depends on the
    // firmware: 1.5 * 128 = 192 up to 274, 1.5 * 100 = 150 from 275. With the scale 128 the
    // largest value is 32767 / 128 = 255.99, which is what 300 is cut to. For 0x8A, plain text is
    // stored as characters padded with zeros, and text after # as hex bytes.
    const Case cases[] = {
        {0x0118, 0x84, "-40000", {0xFF, 0xFF, 0x80, 0x00}, "-32768"},
        {0x0118, 0x84, "99999999", {0xFF, 0xFF, 0x7F, 0xFF}, "32767"},
        {0x0118, 0x84, "-5", {0xFF, 0xFF, 0xFF, 0xFB}, nullptr},
        {0x0118, 0x84, "#1234", {0xFF, 0xFF, 0x12, 0x34}, nullptr},
        {0x0112, 0x85, "1.5", {0xFF, 0xFF, 0x00, 192}, nullptr},  // firmware 274
        {0x0113, 0x85, "1.5", {0xFF, 0xFF, 0x00, 150}, nullptr},  // firmware 275
        {0x0112, 0x85, "300", {0xFF, 0xFF, 0x7F, 0xFF}, "255.99"},
        {0x0118, 0x88, "99999999999", {0x7F, 0xFF, 0xFF, 0xFF}, "2147483647"},
        {0x0118, 0x8A, "AB", {0x41, 0x42, 0x00, 0x00}, nullptr},
        {0x0118, 0x8A, "#41424344", {0x41, 0x42, 0x43, 0x44}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto node = Node({c.fw, 4, true});
        TTOLKTxRec* rec = Link(*node, {c.fnc, 0, 0, 0xFF, 0xFF, 0, 0, 2});
        const std::vector<uint8_t> before = Bytes(*rec);
        TDatixSensForm form(*node, *rec, button);
        Show(form);
        Type(form, c.text);
        EXPECT_FALSE(form.ValueHexLabel->text().isEmpty());
        // Emptied after the typing, so that the count below holds only what OK itself says.
        TestCtx().messages->shown.clear();
        form.OKButton->click();
        if (c.kept) {
            // The limited value is already in the edit at this point, but the dialog stays open so
            // the user sees what would be stored.
            EXPECT_NE(form.result(), QDialog::Accepted);
            EXPECT_EQ(Bytes(*rec), before) << "nothing written before the user read what was said";
            ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
            const std::string& said = TestCtx().messages->shown[0].text;
            // rfind with position 0 looks only at the start of the text, so this checks that the
            // message begins with what the user typed, not with the limited value.
            EXPECT_EQ(said.rfind("New value: \"" + std::string(c.text) + "\"", 0), 0u) << said;
            EXPECT_NE(said.find(std::string("it keeps ") + c.kept), std::string::npos) << said;
            EXPECT_EQ(form.ValueFixValueEdit->text().toStdString(), c.kept);
            EXPECT_TRUE(form.OKButton->isEnabled());
            // The edit now holds a value within range, so the second click closes the dialog
            // without another message.
            form.OKButton->click();
        }
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(TestCtx().messages->shown.size(), c.kept ? 1u : 0u) << "said once";
        EXPECT_EQ(std::vector<uint8_t>(rec->Data() + 11, rec->Data() + 15), c.bytes11to14);
    }
}

TEST_F(DatixSensFormTest, UnreadableConstantKeepsTheDialogOpenAndTheLastValue) {
    // The action is a 16-bit whole number, so "1.5" is refused here although the scaled kind 0x85
    // takes it, and "#12345" has more digits than 16 bits can hold.
    for (const char* typed : {"12a", "abc", "#12345", "", "1.5"}) {
        SCOPED_TRACE(typed);
        auto node = Node();
        TTOLKTxRec* rec = Link(*node, {0x84, 0, 0, 0xFF, 0xFF, 0x00, 0x07, 2});
        const std::vector<uint8_t> before = Bytes(*rec);
        TDatixSensForm form(*node, *rec, button);
        Show(form);
        EXPECT_EQ(form.ValueFixValueEdit->text(), "7");
        EXPECT_EQ(form.ValueHexLabel->text(), "#0007");
        // The text changes without the edit being left, so only the pause timer can start the
        // reading of it.
        form.ValueFixValueEdit->setText(typed);
        emit form.ValueFixValueEdit->textEdited(typed);
        QTimer* pause = form.Fields().PauseTimer();
        ASSERT_NE(pause, nullptr);
        EXPECT_TRUE(pause->isActive());
        EXPECT_EQ(pause->interval(), 1500);
        // The hex label is emptied as soon as typing starts, so it does not show #0007 beside a
        // text that no longer means 7.
        EXPECT_TRUE(form.ValueHexLabel->text().isEmpty());
        // Emits the timer's signal directly, which saves waiting the 1.5 seconds.
        ASSERT_TRUE(QMetaObject::invokeMethod(pause, "timeout"));
        // The model keeps the last readable value while the edit keeps the faulty text, marked
        // red. The two differ on purpose until the text is corrected, so OK must not simply write
        // the model.
        EXPECT_EQ(form.Model().ShadowFixVal32, 7u);
        EXPECT_EQ(form.ValueFixValueEdit->text(), typed) << "kept for correcting";
        EXPECT_EQ(form.ValueFixValueEdit->palette().color(QPalette::Base), QColor(Qt::red));
        TestCtx().messages->shown.clear();
        form.OKButton->click();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(Bytes(*rec), before);
        ASSERT_EQ(TestCtx().messages->shown.size(), 1u) << "never kept open without a word";
        EXPECT_EQ(TestCtx().messages->shown[0].text.rfind("New value: \"" + std::string(typed) + "\" is no value", 0), 0u)
            << TestCtx().messages->shown[0].text;
        EXPECT_TRUE(form.OKButton->isEnabled()) << "OK waits for the corrected text";
        // Neither the pause nor a focus change happens before this OK, as click() moves no focus.
        // OK therefore has to read the pending text itself to store 12.
        form.ValueFixValueEdit->setText("12");
        emit form.ValueFixValueEdit->textEdited("12");
        form.OKButton->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(rec->Data()[14], 12);
    }
}

// OK without a word typed writes the constant the record held, whatever the kind shows it as.
TEST_F(DatixSensFormTest, OkWithoutAnEditKeepsTheConstant) {
    struct Case {
        uint8_t fnc;
        std::vector<uint8_t> bytes11to14;
    };
    // The values sit where a round trip through the shown text could go wrong. 0x8000 is the
    // lowest 16-bit number, 0x7FC00000 is a float that is not a number, and 41 00 43 44 would come
    // back as 41 00 00 00 if it were read again from its visible "A".
    const Case cases[] = {
        {0x84, {0xFF, 0xFF, 0x80, 0x00}},
        {0x85, {0xFF, 0xFF, 0x00, 0x01}},  // 0.01 of a unit shows as 0.01 and reads back alike
        {0x88, {0x80, 0x00, 0x00, 0x01}},
        {0x89, {0x7F, 0xC0, 0x00, 0x00}},  // no number: shown and kept as its hex
        {0x8A, {0x41, 0x00, 0x43, 0x44}},  // a zero byte inside: shown up to it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.fnc));
        auto node = Node({0x0118, 4, true});
        // Puts together bytes 8-15: the action, two zero bytes, the four bytes under test and
        // variable 2.
        std::vector<uint8_t> link = {c.fnc, 0, 0};
        link.insert(link.end(), c.bytes11to14.begin(), c.bytes11to14.end());
        link.push_back(2);
        TTOLKTxRec* rec = Link(*node, link);
        TDatixSensForm form(*node, *rec, button);
        Show(form);
        // Focus passes through the edit without textEdited being emitted. Leaving an untouched
        // edit must not count as a change.
        form.ValueFixValueEdit->setFocus();
        form.OKButton->setFocus();
        TestCtx().messages->shown.clear();
        form.OKButton->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_TRUE(TestCtx().messages->shown.empty());
        EXPECT_EQ(std::vector<uint8_t>(rec->Data() + 11, rec->Data() + 15), c.bytes11to14);
    }
}

TEST_F(DatixSensFormTest, FlagsTheTransmitterCannotCarryAreShownDisabledAndCleared) {
    // Other tests use 0x030000FF; here only the bit 0x01000000 is missing, and with it the
    // acknowledgement. The security flag stays available.
    tx->InputKinds = 0x020000FF;  // no acknowledgement
    auto node = Node();
    TTOLKTxRec* rec = Link(*node);
    // Sets the acknowledgement flag in the stored link, as if it had been made for a transmitter
    // that could carry it. The box shows the flag as stored but locked, and OK clears the bit.
    rec->Data()[3] |= 0x10;
    TDatixSensForm form(*node, *rec, button);
    Show(form);
    EXPECT_TRUE(form.ACKBox->isVisible());
    EXPECT_TRUE(form.ACKBox->isChecked());
    EXPECT_FALSE(form.ACKBox->isEnabled());
    EXPECT_TRUE(form.SecurityBox->isEnabled());
    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(rec->Data()[3] & 0x10, 0);
}

TEST_F(DatixSensFormTest, TheSpecialTransmitterCountsAsKind10) {
    // Declared before the form, so it is destroyed after it and the button handed to the form
    // stays valid for the form's whole life.
    auto special = MakeFakeTransmitter(0x040000, 1);
    special->InputKinds = 0x03000001;
    auto node = Node();
    TTOLKTxRec* rec = node->NewSens(node->ObjectOfIndex(0), special->ObjectOfIndex(0));
    ASSERT_NE(rec, nullptr);
    ASSERT_EQ(std::vector<uint8_t>(rec->Data(), rec->Data() + 3), (std::vector<uint8_t>{0x04, 0x00, 0x00}));
    // Action 0x82 is known but not offered for this kind of transmitter, so OK stays off until one
    // of the allowed actions is clicked.
    rec->Data()[8] = 0x82;
    TDatixSensForm form(*node, *rec, special->ObjectOfIndex(0));
    Show(form);
    // The low part 01 is replaced by 10 while the flags in the top byte are kept: 0x03000001
    // becomes 0x03000010.
    EXPECT_EQ(form.Model().SensInputType, 0x03000010);
    for (int item : {1, 2, 3, 4}) EXPECT_FALSE(form.ActionItems[static_cast<size_t>(item)]->isEnabled()) << item;
    for (int item : {0, 5, 6}) EXPECT_TRUE(form.ActionItems[static_cast<size_t>(item)]->isEnabled()) << item;
    EXPECT_FALSE(form.OKButton->isEnabled()) << "the record's action does not apply";
    form.ActionItems[5]->click();
    EXPECT_TRUE(form.OKButton->isEnabled());
}

TEST_F(DatixSensFormTest, ListsOfferOnlyVariablesTheActionCanHold) {
    auto node = Node({0x0118, 40, true});
    TTOLKTxRec* rec = Link(*node, {0x83});
    TDatixSensForm form(*node, *rec, button);
    Show(form);
    // Action 0x83 keeps the variable's number in five bits of byte 15, so 31 is the highest it can
    // name, although the node has 40 variables.
    EXPECT_EQ(ComboItemDataLast(form.ValueIndexCombo), 31);
    form.ActionItems[6]->click();
    EXPECT_EQ(ComboItemDataLast(form.ValueIndexCombo), 40);
    Choose(form.ValueIndexCombo, 40);
    auto* items = qobject_cast<QStandardItemModel*>(form.ValueFixValueCombo->model());
    ASSERT_NE(items, nullptr);
    // Variable 40 is 0x28 and so needs bit 0x20, which the rotate box sets in the first test.
    // Plain setting can still use it, and byte 15 is then simply 40.
    EXPECT_FALSE(items->item(form.ValueFixValueCombo->findData(kDatixOpSub))->isEnabled());
    EXPECT_TRUE(items->item(form.ValueFixValueCombo->findData(kDatixOpInit))->isEnabled());
    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(rec->Data()[15], 40);
}

TEST_F(DatixSensFormTest, MissingVariablesAndTemplatesShowAndStay) {
    auto node = Node();
    // Messages 9 and 12 go to bytes 9 and 13, and the node has no such templates. The lists must
    // add entries for them, otherwise OK would have nothing to select and could not write the
    // numbers back.
    TTOLKTxRec* rec = Link(*node, {0x81, 9, 0, 0xFF, 0xFF, 12, 0, 0});
    TDatixSensForm form(*node, *rec, button);
    Show(form);
    EXPECT_EQ(form.MsgIDOnCombo->currentText(), "(9) - (no template)");
    EXPECT_EQ(form.MsgIDOffCombo->currentText(), "(12) - (no template)");
    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(rec->Data()[9], 9);
    EXPECT_EQ(rec->Data()[13], 12);

    // The same rule for a variable: 7 lies beyond the two the node defines, is shown as not
    // defined and survives OK.
    TTOLKTxRec* var = Link(*node, {0x84, 0, 0, 0xFF, 0xFF, 0, 1, 7});
    TDatixSensForm second(*node, *var, button);
    Show(second);
    EXPECT_EQ(second.ValueIndexCombo->currentText(), "(7) - (not defined)");
    second.OKButton->click();
    EXPECT_EQ(var->Data()[15], 7);
}

TEST_F(DatixSensFormTest, OutputStaysCheckedAndCancelOrARefusalWritesNothing) {
    auto node = Node();
    TTOLKTxRec* rec = Link(*node, {0x84, 1, 0, 0xFF, 0xFF, 0, 5, 1});
    const std::vector<uint8_t> before = Bytes(*rec);
    TDatixSensForm form(*node, *rec, button);
    Show(form);
    // A click would normally clear a checked box. The link needs an output, so the only one is
    // checked again and OK stays available.
    form.CurReleBox[0]->click();
    EXPECT_TRUE(form.CurReleBox[0]->isChecked());
    EXPECT_TRUE(form.OKButton->isEnabled());
    Type(form, "99");
    // Set only after the form has opened, so that the refusal meets OK and not the opening.
    tx->Refuse = true;
    form.OKButton->click();
    EXPECT_TRUE(form.isVisible());
    // OK is switched off after a refusal, the dialog stays open, and the typed 99 has not reached
    // the record.
    EXPECT_FALSE(form.OKButton->isEnabled());
    EXPECT_EQ(Bytes(*rec), before);
    form.CancelButton->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(Bytes(*rec), before);
    // One free in total: the refused OK and the Cancel after it must not release the transmitter
    // twice.
    EXPECT_EQ(tx->freed, 1);
}

TEST_F(DatixSensFormTest, ADataChannelLinksEditOpensThisDialog) {
    RegisterDatixSensForm(Ctx().settingsDialogs);
    auto node = Node();
    TTOLKTxRec* rec = Link(*node);
    // SensEdit returns only when the dialog is closed, so the work to do inside it has to be set
    // up before the call. The form is not opened through Show here, hence the timer is stopped in
    // the callback.
    WhenTheDialogOpens<TDatixSensForm>([this](TDatixSensForm& form) {
        form.ActionIconsTimer->stop();
        EXPECT_EQ(tx->built, 1);
        form.OKButton->click();
    });
    EXPECT_EQ(node->SensEdit(rec, button), mrOk);
    EXPECT_EQ(rec->State, trsEDIT);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
