// The two day plan editors opened on the plans of the fixture's gateway variants and worked as
// an installer works them.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineSeries>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTime>
#include <QTimeEdit>
#include <QStringList>
#include <QToolButton>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/devices/gateways/gatix_day_plan.h"
#include "core/devices/gateways/gatix_element.h"
#include "core/devices/gateways/gatix_variant_files.h"
#include "core/model/language.h"
#include "core/model/level_texts.h"
#include "core/model/app_mode_flags.h"
#include "core/model/program_context.h"
#include "core/platform/date_time.h"
#include "core/platform/safe_file.h"
#include "gui/common/control_tags.h"
#include "gui/devices/gateways/day_plan_chart_view.h"
#include "gui/devices/gateways/gatix_day_plan_edit_form.h"
#include "gui/devices/gateways/wexa_hcl_day_plan_edit_form.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/support/source_paths.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// The plan keeps a stamp's value as a 32-bit word; these two convert between that word and
// kelvins, so that the expectations can be written as plain temperatures.
float F(uint32_t bits) { return TTOLKWexaDayPlan::LW2F(bits); }
uint32_t LW(float v) { return TTOLKWexaDayPlan::F2LW(v); }

// The register maps of the fixture's variants: 12 with two-day plans, 13 with seven-day plans.
class DayPlanEditorTest : public testing::Test {
protected:
    // The English texts have to be loaded before a form is built, as the tests compare captions.
    // The variants file goes under the temporary program folder, where loading a register map
    // looks for it.
    void SetUp() override {
        ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
        Ctx().programFolder = tmp / "prog";
        TempFolder::WriteFile(tmp / "prog/Z9_GATIX/variants.xml",
                              *ReadWholeFile(SourceDir() +
                                             "/tests/core/devices/gateways/fixtures/variants.xml"));
    }

    // Uses EXPECT because a fatal assertion cannot stand in a function that returns a value; a
    // failed load is reported and the map is returned all the same.
    static TZ9GatixCfgRegMap Map(int32_t variant) {
        TZ9GatixCfgRegMap map;
        EXPECT_GT(LoadCfgRegMap(map, variant, 10).Result, 0);
        return map;
    }

    TempFolder tmp;
};

// ---------------------------------------------------------------------------------------------
// Seven days

// A Sunday at noon.
TDateTime Sunday() { return CalendarToDateTime({2024, 3, 3, 12, 0, 0, 0}); }

// Variant 13's first seven-day plan and its send object, as the day plan page holds them.
class SevenDayEditorTest : public DayPlanEditorTest {
protected:
    // The clock is set before a test opens the editor, because the editor starts on today's day.
    // Sunday is day 6 when Monday is 0.
    void SetUp() override {
        DayPlanEditorTest::SetUp();
        TestCtx().clock->SetNow(Sunday());
    }

    // The page's model on the map, attached to a plan whose day d (0 = Monday) runs 2700 K from
    // midnight and then the day's value from (6 + d):00; with `stamps` a day other than the
    // map's, the map is widened to it.
    TTOLKWexaDayPlan& PagePlan(int32_t stamps = 0) {
        map = Map(13);
        // A stamp takes 7 days * 4 words, so 4 stamps a day make 112 words. The step must be
        // widened before the node's words are allocated and before the model is built, as both
        // follow the map.
        if (stamps > 0) map.MBObj[14].ConfigStep = 28 * stamps;
        planNode.MBType = 14;
        planNode.MBIndex = 0;
        planNode.Popis = "Z9DPlan7_1";
        planNode.MBConfigArray.assign(static_cast<size_t>(map.MBObj[14].ConfigStep), 0);
        sendNode.MBType = 15;
        sendNode.MBIndex = 0;
        sendNode.MBConfigArray.assign(4, 0);
        // The send period of 60000 is no multiple of anything the editor shows; it is there to be
        // found again as DPSendPeriod after an edit.
        sendNode.SetMBConfigReg(1, 2, 60000);
        page = std::make_unique<TTOLKWexaDayPlan>(map, nullptr);
        // The model keeps hold of both nodes: the later DPWriteToElm and DPReadFromElm take no
        // arguments and still reach their words.
        page->DPSet(&planNode, &sendNode, true);
        const float values[] = {6500, 4500, 3500, 5500, 6500, 4500, 3500};
        for (int32_t d = 0; d < 7; ++d) {
            page->DayPreset(d, 13);
            // Replaces the preset's second stamp. Wednesday, d = 2, gets 8:00 and 3500 K; Sunday,
            // d = 6, gets 12:00 and 3500 K.
            page->StampSetByHMF(page->StampArrayIndex(d, 1), 6 + d, 0, values[d]);
        }
        // Writing the plan out and reading it in again makes the model agree with the words, and
        // wordsBefore is taken from that state to show later that Cancel changed nothing.
        page->DPWriteToElm();
        page->DPReadFromElm();
        wordsBefore = planNode.MBConfigArray;
        return *page;
    }

