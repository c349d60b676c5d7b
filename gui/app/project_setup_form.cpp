/*
 * Edits a project's building tree, group names and general information in one dialog. Place and
 * group edits go through editor_ as they are made, while the project page is collected only in
 * OKButtonClick, which reject() runs too. The tree mirrors the project's linked list of places: a
 * node carries the ID of its place, nodes_ leads from the ID back to the node, and BuildTree
 * brings both into step after an add or a delete. building_ keeps the form's own changes to the
 * tree from being taken as renames.
 */
#include "gui/app/project_setup_form.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <climits>
#include <unordered_set>

#include "core/app/project_file.h"
#include "core/model/app_mode_flags.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "core/model/text_helpers.h"
#include "gui/app/place_icons.h"
#include "gui/common/ok_cancel_buttons.h"
#include "gui/common/spin_box_typing.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }
QString L(const char* key) { return Q(LngText(nullptr, key)); }

// A node holds the ID of its place under this role and no pointer, so deleting a place cannot
// leave a bad pointer in the tree.
constexpr int kPlaceRole = Qt::UserRole;

// The fixed texts of the building toolbar's failures.
void ShowFixedMessage(const char* text) {
    MessageRequest request;
    request.text = text;
    request.icon = MessageIcon::Warning;
    Ctx().messagePort().ShowMessage(request);
}

}  // namespace

// FormShow runs once, from here, and not at each showing. It adds to the group lists without
// clearing them, so a second call would double their lines.
TProjectSetupForm::TProjectSetupForm(QWidget* owner, TTOLKProjectFile& project)
    : QDialog(owner), editor_(project) {
    setObjectName("ProjectSetupForm");
    BuildControls();
    FormShow();
}

void TProjectSetupForm::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    body->addWidget(BuildPlacePanel(), 2);
    // The pages are created as children of PageControl and add themselves to it as tabs, so it has
    // to exist before the two calls below.
    PageControl = new QTabWidget(this);
    PageControl->setObjectName("PageControl");
    BuildGroupsPage();
    BuildProjectPage();
    body->addWidget(PageControl, 3);
    layout->addLayout(body, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const TOkCancelButtons okCancel = AddOkCancelButtons(*this, *buttons);
    OKButton = okCancel.OK;
    CancelButton = okCancel.Cancel;
    // Group and place edits are taken at once, so there is nothing to cancel.
    CancelButton->hide();
    layout->addLayout(buttons);
    connect(OKButton, &QPushButton::clicked, this, &TProjectSetupForm::OKButtonClick);
    resize(960, 560);
}

QWidget* TProjectSetupForm::BuildPlacePanel() {
    auto* panel = new QGroupBox(this);
    panel->setObjectName("PlacePanel");
    auto* column = new QVBoxLayout(panel);
    auto* tools = new QHBoxLayout;
    // Appends each button to the row as it is made, so the order of the calls below is the order
    // on screen. Texts and icons follow in FormShow.
    auto tool = [&](const char* name, auto onClick) {
        auto* button = new QToolButton(panel);
        button->setObjectName(name);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        connect(button, &QToolButton::clicked, this, onClick);
        tools->addWidget(button);
        return button;
    };
    SectionButton = tool("SectionButton", [this] { AddButtonClick(TPlaceKind::Section); });
    FloorButton = tool("FloorButton", [this] { AddButtonClick(TPlaceKind::Floor); });
    RoomButton = tool("RoomButton", [this] { AddButtonClick(TPlaceKind::Room); });
    CabinetButton = tool("CabinetButton", [this] { AddButtonClick(TPlaceKind::Cabinet); });
    DeleteButton = tool("DeleteButton", [this] { DeleteButtonClick(); });
    tools->addStretch();
    column->addLayout(tools);

    PlaceTreeView = new QTreeWidget(panel);
    PlaceTreeView->setObjectName("PlaceTreeView");
    PlaceTreeView->setHeaderHidden(true);
    PlaceTreeView->setColumnCount(1);
    // Nodes are sorted by their text and not by their order in the project, so a renamed node can
    // move among its neighbours. Nothing may rely on a node's row; nodes are found by place ID.
    PlaceTreeView->setSortingEnabled(true);
    PlaceTreeView->sortByColumn(0, Qt::AscendingOrder);
    PlaceTreeView->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked |
                                   QAbstractItemView::DoubleClicked);
    column->addWidget(PlaceTreeView, 1);
    connect(PlaceTreeView, &QTreeWidget::currentItemChanged, this, [this] { PlaceTreeViewChange(); });
    // itemChanged reports changes made by code as well as the user's, so the handler has to check
    // building_.
    connect(PlaceTreeView, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item) { PlaceTreeViewEdited(item); });
    return panel;
}

