/*
 * The window edits the configuration of the current diagnostic log, sends it commands and shows
 * its samples as a table, a graph and debug text. User actions go out either as command words
 * through Send or as configuration values through DiagLogChange, and both end in Redraw, which
 * reads everything back from the log's current data object. Because Redraw sets the same controls
 * the user does, the filling_ flag keeps its own changes from being taken as edits. A timer
 * repeats the redraw while the log is processing. ShowDiagLogForm selects the device and opens the
 * window, and closing only hides it, so the same form is used again.
 */
#include "gui/radio/diag_log_form.h"

#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QValueAxis>
#include <QVBoxLayout>
#include <exception>
#include <functional>

#include "core/model/language.h"
#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/program_context.h"
#include "core/platform/date_time.h"
#include "core/radio/diag_log_manager.h"
#include "core/radio/diag_log_show.h"
#include "core/radio/diag_log_texts.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

constexpr int kRefreshMs = 1000;
constexpr int kTrackMax = 320;
constexpr int kCountMax = 2048;
constexpr int kSeriesTitle = 16;
// Periods from this value up are the entries of ComboBox9; lower ones belong to the slider alone.
constexpr int kPeriodNone = 0xFF00;
// Periods up to and including this one turn the background of Edit1 red.
constexpr int kPeriodSlowest = 9;

// Texts of the source codes for the combos; a code without a text shows its number.
QString SourceItem(int code) {
    const std::string text = DiagLogSourceText(code);
    return text.empty() ? Q("0x" + IntToHexStrAnsi(static_cast<uint32_t>(code), 2)) : Q(text);
}

// Adds the values from high to low, both ends included, and keeps each number as item data. The
// index is therefore not the value: for 2048 down to 1, index 0 holds 2048.
void FillCombo(QComboBox* combo, int from, int downTo, const std::function<QString(int)>& text) {
    for (int v = from; v >= downTo; --v) combo->addItem(text(v), v);
}

void SelectValue(QComboBox* combo, int value) {
    // A value that is not in the list gives index -1, which leaves the combo blank.
    const int at = combo->findData(value);
    combo->setCurrentIndex(at);
}

QString ChartDateText(TDateTime t) {
    const CalendarTime c = DateTimeToCalendar(t);
    return QString::asprintf("%02d.%02d.%04d %02d:%02d:%02d", c.day, c.month, c.year, c.hour, c.minute, c.second);
}

// Source codes whose samples are signed differences.
bool SignedSource(int code) { return code >= 0x48 && code <= 0x4D; }

}  // namespace

