/*
 * Runs the calibration dialog of one analogue input: a timer steps the service protocol, and the
 * widgets are redrawn from the protocol and the calibration data after each step. Cal holds the
 * coefficients and reference points, while Protocol holds the reference panel, the measurement
 * settings and the transfer state. Most button handlers change one of the two and then call
 * UpdateView. Typed reference texts go the other way and must be copied into Protocol before it
 * steps or accepts a reference. FormShow has to run before the timer starts, and done stops the
 * timer before it closes the protocol.
 */
#include "gui/devices/transmitters/tanalog_calib_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

#include "core/devices/transmitters/tanalog_calib_export.h"
#include "core/devices/transmitters/tanalog_calib_texts.h"
#include "core/devices/transmitters/tanalog_ref_types.h"
#include "core/model/cmdi_state.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/mode_flags.h"
#include "core/model/number_format.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/text_helpers.h"
#include "gui/common/named_widgets.h"
#include "gui/common/validated_edits.h"
#include "gui/setup/pamet_edit_form.h"

namespace {

// Columns of the reference grid in the normal view; the developer view appends its own after
// these.
constexpr int kRefColumns = 4;
constexpr int kRefNumberWidth = 40;
constexpr int kRefDevColumnWidth = 60;
constexpr int kDevWidth = 1010;
// Pixels by which the full width must exceed the calibration group before the reference group may
// be widened.
constexpr int kWideMargin = 100;
constexpr uint32_t kDevMask = 2;
constexpr int kTriggerItems = 100;
// Seconds stop at 59 because 60 s and 1 min would both store 600 tenths, and a lookup by value
// would then find two items.
constexpr int kLockSeconds = 59;
constexpr int kLockMinutes = 60;

QString Q(const std::string& text) { return QString::fromStdString(text); }

QString L(const char* key, const char* def) {
    return Q(LngTextDef(Ctx().lngDocument.get(), key, def));
}

// A group box's caption with a blank either side.
QString Caption(const char* key, const char* def) { return " " + L(key, def) + " "; }

// A cell has no item until one is set, so the first write creates it and the grid takes ownership.
// Later writes skip equal text, which spares repaints and change signals on the regular refresh.
void SetCell(QTableWidget* grid, int row, int column, const std::string& text) {
    const QString value = Q(text);
    QTableWidgetItem* item = grid->item(row, column);
    if (!item) {
        grid->setItem(row, column, new QTableWidgetItem(value));
        return;
    }
    if (item->text() != value) item->setText(value);
}

// The mask keeps the low four bits, so a kind combined with the voltmeter flag gets the same unit
// as the plain kind. Kinds matching neither case count as volts.
std::string UnitOfKind(int32_t kind) {
    switch (kind & 0xF) {
    case apkCurrent: return "mA";
    case apkResistance: return OhmSignText();
    default: return "V";
    }
}

// Stages 18 and 19 are 2 and 3 with 16 added, for the variants that need a second, voltage
// reading. A null result makes the caller show an empty instruction.
const char* InstructionKey(int32_t stage) {
    switch (stage) {
    case 0: return "AVInCalibration/RefTypeSel";
    case 1: return "AVInCalibration/RefInputU";
    case 2: return "AVInCalibration/RefInputI";
    case 3: return "AVInCalibration/RefInputR";
    case 18: return "AVInCalibration/RefInputIU";
    case 19: return "AVInCalibration/RefInputRU";
    default: return nullptr;
    }
}

}  // namespace

// Element and object may be null here; FormShow checks them and closes the dialog. The
// overRangeText pointer is kept and written in FormShow, so its target must still exist when the
// dialog is shown.
TTAnalogCalibForm::TTAnalogCalibForm(QWidget* owner, TTOLKElement* element, TTOLKObject* object, int32_t chIndex,
                                     std::string chName, std::string* overRangeText)
    : QDialog(owner), Cal(element, object), chIndex_(chIndex), chName_(std::move(chName)),
      overRangeOut_(overRangeText) {
    setObjectName("TAnalogCalibForm");
    auto* layout = new QGridLayout(this);
    layout->addWidget(BuildChannelGroup(), 0, 0);
    layout->addWidget(BuildCommGroup(), 1, 0);
    layout->addWidget(BuildRefGroup(), 2, 0);
    layout->addWidget(BuildCalGroup(), 3, 0);
    layout->addWidget(BuildRawGroup(), 0, 1, 4, 1);
    // Row 4 stays empty between the groups and the button bar; ToggleRefGroupWidth moves the
    // reference group there.
    layout->addWidget(BuildButtonBar(), 5, 0, 1, 2);
    layout->setRowStretch(2, 1);

    ExportGrid = Named(new QTableWidget(this), "ExportGrid");
    ExportGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The export grid is in no layout and floats over the dialog. Its viewport receives the mouse
    // events and the grid itself the Leave event, so eventFilter has to watch both.
    ExportGrid->viewport()->installEventFilter(this);
    ExportGrid->installEventFilter(this);
    ExportGrid->hide();

    // The timer is only prepared here; FormShow starts it once the protocol has begun and the
    // lists are filled.
    Timer = new QTimer(this);
    Timer->setInterval(TTAnalogServiceProtocol::kTickMs);
    connect(Timer, &QTimer::timeout, this, &TTAnalogCalibForm::TimerTick);
    Protocol.AState = apsIdle;
}

