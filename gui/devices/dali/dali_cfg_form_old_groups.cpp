// The groups page of the older DALI dialog: the list of unassigned lamps, the lists of the four
// channels' groups with their add and remove buttons, the ON/OFF panel over the selected lamp and
// the buttons of pending group changes.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "core/devices/dali/dali_lamp.h"
#include "core/devices/dali/dali_old_engine.h"
#include "core/devices/dali/dali_old_form_actions.h"
#include "core/devices/dali/dali_old_lamp_views.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/mode_flags.h"
#include "gui/common/control_tags.h"
#include "gui/devices/dali/dali_cfg_form_old.h"

namespace {

// Shows the engine's lamp records as five lists and turns clicks into engine calls.
// UpdateGroupLists brings the lists in line with the records, then rebuilds the lamp tree.
// PlaceShortPanel derives from the selected lamp which add, remove, ON and OFF buttons apply and
// stores the action in their control tags. A click hands that tag to ShortBtnClick, which passes
// it to the engine and refreshes the lists. lastList_ remembers the list last used, for times when
// no list has the focus.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Rows are matched by the lamp number under this role, since the text changes when a lamp is
// renamed.
constexpr int kLampRole = Qt::UserRole;
// The family whose channels 3 and 4 show only with an address.
constexpr int32_t kFamilyTwoChannels = 0x38;
constexpr int kListMinWidth = 200;
constexpr int kShortPanelMargin = 2;

int32_t LampOf(const QListWidgetItem* item) { return item ? item->data(kLampRole).toInt() : -1; }

// Brings the list up to `items` (ordered by lamp): what no longer belongs goes, a lamp's text is
// renewed in place, a new lamp goes before the first larger one. A removed selected item passes
// the selection to its place (or the last item); a list without selection selects its first
// new item.
void SyncList(QListWidget& list, const std::vector<TDaliOldListItem>& items) {
    // Both values are read before the removals, because takeItem can move the current row.
    const int selectedRow = list.currentRow();
    const bool hadSelection = list.currentItem() && list.currentItem()->isSelected();
    bool selectedRemoved = false;
    // Running from the end keeps the rows still to be visited in place, so r can be compared with
    // selectedRow, which was read beforehand.
    for (int r = list.count() - 1; r >= 0; --r) {
        const int32_t lamp = LampOf(list.item(r));
        if (std::none_of(items.begin(), items.end(), [lamp](const TDaliOldListItem& i) { return i.lamp == lamp; })) {
            selectedRemoved = selectedRemoved || (hadSelection && r == selectedRow);
            // takeItem gives up ownership of the item, so it is deleted here.
            delete list.takeItem(r);
        }
    }
    int firstAdded = -1;
    // The rows left over are a subset of `items` in the same order, so position i holds either the
    // wanted lamp or a later one. With rows 2, 5, 9 and items 2, 4, 9, lamp 5 has already gone;
    // row 1 then holds 9, so 4 is inserted before it and 9 matches at row 2.
    for (size_t i = 0; i < items.size(); ++i) {
        const int row = static_cast<int>(i);
        QListWidgetItem* at = list.item(row);
        if (at && LampOf(at) == items[i].lamp) {
            if (at->text() != Q(items[i].text)) at->setText(Q(items[i].text));
            continue;
        }
        auto* item = new QListWidgetItem(Q(items[i].text));
        item->setData(kLampRole, items[i].lamp);
        list.insertItem(row, item);
        if (firstAdded < 0) firstAdded = row;
    }
    // If lamp 5 was selected at row 1 in that example, row 1 is selected again and now holds lamp
    // 4. A change of row emits currentRowChanged, so this list also becomes lastList_.
    if (selectedRemoved && list.count() > 0) list.setCurrentRow(std::min(selectedRow, list.count() - 1));
    else if (!hadSelection && firstAdded >= 0) list.setCurrentRow(firstAdded);
}

}  // namespace

