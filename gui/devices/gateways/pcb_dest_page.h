#pragma once
#include "gui/devices/gateways/pcb_setup_page.h"

class QListWidget;

// The destination page of the gateway's alternative hardware mode: the devices the gateway
// sends to, one line per link record that takes its destination message; rebuilt at every
// opening, never stored.
class TPCBDestPage final : public TPCBSetupPage {
public:
    TPCBDestPage();

    void FormShow(TPCBSetupForm& form) override;

    QListWidget* DestList = nullptr;
};
