#pragma once
#include <functional>
#include <string>
#include <vector>

// What each view of the main window does around a change of the main project: before the
// old project is freed it lets go of every device, object, link record and message it
// points at (and empties what it shows); after the new project is in place it shows it
// again. Views register their steps by name; detaching runs them in the order they were
// added, re-attaching too.
class TProjectViewSteps {
public:
    // Adds the view's steps, or replaces those of a view of the same name in its place.
    // Either step may be empty.
    void Add(const std::string& view, std::function<void()> detach, std::function<void()> attach);
    // A view that goes away first takes its steps with it.
    void Remove(const std::string& view);
    bool Has(const std::string& view) const;

    void RunDetach() const;
    void RunAttach() const;

private:
    struct Steps {
        std::string view;
        std::function<void()> detach;
        std::function<void()> attach;
    };
    std::vector<Steps> steps_;
};