// Creates the widgets without texts, which FillGroupTexts supplies. makeList must run for a list
// before its label and list are taken from the arrays and put into a layout.
void TDaliCfgFormOld::BuildGroupsPage() {
    tsGroup = new QWidget(PageControl);
    tsGroup->setObjectName("tsGroup");
    PageControl->addTab(tsGroup, QString());
    auto* page = new QVBoxLayout(tsGroup);
    auto* lists = new QHBoxLayout;
    page->addLayout(lists, 1);

    const auto makeList = [this](int32_t i, QWidget* parent) {
        auto* label = new QLabel(parent);
        label->setObjectName(QString("GroupLabel%1").arg(i));
        label->setWordWrap(true);
        auto* list = new QListWidget(parent);
        list->setObjectName(QString("GroupList%1").arg(i));
        list->setMinimumWidth(kListMinWidth);
        list->installEventFilter(this);
        connect(list, &QListWidget::currentRowChanged, this, [this, i] {
            lastList_ = i;
            UpdateButtons();
        });
        // A click on the row that is already current emits no currentRowChanged, yet it must still
        // make this list the last used one.
        connect(list, &QListWidget::itemClicked, this, [this, i] {
            lastList_ = i;
            UpdateButtons();
        });
        connect(list, &QListWidget::itemDoubleClicked, this, [this, i] { GroupXListDblClick(i); });
        GroupLabels[static_cast<size_t>(i)] = label;
        GroupLists[static_cast<size_t>(i)] = list;
    };

    auto* free = new QVBoxLayout;
    makeList(kDaliOldUnassignedList, tsGroup);
    // Only the label of the unassigned lamps is watched by the event filter; the channel labels
    // are not.
    GroupLabels[kDaliOldUnassignedList]->installEventFilter(this);
    free->addWidget(GroupLabels[kDaliOldUnassignedList]);
    free->addWidget(GroupLists[kDaliOldUnassignedList], 1);
    lists->addLayout(free, 1);

    auto* channels = new QGridLayout;
    for (int32_t c = 0; c < kDaliOldChannels; ++c) {
        // The box is the parent of the channel's label, list and buttons, so FillGroupTexts can
        // hide the whole channel through the label's parentWidget().
        auto* box = new QWidget(tsGroup);
        box->setObjectName(QString("GroupBox%1").arg(c));
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        makeList(c, box);
        column->addWidget(GroupLabels[static_cast<size_t>(c)]);
        auto* row = new QHBoxLayout;
        auto* buttons = new QVBoxLayout;
        // The tuples hold addresses of the array slots, so the assignment through `button` fills
        // AddButtons and RemoveButtons themselves.
        for (auto [button, arrow, name] : {std::tuple{&AddButtons[static_cast<size_t>(c)], Qt::RightArrow, "AddButton"},
                                           std::tuple{&RemoveButtons[static_cast<size_t>(c)], Qt::LeftArrow, "RemoveButton"}}) {
            *button = new QToolButton(box);
            (*button)->setObjectName(QString("%1%2").arg(name).arg(c));
            (*button)->setArrowType(arrow);
            QToolButton* b = *button;
            // The tag is read at the moment of the click, because PlaceShortPanel rewrites it as
            // the selection changes.
            connect(b, &QToolButton::clicked, this, [this, b] { ShortBtnClick(ControlTag(b)); });
            buttons->addWidget(b);
        }
        buttons->addStretch(1);
        row->addLayout(buttons);
        row->addWidget(GroupLists[static_cast<size_t>(c)], 1);
        column->addLayout(row, 1);
        // Two channels per row: index 2 goes to row 1, column 0, and index 3 to row 1, column 1.
        channels->addWidget(box, c / 2, c % 2);
    }
    lists->addLayout(channels, 2);

    auto* changes = new QHBoxLayout;
    // Without setAutoDefault(false), Enter in the dialog could press one of these buttons. They
    // start hidden.
    for (auto [button, name] : {std::pair{&WritechangesBtn, "WritechangesBtn"}, std::pair{&EraseChangesBtn, "EraseChangesBtn"},
                                std::pair{&EraseLostLampsBtn, "EraseLostLampsBtn"}}) {
        *button = new QPushButton(tsGroup);
        (*button)->setObjectName(name);
        (*button)->setAutoDefault(false);
        (*button)->hide();
        changes->addWidget(*button);
    }
    connect(WritechangesBtn, &QPushButton::clicked, this, &TDaliCfgFormOld::WritechangesBtnClick);
    connect(EraseChangesBtn, &QPushButton::clicked, this, &TDaliCfgFormOld::EraseChangesBtnClick);
    connect(EraseLostLampsBtn, &QPushButton::clicked, this, &TDaliCfgFormOld::EraseLostLampsBtnClick);
    changes->addStretch(1);
    page->addLayout(changes);

    // The panel belongs to no layout of the page, because PlaceShortPanel moves it freely over the
    // lists in tsGroup coordinates.
    ShortPanel = new QWidget(tsGroup);
    ShortPanel->setObjectName("ShortPanel");
    auto* onOff = new QHBoxLayout(ShortPanel);
    onOff->setContentsMargins(0, 0, 0, 0);
    onOff->setSpacing(1);
    for (auto [button, name] : {std::pair{&LampOnBtn, "LampOnBtn"}, std::pair{&LampOffBtn, "LampOffBtn"}}) {
        *button = new QPushButton(ShortPanel);
        (*button)->setObjectName(name);
        (*button)->setAutoDefault(false);
        (*button)->installEventFilter(this);
        QPushButton* b = *button;
        connect(b, &QPushButton::clicked, this, [this, b] { ShortBtnClick(ControlTag(b)); });
        onOff->addWidget(b);
    }
    ShortPanel->hide();
}