    // The editor as the page opens it.
    std::unique_ptr<TWexaHCLDayPlanEditForm> Open() {
        auto form = std::make_unique<TWexaHCLDayPlanEditForm>(map, *page, "Gateway settings - Hall gateway");
        form->show();
        return form;
    }

    static QStringList GroupTitles(const TWexaHCLDayPlanEditForm& form) {
        QStringList titles;
        // Keeps the title's first word, as the day name is followed by register names: "Sunday
        // (DP1_Day7_Time/_Value)" becomes "Sunday".
        for (const QGroupBox* group : form.DayPlanEditDayGroups) titles << group->title().section(' ', 0, 0);
        return titles;
    }

    // Time and value of every stamp of a day of the editor's model.
    static std::vector<std::pair<uint32_t, uint32_t>> DayOf(const TTOLKWexaDayPlan& plan, int32_t day) {
        std::vector<std::pair<uint32_t, uint32_t>> stamps;
        for (int32_t k = 0; k < plan.DayStampCount; ++k) {
            // Time and value lie in two flat arrays under the same index. Reading them directly
            // takes in unused stamps too, so two days are equal only if their unused stamps match
            // as well.
            const int32_t i = plan.StampArrayIndex(day, k);
            stamps.emplace_back(plan.DPEditTime[static_cast<size_t>(i)], plan.DPEditValue[static_cast<size_t>(i)]);
        }
        return stamps;
    }

    TZ9GatixCfgRegMap map;
    TGatixElement planNode;
    TGatixElement sendNode;
    // Declared after the map and the nodes, so it is destroyed before them and never outlives the
    // nodes it is attached to.
    std::unique_ptr<TTOLKWexaDayPlan> page;
    std::vector<uint16_t> wordsBefore;
};