TTAnalogCalibForm::~TTAnalogCalibForm() = default;

// The base call comes first so that FormShow measures a grid that is already shown. The flag is
// set before FormShow, so hiding and showing again does not restart the protocol.
void TTAnalogCalibForm::setVisible(bool visible) {
    QDialog::setVisible(visible);
    if (visible && !shown_) {
        shown_ = true;
        FormShow();
    }
}

// The value at the start of the service memory image must equal the expected size. Until it does,
// UpdateView leaves the data grids alone and the hex editor does not open.
bool TTAnalogCalibForm::HasServiceMem() const {
    return Cal.ReadSlaveValue(0, 0) == TTAnalogCalibration::kServiceMemSize;
}

void TTAnalogCalibForm::FormShow() {
    // Set before the checks below, so the caller receives the text even when the dialog closes at
    // once.
    OverRangeText = LngTextDef(Ctx().lngDocument.get(), "AVInCalibration/Over", "----");
    if (overRangeOut_) *overRangeOut_ = OverRangeText;
    FillTexts();
    if (!Cal.Prvek || !Cal.CalObject) {
        Ctx().messagePort().ShowMessage(MessageRequestFromFlags("Internal error.", "", MB_OK | MB_ICONERROR));
        // The close is deferred because FormShow runs while exec is still showing the dialog,
        // before its event loop starts; a direct done would have no loop to end.
        QTimer::singleShot(0, this, [this] { done(QDialog::Rejected); });
        return;
    }
    Protocol.Begin();
    // Taken over before the first UpdateView, so the calibration starts with the same setting as
    // the check box.
    Cal.UlowOnInput = UlowCheck->isChecked();
    const int w = RefGrid->viewport()->width();
    RefGrid->setColumnWidth(0, kRefNumberWidth);
    // What is left after two thirds, the number column and 30 spare pixels, but at least 60. A
    // width of 600 gives 600 - 400 - 70 = 130; a width of 300 would give 30 and is raised to 60.
    RefGrid->setColumnWidth(1, std::max(w - 2 * (w / 3) - 70, 60));
    RefGrid->setColumnWidth(2, w / 3);
    RefGrid->setColumnWidth(3, w / 3);
    FillMeasLists();
    AdvanceButton->setVisible(DbgFcnTest(kDevMask));
    UpdateView();
    Timer->start();
}

