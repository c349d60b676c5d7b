/*
 * Drives the variable editor with clicks and synthetic key presses and compares the bytes that end
 * up in the configuration record. Store fills the fixture's single record, Open hands it to a
 * form, and the test then works on the form's controls. The form keeps its changes in a working
 * copy, readable through Work(), and the record changes only when OK accepts them. Store therefore
 * has to come before Open, and a record left undefined is a case of its own.
 */
#include "gui/devices/datanode/datix_var_setup_form.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <bit>
#include <memory>
#include <string>
#include <vector>

#include "core/devices/datanode/datix_cfg_mem.h"
#include "core/devices/datanode/datix_var_values.h"
#include "core/model/cfg_record.h"
#include "core/model/language.h"
#include "core/model/program_context.h"
#include "gui/common/combo_data.h"
#include "tests/support/source_paths.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

// Values are kept as 32-bit patterns whatever their type, so a float is compared by its bits:
// 10.0f is 0x41200000.
uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

// Sends one key press per character straight to the widget. The key code is 0 because a line edit
// inserts the event's text; sendEvent delivers at once, so the text is there on return.
void Type(QWidget* w, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

void Enter(QWidget* w) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

class VarSetupForm : public testing::Test {
protected:
    void SetUp() override {
        // The folder is set before the language file is loaded, as the file is looked for under
        // it.
        Ctx().programFolder = SourceDir();
        ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
        rec = TTOLKCfgRecord::AddRec(list, kDatixRecVariable, 100);
    }

    // Writes a variable through the editor's own data class, so the record starts in the form the
    // program itself stores. The type is set first because it brings its default values.
    // EnumChecked looks at e.List.Items, not at the argument, which has already been moved from.
    void Store(int32_t type, const std::string& name, std::vector<uint32_t> entries = {}) {
        TDatixVarEdit e;
        e.SetType(type);
        e.Var.Name = name;
        e.List.Items = std::move(entries);
        e.EnumChecked = !e.List.Items.empty();
        ASSERT_TRUE(e.StoreTo(*rec, 300));
    }

    // Opens the editor as the variables page does, and makes it the active window.
    void Open(TDatixVarSetupForm& form, int32_t fw = 300) {
        form.VarRec = rec;
        form.DeviceFw = fw;
        form.MaxVarLen = 10;
        // The form does not fill this combo itself. Each entry carries its number as data,
        // starting at -1, so message 12 sits in row 13.
        for (int msg = -1; msg <= 255; ++msg)
            form.EnumCombo->addItem(QStringLiteral("msg %1").arg(msg), msg);
        form.show();
        // Focus is given only inside an active window, and several tests check hasFocus. The
        // events are then processed so that showing and focusing are finished on return.
        QApplication::setActiveWindow(&form);
        QApplication::processEvents();
    }

    // Pictures to look at, only where VORNA_PICTURES names a folder (never into the checkout).
    static void Save(QWidget& w, const char* name) {
        if (const char* folder = std::getenv("VORNA_PICTURES"))
            w.grab().save(QStringLiteral("%1/%2.png").arg(QString::fromLocal8Bit(folder), QString::fromUtf8(name)));
    }

    TTOLKCfgRecord::Head list;
    TTOLKCfgRecord* rec = nullptr;
};

}  // namespace

TEST_F(VarSetupForm, ANewTypeTakesItsDefaults) {
    Store(kDatixVarINT32, "Level");
    TDatixVarSetupForm form;
    Open(form);
    EXPECT_TRUE(form.VarNumBtns[2]->isChecked());
    EXPECT_FALSE(form.VarType0Btn->isVisible());
    EXPECT_TRUE(form.NameEdit->hasFocus());
    // The maximum of a fresh INT32 is the end of its range, 2147483647.
    EXPECT_EQ(form.Values[2].Edit->text(), "2147483647");
    Save(form, "datix_var_setup_int32");

    // Button 3 is FLOAT and button 2 INT32. Changing the type replaces the old maximum by the new
    // type's default, 10000, instead of converting it.
    form.VarNumBtns[3]->click();
    EXPECT_EQ(form.Work().Var.VarType, kDatixVarFLOAT);
    EXPECT_EQ(form.Work().Var.MaxValue, Bits(10000.0f));
    EXPECT_EQ(form.Values[2].Edit->text().toStdString(), DatixVarValue32ToText(Bits(10000.0f), kDatixVarFLOAT, false));
    // The tooltip shows the raw pattern: 10000.0 as a float is 0x461C4000.
    EXPECT_EQ(form.Values[2].Edit->toolTip(), "0x461C4000");
    // The preset equal to the value is disabled, the others carry their values.
    EXPECT_FALSE(form.Values[2].Presets[0]->isEnabled());
    EXPECT_TRUE(form.Values[2].Presets[1]->isEnabled());

    // Text types: the length combo shows, up to MaxVarLen.
    form.VarTypeStringsBtn->click();
    EXPECT_TRUE(form.VarLenCombo->isVisible());
    EXPECT_EQ(form.VarLenCombo->count(), 9);
    form.VarLenCombo->hidePopup();
    EXPECT_FALSE(form.Values[0].Group->isVisible());
    EXPECT_FALSE(form.VarTypeEnumBtn->isVisible());
    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // A text type without values needs just one header byte, while the name survives both type
    // changes.
    EXPECT_EQ(rec->iHeaderData, (Bytes{2}));
    EXPECT_EQ(rec->Note, "Level");
}

