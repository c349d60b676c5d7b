/*
 * Lets the user pick a device template and creates one to ten virtual devices from it in the
 * project. BuildList fetches the rows that pass the group, text, class and factory filters and
 * puts each into a text list and an icon list; the two selections follow each other and meet in
 * Select, which sets selInit, the row that creation works from. RunUpdate silences the selection
 * handlers while the lists are rebuilt. One timer delays the text filter, another holds the create
 * button back after use. With debug functions on, a double click reveals extra filters and
 * details.
 */
#include "gui/main/virtual_device_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/app/device_image_catalogue.h"
#include "core/app/init_element.h"
#include "core/model/element_class_type.h"
#include "core/model/language.h"
#include "core/model/mode_flags.h"
#include "core/model/name_slot.h"
#include "core/model/program_context.h"
#include "core/workspace/virtual_device_create.h"
#include "gui/app/device_image_bitmaps.h"
#include "gui/common/label_slot_edit.h"

namespace {

constexpr int kFilterDelayMs = 200;
constexpr int kCreatePauseMs = 1000;
constexpr int kInfoHeight = 114;
constexpr int kMaxCount = 10;

QString Lng(const char* key) { return QString::fromStdString(LngText(nullptr, key)); }

// Entry texts break lines with a carriage return.
QString EntryText(const TTOLKInitElement& row, bool debugID) {
    return QString::fromStdString(VirtualDeviceEntryText(row, debugID)).replace('\r', '\n');
}

// Items carry the address of their row as an integer and do not own it, so the rows have to
// outlive the lists' contents. No item gives null.
TTOLKInitElement* RowOf(const QListWidgetItem* item) {
    return item ? reinterpret_cast<TTOLKInitElement*>(item->data(Qt::UserRole).value<quintptr>()) : nullptr;
}

// Finds a row by address, since the icon list is sorted and the same row may stand at another
// index in each list. Null if it is not listed.
QListWidgetItem* ItemOf(QListWidget* list, const TTOLKInitElement* row) {
    for (int i = 0; i < list->count(); ++i)
        if (RowOf(list->item(i)) == row) return list->item(i);
    return nullptr;
}

}  // namespace

