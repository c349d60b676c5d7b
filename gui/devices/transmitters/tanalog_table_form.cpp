/*
 * Modal editor for one conversion table: its points are shown in a grid and as a line chart, and
 * the selected point is edited in an X and a Y field. Editor holds the table, the selection and
 * the number waiting to be stored, while the widgets are redrawn from it through ShowTable and
 * ShowPoint. Typed text runs through fields_ to TakeTyped and then CommitWaiting, started by the
 * edit timer, by leaving the field, by Return or by a button. Handlers that move to another point
 * or confirm the table call RefuseTyped first, so that a number is settled on the point it was
 * typed for. FormShow has to load the table before anything is drawn, and the setup shadow is
 * written on OK alone.
 */
#include "gui/devices/transmitters/tanalog_table_form.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QColor>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPalette>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <string>
#include <utility>

#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/mode_flags.h"
#include "core/model/number_format.h"
#include "core/model/program_context.h"
#include "core/model/text_helpers.h"
#include "gui/common/grid_columns.h"

namespace {

constexpr int kColumns = 3;
constexpr int kGridMinWidth = 300;
constexpr int kChartMinWidth = 420;
constexpr int kChartMinHeight = 300;
// Wait before asking again when a Qt timer has fired but the program's clock has not yet reached
// the delay.
constexpr int kRetryMs = 50;
constexpr int kNumberColumnWidth = 40;

QString Q(const std::string& text) { return QString::fromStdString(text); }

QString Lng(const char* key) { return Q(LngText(Ctx().lngDocument.get(), key)); }

QPushButton* Button(QWidget* parent, const char* name) {
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    // Enter belongs to the edits (X to Y to Next or Add), never to a default button.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// Builds the controls without texts or points; those come with FormShow at the first show. The
// setup pointer is kept and not owned, so the shadow must outlive the dialog. The over-range text
// is handed to the editor here, ahead of the first drawing of the table.
TTAnalogTabelForm::TTAnalogTabelForm(QWidget* owner, TTAnalogSetupShadow* setup, int32_t chIndex,
                                     std::string overRangeText)
    : QDialog(owner), setup_(setup), chIndex_(chIndex) {
    setObjectName("TAnalogTabelForm");
    Editor.OverRangeText = std::move(overRangeText);
    auto* layout = new QVBoxLayout(this);
    auto* panes = new QHBoxLayout;
    panes->addWidget(BuildPointGroup());
    panes->addWidget(BuildGraphGroup(), 1);
    layout->addLayout(panes, 1);
    NoteLabel = new QLabel(this);
    NoteLabel->setObjectName("NoteLabel");
    NoteLabel->setWordWrap(true);
    layout->addWidget(NoteLabel);

    auto* buttons = new QHBoxLayout;
    AdvanceButton = Button(this, "AdvanceButton");
    buttons->addWidget(AdvanceButton);
    buttons->addStretch(1);
    OKButton = Button(this, "OKButton");
    CancelButton = Button(this, "CancelButton");
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);
    connect(OKButton, &QPushButton::clicked, this, &TTAnalogTabelForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // The tag property is the switch DevView reads. The button hides itself, so the raw view stays
    // on for the rest of the dialog's life, and ShowPoint redraws the two labels at once.
    connect(AdvanceButton, &QPushButton::clicked, this, [this] {
        AdvanceButton->setProperty("tag", 1);
        AdvanceButton->hide();
        ShowPoint();
    });

    StartTimer = new QTimer(this);
    StartTimer->setSingleShot(true);
    // Qt's default coarse timers may be off by some percent of the interval. The handler checks
    // the program's clock as well, so a precise timer spares needless retries.
    StartTimer->setTimerType(Qt::PreciseTimer);
    connect(StartTimer, &QTimer::timeout, this, &TTAnalogTabelForm::StartTimerTimer);
    EditTimer = new QTimer(this);
    EditTimer->setSingleShot(true);
    EditTimer->setTimerType(Qt::PreciseTimer);
    connect(EditTimer, &QTimer::timeout, this, &TTAnalogTabelForm::EditTimerTimer);
}

// The child widgets are deleted by the base class, after Editor and fields_ have already been
// destroyed. A signal sent by a dying edit or grid would therefore reach members that no longer
// exist.
TTAnalogTabelForm::~TTAnalogTabelForm() {
    // The edits lose the focus while the children are destroyed; their handlers must not run then.
    XEdit->disconnect(this);
    YEdit->disconnect(this);
    Grid->disconnect(this);
}

QWidget* TTAnalogTabelForm::BuildPointGroup() {
    PointGroup = new QGroupBox(this);
    PointGroup->setObjectName("PointGroup");
    // Four columns: each button takes one, each label and edit two, and the grid with its label
    // the full width.
    auto* grid = new QGridLayout(PointGroup);
    ListLabel = new QLabel(PointGroup);
    ListLabel->setObjectName("ListLabel");
    grid->addWidget(ListLabel, 0, 0, 1, 4);

    // The header views are hidden and row 0 serves as the caption row, so point i of the editor
    // stands on grid row i + 1.
    Grid = new QTableWidget(2, kColumns, PointGroup);
    Grid->setObjectName("Grid");
    Grid->horizontalHeader()->hide();
    Grid->verticalHeader()->hide();
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setMinimumWidth(kGridMinWidth);
    ListLabel->setBuddy(Grid);
    // A click signal is used rather than one for a changed current cell, because ShowTable sets
    // the current cell itself and must not come back into GridClick.
    connect(Grid, &QTableWidget::cellClicked, this, &TTAnalogTabelForm::GridClick);
    connect(Grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int col) {
        if (row == 0) AutoSizeGridColumn(Grid, col, -2, QString());
    });
    grid->addWidget(Grid, 1, 0, 1, 4);

    XLabel = new QLabel(PointGroup);
    XLabel->setObjectName("XLabel");
    XEdit = new QLineEdit(PointGroup);
    XEdit->setObjectName("XEdit");
    XLabel->setBuddy(XEdit);
    YLabel = new QLabel(PointGroup);
    YLabel->setObjectName("YLabel");
    YEdit = new QLineEdit(PointGroup);
    YEdit->setObjectName("YEdit");
    YLabel->setBuddy(YEdit);
    grid->addWidget(XLabel, 2, 0, 1, 2);
    grid->addWidget(YLabel, 2, 2, 1, 2);
    grid->addWidget(XEdit, 3, 0, 1, 2);
    grid->addWidget(YEdit, 3, 2, 1, 2);
    // The commit callback returns nothing, so it leaves its result in committed_. Handlers that
    // need the result set committed_ to true before the take; if nothing is there to commit, it
    // stays true and counts as success.
    for (QLineEdit* edit : {XEdit, YEdit}) {
        const bool x = edit == XEdit;
        // A number taken is committed to the point shown at once.
        fields_.Bind(*edit, [this, x](const std::string& text) { return TakeTyped(x, text); },
                     [this] { committed_ = CommitWaiting(); });
        // textEdited comes from the user's typing and not from setText, so filling the edits does
        // not start the timer. Each key restarts it, which makes the delay count from the last
        // one.
        connect(edit, &QLineEdit::textEdited, this, [this] {
            typedAt_ = Ctx().clock().TickMs();
            EditTimer->start(static_cast<int>(TTAnalogTableEditor::kEditDelayMs));
        });
        // Editing ends (the edit left, or Return, whose own handler has taken it already).
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] { fields_.Take(*edit); });
    }
    // The focus moves on to Y only when the input was not refused. After a refusal Committed has
    // already put the focus back into X with the text selected.
    connect(XEdit, &QLineEdit::returnPressed, this, [this] {
        committed_ = true;
        fields_.Take(*XEdit);
        if (committed_) YEdit->setFocus(Qt::OtherFocusReason);
    });
    connect(YEdit, &QLineEdit::returnPressed, this, &TTAnalogTabelForm::YEditReturn);

    NextButton = Button(PointGroup, "NextButton");
    AddButton = Button(PointGroup, "AddButton");
    DelButton = Button(PointGroup, "DelButton");
    ClearButton = Button(PointGroup, "ClearButton");
    grid->addWidget(NextButton, 4, 0);
    grid->addWidget(AddButton, 4, 1);
    grid->addWidget(DelButton, 4, 2);
    grid->addWidget(ClearButton, 4, 3);
    connect(NextButton, &QPushButton::clicked, this, &TTAnalogTabelForm::NextClick);
    connect(AddButton, &QPushButton::clicked, this, &TTAnalogTabelForm::AddClick);
    connect(DelButton, &QPushButton::clicked, this, &TTAnalogTabelForm::DelClick);
    connect(ClearButton, &QPushButton::clicked, this, &TTAnalogTabelForm::ClearClick);
    return PointGroup;
}

