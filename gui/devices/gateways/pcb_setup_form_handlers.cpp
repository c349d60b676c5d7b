// The IP gateway setup dialog's handlers and what it shows of its session.
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <memory>
#include <string>
#include <utility>

#include "core/devices/gateways/element_pcb.h"
#include "core/devices/gateways/gatix_debug_access.h"
#include "core/devices/gateways/gatix_lock_codes.h"
#include "core/devices/gateways/gatix_stored_config.h"
#include "core/devices/gateways/gatix_uid_change.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/name_slot.h"
#include "core/model/program_context.h"
#include "core/model/text_helpers.h"
#include "core/radio/com_setup_entries.h"
#include "gui/common/typed_prompt.h"
#include "gui/devices/gateways/gatix_state_icons.h"
#include "gui/devices/gateways/pcb_debug_panel.h"
#include "gui/devices/gateways/pcb_setup_form.h"
#include "gui/devices/gateways/pcb_setup_page.h"

namespace {

// Each button handler starts at most one session operation through Start, which copies the edits
// into the session, runs the first step and leaves the following steps to ModbusTickTimer. While
// it runs, the session calls the view methods here to show log lines, progress and gateway state.
// OperationDone closes the cycle: it stops the timer, clears running_, enables the controls and
// calls a waiting callback. Session.Busy() keeps a second operation from starting meanwhile. OK
// takes another path: it collects the pages' settings into the session's image and stores that in
// the element.
constexpr int32_t kProgressMax = 999;
// A debug access to this register also updates the unlock panel, see ModbusDebugWriteBtnClick.
constexpr int32_t kLockRegister = 98;
constexpr int kPictureHeight = 160;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Red text, or the window-text colour of the palette the widget inherits.
void SetTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    // An invalid colour means no colour of its own. The parent's palette is asked then, because
    // the widget's own may still hold the red of an earlier call; the widget therefore needs a
    // parent.
    palette.setColor(QPalette::WindowText, colour.isValid() ? colour : widget->parentWidget()->palette().color(QPalette::WindowText));
    widget->setPalette(palette);
}

// The default case returns an invalid QColor, which SetTextColour turns into the ordinary
// window-text colour.
QColor RTCColour(GatixRTCColour colour) {
    switch (colour) {
    case GatixRTCColour::Red: return Qt::red;
    case GatixRTCColour::Blue: return Qt::blue;
    default: return {};
    }
}

QDateTime ToQDateTime(TDateTime time) {
    const CalendarTime c = DateTimeToCalendar(time);
    return QDateTime(QDate(c.year, c.month, c.day), QTime(c.hour, c.minute, c.second));
}

}  // namespace

// --- handlers ---

void TPCBSetupForm::OKButtonClick() {
    const std::string label = LabelEdit0->text().toStdString();
    // A label typed and then put back to the element's present name counts as unchanged, so it is
    // neither checked nor stored.
    const bool storeLabel = ChangeLabels && label != Prvek->Nazev(-1, false, false, false);
    if (storeLabel) {
        // A label that cannot be stored whole keeps the dialog open with what was typed.
        if (const std::string refusal = LabelRefusal(*Prvek, -1, label); !refusal.empty()) {
            ShowMessage(refusal);
            LabelEdit0->setFocus();
            return;
        }
    }
    // The pages' own OK handlers run before their settings are collected below, so a change made
    // there can still reach the image.
    for (TPCBSetupPage* page : pages_) page->OKButtonClick(*this);
    TakeEdits();
    // A page that cannot put its settings into the image leaves the stored copy as it was.
    if (GridsToModbusTemp()) {
        // The last field starts empty; the pages get the structure before it is stored, so they
        // can add their part.
        GatixStoredFields fields{SearchCombo->currentIndex(), ModbusChangeMark.Tag(), std::nullopt};
        for (const TPCBSetupPage* page : pages_) page->StoreFields(fields);
        StoreModbusConfigToElement(Session, fields, *Prvek);
    }
    if (storeLabel) {
        Prvek->NastavNazev(-1, label);
        Prvek->NastavNazev(0, label);
    }
    // Set on every accepted OK, even when the label is unchanged.
    Prvek->ZmenaZobrazeni = true;
    accept();
}

