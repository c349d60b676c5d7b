// The driver status window as the communication kernel drives it.
#include "gui/radio/com_drv_status_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>

#include <memory>
#include <string>

#include "core/model/app_mode_flags.h"
#include "core/model/program_context.h"
#include "core/radio/com_kernel.h"
#include "gui/main/main_actions.h"
#include "gui/main/main_form.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// These tests run the window without a main form. The driver thread is built with Start::Manual,
// and every exchange between kernel and window happens when a test calls Refresh, so the order of
// the calls in a test is the behaviour under test.
class ComDrvStatusFormTest : public testing::Test {
protected:
    void SetUp() override {
        kernel = std::make_unique<TRF868ComKernel>(
            std::make_unique<TRF868ComDrvThread>(TRF868ComDrvThread::Start::Manual));
        kernel->SetSetupString("COM /dev/ttyUSB0");
        auto owned = std::make_unique<TComDrvStatusWindow>(nullptr);
        // The raw pointer has to be taken before the move, because owned is null afterwards. The
        // kernel then owns the window, and the pointer is good only as long as the kernel keeps
        // it.
        window = owned.get();
        kernel->SetStatusWindow(std::move(owned));
    }
    TComDrvStatusForm& Form() { return *window->Form(); }
    std::unique_ptr<TRF868ComKernel> kernel;
    TComDrvStatusWindow* window = nullptr;
};

