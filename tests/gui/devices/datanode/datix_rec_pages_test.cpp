// The variables, template and configuration-record pages of the data node's setup dialog,
// offscreen: what they offer, that adding, deleting and cloning keep the numbers the device
// addresses templates and variables by, the raw editor's protections, and OK.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>
#include <array>

#include <string>
#include <vector>

#include "core/devices/datanode/datix_cfg_mem.h"
#include "core/devices/datanode/datix_msg_templates.h"
#include "core/devices/datanode/datix_var_values.h"
#include "core/devices/datanode/datix_variable.h"
#include "core/model/language.h"
#include "core/model/memory_image.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "gui/common/combo_data.h"
#include "gui/devices/datanode/datix_cfg_rec_page.h"
#include "gui/devices/datanode/datix_msg_edit_form.h"
#include "gui/devices/datanode/datix_msg_page.h"
#include "gui/devices/datanode/datix_setup_form.h"
#include "gui/devices/datanode/datix_var_page.h"
#include "gui/devices/datanode/datix_var_setup_form.h"
#include "gui/setup/cfg_rec_raw_panel.h"
#include "tests/core/devices/datanode/datix_setup_fixture.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Sets capacity byte i (MaxTxMsg, MaxRxMsg, MaxVar, MaxFrameLen, MaxParam, MaxVarLen) in the node.
void SetCapacity(TTOLKElement& node, int i, uint8_t value) {
    // The whole configuration is decoded into a list, one header byte of the first capacity record
    // is changed, and the list is encoded back over the node's memory. Tests call this before they
    // build the dialog, because the dialog edits a decoded list of its own and would not see a
    // later change to the node.
    Head list;
    TTOLKCfgRecord::DeCodeCfgMem(list, &node, kDatixCfgBaseAddr);
    TTOLKCfgRecord::GetRecOfIndex(list, kDatixRecCapacity, 1)->SetHeaderData(i, value);
    // A failed ASSERT in a helper returns from the helper, not from the test. If encoding fails,
    // the test is marked failed but runs on with the old capacity.
    ASSERT_GT(TTOLKCfgRecord::EnCodeCfgMem(list, &node, kDatixCfgBaseAddr), 0);
}

// Types, numbers and stored bytes of every record, in the order of the list; the markers,
// which encoding writes anew, left out.
std::vector<std::string> Numbered(const Head& list) {
    std::vector<std::string> out;
    // Counts per record type, indexed by the type itself, so the types reaching the increment have
    // to lie in 0 to 7. Markers are skipped before that point.
    std::array<int, 8> counts{};
    for (const TTOLKCfgRecord* r = list.get(); r; r = r->Next()) {
        const int type = r->GetRecType();
        if (type == TTOLKCfgRecord::kMarkerType) continue;
        const Bytes bytes = r->StoredBytes();
        // The increment comes before the number is used, so numbering starts at 1 within each
        // type, as GetRecOfIndex counts. The second variable record, type 3, gives "3/2:" followed
        // by its stored bytes. With the number inside the string, two records of one type that
        // change places give different strings.
        out.push_back(std::to_string(type) + "/" + std::to_string(++counts[static_cast<size_t>(type)]) + ":" +
                      std::string(bytes.begin(), bytes.end()));
    }
    return out;
}

// Fixture for the dialog tests: it puts language, code page and message log into a known state
// before each test and offers helpers that work the widgets the way a user would.
class DatixRecPages : public ::testing::Test {
protected:
    // The code page decides which bytes a variable name is stored as, so the Czech name test
    // depends on it. Clearing the log keeps messages of an earlier test from being counted in this
    // one.
    void SetUp() override {
        LoadEnglishWith("");
        Ctx().ansiCodePage = "windows-1250";
        TestCtx().messages->shown.clear();
    }

    // Returns the messages logged since the last call and empties the log, so a test that calls it
    // after each step sees just what that step said.
    static std::vector<std::string> Shown() {
        std::vector<std::string> texts;
        for (const MessageRequest& m : TestCtx().messages->shown) texts.push_back(m.text);
        TestCtx().messages->shown.clear();
        return texts;
    }

    // The tab text is looked up by the page's current index. A widget that is not in the tab
    // control gives index -1 and an empty text, so a wrong page fails the comparison and does not
    // crash.
    static QString Tab(TDatixSetupForm& form, QWidget* page) {
        return form.PageControl->tabText(form.PageControl->indexOf(page));
    }

    // The template is picked by the key stored with the combo item, not by its position, so the
    // order of the list can change without breaking the callers. click() does nothing on a
    // disabled button: once the page is at its capacity, this adds no template and reports
    // nothing.
    static void AddTemplate(TDatixMsgPage& page, int key) {
        page.TemplateCombo->setCurrentIndex(ComboSelectData(page.TemplateCombo, key));
        page.AddBtn->click();
    }