void TPCBSetupForm::reject() {
    // Qt routes Escape and the window's close button here as well, so this one test covers them.
    if (Session.Busy()) return;
    QDialog::reject();
}

void TPCBSetupForm::TakeEdits() {
    // The address and unit ID go over as typed text; nothing is parsed or checked here.
    Session.ModbusIPAddressText = ModbusIPAddressEdit->text().toStdString();
    Session.ModbusUnitIDText = ModbusUnitIDEdit->text().toStdString();
    Session.DayPlanReadWriteCheck = DayPlanReadWriteCheck->isChecked();
    // Called as a plain function: it brings Session.SimulatedApp in line with the list even if no
    // change signal came.
    VirtualConnectComboChange();
}

bool TPCBSetupForm::Start(Running what, const std::function<bool()>& start) {
    // Tested before TakeEdits, so the address and unit ID of a running operation are not replaced
    // under it.
    if (Session.Busy()) return false;
    TakeEdits();
    if (!start()) return false;
    // Set before the first step, which may already end the operation: OperationDone reads running_
    // to decide what follows, and a later assignment would leave a finished operation marked as
    // running.
    running_ = what;
    // The first step runs at once, so the controls are disabled before the next event.
    Session.Tick();
    // An operation that ended within its first step has already been through OperationDone;
    // starting the timer now would leave it ticking with nothing to do.
    if (Session.Busy()) ModbusTickTimer->start();
    return true;
}

void TPCBSetupForm::ModbusCheckReadButtonClick() {
    // True only while ModbusConnectOK is false, so a check repeated on a working connection passes
    // false.
    const bool readClock = !Session.ModbusConnectOK;
    Start(Running::Check, [this, readClock] { return Session.StartConnectRead(true, readClock); });
}

void TPCBSetupForm::ModbusReadButtonClick() {
    // Start's result is dropped here and in the similar handlers: a click during another operation
    // does nothing and shows no message.
    Start(Running::Read, [this] { return Session.StartModbusRead(); });
}

void TPCBSetupForm::ModbusWriteButtonClick() {
    Start(Running::Write, [this] { return Session.StartModbusWrite(); });
}

void TPCBSetupForm::RTCReadButtonClick() {
    Start(Running::RTCRead, [this] { return Session.StartRTCRead(); });
}

void TPCBSetupForm::RTCResetButtonClick() {
    Start(Running::RTCReset, [this] { return Session.StartRTCReset(); });
}

void TPCBSetupForm::ModbusDebugWriteBtnClick(QObject* sender) {
    if (Session.Busy()) return;
    // The restart button keeps this ready-made access; for another sender it is replaced by what
    // the panel's fields say.
    GatixDebugAccess access = RestartRadioAccess();
    if (sender != ModbusResetRFBtn) {
        TPCBDebugPanel& panel = *ModbusDebugPanel;
        TPCBDebugPanel::PutFirstInHistory(panel.ModbusDebugAddrCombo);
        TPCBDebugPanel::PutFirstInHistory(panel.ModbusDebugWrDataCombo);
        // The last argument is true only for the write button, so the other panel button goes
        // through the same parse with false.
        const GatixDebugParse parse = ParseDebugAccess(
            panel.ModbusDebugAddrCombo->currentText().toStdString(), panel.ModbusDebugWrDataCombo->currentText().toStdString(),
            panel.ModbusDebugTypeLongRadio->isChecked(), sender == panel.ModbusDebugWriteBtn);
        if (!parse.access) {
            // A typo must not write 0 somewhere: nothing is sent.
            ShowMessage(StrReplace(LngText(nullptr, "Gatix/Config/ModbusSheet/DebugBadNumber"), "%s", parse.badText, true));
            return;
        }
        access = *parse.access;
    }
    // The access is captured by value because this handler returns long before the session calls
    // back with the value.
    Start(Running::Debug, [this, access] {
        return StartGatixDebugAccess(Session, access, [this, access](uint32_t value) {
            const GatixDebugValueTexts texts = DebugValueTexts(value, access.TwoRegisters);
            ModbusDebugPanel->ModbusDebugRdDataLabel->setText(Q(texts.hex));
            ModbusDebugPanel->ModbusDebugRdDataDecLabel->setText(Q(texts.decimal));
            if (access.Register == kLockRegister) {
                // In a two-register access the lock register is the upper half: 0x12345678 gives
                // 0x1234. A single-register value is compared as it is.
                const uint32_t lockWord = access.TwoRegisters ? value >> 16 : value;
                ModbusUnlockPanel->setVisible(lockWord != kGatixRunCode);
            }
        });
    });
}

