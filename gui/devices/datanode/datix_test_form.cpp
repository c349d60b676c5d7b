/*
 * Runs a modeless test window over the Tester member, which holds the test state while the widgets
 * only edit and mirror it. Edits, lists, check boxes and combos write into Tester through the
 * connections made once at construction, and ShowTester copies its texts, selections and grid
 * back. A start goes through Started, which arms RefreshTimer; each tick then advances Tester by
 * one Step and redraws. Ticks go on after a test has ended, until FormClose stops both the timer
 * and Tester. The constructor's order matters: widgets are built, then filled, then connected, so
 * filling them triggers no handler.
 */
#include "gui/devices/datanode/datix_test_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <initializer_list>
#include <string>

#include "core/model/language.h"
#include "gui/common/named_widgets.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Both arrays are indexed by the slot number that Tester uses for SlotVar and SlotValueText, so
// they need the same order and an entry for each of the kSlots slots.
constexpr const char* kComboNames[] = {"VarUintIndexCombo", "VarUint8IndexCombo", "VarIntIndexCombo",
                                       "VarFloatIndexCombo"};
constexpr const char* kSlotKeys[] = {"DatixTester/SlotUint", "DatixTester/SlotUint8", "DatixTester/SlotInt",
                                     "DatixTester/SlotFloat"};

// Selects a row without emitting currentRowChanged. Otherwise a row the list does not have would
// come back through the handler as -1 and overwrite the index held in Tester.
void SelectRow(QListWidget* list, int32_t row) {
    if (list->currentRow() == row) return;
    const QSignalBlocker block(list);
    list->setCurrentRow(row);
}

// Leaves an edit alone when it already shows the text, because setText moves the cursor and drops
// the undo history. ShowTester runs on each timer tick, so without the comparison typing during a
// test would be disturbed. When the text does differ, textChanged writes the same text back into
// Tester, which changes nothing.
void ShowText(QLineEdit* edit, const std::string& text) {
    const QString t = Q(text);
    if (edit->text() != t) edit->setText(t);
}

}  // namespace

TFormDataTest::TFormDataTest(QWidget* owner, TTOLKObject* dataObject, bool online, const LanguageDocument* lng)
    : QDialog(owner), lng_(lng) {
    Tester.DataObject = dataObject;
    // Without a data object the tester counts as offline, whatever the caller passed.
    Tester.Online = online && dataObject;
    // The callback writes to TestResultMemo, which exists only after BuildControls, so nothing
    // before that call may make Tester emit a line.
    Tester.OnMemoLine = [this](const std::string& line) { TestResultMemo->appendPlainText(Q(line)); };
    setModal(false);
    BuildControls();
    FillTexts();
    FillLists();
    Connect();
    // The preset combo was filled before Connect, so its change signal reached no handler; this
    // call loads the first preset's macros into the list.
    TestMakroPresetComboChange(0);
    ShowTester();
    resize(980, 700);
}

TFormDataTest::~TFormDataTest() = default;