TDiagLogForm::TDiagLogForm(QWidget* owner) : QWidget(owner, Qt::Window) {
    setWindowTitle(QStringLiteral("Diagnostické nástroje pro analýzu přístroje"));
    auto* root = new QVBoxLayout(this);
    DeviceTabs = new QTabBar(this);
    DeviceTabs->setExpanding(false);
    root->addWidget(DeviceTabs);
    PageControl = new QTabWidget(this);
    root->addWidget(PageControl, 1);

    PageControl->addTab(BuildServisPage(), QStringLiteral("Servisní data"));

    auto* logger = new QWidget(PageControl);
    auto* lay = new QVBoxLayout(logger);
    lay->addWidget(BuildToolBar());
    auto* panels = new QHBoxLayout();
    panels->addWidget(BuildSourcePanel(), 3);
    panels->addWidget(BuildConfigPanel(), 2);
    lay->addLayout(panels);

    DataTabs = new QTabWidget(logger);
    DLDataGrid = new QTableWidget(DataTabs);
    DLDataGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DLDataGrid->verticalHeader()->setVisible(false);
    DataTabs->addTab(DLDataGrid, QStringLiteral("Tabulka hodnot"));

    DLChart = new QChartView(new QChart(), DataTabs);
    DLChart->setRenderHint(QPainter::Antialiasing);
    QChart* chart = DLChart->chart();
    chart->legend()->setAlignment(Qt::AlignBottom);
    TimeAxis = new QValueAxis(chart);
    TimeAxis->setLabelFormat("%g");
    auto* valueAxis = new QValueAxis(chart);
    // Seven ticks make six steps of 64 from -128 to 256, room for signed bytes as well as unsigned
    // ones.
    valueAxis->setRange(-128, 256);
    valueAxis->setTickCount(7);
    valueAxis->setLabelFormat("%g");
    chart->addAxis(TimeAxis, Qt::AlignBottom);
    chart->addAxis(valueAxis, Qt::AlignLeft);
    // The series are made once and refilled by GrGraphUpdate. Each must be in the chart before it
    // can be attached to an axis, and the axes must have been added first.
    for (auto& series : Series) {
        series = new QLineSeries(chart);
        chart->addSeries(series);
        series->attachAxis(TimeAxis);
        series->attachAxis(valueAxis);
    }
    DataTabs->addTab(DLChart, QStringLiteral("Graf"));

    DebugMemo = new QPlainTextEdit(DataTabs);
    DebugMemo->setReadOnly(true);
    DebugMemo->setFont(QFont(QStringLiteral("Monospace")));
    DataTabs->addTab(DebugMemo, QStringLiteral("Debug informace"));
    lay->addWidget(DataTabs, 1);
    PageControl->addTab(logger, QStringLiteral("Logger"));
    PageControl->setCurrentIndex(1);

    // tabBarClicked comes only from the user; with currentChanged, the setCurrentIndex in
    // GrTabsUpdate would switch the log as well.
    connect(DeviceTabs, &QTabBar::tabBarClicked, this, [this](int index) {
        if (TTolkDiagLog* log = Log()) log->DiagLogDataSwitch(index);
        Redraw();
    });
    // Connected after all the pages are in: adding the first page already changes the current tab,
    // and DebugUpdate needs DebugMemo to exist. From here on, opening the debug page fills it
    // without waiting for the timer.
    connect(DataTabs, &QTabWidget::currentChanged, this, [this] { DebugUpdate(); });

    // Only prepared here; showEvent starts it and closeEvent stops it.
    RefreshTimer = new QTimer(this);
    RefreshTimer->setInterval(kRefreshMs);
    connect(RefreshTimer, &QTimer::timeout, this, &TDiagLogForm::TimerStep);
    resize(1100, 760);
}

QWidget* TDiagLogForm::BuildServisPage() {
    auto* page = new QWidget(PageControl);
    auto* lay = new QVBoxLayout(page);
    ServisGrid = new QTableWidget(page);
    ServisGrid->setColumnCount(2);
    ServisGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ServisGrid->verticalHeader()->setVisible(false);
    ServisGrid->horizontalHeader()->setVisible(false);
    ServisGrid->horizontalHeader()->setStretchLastSection(true);
    lay->addWidget(ServisGrid);
    return page;
}

