/*
 * Shows the DALI controller's configuration as a debug text and as editable groups, and passes
 * control changes on to the controller held by the setup model. Load sets the texts and then calls
 * UpdateDaliAcPage, which refills the page from the controller. An edit comes back through
 * DALIACClick, which raises the model's change flag and calls Changed.
 */
#include "gui/devices/lightreg/luvo2_dali_ac_page.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "core/devices/dali_ac.h"
#include "core/devices/dali_ac_config_fields.h"
#include "core/devices/lightreg/luvo2_setup_model.h"
#include "core/model/element.h"
#include "core/model/mode_flags.h"
#include "gui/devices/dali/dali_ac_cfg_groups.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

const LanguageDocument* Lng(const TLuvo2SetupModel& model) { return model.Prvek ? model.Prvek->lngSoubor : nullptr; }

}  // namespace

TLuvo2DaliAcPage::TLuvo2DaliAcPage(TLuvo2SetupModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName("Luvo2DaliAcPage");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    DaliACCfgLabel = new QLabel(this);
    DaliACCfgLabel->setObjectName("DaliACCfgLabel");
    DaliACCfgLabel->setWordWrap(true);
    DaliACCfgLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(DaliACCfgLabel);
    // The callback also has to cope with signals raised while the controls are being filled;
    // DALIACClick tests Filling for that.
    Groups = std::make_unique<TDaliAcCfgGroups>(this, [this](QObject* sender) { DALIACClick(sender); });
    column->addWidget(Groups->DaliACcfgGroup);
    column->addWidget(Groups->DaliACcfgDDGroup);
    column->addStretch(1);
}

// Defined here because the header only forward-declares TDaliAcCfgGroups, and the unique_ptr needs
// the complete type to delete it.
TLuvo2DaliAcPage::~TLuvo2DaliAcPage() = default;

void TLuvo2DaliAcPage::Load() {
    // Comes before the fixed captions below, so that they are what remains on those controls.
    Groups->FillTexts(Lng(model_));
    // The service texts of these controls stand as the device's documentation names them.
    Groups->DaliACcfgACPresentBox->setText(QStringLiteral("AC Present"));
    Groups->DaliACcfgACActiveBox->setText(QStringLiteral("AC Active"));
    Groups->DaliACcfgPwrCclNtfBox->setText(QStringLiteral("Power Cycle Notify"));
    Groups->DaliACcfgDDActiveLabel->setText(QStringLiteral("DDActive (povoleni pristupu k DALI):"));
    UpdateDaliAcPage();
}

void TLuvo2DaliAcPage::UpdateDaliAcPage() {
    const bool shown = GetDbgMode() != 0 && model_.HasDaliAC();
    setVisible(shown);
    // A refresh that arrives during a fill stops here, so Show is not entered a second time.
    if (!shown || Groups->Filling()) return;
    DaliACCfgLabel->setText(Q(DaliAcCfgDebugText(model_.DaliAC.get())));
    Groups->Show(model_.DaliAC.get(), Lng(model_));
}

void TLuvo2DaliAcPage::DALIACClick(QObject* sender) {
    if (Groups->Filling() || !model_.HasDaliAC()) return;
    // The flag is only raised here, never cleared, so a click without a change keeps an earlier
    // edit marked.
    if (Groups->Click(model_.DaliAC.get(), sender)) model_.ChangeObjDaliAC = true;
    if (Changed) Changed();
}