void TFormDataTest::BuildControls() {
    auto* root = new QVBoxLayout(this);
    OfflineLabel = Named(new QLabel(this), "OfflineLabel");
    OfflineLabel->setWordWrap(true);
    OfflineLabel->setStyleSheet(QStringLiteral("color: #b00000;"));
    root->addWidget(OfflineLabel);
    auto* top = new QHBoxLayout();
    top->addWidget(BuildVarBox());
    top->addWidget(BuildValueBox(), 1);
    top->addWidget(BuildMakroBox(), 1);
    root->addLayout(top);

    auto* status = new QHBoxLayout();
    RestartTestBtn = NamedButton(this, "RestartTestBtn");
    TestStateLabel = Named(new QLabel(this), "TestStateLabel");
    TestReplyLabel = Named(new QLabel(this), "TestReplyLabel");
    TestReplyLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    status->addWidget(RestartTestBtn);
    status->addWidget(TestStateLabel);
    status->addWidget(TestReplyLabel, 1);
    root->addLayout(status);

    auto* split = new QSplitter(Qt::Vertical, this);
    TestResultGrid = Named(new QTableWidget(0, TDatixTesterGrid::kCols, split), "TestResultGrid");
    TestResultGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TestResultGrid->horizontalHeader()->setVisible(false);
    TestResultGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    TestResultGrid->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    TestResultMemo = Named(new QPlainTextEdit(split), "TestResultMemo");
    TestResultMemo->setReadOnly(true);
    TestResultMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Mouse events of a scrolling text widget arrive at its viewport, so the filter that catches
    // the double click has to sit there and not on the memo itself.
    TestResultMemo->viewport()->installEventFilter(this);
    split->addWidget(TestResultGrid);
    split->addWidget(TestResultMemo);
    // Stretch factors go by position in the splitter: the grid (0) gets three parts of extra
    // height for each one the memo (1) gets.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    root->addWidget(split, 1);

    RefreshTimer = new QTimer(this);
    // The timer is only configured here; Started sets it running.
    RefreshTimer->setInterval(kRefreshMs);
}

QWidget* TFormDataTest::BuildVarBox() {
    auto* box = Named(new QGroupBox(this), "VarGroup");
    auto* grid = new QGridLayout(box);
    for (int s = 0; s < TDatixTester::kSlots; ++s) {
        // The language key doubles as the object name of the caption, and FillTexts finds the
        // label again by that same key. A caption named differently would not be found there.
        auto* caption = Named(new QLabel(box), kSlotKeys[s]);
        VarIndexCombos[static_cast<size_t>(s)] = Named(new QComboBox(box), kComboNames[s]);
        VarIndexCombos[static_cast<size_t>(s)]->setMaxVisibleItems(20);
        VarValueLabels[static_cast<size_t>(s)] = new QLabel(box);
        VarValueLabels[static_cast<size_t>(s)]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        VarValueLabels[static_cast<size_t>(s)]->setMinimumWidth(fontMetrics().averageCharWidth() * 28);
        // Each slot takes two grid rows: slot 2 has its caption in row 4 across both columns, and
        // its combo and value side by side in row 5. The row after the last slot takes the spare
        // height, which keeps the slots together at the top.
        grid->addWidget(caption, s * 2, 0, 1, 2);
        grid->addWidget(VarIndexCombos[static_cast<size_t>(s)], s * 2 + 1, 0);
        grid->addWidget(VarValueLabels[static_cast<size_t>(s)], s * 2 + 1, 1);
    }
    grid->setRowStretch(TDatixTester::kSlots * 2, 1);
    return box;
}

QWidget* TFormDataTest::BuildValueBox() {
    auto* box = Named(new QGroupBox(this), "ValueGroup");
    auto* layout = new QVBoxLayout(box);
    auto* row = new QHBoxLayout();
    TestValueEdit = Named(new QLineEdit(box), "TestValueEdit");
    TestSetValueBtn = NamedButton(box, "TestSetValueBtn");
    row->addWidget(TestValueEdit, 1);
    row->addWidget(TestSetValueBtn);
    layout->addLayout(row);
    TestValueList = Named(new QListWidget(box), "TestValueList");
    layout->addWidget(TestValueList, 1);
    TestMixedTypesBox = Named(new QCheckBox(box), "TestMixedTypesBox");
    TestAllValuesBox = Named(new QCheckBox(box), "TestAllValuesBox");
    layout->addWidget(TestMixedTypesBox);
    layout->addWidget(TestAllValuesBox);
    return box;
}