void TProjectSetupForm::BuildGroupsPage() {
    GroupsPage = new QWidget(PageControl);
    GroupsPage->setObjectName("GroupsPage");
    auto* row = new QHBoxLayout(GroupsPage);
    // Makes a framed list, with a name box below it unless edit is null. Object names grow from
    // the first argument: "UserGroup" gives "UserGroupBox", "UserGroupListBox" and
    // "UserGroupEdit". FormShow finds the frames by these names, so both places must change
    // together.
    auto list = [&](const char* name, QListWidget*& box, QLineEdit** edit) {
        auto* group = new QGroupBox(GroupsPage);
        group->setObjectName(QString(name) + "Box");
        auto* column = new QVBoxLayout(group);
        box = new QListWidget(group);
        box->setObjectName(QString(name) + "ListBox");
        column->addWidget(box, 1);
        if (edit) {
            *edit = new QLineEdit(group);
            (*edit)->setObjectName(QString(name) + "Edit");
            column->addWidget(*edit);
        }
        row->addWidget(group, 1);
        return group;
    };
    list("UserGroup", UserGroupListBox, &UserGroupEdit);
    list("DeviceGroup", DeviceGroupListBox, &DeviceGroupEdit);
    list("DefaultGroup", DefaultGroupListBox, nullptr);
    connect(UserGroupListBox, &QListWidget::currentRowChanged, this, [this] { UserGroupListBoxClick(); });
    connect(DeviceGroupListBox, &QListWidget::currentRowChanged, this, [this] { DeviceGroupListBoxClick(); });
    // textEdited comes only from typing, unlike textChanged, so putting another group's name into
    // the box does not count as a rename.
    connect(UserGroupEdit, &QLineEdit::textEdited, this, [this] { UserGroupEditChange(); });
    connect(DeviceGroupEdit, &QLineEdit::textEdited, this, [this] { DeviceGroupEditChange(); });
    PageControl->addTab(GroupsPage, QString());
}

void TProjectSetupForm::BuildProjectPage() {
    ProjectPage = new QWidget(PageControl);
    ProjectPage->setObjectName("ProjectPage");
    auto* form = new QFormLayout(ProjectPage);
    ProjNameEdit = new QLineEdit(ProjectPage);
    ProjOwnerEdit = new QLineEdit(ProjectPage);
    ProjVersionEdit = new QSpinBox(ProjectPage);
    // A spin box goes from 0 to 99 unless told otherwise, which would cut larger version numbers.
    ProjVersionEdit->setRange(0, INT_MAX);
    ProjDescMemo = new QPlainTextEdit(ProjectPage);
    // The labels start empty and FormShow reaches them by row number, so these four rows must stay
    // in the order of infoKeys there.
    form->addRow(new QLabel(ProjectPage), ProjNameEdit);
    form->addRow(new QLabel(ProjectPage), ProjOwnerEdit);
    form->addRow(new QLabel(ProjectPage), ProjVersionEdit);
    form->addRow(new QLabel(ProjectPage), ProjDescMemo);
    // The default password is not edited here; its box stays hidden with it.
    SecurityBox = new QGroupBox(ProjectPage);
    auto* security = new QFormLayout(SecurityBox);
    DefPassEdit = new QLineEdit(SecurityBox);
    DefPassEdit->setEchoMode(QLineEdit::Password);
    security->addRow(new QLabel(SecurityBox), DefPassEdit);
    form->addRow(SecurityBox);
    DefPassEdit->hide();
    SecurityBox->hide();
    PageControl->addTab(ProjectPage, QString());
}