TVirtualDeviceForm::TVirtualDeviceForm(QWidget* owner, TDeviceImageBitmaps* bitmaps) : QDialog(owner), bitmaps_(bitmaps) {
    // A caller's bitmaps are only borrowed and must outlive the form; without them the form makes
    // its own set and frees it through ownBitmaps_.
    if (!bitmaps_) {
        ownBitmaps_ = std::make_unique<TDeviceImageBitmaps>();
        bitmaps_ = ownBitmaps_.get();
    }
    setObjectName("VirtualDeviceForm");
    setWindowTitle(Lng("VirtualDevice/Title"));
    resize(1000, 640);

    // Left column: the group buttons, the filter and the text list.
    auto* left = new QVBoxLayout;
    groupButtons = new QButtonGroup(this);
    groupButtons->setExclusive(true);
    static const char* const kGroupKeys[] = {"VirtualDevice/DTGroup0", "VirtualDevice/DTGroup1", "VirtualDevice/DTGroup2",
                                             "VirtualDevice/DTGroup3", "VirtualDevice/DTGroup4", "VirtualDevice/DTGroup5",
                                             "VirtualDevice/DTGroup6", "VirtualDevice/DTGroup7"};
    static const char* const kGroupHints[] = {
        "VirtualDevice/DTGroup0Hint", "VirtualDevice/DTGroup1Hint", "VirtualDevice/DTGroup2Hint",
        "VirtualDevice/DTGroup3Hint", "VirtualDevice/DTGroup4Hint", "VirtualDevice/DTGroup5Hint",
        "VirtualDevice/DTGroup6Hint", "VirtualDevice/DTGroup7Hint"};
    // The button's id is its group mask, so idClicked delivers the new filter value directly.
    auto addGroupButton = [&](const QString& name, const QString& text, const QString& hint, int bits) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(name);
        button->setToolTip(hint);
        button->setCheckable(true);
        groupButtons->addButton(button, bits);
        left->addWidget(button);
    };
    // Button 0 gets mask 1, button 3 gets 8 and button 7 gets 128; together they make 255, the id
    // of the button for all groups.
    for (int i = 0; i < 8; ++i)
        addGroupButton(QStringLiteral("gr%1").arg(i), Lng(kGroupKeys[i]), Lng(kGroupHints[i]), 1 << i);
    addGroupButton("grAll", Lng("VirtualDevice/DTGroupAll"), Lng("VirtualDevice/DTGroupAllHint"), 255);
    // Matches the 255 that FormShow puts into deviceTypeFilter. Checking in code does not emit
    // idClicked, so no list is built this early.
    groupButtons->button(255)->setChecked(true);
    connect(groupButtons, &QButtonGroup::idClicked, this, [this](int bits) { TypeNameGrAllBtnClick(bits); });

    TypeNameFiltrEdit = new QLineEdit(this);
    TypeNameFiltrEdit->setObjectName("TypeNameFiltrEdit");
    TypeNameFiltrEdit->setToolTip(Lng("VirtualDevice/FilterHint"));
    TypeNameFiltrEdit->setClearButtonEnabled(true);
    left->addWidget(TypeNameFiltrEdit);
    DeviceListbox = new QListWidget(this);
    DeviceListbox->setObjectName("DeviceListbox");
    DeviceListbox->setMinimumWidth(220);
    left->addWidget(DeviceListbox, 1);

    // Main area: the top label and the icon list.
    auto* main = new QVBoxLayout;
    TopPanel = new QLabel(Lng("VirtualDevice/SelectDeviceType"), this);
    TopPanel->setObjectName("TopPanel");
    main->addWidget(TopPanel);
    DeviceListView = new QListWidget(this);
    DeviceListView->setObjectName("DeviceListView");
    DeviceListView->setViewMode(QListView::IconMode);
    ShowPictureRoom(true);
    DeviceListView->setResizeMode(QListView::Adjust);
    DeviceListView->setMovement(QListView::Static);
    DeviceListView->setWordWrap(true);
    // Sorting by text makes positions here differ from DeviceListbox, so the lists are matched by
    // row and not by index.
    DeviceListView->setSortingEnabled(true);
    main->addWidget(DeviceListView, 1);

    // Debug extras: information group, class filter, factory box and the OK/Cancel panel.
    InfoGroup = new QGroupBox(this);
    InfoGroup->setObjectName("InfoGroup");
    InfoGroup->setFixedHeight(kInfoHeight);
    auto* infoLayout = new QHBoxLayout(InfoGroup);
    InfoMemo = new QPlainTextEdit(InfoGroup);
    InfoMemo->setReadOnly(true);
    InfoMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    infoLayout->addWidget(InfoMemo, 1);
    auto* sourceButton = new QPushButton(QStringLiteral("CodeStr"), InfoGroup);
    sourceButton->setObjectName("Button1");
    infoLayout->addWidget(sourceButton);
    connect(sourceButton, &QPushButton::clicked, this, [this] { Button1Click(); });
    main->addWidget(InfoGroup);
    auto* debugRow = new QHBoxLayout;
    DeviceClassTypeCombo = new QComboBox(this);
    DeviceClassTypeCombo->setObjectName("DeviceClassTypeCombo");
    // Entries are added in number order, so the combo's index is the class type number that
    // BuildList passes on.
    for (int ect = 0; ect < kElementClassTypeCount; ++ect)
        DeviceClassTypeCombo->addItem(QString::number(ect) + " - " +
                                      QString::fromStdString(TTOLKInitElement::ElementClassTypeToStr(ect, false)));
    FactoryBox = new QCheckBox(QStringLiteral("Show only factory templates"), this);
    FactoryBox->setObjectName("FactoryBox");
    FactoryBox->setChecked(true);
    // activated and clicked come from user actions only, so setting these controls in code does
    // not rebuild the lists.
    connect(DeviceClassTypeCombo, &QComboBox::activated, this, [this] { DeviceClassTypeComboClick(); });
    connect(FactoryBox, &QCheckBox::clicked, this, [this] { DeviceClassTypeComboClick(); });
    debugRow->addWidget(DeviceClassTypeCombo);
    debugRow->addWidget(FactoryBox);
    debugRow->addStretch(1);
    BtnsPanel = new QWidget(this);
    BtnsPanel->setObjectName("BtnsPanel");
    auto* okCancel = new QHBoxLayout(BtnsPanel);
    okCancel->setContentsMargins(0, 0, 0, 0);
    auto* okButton = new QPushButton(Lng("Buttons/OK"), BtnsPanel);
    auto* cancelButton = new QPushButton(Lng("Buttons/Cancel"), BtnsPanel);
    okCancel->addWidget(okButton);
    okCancel->addWidget(cancelButton);
    // OK only closes the dialog as accepted; it creates nothing, which is left to DeviceAddBtn.
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    debugRow->addWidget(BtnsPanel);
    main->addLayout(debugRow);

    // Bottom row: name, count, create and close.
    auto* bottom = new QHBoxLayout;
    auto* nameLabel = new QLabel(Lng("VirtualDevice/PresetDeviceName"), this);
    DeviceNameEdit = new QLineEdit(this);
    DeviceNameEdit->setObjectName("DeviceNameEdit");
    // The name becomes the label of every device made; a new device's slot has no placement.
    LimitLabelEdit(*DeviceNameEdit, kLabelRoom);
    DeviceNameEdit->setToolTip(Lng("VirtualDevice/PresetDeviceNameHint"));
    nameLabel->setBuddy(DeviceNameEdit);
    DeviceCountCombo = new QComboBox(this);
    DeviceCountCombo->setObjectName("DeviceCountCombo");
    DeviceCountCombo->setToolTip(Lng("VirtualDevice/CreateCountHint"));
    // Entry n stands at index n - 1, so creation adds 1 to the index.
    for (int n = 1; n <= kMaxCount; ++n) DeviceCountCombo->addItem(QStringLiteral("%1 x").arg(n));
    DeviceAddBtn = new QPushButton(Lng("VirtualDevice/CreateBtn"), this);
    DeviceAddBtn->setObjectName("DeviceAddBtn");
    DeviceAddBtn->setToolTip(Lng("VirtualDevice/CreateBtnHint"));
    CloseBtn = new QPushButton(Lng("Buttons/Close"), this);
    CloseBtn->setObjectName("CloseBtn");
    CloseBtn->setToolTip(Lng("VirtualDevice/CloseBtnHint"));
    bottom->addWidget(nameLabel);
    bottom->addWidget(DeviceNameEdit, 1);
    bottom->addWidget(DeviceCountCombo);
    bottom->addWidget(DeviceAddBtn);
    bottom->addWidget(CloseBtn);
    connect(DeviceAddBtn, &QPushButton::clicked, this, [this] { DeviceAddBtnClick(); });
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);

    ResultLabel = new QLabel(this);
    ResultLabel->setObjectName("ResultLabel");
    ResultLabel->setWordWrap(true);
    // Selectable, so that the result text can be copied.
    ResultLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(main, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addWidget(ResultLabel);
    layout->addLayout(bottom);

    TypeNameTimer = new QTimer(this);
    TypeNameTimer->setSingleShot(true);
    TypeNameTimer->setInterval(kFilterDelayMs);
    connect(TypeNameTimer, &QTimer::timeout, this, [this] { TypeNameTimerTimer(); });
    AddBtnTimer = new QTimer(this);
    AddBtnTimer->setSingleShot(true);
    AddBtnTimer->setInterval(kCreatePauseMs);
    // The filters stay usable during the pause and may have left no row selected, so the button
    // comes back only if there is one. The count returns to one device.
    connect(AddBtnTimer, &QTimer::timeout, this, [this] {
        DeviceAddBtn->setEnabled(selInit != nullptr);
        DeviceCountCombo->setCurrentIndex(0);
    });
    connect(TypeNameFiltrEdit, &QLineEdit::textChanged, this, [this] { TypeNameFiltrEditChange(); });
    connect(DeviceListbox, &QListWidget::currentItemChanged, this, [this] { DeviceListboxClick(); });
    connect(DeviceListView, &QListWidget::currentItemChanged, this, [this] { DeviceListViewSelectItem(); });
    // Neither a label nor a plain widget has a double-click signal, so both are watched through
    // eventFilter. The buttons' panel starts hidden, which leaves the top label as the way to open
    // the extras; either one closes them.
    TopPanel->installEventFilter(this);
    BtnsPanel->installEventFilter(this);

    // These four are shown and hidden together, so DebugShown can ask InfoGroup alone.
    for (QWidget* w : {static_cast<QWidget*>(InfoGroup), static_cast<QWidget*>(DeviceClassTypeCombo),
                       static_cast<QWidget*>(FactoryBox), BtnsPanel})
        w->setVisible(false);
}

