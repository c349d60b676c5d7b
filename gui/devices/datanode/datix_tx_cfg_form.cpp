/*
 * Builds and runs the modal editor of one transmit setting. Each editing control ends in
 * CfgBtnClick, which hands the control's Tag and value to the setting's edClick and then redraws
 * the whole dialog through UpdateView, so what is shown comes from the setting and not from the
 * widgets. UpdateNow marks that redraw, because filling a list or moving the slider emits the same
 * signals as the user does. The setting is edited in place; the dialog result tells the caller
 * whether to save it.
 */
#include "gui/devices/datanode/datix_tx_cfg_form.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

#include "core/devices/datanode/datix_cfg_mem.h"
#include "core/devices/datanode/datix_setup_state.h"
#include "core/devices/datanode/datix_texts.h"
#include "core/devices/datanode/datix_tx_cfg.h"
#include "core/devices/datanode/datix_tx_msg_text.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/text_helpers.h"
#include "gui/common/combo_data.h"
#include "gui/common/control_tags.h"
#include "gui/common/control_values.h"
#include "gui/common/glyph_buttons.h"
#include "gui/common/shape_widget.h"
#include "gui/setup/element_setup_controls.h"

namespace {

// The setting's texts break lines with carriage returns.
QString Text(const std::string& text) { return QString::fromStdString(text).remove('\r'); }

// The Tag given here is what CfgBtnClick later passes to edClick, so it decides which part of the
// setting the button edits.
QPushButton* NewButton(QWidget* parent, int32_t tag) {
    auto* button = new QPushButton(parent);
    SetControlTag(button, tag);
    return button;
}

QLabel* NewLabel(QWidget* parent, int32_t tag) {
    auto* label = new QLabel(parent);
    SetControlTag(label, tag);
    return label;
}

}  // namespace

TDatixTxCfgForm::TDatixTxCfgForm(QWidget* owner, TDATIXTXCFG& cfg, const TTOLKElement* element)
    : QDialog(owner), trdtcfg(cfg), element_(element) {
    // Both limits must be set before the first UpdateView, which fills the source lists up to
    // them.
    const TDatixCapacities caps = element ? DatixReadCapacities(element) : cfg.dsf.Caps;
    MaxVar = caps.MaxVar;
    MaxTxMsg = caps.MaxTxMsg;
    BuildControls();
}

