#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Saving one of the IP gateway's export files (the register table, the hardware mode's XML).

// What a save came to: cancelled (nothing saved, no error), saved, or the message to show.
struct GatixExportSaveResult {
    bool Saved = false;
    std::string FileName;
    std::optional<std::string> Error;
};

// Asks for the file in a save dialog that offers `initialFile` with its own filter and
// extension every time, and writes the bytes through a temporary file renamed over the old
// one, so a failed write leaves any earlier file whole. A failure's message is the text of
// `errorKey` with %f the file and %e the cause.
GatixExportSaveResult SaveGatixExportFile(std::string_view bytes, const std::string& initialFile,
                                          const std::string& defaultExt, const std::string& filter,
                                          const std::string& initialFolder, const char* errorKey);

// An export page's save button: the dialog opens in the folder last saved to (at first the
// work folder); a failure is told under the dialog's caption.
class GatixExportSaver {
public:
    // Runs the save with the folder to open in; true when a file was written.
    bool Run(const std::function<GatixExportSaveResult(const std::string& folder)>& save, const std::string& caption);

private:
    std::string lastFolder_;
};
