/*
 * Builds a page of controls for a data node's relays, variables, messages and counters, and keeps
 * it in step with the device. Clicks mostly pass a command to Control. The results appear later,
 * when StateGrafikaTimerTimer repaints the page from the data and relay objects Control hands out
 * and then lets Control take its next step. Texts and lists are filled on the first
 * UpdateTestPage, not in the constructor. The selected variable links the parts: replies, typed
 * bytes and table rows are matched by its number, which counts from 1, with 0 for none.
 */
#include "gui/devices/datanode/datix_test_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <span>
#include <string>

#include "core/devices/datanode/datix_cfg_mem.h"
#include "core/devices/datanode/datix_test_state.h"
#include "core/devices/datanode/datix_texts.h"
#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/mode_flags.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/text_helpers.h"
#include "core/platform/date_time_text.h"
#include "gui/common/combo_data.h"
#include "gui/devices/datanode/datix_setup_form.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// From this firmware version on, ShowDataState writes the longer set of debug rows and can show
// the statistics group.
constexpr int kFw0112 = 0x0112;
constexpr int kStatRows = 5;
// Zero-based index into the grid, so index 10 is the row a user counts as the eleventh.
constexpr int kDebugFirstRow = 10;  // debug rows 11 to 18 of the dialog's debug grid
constexpr int kDebugRows = 8;
// The date and the blank after it take 11 characters, so cutting at 11 turns "dd.mm.yyyy 14:07:09"
// into "14:07:09".
constexpr int kTimeColumnFrom = 11;  // "dd.mm.yyyy " before the time of day

// The relay shapes: red on, lime off, gray unknown.
void ShowShape(QLabel* shape, const char* colour, const QString& text) {
    shape->setText(text);
    shape->setStyleSheet(QStringLiteral("QLabel { background: %1; border: 1px solid black; padding: 2px; }").arg(colour));
    // Keeps the bare colour on the label, so it can be read back without parsing the style sheet.
    shape->setProperty("shapeColour", QString::fromLatin1(colour));
}

// Refills a combo with its signals blocked, so neither the clearing nor the selection runs a
// change handler. A caller that depends on the new selection must refresh the page itself.
void FillCombo(QComboBox* combo, const std::vector<ComboListItem>& items, int selectData) {
    const QSignalBlocker block(combo);
    combo->clear();
    for (const ComboListItem& item : items) combo->addItem(Q(item.text), item.data);
    ComboSelectData(combo, selectData);
}

// Enter in the new-value edit presses the write button and selects the edit's text.
class EnterFilter final : public QObject {
public:
    // The edit is the filter's parent, so Qt deletes the filter together with it. The button is
    // not owned and has to live as long as key events can arrive.
    EnterFilter(QLineEdit* edit, QPushButton* button) : QObject(edit), edit_(edit), button_(button) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // The write button is hidden while no variable is selected and disabled while
                // Control is busy. In both cases Enter just selects the text.
                if (button_->isVisible() && button_->isEnabled()) button_->click();
                edit_->selectAll();
                // Reporting the key as handled keeps it from the edit, which then emits no
                // returnPressed, and from a default button of the surrounding dialog.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit* edit_;
    QPushButton* button_;
};

// Entering the read edit moves the focus on to the new-value edit.
class FocusOnFilter final : public QObject {
public:
    FocusOnFilter(QLineEdit* from, QLineEdit* to) : QObject(from), to_(to) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The target edit is hidden while no variable is selected; the focus then stays in the
        // read edit. The event itself still goes on to normal handling.
        if (event->type() == QEvent::FocusIn && to_->isVisible()) to_->setFocus();
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit* to_;
};

}  // namespace

// Control and the form work on the same element, so form.Prvek must be set before the page is
// made. Online is copied once here; a later change of the form's flag does not reach Control
// through this constructor. The controls start without language texts, which FillOnce adds.
TDatixTestPage::TDatixTestPage(TDatixSetupForm& form)
    : QWidget(form.PageControl), Control(*form.Prvek), form_(form), fields_(*this, TDatixSetupForm::kStateTimerMs) {
    Control.Online = form.Online;
    BuildControls();
}

