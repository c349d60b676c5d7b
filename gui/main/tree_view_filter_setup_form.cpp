/*
 * Shows a tree filter in a dialog and writes the choices back when OK is pressed. Families,
 * channel types and device groups live in their check boxes until then, while the place condition
 * is kept in EditPlace, a working copy. A change to a place control goes through a handler into
 * EditPlace, and UpdatePlaceControls then redraws that part from it. Init is above zero while code
 * fills or redraws the controls, so that the signals this causes do not come back as user input. A
 * timer keeps the clear buttons in step with the check boxes.
 */
#include "gui/main/tree_view_filter_setup_form.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/app/project_file.h"
#include "core/model/language.h"
#include "core/workspace/tree_filter.h"
#include "core/workspace/tree_filter_lists.h"

namespace {

QString L(const char* key) { return QString::fromStdString(LngText(nullptr, key)); }

// Holds the index an item has in the core's list, which need not be its row in the widget.
constexpr int kIndexRole = Qt::UserRole;

// Selection is off because only the check boxes count. The list has no parent yet; the layout it
// is added to gives it one.
QListWidget* NewCheckList(const char* name) {
    auto* list = new QListWidget;
    list->setObjectName(name);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    return list;
}

// Giving the list to the constructor appends the item and makes the list its owner. The setters
// that follow then emit itemChanged, so a list with a connected handler must be filled while Init
// is set.
void AddCheckItem(QListWidget& list, const std::string& text, bool checked, int index) {
    auto* item = new QListWidgetItem(QString::fromStdString(text), &list);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    item->setData(kIndexRole, index);
}

bool AnyChecked(const QListWidget& list) {
    for (int i = 0; i < list.count(); ++i)
        if (list.item(i)->checkState() == Qt::Checked) return true;
    return false;
}

void UncheckAll(QListWidget& list) {
    for (int i = 0; i < list.count(); ++i) list.item(i)->setCheckState(Qt::Unchecked);
}

// Returns the stored indexes, not the rows: with rows holding 0, 4 and 9 and the first and last
// checked, the result is {0, 9}.
std::vector<int32_t> CheckedIndexes(const QListWidget& list) {
    std::vector<int32_t> indexes;
    for (int i = 0; i < list.count(); ++i)
        if (list.item(i)->checkState() == Qt::Checked) indexes.push_back(list.item(i)->data(kIndexRole).toInt());
    return indexes;
}

// Row i becomes bit i, so rows 0 and 2 checked give 5. Rows from 32 on are left out, as a shift
// that far is undefined for 32 bits.
uint32_t CheckedBits(const QListWidget& list) {
    uint32_t bits = 0;
    for (int i = 0; i < list.count() && i < 32; ++i)
        if (list.item(i)->checkState() == Qt::Checked) bits |= 1u << i;
    return bits;
}

// An enabled list has the window colour, a disabled one the button face.
void ShowBits(QListWidget& list, uint32_t bits, bool enabled) {
    list.setEnabled(enabled);
    QPalette pal = list.palette();
    const QPalette app = QApplication::palette();
    pal.setColor(QPalette::Base, enabled ? app.color(QPalette::Base) : app.color(QPalette::Button));
    list.setPalette(pal);
    // The reverse of CheckedBits: 5 checks rows 0 and 2 and unchecks the others. Rows that change
    // emit itemChanged, so the caller has to hold Init.
    for (int i = 0; i < list.count() && i < 32; ++i)
        list.item(i)->setCheckState((bits >> i) & 1u ? Qt::Checked : Qt::Unchecked);
}

// Clearing moves the current index to -1 and the first added text moves it to 0. Both emit
// currentIndexChanged, so this too is called with Init set, and the caller selects the wanted
// entry afterwards.
void FillCombo(QComboBox& combo, const std::vector<std::string>& texts) {
    combo.clear();
    for (const std::string& t : texts) combo.addItem(QString::fromStdString(t));
}

// Starts hidden; EraseBtnTimerTimer shows it once its list has a checked row.
QToolButton* NewClearButton(const char* name, QWidget* owner) {
    auto* button = new QToolButton(owner);
    button->setObjectName(name);
    button->setText("X");
    button->setAutoRaise(true);
    // Its place stays when hidden, so the list under it does not jump.
    QSizePolicy policy = button->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    button->setSizePolicy(policy);
    button->hide();
    return button;
}

// A list's title with its clear button at the right.
QWidget* ListHeader(const QString& title, QToolButton* clear) {
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(title), 1);
    // Adding the button to this row moves it from its first owner to the header widget.
    row->addWidget(clear);
    return header;
}