// The editor shows three consecutive days, the first of them chosen by the tab or the arrow
// buttons. The week is a ring, so Sunday is followed by Monday in both the groups and the buttons.
TEST_F(SevenDayEditorTest, OpensOnTodayAndWalksTheWeek) {
    PagePlan();
    const auto form = Open();
    // The part of the caller's caption before the dash is replaced by the editor's own name, while
    // the gateway's name is kept.
    EXPECT_EQ(form->windowTitle(), "Day plan  - Hall gateway");
    EXPECT_EQ(form->DayPlanEditGroup->title(), "DP1");
    EXPECT_EQ(GroupTitles(*form), (QStringList{"Sunday", "Monday", "Tuesday"}));
    EXPECT_EQ(form->DayPlanEditDayGroups[0]->title(), "Sunday  (DP1_Day7_Time/_Value)");
    ASSERT_EQ(form->DayPlanChangeTab->count(), 7);
    EXPECT_EQ(form->DayPlanChangeTab->tabText(0), "Monday");
    EXPECT_EQ(form->DayPlanChangeTab->currentIndex(), 6);
    // Sunday's 9:00 stamp stands in the first group.
    EXPECT_EQ(form->DayRows(0)[1].Time->time(), QTime(12, 0));
    // Monday is d = 0, so its second stamp is at 6:00; the hour tells which day a group really
    // shows, beyond its title.
    EXPECT_EQ(form->DayRows(1)[1].Time->time(), QTime(6, 0));
    EXPECT_FALSE(form->DayRows(0)[0].Time->isEnabled()) << "a day starts at midnight";
    EXPECT_TRUE(form->DayRows(0)[1].Time->isEnabled());
    EXPECT_FALSE(form->AdvanceBitBtn->isVisible());
    ASSERT_TRUE(form->DayPlanChart->isVisible());
    EXPECT_EQ(form->DayPlanChart->Series(6)->name(), "Sunday");
    CheckPicture(*form, "day_plan_seven_days.png");

    // A step either clicks its button or, when the button is null, selects the tab; the tab number
    // of -1 in the button steps is not used.
    struct Step {
        const char* what;
        QAbstractButton* button;
        int tab;
        QStringList shown;
    };
    // The steps build on each other: each starts from the day the step before left in the first
    // group, so their order matters.
    const Step steps[] = {
        {"the Monday tab", nullptr, 0, {"Monday", "Tuesday", "Wednesday"}},
        {"<< on Monday", form->DayPlanChangeLeftBtn, -1, {"Sunday", "Monday", "Tuesday"}},
        {">> on Sunday", form->DayPlanChangeRightBtn, -1, {"Monday", "Tuesday", "Wednesday"}},
        {">> on Monday", form->DayPlanChangeRightBtn, -1, {"Tuesday", "Wednesday", "Thursday"}},
        {"the Saturday tab", nullptr, 5, {"Saturday", "Sunday", "Monday"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.button) step.button->click();
        else form->DayPlanChangeTab->setCurrentIndex(step.tab);
        EXPECT_EQ(GroupTitles(*form), step.shown);
        // The arrow buttons have to move the tab along, or tab and groups would name different
        // days.
        EXPECT_EQ(form->DayPlanChangeTab->currentIndex(), form->ShownDay(0));
    }
    // The last step put Saturday first, so the third group has wrapped to Monday and must show
    // Monday's 6:00, not a time left over from an earlier day.
    EXPECT_EQ(form->DayRows(2)[1].Time->time(), QTime(6, 0)) << "Monday in the third group";
}

// Menu commands carry their source day in the upper bits of the tag and the action in the low
// byte, so one handler serves the menus of all shown days.
TEST_F(SevenDayEditorTest, DayMenuCopiesWednesdayToEveryDay) {
    PagePlan();
    const auto form = Open();
    form->DayPlanChangeTab->setCurrentIndex(2);
    form->DayPlanEditDayBtns[0]->click();
    QStringList items;
    QAction* copyToAll = nullptr;
    for (QAction* item : form->DayPlanEditMenu->actions()) {
        if (item->isSeparator()) continue;
        items << item->text();
        // The item is found by tag, not by text: day 2 shifted by 8 is 512, and 512 + 127 = 639 is
        // "copy to all" from Wednesday.
        if (ControlTag(item) == (2 << 8) + 127) copyToAll = item;
    }
    form->DayPlanEditMenu->hide();
    // The single targets start with the day after the source and run round the week, leaving out
    // Wednesday itself.
    EXPECT_EQ(items, (QStringList{"Copy to all days", "Copy to Thursday", "Copy to Friday", "Copy to Saturday",
                                  "Copy to Sunday", "Copy to Monday", "Copy to Tuesday", "All day 2700 K",
                                  "All day 4500 K", "All day 6500 K", "Preset 1", "Preset 2", "Preset 3",
                                  "Preset 4"}));
    ASSERT_NE(copyToAll, nullptr);
    copyToAll->trigger();
    const TTOLKWexaDayPlan& plan = *form->DayPlan;
    // Wednesday is compared with itself as well, which costs nothing and keeps the loop plain; the
    // other six days carry the check.
    for (int32_t d = 0; d < 7; ++d) EXPECT_EQ(DayOf(plan, d), DayOf(plan, 2)) << d;
    EXPECT_EQ(form->DayRows(1)[1].Time->time(), QTime(8, 0)) << "Thursday shows Wednesday's stamps";

    // A preset from the menu of Thursday, the second group.
    form->DayPlanEditMenuClick((3 << 8) + 0x80 + 2);
    EXPECT_EQ(plan.StampGetTime(plan.StampArrayIndex(3, 1), false), 6 * 3600u) << "preset 2 from 6:00";
    EXPECT_EQ(F(plan.StampGetValueLW(plan.StampArrayIndex(3, 1))), 2700.0f);
}

// The editor works on a model of its own, but that model stays attached to the caller's nodes. The
// caller decides by the dialog's result whether the edits reach the words.
TEST_F(SevenDayEditorTest, OkHandsTheEditsToTheCallerAndCancelLeavesItsPlan) {
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        // Built anew for both passes, so the OK pass does not depend on what the Cancel pass left
        // behind.
        TTOLKWexaDayPlan& source = PagePlan();
        const std::vector<uint32_t> sourceValues = source.DPEditValue;
        const auto form = Open();
        form->DayRows(0)[1].Toggle->click();  // Sunday 3500 K -> 4500 K
        EXPECT_EQ(F(form->DayPlan->StampGetValueLW(form->DayPlan->StampArrayIndex(6, 1))), 4500.0f);
        (ok ? form->OKButton : form->CancelButton)->click();
        EXPECT_EQ(form->result(), ok ? QDialog::Accepted : QDialog::Rejected);
        // The test plays the caller here. Writing the editor's model changes planNode, while the
        // page's model keeps its old values until it is read again.
        if (form->result() == QDialog::Accepted) form->DayPlan->DPWriteToElm();
        EXPECT_EQ(source.DPEditValue, sourceValues) << "the page's model is never the editor's";
        if (!ok) {
            EXPECT_EQ(planNode.MBConfigArray, wordsBefore);
            continue;
        }
        // A fresh model is filled from the words alone, so the 4500 K found here must have gone
        // through the nodes and not through a shared model.
        TTOLKWexaDayPlan readBack(map, nullptr);
        readBack.DPSet(&planNode, &sendNode, true);
        EXPECT_EQ(F(readBack.StampGetValueLW(readBack.StampArrayIndex(6, 1))), 4500.0f);
        EXPECT_EQ(readBack.DPSendPeriod, 60000u) << "the send settings go back as they came";
    }
}

