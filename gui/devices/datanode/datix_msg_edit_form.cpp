/*
 * Edits one message template on a copy: FormShow reads MsgRec into shadow_, and the record is
 * written in OKButtonClick, so Cancel leaves it unchanged. The hex and text edits are two forms of
 * the same data; taking one redraws the other through Refresh. NowUpdate marks changes made by
 * code, so that their signals are not read as input. While a data edit has the focus, a timer
 * shows the macro at its caret in lists, and a choice there goes back into the edit as text.
 * MsgRec has to be set before the first show, as FormShow runs once.
 */
#include "gui/devices/datanode/datix_msg_edit_form.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "core/devices/datanode/datix_ansi_text.h"
#include "core/devices/datanode/datix_makro_lists.h"
#include "core/devices/datanode/datix_msg_forms.h"
#include "core/devices/datanode/datix_msg_typed.h"
#include "core/devices/datanode/datix_texts.h"
#include "core/model/cfg_record.h"
#include "core/model/language.h"
#include "core/model/text_helpers.h"
#include "gui/common/combo_data.h"
#include "gui/common/control_tags.h"
#include "gui/devices/datanode/datix_tx_header_combo.h"

namespace {

const QColor kTxColor(255, 255, 194);
const QColor kRxColor(194, 255, 194);
const QColor kWarningColor(255, 200, 200);
constexpr int kEditWidth = 600;
constexpr int kIndexListChars = 28;
// Both filter values serve as item data and as list positions: Refresh and OKButtonClick compare
// them with currentIndex(), so the order of the items in FillRxSetup has to match.
constexpr int kRxFilterAlways = 0;
constexpr int kRxFilterIfTxMsg = 1;
// FillTxSetup stops its common loop before this field and gives it a plain list of numbers, so it
// has to remain the last header field.
constexpr int kHeaderH6 = dtxPlain;

QString Q(const std::string& text) { return QString::fromStdString(text); }
QString Text(const LanguageDocument* doc, std::string_view key) { return Q(LngText(doc, key)); }

QPushButton* NewButton(QWidget* parent) {
    auto* b = new QPushButton(parent);
    // Enter in the edits is no OK: only the OK button itself takes it.
    b->setAutoDefault(false);
    return b;
}

QComboBox* NewList(QWidget* parent) {
    auto* combo = new QComboBox(parent);
    // Sizes the list by a set number of characters and not by its longest entry, so long notes in
    // the items do not widen the dialog.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return combo;
}

// Puts the items into the list, rebuilding it only where it differs, and selects `value`.
void ShowItems(QComboBox* combo, const std::vector<ComboListItem>& items, int32_t value) {
    // Blocks the combo's own signals, so neither the rebuilding nor the selection reaches MsgClick
    // or MakroTypeComboClick.
    const QSignalBlocker blocker(combo);
    int pos = 0;
    for (const ComboListItem& item : items) ComboPutItem(combo, pos, Q(item.text), item.data);
    // Drops what the list held beyond the new items, for instance the last two entries when five
    // are replaced by three.
    ComboTrimItems(combo, pos);
    ComboSelectData(combo, value);
}

// As ShowItems; a value the list lacks is added with `missingText`, so the macro shows as it is.
void ShowValue(QComboBox* combo, std::vector<ComboListItem> items, int32_t value, const std::string& missingText) {
    const bool listed = std::any_of(items.begin(), items.end(), [&](const ComboListItem& i) { return i.data == value; });
    // The items were passed by value, so the extra entry goes into a copy. The caller's cached
    // list stays clean of it and the entry is gone once another value is shown.
    if (!listed) items.push_back({missingText, value});
    ShowItems(combo, items, value);
}

void ShowWithLabel(QLabel* label, QWidget* control, bool visible) {
    label->setVisible(visible);
    control->setVisible(visible);
}

// Lists that come and go with the macro type keep their place, so the grid does not jump while the
// caret moves from one macro to the next.
void KeepSpaceWhenHidden(QWidget* w) {
    QSizePolicy policy = w->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    w->setSizePolicy(policy);
}

// Finds the transmit template with a number counted from 1; other record types do not count. In a
// list of transmit, other, transmit, number 2 gives the third record. Zero or a number beyond the
// templates gives nullptr.
const TTOLKCfgRecord* TxTemplateOf(const TTOLKCfgRecord* list, int32_t number) {
    for (const TTOLKCfgRecord* r = list; r; r = r->Next())
        if (r->GetRecType() == kDatixRecTxMsg && --number == 0) return r;
    return nullptr;
}

}  // namespace