    // The raw editor's field edited as a user types, then left.
    static void EditRaw(QLineEdit* edit, const QString& text) {
        // setText emits neither textEdited nor editingFinished, so both are emitted by hand, in
        // the order a user's typing and leaving the field would cause them.
        edit->setText(text);
        emit edit->textEdited(text);
        emit edit->editingFinished();
    }
};

}  // namespace

// Checks the first state of the pages: tab counts, grid texts and the offered types and templates,
// then the extra page that advanced mode brings.
TEST_F(DatixRecPages, PagesShowTheListWithTheirCounts) {
    auto node = DatixSetupNode();
    DatixSetVariables(*node, {kDatixVarINT32, kDatixVarFLOAT});
    TDatixSetupForm form(nullptr, *node, false, 0);
    form.show();
    EXPECT_EQ(Tab(form, form.VarPage), "Variables (2)");
    EXPECT_EQ(Tab(form, form.TxMsgPage), "Transmit templates (1)");
    EXPECT_EQ(Tab(form, form.RxMsgPage), "Receive templates (1)");
    // The page is in the tab control from the start and merely hidden. SetAdvanced(true) below
    // makes it visible.
    EXPECT_FALSE(form.PageControl->isTabVisible(form.PageControl->indexOf(form.CfgRecPage)));

    TDatixVarPage& vars = *form.VarPage;
    EXPECT_EQ(vars.VarCountEdit->text(), "2");
    ASSERT_EQ(vars.VarGrid->rowCount(), 2);
    EXPECT_EQ(vars.VarGrid->item(1, 0)->text(), "2");
    EXPECT_EQ(vars.VarGrid->item(1, 1)->text(), "FLOAT (real number)");
    EXPECT_EQ(vars.VarGrid->item(1, 3)->text(), "var2");
    EXPECT_EQ(vars.VarGrid->horizontalHeaderItem(2)->text(), "Power-on / minimum / maximum");
    EXPECT_EQ(ComboSelectedData(vars.VarTypeDefCombo), kDatixVarFLOAT) << "the type of the last variable";

    TDatixMsgPage& tx = *form.TxMsgPage;
    EXPECT_EQ(tx.TemplateCombo->count(), 12);
    EXPECT_EQ(tx.TemplateCombo->itemText(1), "Hello World!");
    EXPECT_EQ(form.RxMsgPage->TemplateCombo->count(), 3);
    EXPECT_EQ(tx.MsgGrid->item(0, 1)->text(), "Enabled");
    EXPECT_EQ(tx.MsgGrid->item(0, 2)->text(), "b");
    // The node built here has room for two transmit templates and holds one, so a further one may
    // be added.
    EXPECT_TRUE(tx.AddBtn->isEnabled()) << "one of two templates";

    form.SetAdvanced(true);
    EXPECT_TRUE(form.PageControl->isTabVisible(form.PageControl->indexOf(form.CfgRecPage)));
    // Each page is made current before its picture is taken, since the tab control paints just the
    // current page.
    form.PageControl->setCurrentWidget(form.VarPage);
    CheckPicture(form, "datix_var_page.png");
    form.PageControl->setCurrentWidget(form.TxMsgPage);
    CheckPicture(form, "datix_tx_msg_page.png");
    form.PageControl->setCurrentWidget(form.CfgRecPage);
    CheckPicture(form, "datix_cfg_rec_page.png");
    // Checked last so that it covers advanced mode and the page switches too: refilling the
    // widgets must not count as an edit, or the dialog would mark an untouched node as changed.
    EXPECT_FALSE(form.State.ChangeCfgMem) << "showing changes nothing";
}

// A page is hidden when the capacity it depends on is zero. The transmit page, whose capacity is
// left alone, stays visible and shows that the two zeros act separately.
TEST_F(DatixRecPages, PagesTheNodeCannotUseAreHidden) {
    auto node = DatixSetupNode();
    SetCapacity(*node, 5, 0);  // MaxVarLen 0: no variables
    SetCapacity(*node, 1, 0);  // MaxRxMsg 0
    TDatixSetupForm form(nullptr, *node, false, 0);
    form.show();
    EXPECT_FALSE(form.PageControl->isTabVisible(form.PageControl->indexOf(form.VarPage)));
    EXPECT_TRUE(form.PageControl->isTabVisible(form.PageControl->indexOf(form.TxMsgPage)));
    EXPECT_FALSE(form.PageControl->isTabVisible(form.PageControl->indexOf(form.RxMsgPage)));
    // Advanced mode reveals the raw page, but it must not bring back a page that the node's
    // capacity rules out.
    form.SetAdvanced(true);
    EXPECT_FALSE(form.PageControl->isTabVisible(form.PageControl->indexOf(form.VarPage)));
}

