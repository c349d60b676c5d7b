#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QMetaObject>
#include <QString>
#include <QTest>
#include <QTimer>

#include <cstdint>
#include <string>
#include <vector>

#include "core/model/link_record.h"
#include "gui/common/typed_fields.h"
#include "gui/setup/link_editor_form.h"
#include "tests/gui/support/event_loop.h"
#include "tests/support/test_context.h"

// Types the text key by key into the field as a user who hesitates after every key: the binding's
// typing pause runs out after each one. Whether the field had the focus and held each key as typed
// all along (a take may store the value, never rewrite the text under the cursor).
inline bool TypeWithPauses(TTypedFields& fields, QLineEdit& edit, const std::string& text) {
    edit.window()->activateWindow();
    edit.setFocus(Qt::MouseFocusReason);
    if (!RunUntil([&edit] { return edit.hasFocus(); })) return false;
    edit.selectAll();
    QString sofar;
    for (const char c : text) {
        QTest::keyClicks(&edit, QString(QChar(c)));
        sofar += QChar(c);
        if (QTimer* pause = fields.PauseTimer(); pause && pause->isActive()) {
            pause->stop();
            if (!QMetaObject::invokeMethod(pause, "timeout")) return false;
        }
        if (edit.text() != sofar) return false;
    }
    return edit.hasFocus();
}

// OK after a text was typed into the field. With nothing to say (`said` empty) it writes and
// closes. Otherwise it says once what `said` holds, stays on the field, which shows `shown`, and
// writes nothing; a second OK then writes a value kept at the nearest (`kept`) and closes, or
// says an unreadable text again and the dialog is cancelled.
inline void OkTakesOrSays(TLinkEditorForm& form, QLineEdit& edit, const TTOLKTxRec& rec, const std::string& said,
                          const QString& shown, bool kept) {
    const auto bytes = [&rec] { return std::vector<uint8_t>(rec.Data(), rec.Data() + 16); };
    const std::vector<uint8_t> before = bytes();
    auto& shownMessages = TestCtx().messages->shown;
    shownMessages.clear();
    form.OKButton->click();
    if (said.empty()) {
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_TRUE(shownMessages.empty());
        return;
    }
    ASSERT_EQ(shownMessages.size(), 1u);
    EXPECT_NE(shownMessages[0].text.find(said), std::string::npos) << shownMessages[0].text;
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(edit.hasFocus()) << "the dialog stays on the field it names";
    EXPECT_EQ(edit.text(), shown);
    EXPECT_EQ(bytes(), before);

    form.OKButton->click();
    if (kept) {
        EXPECT_EQ(form.result(), QDialog::Accepted) << "a kept value is said once";
        EXPECT_EQ(shownMessages.size(), 1u);
        return;
    }
    EXPECT_TRUE(form.isVisible()) << "a text that cannot be read is refused again";
    EXPECT_EQ(shownMessages.size(), 2u);
    EXPECT_EQ(bytes(), before);
    form.CancelButton->click();
}
