/*
 * Lets the user edit one variable record in a modal dialog. The first showing copies VarRec into
 * work_, and later edits change that copy until OK stores it back, so Cancel leaves the record as
 * it was. Handlers change work_ and then call Refresh, which redraws the controls from it;
 * NowUpdate is set meanwhile so that signals raised by the redraw are ignored. Typed values reach
 * work_ through fields_, which calls TakeValue, and handlers that change the type, the selection
 * or a value deal with waiting text first. VarRec, DeviceFw and MaxVarLen must be set before the
 * dialog is shown.
 */
#include "gui/devices/datanode/datix_var_setup_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "core/devices/datanode/datix_var_values.h"
#include "core/model/cfg_record.h"
#include "core/model/language.h"
#include "core/model/text_helpers.h"
#include "gui/common/bgr_color.h"
#include "gui/common/combo_data.h"
#include "gui/common/control_tags.h"
#include "gui/common/typed_fields.h"

namespace {

// Background of an edit from the first keystroke until a refresh gives it its normal or range
// colour.
const QColor kPendingColor(255, 255, 200);
// Sets the fixed height of the entry list and, with kMaxColumns, its width in RefreshEnum; the two
// must agree for columns to wrap where expected.
constexpr int kRowsPerColumn = 8;
constexpr int kMaxColumns = 3;
constexpr int kColumnWidth = 170;
constexpr int kValueEditChars = 16;
// The data value looked up in EnumCombo when the selected entry has no message to show.
constexpr int kMsgNone = -1;
// Entry i belongs to VarNumBtns[i]. FormShow, CheckedType and the captions in SetCaptions rely on
// the same order, so change them together.
constexpr std::array<int32_t, 4> kNumericTypes{kDatixVarUINT32, kDatixVarMSGID, kDatixVarINT32, kDatixVarFLOAT};
// Indexed by tag - 1, in the order initial, minimum, maximum. The preset of button i has the code
// base + i, so the codes of one group must follow each other.
constexpr std::array<int32_t, 3> kPresetBase{kDatixPresetInit, kDatixPresetMin, kDatixPresetMax};

QString Q(const std::string& text) { return QString::fromStdString(text); }
QString Text(const LanguageDocument* doc, std::string_view key) { return Q(LngText(doc, key)); }

QPushButton* NewButton(QWidget* parent) {
    auto* b = new QPushButton(parent);
    // Enter in the edits is no OK: only the OK button itself takes it.
    b->setAutoDefault(false);
    return b;
}

bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// An invalid colour puts back the application's default base colour, which is how callers clear a
// mark.
void SetBase(QLineEdit* edit, const QColor& colour) {
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, colour.isValid() ? colour : QPalette().color(QPalette::Base));
    edit->setPalette(palette);
}

// Eight digits padded with zeros: 255 gives 0x000000FF. The prefix is added after toUpper, so its
// x stays small.
QString HexHint(uint32_t value) { return "0x" + QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')).toUpper(); }

}  // namespace

// Texts and values wait for the first showing, because the record is not known yet at
// construction.
TDatixVarSetupForm::TDatixVarSetupForm(QWidget* parent) : QDialog(parent) { BuildControls(); }

TDatixVarSetupForm::~TDatixVarSetupForm() {
    // Children are torn down after this part of the dialog: their focus changes must not reach it.
    for (QObject* child : findChildren<QObject*>()) {
        // findChildren also returns nested children, so the edits inside the group boxes are
        // covered. Disconnecting from this cuts the lambdas too, since they were connected with
        // the dialog as context.
        child->removeEventFilter(this);
        child->disconnect(this);
    }
}

// ---- building ----