// Creates the widgets first and connects them last, because the handlers and event filters use the
// finished pointers. Widgets belong to their group boxes or to the page, so Qt deletes them with
// it.
void TDatixTestPage::BuildControls() {
    auto* root = new QVBoxLayout(this);
    WarningPanel = new QLabel(this);
    WarningPanel->setWordWrap(true);
    WarningPanel->setStyleSheet(QStringLiteral("QLabel { background: #ffff80; border: 1px solid #c0a000; padding: 4px; }"));
    WarningPanel->setVisible(false);
    root->addWidget(WarningPanel);
    auto* columns = new QHBoxLayout();
    root->addLayout(columns, 1);
    auto* left = new QVBoxLayout();
    auto* right = new QVBoxLayout();
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    // Makes a button and registers it in commandButtons_, so that EnableCommands can switch it
    // together with the others. A button created without this helper stays outside that control.
    const auto button = [this](QWidget* parent) {
        auto* b = new QPushButton(parent);
        commandButtons_.push_back(b);
        return b;
    };

    RelayGroup = new QGroupBox(this);
    auto* relays = new QGridLayout(RelayGroup);
    RelayReadBtn = button(RelayGroup);
    Relay1Shape = new QLabel(RelayGroup);
    Relay2Shape = new QLabel(RelayGroup);
    Relay1OnBtn = button(RelayGroup);
    Relay1OffBtn = button(RelayGroup);
    Relay2OnBtn = button(RelayGroup);
    Relay2OffBtn = button(RelayGroup);
    for (QLabel* shape : {Relay1Shape, Relay2Shape}) {
        shape->setAlignment(Qt::AlignCenter);
        shape->setMinimumWidth(110);
    }
    relays->addWidget(Relay1Shape, 0, 0);
    relays->addWidget(Relay1OnBtn, 0, 1);
    relays->addWidget(Relay1OffBtn, 0, 2);
    relays->addWidget(Relay2Shape, 1, 0);
    relays->addWidget(Relay2OnBtn, 1, 1);
    relays->addWidget(Relay2OffBtn, 1, 2);
    relays->addWidget(RelayReadBtn, 0, 3);
    left->addWidget(RelayGroup);

    ValueGroup = new QGroupBox(this);
    auto* value = new QGridLayout(ValueGroup);
    ValueIndexLabel = new QLabel(ValueGroup);
    ValueIndexCombo = new QComboBox(ValueGroup);
    ValueIndexCombo->setMinimumContentsLength(20);
    TypeLabel = new QLabel(ValueGroup);
    ReadBtn = button(ValueGroup);
    ReadValueLabel = new QLabel(ValueGroup);
    ReadValueEdit = new QLineEdit(ValueGroup);
    ReadValueEdit->setReadOnly(true);
    NewValueLabel = new QLabel(ValueGroup);
    NewValueEdit = new QLineEdit(ValueGroup);
    NewValueLabel->setBuddy(NewValueEdit);
    WriteBtn = button(ValueGroup);
    HexLabel = new QLabel(ValueGroup);
    HexLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    value->addWidget(ValueIndexLabel, 0, 0);
    value->addWidget(ValueIndexCombo, 0, 1);
    value->addWidget(ReadBtn, 0, 2);
    value->addWidget(TypeLabel, 1, 1);
    value->addWidget(ReadValueLabel, 2, 0);
    value->addWidget(ReadValueEdit, 2, 1);
    value->addWidget(NewValueLabel, 3, 0);
    value->addWidget(NewValueEdit, 3, 1);
    value->addWidget(WriteBtn, 3, 2);
    value->addWidget(HexLabel, 4, 1, 1, 2);
    value->setColumnStretch(1, 1);
    left->addWidget(ValueGroup);

    MsgGroup = new QGroupBox(this);
    auto* msg = new QGridLayout(MsgGroup);
    MsgIndexLabel = new QLabel(MsgGroup);
    MsgIndexCombo = new QComboBox(MsgGroup);
    MsgIndexCombo->setMinimumContentsLength(24);
    MsgIndexCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    SendBtn = button(MsgGroup);
    DelayLabel = new QLabel(MsgGroup);
    DelayCombo = new QComboBox(MsgGroup);
    CountLabel = new QLabel(MsgGroup);
    CountCombo = new QComboBox(MsgGroup);
    RepeatLabel = new QLabel(MsgGroup);
    RepeatCombo = new QComboBox(MsgGroup);
    FrameEdit = new QLineEdit(MsgGroup);
    FrameHexLabel = new QLabel(MsgGroup);
    ReplyLabel = new QLabel(MsgGroup);
    ReplyLabel->setWordWrap(true);
    ReplyLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    msg->addWidget(MsgIndexLabel, 0, 0);
    msg->addWidget(MsgIndexCombo, 0, 1);
    msg->addWidget(SendBtn, 0, 2);
    msg->addWidget(DelayLabel, 1, 0);
    msg->addWidget(DelayCombo, 1, 1);
    msg->addWidget(CountLabel, 2, 0);
    msg->addWidget(CountCombo, 2, 1);
    msg->addWidget(RepeatLabel, 3, 0);
    msg->addWidget(RepeatCombo, 3, 1);
    msg->addWidget(FrameEdit, 4, 0, 1, 3);
    msg->addWidget(FrameHexLabel, 5, 0, 1, 3);
    msg->addWidget(ReplyLabel, 6, 0, 1, 3);
    msg->setColumnStretch(1, 1);
    left->addWidget(MsgGroup);
    left->addStretch(1);

    StatGroup = new QGroupBox(this);
    auto* stat = new QGridLayout(StatGroup);
    // The row order is fixed by the keys and values arrays in ShowDataState: sent bytes, received
    // bytes, last sent, last received, lock. Change all three places together.
    for (int r = 0; r < kStatRows; ++r) {
        StatCaptions.push_back(new QLabel(StatGroup));
        StatValues.push_back(new QLabel(StatGroup));
        stat->addWidget(StatCaptions.back(), r, 0);
        stat->addWidget(StatValues.back(), r, 1);
    }
    auto* statButtons = new QHBoxLayout();
    StatReadBtn = button(StatGroup);
    ResetCounterBtn = button(StatGroup);
    StopAllSendingBtn = button(StatGroup);
    FlushBtn = button(StatGroup);
    for (QPushButton* b : {StatReadBtn, ResetCounterBtn, StopAllSendingBtn, FlushBtn}) statButtons->addWidget(b);
    stat->addLayout(statButtons, kStatRows, 0, 1, 2);
    stat->setColumnStretch(1, 1);
    // Stays hidden until ShowDataState sees the first valid state from firmware that has these
    // counters.
    StatGroup->setVisible(false);
    right->addWidget(StatGroup);

    ValueAllGroup = new QGroupBox(this);
    auto* all = new QVBoxLayout(ValueAllGroup);
    ValueAllList = new QTableWidget(0, 2, ValueAllGroup);
    ValueAllList->verticalHeader()->setVisible(false);
    ValueAllList->horizontalHeader()->setStretchLastSection(true);
    ValueAllList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ValueAllList->setSelectionBehavior(QAbstractItemView::SelectRows);
    ValueAllList->setSelectionMode(QAbstractItemView::SingleSelection);
    ValueAllList->setMinimumHeight(150);
    all->addWidget(ValueAllList, 1);
    auto* allButtons = new QHBoxLayout();
    ReadAllBtn = button(ValueAllGroup);
    // Created without the button helper, so it remains clickable while the command buttons are
    // disabled. Its visibility follows the tick's StopVisible instead.
    ReadAllStopBtn = new QPushButton(ValueAllGroup);
    ReadAllStopBtn->setVisible(false);
    ReadSelectedBtn = button(ValueAllGroup);
    for (QPushButton* b : {ReadAllBtn, ReadAllStopBtn, ReadSelectedBtn}) allButtons->addWidget(b);
    all->addLayout(allButtons);
    right->addWidget(ValueAllGroup, 1);

    DebugGroup = new QGroupBox(QStringLiteral("Debug"), this);
    auto* debug = new QVBoxLayout(DebugGroup);
    for (QLabel** l : {&DataStateLabel, &DataSlaveLabel, &DataCmdLabel, &Relay1StateLabel, &RelayCmdLabel}) {
        *l = new QLabel(DebugGroup);
        (*l)->setTextInteractionFlags(Qt::TextSelectableByMouse);
        (*l)->setWordWrap(true);
        debug->addWidget(*l);
    }
    DebugGroup->setVisible(false);
    right->addWidget(DebugGroup);
    right->addStretch(0);

    // No command can be clicked before the first timer tick has reported through Enabled that
    // Control is ready.
    EnableCommands(false);
    NewValueEdit->installEventFilter(new EnterFilter(NewValueEdit, WriteBtn));
    ReadValueEdit->installEventFilter(new FocusOnFilter(ReadValueEdit, NewValueEdit));

    connect(RelayReadBtn, &QPushButton::clicked, this, [this] { Control.ReadRelays(); });
    connect(Relay1OnBtn, &QPushButton::clicked, this, [this] { Control.SwitchRelay(1, true); });
    connect(Relay1OffBtn, &QPushButton::clicked, this, [this] { Control.SwitchRelay(1, false); });
    connect(Relay2OnBtn, &QPushButton::clicked, this, [this] { Control.SwitchRelay(2, true); });
    connect(Relay2OffBtn, &QPushButton::clicked, this, [this] { Control.SwitchRelay(2, false); });
    connect(ReadBtn, &QPushButton::clicked, this, [this] { ReadClick(); });
    connect(WriteBtn, &QPushButton::clicked, this, [this] { WriteClick(); });
    connect(SendBtn, &QPushButton::clicked, this, [this] { SendClick(); });
    connect(StatReadBtn, &QPushButton::clicked, this, [this] { Control.ReadDataState(); });
    connect(ResetCounterBtn, &QPushButton::clicked, this, [this] { Control.ResetCounters(); });
    connect(StopAllSendingBtn, &QPushButton::clicked, this, [this] { Control.StopSending(); });
    connect(FlushBtn, &QPushButton::clicked, this, [this] { Control.Flush(); });
    connect(ReadAllBtn, &QPushButton::clicked, this, [this] {
        if (Control.Online) Control.StartReadAll();
    });
    connect(ReadAllStopBtn, &QPushButton::clicked, this, [this] { Control.StopReadAll(); });
    connect(ReadSelectedBtn, &QPushButton::clicked, this, [this] { ReadSelectedClick(); });
    connect(ValueIndexCombo, &QComboBox::currentIndexChanged, this, [this] { CmdValueIndexComboChange(); });
    connect(MsgIndexCombo, &QComboBox::currentIndexChanged, this, [this] { CmdMsgIDComboChange(); });
    // The hex labels show what each take holds, also the nothing of a text that does not read.
    fields_.Bind(*NewValueEdit, [this](const std::string& text) {
        // The text is read by the type of the variable selected at this moment. The hex label is
        // refreshed before the outcome is returned, so it also changes when the text is refused.
        const TTypedOutcome outcome = Control.TakeNewValue(SelectedVarType(), text);
        CmdNewValueEditChange();
        return outcome;
    });
    fields_.Bind(*FrameEdit, [this](const std::string& text) {
        // Remembers which message item the frame bytes were read for. CmdMsgIDComboChange compares
        // it with a newly chosen item to see whether the text must be read again.
        frameMsg_ = ComboSelectedData(MsgIndexCombo);
        const TTypedOutcome outcome = Control.TakeFrame(frameMsg_, text);
        // Repaints the hex label from Control.Frame, so it has to follow TakeFrame.
        ShowMessageControls();
        return outcome;
    });
    connect(ValueAllList, &QTableWidget::cellDoubleClicked, this, [this](int row) { CmdValueAllListClick(row); });
}

