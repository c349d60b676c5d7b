// The controls of the analog input calibration dialog, built in code group by group.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "gui/common/named_widgets.h"
#include "gui/devices/transmitters/tanalog_calib_form.h"

namespace {

// The fixed grids keep their headers in ordinary cells, so these counts include the header row and
// column: 7 by 7 leaves 6 by 6 cells for readings, and 4 by 7 leaves 3 rows of 6 values. Raising a
// count widens or heightens the grid, because FixedGrid computes its size from it.
constexpr int kRawGridSize = 7;
constexpr int kCalGridColumns = 7;
constexpr int kCalGridRows = 4;
constexpr int kCalFirstColumnWidth = 100;
constexpr int kCalColumnWidth = 70;
constexpr int kRawFirstColumnWidth = 70;
constexpr int kRawColumnWidth = 90;
constexpr int kRefGridMinWidth = 520;
constexpr int kRefGridMinHeight = 180;

// A grid whose first row and column hold its headers, as fixed cells, sized for all its rows
// and columns so that none is cut off.
QTableWidget* FixedGrid(QWidget* parent, const char* name, int rows, int columns, int firstWidth, int otherWidth) {
    // The parent passed to each constructor owns the widget, so neither the grid nor the other
    // controls built below are deleted by hand.
    auto* g = Named(new QTableWidget(rows, columns, parent), name);
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::NoSelection);
    g->setFocusPolicy(Qt::NoFocus);
    // With both scroll bars off, a row or column that does not fit cannot be reached at all. The
    // size fixed at the end must therefore cover the whole table.
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setColumnWidth(0, firstWidth);
    for (int c = 1; c < columns; ++c) g->setColumnWidth(c, otherWidth);
    // The frame is drawn on both sides, hence twice its width. The column widths are read back
    // from the grid instead of summed from the arguments, so the total follows what the header
    // really applied. For CalGrid the columns ask for 100 + 6 * 70 = 520 pixels, for RawGrid 70 +
    // 6 * 90 = 610, plus the frame.
    int width = 2 * g->frameWidth();
    for (int c = 0; c < columns; ++c) width += g->columnWidth(c);
    int height = 2 * g->frameWidth();
    for (int r = 0; r < rows; ++r) height += g->rowHeight(r);
    // The size is measured once, here. Code that later adds rows, or makes rows or columns larger,
    // has to set the fixed size again or the last cells are cut off.
    g->setFixedSize(width, height);
    return g;
}

QCheckBox* Check(QWidget* parent, const char* name, const char* text = "") {
    auto* box = Named(new QCheckBox(QString::fromUtf8(text), parent), name);
    return box;
}

}  // namespace

// Like the other builders, it stores the group in its member and also returns it, so that the
// caller can place it in a layout.
QWidget* TTAnalogCalibForm::BuildChannelGroup() {
    ChannelGroup = Named(new QGroupBox(this), "ChannelGroup");
    auto* row = new QHBoxLayout(ChannelGroup);
    ChannelLabel = Named(new QLabel(ChannelGroup), "ChannelLabel");
    row->addWidget(ChannelLabel, 1);
    return ChannelGroup;
}

QWidget* TTAnalogCalibForm::BuildCommGroup() {
    CommGroup = Named(new QGroupBox(this), "CommGroup");
    auto* row = new QHBoxLayout(CommGroup);
    ProgressBar = Named(new QProgressBar(CommGroup), "ProgressBar");
    ProgressBar->setTextVisible(false);
    ProgressLabel = Named(new QLabel(CommGroup), "ProgressLabel");
    ProgressLabel->setMinimumWidth(50);
    RepeatButton = NamedButton(CommGroup, "RepeatButton");
    // Hidden explicitly, so showing the dialog does not bring the button up; it needs its own show
    // call.
    RepeatButton->hide();
    RepeatReadCheck = Check(CommGroup, "RepeatReadCheck");
    row->addWidget(ProgressBar, 1);
    row->addWidget(ProgressLabel);
    row->addWidget(RepeatButton);
    row->addWidget(RepeatReadCheck);
    // The click acts on the protocol alone and leaves the view as it is; the display catches up
    // when TimerTick next runs the protocol and then the view.
    connect(RepeatButton, &QPushButton::clicked, this, [this] { Protocol.ResetLostSession(); });
    // The signal comes only when the state changes, so building the box does not write
    // Protocol.RepeatRead; the flag keeps its own initial value until the first toggle.
    connect(RepeatReadCheck, &QCheckBox::toggled, this, [this](bool on) { Protocol.RepeatRead = on; });
    return CommGroup;
}