void TDatixVarSetupForm::BuildControls() {
    // The value edits go through the typed-field binding; its typing pause is the edit timer.
    fields_ = new TTypedFields(*this, kEditChangeTimerMs);
    // Kept so that done() can stop the timer when the dialog closes.
    EditChangeTimer = fields_->PauseTimer();

    auto* nameRow = new QHBoxLayout();
    NameLabel = new QLabel(this);
    NameEdit = new QLineEdit(this);
    // The filter makes Enter move to the next field. The name is not bound to fields_; its text is
    // read when OK is pressed.
    NameEdit->installEventFilter(this);
    nameRow->addWidget(NameLabel);
    nameRow->addWidget(NameEdit, 1);

    auto* valueRow = new QVBoxLayout();
    // Tags serve as index + 1 into Values and kPresetBase, so kTagInit to kTagMax must stay 1 to 3
    // without gaps.
    for (int32_t tag = kTagInit; tag <= kTagMax; ++tag) valueRow->addWidget(BuildValueGroup(tag));

    VarTypeEnumBtn = new QCheckBox(this);
    connect(VarTypeEnumBtn, &QCheckBox::toggled, this, [this](bool on) {
        if (NowUpdate) return;
        // Waiting text is taken while the type still has the mode it was typed in; the new mode
        // may hide its edit.
        fields_->TakeAll();
        work_.EnumChecked = on;
        Refresh();
    });

    OKButton = NewButton(this);
    OKButton->setAutoDefault(true);
    CancelButton = NewButton(this);
    connect(OKButton, &QPushButton::clicked, this, &TDatixVarSetupForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);

    auto* right = new QVBoxLayout();
    right->addLayout(nameRow);
    right->addLayout(valueRow);
    right->addWidget(VarTypeEnumBtn);
    right->addWidget(BuildEnumGroup());
    right->addStretch(1);

    auto* top = new QHBoxLayout();
    top->addWidget(BuildTypeGroup(), 0, Qt::AlignTop);
    top->addLayout(right, 1);

    auto* main = new QVBoxLayout(this);
    // The dialog's height follows the groups that are shown.
    main->setSizeConstraint(QLayout::SetFixedSize);
    main->addLayout(top);
    main->addLayout(buttons);
}

QWidget* TDatixVarSetupForm::BuildTypeGroup() {
    VarTypeGroup = new QGroupBox(this);
    // A group box takes no focus by default, and FormShow focuses this one for a variable without
    // a type.
    VarTypeGroup->setFocusPolicy(Qt::StrongFocus);
    auto* box = new QVBoxLayout(VarTypeGroup);
    auto* group = new QButtonGroup(VarTypeGroup);
    // The button pointer comes by reference, so the call fills the member itself. The clicked
    // signal is used because setChecked does not emit it: FormShow can check buttons without
    // running VarTypeClick.
    const auto add = [&](QRadioButton*& b) {
        b = new QRadioButton(VarTypeGroup);
        group->addButton(b);
        box->addWidget(b);
        connect(b, &QRadioButton::clicked, this, &TDatixVarSetupForm::VarTypeClick);
    };
    add(VarType0Btn);
    add(VarType1Btn);
    add(VarTypeStringsBtn);
    VarLenCombo = new QComboBox(VarTypeGroup);
    box->addWidget(VarLenCombo);
    // The activated signal comes from a user's choice and not from setCurrentIndex, so filling the
    // list does not change the type.
    connect(VarLenCombo, &QComboBox::activated, this, &TDatixVarSetupForm::VarTypeClick);
    for (QRadioButton*& b : VarNumBtns) add(b);
    box->addStretch(1);
    return VarTypeGroup;
}

QWidget* TDatixVarSetupForm::BuildValueGroup(int32_t tag) {
    TValueGroup& g = Values[static_cast<size_t>(tag - 1)];
    g.Group = new QGroupBox(this);
    SetControlTag(g.Group, tag);
    auto* row = new QHBoxLayout(g.Group);
    g.Edit = new QLineEdit(g.Group);
    g.Edit->setMinimumWidth(g.Edit->fontMetrics().averageCharWidth() * kValueEditChars);
    g.Edit->installEventFilter(this);
    row->addWidget(g.Edit, 1);
    // The textEdited signal is not emitted by setText, so values written by a refresh do not get
    // the pending colour.
    connect(g.Edit, &QLineEdit::textEdited, this, [this, tag] { DefaultEditChange(tag); });
    // The first function puts the text into work_ and reports the outcome, the second redraws the
    // dialog afterwards.
    fields_->Bind(*g.Edit, [this, tag](const std::string& text) { return TakeValue(tag, text); }, [this] { Refresh(); });
    for (QPushButton*& b : g.Presets) {
        b = NewButton(g.Group);
        row->addWidget(b);
        // The lambda needs the pointer's value; b is a reference to the array slot and ends with
        // the loop.
        const QPushButton* button = b;
        connect(b, &QPushButton::clicked, this, [this, tag, button] { DefaultIniBtnClick(tag, button); });
    }
    return g.Group;
}

