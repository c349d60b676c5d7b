/*
 * Fills a list with the text of each item that FillDestList returns for the gateway's ID.
 */
#include "gui/devices/gateways/pcb_dest_page.h"

#include <QListWidget>
#include <QVBoxLayout>

#include "core/devices/gateways/element_pcb.h"
#include "core/devices/gateways/gatix_dest_list.h"
#include "core/model/element_list.h"
#include "gui/common/named_widgets.h"
#include "gui/devices/gateways/pcb_setup_form.h"

TPCBDestPage::TPCBDestPage() : TPCBSetupPage(GatixSetupPage::Dest, "Gatix/Config/DestSheet/Title") {
    setObjectName("tsDEST");
    DestList = Named(new QListWidget(this), "DestList");
    (new QVBoxLayout(this))->addWidget(DestList);
}

void TPCBDestPage::FormShow(TPCBSetupForm& form) {
    // Clearing comes before the project check, so without a project the list is empty instead of
    // keeping lines from an earlier showing.
    DestList->clear();
    const TTOLKElements* elements = ProjectElements();
    if (!elements) return;
    for (const GatixDestItem& item : FillDestList(*elements, form.Prvek->ID))
        DestList->addItem(QString::fromStdString(item.Text));
}