QWidget* TTAnalogCalibForm::BuildRefGroup() {
    RefGroup = Named(new QGroupBox(this), "RefGroup");
    // Events of the group pass through the dialog's eventFilter before the group handles them.
    // ButtonBar and RefXEdit are watched the same way, so the filter has to tell them apart by the
    // watched object.
    RefGroup->installEventFilter(this);
    auto* column = new QVBoxLayout(RefGroup);
    RefGrid = Named(new QTableWidget(1, 4, RefGroup), "RefGrid");
    RefGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    RefGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    RefGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    RefGrid->verticalHeader()->hide();
    RefGrid->setWordWrap(false);
    RefGrid->setMinimumSize(kRefGridMinWidth, kRefGridMinHeight);
    // The lambda's column is the index of the double-clicked header section and hides the layout
    // of the same name. Since cell text does not wrap, fitting the column to its contents is what
    // makes a long text readable in full.
    connect(RefGrid->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this](int column) { RefGrid->resizeColumnToContents(column); });
    column->addWidget(RefGrid, 1);

    RefToolBar = Named(new QWidget(RefGroup), "RefToolBar");
    auto* tools = new QHBoxLayout(RefToolBar);
    tools->setContentsMargins(0, 0, 0, 0);
    RefAddButton = NamedButton(RefToolBar, "RefAddButton");
    RefDeleteButton = NamedButton(RefToolBar, "RefDeleteButton");
    RefPreloadButton = NamedButton(RefToolBar, "RefPreloadButton");
    ExportButton = NamedButton(RefToolBar, "ExportButton");
    HexEditButton = NamedButton(RefToolBar, "HexEditButton");
    for (QPushButton* b : {RefAddButton, RefDeleteButton, RefPreloadButton, ExportButton, HexEditButton})
        tools->addWidget(b);
    tools->addStretch(1);
    // These three start hidden one by one while RefAddButton and RefDeleteButton stay visible, so
    // showing RefToolBar alone does not reveal them.
    RefPreloadButton->hide();
    ExportButton->hide();
    HexEditButton->hide();
    connect(RefAddButton, &QPushButton::clicked, this, &TTAnalogCalibForm::AddClick);
    connect(RefDeleteButton, &QPushButton::clicked, this, &TTAnalogCalibForm::DeleteClick);
    connect(RefPreloadButton, &QPushButton::clicked, this, &TTAnalogCalibForm::DemoClick);
    connect(ExportButton, &QPushButton::clicked, this, &TTAnalogCalibForm::ExportRefPointsCsv);
    connect(HexEditButton, &QPushButton::clicked, this, &TTAnalogCalibForm::HexEditClick);
    column->addWidget(RefToolBar);
    // BuildRefPanel uses RefGroup as the parent of the panel, so it may only be called once
    // RefGroup has been created.
    column->addWidget(BuildRefPanel());
    return RefGroup;
}