void TDatixTestPage::EnableCommands(bool enabled) {
    for (QPushButton* b : commandButtons_) b->setEnabled(enabled);
}

// Sets the language texts and fills the lists from the element's configuration. It is called by
// UpdateTestPage while updating_ is set, which keeps the combo handler at the end from starting a
// nested update.
void TDatixTestPage::FillOnce() {
    TTOLKElement& e = *form_.Prvek;
    const LanguageDocument* lng = e.lngSoubor;
    const TDatixCapacities caps = DatixReadCapacities(&e);
    const bool fw0112 = e.FWVer >= kFw0112;
    const bool developer = DbgFcnOn();

    WarningPanel->setText(Q(LngText(lng, "ObjData/State/DifferentSettings")));
    RelayGroup->setTitle(Q(LngText(lng, "ObjData/State/RelayState")));
    RelayReadBtn->setText(Q(LngText(lng, "State/ReadBtn")));
    for (QPushButton* b : {Relay1OnBtn, Relay2OnBtn}) b->setText(Q(LngText(lng, "Relay/State/SwitchOn")));
    for (QPushButton* b : {Relay1OffBtn, Relay2OffBtn}) b->setText(Q(LngText(lng, "Relay/State/SwitchOff")));
    ValueGroup->setTitle(Q(LngText(lng, "ObjData/Control/SetValue")));
    ValueIndexLabel->setText(Q(LngText(lng, "ObjData/Control/ValueIndex")));
    ReadBtn->setText(Q(LngText(lng, "State/ReadBtn")));
    WriteBtn->setText(Q(LngText(lng, "Buttons/Apply")));
    ReadValueLabel->setText(Q(LngText(lng, "ObjData/State/ReadValue")));
    NewValueLabel->setText(Q(LngText(lng, "ObjData/Control/NewData")));
    MsgGroup->setTitle(Q(LngText(lng, "ObjData/Control/MsgSendSel")));
    MsgIndexLabel->setText(Q(LngText(lng, "ObjData/Control/MsgSendIndex")));
    DelayLabel->setText(Q(LngText(lng, "ObjData/Control/MsgSendDelay")));
    CountLabel->setText(Q(LngText(lng, "ObjData/Control/MsgSendCount")));
    RepeatLabel->setText(Q(LngText(lng, "ObjData/Control/MsgSendRepeatTime")));
    SendBtn->setText(Q(LngText(lng, "Buttons/Apply")));
    ValueAllGroup->setTitle(Q(LngText(lng, "DATIX/ObjData/State/ValueAll")));
    ValueAllList->setHorizontalHeaderLabels(
        {Q(LngText(lng, "ObjData/Control/ValueIndex")), Q(LngText(lng, "ObjData/State/ReadValue"))});
    ReadAllBtn->setText(Q(LngText(lng, "DATIX/ObjData/State/ReadAll")));
    ReadAllStopBtn->setText(Q(LngText(lng, "DATIX/ObjData/State/ReadAllStop")));
    ReadSelectedBtn->setText(Q(LngText(lng, "DATIX/ObjData/State/ReadSelected")));
    ValueAllGroup->setVisible(developer);
    FlushBtn->setText(QStringLiteral(" Flush"));
    FlushBtn->setVisible(developer);

    // Elsewhere variable v is looked up as vars_[v - 1] and shown in table row v - 1. The list
    // must therefore be numbered 1, 2, 3 and so on without gaps.
    vars_ = DatixTestVariables(e, caps.MaxVar);
    {
        const QSignalBlocker block(ValueIndexCombo);
        ValueIndexCombo->clear();
        // The entry for no variable carries 0, so real variables start at combo index 1.
        ValueIndexCombo->addItem(Q(LngText(lng, "ObjData/Control/ValueIndexNone")), 0);
        for (const TDatixTestVar& v : vars_) ValueIndexCombo->addItem(Q(v.Text), v.Number);
    }
    ValueAllList->setRowCount(static_cast<int>(vars_.size()));
    for (int r = 0; r < static_cast<int>(vars_.size()); ++r) {
        ValueAllList->setItem(r, 0, new QTableWidgetItem(Q(vars_[static_cast<size_t>(r)].Text)));
        // The empty value cell must exist from the start: SetRowValue and the blanking of rows use
        // the item without testing it for null.
        ValueAllList->setItem(r, 1, new QTableWidgetItem());
    }
    ValueAllList->resizeColumnToContents(0);
    FillCombo(MsgIndexCombo, DatixTestMessages(e, caps.MaxTxMsg, fw0112, developer), 1);
    FillCombo(DelayCombo, DatixTestDelays(e), kDatixSendByCfg);
    FillCombo(CountCombo, DatixTestCounts(e), kDatixSendByCfg);
    FillCombo(RepeatCombo, DatixTestRepeats(e), kDatixSendByCfg);
    // Selects the first variable, or the entry for none when the list is empty. In the empty case
    // the index stays 0 and Qt sends no change signal, so the handler is called directly below.
    // With variables it runs twice, which gives the same result.
    ValueIndexCombo->setCurrentIndex(vars_.empty() ? 0 : 1);
    CmdValueIndexComboChange();
    filled_ = true;
}

