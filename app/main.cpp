#include <QApplication>
#include <QDir>
#include <QLocale>

#include <memory>

#include "core/model/language.h"
#include "core/model/program_context.h"
#include "gui/app/qt_message_port.h"
#include "gui/app/qt_pump_port.h"
#include "gui/main/main_form.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);

    ProgramContext context;
    ProgramContextScope scope(context);
    context.SetMessagePort(std::make_unique<QtMessagePort>());
    context.SetPumpPort(std::make_unique<QtPumpPort>());
    context.programFolder = QDir::cleanPath(QCoreApplication::applicationDirPath()).toStdString();
    const QString separator = QLocale().decimalPoint();
    if (separator.size() == 1 && separator[0].unicode() < 128) context.decimalSeparator = separator[0].toLatin1();

    context.appSetup.Language = LoadLngFile(kLngCodeEnglish);
    TMainForm mainForm;
    mainForm.show();
    return app.exec();
}
