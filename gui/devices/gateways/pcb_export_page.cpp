/*
 * Turns the gateway's register image into a table that can be viewed in a grid, read as text and
 * saved. MBExportConfig holds the settings: the handlers change it, ShowMBExportConfig copies it
 * back into the widgets and ClearMBExportOutput drops the outdated table. busy_ keeps the signals
 * raised by that copying from being taken for the user's edits. The page is set up on its first
 * PageShown in each showing of the dialog. Generating fills the grid, the memo and lines_, and
 * saving works from lines_ alone.
 */
#include "gui/devices/gateways/pcb_export_page.h"

#include <QAction>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/devices/gateways/element_pcb.h"
#include "core/devices/gateways/gatix_element.h"
#include "core/devices/gateways/gatix_mb_export_table.h"
#include "core/devices/gateways/gatix_stored_config.h"
#include "core/model/language.h"
#include "gui/common/grid_columns.h"
#include "gui/common/named_widgets.h"
#include "gui/common/typed_prompt.h"
#include "gui/devices/gateways/pcb_channel_page.h"
#include "gui/devices/gateways/pcb_keyboard_page.h"
#include "gui/devices/gateways/pcb_object_grid_page.h"
#include "gui/devices/gateways/pcb_setup_form.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }
QString Lng(const char* key) { return Q(LngText(nullptr, key)); }

// Width of the blank grid shown while there is no table; ShowTable sets the real column count.
constexpr int kOutputColumns = 20;

// The part list: bit number and entry key.
struct Entry {
    // The bit position of the entry in Sections or OBJTypes. It is stored as the list item's user
    // data, so the bits do not depend on the order of the list.
    int value;
    const char* key;
};
constexpr Entry kSections[] = {
    {kMBExportSecApp, "Gatix/Config/ExpSheet/MBAppCfg"},
    {kMBExportSecConfig, "Gatix/Config/ExpSheet/MBObjCfg"},
    {kMBExportSecState, "Gatix/Config/ExpSheet/MBObjState"},
    {kMBExportSecAllObjects, "Gatix/Config/ExpSheet/MBAllObj"},
};
// The object-type list: the map's object type and entry key, in list order.
constexpr Entry kTypes[] = {
    {8, "Gatix/Config/KBSheet/Title"},          {9, "Gatix/Config/EPSheet/Title"},
    {1, "Gatix/Config/ModbusSheet/RelayTitle"}, {2, "Gatix/Config/ModbusSheet/RollTitle"},
    {3, "Gatix/Config/ModbusSheet/DimmTitle"},  {4, "Gatix/Config/ModbusSheet/ButtonTitle"},
    {5, "Gatix/Config/ModbusSheet/ContactTitle"}, {6, "Gatix/Config/ModbusSheet/PercentTitle"},
    {7, "Gatix/Config/ModbusSheet/AVTitle"},    {18, "Gatix/Config/ModbusSheet/RDataTitle"},
    {19, "Gatix/Config/TDataSheet/Title"},
};

// The bits of the ticked entries (values 0 .. 30).
int32_t TickedBits(const QListWidget* list) {
    uint32_t bits = 0;
    for (int i = 0; i < list->count(); ++i) {
        const QListWidgetItem* item = list->item(i);
        const int value = item->data(Qt::UserRole).toInt();
        // Ticked relays (1) and dimmers (3) give 2 + 8 = 10. The bits are gathered unsigned, and
        // values outside 0 to 30 are left out, which keeps the sign bit of the result clear.
        if (item->checkState() == Qt::Checked && value >= 0 && value <= 30) bits |= 1u << value;
    }
    return static_cast<int32_t>(bits);
}

