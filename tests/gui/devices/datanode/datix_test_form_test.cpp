// The data node tester window: value entry as a user types and double-clicks, its place beside
// the setup dialog, and whole test runs against the simulated node on the air behind the
// transceiver simulator (a pseudo-terminal), with the real message layer and session kernel on
// the manual clock; the window's refresh timer is ticked every 100 ms of that clock.
// The simulator's headers come before Qt's, whose keyword macros would clash with their names.
#include "tests/core/devices/datanode/datix_sim_node.h"
#include "tests/core/radio/session_object_serve.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/model/transfer_state.h"
#include "gui/devices/datanode/datix_setup_form.h"
#include "gui/devices/datanode/datix_test_form.h"
#include "tests/core/devices/datanode/datix_setup_fixture.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Splits the memo's text at its line breaks. An empty memo returns early, because splitting an
// empty string gives one empty entry and the callers, which check the number of lines, would count
// a line that was never written.
std::vector<std::string> MemoLines(const TFormDataTest& form) {
    std::vector<std::string> lines;
    const QString text = form.TestResultMemo->toPlainText();
    if (text.isEmpty()) return lines;
    for (const QString& line : text.split('\n')) lines.push_back(line.toStdString());
    return lines;
}

// Counts the log entries that begin with the given text. "write " with its trailing space
// therefore takes in writes to whichever variable, while a longer head such as "format %:1d" picks
// out a single request.
size_t Count(const std::vector<std::string>& log, const std::string& head) {
    return static_cast<size_t>(std::ranges::count_if(log, [&](const std::string& e) { return e.starts_with(head); }));
}

// The window on its own, with no session and no radio: nothing answers a command here, so these
// tests check only what the form and its tester do up to the first step of a run.
class DatixTestFormTest : public ::testing::Test {
protected:
    std::unique_ptr<TTOLKElementDatix> node;
    // Borrowed from the node's object list, so it is valid only as long as the node lives.
    TTOLKObject* data = nullptr;

    void SetUp() override {
        LoadEnglishWith("");
        node = DatixSetupNode();
        data = node->ObjectOfIndex(0);
        data->MemStateState = tsRead;
    }
};

TEST_F(DatixTestFormTest, OnlyFourHexBytesStartAValueTestAndListValuesAreConverted) {
    TFormDataTest form(nullptr, data, true, node->lngSoubor);
    form.show();
    EXPECT_EQ(form.TestValueEdit->text(), "87654321");
    EXPECT_EQ(form.TestMakroEdit->text(), "%:0b");
    EXPECT_EQ(form.TestMakroList->count(), 16) << "preset 0";
    EXPECT_EQ(form.VarIndexCombos[2]->currentText(), "3");
    EXPECT_EQ(form.VarIndexCombos[0]->itemText(0), "VARINDEX");

    // Four digits make two bytes, not four: the press must leave the tester at state 0, queue no
    // command, and select the text so that it can be typed over.
    form.TestValueEdit->setText("1234");
    form.TestSetValueBtn->click();
    EXPECT_EQ(form.Tester.TestState, 0u);
    EXPECT_EQ(form.TestValueEdit->selectedText(), "1234");
    EXPECT_FALSE(form.RefreshTimer->isActive());
    EXPECT_TRUE(data->CMD.empty());

    // The signal is emitted directly, without a mouse event. A failed ASSERT inside the lambda
    // leaves only the lambda, and the test itself goes on.
    const auto doubleClick = [&](const QString& text) {
        const QList<QListWidgetItem*> items = form.TestValueList->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << text.toStdString();
        emit form.TestValueList->itemDoubleClicked(items.front());
    };
    doubleClick("$0080");
    // The list's short hex entry is padded on the left to eight digits, so $0080 becomes 00000080
    // and the tester holds 0x80.
    EXPECT_EQ(form.TestValueEdit->text(), "00000080");
    EXPECT_EQ(form.Tester.TestState, TDatixTester::kSameStart);
    EXPECT_EQ(form.Tester.TestMakroValueU32, 0x80u);
    EXPECT_TRUE(form.RefreshTimer->isActive());
    doubleClick("");
    EXPECT_EQ(form.TestValueEdit->text(), "3F800000");
    // Emitting the signal does not move the list's current row by itself, so the row checked here
    // was set by the form.
    EXPECT_EQ(form.TestValueList->currentRow(), form.TestValueList->count() - 1);

    // The preset list splits at "/"; a double-clicked macro goes into the edit and starts.
    form.TestMakroPresetCombo->setCurrentIndex(3);
    ASSERT_EQ(form.TestMakroList->count(), 8);
    emit form.TestMakroList->itemDoubleClicked(form.TestMakroList->item(5));
    EXPECT_EQ(form.TestMakroEdit->text(), "%4.4:1m");
    // The value test started above was never stopped: starting a macro replaces its state
    // directly.
    EXPECT_EQ(form.Tester.TestState, TDatixTester::kMakroStart);

    // One step made by hand instead of waiting for the timer. The label shows the state as eight
    // hex digits.
    form.RefreshTimerTimer();
    EXPECT_EQ(form.TestStateLabel->text(), "TestState:00020100");
    EXPECT_TRUE(form.RefreshTimer->isActive()) << "the timer runs again after the step";
    form.TestResultMemo->appendPlainText("line");
    // The click goes to the viewport, since a scroll area such as the memo gets its mouse events
    // there.
    QTest::mouseDClick(form.TestResultMemo->viewport(), Qt::LeftButton);
    EXPECT_TRUE(form.TestResultMemo->toPlainText().isEmpty());
    form.close();
    EXPECT_FALSE(form.RefreshTimer->isActive());
    EXPECT_EQ(form.Tester.TestState, 0u);
}

