// The developer pages of the DALI configuration dialog against the simulated gateway driver on
// the manual clock: which pages the debug functions show, the diagnostic download from the
// advance menu into the diagnostics grid, and ticks that touch only the cells that changed.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QMenu>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <string>

#include "core/devices/dali/dali_search.h"
#include "core/model/app_mode_flags.h"
#include "core/model/language.h"
#include "core/model/program_context.h"
#include "gui/devices/dali/dali_cfg_form.h"
#include "gui/devices/dali/dali_debug_pages.h"
#include "gui/devices/dali/dali_search_group.h"
#include "gui/devices/dali/dali_text_grid.h"
#include "tests/core/devices/dali/dali_engine_rig.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// The expected captions are English, so the texts must load before a dialog is built. The debug
// flag is set here as well, because the later tests open the developer pages. The first test
// overwrites it with 0 and then 1, and TearDown puts it back to 0 whichever value a test left.
class DaliDebugPagesTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
        Ctx().appModeFlags.DbgFcnEn = 1;
    }
    void TearDown() override { Ctx().appModeFlags.DbgFcnEn = 0; }
};

// Time passes for the simulation only here, since the tests stop the form's own timer. The order
// matters: the clock moves first, then the gateway answers for that span, the kernel takes in what
// arrived, and the form's timer handler runs last and sees the result. One tick is 200 ms, so n =
// 160 stands for 32 s.
void Tick(TDaliCfgForm& form, DaliEngineRig& rig, int n = 1) {
    for (int i = 0; i < n; ++i) {
        TestCtx().clock->Advance(kDaliTick);
        rig.gateway.Elapse(kDaliTick);
        rig.Kernel();
        form.AutomatTimerTimer();
    }
}

// A cell that was never filled has no item, and it reads as the empty string just like a cell with
// empty text.
std::string Cell(const TDaliTextGrid* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text().toStdString() : std::string();
}

// Looks for the name in column 2 and returns the first row that holds it. On a miss it returns -1,
// for which Cell finds no item and gives "", so a missing record fails the comparison instead of
// crashing.
int RowOf(const TDaliTextGrid* grid, const std::string& name) {
    for (int r = 0; r < grid->rowCount(); ++r)
        if (Cell(grid, r, 2) == name) return r;
    return -1;
}

// The events are processed so that the page is really shown before the next tick draws into it.
void ShowPage(TDaliCfgForm& form, QWidget* page) {
    form.PageControl->setCurrentWidget(page);
    QApplication::processEvents();
}

TEST_F(DaliDebugPagesTest, TheDeveloperPagesShowOnlyWithTheDebugFunctions) {
    // Each pass sets the flag before building its own rig and form, so the dialog is constructed
    // under the value being checked.
    for (const uint32_t fcn : {0u, 1u}) {
        Ctx().appModeFlags.DbgFcnEn = fcn;
        DaliEngineRig rig;
        TDaliCfgForm form(nullptr, *rig.device, true);
        form.show();
        form.AutomatTimer->stop();
        for (QWidget* page : {form.tsDbgRCache, form.tsDbgLamps, form.tsDaliDiag})
            EXPECT_EQ(form.PageControl->isTabVisible(form.PageControl->indexOf(page)), fcn == 1)
                << page->objectName().toStdString();
        form.reject();
    }
}