TDatixMsgEditForm::TDatixMsgEditForm(QWidget* parent) : QDialog(parent) { BuildControls(); }

TDatixMsgEditForm::~TDatixMsgEditForm() {
    // Children are torn down after this part of the dialog: their focus changes must not reach it.
    for (QLineEdit* edit : {MsgNoteEdit, TxMsgDataHEXEdit, TxMsgDataTextEdit}) edit->removeEventFilter(this);
    // This cuts the lambda slots as well, because they were connected with the dialog as their
    // context object.
    for (QObject* child : findChildren<QObject*>()) child->disconnect(this);
}

// ---- building ----

void TDatixMsgEditForm::BuildControls() {
    // The timer comes from fields_; the pointer is kept so that done() can stop it when the dialog
    // closes.
    TxMsgTimer = fields_.PauseTimer();
    MakroTimer = new QTimer(this);
    // The timer does not run yet: DataEditEnter starts it when a data edit gets the focus.
    MakroTimer->setInterval(kMakroTimerMs);
    connect(MakroTimer, &QTimer::timeout, this, &TDatixMsgEditForm::MakroTimerTimer);

    auto* noteRow = new QHBoxLayout();
    NoteLabel = new QLabel(this);
    MsgNoteEdit = new QLineEdit(this);
    MsgNoteEdit->installEventFilter(this);
    noteRow->addWidget(NoteLabel);
    noteRow->addWidget(MsgNoteEdit, 1);

    auto* stateRow = new QHBoxLayout();
    EnableBtn = NewButton(this);
    DisableBtn = NewButton(this);
    // The two buttons show one state without a button group. Refresh sets both from
    // ShadowDisabled, so clicking the one already pressed leaves it pressed.
    for (QPushButton* b : {EnableBtn, DisableBtn}) {
        b->setCheckable(true);
        stateRow->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, b] { MsgClick(b); });
    }
    stateRow->addStretch(1);

    OKButton = NewButton(this);
    // Undoes the setting from NewButton, so that Enter presses OK while this button has the focus.
    // The note edit moves the focus here on Enter.
    OKButton->setAutoDefault(true);
    CancelButton = NewButton(this);
    connect(OKButton, &QPushButton::clicked, this, &TDatixMsgEditForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);

    auto* main = new QVBoxLayout(this);
    // The dialog's height follows the groups that are shown.
    main->setSizeConstraint(QLayout::SetFixedSize);
    main->addLayout(noteRow);
    main->addLayout(stateRow);
    main->addWidget(BuildDataGroup());
    main->addWidget(BuildTxSetup());
    main->addWidget(BuildRxSetup());
    main->addLayout(buttons);
}