QWidget* TFormDataTest::BuildMakroBox() {
    auto* box = Named(new QGroupBox(this), "MakroGroup");
    auto* layout = new QVBoxLayout(box);
    TestMakroPresetCombo = Named(new QComboBox(box), "TestMakroPresetCombo");
    layout->addWidget(TestMakroPresetCombo);
    auto* row = new QHBoxLayout();
    TestMakroEdit = Named(new QLineEdit(box), "TestMakroEdit");
    TestMakroBtn = NamedButton(box, "TestMakroBtn");
    row->addWidget(TestMakroEdit, 1);
    row->addWidget(TestMakroBtn);
    layout->addLayout(row);
    TestMakroList = Named(new QListWidget(box), "TestMakroList");
    layout->addWidget(TestMakroList, 1);
    TestAllMakrosBox = Named(new QCheckBox(box), "TestAllMakrosBox");
    layout->addWidget(TestAllMakrosBox);
    return box;
}

void TFormDataTest::FillTexts() {
    setWindowTitle(Q(LngText(lng_, "DatixTester/Caption")));
    findChild<QGroupBox*>(QStringLiteral("VarGroup"))->setTitle(Q(LngText(lng_, "DatixTester/VarGroup")));
    findChild<QGroupBox*>(QStringLiteral("ValueGroup"))->setTitle(Q(LngText(lng_, "DatixTester/ValueGroup")));
    findChild<QGroupBox*>(QStringLiteral("MakroGroup"))->setTitle(Q(LngText(lng_, "DatixTester/MakroGroup")));
    for (const char* key : kSlotKeys) findChild<QLabel*>(QString::fromLatin1(key))->setText(Q(LngText(lng_, key)));
    TestSetValueBtn->setText(Q(LngText(lng_, "DatixTester/ValueTest")));
    TestValueEdit->setToolTip(Q(LngText(lng_, "DatixTester/ValueHint")));
    TestValueList->setToolTip(Q(LngText(lng_, "DatixTester/ListHint")));
    TestMakroBtn->setText(Q(LngText(lng_, "DatixTester/MakroTest")));
    TestMakroList->setToolTip(Q(LngText(lng_, "DatixTester/ListHint")));
    TestMakroPresetCombo->setToolTip(Q(LngText(lng_, "DatixTester/PresetHint")));
    RestartTestBtn->setText(Q(LngText(lng_, "DatixTester/Restart")));
    RestartTestBtn->setToolTip(Q(LngText(lng_, "DatixTester/RestartHint")));
    TestResultMemo->setToolTip(Q(LngText(lng_, "DatixTester/MemoHint")));
    // The check boxes keep the captions the firmware developers know them by.
    TestMixedTypesBox->setText(QStringLiteral("Testovat hodnoty ruznych VALTYPE"));
    TestAllValuesBox->setText(QStringLiteral("Testovat vsechny hodnoty"));
    TestAllMakrosBox->setText(QStringLiteral("Pokracovat pres vsechny makra"));
    OfflineLabel->setText(Q(LngText(lng_, "DatixTester/Offline")));
    OfflineLabel->setVisible(!Tester.Online);
    // Only the buttons are disabled offline. Enter in an edit and a double click in a list still
    // reach their handlers, so those must cope with an offline Tester.
    for (QWidget* w : std::initializer_list<QWidget*>{TestSetValueBtn, TestMakroBtn, RestartTestBtn})
        w->setEnabled(Tester.Online);
}

void TFormDataTest::FillLists() {
    for (size_t s = 0; s < VarIndexCombos.size(); ++s) {
        QComboBox* combo = VarIndexCombos[s];
        const QSignalBlocker block(combo);
        // The heading entry takes index 0, so the combo index equals the variable number: index 5
        // is variable 5. The change handler passes the index to SetSlotVar unconverted and relies
        // on this.
        combo->addItem(QStringLiteral("VARINDEX"));
        for (int v = 1; v <= TDatixTester::kMaxVar; ++v) combo->addItem(QString::number(v));
        combo->setCurrentIndex(Tester.SlotVar[s]);
    }
    // Entries are added in the order of Tester.Values, so a list row can serve directly as
    // ValueIndex and as the argument of StartListValue.
    for (const std::string& value : Tester.Values) TestValueList->addItem(Q(value));
    for (const TDatixTesterPreset& preset : DatixTesterPresets()) TestMakroPresetCombo->addItem(Q(preset.Caption));
    TestMakroPresetCombo->setCurrentIndex(0);
}