QWidget* TDiagLogForm::BuildToolBar() {
    auto* bar = new QWidget(this);
    auto* lay = new QHBoxLayout(bar);
    lay->setContentsMargins(0, 0, 0, 0);
    // Adds each button to the bar in the order of the calls. The handlers are bound to the form as
    // context, so they end with it.
    auto button = [&](const char* text, auto onClick) {
        auto* b = new QPushButton(QString::fromUtf8(text), bar);
        connect(b, &QPushButton::clicked, this, onClick);
        lay->addWidget(b);
        return b;
    };
    // This button asks for the header only, the next one passes 0. Both redraw at once, and
    // TimerStep follows the rest while the log is processing.
    ReadStateButton = button("ReadState", [this] {
        if (TTolkDiagLog* log = Log()) log->ReadData(dlaReadHeader);
        Redraw();
    });
    ReadDataButton = button("ReadData", [this] {
        if (TTolkDiagLog* log = Log()) log->ReadData(0);
        Redraw();
    });
    SendCmdButton = button("SendCmd", [this] { Send(0); });
    TriggerButton = button("Trigger", [this] { Send(TTolkDiagLogData::kCmdTrigger); });
    StopButton = button("Stop", [this] { Send(TTolkDiagLogData::kCmdStop); });
    PresetCombo = new QComboBox(bar);
    PresetCombo->setMinimumContentsLength(24);
    lay->addWidget(PresetCombo);
    PresetSendButton = button("send", [this] {
        // FillPresets leaves no entry selected, so until one is picked the item data is invalid
        // and 0x8000 is sent.
        const QVariant word = PresetCombo->currentData();
        Send(word.isValid() ? word.toUInt() : 0x8000u);
    });
    FilterCombo = new QComboBox(bar);
    FilterCombo->addItem(QStringLiteral("0 - OFF"), 0);
    for (int n = 1; n < 16; ++n) FilterCombo->addItem(QString::number(n, 16).toUpper(), n);
    lay->addWidget(FilterCombo);
    FilterWriteButton = button("Write", [this] {
        // The number goes into the top four bits of the word: 1 gives 0x10000000 and 15 gives
        // 0xF0000000. The unsigned factor keeps the product from overflowing, and 0 sends the same
        // word as SendCmd.
        Send(0x10000000u * static_cast<uint32_t>(FilterCombo->currentData().toInt()));
    });
    lay->addStretch(1);
    return bar;
}

QWidget* TDiagLogForm::BuildSourcePanel() {
    auto* box = new QGroupBox(this);
    auto* grid = new QGridLayout(box);
    for (int i = 0; i < 8; ++i) {
        auto* combo = new QComboBox(box);
        combo->setMinimumContentsLength(30);
        // Keeps the width at the minimum length set above instead of fitting it to the longest of
        // 256 texts.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        for (int code = 0; code < 256; ++code) combo->addItem(SourceItem(code), code);
        // Connected after filling, because the first added item moves the index from -1 to 0 and
        // DiagLogChange would take that for an edit.
        connect(combo, &QComboBox::currentIndexChanged, this, [this, combo] { DiagLogChange(combo); });
        auto* value = new QLabel(box);
        value->setMinimumWidth(70);
        SourceIndexLabel[static_cast<size_t>(i)] = new QLabel(QString::number(i), box);
        grid->addWidget(SourceIndexLabel[static_cast<size_t>(i)], i, 0);
        grid->addWidget(combo, i, 1);
        grid->addWidget(value, i, 2);
        DLSourceTypeCombo[static_cast<size_t>(i)] = combo;
        SourceValueLabel[static_cast<size_t>(i)] = value;
    }
    grid->setColumnStretch(1, 1);
    return box;
}