QWidget* TTAnalogTabelForm::BuildGraphGroup() {
    GraphGroup = new QGroupBox(this);
    GraphGroup->setObjectName("GraphGroup");
    auto* layout = new QVBoxLayout(GraphGroup);
    auto* chart = new QChart;
    chart->legend()->hide();
    Series = new QLineSeries(chart);
    chart->addSeries(Series);
    AxisX = new QValueAxis(chart);
    AxisY = new QValueAxis(chart);
    AxisX->setLabelFormat("%g");
    AxisY->setLabelFormat("%g");
    chart->addAxis(AxisX, Qt::AlignBottom);
    chart->addAxis(AxisY, Qt::AlignLeft);
    // A series can be attached to an axis only when both already belong to the chart, hence the
    // addSeries and addAxis calls before this.
    Series->attachAxis(AxisX);
    Series->attachAxis(AxisY);
    // The view takes ownership of the chart, and the series and axes are the chart's children, so
    // all of them go with the dialog.
    Chart = new QChartView(chart, GraphGroup);
    Chart->setObjectName("Chart");
    Chart->setRenderHint(QPainter::Antialiasing);
    Chart->setMinimumSize(kChartMinWidth, kChartMinHeight);
    layout->addWidget(Chart);
    return GraphGroup;
}

