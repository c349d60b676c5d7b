/*
 * Drives the configuration record dialog and its raw editor over a real list of records in memory,
 * then the port calls that open the dialog by themselves and the button that leads to it. One
 * fixture binds a form to a device and three records, and a second builds on it to open the raw
 * panel and type into it. What is typed stays pending until ApplyPendingRawEdit, a change of row
 * or OK takes it into the record or refuses it. The checks therefore compare the record, the grid,
 * the usage label and the messages collected by the test context.
 */
#include "gui/setup/cfg_rec_setup_form.h"
#include "gui/setup/cfg_rec_raw_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <string>

#include "core/model/element.h"
#include "core/model/language.h"
#include "core/setup/cfg_rec_editor.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Head = TTOLKCfgRecord::Head;
using Bytes = std::vector<uint8_t>;

// Appends a record and fills it; the list owns it, and the returned pointer is only for looking at
// or changing it. The check is an EXPECT because an ASSERT cannot be used in a function that
// returns a value.
TTOLKCfgRecord* AddRecord(Head& list, int32_t type, const Bytes& data) {
    TTOLKCfgRecord* r = TTOLKCfgRecord::AddRec(list, type, 100);
    EXPECT_TRUE(r->WriteData(data, static_cast<int32_t>(data.size())));
    return r;
}

int Count(const Head& list) {
    int n = 0;
    for (TTOLKCfgRecord* r = list.get(); r; r = r->Next()) ++n;
    return n;
}

// The form is declared last so that it is destroyed first, before the list and the device it is
// bound to.
class CfgRecSetupForm : public testing::Test {
protected:
    void SetUp() override {
        LoadLngFile(kLngCodeEnglish);
        // The usage percentages below depend on this size. A record takes two bytes beside its
        // data, so the three below take 12, 20 and 2.
        device.MemConfig.Mem.assign(100, 0);
        // 12-byte definition, a curve with data, the last curve without.
        AddRecord(list, 0, Bytes(10, 1));
        AddRecord(list, 1, Bytes(18, 2));
        AddRecord(list, 1, {});
    }

    // Binds before showing, and lets the events run so that visibility and sizes are settled when
    // a test reads them.
    void Open(int32_t mode, int32_t rq = -1) {
        form.Bind(&device, list, mode, rq);
        form.show();
        QApplication::processEvents();
    }

    TTOLKElement device;
    Head list;
    TTolkCfgRecSetupForm form;
};

TEST_F(CfgRecSetupForm, DeletingACurveRowByItsButtonRefreshesTheUsage) {
    Open(crmLRxx | crmEditCrv);
    ASSERT_EQ(form.Rows().size(), 2u);
    const QString before = form.RecUsedLabel->text();
    // The shares fit a room of 77 bytes: 100 less 11 for the encoding and 12 for the definition.
    // Both curves are 22 / 77 = 29 %, the first alone is 20 / 77 = 26 %, and once cleaned it is 2
    // / 77 = 3 %.
    EXPECT_TRUE(before.startsWith(QStringLiteral("Used: 29 %"))) << before.toStdString();
    // The last curve is empty, so its second button deletes the record; on a curve with data the
    // same button only empties it. The pointer is not used after the click, since the rows are
    // built anew.
    QPushButton* del = form.Rows()[1].SecondBtn;
    ASSERT_FALSE(del->isHidden());
    EXPECT_TRUE(form.Rows()[0].MainBtn->text().contains(QStringLiteral("Curve 1 - normal")));
    QTest::mouseClick(del, Qt::LeftButton);
    EXPECT_EQ(Count(list), 2);
    EXPECT_EQ(form.Rows().size(), 1u);
    EXPECT_TRUE(form.crUI.ChangeCfgMem);
    EXPECT_TRUE(form.RecUsedLabel->text().startsWith(QStringLiteral("Used: 26 %")))
        << form.RecUsedLabel->text().toStdString();
    // The first curve has data: its second button cleans it.
    QTest::mouseClick(form.Rows()[0].SecondBtn, Qt::LeftButton);
    EXPECT_EQ(list->Next()->GetDataLen(), 0);
    EXPECT_TRUE(form.RecUsedLabel->text().startsWith(QStringLiteral("Used: 3 %")));
    // Widgets released with deleteLater live on until their event is handled. Sending those events
    // now keeps old rows out of the picture.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CheckPicture(form, "cfg_rec_setup_form.png");
}