TEST_F(DatixRecPages, TwoByteVariablesOfferMsgidAndShortTexts) {
    auto node = DatixSetupNode();
    SetCapacity(*node, 5, 2);
    TDatixSetupForm form(nullptr, *node, false, 0);
    std::vector<int> offered;
    for (int i = 0; i < form.VarPage->VarTypeDefCombo->count(); ++i)
        offered.push_back(ComboItemData(form.VarPage->VarTypeDefCombo, i));
    // The comparison covers the order as well as the content, so MSGID has to come first. INT32,
    // which needs four bytes, is absent at a maximum length of two.
    EXPECT_EQ(offered, (std::vector<int>{kDatixVarMSGID, 1, 2}));
    // The form is never shown in this test, so isVisible() would be false for any child.
    // isVisibleTo(&form) asks whether the combo would appear if the form did, and so detects that
    // the combo itself is hidden.
    EXPECT_FALSE(form.VarPage->VarTypeDefCombo->isVisibleTo(&form));
}

// Starts with four variables and room for five, so a single press of "+" reaches the limit and
// both sides of it can be tested.
TEST_F(DatixRecPages, PlusAddsTheNextVariableOfTheLastTypeAndOpensTheEditor) {
    auto node = DatixSetupNode();
    SetCapacity(*node, 2, 5);  // MaxVar 5
    DatixSetVariables(*node, {kDatixVarINT32, kDatixVarUINT32, kDatixVarMSGID, kDatixVarFLOAT});
    TDatixSetupForm form(nullptr, *node, false, 0);
    form.show();
    TDatixVarPage& vars = *form.VarPage;
    form.PageControl->setCurrentWidget(&vars);
    int opened = 0;
    // RunVarEditor stands in for the modal run of the editor, which would otherwise block the
    // test. The dialog treats the returned value as the editor's result.
    vars.RunVarEditor = [&](TDatixVarSetupForm& editor) {
        ++opened;
        // The new record is already in the dialog's list when its editor opens, and the editor
        // works on that very record. This is why rejecting the editor below does not take the
        // variable away again.
        EXPECT_EQ(editor.VarRec, TTOLKCfgRecord::GetRecOfIndex(form.State.CfgRec, kDatixRecVariable, 5));
        EXPECT_EQ(editor.MaxVarLen, 16);
        EXPECT_EQ(editor.DeviceFw, 0x0118);
        // Item i stands for message i - 1: item 0 is message -1, item 2 is message 1 and item 256
        // is message 255.
        EXPECT_EQ(editor.EnumCombo->count(), 257) << "messages -1 to 255";
        EXPECT_EQ(editor.EnumCombo->itemText(2), "1 -  [b]") << "transmit template 1";
        EXPECT_EQ(editor.EnumCombo->itemText(3), "2 - (no template)");
        // Message 3 lies beyond the two transmit templates this node has room for, so it shows the
        // bare number. Message 2 is within the room but has no template, and says so.
        EXPECT_EQ(editor.EnumCombo->itemText(4), "3");
        return static_cast<int>(QDialog::Rejected);
    };
    vars.VarPlusBtn->click();
    EXPECT_EQ(opened, 1);
    TTOLKCfgRecord* fifth = TTOLKCfgRecord::GetRecOfIndex(form.State.CfgRec, kDatixRecVariable, 5);
    ASSERT_NE(fifth, nullptr);
    // The type follows variable 4, the last one, and not the more frequent integer types before
    // it.
    EXPECT_EQ(DatixVarTypeOf(*fifth), kDatixVarFLOAT);
    EXPECT_FALSE(fifth->IsDisabled());
    EXPECT_TRUE(form.State.ChangeCfgMem);
    EXPECT_EQ(vars.VarCountEdit->text(), "5");
    EXPECT_EQ(vars.VarGrid->currentRow(), 4);
    EXPECT_EQ(Tab(form, &vars), "Variables (5)");

    // At MaxVar "+" does nothing.
    EXPECT_FALSE(vars.VarPlusBtn->isEnabled());
    // Emitting the signal reaches the handler even though the button is disabled, which click()
    // would not. The handler therefore has to check the limit itself and must not rely on the
    // button's state.
    emit vars.VarPlusBtn->clicked();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(TTOLKCfgRecord::GetRecOfIndex(form.State.CfgRec, kDatixRecVariable, 6), nullptr);

    // "-" takes the last one off again.
    vars.VarMinusBtn->click();
    EXPECT_EQ(vars.VarCountEdit->text(), "4");
    // The selection moves to the new last row, row 3 for variable 4, so it never points past the
    // end of the grid.
    EXPECT_EQ(vars.VarGrid->currentRow(), 3);
}