// The first show loads texts and table before the dialog becomes visible. Hiding and showing it
// again does not reload, so edits in progress are kept.
void TTAnalogTabelForm::setVisible(bool visible) {
    const bool first = visible && !shown_;
    if (first) {
        shown_ = true;
        FormShow();
    }
    QDialog::setVisible(visible);
    // The grid has its width only once the dialog is laid out.
    if (first) SizeColumns();
}

void TTAnalogTabelForm::FillTexts() {
    setWindowTitle(Lng("TANALOG/Analog/Config/Tables/Title"));
    OKButton->setText(Lng("Buttons/OK"));
    CancelButton->setText(Lng("Buttons/Cancel"));
    AdvanceButton->setText(Lng("Buttons/Advance"));
    AdvanceButton->setVisible(GetDbgMode() != 0);
    PointGroup->setTitle(Lng("TANALOG/Analog/Config/Tables/TableData"));
    ListLabel->setText(Lng("TANALOG/Analog/Config/Tables/Points"));
    XLabel->setText(Lng("TANALOG/Analog/Config/Tables/InputValue"));
    YLabel->setText(Lng("TANALOG/Analog/Config/Tables/OutputValue"));
    NextButton->setText(Lng("TANALOG/Analog/Config/Tables/BtnNext"));
    AddButton->setText(Lng("TANALOG/Analog/Config/Tables/BtnAdd"));
    DelButton->setText(Lng("TANALOG/Analog/Config/Tables/BtnDel"));
    ClearButton->setText(Lng("TANALOG/Analog/Config/Tables/BtnClearAll"));
    GraphGroup->setTitle(Lng("TANALOG/Analog/Config/Tables/Graph"));
}

