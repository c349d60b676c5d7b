/*
 * Edits the keyboard codes of an element's object 1 in a grid and writes state words to the
 * gateway from a small panel. Changes made in the entry editor go into keys_ at once and from
 * there to the grid; the object itself changes only on Apply or OK. Selecting a row runs through
 * SubChGridSelectCell, which fills the editor and then lets ShowDataPanel decide whether the row
 * has a register to write. The Modbus radio button of the form chooses which column, buttons and
 * panel are offered. FormShow has to run first, because it supplies the form and the keys.
 */
#include "gui/devices/gateways/pcb_keyboard_page.h"

#include <algorithm>
#include <string>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/devices/gateways/element_pcb.h"
#include "core/devices/gateways/gatix_data_panels.h"
#include "core/devices/gateways/gatix_emulator_writes.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/text_helpers.h"
#include "gui/common/named_widgets.h"
#include "gui/common/typed_prompt.h"
#include "gui/devices/gateways/pcb_setup_form.h"

namespace {

constexpr int kKeyboardObject = 1;
// The last column: the grid gets 4 + 1 = 5 columns, matching the five texts Cells returns and the
// five header labels. A new column has to be added in all of these.
constexpr int kAddressColumn = 4;
constexpr int kDescColumn = 3;
// In the order of StateBoxes and of the state's Bits, as one index runs through all three. The
// text also ends the box's object name, such as "EkbdChMDBox8".
constexpr const char* kBoxTexts[] = {"8", "4", "2", "1"};

QString Q(const std::string& text) { return QString::fromStdString(text); }
QString Lng(const char* key) { return Q(LngText(nullptr, key)); }

}  // namespace