// Besides the texts it sets which channels and which add and remove buttons are visible, from the
// family byte of the ID, ChannelDA and Online. An ID of 0x00380012 gives the family byte 0x38, so
// its channels 3 and 4 need an address to be shown.
void TDaliCfgFormOld::FillGroupTexts() {
    const LanguageDocument* lng = Lng();
    const auto T = [lng](const char* key) { return Q(LngText(lng, key)); };
    static const char* const kChannelKeys[] = {"Base/Config/Channel1", "Base/Config/Channel2", "Base/Config/Channel3",
                                               "Base/Config/Channel4"};
    for (int32_t c = 0; c < kDaliOldChannels; ++c) {
        const size_t i = static_cast<size_t>(c);
        // A channel without a name shows no dangling dash.
        const std::string name = channelNames_[i].empty() ? std::string() : " - " + channelNames_[i];
        GroupLabels[i]->setText(Q(LngText(lng, kChannelKeys[c]) + DaliOldChannelGroupSuffix(ChannelDA[i]) + name));
        AddButtons[i]->setToolTip(T("DALIConfig/SetGroupHint"));
        RemoveButtons[i]->setToolTip(T("DALIConfig/ClrGroupHint"));
        // Channels 1 and 2 always stand; 3 and 4 of the two-channel family only with an address.
        const bool shown = c < 2 || ((Prvek->ID >> 16) & 0xFF) != kFamilyTwoChannels || ChannelDA[i] != 0;
        GroupLabels[i]->parentWidget()->setVisible(shown);
        AddButtons[i]->setVisible(Online);
        RemoveButtons[i]->setVisible(Online);
    }
    GroupLabels[kDaliOldUnassignedList]->setText(T("DALIConfig/LampGroupFree"));
    WritechangesBtn->setText(T("DALIConfig/WriteGroupChangesBtn"));
    WritechangesBtn->setToolTip(T("DALIConfig/WriteGroupChangesHint"));
    EraseChangesBtn->setText(T("DALIConfig/DiscardGroupChangesBtn"));
    EraseChangesBtn->setToolTip(T("DALIConfig/DiscardGroupChangesHint"));
    EraseLostLampsBtn->setText(T("DALIConfig/RemoveLampsBtn"));
    EraseLostLampsBtn->setToolTip(T("DALIConfig/RemoveLampsHint"));
    LampOnBtn->setText(T("DALIConfig/LampOnBtn"));
    LampOnBtn->setToolTip(T("DALIConfig/LampOnHint"));
    LampOffBtn->setText(T("DALIConfig/LampOffBtn"));
    LampOffBtn->setToolTip(T("DALIConfig/LampOffHint"));
}

// The common refresh after the lamp records change. The tree is rebuilt from the same records,
// which also refills the parameter grid for a valid node.
void TDaliCfgFormOld::UpdateGroupLists() {
    for (int32_t i = 0; i < kLists; ++i)
        SyncList(*GroupLists[static_cast<size_t>(i)], DaliOldGroupListItems(engine_->Lamps, ChannelDA, i));
    UpdateLampTree();
    if (shown_) UpdateButtons();
}

// Pressing ON or OFF can take the focus from the list; lastList_ then still tells which list the
// lamp was chosen in.
int32_t TDaliCfgFormOld::ActiveList() const {
    for (int32_t i = 0; i < kLists; ++i)
        if (GroupLists[static_cast<size_t>(i)]->hasFocus()) return i;
    return lastList_;
}

// Takes the -1 of ActiveList as well. The current item of a Qt list need not be selected, so both
// are checked.
int32_t TDaliCfgFormOld::SelectedLampOf(int32_t list) const {
    if (list < 0 || list >= kLists) return -1;
    const QListWidgetItem* item = GroupLists[static_cast<size_t>(list)]->currentItem();
    return item && item->isSelected() ? LampOf(item) : -1;
}

