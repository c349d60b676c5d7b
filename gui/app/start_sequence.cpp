#include "gui/app/start_sequence.h"

#include <QApplication>

#include <exception>
#include <memory>

#include "core/app/app_setup.h"
#include "core/model/program_context.h"
#include "gui/app/qt_app_shell_port.h"
#include "gui/common/program_cursors.h"
#include "gui/main/main_form.h"

namespace {

int StartAndRun(QApplication& app) {
    TTOLKAPPSETUP& setup = AppSetupObject();
    setup.SetShellPort(std::make_unique<QtAppShellPort>());
    if (!setup.CreateWorkPath()) return 1;
    if (!setup.LoadBaseAppSetup()) return 1;
    if (!setup.SetVCLStyle()) return 1;
    setup.SplashStart();
    TMainForm mainForm;
    // Without a language the program cannot show anything: it ends as a failed start, not a success.
    if (setup.isInitError()) return 1;
    {
        // The run ends with the main window, even while the splash window is still up.
        QObject::connect(&mainForm, &TMainForm::Closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
        mainForm.show();
        app.exec();
    }
    return 0;
}

}  // namespace

int RunProgram(QApplication& app) {
    // The program's own cursors live from the start to the end of the run.
    const TProgramCursors cursors;
    int exitCode = 1;
    try {
        exitCode = StartAndRun(app);
    } catch (const std::exception&) {
        // A failure nobody handled ends the program without a message.
        exitCode = 1;
    }
    Ctx().appSetupObject.reset();
    return exitCode;
}