void TPCBSetupForm::ModbusUIDSetButtonClick() {
    // Start would refuse too, but only after the user had answered the prompt.
    if (Session.Busy()) return;
    TakeEdits();
    const std::string current = ModbusUnitIDEdit->text().toStdString();
    GatixNewUnitId taken;
    // TakeNewUnitId judges the typed text and fills taken on the way, so the parsed ID is at hand
    // once the prompt returns true.
    if (!AskTypedValue(this, ModbusRadioButton->text(), Q(LngText(nullptr, "Gatix/Config/ModbusSheet/NewUID")),
                       Q(current), [&taken, &current](const std::string& answer) {
                           return TakeNewUnitId(answer, current, taken);
                       }))
        return;
    // The edit's own text asks for nothing.
    if (taken.kind != GatixNewUnitIdKind::Valid) return;
    // The edit keeps the old ID for now. OperationDone replaces it only when the change ends with
    // value 1, so a failed change leaves the edit as it was.
    Start(Running::UIDSet, [this, unitId = taken.unitId] { return StartGatixUIDChange(Session, unitId); });
}

void TPCBSetupForm::ModbusIPSetupButtonClick() {
    const std::string tool = FindIpDeviceDetectionTool();
    // Without a tool or a launcher the click ends silently; calling an empty std::function would
    // throw. Only a launch that was tried and failed gets a message.
    if (tool.empty() || !StartProgram) return;
    if (!StartProgram(tool))
        ShowMessage(StrReplace(LngText(nullptr, "Gatix/Config/ModbusSheet/IPSetupNotStarted"), "%s", tool, true));
}

void TPCBSetupForm::ModbusCommGroupDblClick() {
    Memo1->show();
    ModbusInfoPageControl->setTabVisible(ModbusInfoPageControl->indexOf(tsLogMemo), true);
}

void TPCBSetupForm::Memo1DblClick() { Memo1->clear(); }

void TPCBSetupForm::PageControl1Change(int index) {
    // The page is found by its widget and not by an offset, since the introduction tab is not in
    // pages_; switching to that tab matches no page and calls nothing.
    for (TPCBSetupPage* page : pages_)
        if (PageControl1->indexOf(page) == index) page->PageShown(*this);
}

// --- the frame ---

