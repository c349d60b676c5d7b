#include "gui/app/qt_file_dialog_port.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QString>
#include <QStringList>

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

std::optional<std::string> QtFileDialogPort::Run(const FileDialogRequest& request) {
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QString::fromStdString(request.defaultExt));
    dialog.setNameFilter(QtFileFilter(request.filter));
    if (!request.overwritePrompt) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.initialFolder.empty()) dialog.setDirectory(QString::fromStdString(request.initialFolder));
    if (!request.initialFile.empty()) dialog.selectFile(QString::fromStdString(request.initialFile));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const QString chosen = dialog.selectedFiles().first();
    if (request.pathMustExist && !QFileInfo(chosen).dir().exists()) return std::nullopt;
    return QDir::toNativeSeparators(chosen).toStdString();
}