TEST_F(SevenDayEditorTest, ATimeBeforeThePreviousStampReordersTheDayAndFollowsTheStamp) {
    // Four stamps a day leave one row free once Monday has midnight, 6:00 and 9:00; the map's own
    // two stamps would leave none.
    TTOLKWexaDayPlan& source = PagePlan(4);
    // The index also fits the editor's model, since both are built on the same map.
    const int32_t monday = source.StampArrayIndex(0, 0);
    source.StampSetByHMF(monday + 2, 9, 0, 2700);
    source.DPWriteToElm();
    const auto form = Open();
    form->DayPlanChangeTab->setCurrentIndex(0);
    const std::vector<TDayPlanRow>& rows = form->DayRows(0);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_TRUE(rows[3].Time->isEnabled()) << "the row after the last stamp can be filled in";
    EXPECT_FALSE(rows[3].Value->isEnabled());

    // 5:00 comes before the 6:00 of row 1, so the two stamps change places. The value moves with
    // its time: 5:00 keeps the 2700 K that stood at 9:00.
    rows[2].Time->setTime(QTime(5, 0));
    const TTOLKWexaDayPlan& plan = *form->DayPlan;
    EXPECT_EQ(DayOf(plan, 0), (std::vector<std::pair<uint32_t, uint32_t>>{{0, LW(2700)},
                                                                          {5 * 3600, LW(2700)},
                                                                          {6 * 3600, LW(6500)},
                                                                          {TTOLKWexaDayPlan::kDPUnusedTime, LW(6500)}}));
    // Focus follows the edited stamp into its new row; otherwise further typing would change the
    // 6:00 stamp that now sits in row 2.
    EXPECT_EQ(form->focusWidget(), rows[1].Time);
    EXPECT_EQ(rows[1].Time->time(), QTime(5, 0));
    EXPECT_EQ(rows[2].Time->time(), QTime(6, 0));
    EXPECT_EQ(rows[2].Value->currentText(), "  6500 K") << "a value the list lacks, added";

    // Seconds shown: a stamp snaps to 5 seconds.
    form->DayPlanEditShowSecondsBox->setChecked(true);
    EXPECT_EQ(rows[2].Time->displayFormat(), "HH:mm:ss");
    // Two seconds past the step goes up to 6:00:05 and not to the nearer 6:00:00. Model and picker
    // must both take the snapped time.
    rows[2].Time->setTime(QTime(6, 0, 2));
    EXPECT_EQ(plan.StampGetTime(monday + 2, false), 6 * 3600u + 5);
    EXPECT_EQ(rows[2].Time->time(), QTime(6, 0, 5));
    // The box changes the format of the other rows too, not just of the row edited here.
    EXPECT_EQ(rows[1].Time->displayFormat(), "HH:mm:ss");
}

