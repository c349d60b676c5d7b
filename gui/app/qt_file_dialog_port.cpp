#include "gui/app/qt_file_dialog_port.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "core/app/file_error_text.h"
#include "core/model/language.h"
#include "core/model/main_window_caption.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "core/model/text_helpers.h"

namespace fs = std::filesystem;

namespace {

// Why the folder of a chosen file cannot take it (the system's error number), 0 when it is there.
int FolderError(const std::string& file) {
    const fs::path folder = fs::path(file).parent_path();
    if (folder.empty()) return 0;
    std::error_code ec;
    const fs::file_status status = fs::status(folder, ec);
    if (ec) return ec.value();
    return fs::is_directory(status) ? 0 : ENOTDIR;
}

// The nearest folder above a missing one that is there, for the dialog to start in again.
std::string ExistingFolderAbove(const std::string& file) {
    fs::path folder = fs::path(file).parent_path();
    std::error_code ec;
    while (!folder.empty() && !fs::is_directory(folder, ec)) {
        const fs::path up = folder.parent_path();
        if (up == folder) return {};
        folder = up;
    }
    return folder.string();
}

std::optional<std::string> RunDialog(const FileDialogRequest& request) {
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QString::fromStdString(request.defaultExt));
    dialog.setNameFilter(QtFileFilter(request.filter));
    if (!request.overwritePrompt) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.initialFolder.empty()) dialog.setDirectory(QString::fromStdString(request.initialFolder));
    if (!request.initialFile.empty()) dialog.selectFile(QString::fromStdString(request.initialFile));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return QDir::toNativeSeparators(dialog.selectedFiles().first()).toStdString();
}

}  // namespace

// "Description|*.ext" becomes Qt's "Description (*.ext)". A description that already names its
// patterns ("XML (*.xml)", or the bare "*.xml") is kept as it is, so the list never reads "(*.xml) (*.xml)".
QString QtFileFilter(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split('|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        const QString patterns = parts[i + 1].split(';', Qt::SkipEmptyParts).join(' ');
        if (description == patterns || description.endsWith("(" + patterns + ")")) filters << description;
        else filters << description + " (" + patterns + ")";
    }
    return filters.join(";;");
}

// A name in a folder that is not there is refused with the reason and asked for again, from the
// nearest folder that is there: the dialog never ends as if it had been cancelled.
std::optional<std::string> QtFileDialogPort::Run(const FileDialogRequest& request) {
    FileDialogRequest shown = request;
    for (;;) {
        std::optional<std::string> chosen = RunDialog(shown);
        if (!chosen || !request.pathMustExist) return chosen;
        const int error = FolderError(*chosen);
        if (error == 0) return chosen;
        MessageRequest refusal;
        refusal.text = StrReplace(StrReplace(LngText(nullptr, "Messages/FileDialogNoFolder"), "%f", *chosen, true), "%e",
                                  FileErrorText(error, *chosen), true);
        refusal.caption = MainWindowCaption();
        refusal.icon = MessageIcon::Warning;
        Ctx().messagePort().ShowMessage(refusal);
        shown.initialFolder = ExistingFolderAbove(*chosen);
        shown.initialFile = fs::path(*chosen).filename().string();
    }
}
