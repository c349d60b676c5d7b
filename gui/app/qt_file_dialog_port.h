#pragma once
#include "core/model/file_dialog_port.h"

// Shows the core's open and save dialogs as Qt file dialogs.
class QtFileDialogPort final : public IFileDialogPort {
public:
    std::optional<std::string> Run(const FileDialogRequest& request) override;
};