TEST_F(SevenDayEditorTest, ValuesFromTheGatewayShowAndTheToggleWraps) {
    TTOLKWexaDayPlan& source = PagePlan();
    source.StampSetByHMF(source.StampArrayIndex(6, 1), 12, 0, 3000);  // Sunday: not in the list
    source.StampSetByHMF(source.StampArrayIndex(0, 1), 6, 0, 6500);   // Monday: the list's last
    // Puts the two changed stamps into the words as well, so that model and nodes hold the same
    // plan when the editor is opened.
    source.DPWriteToElm();
    const auto form = Open();
    const TDayPlanRow& sunday = form->DayRows(0)[1];
    const TDayPlanRow& monday = form->DayRows(1)[1];
    // 3000 K is no standard item, so this row's list is one longer than the common one. Without
    // the extra item the gateway's value could not be shown.
    EXPECT_EQ(sunday.Value->count(), static_cast<int>(form->DayPlan->DPValueComboItems().size()) + 1);
    EXPECT_EQ(sunday.Value->currentText(), "  3000 K");
    // An item's data is the value word stored as a signed int; the cast brings it back to the
    // unsigned form that the model uses.
    EXPECT_EQ(static_cast<uint32_t>(sunday.Value->currentData().toInt()), LW(3000));

    EXPECT_EQ(monday.Toggle->text(), "@");
    // 6500 K is the last value the button steps through, so the next click starts again at 2700 K.
    monday.Toggle->click();
    const TTOLKWexaDayPlan& plan = *form->DayPlan;
    EXPECT_EQ(F(plan.StampGetValueLW(plan.StampArrayIndex(0, 1))), 2700.0f);
    EXPECT_EQ(monday.Value->currentText(), "  2700 K");

    // A value chosen from the list.
    const int index = monday.Value->findText("5000 K");
    // Stops here if the text is not found, as an index of -1 would clear the selection instead of
    // choosing a value.
    ASSERT_GE(index, 0);
    monday.Value->setCurrentIndex(index);
    EXPECT_EQ(F(plan.StampGetValueLW(plan.StampArrayIndex(0, 1))), 5000.0f);
}