QWidget* TDatixVarSetupForm::BuildEnumGroup() {
    EnumGroup = new QGroupBox(this);
    auto* row = new QHBoxLayout(EnumGroup);
    EnumList = new QListWidget(EnumGroup);
    // Entries run down a column and wrap into the next one at the fixed height set below.
    EnumList->setFlow(QListView::TopToBottom);
    EnumList->setWrapping(true);
    EnumList->setResizeMode(QListView::Adjust);
    EnumList->setUniformItemSizes(true);
    EnumList->setGridSize(QSize(kColumnWidth, EnumList->fontMetrics().height() + 4));
    EnumList->setFixedHeight(EnumList->gridSize().height() * kRowsPerColumn + 2 * EnumList->frameWidth() + 4);
    // A scroll bar at the bottom would take height from the rows and make the columns wrap too
    // early.
    EnumList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    EnumList->installEventFilter(this);
    // This signal also comes when RefreshEnum sets the current row; EnumListClick then returns
    // because NowUpdate is set.
    connect(EnumList, &QListWidget::currentRowChanged, this, &TDatixVarSetupForm::EnumListClick);
    connect(EnumList, &QListWidget::itemDoubleClicked, this, &TDatixVarSetupForm::EnumListDoubleClick);
    row->addWidget(EnumList);

    auto* side = new QVBoxLayout();
    EnumCombo = new QComboBox(EnumGroup);
    EnumCombo->setMaxVisibleItems(20);
    EnumCombo->setMinimumContentsLength(kValueEditChars);
    EnumCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    EnumCombo->installEventFilter(this);
    connect(EnumCombo, &QComboBox::activated, this, &TDatixVarSetupForm::EnumComboChange);
    EnumValueEdit = new QLineEdit(EnumGroup);
    EnumValueEdit->installEventFilter(this);
    connect(EnumValueEdit, &QLineEdit::textEdited, this, [this] { DefaultEditChange(kTagEntry); });
    fields_->Bind(*EnumValueEdit, [this](const std::string& text) { return TakeValue(kTagEntry, text); },
                  [this] { Refresh(); });
    side->addWidget(EnumCombo);
    side->addWidget(EnumValueEdit);
    for (QPushButton** b : {&EnumInsertBtn, &EnumUpBtn, &EnumDownBtn, &EnumDeleteBtn, &EnumInitValBtn}) {
        *b = NewButton(EnumGroup);
        side->addWidget(*b);
        // One handler serves the five buttons and tells them apart by this pointer.
        const QObject* sender = *b;
        connect(*b, &QPushButton::clicked, this, [this, sender] { EnumBtnClick(sender); });
    }
    side->addStretch(1);
    row->addLayout(side);
    return EnumGroup;
}

// ---- showing ----

void TDatixVarSetupForm::showEvent(QShowEvent* event) {
    // A dialog can be shown again after being hidden; loading the record a second time would throw
    // away the edits in work_.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
    QDialog::showEvent(event);
}

// Loads the record into work_ and fills the controls. NowUpdate is set while they are filled and
// must be cleared before Refresh, which returns at once when it finds the flag set.
void TDatixVarSetupForm::FormShow() {
    if (!VarRec) return;
    NowUpdate = true;
    work_ = TDatixVarEdit::FromRecord(*VarRec);
    SetCaptions();
    FillLenCombo();
    const int32_t t = work_.Var.VarType;
    // Offered for a variable that came without a type; one that has a type cannot be set back to
    // none here.
    VarType0Btn->setVisible(t == kDatixVarNone);
    VarType0Btn->setChecked(t == kDatixVarNone);
    VarType1Btn->setChecked(t == 1);
    // The number of a text type is its length. Length 1 has its own button; 2 and up share this
    // one, with the length in VarLenCombo.
    VarTypeStringsBtn->setChecked(DatixVarIsText(t) && t >= 2);
    for (size_t i = 0; i < kNumericTypes.size(); ++i) VarNumBtns[i]->setChecked(t == kNumericTypes[i]);
    NameEdit->setText(Q(work_.Var.Name));
    {
        const QSignalBlocker blocker(VarTypeEnumBtn);
        VarTypeEnumBtn->setChecked(work_.EnumChecked);
    }
    work_.List.Selected = 0;
    NowUpdate = false;
    Refresh();
    // Without a type no choice has been made yet, so the focus starts at the types and not at the
    // name.
    if (t != kDatixVarNone) NameEdit->setFocus();
    else VarTypeGroup->setFocus();
}