TPCBKeyboardPage::TPCBKeyboardPage() : TPCBSetupPage(GatixSetupPage::Keyboard, "Gatix/Config/KBSheet/Title") {
    SubChGrid = new QTableWidget(0, kAddressColumn + 1, this);
    SubChGrid->setObjectName("SubChGrid");
    SubChGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SubChGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    SubChGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    SubChGrid->verticalHeader()->hide();

    SubChGroup = new QGroupBox(this);
    SubChGroup->setObjectName("SubChGroup");
    auto* editor = new QGridLayout(SubChGroup);
    SubChTypeLabel = new QLabel(SubChGroup);
    SubChTypeCombo = new QComboBox(SubChGroup);
    SubChTypeCombo->setObjectName("SubChTypeCombo");
    SubChTypeLabel->setBuddy(SubChTypeCombo);
    SubChPopisLabel = new QLabel(SubChGroup);
    SubChPopisEdit = new QLineEdit(SubChGroup);
    SubChPopisEdit->setObjectName("SubChPopisEdit");
    SubChPopisLabel->setBuddy(SubChPopisEdit);
    editor->addWidget(SubChTypeLabel, 0, 0);
    editor->addWidget(SubChTypeCombo, 0, 1);
    editor->addWidget(SubChPopisLabel, 1, 0);
    editor->addWidget(SubChPopisEdit, 1, 1);
    SubChGroup->setMinimumWidth(260);

    SubChAddButton = NamedButton(this, "SubChAddButton");
    SubChDelButton = NamedButton(this, "SubChDelButton");
    SubChApplyButton = NamedButton(this, "SubChApplyButton");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SubChAddButton);
    buttons->addWidget(SubChDelButton);
    buttons->addStretch(1);
    buttons->addWidget(SubChApplyButton);

    EkbdChMDGroup = new QGroupBox(this);
    EkbdChMDGroup->setObjectName("EkbdChMDGroup");
    auto* data = new QGridLayout(EkbdChMDGroup);
    EkbdChMDReg1Label = new QLabel(EkbdChMDGroup);
    EkbdChMDReg1Label->setObjectName("EkbdChMDReg1Label");
    EkbdChMDReg1Edit = new QLineEdit(EkbdChMDGroup);
    EkbdChMDReg1Edit->setObjectName("EkbdChMDReg1Edit");
    // Five characters hold either "$" with four hex digits or five decimal digits. The validator
    // also lets through an empty text, a lone "$" and 99999, so the write click still has to parse
    // the text and handle a refusal.
    EkbdChMDReg1Edit->setMaxLength(5);
    EkbdChMDReg1Edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("(\\$[0-9A-Fa-f]{0,4}|[0-9]{0,5})")), EkbdChMDReg1Edit));
    EkbdChMDReg1Edit->setFixedWidth(EkbdChMDReg1Edit->fontMetrics().horizontalAdvance(QStringLiteral("$00000000")));
    StateLabel = new QLabel(EkbdChMDGroup);
    auto* boxes = new QHBoxLayout;
    for (size_t i = 0; i < StateBoxes.size(); ++i) {
        StateBoxes[i] = new QCheckBox(QString::fromLatin1(kBoxTexts[i]), EkbdChMDGroup);
        StateBoxes[i]->setObjectName(QStringLiteral("EkbdChMDBox") + kBoxTexts[i]);
        // Each box rebuilds the whole word in the edit, so a word typed by hand is replaced as
        // soon as a box is clicked.
        connect(StateBoxes[i], &QCheckBox::toggled, this, [this] { EkbdChMDChange(); });
        boxes->addWidget(StateBoxes[i]);
    }
    InitBox = new QCheckBox(EkbdChMDGroup);
    InitBox->setObjectName("EkbdChMDInitBox");
    connect(InitBox, &QCheckBox::toggled, this, [this] { EkbdChMDChange(); });
    boxes->addWidget(InitBox);
    boxes->addStretch(1);
    EkbdChMDWriteButton = NamedButton(EkbdChMDGroup, "EkbdChMDWriteButton");
    data->addWidget(StateLabel, 0, 0);
    data->addLayout(boxes, 0, 1);
    data->addWidget(EkbdChMDReg1Label, 1, 0);
    data->addWidget(EkbdChMDReg1Edit, 1, 1, Qt::AlignLeft);
    data->addWidget(EkbdChMDWriteButton, 2, 1, Qt::AlignLeft);
    // Hidden until a row with a register address is selected.
    EkbdChMDGroup->hide();

    auto* right = new QVBoxLayout;
    right->addWidget(SubChGroup);
    right->addWidget(EkbdChMDGroup);
    right->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(SubChGrid, 1);
    top->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);

    connect(SubChGrid, &QTableWidget::currentCellChanged, this, [this](int row) { SubChGridSelectCell(row); });
    // textEdited comes only from the user's typing, so filling the edit for a newly selected row
    // does not write back into the keys.
    connect(SubChPopisEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (editorTag_ < 0) return;
        keys_.SetDesc(static_cast<size_t>(editorTag_), text.toStdString());
        ShowRow(editorTag_);
    });
    // activated likewise reports only the user's choice, not the index set by SubChGridSelectCell.
    connect(SubChTypeCombo, &QComboBox::activated, this, [this](int item) {
        if (editorTag_ < 0 || item < 0) return;
        keys_.SetType(static_cast<size_t>(editorTag_), item);
        ShowRow(editorTag_);
    });
    connect(SubChAddButton, &QPushButton::clicked, this, [this] { SubChAddButtonClick(); });
    connect(SubChDelButton, &QPushButton::clicked, this, [this] { SubChDelButtonClick(); });
    connect(SubChApplyButton, &QPushButton::clicked, this, [this] { SubChApplyButtonClick(); });
    connect(EkbdChMDWriteButton, &QPushButton::clicked, this, [this] { EkbdChMDWriteButtonClick(); });
    // Fills the edit with the word for the unchecked boxes, so it is not empty at the start.
    EkbdChMDChange();
}

// Before FormShow there is no radio button to ask, and the answer is then true.
bool TPCBKeyboardPage::ModbusMode() const { return !form_ || form_->ModbusRadioButton->isChecked(); }