void TPCBSetupForm::EnableModbusControls(bool Enable) {
    // Two flags come back. The check buttons follow the local one, since a check must be possible
    // before a connection exists; Read, Write and the clock buttons follow the talking one.
    const GatixControlsEnable state = EnableModbusControlsState(Enable, Session.ModbusConnectOK);
    for (QWidget* control : {static_cast<QWidget*>(ModbusCheckReadButton),
                             static_cast<QWidget*>(ModbusCheckReadButton2), static_cast<QWidget*>(OKButton),
                             static_cast<QWidget*>(CancelButton), static_cast<QWidget*>(ModbusDebugPanel->ModbusDebugWriteBtn),
                             static_cast<QWidget*>(ModbusDebugPanel->ModbusDebugReadBtn)})
        control->setEnabled(state.local);
    for (QWidget* control : {static_cast<QWidget*>(ModbusReadButton), static_cast<QWidget*>(ModbusWriteButton),
                             static_cast<QWidget*>(RTCReadButton), static_cast<QWidget*>(RTCResetButton),
                             static_cast<QWidget*>(ModbusResetRFBtn), static_cast<QWidget*>(ModbusUIDSetButton)})
        control->setEnabled(state.talking);
    // Without the discovery program the button would do nothing.
    ModbusIPSetupButton->setEnabled(state.local && !FindIpDeviceDetectionTool().empty());
    // The service actions change the image the running operation works on.
    for (QWidget* control : {static_cast<QWidget*>(AdvanceBitBtn), static_cast<QWidget*>(AdvanceCombo),
                             static_cast<QWidget*>(VirtualConnectCombo)})
        control->setEnabled(state.local);
    for (TPCBSetupPage* page : pages_) page->EnableModbusControls(Enable, Session.ModbusConnectOK);
    // -1 adds no bits: the mark is only evaluated and placed again.
    SetModbusChangeMarkShown(-1);
}

void TPCBSetupForm::UpdateModbusTabs() {
    const bool modbusMode = ModbusRadioButton->isChecked();
    // Hiding a tab does not renumber the others, so indexOf gives valid positions throughout the
    // loop.
    for (TPCBSetupPage* page : pages_)
        PageControl1->setTabVisible(PageControl1->indexOf(page),
                                    page->Available() && GatixPageVisible(page->Kind(), Session.MBConfigMap, modbusMode));
    // The check box sits in the button bar, so it follows the day-plan rule directly, without
    // asking a page whether it is available.
    DayPlanReadWriteCheck->setVisible(GatixPageVisible(GatixSetupPage::DayPlan, Session.MBConfigMap, modbusMode));
}

void TPCBSetupForm::ZevAvirovRadioButtonClick() {
    const bool modbusMode = ModbusRadioButton->isChecked();
    UpdateModbusTabs();
    ModbusCommGroup->setVisible(modbusMode);
    ModbusAppSetupGroup->setVisible(modbusMode);
    ModbusInfoPageControl->setVisible(modbusMode);
    ShowModbusButtons();
    // The key page follows the mode itself. Back in the Modbus mode the map stays loaded: an
    // unchanged variant and version reload nothing.
    if (modbusMode) Session.SetModbusAppVariant(Session.ModbusAppVariant, Session.ModbusAppVersion);
}

void TPCBSetupForm::ShowModbusButtons() {
    // In the hardware mode the gateway is configured by a file: nothing here talks Modbus.
    const bool modbusMode = ModbusRadioButton->isChecked();
    // A later check that fails does not bring this button back: OperationDone sets modbusReached_
    // on success and leaves it alone on failure.
    ModbusCheckReadButton2->setVisible(modbusMode && !modbusReached_);
    ModbusReadButton->setVisible(modbusMode && modbusReached_);
    ModbusWriteButton->setVisible(modbusMode && modbusReached_);
    // The mark frames the buttons, so a change of which ones are visible moves it.
    if (!ModbusChangePanel->isHidden()) PlaceModbusChangePanel();
}

bool TPCBSetupForm::SetModbusChangeMarkShown(int32_t Bits) {
    // isHidden tells the panel's own state. isVisible would also be false while the dialog itself
    // is not on screen, and a mark already set would be taken for a missing one.
    const bool shown = ModbusChangeMark.Set(Bits, !ModbusChangePanel->isHidden());
    ModbusChangePanel->setVisible(shown);
    // Comes after setVisible, because PlaceModbusChangePanel returns at once for a hidden panel.
    if (shown) PlaceModbusChangePanel();
    return shown;
}