TEST_F(SevenDayEditorTest, DeletingAStampKeepsTheDayStartingAtMidnight) {
    PagePlan();
    const auto form = Open();
    const TTOLKWexaDayPlan& plan = *form->DayPlan;
    // Copies, not references, as the model's own arrays may change during the test.
    const std::vector<uint32_t> times = plan.DPEditTime, values = plan.DPEditValue;
    const TDayPlanRow& first = form->DayRows(0)[0];
    EXPECT_FALSE(first.Delete->isVisible());
    // The first row's button is hidden and cannot be clicked by a user, so the handler is called
    // directly: it has to refuse the midnight stamp by itself.
    form->DayPlanEditXChange(first.Delete);
    EXPECT_EQ(plan.DPEditTime, times);
    EXPECT_EQ(plan.DPEditValue, values);
    EXPECT_EQ(first.Time->time(), QTime(0, 0));

    const TDayPlanRow& second = form->DayRows(0)[1];
    ASSERT_TRUE(second.Delete->isVisible());
    second.Delete->click();
    // Deleting leaves the stamp unused. The row then offers its time but no value, because a time
    // has to be set before a value has a stamp to belong to.
    EXPECT_FALSE(plan.StampIsSet(plan.StampArrayIndex(6, 1)));
    EXPECT_FALSE(second.Delete->isVisible());
    EXPECT_FALSE(second.Value->isEnabled());
    EXPECT_TRUE(second.Time->isEnabled()) << "the freed row can be set again";
    EXPECT_EQ(second.Time->time(), QTime(0, 0));
}

TEST_F(SevenDayEditorTest, TheDeveloperSeesTheSecondsBox) {
    // Has to be set before the form is opened, as it decides whether the button for the extra
    // options is shown.
    Ctx().appModeFlags.DbgMode = true;
    PagePlan();
    const auto form = Open();
    ASSERT_TRUE(form->AdvanceBitBtn->isVisible());
    // The button works once: it hides itself and reveals the box in its place.
    form->AdvanceBitBtn->click();
    EXPECT_FALSE(form->AdvanceBitBtn->isVisible());
    EXPECT_TRUE(form->DayPlanEditShowSecondsBox->isVisible());
    Ctx().appModeFlags.DbgMode = false;
}

// ---------------------------------------------------------------------------------------------
// Two days

// Variant 12's two-day plans: four stamps a day in 16 words.
class TwoDayEditorTest : public DayPlanEditorTest {
protected:
    static constexpr int32_t kStamps = 4;

    // Two-day plans count time in steps of 5 seconds. 6:00 is 21600 / 5 = 4320, and a whole day is
    // 17280, which fits 16 bits where 86400 seconds would not.
    static constexpr uint16_t T(int h, int m, int s = 0) { return static_cast<uint16_t>((h * 3600 + m * 60 + s) / 5); }

    void SetUp() override {
        DayPlanEditorTest::SetUp();
        const TZ9GatixCfgRegMap map = Map(12);
        // Two days * four stamps * a time and a level make 16 words. The eight times come first,
        // then the eight levels, both with the first day ahead; an unused stamp repeats the one
        // before it.
        ASSERT_EQ(map.MBObj[13].ConfigStep, 4 * kStamps);
        // First day: 0:00 off, 6:00 100 %, 18:00 automatic; following days: 0:00 50 %, 7:30 off.
        words = {0, T(6, 0), T(18, 0), T(18, 0), 0, T(7, 30), T(7, 30), T(7, 30),
                 0, 200, 201, 201, 100, 0, 0, 0};
    }

    // The editor as the page opens it: the level list, the words and the plan's description.
    std::unique_ptr<TGatixDayPlanEditForm> Open() {
        auto form = std::make_unique<TGatixDayPlanEditForm>();
        // Just this combo is filled, before the import, and the other rows are expected to offer
        // the same levels. An item's data is the level number, which the rows are matched by.
        QComboBox* levels = form->DayPlanEditDay1Time1Combo;
        levels->addItem(QString::fromStdString(LngText(nullptr, "Gatix/Config/ZoneLRSheet/DayPlanAuto")), 201);
        // Levels count in half percents, so 200 is 100 % and 40 is 20 %; 201, just above them,
        // stands for automatic.
        for (int n = 200; n >= 0; --n) levels->addItem(QString::fromStdString(LevelToPercentText(n)), n);
        EXPECT_EQ(form->ImportData(1, words, 2, kStamps), 2 * kStamps);
        form->DayPlanEditGroup->setTitle("Z9DPlan2_1");
        form->show();
        return form;
    }

