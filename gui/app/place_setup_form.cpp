/*
 * Binds the dialog's controls to TPlaceSetupModel, which holds the state and takes the decisions.
 * The constructor builds the panels, sets captions, fills the fixed lists, connects the signals
 * and then draws the model's view once. User actions other than typing in the label, the generator
 * menu, OK and Cancel go through Handle: it calls the matching model method, and UpdateControls
 * then copies the whole view back to the controls. Init guards this circle: while it is above 0,
 * signals caused by the form's own filling are dropped and cannot feed half-updated controls back
 * into the model.
 */
#include "gui/app/place_setup_form.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "gui/common/combo_data.h"
#include "gui/common/label_slot_edit.h"
#include "gui/common/multi_line.h"

namespace {

// Only the height of the two group lists is worked out from this; the items themselves come from
// the model.
constexpr int kDefaultGroups = 8;

QString Q(const std::string& text) { return QString::fromStdString(text); }

QString Lng(const char* key) { return Q(LngText(nullptr, key)); }

// Gives the value stored with the chosen item, not its row. With nothing chosen (index -1) the
// result is 0, the same as for an item whose value is 0.
int SelectedValue(const QComboBox* combo) {
    const int index = combo->currentIndex();
    return index < 0 ? 0 : ComboItemData(combo, index);
}

QFrame* Panel(QWidget* parent, const char* name) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    return panel;
}

// Hands the widget back with its own type, so that creating, naming and assigning fit in one
// expression.
template <class T>
T* Named(T* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

// Item i becomes bit i: items 0 and 3 ticked give 1 | 8 = 9. The mask has 32 bits, so the list
// must not hold more than 32 items.
uint32_t CheckedBits(const QListWidget* list) {
    uint32_t bits = 0;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked) bits |= 1u << i;
    return bits;
}

// The reverse of CheckedBits: a mask of 5 ticks items 0 and 2 and clears the rest. A tick that
// changes emits itemChanged, which leads to GroupListClick, so this has to run while Init is above
// 0; otherwise a half-filled list would be read back into the model.
void ShowCheckedBits(QListWidget* list, uint32_t bits, bool enabled) {
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState((bits >> i) & 1u ? Qt::Checked : Qt::Unchecked);
    list->setEnabled(enabled);
    // A list that cannot be changed takes the colour of a button face.
    list->viewport()->setBackgroundRole(enabled ? QPalette::Base : QPalette::Button);
}

void FillCheckList(QListWidget* list, const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
        auto* item = new QListWidgetItem(Q(text), list);
        // Without ItemIsSelectable a click can tick an item but not select it.
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        // The state must be set even though it is unchecked: an item that has no check state is
        // drawn without a box.
        item->setCheckState(Qt::Unchecked);
    }
}

// The prompt's lines begin with a carriage return and the character 7, shown as a bullet.
QString PromptText(const std::string& prompt) {
    return MultiLine(prompt).replace(QChar(7), QString::fromUtf8("\u2022 "));
}

// Cancel gives nullopt, while OK on an empty box gives an empty string, so the caller can tell a
// cancelled question from an empty macro.
std::optional<std::string> AskMacroInBox(QWidget* parent, const std::string& title, const std::string& prompt,
                                         const std::string& current) {
    bool ok = false;
    const QString text =
        QInputDialog::getText(parent, Q(title), PromptText(prompt), QLineEdit::Normal, Q(current), &ok);
    if (!ok) return std::nullopt;
    return text.toStdString();
}

}  // namespace

TPlaceSetupForm::TPlaceSetupForm(TEIOClass& eio, QWidget* parent, TTOLKProject* project)
    : QDialog(parent), model_(std::make_unique<TPlaceSetupModel>(eio, project)) {
    setObjectName("PlaceSetupForm");
    // The input box is only the default way of asking; AskMacro is public and can be replaced
    // before the menu is used.
    AskMacro = [this](const std::string& title, const std::string& prompt, const std::string& current) {
        return AskMacroInBox(this, title, prompt, current);
    };
    // Init covers the whole filling and must be back at 0 before UpdateControls, which returns at
    // once otherwise and would leave the controls without the model's values.
    Init = 1;
    CreateControls();
    SetCaptions();
    FillFixedItems();
    ConnectHandlers();
    Init = 0;
    UpdateControls();
    LabelEdit->setFocus();
}