void TTAnalogCalibForm::FillTexts() {
    OKButton->setText(L("Buttons/OK", "OK"));
    AdvanceButton->setText(L("Buttons/Advance", "Debug mode"));
    // A device never named shows its ID, as in the trees: the title never ends in " - ".
    std::string device = Cal.Prvek ? Cal.Prvek->Nazev(-1, true, false, false) : std::string();
    setWindowTitle(L("AVInCalibration/Title", "Kalibrace analogového vstupu") + " - " + Q(device));
    ChannelGroup->setTitle(" " + L("AVInCalibration/AVInput", "Analogový vstup") + " " + QString::number(chIndex_ + 1));
    std::string name = chName_;
    // Without a channel name from the opener, the element's name for this object is used; the null
    // checks matter because the texts are filled before FormShow rejects missing objects.
    if (name.empty() && Cal.Prvek && Cal.CalObject) name = Cal.Prvek->Nazev(Cal.CalObject->Index, true, false, false);
    ChannelLabel->setText(Q(name));
    CommGroup->setTitle(Caption("AVInCalibration/CommStat", "Přenos dat"));
    RepeatButton->setText(L("AVInCalibration/Repeat", "Opakovat"));
    RepeatReadCheck->setText(L("AVInCalibration/RepeatRead", "Opakované čtení"));
    RefGroup->setTitle(Caption("AVInCalibration/RefValues", "Referenční měření"));
    RefGrid->setHorizontalHeaderLabels({L("AVInCalibration/RefCol0", "Ref."), L("AVInCalibration/RefCol1", "Změřená"),
                                        L("AVInCalibration/RefCol2", "Výpočtená (původní Cx)"),
                                        L("AVInCalibration/RefCol3", "Výpočtená (nové Cx)")});
    RefAddButton->setText(L("AVInCalibration/RefAddBtn", "Přidat"));
    RefDeleteButton->setText(L("AVInCalibration/RefDeleteBtn", "Odstranit"));
    RefPreloadButton->setText(L("AVInCalibration/RefPreload", "Testovací"));
    ExportButton->setText(L("AVInCalibration/RefExport", "Export"));
    HexEditButton->setText("HEX EDIT CAL DATA");
    // The order must match TypeButtons and the kinds listed in ShowReferencePanel, since all three
    // are paired by index.
    static constexpr std::array<std::pair<const char*, const char*>, 5> kTypeTexts{{
        {"AVInCalibration/RefTypeU", "Zdroj napětí"},
        {"AVInCalibration/RefTypeI", "Zdroj proudu"},
        {"AVInCalibration/RefTypeIU", "Proud a voltmetr"},
        {"AVInCalibration/RefTypeR", "Odpor"},
        {"AVInCalibration/RefTypeRU", "Odpor a voltmetr"},
    }};
    for (size_t i = 0; i < TypeButtons.size(); ++i) TypeButtons[i]->setText(L(kTypeTexts[i].first, kTypeTexts[i].second));
    RefLabel->setText(L("AVInCalibration/RefVal", "Referenční hodnota"));
    Ref2Label->setText(L("AVInCalibration/RefVal2", "2. referenční hodnota"));
    RefXLabel->setText(L("AVInCalibration/RefValX", "Aktuálně čtená hodnota vstupu"));
    InsertButton->setText(L("AVInCalibration/RefFinalBtn", "Vložit"));
    CancelRefButton->setText(L("Buttons/Cancel", "Storno"));
    CalGroup->setTitle(Caption("AVInCalibration/CalParams", "Kalibrační parametry"));
    SetCell(CalGrid, 1, 0, LngTextDef(Ctx().lngDocument.get(), "AVInCalibration/CalOld", "Původní"));
    SetCell(CalGrid, 2, 0, LngTextDef(Ctx().lngDocument.get(), "AVInCalibration/CalChange", "Korekce"));
    SetCell(CalGrid, 3, 0, LngTextDef(Ctx().lngDocument.get(), "AVInCalibration/CalNew", "Nové"));
    // Row 0 and column 0 hold headings, so coefficient Cn sits in column n + 1, as ShowCalGrid
    // also assumes.
    for (int c = 1; c < CalGrid->columnCount(); ++c) SetCell(CalGrid, 0, c, "    C" + std::to_string(c - 1));
    UlowCheck->setText("Ulow je na vstupu");
    CalReadButton->setText(L("AVInCalibration/CalReadBtn", "Načíst z přístroje"));
    CalDefaultButton->setText(L("AVInCalibration/CalDefaultBtn", "Předvolba"));
    CalWriteButton->setText(L("AVInCalibration/CalWriteBtn", "Nastavit do přístroje"));
    RawGroup->setTitle(Caption("AVInCalibration/RawValues", "Surová data"));
    MeasGroup->setTitle(Caption("AVInCalibration/Measurement", "Měření"));
    MeasWriteButton->setText(L("AVInCalibration/MeasWriteBtn", "Zapsat"));
}

void TTAnalogCalibForm::FillMeasLists() {
    // While the flag is set TakeMeasControls returns at once, so signals sent by half-filled lists
    // cannot overwrite the protocol's settings.
    fillingMeas_ = true;
    MeasTypeCombo->clear();
    MeasTypeCombo->addItem(L("AVInCalibration/MeasOff", "Vypnuto"), 0);
    for (const char* t : {"U", "I", "R", "T"}) MeasTypeCombo->addItem(t);
    // Item 0 already carries its value, so the loop starts at 1. The protocol's TypeItem is the
    // item's index, not this data, so the item order matters too.
    for (int i = 1; i < MeasTypeCombo->count(); ++i) MeasTypeCombo->setItemData(i, kTAnalogMeasTypeValues[static_cast<size_t>(i)]);
    const QString sep = QString(QChar::fromLatin1(Ctx().decimalSeparator));
    TriggerCombo->clear();
    // The item data is in tenths of a second: 7 reads as 0.7 s and 100 as 10.0 s, with the
    // program's decimal separator.
    for (int i = 1; i <= kTriggerItems; ++i) TriggerCombo->addItem(QString::number(i / 10) + sep + QString::number(i % 10) + " s", i);
    LockCombo->clear();
    // Tenths of a second again: 59 s stores 590, 1 min stores 600 and 60 min stores 36000. The
    // last item stores a special value for an unlimited lock.
    for (int i = 1; i <= kLockSeconds; ++i) LockCombo->addItem(QString::number(i) + " s", i * 10);
    for (int i = 1; i <= kLockMinutes; ++i) LockCombo->addItem(QString::number(i) + " min", i * 600);
    LockCombo->addItem(L("AVInCalibration/LockMax", "Maximum"), kTAnalogLockForever);
    fillingMeas_ = false;
    ShowMeasControls();
}