// An accepted editor is not enough to mark the memory as changed: the stored bytes have to differ.
TEST_F(DatixRecPages, AnEditorClosedByOkWithoutAChangeLeavesTheNodeUnchanged) {
    auto node = DatixSetupNode();
    DatixSetVariables(*node, {kDatixVarUINT32});
    TDatixSetupForm form(nullptr, *node, false, 0);
    form.show();
    TDatixVarPage& vars = *form.VarPage;
    vars.RunVarEditor = [](TDatixVarSetupForm& editor) {
        // The editor is shown without a modal loop. Its OK button then runs the real checks and
        // sets the result that is handed back to the page.
        editor.show();
        editor.OKButton->click();
        return editor.result();
    };
    // Cleared here so that the check at the end speaks of this one edit and nothing earlier.
    form.State.ChangeCfgMem = false;
    emit vars.VarGrid->cellDoubleClicked(0, 0);
    EXPECT_FALSE(form.State.ChangeCfgMem) << "no byte of the variable changed";
}

TEST_F(DatixRecPages, CzechVariableNameIsShownAndStoredInTheCodePage) {
    auto node = DatixSetupNode();
    DatixSetVariables(*node, {kDatixVarINT32});
    TDatixSetupForm form(nullptr, *node, false, 0);
    form.show();
    TDatixVarPage& vars = *form.VarPage;
    vars.RunVarEditor = [](TDatixVarSetupForm& editor) {
        editor.show();
        editor.NameEdit->setText(QStringLiteral("Teplota kotlíku"));
        editor.OKButton->click();
        return editor.result();
    };
    form.State.ChangeCfgMem = false;
    emit vars.VarGrid->cellDoubleClicked(0, 0);
    EXPECT_TRUE(form.State.ChangeCfgMem);
    EXPECT_EQ(vars.VarGrid->item(0, 3)->text(), QStringLiteral("Teplota kotlíku"));
    // Until OK the new name lives in the dialog's list. The node's memory receives it here, so the
    // search below has to come after this click.
    form.OKButton->click();
    ASSERT_EQ(form.result(), QDialog::Accepted);
    // Read from the node's memory and not from the dialog's list, which proves that the name went
    // through encoding.
    const Head stored = TTOLKCfgRecord::SearchCfgRec(node.get(), kDatixCfgBaseAddr, kDatixRecVariable, 1);
    ASSERT_NE(stored, nullptr);
    const std::string bytes(stored->iData.begin(), stored->iData.end());
    // The hex escape ends at "k", which is no hex digit, so the literal holds the single byte
    // 0xED. In UTF-8 the same letter would take two bytes, 0xC3 0xAD, and the search would fail.
    EXPECT_NE(bytes.find("kotl\xEDku"), std::string::npos) << "í is 0xED in windows-1250";
}

// A template's number is its position among the records of its type, so removing one from the
// middle would renumber those behind it. The test walks through the three cases: delete in the
// middle, clone into the gap, delete at the end.
TEST_F(DatixRecPages, DeletingAndCloningTemplatesKeepTheirNumbers) {
    auto node = DatixSetupNode();
    SetCapacity(*node, 0, 4);  // MaxTxMsg 4
    TDatixSetupForm form(nullptr, *node, false, 0);
    form.show();
    TDatixMsgPage& tx = *form.TxMsgPage;
    AddTemplate(tx, kDatixMsgTemplateHello);
    AddTemplate(tx, kDatixMsgTemplateEpson);
    ASSERT_EQ(tx.MsgGrid->rowCount(), 3);
    EXPECT_EQ(Tab(form, &tx), "Transmit templates (3)");
    EXPECT_EQ(tx.MsgGrid->currentRow(), 2) << "the new template is selected";
    EXPECT_TRUE(Shown().empty());

    // The record pointers are kept across the following steps to show that the same objects stay
    // in their rows, not just records with equal content.
    TTOLKCfgRecord* second = tx.MsgOfRow(1);
    EXPECT_EQ(std::string(second->iData.begin(), second->iData.end()), "Hello World!");
    TTOLKCfgRecord* third = tx.MsgOfRow(2);

    tx.MsgGrid->setCurrentCell(1, 0);
    tx.DelBtn->click();
    ASSERT_EQ(tx.MsgGrid->rowCount(), 3) << "template 3 keeps its number";
    EXPECT_EQ(tx.MsgOfRow(1), second);
    // Deleting in the middle empties the record to length 2 and disables it instead of taking it
    // out of the list. Template 3 thus stays number 3.
    EXPECT_EQ(second->iRecLen, 2);
    EXPECT_TRUE(second->IsDisabled());
    EXPECT_EQ(tx.MsgGrid->item(1, 1)->text(), "Disabled");
    EXPECT_EQ(tx.MsgOfRow(2), third);

    tx.MsgGrid->setCurrentCell(0, 0);
    ASSERT_TRUE(tx.CloneBtn->isEnabled());
    tx.CloneBtn->click();
    // The clone of template 1 goes into the emptied number 2 before any new number is used, so the
    // list stays at three although there would be room for a fourth.
    EXPECT_EQ(tx.MsgOfRow(1), second) << "the gap is reused";
    EXPECT_EQ(second->StoredBytes(), tx.MsgOfRow(0)->StoredBytes());
    EXPECT_EQ(tx.MsgGrid->currentRow(), 1);
    EXPECT_EQ(tx.MsgGrid->rowCount(), 3);

    tx.MsgGrid->setCurrentCell(2, 0);
    tx.DelBtn->click();
    // No template follows number 3, so nothing would be renumbered and the record can really go.
    EXPECT_EQ(tx.MsgGrid->rowCount(), 2) << "the last one leaves the list";
    EXPECT_EQ(Tab(form, &tx), "Transmit templates (2)");
    EXPECT_TRUE(form.State.ChangeCfgMem);
}