TEST_F(DatixTestFormTest, OfflineTheTesterShowsWhyAndStartsNothing) {
    TDatixSetupForm setup(nullptr, *node, false, 0);
    setup.show();
    EXPECT_FALSE(setup.TesterShowBtn->isVisible()) << "offline without the advanced view";
    setup.SetAdvanced(true);
    ASSERT_TRUE(setup.TesterShowBtn->isVisible());
    setup.TesterShowBtn->click();
    ASSERT_TRUE(setup.FormDataTest);
    TFormDataTest& form = *setup.FormDataTest;
    EXPECT_TRUE(form.OfflineLabel->isVisible());
    EXPECT_FALSE(form.TestSetValueBtn->isEnabled());
    EXPECT_FALSE(form.TestMakroBtn->isEnabled());
    // A double click starts a test without passing through the buttons, so their being disabled
    // does not cover it; this way in needs its own check.
    emit form.TestValueList->itemDoubleClicked(form.TestValueList->item(1));
    EXPECT_EQ(form.Tester.TestState, 0u);
    EXPECT_TRUE(data->CMD.empty());
    CheckPicture(form, "datix_tester_offline.png");
}

class DatixTestFormOnline : public ::testing::Test {
protected:
    SessionRig t;
    SimDeviceObjects objects;
    SimDatix datix;
    std::unique_ptr<TTOLKElementDatix> node;
    // Declared after the node it is built on, so that it is destroyed first. Keep this order.
    std::unique_ptr<TDatixSetupForm> setup;
    // Owned by the setup dialog. It dangles once the tester button is pressed a second time or the
    // dialog is closed, so go through FormDataTest after that.
    TFormDataTest* tester = nullptr;

    void SetUp() override {
        LoadEnglishWith("");
        node = DatixSimNode(t, objects, datix);
        ASSERT_TRUE(t.Open());
        setup = std::make_unique<TDatixSetupForm>(nullptr, *node, true, 0);
        setup->show();
        ASSERT_TRUE(setup->TesterShowBtn->isVisible()) << "online";
        setup->TesterShowBtn->click();
        ASSERT_TRUE(setup->FormDataTest);
        tester = setup->FormDataTest.get();
        EXPECT_TRUE(tester->isVisible());
        EXPECT_FALSE(tester->isModal());
        EXPECT_EQ(tester->parentWidget(), setup.get());
        EXPECT_EQ(tester->Tester.DataObject, setup->State.DataObject(*node));
    }

    // Serves the session and ticks the tester every 100 ms of the manual clock.
    template <typename Pred>
    bool Serve(Pred done, int limitMs = 60000) {
        return ServeWithStateTimer(
            t, *node, TFormDataTest::kRefreshMs,
            [&] {
                // A tick during a run starts the timer again, so it is stopped after the tick;
                // otherwise real time could add ticks between those of the manual clock.
                tester->RefreshTimerTimer();
                tester->RefreshTimer->stop();  // the test ticks it on the manual clock
            },
            done, limitMs);
    }
    // State 0 ends the wait too, so that a run that stopped early does not use up the whole limit.
    // True alone does not prove the run was completed; the checks on the memo and the log after it
    // do.
    bool Finished(uint32_t doneState) {
        return Serve([&] { return tester->Tester.TestState == doneState || tester->Tester.TestState == 0; });
    }
};

TEST_F(DatixTestFormOnline, ASameTypeRunFillsItsRowsAndWritesOneMemoLine) {
    tester->TestSetValueBtn->click();
    ASSERT_TRUE(Finished(TDatixTester::kValueDone));
    const std::vector<std::string> memo = MemoLines(*tester);
    ASSERT_EQ(memo.size(), 1u);
    // The first 22 characters are the fixed head of the line; the results after it are not
    // compared.
    EXPECT_EQ(memo[0].substr(0, 22), "TV: \"Set by same VT\": ");
    EXPECT_EQ(Count(datix.log, "write "), 4u);
    // The typed value goes out with its most significant byte first.
    EXPECT_EQ(datix.log.front(), "write 1 87 65 43 21");
    // Column 0 holds the captions and column n the result of variable n.
    EXPECT_EQ(tester->TestResultGrid->item(2, 0)->text(), "VAL=87654321");
    EXPECT_EQ(tester->TestResultGrid->item(3, 0)->text(), "Set by same VT");
    EXPECT_EQ(tester->TestResultGrid->item(3, 1)->text(), "87 65 43 21");
    EXPECT_EQ(tester->TestResultGrid->item(4, 0)->text(), " Desitkove:");
    // 0x87654321 is 2271560481 unsigned; its top bit is set, so as an INT32 it reads 2271560481 -
    // 4294967296 = -2023406815.
    EXPECT_EQ(tester->TestResultGrid->item(4, 1)->text(), "-2023406815") << "variable 1 is an INT32";
    EXPECT_FALSE(tester->TestResultGrid->item(4, 3)->text().isEmpty()) << "variable 3 shows the bytes as a float";
    EXPECT_FALSE(tester->VarValueLabels[0]->text().isEmpty());
    EXPECT_TRUE(tester->TestReplyLabel->text().startsWith("Reply VAR4: "));
    CheckPicture(*tester, "datix_tester.png");
}

