/*
 * Works the byte editor through its blocking call: each test first hands WhenTheDialogOpens a
 * lambda, then calls MemoryEditorDialog, and the lambda checks and edits the open form until its
 * click on OK or Cancel lets the call return. The byte grid and the character grid show the same
 * bytes, but the byte grid keeps the address in column 0, so a byte in its column n stands in
 * column n - 1 of the character grid. The caller's vector takes the edits on OK, with result 1,
 * and stays as it was on Cancel, with result 2.
 */
#include "gui/setup/pamet_edit_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include "tests/gui/support/dialog_checks.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// A cell without an item reads as empty text, so the tests cannot tell a missing item from an
// empty one.
QString Cell(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

// Opens the editor of the byte cell and types the keys into it, then commits.
void TypeIntoByteCell(TPametEditForm& form, int row, int column, const QString& keys) {
    // A closed editor is deleted by a deferred event, so it would otherwise still be among the
    // viewport's children when the new editor is searched for.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // editors of earlier cells
    form.SGData->setCurrentCell(row, column);
    form.SGData->editItem(form.SGData->item(row, column));
    QLineEdit* editor = nullptr;
    for (QLineEdit* e : form.SGData->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible()) editor = e;
    // A fatal assertion leaves only this helper; the calling test goes on with its next line.
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, keys);
    // A second digit closes the editor by itself, and so does a key that cancels. Return is needed
    // only after a single digit, which leaves the editor open.
    if (editor->isVisible()) QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the delegate commits on a queued call
}

}  // namespace

TEST(PametEditForm, UnalignedBlockIsShownAndWrittenBackWhole) {
    std::vector<uint8_t> bytes{0x41, 0x05, 0x9E};
    WhenTheDialogOpens<TPametEditForm>([](TPametEditForm& form) {
        EXPECT_EQ(form.windowTitle(), "Mem Edit");
        EXPECT_FALSE(form.ExportCmdCombo->isVisible());
        // The row starts at the address rounded down to 16: 0x1234 gives 0x1230. The first byte is
        // therefore four places in, at column 5, and the three bytes fill columns 5 to 7.
        EXPECT_EQ(form.GridAddr, 0x1230);
        ASSERT_EQ(form.SGData->rowCount(), 1);
        EXPECT_EQ(Cell(form.SGData, 0, 0), "1230");
        for (int c = 1; c <= 16; ++c) EXPECT_EQ(Cell(form.SGData, 0, c).isEmpty(), c < 5 || c > 7) << c;
        EXPECT_EQ(Cell(form.ASCIIGrid, 0, 4), "A");
        EXPECT_EQ(Cell(form.ASCIIGrid, 0, 5), ".") << "a byte below 32";
        EXPECT_EQ(Cell(form.ASCIIGrid, 0, 6), QString::fromUtf8("\xC5\xBE"));

        form.SGData->setCurrentCell(0, 6);
        EXPECT_EQ(form.AddressLabel->text(), "Address : x1235 (4661)");
        EXPECT_EQ(form.ASCIIGrid->currentColumn(), 5) << "the character grid follows";
        form.ASCIIGrid->setCurrentCell(0, 4);
        EXPECT_EQ(form.SGData->currentColumn(), 5) << "and the other way round";

        // Setting the item text goes round the cell editor and its key handling, so the form
        // itself has to cope with odd text: "7" is written back as 0x07, and both "" and "ZZ" as
        // 0x00.
        form.SGData->item(0, 5)->setText("7");   // one digit
        form.SGData->item(0, 6)->setText("");    // emptied
        form.SGData->item(0, 7)->setText("ZZ");  // not hexadecimal
        EXPECT_EQ(Cell(form.ASCIIGrid, 0, 6), ".");
        form.OKButton->click();
    });
    EXPECT_EQ(MemoryEditorDialog(nullptr, bytes, 0x1234, false), 1);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0x07, 0x00, 0x00}));
}