void TTAnalogTabelForm::SizeColumns() {
    Grid->setColumnWidth(0, kNumberColumnWidth);
    // Holds back 24 pixels and splits the rest one to two between input and output. With a
    // viewport of 324 and a number column of 40 this is (324 - 40 - 24) / 3 = 86, so the columns
    // get 86 and 172. The lower bound of 1 keeps a very narrow grid from giving a zero or negative
    // width.
    const int w = std::max(1, (Grid->viewport()->width() - Grid->columnWidth(0) - 24) / 3);
    Grid->setColumnWidth(1, w);
    Grid->setColumnWidth(2, 2 * w);
}

// The order matters: the axis unit, the first selection and the note about the channels are all
// asked of the editor and need the loaded table. The start delay is begun on both clocks, the
// editor's by tick and the Qt timer's.
void TTAnalogTabelForm::FormShow() {
    FillTexts();
    Editor.Load(setup_, chIndex_);
    const std::string unit = Editor.XAxisUnitText();
    AxisX->setTitleText(unit.empty() ? QString() : Lng("TANALOG/Analog/Config/Tables/InputValue") + Q(unit));
    AxisY->setTitleText(Lng("TANALOG/Analog/Config/Tables/GraphY"));
    ShowTable(1);
    const bool both = Editor.BothChannelsUseTable();
    NoteLabel->setText(Lng(both ? "TANALOG/Analog/Config/Tables/MoreCh" : "TANALOG/Analog/Config/Tables/OnlyOneCh"));
    QPalette palette = NoteLabel->palette();
    // Red marks a table that both channels use; otherwise the application's own text colour is set
    // back explicitly.
    palette.setColor(QPalette::WindowText, both ? QColor(Qt::red) : QApplication::palette(NoteLabel).color(QPalette::WindowText));
    NoteLabel->setPalette(palette);
    Editor.Shown(Ctx().clock().TickMs());
    StartTimer->start(static_cast<int>(TTAnalogTableEditor::kStartDelayMs));
}

// Creates the cell's item on first use; the grid then owns it. An unchanged text is not written
// again, which spares change signals and repaints when the whole grid is refreshed after a single
// edit.
void TTAnalogTabelForm::SetCell(int32_t row, int32_t col, const std::string& text) {
    QTableWidgetItem* item = Grid->item(row, col);
    if (!item) {
        item = new QTableWidgetItem;
        Grid->setItem(row, col, item);
    }
    const QString value = Q(text);
    if (item->text() != value) item->setText(value);
}

void TTAnalogTabelForm::ShowGrid() {
    const int32_t count = Editor.ValuesCount;
    // One caption row plus the points, with at least one row below the captions: 3 points give 4
    // rows, an empty table gives 2. The blank row of an empty table is cleared and the grid
    // disabled, so it cannot be clicked as a point.
    Grid->setRowCount(std::max(count, 1) + 1);
    SetCell(0, 1, LngText(Ctx().lngDocument.get(), "TANALOG/Analog/Config/Tables/ColInput"));
    SetCell(0, 2, LngText(Ctx().lngDocument.get(), "TANALOG/Analog/Config/Tables/ColOutput"));
    if (count == 0) {
        for (int col = 0; col < kColumns; ++col) SetCell(1, col, {});
        Grid->clearSelection();
        Grid->setEnabled(false);
        return;
    }
    Grid->setEnabled(true);
    for (int32_t r = 1; r <= count; ++r) {
        SetCell(r, 0, std::to_string(r));
        SetCell(r, 1, Editor.XCellText(r - 1));
        SetCell(r, 2, Editor.YValueText(r - 1));
    }
}