// Without a project the lists show numbers only.
const TTOLKProject& ProjectOrNone(const TTOLKProject* project) {
    // A static object, because the function returns a reference that must stay valid after the
    // call.
    static const TTOLKProject kNoProject;
    return project ? *project : kNoProject;
}

}  // namespace

// The filter, device and project pointers are kept but not owned, so they must live as long as the
// form. The controls have to exist before FormShow fills them.
TTreeViewFilterSetupForm::TTreeViewFilterSetupForm(QWidget* owner, TTOLKTreeFilter* filter, TTOLKElement* firstDevice,
                                                   const TTOLKProject* project)
    : QDialog(owner), AFilterSetup(filter), PrvniPrvek(firstDevice), AProject(project) {
    setObjectName("TreeViewFilterSetupForm");
    setWindowTitle(L("TreeViewFilterSetup/Title"));
    BuildControls();
    // Called from here and not on a show event, so the form is complete before it is first
    // displayed.
    FormShow();
    EraseBtnTimer = new QTimer(this);
    EraseBtnTimer->setObjectName("EraseBtnTimer");
    // Twice a second the clear buttons are matched to the check boxes, so a new tick brings up its
    // button within about half a second.
    EraseBtnTimer->setInterval(500);
    connect(EraseBtnTimer, &QTimer::timeout, this, &TTreeViewFilterSetupForm::EraseBtnTimerTimer);
    EraseBtnTimer->start();
    // The first pass is made by hand, or the buttons would show the wrong state until the timer
    // first fires.
    EraseBtnTimerTimer();
}