TEST(PametEditForm, KeysAndRestore) {
    std::vector<uint8_t> bytes(20, 0x20);
    WhenTheDialogOpens<TPametEditForm>([](TPametEditForm& form) {
        TypeIntoByteCell(form, 0, 1, "a");
        EXPECT_EQ(Cell(form.SGData, 0, 1), "A") << "lower case becomes upper case";
        TypeIntoByteCell(form, 0, 2, "g");
        EXPECT_EQ(Cell(form.SGData, 0, 2), "20") << "g cancels the edit";
        TypeIntoByteCell(form, 0, 3, "4b");
        EXPECT_EQ(Cell(form.SGData, 0, 3), "4B");
        EXPECT_EQ(Cell(form.ASCIIGrid, 0, 2), "K");
        EXPECT_EQ(form.SGData->currentColumn(), 4) << "two digits move on to the next byte";
        // Column 16 holds the last byte of row 0. The next byte is at column 1 of row 1, because
        // column 0 is the address.
        TypeIntoByteCell(form, 0, 16, "31");
        EXPECT_EQ(form.SGData->currentRow(), 1);
        EXPECT_EQ(form.SGData->currentColumn(), 1) << "from the row's end to the next row";

        form.ASCIIGrid->setCurrentCell(0, 15);
        QTest::keyClick(form.ASCIIGrid, Qt::Key_Tab);  // below 32: nothing typed
        // The cell is set again because the Tab key may have moved the current cell.
        form.ASCIIGrid->setCurrentCell(0, 15);
        QTest::keyClicks(form.ASCIIGrid, "z");
        EXPECT_EQ(Cell(form.SGData, 0, 16), "7A");
        EXPECT_EQ(form.ASCIIGrid->currentRow(), 1);
        EXPECT_EQ(form.ASCIIGrid->currentColumn(), 0) << "column 0 of the next row";

        // Clear brings back the bytes the dialog was opened with, 0x20 throughout, in both grids;
        // it does not blank them.
        form.ClearButton->click();
        EXPECT_EQ(Cell(form.SGData, 0, 1), "20");
        EXPECT_EQ(Cell(form.SGData, 0, 16), "20");
        EXPECT_EQ(Cell(form.ASCIIGrid, 0, 2), " ");
        form.CancelButton->click();
    });
    EXPECT_EQ(MemoryEditorDialog(nullptr, bytes, 0, false), 2);
    EXPECT_EQ(bytes, std::vector<uint8_t>(20, 0x20)) << "Cancel keeps the bytes";
}

TEST(PametEditForm, ExportCopiesTheTableAndSaysSo) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 20; ++i) bytes.push_back(static_cast<uint8_t>(i));
    WhenTheDialogOpens<TPametEditForm>([](TPametEditForm& form) {
        ASSERT_TRUE(form.ExportCmdCombo->isVisible());
        ASSERT_EQ(form.ExportCmdCombo->count(), 4);
        EXPECT_EQ(form.ExportCmdCombo->itemText(0), "----- Export dat do schranky ----");
        CheckPicture(form, "pamet_edit_form.png");
        form.ExportCmdCombo->setCurrentIndex(1);
        // Setting the index from code does not emit activated, so the signal is raised by hand to
        // stand for the user's choice.
        emit form.ExportCmdCombo->activated(1);
        EXPECT_EQ(form.ExportCmdCombo->currentIndex(), 0);
        const QStringList lines = QApplication::clipboard()->text().split('\n');
        ASSERT_EQ(lines.size(), 3);
        EXPECT_EQ(lines[0], "");
        // Twenty bytes need two rows, and the text begins with a line break, hence three parts.
        // The second row holds 0x10 to 0x13, and places past the data come out as a bare 0x.
        EXPECT_EQ(lines[2], "  /*0x0010*/0x10,0x11,0x12,0x13,0x,0x,0x,0x,0x,0x,0x,0x,0x,0x,0x,0x");
        form.CancelButton->click();
    });
    MemoryEditorDialog(nullptr, bytes, 0, true);
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_EQ(TestCtx().messages->shown[0].text, "Data byla vložena do schránky");
}

}  // namespace VORNA_UNITY_ID
