/*
 * Plays scripted user input into the modal prompt of AskTypedValue and checks what it returns,
 * stores and says. Ask starts a timer before the blocking call, and its ticks, running inside the
 * prompt's own event loop, work through the steps of a test. The text taken at OK goes through
 * TakeUnit into the fixture's unit, while messages gather in the test context, where Said and
 * LastSaid read them.
 */
#include "gui/common/typed_prompt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/model/language.h"
#include "core/model/program_context.h"
#include "core/setup/typed_count.h"
#include "core/setup/typed_value.h"
#include "tests/support/source_paths.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// A count of 1..247 asked in a prompt, as a gateway's new unit ID.
TTypedOutcome TakeUnit(const std::string& text, int& unit) {
    // Starts from the present unit, so a text that leaves the count alone changes nothing in the
    // copy back: "abc" over 5 ends as 5.
    int64_t count = unit;
    const TTypedOutcome outcome = TakeTypedCount(text, 1, 247, count, false);
    unit = static_cast<int>(count);
    return outcome;
}

// What the user does in the prompt, step by step: each step runs once the prompt is up and the
// step before is done; a step returns false while what it waits for has not come.
using TStep = std::function<bool(QDialog&)>;

class TypedPromptTest : public ::testing::Test {
protected:
    void SetUp() override {
        Ctx().programFolder = SourceDir();
        ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    }
    size_t Said() const { return TestCtx().messages->shown.size(); }
    // The guard matters because back() on an empty list is undefined.
    std::string LastSaid() const { return Said() ? TestCtx().messages->shown.back().text : std::string(); }

    // Asks with the steps played into the prompt; a budget ends a prompt the steps left open.
    bool Ask(const QString& offered, std::vector<TStep> steps) {
        // The callback holds next and steps by reference; they outlive it because the prompt
        // blocks below until it closes, and the timer dies when this call returns.
        size_t next = 0;
        QTimer player;
        player.setInterval(5);
        QObject::connect(&player, &QTimer::timeout, [&] {
            auto* prompt = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!prompt || prompt->objectName() != "TypedPrompt" || !prompt->isVisible()) return;
            if (next < steps.size()) {
                // At most one step runs per tick, so the prompt handles its events in between. A
                // step that returns false is tried again at the next tick, and the idle count
                // starts only after the last step.
                if (steps[next](*prompt)) ++next;
            } else if (++idle_ > kIdleTicks) {
                // Makes Ask return false, so a test that expects a taken value fails instead of
                // hanging.
                prompt->reject();
            }
        });
        player.start();
        idle_ = 0;
        return AskTypedValue(nullptr, "New unit ID", "Unit ID:", offered,
                             [this](const std::string& t) { return TakeUnit(t, unit); });
    }
    // The step keeps the pointer and not a copy, so the text must outlive the prompt, as a literal
    // does.
    static TStep Type(const char* text) {
        return [text](QDialog& d) {
            QLineEdit* edit = d.findChild<QLineEdit*>("ValueEdit");
            edit->setFocus();
            // Without the selection the keys would join the offered text instead of replacing it.
            edit->selectAll();
            QTest::keyClicks(edit, text);
            return true;
        };
    }
    static TStep Press(const char* button) {
        return [button](QDialog& d) {
            d.findChild<QPushButton*>(button)->click();
            return true;
        };
    }
    // At 5 ms a tick this leaves a prompt open for about two seconds after its last step.
    static constexpr int kIdleTicks = 400;
    int unit = 5;
    int idle_ = 0;
};

TEST_F(TypedPromptTest, AValueTypedIsTakenAtOk) {
    EXPECT_TRUE(Ask("5", {Type("17"), Press("OKButton")}));
    EXPECT_EQ(unit, 17);
    EXPECT_EQ(Said(), 0U);
}

TEST_F(TypedPromptTest, TextThatIsNoValueKeepsThePromptOnItNamingIt) {
    const size_t before = Said();
    QPointer<QLineEdit> seen;
    // This step runs a tick after the press of OK, so it sees the prompt as the refusal left it.
    // Cancel then ends it, which gives the false.
    EXPECT_FALSE(Ask("5", {Type("abc"), Press("OKButton"), [&](QDialog& d) {
                               seen = d.findChild<QLineEdit*>("ValueEdit");
                               EXPECT_TRUE(d.isVisible()) << "the prompt stays on the field";
                               EXPECT_EQ(seen->text(), "abc") << "the text stays for the user to mend";
                               return true;
                           },
                           Press("CancelButton")}));
    ASSERT_EQ(Said(), before + 1);
    EXPECT_NE(LastSaid().find("Unit ID"), std::string::npos) << LastSaid();
    EXPECT_NE(LastSaid().find("abc"), std::string::npos) << LastSaid();
    EXPECT_EQ(unit, 5) << "nothing stored";
}

TEST_F(TypedPromptTest, AValueBeyondTheRangeIsShownAndSaidOnceThenOkTakesIt) {
    const size_t before = Said();
    // The first OK turns 999 into 247, the upper end of TakeUnit's range, and keeps the prompt
    // open; the second takes 247 without another message.
    EXPECT_TRUE(Ask("5", {Type("999"), Press("OKButton"), [&](QDialog& d) {
                              EXPECT_EQ(d.findChild<QLineEdit*>("ValueEdit")->text(), "247")
                                  << "the field shows what the message says";
                              return true;
                          },
                          Press("OKButton")}));
    ASSERT_EQ(Said(), before + 1) << "said once";
    EXPECT_NE(LastSaid().find("Unit ID: \"999\""), std::string::npos) << LastSaid();
    EXPECT_NE(LastSaid().find("247"), std::string::npos) << LastSaid();
    EXPECT_EQ(unit, 247);
}

// False means that there is nothing new to use, whether the user cancelled or left the offered 5
// as it was.
TEST_F(TypedPromptTest, OkOverTheOfferedTextOrCancelTakesNothing) {
    EXPECT_FALSE(Ask("5", {Press("OKButton")})) << "no word of the user";
    EXPECT_EQ(unit, 5);
    EXPECT_FALSE(Ask("5", {Type("17"), Press("CancelButton")}));
}

}  // namespace

}  // namespace VORNA_UNITY_ID