void TTAnalogTabelForm::ShowChart() {
    const auto points = Editor.ChartPoints();
    // Without points there is no lowest or highest value to scale by, so the axes keep their last
    // ranges.
    if (points.empty()) {
        Series->clear();
        return;
    }
    // With an unchanged point count only the points that differ are replaced, one by one. A
    // different count swaps the whole list in a single call and raises SeriesRebuilds.
    if (Series->count() != static_cast<int>(points.size())) {
        QList<QPointF> list;
        for (const auto& [x, y] : points) list.append(QPointF(x, y));
        Series->replace(list);
        ++SeriesRebuilds;
    } else {
        for (int i = 0; i < static_cast<int>(points.size()); ++i) {
            const QPointF p(points[static_cast<size_t>(i)].first, points[static_cast<size_t>(i)].second);
            if (Series->at(i) != p) Series->replace(i, p);
        }
    }
    double low = points.front().second;
    double high = low;
    for (const auto& point : points) {
        low = std::min(low, point.second);
        high = std::max(high, point.second);
    }
    // Leaves a twentieth of the span free above and below: outputs from 0 to 100 give an axis from
    // -5 to 105. A flat table has no span, so 1 is used: all outputs at 20 give 19 to 21 instead
    // of an empty range.
    const double margin = high > low ? (high - low) / 20 : 1;
    AxisY->setRange(low - margin, high + margin);
    AxisX->setRange(0, Editor.XFullScale());
}

// The grid is filled first because the row to be selected must exist. Row 0 leaves the selection
// to the editor, and callers pass Selected + 1, so a selection of -1 turns into just that.
// ShowPoint comes last, as it reads the final selection.
void TTAnalogTabelForm::ShowTable(int32_t row) {
    ShowGrid();
    ShowChart();
    if (row > 0) Editor.SelectRow(row);
    if (Editor.Selected >= 0) {
        Grid->setCurrentCell(Editor.Selected + 1, 1);
        Grid->selectRow(Editor.Selected + 1);
    }
    ShowPoint();
}

bool TTAnalogTabelForm::DevView() const {
    // Before the button was clicked the property does not exist and reads as 0, so the view is off
    // by default.
    return AdvanceButton->property("tag").toInt() == 1;
}

void TTAnalogTabelForm::ShowPoint() {
    filling_ = true;
    // An empty table has no point to show, whatever the selection says; -1 then disables and
    // clears the edits below.
    const int32_t point = Editor.ValuesCount > 0 ? Editor.Selected : -1;
    NextButton->setEnabled(Editor.CanNext());
    AddButton->setEnabled(Editor.CanAdd());
    DelButton->setEnabled(Editor.CanDel());
    const bool has = point >= 0;
    for (QWidget* w : {static_cast<QWidget*>(XEdit), static_cast<QWidget*>(YEdit), static_cast<QWidget*>(XLabel),
                       static_cast<QWidget*>(YLabel)})
        w->setEnabled(has);
    if (!has) {
        XEdit->clear();
        YEdit->clear();
    } else {
        // A text that cannot be read stays for the user to mend while the point is shown, one
        // being typed until it is left.
        fields_.Show(*XEdit, Q(Editor.XValueText(point)));
        fields_.Show(*YEdit, Q(Editor.YValueText(point)));
    }
    // The hint is matched by the raw input and not by the point's index, so it does not depend on
    // the point's place in the table. The check of has comes first because it guards the index.
    const bool hinted = has && Editor.XValues[static_cast<size_t>(point)] == xHintRaw_;
    XEdit->setToolTip(hinted ? Q(xHint_) : QString());
    if (has && DevView()) {
        XLabel->setText(Q(Editor.XRawText(point)));
        YLabel->setText(Q(Editor.YRawText(point)));
    } else {
        XLabel->setText(Lng("TANALOG/Analog/Config/Tables/InputValue"));
        YLabel->setText(Lng("TANALOG/Analog/Config/Tables/OutputValue"));
    }
    filling_ = false;
}

