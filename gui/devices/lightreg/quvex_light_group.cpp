/*
 * Lets the user set two light correction factors, each on a row with a read-only value, a track
 * and a default button. A track move or a button click goes to LightBoxClick, which hands it to
 * the model and then redraws both rows from the model's view. The widgets keep no value of their
 * own, so the model decides what is shown. The flag filling_ is raised during a redraw to swallow
 * the signals the redraw itself causes. InitLightPage has to run before the first redraw, because
 * it fetches the set of existing rows that the redraw consults.
 */
#include "gui/devices/lightreg/quvex_light_group.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <initializer_list>

#include "core/devices/lightreg/luvo2_light_cfg.h"
#include "core/devices/lightreg/quvex_setup_model.h"
#include "core/model/language.h"
#include "core/model/mode_flags.h"
#include "gui/common/range_slider.h"
#include "gui/devices/lightreg/quvex_setup_form.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }
QString L(const std::string& key) { return Q(LngText(nullptr, key)); }

constexpr char kM2Hint[] = "Light/Config/LightCorr/M2Hint";
constexpr char kM3Hint[] = "Light/Config/LightCorr/M3Hint";
// Start positions of the two tracks; the first UpdateLightPage replaces them with the model's
// values.
constexpr int kLcorr3Design = 385;
constexpr int kLcorr2Design = 10;

// Sets a text only when it differs, so an unchanged value does not flicker or lose a selection;
// the start of the number stays in view.
void SetText(QLineEdit* edit, const QString& text) {
    if (edit->text() == text) return;
    edit->setText(text);
    edit->setCursorPosition(0);
}

}  // namespace

TQuvexLightGroup::TQuvexLightGroup(TQuvexSetupModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    BuildControls();
}

void TQuvexLightGroup::BuildControls() {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    // The widget parameters are references to pointers, so each call below fills the members of
    // its row.
    auto row = [this, grid](int r, QLabel*& label, QLineEdit*& edit, TRangeSlider*& track, QPushButton*& button,
                            int max, int selStart, int selEnd, int design, TQuvexLightCtl trackCtl,
                            TQuvexLightCtl buttonCtl) {
        label = new QLabel(this);
        edit = new QLineEdit(this);
        edit->setReadOnly(true);  // the track and the button set the factor
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance("32.000 x") + 16);
        track = new TRangeSlider(this);
        track->setRange(0, max);
        // Splits the track into eight tick steps; the division drops a remainder.
        track->setTickInterval(max / 8);
        track->SetSelection(selStart, selEnd);
        track->setValue(design);
        track->setMinimumWidth(160);
        button = new QPushButton("Def.", this);
        grid->addWidget(label, r, 0);
        grid->addWidget(edit, r, 1);
        grid->addWidget(track, r, 2);
        grid->addWidget(button, r, 3);
        TRangeSlider* t = track;
        QPushButton* b = button;
        // Connected after setValue above, so the start position does not arrive at the model as an
        // edit.
        connect(track, &QSlider::valueChanged, this, [this, t, trackCtl](int p) { LightBoxClick(trackCtl, p, t); });
        // A button has no position to report, so it passes 0 and its own control code tells the
        // model what was pressed.
        connect(button, &QPushButton::clicked, this, [this, b, buttonCtl] { LightBoxClick(buttonCtl, 0, b); });
    };
    row(0, LightSensMul3Label, LightSensMul3Edit, LightSensMul3Track, LightSensMul3Btn, kLightTrackMax,
        kQuvexLcorr3SelStart, kQuvexLcorr3SelEnd, kLcorr3Design, TQuvexLightCtl::Lcorr3Track, TQuvexLightCtl::Lcorr3Def);
    row(1, LightSensMul2Label, LightSensMul2Edit, LightSensMul2Track, LightSensMul2Btn, kLcorr2TrackMax,
        kQuvexLcorr2SelStart, kQuvexLcorr2SelEnd, kLcorr2Design, TQuvexLightCtl::Lcorr2Track, TQuvexLightCtl::Lcorr2Def);
    grid->setColumnStretch(2, 1);
}

