// The message log grid over the main project's log: rows in batches, following, references,
// clearing and the colours painted.
#include "gui/main/log_view.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

#include <memory>

#include "core/app/device_services.h"
#include "core/app/project_file.h"
#include "core/model/program_context.h"
#include "core/radio/message_logger.h"
#include "core/radio/sniffer_kernel.h"
#include "core/workspace/log_view_core.h"
#include "core/workspace/main_window_core.h"
#include "gui/main/comm_page.h"
#include "gui/main/main_form.h"
#include "gui/main/middle_pages.h"
#include "tests/support/project_builder.h"

namespace VORNA_UNITY_ID {

namespace {

// Builds the real main window for each test and takes the grid and its model from it, so messages
// travel the same way as in the program, from the core's handler through the model to the grid.
// The model pointer stays good only while the form lives, which is why a test that drops the form
// early drops the tester before it.
class LogViewTest : public testing::Test {
protected:
    void SetUp() override {
        Ctx().SetDeviceServicesPort(std::make_unique<TTOLKDeviceServices>());
        form = std::make_unique<TMainForm>();
        ASSERT_TRUE(form->IsBuilt());
        form->resize(1200, 700);
        form->show();
        QApplication::processEvents();
        TMiddlePages& pages = *form->MiddlePageControl();
        pages.setTabVisible(pages.indexOf(pages.KomTab()), true);
        pages.setCurrentWidget(pages.KomTab());
        grid = pages.KomTab()->LogGrid();
        model = grid->model();
        // In Fatal mode a broken model rule, such as a wrong row range in an insert, aborts the
        // run at the signal that shows it, so each test here checks the model's signals as well.
        tester = std::make_unique<QAbstractItemModelTester>(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        form->Core()->LogEnabled = true;
    }
    void TearDown() override {
        // The tester watches a model reached through the window, so it has to go before the window
        // starts taking that model down.
        tester.reset();
        form.reset();
    }
    // Hands a built message straight to the core's handler, as if the sniffer kernel had reported
    // it. The type given replaces the one the builder set; the tick is in thousandths of a second,
    // as the times checked below show.
    void Hear(uint8_t type, uint32_t tick) {
        auto m = project_builder::LogMessage(tick);
        m->MsgType = type;
        form->Core()->SnifferNewMessage(*form->Core()->SnifferKernel, m);
    }

    std::unique_ptr<TMainForm> form;
    QTableView* grid = nullptr;
    QAbstractItemModel* model = nullptr;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(LogViewTest, RowsArriveInOneBatchAndTheGridFollowsOnlyFromTheLastRow) {
    int inserts = 0;
    QObject::connect(model, &QAbstractItemModel::rowsInserted, [&inserts] { ++inserts; });
    // No event-loop turn comes between the five calls, so they are all still pending together when
    // the count is read.
    for (uint32_t t = 1; t <= 5; ++t) Hear(2, t * 100);
    EXPECT_EQ(model->rowCount(), 0) << "announced on the next event-loop turn";
    QApplication::processEvents();
    EXPECT_EQ(model->rowCount(), 5);
    EXPECT_EQ(inserts, 1) << "one insert for the batch";
    EXPECT_EQ(grid->currentIndex().row(), 4) << "followed to the last row";
    // Column 2 holds the time since the row before: ticks 200 and 100 give +0,100. Column 3 is the
    // type as two digits.
    EXPECT_EQ(model->index(1, 2).data().toString(), "+0,100");
    EXPECT_EQ(model->index(0, 3).data().toString(), "02");

    // Row 1 is not the last of the five, so the sixth message must leave the current row alone.
    grid->setCurrentIndex(model->index(1, 0));
    Hear(2, 700);
    QApplication::processEvents();
    EXPECT_EQ(model->rowCount(), 6);
    EXPECT_EQ(grid->currentIndex().row(), 1) << "a row above stays";

    grid->setCurrentIndex(model->index(5, 0));
    Hear(2, 800);
    QApplication::processEvents();
    EXPECT_EQ(grid->currentIndex().row(), 6);
}

TEST_F(LogViewTest, SpaceTogglesAReferenceAndClearEmptiesGridLogAndTextLog) {
    for (uint32_t t = 1; t <= 4; ++t) Hear(2, t * 100);
    QApplication::processEvents();
    TTOLKProjectFile& project = *TTOLKProjectFile::GetMainProject();
    // Marked as saved by hand, so the later check can show that setting a reference counts as a
    // change to the project.
    project.iSaved = true;
    grid->setCurrentIndex(model->index(1, 0));
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(grid, &space);
    EXPECT_EQ(model->index(1, 2).data().toString(), "*REF*");
    // Counted from the reference, not from the row before: row 3 has tick 400 and row 1 tick 200,
    // which gives 0,200 without a plus sign.
    EXPECT_EQ(model->index(3, 2).data().toString(), "0,200");
    EXPECT_FALSE(project.iSaved);

    TCommPage& kom = *form->MiddlePageControl()->KomTab();
    kom.TextLog()->setPlainText("ToPC 0A");
    TLogView& view = *form->LogView();
    EXPECT_TRUE(view.FilterButton()->isEnabled()) << "the message filter dialog registers with the window";
    // The click runs its handler before it returns, so the checks after it need no event-loop
    // turn.
    view.ClearButton()->click();
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_EQ(project.Log->iMessageCount(), 0);
    EXPECT_TRUE(kom.TextLog()->toPlainText().isEmpty());
    Hear(2, 900);
    QApplication::processEvents();
    EXPECT_EQ(model->rowCount(), 1) << "the first message after a clear";

    // The filter dialog registers later: the button follows.
    struct Dialog final : ILogFilterFormPort {
        bool Available() const override { return true; }
    };
    form->LogViewCore()->SetFilterFormPort(std::make_unique<Dialog>());
    EXPECT_TRUE(view.FilterButton()->isEnabled());
}

TEST_F(LogViewTest, ClosingTheWindowEmptiesTheProjectsLogFirst) {
    for (uint32_t t = 1; t <= 3; ++t) Hear(2, t * 100);
    QApplication::processEvents();
    ASSERT_EQ(TTOLKProjectFile::GetMainProject()->Log->iMessageCount(), 3);
    // The project goes with the window: what its log held when the grid was first emptied.
    int heldAtFirstReset = -1;
    // The probe keeps only the first reset. It starts at -1 for no reset yet and takes 100 when
    // the project is already gone, so 0 can only mean that the project was there with an empty
    // log.
    form->LogViewCore()->OnReset = [&heldAtFirstReset] {
        if (heldAtFirstReset >= 0) return;
        TTOLKProjectFile* project = TTOLKProjectFile::GetMainProject();
        heldAtFirstReset = project ? project->Log->iMessageCount() : 100;
    };
    // The fixture's own teardown repeats these resets on empty pointers, which does nothing. The
    // grid and model pointers must not be used from here on.
    tester.reset();
    form.reset();
    EXPECT_EQ(heldAtFirstReset, 0);
}

TEST_F(LogViewTest, RowsArePaintedInTheirTypesColours) {
    Hear(0x86, 100);
    Hear(0x93, 200);
    Hear(0x07, 300);
    QApplication::processEvents();
    // Following made the last row current, and the highlight of a selected or current row would
    // cover the colour to be read.
    grid->clearSelection();
    grid->setCurrentIndex({});
    const QImage picture = grid->viewport()->grab().toImage();
    auto colourAt = [&](int row, int column) {
        const QRect r = grid->visualRect(model->index(row, column));
        // Reads near the right edge at mid-height, away from left-aligned text and just inside the
        // cell's border line.
        return picture.pixelColor(r.right() - 2, r.center().y());
    };
    EXPECT_EQ(colourAt(0, 5), QColor(255, 62, 62));
    EXPECT_EQ(colourAt(1, 5), QColor(62, 255, 62));
    EXPECT_EQ(colourAt(2, 5), grid->palette().color(QPalette::Base)) << "type 7 has the window colour";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