TTypedOutcome TTAnalogTabelForm::TakeTyped(bool x, const std::string& text) {
    // With no point selected there is nothing the number could belong to, so the editor is not
    // asked.
    if (Editor.Selected < 0) return {};
    return Editor.TakeTyped(x, text, Ctx().clock().TickMs());
}

void TTAnalogTabelForm::EditTimerTimer() {
    if (!fields_.Waiting()) return;
    // The signed view of the difference stays right when the 32-bit tick wraps: typed at
    // 0xFFFFFFF0 and read at 0x00000010 gives 32 ms, not a huge number.
    if (static_cast<int32_t>(Ctx().clock().TickMs() - typedAt_) < static_cast<int32_t>(TTAnalogTableEditor::kEditDelayMs)) {
        EditTimer->start(kRetryMs);  // the program's clock is not quite there yet
        return;
    }
    // The edit being typed into keeps its text until it is left; the number is taken now.
    fields_.TakeAll();
}

// True also when nothing waits, so callers may ask at any time. The timer is stopped because the
// number it was meant to take is settled here.
bool TTAnalogTabelForm::CommitWaiting() {
    if (!Editor.EditPending()) return true;
    EditTimer->stop();
    return Committed(Editor.CommitEdit());
}

bool TTAnalogTabelForm::Committed(TTAnalogTableEditor::TCommit result) {
    if (result == TTAnalogTableEditor::TCommit::None) return true;
    // Asked before the table is shown again: the refused number is the one typed last.
    const int32_t other = Editor.PointWithX(Editor.RawX(Editor.NewEditXYValue), Editor.Selected);
    // The stored raw input and its hint must be noted before ShowTable, since ShowPoint sets the
    // tool tip from them.
    if (result == TTAnalogTableEditor::TCommit::Stored && Editor.EditIsX() && Editor.Selected >= 0) {
        xHintRaw_ = Editor.XValues[static_cast<size_t>(Editor.Selected)];
        xHint_ = Editor.XHeldHint(Editor.Selected, Editor.NewEditXYValue);
    }
    ShowTable(Editor.Selected + 1);
    // Only an input that another point already holds is reported as refused; in the remaining
    // cases the caller may go on.
    if (result == TTAnalogTableEditor::TCommit::Stored || other < 0) return true;
    // Refused: the point keeps its input, shown in place of the typed one, and nothing of the
    // typed one is kept to be said.
    fields_.Reset(*XEdit, Q(Editor.XValueText(Editor.Selected)));
    MessageRequest request;
    request.caption = windowTitle().toStdString();
    request.icon = MessageIcon::Warning;
    std::string text = LngText(Ctx().lngDocument.get(), "TANALOG/Analog/Config/Tables/InputTaken");
    text = StrReplace(text, "%s", Editor.XValueText(other) + Editor.XUnitText(), true);
    // The other point is named by its number in the grid, which counts from 1: index 2 is said as
    // 3.
    text = StrReplace(text, "%d", std::to_string(other + 1), true);
    request.text = text;
    Ctx().messagePort().ShowMessage(request);
    XEdit->setFocus(Qt::OtherFocusReason);
    XEdit->selectAll();
    return false;
}

void TTAnalogTabelForm::StartTimerTimer() {
    // The editor decides whether there is something to ask. If not, the timer is started again
    // only while the editor still waits for its delay; otherwise the check is over.
    if (!Editor.StartTimerStep(Ctx().clock().TickMs())) {
        if (Editor.StartWaiting()) StartTimer->start(kRetryMs);  // the program's clock is not quite there yet
        return;
    }
    MessageRequest request;
    request.caption = windowTitle().toStdString();
    request.text = LngText(Ctx().lngDocument.get(), "TANALOG/Analog/Config/Tables/ChCollision");
    request.icon = MessageIcon::Question;
    request.buttons = mbtYes | mbtNo;
    request.defaultResult = mrYes;
    // Any answer but Yes closes the dialog as Cancel does, leaving the shadow unwritten.
    if (Ctx().messagePort().ShowMessage(request) != mrYes) reject();
}

