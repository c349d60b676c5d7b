#pragma once
#include <optional>
#include <string>

// One open or save dialog for a file.
struct FileDialogRequest {
    bool save = false;
    std::string defaultExt;   // without the dot
    std::string filter;       // "Description|*.ext"
    std::string initialFolder;
    std::string initialFile;  // without folder
    bool overwritePrompt = false;
    bool hideReadOnly = false;
    bool pathMustExist = false;
    bool fileMustExist = false;
};

// How the core asks the user for a file name. The gui shows its file dialogs; without a
// user interface every dialog counts as cancelled.
class IFileDialogPort {
public:
    virtual ~IFileDialogPort() = default;
    // The chosen file with its folder; nullopt when cancelled.
    virtual std::optional<std::string> Run(const FileDialogRequest& /*request*/) { return std::nullopt; }
};