QWidget* TDatixMsgEditForm::BuildDataGroup() {
    DataGroup = new QGroupBox(this);
    auto* grid = new QGridLayout(DataGroup);
    HexLabel = new QLabel(DataGroup);
    TxMsgDataHEXEdit = new QLineEdit(DataGroup);
    TextLabel = new QLabel(DataGroup);
    TxMsgDataTextEdit = new QLineEdit(DataGroup);
    grid->addWidget(HexLabel, 0, 0);
    grid->addWidget(TxMsgDataHEXEdit, 0, 1);
    grid->addWidget(TextLabel, 1, 0);
    grid->addWidget(TxMsgDataTextEdit, 1, 1);
    grid->addWidget(BuildMakroPanel(), 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    for (QLineEdit* edit : {TxMsgDataHEXEdit, TxMsgDataTextEdit}) {
        edit->setMinimumWidth(kEditWidth);
        edit->installEventFilter(this);
    }
    // A text refused is said naming its field by these captions.
    HexLabel->setBuddy(TxMsgDataHEXEdit);
    TextLabel->setBuddy(TxMsgDataTextEdit);
    BindDataEdits();
    return DataGroup;
}

// Each binding pairs a reader that writes ShadowData with a Refresh that names its edit as the one
// taken. ShowForms then renews the other form from the same data.
void TDatixMsgEditForm::BindDataEdits() {
    // Each take reads the whole text into the template or leaves the template as it was.
    fields_.Bind(
        *TxMsgDataHEXEdit,
        [this](const std::string& typed) { return TakeDatixMsgHexForm(typed, shadow_.ShadowData); },
        [this] { Refresh(TxMsgDataHEXEdit); });
    // The text form only while it can be typed (a zero byte makes it read-only).
    fields_.Bind(
        *TxMsgDataTextEdit,
        [this](const std::string& typed) {
            // The empty outcome leaves ShadowData alone, so data that this edit merely displays is
            // not overwritten from its text.
            if (!TxMsgDataTextEdit->isEnabled() || TxMsgDataTextEdit->isReadOnly()) return TTypedOutcome{};
            return TakeDatixMsgTextForm(typed, shadow_.ShadowData);
        },
        [this] { Refresh(TxMsgDataTextEdit); });
}

// Builds two pages for the same place: general hints, and the macro inspector. MakroTimerTimer
// switches between them by what stands at the caret.
QWidget* TDatixMsgEditForm::BuildMakroPanel() {
    makroStack_ = new QStackedWidget(DataGroup);

    hintPanel_ = new QWidget(makroStack_);
    auto* hints = new QVBoxLayout(hintPanel_);
    EscapeCharsLabel = new QLabel(hintPanel_);
    MakrosLabel = new QLabel(hintPanel_);
    for (QLabel* label : {EscapeCharsLabel, MakrosLabel}) {
        label->setWordWrap(true);
        hints->addWidget(label);
    }
    hints->addStretch(1);
    makroStack_->addWidget(hintPanel_);

    MakroGroup = new QGroupBox(makroStack_);
    auto* grid = new QGridLayout(MakroGroup);
    // Fills the label and combo members through references and puts the pair into two neighbouring
    // grid columns. The lists share one handler, which tells them apart by pointer.
    const auto addList = [&](QLabel*& label, QComboBox*& combo, int row, int col) {
        label = new QLabel(MakroGroup);
        combo = NewList(MakroGroup);
        combo->setMinimumContentsLength(kIndexListChars - 6);
        KeepSpaceWhenHidden(label);
        KeepSpaceWhenHidden(combo);
        grid->addWidget(label, row, col);
        grid->addWidget(combo, row, col + 1);
        QComboBox* list = combo;
        connect(combo, &QComboBox::currentIndexChanged, this, [this, list] { MakroTypeComboClick(list); });
    };
    addList(MakroTypeLabel, MakroTypeCombo, 0, 0);
    addList(MakroVarLabel, MakroVarCombo, 0, 2);
    addList(MakroWidthLabel, MakroWidthCombo, 1, 0);
    addList(MakroPrecLabel, MakroPrecCombo, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    makroStack_->addWidget(MakroGroup);
    return makroStack_;
}

// Creates one label and one combo for each header field, at the field's own index in HeaderLabels
// and HeaderCombos. FillTxSetup and Refresh rely on that index being the same as in ShadowHeader.
QWidget* TDatixMsgEditForm::BuildTxSetup() {
    TxSetupGroup = new QGroupBox(this);
    auto* box = new QVBoxLayout(TxSetupGroup);
    TxBurstGroup = new QGroupBox(TxSetupGroup);
    auto* burst = new QGridLayout(TxBurstGroup);
    auto* rest = new QGridLayout();
    for (int field = 0; field < kDatixTxHeaderFields; ++field) {
        // H0 and H1 make the burst; H2..H5 follow in two columns; H6 is kept but not shown.
        QWidget* owner = field <= dtxPause ? static_cast<QWidget*>(TxBurstGroup) : TxSetupGroup;
        HeaderLabels[static_cast<size_t>(field)] = new QLabel(owner);
        QComboBox* combo = NewList(owner);
        combo->setMaxVisibleItems(16);
        // MsgClick reads this tag to know which header byte the combo stands for.
        SetControlTag(combo, field);
        HeaderCombos[static_cast<size_t>(field)] = combo;
        connect(combo, &QComboBox::currentIndexChanged, this, [this, combo] { MsgClick(combo); });
        QLabel* label = HeaderLabels[static_cast<size_t>(field)];
        if (field <= dtxPause) {
            burst->addWidget(label, 0, field * 2);
            burst->addWidget(combo, 0, field * 2 + 1);
        } else {
            // Slots run row by row with two fields in each: slot 0 goes to row 0, columns 0 and 1,
            // and slot 3 to row 1, columns 2 and 3.
            const int slot = field - dtxSendDelay;
            rest->addWidget(label, slot / 2, (slot % 2) * 2);
            rest->addWidget(combo, slot / 2, (slot % 2) * 2 + 1);
        }
    }
    burst->setColumnStretch(1, 1);
    burst->setColumnStretch(3, 1);
    rest->setColumnStretch(1, 1);
    rest->setColumnStretch(3, 1);
    // The hidden combo still exists, so loops over HeaderCombos need no check for a missing entry.
    ShowWithLabel(HeaderLabels[kHeaderH6], HeaderCombos[kHeaderH6], false);
    box->addWidget(TxBurstGroup);
    box->addLayout(rest);
    return TxSetupGroup;
}

QWidget* TDatixMsgEditForm::BuildRxSetup() {
    RxSetupGroup = new QGroupBox(this);
    auto* box = new QVBoxLayout(RxSetupGroup);
    RxFilterCombo = NewList(RxSetupGroup);
    box->addWidget(RxFilterCombo);
    // The two index lists sit in a panel of their own, so Refresh can hide them together when the
    // filter does not use them.
    rxIndexPanel_ = new QWidget(RxSetupGroup);
    auto* row = new QHBoxLayout(rxIndexPanel_);
    row->setContentsMargins(0, 0, 0, 0);
    RxIndexCombo1 = NewList(rxIndexPanel_);
    RxOrLabel = new QLabel(rxIndexPanel_);
    RxIndexCombo2 = NewList(rxIndexPanel_);
    row->addWidget(RxIndexCombo1, 1);
    row->addWidget(RxOrLabel);
    row->addWidget(RxIndexCombo2, 1);
    box->addWidget(rxIndexPanel_);
    for (QComboBox* combo : {RxFilterCombo, RxIndexCombo1, RxIndexCombo2}) {
        combo->setMinimumContentsLength(kIndexListChars);
        // For these lists MsgClick just refreshes the dialog. Their selections are the working
        // copy of the filter until OKButtonClick reads them.
        connect(combo, &QComboBox::currentIndexChanged, this, [this, combo] { MsgClick(combo); });
    }
    return RxSetupGroup;
}

// ---- showing ----

void TDatixMsgEditForm::showEvent(QShowEvent* event) {
    // A dialog can get several show events, for instance after being hidden. Filling it again
    // would read the record anew and throw away what was edited.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
    QDialog::showEvent(event);
}

// Copies the record and fills the controls. The copy comes first, because the colour, the captions
// and the choice between transmit and receive setup depend on it.
void TDatixMsgEditForm::FormShow() {
    if (!MsgRec) return;
    NowUpdate = true;
    shadow_ = TDatixMsgShadow::FromRecord(*MsgRec);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, shadow_.MsgTypeTx ? kTxColor : kRxColor);
    setPalette(palette);
    SetCaptions();

    typeItems_ = DatixMakroTypeItems(Lng(), shadow_.MsgTypeTx);
    ShowItems(MakroTypeCombo, typeItems_, 0);
    variableItems_.clear();
    // The loop includes MaxVar, so a limit of 2 gives the entries 0, 1 and 2. The text function
    // gets the number negated, here as in ShowMakro, while the item data keeps it positive.
    for (int32_t i = 0; i <= Capacities.MaxVar; ++i)
        variableItems_.push_back({DatixValueIndexText(CfgRec, -i, kDatixIndexMacro), i});
    ShowItems(MakroVarCombo, variableItems_, 0);

    TxSetupGroup->setVisible(shadow_.MsgTypeTx);
    RxSetupGroup->setVisible(!shadow_.MsgTypeTx);
    if (shadow_.MsgTypeTx) FillTxSetup();
    else FillRxSetup();
    MsgNoteEdit->setText(Q(shadow_.Note));
    makroStack_->setCurrentWidget(hintPanel_);
    // Refresh comes last, as it clears NowUpdate at its own end and would lift the guard too
    // early. It also reads the filter list, which has to be filled by then.
    NowUpdate = false;
    Refresh();
}

void TDatixMsgEditForm::SetCaptions() {
    const LanguageDocument* doc = Lng();
    std::string title = LngText(doc, shadow_.MsgTypeTx ? "ObjData/Msgs/TxMsgNo" : "ObjData/Msgs/RxMsgNo");
    // Makes sure the number appears even when the translated title has no place for it: "Message"
    // with index 3 becomes "Message 3".
    if (title.find('%') == std::string::npos) title += " %";
    setWindowTitle(Q(StrReplace(title, "%", std::to_string(MsgRec->Index), false)));

    OKButton->setText(Text(doc, "Buttons/OK"));
    CancelButton->setText(Text(doc, "Buttons/Cancel"));
    DataGroup->setTitle(Text(doc, "ObjData/Msgs/DataDefine"));
    EnableBtn->setText(Text(doc, "ObjData/Msgs/StEnable"));
    DisableBtn->setText(Text(doc, "ObjData/Msgs/StDisable"));
    HexLabel->setText(Text(doc, "ObjData/Msgs/DataHEX"));
    TextLabel->setText(Text(doc, "ObjData/Msgs/DataText"));
    EscapeCharsLabel->setText(Text(doc, "ObjData/Msgs/EscapeChars"));
    EscapeCharsLabel->setToolTip(Text(doc, "ObjData/Msgs/EscapeCharsHint"));
    MakrosLabel->setText(Text(doc, "ObjData/Msgs/Makros"));
    MakrosLabel->setToolTip(Text(doc, "ObjData/Msgs/MakrosHint"));
    MakroGroup->setTitle(Text(doc, "ObjData/Msgs/Makros"));
    MakroTypeLabel->setText(Q(LngTextDef(doc, "ObjData/Msgs/MakroType", "Type")));
    MakroVarLabel->setText(Text(doc, "ObjData/Control/ValueIndex"));
    TxSetupGroup->setTitle(Text(doc, "ObjData/Msgs/TxSetup"));
    TxBurstGroup->setTitle(Text(doc, "ObjData/Msgs/TxBurst"));
    RxSetupGroup->setTitle(Text(doc, "ObjData/Msgs/RxSetup"));
    RxOrLabel->setText(Text(doc, "ObjData/Msgs/RxFilterOr"));
    NoteLabel->setText(Text(doc, "ObjData/Variables/VarNote"));
}

void TDatixMsgEditForm::FillTxSetup() {
    for (int field = 0; field < kHeaderH6; ++field) {
        const auto i = static_cast<size_t>(field);
        // The value -1 stands for no particular value; the text returned then serves as the
        // field's caption.
        HeaderLabels[i]->setText(Q(DatixTxHeaderValueText(Prvek, field, -1, false)));
        DatixFillTxHeaderCombo(Prvek, field, HeaderCombos[i], shadow_.ShadowHeader[i], false);
    }
    HeaderLabels[kHeaderH6]->setText(Text(Lng(), "ObjData/Msgs/TxH6"));
    std::vector<ComboListItem> plain;
    // Lists the full range of a byte, so whatever the hidden field holds can be selected.
    for (int32_t value = 0; value <= 255; ++value) plain.push_back({"(" + std::to_string(value) + ")", value});
    ShowItems(HeaderCombos[kHeaderH6], plain, shadow_.ShadowHeader[kHeaderH6]);
}

void TDatixMsgEditForm::FillRxSetup() {
    const LanguageDocument* doc = Lng();
    // In a receive template the first two header bytes are indexes of transmit templates, with 0
    // for none. Bytes 0 and 3 therefore show the conditional filter, and 0 and 0 the unconditional
    // one.
    const uint8_t first = shadow_.ShadowHeader[0];
    const uint8_t second = shadow_.ShadowHeader[1];
    ShowItems(RxFilterCombo,
              {{LngText(doc, "ObjData/Msgs/RxFilterAlways"), kRxFilterAlways},
               {LngText(doc, "ObjData/Msgs/RxFilterIfTxMsg"), kRxFilterIfTxMsg}},
              first != 0 || second != 0 ? kRxFilterIfTxMsg : kRxFilterAlways);

    // An index beyond the node's templates stays listed, so OK does not lose it.
    const int32_t count = std::max<int32_t>({Capacities.MaxTxMsg, first, second});
    // The "none" entry at position 0 makes the list position equal to the template index.
    // OKButtonClick relies on this when it reads currentIndex().
    std::vector<ComboListItem> items{{LngText(doc, "ObjData/Msgs/RxFilterIndexNone"), 0}};
    for (int32_t i = 1; i <= count; ++i) {
        std::string text = std::to_string(i) + " - ";
        if (const TTOLKCfgRecord* tx = TxTemplateOf(CfgRec, i))
            text += tx->Note + " [" + tx->ReadStringEx(TOLKcrsAUTO, true) + "]";
        else
            text += LngText(doc, "ObjData/Control/MsgUnknownIndex");
        items.push_back({text, i});
    }
    ShowItems(RxIndexCombo1, items, first);
    ShowItems(RxIndexCombo2, items, second);
}

// Brings the controls in line with shadow_. taken names the data edit whose text was just read,
// and is null when the call has another cause.
void TDatixMsgEditForm::Refresh(const QLineEdit* taken) {
    NowUpdate = true;
    const bool enabled = !shadow_.ShadowDisabled;
    // setChecked() does not emit clicked(), so this cannot lead back into MsgClick.
    EnableBtn->setChecked(enabled);
    DisableBtn->setChecked(!enabled);
    for (QWidget* w : std::initializer_list<QWidget*>{TxMsgDataHEXEdit, TxMsgDataTextEdit, MakroGroup, RxFilterCombo,
                                                      RxIndexCombo1, RxIndexCombo2})
        w->setEnabled(enabled);
    for (size_t i = 0; i < HeaderCombos.size(); ++i) {
        HeaderCombos[i]->setEnabled(enabled);
        // Just for transmit templates, because a receive template uses its first two header bytes
        // as filter indexes. The receive lists are not reset here, or an unsaved choice in them
        // would be lost.
        if (shadow_.MsgTypeTx) ComboSelectData(HeaderCombos[i], shadow_.ShadowHeader[i]);
    }
    rxIndexPanel_->setVisible(!shadow_.MsgTypeTx && RxFilterCombo->currentIndex() == kRxFilterIfTxMsg);
    ShowForms(taken);
    NowUpdate = false;
}

// `taken`: the data edit whose text was just taken; the other one shows the template anew, so
// that a text refused there earlier is no longer what OK would say.
void TDatixMsgEditForm::ShowForms(const QLineEdit* taken) {
    // A disabled template's data cannot be typed: the edits show what it holds.
    const bool anew = shadow_.ShadowDisabled;
    ShowForm(TxMsgDataHEXEdit, Q(DatixMsgHexForm(shadow_.ShadowData)),
             anew || (taken != nullptr && taken != TxMsgDataHEXEdit));
    bool hasZero = false;
    ShowForm(TxMsgDataTextEdit, Q(DatixMsgTextForm(shadow_.ShadowData, hasZero)),
             anew || hasZero || (taken != nullptr && taken != TxMsgDataTextEdit));
    // Text that cannot carry a zero byte is shown for reading only and marked by its colour; the
    // hex edit remains the way to change such data.
    TxMsgDataTextEdit->setReadOnly(hasZero);
    // Starts from the hex edit's palette, which is never tinted here, so the normal colour returns
    // once the zero byte is gone.
    QPalette palette = TxMsgDataHEXEdit->palette();
    if (hasZero) palette.setColor(QPalette::Base, kWarningColor);
    TxMsgDataTextEdit->setPalette(palette);
}

// Rewrites an edit only when its text differs, keeping the caret (clipped to the new text). A
// field being typed into keeps its text until it is left; one whose text was refused keeps it
// unless `anew`.
void TDatixMsgEditForm::ShowForm(QLineEdit* edit, const QString& text, bool anew) {
    if (edit->text() == text) return;
    const int caret = edit->cursorPosition();
    // Reset replaces even a refused text, while Show may keep what the user typed. A field with
    // typing still waiting therefore goes through Show, even when anew is set.
    if (anew && !fields_.Waiting(*edit)) fields_.Reset(*edit, text);
    else fields_.Show(*edit, text);
    // Checked again because Show may have kept the typed text, whose caret must not move. A caret
    // at 9 goes to 5 when the new text has five characters.
    if (edit->text() == text) edit->setCursorPosition(std::min(caret, static_cast<int>(text.size())));
}

// ---- editing ----

QLineEdit* TDatixMsgEditForm::DataEdit(int32_t source) const {
    // A source other than the two data edits gives nullptr, which the callers take as nothing to
    // inspect.
    if (source == kMakroSourceHex) return TxMsgDataHEXEdit;
    if (source == kMakroSourceText) return TxMsgDataTextEdit;
    return nullptr;
}

bool TDatixMsgEditForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == MsgNoteEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter in the note just moves to OK, so it takes a second Enter to close the dialog.
            // Returning true keeps the key from being handled further.
            OKButton->setFocus();
            return true;
        }
    }
    // Zero means that the event comes from neither data edit.
    const int32_t source = watched == TxMsgDataHEXEdit    ? kMakroSourceHex
                           : watched == TxMsgDataTextEdit ? kMakroSourceText
                                                          : 0;
    if (source != 0 && event->type() == QEvent::FocusIn) DataEditEnter(source);
    if (source != 0 && event->type() == QEvent::FocusOut) DataEditExit();
    // Focus events are passed on after being noted, so the edit still handles them itself.
    return QDialog::eventFilter(watched, event);
}