void TPCBKeyboardPage::FormShow(TPCBSetupForm& form) {
    // Set before anything else, because ModbusMode and UpdateKeyboardRows depend on it.
    form_ = &form;
    SubChTypeLabel->setText(Lng("Gatix/Config/KBSheet/KBType"));
    SubChPopisLabel->setText(Lng("Gatix/Config/KBSheet/Desc"));
    SubChAddButton->setText(Lng("Gatix/Config/KBSheet/Add"));
    SubChDelButton->setText(Lng("Gatix/Config/KBSheet/Del"));
    SubChApplyButton->setText(Lng("Gatix/Config/KBSheet/Apply"));
    SubChTypeCombo->clear();
    SubChTypeCombo->addItems({Lng("Gatix/Config/KBSheet/KBType0"), Lng("Gatix/Config/KBSheet/KBType1"),
                              Lng("Gatix/Config/KBSheet/KBType2"), Lng("Gatix/Config/KBSheet/KBType3")});
    EkbdChMDGroup->setTitle(Lng("Gatix/Config/ModbusSheet/ModbusData"));
    StateLabel->setText(Lng("PercEmulator/Sens/P0/State"));
    InitBox->setText(Lng("InitialMessage"));
    EkbdChMDWriteButton->setText(Lng("Gatix/Config/ModbusSheet/ModbusTCPWrite"));
    const QString code = Lng("Gatix/Config/KBSheet/Code");
    SubChGrid->setHorizontalHeaderLabels({code, "#" + code, Lng("Gatix/Config/KBSheet/KBType"),
                                          Lng("Gatix/Config/KBSheet/Desc"), Lng("Gatix/Config/ModbusSheet/GridAddr")});
    // At least the widths the titles need.
    for (const int column : {0, 1, 2, kAddressColumn})
        SubChGrid->setColumnWidth(column, std::max(50, SubChGrid->horizontalHeader()->sectionSizeHint(column)));
    // The description takes the width the other columns leave. Those get at least 50 pixels: a
    // title needing 72 gets 72, one needing 34 gets 50.
    SubChGrid->horizontalHeader()->setSectionResizeMode(kDescColumn, QHeaderView::Stretch);

    // Without object 1 the page reports itself as not available.
    const TTOLKObject* object1 = form.Prvek->ObjectOfIndex(kKeyboardObject);
    available_ = object1 != nullptr;
    // Cleared first so that the list starts from the object alone; the rows the map needs are
    // added by UpdateKeyboardRows below.
    keys_.Rows.clear();
    keys_.FillFromObject(object1);
    ApplyMode();
    // Switching the mode hides or shows the address column and selects the current row again; the
    // list of keys is not rebuilt.
    connect(form.ModbusRadioButton, &QRadioButton::toggled, this, [this] { ApplyMode(); });
    UpdateKeyboardRows();
    if (SubChGrid->rowCount() > 0) SubChGrid->setCurrentCell(0, 0);
}

void TPCBKeyboardPage::AppVariantChanged(TPCBSetupForm&) {
    // The stored variant is taken before the page is shown; the show step builds the rows then.
    if (form_) UpdateKeyboardRows();
}

// Pending edits are stored as if Apply had been pressed.
void TPCBKeyboardPage::OKButtonClick(TPCBSetupForm&) { SubChApplyButtonClick(); }

void TPCBKeyboardPage::EnableModbusControls(bool Enable, bool) { EkbdChMDWriteButton->setEnabled(Enable); }

void TPCBKeyboardPage::ApplyMode() {
    const bool modbus = ModbusMode();
    SubChGrid->setColumnHidden(kAddressColumn, !modbus);
    // The add and delete buttons and the data panel depend on the mode too, so the current row is
    // selected again.
    SubChGridSelectCell(SubChGrid->currentRow());
}

void TPCBKeyboardPage::UpdateKeyboardRows() {
    if (!form_) return;
    // Works on the keys already in the list, so edits not yet applied are not reloaded from the
    // object.
    keys_.UpdateKeyboardRows(form_->Session.MBConfigMap);
    ShowRows();
}

