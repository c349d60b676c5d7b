/*
 * Lets the user tick entries of a checkable list and carries the ticks between the widget and the
 * element of the open form. FormShow remembers the form and fills the list, OKButtonClick stores
 * it. Between the two, items_ holds the rows while the current ticks live in the widget, until
 * StoreListenList copies them back row by row.
 */
#include "gui/devices/gateways/pcb_listen_page.h"

#include <QListWidget>
#include <QVBoxLayout>

#include "core/devices/gateways/element_pcb.h"
#include "core/model/element_list.h"
#include "gui/common/named_widgets.h"
#include "gui/devices/gateways/pcb_setup_form.h"

TPCBListenPage::TPCBListenPage() : TPCBSetupPage(GatixSetupPage::Listen, "Gatix/Config/ListenSheet/Title") {
    setObjectName("tsListen");
    ListenCheckList = Named(new QListWidget(this), "ListenCheckList");
    (new QVBoxLayout(this))->addWidget(ListenCheckList);
}

void TPCBListenPage::FormShow(TPCBSetupForm& form) {
    form_ = &form;
    FillListenList();
}

void TPCBListenPage::OKButtonClick(TPCBSetupForm&) { StoreListenList(); }

void TPCBListenPage::FillListenList() {
    ListenCheckList->clear();
    items_.clear();
    if (!form_) return;
    const TTOLKElements* elements = ProjectElements();
    fromProject_ = elements != nullptr;
    // The leading :: is needed: inside the class the member of the same name hides the free
    // function, and the call would not compile.
    items_ = ::FillListenList(elements, *form_->Prvek);
    for (const GatixListenItem& entry : items_) {
        auto* item = new QListWidgetItem(QString::fromStdString(entry.Text), ListenCheckList);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(entry.Ticked ? Qt::Checked : Qt::Unchecked);
    }
}

void TPCBListenPage::StoreListenList() {
    if (!form_ || !fromProject_) return;
    // The list widget keeps the items' order (they come sorted), so row i is item i.
    for (int row = 0; row < ListenCheckList->count() && static_cast<size_t>(row) < items_.size(); ++row)
        items_[static_cast<size_t>(row)].Ticked = ListenCheckList->item(row)->checkState() == Qt::Checked;
    ::StoreListenList(*form_->Prvek, items_);
}