// Creates the widgets, lays them out in three columns over a bottom row, and connects the signals
// last. Most widgets are made without a parent and get one when their layout is attached to the
// form. No filter data is read here.
void TTreeViewFilterSetupForm::BuildControls() {
    auto* root = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    root->addLayout(columns, 1);

    // Device groups.
    auto* groupColumn = new QVBoxLayout;
    DeviceGroupClearBtn = NewClearButton("DeviceGroupClearBtn", this);
    groupColumn->addWidget(ListHeader(L("PlaceSetup/DeviceGroup"), DeviceGroupClearBtn));
    DeviceGroupList = NewCheckList("DeviceGroupList");
    groupColumn->addWidget(DeviceGroupList, 1);
    columns->addLayout(groupColumn, 1);

    // Families and channel types.
    auto* typeColumn = new QVBoxLayout;
    FCClearBtn = NewClearButton("FCClearBtn", this);
    typeColumn->addWidget(ListHeader(L("PlaceSetup/FC"), FCClearBtn));
    FCList = NewCheckList("FCList");
    typeColumn->addWidget(FCList, 1);
    ObjTypeClearBtn = NewClearButton("ObjTypeClearBtn", this);
    typeColumn->addWidget(ListHeader(L("PlaceSetup/ObjType"), ObjTypeClearBtn));
    ObjTypeList = NewCheckList("ObjTypeList");
    typeColumn->addWidget(ObjTypeList, 1);
    columns->addLayout(typeColumn, 1);

    // The place condition.
    auto* placeColumn = new QVBoxLayout;
    WithoutPlaceBox = new QCheckBox(L("TreeViewFilterSetup/WithOutPlace"));
    WithoutPlaceBox->setObjectName("WithoutPlaceBox");
    WithoutPlaceBox->setToolTip(L("TreeViewFilterSetup/WithOutPlaceHint"));
    WithPlaceBox = new QCheckBox(L("TreeViewFilterSetup/WithPlace"));
    WithPlaceBox->setObjectName("WithPlaceBox");
    WithPlaceBox->setToolTip(L("TreeViewFilterSetup/WithPlaceHint"));
    placeColumn->addWidget(WithoutPlaceBox);
    placeColumn->addWidget(WithPlaceBox);
    auto* placeGrid = new QGridLayout;
    SectionLabel = new QLabel(L("PlaceSetup/Section"));
    SectionCombo = new QComboBox;
    SectionCombo->setObjectName("SectionCombo");
    FloorLabel = new QLabel(L("PlaceSetup/Floor"));
    FloorCombo = new QComboBox;
    FloorCombo->setObjectName("FloorCombo");
    RoomRadio = new QRadioButton(L("PlaceSetup/Room"));
    RoomRadio->setObjectName("RoomRadio");
    CabinetRadio = new QRadioButton(L("PlaceSetup/Cabinet"));
    CabinetRadio->setObjectName("CabinetRadio");
    // Radio buttons exclude each other within one parent, so the pair gets a widget of its own.
    auto* radios = new QWidget;
    auto* radioRow = new QHBoxLayout(radios);
    radioRow->setContentsMargins(0, 0, 0, 0);
    radioRow->addWidget(RoomRadio);
    radioRow->addWidget(CabinetRadio);
    RoomCombo = new QComboBox;
    RoomCombo->setObjectName("RoomCombo");
    CabinetCombo = new QComboBox;
    CabinetCombo->setObjectName("CabinetCombo");
    // Both boxes share one grid cell; UpdatePlaceControls shows one and hides the other.
    auto* roomBox = new QHBoxLayout;
    roomBox->addWidget(RoomCombo);
    roomBox->addWidget(CabinetCombo);
    placeGrid->addWidget(SectionLabel, 0, 0);
    placeGrid->addWidget(SectionCombo, 0, 1);
    placeGrid->addWidget(FloorLabel, 1, 0);
    placeGrid->addWidget(FloorCombo, 1, 1);
    placeGrid->addWidget(radios, 2, 0);
    placeGrid->addLayout(roomBox, 2, 1);
    placeGrid->setColumnStretch(1, 1);
    placeColumn->addLayout(placeGrid);
    DefaultGroupLabel = new QLabel(L("PlaceSetup/DefGroup"));
    DefaultGroupList = NewCheckList("DefaultGroupList");
    UserGroupLabel = new QLabel(L("PlaceSetup/UserGroup"));
    UserGroupList = NewCheckList("UserGroupList");
    placeColumn->addWidget(DefaultGroupLabel);
    placeColumn->addWidget(DefaultGroupList, 1);
    placeColumn->addWidget(UserGroupLabel);
    // Stretch 2 against 1 gives the user groups twice the share of spare height that the default
    // groups get.
    placeColumn->addWidget(UserGroupList, 2);
    columns->addLayout(placeColumn, 1);

    auto* bottom = new QHBoxLayout;
    ShowDisabledObjBox = new QCheckBox(L("TreeViewFilterSetup/ShowDisabledObj"));
    ShowDisabledObjBox->setObjectName("ShowDisabledObjBox");
    ShowDisabledObjBox->setToolTip(L("TreeViewFilterSetup/ShowDisabledObjHint"));
    bottom->addWidget(ShowDisabledObjBox);
    bottom->addStretch(1);
    ClearBtn = new QPushButton(L("PlaceSetup/ClearButton"));
    ClearBtn->setObjectName("ClearBtn");
    auto* okButton = new QPushButton(L("Buttons/OK"));
    okButton->setObjectName("OKButton");
    // As the default button it is also pressed by Enter.
    okButton->setDefault(true);
    auto* cancelButton = new QPushButton(L("Buttons/Cancel"));
    cancelButton->setObjectName("CancelButton");
    bottom->addWidget(ClearBtn);
    bottom->addWidget(okButton);
    bottom->addWidget(cancelButton);
    root->addLayout(bottom);
    resize(900, 560);

    connect(okButton, &QPushButton::clicked, this, &TTreeViewFilterSetupForm::OKButtonClick);
    // Closes without applying anything: the choices made so far stay in the controls and EditPlace
    // and go away with the form.
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // The number is a mask of what to clear; 255 has all the bits that ClearBtnClick tests, while
    // the small buttons below pass a single one.
    connect(ClearBtn, &QPushButton::clicked, this, [this] { ClearBtnClick(255); });
    connect(FCClearBtn, &QToolButton::clicked, this, [this] { ClearBtnClick(1); });
    connect(ObjTypeClearBtn, &QToolButton::clicked, this, [this] { ClearBtnClick(2); });
    connect(DeviceGroupClearBtn, &QToolButton::clicked, this, [this] { ClearBtnClick(4); });
    // The signals from here on fire for changes made by code as well as by the user, which is why
    // their handlers look at Init first.
    connect(WithPlaceBox, &QCheckBox::toggled, this, [this] { WithPlaceBoxClick(); });
    connect(SectionCombo, &QComboBox::currentIndexChanged, this, [this] { SectionComboChange(); });
    connect(FloorCombo, &QComboBox::currentIndexChanged, this, [this] { FloorComboChange(); });
    connect(RoomRadio, &QRadioButton::toggled, this, [this] { RoomCabinetRadioClick(); });
    connect(CabinetRadio, &QRadioButton::toggled, this, [this] { RoomCabinetRadioClick(); });
    connect(RoomCombo, &QComboBox::currentIndexChanged, this, [this] { RoomCabinetComboChange(RoomCombo); });
    connect(CabinetCombo, &QComboBox::currentIndexChanged, this, [this] { RoomCabinetComboChange(CabinetCombo); });
    connect(DefaultGroupList, &QListWidget::itemChanged, this, [this] { GroupListClick(DefaultGroupList); });
    connect(UserGroupList, &QListWidget::itemChanged, this, [this] { GroupListClick(UserGroupList); });
}