// The reverse of TickedBits: 10 ticks the entries with values 1 and 3 and unticks the others.
// Setting a check state can emit itemChanged, so the caller has to hold busy_ meanwhile.
void TickByBits(QListWidget* list, int32_t bits) {
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        const int value = item->data(Qt::UserRole).toInt();
        // The shift binds tighter than the &, so the wanted bit is moved to position 0 and then
        // masked. The range test comes first because shifting by 32 or more is undefined.
        const bool set = value >= 0 && value < 32 && (static_cast<uint32_t>(bits) >> value & 1u) != 0;
        item->setCheckState(set ? Qt::Checked : Qt::Unchecked);
    }
}

}  // namespace

// The order of the steps matters: the panel must exist before the settings and column groups,
// which are its children, and the handlers are connected last because they need the widgets of all
// three builders.
TPCBExportPage::TPCBExportPage(std::shared_ptr<TGatixElementList> objects)
    : TPCBSetupPage(GatixSetupPage::ExportCSV, "Gatix/Config/ExpSheet/Title"), objects_(std::move(objects)) {
    setObjectName("tsExportCSV");
    MBExportPanel = Named(new QWidget(this), "MBExportPanel");
    auto* panel = new QVBoxLayout(MBExportPanel);
    panel->setContentsMargins(0, 0, 0, 0);
    BuildSettings();
    BuildColumns();
    panel->addWidget(MBExportGroup);
    panel->addWidget(MBExportColGroup);
    auto* actions = new QHBoxLayout;
    MBExportGenButton = NamedButton(MBExportPanel, "MBExportGenButton");
    MBExportSaveButton = NamedButton(MBExportPanel, "MBExportSaveButton");
    actions->addWidget(MBExportGenButton);
    actions->addWidget(MBExportSaveButton);
    actions->addStretch(1);
    panel->addLayout(actions);
    panel->addStretch(1);
    // Caps the settings at this width, so that a wide window gives its extra room to the table.
    MBExportPanel->setMaximumWidth(420);
    BuildOutput();

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(MBExportPanel);
    layout->addWidget(MBExportPageControl, 1);
    // Shown once the page is set up.
    MBExportPanel->hide();
    ConnectHandlers();
}

void TPCBExportPage::BuildSettings() {
    MBExportGroup = Named(new QGroupBox(MBExportPanel), "MBExportGroup");
    auto* grid = new QGridLayout(MBExportGroup);
    MBExportPresetLabel = Named(new QLabel(MBExportGroup), "MBExportPresetLabel");
    MBExportPresetCombo = Named(new QComboBox(MBExportGroup), "MBExportPresetCombo");
    // With this policy a right click on the combo shows the actions added to it, here the single
    // one that edits the settings as text.
    MBExportPresetCombo->setContextMenuPolicy(Qt::ActionsContextMenu);
    MBExportPopupEdit = Named(new QAction(MBExportPresetCombo), "MBExportPopupEdit");
    MBExportPresetCombo->addAction(MBExportPopupEdit);
    MBExportPresetLabel->setBuddy(MBExportPresetCombo);
    MBExportFormatLabel = Named(new QLabel(MBExportGroup), "MBExportFormatLabel");
    MBExportFormatCombo = Named(new QComboBox(MBExportGroup), "MBExportFormatCombo");
    MBExportFormatLabel->setBuddy(MBExportFormatCombo);
    MBExportDelimiterLabel = Named(new QLabel(MBExportGroup), "MBExportDelimiterLabel");
    MBExportDelimiterEdit = Named(new QLineEdit(MBExportGroup), "MBExportDelimiterEdit");
    MBExportDelimiterLabel->setBuddy(MBExportDelimiterEdit);
    MBExportSekceLabel = Named(new QLabel(MBExportGroup), "MBExportSekceLabel");
    MBExportSekceList = Named(new QListWidget(MBExportGroup), "MBExportSekceList");
    MBExportSekceLabel->setBuddy(MBExportSekceList);
    MBExportTypeLabel = Named(new QLabel(MBExportGroup), "MBExportTypeLabel");
    MBExportTypeList = Named(new QListWidget(MBExportGroup), "MBExportTypeList");
    MBExportTypeLabel->setBuddy(MBExportTypeList);
    MBExportExtendedButton = NamedButton(MBExportGroup, "MBExportExtendedButton");
    // Matches the column group being visible at first; MBExportExtendedButtonClick swaps the sign
    // whenever it folds or unfolds the group.
    MBExportExtendedButton->setText(QStringLiteral("^"));
    MBExportExtendedButton->setFixedWidth(32);

    grid->addWidget(MBExportPresetLabel, 0, 0);
    grid->addWidget(MBExportPresetCombo, 0, 1, 1, 3);
    grid->addWidget(MBExportFormatLabel, 1, 0);
    grid->addWidget(MBExportFormatCombo, 1, 1);
    grid->addWidget(MBExportDelimiterLabel, 1, 2);
    grid->addWidget(MBExportDelimiterEdit, 1, 3);
    grid->addWidget(MBExportSekceLabel, 2, 0, 1, 4);
    grid->addWidget(MBExportSekceList, 3, 0, 1, 4);
    grid->addWidget(MBExportTypeLabel, 4, 0, 1, 4);
    grid->addWidget(MBExportTypeList, 5, 0, 1, 4);
    grid->addWidget(MBExportExtendedButton, 6, 3, Qt::AlignRight);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
}