void TDatixMsgEditForm::DataEditEnter(int32_t source) {
    // Stays set after the edit loses the focus. Opening a macro list takes the focus away, and
    // MakroTypeComboClick still has to know which edit to change.
    MakroSource = source;
    MakroTimer->start();
}

// Leaving the edit takes its text through the typed fields' own watch of the focus.
void TDatixMsgEditForm::DataEditExit() { MakroTimer->stop(); }

void TDatixMsgEditForm::TxMsgTimerTimer() { fields_.TakeAll(); }

// Common handler of the state buttons, the header lists and the receive lists. The buttons and
// header lists change shadow_, while a receive list falls through to Refresh, which shows or hides
// the index lists.
void TDatixMsgEditForm::MsgClick(QObject* sender) {
    if (NowUpdate || !MsgRec) return;
    // A list turned by the mouse wheel takes no focus: what was typed is taken first.
    fields_.TakeAll();
    if (sender == EnableBtn) shadow_.ShadowDisabled = false;
    else if (sender == DisableBtn) shadow_.ShadowDisabled = true;
    else if (shadow_.MsgTypeTx) {
        const int tag = ControlTag(sender);
        const int value = ComboSelectedData(qobject_cast<QWidget*>(sender));
        // A sender without a header tag, or a combo with nothing selected, leaves the header bytes
        // as they are.
        if (tag >= 0 && tag < kDatixTxHeaderFields && value >= 0)
            shadow_.ShadowHeader[static_cast<size_t>(tag)] = static_cast<uint8_t>(value);
    }
    Refresh();
}

