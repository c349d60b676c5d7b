// The main window's side of the project files: the file commands on their actions, the
// recent-file items, the progress panel, the trees around a project change and dropped files.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include <string>
#include <vector>

#include "core/workspace/main_window_core.h"
#include "gui/main/file_process_panel.h"
#include "gui/main/main_actions.h"
#include "gui/main/main_form.h"
#include "gui/main/main_form_shell.h"
#include "gui/main/middle_pages.h"
#include "gui/main/tree_panels.h"

namespace {

constexpr int kRecentFiles = 10;
constexpr int32_t kLinksView = 2;

QString RecentItemName(int entry) { return QStringLiteral("MenuFileOpenRecentFile%1").arg(entry); }

// The local files of a drop, with their whole names.
std::vector<std::string> DroppedFiles(const QMimeData& data) {
    std::vector<std::string> names;
    for (const QUrl& url : data.urls())
        if (url.isLocalFile()) names.push_back(url.toLocalFile().toStdString());
    return names;
}

}  // namespace

void TMainForm::WireProjectFiles() {
    fileProcessPanel_ = new TFileProcessPanel(*this);
    TMainWindowCore& core = *core_;
    actions_->SetCommand("MenuFileNew", [&core] { core.MenuFileNewClick(); });
    for (const char* open : {"MenuFileOpen", "ToolOpen"}) actions_->SetCommand(open, [&core] { core.MenuFileOpenClick(); });
    for (const char* save : {"MenuFileSave", "ToolSave"}) actions_->SetCommand(save, [&core] { core.MenuFileSaveClick(); });
    actions_->SetCommand("MenuFileSaveAs", [&core] { core.MenuFileSaveAsClick(); });
    actions_->SetCommand("MenuNapVzor", [&core] { core.MenuNapVzorClick(false); });
    actions_->SetCommand("MenuNapVzorKufr", [&core] { core.MenuNapVzorClick(true); });
    for (int entry = 1; entry <= kRecentFiles; ++entry)
        actions_->SetCommand(RecentItemName(entry).toStdString(),
                             [&core, entry] { core.MenuFileOpenRecentFileClick(entry); });
    actions_->SetCommand("DbgRecentFileBtn", [&core] { core.MenuFileOpenRecentFileClick(1); });
    setAcceptDrops(true);
}

void TMainForm::SetRecentFileCaptions(const std::array<std::string, 10>& names) {
    for (int entry = 1; entry <= kRecentFiles; ++entry) {
        QString caption = QString::fromStdString(names[static_cast<size_t>(entry - 1)]);
        // A file name is shown as it is, with no letter taken as the item's key.
        caption.replace('&', QStringLiteral("&&"));
        actions_->Action(RecentItemName(entry).toStdString())->setText(caption);
    }
    UpdateActions();
}

void TMainForm::SetTreesVisible(bool visible, int32_t viewMode) {
    leftPanel_->Tree("ProjectTreeView")->setVisible(visible && viewMode != kLinksView);
    leftPanel_->Tree("LeftTreeView")->setVisible(visible && viewMode == kLinksView);
    rightPanel_->Tree("RightTreeView")->setVisible(visible);
    if (visible) middle_->SearchTreeView()->show();
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

// The drop ends before anything is asked: the questions and the opening run from the event
// loop, so the desktop that dropped is not kept waiting.
void TMainForm::dropEvent(QDropEvent* event) {
    const std::vector<std::string> names = DroppedFiles(*event->mimeData());
    event->acceptProposedAction();
    if (names.empty()) return;
    QTimer::singleShot(0, this, [this, names] {
        if (core_ && !closed_) core_->WMDropFiles(names);
    });
}

// ---- the window as the core sees it ----------------------------------------------------------

void TMainFormShell::SetBusyCursor(bool busy) {
    if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
}

void TMainFormShell::SetWindowEnabled(bool enabled) { window_.setEnabled(enabled); }

void TMainFormShell::SetTreesVisible(bool visible, int32_t viewMode) { window_.SetTreesVisible(visible, viewMode); }

void TMainFormShell::SetRecentFiles(const std::array<std::string, 10>& names) { window_.SetRecentFileCaptions(names); }

bool TMainFormShell::FileProcessPanelVisible() const { return !window_.FileProcessPanel()->isHidden(); }

void TMainFormShell::FileProcessPanelShow(bool withDetail) { window_.FileProcessPanel()->ShowCentred(withDetail); }

void TMainFormShell::FileProcessPanelHide() { window_.FileProcessPanel()->hide(); }

void TMainFormShell::FileProcessPanelUpdate(const std::string& caption, const std::string& detail) {
    window_.FileProcessPanel()->SetTexts(QString::fromStdString(caption), QString::fromStdString(detail));
}
