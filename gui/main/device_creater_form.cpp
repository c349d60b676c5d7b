/*
 * Edits one registry row through a form whose data lives in the composer, with the widgets as a
 * view of it. Typing only marks a field as pending; leaving the field, picking a choice or
 * pressing a button hands the pending text to the composer first, then changes the row, then
 * redraws every field from it. That order matters, because a redraw before the take-over would
 * overwrite what the user just typed. Generate turns the row into source text in the result memo.
 */
#include "gui/main/device_creater_form.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/app/init_element.h"
#include "core/model/element_class_type.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"

namespace {

using TField = TDeviceRowComposer::TField;

// setText moves the cursor to the end and drops selection and undo history, so an unchanged field
// is left alone.
void SetTextIfDiffers(QLineEdit* edit, const std::string& text) {
    const QString value = QString::fromStdString(text);
    if (edit->text() != value) edit->setText(value);
}

// Selects the button with this id, or clears the group when the row's value has no button.
void Check(QButtonGroup* group, int id) {
    if (QAbstractButton* button = group->button(id)) {
        button->setChecked(true);
        return;
    }
    // No entry for the value: none checked.
    group->setExclusive(false);
    // An exclusive group refuses to uncheck its checked button, so exclusivity is off during this
    // loop.
    for (QAbstractButton* button : group->buttons()) button->setChecked(false);
    group->setExclusive(true);
}

}  // namespace

// Button ids are positions in the entry list, not the numbers shown: in the count groups "16" is
// the tenth entry and has id 9.
QButtonGroup* TDeviceCreaterForm::RadioGroup(QWidget* parent, const QString& title, const QStringList& entries,
                                              QLayout* into) {
    auto* box = new QGroupBox(title, parent);
    auto* grid = new QGridLayout(box);
    auto* group = new QButtonGroup(box);
    for (int i = 0; i < entries.size(); ++i) {
        auto* radio = new QRadioButton(entries[i], box);
        group->addButton(radio, i);
        // Fills columns of five from the top: entry 7 lands in row 2 of column 1, both counted
        // from 0.
        grid->addWidget(radio, i % 5, i / 5);
    }
    into->addWidget(box);
    return group;
}