void TPCBExportPage::BuildColumns() {
    MBExportColGroup = Named(new QGroupBox(MBExportPanel), "MBExportColGroup");
    auto* row = new QHBoxLayout(MBExportColGroup);
    MBExportColList = Named(new QListWidget(MBExportColGroup), "MBExportColList");
    MBExportColList->setMinimumHeight(160);
    auto* side = new QVBoxLayout;
    MBExportColAddCombo = Named(new QComboBox(MBExportColGroup), "MBExportColAddCombo");
    MBExportColUpButton = NamedButton(MBExportColGroup, "MBExportColUpButton");
    MBExportColDownButton = NamedButton(MBExportColGroup, "MBExportColDownButton");
    MBExportColDelButton = NamedButton(MBExportColGroup, "MBExportColDelButton");
    side->addWidget(MBExportColAddCombo);
    side->addWidget(MBExportColUpButton);
    side->addWidget(MBExportColDownButton);
    side->addWidget(MBExportColDelButton);
    side->addStretch(1);
    row->addWidget(MBExportColList, 1);
    row->addLayout(side);
}

void TPCBExportPage::BuildOutput() {
    MBExportPageControl = Named(new QTabWidget(this), "MBExportPageControl");
    // The tab pages are made without a parent, as addTab hands them over to the tab widget. Their
    // titles stay empty until InitMBExportPage sets them.
    tsMBExportGrid = Named(new QWidget, "tsMBExportGrid");
    auto* gridPage = new QVBoxLayout(tsMBExportGrid);
    MBExportGrid = Named(new QTableWidget(tsMBExportGrid), "MBExportGrid");
    MBExportGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MBExportGrid->verticalHeader()->hide();
    // Rows as high as a line of text: a register table is long.
    MBExportGrid->verticalHeader()->setDefaultSectionSize(MBExportGrid->fontMetrics().height() + 6);
    gridPage->addWidget(MBExportGrid);
    MBExportPageControl->addTab(tsMBExportGrid, QString());
    tsMBExportMemo = Named(new QWidget, "tsMBExportMemo");
    auto* memoPage = new QVBoxLayout(tsMBExportMemo);
    MBExportMemo = Named(new QPlainTextEdit(tsMBExportMemo), "MBExportMemo");
    MBExportMemo->setReadOnly(true);
    // Without wrapping, one line of the export stays one line on the screen.
    MBExportMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    MBExportMemo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    memoPage->addWidget(MBExportMemo);
    MBExportPageControl->addTab(tsMBExportMemo, QString());
}