// Reads VarRec for the title, so it must run after FormShow has checked the pointer.
void TDatixVarSetupForm::SetCaptions() {
    const LanguageDocument* doc = Lng();
    setWindowTitle(Q(StrReplace(LngText(doc, "ObjData/Variables/VarEditConfigTitle"), "%",
                                std::to_string(VarRec->Index), false)));
    // The buttons of every dialog come from the program's language.
    OKButton->setText(Text(nullptr, "Buttons/OK"));
    CancelButton->setText(Text(nullptr, "Buttons/Cancel"));

    VarTypeGroup->setTitle(Text(doc, "ObjData/Variables/VarType"));
    VarType0Btn->setText(Text(doc, "ObjData/Variables/VarType0"));
    VarType1Btn->setText(Text(doc, "ObjData/Variables/VarType1"));
    // Without a text of its own the button takes the text of a single length, cut before the
    // bracket: "Text (%)" becomes "Text " and a text with no bracket stays whole.
    std::string strings = LngTextDef(doc, "ObjData/Variables/VarTypeStrings", "");
    if (strings.empty()) {
        strings = LngTextDef(doc, "ObjData/Variables/VarTypeStringN", "Strings");
        strings = strings.substr(0, strings.find('('));
    }
    VarTypeStringsBtn->setText(Q(strings));
    VarNumBtns[0]->setText(Q(LngTextDef(doc, "ObjData/Variables/VarType28", "uint32")));
    VarNumBtns[1]->setText(Text(doc, "ObjData/Variables/VarType29"));
    VarNumBtns[2]->setText(Text(doc, "ObjData/Variables/VarType30"));
    VarNumBtns[3]->setText(Text(doc, "ObjData/Variables/VarType31"));

    NameLabel->setText(Text(doc, "ObjData/Variables/VarNote"));
    Values[0].Group->setTitle(Text(doc, "ObjData/Variables/VarPowerOnVal"));
    Values[1].Group->setTitle(Text(doc, "ObjData/Variables/VarMinimum"));
    Values[2].Group->setTitle(Text(doc, "ObjData/Variables/VarMaximum"));
    VarTypeEnumBtn->setText(Text(doc, "ObjData/Variables/VarTypeEnum"));
    EnumGroup->setTitle(Text(doc, "ObjData/Variables/EnumTitle"));
    EnumInitValBtn->setText(Text(doc, "ObjData/Variables/EnumSetInit"));
    EnumInsertBtn->setText(Text(doc, "Buttons/Insert"));
    EnumDeleteBtn->setText(Text(doc, "Buttons/Delete"));
    EnumUpBtn->setText(Text(doc, "ControlTab/MoveUpButton"));
    EnumDownBtn->setText(Text(doc, "ControlTab/MoveDownButton"));
    // Item 0 is the entry for no choice, which EnumComboChange ignores; the message entries after
    // it keep their texts.
    if (EnumCombo->count() > 0) EnumCombo->setItemText(0, Text(doc, "ObjData/Variables/EnumSelectValue"));
    // A message about a typed value names its field by the caption of the group it stands in.
    for (const TValueGroup& g : Values) g.Edit->setAccessibleName(g.Group->title());
    EnumValueEdit->setAccessibleName(EnumGroup->title());
}