TVirtualDeviceForm::~TVirtualDeviceForm() = default;

void TVirtualDeviceForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Qt sends a show event each time the dialog is shown again; only the first one fills it, so
    // filter and selection survive hiding.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

bool TVirtualDeviceForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick && (watched == TopPanel || watched == BtnsPanel)) BtnsPanelDblClick();
    // The event is passed on in any case, so the widgets still handle it themselves.
    return QDialog::eventFilter(watched, event);
}

// isHidden tells whether the group itself was hidden; isVisible would also be false while the
// whole window is not yet on screen.
bool TVirtualDeviceForm::DebugShown() const { return !InfoGroup->isHidden(); }

void TVirtualDeviceForm::FormShow() {
    deviceTypeFilter = 255;
    // Comes before BuildList, which looks up a device image for each row it lists.
    InitDeviceImages(true);
    BuildList();
    TypeNameFiltrEdit->setFocus();
    ReadFilter();
}

// The one filter text supplies the type filter, the preset name and the real ID used at creation.
// Reading it puts the preset into the name field, replacing a name typed there.
void TVirtualDeviceForm::ReadFilter() {
    filter.Read(TypeNameFiltrEdit->text().toStdString());
    DeviceNameEdit->setText(QString::fromStdString(filter.devicePresetNameStr));
}