TPlaceSetupForm::~TPlaceSetupForm() = default;

void TPlaceSetupForm::CreateControls() {
    auto* layout = new QVBoxLayout(this);
    // The dialog keeps to the size its layout asks for: the user cannot resize it, and it follows
    // when its content changes size.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(CreateTopPanel());
    layout->addWidget(CreateMiddlePanel());
    layout->addWidget(CreateButtonsPanel());
}

QFrame* TPlaceSetupForm::CreateTopPanel() {
    HorniPanel = Panel(this, "HorniPanel");
    auto* grid = new QGridLayout(HorniPanel);
    grid->setContentsMargins(0, 0, 0, 0);
    LabelEditLabel = Named(new QLabel(HorniPanel), "LabelEditLabel");
    LabelEdit = Named(new QLineEdit(HorniPanel), "LabelEdit");
    LabelEditLabel->setBuddy(LabelEdit);
    GenLabelBtn = Named(new QToolButton(HorniPanel), "GenLabelBtn");
    GenLabPopupMenu = Named(new QMenu(GenLabelBtn), "GenLabPopupMenu");
    // Each action captures its own item, so one handler serves all four. A click flips the tick of
    // a checkable action by itself; GenLabPopupMenuPopup sets the ticks from the model again
    // before the menu is shown.
    const auto addItem = [this](TGenLabMenuItem item, const char* name) {
        QAction* action = GenLabPopupMenu->addAction(TPlaceSetupModel::GenLabMenuCaption(item));
        action->setObjectName(name);
        action->setCheckable(true);
        action->setToolTip(TPlaceSetupModel::GenLabMenuHint(item));
        // Unlike toggled, triggered is not sent by setChecked, so setting the ticks from code does
        // not run the handler.
        connect(action, &QAction::triggered, this, [this, item] { GenLabMenuClick(item); });
        return action;
    };
    GenLabMenuDefault = addItem(TGenLabMenuItem::GenLabMenuDefault, "GenLabMenuDefault");
    GenLabMenuTypeID = addItem(TGenLabMenuItem::GenLabMenuTypeID, "GenLabMenuTypeID");
    Place1 = addItem(TGenLabMenuItem::Place1, "Place1");
    GenLabMenuUser = addItem(TGenLabMenuItem::GenLabMenuUser, "GenLabMenuUser");
    // Without the generator menu the button only generates; its menu has nothing to offer then.
    if (model_->GeneratorEnabled()) {
        GenLabelBtn->setMenu(GenLabPopupMenu);
        GenLabelBtn->setPopupMode(QToolButton::MenuButtonPopup);
    }
    // Radio buttons exclude each other within one parent. This pair belongs to HorniPanel and the
    // room and cabinet pair to StredniPanel, so the two choices stay independent; under a common
    // parent only one of the four could be on.
    NoneButton = Named(new QRadioButton(HorniPanel), "NoneButton");
    SetButton = Named(new QRadioButton(HorniPanel), "SetButton");
    auto* radios = new QHBoxLayout;
    radios->addWidget(NoneButton);
    radios->addWidget(SetButton);
    radios->addStretch();
    grid->addWidget(LabelEditLabel, 0, 0, 1, 2);
    grid->addWidget(LabelEdit, 1, 0);
    grid->addWidget(GenLabelBtn, 1, 1);
    grid->addLayout(radios, 2, 0, 1, 2);
    return HorniPanel;
}