QWidget* TDiagLogForm::BuildConfigPanel() {
    auto* box = new QGroupBox(this);
    auto* grid = new QGridLayout(box);
    // The row counter is shared by the lambda and the direct addWidget calls below, so the order
    // of the statements is the order on the screen.
    int row = 0;
    auto labelled = [&](const QString& text, QWidget* control) {
        auto* label = new QLabel(text, box);
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row, 1);
        ++row;
        return label;
    };
    Edit1 = new QLineEdit(box);
    Edit1->setReadOnly(true);
    TrackBar1 = new QSlider(Qt::Horizontal, box);
    TrackBar1->setRange(0, kTrackMax);
    connect(TrackBar1, &QSlider::valueChanged, this, [this] { DiagLogChange(TrackBar1); });
    auto* periodRow = new QWidget(box);
    auto* periodLay = new QHBoxLayout(periodRow);
    periodLay->setContentsMargins(0, 0, 0, 0);
    periodLay->addWidget(Edit1, 1);
    periodLay->addWidget(TrackBar1, 3);
    grid->addWidget(periodRow, row++, 0, 1, 2);

    ComboBox9 = new QComboBox(box);
    // This object has no log behind it and only supplies texts. It lives on the stack, which is
    // enough because FillCombo calls the text functions before it returns.
    TTolkDiagLogData names(nullptr);
    // Sixteen entries, 0xFF0F down to 0xFF00. One without a text shows its low byte, so 0xFF05
    // would read "5".
    FillCombo(ComboBox9, 0xFF0F, kPeriodNone, [&names](int v) {
        const std::string text = names.GetConfigString(8, v);
        return Q(text.empty() ? std::to_string(v & 0xFF) + " " : text);
    });
    connect(ComboBox9, &QComboBox::currentIndexChanged, this, [this] { DiagLogChange(ComboBox9); });
    labelled(QStringLiteral("Synchronizace:"), ComboBox9);

    DLCfgSampleMaxCombo = new QComboBox(box);
    FillCombo(DLCfgSampleMaxCombo, kCountMax, 1, [&names](int v) { return Q(names.GetConfigString(10, v)); });
    connect(DLCfgSampleMaxCombo, &QComboBox::currentIndexChanged, this, [this] { DiagLogChange(DLCfgSampleMaxCombo); });
    SampleMaxLabel = labelled(QStringLiteral("Počet vzorků:"), DLCfgSampleMaxCombo);
    // A label has no clicked signal, so eventFilter watches for the press.
    SampleMaxLabel->installEventFilter(this);

    // Builds one combo for the values 255 to 0. The offset given here only picks the texts;
    // GrConfigUpdate and DiagLogChange repeat the pairing of combo and offset for reading and
    // writing, so a change must be made in all three places.
    auto trigger = [&](QComboBox*& combo, const QString& text, int offset) {
        combo = new QComboBox(box);
        FillCombo(combo, 255, 0, [&names, offset](int v) {
            const std::string t = names.GetConfigString(offset, v);
            return Q(t.empty() ? "0x" + IntToHexStrAnsi(static_cast<uint32_t>(v), 2) : t);
        });
        // The signal handler outlives this call, so it captures a copy of the pointer and not the
        // reference parameter.
        QComboBox* c = combo;
        connect(c, &QComboBox::currentIndexChanged, this, [this, c] { DiagLogChange(c); });
        labelled(text, c);
    };
    trigger(ComboBox11, QStringLiteral("Trig.offset"), 12);
    trigger(ComboBox13, QStringLiteral("VMin"), 13);
    trigger(ComboBox14, QStringLiteral("VMax"), 14);
    trigger(ComboBox12, QStringLiteral("Trigger type:"), 15);
    ComboBox12->setMinimumContentsLength(26);

    Label16 = new QLabel(box);
    grid->addWidget(Label16, row++, 0, 1, 2);
    Label17 = new QLabel(box);
    grid->addWidget(Label17, row++, 0, 1, 2);
    ConfigSendButton = new QPushButton(QStringLiteral("send"), box);
    // Changing a control only calls SetConfigValue; this button issues the command to write the
    // configuration.
    connect(ConfigSendButton, &QPushButton::clicked, this, [this] { Send(TTolkDiagLogData::kCmdWriteConfig); });
    grid->addWidget(ConfigSendButton, row++, 1, Qt::AlignRight);
    // The counter now stands one past the last used row, and stretching that empty row keeps the
    // others at the top.
    grid->setRowStretch(row, 1);
    return box;
}

// Looked up anew at each use, so the form holds no pointer to the log. Null without a context or
// when the context has no log.
TTolkDiagLog* TDiagLogForm::Log() const { return HasCtx() ? Ctx().diagLog : nullptr; }

// Can be null even when a log exists, so callers test the result itself.
TTolkDiagLogData* TDiagLogForm::Data() const {
    TTolkDiagLog* log = Log();
    return log ? log->DLD : nullptr;
}

void TDiagLogForm::Send(uint32_t word) {
    if (TTolkDiagLog* log = Log()) log->SendCommand(word);
    Redraw();
}