// The device may be null; the form then composes a row from scratch. It is not owned and must
// outlive the form.
TDeviceCreaterForm::TDeviceCreaterForm(QWidget* owner, TTOLKElement* device) : QDialog(owner), Prvek(device) {
    setObjectName("DeviceCreaterForm");
    setWindowTitle(QString::fromStdString(LngText(nullptr, "DeviceCreater/Title")));
    resize(1100, 760);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);

    FileList = new QListWidget(this);
    FileList->setFont(fixed);
    ResultMemo = new QPlainTextEdit(this);
    ResultMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    ResultMemo->setFont(fixed);
    ElementMemo = new QPlainTextEdit(this);
    ElementMemo->setReadOnly(true);
    ElementMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    ElementMemo->setFont(fixed);

    TemplGroup = new QGroupBox(this);
    auto* templ = new QVBoxLayout(TemplGroup);
    auto* form = new QFormLayout;
    // Makes a field already wired to the pending logic. textEdited fires for typing but not for
    // setText, so a redraw never marks a field as pending.
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(TemplGroup);
        e->setObjectName(name);
        connect(e, &QLineEdit::textEdited, this, [this, e] { TemplEditChange(e); });
        connect(e, &QLineEdit::editingFinished, this, [this] { TemplEditExit(); });
        return e;
    };
    auto* typeRow = new QHBoxLayout;
    TypeNameEdit = edit("TypeNameEdit");
    StarBtn = new QPushButton(QStringLiteral("*"), TemplGroup);
    FCBtn = new QPushButton(QStringLiteral("FC"), TemplGroup);
    DisplayNameLabel = new QLabel(TemplGroup);
    typeRow->addWidget(TypeNameEdit, 1);
    typeRow->addWidget(StarBtn);
    typeRow->addWidget(FCBtn);
    typeRow->addWidget(DisplayNameLabel, 1);
    form->addRow(QStringLiteral("TypeName"), typeRow);
    DescriptionEdit = edit("DescriptionEdit");
    form->addRow(QStringLiteral("Description"), DescriptionEdit);
    ImageEdit = edit("ImageEdit");
    form->addRow(QStringLiteral("Image"), ImageEdit);
    AncestorEdit = edit("AncestorEdit");
    // Read-only, so this field is filled from the row and cannot become pending by typing.
    AncestorEdit->setReadOnly(true);
    form->addRow(QStringLiteral("Ancestor"), AncestorEdit);
    auto* maskRow = new QHBoxLayout;
    MaskCombo = new QComboBox(TemplGroup);
    // Entries follow the order of kMasks, because the combo index is passed to the composer as the
    // mask's position.
    for (int32_t mask : TDeviceRowComposer::kMasks)
        MaskCombo->addItem(QString::fromStdString(IntToHexStrAnsi(static_cast<uint32_t>(mask), 6)));
    MaskEdit = edit("MaskEdit");
    BitsEdit = edit("BitsEdit");
    maskRow->addWidget(MaskCombo);
    maskRow->addWidget(MaskEdit);
    maskRow->addWidget(BitsEdit);
    form->addRow(QStringLiteral("IDMask/IDbits"), maskRow);
    TemplateCombo = new QComboBox(TemplGroup);
    TemplateCombo->addItem(QStringLiteral("0 - Factory Setting"));
    // Entries run from 0 to 255 in order, so the index is the template number itself.
    for (int n = 1; n <= 255; ++n) TemplateCombo->addItem(QString::number(n));
    form->addRow(QStringLiteral("Template"), TemplateCombo);
    auto* verRow = new QHBoxLayout;
    VarVerBuildEdit = edit("VarVerBuildEdit");
    MinEdit = edit("MinEdit");
    MaxEdit = edit("MaxEdit");
    verRow->addWidget(VarVerBuildEdit);
    verRow->addWidget(MinEdit);
    verRow->addWidget(MaxEdit);
    form->addRow(QStringLiteral("VarVerBuild/Min/Max"), verRow);
    InitDataEdit = edit("InitDataEdit");
    form->addRow(QStringLiteral("InitData"), InitDataEdit);
    ClassTypeCombo = new QComboBox(TemplGroup);
    // The index doubles as the class type value, so no type may be skipped or sorted.
    for (int ect = 0; ect < kElementClassTypeCount; ++ect)
        ClassTypeCombo->addItem(QString::fromStdString(TTOLKInitElement::ElementClassTypeToStr(ect, false)));
    form->addRow(QStringLiteral("ElementClassType"), ClassTypeCombo);
    templ->addLayout(form);

    auto* radios = new QHBoxLayout;
    CMDIGroup = RadioGroup(TemplGroup, QStringLiteral("CMDI Mode"), {"Normal", "Control", "Battery", "TxOnly"}, radios);
    const QStringList counts = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "16"};
    IDNumGroup = RadioGroup(TemplGroup, QStringLiteral("IDnum"), counts, radios);
    ObjNumGroup = RadioGroup(TemplGroup, QStringLiteral("OBJnum"), counts, radios);
    IDStepGroup = RadioGroup(TemplGroup, QStringLiteral("IDStep"),
                             {"0", "1", "2", "4", "8", "16", "32", "64", "128"}, radios);
    templ->addLayout(radios);

    auto* buttons = new QHBoxLayout;
    RefreshBtn = new QPushButton(QString::fromStdString(LngText(nullptr, "DeviceCreater/Refresh")), TemplGroup);
    FromElementBtn = new QPushButton(QStringLiteral("<="), TemplGroup);
    GenerateBtn = new QPushButton(QStringLiteral("=>"), TemplGroup);
    buttons->addWidget(RefreshBtn);
    buttons->addStretch(1);
    buttons->addWidget(FromElementBtn);
    buttons->addWidget(GenerateBtn);
    templ->addLayout(buttons);

    auto* right = new QVBoxLayout;
    right->addWidget(ElementMemo, 1);
    right->addWidget(ResultMemo, 1);
    auto* top = new QHBoxLayout;
    top->addWidget(TemplGroup, 3);
    top->addLayout(right, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 3);
    layout->addWidget(FileList, 1);

    // idClicked here and activated on the combos report user actions only, so values set by
    // InitDataRefresh do not come back as choices.
    connect(CMDIGroup, &QButtonGroup::idClicked, this, [this](int id) { TemplChange([this, id] { composer.SetCMDIMode(id); }); });
    connect(IDNumGroup, &QButtonGroup::idClicked, this, [this](int id) { TemplChange([this, id] { composer.SetIDNum(id); }); });
    connect(ObjNumGroup, &QButtonGroup::idClicked, this, [this](int id) { TemplChange([this, id] { composer.SetObjNum(id); }); });
    connect(IDStepGroup, &QButtonGroup::idClicked, this,
            [this](int id) { TemplChange([this, id] { composer.SetIDStepEntry(id); }); });
    connect(ClassTypeCombo, &QComboBox::activated, this,
            [this](int index) { TemplChange([this, index] { composer.SetClassType(index); }); });
    connect(TemplateCombo, &QComboBox::activated, this,
            [this](int index) { TemplChange([this, index] { composer.SetTemplate(index); }); });
    connect(MaskCombo, &QComboBox::activated, this,
            [this](int index) { TemplChange([this, index] { composer.SetMaskEntry(index); }); });
    connect(StarBtn, &QPushButton::clicked, this, [this] { TemplChange([this] { composer.TypeNameStar(); }); });
    connect(FCBtn, &QPushButton::clicked, this, [this] { TemplChange([this] { composer.TypeNameFC(); }); });
    connect(RefreshBtn, &QPushButton::clicked, this, [this] { TemplRefreshBtnClick(); });
    connect(GenerateBtn, &QPushButton::clicked, this, [this] { TemplGenerateBtnClick(); });
    connect(FromElementBtn, &QPushButton::clicked, this, [this] { TemplFromElementBtnClick(); });
    // Comes last because it fills widgets and reads the groups created above.
    FormShow();
}