void TDatixVarSetupForm::FillLenCombo() {
    const LanguageDocument* doc = Lng();
    const QSignalBlocker blocker(VarLenCombo);
    VarLenCombo->clear();
    // A text longer than the node offers stays listed, so OK does not change it.
    const int32_t t = work_.Var.VarType;
    // With a MaxVarLen of 10 and kDatixVarTextMax no lower, a variable of length 16 gets the
    // lengths 2 to 16, while a numeric one gets 2 to 10.
    const int32_t longest = std::max(std::min(MaxVarLen, kDatixVarTextMax), DatixVarIsText(t) ? t : 0);
    for (int32_t len = 2; len <= longest; ++len) {
        std::string text = LngTextDef(doc, "ObjData/Variables/VarType" + std::to_string(len), "");
        // Lengths without a text of their own share a common one, in which % becomes the length.
        if (text.empty()) text = LngText(doc, "ObjData/Variables/VarTypeStringN");
        VarLenCombo->addItem(Q(StrReplace(text, "%", std::to_string(len), false)), len);
    }
    // For a type that is not in the list the first length is selected, so a click on the strings
    // button starts with 2.
    if (ComboSelectData(VarLenCombo, t) < 0) VarLenCombo->setCurrentIndex(0);
    // A limit below 2 leaves the list empty for a variable that is no longer text, and the button
    // is then disabled.
    VarTypeStringsBtn->setEnabled(VarLenCombo->count() > 0 || VarTypeStringsBtn->isChecked());
}

// Also asked by the Enter handling, so that the focus is not sent to an edit that is hidden.
bool TDatixVarSetupForm::ValuesShown() const {
    return DatixVarIsNumeric(work_.Var.VarType) && !work_.EnumActive(DeviceFw);
}

// The one place that brings the controls in line with work_; call it after changing work_. A call
// made during a refresh returns at once, which keeps signals from starting it again.
void TDatixVarSetupForm::Refresh() {
    if (NowUpdate) return;
    NowUpdate = true;
    VarLenCombo->setVisible(VarTypeStringsBtn->isChecked());
    VarTypeEnumBtn->setVisible(work_.EnumShown(DeviceFw));
    {
        const QSignalBlocker blocker(VarTypeEnumBtn);
        VarTypeEnumBtn->setChecked(work_.EnumChecked);
    }
    RefreshValues();
    RefreshEnum();
    NowUpdate = false;
}

void TDatixVarSetupForm::RefreshValues() {
    const bool shown = ValuesShown();
    const int32_t t = work_.Var.VarType;
    const TDatixVariable& v = work_.Var;
    for (int32_t tag = kTagInit; tag <= kTagMax; ++tag) {
        TValueGroup& g = Values[static_cast<size_t>(tag - 1)];
        g.Group->setVisible(shown);
        if (!shown) continue;
        const uint32_t value = *ValueOf(tag);
        fields_->Show(*g.Edit, Q(DatixVarValue32ToText(value, t, false)));
        // The initial value is tested against both limits. The minimum and maximum groups pass
        // identical arguments, minimum against maximum, so both turn red together when the pair is
        // wrong.
        const int32_t which = tag == kTagInit ? 0 : 1;
        const int32_t colour = DatixVarRangeColor(t, tag == kTagInit ? value : v.MinValue, v.MinValue, which,
                                                  v.MaxValue);
        // A text that cannot be read keeps its red and its hint until it is typed anew.
        if (!fields_->Notes().Unreadable(g.Edit)) {
            if (!fields_->Waiting(*g.Edit)) g.Edit->setToolTip(HexHint(value));
            SetBase(g.Edit, colour == kDatixColorRangeBad ? BgrToQColor(static_cast<uint32_t>(colour)) : QColor());
        }
        for (int32_t i = 0; i < kPresetButtons; ++i) {
            QPushButton* b = g.Presets[static_cast<size_t>(i)];
            const uint32_t preset = DatixVarPresetValue(t, kPresetBase[static_cast<size_t>(tag - 1)] + i);
            const std::string text = DatixVarValue32ToText(preset, t, false);
            b->setText(Q(text));
            // A preset without a text for this type has its button hidden.
            b->setVisible(!text.empty());
            b->setEnabled(preset != value);
            // The click handler stores this number as it is, with no need to work out the preset
            // or read the caption again.
            b->setProperty("value", preset);
        }
    }
}

QString TDatixVarSetupForm::EntryText(uint32_t value) const {
    const int32_t t = work_.Var.VarType;
    const bool msg = t == kDatixVarMSGID;
    // Message entries are converted before the comparison because InitValue holds the converted
    // form; EnumBtnClick stores it that way.
    const uint32_t shown = msg ? DatixEnumMsgValue(value) : value;
    const bool isInit = shown == work_.Var.InitValue;
    // A message is shown by its text in the combo, or as a number if the combo does not list it.
    // The initial value skips this and is shown as a number with the mark added.
    if (msg && !isInit) return ComboTextOfData(EnumCombo, static_cast<int>(shown), Q(DatixVarValue32ToText(shown, t, false)));
    QString text = Q(DatixVarValue32ToText(shown, t, false));
    if (isInit) text += " " + Text(Lng(), "ObjData/Variables/EnumIsInit");
    return text;
}