QFrame* TPlaceSetupForm::CreateMiddlePanel() {
    StredniPanel = Panel(this, "StredniPanel");
    StredniPanel->setFrameShape(QFrame::StyledPanel);
    // A plain frame has no signal for a double click, so the panel's events are watched in
    // eventFilter.
    StredniPanel->installEventFilter(this);
    auto* row = new QHBoxLayout(StredniPanel);
    auto* combos = new QGridLayout;
    const auto combo = [this](const char* name) {
        auto* c = Named(new QComboBox(StredniPanel), name);
        // The width comes from the fixed 18 characters and not from the items, so long place names
        // filled in later do not widen the dialog.
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(18);
        return c;
    };
    DeviceGroupLabel = Named(new QLabel(StredniPanel), "DeviceGroupLabel");
    DeviceGroupCombo = combo("DeviceGroupCombo");
    SectionLabel = Named(new QLabel(StredniPanel), "SectionLabel");
    SectionCombo = combo("SectionCombo");
    FloorLabel = Named(new QLabel(StredniPanel), "FloorLabel");
    FloorCombo = combo("FloorCombo");
    RoomRadio = Named(new QRadioButton(StredniPanel), "RoomRadio");
    CabinetRadio = Named(new QRadioButton(StredniPanel), "CabinetRadio");
    RoomCombo = combo("RoomCombo");
    CabinetCombo = combo("CabinetCombo");
    RowLabel = Named(new QLabel(StredniPanel), "RowLabel");
    RowCombo = Named(new QComboBox(StredniPanel), "RowCombo");
    ColLabel = Named(new QLabel(StredniPanel), "ColLabel");
    ColCombo = Named(new QComboBox(StredniPanel), "ColCombo");
    auto* kind = new QHBoxLayout;
    kind->addWidget(RoomRadio);
    kind->addWidget(CabinetRadio);
    kind->addStretch();
    auto* rowCol = new QHBoxLayout;
    rowCol->addWidget(RowCombo);
    rowCol->addWidget(ColLabel);
    rowCol->addWidget(ColCombo);
    rowCol->addStretch();
    combos->addWidget(DeviceGroupLabel, 0, 0);
    combos->addWidget(DeviceGroupCombo, 0, 1);
    combos->addWidget(SectionLabel, 1, 0);
    combos->addWidget(SectionCombo, 1, 1);
    combos->addWidget(FloorLabel, 2, 0);
    combos->addWidget(FloorCombo, 2, 1);
    combos->addLayout(kind, 3, 0, 1, 2);
    // Only the combo of the chosen kind is shown; both share one place.
    combos->addWidget(RoomCombo, 4, 1);
    combos->addWidget(CabinetCombo, 4, 1);
    combos->addWidget(RowLabel, 5, 0);
    combos->addLayout(rowCol, 5, 1);
    // The empty row 6 takes the spare height and keeps the rows above it together at the top.
    combos->setRowStretch(6, 1);
    row->addLayout(combos);

    auto* lists = new QGridLayout;
    DefaultGroupLabel = Named(new QLabel(StredniPanel), "DefaultGroupLabel");
    DefaultGroupList = Named(new QListWidget(StredniPanel), "DefaultGroupList");
    UserGroupLabel = Named(new QLabel(StredniPanel), "UserGroupLabel");
    UserGroupList = Named(new QListWidget(StredniPanel), "UserGroupList");
    lists->addWidget(DefaultGroupLabel, 0, 0);
    lists->addWidget(DefaultGroupList, 1, 0);
    lists->addWidget(UserGroupLabel, 0, 1);
    lists->addWidget(UserGroupList, 1, 1);
    lists->setRowStretch(2, 1);
    row->addLayout(lists);
    return StredniPanel;
}

QFrame* TPlaceSetupForm::CreateButtonsPanel() {
    BtnsPanel = Panel(this, "BtnsPanel");
    auto* row = new QHBoxLayout(BtnsPanel);
    row->setContentsMargins(0, 0, 0, 0);
    CopyBtn = Named(new QPushButton(BtnsPanel), "CopyBtn");
    PasteBtn = Named(new QPushButton(BtnsPanel), "PasteBtn");
    OKButton = Named(new QPushButton(BtnsPanel), "OKButton");
    CancelButton = Named(new QPushButton(BtnsPanel), "CancelButton");
    OKButton->setDefault(true);
    row->addWidget(CopyBtn);
    row->addWidget(PasteBtn);
    row->addStretch();
    row->addWidget(OKButton);
    row->addWidget(CancelButton);
    return BtnsPanel;
}