// Creates the controls mostly without texts, which UpdateView supplies later. The signals are
// connected at the end, so nothing done to a control while building can reach the setting.
void TDatixTxCfgForm::BuildControls() {
    setObjectName("DatixTxCfgForm");
    auto* root = new QVBoxLayout(this);

    SourceGroup = new QGroupBox(this);
    auto* source = new QGridLayout(SourceGroup);
    VarButton = NewButton(SourceGroup, TDATIXTXCFG::tagVarButton);
    MsgButton = NewButton(SourceGroup, TDATIXTXCFG::tagMsgButton);
    VarList = new QComboBox(SourceGroup);
    SetControlTag(VarList, TDATIXTXCFG::tagVarList);
    MsgList = new QComboBox(SourceGroup);
    SetControlTag(MsgList, TDATIXTXCFG::tagMsgList);
    for (QComboBox* list : {VarList, MsgList}) {
        // The width follows a fixed 36 characters instead of the longest item, so a long variable
        // or template name cannot widen the dialog.
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        list->setMinimumContentsLength(36);
        list->setMaxVisibleItems(20);
    }
    source->addWidget(VarButton, 0, 0);
    source->addWidget(VarList, 0, 1);
    source->addWidget(MsgButton, 1, 0);
    source->addWidget(MsgList, 1, 1);
    source->setColumnStretch(1, 1);
    root->addWidget(SourceGroup);

    TypeGroup = new QGroupBox(this);
    auto* type = new QVBoxLayout(TypeGroup);
    auto* selections = new QHBoxLayout();
    // The Tags run on from tagSel0 in button order: the third button (i = 2) gets tagSel0 + 2. The
    // button's position in the array is also the selection number used by edTxMsgType and
    // FrameSelection.
    for (size_t i = 0; i < SelButtons.size(); ++i) {
        SelButtons[i] = NewButton(TypeGroup, TDATIXTXCFG::tagSel0 + static_cast<int32_t>(i));
        SelButtons[i]->installEventFilter(this);
        selections->addWidget(SelButtons[i], 1);
    }
    type->addLayout(selections);
    // The frame is left out of the layout because FrameSelection places it around the active
    // button. Without a brush it draws an outline only, and the button's caption stays readable.
    SelShape = new ShapeWidget(TypeGroup);
    SetControlTag(SelShape, kTagSelShape);
    SelShape->setBrush(Qt::NoBrush);
    SelShape->setPen(QPen(QColor(0, 0, 160), 2));
    SelShape->hide();
    TypeLabel = NewLabel(TypeGroup, kTagTypeLabel);
    TypeLabel->setWordWrap(true);
    type->addWidget(TypeLabel);
    root->addWidget(TypeGroup);

    ParamGroup = new QGroupBox(this);
    auto* param = new QGridLayout(ParamGroup);
    SuppressLabel = NewLabel(ParamGroup, kTagSuppressLabel);
    SpacingLabel = NewLabel(ParamGroup, kTagSpacingLabel);
    SpacingLabel->setMinimumWidth(60);
    SpacingTrack = new QSlider(Qt::Horizontal, ParamGroup);
    SetControlTag(SpacingTrack, TDATIXTXCFG::tagSpacing);
    // The slider holds a step index from 0 to kSpacingSteps - 1, not a time; the matching time is
    // shown as text in SpacingLabel.
    SpacingTrack->setRange(0, TDATIXTXCFG::kSpacingSteps - 1);
    // Qt's default page step is 10, which would skip over spacings; with 1 a click beside the
    // handle moves one step.
    SpacingTrack->setPageStep(1);
    SpacingTrack->setTickPosition(QSlider::TicksBelow);
    AckButton = NewButton(ParamGroup, TDATIXTXCFG::tagAck);
    RepeatButton = NewButton(ParamGroup, TDATIXTXCFG::tagRepeat);
    Repeat10xButton = NewButton(ParamGroup, TDATIXTXCFG::tagRepeat10x);
    CutButton = NewButton(ParamGroup, TDATIXTXCFG::tagCut);
    ParamLabel = NewLabel(ParamGroup, kTagParamLabel);
    ParamLabel->setWordWrap(true);
    param->addWidget(SuppressLabel, 0, 0);
    param->addWidget(SpacingTrack, 0, 1);
    param->addWidget(SpacingLabel, 0, 2);
    param->addWidget(AckButton, 1, 0, 1, 3);
    param->addWidget(RepeatButton, 2, 0, 1, 3);
    param->addWidget(Repeat10xButton, 3, 0, 1, 3);
    param->addWidget(CutButton, 4, 0, 1, 3);
    param->addWidget(ParamLabel, 5, 0, 1, 3);
    param->setColumnStretch(1, 1);
    root->addWidget(ParamGroup);
    root->addStretch(1);

    auto* buttons = new QHBoxLayout();
    OKAllButton = new QPushButton(this);
    OKAllButton->setVisible(false);  // one object at a time here
    OKButton = new QPushButton(this);
    OKButton->setDefault(true);
    CancelButton = new QPushButton(this);
    buttons->addStretch(1);
    buttons->addWidget(OKAllButton);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    root->addLayout(buttons);

    // One handler serves all these controls; each lambda captures its own control, since the
    // handler needs it to read the Tag and the value.
    for (QPushButton* b : {VarButton, MsgButton, AckButton, RepeatButton, Repeat10xButton, CutButton})
        connect(b, &QPushButton::clicked, this, [this, b] { CfgBtnClick(b); });
    for (QPushButton* b : SelButtons) connect(b, &QPushButton::clicked, this, [this, b] { CfgBtnClick(b); });
    for (QComboBox* list : {VarList, MsgList})
        connect(list, &QComboBox::currentIndexChanged, this, [this, list] { CfgBtnClick(list); });
    connect(SpacingTrack, &QSlider::valueChanged, this, [this] { CfgBtnClick(SpacingTrack); });
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(OKAllButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// A dialog gets a show event each time it is shown again, so shown_ limits the preparation to the
// first one. It runs before the base class call, so the texts and visibility are set by then.
void TDatixTxCfgForm::showEvent(QShowEvent* event) {
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
    QDialog::showEvent(event);
}

// Both modes start switched off; DevelopMode is passed on when edTxMsgType asks which selection
// buttons are visible.
void TDatixTxCfgForm::FormShow() {
    AdvanceMode = false;
    DevelopMode = false;
    GrEditFormBtn(nullptr, CancelButton, nullptr, OKButton, OKAllButton);
    SourceGroup->setTitle(QString::fromStdString(LngText(trdtcfg.Lng, "DATIX/ObjData/Config/TxSetup")));
    UpdateView();
}

// UpdateNow must stay set until the last part is drawn. For example, moving the slider from 2 to 5
// in edTxParamUpdate emits valueChanged; without the flag CfgBtnClick would edit the setting and
// start another UpdateView inside this one.
void TDatixTxCfgForm::UpdateView() {
    UpdateNow = true;
    const bool on = edSrcIndexUpdate();
    if (!on) {
        TypeGroup->setVisible(false);
        ParamGroup->setVisible(false);
    }
    edTxMsgType();
    edTxParamUpdate();
    UpdateNow = false;
}

// Gives the items of both lists numbers from one common range: a variable has its number n, a
// template kDatixTxSourceTemplate + n. Thus ValID() can be looked up in either list, and edClick
// gets a number that also tells the kind of source. Both ends are included, so a MaxVar of 3 gives
// four items, 0 to 3.
void TDatixTxCfgForm::FillSourceLists() {
    const TTOLKCfgRecord* list = trdtcfg.dsf.CfgRec.get();
    // Adding the first item to an empty combo box makes it current and emits currentIndexChanged,
    // which would otherwise count as a choice by the user.
    const QSignalBlocker blockVar(VarList);
    const QSignalBlocker blockMsg(MsgList);
    VarList->clear();
    for (int32_t n = 0; n <= MaxVar; ++n)
        VarList->addItem(QString::fromStdString(DatixValueIndexText(list, -n, kDatixIndexTxSource)), n);
    MsgList->clear();
    for (int32_t n = 0; n <= MaxTxMsg; ++n)
        MsgList->addItem(QString::fromStdString(TxMsgText(list, MaxTxMsg, n, trdtcfg.Lng)),
                         kDatixTxSourceTemplate + n);
    // The lists take turns in the same column, so the template list is kept at least as wide as
    // the variable list wants to be.
    MsgList->setMinimumWidth(VarList->sizeHint().width());
}

// Shows the source and returns whether the object transmits at all. The captions and list items
// are made on the first call; later calls just switch visibility and selection.
bool TDatixTxCfgForm::edSrcIndexUpdate() {
    if (!listsFilled_) {
        listsFilled_ = true;
        SetOnOffBlueButton(VarButton, 1, false, "DATIX/ObjData/Config/TxVarNo");
        SetOnOffBlueButton(MsgButton, 1, false, "DATIX/ObjData/Config/TxMsgNo");
        FillSourceLists();
    }
    const bool on = trdtcfg.TxEnabled();
    const bool byTemplate = trdtcfg.TemplateSource();
    // At most one of the two buttons is lit, and neither while transmitting is off.
    SetOnOffBlueButton(MsgButton, -1, byTemplate && on, QString());
    SetOnOffBlueButton(VarButton, -1, !byTemplate && on, QString());
    QComboBox* shown = byTemplate ? MsgList : VarList;
    QComboBox* hidden = byTemplate ? VarList : MsgList;
    hidden->setVisible(false);
    shown->setVisible(on);
    const QSignalBlocker block(shown);
    // A source that the list does not contain, such as a variable above MaxVar, shows as no
    // selection instead of leaving another item standing as if it were set.
    if (ComboSelectData(shown, trdtcfg.ValID()) < 0) shown->setCurrentIndex(-1);
    return on;
}

void TDatixTxCfgForm::edTxMsgType() {
    TypeGroup->setTitle(QString::fromStdString(LngText(trdtcfg.Lng, "DATIX/ObjData/Config/TxSource")));
    const bool visible = trdtcfg.MsgType() >= 0;
    TypeGroup->setVisible(visible);
    // Each button is captioned with the message type it would lead to: its number, shifted to the
    // place of the selection bits, is turned into a type and then into text.
    for (int32_t sel = 0; sel < 4; ++sel) {
        QPushButton* button = SelButtons[static_cast<size_t>(sel)];
        const int32_t type = trdtcfg.GetMsgTypeByVarType(sel << TDATIXTXCFG::kSelectionShift, true);
        button->setText(Text(trdtcfg.GetMsgTypeString(type, false)));
        button->setVisible(trdtcfg.SelectionButtonVisible(sel, DevelopMode));
    }
    TypeLabel->setText(Text(trdtcfg.txMsgType + "\r\n" + trdtcfg.txHint));
    FrameSelection();
}

// Selection() is used directly as an array index here and in eventFilter, so it has to stay within
// 0 to 3.
void TDatixTxCfgForm::FrameSelection() {
    QPushButton* active = SelButtons[static_cast<size_t>(trdtcfg.Selection())];
    FrameButtonWithShape(active, SelShape, false);
}

bool TDatixTxCfgForm::eventFilter(QObject* watched, QEvent* event) {
    // The frame follows the active button when the layout moves it.
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
        watched == SelButtons[static_cast<size_t>(trdtcfg.Selection())])
        FrameSelection();
    // The event is only watched: the button still has to handle its own move or resize.
    return QDialog::eventFilter(watched, event);
}

// Redraws the parameters from the setting. It relies on the UpdateNow set by UpdateView, as the
// slider's signal is not blocked here.
void TDatixTxCfgForm::edTxParamUpdate() {
    const LanguageDocument* lng = trdtcfg.Lng;
    ParamGroup->setTitle(QString::fromStdString(LngText(lng, "Base/Config/TxSetup")));
    ParamGroup->setVisible(trdtcfg.MsgType() >= 0);
    SuppressLabel->setText(QString::fromStdString(LngText(lng, "DATIX/ObjData/Config/TxSuppress")));
    SpacingLabel->setText(QString::fromStdString(trdtcfg.GetTxTimeString(-1, false)));
    SpacingTrack->setValue(trdtcfg.SpacingIndex());
    SetOnOffBlueButton(CutButton, trdtcfg.CutButtonVisible() ? 1 : 0, trdtcfg.IsEnabled(TDATIXTXCFG::kBitCut),
                       "DATIX/ObjData/Config/TxDataCut");
    SetOnOffBlueButton(AckButton, 1, trdtcfg.IsEnabled(TDATIXTXCFG::kBitAck), "Base/Config/Ack");
    SetOnOffBlueButton(RepeatButton, 1, trdtcfg.IsEnabled(TDATIXTXCFG::kBitRepeat),
                       "Base/Config/RepeatStableStateLong");
    // The time text is put in brackets and takes the place of the % in the translated caption.
    const std::string tenfold = " (" + trdtcfg.GetTxTimeString(-1, true) + ")";
    const std::string caption = " " + StrReplace(LngText(lng, "Base/Config/TxRepeatSpacing10x"), "%", tenfold, false);
    // This button works the other way round from those above: it is lit while kBitFastRepeat is
    // clear.
    SetOnOffBlueButton(Repeat10xButton, trdtcfg.Repeat10xButtonVisible() ? 1 : 0,
                       !trdtcfg.IsEnabled(TDATIXTXCFG::kBitFastRepeat), QString::fromStdString(caption));
    ParamLabel->setText(Text(trdtcfg.txParam));
}

void TDatixTxCfgForm::CfgBtnClick(QWidget* sender) {
    // Signals caused by UpdateView itself end here, which keeps a redraw from editing the setting.
    if (UpdateNow || sender == nullptr) return;
    const int32_t tag = ControlTag(sender);
    int32_t value = 0;
    if (auto* list = qobject_cast<QComboBox*>(sender)) {
        // An emptied selection (index -1) has no item data, so there is nothing to set.
        if (list->currentIndex() < 0) return;
        // A list passes its item's data, not the row: the template in row 2 gives
        // kDatixTxSourceTemplate + 2. The slider passes its step index, and a plain button leaves
        // the value at 0.
        value = ComboItemData(list, list->currentIndex());
    } else if (sender == SpacingTrack) {
        value = SpacingTrack->value();
    }
    trdtcfg.edClick(tag, value);
    // The whole dialog is redrawn because one edit can change other parts; going from a variable
    // to a template, for instance, swaps the source lists.
    UpdateView();
}

int32_t ShowDatixTxEditor(QWidget* owner, TDATIXTXCFG& cfg, int32_t nTxIndex, const TTOLKElement* element) {
    // With a negative index the setting is edited as the caller prepared it.
    if (nTxIndex >= 0) cfg.LoadFromConfig(nTxIndex);
    TDatixTxCfgForm form(owner, cfg, element);
    form.setWindowTitle(QString::fromStdString(LngChannelName(nTxIndex) + " - " +
                                               LngText(cfg.Lng, "DATIX/ObjData/Config/TxSource")));
    return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
}
