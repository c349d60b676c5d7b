#pragma once
#include <optional>
#include <string>

class TTOLKProjectFile;

// Whether a dialog changed what a project keeps: what its file would hold is taken when the
// dialog opens and compared when it closes. A dialog's OK that stored only what was there before
// changes nothing, so a saved project stays saved.
class TProjectChangeWatch {
public:
    // The main project's, when there is one.
    TProjectChangeWatch();
    explicit TProjectChangeWatch(const TTOLKProjectFile* project);
    // True when the project keeps something else now; always true without a project to compare.
    bool Changed() const;

private:
    const TTOLKProjectFile* project_ = nullptr;
    std::optional<std::string> before_;
};