void TTAnalogCalibForm::ShowMeasControls() {
    fillingMeas_ = true;
    const TTAnalogMeasSetup& m = Protocol.Meas;
    MeasTypeCombo->setCurrentIndex(m.TypeItem);
    StartCheck->setChecked(m.Start);
    LockCheck->setChecked(m.Lock);
    SwLoadCheck->setChecked(m.SwLoad);
    SwUpCheck->setChecked(m.SwUp);
    SwDownCheck->setChecked(m.SwDown);
    // A delay that no item carries gives index -1, which leaves the list without a selection;
    // TakeMeasControls reads such a list back as -1.
    TriggerCombo->setCurrentIndex(TriggerCombo->findData(m.TriggerDelay));
    LockCombo->setCurrentIndex(LockCombo->findData(m.LockDelay));
    // Remembered so that UpdateView can tell a change made by the protocol from controls that
    // merely differ because the user is editing them.
    shownMeas_ = m;
    fillingMeas_ = false;
}

void TTAnalogCalibForm::TakeMeasControls() {
    if (fillingMeas_) return;
    TTAnalogMeasSetup& m = Protocol.Meas;
    m.TypeItem = MeasTypeCombo->currentIndex();
    m.Start = StartCheck->isChecked();
    m.Lock = LockCheck->isChecked();
    m.SwLoad = SwLoadCheck->isChecked();
    m.SwUp = SwUpCheck->isChecked();
    m.SwDown = SwDownCheck->isChecked();
    m.TriggerDelay = TriggerCombo->currentIndex() < 0 ? -1 : TriggerCombo->currentData().toInt();
    m.LockDelay = LockCombo->currentIndex() < 0 ? -1 : LockCombo->currentData().toInt();
    // With the copy kept equal to the protocol's settings, the next UpdateView does not rewrite
    // the controls just read.
    shownMeas_ = m;
}

void TTAnalogCalibForm::TakeReferenceTexts() {
    Protocol.RefText = RefEdit->text().toStdString();
    Protocol.RefText2 = Ref2Edit->text().toStdString();
}

void TTAnalogCalibForm::TimerTick() {
    // Stopped for the whole step, so a step that lets events through cannot be entered again by
    // the next timeout. It restarts only if the dialog did not begin closing meanwhile.
    Timer->stop();
    // The protocol sees the fields only through these copies, so they are refreshed before it
    // steps.
    TakeReferenceTexts();
    Protocol.Tick();
    UpdateView();
    if (!closing_) Timer->start();
}

void TTAnalogCalibForm::UpdateView() {
    ShowStatus();
    if (HasServiceMem()) {
        // The coefficients are read first because the grids and the setup label below are drawn
        // from Cal.
        Cal.ReadDeviceCoefficients();
        ShowRawGrid();
        SetupLabel->setText(Q(TAnalogSetupLabelText(Cal)));
        ShowCalGrid();
        UpdateRefPointGrid();
    }
    ShowReferencePanel();
    ShowMeasured();
    // The controls are rewritten only when the protocol changed its settings; doing it on every
    // tick would undo choices not yet written.
    if (!(Protocol.Meas == shownMeas_)) ShowMeasControls();
    // Writing stays disabled until the device's coefficients are known, with the reason in the
    // tooltip.
    const bool known = Protocol.CoefficientsKnown();
    CalWriteButton->setEnabled(known && !closing_);
    CalWriteButton->setToolTip(known ? QString() : L("AVInCalibration/WriteNoCoefficients", ""));
    if (DevStateLabel->isVisible())
        DevStateLabel->setText(QString("AState=%1 Tag=%2 Mem=%3").arg(Protocol.AState).arg(Protocol.Tag).arg(Cal.CalObject ? Cal.CalObject->MemStateState : -1));
}