// Each keystroke restarts the single-shot timer, so the lists are rebuilt once, 200 ms after the
// last change.
void TVirtualDeviceForm::TypeNameFiltrEditChange() { TypeNameTimer->start(); }

void TVirtualDeviceForm::TypeNameTimerTimer() {
    if (RunUpdate) return;
    TypeNameTimer->stop();
    ReadFilter();
    BuildList();
}

void TVirtualDeviceForm::TypeNameGrAllBtnClick(int32_t groupBits) {
    deviceTypeFilter = groupBits;
    BuildList();
}

void TVirtualDeviceForm::DeviceClassTypeComboClick() { BuildList(); }

void TVirtualDeviceForm::BuildList() {
    // Guards against re-entry; the same flag makes both selection handlers ignore the current-item
    // changes that clearing and filling cause.
    if (RunUpdate) return;
    RunUpdate = true;
    DeviceListbox->clear();
    DeviceListView->clear();
    // Select ignores a row equal to selInit. Clearing it first lets the same row be selected anew
    // after the rebuild, and leaves nothing to create from if the lists end up empty.
    selInit = nullptr;
    TVirtualDeviceOffer offer;
    // A combo without a selection has index -1, which is passed on as 0.
    offer.classFilter = DeviceClassTypeCombo->currentIndex() > 0 ? DeviceClassTypeCombo->currentIndex() : 0;
    offer.factoryOnly = FactoryBox->isChecked();
    offer.groupFilter = deviceTypeFilter;
    offer.typeFilter = filter.deviceTypeFilterStr;
    const bool debugID = DebugShown();
    const std::vector<QPixmap>& icons = bitmaps_->GetImgList128();
    bool anyPicture = false;
    for (TTOLKInitElement* row : OfferedVirtualRows(offer)) {
        const QString text = EntryText(*row, debugID);
        const QVariant data = QVariant::fromValue(reinterpret_cast<quintptr>(row));
        auto* entry = new QListWidgetItem(text, DeviceListbox);
        entry->setData(Qt::UserRole, data);
        // Only the ID bits inside the row's mask take part in the search: 0x1234 with mask 0xFF00
        // looks for 0x1200. If nothing is found, the image for 0, 0 is tried; if that is absent
        // too, the index stays -1 and the tile shows just its text.
        TTOLKDeviceImage* picture = SearchDeviceImage(row->IDbits & row->IDMask, static_cast<int32_t>(row->VarVerBuild));
        if (!picture) picture = SearchDeviceImage(0, 0);
        const int32_t index = picture ? bitmaps_->GetImg128index(*picture, false) : -1;
        auto* icon = new QListWidgetItem(text);
        icon->setData(Qt::UserRole, data);
        if (index >= 0 && index < static_cast<int32_t>(icons.size())) {
            icon->setIcon(QIcon(icons[static_cast<size_t>(index)]));
            anyPicture = true;
        }
        DeviceListView->addItem(icon);
    }
    ShowPictureRoom(anyPicture);
    // Must be reset before the first row is made current, or DeviceListboxClick would ignore that
    // signal and nothing would be selected.
    RunUpdate = false;
    if (DeviceListbox->count() > 0) {
        DeviceListbox->setCurrentRow(0);
    } else {
        // With no row to select, Select does not run, so the controls it would set are switched
        // off or cleared here.
        DeviceAddBtn->setEnabled(false);
        DeviceCountCombo->setEnabled(false);
        InfoMemo->clear();
    }
}

