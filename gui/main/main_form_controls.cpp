// The main window's controls that follow the core's refresh step and the transceiver's status:
// toolbar pictures and captions, the work panel, the developer line and the actions' rules.
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolBar>

#include "core/model/diag_counters.h"
#include "core/workspace/main_controls.h"
#include "core/workspace/main_window_core.h"
#include "gui/main/comm_page.h"
#include "gui/main/debug_line.h"
#include "gui/main/main_actions.h"
#include "gui/main/main_form.h"

#include "gui/main/middle_pages.h"
#include "gui/main/work_panel.h"

namespace {

// Image numbers with a picture of their own. Any other number the core sends falls back to the
// plain save or connect picture in ApplyControls.
constexpr int kSaveDueImage = 13;
constexpr int kDisconnectImage = 8;
constexpr int kIconSize = 32;

// The save picture with a mark that an autosave is due.
QIcon WithDueMark(const QIcon& icon) {
    QPixmap picture = icon.pixmap(kIconSize, kIconSize);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xE0, 0x60, 0x00));
    // A third of 32 is 10, so on a picture 32 wide the mark starts at x = 22 and fills the top
    // right corner.
    const int mark = kIconSize / 3;
    painter.drawEllipse(picture.width() - mark, 0, mark, mark);
    // The painter has to let go of the pixmap before the icon takes its copy.
    painter.end();
    return QIcon(picture);
}

}  // namespace

// Takes the save and connect pictures from the actions as they stand, so it has to run before
// ApplyControls first swaps one. Run later, it could keep a marked save picture as the plain one.
void TMainForm::WireControls() {
    QAction* save = actions_->Action("ToolSave");
    QAction* connect = actions_->Action("ToolConnect");
    saveIcon_ = save->icon();
    saveDueIcon_ = WithDueMark(saveIcon_);
    connectIcon_ = connect->icon();
    disconnectIcon_ = style()->standardIcon(QStyle::SP_MediaStop);
    QComboBox* combo = debugLine_->ModeCombo();
    QObject::connect(combo, &QComboBox::currentIndexChanged, this,
                     [this] { core_->DebugModeMask = static_cast<uint32_t>(debugLine_->SelectedMask()); });
    actions_->ToolBar()->installEventFilter(this);
}

// Both double clicks are only watched: the event still goes on to the base class and is not
// swallowed here.
bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (core_ && watched == actions_->ToolBar() && event->type() == QEvent::MouseButtonDblClick) core_->ToolBar1DblClick();
    // A double click on the developer line zeroes the diagnostic counters.
    if (watched == debugLine_ && event->type() == QEvent::MouseButtonDblClick) DiagCountersClear(0xFFFFFFFFu);
    return QMainWindow::eventFilter(watched, event);
}

// Pictures are set only when their number differs from the one shown. The first save number 13
// differs from the starting 2 and puts the marked picture up; a second 13 changes nothing.
void TMainForm::ApplyControls(const TMainControls& c) {
    if (c.ToolSaveImage != shownSaveImage_) {
        shownSaveImage_ = c.ToolSaveImage;
        actions_->Action("ToolSave")->setIcon(c.ToolSaveImage == kSaveDueImage ? saveDueIcon_ : saveIcon_);
    }
    QAction* connect = actions_->Action("ToolConnect");
    if (c.ToolConnectImage != shownConnectImage_) {
        shownConnectImage_ = c.ToolConnectImage;
        connect->setIcon(c.ToolConnectImage == kDisconnectImage ? disconnectIcon_ : connectIcon_);
    }
    const QString caption = QString::fromStdString(c.ToolConnectCaption);
    // An empty caption means no change, so the button keeps its last text.
    if (!caption.isEmpty() && connect->text() != caption) connect->setText(caption);
    workPanel_->Apply(c);
    debugLine_->Apply(c);
    UpdateActions();
}

void TMainForm::AddTrafficLine(const std::string& line) {
    // The line goes in as plain text, so markup characters in the traffic show as they are.
    middle_->KomTab()->TextLog()->appendPlainText(QString::fromStdString(line));
}
