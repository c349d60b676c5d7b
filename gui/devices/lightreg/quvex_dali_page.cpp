#include "gui/devices/lightreg/quvex_dali_page.h"

#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <span>
#include <string>
#include <utility>

#include "core/devices/lightreg/quvex_dali_ac.h"
#include "core/devices/lightreg/quvex_setup_model.h"
#include "core/model/element.h"
#include "core/model/mode_flags.h"
#include "gui/devices/dali/dali_ac_cfg_groups.h"
#include "gui/devices/lightreg/quvex_debug_panel.h"
#include "gui/devices/lightreg/quvex_setup_form.h"

namespace {

constexpr int kTabFrame = 8;

QString Q(const std::string& text) { return QString::fromStdString(text); }

const LanguageDocument* Lng(const TQuvexSetupModel& m) { return m.Prvek ? m.Prvek->lngSoubor : nullptr; }

}  // namespace

TQuvexDaliPage::TQuvexDaliPage(TQuvexSetupForm& form, TQuvexDebugPanel& panel)
    : QWidget(panel.DaliPage), model_(form.model), panel_(panel) {
    setObjectName("QuvexDaliPage");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    Groups = std::make_unique<TDaliAcCfgGroups>(this, [this](QObject* sender) { DALIACClick(sender); });
    column->addWidget(Groups->DaliACcfgGroup);
    column->addWidget(Groups->DaliACcfgDDGroup);
    column->addStretch(1);
}

TQuvexDaliPage::~TQuvexDaliPage() = default;

void TQuvexDaliPage::FillCaptions() {
    Groups->FillTexts(Lng(model_));
    Groups->FillServiceTexts();
}

void TQuvexDaliPage::UpdateDaliAcPage() {
    const bool debug = GetDbgMode() != 0;
    // A device without a controller has nothing for the page: the tab is not offered.
    const bool controller = QuvexDaliAcObject(model_) != nullptr;
    panel_.DebugPages->setTabVisible(panel_.DebugPages->indexOf(panel_.DaliPage), debug && controller);
    panel_.DbgDaliACCfg->setVisible(debug && controller);
    // Hidden groups do not widen the debug panel of a device that has no controller.
    Groups->DaliACcfgGroup->setVisible(debug && controller);
    Groups->DaliACcfgDDGroup->setVisible(debug && controller);
    if (!debug || Groups->Filling()) return;
    panel_.DbgDaliACCfg->setText(Q(QuvexDaliAcCfgText(model_)));
    // Too short a shadow is not edited: its controls show nothing and take nothing.
    std::span<const uint8_t> bytes;
    if (QuvexDaliAcEditable(model_)) bytes = QuvexDaliAcBytes(std::as_const(model_));
    Groups->Show(bytes, Lng(model_));
}

void TQuvexDaliPage::FitPanel() {
    if (!panel_.DebugPages->isTabVisible(panel_.DebugPages->indexOf(panel_.DaliPage))) return;
    // The panel keeps a fixed minimum width, which its layout takes over what its pages need: the
    // open panel is made wide enough for the controller's rows before the dialog takes its size.
    const int width = panel_.DaliPage->minimumSizeHint().width() + kTabFrame;
    panel_.setMinimumWidth(std::max(panel_.minimumWidth(), width));
}

void TQuvexDaliPage::DALIACClick(QObject* sender) {
    if (Groups->Filling()) return;
    if (const auto edit = Groups->Edit(sender)) QuvexDaliAcWrite(model_, *edit);
    UpdateDaliAcPage();
}

void TQuvexDaliPage::UpdateState() {
    const std::string text = QuvexDaliAcStateText(model_);
    panel_.DbgDaliACState->setVisible(!text.empty());
    panel_.DbgDaliACState->setText(Q(text).remove('\r'));
}

TQuvexDaliPage* AttachQuvexDaliPage(TQuvexSetupForm& form, TQuvexDebugPanel& panel) {
    auto* page = new TQuvexDaliPage(form, panel);
    panel.DaliLayout->addWidget(page);
    using F = TQuvexSetupForm;
    F::Chain(form.Hooks.FillCaptions, [page] { page->FillCaptions(); });
    F::Chain(form.Hooks.UpdateDaliAc, [page] { page->UpdateDaliAcPage(); });
    F::Chain(form.Hooks.UpdateStateDebug, [page] { page->UpdateState(); });
    F::Chain(form.Hooks.AdvanceChanged, [page] { page->FitPanel(); });
    return page;
}