TEST_F(DaliDebugPagesTest, DownloadingDiagnosticDataFillsTheDiagnosticsGrid) {
    DaliEngineRig rig;
    TDaliCfgForm form(nullptr, *rig.device, true);
    form.resize(900, 700);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.AutomatTimer->stop();
    ShowPage(form, form.tsDaliDiag);
    // The ticks let the page draw itself without a download, so the checks below see its empty
    // state: one row with blank cells.
    Tick(form, rig, 3);
    const TDaliTextGrid* grid = form.DebugPages->DDiagDataGrid;
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text().toStdString(), "RecID");
    EXPECT_EQ(grid->rowCount(), 1) << "nothing downloaded yet";
    EXPECT_EQ(Cell(grid, 0, 0), "");

    QAction* download = form.SearchGroup->SearchReadDiagMenu;
    ASSERT_TRUE(download->isEnabled());
    EXPECT_EQ(download->text().toStdString(), "download diagnostic data");
    download->trigger();
    // The state has to leave 0 at once, otherwise the wait below would end before the download had
    // begun.
    EXPECT_EQ(form.DaliSearch()->AState, 1280);
    // At most 40 ticks, that is 8 s of simulated time. A download that hangs then fails at the
    // next assertion and does not block the test run.
    for (int i = 0; i < 40 && form.DaliSearch()->AState != 0; ++i) Tick(form, rig);
    ASSERT_EQ(form.DaliSearch()->AState, 0);
    EXPECT_EQ(rig.Commands("1E").size(), 8u) << "the records the driver's mask names";

    EXPECT_EQ(Cell(grid, 0, 0), "D0: new  ");
    const int cpu = RowOf(grid, "TempCPU [st.C]");
    ASSERT_GE(cpu, 0);
    EXPECT_EQ(Cell(grid, cpu, 3), "41");
    EXPECT_EQ(Cell(grid, RowOf(grid, "VDD: [mV]"), 3), "3296");
    EXPECT_EQ(Cell(grid, RowOf(grid, "UDPWR-MAX: 8bitADC [mV]"), 3), "2060");
    // Strictly wider than the text, so that some room is left beside it.
    EXPECT_GT(grid->columnWidth(0), grid->fontMetrics().horizontalAdvance(grid->item(0, 0)->text()))
        << "the record's code and age are not cut off";
    CheckPicture(form, "dali_diag_page.png");

    Tick(form, rig, 160);  // 32 s later the records are old
    // Only the start is compared, because the text after "old" is not fixed here.
    EXPECT_TRUE(Cell(grid, 0, 0).starts_with("D0: old  ")) << Cell(grid, 0, 0);
    form.reject();
}

TEST_F(DaliDebugPagesTest, ATickChangesOnlyTheCellsWhoseTextChangedAndStaysFarBelowItsPeriod) {
    DaliEngineRig rig({}, 0x01);
    rig.gateway.bus.gear = {DaliGear(0), DaliGear(1)};
    TDaliCfgForm form(nullptr, *rig.device, true);
    form.resize(900, 700);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.AutomatTimer->stop();
    TDALISEARCH& e = *form.DaliSearch();

    for (QWidget* page : {form.tsDbgLamps, form.tsDbgRCache}) {
        ShowPage(form, page);
        // These ticks fill the page before the spy is attached, so the first drawing does not
        // count as a change.
        Tick(form, rig, 2);
        TDaliTextGrid* grid = page == form.tsDbgLamps ? form.DebugPages->dbgLampsGrid : form.DebugPages->dbgRCacheGrid;
        ASSERT_TRUE(grid->isVisible());
        QSignalSpy changes(grid->model(), &QAbstractItemModel::dataChanged);
        Tick(form, rig, 5);
        QApplication::processEvents();
        EXPECT_EQ(changes.count(), 0) << "ticks that change nothing touch no cell";

        // The change is written straight into the engine, past the bus, so that exactly one known
        // row differs at the next tick.
        if (page == form.tsDbgLamps) {
            e.Lamp(7)->ShortAddr = 15;
            e.Lamp(7)->ConfigState = 3;
        } else {
            e.RCSetData(9, 0x11223344u, 0);
        }
        QElapsedTimer clock;
        clock.start();
        Tick(form, rig);
        qint64 tickMs = clock.elapsed();
        // The fastest of a few ticks: one slow tick on a loaded, sanitized machine says nothing.
        for (int i = 0; i < 4; ++i) {
            clock.restart();
            Tick(form, rig);
            tickMs = std::min(tickMs, clock.elapsed());
        }
        EXPECT_LT(tickMs, 100) << "a tick must leave most of the 200 ms period to the rest of the program";
        // Lamp 7 stands in row 7, while cache entry 9 stands three rows further down than its
        // index, in row 12.
        const int row = page == form.tsDbgLamps ? 7 : 3 + 9;
        ASSERT_GE(changes.count(), 1);
        // The first two arguments of dataChanged are the top left and bottom right cells. Both
        // must lie in the changed row, which rules out a signal spanning the whole grid. Several
        // signals for that row are fine.
        for (const QList<QVariant>& change : changes) {
            EXPECT_EQ(change[0].toModelIndex().row(), row);
            EXPECT_EQ(change[1].toModelIndex().row(), row);
        }
    }
    EXPECT_TRUE(form.DebugPages->dbgRCacheGroup->title().startsWith("AS: "));
    // The loop ended on the cache page, so that is the page in the picture.
    CheckPicture(form, "dali_cache_page.png");
    form.reject();
}

}  // namespace

}  // namespace VORNA_UNITY_ID