void TPCBKeyboardPage::ShowRows() {
    {
        // Resizing and setting the current cell would otherwise select rows while the grid is half
        // filled. The selection is handled once, after the block.
        const QSignalBlocker blocker(SubChGrid);
        SubChGrid->setRowCount(static_cast<int>(keys_.Rows.size()));
        for (int r = 0; r < SubChGrid->rowCount(); ++r) ShowRow(r);
        // A row is chosen only when there is none, so a refresh keeps the user's place.
        if (SubChGrid->currentRow() < 0 && SubChGrid->rowCount() > 0) SubChGrid->setCurrentCell(0, 0);
    }
    SubChGridSelectCell(SubChGrid->currentRow());
}

void TPCBKeyboardPage::ShowRow(int r) {
    const std::array<std::string, 5> cells = keys_.Cells(static_cast<size_t>(r));
    for (int c = 0; c <= kAddressColumn; ++c) {
        QTableWidgetItem* item = SubChGrid->item(r, c);
        // Cells are created on first use and then reused; the table owns them.
        if (!item) SubChGrid->setItem(r, c, item = new QTableWidgetItem);
        item->setText(Q(cells[static_cast<size_t>(c)]));
    }
}

void TPCBKeyboardPage::SubChGridSelectCell(int ARow) {
    // No row is bound to the editor while it is being filled. The early return below leaves it so,
    // and the edit handlers then change no key.
    editorTag_ = -1;
    const bool modbus = ModbusMode();
    SubChAddButton->setVisible(!modbus);
    // Also covers a grid row beyond the keys, as the two counts can differ for a moment while a
    // change is being shown.
    if (ARow < 0 || ARow >= static_cast<int>(keys_.Rows.size()) || !form_) {
        SubChGroup->hide();
        SubChDelButton->hide();
        ShowDataPanel(-1);
        return;
    }
    const GatixKeyRow& row = keys_.Rows[static_cast<size_t>(ARow)];
    SubChGroup->setTitle(" " + Lng("Gatix/Config/KBSheet/Item") + " " + QString::number(row.Code) + " [#" +
                         Q(IntToHexStrAnsi(static_cast<uint32_t>(row.Code), 4)) + "] ");
    SubChTypeCombo->setCurrentIndex(GatixKeyboardKeys::TypeItem(row.Type));
    SubChPopisEdit->setText(Q(row.Desc));
    // Bound only now that the controls show this row's values; from here on, typing changes this
    // key.
    editorTag_ = ARow;
    SubChGroup->show();
    // Whether a key may be deleted depends on the mode and on the map as well as on the key, so it
    // is asked at each selection.
    SubChDelButton->setVisible(keys_.Deletable(static_cast<size_t>(ARow), modbus, form_->Session.MBConfigMap));
    ShowDataPanel(ARow);
}

void TPCBKeyboardPage::SubChAddButtonClick() {
    const bool modbus = ModbusMode();
    const QString title = Lng("Gatix/Config/KBSheet/AddTitle");
    const QString prompt =
        Lng("Gatix/Config/KBSheet/AddDesc") + " (0-" + QString::number(GatixKeyboardKeys::MaxCode(modbus)) + ")";
    int32_t code = 0;
    // TakeCode judges the typed text and fills code; a cancelled prompt leaves the keys untouched.
    // The mode is the one used for the range in the prompt.
    if (!AskTypedValue(this, title, prompt, QString(), [&code, modbus](const std::string& typed) {
            return GatixKeyboardKeys::TakeCode(typed, modbus, code);
        }))
        return;
    const GatixKeyboardKeys::AddResult added = keys_.Add(code, LngTextDef(nullptr, "Gatix/Config/KBSheet/DefName", ""));
    // The grid is rebuilt only if a key was really added. The row in the result is selected in
    // both cases.
    if (added.added) ShowRows();
    SubChGrid->setCurrentCell(static_cast<int>(added.row), 0);
    // Called directly because setCurrentCell sends no signal when that cell is already current,
    // for example when the new key takes the place of the selected row.
    SubChGridSelectCell(static_cast<int>(added.row));
}