// activated and textEdited come from the user alone, but itemChanged and currentRowChanged also
// fire when the code fills the lists. That is why MBExportChange has to test busy_.
void TPCBExportPage::ConnectHandlers() {
    connect(MBExportSekceList, &QListWidget::itemChanged, this, [this] { MBExportChange(); });
    connect(MBExportTypeList, &QListWidget::itemChanged, this, [this] { MBExportChange(); });
    connect(MBExportDelimiterEdit, &QLineEdit::textEdited, this, [this] { MBExportChange(); });
    connect(MBExportFormatCombo, &QComboBox::activated, this, [this] { MBExportChange(); });
    connect(MBExportColList, &QListWidget::currentRowChanged, this, [this] { MBExportColListClick(); });
    // The three buttons share one handler, which tells them apart by the pointer passed along.
    for (QPushButton* button : {MBExportColUpButton, MBExportColDownButton, MBExportColDelButton})
        connect(button, &QPushButton::clicked, this, [this, button] { MBExportColXButtonClick(button); });
    connect(MBExportColAddCombo, &QComboBox::activated, this, [this] { MBExportColXButtonClick(MBExportColAddCombo); });
    connect(MBExportExtendedButton, &QPushButton::clicked, this, [this] { MBExportExtendedButtonClick(); });
    connect(MBExportPopupEdit, &QAction::triggered, this, [this] { MBExportPopupEditClick(); });
    connect(MBExportPresetCombo, &QComboBox::activated, this, [this] { MBExportPresetComboChange(); });
    // A double click on a column title fits that column to its contents.
    connect(MBExportGrid->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this](int column) { MBExportGridDblClick(column); });
    connect(MBExportGenButton, &QPushButton::clicked, this, [this] { MBExportGenButtonClick(); });
    connect(MBExportSaveButton, &QPushButton::clicked, this, [this] { MBExportSaveButtonClick(); });
}

void TPCBExportPage::FormShow(TPCBSetupForm& form) {
    // Set up again on the first showing of the page in each showing of the dialog.
    form_ = &form;
    tag_ = 0;
}

void TPCBExportPage::PageShown(TPCBSetupForm& form) {
    form_ = &form;
    // Coming back to the page during the same showing of the dialog keeps the settings and the
    // table as they were left.
    if (tag_ == kSetUpTag) return;
    tag_ = kSetUpTag;
    InitMBExportPage();
}

// Saving is not touched here, since it writes lines_, which are finished text and no longer depend
// on the register image.
void TPCBExportPage::EnableModbusControls(bool Enable, bool) {
    // The table is built from the register image, which an operation under way is filling.
    MBExportGenButton->setEnabled(Enable);
}

void TPCBExportPage::StoreFields(GatixStoredFields& fields) const {
    // A page not opened in this showing has not loaded its settings, so the field is left alone
    // rather than filled with stale values.
    if (tag_ != kSetUpTag) return;
    fields.ExportPage = GatixStoredFields::Export{MBExportPresetCombo->currentIndex(), MBExportConfigToText(MBExportConfig)};
}