void TDatixVarSetupForm::RefreshEnum() {
    const bool active = work_.EnumActive(DeviceFw);
    EnumGroup->setVisible(active);
    if (!active) return;
    TDatixEnumList& list = work_.List;
    // Must come first: the texts, the width and the button states below depend on the entry count
    // and the selection.
    list.Normalize();
    const LanguageDocument* doc = Lng();
    for (int32_t i = 0; i < list.Count(); ++i) {
        const QString text = list.IsTrailing(i)        ? Text(doc, "Buttons/Insert")
                             : list.IsPlaceholder(i)   ? Text(doc, "ObjData/Variables/EnumSelectValue")
                                                       : EntryText(list.Items[static_cast<size_t>(i)]);
        // Existing rows are rewritten in place and surplus ones removed from the end. takeItem
        // hands the item over to the caller, so it has to be deleted.
        if (i < EnumList->count()) EnumList->item(i)->setText(text);
        else EnumList->addItem(text);
    }
    while (EnumList->count() > list.Count()) delete EnumList->takeItem(EnumList->count() - 1);
    // 7 entries give one column, 8 give two because of the + 1, and 24 would give four but are
    // held to three.
    const int columns = std::min(list.Count() / kRowsPerColumn + 1, kMaxColumns);
    EnumList->setFixedWidth(columns * kColumnWidth + 2 * EnumList->frameWidth() + 4);
    EnumList->setCurrentRow(list.Selected);

    const bool msg = work_.Var.VarType == kDatixVarMSGID;
    const bool real = list.IsReal(list.Selected);
    const uint32_t value = real ? list.Items[static_cast<size_t>(list.Selected)] : 0;
    EnumCombo->setVisible(msg);
    EnumValueEdit->setVisible(!msg);
    if (msg) {
        // A placeholder, or a message the combo does not list, shows the entry for no choice.
        if (!real || ComboSelectData(EnumCombo, static_cast<int>(DatixEnumMsgValue(value))) < 0)
            ComboSelectData(EnumCombo, kMsgNone);
    } else {
        const QString text = real ? Q(DatixVarValue32ToText(value, work_.Var.VarType, false)) : QString();
        // Another entry chosen: the edit shows it, whatever was said of the one before.
        if (list.Selected != shownEntry_) {
            shownEntry_ = list.Selected;
            fields_->Reset(*EnumValueEdit, text);
        } else {
            fields_->Show(*EnumValueEdit, text);
        }
        if (!fields_->Notes().Unreadable(EnumValueEdit)) {
            EnumValueEdit->setToolTip(real ? HexHint(value) : QString());
            SetBase(EnumValueEdit, QColor());
        }
    }
    EnumUpBtn->setEnabled(list.CanMoveUp());
    EnumDownBtn->setEnabled(list.CanMoveDown());
    EnumDeleteBtn->setEnabled(list.CanDelete());
    EnumInsertBtn->setEnabled(list.CanInsert());
    EnumInitValBtn->setEnabled(real);
}

// ---- editing ----

int32_t TDatixVarSetupForm::CheckedType() const {
    if (VarType1Btn->isChecked()) return 1;
    // Keeps a string type at length 2 or more even if the combo has nothing selected; 1 would mean
    // the other text button.
    if (VarTypeStringsBtn->isChecked()) return std::max(ComboSelectedData(VarLenCombo), 2);
    for (size_t i = 0; i < kNumericTypes.size(); ++i)
        if (VarNumBtns[i]->isChecked()) return kNumericTypes[i];
    return kDatixVarNone;
}

void TDatixVarSetupForm::VarTypeClick() {
    if (NowUpdate) return;
    // The new type's defaults replace whatever was typed.
    fields_->ResetAll();
    const int32_t t = CheckedType();
    // A click on the button already checked also arrives here; skipping SetType then keeps the
    // values held so far.
    if (t != work_.Var.VarType) work_.SetType(t);
    Refresh();
    if (VarTypeStringsBtn->isChecked()) {
        VarLenCombo->setFocus();
        // A length picked in the combo runs this handler too, and the list must not open again
        // after that choice.
        if (sender() == VarTypeStringsBtn) VarLenCombo->showPopup();
    } else {
        NameEdit->setFocus();
    }
}