// Runs once. The captions and the two radio hints taken from the view here are not renewed by
// UpdateControls, unlike the paste hint.
void TPlaceSetupForm::SetCaptions() {
    const TPlaceSetupView& v = model_->View();
    setWindowTitle(Q(v.title));
    OKButton->setText(Lng("Buttons/OK"));
    CancelButton->setText(Lng("Buttons/Cancel"));
    GenLabelBtn->setText(Lng("PlaceSetup/GenLabel"));
    CopyBtn->setText(Q(LngTextDef(nullptr, "Buttons/Copy", "Copy")));
    CopyBtn->setToolTip(Lng("PlaceSetup/CopyHint"));
    PasteBtn->setText(Q(LngTextDef(nullptr, "Buttons/Paste", "Paste")));
    LabelEditLabel->setText(Q(v.labelCaption));
    NoneButton->setText(Q(v.noneCaption));
    NoneButton->setToolTip(MultiLine(v.noneHint));
    SetButton->setText(Q(v.setCaption));
    SetButton->setToolTip(MultiLine(v.setHint));
    DeviceGroupLabel->setText(Lng("PlaceSetup/DeviceGroup"));
    SectionLabel->setText(Lng("PlaceSetup/Section"));
    FloorLabel->setText(Lng("PlaceSetup/Floor"));
    RoomRadio->setText(Lng("PlaceSetup/Room"));
    CabinetRadio->setText(Lng("PlaceSetup/Cabinet"));
    RowLabel->setText(Lng("PlaceSetup/CabinetRow"));
    ColLabel->setText(Lng("PlaceSetup/CabinetCol"));
    DefaultGroupLabel->setText(Lng("PlaceSetup/DefGroup"));
    UserGroupLabel->setText(Lng("PlaceSetup/UserGroup"));
}

// Fills what stays the same while the dialog lives. The first item added to a combo becomes its
// choice, so this runs before the handlers are connected; the real choices arrive with
// UpdateControls.
void TPlaceSetupForm::FillFixedItems() {
    for (const std::string& name : model_->DeviceGroupItems()) DeviceGroupCombo->addItem(Q(name));
    for (const std::string& text : TPlaceSetupModel::RowColItems()) {
        RowCombo->addItem(Q(text));
        ColCombo->addItem(Q(text));
    }
    FillCheckList(DefaultGroupList, model_->DefaultGroupItems());
    FillCheckList(UserGroupList, model_->UserGroupItems());
    // Both lists show the eight default groups without scrolling, and are as wide as their texts.
    const int frame = 2 * DefaultGroupList->frameWidth();
    // The first row stands for all of them: with rows 17 pixels high and a frame value of 2 the
    // height is 17 * 8 + 2 + 4 = 142. The default list has to be filled by now, since an empty
    // list reports a row height of -1.
    const int height = DefaultGroupList->sizeHintForRow(0) * kDefaultGroups + frame + 4;
    for (QListWidget* list : {DefaultGroupList, UserGroupList}) {
        list->setFixedHeight(height);
        // The width of a scroll bar is reserved in both lists, so that it does not cover the texts
        // when more than eight items need it. A text column of 120, a frame value of 2 and a bar
        // of 16 give 120 + 2 + 16 + 8 = 146.
        list->setFixedWidth(list->sizeHintForColumn(0) + frame + list->verticalScrollBar()->sizeHint().width() + 8);
    }
}

// The refresh follows whatever the handler did, so the controls end up showing the model's state
// and not merely the user's click.
void TPlaceSetupForm::Handle(const std::function<void()>& handler) {
    if (Init > 0) return;
    handler();
    UpdateControls();
}