// Settles the typed text in stages: take what the edits hold, commit what the editor still has
// waiting, then let the fields report what was not taken as typed. Each stage can stop the caller
// with true; the notes are cleared only when all have passed.
bool TTAnalogTabelForm::RefuseTyped() {
    committed_ = true;
    fields_.TakeAll();
    // An input refused was said as it was committed.
    if (!committed_ || !CommitWaiting()) return true;
    if (fields_.Refuse()) return true;
    fields_.ResetAll();
    return false;
}

void TTAnalogTabelForm::GridClick(int row, int) {
    // Row 0 holds the captions and is no point.
    if (row <= 0) return;
    if (RefuseTyped()) {
        // The click has already moved the grid's highlight, so it is put back to the point the
        // edits still show.
        Grid->selectRow(Editor.Selected + 1);
        return;
    }
    ShowTable(row);
}

// Committing may redraw the table and the selection, so the step to the next point is taken from
// the editor's state after RefuseTyped.
void TTAnalogTabelForm::NextClick() {
    if (RefuseTyped()) return;
    Editor.Next();
    ShowTable(Editor.Selected + 1);
    XEdit->setFocus(Qt::OtherFocusReason);
}

void TTAnalogTabelForm::AddClick() {
    // The order of the two tests matters: no point is added while a typed number is refused. When
    // the editor adds none, the display is left as it is.
    if (RefuseTyped() || !Editor.Add()) return;
    ShowTable(Editor.Selected + 1);
    XEdit->setFocus(Qt::OtherFocusReason);
}

// The point goes, and with it what was typed for it.
void TTAnalogTabelForm::ForgetTyped() {
    // The number can sit in the editor as a waiting edit or in the fields as text. Both are
    // dropped, so that it cannot land on the point that is selected next.
    Editor.DropEdit();
    EditTimer->stop();
    fields_.ResetAll();
}

// Unlike Next and Add this does not ask RefuseTyped: an unreadable number must not keep its point
// from being deleted.
void TTAnalogTabelForm::DelClick() {
    ForgetTyped();
    Editor.Del();
    ShowTable(Editor.Selected + 1);
}

void TTAnalogTabelForm::ClearClick() {
    ForgetTyped();
    Editor.Clear();
    ShowTable(0);
}

// Return in Y goes on to the next point, or adds one when Next is disabled; with both disabled the
// focus stays. The button states are those ShowPoint set last. An unreadable number is not caught
// here but by RefuseTyped inside the two click handlers.
void TTAnalogTabelForm::YEditReturn() {
    // The number typed belongs to the point shown, before the selection moves on.
    committed_ = true;
    fields_.Take(*YEdit);
    if (!committed_) return;
    if (NextButton->isEnabled()) {
        NextClick();
    } else if (AddButton->isEnabled()) {
        AddClick();
    }
}

void TTAnalogTabelForm::OKButtonClick() {
    // A number still waiting for its timer belongs to the table the user confirms; one that is
    // refused, cannot be read or was kept as the nearest the table holds keeps the dialog open
    // for the user to see.
    if (RefuseTyped()) return;
    // The only call that puts the edited table into the setup shadow; closing by reject never gets
    // here.
    Editor.WriteBack();
    accept();
}

// The form lives on the stack for the length of the modal call, so the shadow has to stay valid
// just until this returns.
int32_t OpenTAnalogTable(QWidget* owner, TTAnalogSetupShadow* setup, int32_t chIndex, const std::string& overRangeText) {
    TTAnalogTabelForm form(owner, setup, chIndex, overRangeText);
    return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
}