// Fills the choices in the current language. The entries start unticked; ShowMBExportConfig ticks
// them from the config afterwards.
void TPCBExportPage::FillLists() {
    MBExportPresetCombo->clear();
    // Entry 0 stands for the user's own settings, which moves the presets up by one: preset i is
    // entry i + 1 and its parsed settings are in MBExportConfigTemplate[i].
    MBExportPresetCombo->addItem(Lng("Gatix/Config/ExpSheet/MBExpPreset0"));
    for (size_t i = 0; i < MBExportPresets().size(); ++i) {
        MBExportPresetCombo->addItem(Q(MBExportPresets()[i].Name));
        MBExportConfigFromText(MBExportConfigTemplate[i], MBExportPresets()[i].Text);
    }
    MBExportFormatCombo->clear();
    MBExportFormatCombo->addItem(QStringLiteral("CSV"));
    // Generic in its second parameter, because the two entry tables are arrays of different
    // length.
    const auto fill = [](QListWidget* list, const auto& entries) {
        list->clear();
        for (const Entry& entry : entries) {
            auto* item = new QListWidgetItem(Lng(entry.key), list);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setData(Qt::UserRole, entry.value);
            item->setCheckState(Qt::Unchecked);
        }
    };
    fill(MBExportSekceList, kSections);
    fill(MBExportTypeList, kTypes);
    // Both lists show every entry without scrolling.
    for (QListWidget* list : {MBExportSekceList, MBExportTypeList})
        list->setFixedHeight(list->sizeHintForRow(0) * list->count() + 2 * list->frameWidth() + 2);
    MBExportColAddCombo->clear();
    // Entry 0 is a prompt carrying the value 0, which MBExportColXButtonClick ignores; the column
    // types start at 1.
    MBExportColAddCombo->addItem(Lng("Gatix/Config/ExpSheet/MBColTypeAdd"), 0);
    for (int32_t type = 1; type <= kMBExportColTypeMax; ++type) MBExportColAddCombo->addItem(Q(MBExportColTypeText(type)), type);
    MBExportColAddCombo->setCurrentIndex(0);
}

// Sets the texts, fills the lists and loads the stored settings, then shows the panel that the
// constructor hid.
void TPCBExportPage::InitMBExportPage() {
    // While this is raised, filling the lists does not reach MBExportConfig, and the handlers
    // called below skip their own ShowMBExportConfig; one call at the end does it for them.
    ++busy_;
    MBExportGenButton->setText(Lng("Gatix/Config/ExpSheet/GenBtn"));
    MBExportSaveButton->setText(Lng("Gatix/Config/ExpSheet/SaveBtn"));
    MBExportGroup->setTitle(Lng("Gatix/Config/ExpSheet/Settings"));
    MBExportPageControl->setTabText(MBExportPageControl->indexOf(tsMBExportMemo), Lng("Gatix/Config/ExpSheet/FileSheet"));
    MBExportPageControl->setTabText(MBExportPageControl->indexOf(tsMBExportGrid), Lng("Gatix/Config/ExpSheet/GridSheet"));
    MBExportPresetLabel->setText(Lng("Gatix/Config/ExpSheet/Preset"));
    MBExportPopupEdit->setText(Lng("Gatix/Config/ExpSheet/PresetEdit"));
    MBExportPresetCombo->setToolTip(Lng("Gatix/Config/ExpSheet/PresetEdit"));
    MBExportFormatLabel->setText(Lng("Gatix/Config/ExpSheet/FileFormat"));
    MBExportDelimiterLabel->setText(Lng("Gatix/Config/ExpSheet/Delimiter"));
    MBExportSekceLabel->setText(Lng("Gatix/Config/ExpSheet/MBParts"));
    MBExportTypeLabel->setText(Lng("Gatix/Config/ExpSheet/MBObjTypes"));
    MBExportColGroup->setTitle(Lng("Gatix/Config/ExpSheet/MBColSet"));
    MBExportExtendedButton->setToolTip(Lng("Gatix/Config/ExpSheet/MBColSet"));
    MBExportColUpButton->setText(Lng("Gatix/Config/ExpSheet/MBColTypeUp"));
    MBExportColDownButton->setText(Lng("Gatix/Config/ExpSheet/MBColTypeDown"));
    MBExportColDelButton->setText(Lng("Gatix/Config/ExpSheet/MBColTypeCut"));
    FillLists();

    const MBExportStart start = MBExportStoredStart(form_->Prvek->CfgPlus);
    // The stored settings are taken before the preset handler runs. With entry 0 they stay, and
    // with a preset entry the handler replaces them by the preset's template.
    MBExportConfig = start.Config;
    MBExportPresetCombo->setCurrentIndex(start.PresetIndex);
    // The user's own entry changes nothing here: the page still starts without a table.
    ClearMBExportOutput();
    MBExportPresetComboChange();
    MBExportExtendedButtonClick();
    // Has to drop to 0 before the next call, as ShowMBExportConfig returns at once while busy_ is
    // above 0.
    busy_ = 0;
    ShowMBExportConfig();
    MBExportPanel->show();
    MBExportGroup->show();
}

