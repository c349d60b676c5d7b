#include "gui/main/main_form.h"

#include <QStatusBar>
#include <QString>

#include <memory>

#include "core/model/language.h"
#include "core/model/lng_cache.h"
#include "core/model/mode_flags.h"
#include "core/model/program_context.h"

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
    setObjectName("MainForm");
    setWindowTitle(QString::fromStdString(LngTextDef(nullptr, "MainForm/Caption", ProductTitleText(true))));
    Ctx().lngCache = std::make_unique<TLngCache>(500);
    resize(1000, 520);
    statusBar();
}
