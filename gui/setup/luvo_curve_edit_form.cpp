/*
 * Lets the user edit the points of a curve as a table, a chart and two edits. The curve object
 * holds the data: commands change it and then call RefreshView, which redraws the widgets from it.
 * Typed text goes a longer way: fields_ reads it into values waiting in the curve, and only
 * TakeTyped puts them into a point. While filling_ is set, handlers ignore the signals that the
 * form's own filling causes. The curve must be set up before the first show, when PrepareView
 * reads its mode, index and point count.
 */
#include "gui/setup/luvo_curve_edit_form.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/model/language.h"
#include "core/model/mode_flags.h"
#include "core/model/number_format.h"
#include "core/model/text_helpers.h"
#include "gui/common/combo_data.h"
#include "gui/common/grid_columns.h"
#include "gui/common/validated_edits.h"
#include "gui/setup/curve_chart.h"

namespace {

// These are the data values of the combo items, not their rows: when light is the only item it
// sits in row 0 and still carries 1.
constexpr int kInputPercent = 0;
constexpr int kInputLight = 1;
constexpr int kColNumber = 0;
constexpr int kColX = 1;
constexpr int kColNormal = 2;
// This column exists only when ShowsLow() holds; otherwise the grid has three columns and nothing
// may be written here.
constexpr int kColLow = 3;

QString Text(const LanguageDocument* doc, std::string_view key) { return QString::fromStdString(LngText(doc, key)); }
QString Q(const std::string& text) { return QString::fromStdString(text); }

QPushButton* NewButton(QWidget* parent) {
    auto* b = new QPushButton(parent);
    // Enter belongs to the edits (next point, next field), not to a default button.
    b->setAutoDefault(false);
    return b;
}

QFrame* NewSwatch(const QColor& color, QWidget* parent) {
    auto* f = new QFrame(parent);
    f->setFixedSize(14, 14);
    f->setFrameShape(QFrame::Box);
    // Without this a plain child frame does not paint its Window colour, and the swatch would show
    // only its border.
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, color);
    f->setPalette(p);
    return f;
}

// Reuses the item already in the cell, so a refresh replaces text and flags only. A cell that is
// not enabled cannot be picked with the mouse, which suits the blank row of an empty curve.
void SetCell(QTableWidget* grid, int row, int col, const QString& text, bool enabled) {
    QTableWidgetItem* item = grid->item(row, col);
    if (!item) {
        item = new QTableWidgetItem();
        grid->setItem(row, col, item);
    }
    item->setText(text);
    Qt::ItemFlags flags = Qt::ItemIsSelectable;
    if (enabled) flags |= Qt::ItemIsEnabled;
    item->setFlags(flags);
}

QString Trimmed(const QLineEdit* edit) { return edit->text().trimmed(); }

}  // namespace

// Makes the controls without texts or columns; both depend on the curve's settings and wait for
// PrepareView.
TLuvoCurveEditForm::TLuvoCurveEditForm(QWidget* parent) : QDialog(parent) {
    BuildControls();
    resize(1020, 560);
}

TLuvoCurveEditForm::~TLuvoCurveEditForm() {
    // The controls outlive this part of the dialog: a focus or selection change while they
    // are torn down must not reach it.
    for (QObject* child : findChildren<QObject*>()) child->disconnect(this);
}

// ---- building ----

void TLuvoCurveEditForm::BuildControls() {
    auto* panels = new QHBoxLayout();
    panels->addWidget(BuildPointPanel(), 0);
    panels->addWidget(BuildChartPanel(), 1);

    AdvanceBtn = NewButton(this);
    OKBtn = NewButton(this);
    CancelBtn = NewButton(this);
    connect(AdvanceBtn, &QPushButton::clicked, this, &TLuvoCurveEditForm::AdvanceClicked);
    connect(OKBtn, &QPushButton::clicked, this, &TLuvoCurveEditForm::OkClicked);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(AdvanceBtn);
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);

    auto* main = new QVBoxLayout(this);
    main->addLayout(panels, 1);
    main->addLayout(buttons);
}