void TTAnalogCalibForm::ShowStatus() {
    // During closing the progress bar belongs to done, so the regular status must not overwrite
    // it.
    if (closing_ || !Cal.Prvek) return;
    const auto state = static_cast<TCMDIState>(Cal.Prvek->CMDIState);
    if (state == stCMDIOff) {
        ShowCommProgress(100, 0, LngTextDef(Ctx().lngDocument.get(), "AVInCalibration/Ready", "Klid"), 100);
        RepeatButton->hide();
        unsetCursor();
    } else if (state == stCMDILost || state == stCMDIDeviceLock || state == stCMDIActiveMenu) {
        // The negative position marks an error. The repeat button appears here and goes away only
        // when the command state returns to off, so it stays visible while a retry is working.
        ShowCommProgress(-100, 0, LngTextDef(Ctx().lngDocument.get(), "AVInCalibration/Error", "Porucha"), 100);
        RepeatButton->show();
        unsetCursor();
    } else {
        ShowCommProgress(99, 0, LngTextDef(Ctx().lngDocument.get(), "AVInCalibration/Working", "Probíhá"), 100);
        setCursor(Qt::WaitCursor);
    }
}

// The sign of the position carries the error state and its size the progress; a negative minimum
// hides the bar. With a maximum of 100, -10 shows 10 in red, 99 is yellow and 100 green. Empty
// text becomes a percentage, so 25 of 200 reads 12 %, and the test for a positive maximum prevents
// division by zero.
void TTAnalogCalibForm::ShowCommProgress(int32_t position, int32_t minimum, const std::string& text, int32_t maximum) {
    if (minimum < 0) {
        ProgressBar->hide();
        ProgressLabel->hide();
        return;
    }
    const int32_t magnitude = position < 0 ? -position : position;
    ProgressBar->setRange(minimum, maximum);
    ProgressBar->setValue(magnitude);
    const QString state = position < 0 ? "error" : magnitude >= maximum ? "normal" : "paused";
    // The last state is kept as a property, so the style sheet is set again only when the colour
    // changes and not on every tick.
    if (ProgressBar->property("state").toString() != state) {
        ProgressBar->setProperty("state", state);
        const char* colour = position < 0 ? "#d03030" : magnitude >= maximum ? "#30a030" : "#d0b020";
        ProgressBar->setStyleSheet(QString("QProgressBar::chunk { background: %1; }").arg(colour));
    }
    ProgressLabel->setText(text.empty() && maximum > 0 ? QString::number(magnitude * 100 / maximum) + " %" : Q(text));
    ProgressBar->show();
    ProgressLabel->show();
}

void TTAnalogCalibForm::ShowRawGrid() {
    const TTAnalogRawGridTexts g = TAnalogRawGridTexts(Cal, OverRangeText);
    for (int r = 0; r < RawGrid->rowCount(); ++r)
        for (int c = 0; c < RawGrid->columnCount(); ++c)
            SetCell(RawGrid, r, c, g[static_cast<size_t>(r)][static_cast<size_t>(c)]);
}

// Row 1 shows the device's coefficients, row 3 the newly calculated ones and row 2 the change from
// the first to the second.
void TTAnalogCalibForm::ShowCalGrid() {
    const TTAnalogCalibData& d = Cal.CalibData;
    for (size_t m = 0; m < 6; ++m) {
        const int column = static_cast<int>(m) + 1;
        SetCell(CalGrid, 1, column, TAnalogFormatRawValue(d.DeviceSet[m], true, false, false, 1, OverRangeText));
        SetCell(CalGrid, 2, column, TAnalogCoefficientChangeText(d.DeviceSet[m], d.NewSet[m]));
        SetCell(CalGrid, 3, column, TAnalogFormatRawValue(d.NewSet[m], true, false, false, 1, OverRangeText));
    }
}

void TTAnalogCalibForm::UpdateRefPointGrid() {
    const std::vector<std::vector<std::string>> rows = TAnalogRefGridRows(Cal);
    const auto count = static_cast<int32_t>(rows.size());
    RefAddButton->setVisible(count < kTAnalogPointCount);
    RefDeleteButton->setVisible(count > 0);
    // Each text row must have at least this many cells, because the loop below indexes it without
    // a check.
    const int columns = DevView ? kTAnalogRefGridColumns : kRefColumns;
    if (RefGrid->columnCount() != columns) RefGrid->setColumnCount(columns);
    // An empty list keeps one blank row, which also has to be cleared of the last deleted point's
    // texts.
    const int rowCount = std::max(count, 1);
    if (RefGrid->rowCount() != rowCount) RefGrid->setRowCount(rowCount);
    if (count == 0) {
        for (int c = 0; c < columns; ++c) SetCell(RefGrid, 0, c, "");
        return;
    }
    for (int r = 0; r < count; ++r)
        for (int c = 0; c < columns; ++c) SetCell(RefGrid, r, c, rows[static_cast<size_t>(r)][static_cast<size_t>(c)]);
}

