#include "gui/main/main_form.h"

#include <QStatusBar>
#include <QString>

#include "core/model/mode_flags.h"

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
    setObjectName("MainForm");
    setWindowTitle(QString::fromStdString(ProductTitleText(true)));
    resize(1000, 520);
    statusBar();
}