TEST_F(ComDrvStatusFormTest, ShownWithTheKernelsRowsAndHiddenByOk) {
    // With ComDrvStatusVisible not yet set, Refresh neither shows the form nor fills the table,
    // which is why the row count is still 0.
    window->Refresh(*kernel);
    EXPECT_FALSE(Form().isVisible()) << "hidden until the kernel wants it";
    EXPECT_EQ(Form().ValueListEditor->rowCount(), 0);
    EXPECT_TRUE(Form().windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(Form().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(Form().windowTitle(), "Stav komunikace");

    kernel->ComDrvStatusVisible = true;
    window->Refresh(*kernel);
    EXPECT_TRUE(Form().isVisible());
    // The row count and the place of DrvSetupString at index 3 are fixed here, and the main window
    // test below expects the same 44. A row added to the table changes both tests, and one added
    // before index 3 moves the setup string too.
    ASSERT_EQ(Form().ValueListEditor->rowCount(), 44);
    EXPECT_EQ(Form().ValueListEditor->item(3, 0)->text(), "DrvSetupString");
    EXPECT_EQ(Form().ValueListEditor->item(3, 1)->text(), "COM /dev/ttyUSB0");
    EXPECT_TRUE(Form().ThreadStateLabel->text().startsWith("DrvThread "));
    EXPECT_TRUE(Form().SRegDrvStateLabel->text().contains("S-Regs:"));

    window->SetOkHint(" ($0012)");
    EXPECT_EQ(Form().OKButton->toolTip(), " ($0012)");
    // The click only disables the button. The next Refresh reads that as the wish to hide, clears
    // the kernel's flag, hides the form and enables the button again for the next showing.
    Form().OKButton->click();
    EXPECT_FALSE(Form().OKButton->isEnabled());
    window->Refresh(*kernel);
    EXPECT_FALSE(kernel->ComDrvStatusVisible) << "the disabled OK asks the kernel to hide the window";
    EXPECT_FALSE(Form().isVisible());
    EXPECT_TRUE(Form().OKButton->isEnabled());
}

TEST_F(ComDrvStatusFormTest, TogglesFlipTheKernelsSwitchesOnce) {
    kernel->ComDrvStatusVisible = true;
    window->Refresh(*kernel);
    // The boxes are requests to flip a switch and do not show its state. Refresh flips the switch
    // and unchecks the box, so one tick acts once: GoSnifferMode turns true at the first tick,
    // stays true over a Refresh without a tick, and turns false at the second tick.
    Form().ReverseSnifferCheckBox->setChecked(true);
    Form().ReverseLogCheckBox->setChecked(true);
    Form().ReverseIdentyfyCheckBox->setChecked(true);
    window->Refresh(*kernel);
    EXPECT_TRUE(kernel->GoSnifferMode);
    EXPECT_TRUE(kernel->OnLogDataEnabled);
    EXPECT_TRUE(kernel->OnlyIdentifyDevice);
    for (QCheckBox* box : {Form().ReverseSnifferCheckBox, Form().ReverseLogCheckBox, Form().ReverseIdentyfyCheckBox})
        EXPECT_FALSE(box->isChecked());
    window->Refresh(*kernel);
    EXPECT_TRUE(kernel->GoSnifferMode) << "an unchecked toggle leaves the switch";
    Form().ReverseSnifferCheckBox->setChecked(true);
    window->Refresh(*kernel);
    EXPECT_FALSE(kernel->GoSnifferMode);
}

TEST_F(ComDrvStatusFormTest, LogBoxKeepsTheNewestHundredLinesBeyondHundredFifty) {
    kernel->ComDrvStatusVisible = true;
    window->Refresh(*kernel);
    EXPECT_FALSE(window->LogBoxVisible());
    Form().LogMemoButton->click();
    EXPECT_TRUE(window->LogBoxVisible());
    for (int i = 1; i <= 150; ++i) window->InsertLogLine("line " + std::to_string(i));
    window->Refresh(*kernel);
    EXPECT_EQ(Form().LogMemo->document()->blockCount(), 150) << "150 lines stay";
    window->InsertLogLine("line 151");
    window->Refresh(*kernel);
    const QStringList lines = Form().LogMemo->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 100);
    EXPECT_EQ(lines.front(), "line 151") << "newest at the top";
    EXPECT_EQ(lines.back(), "line 52");
    // The viewport is the target because a QPlainTextEdit gets its mouse events through it.
    QTest::mouseDClick(Form().LogMemo->viewport(), Qt::LeftButton);
    EXPECT_TRUE(Form().LogMemo->toPlainText().isEmpty());
    Form().LogMemoButton->click();
    EXPECT_FALSE(window->LogBoxVisible());
}

TEST_F(ComDrvStatusFormTest, DebugWithLogShowsTheLogAndSwitchesLoggingOn) {
    kernel->ComDrvStatusVisible = true;
    window->Refresh(*kernel);
    Form().DebugWithLogButton->click();
    // The click changes the window at once, while the kernel's logging switch is looked at after
    // the next Refresh, which carries the request over.
    EXPECT_TRUE(window->LogBoxVisible());
    EXPECT_FALSE(Form().DebugWithLogButton->isVisible());
    window->Refresh(*kernel);
    EXPECT_TRUE(kernel->OnLogDataEnabled);
}

TEST_F(ComDrvStatusFormTest, HidingByOkOrByTheTitleBarEndsTheLogging) {
    // Both passes use the same window, so the second also shows that it can be opened and logged
    // again after being hidden by OK.
    for (const bool byTitleBar : {false, true}) {
        SCOPED_TRACE(byTitleBar);
        kernel->ComDrvStatusVisible = true;
        window->Refresh(*kernel);
        Form().DebugWithLogButton->click();
        window->Refresh(*kernel);
        ASSERT_TRUE(kernel->OnLogDataEnabled);
        if (byTitleBar) Form().close();
        else Form().OKButton->click();
        window->Refresh(*kernel);
        EXPECT_FALSE(kernel->OnLogDataEnabled) << "nobody reads the log of a hidden window";
        EXPECT_FALSE(kernel->ComDrvStatusVisible);
        window->Refresh(*kernel);
        EXPECT_FALSE(Form().isVisible()) << "the next refresh does not bring it back";
    }
}

// The main window's toolbar double click opens the status window of its kernel, with the
// driver-status debug function.
TEST(ComDrvStatusFormMain, ToolbarDoubleClickShowsTheStatusWindow) {
    TMainForm form;
    form.show();
    QApplication::processEvents();
    Ctx().appModeFlags.DbgFcnEn = 4;
    QTest::mouseDClick(form.Actions()->ToolBar(), Qt::LeftButton, {}, QPoint(form.Actions()->ToolBar()->width() - 5, 5));
    // The cast gives null both when the kernel has no status window and when it holds another
    // class, so the one check below covers both.
    auto* window = dynamic_cast<TComDrvStatusWindow*>(form.ComKernel()->ComDrvStatusForm());
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->Form(), nullptr);
    EXPECT_TRUE(window->Form()->isVisible());
    EXPECT_EQ(window->Form()->ValueListEditor->rowCount(), 44);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