QWidget* TTAnalogCalibForm::BuildRefPanel() {
    RefPanel = Named(new QWidget(RefGroup), "RefPanel");
    auto* column = new QVBoxLayout(RefPanel);
    column->setContentsMargins(0, 0, 0, 0);
    auto* types = new QHBoxLayout;
    // kNames, kKinds and TypeButtons are matched by index and must keep the same order. Index 2,
    // for example, gives RefTypeIUButton the kind apkCurrent | apkVoltmeter, so its click calls
    // TypeButtonClick with both flags set.
    static constexpr std::array<const char*, 5> kNames{"RefTypeUButton", "RefTypeIButton", "RefTypeIUButton",
                                                       "RefTypeRButton", "RefTypeRUButton"};
    static constexpr std::array<int32_t, 5> kKinds{apkVoltage, apkCurrent, apkCurrent | apkVoltmeter, apkResistance,
                                                   apkResistance | apkVoltmeter};
    for (size_t i = 0; i < TypeButtons.size(); ++i) {
        TypeButtons[i] = NamedButton(RefPanel, kNames[i]);
        // A checkable button flips its own state before clicked is emitted, so TypeButtonClick
        // runs with the pressed button already toggled. No exclusive button group is set up here,
        // so pressing one button does not by itself release the others.
        TypeButtons[i]->setCheckable(true);
        types->addWidget(TypeButtons[i]);
        // Copied into a local so that each lambda holds its own value; a reference to the loop
        // index would be dangling by the time of a click.
        const int32_t kind = kKinds[i];
        connect(TypeButtons[i], &QPushButton::clicked, this, [this, kind] { TypeButtonClick(kind); });
    }
    types->addStretch(1);
    column->addLayout(types);
    InstructionLabel = Named(new QLabel(RefPanel), "InstructionLabel");
    InstructionLabel->setWordWrap(true);
    column->addWidget(InstructionLabel);

    auto* values = new QGridLayout;
    // The pointers are taken by reference because the lambda fills the members themselves: after
    // addRow(0, ...) RefLabel, RefEdit and RefUnit point to the new widgets. Row numbers are grid
    // rows and must differ, otherwise two sets of controls share the same cells.
    const auto addRow = [&](int row, QLabel*& label, QLineEdit*& edit, QLabel*& unit, const char* labelName,
                            const char* editName, const char* unitName) {
        label = Named(new QLabel(RefPanel), labelName);
        edit = Named(new QLineEdit(RefPanel), editName);
        unit = Named(new QLabel(RefPanel), unitName);
        unit->setMinimumWidth(30);
        values->addWidget(label, row, 0);
        values->addWidget(edit, row, 1);
        values->addWidget(unit, row, 2);
    };
    addRow(0, RefLabel, RefEdit, RefUnit, "RefLabel", "RefEdit", "RefUnit");
    addRow(1, Ref2Label, Ref2Edit, Ref2Unit, "Ref2Label", "Ref2Edit", "Ref2Unit");
    addRow(2, RefXLabel, RefXEdit, RefXUnit, "RefXLabel", "RefXEdit", "RefXUnit");
    // RefXEdit only displays a value, which is why it gets no returnPressed connection like the
    // two editable fields. The filter still lets the dialog see its events, and it must be
    // installed after addRow has created the edit.
    RefXEdit->setReadOnly(true);
    RefXEdit->installEventFilter(this);
    values->setColumnStretch(1, 1);
    column->addLayout(values);
    // Return in either field leads to the same slot as InsertButton. No validator is set here, so
    // the signal comes for an empty or non-numeric text too.
    connect(RefEdit, &QLineEdit::returnPressed, this, &TTAnalogCalibForm::InsertClick);
    connect(Ref2Edit, &QLineEdit::returnPressed, this, &TTAnalogCalibForm::InsertClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    InsertButton = NamedButton(RefPanel, "InsertButton");
    CancelRefButton = NamedButton(RefPanel, "CancelRefButton");
    buttons->addWidget(InsertButton);
    buttons->addWidget(CancelRefButton);
    column->addLayout(buttons);
    connect(InsertButton, &QPushButton::clicked, this, &TTAnalogCalibForm::InsertClick);
    connect(CancelRefButton, &QPushButton::clicked, this, &TTAnalogCalibForm::CancelRefClick);
    // Hiding the panel takes its type buttons, fields and Insert and Cancel buttons with it; none
    // of them is hidden separately, so one show call on RefPanel brings them back.
    RefPanel->hide();
    return RefPanel;
}

QWidget* TTAnalogCalibForm::BuildCalGroup() {
    CalGroup = Named(new QGroupBox(this), "CalGroup");
    auto* column = new QVBoxLayout(CalGroup);
    CalGrid = FixedGrid(CalGroup, "CalGrid", kCalGridRows, kCalGridColumns, kCalFirstColumnWidth, kCalColumnWidth);
    column->addWidget(CalGrid);
    auto* buttons = new QHBoxLayout;
    UlowCheck = Check(CalGroup, "UlowCheck");
    // Checked before the handler below is connected, so this call neither writes Cal.UlowOnInput
    // nor runs UpdateView while the buttons of this group are still null. Moving the connect above
    // it would do both during construction.
    UlowCheck->setChecked(true);
    CalReadButton = NamedButton(CalGroup, "CalReadButton");
    CalDefaultButton = NamedButton(CalGroup, "CalDefaultButton");
    CalWriteButton = NamedButton(CalGroup, "CalWriteButton");
    buttons->addWidget(UlowCheck);
    buttons->addStretch(1);
    buttons->addWidget(CalReadButton);
    buttons->addWidget(CalDefaultButton);
    buttons->addWidget(CalWriteButton);
    column->addLayout(buttons);
    connect(UlowCheck, &QCheckBox::toggled, this, [this](bool on) {
        // The flag is stored first because UpdateView refreshes the display from the current
        // state.
        Cal.UlowOnInput = on;
        UpdateView();
    });
    connect(CalReadButton, &QPushButton::clicked, this, &TTAnalogCalibForm::ReadClick);
    connect(CalDefaultButton, &QPushButton::clicked, this, &TTAnalogCalibForm::FactoryClick);
    connect(CalWriteButton, &QPushButton::clicked, this, &TTAnalogCalibForm::WriteClick);
    return CalGroup;
}

QWidget* TTAnalogCalibForm::BuildRawGroup() {
    RawGroup = Named(new QGroupBox(this), "RawGroup");
    auto* column = new QVBoxLayout(RawGroup);
    RawGrid = FixedGrid(RawGroup, "RawGrid", kRawGridSize, kRawGridSize, kRawFirstColumnWidth, kRawColumnWidth);
    column->addWidget(RawGrid);
    SetupLabel = Named(new QLabel(RawGroup), "SetupLabel");
    SetupLabel->setWordWrap(true);
    SetupLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(SetupLabel);
    // MeasGroup becomes a child of RawGroup, so RawGroup must exist by now, and the hide below
    // covers the measurement controls as well.
    column->addWidget(BuildMeasGroup());
    column->addStretch(1);
    RawGroup->hide();
    return RawGroup;
}

QWidget* TTAnalogCalibForm::BuildMeasGroup() {
    MeasGroup = Named(new QGroupBox(RawGroup), "MeasGroup");
    auto* grid = new QGridLayout(MeasGroup);
    MeasTypeCombo = Named(new QComboBox(MeasGroup), "MeasTypeCombo");
    StartCheck = Check(MeasGroup, "StartCheck", "START");
    LockCheck = Check(MeasGroup, "LockCheck", "LOCK");
    SwLoadCheck = Check(MeasGroup, "SwLoadCheck", "SWLOAD");
    SwUpCheck = Check(MeasGroup, "SwUpCheck", "SWUP");
    SwDownCheck = Check(MeasGroup, "SwDownCheck", "SWDOWN");
    TriggerCombo = Named(new QComboBox(MeasGroup), "TriggerCombo");
    LockCombo = Named(new QComboBox(MeasGroup), "LockCombo");
    MeasWriteButton = NamedButton(MeasGroup, "MeasWriteButton");
    // The three captions have no member pointing to them; MeasGroup owns them. The grid uses four
    // columns, with the captions in column 0 and, for the lock delay, column 2.
    grid->addWidget(Named(new QLabel("MEASTYPE", MeasGroup), "MeasTypeLabel"), 0, 0);
    grid->addWidget(MeasTypeCombo, 0, 1);
    grid->addWidget(StartCheck, 0, 2);
    grid->addWidget(LockCheck, 0, 3);
    grid->addWidget(SwLoadCheck, 1, 1);
    grid->addWidget(SwUpCheck, 1, 2);
    grid->addWidget(SwDownCheck, 1, 3);
    grid->addWidget(Named(new QLabel("MEASDELAY", MeasGroup), "TriggerLabel"), 2, 0);
    grid->addWidget(TriggerCombo, 2, 1);
    grid->addWidget(Named(new QLabel("LOCKDELAY", MeasGroup), "LockDelayLabel"), 2, 2);
    grid->addWidget(LockCombo, 2, 3);
    grid->addWidget(MeasWriteButton, 3, 3);
    connect(MeasTypeCombo, &QComboBox::currentIndexChanged, this, [this](int item) {
        // Code that fills the combo box also raises this signal: the first item added to an empty
        // one moves the index from -1 to 0. While fillingMeas_ is set such changes are dropped, so
        // filling the list does not choose a measurement type.
        if (fillingMeas_) return;
        Protocol.Meas.ChooseType(item);
        // Choosing a type works on the whole setup, so the controls are shown again from
        // Protocol.Meas once ChooseType has run.
        ShowMeasControls();
    });
    // The toggled signal comes for setChecked calls in code as well as for user clicks, so
    // TakeMeasControls also runs when the boxes are set from a stored setup. The same holds for
    // the two delay lists below.
    for (QCheckBox* box : {StartCheck, LockCheck, SwLoadCheck, SwUpCheck, SwDownCheck})
        connect(box, &QCheckBox::toggled, this, [this] { TakeMeasControls(); });
    connect(TriggerCombo, &QComboBox::currentIndexChanged, this, [this] { TakeMeasControls(); });
    connect(LockCombo, &QComboBox::currentIndexChanged, this, [this] { TakeMeasControls(); });
    // The other controls pass their changes on at once; only this button calls MeasWriteClick.
    connect(MeasWriteButton, &QPushButton::clicked, this, &TTAnalogCalibForm::MeasWriteClick);
    return MeasGroup;
}

QWidget* TTAnalogCalibForm::BuildButtonBar() {
    ButtonBar = Named(new QWidget(this), "ButtonBar");
    ButtonBar->installEventFilter(this);
    auto* row = new QHBoxLayout(ButtonBar);
    row->setContentsMargins(0, 0, 0, 0);
    AdvanceButton = NamedButton(ButtonBar, "AdvanceButton");
    AdvanceButton->hide();
    DevStateLabel = Named(new QLabel(ButtonBar), "DevStateLabel");
    DevStateLabel->hide();
    OKButton = Named(new QPushButton(ButtonBar), "OKButton");
    OKButton->setDefault(true);
    row->addWidget(AdvanceButton);
    // The label takes the spare width when it is visible. While it is hidden, the stretch added
    // after it keeps OKButton at the right edge.
    row->addWidget(DevStateLabel, 1);
    row->addStretch(1);
    row->addWidget(OKButton);
    connect(AdvanceButton, &QPushButton::clicked, this, &TTAnalogCalibForm::ShowDeveloperView);
    connect(OKButton, &QPushButton::clicked, this, &TTAnalogCalibForm::OKButtonClick);
    return ButtonBar;
}