TEST_F(CfgRecSetupForm, AdvanceModeShowsRowGaugesAndTheRequestPanelTheFullSize) {
    // The mode word has only seven bits for the requested size, and 200 & 0x7F is 72. The full 200
    // goes in separately, and a label above 100 % shows that it is the one used, as 72 bytes would
    // fit.
    Open(crmLRxx | 0x1000 | ((200 & 0x7F) << 24), 200);
    EXPECT_TRUE(form.RequestPanel->isVisible());
    EXPECT_TRUE(form.RequestLabel->text().contains(QStringLiteral("256 %"))) << form.RequestLabel->text().toStdString();
    EXPECT_FALSE(form.Rows()[0].Gauge->isVisible());
    QTest::mouseClick(form.AdvanceBitBtn, Qt::LeftButton);
    EXPECT_TRUE(form.Rows()[0].Gauge->isVisible());
    // This is the first curve's share of the room, 20 of 77 bytes, the same 26 % as in the usage
    // label.
    EXPECT_EQ(form.Rows()[0].Gauge->value(), 26);
}

class CfgRecRawEditor : public CfgRecSetupForm {
protected:
    // Mode 0 asks for no particular record type. The button is shown by force, so the test does
    // not depend on whether the dialog offers it.
    void OpenRaw() {
        Open(0);
        form.DevelopBtn->show();
        QTest::mouseClick(form.DevelopBtn, Qt::LeftButton);
        ASSERT_TRUE(form.RightDebugPanel->isVisible());
    }
    // Asks for another row as a click in the grid would. The dialog may refuse while the pending
    // edit cannot be taken, so tests check currentRow when that matters.
    void Select(int row) { form.RawPanel->CfgRecGrid->setCurrentCell(row, 0); }
    // Types into an edit as a user does, replacing what it holds.
    static void Type(QLineEdit* edit, const QString& text) {
        // Key events are sent instead of calling setText, because setText does not raise the
        // signal for text edited by the user. The text is only pending afterwards.
        edit->setFocus();
        edit->selectAll();
        edit->del();
        QTest::keyClicks(edit, text);
    }
    // The list grows over a whole test, so the tests remember its size first and compare against
    // that.
    const std::vector<MessageRequest>& Shown() const { return TestCtx().messages->shown; }
};

