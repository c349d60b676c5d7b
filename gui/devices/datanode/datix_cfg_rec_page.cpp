#include "gui/devices/datanode/datix_cfg_rec_page.h"

#include <QVBoxLayout>

#include "gui/devices/datanode/datix_setup_form.h"
#include "gui/setup/cfg_rec_raw_panel.h"

TDatixCfgRecPage::TDatixCfgRecPage(TDatixSetupForm& form) : QWidget(nullptr), form_(form) {
    auto* layout = new QVBoxLayout(this);
    Panel = new TCfgRecRawPanel(this);
    // The dialog's typed fields: its OK and page changes refuse what does not read in the raw edits too.
    Panel->Bind(&form_.State.CfgRec, form_.Prvek, form_.Fields);
    Panel->OnChanged = [this] { Changed(); };
    layout->addWidget(Panel);
}

void TDatixCfgRecPage::ShowCfgRecList(TTOLKCfgRecord* select) {
    if (filling_) return;
    filling_ = true;
    Panel->RawListRefresh(select);
    form_.ShowCfgMemUsed(Panel->UsedBytes());
    filling_ = false;
}

void TDatixCfgRecPage::Changed() {
    form_.State.ChangeCfgMem = true;
    form_.ShowCfgMemUsed(Panel->UsedBytes());
    form_.ShowRecordCounts();
}
