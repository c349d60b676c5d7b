#include "gui/main/debug_show_message.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTextBlock>

#include "tests/gui/support/dialog_checks.h"

namespace VORNA_UNITY_ID {

namespace {

TEST(DebugShowMessage, ShowsTheTextLineByLineModally) {
    bool seen = false;
    WhenTheDialogOpens<TTOLKDebugShowMessage>([&](TTOLKDebugShowMessage& form) {
        seen = true;
        EXPECT_EQ(form.windowTitle(), "Status");
        EXPECT_TRUE(form.Memo->isReadOnly());
        // Core texts break lines with CR LF or a lone CR; each is one line of the memo.
        EXPECT_EQ(form.Memo->document()->blockCount(), 3);
        EXPECT_EQ(form.Memo->document()->findBlockByNumber(2).text(), "third");
        EXPECT_EQ(form.Memo->lineWrapMode(), QPlainTextEdit::NoWrap);
    });
    DebugShowMessage(nullptr, "first\r\nsecond\rthird", "Status");
    EXPECT_TRUE(seen);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