QWidget* TLuvoCurveEditForm::BuildPointPanel() {
    pointGroup_ = new QGroupBox(this);
    auto* box = new QVBoxLayout(pointGroup_);

    inputKindPanel_ = new QWidget(pointGroup_);
    auto* kindRow = new QHBoxLayout(inputKindPanel_);
    kindRow->setContentsMargins(0, 0, 0, 0);
    InputKindCombo = new QComboBox(inputKindPanel_);
    kindRow->addWidget(InputKindCombo, 1);
    // Adding the first item to the empty combo already emits this signal, so the handler relies on
    // filling_ while PrepareView fills the list.
    connect(InputKindCombo, &QComboBox::currentIndexChanged, this, &TLuvoCurveEditForm::InputKindChanged);
    box->addWidget(inputKindPanel_);

    auto* choices = new QGridLayout();
    Crv1Radio = new QRadioButton(pointGroup_);
    Crv2Radio = new QRadioButton(pointGroup_);
    crv2Swatch_ = NewSwatch(TCurveChart::CurveColor(true), pointGroup_);
    choices->addWidget(NewSwatch(TCurveChart::CurveColor(false), pointGroup_), 0, 0);
    choices->addWidget(Crv1Radio, 0, 1);
    choices->addWidget(crv2Swatch_, 1, 0);
    choices->addWidget(Crv2Radio, 1, 1);
    choices->setColumnStretch(1, 1);
    // One connection is enough: the two radios share a parent and exclude each other, so a switch
    // in either direction toggles this one exactly once.
    connect(Crv1Radio, &QRadioButton::toggled, this, &TLuvoCurveEditForm::CurveChoiceChanged);
    box->addLayout(choices);

    pointsLabel_ = new QLabel(pointGroup_);
    box->addWidget(pointsLabel_);
    ValueGrid = new QTableWidget(pointGroup_);
    ValueGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    ValueGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are for looking and selecting; values change through the two edits, where they are
    // checked.
    ValueGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ValueGrid->verticalHeader()->hide();
    ValueGrid->verticalHeader()->setDefaultSectionSize(ValueGrid->fontMetrics().height() + 6);
    ValueGrid->setMinimumWidth(400);
    // This also fires when FillGrid sets the current cell, and GridRowChanged tells the two apart
    // by filling_.
    connect(ValueGrid, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { GridRowChanged(row); });
    // A width set this way lasts until the dialog is resized, when ShareGridWidth divides the room
    // again.
    connect(ValueGrid->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int col) {
        const QTableWidgetItem* title = ValueGrid->horizontalHeaderItem(col);
        AutoSizeGridColumn(ValueGrid, col, 0, title ? title->text() : QString());
    });
    box->addWidget(ValueGrid, 1);

    auto* edits = new QGridLayout();
    XLabel = new QLabel(pointGroup_);
    XEdit = new QLineEdit(pointGroup_);
    YLabel = new QLabel(pointGroup_);
    YEdit = new QLineEdit(pointGroup_);
    edits->addWidget(XLabel, 0, 0);
    edits->addWidget(XEdit, 0, 1);
    edits->addWidget(YLabel, 1, 0);
    edits->addWidget(YEdit, 1, 1);
    // Messages about a typed value name the field by its label.
    XLabel->setBuddy(XEdit);
    YLabel->setBuddy(YEdit);
    // A typed point waits in the model, apart from the curve, until Add or Change takes it.
    const auto remember = [](std::string& kept, TTypedOutcome outcome) {
        // The text is remembered only for the outcome Kept. Any other outcome empties it, so a
        // note about an adjusted value does not outlive the input it belongs to.
        kept = outcome.Take == TTypedTake::Kept ? outcome.Text : std::string();
        return outcome;
    };
    // hexX_ is read at each call, not when the field is bound, so the same binding serves after
    // AdvanceClicked switches the edit to hexadecimal.
    fields_.Bind(*XEdit, [this, remember](const std::string& t) { return remember(keptX_, curve_.TakeTypedX(t, hexX_)); });
    fields_.Bind(*YEdit, [this, remember](const std::string& t) { return remember(keptY_, curve_.TakeTypedY(t)); });
    // Qt emits textEdited for the user's typing and not for setText, so putting a point's value
    // into an edit is not taken for new input.
    connect(XEdit, &QLineEdit::textEdited, this, &TLuvoCurveEditForm::EditTyped);
    connect(YEdit, &QLineEdit::textEdited, this, &TLuvoCurveEditForm::EditTyped);
    connect(XEdit, &QLineEdit::returnPressed, this, &TLuvoCurveEditForm::XReturnPressed);
    connect(YEdit, &QLineEdit::returnPressed, this, &TLuvoCurveEditForm::YReturnPressed);
    box->addLayout(edits);

    auto* pointButtons = new QHBoxLayout();
    NextBtn = NewButton(pointGroup_);
    AddBtn = NewButton(pointGroup_);
    ChangeBtn = NewButton(pointGroup_);
    DelBtn = NewButton(pointGroup_);
    ClearAllBtn = NewButton(pointGroup_);
    for (QPushButton* b : {NextBtn, AddBtn, ChangeBtn, DelBtn, ClearAllBtn}) pointButtons->addWidget(b);
    connect(NextBtn, &QPushButton::clicked, this, &TLuvoCurveEditForm::NextClicked);
    connect(AddBtn, &QPushButton::clicked, this, &TLuvoCurveEditForm::AddClicked);
    connect(ChangeBtn, &QPushButton::clicked, this, &TLuvoCurveEditForm::ChangeClicked);
    connect(DelBtn, &QPushButton::clicked, this, &TLuvoCurveEditForm::DelClicked);
    connect(ClearAllBtn, &QPushButton::clicked, this, &TLuvoCurveEditForm::ClearAllClicked);
    box->addLayout(pointButtons);
    return pointGroup_;
}

