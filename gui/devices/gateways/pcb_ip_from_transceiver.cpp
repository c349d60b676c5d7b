/*
 * Offers the address of the transceiver connection in two menus: the IP setup button's own and the
 * address edit's standard one. Both share one action, and before either opens, TcpIpAddrPopupPopup
 * reads the address and shows or hides that action. Choosing it puts the address into the edit.
 */
#include "gui/devices/gateways/pcb_ip_from_transceiver.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <memory>
#include <string>

#include "core/model/language.h"
#include "core/model/program_context.h"
#include "core/radio/com_kernel.h"
#include "gui/devices/gateways/pcb_setup_form.h"

namespace {

// The address of the transceiver connection; empty when the connection is not over TCP.
std::string TransceiverIPAddress() {
    const TRF868ComKernel* kernel = Ctx().comKernel;
    return kernel ? kernel->GetIPAddress(0) : std::string();
}

}  // namespace

TPCBIPFromTransceiver::TPCBIPFromTransceiver(TPCBSetupForm& form) : QObject(&form), form_(form) {
    setObjectName("TcpIpAddrPopupOwner");
    TcpIpAddrPopup = new QMenu(&form);
    TcpIpAddrPopup->setObjectName("TcpIpAddrPopup");
    TcpIpAddrFromRFIPopup = TcpIpAddrPopup->addAction(QString());
    TcpIpAddrFromRFIPopup->setObjectName("TcpIpAddrFromRFIPopup");
    connect(TcpIpAddrFromRFIPopup, &QAction::triggered, this, [this] { TcpIpAddrFromRFIPopupClick(); });

    form.ModbusIPSetupButton->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(form.ModbusIPSetupButton, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        TcpIpAddrPopupPopup();
        // The menu has a single item, so with no address it is not opened at all.
        if (TcpIpAddrFromRFIPopup->isVisible()) TcpIpAddrPopup->exec(form_.ModbusIPSetupButton->mapToGlobal(at));
    });
    // The button waits for its own tool; the address edit offers the item meanwhile.
    QLineEdit* edit = form.ModbusIPAddressEdit;
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edit, &QWidget::customContextMenuRequested, this, [this, edit](const QPoint& at) {
        // The caller owns the standard menu, so it is deleted once exec returns. The added action
        // belongs to TcpIpAddrPopup and outlives it for the next opening.
        const std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
        TcpIpAddrPopupPopup();
        if (TcpIpAddrFromRFIPopup->isVisible()) {
            menu->addSeparator();
            menu->addAction(TcpIpAddrFromRFIPopup);
        }
        menu->exec(edit->mapToGlobal(at));
    });
}

void TPCBIPFromTransceiver::TcpIpAddrPopupPopup() {
    const std::string address = TransceiverIPAddress();
    if (!address.empty())
        TcpIpAddrFromRFIPopup->setText(QString::fromStdString(LngGetTextRepl(nullptr, "PopupMenu/EthIPFromRFI", "%i", address)));
    TcpIpAddrFromRFIPopup->setVisible(!address.empty());
}

void TPCBIPFromTransceiver::TcpIpAddrFromRFIPopupClick() {
    // The address is read afresh, since the connection can change while the menu is open. An empty
    // one leaves the edit as it was.
    const std::string address = TransceiverIPAddress();
    if (address.empty()) return;
    QLineEdit* edit = form_.ModbusIPAddressEdit;
    edit->setText(QString::fromStdString(address));
    edit->setFocus();
    edit->selectAll();
}
