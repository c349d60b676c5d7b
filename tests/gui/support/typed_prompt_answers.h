#pragma once
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTest>

#include <functional>
#include <string>

#include "tests/gui/support/dialog_checks.h"
#include "tests/support/test_context.h"

// A typed prompt (AskTypedValue) worked as the user works it: keys into its field, OK, Cancel.
class TTypedPromptAnswer {
public:
    explicit TTypedPromptAnswer(QDialog& prompt) : prompt_(prompt) {}

    QString Title() const { return prompt_.windowTitle(); }
    QString Prompt() const {
        const QLabel* label = prompt_.findChild<QLabel*>();
        return label ? label->text() : QString();
    }
    QString Text() const { return Edit().text(); }
    bool Shown() const { return prompt_.isVisible(); }

    // Replaces the field's text key by key.
    void Type(const QString& text) {
        QLineEdit& edit = Edit();
        edit.setFocus();
        edit.selectAll();
        QTest::keyClick(&edit, Qt::Key_Delete);
        QTest::keyClicks(&edit, text);
    }
    // Presses OK; true when the prompt closed.
    bool Ok() {
        prompt_.findChild<QPushButton*>("OKButton")->click();
        return !prompt_.isVisible();
    }
    void Cancel() { prompt_.findChild<QPushButton*>("CancelButton")->click(); }

private:
    QLineEdit& Edit() const { return *prompt_.findChild<QLineEdit*>("ValueEdit"); }
    QDialog& prompt_;
};

// Works the next typed prompt once it is shown (a prompt left open is cancelled).
inline void WhenTheTypedPromptOpens(std::function<void(TTypedPromptAnswer&)> work) {
    WhenTheDialogOpens<QDialog>([work](QDialog& prompt) {
        if (prompt.objectName() != "TypedPrompt") {
            ADD_FAILURE() << "the window shown is " << prompt.objectName().toStdString() << ", no typed prompt";
            return;
        }
        TTypedPromptAnswer answer(prompt);
        work(answer);
    });
}

// One row of a table of typed answers: `typed` (nullptr: Cancel at once); with `stays`, the
// first OK keeps the box on that text, and then OK again (`thenOk`) or Cancel.
inline void AnswerTheTypedPrompt(const char* typed, const char* stays = nullptr, bool thenOk = false) {
    WhenTheTypedPromptOpens([typed, stays, thenOk](TTypedPromptAnswer& box) {
        if (!typed) return box.Cancel();
        box.Type(QString::fromUtf8(typed));
        if (!stays) {
            EXPECT_TRUE(box.Ok());
            return;
        }
        EXPECT_FALSE(box.Ok()) << "the box stays";
        EXPECT_EQ(box.Text().toStdString(), stays);
        if (thenOk) EXPECT_TRUE(box.Ok());
        else box.Cancel();
    });
}

// The messages said since they were last cleared: one, starting with `said`, or none.
inline void ExpectSaidOnce(const char* said) {
    const auto& shown = TestCtx().messages->shown;
    if (!said) {
        EXPECT_TRUE(shown.empty());
        return;
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text.rfind(said, 0), 0u) << shown[0].text;
}