// Repaints the whole page from what Control and the form hold, without sending a command. It is
// called by the timer and by the combo handlers.
void TDatixTestPage::UpdateTestPage() {
    // Filling the page changes the variable combo, whose handler would call back into this method;
    // the flag ends that recursion.
    if (updating_) return;
    updating_ = true;
    if (!filled_) FillOnce();
    WarningPanel->setVisible(form_.State.ChangeObjDATA || form_.State.ChangeCfgMem);
    ShowDataState();
    ShowReply();
    ShowMessageControls();
    ShowRelays();
    ShowDebug();
    // Read after ShowReply, which may just have replaced the tag with the type named in the reply.
    // A missing tag reads as 0 and shows a question mark.
    const int32_t typeTag = TypeLabel->property("typeTag").toInt();
    TypeLabel->setText(typeTag > 0 ? Q(DatixVarTypeName(form_.Prvek, typeTag)) : QStringLiteral("?"));
    updating_ = false;
}

// Writes one name and value below the dialog's own debug rows; row 0 lands in grid row 10 and row
// 7 in grid row 17. The grid is grown to 18 rows when shorter and is not shrunk. setItem takes
// ownership of the new items and deletes those they replace.
void TDatixTestPage::SetDebugRow(int row, const QString& name, const QString& value) {
    QTableWidget* grid = form_.DebugGrid;
    if (grid->rowCount() < kDebugFirstRow + kDebugRows) grid->setRowCount(kDebugFirstRow + kDebugRows);
    grid->setItem(kDebugFirstRow + row, 0, new QTableWidgetItem(name));
    grid->setItem(kDebugFirstRow + row, 1, new QTableWidgetItem(value));
}