void TProjectSetupForm::FormShow() {
    setWindowTitle(L("ProjectSetup/Title"));
    OKButton->setText(L("Buttons/OK"));
    CancelButton->setText(L("Buttons/Cancel"));
    PageControl->setTabText(PageControl->indexOf(ProjectPage), L("ProjectSetup/ProjectInfo/Title"));
    PageControl->setTabText(PageControl->indexOf(GroupsPage), L("ProjectSetup/HouseSetup/Groups"));
    auto* form = static_cast<QFormLayout*>(ProjectPage->layout());
    const char* infoKeys[] = {"ProjectSetup/ProjectInfo/ProjName", "ProjectSetup/ProjectInfo/ProjOwner",
                              "ProjectSetup/ProjectInfo/ProjVersion", "ProjectSetup/ProjectInfo/ProjDescription"};
    for (int i = 0; i < 4; ++i)
        if (auto* label = qobject_cast<QLabel*>(form->itemAt(i, QFormLayout::LabelRole)->widget()))
            label->setText(L(infoKeys[i]));
    SecurityBox->setTitle(L("ProjectSetup/ProjectInfo/Security"));
    if (auto* label = qobject_cast<QLabel*>(
            static_cast<QFormLayout*>(SecurityBox->layout())->itemAt(0, QFormLayout::LabelRole)->widget()))
        label->setText(L("ProjectSetup/ProjectInfo/DefPass"));
    // findChild gives null for an unknown name and the result is used at once, so these names must
    // match the ones set while the boxes were built.
    findChild<QGroupBox*>("PlacePanel")->setTitle(L("ProjectSetup/HouseSetup/Title"));
    findChild<QGroupBox*>("UserGroupBox")->setTitle(L("ProjectSetup/HouseSetup/UserGroups"));
    findChild<QGroupBox*>("DeviceGroupBox")->setTitle(L("ProjectSetup/HouseSetup/DeviceGroups"));
    findChild<QGroupBox*>("DefaultGroupBox")->setTitle(L("ProjectSetup/HouseSetup/DefGroups"));

    iconBase_ = ProjectSetupIconBase(Ctx().partnerBrandMode, LngCodeToStr(Ctx().appModeFlags.Language));
    const std::pair<QToolButton*, const char*> buttons[] = {
        {DeleteButton, "ProjectSetup/HouseSetup/DeleteButton"},
        {SectionButton, "ProjectSetup/HouseSetup/SectionButton"},
        {FloorButton, "ProjectSetup/HouseSetup/FloorButton"},
        {RoomButton, "ProjectSetup/HouseSetup/RoomButton"},
        {CabinetButton, "ProjectSetup/HouseSetup/CabinetButton"}};
    // The table follows the icon order after the root icon: with a base of 8 the delete button
    // takes icon 9 and the cabinet button icon 13.
    for (int i = 0; i < 5; ++i) {
        buttons[i].first->setText(L(buttons[i].second));
        buttons[i].first->setIcon(PlaceIcon(iconBase_ + 1 + i));
    }

    const TProjectInfo info = editor_.Info();
    ProjNameEdit->setText(Q(info.name));
    ProjOwnerEdit->setText(Q(info.owner));
    // The spin box does not go below 0, so a negative version is shown as 0.
    ProjVersionEdit->setValue(info.version < 0 ? 0 : info.version);
    QStringList lines;
    for (const std::string& line : info.desc) lines << Q(line);
    ProjDescMemo->setPlainText(lines.join('\n'));

    editor_.PrepareShow();
    for (int i = 0; i < TProjectSetupEditor::kDeviceGroups; ++i)
        DeviceGroupListBox->addItem(Q(editor_.DeviceGroupEntry(i)));
    for (int i = 0; i < TProjectSetupEditor::kUserGroups; ++i) UserGroupListBox->addItem(Q(editor_.UserGroupEntry(i)));
    for (int i = 0; i < TProjectSetupEditor::kDefaultGroups; ++i)
        DefaultGroupListBox->addItem(Q(TProjectSetupEditor::DefaultGroupEntry(i)));
    // No row is chosen yet and so no signal has come; these two calls put the name boxes into
    // their state for no selection.
    UserGroupListBoxClick();
    DeviceGroupListBoxClick();

    building_ = true;
    PlaceTreeView->clear();
    // clear() has deleted the tree's items, so the pointers kept to them must go as well.
    nodes_.clear();
    root_ = new QTreeWidgetItem(PlaceTreeView, QStringList(L("ProjectGroup/Title")));
    root_->setIcon(0, PlaceIcon(iconBase_));
    building_ = false;
    PlaceTreeView->setCurrentItem(root_);
    BuildTree();
    root_->setExpanded(true);
    PageControl->setCurrentWidget(ProjectPage);
}

// Walks the project's list from its head. The pointer is borrowed from the list and holds only as
// long as the place stays in it; null means that no place has this ID.
TTOLKPlaceElement* TProjectSetupForm::FindPlace(uint32_t id) const {
    for (TTOLKPlaceElement* p = editor_.Project().Config.PlaceArray.get(); p; p = p->Dalsi.get())
        if (p->ID == id) return p;
    return nullptr;
}

// Null stands both for no selection and for the root, which is not a place itself.
TTOLKPlaceElement* TProjectSetupForm::SelectedPlace() const {
    const QTreeWidgetItem* item = PlaceTreeView->currentItem();
    if (!item || item == root_) return nullptr;
    return FindPlace(item->data(0, kPlaceRole).toUInt());
}

