#pragma once
#include "core/model/file_dialog_port.h"

#include <QString>
#include <string>

// Shows the core's open and save dialogs as Qt file dialogs.
class QtFileDialogPort final : public IFileDialogPort {
public:
    std::optional<std::string> Run(const FileDialogRequest& request) override;
};

// The core's "Description|*.a;*.b|..." filter as Qt's name filter list.
QString QtFileFilter(const std::string& filter);
