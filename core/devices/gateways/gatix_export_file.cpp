/*
 * Asks the user for a target, writes an export there and reports the outcome. SaveGatixExportFile
 * does one save and returns its result without showing an error; GatixExportSaver::Run calls a
 * save through a callback, shows the error and remembers the folder for the next time.
 */
#include "core/devices/gateways/gatix_export_file.h"

#include <filesystem>

#include "core/model/file_dialog_port.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/modal_busy_counter.h"
#include "core/model/program_context.h"
#include "core/model/text_helpers.h"
#include "core/platform/safe_file.h"

GatixExportSaveResult SaveGatixExportFile(std::string_view bytes, const std::string& initialFile,
                                          const std::string& defaultExt, const std::string& filter,
                                          const std::string& initialFolder, const char* errorKey) {
    FileDialogRequest request;
    request.save = true;
    request.defaultExt = defaultExt;
    request.filter = filter;
    request.initialFolder = initialFolder;
    request.initialFile = initialFile;
    request.overwritePrompt = true;
    request.pathMustExist = true;
    // The busy count covers just the dialog and is released before the file is written.
    ModalBusyEnter();
    const std::optional<std::string> chosen = Ctx().fileDialogPort().Run(request);
    ModalBusyLeave();
    GatixExportSaveResult result;
    if (!chosen) return result;
    // The name is set before the write, so a failed save carries it too; Saved tells the two
    // apart.
    result.FileName = *chosen;
    std::string error;
    if (!WriteFileAtomically(*chosen, bytes, &error)) {
        result.Error = StrReplace(StrReplace(LngText(nullptr, errorKey), "%f", *chosen, true), "%e", error, true);
        return result;
    }
    result.Saved = true;
    return result;
}

bool GatixExportSaver::Run(const std::function<GatixExportSaveResult(const std::string& folder)>& save,
                           const std::string& caption) {
    const GatixExportSaveResult result = save(lastFolder_.empty() ? Ctx().workFolder : lastFolder_);
    if (result.Error) {
        MessageRequest request;
        request.text = *result.Error;
        request.caption = caption;
        request.icon = MessageIcon::Error;
        Ctx().messagePort().ShowMessage(request);
        return false;
    }
    // A cancelled or failed save leaves the remembered folder as it was; cancelling returns false
    // without a message.
    if (result.Saved) lastFolder_ = std::filesystem::path(result.FileName).parent_path().string();
    return result.Saved;
}