// Copies MBExportConfig into the widgets. selectColumn is the column row to select afterwards; a
// negative value asks to keep the present column selected as far as possible.
void TPCBExportPage::ShowMBExportConfig(int selectColumn) {
    if (busy_ > 0) return;
    ++busy_;
    // A format that the combo does not hold gives index -1 and leaves it without a selection.
    MBExportFormatCombo->setCurrentIndex(MBExportFormatCombo->findText(Q(MBExportConfig.FileFormat)));
    // This also runs after each key typed into the delimiter field, and setText would move the
    // cursor to the end, so an unchanged text is not set again.
    if (MBExportDelimiterEdit->text() != Q(MBExportConfig.Delimiter)) MBExportDelimiterEdit->setText(Q(MBExportConfig.Delimiter));
    TickByBits(MBExportSekceList, MBExportConfig.Sections);
    TickByBits(MBExportTypeList, MBExportConfig.OBJTypes);

    // Row and type are noted before the list is cleared, as the old items are deleted by that.
    const int previousRow = MBExportColList->currentRow();
    const QListWidgetItem* previous = MBExportColList->currentItem();
    const int previousType = previous ? previous->data(Qt::UserRole).toInt() : -1;
    MBExportColList->clear();
    for (const int32_t type : MBExportConfig.ColType) {
        // The first value outside the valid types ends the column list; whatever follows it is not
        // shown.
        if (type < 1 || type > kMBExportColTypeMax) break;
        const int entry = MBExportColAddCombo->findData(type);
        // A type without an entry in the combo would show as its number, for example (7).
        auto* item = new QListWidgetItem(entry >= 0 ? MBExportColAddCombo->itemText(entry) : "(" + QString::number(type) + ")",
                                         MBExportColList);
        item->setData(Qt::UserRole, type);
    }
    int select = selectColumn;
    if (select < 0 && previousType > 0) {
        // The same column when it still holds the type, else the first that does.
        const QListWidgetItem* same = MBExportColList->item(previousRow);
        // If row 2 held type 5 and the new list is 5, 2, 7, row 2 no longer matches, so the search
        // below finds type 5 again in row 0.
        if (same && same->data(Qt::UserRole).toInt() == previousType) select = previousRow;
        for (int i = 0; select < 0 && i < MBExportColList->count(); ++i)
            if (MBExportColList->item(i)->data(Qt::UserRole).toInt() == previousType) select = i;
    }
    // Falls back to the last column when nothing matched or the wanted row is past the end. For an
    // empty list this gives -1, which means no selection.
    if (select < 0 || select >= MBExportColList->count()) select = MBExportColList->count() - 1;
    MBExportColList->setCurrentRow(select);
    busy_ = 0;
    // The buttons depend on the number of columns as well as on the row, so they are set again now
    // that the list is complete.
    MBExportColListClick();
}

// Called whenever the settings change. Emptying lines_ and disabling Save together ensure that a
// table made with older settings cannot be saved.
void TPCBExportPage::ClearMBExportOutput() {
    MBExportMemo->clear();
    MBExportGrid->clear();
    // clear() removes the cells and titles but keeps the grid's size, so the blank size is set
    // explicitly.
    MBExportGrid->setColumnCount(kOutputColumns);
    MBExportGrid->setRowCount(1);
    QStringList blank;
    // Empty titles are needed because Qt shows column numbers where no title is set.
    for (int c = 0; c < kOutputColumns; ++c) blank << QString();
    MBExportGrid->setHorizontalHeaderLabels(blank);
    lines_.clear();
    MBExportSaveButton->setEnabled(false);
}

