#pragma once
#include <QObject>

class QAction;
class QMenu;
class TPCBSetupForm;

// The pop-up menu of the IP gateway dialog's IP setup button, also offered in the address
// edit's own menu: it takes the gateway's address from the transceiver connection, when the
// program reaches the radio network over TCP.
class TPCBIPFromTransceiver final : public QObject {
public:
    explicit TPCBIPFromTransceiver(TPCBSetupForm& form);

    // Before the menu opens: the item names the address and is shown only when there is one.
    void TcpIpAddrPopupPopup();
    // The item: the address into the address edit, selected, with the focus.
    void TcpIpAddrFromRFIPopupClick();

    QMenu* TcpIpAddrPopup = nullptr;
    QAction* TcpIpAddrFromRFIPopup = nullptr;

private:
    TPCBSetupForm& form_;
};