TEST_F(DatixTestFormOnline, AMixedRunWritesFourMemoLinesAndAMacroTestOne) {
    tester->TestMixedTypesBox->setChecked(true);
    tester->TestSetValueBtn->click();
    ASSERT_TRUE(Finished(TDatixTester::kValueDone));
    // Four times the writes of a same-type run, with one memo line, TV0 to TV3, for each group of
    // four.
    EXPECT_EQ(Count(datix.log, "write "), 16u);
    std::vector<std::string> memo = MemoLines(*tester);
    ASSERT_EQ(memo.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(memo[i].substr(0, 4), "TV" + std::to_string(i) + ":");

    // The node formats each slot's variable; the text results are quoted.
    datix.variables[0].value = {0, 0, 0, 21};
    // Variable 1 now holds decimal 21, so its result is known beforehand. The typed slot digits
    // "12" do not reach the node: its log shows one request for each slot, 1 to 4.
    tester->TestMakroEdit->setText("%:12d");
    tester->TestMakroBtn->click();
    ASSERT_TRUE(Finished(TDatixTester::kMakroDone));
    EXPECT_EQ(Count(datix.log, "format "), 4u);
    for (const char* entry : {"format %:1d", "format %:2d", "format %:3d", "format %:4d"})
        EXPECT_EQ(Count(datix.log, entry), 1u) << entry;
    memo = MemoLines(*tester);
    // The macro's line is added below the four from the value run; starting a new test does not
    // clear the memo.
    ASSERT_EQ(memo.size(), 5u);
    EXPECT_EQ(memo[4].substr(0, 12), "TM:\"%:12d\": ");
    // TestRow is already one past the row that was filled last.
    const int row = tester->Tester.TestRow - 1;
    EXPECT_EQ(tester->TestResultGrid->item(row, 0)->text(), "%:12d");
    EXPECT_EQ(tester->TestResultGrid->item(row, 1)->text(), "\"21\"");
    EXPECT_TRUE(tester->TestReplyLabel->text().startsWith("Reply Frame: "));
}

TEST_F(DatixTestFormOnline, ClosingTheWindowStopsTheRunAndClosingTheDialogFreesIt) {
    tester->TestMixedTypesBox->setChecked(true);
    tester->TestSetValueBtn->click();
    // Three of the sixteen writes of a mixed run are enough to be sure that the window is closed
    // in the middle of it.
    ASSERT_TRUE(Serve([&] { return Count(datix.log, "write ") >= 3; }));
    tester->close();
    EXPECT_EQ(tester->Tester.TestState, 0u);
    EXPECT_FALSE(tester->RefreshTimer->isActive());
    // What was queued before may still go out; nothing comes after it.
    ASSERT_TRUE(t.RunUntil([&] {
        // Asks for the node's state whenever the session is idle, which keeps the node served
        // until the queued command has gone out.
        if (t.Idle()) t.kernel->GetElementState(node.get(), true);
        return !DatixCommandPending(*tester->Tester.DataObject) && t.Idle();
    }));
    // Taken only once nothing is pending, so a later increase would have to come from the stopped
    // run. The limit of 4 allows for the three writes awaited and one that was still queued.
    const size_t writes = Count(datix.log, "write ");
    t.Run(3000);
    EXPECT_EQ(Count(datix.log, "write "), writes);
    EXPECT_LE(writes, 4u);

    // The tester button shows the closed window again with its results; pressed again it frees it.
    setup->TesterShowBtn->click();
    ASSERT_TRUE(setup->FormDataTest);
    EXPECT_TRUE(setup->FormDataTest->isVisible());
    // A QPointer becomes null when its object is destroyed, which shows that the window was really
    // freed and not just hidden.
    QPointer<TFormDataTest> shown = setup->FormDataTest.get();
    setup->TesterShowBtn->click();
    EXPECT_FALSE(setup->FormDataTest);
    EXPECT_TRUE(shown.isNull());

    // Closing the setup dialog with the tester open frees it.
    setup->TesterShowBtn->click();
    QPointer<TFormDataTest> open = setup->FormDataTest.get();
    ASSERT_FALSE(open.isNull());
    // The fixture still holds the dialog object after this, so the tester must be freed by the
    // closing itself, not by the dialog's destructor.
    setup->reject();
    EXPECT_TRUE(open.isNull());
    EXPECT_FALSE(setup->FormDataTest);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