QWidget* TLuvoCurveEditForm::BuildChartPanel() {
    chartGroup_ = new QGroupBox(this);
    auto* box = new QVBoxLayout(chartGroup_);
    Chart = new TCurveChart(chartGroup_);
    Chart->setMinimumSize(420, 320);
    box->addWidget(Chart);
    return chartGroup_;
}

// ---- showing ----

void TLuvoCurveEditForm::showEvent(QShowEvent* event) {
    // Happens once, so showing the dialog again keeps the selection and any typed text.
    if (!prepared_) PrepareView();
    QDialog::showEvent(event);
}

void TLuvoCurveEditForm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Before PrepareView the grid has no columns to share the width among.
    if (prepared_) ShareGridWidth();
}

// Texts, the controls the host's mode allows, and the first look: point 1 of the curve the
// curve index names.
void TLuvoCurveEditForm::PrepareView() {
    prepared_ = true;
    // Filling the combo and checking a radio emit signals whose handlers would otherwise write to
    // the curve and refresh a half-prepared view.
    filling_ = true;
    setWindowTitle(Text(Lng(), "Regli/Config/CurveEditor/Title"));
    OKBtn->setText(Text(Lng(), "Buttons/OK"));
    CancelBtn->setText(Text(Lng(), "Buttons/Cancel"));
    AdvanceBtn->setText(Text(Lng(), "Buttons/Advance"));
    AdvanceBtn->setVisible(GetDbgMode() != 0);

    const TCurveEditMode mode = curve_.EditMode;
    InputKindCombo->clear();
    if (mode & cemInPercent) InputKindCombo->addItem(Text(Lng(), "Dimm/Config/CurveEditor/InputPercent"), kInputPercent);
    if (mode & cemInLight16) InputKindCombo->addItem(Text(Lng(), "Dimm/Config/CurveEditor/InputLight"), kInputLight);
    // With cemInSelect but without cemInPercent the row is visible and the combo disabled: the
    // user sees the input kind but cannot change it.
    InputKindCombo->setEnabled((mode & cemInSelect) && (mode & cemInPercent));
    inputKindPanel_->setVisible((mode & cemInSelect) != 0);

    pointGroup_->setTitle(Text(Lng(), "TANALOG/Analog/Config/Tables/TableData"));
    pointsLabel_->setText(Text(Lng(), "TANALOG/Analog/Config/Tables/Points"));
    YLabel->setText(Text(Lng(), "TANALOG/Analog/Config/Tables/OutputValue"));
    NextBtn->setText(Text(Lng(), "TANALOG/Analog/Config/Tables/BtnNext"));
    AddBtn->setText(Text(Lng(), "TANALOG/Analog/Config/Tables/BtnAdd"));
    AddBtn->setToolTip(Text(Lng(), "Regli/Config/CurveEditor/AddHint"));
    ChangeBtn->setText(Text(Lng(), "Regli/Config/CurveEditor/BtnChange"));
    ChangeBtn->setToolTip(Text(Lng(), "Regli/Config/CurveEditor/ChangeHint"));
    DelBtn->setText(Text(Lng(), "TANALOG/Analog/Config/Tables/BtnDel"));
    ClearAllBtn->setText(Text(Lng(), "TANALOG/Analog/Config/Tables/BtnClearAll"));
    chartGroup_->setTitle(Text(Lng(), "TANALOG/Analog/Config/Tables/Graph"));

    Crv2Radio->setVisible(ShowsLow());
    crv2Swatch_->setVisible(ShowsLow());
    ValueGrid->setColumnCount(ShowsLow() ? 4 : 3);
    // The lowest bit of the index picks the curve: 5 starts on the low one, 4 on the normal one.
    // When only one curve is shown the bit is ignored.
    curve_.EditLow = ShowsLow() && (curve_.CrvIndex & 1) != 0;
    (curve_.EditLow ? Crv2Radio : Crv1Radio)->setChecked(true);
    // -1 stands for no selection throughout the form.
    curve_.SelIndex = curve_.ValuesCount > 0 ? 0 : -1;
    filling_ = false;
    RefreshView();
    ShareGridWidth();
}