// Fills the controls from the project and the filter. The check lists are appended to and not
// cleared, so a second call would double their rows.
void TTreeViewFilterSetupForm::FormShow() {
    // The handlers are already connected, so they are shut off before the first list is filled.
    Init = 1;
    // A project given to the constructor takes precedence. Without one the main project is used,
    // and if there is none either, AProject stays null and ProjectOrNone supplies an empty one.
    if (!AProject) {
        TTOLKProjectFile* project = TTOLKProjectFile::GetMainProject();
        if (project) AProject = &project->Config;
    }
    const TTOLKProject& project = ProjectOrNone(AProject);
    const std::vector<std::string> deviceGroups = TreeFilterDeviceGroupTexts(project);
    // Only the lowest bit of a group's value counts as checked: 3 is checked, 2 is not.
    for (size_t i = 0; i < deviceGroups.size(); ++i)
        AddCheckItem(*DeviceGroupList, deviceGroups[i], AFilterSetup && (AFilterSetup->DeviceGroup[i] & 1) != 0,
                     static_cast<int>(i));
    FillCombo(*SectionCombo, TreeFilterSectionTexts(project));
    int index = 0;
    // Both group lists start unchecked; their real state comes from EditPlace in
    // UpdatePlaceControls below.
    for (const std::string& text : TreeFilterDefGroupTexts(nullptr)) AddCheckItem(*DefaultGroupList, text, false, index++);
    index = 0;
    for (const std::string& text : TreeFilterUserGroupTexts(project)) AddCheckItem(*UserGroupList, text, false, index++);
    FloorCombo->clear();
    RoomCombo->clear();
    CabinetCombo->clear();
    if (AFilterSetup) {
        // Comes before the two lists built from the same filter below; keep this order.
        TreeFilterMarkPresent(*AFilterSetup, PrvniPrvek);
        for (const TTreeFilterListItem& item : TreeFilterFamilyItems(*AFilterSetup, nullptr))
            AddCheckItem(*FCList, item.Text, item.Checked, item.Index);
        for (const TTreeFilterListItem& item : TreeFilterObjTypeItems(*AFilterSetup, nullptr))
            AddCheckItem(*ObjTypeList, item.Text, item.Checked, item.Index);
        ShowDisabledObjBox->setChecked(AFilterSetup->DisableObjects);
        // Offered when the filter has both inputs and outputs. It is also shown when the option is
        // already on, so that the user can switch it off again.
        ShowDisabledObjBox->setVisible((AFilterSetup->Inputs && AFilterSetup->Outputs) ||
                                       AFilterSetup->DisableObjects);
        WithoutPlaceBox->setChecked(AFilterSetup->WithoutPlaceEnabled);
        // From here on the form works on this copy; the filter's own place is written only through
        // OKButtonClick.
        EditPlace = DecodeTreeFilterPlace(*AFilterSetup);
    } else {
        EditPlace = TTreeFilterPlace{};
        ShowDisabledObjBox->hide();
    }
    // Must be back at zero before UpdatePlaceControls, which returns at once otherwise.
    Init = 0;
    // Keys made from section and floor are never negative, so -1 matches none and the first pass
    // fills the floor, room and cabinet boxes.
    floorTag_ = -1;
    roomTag_ = -1;
    UpdatePlaceControls();
}