QLineEdit* TDatixVarSetupForm::ValueEdit(int32_t tag) const {
    if (tag >= kTagInit && tag <= kTagMax) return Values[static_cast<size_t>(tag - 1)].Edit;
    return tag == kTagEntry ? EnumValueEdit : nullptr;
}

// Points into work_.Var, so writing through it changes the working copy directly. An enum entry
// gives null because its value lives in the list; callers have to test for that.
uint32_t* TDatixVarSetupForm::ValueOf(int32_t tag) {
    switch (tag) {
        case kTagInit: return &work_.Var.InitValue;
        case kTagMin: return &work_.Var.MinValue;
        case kTagMax: return &work_.Var.MaxValue;
        default: return nullptr;
    }
}

void TDatixVarSetupForm::DefaultEditChange(int32_t tag) {
    if (NowUpdate) return;
    SetBase(ValueEdit(tag), kPendingColor);
}

// Reads typed text for a value group or the selected enum entry. It starts from the value held
// now, 0 for a placeholder, and leaves work_ untouched when the text cannot be read.
TTypedOutcome TDatixVarSetupForm::TakeValue(int32_t tag, const std::string& text) {
    uint32_t value = 0;
    if (tag == kTagEntry) {
        TDatixEnumList& list = work_.List;
        if (list.IsReal(list.Selected)) value = list.Items[static_cast<size_t>(list.Selected)];
    } else if (const uint32_t* held = ValueOf(tag)) {
        value = *held;
    }
    const TTypedOutcome outcome = DatixTakeVarValue(value, work_.Var.VarType, text);
    if (!outcome.Read()) return outcome;
    if (tag == kTagEntry) {
        // A typed value fills the item and stays selected; Enter moves on.
        const int32_t at = work_.List.Selected;
        work_.List.SetSelectedValue(value);
        // Puts the selection back to where it was before the value was set, held to the last index
        // should the list have become shorter.
        work_.List.Selected = std::min(at, work_.List.Count() - 1);
    } else if (uint32_t* target = ValueOf(tag)) {
        *target = value;
    }
    return outcome;
}

void TDatixVarSetupForm::EditChangeTimerTimer() { fields_->TakeAll(); }

void TDatixVarSetupForm::DefaultIniBtnClick(int32_t tag, const QPushButton* button) {
    if (NowUpdate) return;
    // Waiting text goes in before the preset is set; taken later, it would overwrite the preset.
    fields_->TakeAll();
    // A preset is a new choice: it replaces what was typed in the group's edit.
    if (QLineEdit* edit = ValueEdit(tag)) fields_->Notes().Forget(edit);
    if (uint32_t* target = ValueOf(tag)) *target = button->property("value").toUInt();
    Refresh();
}

void TDatixVarSetupForm::EnumBtnClick(const QObject* sender) {
    if (NowUpdate) return;
    // The waiting text belongs to the entry selected now, so it is taken before the list moves,
    // inserts or deletes anything.
    fields_->TakeAll();
    TDatixEnumList& list = work_.List;
    if (sender == EnumInsertBtn) list.Insert();
    else if (sender == EnumUpBtn) list.MoveUp();
    else if (sender == EnumDownBtn) list.MoveDown();
    else if (sender == EnumDeleteBtn) list.Delete();
    else if (sender == EnumInitValBtn && list.IsReal(list.Selected)) {
        const uint32_t v = list.Items[static_cast<size_t>(list.Selected)];
        // Stored in the converted form that EntryText compares with, otherwise the entry would not
        // be marked as the initial value.
        work_.Var.InitValue = work_.Var.VarType == kDatixVarMSGID ? DatixEnumMsgValue(v) : v;
    }
    Refresh();
}

void TDatixVarSetupForm::EnumListDoubleClick() {
    if (NowUpdate) return;
    fields_->TakeAll();
    work_.List.Selected = EnumList->currentRow();
    // When the list says so, the entry becomes the initial value the same way as with the button,
    // which also refreshes.
    if (work_.List.DoubleClick()) EnumBtnClick(EnumInitValBtn);
    else Refresh();
}