    std::vector<uint16_t> Exported(const TGatixDayPlanEditForm& form) const {
        // The target is given its full size beforehand, and the returned count of 8 stamps
        // confirms that both days were written.
        std::vector<uint16_t> out(words.size());
        EXPECT_EQ(form.ExportData(1, out), 2 * kStamps);
        return out;
    }

    std::vector<uint16_t> words;
};

TEST_F(TwoDayEditorTest, ShowsBothDaysAndWritesTheWordsBack) {
    const auto form = Open();
    EXPECT_EQ(form->windowTitle(), "Day plan");
    EXPECT_EQ(form->DayPlanEditDay1Group->title(), "First day");
    EXPECT_EQ(form->DayPlanEditDay2Group->title(), "Following days");
    const std::vector<TDayPlanRow>& day1 = form->DayRows(0);
    const std::vector<TDayPlanRow>& day2 = form->DayRows(1);
    ASSERT_EQ(day1.size(), 4u);
    ASSERT_EQ(day2.size(), 4u);
    EXPECT_EQ(day1[1].Time->time(), QTime(6, 0));
    EXPECT_EQ(day1[1].Time->displayFormat(), "HH:mm");
    EXPECT_EQ(day1[1].Value->currentText(), "100 %");
    EXPECT_EQ(day1[2].Value->currentText(), "Automatic");
    // The button names what a click will bring, not the present state: an off row offers "A" for
    // automatic, and a row at 100 % offers "0" for off.
    EXPECT_EQ(day1[0].Toggle->text(), "A");
    EXPECT_EQ(day1[1].Toggle->text(), "0");
    EXPECT_FALSE(day1[0].Delete->isEnabled());
    EXPECT_TRUE(day1[2].Delete->isEnabled());
    EXPECT_TRUE(day1[3].Value->isEnabled()) << "one empty row can be filled in";
    EXPECT_FALSE(day1[3].Delete->isEnabled());
    // The empty row suggests the time of the last stamp, the same value its words hold as padding.
    EXPECT_EQ(day1[3].Time->time(), QTime(18, 0));
    // The following days have two stamps and so two empty rows; the fourth row opens once the
    // third is in use, which keeps the day without gaps.
    EXPECT_FALSE(day2[3].Value->isEnabled()) << "the second empty row waits";
    const auto* scroll = form->findChild<QScrollArea*>("DayPlanEditScroll");
    ASSERT_NE(scroll, nullptr);
    EXPECT_GE(scroll->minimumHeight(), form->DayPlanEditMiddlePanel->minimumSizeHint().height())
        << "every row shows without scrolling";
    EXPECT_FALSE(form->AdvanceBitBtn->isVisible());
    CheckPicture(*form, "day_plan_two_days.png");
    form->OKButton->click();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    // With nothing edited the words must come back exactly, including the repeated words of the
    // unused stamps.
    EXPECT_EQ(Exported(*form), words);
}