void TPCBKeyboardPage::SubChDelButtonClick() {
    const int r = SubChGrid->currentRow();
    if (r < 0) return;
    // The keys change first and the grid follows. The result is the row to select next, or
    // nothing, which ends in -1 below and hides the editor.
    const std::optional<size_t> next = keys_.Delete(static_cast<size_t>(r));
    {
        // Shrinking the grid can move the current cell by itself; the editor should follow only
        // the row chosen here.
        const QSignalBlocker blocker(SubChGrid);
        SubChGrid->setRowCount(static_cast<int>(keys_.Rows.size()));
        for (int row = 0; row < SubChGrid->rowCount(); ++row) ShowRow(row);
        if (next) SubChGrid->setCurrentCell(static_cast<int>(*next), 0);
    }
    SubChGridSelectCell(next ? static_cast<int>(*next) : -1);
}

void TPCBKeyboardPage::SubChApplyButtonClick() {
    // Writes the whole list into the element, not just the selected key.
    if (form_) keys_.Apply(*form_->Prvek);
}

void TPCBKeyboardPage::ShowDataPanel(int r) {
    const int32_t address =
        r < 0 || !form_ ? -1 : keys_.DataAddress(static_cast<size_t>(r), ModbusMode(), form_->Session.MBConfigMap);
    // Both 0 and -1 mean that there is no register to write, so the panel is hidden.
    if (address <= 0) {
        EkbdChMDGroup->hide();
        return;
    }
    // The label is also the store for the target: the write click reads the address back from this
    // text, so it must remain a plain number.
    EkbdChMDReg1Label->setText(QString::number(address));
    // The word comes from the boxes, not from the gateway. The boxes keep their state from row to
    // row, while a word typed for the previous row is dropped.
    EkbdChMDChange();
    EkbdChMDGroup->show();
}

void TPCBKeyboardPage::EkbdChMDChange() {
    // While the boxes are being set from a written word, their signals must not rebuild the text
    // from a half-updated state.
    if (following_) return;
    GatixEkbdState state;
    for (size_t i = 0; i < StateBoxes.size(); ++i) state.Bits[i] = StateBoxes[i]->isChecked();
    state.Init = InitBox->isChecked();
    EkbdChMDReg1Edit->setText(Q(GatixWordText(GatixEkbdWord(state))));
}

void TPCBKeyboardPage::EkbdChMDWriteButtonClick() {
    if (!form_) return;
    // Parsed before anything changes: a text that gives no word brings the message, and neither
    // the boxes nor the gateway are touched.
    const std::optional<uint16_t> typed = GatixEmulatorEditWord(EkbdChMDReg1Edit->text().toStdString());
    if (!typed) {
        form_->ShowMessage(StrReplace(LngText(nullptr, "Gatix/Config/ModbusSheet/DebugBadNumber"), "%s",
                                      EkbdChMDReg1Edit->text().toStdString(), true));
        return;
    }
    // Disabled before the start so that a second click cannot ask for the same write again.
    EkbdChMDWriteButton->setEnabled(false);
    const int32_t address = EkbdChMDReg1Label->text().toInt();
    const uint16_t word = *typed;
    // Each box that changes sends toggled. With the flag set, EkbdChMDChange returns at once and
    // the edit keeps the text as typed.
    following_ = true;
    const GatixEkbdState state = GatixEkbdStateOf(word);
    for (size_t i = 0; i < StateBoxes.size(); ++i) StateBoxes[i]->setChecked(state.Bits[i]);
    InitBox->setChecked(state.Init);
    following_ = false;
    GatixModbusSession& session = form_->Session;
    // Address and word are captured by value, so selecting another row later does not redirect the
    // write. The session is captured by reference and has to outlive the operation.
    const bool started = form_->StartPageOperation(
        [&session, address, word] {
            return StartGatixEmulatorWrite(session, address, {word}, false, GatixEkbdLogLine(address, word));
        },
        [] {});
    // A refused start leaves nothing running, so the button is given back here. After a successful
    // start it stays disabled until EnableModbusControls sets it.
    if (!started) EkbdChMDWriteButton->setEnabled(true);
}