// ---- the macro inspector ----

void TDatixMsgEditForm::MakroTimerTimer() {
    const QLineEdit* edit = DataEdit(MakroSource);
    if (!edit || !MsgRec) return;
    // Works on UTF-16 units, the same units in which QLineEdit counts its cursor position.
    const std::optional<TDatixMakroAt> at =
        DatixMakroAtCaret(DatixMakroChars(edit->text().toStdU16String()), edit->cursorPosition());
    if (!at) {
        makroStack_->setCurrentWidget(hintPanel_);
        return;
    }
    makroStack_->setCurrentWidget(MakroGroup);
    // Refilling an open list would change the entries under the user's pointer, so this tick
    // leaves them alone.
    for (const QComboBox* combo : {MakroTypeCombo, MakroVarCombo, MakroWidthCombo, MakroPrecCombo})
        if (ComboDroppedDown(combo)) return;  // the user is choosing
    ShowMakro(at->Makro);
}

// Shows the parts of one macro in the four lists. Values that the lists lack are added for
// display, so a macro with unusual parts is not shown as something else.
void TDatixMsgEditForm::ShowMakro(const TDatixMakro& makro) {
    const LanguageDocument* doc = Lng();
    NowUpdate = true;
    ShowValue(MakroTypeCombo, typeItems_, makro.Type, DatixMakroTypeMissingText(makro.Type));

    // Used when the list lacks the variable. A positive number, such as one above MaxVar, is still
    // named as an index; zero or less gets the plain text for a missing number.
    const std::string missingVariable = makro.Variable > 0
                                            ? DatixValueIndexText(CfgRec, -makro.Variable, kDatixIndexMacro)
                                            : DatixMakroWidthMissingText(makro.Variable);
    ShowValue(MakroVarCombo, variableItems_, makro.Variable, missingVariable);
    ShowWithLabel(MakroVarLabel, MakroVarCombo, DatixMakroVariableShown(makro));

    // The width and precision entries and their captions depend on the macro type alone, so they
    // are fetched again just when it changes and not on every tick.
    if (makro.Type != listsType_) {
        listsType_ = makro.Type;
        widthItems_ = DatixMakroWidthItems(doc, makro.Type);
        precisionItems_ = DatixMakroPrecisionItems(doc, makro.Type);
        MakroWidthLabel->setText(Q(DatixMakroWidthCaption(doc, makro.Type)));
        MakroPrecLabel->setText(Q(DatixMakroPrecisionCaption(doc, makro.Type)));
    }
    ShowValue(MakroWidthCombo, widthItems_, makro.Width, DatixMakroWidthMissingText(makro.Width));
    ShowWithLabel(MakroWidthLabel, MakroWidthCombo, DatixMakroWidthShown(makro));
    ShowValue(MakroPrecCombo, precisionItems_, makro.Precision, DatixMakroPrecisionMissingText(makro.Precision));
    ShowWithLabel(MakroPrecLabel, MakroPrecCombo, DatixMakroPrecisionShown(makro));
    NowUpdate = false;
}

