#include "core/app/project_change_watch.h"

#include "core/app/project_file.h"

TProjectChangeWatch::TProjectChangeWatch() : TProjectChangeWatch(TTOLKProjectFile::GetMainProject()) {}

TProjectChangeWatch::TProjectChangeWatch(const TTOLKProjectFile* project) : project_(project) {
    if (project_) before_ = project_->KeptText();
}

bool TProjectChangeWatch::Changed() const {
    // The project may have gone while the dialog was open (it never does now): then nothing is
    // known, and the change is told as before.
    if (!before_ || project_ != TTOLKProjectFile::GetMainProject()) return true;
    return project_->KeptText() != *before_;
}
