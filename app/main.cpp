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
#include "gui/devices/actors/relay_design_setup_form.h"
#include "gui/devices/actors/dimm1_sens_form.h"
#include "gui/devices/actors/dimm1_setup_form.h"
#include "gui/devices/actors/dimm_setup_form.h"
#include "gui/devices/actors/dimm_sens_form.h"
#include "gui/devices/actors/relay_sens_form.h"
#include "gui/devices/actors/relay_setup_form.h"
#include "gui/devices/actors/rpulse_sens_form.h"
#include "gui/devices/actors/rpulse_setup_form.h"
#include "gui/devices/actors/shutter_sens_form.h"
#include "gui/devices/actors/valve_sens_form.h"
#include "gui/devices/actors/valve_setup_form.h"
#include "gui/devices/actors/shutter_setup_form.h"
#include "gui/devices/datanode/datix_sens_form.h"
#include "gui/devices/datanode/datix_setup_form.h"
#include "gui/devices/datanode/fervo_setup_form.h"
#include "gui/devices/actors/roll_design_setup_form.h"
#include "gui/devices/gateways/gateway_dialogs.h"
#include "gui/devices/lightreg/luvo2_regli_sens_form.h"
#include "gui/devices/lightreg/luvo2_sens_form.h"
#include "gui/devices/lightreg/luvo2_setup_form.h"
#include "gui/devices/lightreg/luvo_regli_sens_form.h"
#include "gui/devices/lightreg/luvo_sens_form.h"
#include "gui/devices/lightreg/luvo_setup_form.h"
#include "gui/devices/lightreg/quvex_setup_form.h"
#include "gui/devices/transmitters/transmitter_dialogs.h"
#include "gui/setup/qt_sens_panel_port.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TCaptionKeeper captionKeeper;
    app.installEventFilter(&captionKeeper);
    TScreenKeeper screenKeeper;  // every window opens with its frame on the screen
    app.installEventFilter(&screenKeeper);

    ProgramContext context;
    ProgramContextScope scope(context);
    context.SetMessagePort(std::make_unique<QtMessagePort>());
    context.SetPumpPort(std::make_unique<QtPumpPort>());
    context.SetFileDialogPort(std::make_unique<QtFileDialogPort>());
    context.SetDeviceServicesPort(std::make_unique<TTOLKDeviceServices>());
    context.SetSensPanelPort(std::make_unique<QtSensPanelPort>());
    RegisterTransmitterDialogs(context.settingsDialogs);
    RegisterGatewayDialogs(context.settingsDialogs);
    RegisterRelaySensForm(context.settingsDialogs);
    RegisterRelaySetupForm(context.settingsDialogs);
    RegisterRelayDesignSetupForm(context.settingsDialogs);
    RegisterRollSensForm(context.settingsDialogs);
    RegisterValveSensForm(context.settingsDialogs);
    RegisterValveSetupForm(context.settingsDialogs);
    RegisterLuvo2RegliSensForm(context.settingsDialogs);
    RegisterLuvo2SensForm(context.settingsDialogs);
    RegisterDimmSetupForm(context.settingsDialogs);
    RegisterDimmSetup2Form(context.settingsDialogs);
    RegisterRPulseSensForm(context.settingsDialogs);
    RegisterRPulseSetupForm(context.settingsDialogs);
    RegisterRollSetupForm(context.settingsDialogs);
    RegisterRollDesignSetupForm(context.settingsDialogs);
    RegisterDimmSens2Form(context.settingsDialogs);
    RegisterDimmSensForm(context.settingsDialogs);
    RegisterDatixSetupForm(context.settingsDialogs);
    RegisterDatixSensForm(context.settingsDialogs);
    RegisterFervoSetupForm(context.settingsDialogs);
    RegisterLuvo2SetupForm(context.settingsDialogs);
    RegisterQuvexSetupForm(context.settingsDialogs);
    RegisterLuvoSetupForm(context.settingsDialogs);
    RegisterLuvoSensForm(context.settingsDialogs);
    RegisterLuvoRegliSensForm(context.settingsDialogs);
    context.programFile = QCoreApplication::applicationFilePath().toStdString();
    const QString separator = QLocale().decimalPoint();
    if (separator.size() == 1 && separator[0].unicode() < 128) context.decimalSeparator = separator[0].toLatin1();
    for (int i = 1; i < argc; ++i) context.commandLineParams.emplace_back(argv[i]);

    return RunProgram(app);
}