TEST_F(VarSetupForm, TypedValuesApplyWhenTheEditIsLeft) {
    Store(kDatixVarFLOAT, "Temp");
    TDatixVarSetupForm form;
    Open(form);
    QLineEdit* max = form.Values[2].Edit;
    max->setFocus();
    max->selectAll();
    // A leading # enters the raw pattern in hexadecimal, so this is 10.0 and not a decimal number.
    Type(max, "#41200000");
    // A running timer means the text is typed but not yet taken over; leaving the edit must stop
    // it and apply the value.
    EXPECT_TRUE(form.EditChangeTimer->isActive());
    form.Values[0].Edit->setFocus();  // leaving the edit applies it at once
    QApplication::processEvents();
    EXPECT_FALSE(form.EditChangeTimer->isActive());
    EXPECT_EQ(max->text().toStdString(), DatixVarValue32ToText(Bits(10.0f), kDatixVarFLOAT, false));
    EXPECT_EQ(form.Work().Var.MaxValue, Bits(10.0f));

    // A power-on value above the maximum turns its edit light red; Enter moves on.
    QLineEdit* init = form.Values[0].Edit;
    init->selectAll();
    Type(init, "50");
    Enter(init);
    EXPECT_TRUE(form.Values[1].Edit->hasFocus());
    EXPECT_EQ(init->palette().color(QPalette::Base), QColor(255, 192, 192));
    EXPECT_NE(max->palette().color(QPalette::Base), QColor(255, 192, 192));
    Save(form, "datix_var_setup_range");

    init->selectAll();
    Type(init, "5");
    // Calls the timer's handler directly, so the test need not wait for the pause. The power-on
    // value 5 is now below the maximum of 10.
    form.EditChangeTimerTimer();
    form.OKButton->click();
    ASSERT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(rec->GetHeaderLen(), 10);
    // The first byte is 0xBF, whose low five bits are 31 for FLOAT. The power-on value 5.0 (40 A0
    // 00 00) and the maximum 10.0 (41 20 00 00) follow, high byte first. That makes nine bytes,
    // and GetHeaderLen counts one more.
    EXPECT_EQ(rec->iHeaderData, (Bytes{0x9F | 0x20, 0x40, 0xA0, 0, 0, 0x41, 0x20, 0, 0}));
}

