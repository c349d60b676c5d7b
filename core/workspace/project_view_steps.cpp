/*
 * Keeps an ordered list of named callback pairs and runs one half of each pair on request. A step
 * must not call Add or Remove, since both alter the list being walked.
 */
#include "core/workspace/project_view_steps.h"

#include <algorithm>

void TProjectViewSteps::Add(const std::string& view, std::function<void()> detach, std::function<void()> attach) {
    const auto same = std::find_if(steps_.begin(), steps_.end(), [&](const Steps& s) { return s.view == view; });
    Steps steps{view, std::move(detach), std::move(attach)};
    // Overwriting in place keeps the view's position in the running order.
    if (same != steps_.end()) *same = std::move(steps);
    else steps_.push_back(std::move(steps));
}

void TProjectViewSteps::Remove(const std::string& view) {
    std::erase_if(steps_, [&](const Steps& s) { return s.view == view; });
}

bool TProjectViewSteps::Has(const std::string& view) const {
    return std::any_of(steps_.begin(), steps_.end(), [&](const Steps& s) { return s.view == view; });
}

void TProjectViewSteps::RunDetach() const {
    for (const Steps& s : steps_)
        if (s.detach) s.detach();
}

void TProjectViewSteps::RunAttach() const {
    for (const Steps& s : steps_)
        if (s.attach) s.attach();
}