// Turns the data object's state into debug rows and, with newer firmware, into the statistics
// group. Without a data object the previous texts stay.
void TDatixTestPage::ShowDataState() {
    const TTOLKObject* data = Control.DataObject();
    if (!data) return;
    // A state that is not valid is passed on as an empty span, so stale bytes in MemState are not
    // decoded.
    const std::span<const uint8_t> state =
        DatixStateValid(*data) ? std::span<const uint8_t>(data->MemState) : std::span<const uint8_t>();
    const TDatixStateTexts t = DatixStateTexts(state);
    const bool fw0112 = form_.Prvek->FWVer >= kFw0112;
    // For older firmware the debug rows are the sole output, so there is nothing to do outside the
    // advanced mode. Newer firmware goes on because of the statistics.
    if (!form_.Advanced() && !fw0112) return;
    SetDebugRow(0, QStringLiteral("Valid"), Q(t.Valid));
    SetDebugRow(1, QStringLiteral("DataOBJ State"), Q(t.ObjState));
    SetDebugRow(2, QStringLiteral("TX Buffer free"), Q(t.TxFree));
    // The older layout ends after row 6 and returns here, so the statistics group is not reached.
    if (!fw0112) {
        SetDebugRow(3, QStringLiteral("Last send MSG ID"), Q(t.LastSentNumber));
        SetDebugRow(4, QStringLiteral("Last received MSG ID"), Q(t.LastReceivedNumber));
        SetDebugRow(5, QStringLiteral("TX Timer"), Q(t.TxTimer));
        SetDebugRow(6, QStringLiteral("RX Timer"), Q(t.RxTimer));
        return;
    }
    SetDebugRow(3, QStringLiteral("LastTxMsgID (timer)"), Q(t.LastSent));
    SetDebugRow(4, QStringLiteral("LastRxMsgID (timer)"), Q(t.LastReceived));
    SetDebugRow(5, QStringLiteral("TXCounter"), Q(t.SentBytes));
    SetDebugRow(6, QStringLiteral("RXCounter"), Q(t.ReceivedBytes));
    SetDebugRow(7, QStringLiteral("TxLockTime"), Q(t.Lock));
    // The statistics group shows from the first state of a device with firmware 0x0112.
    if (!statsShown_ && state.empty()) return;
    // Captions are set once, at the first valid state. After that the group stays visible, and an
    // invalid state only changes the values shown in it.
    if (!statsShown_) {
        const LanguageDocument* lng = form_.Prvek->lngSoubor;
        StatGroup->setTitle(Q(LngText(lng, "DATIX/ObjData/State/StatGroup")));
        const char* keys[kStatRows] = {"DATIX/ObjData/State/StatSendedB", "DATIX/ObjData/State/StatReceivedB",
                                       "DATIX/ObjData/State/StatLastSendedMsg", "DATIX/ObjData/State/StatLastReceivedMsg",
                                       "DATIX/ObjData/State/StatSendLock"};
        for (int r = 0; r < kStatRows; ++r) StatCaptions[static_cast<size_t>(r)]->setText(Q(LngText(lng, keys[r])));
        StatReadBtn->setText(Q(LngText(lng, "State/ReadBtn")));
        ResetCounterBtn->setText(Q(LngText(lng, "DATIX/ObjData/State/ResetCounter")));
        StopAllSendingBtn->setText(Q(LngText(lng, "DATIX/ObjData/State/StopAllSending")));
        StatGroup->setVisible(true);
        statsShown_ = true;
    }
    const std::string values[kStatRows] = {t.SentBytes, t.ReceivedBytes, t.LastSent, t.LastReceived, t.Lock};
    for (int r = 0; r < kStatRows; ++r) StatValues[static_cast<size_t>(r)]->setText(Q(values[r]));
}

