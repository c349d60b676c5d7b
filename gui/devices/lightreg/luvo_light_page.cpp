/*
 * Shows the light sensor's transmit settings as three boxes and hands each click to the model,
 * then refills the boxes from the model so that they show what it holds.
 */
#include "gui/devices/lightreg/luvo_light_page.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include "core/devices/lightreg/luvo_tx_boxes.h"
#include "core/model/language.h"
#include "gui/devices/lightreg/luvo_setup_form.h"
#include "gui/devices/lightreg/luvo_tx_group.h"

namespace {

QString L(const std::string& key) { return QString::fromStdString(LngText(nullptr, key)); }

}  // namespace

TLuvoLightPage::TLuvoLightPage(TLuvoSetupModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    auto* page = new QVBoxLayout(this);
    TxGroup = new TLuvoTxGroup(this);
    TxGroup->SetTexts(L("Light/Config/TxSetup"), L("Base/Config/Tx"), L("Base/Config/Repeat"), L("Base/Config/Ack"));
    page->addWidget(TxGroup);
    page->addStretch(1);
    // Unlike toggled, clicked is not emitted by setChecked.
    connect(TxGroup->TxBox, &QCheckBox::clicked, this, [this] { LightBoxClick(true); });
    connect(TxGroup->RepeatBox, &QCheckBox::clicked, this, [this] { LightBoxClick(false); });
    connect(TxGroup->AckBox, &QCheckBox::clicked, this, [this] { LightBoxClick(false); });
}

void TLuvoLightPage::UpdateLightPage() {
    if (filling_) return;
    // While set, a nested refresh or click returns at once.
    filling_ = true;
    TxGroup->Show(LuvoLightView(model_));
    filling_ = false;
}

void TLuvoLightPage::LightBoxClick(bool txClicked) {
    if (filling_) return;
    const TLuvoTxBoxes boxes = TxGroup->Boxes();
    // True only when the Tx box itself was just switched on; switching it off, or clicking Repeat
    // or Ack, passes false.
    LuvoLightTxClick(model_, boxes, txClicked && boxes.Tx);
    UpdateLightPage();
}

TLuvoLightPage* AttachLuvoLightPage(TLuvoSetupForm& form) {
    auto* holder = new QVBoxLayout(form.LightPage);
    holder->setContentsMargins(0, 0, 0, 0);
    auto* page = new TLuvoLightPage(form.model, form.LightPage);
    holder->addWidget(page);
    // The hook holds a bare pointer to the page, which form.LightPage owns, so it must not run
    // once that sheet is destroyed.
    form.Hooks.UpdateLightPage = [page] { page->UpdateLightPage(); };
    return page;
}