TEST_F(TwoDayEditorTest, RowsEditTheirStamp) {
    const auto form = Open();
    const std::vector<TDayPlanRow>& day1 = form->DayRows(0);
    const std::vector<TDayPlanRow>& day2 = form->DayRows(1);

    // 18:00 moved before 6:00: the day is reordered and the picker follows the stamp.
    day1[2].Time->setTime(QTime(5, 15, 40));
    EXPECT_EQ(form->focusWidget(), day1[1].Time);
    EXPECT_EQ(day1[1].Time->time(), QTime(5, 15));
    EXPECT_EQ(day1[1].Value->currentText(), "Automatic");
    EXPECT_EQ(day1[2].Time->time(), QTime(6, 0));

    day1[2].Toggle->click();  // 100 % -> off
    EXPECT_EQ(day1[2].Value->currentText(), "0.0 %");
    EXPECT_EQ(day1[2].Toggle->text(), "A");
    day1[2].Toggle->click();
    EXPECT_EQ(day1[2].Value->currentText(), "Automatic");

    // Choosing a level is enough to create the stamp. It takes the time of the row above, so two
    // stamps now stand at 6:00, automatic and then 20 %.
    day1[3].Value->setCurrentIndex(day1[3].Value->findData(40));  // the empty row: a new stamp at 6:00
    EXPECT_TRUE(day1[3].Delete->isEnabled());
    day1[1].Delete->click();  // 5:15 goes; the rest moves up
    EXPECT_EQ(day1[1].Time->time(), QTime(6, 0));
    EXPECT_EQ(day1[2].Value->currentText(), "20.0 %");
    EXPECT_FALSE(day1[3].Delete->isEnabled());

    form->DayPlanEditCopyTo2Btn->click();
    EXPECT_EQ(day2[1].Time->time(), QTime(6, 0));
    // The automatic stamp moves behind the 20 % stamp at 6:00. Copying back then gives the first
    // day the same new order, with 23:30 in its third row.
    day2[1].Time->setTime(QTime(23, 30));
    form->DayPlanEditCopyTo1Btn->click();
    EXPECT_EQ(day1[2].Time->time(), QTime(23, 30));

    const std::vector<uint16_t> out = Exported(*form);
    // Both days hold off at midnight, 20 % at 6:00 and automatic at 23:30; the fourth stamp is
    // unused and repeats 23:30 and 201.
    EXPECT_EQ(out, (std::vector<uint16_t>{0, T(6, 0), T(23, 30), T(23, 30), 0, T(6, 0), T(23, 30), T(23, 30),
                                          0, 40, 201, 201, 0, 40, 201, 201}));
}

TEST_F(TwoDayEditorTest, ALevelOutsideTheListLeavesTheRowWithoutSelection) {
    // Word 9 is the first day's second level, as the levels start at word 8. It is changed before
    // Open, which imports the words.
    words[9] = 250;  // no level the list holds
    const auto form = Open();
    EXPECT_EQ(form->DayRows(0)[1].Value->currentIndex(), -1);
    EXPECT_EQ(form->DayRows(0)[1].Toggle->text(), "0");
}

TEST_F(TwoDayEditorTest, TheDeveloperHasPresetsAndSeconds) {
    Ctx().appModeFlags.DbgMode = true;
    const auto form = Open();
    ASSERT_TRUE(form->AdvanceBitBtn->isVisible());
    form->AdvanceBitBtn->click();
    EXPECT_FALSE(form->AdvanceBitBtn->isVisible());
    ASSERT_TRUE(form->DayPlanPresetCombo->isVisible());
    EXPECT_EQ(form->DayPlanPresetCombo->count(), 3);
    EXPECT_EQ(form->DayPlanPresetCombo->currentIndex(), -1);

    form->DayPlanPresetCombo->setCurrentIndex(2);
    // The combo acts as a command list: its selection is cleared after use, so the same preset can
    // be chosen twice in a row.
    EXPECT_EQ(form->DayPlanPresetCombo->currentIndex(), -1);
    // The preset replaces both days: the following days become off throughout, and the first day
    // keeps the preset's first four stamps because the plan has no room for more.
    EXPECT_EQ(Exported(*form), (std::vector<uint16_t>{0, T(6, 30), T(7, 0), T(7, 1), 0, 0, 0, 0,
                                                      0, 100, 200, 100, 0, 0, 0, 0}))
        << "cut at four stamps";

    form->DayPlanEditShowSecondsBox->setChecked(true);
    const TDayPlanRow& row = form->DayRows(0)[2];
    EXPECT_EQ(row.Time->displayFormat(), "HH:mm:ss");
    // Row 2 is the preset's 7:00 stamp. One second past it goes up to the next step of 5 seconds,
    // the unit of the stored times.
    row.Time->setTime(QTime(7, 0, 1));
    EXPECT_EQ(row.Time->time(), QTime(7, 0, 5));
    CheckPicture(*form, "day_plan_two_days_developer.png");
    Ctx().appModeFlags.DbgMode = false;
}

}  // namespace

}  // namespace VORNA_UNITY_ID