// The row file list is read anew on each call, and the list is cleared first so that lines do not
// double.
void TDeviceCreaterForm::FormShow() {
    FileList->clear();
    for (const std::string& line : TDeviceRowComposer::RowFileLines()) FileList->addItem(QString::fromStdString(line));
    if (Prvek) ElementMemo->setPlainText(QString::fromStdString(TDeviceRowComposer::DeviceStatusText(*Prvek)));
    FromElementBtn->setEnabled(Prvek != nullptr);
    InitDataRefresh();
}

// Maps a line edit to its row field. AncestorEdit has no test of its own and reaches the final
// return, as would an edit not listed here, so a new field needs its own line.
TField TDeviceCreaterForm::FieldOf(const QLineEdit* edit) const {
    if (edit == TypeNameEdit) return TField::TypeName;
    if (edit == DescriptionEdit) return TField::Description;
    if (edit == ImageEdit) return TField::Image;
    if (edit == MaskEdit) return TField::Mask;
    if (edit == BitsEdit) return TField::Bits;
    if (edit == VarVerBuildEdit) return TField::VarVerBuild;
    if (edit == MinEdit) return TField::Min;
    if (edit == MaxEdit) return TField::Max;
    if (edit == InitDataEdit) return TField::InitData;
    return TField::Ancestor;
}

// Redraws every choice and field from the composer's row. The flag stops a nested refresh and
// keeps signals raised meanwhile from changing the row.
void TDeviceCreaterForm::InitDataRefresh() {
    if (refreshing_) return;
    refreshing_ = true;
    TTOLKInitElement& row = composer.Row();
    Check(CMDIGroup, row.CMDIMode);
    // The row stores the count itself, while the group wants the position of its button;
    // CountEntry converts between them.
    Check(IDNumGroup, TDeviceRowComposer::CountEntry(row.IDNum));
    Check(ObjNumGroup, TDeviceRowComposer::CountEntry(row.ObjNum));
    Check(IDStepGroup, TDeviceRowComposer::IDStepEntry(row.IDStep));
    ClassTypeCombo->setCurrentIndex(row.ElementClassType);
    TemplateCombo->setCurrentIndex(row.Template);
    for (int i = 0; i < MaskCombo->count(); ++i)
        if (TDeviceRowComposer::kMasks[i] == row.IDMask) MaskCombo->setCurrentIndex(i);
    // Texts come back from the composer rather than from what was typed, so a field shows the
    // value as the row holds it.
    for (QLineEdit* edit : {TypeNameEdit, DescriptionEdit, ImageEdit, AncestorEdit, MaskEdit, BitsEdit, VarVerBuildEdit,
                            MinEdit, MaxEdit, InitDataEdit})
        SetTextIfDiffers(edit, composer.FieldText(FieldOf(edit)));
    DisplayNameLabel->setText(QString::fromStdString(row.GetTypeNameStr()));
    refreshing_ = false;
}

void TDeviceCreaterForm::TemplEditChange(QLineEdit* edit) {
    if (!refreshing_) TemplActiveEdit = edit;
}

// Does nothing without a pending field. Just one field is remembered, which suffices because
// leaving a field takes its text over.
void TDeviceCreaterForm::TakeOverPending() {
    if (!TemplActiveEdit) return;
    QLineEdit* edit = TemplActiveEdit;
    // Cleared before the composer is called, so the same text is not taken over twice.
    TemplActiveEdit = nullptr;
    composer.TakeOver(FieldOf(edit), edit->text().toStdString());
}

void TDeviceCreaterForm::TemplEditExit() {
    TakeOverPending();
    InitDataRefresh();
}

// Common path of the radio, combo and type name buttons. The choice runs after the pending text is
// in the row, so it works on current values and wins where both touch the same field.
template <typename Choice>
void TDeviceCreaterForm::TemplChange(Choice choice) {
    if (refreshing_) return;
    TakeOverPending();
    choice();
    InitDataRefresh();
}

void TDeviceCreaterForm::TemplRefreshBtnClick() {
    TakeOverPending();
    InitDataRefresh();
}

// The refresh before generating makes the fields match the row that the source text is made from.
void TDeviceCreaterForm::TemplGenerateBtnClick() {
    TakeOverPending();
    InitDataRefresh();
    ResultMemo->setPlainText(QString::fromStdString(composer.Generate()));
    // Selected and focused, so the text can be copied at once with the keyboard.
    ResultMemo->selectAll();
    ResultMemo->setFocus();
}

// Reached through a button that is enabled only with a device. Pending text goes in first; left
// pending, it would later overwrite the value taken from the device.
void TDeviceCreaterForm::TemplFromElementBtnClick() {
    TakeOverPending();
    composer.TakeFromDevice(Prvek);
    InitDataRefresh();
}

// Blocks until the window is closed. The composed row goes with the form, so text not copied by
// then is lost.
void DeviceCreaterDialog(QWidget* owner, TTOLKElement& device) {
    TDeviceCreaterForm form(owner, &device);
    form.exec();
}