void TFormDataTest::Connect() {
    // The slot number is captured by value, so each combo keeps its own. The redraw follows at
    // once because the timer may not be running when a variable is chosen.
    for (size_t s = 0; s < VarIndexCombos.size(); ++s)
        connect(VarIndexCombos[s], &QComboBox::currentIndexChanged, this, [this, s](int index) {
            Tester.SetSlotVar(static_cast<int32_t>(s), index);
            ShowTester();
        });
    connect(TestValueEdit, &QLineEdit::textChanged, this, [this](const QString& t) { Tester.ValueText = t.toStdString(); });
    connect(TestMakroEdit, &QLineEdit::textChanged, this, [this](const QString& t) { Tester.MakroText = t.toStdString(); });
    connect(TestValueEdit, &QLineEdit::returnPressed, this, [this] { TestSetValueBtnClick(); });
    connect(TestMakroEdit, &QLineEdit::returnPressed, this, [this] { TestMakroBtnClick(); });
    connect(TestSetValueBtn, &QPushButton::clicked, this, [this] { TestSetValueBtnClick(); });
    connect(TestMakroBtn, &QPushButton::clicked, this, [this] { TestMakroBtnClick(); });
    connect(RestartTestBtn, &QPushButton::clicked, this, [this] { RestartTestBtnClick(); });
    connect(TestValueList, &QListWidget::currentRowChanged, this, [this](int row) { Tester.ValueIndex = row; });
    connect(TestMakroList, &QListWidget::currentRowChanged, this, [this](int row) { Tester.MakroIndex = row; });
    connect(TestValueList, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { TestValueListDblClick(TestValueList->row(item)); });
    connect(TestMakroList, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { TestMakroListDblClick(TestMakroList->row(item)); });
    connect(TestMakroPresetCombo, &QComboBox::currentIndexChanged, this,
            [this](int index) { TestMakroPresetComboChange(index); });
    connect(TestMixedTypesBox, &QCheckBox::toggled, this, [this](bool on) { Tester.MixedTypes = on; });
    connect(TestAllValuesBox, &QCheckBox::toggled, this, [this](bool on) { Tester.AllValues = on; });
    connect(TestAllMakrosBox, &QCheckBox::toggled, this, [this](bool on) { Tester.AllMakros = on; });
    connect(RefreshTimer, &QTimer::timeout, this, [this] { RefreshTimerTimer(); });
    // Accepting, rejecting and closing the visible dialog all emit finished, so one connection
    // covers every one of these ways out.
    connect(this, &QDialog::finished, this, [this] { FormClose(); });
}

// Common end of the start handlers: redraws in either case and hands the result back for the
// caller to test. A refused start leaves the timer as it was, so ticks already running go on.
// closed_ is cleared because a dialog that was closed and shown again would otherwise stop after a
// single tick.
bool TFormDataTest::Started(bool started) {
    if (started) {
        closed_ = false;
        RefreshTimer->start();
    }
    ShowTester();
    return started;
}

void TFormDataTest::TestSetValueBtnClick() {
    // Started is evaluated first, so the display is refreshed offline too; the offline check then
    // keeps the edit from being selected as if its text were wrong.
    if (Started(Tester.StartValueTest()) || !Tester.Online) return;
    // Not four hex bytes: the text is selected for typing it again.
    TestValueEdit->setFocus();
    TestValueEdit->selectAll();
}

void TFormDataTest::TestMakroBtnClick() { Started(Tester.StartMakroTest()); }

void TFormDataTest::RestartTestBtnClick() {
    if (!Tester.Online) return;
    Tester.Restart();
    // Whether the restart took effect is read from the state: non-zero counts as started. The
    // double click handlers of both lists judge it the same way.
    Started(Tester.TestState != 0);
}