// Takes the settings over after the user changed one of them. It reads all these widgets again,
// whichever changed; the columns are missing here because their handlers edit MBExportConfig
// directly.
void TPCBExportPage::MBExportChange() {
    if (busy_ > 0) return;
    MBExportConfig.Sections = TickedBits(MBExportSekceList);
    MBExportConfig.OBJTypes = TickedBits(MBExportTypeList);
    MBExportConfig.FileFormat = MBExportFormatCombo->currentText().toStdString();
    MBExportConfig.Delimiter = MBExportDelimiterEdit->text().toStdString();
    // A manual change turns the settings into the user's own. Setting the index in code does not
    // emit activated, so the preset handler does not run.
    MBExportPresetCombo->setCurrentIndex(0);
    ShowMBExportConfig();
    ClearMBExportOutput();
}

void TPCBExportPage::MBExportPresetComboChange() {
    const int entry = MBExportPresetCombo->currentIndex();
    // Entry 0 and a missing selection (-1) keep the present settings; entry 1 loads template 0.
    if (entry < 1 || entry > kMBExportPresetCount) return;
    MBExportConfig = MBExportConfigTemplate[static_cast<size_t>(entry - 1)];
    ShowMBExportConfig();
    ClearMBExportOutput();
}

void TPCBExportPage::MBExportPopupEditClick() {
    const QString title = Lng("Gatix/Config/ExpSheet/PresetEdit");
    const QString prompt = Lng("Gatix/Config/ExpSheet/PresetInput");
    // The typed text is parsed into a copy, so cancelling the prompt leaves MBExportConfig
    // untouched.
    TMBExportConfig config = MBExportConfig;
    if (!AskTypedValue(this, title, prompt, Q(MBExportConfigToText(MBExportConfig)),
                       [&config](const std::string& typed) { return TakeMBExportConfigText(config, typed); }))
        return;
    MBExportConfig = config;
    ShowMBExportConfig();
    ClearMBExportOutput();
}

// Adds, deletes or moves a column, depending on the sender. The helpers change MBExportConfig and
// return the row to select, which ShowMBExportConfig applies after rebuilding the list.
void TPCBExportPage::MBExportColXButtonClick(QObject* sender) {
    const int i = MBExportColList->currentRow();
    int select = -1;
    if (sender == MBExportColAddCombo) {
        const int type = MBExportColAddCombo->currentData().toInt();
        // The type is read before this line puts the combo back on its prompt, which leaves it
        // ready for the next column.
        MBExportColAddCombo->setCurrentIndex(0);
        if (type < 1) return;
        select = MBExportColInsert(MBExportConfig, i, type);
    } else if (sender == MBExportColDelButton) {
        select = MBExportColDelete(MBExportConfig, i);
    } else if (sender == MBExportColUpButton) {
        select = MBExportColUp(MBExportConfig, i);
    } else if (sender == MBExportColDownButton) {
        select = MBExportColDown(MBExportConfig, i);
    }
    // As with the other settings, changing the columns by hand makes this the user's own entry.
    MBExportPresetCombo->setCurrentIndex(0);
    ShowMBExportConfig(select);
    ClearMBExportOutput();
}

void TPCBExportPage::MBExportColListClick() {
    const MBExportColButtons buttons = MBExportColButtonsFor(MBExportColList->count(), MBExportColList->currentRow());
    MBExportColAddCombo->setEnabled(buttons.Add);
    MBExportColUpButton->setEnabled(buttons.Up);
    MBExportColDownButton->setEnabled(buttons.Down);
    MBExportColDelButton->setEnabled(buttons.Del);
}

void TPCBExportPage::MBExportExtendedButtonClick() {
    // Asks for the group's own hidden flag. isVisible() would also be false while the panel around
    // it is hidden, as it is during the first setup, and would give the wrong direction.
    const bool shown = !MBExportColGroup->isHidden();
    MBExportColGroup->setVisible(!shown);
    MBExportExtendedButton->setText(shown ? QStringLiteral("V") : QStringLiteral("^"));
    ShowMBExportConfig();
}