// With a viewport of 400 pixels, a number column of 40 and three value columns, each gets (400 -
// 40) / 3 = 120. Division leftovers stay empty at the right, and with no room at all the value
// columns keep their widths.
void TLuvoCurveEditForm::ShareGridWidth() {
    const int numberWidth = ValueGrid->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 10;
    ValueGrid->setColumnWidth(kColNumber, numberWidth);
    const int valueColumns = ValueGrid->columnCount() - 1;
    const int room = ValueGrid->viewport()->width() - numberWidth;
    if (valueColumns <= 0 || room <= 0) return;
    for (int col = 1; col <= valueColumns; ++col) ValueGrid->setColumnWidth(col, room / valueColumns);
}

// Call this after every change to the curve. The range is updated before anything is drawn. The
// flag ends as false rather than at its earlier value, so a caller that sets filling_ itself must
// be done with its own filling first.
void TLuvoCurveEditForm::RefreshView() {
    filling_ = true;
    curve_.UpdateXRange();
    FillGrid();
    Chart->ShowCurve(curve_, ShowsLow(), Text(Lng(), "Regli/Config/CurveEditor/GraphY"),
                     Text(Lng(), "Regli/Config/MinLevel"), Text(Lng(), "Regli/Config/MaxLevel"));
    FillEditPanel();
    filling_ = false;
}