void TPlaceSetupForm::ConnectHandlers() {
    // No refresh follows a typed character: UpdateControls may select the whole text, which would
    // disturb the typing. textChanged also reports text set by code, hence the check of Init.
    connect(LabelEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (Init > 0) return;
        model_->LabelEditChange(text.toStdString());
    });
    connect(GenLabelBtn, &QToolButton::clicked, this, [this] { Handle([this] { model_->GenLabelBtnClick(); }); });
    connect(GenLabPopupMenu, &QMenu::aboutToShow, this, &TPlaceSetupForm::GenLabPopupMenuPopup);
    // When the choice moves, both buttons of the pair emit toggled. Acting only on the one that
    // became checked calls the model once for each change.
    connect(NoneButton, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked) Handle([this] { model_->NoneButtonClick(); });
    });
    connect(SetButton, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked) Handle([this] { model_->SetButtonClick(); });
    });
    connect(DeviceGroupCombo, &QComboBox::currentIndexChanged, this,
            [this](int index) { Handle([this, index] { model_->DeviceGroupComboChange(index); }); });
    ConnectPlaceCombos();
    connect(DefaultGroupList, &QListWidget::itemChanged, this, &TPlaceSetupForm::GroupListClick);
    connect(UserGroupList, &QListWidget::itemChanged, this, &TPlaceSetupForm::GroupListClick);
    connect(CopyBtn, &QPushButton::clicked, this, [this] { Handle([this] { model_->CopyBtnClick(); }); });
    connect(PasteBtn, &QPushButton::clicked, this, [this] { Handle([this] { model_->PasteBtnClick(); }); });
    connect(OKButton, &QPushButton::clicked, this, [this] {
        // A refusal keeps the dialog open with everything the user typed and chose.
        const std::string refusal = model_->OKButtonClick();
        // The model answers with the text to show; an empty one means that nothing was refused,
        // and only then does the dialog close.
        if (refusal.empty()) return accept();
        Ctx().messagePort().ShowMessage(
            MessageRequestFromFlags(refusal, windowTitle().toStdString(), MB_OK | MB_ICONWARNING));
    });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TPlaceSetupForm::ConnectPlaceCombos() {
    connect(SectionCombo, &QComboBox::currentIndexChanged, this,
            [this] { Handle([this] { model_->SectionComboChange(SelectedValue(SectionCombo)); }); });
    connect(FloorCombo, &QComboBox::currentIndexChanged, this,
            [this] { Handle([this] { model_->FloorComboChange(SelectedValue(FloorCombo)); }); });
    for (QRadioButton* radio : {RoomRadio, CabinetRadio}) {
        connect(radio, &QRadioButton::toggled, this, [this](bool checked) {
            // One test serves both buttons: CabinetRadio is on when it was the one just checked,
            // and off when it was RoomRadio.
            if (checked) Handle([this] { model_->RoomCabinetRadioClick(CabinetRadio->isChecked()); });
        });
    }
    for (QComboBox* combo : {RoomCombo, CabinetCombo}) {
        connect(combo, &QComboBox::currentIndexChanged, this, [this, combo] {
            // Only the combo on show may set the place; the other one is parked at its first item.
            // isVisibleTo tells whether the combo would be seen once the dialog is, so this also
            // works before the dialog is on screen, where isVisible would give false.
            if (combo->isVisibleTo(this)) Handle([this, combo] { model_->RoomCabinetComboChange(SelectedValue(combo)); });
        });
    }
    connect(RowCombo, &QComboBox::currentIndexChanged, this,
            [this](int index) { Handle([this, index] { model_->RowComboChange(index); }); });
    connect(ColCombo, &QComboBox::currentIndexChanged, this,
            [this](int index) { Handle([this, index] { model_->ColComboChange(index); }); });
}

// A tick in either list sends both masks, so the model gets the complete choice each time. The
// casts keep 8 default groups and 16 user groups; an item beyond these would be dropped silently.
void TPlaceSetupForm::GroupListClick() {
    Handle([this] {
        model_->GroupListClick(static_cast<uint8_t>(CheckedBits(DefaultGroupList)),
                               static_cast<uint16_t>(CheckedBits(UserGroupList)));
    });
}

// The double click is only observed: the event still goes on to the base class and to the panel
// itself.
bool TPlaceSetupForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == StredniPanel && event->type() == QEvent::MouseButtonDblClick)
        Handle([this] { model_->StredniPanelDblClick(); });
    return QDialog::eventFilter(watched, event);
}

// Refills the combo only when the items differ from those put in last time, which shown remembers
// for each combo. Clearing and adding move the current index, so the index is set last, refilled
// or not; -1 leaves nothing chosen.
void TPlaceSetupForm::ShowCombo(QComboBox* combo, const TPlaceComboItems& items, TPlaceComboItems& shown, int index) {
    if (items != shown) {
        combo->clear();
        for (const TPlaceComboItem& item : items) combo->addItem(Q(item.text), item.value);
        shown = items;
    }
    combo->setCurrentIndex(index);
}

