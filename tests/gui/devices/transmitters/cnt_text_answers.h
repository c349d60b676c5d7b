#pragma once
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <string>
#include <vector>

#include "gui/devices/transmitters/cnt_setup_form.h"

// Answers the pulse counter dialog's prompts as the user does: each answer is typed into the
// prompt and confirmed with OK, kOkAgain presses OK over what the prompt shows; once the answers
// run out a prompt still open is cancelled. Records what each prompt asked and what it showed
// after each OK.
struct CntTextAnswers {
    static constexpr const char* kOkAgain = "<OK>";
    struct Question {
        std::string caption, prompt, value;
        std::vector<std::string> shown;
    };
    std::vector<std::string> answers;
    std::vector<Question> questions;

    // The prompts that the form asks are answered from now on.
    void AnswerFor(TTCntSetupForm&) {
        if (player_.isActive()) return;
        player_.setInterval(5);
        QObject::connect(&player_, &QTimer::timeout, [this] {
            auto* prompt = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (working_ || !prompt || prompt->objectName() != "TypedPrompt" || !prompt->isVisible()) return;
            working_ = true;
            Work(*prompt);
            working_ = false;
        });
        player_.start();
    }

private:
    void Work(QDialog& prompt) {
        auto* edit = prompt.findChild<QLineEdit*>("ValueEdit");
        const QLabel* label = prompt.findChild<QLabel*>();
        questions.push_back({prompt.windowTitle().toStdString(), label ? label->text().toStdString() : std::string(),
                             edit->text().toStdString(), {}});
        while (prompt.isVisible() && !answers.empty()) {
            const std::string answer = answers.front();
            answers.erase(answers.begin());
            if (answer != kOkAgain) {
                edit->setFocus();
                edit->selectAll();
                QTest::keyClick(edit, Qt::Key_Delete);
                QTest::keyClicks(edit, QString::fromStdString(answer));
            }
            prompt.findChild<QPushButton*>("OKButton")->click();
            questions.back().shown.push_back(edit->text().toStdString());
        }
        if (prompt.isVisible()) prompt.findChild<QPushButton*>("CancelButton")->click();
    }

    QTimer player_;
    bool working_ = false;
};