void TLuvoCurveEditForm::FillGrid() {
    const bool low = ShowsLow();
    // The number of titles has to match the column count set in PrepareView, three or four.
    QStringList titles{QString(), Q(curve_.InTabLabel), Q(curve_.Crv1Name)};
    if (low) titles << Q(curve_.Crv2Name);
    ValueGrid->setHorizontalHeaderLabels(titles);
    Crv1Radio->setText(Q(curve_.Crv1Name));
    Crv2Radio->setText(Q(curve_.Crv2Name));

    const int count = curve_.ValuesCount;
    // An empty curve still gets one row, blank and disabled. It is not a point, which is why
    // GridRowChanged compares the row with ValuesCount.
    ValueGrid->setRowCount(std::max(count, 1));
    if (count <= 0) {
        for (int col = 0; col < ValueGrid->columnCount(); ++col) SetCell(ValueGrid, 0, col, QString(), false);
        ValueGrid->setCurrentCell(-1, -1);
        return;
    }
    for (int i = 0; i < count; ++i) {
        const auto p = static_cast<size_t>(i);
        SetCell(ValueGrid, i, kColNumber, QString::number(i + 1), true);
        SetCell(ValueGrid, i, kColX, Q(curve_.XText(i)), true);
        SetCell(ValueGrid, i, kColNormal, Q(curve_.YText(curve_.Y1Values[p])), true);
        // Y2Values is read only when the low curve is shown.
        if (low) SetCell(ValueGrid, i, kColLow, Q(curve_.YText(curve_.Y2Values[p])), true);
    }
    // Brings the grid to the curve's selection. Without filling_ the resulting signal would start
    // another refresh inside this one.
    if (curve_.SelIndex >= 0) ValueGrid->setCurrentCell(curve_.SelIndex, kColX);
    else ValueGrid->setCurrentCell(-1, -1);
}

void TLuvoCurveEditForm::FillEditPanel() {
    // May be -1, and is passed on like that to the curve's text functions below, which have to
    // accept it.
    const int sel = curve_.SelIndex;
    const bool selected = sel >= 0 && sel < curve_.ValuesCount;
    const bool addable = curve_.ValuesCount < curve_.ValuesCountMax;
    ComboSelectData(InputKindCombo, curve_.InputKind() == TCurveInput::Percent ? kInputPercent : kInputLight);
    // With three points, a maximum of three and the last one selected (index 2), Next and Add are
    // off while Change and Delete are on.
    NextBtn->setEnabled(selected && sel < curve_.ValuesCount - 1);
    AddBtn->setEnabled(addable);
    ChangeBtn->setEnabled(selected);
    DelBtn->setEnabled(selected);
    ClearAllBtn->setEnabled(curve_.ValuesCount > 0);
    XLabel->setText(hexX_ ? QStringLiteral("X= 0x") : Q(curve_.InEditLabel));
    // What the user typed stays until a command takes it or the user empties the edit.
    if (!Waits(XEdit)) fields_.Reset(*XEdit, Q(hexX_ ? curve_.XHexText(sel) : curve_.XEditText(sel)));
    // Each edit is guarded by itself: a typed X can stay while Y already shows the value of a
    // newly selected point.
    if (!Waits(YEdit)) fields_.Reset(*YEdit, Q(curve_.YEditText(sel)));
    // Without a selected point the edits take the values of a new one.
    XEdit->setEnabled(selected || addable);
    YEdit->setEnabled(selected || addable);
}

// ---- editing ----

bool TLuvoCurveEditForm::Unreadable(const QLineEdit* edit) { return fields_.Notes().Unreadable(edit); }

// A text of the user's in the edit: typed and not yet taken, taken into the model, or unreadable.
bool TLuvoCurveEditForm::Waits(QLineEdit* edit) {
    // Any edit other than XEdit is treated as YEdit, so a further field would need its own case
    // here.
    const bool taken = edit == XEdit ? curve_.TypedXWaits() : curve_.TypedYWaits();
    return taken || fields_.Waiting(*edit) || Unreadable(edit);
}

// Counts only values the curve has already taken. Callers run fields_.TakeAll() first, and text
// that could not be read must be asked for separately.
bool TLuvoCurveEditForm::AnyTyped() const { return curve_.TypedXWaits() || curve_.TypedYWaits(); }