// Shows the latest decoded reply of the data object. A frame reply goes to the message group; a
// variable's value goes to the read edit, the hex label, the type tag and its table row.
void TDatixTestPage::ShowReply() {
    const TTOLKObject* data = Control.DataObject();
    if (!data) return;
    const std::optional<TDatixReply> reply = DatixDecodeReply(*data);
    if (!reply) return;
    if (reply->IsFrame()) {
        ReplyLabel->setText(Q(DatixFrameReplyText(*reply)));
        return;
    }
    // A reply for a variable that is no longer selected is dropped completely, its table row
    // included. Reading all variables works because StateGrafikaTimerTimer selects each variable
    // as it is read.
    if (reply->Number != SelectedVar()) return;
    const QString value = Q(DatixReplyValueText(*reply));
    const QString hex = Q(DatixReplyHexText(*reply));
    ReadValueEdit->setText(value);
    // The label holds a shortened form and the tooltip the full bytes. CmdNewValueEditChange
    // writes to the same label, so it shows whichever of the two ran last.
    HexLabel->setText(Q(DatixShortHex(hex.toStdString(), kDatixHexLabelChars)));
    HexLabel->setToolTip(hex);
    // The type reported in the reply replaces the configured one until another variable is
    // selected; UpdateTestPage turns the tag into a name.
    TypeLabel->setProperty("typeTag", reply->VarType);
    const bool developer = DbgFcnOn();
    const QString age = Q(DatixReplyAgeText(*reply));
    ReadValueEdit->setToolTip(developer ? age : QString());
    const QString time = Q(DottedDateTimeText(data->MemStateTime)).mid(kTimeColumnFrom);
    QString row = "(" + time + ")    " + value + "; HEX: " + hex;
    if (developer) row += "; " + age;
    SetRowValue(reply->Number, row);
}

// Splits the chosen item value into three ranges. From kDatixMsgFrameOld up the frame edit and
// reply show, from 1 up to that limit the delay, count and repeat combos, and below 1 neither set.
void TDatixTestPage::ShowMessageControls() {
    const int32_t m = ComboSelectedData(MsgIndexCombo);
    const bool frame = m >= kDatixMsgFrameOld;
    const bool byTemplate = !frame && m >= 1;
    for (QWidget* w : std::initializer_list<QWidget*>{DelayLabel, DelayCombo, CountLabel, CountCombo, RepeatLabel, RepeatCombo})
        w->setVisible(byTemplate);
    for (QWidget* w : std::initializer_list<QWidget*>{FrameEdit, FrameHexLabel, ReplyLabel}) w->setVisible(frame);
    if (!frame) return;
    // The frame edit is named by its item ("Frame typed in hexadecimal") in what is said of it.
    FrameEdit->setAccessibleName(MsgIndexCombo->currentText());
    FrameHexLabel->setText(Q(BytesToHexAnsiAll(Control.Frame, " ")));
}

void TDatixTestPage::ShowRelays() {
    const LanguageDocument* lng = form_.Prvek->lngSoubor;
    const auto show = [&](int32_t n, QLabel* shape, QPushButton* on, QPushButton* off) {
        const TTOLKObject* relay = Control.Relay(n);
        const bool found = relay != nullptr;
        // Relay 2 is hidden on its own when it is absent. Relay 1 needs no such step, as the whole
        // group is hidden when the relay count is 0.
        if (n > 1) {
            for (QWidget* w : std::initializer_list<QWidget*>{shape, on, off}) w->setVisible(found);
        }
        // An absent relay and one whose state is unknown both end as an empty optional and show
        // gray. Test for presence before reading the value: an optional holding false means off,
        // not unknown.
        const std::optional<bool> state = found ? DatixRelayOn(*relay) : std::nullopt;
        if (!state) ShowShape(shape, "#808080", QStringLiteral("?"));
        else if (*state) ShowShape(shape, "#ff0000", Q(LngText(lng, "State/RelayOn")));
        else ShowShape(shape, "#00ff00", Q(LngText(lng, "State/RelayOff")));
    };
    show(1, Relay1Shape, Relay1OnBtn, Relay1OffBtn);
    show(2, Relay2Shape, Relay2OnBtn, Relay2OffBtn);
    RelayGroup->setVisible(Control.RelayCount() > 0);
}