void TDiagLogForm::FillPresets() {
    PresetCombo->clear();
    for (const TDiagLogPreset& p : kDiagLogPresets) PresetCombo->addItem(QString::fromUtf8(p.text), p.word);
    // Adding the first item selects it, so the selection is taken back here. As the list is
    // refilled at every show, a preset chosen earlier does not carry over.
    PresetCombo->setCurrentIndex(-1);
}

void TDiagLogForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FillPresets();
    Redraw();
    RefreshTimer->start();
}

void TDiagLogForm::closeEvent(QCloseEvent* event) {
    // The close is refused and the window hidden instead, so the object survives for the next
    // ShowDiagLogForm. The timer rests until the next show.
    event->ignore();
    RefreshTimer->stop();
    hide();
}

bool TDiagLogForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == SampleMaxLabel && event->type() == QEvent::MouseButtonPress) {
        // Index 0 is the highest count, 2048. The index change runs through DiagLogChange like a
        // choice by hand, so the value also reaches the configuration.
        DLCfgSampleMaxCombo->setCurrentIndex(0);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TDiagLogForm::TimerStep() {
    TTolkDiagLog* log = Log();
    if (!log) return;
    // The full redraw rebuilds the table and resets the controls, so it is kept for the time the
    // log is working. Otherwise only the debug text is brought up to date.
    if (log->Processing()) Redraw();
    else DebugUpdate();
}

void TDiagLogForm::Redraw() {
    // The setters below fire the same signals as the user's edits. Without the flag they would
    // reach DiagLogChange, which would write values back and call Redraw again from inside itself.
    filling_ = true;
    GrTabsUpdate();
    GrServisUpdate();
    GrConfigUpdate();
    GrGridUpdate();
    GrGraphUpdate();
    DebugUpdate();
    filling_ = false;
}

// Adds or removes tabs at the end until the number matches the log, then renames them all; without
// a log none are left.
void TDiagLogForm::GrTabsUpdate() {
    TTolkDiagLog* log = Log();
    const int count = log ? log->Count() : 0;
    while (DeviceTabs->count() > count) DeviceTabs->removeTab(DeviceTabs->count() - 1);
    while (DeviceTabs->count() < count) DeviceTabs->addTab(QString());
    for (int i = 0; i < count; ++i) DeviceTabs->setTabText(i, Q(log->DiagLogDataGet(i)->TabCaption));
    if (TTolkDiagLogData* d = Data()) DeviceTabs->setCurrentIndex(d->Index);
}

void TDiagLogForm::GrServisUpdate() {
    const TTolkDiagLogData* d = Data();
    struct Row {
        const char* key;
        std::string value;
    };
    std::vector<Row> rows;
    if (d) {
        // GetSourceType(-1) is used as a count of sources here, so 512 samples of three sources
        // read "512 x 3 B".
        rows = {{"DiagLog/Field/State", d->GetStateString(true)},
                {"DiagLog/Field/Period", d->GetConfigString(8, d->GetSamplePeriod())},
                {"DiagLog/Field/SampleCount", std::to_string(d->GetSampleCountMax()) + " x " +
                                                   std::to_string(d->GetSourceType(-1)) + " B"},
                {"DiagLog/Field/Trigger", d->GetConfigString(15, d->GetTriggerType())},
                {"DiagLog/Field/Results", std::to_string(d->GetResultCount())},
                {"DiagLog/Field/MemSize", std::to_string(d->GetSampleMemSize())},
                {"DiagLog/Field/WriteOffset", std::to_string(d->GetSampleWriteOffset())},
                {"DiagLog/Field/TriggerOffset", std::to_string(d->GetSampleTriggerOffset())},
                {"DiagLog/Field/AgeTime", std::to_string(d->GetAgeTime())},
                {"DiagLog/Field/SamplingTimer", std::to_string(d->GetSamplingTimer())}};
    }
    // Without data the list is empty and the grid loses its rows. Otherwise setItem replaces and
    // frees the items of the previous redraw.
    ServisGrid->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const Row& row = rows[static_cast<size_t>(r)];
        ServisGrid->setItem(r, 0, new QTableWidgetItem(Q(LngText(nullptr, row.key))));
        ServisGrid->setItem(r, 1, new QTableWidgetItem(Q(row.value)));
    }
    ServisGrid->resizeColumnToContents(0);
}

