/*
 * Checks small helpers that derive switches, diagnostic text and a busy state from shared values,
 * most visibly the setup record in the program context. The tests change that context without
 * putting it back and begin by expecting default values, so they need a context at its defaults
 * when they start. Debug functions act as a master switch that also turns on debug mode and beta
 * functions.
 */
#include "core/model/mode_flags.h"

#include <gtest/gtest.h>

#include "core/app/app_setup_record.h"
#include "core/model/diag_counters.h"
#include "core/model/modal_busy_counter.h"
#include "core/model/program_context.h"

namespace VORNA_UNITY_ID {

namespace {

TEST(ModeFlags, DebugFunctionsSwitchTheOtherTests) {
    auto& s = Ctx().appSetup;
    EXPECT_FALSE(DbgFcnOn());
    EXPECT_FALSE(DbgModeOn());
    EXPECT_FALSE(BetaFcnOn());
    EXPECT_EQ(FeatureMask(false), 0x100);
    EXPECT_EQ(FeatureMask(true), 0x108);
    EXPECT_FALSE(FeatureMaskTest(1));
    // One common bit is enough: 0x10100 shares 0x100 with the mask.
    EXPECT_TRUE(FeatureMaskTest(0x10100));

    // 0x5 sets bit 0, the master switch, and bit 2, which DbgFcnTest(4) finds.
    s.DbgFcnEn = 0x5;
    EXPECT_TRUE(DbgFcnOn());
    EXPECT_TRUE(DbgFcnTest(4));
    EXPECT_FALSE(DbgFcnTest(2));
    EXPECT_TRUE(DbgModeOn());
    EXPECT_TRUE(BetaFcnOn());
    EXPECT_EQ(GetDbgMode(), 0) << "the byte itself is not switched";
    EXPECT_EQ(FeatureMask(true), 0x109);
    EXPECT_TRUE(FeatureMaskTest(1));
    EXPECT_FALSE(FeatureMaskTest(0x10000)) << "only the low 16 bits count";

    // Bit 1 alone does not switch the debug functions on, because bit 0 is clear. Debug mode then
    // depends on its own setting.
    s.DbgFcnEn = 0x2;
    EXPECT_FALSE(DbgFcnOn());
    s.DbgMode = true;
    s.VazbyDebug = true;
    EXPECT_TRUE(DbgModeOn());
    EXPECT_EQ(GetDbgMode(), 1);
    EXPECT_EQ(GetVazbyDebug(), 1);
}

TEST(ModeFlags, LanguageAndTitles) {
    EXPECT_FALSE(LanguageIsCzech());
    Ctx().appSetup.Language = 0x435A;
    EXPECT_TRUE(LanguageIsCzech());
    EXPECT_EQ(ProductTitleText(true), "VORNA Tamrel");
    EXPECT_EQ(ProductTitleText(false), "Z5");
}

TEST(ModeFlags, DeveloperInstallPath) {
    Ctx().programFolder = "/opt/RF868/Z9/bin";
    EXPECT_FALSE(IsDevInstallPath(false)) << "only with the debug functions on";
    Ctx().appSetup.DbgFcnEn = 1;
    EXPECT_TRUE(IsDevInstallPath(false));
    EXPECT_FALSE(IsDevInstallPath(true));
    Ctx().programFolder = "/opt/vorna";
    EXPECT_FALSE(IsDevInstallPath(false));
}

TEST(DiagCounters, TextShowsLabelsModuloAndOtherIndices) {
    for (int i = 0; i < 1234; ++i) DiagCounterInc(0);
    // Labelled counters show only their last three digits: 1234 becomes 234. An index without a
    // label is shown in brackets and in full.
    EXPECT_EQ(DiagCountersText(1), "RT=234 ");
    DiagCounterSet(9, 123456);
    EXPECT_EQ(DiagCountersText(0x200), "[9]=123456 ");
    DiagCounterSet(16, 2001);
    DiagCounterSet(18, 77);
    // The mask selects counters by bit number, and the text lists them in ascending index order
    // whatever order they were set in.
    EXPECT_EQ(DiagCountersText((1u << 16) | (1u << 18) | 1u), "RT=234 PSC=1 InfT=77 ");
    DiagCounterSet(31, -5);
    EXPECT_EQ(DiagCountersText(0x80000000u), "[31]=-5 ");
    DiagCounterInc(32);  // out of range: ignored
    DiagCounterInc(-1);
}

TEST(DiagCounters, AutoSaveTextComesFromTheProject) {
    EXPECT_EQ(DiagCountersText(1u << 17), "AST= ");
    // This entry's value is text from a callback, not a counter; with no callback set, only the
    // label appears.
    Ctx().autoSaveTimeString = [](bool flag) { return flag ? std::string("4:59") : std::string(); };
    EXPECT_EQ(DiagCountersText(1u << 17), "AST=4:59 ");
}

TEST(DiagCounters, ClearByMask) {
    DiagCounterSet(0, 5);
    DiagCounterSet(1, 6);
    DiagCounterSet(31, 7);
    DiagCountersClear(0x80000001u);
    // Bits 0 and 31 were cleared, while counter 1 lies outside the clearing mask and keeps its 6.
    EXPECT_EQ(DiagCountersText(0x80000003u), "RT=0 RTGTR=6 [31]=0 ");
    DiagCountersClear(0xFFFFFFFFu);
    EXPECT_EQ(DiagCountersText(2), "RTGTR=0 ");
}

TEST(ModalBusy, CountsDownWhileAFileDialogWasOpen) {
    ModalBusyEnter();
    ModalBusyEnter();
    ModalBusyLeave();
    // An enter adds 10000 and a leave takes it off again, so two enters and one leave give 10000.
    // Ticks count the rest down.
    EXPECT_EQ(Ctx().modalBusy, 10000);
    EXPECT_TRUE(ModalBusyTick(1));
    EXPECT_EQ(Ctx().modalBusy, 9999);
    ModalBusyLeave();
    EXPECT_EQ(Ctx().modalBusy, 0) << "below one step the leave clears";
    Ctx().modalBusy = 1;
    // The result tells whether the state is still busy after the tick, so reaching zero returns
    // false.
    EXPECT_FALSE(ModalBusyTick(1));
    EXPECT_EQ(Ctx().modalBusy, 0);
    Ctx().modalBusy = -3;
    // Subtracting a negative step raises the count: -3 - (-5) = 2.
    EXPECT_TRUE(ModalBusyTick(-5)) << "comparisons are signed";
    EXPECT_EQ(Ctx().modalBusy, 2);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