// Writes the raw buffers as text in the advanced mode. When an object is missing, its labels keep
// what they last showed.
void TDatixTestPage::ShowDebug() {
    DebugGroup->setVisible(form_.Advanced());
    if (!form_.Advanced()) return;
    if (const TTOLKObject* data = Control.DataObject()) {
        DataStateLabel->setText(Q(DatixDebugText("Data.State[]= ", data->MemState, data->MemStateState == 8)));
        DataSlaveLabel->setText(Q(DatixDebugText("Data.SlaveState[]= ", data->MemSlaveState, true)));
        DataCmdLabel->setText(Q(DatixDebugText("Data.Cmd[]= ", data->CMD, data->MemStateState == 32)));
    }
    if (const TTOLKObject* relay = Control.Relay(1)) {
        Relay1StateLabel->setText(Q(DatixDebugText("Relay1.State[]= ", relay->MemState, true)));
        RelayCmdLabel->setText(Q(DatixDebugText("Relay.Cmd[]= ", relay->CMD, true)));
    }
}

// One tick: repaint, let Control take a step, then carry out what the step asks of the page. The
// repaint must come first. During a read of all variables the step may select the next one, and
// ShowReply would then drop the reply that has just come for the previous one.
void TDatixTestPage::StateGrafikaTimerTimer() {
    UpdateTestPage();
    // Index 0 holds the type of variable 1, the same offset as in vars_.
    std::vector<int32_t> rowTypes;
    for (const TDatixTestVar& v : vars_) rowTypes.push_back(v.VarType);
    const TDatixTestControl::Tick tick = Control.Step(SelectedVar(), rowTypes);
    // The value is being read back after a write, so the old one is cleared and the row shows a
    // question mark until the reply.
    if (tick.ReadAfterWrite) AwaitValue(SelectedVar());
    // Blanking comes before the row to be read is handled; the other way round it would wipe that
    // row's question mark.
    if (tick.BlankRows)
        for (int r = 0; r < ValueAllList->rowCount(); ++r) ValueAllList->item(r, 1)->setText(QString());
    // ReadRow counts from 1, and 0 means no row. A ReadRow of 3 selects table row 2 and the combo
    // entry whose data is 3.
    if (tick.ReadRow > 0) {
        const int row = tick.ReadRow - 1;
        ValueAllList->scrollToItem(ValueAllList->item(row, 0));
        ValueAllList->selectRow(row);
        // Changing the combo runs CmdValueIndexComboChange, which drops a typed new value and
        // repaints the page. AwaitValue follows so that the cleared fields are what remains.
        ComboSelectData(ValueIndexCombo, tick.ReadRow);
        AwaitValue(tick.ReadRow);
    }
    EnableCommands(tick.Enabled);
    ReadAllStopBtn->setVisible(tick.StopVisible);
}

void TDatixTestPage::ReadRelays() { Control.ReadRelays(); }

// A negative result from the combo is raised to 0, so callers have one value to test for no
// variable.
int32_t TDatixTestPage::SelectedVar() const { return std::max(ComboSelectedData(ValueIndexCombo), 0); }

// Returns 0 when no variable is selected or the number lies beyond vars_. WriteClick sends nothing
// for type 0.
int32_t TDatixTestPage::SelectedVarType() const {
    const int32_t v = SelectedVar();
    return v >= 1 && v <= static_cast<int32_t>(vars_.size()) ? vars_[static_cast<size_t>(v - 1)].VarType : 0;
}

// Takes the variable's number, not the row: variable 1 is row 0. Numbers outside the table,
// including 0, are ignored.
void TDatixTestPage::SetRowValue(int32_t varIndex, const QString& text) {
    if (varIndex < 1 || varIndex > ValueAllList->rowCount()) return;
    ValueAllList->item(varIndex - 1, 1)->setText(text);
}

// Clears the displayed value while a reply is awaited, so an old value cannot pass for the new
// one. ShowReply fills the fields again.
void TDatixTestPage::AwaitValue(int32_t varIndex) {
    ReadValueEdit->clear();
    HexLabel->clear();
    HexLabel->setToolTip(QString());
    SetRowValue(varIndex, QStringLiteral("?"));
}

