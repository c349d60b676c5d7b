#pragma once
#include <string>
#include <vector>

#include "gui/devices/transmitters/cnt_setup_form.h"

// Answers the pulse counter dialog's questions for a line of text from a list (none left:
// cancelled) and records what was asked.
struct CntTextAnswers {
    struct Question {
        std::string caption, prompt, value;
    };
    std::vector<std::string> answers;
    std::vector<Question> questions;

    void AnswerFor(TTCntSetupForm& form) {
        form.InputQuery = [this](const std::string& caption, const std::string& prompt, std::string& value) {
            questions.push_back({caption, prompt, value});
            if (answers.empty()) return false;
            value = answers.front();
            answers.erase(answers.begin());
            return true;
        };
    }
};