void TFormDataTest::TestValueListDblClick(int row) {
    Tester.StartListValue(row);
    Started(Tester.TestState != 0);
}

void TFormDataTest::TestMakroListDblClick(int row) {
    Tester.StartListMakro(row);
    Started(Tester.TestState != 0);
}

// Loads the macros of a preset into Tester and rebuilds the list from them. Signals are blocked
// because clear() would report row -1 and overwrite MakroIndex before it is used to select the row
// at the end.
void TFormDataTest::TestMakroPresetComboChange(int index) {
    Tester.SetPreset(index);
    const QSignalBlocker block(TestMakroList);
    TestMakroList->clear();
    for (const std::string& makro : Tester.Makros) TestMakroList->addItem(Q(makro));
    TestMakroList->setCurrentRow(Tester.MakroIndex);
}

void TFormDataTest::TestResultMemoDblClick() { TestResultMemo->clear(); }

// The timer is stopped during the step and armed again afterwards, so a slow step, or one that
// lets events run, is not entered a second time, and the interval counts from its end. If the
// dialog was closed meanwhile, closed_ keeps the timer from being revived.
void TFormDataTest::RefreshTimerTimer() {
    RefreshTimer->stop();
    Tester.Step();
    ShowTester();
    if (!closed_) RefreshTimer->start();
}

void TFormDataTest::FormClose() {
    // Set before anything else, so that a tick still in progress does not arm the timer again.
    closed_ = true;
    RefreshTimer->stop();
    Tester.Stop();
    ShowTester();
}

bool TFormDataTest::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TestResultMemo->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        TestResultMemoDblClick();
        // Swallows the double click, so the memo does not also select the word under the mouse.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Copies the state of Tester into the window. The check boxes and combos are left out: after
// construction they pass values to Tester and are not set from it.
void TFormDataTest::ShowTester() {
    TestStateLabel->setText(Q(Tester.StateText()));
    TestReplyLabel->setText(Q(Tester.ReplyText));
    for (size_t s = 0; s < VarValueLabels.size(); ++s) VarValueLabels[s]->setText(Q(Tester.SlotValueText[s]));
    ShowText(TestValueEdit, Tester.ValueText);
    ShowText(TestMakroEdit, Tester.MakroText);
    ShowSelection();
    ShowGrid();
}

void TFormDataTest::ShowSelection() {
    SelectRow(TestValueList, Tester.ValueIndex);
    SelectRow(TestMakroList, Tester.MakroIndex);
}

void TFormDataTest::ShowGrid() {
    const TDatixTesterGrid& grid = Tester.Grid;
    // An unchanged revision means there is nothing to redraw, which spares the walk over all cells
    // on most quiet ticks.
    if (grid.Revision() == gridRevision_) return;
    gridRevision_ = grid.Revision();
    const int rowsBefore = TestResultGrid->rowCount();
    TestResultGrid->setRowCount(grid.RowCount());
    for (int r = 0; r < grid.RowCount(); ++r)
        for (int c = 0; c < TDatixTesterGrid::kCols; ++c) {
            const QString text = Q(grid.Cell(r, c));
            QTableWidgetItem* item = TestResultGrid->item(r, c);
            // Cells of new rows have no item yet. Existing items are reused and touched only when
            // their text differs; the background is set once, at creation, since it depends on the
            // row alone.
            if (!item) {
                item = new QTableWidgetItem(text);
                // The rows that describe the slots look like a header.
                if (r < TDatixTester::kFirstRow) item->setBackground(palette().button());
                TestResultGrid->setItem(r, c, item);
            } else if (item->text() != text) {
                item->setText(text);
            }
        }
    // Scrolls only when rows were added: going from 10 to 12 rows shows the newest, while a
    // changed cell or a shorter grid leaves the user's scroll position alone.
    if (grid.RowCount() > rowsBefore) TestResultGrid->scrollToBottom();
}