void TQuvexLightGroup::InitLightPage() {
    // Fetched here and kept: UpdateLightPage and GroupShown rely on this copy.
    rows_ = QuvexLightRows(model_);
    LightSensMul2Label->setText(Q(QuvexLcorr2Caption(DbgFcnOn())));
    LightSensMul3Label->setText(L("Light/Config/LightMultiplier"));
    for (QWidget* w : std::initializer_list<QWidget*>{LightSensMul3Label, LightSensMul3Edit, LightSensMul3Track,
                                                      LightSensMul3Btn})
        w->setVisible(rows_.Lcorr3);
    for (QWidget* w : std::initializer_list<QWidget*>{LightSensMul2Label, LightSensMul2Edit, LightSensMul2Track,
                                                      LightSensMul2Btn}) {
        w->setVisible(rows_.Lcorr2);
        w->setToolTip(L(kM2Hint));
    }
    if (rows_.LabelHints) LightSensMul3Label->setToolTip(L(kM3Hint));
}

void TQuvexLightGroup::UpdateLightPage() {
    // QSlider emits valueChanged inside setValue, which leads to LightBoxClick and from there back
    // here. The flag ends that loop at its first step; without it a position set by the redraw
    // would be handed to the model like a move by the user.
    if (filling_) return;
    filling_ = true;
    const TQuvexLightView v = QuvexLightView(model_);
    SetText(LightSensMul3Edit, Q(v.Lcorr3Text));
    LightSensMul3Track->setValue(v.Lcorr3Track);
    for (QWidget* w : std::initializer_list<QWidget*>{LightSensMul3Edit, LightSensMul3Track, LightSensMul3Btn})
        w->setEnabled(v.Lcorr3Enabled);
    SetText(LightSensMul2Edit, Q(v.Lcorr2Text));
    LightSensMul2Track->setValue(v.Lcorr2Track);
    for (QWidget* w : std::initializer_list<QWidget*>{LightSensMul2Edit, LightSensMul2Track, LightSensMul2Btn})
        w->setEnabled(v.Lcorr2Enabled);
    // The label disappears when the factor is disabled, while the other widgets of the row only
    // turn grey. Testing rows_.Lcorr2 as well keeps the label of a row that does not exist from
    // coming back.
    LightSensMul2Label->setVisible(rows_.Lcorr2 && v.Lcorr2Enabled);
    filling_ = false;
}

void TQuvexLightGroup::LightBoxClick(TQuvexLightCtl ctl, int32_t value, QWidget* control) {
    if (filling_) return;
    if (control && !control->isEnabled()) return;
    QuvexLightBoxClick(model_, ctl, value);
    // Redraws both rows, so text and track show what the model made of the value.
    UpdateLightPage();
}

TQuvexLightGroup* AttachQuvexLightGroup(TQuvexSetupForm& form) {
    auto* group = new TQuvexLightGroup(form.model, form.LightGroup);
    form.LightLayout->addWidget(group);
    TQuvexSetupForm::Chain(form.Hooks.FillCaptions, [&form, group] {
        form.LightGroup->setTitle(L("Light/Config/LightConfig"));
        // Has to come before GroupShown is asked below, since that reads the rows fetched here.
        group->InitLightPage();
        // Without a row the group is not shown at all.
        form.LightGroup->setVisible(group->GroupShown());
    });
    TQuvexSetupForm::Chain(form.Hooks.UpdateLightPage, [group] { group->UpdateLightPage(); });
    // The view is taken anew when the right-hand panel opens or closes.
    TQuvexSetupForm::Chain(form.Hooks.AdvanceChanged, [group] { group->UpdateLightPage(); });
    return group;
}