// Redraws the whole place part from EditPlace, whatever was changed. The handlers alter EditPlace
// and then call this, so dependent boxes follow a change higher up.
void TTreeViewFilterSetupForm::UpdatePlaceControls() {
    if (Init >= 1) return;
    // Any value above zero shuts the handlers; without it, setting a box below would call a
    // handler that calls this method again.
    Init = 10;
    const TTOLKProject& project = ProjectOrNone(AProject);
    const bool on = EditPlace.Enabled;
    WithPlaceBox->setChecked(on);
    DefaultGroupLabel->setEnabled(on);
    UserGroupLabel->setEnabled(on);
    ShowBits(*DefaultGroupList, EditPlace.DefGroup, on);
    ShowBits(*UserGroupList, EditPlace.UserGroup, on);
    SectionLabel->setEnabled(on);
    SectionCombo->setEnabled(on);
    SectionCombo->setCurrentIndex(EditPlace.Section);

    // Index 0 stands for no section, and then there is no floor to choose. The same rule links
    // floor and room further down.
    const bool sectionOn = on && EditPlace.Section != 0;
    FloorLabel->setEnabled(sectionOn);
    FloorCombo->setEnabled(sectionOn);
    // The key names the section whose floors are in the box: section 2 gives 131072. The box is
    // refilled only when the key changes, so ticking a group does not rebuild it.
    const int64_t floorKey = int64_t{EditPlace.Section} << 16;
    if (floorTag_ != floorKey) {
        floorTag_ = floorKey;
        FillCombo(*FloorCombo, TreeFilterFloorTexts(project, EditPlace.Section));
    }
    FloorCombo->setCurrentIndex(EditPlace.Floor);

    // The floor goes into bits 8 to 15, next to the section: section 2 with floor 3 gives 131072 +
    // 768 = 131840. A change of either one therefore reloads rooms and cabinets.
    const int64_t roomKey = floorKey | (int64_t{EditPlace.Floor} << 8);
    if (roomTag_ != roomKey) {
        roomTag_ = roomKey;
        const TTreeFilterRoomTexts rooms = TreeFilterRoomTexts(project, EditPlace.Section, EditPlace.Floor);
        FillCombo(*RoomCombo, rooms.Rooms);
        FillCombo(*CabinetCombo, rooms.Cabinets);
    }
    const bool roomOn = sectionOn && EditPlace.Floor != 0;
    // The casts give the list a single element type, which a braced list of different widget
    // pointers would lack.
    for (QWidget* w : {static_cast<QWidget*>(RoomRadio), static_cast<QWidget*>(CabinetRadio),
                       static_cast<QWidget*>(RoomCombo), static_cast<QWidget*>(CabinetCombo)})
        w->setEnabled(roomOn);
    // Qt does not let the checked radio of an exclusive pair be unchecked by itself. When
    // switching to cabinets this call has no effect, and checking the other radio on the next line
    // clears it.
    RoomRadio->setChecked(!EditPlace.Cabinet);
    CabinetRadio->setChecked(EditPlace.Cabinet);
    RoomCombo->setVisible(!EditPlace.Cabinet);
    CabinetCombo->setVisible(EditPlace.Cabinet);
    (EditPlace.Cabinet ? CabinetCombo : RoomCombo)->setCurrentIndex(EditPlace.Room);
    // Opens the handlers again now that the controls agree with EditPlace.
    Init = 0;
}

void TTreeViewFilterSetupForm::WithPlaceBoxClick() {
    if (Init > 0) return;
    // The box is copied into EditPlace first, because the redraw would otherwise set it back to
    // the old state.
    EditPlace.SetEnabled(WithPlaceBox->isChecked());
    UpdatePlaceControls();
}

void TTreeViewFilterSetupForm::SectionComboChange() {
    if (Init > 0 || !EditPlace.Enabled) return;
    // An empty box reports -1, which is taken as 0, no section. The new section also changes the
    // key, so the redraw loads its floors.
    EditPlace.SetSection(static_cast<uint8_t>(std::max(0, SectionCombo->currentIndex())));
    UpdatePlaceControls();
}

void TTreeViewFilterSetupForm::FloorComboChange() {
    if (Init > 0 || !EditPlace.Enabled) return;
    // Treats -1 as 0 in the same way; the rooms and cabinets are reloaded by the redraw because
    // the floor is part of their key.
    EditPlace.SetFloor(static_cast<uint8_t>(std::max(0, FloorCombo->currentIndex())));
    UpdatePlaceControls();
}

void TTreeViewFilterSetupForm::RoomCabinetRadioClick() {
    if (Init > 0 || !EditPlace.Enabled) return;
    // One click toggles both radios and so runs this handler twice. The comparison lets SetCabinet
    // run once, and the second pass only redraws.
    if (CabinetRadio->isChecked() != EditPlace.Cabinet) EditPlace.SetCabinet(CabinetRadio->isChecked());
    UpdatePlaceControls();
}