// Sets tags and enabled states first and places the ON/OFF panel afterwards, so the add and remove
// buttons are up to date even when the panel stays hidden.
void TDaliCfgFormOld::PlaceShortPanel(bool allowed) {
    const int32_t list = ActiveList();
    const int32_t lamp = SelectedLampOf(list);
    for (int32_t c = 0; c < kDaliOldChannels; ++c) {
        const size_t i = static_cast<size_t>(c);
        const int32_t group = DaliOldChannelGroup(ChannelDA[i]);
        // A lamp can be added only from the unassigned list and removed only from the list of its
        // own channel. With a lamp selected in list 2, RemoveButtons[2] is the only one of these
        // buttons that can be enabled.
        const bool add = allowed && lamp >= 0 && group >= 0 && list == kDaliOldUnassignedList;
        const bool remove = allowed && lamp >= 0 && group >= 0 && list == c;
        // Tag 0 means no action; ShortBtnClick returns on it.
        SetControlTag(AddButtons[i], add ? DaliOldAddTag(lamp, group) : 0);
        SetControlTag(RemoveButtons[i], remove ? DaliOldRemoveTag(lamp, group) : 0);
        AddButtons[i]->setEnabled(add);
        RemoveButtons[i]->setEnabled(remove);
    }
    // Hiding the panel while one of its buttons has the focus would push the focus elsewhere, so
    // it then stays.
    const bool keep = LampOnBtn->hasFocus() || LampOffBtn->hasFocus();
    if (!allowed || lamp < 0) {
        if (!keep) ShortPanel->hide();
        return;
    }
    QListWidget* view = GroupLists[static_cast<size_t>(list)];
    const QRect item = view->visualItemRect(view->currentItem());
    // A row scrolled out of the viewport gives the panel nothing to stand beside.
    if (!view->isVisible() || item.isEmpty() || !view->viewport()->rect().intersects(item)) {
        if (!keep) ShortPanel->hide();
        return;
    }
    SetControlTag(LampOnBtn, DaliOldOnTag(lamp));
    SetControlTag(LampOffBtn, DaliOldOffTag(lamp));
    // The size must be settled before the move, which uses the panel's width and height.
    ShortPanel->adjustSize();
    // visualItemRect is in viewport coordinates, while the panel is placed in those of its parent
    // tsGroup.
    const QPoint rightEnd = view->viewport()->mapTo(tsGroup, QPoint(view->viewport()->width(), item.top()));
    // With the right end at x 300 and a panel 80 wide, x becomes 218. An 18 high row and a 22 high
    // panel give an offset of -2, which centres the panel on the row.
    ShortPanel->move(rightEnd.x() - ShortPanel->width() - kShortPanelMargin,
                     rightEnd.y() + (item.height() - ShortPanel->height()) / 2);
    ShortPanel->raise();
    ShortPanel->show();
}

// Shared by the add, remove, ON and OFF buttons: the tag alone carries lamp and action.
void TDaliCfgFormOld::ShortBtnClick(int32_t tag) {
    if (tag == 0) return;
    DaliOldShortButton(*engine_, tag);
    UpdateGroupLists();
}

// Unlike the two handlers below, this one refreshes only the buttons, not the lists.
void TDaliCfgFormOld::WritechangesBtnClick() {
    engine_->WriteChanges();
    UpdateButtons();
}

void TDaliCfgFormOld::EraseChangesBtnClick() {
    engine_->DiscardChanges();
    UpdateGroupLists();
}

void TDaliCfgFormOld::EraseLostLampsBtnClick() {
    engine_->EraseLostLamps();
    UpdateGroupLists();
}

// Renames the selected lamp in the engine's record. Cancelling the prompt leaves the name alone,
// while an answer of blanks is trimmed to an empty name.
void TDaliCfgFormOld::GroupXListDblClick(int32_t list) {
    const int32_t n = SelectedLampOf(list);
    TDaliOldLamp* lamp = engine_->Lamp(n);
    // Records from kDaliLampGroup0 on stand for groups, not for single lamps.
    if (!lamp || n >= kDaliLampGroup0) return;
    const LanguageDocument* lng = Lng();
    bool ok = false;
    const QString name = AskText(Q(LngText(lng, "DALIConfig/LampNo") + " " + std::to_string(n)),
                                 Q(LngText(lng, "DALIConfig/NewLampName")), Q(lamp->Name), ok);
    if (!ok) return;
    lamp->Name = name.trimmed().toStdString();
    UpdateGroupLists();
}

void TDaliCfgFormOld::GroupXLabelDblClick() {
    // A developer aid: test records over lamps 0..32, which OK would store over the real ones.
    if (!DbgFcnOn()) return;
    engine_->FillTestRecords();
    UpdateGroupLists();
}