// Shows the configuration in the controls and the state beside them. Without data the controls are
// disabled, the source rows hidden and the other combos left blank.
void TDiagLogForm::GrConfigUpdate() {
    const TTolkDiagLogData* d = Data();
    for (QWidget* w : {static_cast<QWidget*>(ComboBox9), static_cast<QWidget*>(TrackBar1),
                       static_cast<QWidget*>(DLCfgSampleMaxCombo), static_cast<QWidget*>(ComboBox11),
                       static_cast<QWidget*>(ComboBox13), static_cast<QWidget*>(ComboBox14),
                       static_cast<QWidget*>(ComboBox12), static_cast<QWidget*>(ConfigSendButton)})
        w->setEnabled(d != nullptr);
    for (QPushButton* b : {ReadStateButton, ReadDataButton, SendCmdButton, TriggerButton, StopButton,
                           PresetSendButton, FilterWriteButton})
        b->setEnabled(d != nullptr);
    // A source row is shown only while all rows before it hold a nonzero code, so the first empty
    // row stays visible as the place for the next source. Codes 5, 7, 0, 9 show rows 0 to 2 and
    // hide row 3, although its combo still carries the 9.
    bool earlierSet = true;
    const int liveSources = d ? d->GetSourceType(-1) : 0;
    for (int i = 0; i < 8; ++i) {
        QComboBox* combo = DLSourceTypeCombo[static_cast<size_t>(i)];
        const int code = d ? d->GetConfigValue(i, false) : 0;
        SelectValue(combo, code);
        combo->setVisible(d && earlierSet);
        SourceIndexLabel[static_cast<size_t>(i)]->setVisible(d && earlierSet);
        earlierSet = earlierSet && code != 0;
        QLabel* label = SourceValueLabel[static_cast<size_t>(i)];
        // The value labels follow the count from GetSourceType, not the codes chosen in the
        // combos.
        label->setVisible(i < liveSources);
        if (i < liveSources)
            label->setText(Q(TTolkDiagLogData::GetSampleValueString(d->GetSourceType(i), d->GetSampleValue(-1, i, false))));
    }
    const int period = d ? d->GetConfigValue(8, false) : 0;
    Edit1->setText(QString::number(period));
    QPalette palette = Edit1->palette();
    // A period of 9 is red, 10 has the plain window colour and 0xFF01 is light blue. Without data
    // the period counts as 0 and is red too. Only the Base role is changed, so the Window colour
    // remains available for the next redraw.
    const QColor base = period <= kPeriodSlowest ? QColor(Qt::red)
                        : period < kPeriodNone ? palette.color(QPalette::Window)
                                               : QColor(0xA6, 0xCA, 0xF0);
    palette.setColor(QPalette::Base, base);
    Edit1->setPalette(palette);
    // The slider has just 321 positions, so many periods share one. The filling_ flag keeps such a
    // rounded position from being written back over the exact period.
    TrackBar1->setValue(DiagLogPeriodToTrackPos(period));
    // Below 0xFF00 the combo is blanked, since the slider and Edit1 then show the period.
    SelectValue(ComboBox9, period >= kPeriodNone ? period : -1);
    SelectValue(DLCfgSampleMaxCombo, d ? d->GetConfigValue(10, false) : -1);
    SelectValue(ComboBox11, d ? d->GetConfigValue(12, false) : -1);
    SelectValue(ComboBox13, d ? d->GetConfigValue(13, false) : -1);
    SelectValue(ComboBox14, d ? d->GetConfigValue(14, false) : -1);
    SelectValue(ComboBox12, d ? d->GetConfigValue(15, false) : -1);
    if (d) {
        Label16->setText(Q(std::to_string(d->GetResultCount()) + "/" + std::to_string(d->GetSampleCountMax()) +
                           " ==> " + std::to_string(d->GetResultCountRead())));
        Label17->setText(Q(d->GetStateString(true)));
    } else {
        Label16->clear();
        Label17->clear();
    }
}