void TTreeViewFilterSetupForm::RoomCabinetComboChange(QComboBox* combo) {
    if (Init > 0 || !EditPlace.Enabled || !combo->isEnabled()) return;
    // Keeps the index within 0 to 127: -1 from an empty box becomes 0 and 200 would become 127.
    EditPlace.Room = static_cast<uint8_t>(std::clamp(combo->currentIndex(), 0, 127));
    UpdatePlaceControls();
}

// Reads both lists again whichever of them changed; the argument serves only to ignore a disabled
// list.
void TTreeViewFilterSetupForm::GroupListClick(QListWidget* list) {
    if (Init > 0 || !EditPlace.Enabled || !list->isEnabled()) return;
    // The casts set how many rows can count: bits for the first 8 default groups and the first 16
    // user groups are kept, higher ones are cut off.
    EditPlace.DefGroup = static_cast<uint8_t>(CheckedBits(*DefaultGroupList));
    EditPlace.UserGroup = static_cast<uint16_t>(CheckedBits(*UserGroupList));
    UpdatePlaceControls();
}

// Derives the state of the clear buttons afresh from the check boxes, so it may run at any time
// and needs no record of earlier changes.
void TTreeViewFilterSetupForm::EraseBtnTimerTimer() {
    const bool families = AnyChecked(*FCList);
    const bool types = AnyChecked(*ObjTypeList);
    const bool groups = AnyChecked(*DeviceGroupList);
    FCClearBtn->setVisible(families);
    ObjTypeClearBtn->setVisible(types);
    DeviceGroupClearBtn->setVisible(groups);
    // The general button also covers the two place boxes, so it can be enabled while the three
    // small ones are hidden.
    ClearBtn->setEnabled(families || types || groups || WithoutPlaceBox->isChecked() || WithPlaceBox->isChecked());
}

// tag is a mask: 1 families, 2 channel types, 4 device groups, 8 the place condition. A tag of 4
// clears one list; 255 clears all four parts. The box for disabled objects is left as it is.
void TTreeViewFilterSetupForm::ClearBtnClick(int tag) {
    const std::pair<int, std::pair<QListWidget*, QToolButton*>> lists[] = {
        {1, {FCList, FCClearBtn}}, {2, {ObjTypeList, ObjTypeClearBtn}}, {4, {DeviceGroupList, DeviceGroupClearBtn}}};
    for (const auto& [bit, pair] : lists) {
        if (!(tag & bit)) continue;
        UncheckAll(*pair.first);
        // Hidden at once instead of at the next timer tick.
        pair.second->hide();
    }
    if (tag & 8) {
        WithoutPlaceBox->setChecked(false);
        // The place is switched off in EditPlace and the redraw then unticks WithPlaceBox and
        // disables the rest; unticking the box alone would leave that to its handler.
        EditPlace.SetEnabled(false);
        UpdatePlaceControls();
    }
}

// Gathers the controls into one choice and hands it over whole, so the filter gets its new values
// in a single call. Without a filter the dialog just closes as accepted.
void TTreeViewFilterSetupForm::OKButtonClick() {
    if (AFilterSetup) {
        TTreeFilterChoice choice;
        // Stops at the shorter of the list and the choice's array; groups without a row keep their
        // initial value.
        for (int i = 0; i < DeviceGroupList->count() && i < static_cast<int>(choice.DeviceGroups.size()); ++i)
            choice.DeviceGroups[static_cast<size_t>(i)] = DeviceGroupList->item(i)->checkState() == Qt::Checked;
        // The stored indexes are passed on, since a row number would mean nothing to the core if
        // the list holds only part of the entries.
        choice.Families = CheckedIndexes(*FCList);
        choice.ObjTypes = CheckedIndexes(*ObjTypeList);
        choice.ShowDisabled = ShowDisabledObjBox->isChecked();
        choice.WithoutPlace = WithoutPlaceBox->isChecked();
        choice.Place = EditPlace;
        TreeFilterApply(choice, *AFilterSetup);
    }
    accept();
}

// Runs the dialog modally, so firstDevice and filter need to stay valid only for this call. True
// means OK was pressed and the choice was applied, even if it equals the old one. The caption
// replaces the title set by the constructor.
bool ShowTreeFilterDialog(QWidget* owner, const QString& caption, TTOLKElement* firstDevice, TTOLKTreeFilter& filter) {
    TTreeViewFilterSetupForm form(owner, &filter, firstDevice);
    form.setWindowTitle(caption);
    return form.exec() == QDialog::Accepted;
}