TEST_F(VarSetupForm, EnumerationEditing) {
    Store(kDatixVarINT32, "Mode", {1, 5, 9});
    TDatixVarSetupForm form;
    Open(form);
    ASSERT_TRUE(form.EnumGroup->isVisible());
    EXPECT_FALSE(form.Values[1].Group->isVisible());
    // Three entries and one extra row at the end, the insert position, which is never stored.
    ASSERT_EQ(form.EnumList->count(), 4);
    EXPECT_EQ(form.EnumList->item(3)->text(), "Insert");
    EXPECT_EQ(form.EnumList->currentRow(), 0);
    EXPECT_EQ(form.EnumValueEdit->text(), "1");

    // Insert before 5, type 3 and Enter: the next item is selected.
    form.EnumList->setCurrentRow(1);
    form.EnumInsertBtn->click();
    EXPECT_EQ(form.EnumList->item(1)->text(), "(choose a value)");
    Type(form.EnumValueEdit, "3");
    // The list is now 1, 3, 5, 9, with the selection moved on to 5.
    Enter(form.EnumValueEdit);
    EXPECT_EQ(form.EnumList->currentRow(), 2);
    // 9 moves up, 1 is deleted, 5 becomes the power-on value.
    form.EnumList->setCurrentRow(3);
    // Gives 1, 3, 5, 9 the order 1, 3, 9, 5, and the selection travels with the moved entry.
    // Deleting row 0 then leaves 3, 9, 5, so row 2 is the 5.
    form.EnumUpBtn->click();
    EXPECT_EQ(form.EnumList->currentRow(), 2);
    form.EnumList->setCurrentRow(0);
    form.EnumDeleteBtn->click();
    form.EnumList->setCurrentRow(2);
    form.EnumInitValBtn->click();
    EXPECT_EQ(form.EnumList->item(2)->text(), "5 (power-on)");
    // Double-click on the insert position adds the previous entry + 1.
    form.EnumList->setCurrentRow(3);
    // The signal is emitted by hand in place of a real double click. The entry before the insert
    // position is 5, so 6 is added.
    emit form.EnumList->itemDoubleClicked(form.EnumList->item(3));
    EXPECT_EQ(form.EnumList->item(3)->text(), "6");
    EXPECT_EQ(form.EnumList->currentRow(), 4);
    Save(form, "datix_var_setup_enum");

    form.OKButton->click();
    ASSERT_EQ(form.result(), QDialog::Accepted);
    // The header carries the power-on value 5 after the type byte.
    EXPECT_EQ(rec->iHeaderData, (Bytes{0x9E, 0, 0, 0, 5}));
    // The data start with the number of entries, 4, then 3, 9, 5, 6 in four bytes each in list
    // order, and end with the name.
    EXPECT_EQ(rec->iData, (Bytes{4, 0, 0, 0, 3, 0, 0, 0, 9, 0, 0, 0, 5, 0, 0, 0, 6, 'M', 'o', 'd', 'e'}));
}

TEST_F(VarSetupForm, MessageEntriesAndOldFirmware) {
    Store(kDatixVarMSGID, "Cmd", {2, 7});
    {
        TDatixVarSetupForm form;
        Open(form);
        EXPECT_TRUE(form.EnumCombo->isVisible());
        EXPECT_FALSE(form.EnumValueEdit->isVisible());
        EXPECT_EQ(form.EnumList->item(1)->text(), "msg 7");
        EXPECT_EQ(ComboSelectedData(form.EnumCombo), 2);
        // A message for the insert position appends it and moves on to a new one.
        form.EnumList->setCurrentRow(2);
        form.EnumCombo->setCurrentIndex(ComboSelectData(form.EnumCombo, 12));
        // Setting the index from code does not raise activated, which Qt sends for a user's
        // choice, so it is emitted here.
        emit form.EnumCombo->activated(form.EnumCombo->currentIndex());
        EXPECT_EQ(form.EnumList->count(), 4);
        EXPECT_EQ(form.EnumList->currentRow(), 3);
        Save(form, "datix_var_setup_msgid");
        form.OKButton->click();
        // Message entries take one byte each, unlike the four of an INT32: the count 3, then 2, 7,
        // 12 and the name.
        EXPECT_EQ(rec->iData, (Bytes{3, 2, 7, 12, 'C', 'm', 'd'}));
    }
    // Firmware 257 knows no enumerations: the box is hidden and the table is dropped.
    TDatixVarSetupForm form;
    Open(form, 257);
    EXPECT_FALSE(form.VarTypeEnumBtn->isVisible());
    EXPECT_FALSE(form.EnumGroup->isVisible());
    EXPECT_TRUE(form.Values[0].Group->isVisible());
    form.OKButton->click();
    // Opening and accepting is enough to lose the table; just the name remains of the data.
    EXPECT_EQ(rec->iData, (Bytes{'C', 'm', 'd'}));
}

