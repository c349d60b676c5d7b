#include "gui/main/work_panel.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QToolBar>
#include <QToolButton>

TWorkPanel::TWorkPanel(QAction* tcpState, QToolBar& toolBar) : QWidget(&toolBar) {
    setObjectName("WorkPanel");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    tcpButton_ = new QToolButton(this);
    tcpButton_->setObjectName("WorkTCPActiveBtn");
    tcpButton_->setDefaultAction(tcpState);
    tcpButton_->hide();
    label_ = new QLabel(this);
    label_->setObjectName("WorkLabel");
    progress_ = new QProgressBar(this);
    progress_->setObjectName("WorkProgress");
    progress_->setRange(0, 99);
    progress_->setTextVisible(false);
    layout->addWidget(tcpButton_);
    layout->addWidget(label_);
    layout->addWidget(progress_);
    // A widget in a toolbar shows and hides through its toolbar action.
    toolBarAction_ = toolBar.addWidget(this);
    SetShown(false);
}

void TWorkPanel::SetShown(bool shown) { toolBarAction_->setVisible(shown); }

bool TWorkPanel::IsShown() const { return toolBarAction_->isVisible(); }