// The receive page offers the Hello template under the same key as the transmit page, but the
// record it creates has to carry the receive type.
TEST_F(DatixRecPages, ReceiveTemplatesComeFromTheReceiveSelector) {
    auto node = DatixSetupNode();
    SetCapacity(*node, 1, 3);  // MaxRxMsg 3
    TDatixSetupForm form(nullptr, *node, false, 0);
    form.show();
    TDatixMsgPage& rx = *form.RxMsgPage;
    EXPECT_EQ(rx.TemplateCombo->currentIndex(), 0) << "the empty template first";
    AddTemplate(rx, kDatixMsgTemplateHello);
    const TTOLKCfgRecord* added = rx.MsgOfRow(1);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetRecType(), kDatixRecRxMsg);
    EXPECT_EQ(std::string(added->iData.begin(), added->iData.end()), "Hello World!");
    rx.TemplateCombo->setCurrentIndex(0);
    rx.AddBtn->click();
    // The empty template yields a record of length 2, the same length a deleted template in the
    // middle of the list is left with.
    EXPECT_EQ(rx.MsgOfRow(2)->iRecLen, 2);
    // One template from the start and two added make three, which is MaxRxMsg. Cloning would need
    // a number as well, so both buttons are off.
    EXPECT_FALSE(rx.AddBtn->isEnabled());
    EXPECT_FALSE(rx.CloneBtn->isEnabled());
}

TEST_F(DatixRecPages, EditingATemplateOpensItsEditorAndDoubleClickAddsToAnEmptyList) {
    auto node = DatixSetupNode();
    TDatixSetupForm form(nullptr, *node, false, 0);
    form.show();
    TDatixMsgPage& tx = *form.TxMsgPage;
    TTOLKCfgRecord* first = tx.MsgOfRow(0);
    tx.RunMsgEditor = [&](TDatixMsgEditForm& editor) {
        // The editor gets the record of the list itself, so the note written below lands directly
        // in the dialog's data and the page has only to refresh its row.
        EXPECT_EQ(editor.MsgRec, first);
        EXPECT_EQ(editor.CfgRec, form.State.CfgRec.get());
        EXPECT_EQ(editor.Capacities.MaxTxMsg, 2);
        EXPECT_EQ(editor.Prvek, node.get());
        editor.MsgRec->Note = "Greeting";
        return static_cast<int>(QDialog::Accepted);
    };
    emit tx.MsgGrid->cellDoubleClicked(0, 2);
    EXPECT_TRUE(form.State.ChangeCfgMem);
    EXPECT_EQ(tx.MsgGrid->item(0, 3)->text(), "Greeting");

    tx.DelBtn->click();  // the only template
    // With no template left the grid still shows one row as a place to double-click. MsgOfRow
    // gives null for it, so callers have to test the result before using it.
    ASSERT_EQ(tx.MsgGrid->rowCount(), 1) << "one empty row";
    EXPECT_EQ(tx.MsgOfRow(0), nullptr);
    EXPECT_FALSE(tx.EditBtn->isEnabled());
    // The tab drops the count altogether when the list is empty and does not show "(0)".
    EXPECT_EQ(Tab(form, &tx), "Transmit templates");
    emit tx.MsgGrid->cellDoubleClicked(0, 0);
    EXPECT_NE(tx.MsgOfRow(0), nullptr) << "a double click on the empty row adds one";
}