// Writes a choice from the inspector back into the text of the edit last entered. The typed-field
// binding then reads that text like any other typing, so the template is not changed here
// directly.
void TDatixMsgEditForm::MakroTypeComboClick(QComboBox* combo) {
    if (NowUpdate || combo->currentIndex() < 0) return;
    QLineEdit* edit = DataEdit(MakroSource);
    if (!edit || !edit->isEnabled() || edit->isReadOnly()) return;
    // The macro is looked up again, since the text or the caret may have changed after the last
    // timer tick. Without a macro there is nothing to replace.
    const std::optional<TDatixMakroAt> at =
        DatixMakroAtCaret(DatixMakroChars(edit->text().toStdU16String()), edit->cursorPosition());
    if (!at) return;
    const TDatixMakroPart part = combo == MakroTypeCombo    ? TDatixMakroPart::Type
                                 : combo == MakroVarCombo   ? TDatixMakroPart::Variable
                                 : combo == MakroWidthCombo ? TDatixMakroPart::Width
                                                            : TDatixMakroPart::Precision;
    // Replaces the one chosen part; the others are carried over from the macro in the text.
    const QString makro = Q(DatixAnsiToText(DatixMakroWithPart(at->Makro, part, ComboSelectedData(combo))));
    // Through the selection, so the change takes the edit's normal path (and its undo).
    edit->setSelection(at->Start, at->Length);
    edit->insert(makro);
    // Just behind the "%", so the inspector keeps showing the macro.
    edit->setCursorPosition(at->Start + (makro.isEmpty() ? 0 : 1));
}

// ---- closing ----

void TDatixMsgEditForm::OKButtonClick() {
    if (!MsgRec) {
        reject();
        return;
    }
    // What waits typed is taken; a data text that does not read keeps the dialog on its field.
    if (fields_.Refuse()) return;
    Refresh();
    // The note is kept just in its edit until now; no other step copies it into shadow_.
    shadow_.Note = MsgNoteEdit->text().toStdString();
    if (!shadow_.MsgTypeTx) {
        const auto indexOf = [](const QComboBox* combo) {
            // The list position is the template index, as the "none" entry stands at 0. An empty
            // selection, -1, becomes 0, and the upper limit keeps the result within one byte.
            return static_cast<uint8_t>(std::clamp(combo->currentIndex(), 0, 255));
        };
        shadow_.SetRxFilter(RxFilterCombo->currentIndex() == kRxFilterIfTxMsg, indexOf(RxIndexCombo1),
                            indexOf(RxIndexCombo2));
    }
    if (!shadow_.StoreTo(*MsgRec)) return;
    accept();
}

// Accepting and rejecting both end here, so the timers stop however the dialog is closed.
void TDatixMsgEditForm::done(int result) {
    TxMsgTimer->stop();
    MakroTimer->stop();
    QDialog::done(result);
}