void TPCBExportPage::MBExportGridDblClick(int column) {
    const QTableWidgetItem* header = MBExportGrid->horizontalHeaderItem(column);
    // A column without a title item is fitted with an empty title text.
    AutoSizeGridColumn(MBExportGrid, column, 0, header ? header->text() : QString());
}

// Replaces the grid's contents with the finished table. A row shorter than the header leaves its
// last cells empty.
void TPCBExportPage::ShowTable(const std::vector<std::string>& header, const std::vector<std::vector<std::string>>& rows) {
    MBExportGrid->clear();
    MBExportGrid->setColumnCount(static_cast<int>(header.size()));
    MBExportGrid->setRowCount(static_cast<int>(rows.size()));
    QStringList titles;
    for (const std::string& title : header) titles << Q(title);
    MBExportGrid->setHorizontalHeaderLabels(titles);
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            MBExportGrid->setItem(static_cast<int>(r), static_cast<int>(c), new QTableWidgetItem(Q(rows[r][c])));
    // Every column as wide as its widest text, its title included, so nothing is cut off.
    for (int c = 0; c < MBExportGrid->columnCount(); ++c) MBExportGridDblClick(c);
}

void TPCBExportPage::MBExportGenButtonClick() {
    // The register image must not be read while a running operation is still filling it.
    if (!form_ || form_->Session.Busy()) return;
    // Has to come before the table is built, so that values edited in the grids are in the
    // register image the table is made from.
    form_->GridsToModbusTemp();
    ClearMBExportOutput();

    // Collects what the table is built from. It mostly holds pointers into the form, the session
    // and the pages, so it is meant for this call only and must not be kept.
    GatixMBExportSource source;
    source.Image = form_->Session.ModbusTemp();
    source.Map = &form_->Session.MBConfigMap;
    source.AppVersion = form_->Session.ModbusAppVersion;
    source.Gateway = form_->Prvek;
    source.IPAddressText = form_->ModbusIPAddressEdit->text().toStdString();
    source.Objects = objects_.get();
    for (const TPCBSetupPage* page : form_->Pages()) {
        // The first object grid page supplies the grids; the test on source.Grids keeps a later
        // one from replacing it.
        if (const auto* grids = dynamic_cast<const TPCBObjectGridPage*>(page); grids && !source.Grids) source.Grids = &grids->Grids();
        if (const auto* keys = dynamic_cast<const TPCBKeyboardPage*>(page)) source.Keys = &keys->Keys();
    }
    const GatixMBExportTable table = MBExportBuildTable(MBExportConfig, source);
    // The emulator and data pages show their channels as they fill them themselves.
    for (TPCBSetupPage* page : form_->Pages()) {
        auto* channels = dynamic_cast<TPCBChannelPage*>(page);
        // A channel page is redrawn only when the shared list holds objects of its type.
        if (channels && objects_ && objects_->Count(channels->Channels().Kind().MBType) > 0) channels->RedrawGrid();
    }

    ShowTable(table.Header, table.Rows);
    // The text lines come from the same table as the grid, joined with the chosen delimiter, so
    // both tabs show the same data.
    lines_ = MBExportTableLines(table, MBExportDelimiterText(MBExportConfig));
    QStringList text;
    for (const std::string& line : lines_) text << Q(line);
    MBExportMemo->setPlainText(text.join(QLatin1Char('\n')));
    // lines_ is filled by now; Save stays enabled until the next change of settings clears the
    // output.
    MBExportSaveButton->setEnabled(true);
}

void TPCBExportPage::MBExportSaveButtonClick() {
    // Without lines there is nothing to write; that is the state after each ClearMBExportOutput.
    if (!form_ || lines_.empty()) return;
    // saver_ passes the folder to the lambda, which writes the lines generated last and does not
    // build the table again.
    saver_.Run([this](const std::string& folder) { return MBExportSaveFile(lines_, form_->Prvek->ID, folder); },
               form_->windowTitle().toStdString());
}