void TPCBSetupForm::PlaceModbusChangePanel() {
    if (ModbusChangePanel->isHidden()) return;
    // These positions are relative to each widget's parent, so the panel and the buttons must
    // share one parent for the frame to fit.
    const auto rect = [](const QWidget* w) { return GatixRect{w->x(), w->y(), w->width(), w->height()}; };
    // With the check button in place, it serves as both ends of the frame; otherwise the frame
    // runs from Read to Write.
    const bool checkOnly = !ModbusCheckReadButton2->isHidden();
    const GatixRect frame = GatixChangeMark::Frame(rect(checkOnly ? ModbusCheckReadButton2 : ModbusReadButton),
                                                   rect(checkOnly ? ModbusCheckReadButton2 : ModbusWriteButton));
    ModbusChangePanel->setGeometry(frame.left, frame.top, frame.width, frame.height);
    // Puts the panel beneath its siblings, so the framed buttons stay visible and clickable.
    ModbusChangePanel->lower();
}

void TPCBSetupForm::ShowRTCView() {
    const GatixRTCView view = Session.RTCView();
    RTCLabel->setText(Q(view.labelText));
    RTCResetButton->setText(Q(view.setButtonText));
    RTCResetButton->setToolTip(Q(view.setButtonHint));
    // Without a gateway time the picker stands at its minimum, which shows the view's text.
    if (view.gatewayTime <= 0) RTCPicker->setSpecialValueText(Q(view.pickerText));
    // Qt shows the special text only at the minimum, so text left from an earlier call does not
    // cover a real time.
    RTCPicker->setDateTime(view.gatewayTime > 0 ? ToQDateTime(view.gatewayTime) : RTCPicker->minimumDateTime());
    RTCDeltaLabel->setText(Q(view.deltaText));
    SetTextColour(RTCDeltaLabel, RTCColour(view.deltaColour));
    RTCLabel->setVisible(view.labelVisible);
    RTCPicker->setVisible(view.pickerVisible);
    RTCReadButton->setVisible(view.readButtonVisible);
    RTCResetButton->setVisible(view.setButtonVisible);
    RTCDeltaLabel->setVisible(view.deltaVisible);
}

// --- what the session shows ---

void TPCBSetupForm::AddLogLine(const std::string& line) { Memo1->appendPlainText(Q(line)); }

void TPCBSetupForm::ShowProgress(int32_t position, int32_t max, GatixProgressState state) {
    // The maximum goes first because QProgressBar ignores a value outside its range: going from a
    // maximum of 100 to 999 with position 500, the reverse order would drop the 500.
    ModbusProgress->setMaximum(max);
    ModbusProgress->setValue(position);
    // The state is also kept as a property, so it can be read back without parsing the style
    // sheet.
    ModbusProgress->setProperty("gatixState", static_cast<int>(state));
    switch (state) {
    case GatixProgressState::Error:
        ModbusProgress->setStyleSheet(QStringLiteral("QProgressBar::chunk { background-color: #D02020; }"));
        break;
    case GatixProgressState::Paused:
        ModbusProgress->setStyleSheet(QStringLiteral("QProgressBar::chunk { background-color: #E0B000; }"));
        break;
    default: ModbusProgress->setStyleSheet(QString()); break;
    }
    // repaint draws immediately, while update would wait until the current step had returned to
    // the event loop.
    ModbusProgress->repaint();
}

void TPCBSetupForm::ShowMessage(const std::string& text) {
    // The message takes its title from the window, so it follows the caption set by
    // AppVariantChanged.
    Ctx().messagePort().ShowMessage(MessageRequestFromFlags(text, windowTitle().toStdString(), MB_OK));
}