// The editor opened from either template page refuses a hex text that does not read and keeps
// the dialog on it; Cancel then leaves the template, its row and the memory's change mark as
// they were (the template used to come back empty).
TEST_F(DatixRecPages, ATemplateEditedToAHexTextThatDoesNotReadStaysAsItWas) {
    auto node = DatixSetupNode();
    TDatixSetupForm form(nullptr, *node, false, 0);
    form.show();
    for (TDatixMsgPage* page : {form.TxMsgPage, form.RxMsgPage}) {
        const TTOLKCfgRecord* rec = page->MsgOfRow(0);
        ASSERT_NE(rec, nullptr);
        // A copy of the bytes, taken before the editor opens. Comparing with the record itself
        // later would compare it with itself.
        const std::vector<uint8_t> before = rec->StoredBytes();
        const QString content = page->MsgGrid->item(0, 2)->text();
        page->RunMsgEditor = [](TDatixMsgEditForm& editor) {
            editor.show();
            QLineEdit* hex = editor.TxMsgDataHEXEdit;
            // insert() passes through the field's validator as typing does, while setText() would
            // go round it. The three digits "abc" do not make up whole bytes.
            hex->setFocus();
            hex->selectAll();
            hex->del();
            hex->insert("abc");
            editor.OKButton->click();
            EXPECT_TRUE(editor.isVisible()) << "the editor stays on the field";
            EXPECT_EQ(hex->text(), "abc");
            editor.CancelButton->click();
            return editor.result();
        };
        emit page->MsgGrid->cellDoubleClicked(0, 2);
        const std::vector<std::string> said = Shown();
        // The log is emptied in each pass, so the count of one holds for each page separately: OK
        // complains once, and Cancel adds nothing.
        ASSERT_EQ(said.size(), 1u);
        // rfind with start 0 tests for a prefix without searching further. The rest of the message
        // is left open and printed if the check fails.
        EXPECT_EQ(said[0].rfind("Hexadecimal: \"abc\" cannot be read", 0), 0u) << said[0];
        EXPECT_EQ(page->MsgOfRow(0)->StoredBytes(), before);
        EXPECT_EQ(page->MsgGrid->item(0, 2)->text(), content);
        EXPECT_FALSE(form.State.ChangeCfgMem);
    }
}

TEST_F(DatixRecPages, RawEditorProtectsTheCapacityRecordAndKeepsHeadersInTheirBits) {
    auto node = DatixSetupNode();
    TDatixSetupForm form(nullptr, *node, false, 0);
    form.show();
    form.SetAdvanced(true);
    form.PageControl->setCurrentWidget(form.CfgRecPage);
    TCfgRecRawPanel& raw = *form.CfgRecPage->Panel;
    // As read: the capacity record, the start marker, a transmit and a receive template, a
    // variable and the end marker.
    ASSERT_EQ(raw.CfgRecGrid->rowCount(), 6);
    EXPECT_EQ(raw.CfgRecGrid->horizontalHeaderItem(1)->text(), "T/I");

    // The capacity record.
    raw.CfgRecGrid->setCurrentCell(0, 0);
    EXPECT_EQ(raw.CfgRecTypeEdit->text(), QString::fromUtf8("Typ 0 = DEFINE Pro PA pouze pro čtení (definice kompilace)"));
    EXPECT_FALSE(raw.CfgRecDisableBox->isEnabled());
    EXPECT_FALSE(raw.CfgRecToolClearBtn->isEnabled());
    EXPECT_FALSE(raw.CfgRecToolCutBtn->isEnabled());
    EXPECT_FALSE(raw.CfgRecHeaderHEXEdit->isEnabled());
    // The buttons are disabled, so the signals are emitted directly to show that the handlers
    // themselves refuse the capacity record. The row count and the change mark stay as they were.
    emit raw.CfgRecToolCutBtn->clicked();
    emit raw.CfgRecToolClearBtn->clicked();
    EXPECT_EQ(raw.CfgRecGrid->rowCount(), 6);
    EXPECT_FALSE(form.State.ChangeCfgMem);

    // 15 header bytes typed: 14 are kept, so the header length is 15 and the type stays.
    raw.CfgRecGrid->setCurrentCell(2, 0);
    TTOLKCfgRecord* tx = TTOLKCfgRecord::GetRecOfIndex(form.State.CfgRec, kDatixRecTxMsg, 1);
    ASSERT_EQ(raw.CfgRecIndexEdit->text(), "1");
    EditRaw(raw.CfgRecHeaderHEXEdit, "01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F");
    // The header length counts one byte more than the header data: 14 + 1 = 15.
    EXPECT_EQ(tx->GetHeaderLen(), 15);
    EXPECT_EQ(tx->GetRecType(), kDatixRecTxMsg);
    // Header data is indexed from 0, so index 13 is the fourteenth byte typed, 0E. The fifteenth,
    // 0F, was dropped.
    EXPECT_EQ(tx->GetHeaderData(13, -1), 0x0E);
    EXPECT_TRUE(form.State.ChangeCfgMem);
    EXPECT_EQ(form.TxMsgPage->MsgOfRow(0), tx);
    // The byte left out is said once, naming the edit, before the page is left.
    form.PageControl->setCurrentWidget(form.TxMsgPage);
    // The first attempt to leave is turned back and the raw page stays current, so the user sees
    // which field was shortened. The message is said once, so the switch further down goes
    // through.
    EXPECT_EQ(form.PageControl->currentWidget(), form.CfgRecPage);
    EXPECT_EQ(Shown(),
              std::vector<std::string>{"Header [HEX]: A header holds at most 14 bytes: the first 14 were kept."});

    // A zero byte in the data makes the text edit read only.
    EditRaw(raw.CfgRecDataHEXEdit, "41 00 42");
    // 41 and 42 are "A" and "B"; the zero byte has no character and appears as "_". If this text
    // could be edited, the placeholder might be stored in place of the zero.
    EXPECT_EQ(raw.CfgRecDataTXTEdit->text(), "A_B");
    EXPECT_TRUE(raw.CfgRecDataTXTEdit->isReadOnly());
    EditRaw(raw.CfgRecDataHEXEdit, "41 42");
    EXPECT_FALSE(raw.CfgRecDataTXTEdit->isReadOnly());

    // The disabled box applies at once.
    raw.CfgRecDisableBox->click();
    EXPECT_TRUE(tx->IsDisabled());
    EXPECT_EQ(form.TxMsgPage->MsgGrid->item(0, 1)->text(), "Enabled") << "the hidden page is refreshed when shown";
    form.PageControl->setCurrentWidget(form.TxMsgPage);
    EXPECT_EQ(form.TxMsgPage->MsgGrid->item(0, 1)->text(), "Disabled");

    // Adding a raw record counts on the list pages.
    form.PageControl->setCurrentWidget(form.CfgRecPage);
    // setCurrentIndex does not emit activated, which is the signal for a user's choice, so it is
    // emitted separately.
    raw.CfgRecToolAddCombo->setCurrentIndex(4);
    emit raw.CfgRecToolAddCombo->activated(4);
    // The combo falls back to its first item after each use, which leaves it ready for the next
    // choice.
    EXPECT_EQ(raw.CfgRecToolAddCombo->currentIndex(), 0);
    EXPECT_EQ(raw.CfgRecTypeEdit->text(), QString::fromUtf8("Typ 3 = Definice vnitřních proměnných"));
    EXPECT_EQ(raw.CfgRecIndexEdit->text(), "2");
    // The tab's count follows at once, from one variable to two, even though the page itself is
    // hidden. The grid of a hidden page waits until it is shown, as seen above with the disabled
    // box.
    EXPECT_EQ(Tab(form, form.VarPage), "Variables (2)");
}

