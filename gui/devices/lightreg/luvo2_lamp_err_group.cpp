/*
 * Shows the lamp errors of the DALI controller in a group that can be hidden or folded, and runs a
 * rescan whose countdown ends with a press of the owner's read button. Scan holds the state of the
 * countdown: DaliAcStateRescanBtnClick passes it the presses, LampErrorCountdown advances it by
 * one tick per call, and ShowRescanButton puts its text on the button. Cells are drawn through
 * DrawCells, with mode 100 on loading and showing and mode 0 on a refresh. GroupHeight decides
 * whether the group is folded.
 */
#include "gui/devices/lightreg/luvo2_lamp_err_group.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/devices/dali_ac.h"
#include "core/devices/lightreg/luvo2_features.h"
#include "core/devices/lightreg/luvo2_setup_model.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "gui/common/keyboard_helpers.h"
#include "gui/devices/dali/dali_ac_controls.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Ten cells of the lamp panel side by side.
constexpr int kPanelWidth = 10 * 58 + 17;

}  // namespace

TLuvo2LampErrGroup::TLuvo2LampErrGroup(TLuvo2SetupModel& model, QPushButton* readButton, QWidget* parent)
    : QWidget(parent), model_(model), readButton_(readButton) {
    setObjectName("Luvo2LampErrGroup");
    CtrlDown = [] { return IsKeyDown(Qt::Key_Control); };
    // Takes the controller from the model at each call instead of capturing it, and gives 0 when
    // there is none.
    StartScan = [this](int32_t mask, uint32_t command) {
        return model_.DaliAC ? model_.DaliAC->cmdCGErrStart(mask, command) : 0;
    };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* showRow = new QHBoxLayout;
    showRow->addStretch(1);
    DaliAcStateShowBtn = new QPushButton(this);
    DaliAcStateShowBtn->setObjectName("DaliAcStateShowBtn");
    DaliAcStateShowBtn->setAutoDefault(false);
    showRow->addWidget(DaliAcStateShowBtn);
    layout->addLayout(showRow);

    DaliAcStateGroup = new QGroupBox(this);
    DaliAcStateGroup->setObjectName("DaliAcStateGroup");
    // QGroupBox has no double-click signal, so the event is caught in eventFilter.
    DaliAcStateGroup->installEventFilter(this);
    auto* group = new QVBoxLayout(DaliAcStateGroup);
    DaliAcStatePanel = BuildDaliStatePanel(DaliAcStateGroup);
    // 10 * 58 + 17 makes 597 pixels; DrawCells reads this minimum back before it draws.
    DaliAcStatePanel->setMinimumWidth(kPanelWidth);
    group->addWidget(DaliAcStatePanel);
    LampErrNote = new QLabel(DaliAcStateGroup);
    LampErrNote->setObjectName("LampErrNote");
    LampErrNote->setWordWrap(true);
    group->addWidget(LampErrNote);
    auto* buttons = new QHBoxLayout;
    DaliAcStateRescanBtn = new QPushButton(DaliAcStateGroup);
    DaliAcStateRescanBtn->setObjectName("DaliAcStateRescanBtn");
    DaliAcStateRescanBtn->setAutoDefault(false);
    buttons->addWidget(DaliAcStateRescanBtn);
    buttons->addStretch(1);
    DaliAcStateHideBtn = new QPushButton(DaliAcStateGroup);
    DaliAcStateHideBtn->setObjectName("DaliAcStateHideBtn");
    DaliAcStateHideBtn->setAutoDefault(false);
    buttons->addWidget(DaliAcStateHideBtn);
    group->addLayout(buttons);
    layout->addWidget(DaliAcStateGroup);

    connect(DaliAcStateShowBtn, &QPushButton::clicked, this, [this] { DaliAcStateShowBtnClick(true); });
    connect(DaliAcStateHideBtn, &QPushButton::clicked, this, [this] { DaliAcStateShowBtnClick(false); });
    connect(DaliAcStateRescanBtn, &QPushButton::clicked, this, &TLuvo2LampErrGroup::DaliAcStateRescanBtnClick);
}

void TLuvo2LampErrGroup::Load() {
    const LanguageDocument* lng = model_.Prvek ? model_.Prvek->lngSoubor : nullptr;
    DaliAcStateGroup->setTitle(Q(LngText(lng, "Dimm/Config/LampErrGroup")));
    LampErrNote->setText(Q("*) " + LngText(lng, "Dimm/Config/LampErrText")));
    DaliAcStateShowBtn->setText(Q(LngText(lng, "Dimm/Config/LampErrGroupShow")));
    DaliAcStateHideBtn->setText(Q(LngText(lng, "Dimm/Config/LampErrGroupHide")));
    // Each Load starts with the group hidden and, given the feature, the show button visible,
    // which is the state DaliAcStateShowBtnClick(false) also leaves.
    DaliAcStateGroup->setVisible(false);
    const bool dali = model_.HasFeature(lf2DALIAC);
    setVisible(dali);
    DaliAcStateShowBtn->setVisible(dali);
    if (!dali) return;
    DrawCells(100, true);
    ShowRescanButton();
}