// A new word of the user's: OK says anew what waits.
void TLuvoCurveEditForm::EditTyped() {
    if (!filling_) waitingTold_ = false;
}

// With add it makes a new point, without it changes the selected one. Text is read first, then
// checked, then written to the curve, and only after success forgotten; each early return
// therefore leaves the user's typing in the edits.
void TLuvoCurveEditForm::TakeTyped(bool add) {
    fields_.TakeAll();
    // A text that is no number is said with its field; nothing is taken.
    if (fields_.Refuse([this](const QLineEdit* e) { return (e == XEdit || e == YEdit) && Unreadable(e); })) return;
    const bool typedAny = AnyTyped();
    // Change needs both something typed and a valid selection. Add goes on with nothing typed.
    if (!add && (!typedAny || curve_.SelIndex < 0 || curve_.SelIndex >= curve_.ValuesCount)) return;
    if (add) {
        if (curve_.ValuesCount >= curve_.ValuesCountMax) return;
        // Add stays offered while the curve takes more points, so that a full memory is said.
        if (!curve_.RoomForPoint()) {
            TellNoRoomForCurve(curve_);
            return;
        }
    }
    // Nothing typed: Add makes the point it always made.
    if (!(add ? curve_.AddTyped(curve_.TypedPoint(true)) : curve_.SetTyped(curve_.TypedPoint(false)))) {
        // The curve can still refuse after the check above, and a change has had no room check
        // before this. The typed values are not forgotten, so the user can make room and try
        // again.
        TellNoRoomForCurve(curve_);
        return;
    }
    // A value kept as the nearest the field holds went into the point: said once, after.
    std::vector<std::pair<QLineEdit*, std::string>> kept;
    // Copies are needed because ForgetTyped empties both strings before the messages are shown.
    if (!keptX_.empty()) kept.emplace_back(XEdit, keptX_);
    if (!keptY_.empty()) kept.emplace_back(YEdit, keptY_);
    // Has to come before RefreshView: FillEditPanel skips an edit whose text still waits, and the
    // point's stored value would not appear.
    ForgetTyped();
    RefreshView();
    XEdit->setFocus();
    XEdit->selectAll();
    for (const auto& [edit, text] : kept) RefuseTypedText(*this, edit, text);
}

// The edits show the points' values again at the next refresh.
void TLuvoCurveEditForm::ForgetTyped() {
    // Both sides must be emptied, the waiting values in the curve and the text state in fields_,
    // because Waits() looks at both.
    curve_.ForgetTyped();
    keptX_.clear();
    keptY_.clear();
    filling_ = true;
    fields_.Reset(*XEdit, QString());
    fields_.Reset(*YEdit, QString());
    filling_ = false;
    waitingTold_ = false;
}

void TLuvoCurveEditForm::GridRowChanged(int row) {
    // Drops the form's own filling, the -1 of no current cell and the blank row of an empty curve,
    // where row 0 is not below a count of 0.
    if (filling_ || row < 0 || row >= curve_.ValuesCount) return;
    curve_.SelIndex = row;
    RefreshView();
}

void TLuvoCurveEditForm::NextClicked() {
    // From -1 the step leads to the first point; from the last one, index 2 of 3, it does nothing.
    if (curve_.SelIndex + 1 >= curve_.ValuesCount) return;
    ++curve_.SelIndex;
    RefreshView();
    XEdit->setFocus();
}

void TLuvoCurveEditForm::AddClicked() { TakeTyped(true); }

void TLuvoCurveEditForm::ChangeClicked() { TakeTyped(false); }

void TLuvoCurveEditForm::DelClicked() {
    // The curve removes the point and settles the selection itself; the form only shows what
    // SelIndex is afterwards.
    curve_.DeleteValue();
    RefreshView();
}

void TLuvoCurveEditForm::ClearAllClicked() {
    curve_.ClearValues();
    RefreshView();
}