// A raw header that does not read keeps the dialog on its edit at OK; the record keeps its bytes
// and nothing is written.
TEST_F(DatixRecPages, RawHeaderThatDoesNotReadKeepsTheDialogAndTheRecord) {
    auto node = DatixSetupNode();
    // A copy of the node's memory from before the dialog exists, to be compared byte for byte
    // after the refused OK.
    const std::vector<uint8_t> memory = node->MemConfig.Mem;
    TDatixSetupForm form(nullptr, *node, false, 0);
    form.show();
    form.SetAdvanced(true);
    form.PageControl->setCurrentWidget(form.CfgRecPage);
    TCfgRecRawPanel& raw = *form.CfgRecPage->Panel;
    raw.CfgRecGrid->setCurrentCell(2, 0);
    TTOLKCfgRecord* tx = TTOLKCfgRecord::GetRecOfIndex(form.State.CfgRec, kDatixRecTxMsg, 1);
    const std::vector<uint8_t> held = tx->StoredBytes();
    EditRaw(raw.CfgRecHeaderHEXEdit, "abc");
    EXPECT_EQ(tx->StoredBytes(), held);
    form.OKButton->click();
    EXPECT_TRUE(form.isVisible());
    const std::vector<std::string> said = Shown();
    // The log was not emptied between the edit and OK, so this counts the messages of both: the
    // bad text is reported once in all.
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].rfind("Header [HEX]: \"abc\" cannot be read", 0), 0u) << said[0];
    // The unreadable text stays in the field for the user to correct and is not replaced by the
    // record's old header.
    EXPECT_EQ(raw.CfgRecHeaderHEXEdit->text(), "abc");
    EXPECT_EQ(tx->StoredBytes(), held);
    EXPECT_FALSE(form.State.ChangeCfgMem);
    EXPECT_EQ(node->MemConfig.Mem, memory);
}