void TLuvo2LampErrGroup::UpdateLampErrors() {
    // A hidden group is drawn when it is shown.
    if (model_.HasDaliAC() && !DaliAcStateGroup->isHidden()) DrawCells(0, Scan.Running());
    ShowRescanButton();
}

void TLuvo2LampErrGroup::ShowRescanButton() {
    const LanguageDocument* lng = model_.Prvek ? model_.Prvek->lngSoubor : nullptr;
    DaliAcStateRescanBtn->setVisible(TLuvo2LampErrors::RescanVisible(model_.Online, model_.DaliAC.get()));
    DaliAcStateRescanBtn->setText(Q(Scan.ButtonText(lng)));
    DaliAcStateRescanBtn->setToolTip(Q(Scan.ButtonHint(lng)));
}

void TLuvo2LampErrGroup::LampErrorCountdown() {
    // While the rescan button is disabled no tick is taken, so the countdown pauses and does not
    // run out.
    if (!DaliAcStateRescanBtn->isEnabled() || !Scan.Running()) return;
    // Tick returns true when the results are due to be read. The button text is refreshed after
    // every tick, also after the last.
    if (Scan.Tick()) ClickRead();
    ShowRescanButton();
}

bool TLuvo2LampErrGroup::ReadAvailable() const {
    // The button counts as shown while it is not hidden itself, on whichever page the user is.
    return readButton_ && !readButton_->isHidden() && readButton_->isEnabled();
}

void TLuvo2LampErrGroup::ClickRead() {
    // Tested again at the moment of reading, because the read button may have been hidden or
    // disabled since the countdown began. click() then takes the same path as a press by the user.
    if (ReadAvailable()) readButton_->click();
}

void TLuvo2LampErrGroup::DaliAcStateRescanBtnClick() {
    // RescanPress decides what the press means from the Ctrl key, the read button's state and the
    // scan's own state. It starts a scan only through the callback, which gives 0 when StartScan
    // is not set.
    const TLuvo2LampErrors::TPress press =
        Scan.RescanPress(CtrlDown && CtrlDown(), ReadAvailable(), [this](int32_t mask, uint32_t command) {
            return StartScan ? StartScan(mask, command) : 0;
        });
    if (press == TLuvo2LampErrors::TPress::ReadNow) ClickRead();
    // Comes after the press, so the cells and the button text already show the new state of Scan.
    UpdateLampErrors();
}

void TLuvo2LampErrGroup::DaliAcStateShowBtnClick(bool show) {
    DaliAcStateShowBtn->setVisible(!show);
    DaliAcStateGroup->setVisible(show);
    if (show) {
        SetGroupHeight(TLuvo2LampErrors::ToggledHeight(GroupHeight));
        // UpdateLampErrors skips a hidden group, so the cells may be out of date and are drawn
        // anew on showing.
        DrawCells(100, Scan.Running());
    }
    // Called last, when visibility and height are settled, so the owner can fit its layout to the
    // final size.
    if (Resized) Resized();
}

// Widens the panel before drawing where needed: one still 100 pixels wide grows to 597 and keeps
// its height, one of 700 is left alone.
void TLuvo2LampErrGroup::DrawCells(int mode, bool scanning) {
    // Never laid out narrower than its ten columns: the cells of a narrow panel would make it
    // tall for good (it never shrinks).
    if (DaliAcStatePanel->width() < DaliAcStatePanel->minimumWidth())
        DaliAcStatePanel->resize(DaliAcStatePanel->minimumWidth(), DaliAcStatePanel->height());
    GrDaliAcStateUpdate(model_.DaliAC.get(), DaliAcStatePanel, mode, scanning);
}

void TLuvo2LampErrGroup::DaliAcStateGroupDblClick() {
    SetGroupHeight(TLuvo2LampErrors::ToggledHeight(GroupHeight));
    if (Resized) Resized();
}

void TLuvo2LampErrGroup::SetGroupHeight(int32_t height) {
    GroupHeight = height;
    // Folded, the group keeps its caption and buttons; in full it is never lower than its
    // height and grows to hold every cell.
    const bool full = height >= TLuvo2LampErrors::kFullHeight;
    DaliAcStatePanel->setVisible(full);
    LampErrNote->setVisible(full);
    // Folding resets the minimum to 0; otherwise the full height would stay reserved after the
    // cells and the note are hidden.
    DaliAcStateGroup->setMinimumHeight(full ? height : 0);
}

bool TLuvo2LampErrGroup::eventFilter(QObject* watched, QEvent* event) {
    if (watched == DaliAcStateGroup && event->type() == QEvent::MouseButtonDblClick) DaliAcStateGroupDblClick();
    // The double click is handed on to the base class as well, so the group box still receives it.
    return QWidget::eventFilter(watched, event);
}