QTreeWidgetItem* TProjectSetupForm::NodeOf(uint32_t placeID) const {
    const auto it = nodes_.find(placeID);
    return it == nodes_.end() ? nullptr : it->second;
}

// Adds nodes for places that have none and leaves the others alone, so open branches and the
// selection survive. The text of an existing node is not renewed.
void TProjectSetupForm::BuildTree() {
    building_ = true;
    // Nodes of places that are gone went with their parent's node or were removed before.
    std::unordered_set<uint32_t> present;
    for (const TTOLKPlaceElement* p = editor_.Project().Config.PlaceArray.get(); p; p = p->Dalsi.get())
        present.insert(p->ID);
    // Old entries must go before nodes are added: an ID in use again would otherwise count as
    // present, and NodeOf would hand out a deleted node.
    std::erase_if(nodes_, [&present](const auto& entry) { return !present.count(entry.first); });
    for (const TTOLKPlaceElement* p = editor_.Project().Config.PlaceArray.get(); p; p = p->Dalsi.get()) {
        if (nodes_.count(p->ID)) continue;
        const uint32_t parentID = TProjectSetupEditor::ParentPlaceID(p->ID);
        // A parent ID of 0 means the top level, directly under the root. The list is walked once,
        // so a parent has to come before its children; a place whose parent has no node is passed
        // over.
        QTreeWidgetItem* parent = parentID == 0 ? root_ : NodeOf(parentID);
        if (!parent) continue;
        auto* node = new QTreeWidgetItem(parent, QStringList(Q(p->Text)));
        node->setData(0, kPlaceRole, p->ID);
        node->setIcon(0, PlaceIcon(PlaceNodeIcon(iconBase_, p->ID)));
        node->setFlags(node->flags() | Qt::ItemIsEditable);
        nodes_[p->ID] = node;
    }
    building_ = false;
    // Adding nodes need not move the selection, and then no signal comes, so the buttons are
    // brought up to date by a direct call.
    PlaceTreeViewChange();
}

// With no place selected the state is asked for with ID 0. The rules on what may be added or
// deleted where are in PlaceToolbarState; this only applies the answer.
void TProjectSetupForm::PlaceTreeViewChange() {
    const TTOLKPlaceElement* place = SelectedPlace();
    const TPlaceToolbarState state = PlaceToolbarState(place != nullptr, place ? place->ID : 0);
    SectionButton->setEnabled(state.section);
    FloorButton->setEnabled(state.floor);
    RoomButton->setEnabled(state.room);
    CabinetButton->setEnabled(state.cabinet);
    DeleteButton->setEnabled(state.remove);
}

// Called when the user finishes editing a name in the tree, which goes to the project at once.
// Changes made while building_ is set and changes to the root are ignored.
void TProjectSetupForm::PlaceTreeViewEdited(QTreeWidgetItem* item) {
    if (building_ || !item || item == root_) return;
    if (TTOLKPlaceElement* place = FindPlace(item->data(0, kPlaceRole).toUInt()))
        editor_.RenamePlace(*place, item->text(0).toStdString());
}

// The new place is made relative to the selected one, or with null when the root or nothing is
// selected. When no index is free the tree is left as it is.
void TProjectSetupForm::AddButtonClick(TPlaceKind kind) {
    const TPlaceAddResult added = editor_.AddPlace(kind, SelectedPlace());
    if (added.status == TPlaceAddResult::NoFreeIndex) {
        ShowFixedMessage("Neni volny index");
        return;
    }
    BuildTree();
    // The lookup has to follow BuildTree, which creates the node. A missing place and a place that
    // got no node are both reported as a failed creation.
    QTreeWidgetItem* node = added.place ? NodeOf(added.place->ID) : nullptr;
    if (!node) {
        ShowFixedMessage("chyba zalozeni");
        return;
    }
    PlaceTreeView->setCurrentItem(node);
    // The name editor opens at once so that the user can name the new place; what is typed arrives
    // through PlaceTreeViewEdited.
    PlaceTreeView->editItem(node, 0);
}