void TDatixVarSetupForm::EnumListClick() {
    // The current row is -1 when the list has no current item, and that must not become the
    // selection.
    if (NowUpdate || EnumList->currentRow() < 0) return;
    // Taken before Selected changes, as the text was typed for the entry selected until now.
    fields_->TakeAll();
    work_.List.Selected = EnumList->currentRow();
    Refresh();
}

void TDatixVarSetupForm::EnumComboChange() {
    if (NowUpdate) return;
    const int msg = ComboSelectedData(EnumCombo);
    // The entry for no choice is at index 0; picking it leaves the selected entry as it was.
    if (EnumCombo->currentIndex() <= 0 || msg < 0) return;
    work_.List.SetSelectedValue(static_cast<uint32_t>(msg));
    Refresh();
}

// Handles Enter for each watched control and returns true on every path, so the key does not go on
// to the dialog and press its default button.
bool TDatixVarSetupForm::NameEditKeyPress(QObject* watched) {
    const bool msg = work_.Var.VarType == kDatixVarMSGID;
    if (watched == EnumValueEdit) {
        // Enter stores the value, goes to the next entry and keeps the focus here, so a row of
        // values can be typed without the mouse.
        fields_->Take(*EnumValueEdit);
        work_.List.SelectNext();
        Refresh();
        EnumValueEdit->setFocus();
        return true;
    }
    if (watched == EnumCombo) {
        work_.List.SelectNext();
        Refresh();
        return true;
    }
    if (watched == EnumList) {
        if (msg) EnumCombo->setFocus();
        else EnumValueEdit->setFocus();
        return true;
    }
    fields_->TakeAll();
    // Enter goes from the name through initial, minimum and maximum to OK. With the value groups
    // hidden, as for a text type, it goes from the name straight to OK.
    QWidget* next = OKButton;
    if (ValuesShown()) {
        if (watched == NameEdit) next = Values[0].Edit;
        else if (watched == Values[0].Edit) next = Values[1].Edit;
        else if (watched == Values[1].Edit) next = Values[2].Edit;
    }
    next->setFocus();
    // With the text selected, typing replaces the old value.
    if (auto* edit = qobject_cast<QLineEdit*>(next)) edit->selectAll();
    return true;
}

// Lets the user start typing a value while the list has the focus. Returning false leaves keys
// such as the arrows to the list itself.
bool TDatixVarSetupForm::EnumListKeyPress(const QString& text, int key) {
    if (IsEnter(key)) return NameEditKeyPress(EnumList);
    // Keys that give no character, such as Shift, have an empty text and fail the length test.
    if (text.size() != 1 || !text[0].isDigit()) return false;
    if (work_.Var.VarType == kDatixVarMSGID) {
        EnumCombo->setFocus();
        return true;
    }
    EnumValueEdit->setFocus();
    // The digit replaces the old value and typing goes on behind it. setText does not emit
    // textEdited, so the pending colour is set by hand.
    EnumValueEdit->setText(text);
    DefaultEditChange(kTagEntry);
    return true;
}

bool TDatixVarSetupForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (watched == EnumList) {
            if (EnumListKeyPress(key->text(), key->key())) return true;
        } else if (IsEnter(key->key()) && (watched == EnumCombo ? !EnumCombo->view()->isVisible() : true)) {
            return NameEditKeyPress(watched);
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- closing ----

void TDatixVarSetupForm::OKButtonClick() {
    if (!VarRec) {
        reject();
        return;
    }
    // A value that cannot be read, or was kept as the nearest its type holds, keeps the editor on
    // its field until it is said.
    if (fields_->Refuse()) return;
    // The name is read from the control here, because it is not kept in work_ while it is being
    // typed.
    work_.Var.Name = NameEdit->text().toStdString();
    // If the record does not accept the values the dialog stays open with the edits intact.
    // Storing comes before accept so that the caller finds the record changed when the dialog
    // returns.
    if (!work_.StoreTo(*VarRec, DeviceFw)) return;
    accept();
}

// Both accept and reject end here, so the typing pause cannot run out after the dialog has closed.
void TDatixVarSetupForm::done(int result) {
    EditChangeTimer->stop();
    QDialog::done(result);
}