void TPlaceSetupForm::ShowGroupLists() {
    const TPlaceSetupView& v = model_->View();
    ShowCheckedBits(DefaultGroupList, v.defGroup, v.placeControlsEnabled);
    ShowCheckedBits(UserGroupList, v.userGroup, v.placeControlsEnabled);
}

// Setting a control sends the same signals as the user does, and Init at 10 silences them. Nothing
// may return between here and the end of the method: Init would stay at 10 and the handlers would
// stop working for good.
void TPlaceSetupForm::UpdateControls() {
    if (Init > 0) return;
    Init = 10;
    const TPlaceSetupView& v = model_->View();
    DeviceGroupCombo->setEnabled(v.deviceGroupEnabled);
    DeviceGroupLabel->setEnabled(v.deviceGroupEnabled);
    DeviceGroupCombo->setCurrentIndex(v.deviceGroupIndex);
    // setText moves the cursor to the end, so the box is written only when its text really differs
    // from the model's.
    if (LabelEdit->text() != Q(v.label)) LabelEdit->setText(Q(v.label));
    LimitLabelEdit(*LabelEdit, v.labelMaxLength);
    // With the whole text selected and the focus in the box, the next key replaces the label.
    if (v.labelCut) {
        LabelEdit->selectAll();
        LabelEdit->setFocus();
    }
    (v.placeSet ? SetButton : NoneButton)->setChecked(true);

    ShowGroupLists();
    for (QWidget* w : std::initializer_list<QWidget*>{SectionLabel, SectionCombo, RowLabel, RowCombo, ColLabel, ColCombo})
        w->setEnabled(v.placeControlsEnabled);
    RowCombo->setCurrentIndex(v.rowIndex);
    ColCombo->setCurrentIndex(v.colIndex);
    ShowCombo(SectionCombo, v.sections, shownSections_, v.sectionIndex);

    FloorLabel->setEnabled(v.floorEnabled);
    FloorCombo->setEnabled(v.floorEnabled);
    ShowCombo(FloorCombo, v.floors, shownFloors_, v.floorIndex);

    for (QWidget* w : std::initializer_list<QWidget*>{RoomRadio, CabinetRadio, RoomCombo, CabinetCombo})
        w->setEnabled(v.roomEnabled);
    (v.cabinet ? CabinetRadio : RoomRadio)->setChecked(true);
    // Only the combo of the chosen kind gets the model's index. With cabinet set and roomIndex 3,
    // RoomCombo goes to 0 and CabinetCombo to 3.
    ShowCombo(RoomCombo, v.rooms, shownRooms_, v.cabinet ? 0 : v.roomIndex);
    ShowCombo(CabinetCombo, v.cabinets, shownCabinets_, v.cabinet ? v.roomIndex : 0);
    RoomCombo->setVisible(!v.cabinet);
    CabinetCombo->setVisible(v.cabinet);

    PasteBtn->setToolTip(MultiLine(v.pasteHint));
    Init = 0;
}

void TPlaceSetupForm::GenLabPopupMenuPopup() {
    const TGenLabMenuState state = model_->GenLabPopupMenuPopup();
    // Position i here is read against state.checked[i], so the actions must stand in the order the
    // model uses for its menu items.
    QAction* const items[kGenLabMenuItems] = {GenLabMenuDefault, GenLabMenuTypeID, Place1, GenLabMenuUser};
    for (int i = 0; i < kGenLabMenuItems; ++i) {
        items[i]->setVisible(state.visible);
        items[i]->setChecked(state.checked[static_cast<size_t>(i)]);
    }
}

// Only the user's own macro needs a question first; the other three choices go straight to the
// model.
void TPlaceSetupForm::GenLabMenuClick(TGenLabMenuItem item) {
    if (item != TGenLabMenuItem::GenLabMenuUser) {
        model_->GenLabMenuDefaultClick(item);
        return;
    }
    const std::optional<std::string> macro =
        AskMacro(TPlaceSetupModel::UserMacroTitle(), TPlaceSetupModel::UserMacroPrompt(),
                 model_->ProjectMacro());
    // Cancelling leaves the model untouched, whereas an empty macro confirmed with OK is passed
    // on.
    if (macro) model_->GenLabMenuDefaultClick(item, *macro);
}