// Writes the changed control's value into the configuration field it stands for. The slider and
// ComboBox9 both write field 8, so the later change wins, and the closing Redraw makes each show
// the result.
void TDiagLogForm::DiagLogChange(QObject* control) {
    if (filling_) return;
    TTolkDiagLogData* d = Data();
    if (!d) return;
    // An empty combo gives -1, which keeps it apart from a real value of 0.
    auto value = [](QComboBox* c) { return c->currentData().isValid() ? c->currentData().toInt() : -1; };
    if (control == TrackBar1) {
        d->SetConfigValue(8, DiagLogTrackPosToPeriod(TrackBar1->value()));
    } else if (control == ComboBox9) {
        // The entries start at 0xFF00, so of what this combo can hold the test turns away only the
        // -1 of an empty selection.
        if (value(ComboBox9) >= 101) d->SetConfigValue(8, value(ComboBox9));
    } else if (control == DLCfgSampleMaxCombo) {
        if (value(DLCfgSampleMaxCombo) >= 0) d->SetConfigValue(10, value(DLCfgSampleMaxCombo));
    } else {
        const std::pair<QComboBox*, int> fields[] = {{ComboBox11, 12}, {ComboBox13, 13}, {ComboBox14, 14}, {ComboBox12, 15}};
        bool found = false;
        for (const auto& [combo, offset] : fields) {
            if (control != combo) continue;
            if (value(combo) >= 0) d->SetConfigValue(offset, value(combo));
            found = true;
        }
        // For the sources the row number is itself the configuration offset, 0 to 7. Code 0 is
        // accepted, and the redraw then hides the rows after it.
        for (int i = 0; i < 8 && !found; ++i) {
            QComboBox* combo = DLSourceTypeCombo[static_cast<size_t>(i)];
            if (control == combo && value(combo) >= 0) d->SetConfigValue(i, value(combo));
        }
    }
    Redraw();
}

void TDiagLogForm::GrGridUpdate() {
    TTolkDiagLogShow show(Data());
    show.Update();
    const int sources = show.ValueColCount;
    // At least one row is drawn, so a log without samples still shows a line.
    const int rows = std::max(show.ValueRowCount, 1);
    DLDataGrid->clear();
    // Time comes first, then a decoded column for each source, then a raw one for each. Two
    // sources make five columns: 0 for time, 1 and 2 decoded, 3 and 4 raw.
    DLDataGrid->setColumnCount(1 + 2 * sources);
    DLDataGrid->setRowCount(rows);
    QStringList header{Q(LngText(nullptr, "DiagLog/TimeColumn"))};
    for (int c = 0; c < sources; ++c) header << Q(show.ValueSourceName[static_cast<size_t>(c)]);
    for (int c = 0; c < sources; ++c) header << Q(show.ValueSourceName[static_cast<size_t>(c)]) + QStringLiteral(" #");
    DLDataGrid->setHorizontalHeaderLabels(header);
    for (int r = 0; r < rows; ++r) {
        // MoveTo fills the act fields of show, so it must be called before the time or a value is
        // read from them.
        show.MoveTo(r, 0);
        DLDataGrid->setItem(r, 0, new QTableWidgetItem(Q(show.actTimeStr)));
        for (int c = 0; c < sources; ++c) {
            // A negative result means there is no sample at this place, and both of its cells show
            // a question mark.
            const bool valid = show.MoveTo(r, c) >= 0;
            DLDataGrid->setItem(r, 1 + c, new QTableWidgetItem(Q(valid ? show.actValStr : "?")));
            DLDataGrid->setItem(r, 1 + sources + c, new QTableWidgetItem(Q(valid ? show.actValRAWStr : "?")));
        }
    }
    DLDataGrid->resizeColumnsToContents();
}

