/*
 * Builds the DALI tab of the dimmer setup: the power-on controls above a lamp panel with a scan
 * button and a read button. Load has to follow the loading of the model, because it takes titles
 * from the model's element and fills the power-on controls from its DaliAC object. Load, ShowTab,
 * Tick and the read button all end in Redraw, which takes the look of the buttons from Page. Edits
 * of the power-on controls go straight into DaliAC and raise a change flag in the model.
 */
#include "gui/devices/actors/dimm_dali_page.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/devices/actors/dimm_setup_model.h"
#include "core/devices/dali_ac.h"
#include "core/devices/dimm_state_control.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "gui/common/keyboard_helpers.h"
#include "gui/devices/dali/dali_ac_controls.h"

namespace {

// Ten cells of the lamp panel side by side.
constexpr int kPanelWidth = 10 * 58 + 17;

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// Page is declared before model_ and so is constructed first; it is therefore given the parameter
// and not the member, which is not yet bound at that point.
TDimmDaliPageBox::TDimmDaliPageBox(TDimmSetup2Model& model, TDimmStateControl& control, QWidget* parent)
    : QWidget(parent), Page(model, control), model_(model) {
    setObjectName("DimmDaliPage");
    CtrlDown = [] { return IsKeyDown(Qt::Key_Control); };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    DALICfgGroupBox = new QGroupBox(this);
    DALICfgGroupBox->setObjectName("DALICfgGroupBox");
    auto* cfg = new QVBoxLayout(DALICfgGroupBox);
    DALICfgGroup = BuildDaliPowerOnGroup(DALICfgGroupBox);
    ConnectDaliPowerOn(DALICfgGroup, [this](QObject* sender) { DALICfgSChange(sender); });
    cfg->addWidget(DALICfgGroup);
    layout->addWidget(DALICfgGroupBox);

    LampErrGroup = new QGroupBox(this);
    LampErrGroup->setObjectName("LampErrGroup");
    auto* lamps = new QVBoxLayout(LampErrGroup);
    DaliAcStatePanel = BuildDaliStatePanel(LampErrGroup);
    // The minimum is 10 * 58 + 17 = 597 pixels; ShowTab reads it back to widen a panel that has
    // become narrower.
    DaliAcStatePanel->setMinimumWidth(kPanelWidth);
    lamps->addWidget(DaliAcStatePanel);
    LampErrNote = new QLabel(LampErrGroup);
    LampErrNote->setObjectName("LampErrNote");
    LampErrNote->setWordWrap(true);
    lamps->addWidget(LampErrNote);
    auto* buttons = new QHBoxLayout;
    DaliAcStateRescanBtn = new QPushButton(LampErrGroup);
    DaliAcStateRescanBtn->setObjectName("DaliAcStateRescanBtn");
    connect(DaliAcStateRescanBtn, &QPushButton::clicked, this, &TDimmDaliPageBox::DaliAcStateRescanBtnClick);
    buttons->addWidget(DaliAcStateRescanBtn);
    buttons->addStretch(1);
    ReadAllStateButton = new QPushButton(LampErrGroup);
    ReadAllStateButton->setObjectName("DaliReadAllStateButton");
    connect(ReadAllStateButton, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function throws, so the button only redraws while no reader is
        // set.
        if (OnReadAll) OnReadAll();
        Redraw();
    });
    buttons->addWidget(ReadAllStateButton);
    lamps->addLayout(buttons);
    layout->addWidget(LampErrGroup);
}

void TDimmDaliPageBox::Load() {
    TTOLKElement& e = *model_.Prvek;
    const LanguageDocument* lng = e.lngSoubor;
    DALICfgGroupBox->setTitle(Q(e.GetFormCaption(lng, "DALIAC/DACConfigTitle", true, false, true, " - ")));
    LampErrGroup->setTitle(Q(LngText(lng, "Dimm/Config/LampErrGroup")));
    LampErrNote->setText(Q("*) " + LngText(lng, "Dimm/Config/LampErrText")));
    ReadAllStateButton->setText(Q(LngText(lng, "State/ReadBtn")));
    ReadAllStateButton->setToolTip(Q(LngText(lng, "Buttons/Read")));
    GrDaliAcCfgUpdate(model_.DaliAC.get(), DALICfgGroup);
    Redraw();
}

void TDimmDaliPageBox::ShowTab() {
    // Never laid out narrower than its ten columns: a narrow panel would grow tall for good.
    if (DaliAcStatePanel->width() < DaliAcStatePanel->minimumWidth())
        DaliAcStatePanel->resize(DaliAcStatePanel->minimumWidth(), DaliAcStatePanel->height());
    GrDaliAcStateUpdate(model_.DaliAC.get(), DaliAcStatePanel, 100, true);
    Redraw();
}

void TDimmDaliPageBox::Redraw() {
    // The lamp marks are skipped while the tab is hidden; ShowTab brings them up to date when it
    // is selected. The buttons below are set in either case.
    if (isVisible()) GrDaliAcStateUpdate(model_.DaliAC.get(), DaliAcStatePanel, 0, Page.ScanRunning());
    DaliAcStateRescanBtn->setVisible(Page.ScanVisible());
    DaliAcStateRescanBtn->setText(Q(Page.ScanText()));
    DaliAcStateRescanBtn->setToolTip(Q(Page.ScanHint()));
    ReadAllStateButton->setVisible(Page.ReadAllVisible());
}

void TDimmDaliPageBox::Tick() {
    // Page advances first, so that Redraw picks up the new countdown text in the same tick.
    Page.Tick();
    Redraw();
}

void TDimmDaliPageBox::DALICfgSChange(QObject* sender) {
    // A false result means there is nothing to record, and the model stays unmarked. Otherwise the
    // controls are filled again from the object, so they show what it now holds.
    if (!GrDaliAcCfgChange(model_.DaliAC.get(), sender, DALICfgGroup)) return;
    model_.ChangeObjDaliAC = true;
    GrDaliAcCfgUpdate(model_.DaliAC.get(), DALICfgGroup);
}

void TDimmDaliPageBox::DaliAcStateRescanBtnClick() {
    // Ctrl is sampled at the moment of the click, and an empty CtrlDown counts as not held.
    if (Page.DaliAcStateRescanBtnClick(CtrlDown && CtrlDown())) Redraw();
}
