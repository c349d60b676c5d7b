/*
 * Checks how an entry in the service box changes the setup dialog's working copy. Working holds a
 * setup record and two box states, and its Enter passes them on to ApplyServiceEntry, which
 * changes them in place and returns an outcome with a notice and a mode flag. The keyword test
 * enters the password first, so each row shows what one entry leaves of a fully opened service
 * page. The last test checks the texts that go with two of the notices.
 */
#include "core/workspace/service_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/app_setup_record.h"

namespace VORNA_UNITY_ID {

namespace {

// The dialog's working copy and its two service boxes, as the service box leaves them.
struct Working {
    TAppSetup setup;
    bool fwView = false;
    bool dbgMode = false;
    // The changes land in this object's own members, so several entries on one Working build on
    // each other, while the returned outcome describes the latest entry only.
    TServiceBoxOutcome Enter(bool accepted, const std::string& entry) {
        return ApplyServiceEntry({setup, fwView, dbgMode}, accepted, entry);
    }
};

TEST(ServiceBox, OnlyTheExactPasswordOpensTheServicePage) {
    EXPECT_TRUE(IsServicePassword("D6F2"));
    EXPECT_FALSE(IsServicePassword("d6f2")) << "the box upper-cases letters before it compares";
    EXPECT_FALSE(IsServicePassword("D6F2 "));
    Working w;
    w.Enter(true, "D6F2");
    EXPECT_TRUE(w.setup.Service && w.setup.BetaFcn && w.fwView && w.dbgMode);
    EXPECT_EQ(w.setup.DbgFcnEn, 0x80u);
}

// Keywords are entered with accepted false and still act. Some add to the state: the second row
// turns 0x80 into 0x180 by adding 0x100. An unknown word is not harmless, since it clears the
// flags and both boxes that the password had set. Empty text clears them too, but without a
// notice.
TEST(ServiceBox, KeywordsActInTurnOnTheWorkingCopy) {
    struct Case {
        const char* entry;
        uint32_t dbgFcnEn;
        bool service, beta, vazbyDebug, fwView, dbgMode;
        TServiceBoxOutcome::Notice notice;
        bool kalderuno;
    };
    using N = TServiceBoxOutcome::Notice;
    // Each entry after the service password (Service, BetaFcn, both boxes on, $80).
    const Case cases[] = {
        {"kwent7384", 0x80, true, true, false, true, true, N::None, false},
        {"GORUNFEX", 0x180, true, true, false, true, true, N::None, false},
        {"VJ", 0x80, true, true, false, true, false, N::None, false},
        {"KOMVIRLUSAT", 0x180, true, true, false, true, true, N::DevelopmentFunctions, false},
        {"TOLUM", 0xFFFFF, true, true, true, true, true, N::None, true},
        {"KREMPOLADUN", 0x40, false, true, false, true, false, N::None, false},
        {"GRIMO", 0, false, false, false, false, false, N::AppPaths, false},
        {"FEDUKLOR", 0, false, false, false, false, false, N::LanguageTests, false},
        {"WRONG", 0, false, false, false, false, false, N::NotAccepted, false},
        {"", 0, false, false, false, false, false, N::None, false},
    };
    for (const Case& c : cases) {
        // A fresh copy for each row keeps the flags of one keyword out of the next.
        Working w;
        w.Enter(true, "D6F2");
        const TServiceBoxOutcome outcome = w.Enter(false, c.entry);
        EXPECT_EQ(w.setup.DbgFcnEn, c.dbgFcnEn) << c.entry;
        EXPECT_EQ(w.setup.Service, c.service) << c.entry;
        EXPECT_EQ(w.setup.BetaFcn, c.beta) << c.entry;
        EXPECT_EQ(w.setup.VazbyDebug, c.vazbyDebug) << c.entry;
        EXPECT_EQ(w.fwView, c.fwView) << c.entry;
        EXPECT_EQ(w.dbgMode, c.dbgMode) << c.entry;
        EXPECT_EQ(outcome.notice, c.notice) << c.entry;
        EXPECT_EQ(outcome.kalderunoMode, c.kalderuno) << c.entry;
    }
}

TEST(ServiceBox, NoticeTexts) {
    EXPECT_EQ(DevelopmentFunctionsText(),
              "Vývojové funkce aplikace jsou dočasně zpřístupněny.\r"
              "Development application functions are temporarily made available.");
    const std::string paths = AppPathsText();
    // Each name is searched together with the carriage return before it, so it must begin a line
    // of its own in the text.
    for (const char* name : {"\rExeFilePath=\"", "\rExeFileName=\"", "\rAppFileName=\"VORNA\"", "\rIniFilePath=\"",
                             "\rIniFilaName=\""})
        EXPECT_NE(paths.find(name), std::string::npos) << name;
    EXPECT_EQ(paths.find("ProjectFile="), std::string::npos) << "no project object";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
