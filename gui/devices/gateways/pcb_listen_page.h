#pragma once
#include <vector>

#include "core/devices/gateways/gatix_listen_list.h"
#include "gui/devices/gateways/pcb_setup_page.h"

class QListWidget;

// The listen page of the gateway's alternative hardware mode: a tick per object of the
// project's transmit-only devices, kept in the element (entry -10) on OK and before the XML
// export.
class TPCBListenPage final : public TPCBSetupPage {
public:
    TPCBListenPage();

    void FormShow(TPCBSetupForm& form) override;
    void OKButtonClick(TPCBSetupForm& form) override;

    // The list from the project and the element's stored ticks.
    void FillListenList();
    // The ticks into the element; nothing without a project, so a list that could not be
    // shown never overwrites the stored one.
    void StoreListenList();

    QListWidget* ListenCheckList = nullptr;

private:
    TPCBSetupForm* form_ = nullptr;
    std::vector<GatixListenItem> items_;
    bool fromProject_ = false;
};
