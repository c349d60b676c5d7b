/*
 * Checks how the internet setting, kept as text, turns into a mode and decides whether a link is
 * opened. The guarded call may first show a message box, whose answers the test context supplies,
 * and then hands the link to the shell port. The fake port logs the links and window flashes, so
 * each case can compare result, boxes and log.
 */
#include "core/app/internet_access.h"

#include <gtest/gtest.h>

#include "core/app/app_setup.h"
#include "core/model/language.h"
#include "core/model/program_context.h"
#include "tests/core/app/fake_app_shell_port.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

class InternetAccessTest : public testing::Test {
protected:
    void SetUp() override {
        // The port goes to the setup object, but its log stays in the fixture, where the tests can
        // read it.
        AppSetupObject().SetShellPort(std::make_unique<FakeAppShellPort>(shell));
        ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    }
    FakeShellLog shell;
};

TEST_F(InternetAccessTest, ModeTextsRoundTrip) {
    TAppSetup setup;
    // Only the exact words NO and YES count; empty, lower-case and unknown texts all mean ask. In
    // the other direction an unknown mode such as 7 is written as ASK.
    for (const auto& [text, mode] : std::vector<std::pair<std::string, int>>{
             {"NO", 0}, {"YES", 2}, {"ASK", 1}, {"", 1}, {"no", 1}, {"MAYBE", 1}}) {
        setup.AccessToInternet = text;
        EXPECT_EQ(AccessToInternetMode(setup), mode) << text;
    }
    for (const auto& [mode, text] : std::vector<std::pair<int, std::string>>{{0, "NO"}, {2, "YES"}, {1, "ASK"}, {7, "ASK"}}) {
        SetAccessToInternetMode(setup, mode);
        EXPECT_EQ(setup.AccessToInternet, text);
    }
}

TEST_F(InternetAccessTest, LinksOpenOnlyAsTheSettingAllows) {
    struct Case {
        const char* access;
        const char* url;
        std::vector<int> answers;
        // 1 when the link was opened, 0 when it was refused, -1 when there was no link.
        int result;
        bool opened;
        size_t boxes;
    };
    // A mailto link opens without a box even under NO, while a web link under NO still shows one
    // to tell of the refusal. Under ASK only mrYes opens the link.
    const std::vector<Case> cases = {
        {"NO", "", {}, -1, false, 0},
        {"NO", "mailto:someone@example.org", {}, 1, true, 0},
        {"NO", "https://example.org", {}, 0, false, 1},
        {"YES", "https://example.org", {}, 1, true, 0},
        {"ASK", "https://example.org", {mrYes}, 1, true, 1},
        {"ASK", "https://example.org", {mrNo}, 0, false, 1},
        {"", "https://example.org", {mrCancel}, 0, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.access) + " " + c.url);
        // Cleared in place, because the port keeps a reference to this very object.
        shell = FakeShellLog{};
        TestCtx().messages->shown.clear();
        TestCtx().messages->answers = c.answers;
        TAppSetup setup;
        setup.AccessToInternet = c.access;
        EXPECT_EQ(OpenUrlGuarded(setup, c.url), c.result);
        EXPECT_EQ(shell.urls.size(), c.opened ? 1u : 0u);
        ASSERT_EQ(TestCtx().messages->shown.size(), c.boxes);
        if (c.boxes) {
            const MessageRequest& box = TestCtx().messages->shown[0];
            EXPECT_NE(box.text.find(c.url), std::string::npos);
            EXPECT_EQ(box.caption, "Internet access");
            EXPECT_EQ(shell.flashes, 1);
        }
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