void TPCBSetupForm::AppVariantChanged() {
    const GatixAppVariantView view = MakeAppVariantView(Session, *Prvek);
    for (QLabel* label : {ModbusVariantLabel, ModbusVersionLabel}) {
        SetTextColour(label, view.labelsRed ? QColor(Qt::red) : QColor());
        label->setToolTip(Q(view.hint));
    }
    ModbusVariantLabel->setText(Q(view.variantText));
    ModbusVariantLabel->setVisible(view.variantVisible);
    ModbusVariantLabelLabel->setVisible(view.variantVisible);
    ModbusVersionLabel->setText(Q(view.versionText));
    setWindowTitle(Q(view.caption));

    const QString image = Q(view.imageFile);
    const QPixmap picture = !image.isEmpty() && QFileInfo(image).isFile() ? QPixmap(image) : QPixmap();
    // Pictures are only ever shrunk: one 400 pixels high becomes 160, one 100 pixels high stays at
    // 100.
    if (!picture.isNull()) ModbusAppImage->setPixmap(picture.scaledToHeight(std::min(kPictureHeight, picture.height()), Qt::SmoothTransformation));
    // A null picture covers an empty name, a missing file and a file Qt cannot decode; the label
    // is hidden in all three cases.
    ModbusAppImage->setVisible(!picture.isNull());
    QStringList lines;
    for (const std::string& line : view.descriptionLines) lines << Q(line);
    ModbusAppMemo->setPlainText(lines.join(QLatin1Char('\n')));

    const bool hasTable = !view.tabFile.empty();
    if (hasTable) ModbusBrowser->setSource(QUrl::fromLocalFile(Q(view.tabFile)));
    else ModbusBrowser->clear();
    ModbusBrowser->setVisible(hasTable);
    ModbusInfoPageControl->setTabVisible(ModbusInfoPageControl->indexOf(tsModbusRegMap), hasTable);

    UpdateModbusTabs();
    for (TPCBSetupPage* page : pages_) page->AppVariantChanged(*this);
    ShowRTCView();
    ModbusResetRFBtn->setVisible(view.restartButtonVisible);
}

void TPCBSetupForm::ShowModbusRFID(const GatixRFIDView& view) {
    ModbusRFIDLabel->setText(Q(view.text));
    SetTextColour(ModbusRFIDLabel, view.differs ? QColor(Qt::red) : QColor());
    ModbusRFIDLabel->setVisible(view.visible);
    ModbusRFIDLabelLabel->setVisible(view.visible);
}

void TPCBSetupForm::ShowBattery(const GatixBatteryView& view) {
    // Icon and hint are taken only from a visible view; a hidden one leaves the previous ones on
    // the label, out of sight.
    if (view.visible) {
        BattLevelImage->setPixmap(GatixStateIcon(view.icon));
        BattLevelImage->setProperty("icon", view.icon);
        BattLevelImage->setToolTip(Q(view.hint));
    }
    BattLevelImage->setVisible(view.visible);
}

void TPCBSetupForm::ShowAppRunState(const GatixRunStateView& view) {
    if (view.visible) {
        ModbusUnlockImage->setPixmap(GatixStateIcon(view.icon));
        ModbusUnlockImage->setProperty("icon", view.icon);
        ModbusUnlockPanel->setToolTip(Q(view.hint));
    }
    ModbusUnlockPanel->setVisible(view.visible);
    // Drawn at once, like the progress bar, without waiting for the event loop.
    ModbusUnlockPanel->repaint();
}

// The mode is ignored: the whole clock view is rebuilt from what the session holds.
void TPCBSetupForm::UpdateRTCView(int32_t) { ShowRTCView(); }