void TProjectSetupForm::DeleteButtonClick() {
    TTOLKPlaceElement* place = SelectedPlace();
    if (!place) return;
    // Devices that stand there are not left pointing at a place that is gone: the user agrees
    // first to what they then hold.
    if (const int32_t used = editor_.DevicesInPlace(*place); used > 0) {
        std::string text = LngText(nullptr, "ProjectSetup/HouseSetup/DeleteUsedPlace");
        text = StrReplace(text, "%p", place->Text, true);
        text = StrReplace(text, "%d", std::to_string(used), true);
        // Any answer other than mrYes leaves the place and the devices in it as they were.
        if (Ctx().messagePort().ShowMessage(
                MessageRequestFromFlags(text, windowTitle().toStdString(), MB_YESNO | MB_ICONQUESTION)) != mrYes)
            return;
    }
    // The node goes first, while place can still give its ID. Deleting a tree item deletes its
    // children too, so the map entries of the places below must not be used until BuildTree has
    // dropped them.
    if (QTreeWidgetItem* node = NodeOf(place->ID)) {
        nodes_.erase(place->ID);
        delete node;
    }
    // The place has to be taken as gone after this call, so nothing below may read it.
    editor_.DeletePlace(*place);
    BuildTree();
}

// The row is -1 when nothing is selected; it must not be used as an index, so the box is then
// emptied and disabled.
void TProjectSetupForm::UserGroupListBoxClick() {
    const int row = UserGroupListBox->currentRow();
    UserGroupEdit->setEnabled(row >= 0);
    UserGroupEdit->setText(row >= 0 ? Q(editor_.Project().Config.UserGroupName[static_cast<size_t>(row)]) : QString());
}

void TProjectSetupForm::UserGroupEditChange() {
    const int row = UserGroupListBox->currentRow();
    // A refused rename leaves the list line alone. The box is disabled without a selected row, so
    // typing cannot get here with row -1, for which item() would give null.
    if (!editor_.RenameUserGroup(row, UserGroupEdit->text().toStdString())) return;
    // The line is read back through UserGroupEntry, as when the list was filled, and not copied
    // from the box.
    UserGroupListBox->item(row)->setText(Q(editor_.UserGroupEntry(row)));
}

// Unlike a user group, a selected device group may be closed to renaming: DeviceGroupEditable
// decides on the box, while the name is shown either way.
void TProjectSetupForm::DeviceGroupListBoxClick() {
    const int row = DeviceGroupListBox->currentRow();
    DeviceGroupEdit->setEnabled(TProjectSetupEditor::DeviceGroupEditable(row));
    DeviceGroupEdit->setText(row >= 0 ? Q(editor_.Project().Config.DeviceGroupName[static_cast<size_t>(row)])
                                      : QString());
}

void TProjectSetupForm::DeviceGroupEditChange() {
    const int row = DeviceGroupListBox->currentRow();
    // Runs at each typed character, so the project and the list line follow the box without a
    // separate step to confirm.
    if (!editor_.RenameDeviceGroup(row, DeviceGroupEdit->text().toStdString())) return;
    DeviceGroupListBox->item(row)->setText(Q(editor_.DeviceGroupEntry(row)));
}

// Enter in a name box, or on a place being renamed, takes what was typed there (group names as
// they are typed, a place's name when its editing ends, the project page on OK) and leaves the
// dialog open: only the OK button itself closes it.
void TProjectSetupForm::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Accepting the event here keeps QDialog from seeing the key and pressing its default button.
    if (enter && focusWidget() != OKButton) {
        event->accept();
        return;
    }
    // Other keys keep their usual meaning. Escape makes QDialog call reject(), which here saves
    // the project page.
    QDialog::keyPressEvent(event);
}

void TProjectSetupForm::OKButtonClick() {
    // A refusal returns before anything is collected, and the dialog stays open. As reject() comes
    // this way too, Escape is held back in the same manner.
    if (RefuseKeptSpinValue(*this)) return;
    TProjectInfo info;
    info.name = ProjNameEdit->text().toStdString();
    info.owner = ProjOwnerEdit->text().toStdString();
    info.version = ProjVersionEdit->value();
    const QString text = ProjDescMemo->toPlainText();
    // Splitting an empty text would give one empty line, so an empty memo is left out and stores
    // no lines. A text of "a", an empty line and "b" gives three entries, the empty one included.
    if (!text.isEmpty())
        for (const QString& line : text.split('\n')) info.desc.push_back(line.toStdString());
    editor_.ApplyInfo(info);
    accept();
}

// The group and place edits of this visit are in the project already; dropping only what was typed
// on the project page would keep half of the visit without a word.
void TProjectSetupForm::reject() { OKButtonClick(); }

// The dialog is modal and lives only for this call. Leaving it with Escape also gives mrOk,
// because reject() ends in accept().
int TProjectSetupWindow::Execute(TTOLKProjectFile& project) {
    TProjectSetupForm form(owner_, project);
    return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
}