void TVirtualDeviceForm::ShowPictureRoom(bool pictures) {
    // Without any device picture the tiles are their names alone, with no empty square above.
    const int side = pictures ? TDeviceImageBitmaps::kIconSize : 0;
    DeviceListView->setIconSize(QSize(side, side));
    // The width is the same in both cases; without pictures only the height shrinks, to 64 pixels
    // for the name.
    DeviceListView->setGridSize(QSize(TDeviceImageBitmaps::kIconSize + 48, side + 64));
}

// Making the icon current runs DeviceListViewSelectItem at once. That finds this entry already
// current, so the signals do not bounce back, and it calls Select; the call below then returns
// early because the row is already selInit.
void TVirtualDeviceForm::DeviceListboxClick() {
    if (RunUpdate) return;
    TTOLKInitElement* row = RowOf(DeviceListbox->currentItem());
    if (QListWidgetItem* icon = ItemOf(DeviceListView, row); icon && DeviceListView->currentItem() != icon)
        DeviceListView->setCurrentItem(icon);
    Select(row);
}

// The mirror of DeviceListboxClick, with the same check that stops the two lists from setting each
// other without end.
void TVirtualDeviceForm::DeviceListViewSelectItem() {
    if (RunUpdate) return;
    TTOLKInitElement* row = RowOf(DeviceListView->currentItem());
    if (QListWidgetItem* entry = ItemOf(DeviceListbox, row); entry && DeviceListbox->currentItem() != entry)
        DeviceListbox->setCurrentItem(entry);
    Select(row);
}