void TDiagLogForm::GrGraphUpdate() {
    const TTolkDiagLogData* d = Data();
    TTolkDiagLogShow show(d);
    show.Update();
    QChart* chart = DLChart->chart();
    for (int c = 0; c < 8; ++c) {
        QLineSeries* series = Series[static_cast<size_t>(c)];
        QList<QPointF> points;
        const bool used = c < show.ValueColCount;
        if (used) {
            // The source code sits in bits 8 to 15, so a type of 0x4803 gives 0x48, the first of
            // the signed codes.
            const int code = (show.ValueSourceType[static_cast<size_t>(c)] >> 8) & 0xFF;
            for (int r = 0; r < show.ValueRowCount; ++r) {
                // The curve ends at the first missing sample, whereas the table goes on with
                // question marks.
                if (show.MoveTo(r, c) < 0) break;
                // A sample of 0xF6 is drawn as -10 for a signed source and as 246 for the others.
                const int v = SignedSource(code) ? static_cast<int8_t>(show.actSrcVal) : show.actSrcVal;
                points.append(QPointF(show.actTime, v));
            }
            series->setName(Q(show.ValueSourceName[static_cast<size_t>(c)]).left(kSeriesTitle));
        } else {
            series->setName(QString());
        }
        // Replacing the whole list updates the chart once instead of once for each point; an
        // unused series is emptied this way.
        series->replace(points);
        series->setVisible(used);
        for (QLegendMarker* marker : chart->legend()->markers(series)) marker->setVisible(used);
    }
    const int from = show.GetTimeLimit(false);
    const int to = show.GetTimeLimit(true);
    // Equal limits are widened by one, so a log with a single time still gets an axis of nonzero
    // length.
    TimeAxis->setRange(from, to > from ? to : from + 1);
    if (!d) {
        chart->setTitle(QString());
        return;
    }
    // A log without a read date is labelled with the current time. Data exists only when there is
    // a context, so Ctx() can be used here.
    const TDateTime when = d->DiagLogMem.ReadDate > 0 ? d->DiagLogMem.ReadDate : Ctx().clock().Now();
    const std::string id = IntToHexStrAnsi(static_cast<uint32_t>(d->DevID), 6);
    const std::string name = d->Element ? d->Element->Nazev(-1, false, false, false) : std::string();
    chart->setTitle(ChartDateText(when) + Q(" {Per.: " + std::to_string(d->GetSamplePeriodExt()) + "ms," + "Trig:" +
                                            d->GetConfigString(15, d->GetTriggerType()) + "} >>> [" + id + "] " + name));
}

void TDiagLogForm::DebugUpdate() {
    // The text is built only while its page is open.
    if (DataTabs->currentWidget() != DebugMemo) return;
    TTolkDiagLog* log = Log();
    const QString text = log ? Q(log->GetDebugString()) : QString();
    // Setting the text again would throw away the reader's scroll position and selection, so equal
    // text is left alone.
    if (DebugMemo->toPlainText() != text) DebugMemo->setPlainText(text);
}

// Returns 0 once the window is up and -1 if there is no log or an exception was thrown. The caller
// keeps the pointer, which turns null when the form is destroyed, and a new form is then made.
int ShowDiagLogForm(QWidget* owner, QPointer<TDiagLogForm>& form, TTOLKElement& Element) {
    try {
        TTolkDiagLog* log = HasCtx() ? Ctx().diagLog : nullptr;
        if (!log) return -1;
        if (!form) form = new TDiagLogForm(owner);
        // The device is chosen before show(), because showEvent already draws the current data.
        log->DiagLogDataSwitchTo(&Element, true);
        log->fEnabled = true;
        form->show();
        form->raise();
        form->activateWindow();
        // A window that was already open gets no show event, so the newly chosen device is drawn
        // here.
        form->Redraw();
        return 0;
    } catch (const std::exception&) {
        return -1;
    }
}