// A negative type means that no reference is being entered and the toolbar shows; 0 means the kind
// is still to be chosen; any other value is the chosen kind. Panel and toolbar are never shown
// together.
void TTAnalogCalibForm::ShowReferencePanel() {
    const TTAnalogRefPanel& p = Protocol.Panel;
    if (p.Type < 0) {
        RefPanel->hide();
        RefToolBar->setVisible(!closing_);
        refEditFocused_ = false;
        return;
    }
    RefToolBar->hide();
    static constexpr std::array<int32_t, 5> kKinds{apkVoltage, apkCurrent, apkCurrent | apkVoltmeter, apkResistance,
                                                   apkResistance | apkVoltmeter};
    for (size_t i = 0; i < TypeButtons.size(); ++i) {
        QPushButton* b = TypeButtons[i];
        const bool mine = kKinds[i] == p.Type;
        // While choosing, all the buttons are visible and enabled. Afterwards only the chosen one
        // remains, checked and disabled, as a label of the kind.
        b->setVisible(p.Type == 0 || mine);
        b->setEnabled(p.Type == 0);
        b->setChecked(p.Type != 0 && mine);
    }
    const char* key = InstructionKey(p.Stage);
    InstructionLabel->setText(key ? L(key, p.Stage == 0 ? "Zvolte typ připojené reference a měřených hodnot vstupu."
                                                        : "Nyní nastavte referenční hodnoty na vstupu a odečtené hodnoty zadejte do polí.")
                                  : QString());
    const QString unit = Q(UnitOfKind(p.Type));
    RefUnit->setText(unit);
    RefXUnit->setText(unit);
    // The second group of four bits tells whether a voltmeter is used: 18 >> 4 is 1, so the second
    // field appears, while 2 >> 4 is 0 and it stays hidden.
    const bool voltmeter = (p.Type >> 4 & 0xF) == 1;
    Ref2Unit->setText(voltmeter ? "V" : "");
    const bool values = p.ValuesShown;
    for (QWidget* w : std::initializer_list<QWidget*>{RefLabel, RefEdit, RefUnit, RefXLabel, RefXEdit, RefXUnit, InsertButton})
        w->setVisible(values);
    for (QWidget* w : std::initializer_list<QWidget*>{Ref2Label, Ref2Edit, Ref2Unit}) w->setVisible(values && voltmeter);
    // An invalid mark counts only while its field is in use, so a hidden field does not keep the
    // error colour for the next reference.
    SetEditBackground(RefEdit, !(values && p.RefInvalid));
    SetEditBackground(Ref2Edit, !(values && voltmeter && p.Ref2Invalid));
    CancelRefButton->show();
    RefPanel->show();
    // Focus is given once per entry. Without the flag each timer step would pull the cursor back
    // from the field the user is typing in.
    if (values && !refEditFocused_) {
        refEditFocused_ = true;
        RefEdit->setFocus(Qt::OtherFocusReason);
    }
}

void TTAnalogCalibForm::ShowMeasured() {
    const TTAnalogRefType* type = TAnalogRefTypeOfKind(Protocol.Panel.Type);
    if (!type || !Protocol.Panel.ValuesShown) return;
    // One index selects both the measured value and its scale, so the two tables must keep the
    // same order. Values at or above the limit show the over-range text instead of a number.
    const int32_t value = Cal.CalibData.ValuesNew[static_cast<size_t>(type->ValueIndex)];
    const std::string text = value >= kTAnalogOverRange
                                 ? OverRangeText
                                 : FloatToStrGeneral(value * kTAnalogValueScale[static_cast<size_t>(type->ValueIndex)], 5);
    if (RefXEdit->text() != Q(text)) RefXEdit->setText(Q(text));
}

void TTAnalogCalibForm::TypeButtonClick(int32_t kind) {
    Protocol.ChooseReference(kind);
    RefEdit->clear();
    Ref2Edit->clear();
    RefXEdit->clear();
    // Cleared so that the next UpdateView puts the cursor into the emptied field of the new
    // reference.
    refEditFocused_ = false;
    UpdateView();
}

