/*
 * Builds the Qt application, fills one program context with its ports, dialogs and start values,
 * and hands over to RunProgram, whose result is the exit code.
 */
#include <QApplication>
#include <QLocale>

#include <memory>
#include <string>
#include <vector>

#include "core/app/device_services.h"
#include "core/model/program_context.h"
#include "gui/app/qt_file_dialog_port.h"
#include "gui/app/qt_message_port.h"
#include "gui/app/qt_pump_port.h"
#include "gui/app/start_sequence.h"
#include "gui/common/caption_width.h"
#include "gui/common/screen_fit.h"
#include "gui/common/spin_box_typing.h"
#include "gui/devices/device_dialogs.h"
#include "gui/setup/qt_sens_panel_port.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TCaptionKeeper captionKeeper;
    // A filter on the application object sees main-thread events before their receivers do; the
    // one installed last runs first.
    app.installEventFilter(&captionKeeper);
    TScreenKeeper screenKeeper;  // every window opens with its frame on the screen
    app.installEventFilter(&screenKeeper);
    TSpinBoxKeeper spinBoxKeeper;  // a number typed into any spin box is kept, or said what it kept
    app.installEventFilter(&spinBoxKeeper);

    ProgramContext context;
    ProgramContextScope scope(context);
    context.SetMessagePort(std::make_unique<QtMessagePort>());
    context.SetPumpPort(std::make_unique<QtPumpPort>());
    context.SetFileDialogPort(std::make_unique<QtFileDialogPort>());
    context.SetDeviceServicesPort(std::make_unique<TTOLKDeviceServices>());
    context.SetSensPanelPort(std::make_unique<QtSensPanelPort>());
    RegisterDeviceDialogs(context.settingsDialogs);
    context.programFile = QCoreApplication::applicationFilePath().toStdString();
    const QString separator = QLocale().decimalPoint();
    // Only a single ASCII character fits the narrow field: ',' (44) is taken, while the Arabic
    // separator U+066B (1643) leaves the context's own value in place.
    if (separator.size() == 1 && separator[0].unicode() < 128) context.decimalSeparator = separator[0].toLatin1();
    // QApplication took argc by reference and has already removed the Qt options it knows, so
    // those don't reach the context.
    for (int i = 1; i < argc; ++i) context.commandLineParams.emplace_back(argv[i]);

    return RunProgram(app);
}