// A null row changes nothing, so losing the current item keeps the last selection. A new row puts
// the filter's preset back into the name field, replacing what was typed for the previous one.
void TVirtualDeviceForm::Select(TTOLKInitElement* row) {
    if (!row || row == selInit) return;
    selInit = row;
    DeviceNameEdit->setText(QString::fromStdString(filter.devicePresetNameStr));
    // During the pause after a creation the button stays off; the timer switches it on when it
    // runs out.
    DeviceAddBtn->setEnabled(!AddBtnTimer->isActive());
    DeviceCountCombo->setEnabled(true);
    InfoGroup->setTitle(QString::fromStdString(InitRowInfoCaption(*row)));
    QStringList lines;
    for (const std::string& line : InitRowMemoLines(*row)) lines << QString::fromStdString(line);
    InfoMemo->setPlainText(lines.join('\n'));
}

void TVirtualDeviceForm::DeviceAddBtnClick() {
    // The enabled check also turns away calls during the pause that do not come from a click.
    if (!selInit || !DeviceAddBtn->isEnabled()) return;
    DeviceAddBtn->setEnabled(false);
    TTOLKElements* project = Ctx().deviceServicesPort().ProjectElements();
    // Without a project nothing is created, but the pause still runs, since its end is what
    // enables the button again.
    if (project) {
        std::string name = DeviceNameEdit->text().toStdString();
        filter.OfferRealIDAgain();
        // Index 3, shown as "4 x", asks for four devices. The count is worked out before the call,
        // so the callback can lower the combo by one at a time, not below the first entry, without
        // changing how many are made.
        const std::vector<TTOLKElement*> made = CreateVirtualDevices(
            *selInit, DeviceCountCombo->currentIndex() + 1, filter.deviceRealIDfromFilter, name, *project,
            [this] { DeviceCountCombo->setCurrentIndex(std::max(0, DeviceCountCombo->currentIndex() - 1)); });
        // name is the same variable that was passed to the creation, so a change made to it there
        // appears in the field.
        DeviceNameEdit->setText(QString::fromStdString(name));
        // Remembers the last device of the batch; if none was made, the earlier ID stays.
        if (!made.empty()) LastCreatedID = made.back()->ID;
        // The window covers the trees: it says itself what it made.
        ResultLabel->setText(QString::fromStdString(VirtualDevicesCreatedText(made, ShownInProjectTree)));
    }
    // A pause against double presses, without blocking the window.
    AddBtnTimer->start();
}

void TVirtualDeviceForm::BtnsPanelDblClick() {
    // Without debug functions a double click does nothing, even if the extras are already shown.
    if (!DbgFcnOn()) return;
    const bool show = !DebugShown();
    for (QWidget* w : {static_cast<QWidget*>(InfoGroup), static_cast<QWidget*>(DeviceClassTypeCombo),
                       static_cast<QWidget*>(FactoryBox), BtnsPanel})
        w->setVisible(show);
    BuildList();  // with or without the ID lines
}

// Asks for a prefix, offering the type name in braces, such as "{%D Dimmer}" for a type named
// Dimmer. The second input box only displays the resulting code string so that it can be copied;
// what is typed there is dropped. Cancelling the first box ends it.
void TVirtualDeviceForm::Button1Click() {
    if (!selInit) return;
    bool ok = false;
    const QString prefix = QInputDialog::getText(
        this, QStringLiteral("Prefix"), QStringLiteral("Zadej prefix makro ... {%D Typename}"), QLineEdit::Normal,
        QString::fromStdString("{%D " + selInit->GetTypeNameStr() + "}"), &ok);
    if (!ok) return;
    QInputDialog::getText(this, QStringLiteral("Nova sablona"), QStringLiteral("CodeStr="), QLineEdit::Normal,
                          QString::fromStdString(selInit->GetCodeStr(prefix.toStdString(), true)));
}
