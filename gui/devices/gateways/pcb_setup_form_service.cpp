// The service actions and the simulated gateways of the IP gateway setup dialog.
#include <QComboBox>
#include <QPushButton>

#include "core/devices/gateways/gatix_service_actions.h"
#include "core/devices/gateways/gatix_simulated_apps.h"
#include "core/model/mode_flags.h"
#include "core/model/program_context.h"
#include "gui/devices/gateways/pcb_setup_form.h"

// Reveals the service functions on demand: the button gives way to the list of actions and, when
// DbgFcnOn() allows, to the list of simulated gateways. A chosen action runs on the session at
// once and its list returns to no selection, whereas a simulated gateway stays selected and goes
// into Session.SimulatedApp, which TakeEdits refreshes before each start.
void TPCBSetupForm::AdvanceBitBtnClick() {
    AdvanceBitBtn->hide();
    {
        const QSignalBlocker quiet(AdvanceCombo);
        AdvanceCombo->clear();
        for (const GatixServiceActionItem& item : GatixServiceActionItems())
            AdvanceCombo->addItem(QString::fromUtf8(item.text), item.value);
        AdvanceCombo->setCurrentIndex(-1);
    }
    AdvanceCombo->show();
    if (!DbgFcnOn()) return;
    {
        const QSignalBlocker quiet(VirtualConnectCombo);
        VirtualConnectCombo->clear();
        VirtualConnectCombo->addItem(QString::fromUtf8(kGatixRealGatewayCaption), 0);
        for (const GatixSimulatedApp& app : GatixSimulatedApps())
            VirtualConnectCombo->addItem(QString::fromStdString(GatixSimulatedAppCaption(app)), GatixSimulatedAppValue(app));
        VirtualConnectCombo->setCurrentIndex(0);
    }
    VirtualConnectCombo->show();
    // The blocker swallowed the signals of the filling, so the session is brought up to date by
    // hand.
    VirtualConnectComboChange();
}

void TPCBSetupForm::AdvanceComboChange() {
    const int index = AdvanceCombo->currentIndex();
    const int32_t action = index >= 0 ? AdvanceCombo->itemData(index).toInt() : 0;
    if (action > 0 && !Session.Busy()) RunGatixServiceAction(Session, action, ProjectIdTestOf(Ctx().tolkKernel));
    // Back to no selection, so the same action can be chosen twice in a row; blocked, so the reset
    // does not call a handler again.
    const QSignalBlocker quiet(AdvanceCombo);
    AdvanceCombo->setCurrentIndex(-1);
}

void TPCBSetupForm::VirtualConnectComboChange() {
    const int index = VirtualConnectCombo->currentIndex();
    // Entry 0 is the real gateway, and a hidden list counts as that too; both give 0.
    const bool simulated = !VirtualConnectCombo->isHidden() && index > 0;
    Session.SimulatedApp = simulated ? VirtualConnectCombo->itemData(index).toInt() : 0;
}