void TTAnalogCalibForm::InsertClick() {
    // Copied here because the text may have changed since the last timer step.
    TakeReferenceTexts();
    const int32_t invalid = Protocol.InsertReference();
    UpdateView();
    // The result names the field that failed, 1 or 2. Marking follows UpdateView, which sets the
    // backgrounds and may move the focus.
    if (invalid == 1) MarkFailedEdit(RefEdit);
    if (invalid == 2) MarkFailedEdit(Ref2Edit);
}

void TTAnalogCalibForm::CancelRefClick() {
    Protocol.CancelReference();
    UpdateView();
}

void TTAnalogCalibForm::AddClick() {
    Protocol.ShowTypeChoice();
    UpdateView();
}

void TTAnalogCalibForm::DeleteClick() {
    const int row = RefGrid->currentRow();
    // Grid rows count used points only, so the row is translated to a slot by counting used slots.
    // With slots 1, 3 and 4 in use, row 1 is reached at slot 3. Without a current row the value is
    // -1, which the counter never equals, and nothing is deleted.
    int32_t seen = -1;
    for (int32_t n = 1; n <= kTAnalogPointCount; ++n) {
        if (!Cal.TestPoints[static_cast<size_t>(n - 1)].Used() || ++seen != row) continue;
        Cal.ClearRefPoint(n);
        // The coefficients depend on the remaining points, so they are recalculated before the
        // view is drawn.
        Cal.RecalcCoefficients();
        break;
    }
    UpdateView();
}

void TTAnalogCalibForm::DemoClick() {
    Cal.AddDemoPoints();
    Protocol.CancelReference();
    UpdateView();
}

void TTAnalogCalibForm::ReadClick() {
    Protocol.ReadFromDevice();
    UpdateView();
}

void TTAnalogCalibForm::WriteClick() {
    // A refused write leaves its reason in Protocol.Message.
    if (!Protocol.WriteToDevice())
        Ctx().messagePort().ShowMessage(MessageRequestFromFlags(Protocol.Message, windowTitle().toStdString(), MB_OK | MB_ICONWARNING));
    UpdateView();
}

void TTAnalogCalibForm::FactoryClick() {
    Cal.LoadFactoryCoefficients();
    // The factory values must be loaded before the coefficients are read, and the new set is
    // recalculated last from what was read.
    Cal.ReadDeviceCoefficients();
    Cal.RecalcCoefficients();
    UpdateView();
}

void TTAnalogCalibForm::HexEditClick() {
    if (!HasServiceMem()) return;
    // The editor works on a copy, so cancelling changes nothing. A result shorter than the image
    // is also dropped, which keeps the copy below within both buffers.
    std::vector<uint8_t> bytes = Cal.CalObject->MemSlaveData;
    if (MemoryEditorDialog(this, bytes, 0, false) != mrOk || bytes.size() < Cal.CalObject->MemSlaveData.size()) return;
    // Only the coefficients go back; the rest of the image is the device's.
    constexpr auto kFirst = static_cast<size_t>(TTAnalogCalibration::kCoefficientsOffset);
    // Each coefficient takes two bytes, hence twice the count.
    std::copy(bytes.begin() + kFirst, bytes.begin() + kFirst + 2 * kTAnalogCoefficientCount,
              Cal.CalObject->MemSlaveData.begin() + kFirst);
    Cal.ReadDeviceCoefficients();
    Cal.RecalcCoefficients();
    UpdateView();
}

void TTAnalogCalibForm::MeasWriteClick() {
    // The controls are read first so that the write sends what is on display.
    TakeMeasControls();
    Protocol.WriteMeasSetup();
}

void TTAnalogCalibForm::OKButtonClick() {
    // The points are saved here, before closing; the other ways out go to done without this step.
    Cal.SaveRefPoints();
    done(QDialog::Accepted);
}

void TTAnalogCalibForm::ExportRefPointsCsv() {
    // One table feeds both the clipboard text and the grid on screen, so the two show the same
    // points.
    const std::vector<std::vector<std::string>> grid = TAnalogExportGrid(Cal);
    QApplication::clipboard()->setText(Q(TAnalogExportText(Cal, grid)));
    ExportGrid->clear();
    ExportGrid->setColumnCount(kTAnalogExportColumns);
    ExportGrid->setRowCount(static_cast<int>(grid.size()));
    for (size_t r = 0; r < grid.size(); ++r)
        for (size_t c = 0; c < grid[r].size(); ++c) SetCell(ExportGrid, static_cast<int>(r), static_cast<int>(c), grid[r][c]);
    // The grid covers the upper half of the dialog and is raised above its siblings; a double
    // click or the mouse leaving it hides it again.
    ExportGrid->setGeometry(0, 0, width(), height() / 2);
    ExportGrid->show();
    ExportGrid->raise();
}