void TPCBSetupForm::OperationDone(const GatixModbusResult& result) {
    // Stopped first, so that no further tick arrives if a message below runs its own event loop.
    ModbusTickTimer->stop();
    const Running finished = std::exchange(running_, Running::None);
    if (result.outcome == ModbusOutcome::ConnectionError && result.value != -1) {
        // The connection dropped outside a check: say so, since nothing else will.
        ShowMessage(StrReplace(LngText(nullptr, "Gatix/Config/ModbusSheet/ConnectionLost"), "%e", result.cause, true));
    }
    if (finished == Running::Check) {
        // For a check, -1 alone counts as not reached and leaves the check button in place;
        // another value brings in Read and Write.
        if (result.value != -1) {
            modbusReached_ = true;
            ShowModbusButtons();
        }
        // The bar is filled whatever the result, but keeps its state: a check that ended in the
        // Error state shows a full red bar, 999 of 999.
        Session.SetProgress(kProgressMax, kProgressMax, Session.ProgressState);
    }
    // The unit ID the gateway now answers to: the project keeps it whatever closes the dialog.
    if (finished == Running::UIDSet && result.value == 1) {
        // The edit must follow the session, or the next TakeEdits would copy the old ID back over
        // the new one.
        ModbusUnitIDEdit->setText(Q(Session.ModbusUnitIDText));
        KeepModbusUnitIdInElement(Session, *Prvek);
    }
    // Comes before the callback below, which may start the next operation: enabling afterwards
    // would undo the disabling done by that operation's first step.
    EnableModbusControls(true);
    if (finished == Running::Data) {
        // The slot is emptied before the call, because the callback may start another access and
        // store its own callback there; clearing it afterwards would wipe that one.
        if (const std::function<void()> done = std::exchange(dataDone_, nullptr)) done();
    }
}

bool TPCBSetupForm::StartDataAccess(std::vector<std::pair<int32_t, uint16_t>> writes, int32_t Start, int32_t Count,
                                    std::function<void(const GatixDataAccess&)> done) {
    // Start tests this too, but by then dataDone_ would be overwritten and the running operation's
    // callback lost.
    if (Session.Busy()) return false;
    // Shared by the session, which fills it step by step, and the callback, which reads it at the
    // end; both outlive this call.
    auto outcome = std::make_shared<GatixDataAccess>();
    // Set before the start: the first step runs at once and could end the operation.
    dataDone_ = [outcome, done = std::move(done)] { done(*outcome); };
    // The parameter Start hides the method of that name, hence this->. Capturing by reference
    // works because the method calls the lambda before it returns.
    const bool started = this->Start(Running::Data, [&] {
        return StartGatixDataAccess(Session, std::move(writes), Start, Count, outcome);
    });
    // A start that failed must not leave the callback behind for a later operation; the caller
    // learns of it from the false alone.
    if (!started) dataDone_ = nullptr;
    return started;
}

bool TPCBSetupForm::StartPageOperation(const std::function<bool()>& start, std::function<void()> done) {
    if (Session.Busy()) return false;
    // Shares the slot and Running::Data with StartDataAccess. One slot is enough, as only one
    // operation runs at a time.
    dataDone_ = std::move(done);
    const bool started = Start(Running::Data, start);
    if (!started) dataDone_ = nullptr;
    return started;
}

bool TPCBSetupForm::GridsToModbusTemp() {
    bool all = true;
    // The page is called before all is tested: with the operands swapped, the first failure would
    // skip the remaining pages. If the second of three pages fails, the third still writes its
    // settings and the result is false.
    for (TPCBSetupPage* page : pages_) all = page->GridsToModbusTemp(*this) && all;
    return all;
}

void TPCBSetupForm::ModbusTempToGrids() {
    for (TPCBSetupPage* page : pages_) page->ModbusTempToGrids(*this);
}

void TPCBSetupForm::SelectSearchMode(int32_t itemIndex) {
    // An index outside the list clears the selection: with 4 items, 3 is selected, while 4 and -5
    // both become -1.
    SearchCombo->setCurrentIndex(itemIndex >= 0 && itemIndex < SearchCombo->count() ? itemIndex : -1);
}
