/*
 * Makes a panel only when there is a host, passes it with the setup to BuildSensPanel, and then
 * hands its ownership to the caller.
 */
#include "gui/setup/qt_sens_panel_port.h"

#include "core/setup/sens_panel_build.h"
#include "gui/setup/qt_sens_panel.h"

std::unique_ptr<ISensPanel> QtSensPanelPort::Create(TPanelHost* PPanel, TTOLKObject* ASensObj, TTOLKTxRec* ATxRec,
                                                    const TSensPanelSetup& setup) {
    if (!PPanel) return nullptr;
    auto panel = std::make_unique<TQtSensPanel>(PPanel, ASensObj, ATxRec);
    BuildSensPanel(*panel, setup);
    return panel;
}
