#include "gui/devices/lightreg/luvo_light_page.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

#include "core/devices/lightreg/luvo_tx_boxes.h"
#include "core/model/language.h"
#include "gui/devices/lightreg/luvo_setup_form.h"

namespace {

QString L(const std::string& key) { return QString::fromStdString(LngText(nullptr, key)); }

}  // namespace

TLuvoLightPage::TLuvoLightPage(TLuvoSetupModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    auto* page = new QVBoxLayout(this);
    TxGroup = new QGroupBox(L("Light/Config/TxSetup"), this);
    auto* tx = new QVBoxLayout(TxGroup);
    TxBox = new QCheckBox(L("Base/Config/Tx"), TxGroup);
    RepeatBox = new QCheckBox(L("Base/Config/Repeat"), TxGroup);
    AckBox = new QCheckBox(L("Base/Config/Ack"), TxGroup);
    tx->addWidget(TxBox);
    tx->addWidget(RepeatBox);
    tx->addWidget(AckBox);
    page->addWidget(TxGroup);
    page->addStretch(1);
    connect(TxBox, &QCheckBox::clicked, this, [this] { LightBoxClick(true); });
    connect(RepeatBox, &QCheckBox::clicked, this, [this] { LightBoxClick(false); });
    connect(AckBox, &QCheckBox::clicked, this, [this] { LightBoxClick(false); });
}

void TLuvoLightPage::UpdateLightPage() {
    if (filling_) return;
    filling_ = true;
    const TLuvoTxView v = LuvoLightView(model_);
    TxBox->setChecked(v.Boxes.Tx);
    RepeatBox->setChecked(v.Boxes.Repeat);
    AckBox->setChecked(v.Boxes.Ack);
    TxBox->setEnabled(v.TxEnabled);
    RepeatBox->setEnabled(v.RepeatAckEnabled);
    AckBox->setEnabled(v.RepeatAckEnabled);
    filling_ = false;
}

void TLuvoLightPage::LightBoxClick(bool txClicked) {
    if (filling_) return;
    const TLuvoTxBoxes boxes{TxBox->isChecked(), RepeatBox->isChecked(), AckBox->isChecked()};
    LuvoLightTxClick(model_, boxes, txClicked && boxes.Tx);
    UpdateLightPage();
}

TLuvoLightPage* AttachLuvoLightPage(TLuvoSetupForm& form) {
    auto* holder = new QVBoxLayout(form.LightPage);
    holder->setContentsMargins(0, 0, 0, 0);
    auto* page = new TLuvoLightPage(form.model, form.LightPage);
    holder->addWidget(page);
    form.Hooks.UpdateLightPage = [page] { page->UpdateLightPage(); };
    return page;
}