// Builds a list with added variables and a gap among the templates, writes it with OK, and
// compares the numbering before and after the round trip through the node's memory.
TEST_F(DatixRecPages, OkWritesWhatEncodingAndDecodingNumberAlike) {
    auto node = DatixSetupNode();
    SetCapacity(*node, 0, 4);
    SetCapacity(*node, 2, 6);
    TDatixSetupForm form(nullptr, *node, false, 0);
    form.show();
    // Rejecting every editor keeps the test from blocking. The variables stay in the list all the
    // same, so two presses turn one variable into three.
    form.VarPage->RunVarEditor = [](TDatixVarSetupForm&) { return static_cast<int>(QDialog::Rejected); };
    form.VarPage->VarPlusBtn->click();
    form.VarPage->VarPlusBtn->click();
    TDatixMsgPage& tx = *form.TxMsgPage;
    AddTemplate(tx, kDatixMsgTemplateHello);
    AddTemplate(tx, kDatixMsgTemplateNec);
    tx.MsgGrid->setCurrentCell(1, 0);
    // Template 2 of three is deleted, which leaves an emptied, disabled record between two used
    // ones. Encoding must not drop it, or template 3 would come back as number 2.
    tx.DelBtn->click();
    // Taken before OK, from the list the dialog holds, as the reference for what is later decoded
    // from the node.
    const std::vector<std::string> before = Numbered(form.State.CfgRec);

    form.OKButton->click();
    ASSERT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(node->MemConfig.State, msChange);
    Head decoded;
    TTOLKCfgRecord::DeCodeCfgMem(decoded, node.get(), kDatixCfgBaseAddr);
    // Encoding writes the records type by type; within a type the order, and so every
    // number, is the list's.
    std::vector<std::string> sortedBefore = before, after = Numbered(decoded);
    // Sorting removes the order between types, which encoding may change. A swap within a type
    // would still show, because each string carries its record's number.
    std::sort(sortedBefore.begin(), sortedBefore.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, sortedBefore);

    // Reopened, the pages show the same numbering.
    TDatixSetupForm again(nullptr, *node, false, 0);
    EXPECT_EQ(Tab(again, again.VarPage), "Variables (3)");
    EXPECT_EQ(Tab(again, again.TxMsgPage), "Transmit templates (3)");
    EXPECT_TRUE(again.TxMsgPage->MsgOfRow(1)->IsDisabled());
    // Row 2 still holds the template that was added last, so the gap before it survived both
    // writing and reading.
    EXPECT_EQ(again.TxMsgPage->MsgGrid->item(2, 2)->text(), "03 94 00 00 00 97");
}

TEST_F(DatixRecPages, ListThatDoesNotFitShowsTheGaugeFullAndOkKeepsTheDialog) {
    // The second argument sets the size of the configuration memory to 40 bytes, which the gauge's
    // maximum confirms below.
    auto node = DatixSetupNode({}, 40);
    SetCapacity(*node, 0, 4);
    TDatixSetupForm form(nullptr, *node, false, 0);
    form.show();
    form.SetAdvanced(true);
    const QProgressBar* gauge = form.CfgRecPage->Panel->CfgRecSizeGauge;
    EXPECT_EQ(gauge->maximum(), 40);
    EXPECT_LT(gauge->value(), 40);
    AddTemplate(*form.TxMsgPage, kDatixMsgTemplateHello);
    // The text "Hello World!" alone adds 12 bytes and the list no longer fits. The gauge and the
    // used size in the debug grid both stop at 40 and do not show the larger need.
    EXPECT_EQ(gauge->value(), 40);
    EXPECT_EQ(form.DebugGrid->item(7, 0)->text(), "CfgMemUsed");
    EXPECT_EQ(form.DebugGrid->item(7, 1)->text(), "40 B");
    // Copied just before OK, so the final comparison shows that a list that does not fit leaves
    // the memory whole and is not written in part.
    const Bytes config = node->MemConfig.Mem;
    form.OKButton->click();
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_TRUE(form.isVisible());
    // The expected text is fetched by its key, so rewording the message does not break the test.
    EXPECT_EQ(Shown(), std::vector<std::string>{LngText(nullptr, "DATIX/Setup/CfgMemFull")});
    EXPECT_EQ(node->MemConfig.Mem, config);
}

TEST_F(DatixRecPages, ATemplateThatCannotBeBuiltIsSaidAndStays) {
    auto node = DatixSetupNode();
    SetCapacity(*node, 0, 4);
    TDatixSetupForm form(nullptr, *node, false, 0);
    form.show();
    TDatixMsgPage& tx = *form.TxMsgPage;
    // An item whose text lost its bytes part.
    tx.TemplateCombo->addItem(QStringLiteral("broken"), 4711);
    // The item just added is the last one, so count - 1 selects it.
    tx.TemplateCombo->setCurrentIndex(tx.TemplateCombo->count() - 1);
    tx.AddBtn->click();
    EXPECT_EQ(Shown(), std::vector<std::string>{"Wizard Error!!!"});
    // The record is added to the list before its content is built. When building fails, the error
    // is shown and the count has still gone from one to two.
    ASSERT_EQ(tx.MsgGrid->rowCount(), 2);
    EXPECT_EQ(tx.MsgOfRow(1)->iRecLen, 2) << "the empty record stays";
}

}  // namespace VORNA_UNITY_ID