// Prepares the page for the newly selected variable: configured type, empty edits, and the write
// controls hidden when none is selected.
void TDatixTestPage::CmdValueIndexComboChange() {
    const int32_t v = SelectedVar();
    const int32_t t = SelectedVarType();
    TypeLabel->setProperty("typeTag", v > 0 ? t : 0);
    ReadValueEdit->clear();
    // Another variable: what was typed for the one before goes with its note.
    fields_.Reset(*NewValueEdit, QString());
    // The bytes were read for the previous variable's type, so they must go with the text.
    // WriteClick treats an empty NewValue as nothing to send.
    Control.NewValue.clear();
    for (QWidget* w : std::initializer_list<QWidget*>{NewValueLabel, NewValueEdit, WriteBtn, HexLabel}) w->setVisible(v > 0);
    CmdNewValueEditChange();
    // Skipped while UpdateTestPage is already running, as when FillOnce selects the first
    // variable.
    if (!updating_) UpdateTestPage();
}

void TDatixTestPage::CmdNewValueEditChange() {
    const QString hex = Q(BytesToHexAnsiAll(Control.NewValue, " "));
    HexLabel->setText(Q(DatixShortHex(hex.toStdString(), kDatixHexLabelChars)));
    HexLabel->setToolTip(hex);
}

void TDatixTestPage::CmdMsgIDComboChange() {
    // Hex digits (odd item values) and a text (even ones) read the same frame text differently:
    // it is taken anew for the item now chosen.
    const int32_t m = ComboSelectedData(MsgIndexCombo);
    // Only a change of parity needs a new reading; between two odd or two even items the bytes
    // stay valid. frameMsg_ keeps the last frame item while a template message is chosen, so going
    // from hex digits through a template to a text item is still noticed.
    if (m >= kDatixMsgFrameOld && frameMsg_ >= kDatixMsgFrameOld && (m & 1) != (frameMsg_ & 1) &&
        !FrameEdit->text().isEmpty()) {
        // QLineEdit emits textEdited only when the user types. The text has not changed here, so
        // the signal is sent by hand before the text is taken.
        emit FrameEdit->textEdited(FrameEdit->text());
        fields_.Take(*FrameEdit);
    }
    UpdateTestPage();
}

void TDatixTestPage::CmdValueAllListClick(int row) {
    if (row < 0) return;
    ComboSelectData(ValueIndexCombo, row + 1);
}

void TDatixTestPage::ReadClick() {
    const int32_t v = SelectedVar();
    if (v < 1 || v > static_cast<int32_t>(vars_.size())) return;
    // The display is cleared only if Control accepted the read; otherwise the last value stays in
    // view.
    if (Control.ReadVariable(v)) AwaitValue(v);
}

void TDatixTestPage::WriteClick() {
    // The condition limits the check to the new-value edit, so a bad text in the frame edit does
    // not block writing a variable.
    if (fields_.Refuse([this](const QLineEdit* e) { return e == NewValueEdit; })) return;
    const int32_t v = SelectedVar();
    const int32_t type = SelectedVarType();
    // Offline, without a variable or with an unknown type the click ends silently. The message
    // below is kept for a text that gave no bytes.
    if (!Control.Online || v < 1 || type == 0) return;
    if (Control.NewValue.empty()) {
        // Nothing the variable could hold is sent.
        const std::string text = StrReplace(LngText(form_.Prvek->lngSoubor, "DATIX/ObjData/State/BadNewValue"), "%s",
                                            DatixVarTypeName(form_.Prvek, type), false);
        Ctx().messagePort().ShowMessage(MessageRequestFromFlags(text, "", MB_OK | MB_ICONWARNING));
        return;
    }
    if (!Control.WriteVariable(v, type, Control.NewValue)) return;
    // Unlike AwaitValue, this leaves the hex label alone, so the bytes just sent stay visible. The
    // later ReadAfterWrite tick clears it.
    ReadValueEdit->clear();
    SetRowValue(v, QStringLiteral("?"));
}

void TDatixTestPage::SendClick() {
    const int32_t m = ComboSelectedData(MsgIndexCombo);
    // The frame text matters only for frame items; a template message can be sent while the hidden
    // frame edit holds a bad text.
    if (m >= kDatixMsgFrameOld && fields_.Refuse([this](const QLineEdit* e) { return e == FrameEdit; })) return;
    // The combo data is cut to one byte, so an item value outside 0 to 255 would arrive changed.
    const auto setting = [](QComboBox* combo) { return static_cast<uint8_t>(ComboSelectedData(combo)); };
    if (!Control.Send(m, setting(DelayCombo), setting(CountCombo), setting(RepeatCombo), Control.Frame,
                      form_.Prvek->FWVer >= kFw0112))
        return;
    // Removes the answer to the previous frame, so that it is not taken for the answer to this
    // one.
    if (m >= kDatixMsgFrameOld) {
        ReplyLabel->clear();
        ReplyLabel->setVisible(true);
    }
}

void TDatixTestPage::ReadSelectedClick() {
    const int row = ValueAllList->currentRow();
    if (row < 0) return;
    // The combo's change handler runs inside this call, so ReadClick already sees the new
    // variable. Row 4, for example, selects variable 5.
    ComboSelectData(ValueIndexCombo, row + 1);
    ReadClick();
}