// A typed value goes one way whatever takes it (the pause, leaving the edit, OK): a number beyond
// the type's range is kept at its nearer end, shown and said once naming the field; a text that is
// no number keeps the editor on its field, the value untouched, never the preset in its place.
TEST_F(VarSetupForm, ATypedValueIsTakenKeptAndSaidOrRefused) {
    struct TCase {
        int32_t Type;
        const char* Typed;
        bool LeaveFirst;     // the edit is left (the focus elsewhere) before OK
        const char* Shown;   // what the field shows after OK said it ("" refused)
        uint32_t Max;        // the maximum stored
    };
    // The first two cases differ only in whether the edit is left before OK. The long row of nines
    // is beyond 64 bits as well, so it must not wrap round while being read. For refused texts Max
    // is not looked at.
    const TCase cases[] = {
        {kDatixVarUINT32, "99999999999", false, "4294967295", UINT32_MAX},
        {kDatixVarUINT32, "99999999999", true, "4294967295", UINT32_MAX},
        {kDatixVarUINT32, "-5", true, "0", 0},
        {kDatixVarINT32, "99999999999999999999999", false, "2147483647", INT32_MAX},
        {kDatixVarUINT32, "abc", false, "", 0},
        {kDatixVarUINT32, "abc", true, "", 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Typed) + (c.LeaveFirst ? ", the edit left" : ", OK at once"));
        // The record is written anew for each case, so a maximum stored by the previous one cannot
        // leak in.
        Store(c.Type, "Meter");
        TDatixVarSetupForm form;
        Open(form);
        QLineEdit* max = form.Values[2].Edit;
        const uint32_t before = form.Work().Var.MaxValue;
        max->setFocus();
        max->selectAll();
        Type(max, c.Typed);
        if (c.LeaveFirst) form.NameEdit->setFocus();
        // Counted after the edit was left, so the one message expected below has to come from the
        // OK click in both variants.
        const size_t said = TestCtx().messages->shown.size();
        form.OKButton->click();
        ASSERT_FALSE(form.isHidden()) << "closed with no word";
        ASSERT_EQ(TestCtx().messages->shown.size(), said + 1);
        const std::string text = TestCtx().messages->shown.back().text;
        // Searching backwards from position 0 finds the text only at the very start, so this
        // demands that the message begins with the field's name.
        EXPECT_EQ(text.rfind("Maximum: ", 0), 0u) << "the message names the field: " << text;
        EXPECT_NE(text.find(std::string("\"") + c.Typed + "\""), std::string::npos) << text;
        if (*c.Shown == 0) {
            EXPECT_EQ(max->text(), c.Typed) << "the text that cannot be read stays";
            EXPECT_EQ(form.Work().Var.MaxValue, before) << "no preset in its place";
            // A second OK does not get past a text that is no number, while it does accept a value
            // already kept at the range's end. Cancel is then the way out.
            form.OKButton->click();
            EXPECT_FALSE(form.isHidden()) << "refused until typed anew";
            form.CancelButton->click();
            continue;
        }
        EXPECT_EQ(max->text(), c.Shown) << "the field shows what the message says";
        EXPECT_NE(text.find(std::string("it keeps ") + c.Shown), std::string::npos) << text;
        form.OKButton->click();
        EXPECT_EQ(form.result(), QDialog::Accepted) << "said once, the second OK takes it";
        EXPECT_EQ(TestCtx().messages->shown.size(), said + 1);
        // Read back from the record and not from the form, to show that the value kept and the
        // value stored agree.
        TDatixVarEdit stored = TDatixVarEdit::FromRecord(*rec);
        EXPECT_EQ(stored.Var.MaxValue, c.Max) << "the record stores what was said";
    }
}

TEST_F(VarSetupForm, CancelLeavesTheRecord) {
    Store(kDatixVarUINT32, "Count", {4});
    // The bytes are copied before the form opens; type, enumeration and name are then all changed,
    // so a write of any of them on Cancel would show.
    const std::vector<uint8_t> before = rec->StoredBytes();
    TDatixVarSetupForm form;
    Open(form);
    form.VarTypeEnumBtn->click();
    form.VarNumBtns[2]->click();
    form.NameEdit->setText("Other");
    form.CancelButton->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(rec->StoredBytes(), before);
    EXPECT_NE(rec->Note, "Other");
}

// Store is not called, so the record has no type yet and the form offers type zero, which it hides
// for a defined variable.
TEST_F(VarSetupForm, AnUndefinedRecordOffersTypeZeroAndALongNameIsCut) {
    TDatixVarSetupForm form;
    Open(form);
    EXPECT_TRUE(form.VarType0Btn->isVisible());
    EXPECT_TRUE(form.VarType0Btn->isChecked());
    // Without a type the focus starts on the type choice, not on the name as it does for a defined
    // variable.
    EXPECT_TRUE(form.VarTypeGroup->hasFocus());
    Save(form, "datix_var_setup_undefined");
    form.VarNumBtns[0]->click();
    form.NameEdit->setText(QString(300, 'x'));
    form.OKButton->click();
    ASSERT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(DatixVarTypeOf(*rec), kDatixVarUINT32);
    // The 300 characters exceed what a record can hold, so the name is cut to kMaxRecLen - 3 and
    // still accepted.
    EXPECT_EQ(rec->Note, std::string(static_cast<size_t>(TTOLKCfgRecord::kMaxRecLen - 3), 'x'));
}

}  // namespace VORNA_UNITY_ID