void TLuvoCurveEditForm::InputKindChanged() {
    if (filling_) return;
    const int kind = ComboSelectedData(InputKindCombo);
    // Ignores a combo without a usable selection, so the curve keeps its input kind.
    if (kind != kInputPercent && kind != kInputLight) return;
    curve_.SetInputPercent(kind == kInputPercent);
    // A typed input is a number of the other kind now: it is taken anew within the new range.
    if (curve_.TypedXWaits()) {
        // Replays the text as if it had just been typed: EditTyped clears waitingTold_, so OK will
        // mention it again, and Take then reads it under the new kind.
        emit XEdit->textEdited(XEdit->text());
        fields_.Take(*XEdit);
    }
    RefreshView();
}

void TLuvoCurveEditForm::CurveChoiceChanged() {
    if (filling_) return;
    // Both curves share the X values, so the selection stays and only the Y being edited changes.
    curve_.EditLow = Crv2Radio->isChecked();
    RefreshView();
}

void TLuvoCurveEditForm::AdvanceClicked() {
    AdvanceBtn->hide();
    // Nothing in the form sets this back: the button is hidden, and X stays hexadecimal until the
    // dialog goes. Typed decimal text has to be dropped, since "10" would now be read as 16. A
    // typed Y is not touched.
    hexX_ = true;
    // The X edit changes its form: a number typed in the other one is no hexadecimal value.
    curve_.ForgetTypedX();
    keptX_.clear();
    filling_ = true;
    fields_.Reset(*XEdit, QString());
    filling_ = false;
    RefreshView();
}

void TLuvoCurveEditForm::OkClicked() {
    // What waits in an edit is no part of the curve: said once, so that OK does not pass over it
    // unseen; a second OK closes without it.
    fields_.TakeAll();
    if (!waitingTold_) {
        // A text that is no value is said first: it is the one the user must mend.
        std::vector<QLineEdit*> waiting;
        for (QLineEdit* edit : {XEdit, YEdit})
            if (Unreadable(edit)) waiting.push_back(edit);
        for (QLineEdit* edit : {XEdit, YEdit})
            if (!Unreadable(edit) && Waits(edit)) waiting.push_back(edit);
        // Only the first entry is reported, since the loop returns at once. With a good number
        // waiting in X and unreadable text in Y the list is Y, X, and Y is named. Typing again
        // clears waitingTold_, so the next OK checks anew.
        for (QLineEdit* edit : waiting) {
            waitingTold_ = true;
            const std::string text = StrReplace(LngText(Lng(), "Regli/Config/CurveEditor/TypedWaiting"), "%s",
                                                Trimmed(edit).toStdString(), true);
            // A value kept as the nearest: what was typed and what the edit holds instead.
            const std::string& kept = edit == XEdit ? keptX_ : keptY_;
            RefuseTypedText(*this, edit, kept.empty() ? text : kept + " " + text);
            return;
        }
    }
    accept();
}

// Only moves on; the point is made or changed when Enter is pressed in the Y edit.
void TLuvoCurveEditForm::XReturnPressed() {
    YEdit->setFocus();
    YEdit->selectAll();
}

void TLuvoCurveEditForm::YReturnPressed() {
    fields_.TakeAll();
    // Unreadable text counts as input here, so that TakeTyped refuses it with a message instead of
    // Enter moving on to another point.
    if (AnyTyped() || Unreadable(XEdit) || Unreadable(YEdit)) {
        const bool selected = curve_.SelIndex >= 0 && curve_.SelIndex < curve_.ValuesCount;
        // With a point selected the typed values change it; without one they become a new point.
        TakeTyped(!selected);
        return;
    }
    // With nothing typed, Enter walks through the points: of three points it goes from index 0 to
    // 1 to 2, where Next is disabled, and the following Enter adds a point if the curve takes
    // more.
    if (NextBtn->isEnabled()) NextClicked();
    else if (AddBtn->isEnabled()) AddClicked();
}