void TTAnalogCalibForm::ShowDeveloperView() {
    // Set before UpdateView, because UpdateRefPointGrid would otherwise cut the grid back to four
    // columns.
    DevView = true;
    AdvanceButton->hide();
    RawGroup->show();
    RefPreloadButton->show();
    ExportButton->show();
    HexEditButton->show();
    RefGrid->setColumnCount(kTAnalogRefGridColumns);
    QStringList headers;
    // The translated headings are collected and set again together with the ten added ones, since
    // the call takes the labels of all columns as one list.
    for (int c = 0; c < kRefColumns; ++c) {
        const QTableWidgetItem* header = RefGrid->horizontalHeaderItem(c);
        headers << (header ? header->text() : QString());
    }
    headers << "REF" << "U_IN (C0)" << "I_IN (C1)" << "U_HIGH (C2)" << "U_LOW (C3)" << "R (C4)" << "T (C5)" << "Uhi"
            << "Ulo" << "Uin";
    RefGrid->setHorizontalHeaderLabels(headers);
    for (int c = kRefColumns; c < kTAnalogRefGridColumns; ++c) RefGrid->setColumnWidth(c, kRefDevColumnWidth);
    UpdateView();
    adjustSize();
}

void TTAnalogCalibForm::ToggleRefGroupWidth() {
    auto* grid = static_cast<QGridLayout*>(layout());
    const int full = contentsRect().width() - 2 * grid->contentsMargins().left();
    // Widening needs a gain of more than the margin: with a calibration group of 610 pixels, a
    // full width of 700 is refused and 720 accepted. Narrowing is always allowed.
    if (!refGroupWide_ && full <= CalGroup->width() + kWideMargin) return;
    refGroupWide_ = !refGroupWide_;
    // The group is taken out of its old cell before it is added to the other one, so the layout
    // never holds it twice.
    grid->removeWidget(RefGroup);
    if (refGroupWide_) grid->addWidget(RefGroup, 4, 0, 1, 2);
    else grid->addWidget(RefGroup, 2, 0);
}

bool TTAnalogCalibForm::eventFilter(QObject* watched, QEvent* event) {
    const bool dbl = event->type() == QEvent::MouseButtonDblClick;
    if (watched == RefXEdit && dbl) {
        // A double click on the measured value copies it into the reference field; the event is
        // consumed so the edit does not also select a word.
        RefEdit->setText(RefXEdit->text());
        return true;
    }
    if (watched == RefGroup && dbl) {
        ToggleRefGroupWidth();
        return true;
    }
    if (watched == ButtonBar && dbl && DbgFcnTest(kDevMask)) {
        resize(kDevWidth, height());
        // Once visible, this label is filled by each UpdateView with the protocol's state.
        DevStateLabel->show();
        return true;
    }
    // The null check covers events filtered before the constructor has created the export grid.
    if (ExportGrid && ((watched == ExportGrid->viewport() && dbl) || (watched == ExportGrid && event->type() == QEvent::Leave))) {
        ExportGrid->hide();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Every way of closing ends here. The flag lets the shutdown run once, even if another close
// request arrives while the protocol is closing; a repeated call goes straight to the base class.
void TTAnalogCalibForm::done(int result) {
    if (!closing_) {
        closing_ = true;
        // The timer stops and the controls are disabled before the protocol closes, so neither a
        // step nor a button can start new work during it.
        Timer->stop();
        OKButton->setEnabled(false);
        for (QWidget* w : std::initializer_list<QWidget*>{ChannelGroup, RefGroup, CalGroup, RawGroup, ButtonBar})
            w->setEnabled(false);
        ShowCommProgress(10, 0, "..", 100);
        const bool taken = Protocol.Close(Ctx().pumpPort());
        ShowCommProgress(taken ? 10 : -10, 0, "..", 100);
        ShowCommProgress(100, 0, "......", 100);
        // Cleared after the protocol has closed, so no command is left on the object when the
        // dialog is gone.
        if (Cal.CalObject) Cal.CalObject->CMD.clear();
        unsetCursor();
    }
    QDialog::done(result);
}

int32_t OpenAnalogCalibration(TTOLKElement* element, QWidget* owner, int32_t chIndex, const std::string& chName,
                              std::string* overRangeText) {
    // A null element yields a null object; the dialog then reports the error and closes as
    // rejected, so the caller receives mrCancel.
    TTOLKObject* object = element ? element->ObjectOfIndex(chIndex) : nullptr;
    TTAnalogCalibForm form(owner, element, object, chIndex, chName, overRangeText);
    return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
}