TEST_F(CfgRecRawEditor, ListsEveryRecordAndProtectsTheDefinition) {
    OpenRaw();
    EXPECT_EQ(form.RawPanel->CfgRecGrid->rowCount(), 3);
    // The whole length comes first, then the header and data lengths in brackets: 18 data bytes, 1
    // header byte and one more byte make 20.
    EXPECT_EQ(form.RawPanel->CfgRecGrid->item(1, 2)->text(), QStringLiteral("20 (1;18)"));
    // Rows of type 0 now show in the list too.
    EXPECT_EQ(form.Rows().size(), 3u);
    Select(0);
    EXPECT_FALSE(form.RawPanel->CfgRecHeaderHEXEdit->isEnabled());
    EXPECT_FALSE(form.RawPanel->CfgRecToolClearBtn->isEnabled());
    EXPECT_FALSE(form.RawPanel->CfgRecToolCutBtn->isEnabled());
    // A disabled button swallows the click, so the definition record stays and the count is still
    // 3.
    QTest::mouseClick(form.RawPanel->CfgRecToolCutBtn, Qt::LeftButton);
    EXPECT_EQ(Count(list), 3);
    Select(2);
    EXPECT_TRUE(form.RawPanel->CfgRecToolCutBtn->isEnabled());
    QTest::mouseClick(form.RawPanel->CfgRecToolCutBtn, Qt::LeftButton);
    EXPECT_EQ(Count(list), 2);
    EXPECT_EQ(form.RawPanel->CfgRecGrid->rowCount(), 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CheckPicture(form, "cfg_rec_raw_editor.png");
}

TEST_F(CfgRecRawEditor, TurningDevelopmentOffHidesTheEditorAndKeepsTheWidth) {
    OpenRaw();
    // The width is read with the editor open, because the window must keep it when the panel goes
    // and not shrink back.
    const int wide = form.width();
    EXPECT_GT(wide, form.LeftPanel->width() + form.RightDebugPanel->width());
    QTest::mouseClick(form.DevelopBtn, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(form.RightDebugPanel->isVisible());
    EXPECT_EQ(form.width(), wide);
    // The definition's row leaves the list again together with the editor, leaving the two curves.
    EXPECT_EQ(form.Rows().size(), 2u);
}

TEST_F(CfgRecRawEditor, HeaderEditKeepsFourteenPairsAndZeroBytesLockTheText) {
    OpenRaw();
    Select(1);
    // Byte 2 is not printable and is shown as an escape, once for each of the 18 data bytes.
    // Without a zero byte among them the text stays editable.
    EXPECT_EQ(form.RawPanel->CfgRecDataTXTEdit->text(), QStringLiteral("\\x02").repeated(18));
    EXPECT_FALSE(form.RawPanel->CfgRecDataTXTEdit->isReadOnly());
    QString twenty;
    // Gives twenty pairs, 10 to 19 twice over, six more than a header can hold.
    for (int i = 0; i < 20; ++i) twenty += QStringLiteral("1%1 ").arg(i % 10);
    form.RawPanel->CfgRecHeaderHEXEdit->setFocus();
    form.RawPanel->CfgRecHeaderHEXEdit->selectAll();
    QTest::keyClicks(form.RawPanel->CfgRecHeaderHEXEdit, twenty);
    form.ApplyPendingRawEdit();  // as leaving the edit does
    TTOLKCfgRecord* curve = list->Next();
    // The header length counts one byte more than the header data: 14 kept bytes give 15.
    EXPECT_EQ(curve->GetHeaderLen(), 15);
    EXPECT_EQ(curve->iHeaderData.size(), 14u);
    EXPECT_TRUE(form.crUI.ChangeCfgMem);
    // What was kept is said once, naming the edit, before another record is shown.
    const size_t before = Shown().size();
    // The first try to leave reports the shortened header and stays on row 1. The second try below
    // goes through without another message.
    Select(2);
    ASSERT_EQ(Shown().size(), before + 1);
    EXPECT_EQ(Shown().back().text, "Header [HEX]: A header holds at most 14 bytes: the first 14 were kept.");
    EXPECT_EQ(form.RawPanel->CfgRecGrid->currentRow(), 1);

    // The record is changed behind the dialog's back while the row is shown, so the test goes to
    // row 2 and back to have the edits filled again.
    curve->SetData(3, 0);
    Select(2);
    EXPECT_EQ(Shown().size(), before + 1);
    Select(1);
    // A zero byte is shown as an underscore, which could not be told from a typed one, so only the
    // hex edit may change such a record.
    EXPECT_TRUE(form.RawPanel->CfgRecDataTXTEdit->text().contains(QLatin1Char('_')));
    EXPECT_TRUE(form.RawPanel->CfgRecDataTXTEdit->isReadOnly());
    EXPECT_TRUE(form.RawPanel->CfgRecDataHEXEdit->isEnabled());
}

TEST_F(CfgRecRawEditor, AddListAppendsARecordOfTheChosenType) {
    OpenRaw();
    form.RawPanel->CfgRecToolAddCombo->setCurrentIndex(4);
    // A QComboBox raises activated only for a choice by the user and not for setCurrentIndex, so
    // the signal is sent by hand. Entry 4 gives a record of type 3.
    emit form.RawPanel->CfgRecToolAddCombo->activated(4);
    EXPECT_EQ(form.RawPanel->CfgRecToolAddCombo->currentIndex(), 0);
    ASSERT_EQ(Count(list), 4);
    EXPECT_EQ(list->Next()->Next()->Next()->GetRecType(), 3);
    EXPECT_EQ(form.RawPanel->CfgRecGrid->currentRow(), 3);
    EXPECT_EQ(form.RawPanel->CfgRecTypeEdit->text(), QStringLiteral("Typ 3 = Definice vnitřních proměnných"));
}

TEST_F(CfgRecRawEditor, AnAdditionWithoutRoomIsRefusedAtOnceWithAMessage) {
    // The records take 34 bytes, encoding 11: one byte is left.
    device.MemConfig.Mem.assign(34 + 11 + 1, 0);
    OpenRaw();
    const size_t before = Shown().size();
    const std::string noRoom = LngText(nullptr, "Base/Config/CfgRec/NoRoom");
    form.RawPanel->CfgRecToolAddCombo->setCurrentIndex(4);
    emit form.RawPanel->CfgRecToolAddCombo->activated(4);
    ASSERT_EQ(Shown().size(), before + 1) << "a new record takes two bytes";
    EXPECT_EQ(Shown().back().text, noRoom);
    EXPECT_EQ(Count(list), 3);
    EXPECT_EQ(form.RawPanel->CfgRecGrid->rowCount(), 3);

    // Data for the empty curve: two bytes are refused, the record stays as it was and the edit
    // keeps what was typed until OK says it, naming the edit.
    Select(2);
    TTOLKCfgRecord* empty = list->Next()->Next();
    Type(form.RawPanel->CfgRecDataHEXEdit, "01 02");
    // The refusal is silent at this point. The second message of the test comes only from OK,
    // which finds the edit still pending.
    form.ApplyPendingRawEdit();
    EXPECT_EQ(empty->GetDataLen(), 0);
    EXPECT_EQ(form.RawPanel->CfgRecDataHEXEdit->text(), "01 02");
    form.OKButton->click();
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(Shown().size(), before + 2);
    EXPECT_EQ(Shown().back().text, "Data [HEX]: " + noRoom);
    EXPECT_EQ(empty->GetDataLen(), 0);
    // One byte fits.
    Type(form.RawPanel->CfgRecDataHEXEdit, "01");
    form.ApplyPendingRawEdit();
    EXPECT_EQ(empty->GetDataLen(), 1);
    // Filling the memory to the last byte is allowed; only going beyond it is refused.
    EXPECT_EQ(TTOLKCfgRecord::GetUnusedBytes(list, device.MemConfig.ByteCount()), 0);
    form.OKButton->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(Shown().size(), before + 2);
}

// A header, data or text that does not read whole keeps the dialog on its edit with the typed text,
// says it naming the edit, and the record keeps every byte it held; a good text is then taken.
TEST_F(CfgRecRawEditor, TextsThatDoNotReadAreRefusedNamingTheEditAndTheRecordKeepsItsBytes) {
    OpenRaw();
    QLineEdit* header = form.RawPanel->CfgRecHeaderHEXEdit;
    QLineEdit* data = form.RawPanel->CfgRecDataHEXEdit;
    QLineEdit* text = form.RawPanel->CfgRecDataTXTEdit;
    // The field said holds the start of the message. Where several pairs are typed, the message
    // quotes only the one that cannot be read, as "0" out of "01 0".
    const struct {
        QLineEdit* edit;
        const char* typed;
        const char* said;
    } cases[] = {
        {header, "abc", "Header [HEX]: \"abc\" cannot be read"},
        {header, "01 0", "Header [HEX]: \"0\" cannot be read"},
        {data, "0x41", "Data [HEX]: \"0x41\" cannot be read"},
        {data, "41 4g", "Data [HEX]: \"4g\" cannot be read"},
        {text, "A\\xZZ", "Data [ASCII]: \"\\xZZ\" cannot be read"},
        {text, "A\\x00", "Data [ASCII]: \"\\x00\" cannot be in the text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Select(1);
        TTOLKCfgRecord* curve = list->Next();
        // The good text at the end of the previous pass has set both marks, so they are cleared
        // before the bad one is typed.
        curve->Change = false;
        form.crUI.ChangeCfgMem = false;
        const std::vector<uint8_t> held = curve->StoredBytes();
        const size_t before = Shown().size();
        Type(c.edit, QString::fromUtf8(c.typed));
        form.ApplyPendingRawEdit();
        EXPECT_EQ(curve->StoredBytes(), held);
        // Another record is not shown over it, and OK does not close.
        Select(2);
        EXPECT_EQ(form.RawPanel->CfgRecGrid->currentRow(), 1);
        ASSERT_EQ(Shown().size(), before + 1);
        EXPECT_EQ(Shown().back().text.rfind(c.said, 0), 0u) << Shown().back().text;
        form.OKButton->click();
        EXPECT_TRUE(form.isVisible());
        ASSERT_EQ(Shown().size(), before + 2);
        EXPECT_EQ(Shown().back().text.rfind(c.said, 0), 0u) << Shown().back().text;
        EXPECT_EQ(c.edit->text(), QString::fromUtf8(c.typed));
        EXPECT_EQ(curve->StoredBytes(), held) << "the record keeps what it held";
        EXPECT_FALSE(curve->Change);
        EXPECT_FALSE(form.crUI.ChangeCfgMem);
        // Typed anew, a good text is taken.
        Type(c.edit, c.edit == text ? QStringLiteral("OK\\r") : QStringLiteral("4F 4B 0D"));
        form.ApplyPendingRawEdit();
        EXPECT_TRUE(curve->Change);
        if (c.edit == header) {
            EXPECT_EQ(curve->iHeaderData, (Bytes{0x4F, 0x4B, 0x0D}));
            // The header goes back to its bare length for the next pass. Changed data may stay,
            // since each pass compares with the bytes held at its own start.
            ASSERT_TRUE(curve->SetHeaderLen(1));
        } else {
            EXPECT_EQ(curve->iData, (Bytes{'O', 'K', '\r'}));
        }
    }
    // OK closes only because the last pass ended with a text that could be read.
    form.OKButton->click();
    EXPECT_FALSE(form.isVisible());
}

TEST(CfgRecEditorPort, EmptyListOpensNothingAndTheEditorFreesRoomForANewRecord) {
    LoadLngFile(kLngCodeEnglish);
    TTOLKElement device;
    device.MemConfig.Mem.assign(100, 0);
    Head list;
    TQtCfgRecEditorPort port(nullptr);
    EXPECT_FALSE(ShowCfgRecEditor(port, &device, list, 0));

    // With two bytes each beside their data, the records take 50 and 40 of the 100 bytes, and the
    // encoding needs room as well, so nothing more fits.
    AddRecord(list, 3, Bytes(48, 1));
    AddRecord(list, 3, Bytes(38, 1));
    // The answer must be waiting before the call, as GetOrAddCfgRec asks its question while it
    // runs.
    TestCtx().messages->answers = {mrYes};
    // This is set up ahead of the call because the dialog runs inside GetOrAddCfgRec, which goes
    // on only after accept. Cutting the first record gives back its 50 bytes.
    WhenTheDialogOpens<TTolkCfgRecSetupForm>([](TTolkCfgRecSetupForm& form) {
        EXPECT_TRUE(form.RequestPanel->isVisible());
        form.DevelopBtn->show();
        QTest::mouseClick(form.DevelopBtn, Qt::LeftButton);
        form.RawPanel->CfgRecGrid->setCurrentCell(0, 0);
        QTest::mouseClick(form.RawPanel->CfgRecToolCutBtn, Qt::LeftButton);
        form.accept();
    });
    TTOLKCfgRecord* added = GetOrAddCfgRec(port, &device, list, 0, 0x2E0102);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetRecType(), 2);
    // The question is the one message; the new record was added without a further refusal.
    EXPECT_EQ(TestCtx().messages->shown.size(), 1u);
}

TEST(CfgRecSetupButton, CaptionHintAndVisibility) {
    // The caption comes from the language file, so it must be loaded before the button is set up.
    LoadLngFile(kLngCodeEnglish);
    QPushButton button;
    grInitCfgRecSetupBtn(&button, 0, false);
    EXPECT_EQ(button.text(), QStringLiteral(" Curves and tables"));
    EXPECT_FALSE(button.toolTip().isEmpty());
    EXPECT_TRUE(button.isHidden());
}

}  // namespace

}  // namespace VORNA_UNITY_ID
